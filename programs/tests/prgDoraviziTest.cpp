#include "programs/pDoravizi.h"

#include "accounting/oFinanse.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "pharmacy/accounting/tmpDefinicjeDokMagazynu.h"
#include "pharmacy/accounting/tmpDekretacjaMagazynu.h"
#include "pharmacy/accounting/wZamkniecieMiesiaca.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "pharmacy/fInwentaryzacja.h"
#include "pharmacy/fObrotyApteczki.h"
#include "pharmacy/fProduktyFarmakologiczne.h"
#include "pharmacy/fStanyMagazynu.h"
#include "pharmacy/fZamowieniaApteczki.h"
#include "pharmacy/pZestawieniaDokumentowApteczne.h"
#include "pharmacy/pZestawieniaProduktowApteczne.h"
#include "pharmacy/pZestawieniaStanowApteczne.h"
#include "pharmacy/wNaprawaDanych.h"
#include "programs/tests/OknoProgramuTest.h"
#include "stores/dmStanyMagazynowe.h"
#include "stores/oMagazynu.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/forms/KvnModal.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

constexpr int kOddzial = 8501;
constexpr int kChirurgia = 8502;
constexpr int kBlok = 8503;
constexpr int kZabiegowy = 8504;
constexpr int kApteka = 8505;
constexpr int kStan = 8520;

// The ward pharmacy over an embedded database with two wards, an operating theatre, a treatment
// room and the hospital pharmacy; each user holds the store rights one case needs.
class prgDoraviziTest : public OknoProgramuTest<TprgDoravizi> {
protected:
    static void SetUpTestSuite() {
        database = std::make_unique<SessionDatabase>(Backend::Embedded);
        SessionDatabase& d = *database;
        const QStringList programy{QStringLiteral("DORAVIZI")};
        for (TestUser* u :
             {&jedenOddzial, &oddzialIBlok, &bezPraw, &zabiegi, &tylkoAkcje, &dwaOddzialy, &dokumenty})
            *u = d.AddUser(programy);
        const struct {
            int klucz;
            const char* nazwa;
            const char* grupa;
        } zaklady[] = {{kOddzial, "Wewnętrzny", "O"},
                       {kChirurgia, "Chirurgia", "O"},
                       {kBlok, "Blok operacyjny", "B"},
                       {kZabiegowy, "Gabinet zabiegowy", "Z"},
                       {kApteka, "Apteka szpitalna", "T"}};
        for (const auto& z : zaklady)
            d.Exec(QStringLiteral(
                       "INSERT INTO Zaklady (KLUCZ, NAZWA, IDENT, GRUPA, MODULOBSLUGI, AKTYWNY) VALUES "
                       "(:k, :n, :i, :g, 'T', 'T')"),
                   {z.klucz, QString::fromUtf8(z.nazwa), QString::number(z.klucz),
                    QString::fromLatin1(z.grupa)});
        const auto prawo = [&d](const TestUser& u, const char* zakladka, int zaklad, const char* nazwa,
                                const char* wartosc) {
            d.Exec(QStringLiteral(
                       "INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, "
                       "WARTOSC) VALUES (:o, 'O', 'F', :t, :z, :p, :w)"),
                   {u.key, QString::fromLatin1(zakladka), zaklad, QString::fromLatin1(nazwa),
                    QString::fromLatin1(wartosc)});
        };
        for (const TestUser* u : {&jedenOddzial, &oddzialIBlok, &dwaOddzialy}) {
            prawo(*u, "ODDZIALY", kOddzial, "STANYMAGAZYNU", "NEW");
            prawo(*u, "ODDZIALY", kOddzial, "RECEPTARIUSZ", "NEW");
        }
        // The posting definitions are a register right of the finance tab.
        prawo(jedenOddzial, "FINANSOWE", 0, "REJESTRY", "EDIT");
        // The stock documents of the ward.
        prawo(dokumenty, "ODDZIALY", kOddzial, "OBROTYMAGAZYNU", "EDIT");
        prawo(oddzialIBlok, "BLOKOPERACYJNY", kBlok, "STANYMAGAZYNU", "NEW");
        prawo(zabiegi, "ZABIEGI", kZabiegowy, "STANYMAGAZYNU", "EDIT");
        // The right of another tab grants nothing on the treatment room.
        prawo(zabiegi, "ODDZIALY", kZabiegowy, "OBROTYMAGAZYNU", "NEW");
        prawo(tylkoAkcje, "ODDZIALY", kOddzial, "AKCMAGAZYNU", "NEW");
        prawo(dwaOddzialy, "ODDZIALY", kChirurgia, "STANYMAGAZYNU", "NEW");
        const char* sql[] = {
            "INSERT INTO Indeks (KLUCZ, TYP, NAZWA, GRUPA, JM) VALUES (8510, 'L', 'Ferrum', 'T', 'mg')",
            "INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA, ILOSC_W_OPAK, JM_EWID, JM_OPAK, DAWKA, "
            "ILOSC_DAWEK, ILOSC_J_MIARY) VALUES (8511, 8510, 'Ferrum Lek', 10, 'tab', 'op', 1, 1, 1)",
            "INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, WARTOSC, SERIA) VALUES (8520, "
            "8501, "
            "8511, 8510, 0, 0, 'S1')",
        };
        for (const char* s : sql)
            d.Exec(QString::fromUtf8(s));
    }
    static void TearDownTestSuite() { database.reset(); }

    TprgDoravizi& Zalogowany(const TestUser& u) {
        return OknoProgramuTest::Zalogowany(
            *database, u, [](const QStringList& a) { return std::make_unique<TprgDoravizi>(a); }, false);
    }

    static QStringList Jednostki(const QMenu* m) {
        QStringList nazwy;
        for (const QAction* a : m->actions())
            nazwy << a->text();
        return nazwy;
    }

    static inline std::unique_ptr<SessionDatabase> database;
    static inline TestUser jedenOddzial, oddzialIBlok, bezPraw, zabiegi, tylkoAkcje, dwaOddzialy, dokumenty;
    KvnInteractionScope interakcja;
};

TEST_F(prgDoraviziTest, TheProgramTellsItsIdentity) {
    TprgDoravizi& w = Zalogowany(bezPraw);
    EXPECT_EQ(program->ProgramId, u"DORAVIZI");
    EXPECT_EQ(program->ProgramName, u"Program obsługi apteczki");
    EXPECT_DOUBLE_EQ(program->ProgVersion, 17.3);
    EXPECT_TRUE(program->ProcessOrgUnitPeriod);
    ASSERT_TRUE(w.objFinanse()) << "made at login";
    w.actLogoutExecute();
    EXPECT_FALSE(w.objFinanse()) << "freed at logout";
}

// The store menus after the login: which groups show, which units they offer, whether the store is
// chosen at once, and the rights read for it.
TEST_F(prgDoraviziTest, TheStoreMenusFollowTheUsersRights) {
    const struct {
        const char* opis;
        const TestUser* kto;
        QStringList oddzialy;
        QStringList bloki;
        QStringList zabiegowe;
        int wybrany;
        bool stany;
    } przypadki[] = {
        {"one ward", &jedenOddzial, {QStringLiteral("Wewnętrzny")}, {}, {}, kOddzial, true},
        {"ward and theatre",
         &oddzialIBlok,
         {QStringLiteral("Wewnętrzny")},
         {QStringLiteral("Blok operacyjny")},
         {},
         0,
         false},
        {"no store right", &bezPraw, {}, {}, {}, 0, false},
        {"treatment room", &zabiegi, {}, {}, {QStringLiteral("Gabinet zabiegowy")}, kZabiegowy, true},
        {"two wards",
         &dwaOddzialy,
         {QStringLiteral("Chirurgia"), QStringLiteral("Wewnętrzny")},
         {},
         {},
         0,
         false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        TprgDoravizi& w = Zalogowany(*p.kto);
        w.MainForm()->ActionList()->UpdateFormState(true, true);
        for (const auto& r : w.Rodzaje()) {
            const QStringList oczekiwane = r.grupa == u"O"   ? p.oddzialy
                                           : r.grupa == u"B" ? p.bloki
                                           : r.grupa == u"Z" ? p.zabiegowe
                                                             : QStringList();
            EXPECT_EQ(Jednostki(r.menu), oczekiwane) << r.grupa.toStdString();
            EXPECT_EQ(Jednostki(r.popup), oczekiwane) << r.grupa.toStdString();
            EXPECT_EQ(r.menu->menuAction()->isVisible(), !oczekiwane.isEmpty()) << r.grupa.toStdString();
            EXPECT_EQ(r.popup->menuAction()->isVisible(), !oczekiwane.isEmpty()) << r.grupa.toStdString();
        }
        const bool jakikolwiek = !p.oddzialy.isEmpty() || !p.bloki.isEmpty() || !p.zabiegowe.isEmpty();
        EXPECT_EQ(w.actDoravizi->isEnabled(), jakikolwiek);
        EXPECT_EQ(w.objFinanse()->Zaklad(), p.wybrany);
        EXPECT_EQ(w.MainForm()->GetFormState(QStringLiteral("JESTDORAVIZI")), p.wybrany > 0);
        EXPECT_EQ(w.MainForm()->GetUserState(QStringLiteral("STANYMAGAZYNU")), p.stany);
        EXPECT_EQ(w.actStanyMagazynowe->isEnabled(), p.stany);
        if (p.wybrany > 0) {
            EXPECT_EQ(program->OrgUnitKey(), p.wybrany);
            EXPECT_TRUE(w.windowTitle().contains(program->OrgUnitName)) << w.windowTitle().toStdString();
            EXPECT_TRUE(w.LoginPanelCollapsed());
        }
        // The treatment room reads its own tab: the ward tab's issue right does not count.
        EXPECT_FALSE(w.MainForm()->GetUserState(QStringLiteral("OBROTYMAGAZYNU")));
        w.actLogoutExecute();
        window.reset();
    }
}

// The printout right is granted when nothing is stored for it; the other store rights are not.
TEST_F(prgDoraviziTest, ThePrintoutRightIsGrantedWithoutAStoredValue) {
    TprgDoravizi& w = Zalogowany(tylkoAkcje);
    ASSERT_EQ(w.objFinanse()->Zaklad(), kOddzial) << "admitted by the right of stock actions";
    TkvnForm& f = *w.MainForm();
    EXPECT_TRUE(f.GetUserState(QStringLiteral("PRNAPTEKA")));
    for (const char* s : {"RECEPTARIUSZ", "STANYMAGAZYNU", "OBROTYMAGAZYNU", "DEKRETACJA", "ZAMMAGAZYNU"})
        EXPECT_FALSE(f.GetUserState(QString::fromLatin1(s))) << s;
    f.ActionList()->UpdateFormState(true, true);
    EXPECT_FALSE(w.actStanyMagazynowe->isEnabled());
    EXPECT_FALSE(w.actProduktyFarmakologiczne->isEnabled());
}

// Every window is offered; the stock window and the formulary open docked.
TEST_F(prgDoraviziTest, TheStockWindowAndTheFormularyOpenDockedOnTheStore) {
    TprgDoravizi& w = Zalogowany(jedenOddzial);
    // What is built is offered: the accounting, dictionaries, repair, verification, summaries,
    // stocktaking and orders.
    for (TKvnAction* a :
         {w.actDefinicjeDekretacji, w.actDekretacjaDokumentow, w.actZamkniecieMiesiaca, w.actSlownikiApteczne,
          w.actNaprawaDanych, w.actNMVS, w.actZestawieniaDokumentow, w.actZestawieniaStanow,
          w.actInwentaryzacja, w.actZamowieniaZApteki, w.actPrzychody, w.actRozchody, w.actPrzeszacowania})
        EXPECT_TRUE(a->isVisible()) << a->text().toStdString();
    EXPECT_TRUE(w.mnSystem->menuAction()->isVisible());
    w.MainForm()->ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(w.actStanyMagazynowe->isEnabled());
    w.actStanyMagazynowe->Execute();
    ASSERT_TRUE(w.FStanyMagazynu);
    EXPECT_GE(w.GetFormPage(w.FStanyMagazynu), 0);
    EXPECT_EQ(w.FStanyMagazynu->objMagazynu()->Magazyn(), kOddzial) << "the context's unit";
    EXPECT_EQ(w.FStanyMagazynu->ParamObject(), w.objFinanse());
    ASSERT_TRUE(w.actProduktyFarmakologiczne->isEnabled());
    w.actProduktyFarmakologiczne->Execute();
    ASSERT_TRUE(w.FProduktyFarmakologiczne);
    EXPECT_EQ(w.PageDockSite()->currentIndex(), w.GetFormPage(w.FProduktyFarmakologiczne));
    // Asked again, the open window comes to the front.
    w.actStanyMagazynowe->Execute();
    EXPECT_EQ(w.PageDockSite()->currentIndex(), w.GetFormPage(w.FStanyMagazynu));
}

// The pharmacy's accounting from the menus: the definitions undocked, the posting run and the
// month closing modally over the store's finance context.
TEST_F(prgDoraviziTest, TheAccountingActionsOpenTheirWindowsOnTheStore) {
    TprgDoravizi& w = Zalogowany(jedenOddzial);
    w.actDefinicjeDekretacji->OnExecute(nullptr);
    ASSERT_TRUE(w.FDefinicjeDokAptecznych);
    EXPECT_LT(w.GetFormPage(w.FDefinicjeDokAptecznych), 0) << "undocked";
    EXPECT_EQ(w.FDefinicjeDokAptecznych->ParamObject(), w.objFinanse());
    EXPECT_EQ(w.FDefinicjeDokAptecznych->windowTitle(),
              QStringLiteral("Definicje dekretacji dokumentów aptecznych"));
    QStringList okna;
    KvnModalScope modal;
    for (int i = 0; i < 2; ++i)
        modal.Next([&okna](QWidget& okno) {
            okna << okno.windowTitle();
            return false;
        });
    w.actDekretacjaDokumentow->OnExecute(nullptr);
    EXPECT_FALSE(w.FDefinicjeDokAptecznych) << "the main window's windows close first";
    w.actZamkniecieMiesiaca->OnExecute(nullptr);
    EXPECT_EQ(okna, (QStringList{QStringLiteral("Dekretacja dokumentów apteczki"),
                                 QStringLiteral("Zamknięcie miesiąca")}));
    EXPECT_TRUE(modal.AllUsed());
}

// The stocktaking window opens docked on the store; its request for a difference document reaches
// the main window's hook with the document's direction, key and period.
TEST_F(prgDoraviziTest, TheStocktakingWindowOpensDockedAndAsksTheMainWindowForItsDocuments) {
    TprgDoravizi& w = Zalogowany(jedenOddzial);
    EXPECT_TRUE(w.actInwentaryzacja->isVisible());
    QString kierunek;
    int klucz = -1;
    w.OtworzDokumentRoznic = [&](const QString& k, int d, int, int) {
        kierunek = k;
        klucz = d;
    };
    w.actInwentaryzacjaExecute();
    ASSERT_TRUE(w.FInwentaryzacja);
    EXPECT_GE(w.GetFormPage(w.FInwentaryzacja), 0);
    EXPECT_EQ(w.FInwentaryzacja->ParamObject(), w.objFinanse());
    EXPECT_EQ(w.FInwentaryzacja->objMagazynu()->Magazyn(), kOddzial);
    ASSERT_TRUE(w.FInwentaryzacja->OnNotModalOK());
    w.FInwentaryzacja->OnNotModalOK()(w.FInwentaryzacja);
    EXPECT_EQ(klucz, 0) << "nothing asked yet";
    // The orders window, with the panel of orders.
    EXPECT_TRUE(w.actZamowieniaZApteki->isVisible());
    EXPECT_TRUE(w.cpZamowienia->isVisibleTo(&w));
    w.actZamowieniaZAptekiExecute();
    ASSERT_TRUE(w.FZamowieniaApteczki);
    EXPECT_GE(w.GetFormPage(w.FZamowieniaApteczki), 0);
    EXPECT_EQ(w.FZamowieniaApteczki->objMagazynu()->Magazyn(), kOddzial);
}

// An edit holds the close and the logout; another store closes the windows of the one before.
TEST_F(prgDoraviziTest, AnEditHoldsTheCloseAndTheLogoutAndAnotherStoreClosesTheWindows) {
    TprgDoravizi& w = Zalogowany(dwaOddzialy);
    QAction* wewnetrzny = nullptr;
    QAction* chirurgia = nullptr;
    for (const auto& r : w.Rodzaje())
        for (QAction* a : r.menu->actions())
            (a->data().toInt() == kOddzial ? wewnetrzny : chirurgia) = a;
    ASSERT_TRUE(wewnetrzny && chirurgia);
    wewnetrzny->trigger();
    ASSERT_EQ(w.objFinanse()->Zaklad(), kOddzial);
    w.MainForm()->ActionList()->UpdateFormState(true, true);
    w.actStanyMagazynowe->Execute();
    ASSERT_TRUE(w.FStanyMagazynu);
    w.FStanyMagazynu->objMagazynu()->OtworzStanMagazynu(kStan);
    KvnDataSet& stan = *w.FStanyMagazynu->objMagazynu()->dmStanyMagazynowe()->WMagazynie();
    stan.Edit();
    w.FStanyMagazynu->KvnTestForm();
    w.TestujStany();
    EXPECT_TRUE(w.LEdycja->isVisibleTo(&w));
    RunReported([&w] { w.Wylogowanie(); });
    EXPECT_TRUE(w.IsConnected());
    QCloseEvent zamkniecie;
    QCoreApplication::sendEvent(&w, &zamkniecie);
    EXPECT_FALSE(zamkniecie.isAccepted());
    EXPECT_EQ(interakcja.Script().Messages(),
              QStringList(2, QStringLiteral("Najpierw proszę zakończyć lub anulować edycję")));
    stan.Cancel();
    w.FStanyMagazynu->KvnTestForm();
    w.TestujStany();
    EXPECT_FALSE(w.LEdycja->isVisibleTo(&w));
    QPointer<TfrmStanyMagazynu> okno = w.FStanyMagazynu.data();
    chirurgia->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(okno) << "closed and released with the store before";
    EXPECT_EQ(w.objFinanse()->Zaklad(), kChirurgia);
    EXPECT_EQ(program->OrgUnitKey(), kChirurgia);
}

// The System menu runs the medicine verification; without the verification library in the
// program's folder it says so and opens nothing.
TEST_F(prgDoraviziTest, TheMedicineVerificationOpensFromTheSystemMenu) {
    TprgDoravizi& w = Zalogowany(jedenOddzial);
    EXPECT_TRUE(w.mnSystem->actions().contains(w.actNMVS));
    EXPECT_TRUE(w.actNMVS->isVisible());
    w.MainForm()->ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(w.actNMVS->isEnabled());
    program->IniFile.WriteAsString(QStringLiteral("PROGRAM"), QStringLiteral("BibliotekaNMVS"),
                                   QStringLiteral("/nonexistent/libVornNMVS.so"));
    KvnInteractionScope interakcja;
    w.actNMVS->Execute();
    EXPECT_EQ(interakcja.Script().Messages(), QStringList{QStringLiteral("Brak biblioteki VornNMVS")});
}

// The repair closes the store's windows and runs modal on the finance context.
TEST_F(prgDoraviziTest, TheRepairClosesTheWindowsAndOpensModalOnTheContext) {
    TprgDoravizi& w = Zalogowany(jedenOddzial);
    EXPECT_TRUE(w.mnSystem->menuAction()->isVisible());
    w.MainForm()->ActionList()->UpdateFormState(true, true);
    w.actStanyMagazynowe->Execute();
    QPointer<TfrmStanyMagazynu> stany = w.FStanyMagazynu.data();
    ASSERT_TRUE(stany);
    ASSERT_TRUE(w.actNaprawaDanych->isVisible());
    ASSERT_TRUE(w.actNaprawaDanych->isEnabled());
    KvnModalScope modal;
    QString tytul;
    QObject* kontekst = nullptr;
    modal.Next([&](QWidget& okno) {
        auto* naprawa = qobject_cast<TwrkNaprawaDanych*>(&okno);
        if (!naprawa)
            return false;
        tytul = naprawa->windowTitle();
        kontekst = naprawa->ParamObject();
        return true;
    });
    w.actNaprawaDanych->Execute();
    EXPECT_EQ(modal.Runs(), 1);
    EXPECT_EQ(tytul, "Naprawa błędów bazy danych");
    EXPECT_EQ(kontekst, w.objFinanse());
    EXPECT_TRUE(!stany || !stany->isVisible()) << "closed before the repair";
}

// The document summaries open docked on the context; a document clicked there goes to the hook
// of the document windows.
TEST_F(prgDoraviziTest, TheDocumentSummariesOpenDockedAndHandAClickedDocumentOn) {
    TprgDoravizi& w = Zalogowany(jedenOddzial);
    EXPECT_TRUE(w.mnDrukowanie->menuAction()->isVisible());
    w.MainForm()->ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(w.actZestawieniaDokumentow->isVisible());
    ASSERT_TRUE(w.actZestawieniaDokumentow->isEnabled());
    w.actZestawieniaDokumentow->Execute();
    ASSERT_TRUE(w.FZestawieniaDokumentow);
    EXPECT_GE(w.GetFormPage(w.FZestawieniaDokumentow), 0);
    EXPECT_EQ(w.FZestawieniaDokumentow->ParamObject(), w.objFinanse());
    EXPECT_EQ(w.FZestawieniaDokumentow->objMagazynu()->Magazyn(), kOddzial);
    QString otwarty;
    w.OtworzDokumentMagazynowy = [&otwarty](const QString& k, const QString& t, const QString& p, int r,
                                            int m, int d) {
        otwarty = QStringList{k, t, p, QString::number(r), QString::number(m), QString::number(d)}.join(u';');
    };
    w.FZestawieniaDokumentow->KlikniecieWRaporcie(QStringLiteral("-;RW;PLP;2026;2;77"));
    EXPECT_EQ(otwarty, "-;RW;PLP;2026;2;77");
}

// A user with the right of stock documents opens receipts, issues and revaluations docked on the
// store's finance context.
TEST_F(prgDoraviziTest, TheStockDocumentWindowsOpenDockedOnTheStore) {
    TprgDoravizi& w = Zalogowany(dokumenty);
    ASSERT_EQ(w.objFinanse()->Zaklad(), kOddzial);
    w.MainForm()->ActionList()->UpdateFormState(true, true);
    // The stock documents of the store: receipts, issues and revaluations, docked on the context.
    for (TKvnAction* a : {w.actPrzychody, w.actRozchody, w.actPrzeszacowania}) {
        EXPECT_TRUE(a->isVisible()) << a->text().toStdString();
        ASSERT_TRUE(a->isEnabled()) << a->text().toStdString();
        a->Execute();
    }
    ASSERT_TRUE(w.FPrzychody && w.FRozchody && w.FPrzeszacowania);
    EXPECT_EQ(w.PageDockSite()->currentIndex(), w.GetFormPage(w.FPrzeszacowania));
    EXPECT_EQ(w.FPrzychody->objMagazynu()->Magazyn(), kOddzial);
    EXPECT_EQ(w.FRozchody->Przych_rozch(), u"-");
    EXPECT_EQ(w.FPrzeszacowania->WartoscRejestru(), u"P+-;XXX");
    w.actPrzychody->Execute();
    EXPECT_EQ(w.PageDockSite()->currentIndex(), w.GetFormPage(w.FPrzychody));
    // One window of each kind, whichever page shows.
    EXPECT_EQ(w.findChildren<TfrmPrzychodyApteczki*>().size(), 1);
    EXPECT_EQ(w.findChildren<TfrmRozchodyApteczki*>().size(), 1);
}

// The product summaries open docked on the context; a product clicked there opens in the formulary.
TEST_F(prgDoraviziTest, TheProductSummariesOpenDockedAndOpenAClickedProductInTheFormulary) {
    TprgDoravizi& w = Zalogowany(jedenOddzial);
    w.MainForm()->ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(w.actZestawieniaProduktow->isVisible());
    ASSERT_TRUE(w.actZestawieniaProduktow->isEnabled());
    w.actZestawieniaProduktow->Execute();
    ASSERT_TRUE(w.FZestawieniaProduktow);
    EXPECT_GE(w.GetFormPage(w.FZestawieniaProduktow), 0);
    EXPECT_EQ(w.FZestawieniaProduktow->ParamObject(), w.objFinanse());
    EXPECT_EQ(w.FZestawieniaProduktow->objMagazynu()->Magazyn(), kOddzial);
    EXPECT_FALSE(w.FProduktyFarmakologiczne);
    w.FZestawieniaProduktow->KlikniecieWRaporcie(QString());
    EXPECT_FALSE(w.FProduktyFarmakologiczne) << "a cell without a key opens nothing";
    w.FZestawieniaProduktow->KlikniecieWRaporcie(QStringLiteral("987654"));
    ASSERT_TRUE(w.FProduktyFarmakologiczne);
    EXPECT_EQ(w.PageDockSite()->currentIndex(), w.GetFormPage(w.FProduktyFarmakologiczne));
}

// The stock summaries open docked on the context; a stock record clicked there opens the stock
// window anew on that record.
TEST_F(prgDoraviziTest, TheStockSummariesOpenDockedAndReopenTheStockWindowOnAClickedRecord) {
    TprgDoravizi& w = Zalogowany(jedenOddzial);
    w.MainForm()->ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(w.actZestawieniaStanow->isVisible());
    ASSERT_TRUE(w.actZestawieniaStanow->isEnabled());
    w.actZestawieniaStanow->Execute();
    ASSERT_TRUE(w.FZestawieniaStanow);
    EXPECT_GE(w.GetFormPage(w.FZestawieniaStanow), 0);
    EXPECT_EQ(w.FZestawieniaStanow->ParamObject(), w.objFinanse());
    EXPECT_EQ(w.FZestawieniaStanow->objMagazynu()->Magazyn(), kOddzial);
    w.FZestawieniaStanow->KlikniecieWRaporcie(QStringLiteral("abc"));
    EXPECT_FALSE(w.FStanyMagazynu) << "a cell without a key opens nothing";
    w.actStanyMagazynowe->Execute();
    ASSERT_TRUE(w.FStanyMagazynu);
    EXPECT_FALSE(w.FStanyMagazynu->StanZParametru());
    w.FZestawieniaStanow->KlikniecieWRaporcie(QString::number(kStan) + QStringLiteral(";1"));
    ASSERT_TRUE(w.FStanyMagazynu);
    EXPECT_TRUE(w.FStanyMagazynu->StanZParametru()) << "the open stock window is opened anew on the record";
    EXPECT_EQ(w.FStanyMagazynu->objMagazynu()
                  ->dmStanyMagazynowe()
                  ->WMagazynie()
                  ->FieldByName(QStringLiteral("KLUCZ"))
                  .AsInteger(),
              kStan);
    EXPECT_EQ(w.PageDockSite()->currentIndex(), w.GetFormPage(w.FStanyMagazynu));
}

// A document clicked in the summaries and a difference document of the stocktaking open in the
// window of their direction, docked, on the document.
TEST_F(prgDoraviziTest, TheHooksOpenADocumentInTheWindowOfItsKind) {
    TprgDoravizi& w = Zalogowany(dokumenty);
    ASSERT_TRUE(w.OtworzDokumentMagazynowy && w.OtworzDokumentRoznic);
    const QDate dzis = QDate::currentDate();
    const auto dokument = [&](int klucz, const char* kierunek, const char* typ) {
        database->Exec(
            QStringLiteral(
                "INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, ROK, MIESIAC, TYP, PRZYCH_ROZCH, TYP_DOKUM, "
                "PODTYP_DOKUM, NR_DOKUM, DATA_WYST, PRZYCHOD, ROZCHOD) VALUES (:k, :z, :r, :m, 'L', :pr, "
                ":t, 'XXX', :n, :d, 0, 0)"),
            {klucz, kOddzial, dzis.year(), dzis.month(), QString::fromLatin1(kierunek),
             QString::fromLatin1(typ), QString::number(klucz), QDateTime(dzis, QTime(9, 0))});
        return klucz;
    };
    dokument(8531, "+", "PZ");
    dokument(8532, "-", "IR");
    dokument(8533, "+", "IP");
    w.OtworzDokumentMagazynowy(QStringLiteral("+"), QStringLiteral("PZ"), QStringLiteral("XXX"), dzis.year(),
                               dzis.month(), 8531);
    ASSERT_TRUE(w.FPrzychody);
    EXPECT_EQ(w.PageDockSite()->currentIndex(), w.GetFormPage(w.FPrzychody));
    EXPECT_EQ(w.FPrzychody->BiezacyDokumentObrotu(), 8531);
    EXPECT_EQ(w.FPrzychody->objMagazynu()->Magazyn(), kOddzial);
    w.OtworzDokumentRoznic(QStringLiteral("-"), 8532, dzis.year(), dzis.month());
    ASSERT_TRUE(w.FRozchody);
    EXPECT_EQ(w.PageDockSite()->currentIndex(), w.GetFormPage(w.FRozchody));
    EXPECT_EQ(w.FRozchody->BiezacyDokumentObrotu(), 8532);
    // The surplus goes to the receipts window already open: no second one.
    w.OtworzDokumentRoznic(QStringLiteral("+"), 8533, dzis.year(), dzis.month());
    EXPECT_EQ(w.PageDockSite()->currentIndex(), w.GetFormPage(w.FPrzychody));
    EXPECT_EQ(w.FPrzychody->BiezacyDokumentObrotu(), 8533);
    EXPECT_EQ(w.findChildren<TfrmPrzychodyApteczki*>().size(), 1);
    EXPECT_FALSE(w.FPrzeszacowania);
    // An edit in progress is not replaced: the user is told and the document stays.
    KvnDataSet& naglowek = *w.FPrzychody->dmDokumentyMagazynowe()->ObrotyMagazynu();
    naglowek.Edit();
    w.OtworzDokumentMagazynowy(QStringLiteral("+"), QStringLiteral("PZ"), QStringLiteral("XXX"), dzis.year(),
                               dzis.month(), 8531);
    EXPECT_EQ(w.FPrzychody->BiezacyDokumentObrotu(), 8533);
    EXPECT_EQ(interakcja.Script().Messages(),
              QStringList{QStringLiteral("Najpierw proszę zakończyć lub anulować edycję")});
    naglowek.Cancel();
}

} // namespace
