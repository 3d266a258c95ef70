#include "invoicing/tmpFakturyZakupy.h"

#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/dRejestryVAT.h"
#include "accounting/gPrzeksiegowanieVat.h"
#include "accounting/oAutomaty.h"
#include "accounting/oFinanse.h"
#include "accounting/sDokumentyKsiegowe.h"
#include "accounting/sSymbolSalda.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnMoneyRead.h"
#include "framework/dataset/KvnRecordField.h"
#include "framework/extensions/KvnAPIImplementation.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnWaitCursor.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncNumbers.h"
#include "framework/text/KvnFuncPeriods.h"
#include "framework/text/KvnFuncPolish.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "helpers/finfunc/PlanKont.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "invoicing/dSprzedazZakupy.h"
#include "invoicing/dUmowyStale.h"
#include "invoicing/wAktualizacjaVatSprzedazyZakupu.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "pharmacy/fStanyMagazynu.h"
#include "pharmacy/rPolecenieKsiegowania.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/os/KvnClock.h"
#include "registers/firms/dmCennikiSprzedazy.h"
#include "registers/firms/fFirmy.h"
#include "registers/firms/sFirmy.h"
#include "registers/patients/fPacjenci.h"
#include "registers/patients/sPacjenci.h"
#include "registers/units/sZaklady.h"
#include "stores/oMagazynu.h"
#include "stores/sDokumentyDlaMagazynuTypu.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnCustomAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnRokWLiscie.h"
#include "ui/dbcontrols/KvnDBCheckListBox.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/forms/KvnRegisterActions.h"
#include "ui/forms/tmpKvnSeekForm.h"

#include <QApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTabWidget>
#include <algorithm>

namespace {

__extension__ using Int128 = __int128;

const QString kOgolne = QStringLiteral("Ogolne");
// The lines of a message of the invoicing units: a line feed, then a carriage return.
const QString kLfCr = QStringLiteral("\n\r");
const QString kVat = QStringLiteral("VAT");

// The VAT classification a correction takes over from the invoice it corrects.
const QStringList kKluczeVat = {QStringLiteral("KlasGTU"), QStringLiteral("KlasJPK"),
                                QStringLiteral("KlasExport"), QStringLiteral("TypDokum"),
                                QStringLiteral("KorPdstOpod")};

} // namespace

TfrmFakturyZakupyTemplate::TfrmFakturyZakupyTemplate(QWidget* parent)
    : TfrmDokumentyKsiegoweTemplate(parent), m_objMagazynu(std::make_unique<TobjMagazynu>()),
      m_dmSprzedazZakupy(std::make_unique<TdmSprzedazZakupy>()),
      m_dmCennikiSprzedazy(std::make_unique<TdmCennikiSprzedazy>()) {
    m_dmSprzedazZakupy->SetdmDokumentyKsiegowe(dmDokumentyKsiegowe());
    m_dmSprzedazZakupy->SetobjMagazynu(m_objMagazynu.get());
    m_rmkPolecenieKsiegowania = new TrmkPolecenieKsiegowania(this);
    m_rmkPolecenieKsiegowania->hide();
    BudujAkcjeFaktur();
    BudujAkcjeDodatkowe();
    BudujKontrolki();
    BudujPrzyciski();
    UstawStanyAkcji();
    // The line editor lands on the lines page the controls above built.
    BudujEdytorSpecyfikacji();
}

void TfrmFakturyZakupyTemplate::BudujAkcjeFaktur() {
    TKvnActionList* list = ActionList();
    const char* zakaz = "!TYLKODOODCZYTU\n!JESTPARAGON\n!JESTKOREKTADODOKUMENTU\n";
    const char* bezPracy = "!DRUKOWANIEPARAGONU\n!KOPIOWANIE\n!PRZETWARZANIE\n";
    const auto stany = [](const QString& form, const char* user) {
        return QStringLiteral("[FORM]\n") + form +
               (user ? QStringLiteral("[USER]\n") + QString::fromLatin1(user) : QString());
    };
    const QByteArray spcNowa = stany(QStringLiteral("JESTDOKUMENT\n") + QString::fromLatin1(zakaz) +
                                         QStringLiteral("!EDIT\n") + QString::fromLatin1(bezPracy),
                                     "EDIT\nDODEDIT\n")
                                   .toLatin1();
    const QByteArray spcZapisz =
        stany(QStringLiteral("EDYCJAZEWNETRZNA\n!JESTPARAGON\n!JESTKOREKTADODOKUMENTU\n!KOPIOWANIE\n"),
              "EDIT\nDODEDIT\n")
            .toLatin1();
    const QByteArray spcAnuluj = stany(QStringLiteral("EDYCJAZEWNETRZNA\n!KOPIOWANIE\n"), nullptr).toLatin1();
    const QByteArray spcUsun =
        stany(QStringLiteral("JESTDOKUMENT\nJESTSPECYFIKACJA\n") + QString::fromLatin1(zakaz) +
                  QStringLiteral("!EDIT\n!AUTOMATSPECYFIKACJI\n") + QString::fromLatin1(bezPracy),
              "EDIT\nDODEDIT\n")
            .toLatin1();
    m_komendySpecyfikacji = std::make_unique<TKvnRegisterActions>(
        *this,
        TKvnRegisterActions::Operations{
            .New =
                [this] {
                    if (pcDane)
                        pcDane->setCurrentWidget(tsSpecyfikacja);
                    NowaPozycja();
                },
            .Save = [this] { ZapiszPozycje(); },
            .AfterSave = [this] { OdswiezSzukanie(); },
            .Cancel = [this] { m_dmSprzedazZakupy->SpecyfikacjaFakturyAnuluj(); },
            .CancelEndsModal = [] { return false; },
            .Delete = [this] { UsunPozycje(); },
            .AfterDelete = [this] { OdswiezSzukanie(); },
        },
        TKvnRegisterActions::Options{.DeleteQuestion = "Czy usunąć pozycję specyfikacji ?",
                                     .Commands = {{{"n&Owa pozycja specyfikacji", spcNowa.constData()},
                                                   {.Built = false},
                                                   {"&Zapisz zmiany specyfikacji", spcZapisz.constData()},
                                                   {"&Anuluj zmiany specyfikacji", spcAnuluj.constData()},
                                                   {"Usuń pozycję specyfikacji", spcUsun.constData()},
                                                   {.Built = false}}},
                                     .Placed = false});
    actSpcNowa = m_komendySpecyfikacji->New;
    actSpcNowa->setObjectName(QStringLiteral("actSpcNowa"));
    actSpcZapisz = m_komendySpecyfikacji->Save;
    actSpcZapisz->setObjectName(QStringLiteral("actSpcZapisz"));
    actSpcAnuluj = m_komendySpecyfikacji->Cancel;
    actSpcAnuluj->setObjectName(QStringLiteral("actSpcAnuluj"));
    actSpcUsun = m_komendySpecyfikacji->Delete;
    actSpcUsun->setObjectName(QStringLiteral("actSpcUsun"));
    actDekretacjaDokumentu = new TKvnDBAction(list, QStringLiteral("Dekretuj dokument"));
    actDekretacjaDokumentu->setObjectName(QStringLiteral("actDekretacjaDokumentu"));
    actDekretacjaDokumentu->SetActionStates(
        stany(QStringLiteral("JESTDOKUMENT\n!EDIT\n!TYLKODOODCZYTU\n") + QString::fromLatin1(bezPracy),
              "EDIT\nPKEDIT\n"));
    actDekretacjaDokumentu->BeforeTransaction = [](QObject*) {
        if (!Question(QStringLiteral("Czy ponownie dekretować dokument ?")))
            throw EKvnAbort();
    };
    actDekretacjaDokumentu->InsideTransaction = [this](QObject*) { DekretacjaDokumentu(); };
    // The invoice's lines go inside the same transaction, before the header the template deletes.
    if (actDokUsun) {
        const TKvnDBAction::Event usunNaglowek = actDokUsun->InsideTransaction;
        actDokUsun->InsideTransaction = [this, usunNaglowek](QObject* sender) {
            UsunPozycjeFaktury();
            if (usunNaglowek)
                usunNaglowek(sender);
        };
    }
}

void TfrmFakturyZakupyTemplate::BudujAkcjeDodatkowe() {
    TKvnActionList* list = ActionList();
    const QString bezPracy = QStringLiteral("!DRUKOWANIEPARAGONU\n!KOPIOWANIE\n!PRZETWARZANIE\n");
    const QString zakaz = QStringLiteral("!TYLKODOODCZYTU\n!JESTPARAGON\n!JESTKOREKTADODOKUMENTU\n");
    const auto stany = [](const QString& form, const char* user) {
        return QStringLiteral("[FORM]\n") + form +
               (user ? QStringLiteral("[USER]\n") + QString::fromLatin1(user) : QString());
    };
    const auto akcja = [list](const char* nazwa, const char* tekst, const QString& warunki) {
        auto* a = new TKvnAction(list, QString::fromUtf8(tekst));
        a->setObjectName(QString::fromLatin1(nazwa));
        a->SetActionStates(warunki);
        return a;
    };
    const auto bazodanowa = [list](const char* nazwa, const char* tekst, const QString& warunki) {
        auto* a = new TKvnDBAction(list, QString::fromUtf8(tekst));
        a->setObjectName(QString::fromLatin1(nazwa));
        a->SetActionStates(warunki);
        return a;
    };
    const auto przelacznik = [list](const char* nazwa) {
        auto* a = new TKvnCustomAction(list);
        a->setObjectName(QString::fromLatin1(nazwa));
        a->AlterEnabled = false;
        a->AlterReadOnly = true;
        return a;
    };
    const auto zapytaj = [](const char* pytanie) {
        return [pytanie](QObject*) {
            if (!Question(QString::fromUtf8(pytanie)))
                throw EKvnAbort();
        };
    };
    // The state lines are set with the inherited ones (UstawStanyAkcji).
    actEdycjaDokumentuDlaParagonu = przelacznik("actEdycjaDokumentuDlaParagonu");
    actEdycjaRokuStawekDostepna = przelacznik("actEdycjaRokuStawekDostepna");
    actEdycjaWalutyDostepna = przelacznik("actEdycjaWalutyDostepna");

    actUtworzKorekteBylo = bazodanowa("actUtworzKorekteBylo", "Utwórz dane korekty (tylko było)", {});
    for (TKvnDBAction* a : {actUtworzKorekte, actUtworzKorekteBylo}) {
        const bool bylo = a == actUtworzKorekteBylo;
        a->BeforeTransaction = zapytaj("Czy pobrać dane do korekty z oryginału ?");
        a->InsideTransaction = [this, bylo](QObject*) { UtworzKorekte(bylo); };
    }
    const QString linie = QStringLiteral("JESTDOKUMENT\nJESTSPECYFIKACJA\n");
    actPrzenumerowanieSpecyfikacji =
        bazodanowa("actPrzenumerowanieSpecyfikacji", "Przenumerowanie pozycji specyfikacji",
                   stany(linie + QStringLiteral("!TYLKODOODCZYTU\n!EDIT\n") + bezPracy, "EDIT\nDODEDIT\n"));
    actPrzenumerowanieSpecyfikacji->BeforeTransaction = zapytaj("Czy przenumerować specyfikację dokumentu ?");
    actPrzenumerowanieSpecyfikacji->InsideTransaction = [this](QObject*) {
        Przetwarzanie = true;
        const auto koniec = qScopeGuard([this] { Przetwarzanie = false; });
        KvnWaitCursor kursor;
        m_dmSprzedazZakupy->PrzenumerowanieSpecyfikacji();
    };
    const QString wyborStrony = QStringLiteral("JESTDOKUMENT\n") + zakaz +
                                QStringLiteral("!EDYCJAPOZYCJI\n!EDYCJAZEWNETRZNA\n!JESTXML\n"
                                               "!DRUKOWANIEPARAGONU\nJESTTYPKONTRAHENTA\n!KOPIOWANIE\n"
                                               "!PRZETWARZANIE\n");
    actWyborKontrahenta =
        akcja("actWyborKontrahenta", "Wybór kontrahenta", stany(wyborStrony, "EDIT\nDODEDIT\n"));
    actWyborKontrahenta->OnExecute = [this](QObject*) { WyborKontrahenta(); };
    const QString strona = QStringLiteral("JESTDOKUMENT\nJESTKONTRAHENT\n!EDIT\n") + bezPracy;
    actEdycjaKontrahenta =
        akcja("actEdycjaKontrahenta", "Dane kontrahenta", stany(strona, "EDIT\nDODEDIT\n"));
    actEdycjaKontrahenta->OnExecute = [this](QObject*) { EdycjaKontrahenta(); };
    actNowyKontrahent = akcja("actNowyKontrahent", "Nowy kontrahent", stany(wyborStrony, "EDIT\nDODEDIT\n"));
    actNowyKontrahent->OnExecute = [this](QObject*) { NowyKontrahent(); };
    actSaldaKontrahenta = akcja("actSaldaKontrahenta", "Salda kontrahenta", stany(strona, "EDIT\nDODEDIT\n"));
    actSaldaKontrahenta->OnExecute = [this](QObject*) { SaldaKontrahenta(); };
    actUzgodnienieSpecyfikacji =
        bazodanowa("actUzgodnienieSpecyfikacji", "Uzgodnienie sum nagłówka ze specyfikacją",
                   stany(linie + QStringLiteral("!EDIT\nUZGADNIANIEOBROTOW\n") + bezPracy, "EDIT\n"));
    actUzgodnienieSpecyfikacji->BeforeTransaction =
        zapytaj("Czy uzgodnić sumy ze specyfikacji z sumami nagłówka ?");
    actUzgodnienieSpecyfikacji->InsideTransaction = [this](QObject*) {
        m_dmSprzedazZakupy->UzgodnienieKwotDokumentu();
    };
    actUzgodnienieSpecyfikacji->AfterCommit = [](QObject*) { ShowMsg(QStringLiteral("Uzgodniono")); };
    actAktualizacjaRejestruVAT =
        bazodanowa("actAktualizacjaRejestruVAT", "Aktualizacja danych rejestru VAT",
                   stany(QStringLiteral("JESTDOKUMENT\n!EDIT\n") + bezPracy, "EDIT\n"));
    actAktualizacjaRejestruVAT->BeforeTransaction = zapytaj("Czy aktualizować dane rejestru VAT ?");
    actAktualizacjaRejestruVAT->InsideTransaction = [this](QObject*) { AktualizacjaRejestruVAT(); };
    actAktualizacjaCalegoRejestruVAT =
        akcja("actAktualizacjaCalegoRejestruVAT", "Zbiorcza aktualizacja danych rejestru VAT",
              stany(QStringLiteral("!JESTDOKUMENT\n!EDIT\n"), "EDIT\n"));
    actAktualizacjaCalegoRejestruVAT->OnExecute = [this](QObject*) {
        QPointer<TwrkAktualizacjaVatSprzedazyZakupu> okno;
        const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
        OpenForm(okno, {.Kontekst =
                            TKontekstAktualizacjiVat{m_dmSprzedazZakupy.get(), m_slownikRejestru.join(u'\n')},
                        .Modal = true,
                        .DeleteAfterClose = true,
                        .MasterForm = this});
    };
    actPrzeksiegowanieVat = bazodanowa(
        "actPrzeksiegowanieVat", "Przeksięgowanie VAT na kolejne miesiące",
        stany(QStringLiteral("!EDIT\nJESTPOZYCJAREJESTRUVAT\nDODATNIAPOZYCJAREJESTRUVAT\n"), "EDIT\n"));
    actPrzeksiegowanieVat->BeforeTransaction = [this](QObject*) {
        const KvnDataSet& r = *dmDokumentyKsiegowe()->dmRejestryVAT()->PozycjeRejestruVAT();
        if (!ParametryPrzeksiegowaniaVat(LiczbaJesliJest(r, QStringLiteral("VATROK")),
                                         LiczbaJesliJest(r, QStringLiteral("VATMIESIAC"))))
            throw EKvnAbort();
    };
    actPrzeksiegowanieVat->InsideTransaction = [this](QObject*) {
        dmDokumentyKsiegowe()->dmRejestryVAT()->PrzeksiegujVatDoPrzodu();
    };
    const QString magazyn = QStringLiteral("JESTDOKUMENT\n") + zakaz + QStringLiteral("!EDIT\n") + bezPracy +
                            QStringLiteral("JESTFIRMA\n");
    actPobierzWZ = bazodanowa("actPobierzWZ", "Pobranie dokumentu WZ", stany(magazyn, "EDIT\nDODEDIT\n"));
    auto wybranyDokument = std::make_shared<std::pair<int, int>>();
    actPobierzWZ->BeforeTransaction = [this, wybranyDokument](QObject*) {
        *wybranyDokument = WyborDokumentuMagazynowego();
        if (wybranyDokument->first <= 0)
            throw EKvnAbort();
    };
    actPobierzWZ->InsideTransaction = [this, wybranyDokument](QObject*) {
        PobierzDokumentMagazynowy(wybranyDokument->first, wybranyDokument->second);
    };
    const QString narzuty = QStringLiteral("JESTDOKUMENT\nJESTSPECYFIKACJA\n") + zakaz +
                            QStringLiteral("!EDIT\n") + bezPracy + QStringLiteral("JESTFIRMA\n");
    actUtworzNarzutyDoPZ =
        bazodanowa("actUtworzNarzutyDoPZ", "Utwórz narzuty do PZ", stany(narzuty, "EDIT\nDODEDIT\n"));
    actUtworzNarzutyDoPZ->BeforeTransaction = zapytaj("Czy wyliczyć narzuty do PZ ?");
    actUtworzNarzutyDoPZ->InsideTransaction = [this](QObject*) { UtworzNarzutyDoPZ(); };
    actUtworzNarzutyDoPZ->AfterCommit = [](QObject*) { ShowMsg(QStringLiteral("Narzuty utworzono")); };
    actUsunNarzutyDoPz =
        bazodanowa("actUsunNarzutyDoPz", "Usuń narzuty do PZ", stany(narzuty, "EDIT\nDODEDIT\n"));
    actUsunNarzutyDoPz->BeforeTransaction = zapytaj("Czy usunąć narzuty z PZ ?");
    actUsunNarzutyDoPz->InsideTransaction = [this](QObject*) { UsunNarzutyDoPZ(); };
    actUsunNarzutyDoPz->AfterCommit = [](QObject*) { ShowMsg(QStringLiteral("Narzuty usunięto")); };
    actKopiaFaktury = bazodanowa(
        "actKopiaFaktury", "Kopiowanie faktury",
        stany(
            QStringLiteral("JESTDOKUMENT\n") + zakaz +
                QStringLiteral("!EDIT\n!DRUKOWANIEPARAGONU\n!KOPIOWANIE\nJESTKONTRAHENT\n!JESTSPECYFIKACJA\n"
                               "!PRZETWARZANIE\n"),
            "EDIT\nDODEDIT\n"));
    auto zrodloKopii = std::make_shared<int>(0);
    actKopiaFaktury->BeforeTransaction = [this, zrodloKopii](QObject*) {
        *zrodloKopii = WyborDokumentu();
        if (*zrodloKopii <= 0)
            throw EKvnAbort();
        if (*zrodloKopii == BiezacyDokument())
            throw EKvnError(QStringLiteral("Wybrano bieżący dokument"));
    };
    actKopiaFaktury->InsideTransaction = [this, zrodloKopii](QObject*) {
        FKopiowanie = true;
        const auto koniec = qScopeGuard([this] { FKopiowanie = false; });
        KopiaFaktury(*zrodloKopii);
    };

    // The header's save posts the whole invoice in its transaction; a cancel or save binds the
    // party again.
    // An invoice names its party: a header without the firm or the person of its kind is not
    // stored, the party is chosen first.
    const TKvnDBAction::Event przedZapisem = actDokZapisz->BeforeTransaction;
    actDokZapisz->BeforeTransaction = [this, przedZapisem](QObject* sender) {
        if (przedZapisem)
            przedZapisem(sender);
        TestKontrahenta();
    };
    const TKvnDBAction::Event zapisz = actDokZapisz->InsideTransaction;
    // The action itself hands a pending control edit to its field before the transaction.
    actDokZapisz->InsideTransaction = [this, zapisz](QObject* sender) {
        if (zapisz)
            zapisz(sender);
        DekretacjaDokumentu();
    };
    const TKvnDBAction::Event poZapisie = actDokZapisz->AfterCommit;
    actDokZapisz->AfterCommit = [this, poZapisie](QObject* sender) {
        if (poZapisie)
            poZapisie(sender);
        PodlaczDaneKontrahenta();
        m_dmSprzedazZakupy->NaglowekDoRekordu(FRekordNaglowka);
    };
    const TKvnAction::Event anuluj = actDokAnuluj->OnExecute;
    actDokAnuluj->OnExecute = [this, anuluj](QObject* sender) {
        if (anuluj)
            anuluj(sender);
        PodlaczDaneKontrahenta();
    };
    const TKvnAction::Event nowaPK = actPozDokNowa->OnExecute;
    actPozDokNowa->OnExecute = [this, nowaPK](QObject* sender) {
        if (pcDane)
            pcDane->setCurrentWidget(tsDekretacja);
        if (nowaPK)
            nowaPK(sender);
    };
    const TKvnDBAction::Event usunPK = actPozDokUsun->BeforeTransaction;
    actPozDokUsun->BeforeTransaction = [this, usunPK](QObject* sender) {
        if (pcDane)
            pcDane->setCurrentWidget(tsDekretacja);
        if (usunPK)
            usunPK(sender);
    };
}

TfrmFakturyZakupyTemplate::~TfrmFakturyZakupyTemplate() {
    ZwolnijOknaSpecyfikacji();
    for (KvnDataSource* ds : {dsSpecyfikacja, dsPozycjeRejestruVAT})
        if (ds)
            ds->SetDataSet(nullptr);
    if (FZainstalowanyZewnetrznie) {
        try {
            ExtFormUnInstall(IdentZewnetrzny(), this, true);
        } catch (...) {
            // A package failing while the window goes cannot keep it.
        }
        QCoreApplication::processEvents();
    }
}

void TfrmFakturyZakupyTemplate::Install() {
    TfrmDokumentyKsiegoweTemplate::Install();
    const TKontekstDokumentuKsiegowego& kontekst = Kontekst<TKontekstDokumentuKsiegowego>();
    OtwarcieDokumentu(kontekst.DefinicjaDokumentu, kontekst.RokDokumentu, kontekst.MiesiacDokumentu,
                      kontekst.Dokument);
}

void TfrmFakturyZakupyTemplate::PierwszaInstalacja() {
    TfrmDokumentyKsiegoweTemplate::PierwszaInstalacja();
    PodlaczRozszerzenie();
    for (QTabWidget* pc : {pcNaglowek, pcDane, pcSpecyfikacja})
        pc->setCurrentIndex(0);
    pcNaglowek->setTabVisible(pcNaglowek->indexOf(tsKlasyfikacjaDodatkowa),
                              m_klasyfikacjaDodatkowa->count() > 0);
    m_dmCennikiSprzedazy->CennikiOtworz(Podmiot());
    m_rmkPolecenieKsiegowania->Instalacja(objFinanse(), dmDokumentyKsiegowe());
    if (objFinanse())
        BlokadaDekretacji = objFinanse()->BlokadaWidokuDekretacji;
    m_objMagazynu->Utworz(objFinanse());
    actPrzeksiegowanieVat->setVisible(Typ == u"Z");
    const QDate dzis = KvnClock::Instance().Now().date();
    FZmianyRokuMiesiaca = true;
    ORok->SetInit(QString::number(dzis.year()));
    PokazRok(dzis.year());
    OMiesiac->SetInit(QString::number(dzis.month()));
    OMiesiac->SetIValue(dzis.month());
    FZmianyRokuMiesiaca = false;
    ZmianaRoku(0);
    PoZmianieRejestru();
    ZmianaMiesiaca(0);
    OdswiezRezerwacje();
}

void TfrmFakturyZakupyTemplate::OdswiezRezerwacje() {
    TfrmDokumentyKsiegoweTemplate::OdswiezRezerwacje();
    if (Rok() > 0 && !Rodzaj.isEmpty()) {
        RezerwacjaZasobow(Rok(), Miesiac(), Rodzaj, PodRodzaj, Zaklad(), BiezacyDokument());
    } else {
        ZwolnienieZasobow();
        // Without a register every action stays disabled: the status says why.
        if (m_slownikRejestru.isEmpty() && Rok() > 0)
            StatusPanel->setText(WykazDefinicji() && WykazDefinicji()->RecordCount() > 0
                                     ? QStringLiteral("Brak uprawnień do rejestrów faktur roku %1").arg(Rok())
                                     : QStringLiteral("Brak rejestrów faktur w roku %1").arg(Rok()));
    }
}

void TfrmFakturyZakupyTemplate::DokumentWybrany(KvnDataSet* ADataSet) {
    TfrmDokumentyKsiegoweTemplate::DokumentWybrany(ADataSet);
    if (!ADataSet)
        return;
    FBezTestowDlaSprzedazy = true;
    const auto koniec = qScopeGuard([this] { FBezTestowDlaSprzedazy = false; });
    const int klucz = LiczbaJesliJest(*ADataSet, QStringLiteral("klucz"));
    const int rok = LiczbaJesliJest(*ADataSet, QStringLiteral("rok"));
    const int definicja = LiczbaJesliJest(*ADataSet, QStringLiteral("definicja"));
    const int miesiac = LiczbaJesliJest(*ADataSet, QStringLiteral("Miesiac"));
    if (BiezacyDokument() > 0)
        WyczyscDane();
    if (klucz <= 0)
        return;
    if (rok != Rok()) {
        FZmianyRokuMiesiaca = true;
        PokazRok(rok);
        FZmianyRokuMiesiaca = false;
        ZmianaRoku(0);
        SetRejestr(definicja);
        PoZmianieRejestru();
    } else if (definicja != DefinicjaDokKsiegowego()) {
        SetRejestr(definicja);
        PoZmianieRejestru();
    }
    if (miesiac != Miesiac()) {
        FZmianyRokuMiesiaca = true;
        OMiesiac->SetIValue(miesiac);
        FZmianyRokuMiesiaca = false;
        ZmianaMiesiaca(0);
    }
    SetBiezacyDokument(klucz);
    OdswiezRezerwacje();
}

void TfrmFakturyZakupyTemplate::OtwarcieDokumentu(int ADef, int ARok, int AMiesiac, int ADok) {
    if (ADef <= 0 || ARok <= 0 || AMiesiac <= 0 || ADok <= 0)
        return;
    FZmianyRokuMiesiaca = true;
    PokazRok(ARok);
    OMiesiac->SetIValue(AMiesiac);
    FZmianyRokuMiesiaca = false;
    ZmianaRoku(0);
    ZmianaMiesiaca(0);
    if (ADef != m_rejestr) {
        SetRejestr(ADef);
        PoZmianieRejestru();
    }
    SetBiezacyDokument(ADok);
    OdswiezRezerwacje();
}

void TfrmFakturyZakupyTemplate::SetRejestr(int AKlucz) {
    m_rejestr = AKlucz;
    const bool blokada = std::exchange(FZmianyRokuMiesiaca, true);
    cbRejestr->SetIValue(AKlucz);
    FZmianyRokuMiesiaca = blokada;
}

void TfrmFakturyZakupyTemplate::PokazRok(int ARok) {
    PokazRokWLiscie(*ORok, ARok);
}

int TfrmFakturyZakupyTemplate::LiczbaZCombo(const TKvnComboBox* ACombo) const {
    bool ok = false;
    const int wartosc = ACombo ? ACombo->Value().trimmed().toInt(&ok) : 0;
    return ok ? wartosc : 0;
}

bool TfrmFakturyZakupyTemplate::EdycjaZewnetrzna() {
    const KvnDataSetState s = m_dmSprzedazZakupy->SpecyfikacjaFaktury()->State();
    return s == KvnDataSetState::Edit || s == KvnDataSetState::Insert;
}

KvnDataSet& TfrmFakturyZakupyTemplate::Naglowek() const {
    return *dmDokumentyKsiegowe()->DokumentyKsiegowe();
}

void TfrmFakturyZakupyTemplate::EdycjaNaglowka() const {
    KvnDataSet& h = Naglowek();
    if (h.State() != KvnDataSetState::Edit && h.State() != KvnDataSetState::Insert)
        h.Edit();
}

void TfrmFakturyZakupyTemplate::PoZmianieDokumentu() {
    TfrmDokumentyKsiegoweTemplate::PoZmianieDokumentu();
    m_dmSprzedazZakupy->SpecyfikacjaFakturyOtworz(BiezacyDokument(), true);
    PodlaczDaneKontrahenta();
    m_dmSprzedazZakupy->NaglowekDoRekordu(FRekordNaglowka);
    KvnDataSet& h = Naglowek();
    if (h.State() != KvnDataSetState::Insert || !OpisDefDokksiegowego)
        return;
    const TOpisDefDokksiegowego& d = *OpisDefDokksiegowego;
    const auto ustaw = [&h](const char* pole, const QVariant& wartosc) {
        if (KvnField* f = h.FindField(QString::fromLatin1(pole)))
            f->SetValue(wartosc);
    };
    if (!d.DomyslneTypDotyczy.isEmpty())
        h.FieldByName(QStringLiteral("TYPDOTYCZY")).SetAsString(d.DomyslneTypDotyczy);
    ustaw("RODZAJDOK", d.RodzajFaktury);
    const QString& p = d.PodRodzaj;
    if (p == u"WDT" || p == u"WNT") {
        ustaw("UE_TROJSTRONNE", QStringLiteral("U"));
        ustaw("UE_KOD_WAR_DOSTAWY", QStringLiteral("EXW"));
        ustaw("UE_OPIS_WAR_DOSTAWY", QStringLiteral("z zakładu ..."));
        ustaw("UE_KOD_TRANSAKCJI", QStringLiteral("11"));
        ustaw("UE_KOD_TRANSPORTU", QStringLiteral("30"));
    } else {
        ustaw("UE_TROJSTRONNE", QStringLiteral("I"));
    }
    const QVariant wystawienie = h.FieldByName(QStringLiteral("DATA_WYST")).AsVariant();
    if (p == u"IMP")
        ustaw("UC_DATA", wystawienie);
    h.FieldByName(QStringLiteral("TERMIN_PLAT")).SetAsInteger(d.TerminPlatnosci);
    TKvnParamList dane(h.FieldByName(QStringLiteral("DANE")).AsString());
    dane.WriteAsString(kOgolne, QStringLiteral("TypPlatnosci"), d.TypPlatnosci);
    dane.WriteAsString(kOgolne, QStringLiteral("RodzajeCen"), d.RodzajeCen);
    h.FieldByName(QStringLiteral("DANE")).SetAsString(dane.WriteToStrings().join(u'\n'));
    if (d.Waluta) {
        ustaw("WLT_KRAJ", QStringLiteral("PLN"));
        ustaw("WLT_KURS", 1.0);
        ustaw("WLT_DATA", wystawienie);
    }
}

void TfrmFakturyZakupyTemplate::PoWyczyszczeniuDanych() {
    TfrmDokumentyKsiegoweTemplate::PoWyczyszczeniuDanych();
    m_dmSprzedazZakupy->SpecyfikacjaFaktury()->Close();
    PodlaczDaneKontrahenta();
    ReleaseForm(frmStanyMagazynu);
    ZdarzenieRozszerzenia(QStringLiteral("WYCZYSC"), {});
}

void TfrmFakturyZakupyTemplate::ZmianaRoku(int ARok) {
    if (FZmianyRokuMiesiaca)
        return;
    FZmianyRokuMiesiaca = true;
    const auto koniec = qScopeGuard([this] { FZmianyRokuMiesiaca = false; });
    if (ARok > 0)
        PokazRok(ARok);
    const int rok = ARok > 0 ? ARok : LiczbaZCombo(ORok) > 0 ? LiczbaZCombo(ORok) : Rok();
    if (rok <= 0)
        return;
    PobierzWykazDefinicji(rok, Typ, {});
    m_slownikRejestru = SlownikRejestrow().split(u'\n', Qt::SkipEmptyParts);
    cbRejestr->SetLocalDictionary(m_slownikRejestru);
    int rejestr = 0;
    for (const QString& linia : m_slownikRejestru)
        if (linia.section(u'=', 0, 0).toInt() == DomyslnyRejestr() && DomyslnyRejestr() > 0)
            rejestr = DomyslnyRejestr();
    if (rejestr == 0 && !m_slownikRejestru.isEmpty())
        rejestr = m_slownikRejestru.first().section(u'=', 0, 0).toInt();
    SetRejestr(rejestr);
}

void TfrmFakturyZakupyTemplate::ZmianaMiesiaca(int AMiesiac) {
    if (FZmianyRokuMiesiaca)
        return;
    FZmianyRokuMiesiaca = true;
    const auto koniec = qScopeGuard([this] { FZmianyRokuMiesiaca = false; });
    if (AMiesiac > 0)
        OMiesiac->SetIValue(AMiesiac);
    SetMiesiac(LiczbaZCombo(OMiesiac));
}

void TfrmFakturyZakupyTemplate::PoZmianieRejestru() {
    SetDefinicjaDokKsiegowego(m_rejestr);
    const TOpisDefDokksiegowego* d = OpisDefDokksiegowego;
    const int klucze[3] = {d ? d->Klasyfikacja1 : 0, d ? d->Klasyfikacja2 : 0, d ? d->Klasyfikacja3 : 0};
    TKvnDBComboBox* naglowek[3] = {Klasyfikacja1, Klasyfikacja2, Klasyfikacja3};
    TKvnDBComboBox* linia[3] = {SKlasyfikacja1, SKlasyfikacja2, SKlasyfikacja3};
    for (int i = 0; i < 3; ++i) {
        QStringList linie;
        if (d && klucze[i] > 0 && PlanKont())
            for (const TPodrzednyKonta& slownik : PlanKont()->Slowniki())
                if (slownik.Opis && slownik.Opis->Klucz == klucze[i])
                    for (const TPodrzednyKonta& wpis : slownik.Opis->Podrzedne)
                        if (wpis.Opis)
                            linie << QString::number(wpis.Opis->Klucz) + u'=' + wpis.Opis->Nazwa;
        m_slownikKlasyfikacji[i] = linie.join(u'\n');
        naglowek[i]->SetLocalDictionary(linie);
        if (linia[i])
            linia[i]->SetLocalDictionary(linie);
    }
    QStringList rodzaje;
    if (d)
        for (const QString& linia : d->Dane.ReadAsMemo(QStringLiteral("RodzajeFaktur")).split(u'\n'))
            if (!linia.trimmed().isEmpty())
                rodzaje << linia.trimmed();
    RodzajDok->SetLocalDictionary(rodzaje);
    m_domyslnaStawka = d ? d->DomyslnaStawkaVAT : QString();
    m_slownikCennikowLinii = SlownikCennikow(false);

    m_widokDekretacji = WidokDekretacji(BlokadaDekretacji, PrawaDoRejestru);
    dmDokumentyKsiegowe()->TestyPoprawnosci = m_widokDekretacji;
    for (QAction* a : {static_cast<QAction*>(actPKUsun), static_cast<QAction*>(actPozDokNowa),
                       static_cast<QAction*>(actPozDokZapisz), static_cast<QAction*>(actPozDokAnuluj),
                       static_cast<QAction*>(actPozDokUsun), static_cast<QAction*>(actPrzenumerowaniePozycji),
                       static_cast<QAction*>(actUzgodnienieObrotow),
                       static_cast<QAction*>(actDekretacjaDokumentu), static_cast<QAction*>(actDrukujPK)})
        if (a)
            a->setVisible(m_widokDekretacji);
    const auto pokaz = [this](QTabWidget* pc, QWidget* strona, bool widoczna) {
        const int i = pc->indexOf(strona);
        if (!widoczna && pc->currentIndex() == i)
            pc->setCurrentIndex(0);
        pc->setTabVisible(i, widoczna);
    };
    pokaz(pcDane, tsDekretacja, m_widokDekretacji);
    pnlPozycjePK->setVisible(m_widokDekretacji);
    const bool waluta = d && d->Waluta;
    pokaz(pcNaglowek, tsWalutowe, waluta);
    const bool import = d && d->PodRodzaj == u"IMP";
    for (QWidget* w : m_poleCla)
        w->setVisible(import);
    FOstatniCennik = 0;
    FOstatniaPozycjaCennika = 0;
    SlownikiEdytoraSpecyfikacji();
}

QString TfrmFakturyZakupyTemplate::SlownikKlasyfikacji(int ANumer) const {
    return ANumer >= 1 && ANumer <= 3 ? m_slownikKlasyfikacji[ANumer - 1] : QString();
}

QString TfrmFakturyZakupyTemplate::DomyslnaStawkaVAT() const {
    return m_domyslnaStawka;
}

QString TfrmFakturyZakupyTemplate::SlownikStawekLinii() const {
    TKvnProgram* program = TKvnProgram::Current();
    if (!program)
        return {};
    const TKvnClientDataSet* s = m_dmSprzedazZakupy->SpecyfikacjaFaktury();
    int rok = MaWiersz(s) ? LiczbaJesliJest(*s, QStringLiteral("RokVatBiezacy")) : 0;
    if (rok <= 0)
        rok = dmDokumentyKsiegowe()->RokStawkiVatDokumentu();
    if (rok <= 0)
        rok = Rok();
    return program->GetDictionary(QString::number(rok), QStringLiteral("ProcentyVat"));
}

bool TfrmFakturyZakupyTemplate::WidokDekretacji(bool ABlokada, const QString& APrawo) {
    // Whole elements of the register right, so that a stray "E" grants no view.
    return !ABlokada && PrawoRejestruConajmniej(APrawo, QStringLiteral("SEEK;EDIT;NEW"));
}

QStringList TfrmFakturyZakupyTemplate::LinieSlownikaCennikow() const {
    QStringList linie;
    if (!OpisDefDokksiegowego)
        return linie;
    TKvnClientDataSet& c = *m_dmCennikiSprzedazy->CennikiSprzedazy();
    if (!c.Active())
        return linie;
    c.First();
    while (!c.Eof()) {
        const int klucz = Liczba(c, "KLUCZ");
        if (OpisDefDokksiegowego->Dane.ReadAsBoolean(QStringLiteral("Cenniki"), QString::number(klucz),
                                                     false))
            linie << QString::number(klucz) + u'=' + Tekst(c, "NAZWA") + u'\t' + Tekst(c, "TYP").trimmed() +
                         u'\t' + QString::number(LiczbaJesliJest(c, QStringLiteral("ZAKLAD")));
        c.Next();
    }
    return linie;
}

QString TfrmFakturyZakupyTemplate::SlownikCennikow(bool ATylkoPodstawowe) const {
    if (!OpisDefDokksiegowego)
        return {};
    QStringList wynik;
    if (!ATylkoPodstawowe) {
        const QString& p = OpisDefDokksiegowego->PodRodzaj;
        if (p == u"ZAL")
            wynik << QStringLiteral("-1=Przedpłata");
        if (p == u"WNT" || p == u"IMP")
            wynik << QStringLiteral("-10=Stat.k-ty transportu") << QStringLiteral("-12=Inne k-ty transportu");
        if (p == u"IMP")
            wynik << QStringLiteral("-11=Cło");
    }
    for (const QString& linia : LinieSlownikaCennikow()) {
        const QString typ = linia.section(u'\t', 1, 1);
        if (!ATylkoPodstawowe || typ == u"O" || typ == u"D")
            wynik << linia.section(u'\t', 0, 0);
    }
    return wynik.join(u'\n');
}

bool TfrmFakturyZakupyTemplate::SaCennikiPodstawowe() const {
    return !SlownikCennikow(true).isEmpty();
}

QString TfrmFakturyZakupyTemplate::SlownikMagazynow() const {
    QStringList wynik;
    for (const QString& linia : LinieSlownikaCennikow()) {
        const int zaklad = linia.section(u'\t', 2, 2).toInt();
        if (linia.section(u'\t', 1, 1) != u"M" || zaklad <= 0)
            continue;
        const auto nazwa = TdmSprzedazZakupy::NazwaZakladu(zaklad);
        wynik << QString::number(zaklad) + u'=' + (nazwa ? TranslatePolish(*nazwa, false) : QString());
    }
    return wynik.join(u'\n');
}

int TfrmFakturyZakupyTemplate::CennikDlaMagazynu(int AMag) const {
    for (const QString& linia : LinieSlownikaCennikow())
        if (linia.section(u'\t', 1, 1) == u"M" && AMag > 0 && linia.section(u'\t', 2, 2).toInt() == AMag)
            return linia.section(u'=', 0, 0).toInt();
    return 0;
}

void TfrmFakturyZakupyTemplate::PodlaczDaneKontrahenta() {
    if (BezCzyszczeniaPacjentaFirmy() || !objFinanse())
        return;
    const KvnDataSet& h = Naglowek();
    const bool jest = MaWiersz(h);
    objFinanse()->SetFirma(jest ? LiczbaJesliJest(h, QStringLiteral("FIRMA")) : 0);
    objFinanse()->SetPacjent(jest ? LiczbaJesliJest(h, QStringLiteral("PACJENT")) : 0);
    if (h.State() == KvnDataSetState::Edit || h.State() == KvnDataSetState::Insert)
        PobierzDaneKontrahenta();
}

void TfrmFakturyZakupyTemplate::PobierzDaneKontrahenta() {
    if (!objFinanse() || objFinanse()->Firma() <= 0)
        return;
    const int firma = objFinanse()->Firma();
    KvnDataSet& h = Naglowek();
    const auto f = TdmSprzedazZakupy::DaneFirmy(firma);
    if (!f)
        return;
    const TKvnParamList daneFirmy(f->Dane);
    EdycjaNaglowka();
    TKvnParamList dane(h.FieldByName(QStringLiteral("DANE")).AsString());
    const QString typ = daneFirmy.ReadAsString(kOgolne, QStringLiteral("TypPlatnosci"));
    if (!typ.isEmpty())
        dane.WriteAsString(kOgolne, QStringLiteral("TypPlatnosci"), typ);
    const int termin = daneFirmy.ReadAsInteger(kOgolne, QStringLiteral("TerminPlat"), 0);
    if (termin > 0)
        h.FieldByName(QStringLiteral("TERMIN_PLAT")).SetAsInteger(termin);
    if (Typ == u"Z")
        h.FieldByName(QStringLiteral("SPLITPAYMENT")).SetAsString(f->SplitPayment);
    QString rodzaje = daneFirmy.ReadAsString(kOgolne, QStringLiteral("RodzajeCen"));
    if (rodzaje.isEmpty()) {
        const auto u = TdmUmowyStale::DaneUmowyWOkresie(
            firma, QDateTime(PeriodLastDay(Rok(), Miesiac()).addDays(1), QTime()),
            QDateTime(PeriodFirstDay(Rok(), Miesiac()), QTime()));
        if (u)
            rodzaje = TKvnParamList(*u).ReadAsString(kOgolne, QStringLiteral("RodzajeCen"));
    }
    dane.WriteAsString(kOgolne, QStringLiteral("RodzajeCen"), rodzaje);
    h.FieldByName(QStringLiteral("DANE")).SetAsString(dane.WriteToStrings().join(u'\n'));
}

void TfrmFakturyZakupyTemplate::TestKontrahenta() const {
    const KvnDataSet& h = Naglowek();
    if (!h.Active() || h.IsEmpty())
        return;
    const bool osoba = TekstJesliJest(h, "TYPDOTYCZY").trimmed() == u"C";
    if (LiczbaJesliJest(h, osoba ? QStringLiteral("PACJENT") : QStringLiteral("FIRMA")) > 0)
        return;
    throw EKvnError(QStringLiteral("Brak %1 faktury : proszę wybrać %2")
                        .arg(Typ == u"Z" ? QStringLiteral("sprzedawcy") : QStringLiteral("nabywcy"),
                             osoba ? QStringLiteral("osobę") : QStringLiteral("firmę")));
}

void TfrmFakturyZakupyTemplate::WybranoKontrahenta(int AKlucz) {
    if (AKlucz <= 0)
        return;
    KvnDataSet& h = Naglowek();
    EdycjaNaglowka();
    if (TekstJesliJest(h, "TYPDOTYCZY") == u"C") {
        h.FieldByName(QStringLiteral("PACJENT")).SetAsInteger(AKlucz);
    } else {
        h.FieldByName(QStringLiteral("FIRMA")).SetAsInteger(AKlucz);
        if (Typ == u"F") {
            const auto u = TdmUmowyStale::PlatnoscJedynejUmowy(
                AKlucz, h.FieldByName(QStringLiteral("DATA_WYST")).AsDateTime());
            if (u && !u->TypPlatnosci.isEmpty() && u->Termin > 0) {
                TKvnParamList dane(h.FieldByName(QStringLiteral("DANE")).AsString());
                dane.WriteAsString(kOgolne, QStringLiteral("TypPlatnosci"), u->TypPlatnosci);
                h.FieldByName(QStringLiteral("DANE")).SetAsString(dane.WriteToStrings().join(u'\n'));
                h.FieldByName(QStringLiteral("TERMIN_PLAT")).SetAsInteger(u->Termin);
            }
        }
    }
    // The header is in edit: the firm's payment data come with the binding.
    PodlaczDaneKontrahenta();
}

void TfrmFakturyZakupyTemplate::WybranoDokumentKorygowany(int AKlucz) {
    if (AKlucz <= 0)
        return;
    if (AKlucz == BiezacyDokument())
        throw EKvnError(QStringLiteral("Dokument nie może korygować siebie"));
    if (const auto korekta = TdmSprzedazZakupy::NumerKorektyDokumentu(AKlucz, BiezacyDokument()))
        throw EKvnError(QStringLiteral("Wybrany dokument był już korygowany w ") + *korekta +
                        QStringLiteral("/K"));
    const auto o = TdmSprzedazZakupy::DokumentKorygowany(AKlucz);
    if (!o)
        return;
    const QString numer = Typ == u"F" ? o->Numer : o->Symbol;
    KvnDataSet& h = Naglowek();
    EdycjaNaglowka();
    h.FieldByName(QStringLiteral("VATORYGSYMBOL")).SetAsString(numer);
    h.FieldByName(QStringLiteral("VATORYGDATA_WYST")).SetValue(o->DataWyst);
    h.FieldByName(QStringLiteral("VATORYGKLUCZ")).SetAsInteger(AKlucz);
    if (LiczbaJesliJest(h, QStringLiteral("ZAKLAD")) <= 0 && o->Zaklad > 0)
        h.FieldByName(QStringLiteral("ZAKLAD")).SetAsInteger(o->Zaklad);
    // Only the VAT classification comes from the corrected invoice: the payment kind, price
    // kinds, discount and per-rate sums the correction already holds stay.
    const TKvnParamList oryginal(o->Dane);
    TKvnParamList dane(h.FieldByName(QStringLiteral("DANE")).AsString());
    for (const QString& klucz : kKluczeVat) {
        dane.DelKey(kVat, klucz);
        const QString wartosc = oryginal.ReadAsString(kVat, klucz);
        if (!wartosc.isEmpty())
            dane.WriteAsString(kVat, klucz, wartosc);
    }
    h.FieldByName(QStringLiteral("DANE")).SetAsString(dane.WriteToStrings().join(u'\n'));
    h.FieldByName(QStringLiteral("FRASPLITPAYMENT")).SetValue(o->FraSplitPayment);
    if (o->UmowaNfz.toInt() > 0 && o->Kapitacja.toString() == u"T") {
        h.FieldByName(QStringLiteral("ODDZIAL_NFZ")).SetValue(o->OddzialNfz);
        h.FieldByName(QStringLiteral("UMOWA_NFZ")).SetValue(o->UmowaNfz);
        const QString typ = o->TypRachNfz.toString().trimmed();
        h.FieldByName(QStringLiteral("TYP_RACH_NFZ")).SetAsString(typ.isEmpty() ? QStringLiteral("1") : typ);
        h.FieldByName(QStringLiteral("KAPITACJA")).SetValue(o->Kapitacja);
        if (o->RokRozlNfz.toInt() > 0)
            h.FieldByName(QStringLiteral("ROK_ROZL_NFZ")).SetValue(o->RokRozlNfz);
        if (o->MiesiacRozlNfz.toInt() > 0)
            h.FieldByName(QStringLiteral("MIESIAC_ROZL_NFZ")).SetValue(o->MiesiacRozlNfz);
    }
}

void TfrmFakturyZakupyTemplate::KopiaFaktury(int AZrodlo) {
    if (AZrodlo == BiezacyDokument())
        throw EKvnError(QStringLiteral("Wybrano bieżący dokument"));
    if (AZrodlo <= 0)
        return;
    m_dmSprzedazZakupy->KopiujSpecyfikacjeFaktury(false, true, true, AZrodlo);
    DekretacjaDokumentu();
}

void TfrmFakturyZakupyTemplate::DekretacjaDokumentu() {
    if (!OpisDefDokksiegowego)
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto kursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    TKvnClientDataSet& s = *m_dmSprzedazZakupy->SpecyfikacjaFaktury();
    const QStringList cenniki = SlownikCennikow(false).split(u'\n', Qt::SkipEmptyParts);
    // Every line spreads by the same auxiliary registers: each is read once for the invoice.
    m_dmSprzedazZakupy->DekretacjaCalejFaktury(true);
    const auto pamiec = qScopeGuard([this] { m_dmSprzedazZakupy->DekretacjaCalejFaktury(false); });
    OpisDefDokksiegowego->WyczyscKsiegowania(false);
    TRekordSpecyfikacji rekord;
    m_dmSprzedazZakupy->NaglowekDoRekordu(rekord);
    m_dmSprzedazZakupy->DekretujSpecyfikacje(1, rekord, objFinanse(), cenniki);
    if (s.Active()) {
        s.DisableControls();
        const auto odmroz = qScopeGuard([&s] { s.EnableControls(); });
        s.First();
        while (!s.Eof()) {
            m_dmSprzedazZakupy->SpecyfikacjaDoRekordu(rekord);
            m_dmSprzedazZakupy->DekretujSpecyfikacje(1, rekord, objFinanse(), cenniki);
            s.Next();
        }
    }
    dmDokumentyKsiegowe()->Dekretuj(*OpisDefDokksiegowego, 1, false);
}

void TfrmFakturyZakupyTemplate::NowaPozycja() {
    m_dmSprzedazZakupy->NowaPozSpecyfikacji(0, true);
    TKvnClientDataSet& s = *m_dmSprzedazZakupy->SpecyfikacjaFaktury();
    s.SetAutoCalcFields(true);
    if (OpisDefDokksiegowego) {
        s.FieldByName(QStringLiteral("TYPVAT"))
            .SetAsString(OpisDefDokksiegowego->PodRodzaj == u"IMP" ? QStringLiteral("Ż")
                                                                   : OpisDefDokksiegowego->DomyslnaStawkaVAT);
        if (Typ == u"F") {
            const TKvnParamList dane(Naglowek().FieldByName(QStringLiteral("DANE")).AsString());
            s.FieldByName(QStringLiteral("BONIFIKATA"))
                .SetAsFloat(dane.ReadAsFloat(kOgolne, QStringLiteral("Bonifikata"), 0));
        }
    }
    const QStringList cenniki = SlownikCennikow(false).split(u'\n', Qt::SkipEmptyParts);
    if (cenniki.size() == 1)
        s.FieldByName(QStringLiteral("CENNIK")).SetAsInteger(cenniki.first().section(u'=', 0, 0).toInt());
}

void TfrmFakturyZakupyTemplate::ZapiszPozycje() {
    ZapiszLinie();
    DekretujPozycje(true);
    const TKvnClientDataSet& s = *m_dmSprzedazZakupy->SpecyfikacjaFaktury();
    FOstatniCennik = LiczbaJesliJest(s, QStringLiteral("CENNIK"));
    FOstatniaPozycjaCennika = LiczbaJesliJest(s, QStringLiteral("POZYCJACENNIKA"));
}

void TfrmFakturyZakupyTemplate::ZapiszLinie() {
    TdmDokumentyKsiegowe& dk = *dmDokumentyKsiegowe();
    dk.UsuwanieFaktury = true;
    const auto flaga = qScopeGuard([&dk] { dk.UsuwanieFaktury = false; });
    m_dmSprzedazZakupy->SpecyfikacjaFakturyZapisz();
}

void TfrmFakturyZakupyTemplate::DekretujPozycje(bool APrzenumeruj) {
    if (!OpisDefDokksiegowego)
        return;
    TdmDokumentyKsiegowe& dk = *dmDokumentyKsiegowe();
    KvnWaitCursor kursor;
    const QStringList cenniki = SlownikCennikow(false).split(u'\n', Qt::SkipEmptyParts);
    OpisDefDokksiegowego->WyczyscKsiegowania(false);
    TRekordSpecyfikacji nowy;
    m_dmSprzedazZakupy->SpecyfikacjaDoRekordu(nowy);
    m_dmSprzedazZakupy->DekretujSpecyfikacje(-1, m_dmSprzedazZakupy->RekordSpecyfikacji(), objFinanse(),
                                             cenniki);
    m_dmSprzedazZakupy->DekretujSpecyfikacje(1, nowy, objFinanse(), cenniki);
    dk.Dekretuj(*OpisDefDokksiegowego, 0, false);
    if (APrzenumeruj)
        dk.PrzenumerujPK();
}

void TfrmFakturyZakupyTemplate::UsunPozycje() {
    TdmDokumentyKsiegowe& dk = *dmDokumentyKsiegowe();
    if (OpisDefDokksiegowego) {
        OpisDefDokksiegowego->WyczyscKsiegowania(false);
        TRekordSpecyfikacji rekord;
        m_dmSprzedazZakupy->SpecyfikacjaDoRekordu(rekord);
        m_dmSprzedazZakupy->DekretujSpecyfikacje(-1, rekord, objFinanse(),
                                                 SlownikCennikow(false).split(u'\n', Qt::SkipEmptyParts));
        dk.Dekretuj(*OpisDefDokksiegowego, 0, false);
        dk.PrzenumerujPK();
    }
    dk.UsuwanieFaktury = true;
    const auto flaga = qScopeGuard([&dk] { dk.UsuwanieFaktury = false; });
    m_dmSprzedazZakupy->SpecyfikacjaFakturyUsun();
}

void TfrmFakturyZakupyTemplate::UsunFakture() {
    UsunPozycjeFaktury();
    dmDokumentyKsiegowe()->DokumentyUsun();
}

void TfrmFakturyZakupyTemplate::UsunPozycjeFaktury() {
    TdmDokumentyKsiegowe& dk = *dmDokumentyKsiegowe();
    Przetwarzanie = true;
    dk.UsuwanieFaktury = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto przywroc = qScopeGuard([this, &dk] {
        Przetwarzanie = false;
        dk.UsuwanieFaktury = false;
        QGuiApplication::restoreOverrideCursor();
    });
    TKvnClientDataSet& s = *m_dmSprzedazZakupy->SpecyfikacjaFaktury();
    if (s.Active()) {
        s.DisableControls();
        const auto odmroz = qScopeGuard([&s] { s.EnableControls(); });
        s.First();
        while (!s.IsEmpty()) {
            PrzedUsunieciemPozycji();
            s.Delete();
        }
        s.ApplyUpdates(0);
    }
}

// --- Look-ups ------------------------------------------------------------------------------------

void TfrmFakturyZakupyTemplate::WyborKontrahenta() {
    if (!objFinanse())
        return;
    const QString typ = TekstJesliJest(Naglowek(), "TYPDOTYCZY").trimmed();
    SeekResultKey = 0;
    if (typ == u"C") {
        if (OpenForm(objFinanse()->skPacjenci, {.Modal = true, .MasterForm = this}) && SeekResultKey > 0)
            WybranoKontrahenta(SeekResultKey);
    } else if (OpenForm(objFinanse()->skFirmy, {.Modal = true, .MasterForm = this}) && SeekResultKey > 0) {
        WybranoKontrahenta(SeekResultKey);
    }
    // The binding and the party's defaults follow in any case.
    PodlaczDaneKontrahenta();
    PobierzDaneKontrahenta();
}

int TfrmFakturyZakupyTemplate::WyborDokumentu(bool AZaliczkowe, QString* AOpis) {
    const KvnDataSet& h = Naglowek();
    const QString typ = TekstJesliJest(h, "TYPDOTYCZY").trimmed();
    // Advances are looked for by the firm when the header has one, by the person otherwise.
    const int firma = LiczbaJesliJest(h, QStringLiteral("FIRMA"));
    const int strona = AZaliczkowe   ? (firma >= 1 ? firma : LiczbaJesliJest(h, QStringLiteral("PACJENT")))
                       : typ == u"K" ? firma
                                     : LiczbaJesliJest(h, QStringLiteral("PACJENT"));
    const std::unique_ptr<TdmDokumentyKsiegowe> kopia(KopiadmDokumentyKsiegowe());
    QPointer<TskDokumentyKsiegowe> wybor;
    const auto zwolnij = qScopeGuard([&wybor] { ReleaseForm(wybor); });
    int klucz = 0;
    TOpenFormParams params;
    params.Args = {Podmiot(), Typ, Rok(), Miesiac(), DefinicjaDokKsiegowego(), false, false, typ, strona};
    if (AZaliczkowe)
        params.Args.emplace_back(true);
    params.ParamObject = kopia.get();
    params.Modal = true;
    params.MasterForm = this;
    params.OnSetResult = [&klucz, AOpis](QObject*, KvnDataSet* wiersz) {
        if (!wiersz)
            return;
        klucz = LiczbaJesliJest(*wiersz, QStringLiteral("KLUCZ"));
        if (AOpis)
            *AOpis = TekstJesliJest(*wiersz, QStringLiteral("OpisDokumentu")).trimmed();
    };
    SeekResultKey = 0;
    if (!OpenForm(wybor, params))
        return 0;
    return klucz > 0 ? klucz : SeekResultKey;
}

void TfrmFakturyZakupyTemplate::WyborDokumentuKorygowanego() {
    const int klucz = WyborDokumentu();
    if (klucz > 0)
        WybranoDokumentKorygowany(klucz);
}

void TfrmFakturyZakupyTemplate::WyborZakladu() {
    if (!objFinanse())
        return;
    SeekResultKey = 0;
    if (!OpenForm(objFinanse()->skZaklady,
                  {.Args = {QChar(), false, Podmiot(), false}, .Modal = true, .MasterForm = this}) ||
        SeekResultKey <= 0)
        return;
    EdycjaNaglowka();
    Naglowek().FieldByName(QStringLiteral("ZAKLAD")).SetAsInteger(SeekResultKey);
}

void TfrmFakturyZakupyTemplate::EdycjaKontrahenta() {
    const KvnDataSet& h = Naglowek();
    const QString typ = TekstJesliJest(h, "TYPDOTYCZY").trimmed();
    if (typ == u"K" && LiczbaJesliJest(h, QStringLiteral("FIRMA")) > 0) {
        QPointer<TfrmFirmy> okno;
        const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
        OpenForm(okno, {.Args = {LiczbaJesliJest(h, QStringLiteral("FIRMA"))},
                        .Modal = true,
                        .DeleteAfterClose = true,
                        .MasterForm = this});
    } else if (typ == u"C" && LiczbaJesliJest(h, QStringLiteral("PACJENT")) > 0) {
        DaneOsobyWFormularzu(LiczbaJesliJest(h, QStringLiteral("PACJENT")));
    }
}

void TfrmFakturyZakupyTemplate::NowyKontrahent() {
    if (!objFinanse())
        return;
    KvnDataSet& h = Naglowek();
    const QString typ = TekstJesliJest(h, "TYPDOTYCZY").trimmed();
    if (typ == u"C") {
        const int poprzedni = objFinanse()->Pacjent();
        const int nowy = NowaOsobaWFormularzu();
        if (nowy <= 0) {
            objFinanse()->SetPacjent(poprzedni);
            return;
        }
        EdycjaNaglowka();
        h.FieldByName(QStringLiteral("PACJENT")).SetAsInteger(nowy);
    } else {
        const int poprzednia = objFinanse()->Firma();
        objFinanse()->SetFirma(-1);
        QPointer<TfrmFirmy> okno;
        const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
        int nowa = 0;
        TOpenFormParams params;
        params.Args = {0};
        params.Modal = true;
        params.DeleteAfterClose = true;
        params.MasterForm = this;
        params.OnSetResult = [&nowa](QObject*, KvnDataSet* d) {
            if (d && d->FindField(QStringLiteral("KLUCZ")))
                nowa = d->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
        };
        const bool ok = OpenForm(okno, params);
        if (nowa <= 0)
            nowa = KluczNowejFirmy;
        if (!ok || nowa <= 0) {
            objFinanse()->SetFirma(poprzednia);
            return;
        }
        EdycjaNaglowka();
        h.FieldByName(QStringLiteral("FIRMA")).SetAsInteger(nowa);
    }
    PodlaczDaneKontrahenta();
    PobierzDaneKontrahenta();
}

void TfrmFakturyZakupyTemplate::SaldaKontrahenta() {
    const KvnDataSet& h = Naglowek();
    const int firma = LiczbaJesliJest(h, QStringLiteral("FIRMA"));
    const QString typ = firma > 0 ? QStringLiteral("K") : QStringLiteral("C");
    const int klucz = firma > 0 ? firma : LiczbaJesliJest(h, QStringLiteral("PACJENT"));
    QPointer<TskSymbolSalda> salda;
    const auto zwolnij = qScopeGuard([&salda] { ReleaseForm(salda); });
    OpenForm(salda, {.Args = {QString(), typ, klucz, TekstJesliJest(h, "OpisKontrahenta"), true},
                     .ParamObject = dmDokumentyKsiegowe(),
                     .Modal = true,
                     .MasterForm = this});
}

// --- Bulk work on the lines ------------------------------------------------------------------------

void TfrmFakturyZakupyTemplate::StatusKopiowania(const QString& ATekst) {
    if (!m_statusPracy) {
        m_statusPracy = new QLabel(StatusBar);
        m_statusPracy->setObjectName(QStringLiteral("StatusPracy"));
        StatusBar->addWidget(m_statusPracy, 1);
    }
    m_statusPracy->setText(ATekst);
}

void TfrmFakturyZakupyTemplate::UtworzKorekte(bool ATylkoBylo) {
    KvnWaitCursor kursor;
    StatusKopiowania(QStringLiteral("Tworzenie korekty ..."));
    FKopiowanie = true;
    ActionList()->UpdateFormState(true, true);
    const auto koniec = qScopeGuard([this] {
        FKopiowanie = false;
        StatusKopiowania({});
    });
    m_dmSprzedazZakupy->KopiujSpecyfikacjeFaktury(false, false, ATylkoBylo);
    DekretacjaDokumentu();
}

void TfrmFakturyZakupyTemplate::AktualizacjaRejestruVAT() {
    TdmDokumentyKsiegowe& dk = *dmDokumentyKsiegowe();
    dk.dmRejestryVAT()->UsunPozycjeRejestru();
    // The per-rate sums are built anew below: left as they were, every run would add them again.
    DoEdycji(Naglowek());
    dk.WyczyscDaneVAT();
    const bool zaliczkowa = OpisDefDokksiegowego && OpisDefDokksiegowego->PodRodzaj == u"ZAL";
    TKvnClientDataSet& s = *m_dmSprzedazZakupy->SpecyfikacjaFaktury();
    if (s.Active()) {
        s.DisableControls();
        const auto odmroz = qScopeGuard([&s] { s.EnableControls(); });
        const auto kwota = [&s](const char* pole) {
            return s.FieldByName(QString::fromLatin1(pole)).AsCurrency();
        };
        for (s.First(); !s.Eof(); s.Next()) {
            if (zaliczkowa && LiczbaJesliJest(s, QStringLiteral("CENNIK")) != -1)
                continue;
            const qint64 znak = LiczbaJesliJest(s, QStringLiteral("LPORYGINALU")) >= 1 ? -1 : 1;
            dk.DoRozliczeniaVAT(LiczbaJesliJest(s, QStringLiteral("RokVatBiezacy")),
                                TekstJesliJest(s, "TYPVAT"), TekstJesliJest(s, "VATTYP"),
                                TekstJesliJest(s, "DLAURZEDU"), TekstJesliJest(s, "WIERSZVAT7"),
                                kwota("NETTO") * znak, kwota("VAT") * znak, kwota("BRUTTO") * znak,
                                kwota("VAT_KOSZTY") * znak);
        }
    }
    dk.DokumentyZapisz();
}

std::map<int, KvnCurrency> TfrmFakturyZakupyTemplate::PodzialNarzutow(const std::map<int, KvnCurrency>& ABazy,
                                                                      KvnCurrency AKoszty) {
    std::map<int, KvnCurrency> udzialy;
    KvnCurrency suma;
    for (const auto& [lp, baza] : ABazy)
        suma = (suma + baza).Rounded(2);
    if (suma == KvnCurrency())
        return udzialy;
    // base × costs / total, rounded to the grosz half away from zero, in whole units of 0.0001.
    const auto udzial = [&](KvnCurrency baza) {
        const Int128 licznik = static_cast<Int128>(baza.Units()) * AKoszty.Units();
        const Int128 mianownik = static_cast<Int128>(suma.Units()) * 100;
        Int128 q = licznik / mianownik;
        const Int128 r = licznik % mianownik;
        const bool ujemny = (licznik < 0) != (mianownik < 0);
        const Int128 abs2r = (r < 0 ? -r : r) * 2;
        const Int128 absm = mianownik < 0 ? -mianownik : mianownik;
        if (abs2r >= absm)
            q += ujemny ? -1 : 1;
        return KvnCurrency::FromUnits(static_cast<qint64>(q) * 100);
    };
    KvnCurrency reszta = AKoszty;
    int najwiekszy = 0;
    KvnCurrency najwieksza;
    for (const auto& [lp, baza] : ABazy) {
        if (baza == KvnCurrency())
            continue;
        const KvnCurrency u = udzial(baza);
        udzialy[lp] = u;
        reszta = (reszta - u).Rounded(2);
        const KvnCurrency modul = baza < KvnCurrency() ? -baza : baza;
        if (najwiekszy == 0 || modul > najwieksza) {
            najwiekszy = lp;
            najwieksza = modul;
        }
    }
    if (reszta != KvnCurrency() && najwiekszy != 0)
        udzialy[najwiekszy] = (udzialy[najwiekszy] + reszta).Rounded(2);
    return udzialy;
}

void TfrmFakturyZakupyTemplate::UtworzNarzutyDoPZ() {
    const int dokument = BiezacyDokument();
    const QString wartoscPZ = OpisDefDokksiegowego ? OpisDefDokksiegowego->WartoscPZ.trimmed() : QString();
    std::map<int, KvnCurrency> bazy;
    KvnCurrency koszty;
    for (const auto& p : TdmSprzedazZakupy::PozycjeNarzutow(dokument)) {
        const KvnCurrency wartosc = wartoscPZ == u"B"   ? p.Brutto
                                    : wartoscPZ == u"K" ? p.Netto + p.VatKoszty
                                                        : p.Netto;
        if (p.WMagazynie > 0) {
            if (p.ZdjetoZeStanu.trimmed() != u"T")
                throw EKvnError(QStringLiteral("Faktura zawiera importowane dokumenty PZ") + kLfCr +
                                QStringLiteral("Dopisanie do nich narzutów nie jest możliwe"));
            bazy[p.Lp] = wartosc;
        } else {
            koszty = (koszty + wartosc).Rounded(2);
        }
    }
    KvnCurrency suma;
    for (const auto& [lp, baza] : bazy)
        suma = (suma + baza).Rounded(2);
    if (bazy.empty() || suma == KvnCurrency())
        throw EKvnError(QStringLiteral("Brak pozycji PZ w fakturze"));
    if (koszty == KvnCurrency())
        throw EKvnError(QStringLiteral("Brak pozycji narzutów faktury"));
    UstawNarzuty(PodzialNarzutow(bazy, koszty));
}

void TfrmFakturyZakupyTemplate::UsunNarzutyDoPZ() {
    UstawNarzuty({});
}

void TfrmFakturyZakupyTemplate::UstawNarzuty(const std::map<int, KvnCurrency>& AUdzialy) {
    FKopiowanie = true;
    ActionList()->UpdateFormState(true, true);
    const auto koniec = qScopeGuard([this] { FKopiowanie = false; });
    KvnWaitCursor kursor;
    TKvnClientDataSet& s = *m_dmSprzedazZakupy->SpecyfikacjaFaktury();
    s.DisableControls();
    const auto odmroz = qScopeGuard([&s] { s.EnableControls(); });
    for (s.First(); !s.Eof(); s.Next()) {
        if (LiczbaJesliJest(s, QStringLiteral("WMAGAZYNIE")) <= 0 ||
            LiczbaJesliJest(s, QStringLiteral("LPORYGINALU")) > 0)
            continue;
        const auto u = AUdzialy.find(LiczbaJesliJest(s, QStringLiteral("LP")));
        s.Edit();
        s.FieldByName(QStringLiteral("NARZUTY"))
            .SetAsCurrency(u == AUdzialy.end() ? KvnCurrency() : u->second);
        s.Post();
    }
    s.ApplyUpdates(0);
    DekretacjaDokumentu();
}

void TfrmFakturyZakupyTemplate::PobierzDokumentMagazynowy(int ADokument, int AMagazyn) {
    const int cennik = CennikDlaMagazynu(AMagazyn);
    FKopiowanie = true;
    ActionList()->UpdateFormState(true, true);
    KvnWaitCursor kursor;
    TKvnClientDataSet& s = *m_dmSprzedazZakupy->SpecyfikacjaFaktury();
    s.DisableControls();
    const auto koniec = qScopeGuard([this, &s] {
        s.SetAutoCalcFields(true);
        s.EnableControls();
        FKopiowanie = false;
    });
    const auto q = TdmSprzedazZakupy::PozycjeObrotuDoFaktury(ADokument);
    if (q->Eof())
        throw EKvnError(QStringLiteral("Brak pozycji obrotu lub zostały już pobrane"));
    const bool sprzedaz = Typ == u"F";
    const TKvnParamList dane(Naglowek().FieldByName(QStringLiteral("DANE")).AsString());
    const double bonifikata = dane.ReadAsFloat(kOgolne, QStringLiteral("Bonifikata"), 0);
    for (; !q->Eof(); q->Next()) {
        m_dmSprzedazZakupy->NowaPozSpecyfikacji(0, true);
        s.FieldByName(QStringLiteral("TYPVAT")).SetAsString(m_domyslnaStawka);
        s.SetAutoCalcFields(true);
        if (sprzedaz)
            s.FieldByName(QStringLiteral("BONIFIKATA")).SetAsFloat(bonifikata);
        if (cennik != 0)
            s.FieldByName(QStringLiteral("CENNIK")).SetAsInteger(cennik);
        // The goods left the store with the stock document: the line only refers to the record.
        PobierzTowar(*q, QStringLiteral("N"), false);
        s.FieldByName(QStringLiteral("ILOSC_EWID"))
            .SetAsFloat(RoundValue(q->FieldByName(QStringLiteral("ILOSC")).AsFloat() -
                                       q->FieldByName(QStringLiteral("ORYGILOSC")).AsFloat(),
                                   2));
        s.FieldByName(QStringLiteral("OBROTYMAGAZYNU")).SetAsInteger(ADokument);
        s.FieldByName(QStringLiteral("POZYCJAOBROTU"))
            .SetAsInteger(q->FieldByName(QStringLiteral("OBROT")).AsInteger());
        ZapiszLinie();
    }
    DekretacjaDokumentu();
}

// --- Extension requests ----------------------------------------------------------------------------

void TfrmFakturyZakupyTemplate::UtworzPozycjeZewnetrzna(const QVariantList& v) {
    const auto liczba = [&v](int i) { return i < v.size() ? v.at(i).toInt() : 0; };
    const auto tekst = [&v](int i) { return i < v.size() ? v.at(i).toString() : QString(); };
    const auto logiczna = [&v](int i) {
        if (i >= v.size())
            return false;
        const QVariant& w = v.at(i);
        if (w.typeId() == QMetaType::Bool)
            return w.toBool();
        const QString t = w.toString().trimmed().toUpper();
        return t == u"T" || t == u"TRUE" || t == u"TAK" || t == u"1";
    };
    TKvnClientDataSet& s = *m_dmSprzedazZakupy->SpecyfikacjaFaktury();
    m_dmSprzedazZakupy->NowaPozSpecyfikacji(0, true);
    s.SetAutoCalcFields(true);
    const auto pole = [&s](const char* nazwa) -> KvnField& {
        return s.FieldByName(QString::fromLatin1(nazwa));
    };
    if (liczba(2) > 0)
        pole("ZAKLAD").SetAsInteger(liczba(2));
    if (!tekst(10).isEmpty())
        pole("VATTYP").SetAsString(tekst(10));
    if (liczba(0) > 0) {
        pole("CENNIK").SetAsInteger(liczba(0));
        if (liczba(1) > 0)
            pole("POZYCJACENNIKA").SetAsInteger(liczba(1));
    }
    if (!tekst(5).isEmpty())
        pole("SWW").SetAsString(tekst(5));
    if (!tekst(6).isEmpty())
        pole("JM").SetAsString(tekst(6));
    for (int i = 0; i < 3; ++i)
        if (liczba(12 + i) > 0)
            pole(i == 0   ? "KLASYFIKACJA1"
                 : i == 1 ? "KLASYFIKACJA2"
                          : "KLASYFIKACJA3")
                .SetAsInteger(liczba(12 + i));
    pole("TYPVAT").SetAsString(tekst(4).isEmpty() ? m_domyslnaStawka : tekst(4));
    pole("OPIS").SetAsString(tekst(3) + u' ' + tekst(9));
    // Quantity and price come in hundred-thousandths, the discount in hundredths.
    pole("ILOSC").SetAsFloat(v.value(7).toDouble() / 100000);
    pole("CENA").SetAsFloat(v.value(8).toDouble() / 100000);
    if (liczba(15) != 0)
        pole("BONIFIKATA").SetAsFloat(liczba(15) / 100.0);
    ZapiszLinie();
    if (logiczna(11))
        DekretujPozycje(false);
}

std::pair<int, int> TfrmFakturyZakupyTemplate::WyborDokumentuMagazynowego() {
    const QString magazyny = SlownikMagazynow();
    if (magazyny.isEmpty())
        throw EKvnError(QStringLiteral("W rejestrze brak obsługi magazynów"));
    const bool sprzedaz = Typ == u"F";
    const QString rodzaj = sprzedaz ? QStringLiteral("WZ") : QStringLiteral("PZ");
    const QString rodzaje =
        sprzedaz ? QStringLiteral("WZ=Wydanie na zewnątrz") : QStringLiteral("PZ=Przychód zewnętrzny");
    QPointer<TskDokumentyDlaMagazynuTypu> wybor;
    const auto zwolnij = qScopeGuard([&wybor] { ReleaseForm(wybor); });
    std::pair<int, int> wynik;
    TOpenFormParams params;
    params.Args = {rodzaje,   magazyny, Rok(),
                   Miesiac(), rodzaj,   LiczbaJesliJest(Naglowek(), QStringLiteral("FIRMA"))};
    params.ParamObject = m_objMagazynu->dmDokumentyMagazynowe();
    params.Modal = true;
    params.MasterForm = this;
    params.OnSetResult = [&wynik](QObject*, KvnDataSet* wiersz) {
        if (wiersz)
            wynik = {LiczbaJesliJest(*wiersz, QStringLiteral("KLUCZ")),
                     LiczbaJesliJest(*wiersz, QStringLiteral("ZAKLAD"))};
    };
    if (!OpenForm(wybor, params))
        return {};
    return wynik;
}
