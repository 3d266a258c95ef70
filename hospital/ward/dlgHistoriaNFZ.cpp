#include "hospital/ward/dlgHistoriaNFZ.h"

#include "clinic/dmHistoriaXML.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "signing/rHistoriaKomunikatow.h"
#include "signing/rXML.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnPanel.h"
#include "ui/grid/KvnDBGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

TdlgHistoriaNFZ::TdlgHistoriaNFZ(QWidget* parent)
    : TdlgDialogs(parent), m_dm(std::make_unique<TdmHistoriaXML>()) {
    setWindowTitle(QStringLiteral("Historia komunikacji z NFZ"));
    resize(900, 650);
    m_naglowek = new QLabel(this);
    m_naglowek->setObjectName(QStringLiteral("lblNaglowek"));
    m_naglowek->setWordWrap(true);
    DataLayout()->addWidget(m_naglowek);
    const TWidokHistoriiKomunikatow widok = ZbudujHistorieKomunikatow(
        *this, m_dm->PozycjeHistoriXML(), QStringLiteral("grdPozycje"), QStringLiteral("UTWORZONO"),
        QStringLiteral("TrescKomunikatu"), [this] { PokazPozycje(); });
    m_src = widok.Zrodlo;
    m_siatka = widok.Siatka;
    m_xml = widok.Xml;
    m_informacja = widok.Informacja;
}

TdlgHistoriaNFZ::~TdlgHistoriaNFZ() {
    m_src->SetDataSet(nullptr);
}

TKontekstHistoriiNFZ TKontekstHistoriiNFZ::ZArgumentow(const TKvnArgs& AArgs, QObject*) {
    return {AArgs.ArgsAsChar(0), AArgs.ArgsAsInteger(1), AArgs.ArgsAsInteger(2), AArgs.ArgsAsInteger(3),
            AArgs.ArgsAsInteger(4)};
}

void TdlgHistoriaNFZ::Install() {
    TdlgDialogs::Install();
    const TKontekstHistoriiNFZ& kontekst = Kontekst<TKontekstHistoriiNFZ>();
    const QString& rodzaj = kontekst.Rodzaj;
    m_dm->HistoriaXMLOtworz(kontekst.Pacjent, kontekst.Pobyt, kontekst.Wizyta, rodzaj, true);
    const TKvnClientDataSet& historia = *m_dm->HistoriaXML();
    if (MaWiersz(historia)) {
        QString warunek = QStringLiteral(" PX.HistoriaXML = :klucz AND PX.Rodzaj = 'NFZ' ");
        QVariantList parametry{historia.FieldByName(QStringLiteral("KLUCZ")).AsInteger()};
        if (rodzaj == u"D") {
            warunek += QStringLiteral(" AND  PX.Deklaracja = :deklaracja");
            parametry << kontekst.Deklaracja;
        }
        m_dm->PozHistoriiXMLOtworz(warunek, parametry);
    } else {
        m_dm->PozHistoriiXMLWyczysc();
    }
    const TKvnClientDataSet& pozycje = *m_dm->PozycjeHistoriXML();
    const bool sa = MaWiersz(pozycje);
    m_informacja->setText(sa ? QString() : QStringLiteral("  Dane nie były wysyłane do NFZ"));
    PokazPozycje();
}

void TdlgHistoriaNFZ::PokazPozycje() {
    const TKvnClientDataSet& pozycje = *m_dm->PozycjeHistoriXML();
    if (!pozycje.Active() || pozycje.IsEmpty()) {
        m_naglowek->clear();
        m_xml->SetTytul(QString());
        m_xml->SetXML({});
        return;
    }
    m_naglowek->setText(pozycje.FieldByName(QStringLiteral("TrescKomunikatu")).AsString());
    m_xml->SetTytul(pozycje.FieldByName(QStringLiteral("KtoUtworzyl")).AsString());
    // A message that is not well-formed XML is shown as the parser's complaint, not as an error
    // of the move itself.
    try {
        m_xml->SetXML(pozycje.FieldByName(QStringLiteral("XML")).AsString().toUtf8());
        m_xml->PlusClick();
    } catch (const EKvnError& e) {
        m_xml->SetTytul(m_xml->Tytul() + QStringLiteral(" : ") + e.Message());
    }
}
