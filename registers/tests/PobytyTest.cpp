#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "helpers/nfztests/oTestyNFZiPodpisu.h"
#include "platform/core/KvnError.h"
#include "registers/records/dmNumeryKsiag.h"
#include "registers/records/dmPobyty.h"
#include "registers/visit/IDaneWizyty.h"
#include "testsupport/db/SessionTestBed.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

constexpr int kIzba = 601;     // admission room, group I
constexpr int kPoradnia = 602; // clinic registration, group R
constexpr int kOddzial = 603;  // ward, group O
constexpr int kPacjent = 611;
constexpr int kDrugi = 612;

// A guard that records what the stays module asks, standing for the visit-data object.
class Straznik : public TobjTestyNFZiPodpisu, public IDaneWizyty {
public:
    struct Pytanie {
        QString co;
        QVariantList args;
    };
    std::vector<Pytanie> pytania;
    bool dostepny = true;
    TOdpowiedzEwus ewus;

    void AkcjaBeforeEdit(int APacjent, int APobyt, int AWizyta, bool ADotyczyNFZ, bool APytanie,
                         int ADotyczyPE, bool ABezPodpisu, bool WykonajAfterPost, bool ARozliczenie,
                         const QString& ATyp) override {
        pytania.push_back({QStringLiteral("edit"),
                           {APacjent, APobyt, AWizyta, ADotyczyNFZ, APytanie, ADotyczyPE, ABezPodpisu,
                            WykonajAfterPost, ARozliczenie, ATyp}});
    }
    void AkcjaBeforeDelete(int APacjent, int APobyt, int AWizyta, bool ADotyczyNFZ, bool ARozliczenie,
                           int ADotyczyPE, bool ABezPodpisu, const QString& ATyp) override {
        pytania.push_back(
            {QStringLiteral("delete"),
             {APacjent, APobyt, AWizyta, ADotyczyNFZ, ARozliczenie, ADotyczyPE, ABezPodpisu, ATyp}});
    }
    bool PobytDostepny() const override { return dostepny; }
    QString BlokujePobyt() const override { return QStringLiteral("Kowalski Jan"); }
    TOdpowiedzEwus OdpowiedzEwus() const override { return ewus; }
    TdmNumeryKsiag* NumeryKsiag() const override { return nullptr; }
};

class PobytyTest : public SysdbaSessionTest {
protected:
    PobytyTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        for (const auto& [klucz, grupa] : {std::pair{kIzba, "I"}, {kPoradnia, "R"}, {kOddzial, "O"}})
            database->Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, :n, :g)"),
                           {klucz, QStringLiteral("Jednostka %1").arg(klucz), QString::fromLatin1(grupa)});
        database->Exec(
            QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (:k, 'Łukasik', 'Jan')"),
            {kPacjent});
        database->Exec(
            QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (:k, 'Nowak', 'Ewa')"),
            {kDrugi});
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        program->UserKey = 7;
    }

    // A new stay, saved; its key.
    int Nowy(TdmPobyty& dm, const char* rodzaj, int zaklad, const QDateTime& data, int pacjent = kPacjent,
             const std::function<void(TKvnClientDataSet&)>& reszta = {}) {
        dm.SetKluczPobytu(0);
        TKvnClientDataSet& p = *dm.Pobyty();
        p.FieldByName(QStringLiteral("PACJENT")).SetAsInteger(pacjent);
        p.FieldByName(QStringLiteral("RODZAJ")).SetAsString(QString::fromLatin1(rodzaj));
        p.FieldByName(QStringLiteral("ZGL_ZAKLAD")).SetAsInteger(zaklad);
        p.FieldByName(QStringLiteral("ZGL_DATA")).SetAsDateTime(data);
        if (reszta)
            reszta(p);
        const int klucz = dm.KluczPobytu();
        dm.PobytyZapisz();
        return klucz;
    }

    QVariant Kolumna(int klucz, const char* kolumna) {
        return Db().Select(
            QStringLiteral("SELECT %1 FROM Pobyty WHERE KLUCZ = :k").arg(QLatin1String(kolumna)), {klucz});
    }

    static QDateTime Dnia(int d, int h = 10) { return QDateTime(QDate(2026, 3, d), QTime(h, 0)); }
};

TEST_F(PobytyTest, BookNumbersOfKindsDOAAndFollowTheHighestStored) {
    TdmPobyty dm;
    const int pierwszy = Nowy(dm, "O", kIzba, Dnia(1));
    EXPECT_EQ(Kolumna(pierwszy, "ZGL_NUMER").toInt(), 1);
    EXPECT_EQ(Kolumna(pierwszy, "ZGL_ROK").toInt(), 2026);
    // A number stored by other means lifts the book.
    Db().Exec(QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, ZGL_ROK, ZGL_ZAKLAD, ZGL_NUMER) "
                             "VALUES (99001, :p, 'O', 2026, :z, 20)"),
              {kPacjent, kIzba});
    EXPECT_EQ(Kolumna(Nowy(dm, "O", kIzba, Dnia(2)), "ZGL_NUMER").toInt(), 21);
    EXPECT_EQ(Kolumna(Nowy(dm, "D", kIzba, Dnia(2)), "ZGL_NUMER").toInt(), 1);
    // Kinds outside the books keep no number: NULL.
    EXPECT_TRUE(Kolumna(Nowy(dm, "I", kIzba, Dnia(2)), "ZGL_NUMER").isNull());
    EXPECT_TRUE(Kolumna(Nowy(dm, "S", kIzba, Dnia(2)), "ZGL_NUMER").isNull());
}

TEST_F(PobytyTest, NfzNumbersOfTheWardProgramAndTheirClearing) {
    TdmPobyty dm;
    dm.TypWizyty = QStringLiteral("S");
    const auto nfz = [](TKvnClientDataSet& p) {
        p.FieldByName(QStringLiteral("DOK_UBEZP_TYP_INSTYTUCJI")).SetAsString(QStringLiteral("N"));
    };
    const int s1 = Nowy(dm, "S", kOddzial, Dnia(3), kPacjent, nfz);
    const int s2 = Nowy(dm, "S", kOddzial, Dnia(3), kDrugi, nfz);
    EXPECT_EQ(Kolumna(s1, "ZGL_NUMER_NFZ").toInt(), 1);
    EXPECT_EQ(Kolumna(s2, "ZGL_NUMER_NFZ").toInt(), 2);
    EXPECT_TRUE(Kolumna(Nowy(dm, "I", kOddzial, Dnia(3), kPacjent, nfz), "ZGL_NUMER_NFZ").isNull());
    // The payer changed away from NFZ: the number goes.
    dm.SetKluczPobytu(s2);
    dm.Pobyty()->Edit();
    dm.Pobyty()->FieldByName(QStringLiteral("DOK_UBEZP_TYP_INSTYTUCJI")).SetAsString(QStringLiteral("P"));
    dm.PobytyZapisz();
    EXPECT_TRUE(Kolumna(s2, "ZGL_NUMER_NFZ").isNull());
    // A typed number that another stay holds is refused and the row stays in edit.
    dm.Pobyty()->Edit();
    dm.Pobyty()->FieldByName(QStringLiteral("DOK_UBEZP_TYP_INSTYTUCJI")).SetAsString(QStringLiteral("N"));
    dm.Pobyty()->FieldByName(QStringLiteral("ZGL_NUMER_NFZ")).SetAsInteger(1);
    try {
        dm.PobytyZapisz();
        ADD_FAILURE() << "saved a second NFZ number 1";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Istnieje już podany numer pobytu NFZ"));
    }
    EXPECT_EQ(dm.Pobyty()->State(), KvnDataSetState::Edit);
    dm.PobytyAnuluj();
}

// Two workstations numbering stays of one book and year in overlapping transactions: the second
// waits for the first, is refused with a Polish message while the first holds the book, and after
// the first commits takes the next number.
TEST_F(PobytyTest, TwoWorkstationsNeverStoreTheSameNumber) {
    TdmDataBase& a = *module;
    auto b = std::make_unique<TdmDataBase>();
    ASSERT_TRUE(LoginSysdba(*b, Db()).ok);
    auto dmA = std::make_unique<TdmPobyty>();
    TdmDataBase::SetGlobal(b.get());
    auto dmB = std::make_unique<TdmPobyty>();
    struct Seria {
        const char* rodzaj;
        const char* kolumna;
        const char* typWizyty;
    } serie[] = {{"O", "ZGL_NUMER", ""}, {"S", "ZGL_NUMER_NFZ", "S"}};
    for (const Seria& s : serie) {
        dmA->TypWizyty = dmB->TypWizyty = QString::fromLatin1(s.typWizyty);
        const auto przygotuj = [&](TdmPobyty& dm, TdmDataBase& db, int pacjent) {
            TdmDataBase::SetGlobal(&db);
            db.StartTransaction();
            dm.SetKluczPobytu(0);
            TKvnClientDataSet& p = *dm.Pobyty();
            p.FieldByName(QStringLiteral("PACJENT")).SetAsInteger(pacjent);
            p.FieldByName(QStringLiteral("RODZAJ")).SetAsString(QString::fromLatin1(s.rodzaj));
            p.FieldByName(QStringLiteral("ZGL_ZAKLAD")).SetAsInteger(kOddzial);
            p.FieldByName(QStringLiteral("ZGL_DATA")).SetAsDateTime(Dnia(5));
            p.FieldByName(QStringLiteral("DOK_UBEZP_TYP_INSTYTUCJI")).SetAsString(QStringLiteral("N"));
            return dm.KluczPobytu();
        };
        const int kluczA = przygotuj(*dmA, a, kPacjent);
        dmA->PobytyZapisz();
        const int kluczB = przygotuj(*dmB, *b, kDrugi);
        EXPECT_THROW(dmB->PobytyZapisz(), EKvnError) << s.rodzaj;
        EXPECT_EQ(dmB->Pobyty()->State(), KvnDataSetState::Insert);
        b->RollbackTransaction();
        EXPECT_EQ(dmB->Pobyty()->State(), KvnDataSetState::Insert) << s.rodzaj;
        TdmDataBase::SetGlobal(&a);
        a.CommitTransaction();
        TdmDataBase::SetGlobal(b.get());
        b->StartTransaction();
        dmB->PobytyZapisz();
        b->CommitTransaction();
        TdmDataBase::SetGlobal(&a);
        const int numerA = Kolumna(kluczA, s.kolumna).toInt();
        EXPECT_GT(numerA, 0) << s.rodzaj;
        EXPECT_EQ(Kolumna(kluczB, s.kolumna).toInt(), numerA + 1) << s.rodzaj;
    }
    dmB.reset();
    TdmDataBase::SetGlobal(module.get());
}

TEST_F(PobytyTest, TheGuardIsAskedWithTheStaysArgumentsExceptInARegistrationUnit) {
    TdmPobyty dm;
    Straznik straznik;
    dm.objDaneWizyty = &straznik;
    dm.Wizyta = 3;
    const int klucz = Nowy(dm, "I", kIzba, Dnia(6));
    dm.SetKluczPobytu(klucz);
    dm.Pobyty()->Edit();
    dm.PobytyAnuluj();
    ASSERT_EQ(straznik.pytania.size(), 1u);
    EXPECT_EQ(straznik.pytania[0].co, QStringLiteral("edit"));
    EXPECT_EQ(straznik.pytania[0].args,
              (QVariantList{kPacjent, klucz, 3, true, true, 0, false, false, false, QString()}));

    straznik.dostepny = false;
    try {
        dm.Pobyty()->Edit();
        ADD_FAILURE() << "edited a stay held elsewhere";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Dane zablokowane przez : Kowalski Jan"));
    }
    EXPECT_EQ(dm.Pobyty()->State(), KvnDataSetState::Browse);
    straznik.dostepny = true;

    straznik.pytania.clear();
    program->OrgUnitGroup = QStringLiteral("R");
    dm.Pobyty()->Edit();
    dm.PobytyAnuluj();
    dm.PobytyUsun();
    EXPECT_TRUE(straznik.pytania.empty());
    program->OrgUnitGroup.clear();

    const int drugi = Nowy(dm, "I", kIzba, Dnia(6), kDrugi);
    straznik.pytania.clear();
    dm.SetKluczPobytu(drugi);
    dm.PobytyUsun();
    ASSERT_EQ(straznik.pytania.size(), 1u);
    EXPECT_EQ(straznik.pytania[0].args, (QVariantList{kDrugi, drugi, 3, true, false, 0, false, QString()}));
}

TEST_F(PobytyTest, AdmissionRoomStaysCarryOutAndReturnThatDaysPlannedAdmissions) {
    TdmPobyty dm;
    const auto zlecenie = [&](int klucz, const char* typ, const QDateTime& kiedy) {
        Db().Exec(QStringLiteral("INSERT INTO Zlecenia (KLUCZ, PACJENT, TYP, STAN, WYK_ZAKLAD, NA_KIEDY) "
                                 "VALUES (:k, :p, :t, 'D', :z, :n)"),
                  {klucz, kDrugi, QString::fromLatin1(typ), kOddzial, kiedy});
    };
    zlecenie(7001, "J", Dnia(9, 8));
    zlecenie(7002, "J", Dnia(10, 8));
    zlecenie(7003, "C", Dnia(9, 8));
    const auto stan = [&](int klucz) {
        return Db().Select(QStringLiteral("SELECT STAN FROM Zlecenia WHERE KLUCZ = :k"), {klucz}).toString();
    };
    const int klucz = Nowy(dm, "I", kOddzial, Dnia(9, 12), kDrugi);
    EXPECT_EQ(stan(7001), QStringLiteral("W"));
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT WYK_DATA FROM Zlecenia WHERE KLUCZ = 7001")).toDateTime(),
              QDateTime(QDate(2026, 3, 9), QTime(0, 0)));
    EXPECT_EQ(stan(7002), QStringLiteral("D"));
    EXPECT_EQ(stan(7003), QStringLiteral("D"));
    // Orders of another kind are the stay's orders: they keep it from being deleted.
    Db().Exec(QStringLiteral("UPDATE Zlecenia SET PACJENT = 0 WHERE KLUCZ = 7003"));
    dm.SetKluczPobytu(klucz);
    dm.PobytyUsun();
    EXPECT_EQ(stan(7001), QStringLiteral("D"));
    EXPECT_TRUE(Db().Select(QStringLiteral("SELECT WYK_DATA FROM Zlecenia WHERE KLUCZ = 7001")).isNull());
}

TEST_F(PobytyTest, RefusalsAndTheQuestionOfTheDataTest) {
    TdmPobyty dm;
    KvnInteractionScope scope;
    const int rejestracja = Nowy(dm, "A", kPoradnia, Dnia(12, 9));
    EXPECT_EQ(Kolumna(rejestracja, "ZGL_NUMER").toInt(), 1);
    struct Case {
        const char* what;
        std::function<void()> action;
        QString message;
    };
    const auto zapisz = [&](const QString& oczekiwany, const std::function<void()>& akcja) {
        try {
            akcja();
            ADD_FAILURE() << oczekiwany.toStdString();
        } catch (const EKvnError& e) {
            EXPECT_EQ(e.Message(), oczekiwany);
        }
    };
    // A second clinic registration on the same day and unit; another day is accepted.
    zapisz(QStringLiteral("Istnieje już pobyt w przychodni z podanego dnia"),
           [&] { Nowy(dm, "A", kPoradnia, Dnia(12, 15)); });
    EXPECT_EQ(dm.Pobyty()->State(), KvnDataSetState::Insert);
    dm.PobytyAnuluj();
    EXPECT_GT(Nowy(dm, "A", kPoradnia, Dnia(13, 9)), 0);
    // Office visits of the registration keep its day.
    Db().Exec(QStringLiteral("INSERT INTO RuchPrzychodni (POBYT, WIZYTA, PRZ_DATA) VALUES (:p, 1, :d)"),
              {rejestracja, Dnia(12, 9)});
    dm.SetKluczPobytu(rejestracja);
    dm.Pobyty()->Edit();
    dm.Pobyty()->FieldByName(QStringLiteral("ZGL_DATA")).SetAsDateTime(Dnia(14));
    zapisz(QStringLiteral("Zmiana daty nie jest możliwa, są wizyty w gabinetach z inną datą"),
           [&] { dm.PobytyZapisz(); });
    dm.PobytyAnuluj();
    // Orders, then the entries, then the settlement keep a stay.
    Db().Exec(QStringLiteral("INSERT INTO Zlecenia (KLUCZ, POBYT, TYP) VALUES (7101, :p, 'C')"),
              {rejestracja});
    zapisz(QStringLiteral("Występują zlecenia pobytu"), [&] { dm.PobytyUsun(); });
    Db().Exec(QStringLiteral("DELETE FROM Zlecenia WHERE KLUCZ = 7101"));
    Db().Exec(QStringLiteral("INSERT INTO Historia (KLUCZ, POBYT, TYP, RODZAJ) VALUES (7102, :p, 'B', 'B')"),
              {rejestracja});
    Db().Exec(QStringLiteral("INSERT INTO Skl_wyk_prod_med (KLUCZ, POBYT) VALUES (7103, :p)"), {rejestracja});
    zapisz(QStringLiteral("Pacjent został rozliczony finansowo"), [&] { dm.PobytyUsun(); });
    EXPECT_EQ(Kolumna(rejestracja, "KLUCZ").toInt(), rejestracja);
    // Editing a settled stay asks; "no" leaves it unedited.
    scope.Script().AnswerNext(false);
    EXPECT_THROW(dm.Pobyty()->Edit(), EKvnAbort);
    scope.Script().AnswerNext(true);
    dm.Pobyty()->Edit();
    EXPECT_EQ(dm.Pobyty()->State(), KvnDataSetState::Edit);
    dm.PobytyAnuluj();
    ASSERT_EQ(scope.Script().Questions().size(), 2);
    EXPECT_TRUE(
        scope.Script().Questions().at(0).startsWith(QStringLiteral("Pacjent został rozliczony finansowo")));
    // Only the empty examination left: the stay goes, and the examination with it.
    Db().Exec(QStringLiteral("DELETE FROM Skl_wyk_prod_med WHERE KLUCZ = 7103"));
    dm.PobytyUsun();
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Historia WHERE POBYT = :p"), {rejestracja}), 0);
}

TEST_F(PobytyTest, TheListsByState) {
    TdmPobyty dm;
    Db().Exec(QStringLiteral("DELETE FROM Pobyty WHERE ZGL_ZAKLAD IN (:a, :b, :c)"),
              {kIzba, kPoradnia, kOddzial});
    const auto wstaw = [&](int klucz, const char* rodzaj, int zaklad, const QDateTime& data, int pacjent) {
        Db().Exec(QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA, ZGL_ROK) "
                                 "VALUES (:k, :p, :r, :z, :d, 2026)"),
                  {klucz, pacjent, QString::fromLatin1(rodzaj), zaklad, data});
    };
    wstaw(8001, "A", kPoradnia, Dnia(20, 9), kPacjent);
    wstaw(8002, "A", kPoradnia, Dnia(21, 9), kDrugi);
    wstaw(8003, "A", kOddzial, Dnia(20, 9), kDrugi);
    wstaw(8004, "I", kIzba, Dnia(20, 11), kPacjent);
    wstaw(8005, "D", kIzba, Dnia(20, 8), kDrugi);
    wstaw(8006, "O", kIzba, Dnia(20, 9), kPacjent);
    wstaw(8007, "O", kIzba, Dnia(20, 9), kDrugi);
    Db().Exec(QStringLiteral("UPDATE Pobyty SET DOK_UBEZP_TYP_INSTYTUCJI = 'N' WHERE KLUCZ = 8005"));
    // The waiting-list stays' admission orders: one due on the 22nd, one on the 23rd.
    Db().Exec(QStringLiteral("INSERT INTO Zlecenia (KLUCZ, POBYT, WYK_ZAKLAD, STAN, TYP, PODTYP, NA_KIEDY) "
                             "VALUES (8101, 8006, :z, 'D', 'C', 0, :d)"),
              {kIzba, Dnia(22)});
    Db().Exec(QStringLiteral("INSERT INTO Zlecenia (KLUCZ, POBYT, WYK_ZAKLAD, STAN, TYP, PODTYP, NA_KIEDY) "
                             "VALUES (8102, 8007, :z, 'D', 'C', 0, :d)"),
              {kIzba, Dnia(23)});
    struct Case {
        const char* stan;
        std::function<void(TKvnOpenDataObject&)> pola;
        QList<int> klucze; // in the list's order (names by the Polish alphabet, 'Ł' before 'N');
                           // empty: the list is left as it was
    } cases[] = {
        {"POBYTYREJESTRACJI", [](TKvnOpenDataObject&) {}, {8001, 8003, 8002}},
        {"POBYTYREJESTRACJI",
         [](TKvnOpenDataObject& o) {
             o.FieldByName(QStringLiteral("zaklad"))->SetAsInteger(kPoradnia);
             o.FieldByName(QStringLiteral("DataRejestracji"))->SetAsDateTime(Dnia(20, 0));
         },
         {8001}},
        {"PACJENCIWROTNII",
         [](TKvnOpenDataObject& o) {
             o.FieldByName(QStringLiteral("Order"))->SetAsString(QStringLiteral("P.Nazwisko DESC"));
             o.FieldByName(QStringLiteral("ZakresPobytowIzby"))->SetAsInteger(0);
             o.FieldByName(QStringLiteral("zaklad"))->SetAsInteger(kIzba);
             o.FieldByName(QStringLiteral("data_pocz"))->SetAsDateTime(Dnia(20, 15));
             o.FieldByName(QStringLiteral("data_kon"))->SetAsDateTime(Dnia(20, 1));
         },
         {8005, 8006, 8007, 8004}},
        {"POBYTYWROTNII",
         [](TKvnOpenDataObject& o) {
             o.FieldByName(QStringLiteral("TrybWyboruPobytuWIzbie"))->SetAsInteger(2);
         },
         {8006, 8007}},
        {"POBYTYWROTNII",
         [](TKvnOpenDataObject& o) {
             o.FieldByName(QStringLiteral("TrybWyboruPobytuWIzbie"))->SetAsInteger(2);
             o.FieldByName(QStringLiteral("DataRejestracji"))->SetAsDateTime(Dnia(23, 0));
         },
         {8007}},
        {"NIEZNANY", [](TKvnOpenDataObject&) {}, {}},
        {"HISTORIAPACJENTA", [](TKvnOpenDataObject&) {}, {}},
        {"EKSPORTNFZ",
         [](TKvnOpenDataObject& o) {
             o.FieldByName(QStringLiteral("data_pocz"))->SetAsDateTime(Dnia(1));
             o.FieldByName(QStringLiteral("data_kon"))->SetAsDateTime(Dnia(31));
             o.FieldByName(QStringLiteral("InstalacjaNFZ"))->SetAsString(QStringLiteral("1 OR 1=1"));
             o.FieldByName(QStringLiteral("UmowaNFZ"))->SetAsString(QStringLiteral("x;5"));
             o.FieldByName(QStringLiteral("NumerStatusuWizyty"))->SetAsInteger(1);
         },
         {8005}},
    };
    QList<int> poprzednie;
    for (const Case& c : cases) {
        TKvnOpenDataObject o;
        o.SetState(QString::fromLatin1(c.stan));
        c.pola(o);
        dm.WykazPobytowOtworz(o, false);
        QList<int> klucze;
        TKvnClientDataSet& w = *dm.WykazPobytow();
        for (w.First(); !w.Eof(); w.Next())
            klucze << w.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
        EXPECT_EQ(klucze, c.klucze.isEmpty() ? poprzednie : c.klucze) << c.stan;
        poprzednie = klucze;
    }
    // The list's own descriptions.
    TKvnOpenDataObject o;
    o.SetState(QStringLiteral("REJESTRACJAPRZYCHODNI"));
    o.FieldByName(QStringLiteral("pacjent"))->SetAsInteger(kPacjent);
    dm.WykazPobytowOtworz(o, false);
    ASSERT_EQ(dm.WykazPobytow()->RecordCount(), 1);
    EXPECT_EQ(dm.WykazPobytow()->FieldByName(QStringLiteral("NazwImie")).AsString(),
              QStringLiteral("Łukasik Jan"));
    EXPECT_EQ(dm.WykazPobytow()->FieldByName(QStringLiteral("ZakladSzpital")).AsString(),
              QStringLiteral("Jednostka 602"));
}

TEST_F(PobytyTest, EwusAnswerBecomesTheStaysInsuranceDocument) {
    TdmPobyty dm;
    Straznik straznik;
    dm.objDaneWizyty = &straznik;
    straznik.ewus = {QStringLiteral("OSO"), QStringLiteral("E-1"), Dnia(1), QStringLiteral("10"),
                     QStringLiteral("B")};
    dm.SetKluczPobytu(0);
    dm.Pobyty()->FieldByName(QStringLiteral("ZGL_DATA")).SetAsDateTime(Dnia(15, 14));
    dm.DaneZEwusDoPobytu();
    const auto pole = [&](const char* n) {
        return dm.Pobyty()->FieldByName(QString::fromLatin1(n)).AsVariant();
    };
    EXPECT_EQ(pole("DOK_UBEZP_TYP_DOKUM").toString(), QStringLiteral("O"));
    EXPECT_EQ(pole("DOK_UBEZP_OSW_TYP").toString(), QStringLiteral("O"));
    EXPECT_EQ(pole("DOK_UBEZP_OSW_PDST").toString(), QStringLiteral("B"));
    EXPECT_EQ(pole("DOK_UBEZP_NUMER").toString(), QStringLiteral("E-1"));
    EXPECT_EQ(pole("DOK_UBEZP_POCZATEK").toDateTime(), QDateTime(QDate(2026, 3, 15), QTime(0, 0)));
    EXPECT_EQ(pole("DOK_UBEZP_KONIEC").toDateTime(), QDateTime(QDate(2026, 3, 15), QTime(0, 0)));
    dm.PobytyAnuluj();
}

TEST_F(PobytyTest, AHospitalStaysDescriptionAndTheNextStaysPreviousOne) {
    Db().Exec(
        QStringLiteral(
            "INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA) VALUES (9501, :p, 'S', :z, "
            "'2026-01-05 10:00')"),
        {kDrugi, kOddzial});
    Db().Exec(QStringLiteral(
        "INSERT INTO DaneRuchuSzpitalnego (KLUCZ, PACJENT, POBYT, ROK, NUMER, NOWORODEK, PRZ_DATA, WYP_DATA, "
        "STAN, CHOROBAZAS1) VALUES (1, 0, 9501, 2026, 12, 2, '2026-01-05 10:00', '2026-01-10 12:00', "
        "'Z', 'J18')"));
    TdmPobyty dm;
    dm.SetKluczPobytu(9501);
    const auto pole = [&](const char* n) -> KvnField& {
        return dm.Pobyty()->FieldByName(QString::fromLatin1(n));
    };
    EXPECT_EQ(pole("OpisPobytu").AsString(), QStringLiteral("W szpitalu od  2026-01-05  do  2026-01-10"));
    EXPECT_EQ(pole("Ksiega").AsString(), QStringLiteral("12/2026/N2"));
    EXPECT_EQ(pole("NazwImie").AsString(), QStringLiteral("Nowak Ewa"));
    EXPECT_TRUE(pole("PoprzPobyt").IsNull()); // the patient's first hospital stay

    Db().Exec(
        QStringLiteral(
            "INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA) VALUES (9502, :p, 'I', :z, "
            "'2026-01-25 09:00')"),
        {kDrugi, kIzba});
    dm.SetKluczPobytu(9502);
    EXPECT_EQ(pole("OpisPobytu").AsString(), QStringLiteral("W izbie przyjęć : 2026-01-25"));
    EXPECT_EQ(pole("PoprzPobyt").AsInteger(), 9501);
    EXPECT_EQ(pole("PoprzKsiega").AsString(), QStringLiteral("12/2026/N2"));
    EXPECT_EQ(pole("PoprzChZas").AsString(), QStringLiteral("J18"));
    EXPECT_EQ(pole("DniDoPoprz").AsInteger(), 15);
}

// A number stored past the numbering service by another workstation's open transaction clashes
// only when the stay is written: a Polish refusal, nothing saved, the row back in insert with
// what was typed and without the number drawn for it.
TEST_F(PobytyTest, ABookClashIsRefusedAndTheRowStaysInInsert) {
    auto b = std::make_unique<TdmDataBase>();
    ASSERT_TRUE(LoginSysdba(*b, Db()).ok);
    b->StartTransaction();
    auto query = b->NewQuery();
    b->QuickExecSQL(
        *query,
        {QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, ZGL_ROK, ZGL_ZAKLAD, ZGL_NUMER) "
                        "VALUES (9601, :p, 'D', 2027, :z, 1)")},
        {kDrugi, kOddzial});
    TdmPobyty dm;
    try {
        Nowy(dm, "D", kOddzial, QDateTime(QDate(2027, 2, 1), QTime(9, 0)), kPacjent,
             [](TKvnClientDataSet& p) {
                 p.FieldByName(QStringLiteral("UWAGI")).SetAsString(QStringLiteral("wpisane"));
             });
        ADD_FAILURE() << "stored a number held by another workstation";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Istnieje pozycja księgi o podanym numerze"));
    }
    b->RollbackTransaction();
    TKvnClientDataSet& p = *dm.Pobyty();
    EXPECT_EQ(p.State(), KvnDataSetState::Insert);
    EXPECT_EQ(p.FieldByName(QStringLiteral("UWAGI")).AsString(), QStringLiteral("wpisane"));
    EXPECT_TRUE(p.FieldByName(QStringLiteral("ZGL_NUMER")).IsNull());
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Pobyty WHERE KLUCZ = :k"), {dm.KluczPobytu()}),
              0);
    // Once the other workstation gave up, the same row is saved.
    dm.PobytyZapisz();
    EXPECT_EQ(Kolumna(dm.KluczPobytu(), "ZGL_NUMER").toInt(), 1);
}

} // namespace
