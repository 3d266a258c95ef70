#include "clinic/dmRuchPrzychodni.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "platform/core/KvnError.h"
#include "testsupport/db/SessionTestBed.h"

#include <gtest/gtest.h>

// Saving and deleting clinic visits through the visits module, with no owner object.
namespace {

constexpr int kPoradnia = 8701;
constexpr int kDrugaPoradnia = 8702;
constexpr int kPacjent = 8711;
constexpr int kDrugiPacjent = 8712;
constexpr int kTrzeciPacjent = 8713;
constexpr int kPobyt = 8721;
constexpr int kPobytSzpitalny = 8722;
constexpr int kLekarz = 8731;
constexpr int kIdNfz = 870000;

class WizytaZapisTest : public SysdbaSessionTest {
protected:
    WizytaZapisTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        for (int zaklad : {kPoradnia, kDrugaPoradnia})
            database->Exec(
                QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, 'Poradnia', 'P')"),
                {zaklad});
        database->Exec(QStringLiteral("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE) VALUES (:k, 'Kos', 'Adam')"),
                       {kLekarz});
        for (int pacjent : {kPacjent, kDrugiPacjent, kTrzeciPacjent})
            database->Exec(
                QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (:k, 'Rak', 'Ola')"),
                {pacjent});
        database->Exec(QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ) VALUES (:k, :p, 'A')"),
                       {kPobyt, kPacjent});
        database->Exec(QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, SKR_NUMERZGL) "
                                      "VALUES (:k, :p, 'S', 'ZG-SZPITAL')"),
                       {kPobytSzpitalny, kDrugiPacjent});
    }

    // A visit of the stay; the NFZ identifier is kIdNfz + id, the visit number id.
    void Wizyta(int id, int zaklad, const char* data, int numer, QVariant numerNfz, const char* platnik,
                int pacjent = kPacjent) {
        Db().Exec(
            QStringLiteral("INSERT INTO RuchPrzychodni (ID_NFZ, PACJENT, POBYT, ZAKLAD, WIZYTA, ROK, NUMER, "
                           "NUMER_NFZ, PRZ_DATA, DOK_UBEZP_TYP_INSTYTUCJI) "
                           "VALUES (:id, :pc, :pb, :z, :w, 2026, :n, :nfz, :d, :pl)"),
            {kIdNfz + id, pacjent, kPobyt, zaklad, id, numer > 0 ? QVariant(numer) : QVariant(), numerNfz,
             QString::fromLatin1(data), QString::fromLatin1(platnik)});
    }

    // A column's value as text, "NULL" for none.
    QString Wartosc(int id, const char* kolumna) {
        const QVariant v = Kolumna(id, kolumna);
        return v.isNull() ? QStringLiteral("NULL") : v.toString().trimmed();
    }

    QVariant Kolumna(int id, const char* kolumna) {
        return Db().Select(QStringLiteral("SELECT %1 FROM RuchPrzychodni WHERE ID_NFZ = :id")
                               .arg(QString::fromLatin1(kolumna)),
                           {kIdNfz + id});
    }

    void Otworz(TdmRuchPrzychodni& dm, int id) {
        dm.RuchPrzychodniOtworz(kIdNfz + id);
        ASSERT_TRUE(MaWiersz(*dm.RuchPrzychodni()));
        dm.RuchPrzychodni()->Edit();
    }

    KvnField& Pole(TdmRuchPrzychodni& dm, const char* name) {
        return dm.RuchPrzychodni()->FieldByName(QString::fromLatin1(name));
    }

    KvnInteractionScope interaction;
};

TEST_F(WizytaZapisTest, AnNfzVisitKeepsAFreeNumberTakesTheNextForATakenOneAndLosesItForAnotherPayer) {
    Wizyta(1, kPoradnia, "2026-04-01 09:00", 1, 4, "N");
    Wizyta(2, kPoradnia, "2026-04-02 09:00", 2, 9, "N");
    Wizyta(3, kPoradnia, "2026-04-03 09:00", 3, QVariant(), "N");
    // Another unit's numbers are a series of their own.
    Wizyta(4, kDrugaPoradnia, "2026-04-03 10:00", 1, 20, "N");
    const struct {
        const char* what;
        int id;
        QVariant wpisany;
        const char* platnik;
        bool import;
        const char* numer;
    } cases[] = {
        {"a number nobody else has is kept", 3, 7, "N", false, "7"},
        {"a number another visit has becomes the highest of the others + 1", 3, 4, "N", false, "10"},
        {"no number gets the next one", 1, QVariant(), "N", false, "11"},
        {"another payer loses the number", 3, 10, "P", false, "NULL"},
        {"an imported visit is not numbered", 3, QVariant(), "N", true, "NULL"},
    };
    for (const auto& c : cases) {
        TdmRuchPrzychodni dm;
        dm.ImportZZewnatrz = c.import;
        Otworz(dm, c.id);
        if (c.wpisany.isNull())
            Pole(dm, "NUMER_NFZ").Clear();
        else
            Pole(dm, "NUMER_NFZ").SetAsInteger(c.wpisany.toInt());
        Pole(dm, "DOK_UBEZP_TYP_INSTYTUCJI").SetAsString(QString::fromLatin1(c.platnik));
        dm.RuchPrzychodniZapisz();
        EXPECT_EQ(Wartosc(c.id, "NUMER_NFZ"), QString::fromLatin1(c.numer)) << c.what;
    }
    EXPECT_EQ(Wartosc(4, "NUMER_NFZ"), u"20");
}

TEST_F(WizytaZapisTest, BasisDTakesTheNotificationNumberOfTheLatestOtherDVisitElseOfTheLatestHospitalStay) {
    Wizyta(11, kPoradnia, "2026-05-01 09:00", 0, QVariant(), "N");
    Wizyta(12, kPoradnia, "2026-05-02 09:00", 0, QVariant(), "N");
    Wizyta(13, kPoradnia, "2026-05-03 09:00", 0, QVariant(), "N");
    Wizyta(14, kPoradnia, "2026-05-03 09:00", 0, QVariant(), "N", kDrugiPacjent);
    Db().Exec(
        QStringLiteral("UPDATE RuchPrzychodni SET PODSTAWA = 'D', SKR_NUMERZGL = :n WHERE ID_NFZ = :id"),
        {QStringLiteral("ZG-STARY"), kIdNfz + 11});
    Db().Exec(
        QStringLiteral("UPDATE RuchPrzychodni SET PODSTAWA = 'D', SKR_NUMERZGL = :n WHERE ID_NFZ = :id"),
        {QStringLiteral("ZG-NOWY"), kIdNfz + 12});
    for (auto [id, numer] : {std::pair{13, "ZG-NOWY"}, std::pair{14, "ZG-SZPITAL"}}) {
        TdmRuchPrzychodni dm;
        Otworz(dm, id);
        Pole(dm, "PODSTAWA").SetAsString(QStringLiteral("D"));
        dm.RuchPrzychodniZapisz();
        EXPECT_EQ(Kolumna(id, "SKR_NUMERZGL").toString().trimmed(), QString::fromLatin1(numer)) << id;
    }
}

TEST_F(WizytaZapisTest, ASettledVisitAsksBeforeAnEditAndCannotBeDeleted) {
    Wizyta(21, kPoradnia, "2026-06-01 09:00", 0, QVariant(), "P");
    Db().Exec(QStringLiteral(
                  "INSERT INTO Skl_wyk_prod_med (KLUCZ, POBYT, ZAKLAD, WIZYTA) VALUES (8791, :p, :z, 21)"),
              {kPobyt, kPoradnia});
    TdmRuchPrzychodni dm;
    dm.RuchPrzychodniOtworz(kIdNfz + 21);
    interaction.Script().AnswerNext(false);
    EXPECT_THROW(dm.RuchPrzychodni()->Edit(), EKvnAbort);
    EXPECT_EQ(interaction.Script().Questions(),
              QStringList{QStringLiteral("Pacjent został rozliczony finansowo\n\rCzy kontynuować pracę ?")});
    EXPECT_FALSE(Edytowany(*dm.RuchPrzychodni()));
    try {
        dm.RuchPrzychodniUsun();
        ADD_FAILURE() << "a settled visit was deleted";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), u"Pacjent został rozliczony finansowo");
    }
    EXPECT_EQ(Kolumna(21, "WIZYTA"), 21);
    Db().Exec(QStringLiteral("DELETE FROM Skl_wyk_prod_med WHERE KLUCZ = 8791"));
}

TEST_F(WizytaZapisTest, ADeletedVisitTakesItsEntitlementsReturnsItsOrderAndFreesItsCardOrNothingWhenItFails) {
    // The database refuses to delete one visit once the module's own steps have run.
    Db().Exec(QStringLiteral("CREATE TRIGGER RUCHPRZYCHODNI_ODMOWA FOR RUCHPRZYCHODNI BEFORE DELETE AS "
                             "DECLARE x INTEGER; BEGIN IF (OLD.ID_NFZ = %1) THEN x = 1 / 0; END")
                  .arg(kIdNfz + 33));
    const struct {
        const char* what;
        int id;
        bool usunieta;
    } cases[] = {
        {"without an examination entry", 31, true},
        {"with the order it executed", 32, true},
        {"refused by the database", 33, false},
    };
    for (const auto& c : cases) {
        const int zlecenie = 8740 + c.id;
        Wizyta(c.id, kPoradnia, "2026-07-01 09:00", 0, QVariant(), "P");
        Db().Exec(QStringLiteral("UPDATE RuchPrzychodni SET ZLECENIE = :z WHERE ID_NFZ = :id"),
                  {c.id == 31 ? QVariant() : QVariant(zlecenie), kIdNfz + c.id});
        Db().Exec(QStringLiteral("INSERT INTO Zlecenia (KLUCZ, PACJENT, STAN, WYK_OSOBA, WYK_DATA) "
                                 "VALUES (:k, :p, 'W', :o, '2026-07-01 09:00')"),
                  {zlecenie, kPacjent, kLekarz});
        Db().Exec(QStringLiteral("INSERT INTO Skladniki_KartyPac (KLUCZ, KARTA, ZLECENIE, WYKONANIE) "
                                 "VALUES (:k, 8750, :z, :w)"),
                  {zlecenie, zlecenie, QString::number(kIdNfz + c.id)});
        Db().Exec(QStringLiteral("INSERT INTO Uprawnienia (KLUCZ, POBYT, WIZYTA, LP) VALUES (:k, :p, :w, 1)"),
                  {zlecenie, kPobyt, c.id});
        TdmRuchPrzychodni dm;
        dm.RuchPrzychodniOtworz(kIdNfz + c.id);
        if (c.usunieta) {
            dm.RuchPrzychodniUsun();
            EXPECT_FALSE(dm.RuchPrzychodni()->Active()) << c.what;
        } else {
            EXPECT_THROW(dm.RuchPrzychodniUsun(), EKvnError) << c.what;
            EXPECT_TRUE(MaWiersz(*dm.RuchPrzychodni())) << c.what;
        }
        EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM RuchPrzychodni WHERE ID_NFZ = :id"),
                             {kIdNfz + c.id}),
                  c.usunieta ? 0 : 1)
            << c.what;
        EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Uprawnienia WHERE KLUCZ = :k"), {zlecenie}),
                  c.usunieta ? 0 : 1)
            << c.what;
        // The order of the first visit was never its own: it stays executed.
        const bool zwrocone = c.usunieta && c.id != 31;
        EXPECT_EQ(
            Db().Select(QStringLiteral("SELECT STAN FROM Zlecenia WHERE KLUCZ = :k"), {zlecenie}).toString(),
            zwrocone ? u"D" : u"W")
            << c.what;
        EXPECT_EQ(Db().Select(QStringLiteral("SELECT WYK_OSOBA FROM Zlecenia WHERE KLUCZ = :k"), {zlecenie})
                      .isNull(),
                  zwrocone)
            << c.what;
        EXPECT_EQ(Db().Select(QStringLiteral("SELECT WYKONANIE FROM Skladniki_KartyPac WHERE KLUCZ = :k"),
                              {zlecenie})
                      .isNull(),
                  zwrocone)
            << c.what;
    }
    Db().Exec(QStringLiteral("DROP TRIGGER RUCHPRZYCHODNI_ODMOWA"));
    Db().Exec(QStringLiteral("DELETE FROM RuchPrzychodni WHERE ID_NFZ = :id"), {kIdNfz + 33});
}

TEST_F(WizytaZapisTest, ThePreviousVisitSummaryComesFromTheLatestEarlierVisitOfTheUnitAndPerson) {
    Wizyta(41, kPoradnia, "2026-08-01 09:00", 0, QVariant(), "P", kTrzeciPacjent);
    Wizyta(42, kPoradnia, "2026-08-05 09:00", 0, QVariant(), "P", kTrzeciPacjent);
    Wizyta(43, kPoradnia, "2026-08-09 09:00", 0, QVariant(), "P", kTrzeciPacjent);
    Db().Exec(QStringLiteral("UPDATE RuchPrzychodni SET CHOROBAZAS1 = 'J20', ORPHANET = 'ORPHA1', DANE = :d "
                             "WHERE ID_NFZ = :id"),
              {QStringLiteral("[Inne.Zalecenia]\nDużo pić\n"), kIdNfz + 41});
    // Visit 42 was made by a doctor; 41 and 43 by nobody named.
    Db().Exec(QStringLiteral("UPDATE RuchPrzychodni SET PRZ_OSOBA = :o WHERE ID_NFZ = :id"),
              {kLekarz, kIdNfz + 42});
    const auto podsumowanie = [this](int id, bool tejOsoby) {
        TdmRuchPrzychodni dm;
        dm.PoprzRuchPrzychMemoOsobaBiezaca = tejOsoby;
        dm.RuchPrzychodniOtworz(kIdNfz + id);
        dm.PobierzDanePoprzedniejWizyty();
        const KvnDataSet& p = *dm.PoprzRuchPrzychMemo();
        return std::pair{p.FieldByName(QStringLiteral("PoprzWizyta")).AsString(),
                         p.FieldByName(QStringLiteral("Zalecenia")).AsString().trimmed()};
    };
    EXPECT_EQ(podsumowanie(43, false).first, u"Poprzednio 05-08-2026, Kos Adam ");
    const auto [tekst, zalecenia] = podsumowanie(43, true);
    EXPECT_TRUE(tekst.startsWith(u"Poprzednio 01-08-2026, ")) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(u", rozp.: J20")) << tekst.toStdString();
    EXPECT_EQ(zalecenia, u"Dużo pić");
    EXPECT_EQ(podsumowanie(41, true).first, u"Brak danych o poprzedniej wizycie");

    // A new visit is given its summary once it is saved.
    TdmRuchPrzychodni dm;
    dm.RuchPrzychodniOtworz(-1);
    TKvnClientDataSet& ruch = *dm.RuchPrzychodni();
    ruch.Append();
    for (auto [pole, wartosc] : {std::pair{"PACJENT", kTrzeciPacjent}, std::pair{"POBYT", kPobyt},
                                 std::pair{"ZAKLAD", kPoradnia}, std::pair{"WIZYTA", 44}})
        ruch.FieldByName(QString::fromLatin1(pole)).SetAsInteger(wartosc);
    ruch.FieldByName(QStringLiteral("PRZ_DATA")).SetAsDateTime(QDateTime(QDate(2026, 8, 2), QTime(9, 0)));
    dm.RuchPrzychodniZapisz();
    ASSERT_TRUE(MaWiersz(*dm.PoprzRuchPrzychMemo()));
    EXPECT_TRUE(dm.PoprzRuchPrzychMemo()
                    ->FieldByName(QStringLiteral("PoprzWizyta"))
                    .AsString()
                    .startsWith(u"Poprzednio 01-08-2026"));
    dm.RuchPrzychodniWyczysc();
    EXPECT_FALSE(dm.PoprzRuchPrzychMemo()->Active());
}

TEST_F(WizytaZapisTest, ThePreviousInsuranceIsTheLatestDocumentOfTheYearOtherThanAnEwusAnswer) {
    Wizyta(51, kDrugaPoradnia, "2026-09-01 09:00", 0, QVariant(), "N", kDrugiPacjent);
    TdmRuchPrzychodni dm;
    Otworz(dm, 51);
    try {
        dm.PobierzPoprzednieUbezpieczenie();
        ADD_FAILURE() << "an insurance document came from nowhere";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), u"Brak danych o ubezpieczeniu");
    }
    const QDate dzis = QDate::currentDate();
    Wizyta(52, kDrugaPoradnia, "2026-01-01 09:00", 0, QVariant(), "N", kDrugiPacjent);
    Wizyta(53, kDrugaPoradnia, "2026-01-01 09:00", 0, QVariant(), "N", kDrugiPacjent);
    Db().Exec(QStringLiteral("UPDATE RuchPrzychodni SET PRZ_DATA = :d, DOK_UBEZP_TYP_DOKUM = 'K', "
                             "DOK_UBEZP_NUMER = 'KARTA-1' WHERE ID_NFZ = :id"),
              {QDateTime(dzis.addDays(-30), QTime(8, 0)), kIdNfz + 52});
    Db().Exec(QStringLiteral("UPDATE RuchPrzychodni SET PRZ_DATA = :d, DOK_UBEZP_TYP_DOKUM = 'W', "
                             "DOK_UBEZP_NUMER = 'EWUS' WHERE ID_NFZ = :id"),
              {QDateTime(dzis.addDays(-2), QTime(8, 0)), kIdNfz + 53});
    dm.PobierzPoprzednieUbezpieczenie();
    EXPECT_EQ(Pole(dm, "DOK_UBEZP_NUMER").AsString().trimmed(), u"KARTA-1");
    EXPECT_EQ(Pole(dm, "DOK_UBEZP_POCZATEK").AsDateTime(), QDateTime(QDate(2026, 9, 1), QTime(0, 0)));
    dm.RuchPrzychodniAnuluj();
}

// The visit's own save runs the referral test: a referring doctor of type 12 with a licence number
// that fails the check stops it, one of type 31 is not tested.
TEST_F(WizytaZapisTest, AReferringDoctorWithABadLicenceStopsTheSave) {
    Wizyta(61, kDrugaPoradnia, "2026-10-01 09:00", 0, QVariant(), "P");
    for (auto [typ, zapisana] : {std::pair{"12", false}, std::pair{"31", true}}) {
        TdmRuchPrzychodni dm;
        Otworz(dm, 61);
        Pole(dm, "SKR_LEK_TP").SetAsString(QString::fromLatin1(typ));
        Pole(dm, "SKR_LEK_NR").SetAsString(QStringLiteral("4123456"));
        if (zapisana)
            dm.RuchPrzychodniZapisz();
        else
            EXPECT_THROW(dm.RuchPrzychodniZapisz(), EKvnError) << typ;
        EXPECT_EQ(Wartosc(61, "SKR_LEK_TP"), zapisana ? QString::fromLatin1(typ) : QStringLiteral("NULL"))
            << typ;
    }
}

} // namespace
