#include "invoicing/fFaktury.h"

#include "accounting/dDokumentyKsiegowe.h"
#include "fiscal/KvnDrukarkaFiskalna.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnInteraction.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "invoicing/dUmowyStale.h"
#include "invoicing/gUmowaZFirma.h"
#include "invoicing/nfz/gFakturyNFZ.h"
#include "invoicing/pFaktury.h"
#include "invoicing/pSprzedazZakupy.h"
#include "platform/core/KvnError.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnCustomAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/dialogs/KvnDialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QScopeGuard>
#include <memory>

namespace {

const QString kStanyNFZ =
    QStringLiteral("JESTDEFINICJA\nJESTDOKUMENT\n!EDIT\n!DRUKOWANIEPARAGONU\n!KOPIOWANIE\n"
                   "JESTSPECYFIKACJA\n");

QString Stany(const QString& AForm, const QString& AUser) {
    return QStringLiteral("[FORM]\n") + AForm +
           (AUser.isEmpty() ? QString() : QStringLiteral("[USER]\n") + AUser);
}

} // namespace

TfrmFaktury::TfrmFaktury(QWidget* parent) : TfrmFakturyZakupyTemplate(parent) {
    setObjectName(QStringLiteral("frmFaktury"));
    setWindowTitle(QStringLiteral("Wystawianie faktur"));
    Typ = QStringLiteral("F");
    TypZasobu = QStringLiteral("U");
    NazwaZasobu = QStringLiteral("FAKTURY");
    FPrawoNFZ = HasUserRight(QStringLiteral("NFZ"), QStringLiteral("FAKTURY"), 0, QStringLiteral("YES"),
                             false, false);
    FZmianyFakturNFZ = HasUserRight(QStringLiteral("NFZ"), QStringLiteral("ZMIANYFAKTUR"), 0,
                                    QStringLiteral("YES"), false, false);
    BudujAkcjeNFZ();
    BudujAkcjeParagonu();
    BudujAkcjeZaliczek();
    BudujAkcjeEPlatnosci();
    BudujKontrolkiFaktury();
    UstawStanyEdycji();
    // The look-up replaces the open invoice: the incomplete-invoice question comes before it.
    actDokWybor->OnExecute = [this, wybor = actDokWybor->OnExecute](QObject* ASender) {
        dmDokumentyKsiegowe()->TestPoprawnosciDlaSprzedazy(false);
        if (wybor)
            wybor(ASender);
    };
}

TfrmFaktury::~TfrmFaktury() = default;

void TfrmFaktury::UstawStanyEdycji() {
    const QString linia =
        QStringLiteral("JESTDOKUMENT\nJESTSPECYFIKACJA\n!POZYCJAORYGINALU\n!TYLKODOODCZYTU\n!JESTPARAGON\n"
                       "!JESTKOREKTADODOKUMENTU\n!EDYCJADOKUMENTU\n!EDYCJAPOZYCJI\n!JESTXML\n!"
                       "DRUKOWANIEPARAGONU\n!KOPIOWANIE\n");
    const QString prawa = QStringLiteral("EDIT\nDODEDIT\n");
    // Lines made for the NFZ stay editable for the users allowed to change them.
    actEdycjaSpecyfikacjiDostepna->SetActionStates(
        Stany(linia + QStringLiteral("!BLOKADAFAKTURYNFZ\n"), prawa));
    // An advance's settlement line and a line paid through the portal keep their price data.
    actEdycjaCennikaDostepna->SetActionStates(Stany(
        linia + QStringLiteral("!AUTOMATSPECYFIKACJI\n!PRZETWARZANIE\nCENYDOSTEPNE\n!ROZLICZENIEZALICZKI\n"
                               "!JESTECENNIK\n"),
        prawa));
    // No acceptance while a receipt prints; copying and processing no longer block it.
    actAkceptacja->SetActionStates(
        Stany(QStringLiteral("JESTDOKUMENT\n!TYLKODOODCZYTU\n!EDIT\n!SEEKING\n"
                             "!ZATWIERDZONY\nDOZATWIERDZENIA\n!DRUKOWANIEPARAGONU\n"),
              QStringLiteral("NEW\nAKCEPTACJA\n")));
}

void TfrmFaktury::BudujAkcjeNFZ() {
    TKvnActionList* list = ActionList();
    const auto akcja = [list](const char* nazwa, const char* tekst, const QString& warunki) {
        auto* a = new TKvnAction(list, QString::fromUtf8(tekst));
        a->setObjectName(QString::fromLatin1(nazwa));
        a->SetActionStates(warunki);
        return a;
    };
    // The NFZ right stands in the user lines, so hiding the submenu is not the only guard.
    const QString tworzenie = Stany(QStringLiteral("JESTDEFINICJA\n!BLOKADAREJESTRU\n!EDIT\n!SEEKING\n"
                                                   "!DRUKOWANIEPARAGONU\n!KOPIOWANIE\n"),
                                    QStringLiteral("NEW\nDODNEW\nNFZFAKTURY\n"));
    actFakturyNFZ = akcja("actFakturyNFZ", "Utwórz dane faktury NFZ", tworzenie);
    actFakturyNFZ->OnExecute = [this](QObject*) { FakturyNFZ(1); };
    actKorektyFakturNFZ = akcja("actKorektyFakturNFZ", "Utwórz dane faktury korygującej NFZ", tworzenie);
    actKorektyFakturNFZ->OnExecute = [this](QObject*) { FakturyNFZ(2); };

    actZapiszDoXMLNFZ = Eksport("actZapiszDoXMLNFZ", "Zapisz do pliku XML dla NFZ (REF)", TEksportNFZ::Ref);
    actZapiszDoXMLFaktureNFZ = Eksport("actZapiszDoXMLFaktureNFZ",
                                       "Zapisz do pliku fakturę elektroniczną dla NFZ ", TEksportNFZ::Fakt);
    actZapiszDoXMLFaktureNFZPodpisana =
        Eksport("actZapiszDoXMLFaktureNFZPodpisana",
                "Zapisz do pliku podpisaną fakturę elektroniczną dla NFZ ", TEksportNFZ::FaktPodpisana);
    actZapiszDoXMLFaktureNFZPodpisanaxAdES =
        Eksport("actZapiszDoXMLFaktureNFZPodpisanaxAdES",
                "Zapisz do pliku podpisaną fakturę elektroniczną dla NFZ  (xAdES)", TEksportNFZ::FaktXAdES);

    actWycofanieXML = new TKvnDBAction(list, QStringLiteral("Wycofanie informacji o wysłaniu do pliku XML"));
    actWycofanieXML->setObjectName(QStringLiteral("actWycofanieXML"));
    actWycofanieXML->SetActionStates(
        Stany(QStringLiteral("JESTDEFINICJA\nJESTDOKUMENT\n!EDIT\n!DRUKOWANIEPARAGONU\n!KOPIOWANIE\n"
                             "JESTSPECYFIKACJA\nJESTXML\n"),
              QStringLiteral("DODNEW\nNFZFAKTURY\n")));
    actWycofanieXML->BeforeTransaction = [](QObject*) {
        if (!Question(QStringLiteral("Czy wycofać informację o wysłaniu faktury do pliku XML ?")))
            throw EKvnAbort();
    };
    actWycofanieXML->InsideTransaction = [this](QObject*) { OznaczWyslanie(false); };
    actWycofanieXML->AfterCommit = [this](QObject*) { OpisStatusu(); };

    // Kept for the programs that serve them; here they do nothing.
    const QString nfzLinie = Stany(kStanyNFZ + QStringLiteral("JESTNFZ\n"), {});
    actWykazSwiadczen = akcja("actWykazSwiadczen", "Wykaz rozliczonych świadczeń faktury", nfzLinie);
    actWykazSwiadczen->setVisible(false);
    actWykazSwiadczenProdukt =
        akcja("actWykazSwiadczenProdukt", "Wykaz rozliczonych świadczeń dla wybranego produktu", nfzLinie);
    const QString generowanie = Stany(
        QStringLiteral("!SEEKING\nJESTDEFINICJA\n!JESTDOKUMENT\n!BLOKADAREJESTRU\n!TYLKODOODCZYTU\n!EDIT\n"),
        {});
    actGenerowanieFaktur = akcja("actGenerowanieFaktur", "Utwórz faktury wg umów stałych", generowanie);
    actGenerowanieFaktInternet =
        akcja("actGenerowanieFaktInternet", "Utwórz faktury wg wpłat pacjentów z Internetu", generowanie);
    for (TKvnAction* a :
         {actWykazSwiadczen, actWykazSwiadczenProdukt, actGenerowanieFaktur, actGenerowanieFaktInternet})
        a->OnExecute = [](QObject*) {};

    actUmowaZFirma = akcja("actUmowaZFirma", "Umowa z firmą",
                           Stany(QStringLiteral("JESTFIRMA\n!EDIT\n"), QStringLiteral("EDIT\n")));
    actUmowaZFirma->OnExecute = [this](QObject*) { UmowaZFirma(); };

    actDrukuj->SetActionStates(Stany(QStringLiteral("JESTDOKUMENT\n!EDIT\n!DRUKOWANIEPARAGONU\n"), {}));
    actDrukuj->OnExecute = [this](QObject*) { DrukujFakture(); };
    actZestawieniaSprzedazy = akcja("actZestawieniaSprzedazy", "Zestawienia sprzedaży",
                                    Stany(QStringLiteral("!EDIT\n!DRUKOWANIEPARAGONU\n"), {}));
    actZestawieniaSprzedazy->OnExecute = [this](QObject*) { ZestawieniaSprzedazy(); };

    mnNFZ = new QMenu(QStringLiteral("NFZ"), this);
    mnNFZ->addAction(actFakturyNFZ);
    mnNFZ->addAction(actKorektyFakturNFZ);
    mnNFZ->addSeparator();
    mnNFZ->addAction(actZapiszDoXMLNFZ);
    mnNFZ->addAction(actZapiszDoXMLFaktureNFZ);
    // The menu names the two signed forms by what sets them apart.
    const auto pozycja = [this](QAction* a, const QString& tekst) {
        QAction* p = mnNFZ->addAction(tekst);
        connect(p, &QAction::triggered, a, &QAction::trigger);
        connect(a, &QAction::changed, p, [a, p] {
            p->setEnabled(a->isEnabled());
            p->setVisible(a->isVisible());
        });
    };
    pozycja(actZapiszDoXMLFaktureNFZPodpisana,
            QStringLiteral("Zapisz do pliku podpisaną fakturę elektroniczną dla NFZ (bez xAdES) "));
    pozycja(actZapiszDoXMLFaktureNFZPodpisanaxAdES,
            QStringLiteral("Zapisz do pliku podpisaną fakturę elektroniczną dla NFZ"));
    mnNFZ->addAction(actWycofanieXML);
    mnNFZ->addSeparator();
    mnNFZ->addAction(actWykazSwiadczen);
    mnNFZ->addAction(actWykazSwiadczenProdukt);
    mnNFZ->menuAction()->setVisible(FPrawoNFZ);
    if (frmPopupMenu) {
        frmPopupMenu->addSeparator();
        frmPopupMenu->addMenu(mnNFZ);
        frmPopupMenu->addAction(actUmowaZFirma);
        frmPopupMenu->addAction(actZestawieniaSprzedazy);
        frmPopupMenu->addActions({actGenerowanieFaktur, actGenerowanieFaktInternet});
    }
}

TKvnDBAction* TfrmFaktury::Eksport(const char* ANazwa, const char* ATekst, TEksportNFZ ARodzaj) {
    auto* a = new TKvnDBAction(ActionList(), QString::fromUtf8(ATekst));
    a->setObjectName(QString::fromLatin1(ANazwa));
    a->SetActionStates(
        Stany(kStanyNFZ + QStringLiteral("JESTNFZ\n"), QStringLiteral("DODNEW\nNFZFAKTURY\n")));
    auto plik = std::make_shared<QString>();
    a->BeforeTransaction = [this, ARodzaj, plik](QObject*) {
        const KvnDataSet& h = *dmDokumentyKsiegowe()->DokumentyKsiegowe();
        if (TekstJesliJest(h, QStringLiteral("WYSLANO_XML")) == u"T" &&
            !Question(
                QStringLiteral("Dokument już był wyprowadzany do pliku XML\n\rCzy wyprowadzać ponownie ?")))
            throw EKvnAbort();
        const QString proponowana =
            TdmSprzedazZakupy::NazwaPlikuNFZ(ARodzaj, TekstJesliJest(h, QStringLiteral("OpisDokumentu")));
        *plik = WyborPlikuNFZ
                    ? WyborPlikuNFZ(proponowana)
                    : QFileDialog::getSaveFileName(this, {}, proponowana, QStringLiteral("Plik XML (*.xml)"));
        if (plik->isEmpty())
            throw EKvnAbort();
        if (QFileInfo(*plik).suffix().isEmpty())
            *plik += QStringLiteral(".xml");
        // The old file is replaced only by a complete new one, after every check has passed.
        if (QFileInfo::exists(*plik) &&
            !Question(QStringLiteral("Podany plik już istnieje, czy zapisać dane na jego miejsce ?")))
            throw EKvnAbort();
    };
    a->InsideTransaction = [this, ARodzaj, plik](QObject*) {
        dmSprzedazZakupy()->ZapiszDoPlikuNFZ(ARodzaj, *plik);
        OznaczWyslanie(true);
    };
    a->AfterCommit = [this](QObject*) { OpisStatusu(); };
    return a;
}

void TfrmFaktury::OznaczWyslanie(bool AWyslano) {
    TdmDokumentyKsiegowe& dk = *dmDokumentyKsiegowe();
    const bool byl = dk.ZapisAutomatyczny;
    dk.ZapisAutomatyczny = true;
    const auto przywroc = qScopeGuard([&dk, byl] { dk.ZapisAutomatyczny = byl; });
    KvnDataSet& h = *dk.DokumentyKsiegowe();
    if (h.State() != KvnDataSetState::Edit && h.State() != KvnDataSetState::Insert)
        h.Edit();
    h.FieldByName(QStringLiteral("WYSLANO_XML")).SetAsString(AWyslano ? QStringLiteral("T") : QString());
    dk.DokumentyZapisz();
}

void TfrmFaktury::FakturyNFZ(int ARodzaj) {
    ExecuteDialog(FdlgFakturyNFZ, TKontekstFakturNFZ{this, Rok(), Miesiac(), ARodzaj}, true, this);
}

void TfrmFaktury::UmowaZFirma() {
    const KvnDataSet& h = *dmDokumentyKsiegowe()->DokumentyKsiegowe();
    const int firma = h.FieldByName(QStringLiteral("FIRMA")).AsInteger();
    const QDateTime wyst = h.FieldByName(QStringLiteral("DATA_WYST")).AsDateTime();
    const auto umowa = TdmUmowyStale::UmowaNaDzien(firma, wyst);
    if (!umowa) {
        ShowMsg(QStringLiteral("Brak umowy z firmą"));
        return;
    }
    const QDate dzien = wyst.isValid() ? wyst.date() : QDate(1899, 12, 30);
    QPointer<TdlgUmowaZFirma> dlg;
    ExecuteDialog(
        dlg,
        TKontekstUmowyZFirma{firma, h.FieldByName(QStringLiteral("OpisFirmy")).AsString(), dzien, true, true},
        true, this);
}

void TfrmFaktury::DrukujFakture() {
    TdmDokumentyKsiegowe& dk = *dmDokumentyKsiegowe();
    dk.TestPoprawnosciDlaSprzedazy(true);
    if (FprnFaktury && FprnFaktury->isVisible())
        return;
    const KvnDataSet& h = *dk.DokumentyKsiegowe();
    const bool firma = h.FieldByName(QStringLiteral("FIRMA")).AsInteger() > 0;
    const TRoczneDaneFinansowe* rok = RoczneDaneFinansowe();
    const bool podzielona =
        firma && rok && h.FieldByName(QStringLiteral("RAZEM")).AsFloat() >= rok->SplitPayment();
    TOpenFormParams p = TprnFaktury::ParametryFaktury(
        dk, h.FieldByName(QStringLiteral("KLUCZ")).AsInteger(), mnNFZ->menuAction()->isVisible(), podzielona,
        h.FieldByName(QStringLiteral("FRASPLITPAYMENT")).AsString() == u"T", firma);
    p.DeleteAfterClose = true;
    p.MasterForm = this;
    OpenForm(FprnFaktury, p);
}

void TfrmFaktury::ZestawieniaSprzedazy() {
    if (FprnSprzedazZakupy && FprnSprzedazZakupy->isVisible())
        return;
    if (!objFinanse() || Rejestr() <= 0)
        return;
    TOpenFormParams p = TprnSprzedazZakupy::Parametry(*objFinanse(), Rejestr(), false,
                                                      [this](QObject*) { DokumentZZestawienia(); });
    p.DeleteAfterClose = true;
    p.MasterForm = this;
    OpenForm(FprnSprzedazZakupy, p);
}

TprnFaktury* TfrmFaktury::OknoWydruku() const {
    return FprnFaktury.data();
}

TprnSprzedazZakupy* TfrmFaktury::OknoZestawien() const {
    return FprnSprzedazZakupy.data();
}

void TfrmFaktury::DokumentZZestawienia() {
    const TprnSprzedazZakupy* z = FprnSprzedazZakupy.data();
    if (!z || z->FDaneDokument <= 0)
        return;
    const KvnDataSet& h = *dmDokumentyKsiegowe()->DokumentyKsiegowe();
    if (h.State() == KvnDataSetState::Edit || h.State() == KvnDataSetState::Insert) {
        ShowMsg(QStringLiteral("Najpierw proszę zakończyć lub anulować edycję"));
        return;
    }
    OtwarcieDokumentu(z->FDaneDefinicja, z->FDaneRok, z->FDaneMiesiac, z->FDaneDokument);
}

void TfrmFaktury::PierwszaInstalacja() {
    TfrmFakturyZakupyTemplate::PierwszaInstalacja();
    SlownikRodzajowCen();
    UstawEPlatnosci();
}

void TfrmFaktury::Install() {
    TfrmFakturyZakupyTemplate::Install();
    // The ward's invoice register, when the program gives one.
    if (const int rejestr = Kontekst<TKontekstDokumentuKsiegowego>().DomyslnyRejestr; rejestr > 0)
        SetRejestr(rejestr);
}

void TfrmFaktury::WyczyscDane() {
    if (!BezTestowDlaSprzedazy())
        dmDokumentyKsiegowe()->TestPoprawnosciDlaSprzedazy(false);
    TfrmFakturyZakupyTemplate::WyczyscDane();
}

void TfrmFaktury::PoWyczyszczeniuDanych() {
    TfrmFakturyZakupyTemplate::PoWyczyszczeniuDanych();
    CloseFormIfVisible(FprnFaktury.data());
}

void TfrmFaktury::FormCleanup() {
    TfrmFakturyZakupyTemplate::FormCleanup();
    CloseFormIfVisible(FprnFaktury.data());
}

void TfrmFaktury::KvnTestForm() {
    SetUserState(QStringLiteral("NFZFAKTURY"), FPrawoNFZ);
    TfrmFakturyZakupyTemplate::KvnTestForm();
    if (!Installed())
        return;
    const KvnDataSet* h = dmDokumentyKsiegowe()->DokumentyKsiegowe();
    const KvnDataSet* s = dmSprzedazZakupy()->SpecyfikacjaFaktury();
    const bool naglowek = MaWiersz(h);
    const bool linia = MaWiersz(s);
    const bool automat = linia && TekstJesliJest(*s, QStringLiteral("AUTOMAT")) == u"T";
    SetFormState(QStringLiteral("JESTNFZ"), naglowek && LiczbaJesliJest(*h, QStringLiteral("UMOWA_NFZ")) > 0);
    SetFormState(QStringLiteral("BLOKADAFAKTURYNFZ"), automat && !FZmianyFakturNFZ);
    SetFormState(QStringLiteral("ROZLICZENIEZALICZKI"),
                 PodRodzaj != u"ZAL" && linia && LiczbaJesliJest(*s, QStringLiteral("CENNIK")) == -1);
    SetFormState(QStringLiteral("BLEDNYPARAGON"),
                 naglowek && LiczbaJesliJest(*h, QStringLiteral("PARAGON")) < 0);
    DostosujKontrolkiFaktury();
}
