#include "reports/notifications/dlgPowiadomieniaPacjenta.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "platform/data/KvnDataSource.h"
#include "reports/notifications/dmSMSMail.h"
#include "ui/actions/KvnAction.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/grid/KvnDBGrid.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

TKvnDBEdit* Pole(QFormLayout* f, QWidget* parent, KvnDataSource* src, const QString& pole,
                 const QString& tytul) {
    auto* e = new TKvnDBEdit(parent);
    e->SetDataSource(src);
    e->SetDataField(pole);
    e->SetReadOnly(true);
    f->addRow(tytul, e);
    return e;
}

TKvnDBMemo* Notatka(QFormLayout* f, QWidget* parent, KvnDataSource* src, const QString& pole,
                    const QString& tytul) {
    auto* m = new TKvnDBMemo(parent);
    m->SetDataSource(src);
    m->SetDataField(pole);
    m->SetReadOnly(true);
    f->addRow(tytul, m);
    return m;
}

} // namespace

TdlgPowiadomieniaPacjenta::TdlgPowiadomieniaPacjenta(QWidget* parent) : TdlgDialogs(parent) {
    setWindowTitle(QStringLiteral("Wysłane powiadomienia SMS i e-mail"));
    m_dm = new TdmSMSMail(this);
    m_openData = std::make_unique<TKvnOpenDataObject>();
    m_srcWykaz = new KvnDataSource(this);
    m_srcWykaz->SetDataSet(&m_dm->WykazWysylek());
    m_srcPobrane = new KvnDataSource(this);
    m_srcPobrane->SetDataSet(&m_dm->Pobrane_sms());
    if (acnCancel())
        acnCancel()->setVisible(false);

    m_naglowek = new QLabel(this);
    m_naglowek->setFixedHeight(32);
    m_naglowek->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_naglowek->setStyleSheet(QStringLiteral("color: navy; font-family: Tahoma; font-size: 13px;"));
    DataLayout()->addWidget(m_naglowek);

    m_strony = new QTabWidget(this);
    auto* wyslane = new QWidget(m_strony);
    auto* hw = new QHBoxLayout(wyslane);
    m_gridWyslane = new TKvnDBGrid(wyslane);
    m_gridWyslane->SetDataSource(m_srcWykaz);
    m_gridWyslane->SetReadOnly(true);
    m_gridWyslane->AddColumn(QStringLiteral("TYP"), QStringLiteral(" "));
    m_gridWyslane->AddColumn(QStringLiteral("DATA_WYSYLKI"), QStringLiteral("Data wysyłki"));
    m_gridWyslane->setFixedWidth(185);
    hw->addWidget(m_gridWyslane);
    auto* fw = new QFormLayout;
    Pole(fw, wyslane, m_srcWykaz, QStringLiteral("DATA_WYSYLKI"), QStringLiteral("Wysłano"));
    Pole(fw, wyslane, m_srcWykaz, QStringLiteral("TYP"), QStringLiteral("Kanał"));
    Pole(fw, wyslane, m_srcWykaz, QStringLiteral("IDENT"), QStringLiteral("Identyfikator"));
    Pole(fw, wyslane, m_srcWykaz, QStringLiteral("PUNKTY"), QStringLiteral("Punkty"));
    Pole(fw, wyslane, m_srcWykaz, QStringLiteral("ADRSMS"), QStringLiteral("Sms/Mail"));
    Pole(fw, wyslane, m_srcWykaz, QStringLiteral("ADRMAIL"), QString());
    Pole(fw, wyslane, m_srcWykaz, QStringLiteral("L_OPIS"), QStringLiteral("Nagłówek maila"));
    Notatka(fw, wyslane, m_srcWykaz, QStringLiteral("L_MAIL"), QStringLiteral("Treść ogólna"));
    Notatka(fw, wyslane, m_srcWykaz, QStringLiteral("MAIL"), QStringLiteral("Treść indywidualna"));
    Pole(fw, wyslane, m_srcWykaz, QStringLiteral("L_ZALACZNIK"), QStringLiteral("Załącznik"));
    hw->addLayout(fw, 1);
    m_strony->addTab(wyslane, QStringLiteral("Wysłane powiadomienia"));

    auto* odebrane = new QWidget(m_strony);
    auto* ho = new QHBoxLayout(odebrane);
    m_gridOdebrane = new TKvnDBGrid(odebrane);
    m_gridOdebrane->SetDataSource(m_srcPobrane);
    m_gridOdebrane->SetReadOnly(true);
    m_gridOdebrane->AddColumn(QStringLiteral("DATA_OTRZYMANIA"), QStringLiteral("Otrzymano"));
    m_gridOdebrane->setFixedWidth(193);
    ho->addWidget(m_gridOdebrane);
    auto* fo = new QFormLayout;
    Notatka(fo, odebrane, m_srcPobrane, QStringLiteral("SMS"), QStringLiteral("Treść SMS-a"));
    Notatka(fo, odebrane, m_srcPobrane, QStringLiteral("WYSYLKA"), QStringLiteral("Ostatnia wysyłka"));
    ho->addLayout(fo, 1);
    m_strony->addTab(odebrane, QStringLiteral("Odebrane SMS-y"));
    DataLayout()->addWidget(m_strony, 1);
    resize(747, 473);
}

TdlgPowiadomieniaPacjenta::~TdlgPowiadomieniaPacjenta() = default;

void TdlgPowiadomieniaPacjenta::Install() {
    if (m_pierwszy) {
        m_pierwszy = false;
        const auto& k = Kontekst<TKontekstPacjentaZOpisem>();
        m_pacjent = k.Pacjent;
        m_naglowek->setText(QStringLiteral("  ") + k.OpisPacjenta);
        m_strony->setCurrentIndex(0);
    }
    TdlgDialogs::Install();
    m_openData->FieldByName(QStringLiteral("WysylkiPacjent"))->SetAsInteger(m_pacjent);
    m_openData->FieldByName(QStringLiteral("WysylkiStatusPacjenta"))->SetAsString(QStringLiteral("2"));
    m_dm->WykazWysylekOtworz(*m_openData);
    m_dm->Pobrane_SMSPacjentaOtwarcie(m_pacjent);
    m_dm->Pobrane_sms().Last();
}
