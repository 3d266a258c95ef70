#include "accounting/oFinanse.h"
#include "accounting/tests/KsiegiTestBed.h"
#include "accounting/tmpDokumentyKsiegowe.h"
#include "framework/program/KvnInteraction.h"
#include "pharmacy/accounting/FunkcjeKsiegowe.h"
#include "pharmacy/accounting/wZamkniecieMiesiaca.h"
#include "platform/core/KvnError.h"
#include "ui/actions/KvnAction.h"
#include "ui/forms/KvnModal.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

constexpr int kApteczka = 7800;
constexpr int kMagazyn = 7801;
constexpr int kInnaApteczka = 7802;
constexpr int kUzytkownik = 7803;

// The closing of a ward pharmacy's December: the store's period kept per unit in the system
// variables, the unit's accounting documents of type "E" on the seeded chart (201 a balance
// account, 999 off balance).
class ZamkniecieMiesiacaTest : public KsiegiTest {
protected:
    static void SetUpTestSuite() {
        KsiegiTest::SetUpTestSuite();
        database->Exec("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, 'Apteczka interny', 'O')",
                       {kApteczka});
        database->Exec("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, 'Magazyn gospodarczy', 'G')",
                       {kMagazyn});
        database->Exec("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, 'Apteczka chirurgii', 'O')",
                       {kInnaApteczka});
    }

    void SetUp() override {
        KsiegiTest::SetUp();
        for (const char* t : {"DELETE FROM Zasoby", "DELETE FROM PozDokumentowKsiegowych",
                              "DELETE FROM DokumentyKsiegowe", "UPDATE Systemu_dane SET ZMIENNE = NULL"})
            Db().Exec(QString::fromLatin1(t));
        program->ProcessOrgUnitPeriod = true;
        program->UserKey = kUzytkownik;
        finanse = std::make_unique<TobjFinanse>(nullptr, nullptr);
        finanse->SetZaklad(kApteczka);
        UstawOkres(Rok, 12);
    }

    void TearDown() override {
        finanse.reset();
        KsiegiTest::TearDown();
    }

    void UstawOkres(int rok, int miesiac) {
        program->SetProcessedYear(rok);
        program->SetProcessedMonth(miesiac);
    }

    SessionDatabase& Db() { return *database; }

    // A document of the unit with its two sides as its lines give them.
    void Dokument(int klucz, int miesiac, const QString& typ, double winien, double ma, bool zatwierdzony,
                  std::initializer_list<std::tuple<const char*, double, double>> linie) {
        Db().Exec(
            "INSERT INTO DokumentyKsiegowe (KLUCZ, ZAKLAD, ROK, MIESIAC, TYP, DEFINICJA, TYP_DOKUM, "
            "NR_DOKUM, WINIEN, MA, ZATWIERDZIL) VALUES (:k, :z, :r, :m, :t, 0, 'RW', :nr, :w, :ma, :zat)",
            {klucz, kApteczka, Rok, miesiac, typ, QString::number(klucz).rightJustified(15), winien, ma,
             zatwierdzony ? QVariant(1) : QVariant()});
        int lp = 0;
        for (const auto& [klucze, w, m] : linie)
            Db().Exec("INSERT INTO PozDokumentowKsiegowych (DOKUMENT, LP, ROK, MIESIAC, KLUCZE, WINIEN, MA) "
                      "VALUES (:d, :lp, :r, :m, :k, :w, :ma)",
                      {klucz, ++lp, Rok, miesiac, QString::fromLatin1(klucze), w, m});
    }

    int Niezatwierdzone() {
        return Db().Count(
            "SELECT COUNT(*) FROM DokumentyKsiegowe WHERE ZATWIERDZIL IS NULL OR ZATWIERDZIL = 0");
    }

    QString ZapisanyOkres() {
        return Db().Select("SELECT CAST(ZMIENNE AS VARCHAR(2000)) FROM Systemu_dane").toString();
    }

    // Opens the closing as the main window does and runs it like the user: "Zamknij miesiąc",
    // then the answers given. The window's remarks and the error of the run come back.
    struct Przebieg {
        bool wynik = false;
        QString blad;
        QStringList uwagi;
        QString etykieta;
        QString licznik;
    };
    Przebieg Zamknij(std::initializer_list<bool> odpowiedzi,
                     const std::function<void(TwrkZamkniecieMiesiaca&)>& wOknie = {}) {
        Przebieg p;
        KvnModalScope modal;
        modal.Next([&](QWidget& window) {
            auto& okno = dynamic_cast<TwrkZamkniecieMiesiaca&>(window);
            if (wOknie)
                wOknie(okno);
            rozmowa.Script().AnswerNext(true);
            for (bool o : odpowiedzi)
                rozmowa.Script().AnswerNext(o);
            try {
                okno.actExecute->Execute();
            } catch (const std::exception& e) {
                p.blad = QString::fromUtf8(e.what());
            }
            p.uwagi = okno.LinieUwag();
            p.etykieta = okno.LOpisMiesiaca->text();
            p.licznik = okno.LLicznik->text();
            return p.blad.isEmpty();
        });
        p.wynik = ZamkniecieMiesiaca(*finanse);
        return p;
    }

    KvnInteractionScope rozmowa;
    std::unique_ptr<TobjFinanse> finanse;
};

TEST_F(ZamkniecieMiesiacaTest, DecemberClosesIntoJanuaryOfTheNextYearAndApprovesTheDocuments) {
    Dokument(9001, 12, "E", 50, 50, false, {{";000010;", 50, 0}, {";000020;", 0, 50}});
    Dokument(9002, 11, "E", 20, 20, true, {{";000010;", 20, 0}, {";000020;", 0, 20}});
    // Another store's type is none of this closing's business.
    Dokument(9003, 12, "M", 7, 3, false, {});
    QString etykietaPrzed;
    const Przebieg p = Zamknij({true}, [&](TwrkZamkniecieMiesiaca& okno) {
        etykietaPrzed = okno.LOpisMiesiaca->text();
        EXPECT_EQ(okno.TypDok(), "E");
        EXPECT_EQ(okno.NaDzien(), QDate(Rok, 12, 31));
    });
    ASSERT_TRUE(p.blad.isEmpty()) << p.blad.toStdString() << " " << p.uwagi.join(u'|').toStdString();
    EXPECT_TRUE(p.wynik);
    EXPECT_EQ(etykietaPrzed, QStringLiteral("Grudzień %1").arg(Rok));
    EXPECT_EQ(p.etykieta, QStringLiteral("Styczeń %1").arg(Rok + 1));
    EXPECT_EQ(
        p.uwagi,
        (QStringList{QStringLiteral("Test poprawności dokumentów - OK"),
                     QStringLiteral("Test zgodności stron księgowania - OK"),
                     QStringLiteral("Test istnienia dekretacji - OK"),
                     QStringLiteral("Test dokumentów do akceptacji - istnieją nie zaakceptowane "
                                    "dokumenty"),
                     QStringLiteral("Akceptacja dokumentów - OK"), QStringLiteral("Następny miesiąc - OK")}));
    EXPECT_TRUE(p.licznik.startsWith(QStringLiteral("Miesiąc Grudzień %1 zamknięty pomyślnie (").arg(Rok)))
        << p.licznik.toStdString();
    EXPECT_EQ(program->ProcessedYear(), Rok + 1);
    EXPECT_EQ(program->ProcessedMonth(), 1);
    const QString zapisany = ZapisanyOkres();
    EXPECT_TRUE(zapisany.contains(QStringLiteral("Rok.%1=%2").arg(kApteczka).arg(Rok + 1)))
        << zapisany.toStdString();
    EXPECT_TRUE(zapisany.contains(QStringLiteral("Miesiac.%1=1").arg(kApteczka)));
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM DokumentyKsiegowe WHERE KLUCZ = 9001 AND ZATWIERDZIL = :u",
                         {kUzytkownik}),
              1);
    EXPECT_EQ(Niezatwierdzone(), 1) << "the other type's document stays";
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Zasoby"), 0) << "every reservation goes with the window";
}

// What stops the closing before anything is written: a test that fails, or a No.
TEST_F(ZamkniecieMiesiacaTest, AFailedTestOrANoLeavesEveryDocumentAndThePeriodAsTheyWere) {
    const struct {
        const char* przypadek;
        double winien, ma;
        std::initializer_list<std::tuple<const char*, double, double>> linie;
        std::initializer_list<bool> odpowiedzi;
        const char* uwaga;
        bool blad;
    } przypadki[] = {
        {"header sides differ",
         50,
         40,
         {{";000010;", 50, 0}, {";000020;", 0, 40}},
         {},
         "- Występują dokumenty z WINIEN <> MA",
         true},
        {"posting sides differ",
         50,
         50,
         {{";000010;", 50, 0}, {";000020;", 0, 40}},
         {},
         "- Niezgodność stron księgowych",
         true},
        {"no postings, No", 0, 0, {}, {false}, "brak dekretacji --> ", false},
        {"unapproved, No",
         5,
         5,
         {{";000010;", 5, 0}, {";000020;", 0, 5}},
         {false},
         "Test dokumentów do akceptacji - istnieją nie zaakceptowane dokumenty",
         false},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.przypadek);
        Db().Exec("DELETE FROM PozDokumentowKsiegowych");
        Db().Exec("DELETE FROM DokumentyKsiegowe");
        Dokument(9010, 12, "E", c.winien, c.ma, false, c.linie);
        const Przebieg p = Zamknij(c.odpowiedzi);
        EXPECT_EQ(!p.blad.isEmpty(), c.blad) << p.blad.toStdString();
        if (c.blad) {
            EXPECT_EQ(p.blad, QStringLiteral("Wystąpiły błędy"));
            EXPECT_EQ(p.licznik, QStringLiteral("Testowanie - wystapiły błędy, zamknięcie przerwano"));
        } else {
            EXPECT_TRUE(
                p.licznik.startsWith(QStringLiteral("Testowanie - wystapiły uwagi, zamknięcie przerwano (")));
        }
        bool jest = false;
        for (const QString& u : p.uwagi)
            jest = jest || u.startsWith(QString::fromUtf8(c.uwaga));
        EXPECT_TRUE(jest) << p.uwagi.join(u'|').toStdString();
        EXPECT_EQ(Niezatwierdzone(), 1);
        EXPECT_EQ(program->ProcessedMonth(), 12);
        EXPECT_TRUE(ZapisanyOkres().isEmpty());
    }
}

// Lines on an account marked "Z" stay out of the side test, whatever they hold.
TEST_F(ZamkniecieMiesiacaTest, OffBalancePostingsAreLeftOutOfTheSideTest) {
    Dokument(9020, 12, "E", 80, 80, true, {{";000010;", 50, 0}, {";000020;", 0, 50}, {";000080;", 30, 0}});
    const Przebieg p = Zamknij({});
    EXPECT_TRUE(p.blad.isEmpty()) << p.blad.toStdString() << " " << p.uwagi.join(u'|').toStdString();
    EXPECT_EQ(program->ProcessedYear(), Rok + 1);
}

// The store's month is the closing's alone: another workstation's definitions window of that
// year or its posting run of that month keeps the closing out, and the closing keeps them out.
TEST_F(ZamkniecieMiesiacaTest, TheClosingAndTheStoresYearAndRegisterNamesExcludeEachOther) {
    TdmDataBase inna;
    ASSERT_TRUE(LoginSysdba(inna, Db()).ok);
    const auto zajmij = [&inna](const QString& nazwa) {
        return inna.ResourceAssign(inna.UserKey(), inna.ConnectionId(), nazwa, false, false, {}, 0, {});
    };
    const auto zwolnij = [&inna] {
        inna.ResourceRelease(inna.UserKey(), inna.ConnectionId(), QStringList(), false, {}, 0);
    };
    const QString rokApteczki = NazwaZasobuOkresu(QStringLiteral("MAGAZYN"), 0, kApteczka, Rok);
    const QString rejestr =
        NazwaZasobuOkresu(QStringLiteral("MAGAZYN"), 0, kApteczka, Rok, 12) + QStringLiteral(".RW|||.PLP||");
    for (const QString& nazwa :
         {rokApteczki + QStringLiteral("=1"), rejestr + QStringLiteral("=1"), QStringLiteral("SYSTEM=1")}) {
        SCOPED_TRACE(nazwa.toStdString());
        ASSERT_TRUE(zajmij(nazwa));
        try {
            ZamkniecieMiesiaca(*finanse);
            ADD_FAILURE() << "the closing started";
        } catch (const EKvnError& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral("Zamknięcie miesiąca niemożliwe z powodu pracy innych"));
        }
        zwolnij();
    }
    Zamknij({}, [&](TwrkZamkniecieMiesiaca&) {
        EXPECT_FALSE(zajmij(rokApteczki + QStringLiteral("=1")));
        EXPECT_FALSE(zajmij(rejestr + QStringLiteral("=0")));
        EXPECT_TRUE(zajmij(NazwaZasobuOkresu(QStringLiteral("MAGAZYN"), 0, kInnaApteczka, Rok) +
                           QStringLiteral("=1")));
        zwolnij();
    });
}

// The move of the period fails after the approval was committed: the program stays at the
// closed month with the database, and the next run finds nothing to approve.
TEST_F(ZamkniecieMiesiacaTest, AFailedMoveLeavesTheProgramAtTheClosedMonth) {
    Dokument(9030, 12, "E", 5, 5, false, {{";000010;", 5, 0}, {";000020;", 0, 5}});
    // A stored period beyond the one closed: the procedure never moves a period back.
    const QString dalej =
        QStringLiteral("[Systemowe]\r\nRok.%1=%2\r\nMiesiac.%1=3\r\n").arg(kApteczka).arg(Rok + 1);
    Db().Exec("UPDATE Systemu_dane SET ZMIENNE = :z", {dalej});
    const Przebieg p = Zamknij({true});
    EXPECT_FALSE(p.blad.isEmpty());
    EXPECT_FALSE(p.wynik);
    EXPECT_EQ(program->ProcessedYear(), Rok);
    EXPECT_EQ(program->ProcessedMonth(), 12);
    EXPECT_EQ(p.etykieta, QStringLiteral("Grudzień %1").arg(Rok));
    EXPECT_EQ(ZapisanyOkres(), dalej);
    EXPECT_EQ(Niezatwierdzone(), 0);
}

TEST_F(ZamkniecieMiesiacaTest, AStoreOfAnotherGroupClosesStoreDocuments) {
    finanse->SetZaklad(kMagazyn);
    UstawOkres(Rok, 12);
    Dokument(9040, 12, "E", 5, 1, false, {});
    QString typ;
    const Przebieg p = Zamknij({}, [&](TwrkZamkniecieMiesiaca& okno) { typ = okno.TypDok(); });
    EXPECT_EQ(typ, "M");
    // No document of type "M": nothing to test, approve or stop at; the side test has no lines.
    EXPECT_TRUE(p.blad.isEmpty()) << p.blad.toStdString();
    EXPECT_EQ(p.uwagi.value(1), QStringLiteral("Test zgodności stron księgowania"));
    EXPECT_EQ(program->ProcessedYear(), Rok + 1);
}

// --- The routines ---------------------------------------------------------------------------------

TEST_F(ZamkniecieMiesiacaTest, ACashOrBankAccountClashesOnlyWithItsOwnObject) {
    Db().Exec("DELETE FROM DefinicjeDokKsiegowych WHERE KLUCZ IN (7810, 7811)");
    Db().Exec("INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, TYP, RODZAJ, NAZWA, KLUCZE, DOTYCZY) VALUES "
              "(7810, :r, 'K', 'RK2', 'Kasa', ';000090;', 5)",
              {Rok});
    Db().Exec("INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, TYP, RODZAJ, NAZWA, KLUCZE) VALUES "
              "(7811, :r, 'B', 'WB2', 'Bank', ';000020;')",
              {Rok});
    const struct {
        const char* klucze;
        int dotyczy;
        bool konflikt;
    } przypadki[] = {{";000090;", 0, true}, {";000090;", 5, true},  {";000090;", 6, false},
                     {";000020;", 0, true}, {";000020;", 5, false}, {";000010;", 0, false}};
    for (const auto& c : przypadki) {
        bool rzucil = false;
        try {
            SprawdzKontoKasyBanku(QString::fromLatin1(c.klucze), Rok, 0, c.dotyczy);
        } catch (const EKvnError& e) {
            rzucil = true;
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral("Konto kasy/banku księgowane jest automatycznie\n\r"
                                     "w raporcie kasowym / wyciągu bankowym"));
        }
        EXPECT_EQ(rzucil, c.konflikt) << c.klucze << " " << c.dotyczy;
    }
    // Another year's definitions and another entity's do not count.
    EXPECT_NO_THROW(SprawdzKontoKasyBanku(QStringLiteral(";000090;"), Rok + 1, 0, 0));
    EXPECT_NO_THROW(SprawdzKontoKasyBanku(QStringLiteral(";000090;"), Rok, 3, 0));
}

TEST_F(ZamkniecieMiesiacaTest, TheListOfDefinitionsBindsItsTypesAndKeepsTheLowestOfEqualOnes) {
    Db().Exec("DELETE FROM DefinicjeDokKsiegowych WHERE KLUCZ BETWEEN 7820 AND 7829");
    const char* def =
        "INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ, NAZWA, ZAKLAD) "
        "VALUES (:k, :r, 'E', :rodzaj, 'ZAP', :n, :z)";
    Db().Exec(def, {7820, Rok, QStringLiteral("MM+"), QStringLiteral("Z apteki"), kApteczka});
    Db().Exec(def, {7821, Rok, QStringLiteral("MM+"), QStringLiteral("Z apteki bis"), kApteczka});
    Db().Exec(def, {7822, Rok, QStringLiteral("MM+"), QStringLiteral("Z apteki"), kInnaApteczka});
    Db().Exec(def, {7823, Rok - 1, QStringLiteral("MM+"), QStringLiteral("Z apteki"), QVariant()});
    // Only the lines of these definitions: the seeded ledger has pharmacy registers of its own.
    const auto wykaz = [](int od, int doRoku) {
        QStringList linie;
        for (const QString& l : WykazDefinicjiDokKsiegowych({QStringLiteral("E")}, 0, od, doRoku, false)
                                    .split(QStringLiteral("\r\n")))
            if (l.startsWith(QStringLiteral("782")))
                linie << l;
        return linie;
    };
    EXPECT_EQ(wykaz(Rok - 1, Rok), (QStringList{QStringLiteral("7820=Z apteki, Apteczka interny"),
                                                QStringLiteral("7822=Z apteki, Apteczka chirurgii"),
                                                QStringLiteral("7823=Z apteki")}));
    EXPECT_EQ(wykaz(Rok, Rok).size(), 2);
    for (const QString& zly : {QStringLiteral("E') OR ('1'='1"), QStringLiteral("EE"), QString()}) {
        EXPECT_THROW(WykazDefinicjiDokKsiegowych({zly}, 0, Rok, Rok, false), EKvnError) << zly.toStdString();
    }
    EXPECT_TRUE(WykazDefinicjiDokKsiegowych({QStringLiteral("E"), QStringLiteral("K")}, 0, Rok, Rok, false)
                    .contains(QStringLiteral("7820=")));
}

TEST_F(ZamkniecieMiesiacaTest, TheYearsVatRatesComeAsTheirSectionsLines) {
    program->Params.WriteAsString(QString::number(Rok) + QStringLiteral(":ProcentyVat"), "A", "23");
    program->Params.WriteAsString(QString::number(Rok) + QStringLiteral(":ProcentyVat"), "E", "zw");
    const QString tekst = ProcentyVatRoku(Rok);
    EXPECT_TRUE(tekst.contains(QStringLiteral("A=23")));
    EXPECT_TRUE(tekst.contains(QStringLiteral("E=zw")));
}

} // namespace
