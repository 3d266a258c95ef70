#include "pharmacy/gHistoriaFakturyNFZ.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "nfz/register/dKomunikacjaNFZ.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "signing/rHistoriaKomunikatow.h"
#include "signing/rXML.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnPanel.h"
#include "ui/grid/KvnDBGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QSplitter>
#include <QVBoxLayout>

TdlgHistoriaFakturyNFZ::TdlgHistoriaFakturyNFZ(QWidget* parent)
    : TdlgDialogs(parent), m_dm(std::make_unique<TdmKomunikacjaNFZ>()) {
    setWindowTitle(QStringLiteral("Historia komunikacji z NFZ"));
    resize(900, 650);
    const TWidokHistoriiKomunikatow widok = ZbudujHistorieKomunikatow(
        *this, &m_dm->WykazKomunikatowNFZ(), QStringLiteral("grdKomunikaty"), QStringLiteral("DATA_WYSLANIA"),
        QStringLiteral("OpisKierunku"), [this] { PokazPozycje(); });
    m_src = widok.Zrodlo;
    m_siatka = widok.Siatka;
    m_xml = widok.Xml;
    m_informacja = widok.Informacja;
}

TdlgHistoriaFakturyNFZ::~TdlgHistoriaFakturyNFZ() {
    m_src->SetDataSet(nullptr);
}

TKontekstHistoriiFakturyNFZ TKontekstHistoriiFakturyNFZ::ZArgumentow(const TKvnArgs& AArgs, QObject*) {
    return {AArgs.ArgsAsInteger(0)};
}

void TdlgHistoriaFakturyNFZ::Install() {
    TdlgDialogs::Install();
    m_dm->WykazKomunikatowNFZ().Close();
    m_dm->WykazKomunikatowNFZOtworz(Kontekst<TKontekstHistoriiFakturyNFZ>().Dokument);
    const bool sa = MaWiersz(m_dm->WykazKomunikatowNFZ());
    m_informacja->setText(sa ? QString() : QStringLiteral("  Dane nie były wysyłane do NFZ"));
    PokazPozycje();
}

void TdlgHistoriaFakturyNFZ::PokazPozycje() {
    const TKvnClientDataSet& wykaz = m_dm->WykazKomunikatowNFZ();
    if (!MaWiersz(wykaz)) {
        m_xml->SetTytul(QString());
        m_xml->SetXML({});
        return;
    }
    m_xml->SetTytul(TekstJesliJest(wykaz, QStringLiteral("OpisKierunku")));
    // A stored text that is not well-formed is shown as the parser's complaint.
    try {
        m_xml->SetXML(m_dm->WykazKomunikatowNFZXML().toUtf8());
        m_xml->PlusClick();
    } catch (const EKvnError& e) {
        m_xml->SetTytul(m_xml->Tytul() + QStringLiteral(" : ") + e.Message());
    }
}

void PokazHistorieFakturyNFZ(QWidget* parent, int ADokument) {
    QPointer<TdlgHistoriaFakturyNFZ> dialog = new TdlgHistoriaFakturyNFZ(parent);
    ExecuteDialog(dialog, TKontekstHistoriiFakturyNFZ{ADokument});
}
