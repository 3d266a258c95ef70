#include "prescriptions/medicines/gPHI_OpisProduktu.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "platform/data/KvnDataSource.h"
#include "prescriptions/medicines/StronyOpisuPharmindex.h"
#include "prescriptions/medicines/dPharmindex.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/dbcontrols/KvnDBCheckBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>

TdlgPHI_OpisProduktu::TdlgPHI_OpisProduktu(QWidget* parent)
    : TdlgDialogs(parent), m_dm(std::make_unique<TdmPharmindex>()),
      m_refundacja(std::make_unique<TKvnClientDataSet>()) {
    setWindowTitle(QStringLiteral("Opis produktu farmaceutycznego z bazy Pharmindex"));
    resize(800, 600);
    m_refundacja->setObjectName(QStringLiteral("Refundacja"));
    TdmPharmindex::PolaRefundacji(*m_refundacja);
    // Without the dictionaries the descriptions they give would stay empty.
    m_dm->OdczytSlownikow();
    m_pakiet = new KvnDataSource(this);
    m_pakiet->SetDataSet(m_dm->WykazLekow());
    m_lek = new KvnDataSource(this);
    m_lek->SetDataSet(m_dm->PHI_Drugs());
    m_zrodloRefundacji = new KvnDataSource(this);
    m_zrodloRefundacji->SetDataSet(m_refundacja.get());

    auto* naglowek = new QGridLayout;
    const struct {
        const char* tytul;
        const char* pole;
    } pola[] = {{"Nazwa", "DRUGSHORTNAME"},    {"Postać", "DRUGFORM"},       {"Dawka", "DRUGDOSAGE"},
                {"Opakowanie", "DRUGPACKAGE"}, {"Producent", "COMPANYNAME"}, {"Cena", "PRICE"},
                {"Limit ceny", "PRICELIMIT"},  {"", "WskaznikiRazem"}};
    int n = 0;
    for (const auto& p : pola) {
        auto* e = new TKvnDBEdit(this);
        e->setObjectName(QStringLiteral("e") + QString::fromLatin1(p.pole));
        e->SetDataSource(m_pakiet);
        e->SetDataField(QString::fromLatin1(p.pole));
        e->SetReadOnly(true);
        naglowek->addWidget(new QLabel(QString::fromUtf8(p.tytul), this), n / 4 * 2, n % 4);
        naglowek->addWidget(e, n / 4 * 2 + 1, n % 4);
        ++n;
    }
    const auto znacznik = [this](const QString& tytul, const char* pole, const QString& wartosc) {
        auto* c = new TKvnDBCheckBox(tytul, this);
        c->setObjectName(QStringLiteral("ch") + QString::fromLatin1(pole));
        c->ValueChecked = wartosc;
        c->SetDataSource(m_pakiet);
        c->SetDataField(QString::fromLatin1(pole));
        c->SetReadOnly(true);
        return c;
    };
    naglowek->addWidget(znacznik(QStringLiteral("Dla seniora"), "WskaznikSeniora", QStringLiteral("S")), 4,
                        0);
    naglowek->addWidget(znacznik(QStringLiteral("Dla kobiet w ciąży"), "WskaznikCiazy", QStringLiteral("C")),
                        4, 1);
    DataLayout()->addLayout(naglowek);
    m_strony = new TStronyOpisuPharmindex(this, ActionList(), m_pakiet, m_lek, m_zrodloRefundacji);
    DataLayout()->addWidget(m_strony, 1);
    btnCancel()->setVisible(false);
}

TdlgPHI_OpisProduktu::~TdlgPHI_OpisProduktu() {
    m_pakiet->SetDataSet(nullptr);
    m_lek->SetDataSet(nullptr);
    m_zrodloRefundacji->SetDataSet(nullptr);
}

void TdlgPHI_OpisProduktu::Install() {
    TdlgDialogs::Install();
    if (!m_refundacja->Active())
        m_refundacja->CreateDataSet();
    m_refundacja->SetLogChanges(false);
    m_refundacja->EmptyDataSet();
    m_dm->WykazLekowOtworz(Kontekst<TKontekstOpisuProduktu>().Opakowanie);
    KvnDataSet& wykaz = *m_dm->WykazLekow();
    m_strony->PokazSkladniki(MaWiersz(wykaz) ? wykaz.FieldByName(QStringLiteral("Skladniki")).AsString()
                                             : QString());
    m_dm->Refundacja(*m_refundacja);
    m_strony->UstawStanyOpisu(MaWiersz(wykaz) ? m_dm->PHI_Drugs() : nullptr);
}

void PokazOpisProduktuPharmindex(const QString& APackageId, QWidget* AParent) {
    QPointer<TdlgPHI_OpisProduktu> okno;
    ExecuteDialog(okno, TKontekstOpisuProduktu{APackageId}, true, AParent ? AParent->window() : nullptr);
}
