#include "programs/prgRiririvozedu.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "hospital/stay/oSzpitala.h"
#include "nursing/fFarmakoterapiaPielegniarki.h"
#include "nursing/fProceduryPielegniarki.h"
#include "nursing/fRiririvozedu.h"
#include "orders/record/fRiririvozeduOddzialu.h"
#include "platform/os/KvnClock.h"
#include "programs/tests/OknoProgramuTest.h"
#include "programs/tests/PodpisLekarza.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/patients/fPacjenci.h"
#include "signing/gPodpisHistoriiChoroby.h"
#include "signing/rXML.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/forms/KvnModal.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

constexpr int kOddzial = 651;
constexpr int kDrugi = 652;
constexpr int kPacjent = 661;
constexpr int kBezPobytu = 662;
constexpr int kPobyt = 671;
constexpr int kWypisany = 672;

// The nurse station over an embedded database with two wards, a patient lying on the first with a
// stay of two visits and a discharged stay, and a patient with no stay; the users are nurses and
// a physician with rights to the first ward, and a nurse with none.
class prgRiririvozeduTest : public OknoProgramuTest<TprgRiririvozedu> {
protected:
    static void SetUpTestSuite() {
        database = std::make_unique<SessionDatabase>(Backend::Embedded);
        const QStringList programy{QStringLiteral("RIRIRIVOZEDU")};
        pielegniarka = database->AddUser(programy);
        bezPrawDruku = database->AddUser(programy);
        lekarz = database->AddUser(programy);
        bezOddzialu = database->AddUser(programy);
        SessionDatabase& d = *database;
        for (const auto& [u, grupa] : {std::pair{pielegniarka, "P"}, std::pair{bezPrawDruku, "P"},
                                       std::pair{lekarz, "L"}, std::pair{bezOddzialu, "P"}})
            d.Exec(QStringLiteral("UPDATE Osoby SET GRUPA = :g WHERE KLUCZ = :k"),
                   {QString::fromLatin1(grupa), u.key});
        for (int z : {kOddzial, kDrugi})
            d.Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, AKTYWNY) VALUES "
                                  "(:k, :n, 'O', 'T', 'T')"),
                   {z, z == kOddzial ? QStringLiteral("Wewnętrzny") : QStringLiteral("Chirurgia")});
        for (const TestUser& u : {pielegniarka, bezPrawDruku, lekarz}) {
            Prawo(u.key, "F", "WIZYTY", "NEW");
            d.Exec(QStringLiteral(
                       "INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, "
                       "WARTOSC) VALUES (:o, 'O', 'F', 'MEDYCYNA', 0, 'PACJENCI', 'SEEK')"),
                   {u.key});
        }
        Prawo(pielegniarka.key, "R", "PRNODDZIAL", "SEEK");
        Prawo(pielegniarka.key, "R", "ZESTODDZIAL", "SEEK");
        Prawo(pielegniarka.key, "U", "ZMIANYPODPISU", "YES");
        for (int p : {kPacjent, kBezPobytu})
            d.Exec(QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PLEC, PESEL) VALUES (:k, "
                                  "'Kowalski', 'Jan', 'M', '80010112345')"),
                   {p});
        const QDateTime przyjecie(QDate(2026, 3, 10), QTime(10, 0));
        const QDateTime wypis(QDate(2026, 3, 18), QTime(12, 0));
        for (int p : {kPobyt, kWypisany}) {
            const bool wypisany = p == kWypisany;
            d.Exec(
                QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, TYPWIZYTY, ZGL_DATA, ZGL_ZAKLAD) "
                               "VALUES (:k, :p, 'S', 'S', :d, :z)"),
                {p, kPacjent, przyjecie, kOddzial});
            d.Exec(QStringLiteral("INSERT INTO DaneRuchuSzpitalnego (KLUCZ, POBYT, PACJENT, STAN, PRZ_DATA, "
                                  "WYP_DATA) VALUES (:k, :p, :pac, :s, :d, :w)"),
                   {p + 100, p, kPacjent, wypisany ? QStringLiteral("Z") : QStringLiteral("O"), przyjecie,
                    wypisany ? QVariant(wypis) : QVariant()});
            const int wizyty = wypisany ? 1 : 2;
            for (int w = 1; w <= wizyty; ++w) {
                const bool otwarta = !wypisany && w == 2;
                d.Exec(
                    QStringLiteral("INSERT INTO RuchOddzialowy (POBYT, WIZYTA, ZAKLAD, ROK, NUMER, POWROT, "
                                   "PACJENT, STAN, PRZ_DATA, WYP_DATA) VALUES (:p, :w, :z, 2026, :n, 0, "
                                   ":pac, :s, :d, :wyp)"),
                    {p, w, kOddzial, p * 10 + w, kPacjent,
                     otwarta ? QStringLiteral("O") : QStringLiteral("Z"), przyjecie.addDays(w - 1),
                     otwarta ? QVariant() : QVariant(wypisany ? wypis : przyjecie.addDays(1))});
            }
        }
    }

    static void Prawo(int osoba, const char* rodzaj, const char* prawo, const char* wartosc) {
        database->Exec(
            QStringLiteral("INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, "
                           "PRAWO, WARTOSC) VALUES (:o, 'O', :r, 'ODDZIALY', :z, :p, :w)"),
            {osoba, QString::fromLatin1(rodzaj), kOddzial, QString::fromLatin1(prawo),
             QString::fromLatin1(wartosc)});
    }

    static void TearDownTestSuite() { database.reset(); }

    void TearDown() override {
        if (window && window->IsConnected() && window->objSzpitala())
            window->objSzpitala()->AnulujRuchSzpitalny();
        OknoProgramuTest::TearDown();
    }

    TprgRiririvozedu& Zalogowany(const TestUser& u) {
        return OknoProgramuTest::Zalogowany(
            *database, u,
            [](const QStringList& a) {
                return std::make_unique<TprgRiririvozedu>(
                    QStringList{QStringLiteral("Riririvozedu"), a.value(1)});
            },
            false);
    }

    static QString Komunikaty(KvnInteractionScope& i) { return i.Script().Messages().join(u'\n'); }

    static inline std::unique_ptr<SessionDatabase> database;
    static inline TestUser pielegniarka;
    static inline TestUser bezPrawDruku;
    static inline TestUser lekarz;
    static inline TestUser bezOddzialu;
    KvnClockScope zegar{QDateTime(QDate(2026, 3, 20), QTime(12, 0))};
    KvnInteractionScope interakcja;
};

TEST_F(prgRiririvozeduTest, TheOneWardIsChosenAtLoginWithItsWindowsDocked) {
    TprgRiririvozedu& w = Zalogowany(pielegniarka);
    EXPECT_EQ(program->ProgramId, QStringLiteral("RIRIRIVOZEDU"));
    EXPECT_TRUE(program->ProcessOrgUnitPeriod);
    ASSERT_TRUE(w.objSzpitala());
    EXPECT_EQ(w.objSzpitala()->State(), QStringLiteral("RIRIRIVOZEDU"));
    EXPECT_EQ(w.objSzpitala()->FieldByName(QStringLiteral("RiririvozeduOddzialu"))->AsInteger(),
              pielegniarka.key)
        << "a nurse's lists are hers";
    EXPECT_EQ(w.Oddzial(), kOddzial);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Pielęgniarka oddziału : Wewnętrzny - ") + program->UserName);
    for (QWidget* okno : {static_cast<QWidget*>(w.FRiririvozedu.data()),
                          static_cast<QWidget*>(w.FRiririvozeduOddzialu.data()),
                          static_cast<QWidget*>(w.FProceduryPielegniarki.data()),
                          static_cast<QWidget*>(w.FPacjenci.data())}) {
        ASSERT_TRUE(okno);
        EXPECT_GE(w.GetFormPage(okno), 0) << okno->windowTitle().toStdString();
    }
    EXPECT_EQ(w.PageDockSite()->currentIndex(), w.GetFormPage(w.FRiririvozedu)) << "the stay view in front";
    w.MainForm()->ActionList()->UpdateFormState(true, true);
    EXPECT_TRUE(w.actPobierzPobyt->isEnabled());
    EXPECT_TRUE(w.actPobierzZLozka->isEnabled());
    // The drug database opens from the menu; the drugs dock with the ward.
    EXPECT_TRUE(w.actPodpisHistoriiChoroby->isVisible());
    EXPECT_TRUE(w.actFarmakoterapia->isVisible());
    ASSERT_TRUE(w.FFarmakoterapiaPielegniarki);
    EXPECT_GE(w.GetFormPage(w.FFarmakoterapiaPielegniarki), 0);
    EXPECT_TRUE(w.actPharmindex->isVisible());
    EXPECT_TRUE(w.actPharmindex->isEnabled());
    EXPECT_TRUE(w.actGrupowyEWUS->isVisible());
    w.actLogoutExecute();
    EXPECT_FALSE(w.objSzpitala()) << "the logout frees the stay object";
    EXPECT_FALSE(w.FRiririvozedu);
}

TEST_F(prgRiririvozeduTest, WithoutAWardNothingCanBeTaken) {
    TprgRiririvozedu& w = Zalogowany(bezOddzialu);
    EXPECT_FALSE(w.MainForm()->GetUserState(QStringLiteral("ODDZIAL")));
    w.MainForm()->ActionList()->UpdateFormState(true, true);
    for (TKvnAction* a : {w.actOddzial, w.actPobierzPobyt, w.actPobierzZLozka, w.actZleceniaSzpitalne})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    EXPECT_FALSE(w.FRiririvozedu);
}

// A physician prints and changes signed data on every ward; a nurse as her ward's rights say.
TEST_F(prgRiririvozeduTest, PrintingAndChangesAfterSigningFollowTheGroupAndTheWardRights) {
    const struct {
        const TestUser* kto;
        bool druk;
        bool zmiany;
    } przypadki[] = {{&pielegniarka, true, true}, {&bezPrawDruku, false, false}, {&lekarz, true, true}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.kto->name.toStdString());
        TprgRiririvozedu& w = Zalogowany(*p.kto);
        EXPECT_EQ(w.MainForm()->GetUserState(QStringLiteral("PRNODDZIAL")), p.druk);
        EXPECT_EQ(w.objSzpitala()->ZmianyPoPodpisie(), p.zmiany);
        EXPECT_EQ(w.MainForm()->GetFormState(QStringLiteral("LEKARZ")), p.kto == &lekarz);
        EXPECT_EQ(w.MainForm()->GetFormState(QStringLiteral("RIRIRIVOZEDU")), p.kto != &lekarz);
        w.actLogoutExecute();
        window.reset();
    }
}

TEST_F(prgRiririvozeduTest, TheRoadsToAStay) {
    TprgRiririvozedu& w = Zalogowany(pielegniarka);
    TobjSzpitala& obj = *w.objSzpitala();
    // A bed with nobody in it does nothing.
    w.LozkoWybrane(0);
    EXPECT_EQ(obj.Pobyt(), 0);
    EXPECT_TRUE(Komunikaty(interakcja).isEmpty());
    // A patient with no open movement on the ward.
    RunReported([&w] { w.LozkoWybrane(kBezPobytu); });
    EXPECT_EQ(Komunikaty(interakcja), QStringLiteral("Brak danych o pobycie pacjenta"));
    interakcja.Script().Clear();
    // The patient's open movement.
    w.LozkoWybrane(kPacjent);
    EXPECT_EQ(obj.Pobyt(), kPobyt);
    EXPECT_EQ(obj.Wizyta(), 2);
    EXPECT_TRUE(w.MainForm()->GetFormState(QStringLiteral("JESTPOBYT")));
    // A row of the orders printout with no visit takes the stay's latest on the ward.
    w.PobytZWydruku(kPacjent, kWypisany, 0);
    EXPECT_EQ(obj.Pobyt(), kWypisany);
    EXPECT_EQ(obj.Wizyta(), 1);
    EXPECT_EQ(w.PageDockSite()->currentIndex(), 0);
    // While data are edited another stay is refused.
    obj.dmPacjenci()->Pacjenci()->Edit();
    RunReported([&w] { w.PobytZWydruku(kPacjent, kPobyt, 2); });
    EXPECT_EQ(Komunikaty(interakcja), QStringLiteral("Dane w trakcie edycji"));
    EXPECT_EQ(obj.Pobyt(), kWypisany);
    obj.dmPacjenci()->Pacjenci()->Cancel();
}

// The nurse signs the ward stay's record in the history signing dialog; the plain signature is
// stored with the stay's documents.
TEST_F(prgRiririvozeduTest, TheNurseSignsTheWardStaysRecord) {
    TprgRiririvozedu& w = Zalogowany(pielegniarka);
    w.LozkoWybrane(kPacjent);
    ASSERT_EQ(w.objSzpitala()->Pobyt(), kPobyt);
    const auto podpisy = [] {
        return database->Count(
            QStringLiteral("SELECT COUNT(*) FROM PozycjeHistoriXML P JOIN HistoriaXML H "
                           "ON H.KLUCZ = P.HISTORIAXML WHERE H.POBYT = :p AND P.RODZAJ = 'PE'"),
            {kPobyt});
    };
    const int przed = podpisy();
    // The stay's signed documents go with the test: the status bar test reads this stay unsigned.
    const auto sprzatnij = qScopeGuard([] {
        database->Exec(QStringLiteral("DELETE FROM PozycjeHistoriXML WHERE HISTORIAXML IN "
                                      "(SELECT KLUCZ FROM HistoriaXML WHERE POBYT = :p)"),
                       {kPobyt});
        database->Exec(QStringLiteral("DELETE FROM HistoriaXML WHERE POBYT = :p"), {kPobyt});
    });
    PodpisLekarza::PodpiszZwyklym(
        interakcja, "a nurse", [&w] { w.actPodpisHistoriiChorobyExecute(); },
        [](TdlgPodpisHistoriiChoroby& d) {
            EXPECT_TRUE(d.xmlBiezace->XML().contains("<historia-choroby-oddzialu-szpitalnego"));
        });
    EXPECT_EQ(podpisy(), przed + 1) << Komunikaty(interakcja).toStdString();
}

TEST_F(prgRiririvozeduTest, TheStatusBarTellsTheSignatureAndTheNfzState) {
    database->Exec(
        QStringLiteral("INSERT INTO HistoriaXML (KLUCZ, PACJENT, POBYT, WIZYTA, TYP, STATUS_NFZ, "
                       "STATUS_PE, OSTATNI_LP_NFZ, OSTATNI_LP_PE, OSTATNIO_PODPISANE) VALUES (6801, "
                       ":pc, :pb, 0, 'S', 'PS', 'PE', 1, 2, '2026-03-18 13:00')"),
        {kPacjent, kWypisany});
    database->Exec(QStringLiteral("INSERT INTO PozycjeHistoriXML (HISTORIAXML, LP, RODZAJ, OPIS_KOMUNIKATU, "
                                  "POPRAWNOSC, WIZYTA, KLUCZ_DANYCH, UTWORZONO, OSTATNIA_ZMIANA, XML) VALUES "
                                  "(6801, 1, 'NFZ', 'PS', 'N', 1, 0, '2026-03-18 12:30', NULL, '<a/>')"));
    database->Exec(
        QStringLiteral("INSERT INTO PozycjeHistoriXML (HISTORIAXML, LP, RODZAJ, WIZYTA, KLUCZ_DANYCH, "
                       "UTWORZONO, OSTATNIA_ZMIANA, XML) VALUES (6801, 2, 'PE', 1, 0, "
                       "'2026-03-18 13:00', '2026-03-19 09:15', '<a/>')"));
    // The stay's row of the document store (visit 0) holds the NFZ answer and the signature.
    TprgRiririvozedu& w = Zalogowany(pielegniarka);
    TobjSzpitala& obj = *w.objSzpitala();
    w.OtworzPobytPielegniarki(kPacjent, kWypisany, 1, kOddzial);
    EXPECT_TRUE(w.StatusPanel[0]->text().startsWith(QStringLiteral("Podpisano ")))
        << w.StatusPanel[0]->text().toStdString();
    EXPECT_TRUE(w.StatusPanel[0]->text().contains(QStringLiteral(", zmieniano po podpisie ")))
        << w.StatusPanel[0]->text().toStdString();
    EXPECT_TRUE(w.StatusPanel[1]->text().startsWith(QStringLiteral("Status NFZ : ")));
    EXPECT_TRUE(w.StatusPanel[1]->text().contains(QStringLiteral(", błędne")))
        << w.StatusPanel[1]->text().toStdString();
    // The discharged stay's error list: the full-paying note, or the NFZ errors.
    const struct {
        const char* bledy;
        const char* uwaga;
    } przypadki[] = {{"5001", "Pobyt nie dotyczy NFZ - pacjent pełnopłatny"},
                     {"5002", "Błędy NFZ w danych pobytu"}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.bledy);
        obj.BledyDlaNFZ_pacjent.clear();
        obj.BledyDlaNFZ_wizyta = QString::fromLatin1(p.bledy);
        w.TestujStany();
        EXPECT_TRUE(w.StatusPanel[1]->text().endsWith(QStringLiteral(", ") + QString::fromUtf8(p.uwaga)))
            << w.StatusPanel[1]->text().toStdString();
    }
    // A stay still on the ward has no NFZ note, whatever its error lists hold.
    w.OtworzPobytPielegniarki(kPacjent, kPobyt, 2, kOddzial);
    obj.BledyDlaNFZ_wizyta = QStringLiteral("5002");
    w.TestujStany();
    EXPECT_TRUE(w.StatusPanel[1]->text().isEmpty()) << w.StatusPanel[1]->text().toStdString();
    EXPECT_TRUE(w.StatusPanel[0]->text().isEmpty());
    w.ZamknijPacjenta(false, false);
    for (QLabel* panel : w.StatusPanel)
        EXPECT_TRUE(panel->text().isEmpty());
    database->Exec(QStringLiteral("DELETE FROM PozycjeHistoriXML WHERE HISTORIAXML = 6801"));
    database->Exec(QStringLiteral("DELETE FROM HistoriaXML WHERE KLUCZ = 6801"));
}

// An edit holds the logout and the end of the program.
TEST_F(prgRiririvozeduTest, EditingHoldsTheLogoutAndTheClose) {
    TprgRiririvozedu& w = Zalogowany(pielegniarka);
    w.LozkoWybrane(kPacjent);
    w.objSzpitala()->dmPacjenci()->Pacjenci()->Edit();
    RunReported([&w] { w.Wylogowanie(); });
    EXPECT_TRUE(w.IsConnected());
    QCloseEvent zamkniecie;
    QCoreApplication::sendEvent(&w, &zamkniecie);
    EXPECT_FALSE(zamkniecie.isAccepted());
    EXPECT_EQ(interakcja.Script().Messages(),
              QStringList(2, QStringLiteral("Najpierw proszę zakończyć lub anulować edycję")));
    w.objSzpitala()->dmPacjenci()->Pacjenci()->Cancel();
}

} // namespace
