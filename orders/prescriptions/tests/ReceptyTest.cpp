#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "orders/prescriptions/dRecepty.h"
#include "orders/prescriptions/dReceptyUnit.h"
#include "platform/core/KvnError.h"
#include "registers/visit/oDaneWizyty.h"
#include "testsupport/QtPrinters.h"
#include "testsupport/db/SessionTestBed.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int kLekarz = 501;

class ReceptyTest : public SysdbaSessionTest {
protected:
    ReceptyTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        program->UserKey = 7;
        program->ProgramId = QStringLiteral("ODDZIAL");
        program->ConnectionTime = QDateTime::currentDateTime();
        program->Variables.ReadFromString(QStringLiteral("[Domyslne]\r\nKCh=05\r\n[Firma]\r\nKlucz=0\r\n"),
                                          aplmClear);
        for (const char* sql : {"DELETE FROM NumeryRecept", "DELETE FROM NaglowekRecepty",
                                "DELETE FROM Recepty", "DELETE FROM Slad", "DELETE FROM ODPOWIEDZI_EWUS"})
            Db().Exec(QString::fromLatin1(sql));
        m_obj = std::make_unique<TobjDaneWizyty>();
        m_dm = std::make_unique<TdmRecepty>();
        m_dm->FobjDaneWizyty = m_obj.get();
        m_dm->FLekarz = kLekarz;
    }

    void TearDown() override {
        m_dm.reset();
        m_obj.reset();
        SysdbaSessionTest::TearDown();
    }

    void Pula(int lp, const char* data, QVariant zaklad, double start, double koniec, double wolny,
              const char* poczatek = "02", const char* typ = "8") {
        Db().Exec(
            QStringLiteral("INSERT INTO NumeryRecept (LP, KASACHORYCH, LEKARZ, ZAKLAD, NR_START, NR_END, "
                           "NR_WOLNY, DATA, TYPRECEPTY, POCZATEK) VALUES (?, '05', ?, ?, ?, ?, ?, ?, ?, ?)"),
            {lp, kLekarz, zaklad, start, koniec, wolny, QString::fromLatin1(data), QString::fromLatin1(typ),
             QString::fromLatin1(poczatek)});
    }

    double Wolny(int lp) {
        return Db().Select(QStringLiteral("SELECT NR_WOLNY FROM NumeryRecept WHERE LP = ?"), {lp}).toDouble();
    }

    // A new header of patient 1 in unit 12, saved.
    void Naglowek(const QString& typ = QStringLiteral("8")) {
        TKvnOpenDataObject o;
        o.FieldByName(QStringLiteral("pacjent"))->SetAsInteger(1);
        o.FieldByName(QStringLiteral("zaklad"))->SetAsInteger(12);
        o.FieldByName(QStringLiteral("DataPrzyjecia"))
            ->SetAsDateTime(QDateTime(QDate(2025, 3, 1), QTime(0, 0)));
        dm().NaglowekAppend(o, nullptr, nullptr, typ);
        dm().NaglowekZapisz();
    }

    std::unique_ptr<TobjDaneWizyty> m_obj;
    std::unique_ptr<TdmRecepty> m_dm;
    TobjDaneWizyty& obj() { return *m_obj; }
    TdmRecepty& dm() { return *m_dm; }
};

TEST_F(ReceptyTest, UnitPoolBeatsOlderPoolWithoutUnit) {
    Pula(1, "2020-01-01", QVariant(), 100, 199, 100);
    Pula(2, "2024-01-01", 12, 500, 599, 500);
    KvnInteractionScope scope;
    obj().SetZaklad(12);
    EXPECT_EQ(dm().NumerRecepty(kLekarz, {}, QStringLiteral("8")), 500);
    obj().SetZaklad(13);
    EXPECT_EQ(dm().NumerRecepty(kLekarz, {}, QStringLiteral("8")), 100);
    EXPECT_EQ(Wolny(1), 101);
    EXPECT_EQ(Wolny(2), 501);
    // A psychotropic prescription takes only the pools of its own type.
    EXPECT_EQ(dm().NumerRecepty(kLekarz, {}, QStringLiteral("9")), 0);
}

TEST_F(ReceptyTest, NumbersLeftAreToldAndWrittenToTheTrail) {
    const struct {
        double wolny;
        const char* komunikat;
    } przypadki[] = {
        {190, "W bieżącej puli numerów recept zostało 10 numerów"},
        {189, nullptr},
        {150, "W bieżącej puli numerów recept zostało 50 numerów"},
        {200, "Bieżąca pula numerów recept została wyczerpana"},
    };
    for (const auto& p : przypadki) {
        Db().Exec(QStringLiteral("DELETE FROM NumeryRecept"));
        Db().Exec(QStringLiteral("DELETE FROM Slad"));
        Pula(1, "2024-01-01", QVariant(), 100, 200, p.wolny);
        KvnInteractionScope scope;
        EXPECT_EQ(dm().NumerRecepty(kLekarz, {}, QStringLiteral("8")), p.wolny);
        const QStringList oczekiwane =
            p.komunikat ? QStringList{QString::fromUtf8(p.komunikat)} : QStringList{};
        EXPECT_EQ(scope.Script().Messages(), oczekiwane) << p.wolny;
        EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Slad WHERE TYP = 'U' AND KOD = 'P' AND "
                                            "OSOBYKLUCZ = 7 AND PROGRAMUID = 'ODDZIAL'")),
                  p.komunikat ? 1 : 0);
        if (p.komunikat) {
            EXPECT_EQ(Db().Select(QStringLiteral("SELECT INFO FROM Slad")).toString(),
                      QString::fromUtf8(p.komunikat));
        }
    }
}

TEST_F(ReceptyTest, AfterTheLastNumberAHeaderGetsNone) {
    Pula(1, "2024-01-01", QVariant(), 100, 100, 100);
    KvnInteractionScope scope;
    EXPECT_EQ(dm().NumerRecepty(kLekarz, {}, QStringLiteral("8")), 100);
    EXPECT_EQ(dm().NumerRecepty(kLekarz, {}, QStringLiteral("8")), 0);
    Naglowek();
    try {
        dm().PobierzNumerRecepty();
        ADD_FAILURE() << "a number without a pool";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Brak numeru recepty w puli"));
    }
    EXPECT_EQ(dm().NaglowekRecepty()->State(), KvnDataSetState::Browse);
    EXPECT_TRUE(dm().NaglowekRecepty()->FieldByName(QStringLiteral("NUMER")).IsNull());
}

TEST_F(ReceptyTest, NumberTextHasPrefixBranchSixteenDigitsTypeAndCheckDigit) {
    const struct {
        const char* poczatek;
        const char* typ;
        const char* numer;
    } przypadki[] = {
        {"02", "8", "0205000000000000100189"},
        {"1", "9", "0105000000000000100197"},
    };
    for (const auto& p : przypadki) {
        Db().Exec(QStringLiteral("DELETE FROM NumeryRecept"));
        Pula(1, "2024-01-01", QVariant(), 1000, 1999, 1001, p.poczatek, p.typ);
        Naglowek(QString::fromLatin1(p.typ));
        KvnInteractionScope scope;
        dm().PobierzNumerRecepty();
        const int klucz = dm().NaglowekRecepty()->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
        EXPECT_EQ(Db().Select(QStringLiteral("SELECT NUMER FROM NaglowekRecepty WHERE KLUCZ = ?"), {klucz})
                      .toString(),
                  QString::fromLatin1(p.numer));
        EXPECT_EQ(Db().Select(QStringLiteral("SELECT NR_NFZ FROM NaglowekRecepty WHERE KLUCZ = ?"), {klucz})
                      .toDouble(),
                  1001);
    }
}

TEST_F(ReceptyTest, OnlyTheNewestNumberGoesBackToItsPool) {
    Pula(1, "2024-01-01", QVariant(), 100, 199, 100);
    KvnInteractionScope scope;
    Naglowek();
    dm().PobierzNumerRecepty();
    const int starszy = dm().NaglowekRecepty()->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    Naglowek();
    dm().PobierzNumerRecepty();
    const int nowszy = dm().NaglowekRecepty()->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    EXPECT_EQ(Wolny(1), 102);
    dm().ReceptyPacjentaOtworz(starszy);
    dm().NaglowekUsun();
    EXPECT_EQ(Wolny(1), 102);
    dm().ReceptyPacjentaOtworz(nowszy);
    dm().NaglowekUsun();
    EXPECT_EQ(Wolny(1), 101);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM NaglowekRecepty")), 0);

    // Taking the number off the newest header returns it as well, and an empty number is none.
    Naglowek();
    dm().PobierzNumerRecepty();
    EXPECT_EQ(Wolny(1), 102);
    dm().UsunNumerRecepty();
    EXPECT_EQ(Wolny(1), 101);
    EXPECT_EQ(Db().Count(QStringLiteral(
                  "SELECT COUNT(*) FROM NaglowekRecepty WHERE NUMER IS NULL AND NR_NFZ IS NULL")),
              1);
}

TEST_F(ReceptyTest, APrintedNumberIsStoredOnce) {
    Db().Exec(
        QStringLiteral("INSERT INTO NaglowekRecepty (KLUCZ, PACJENT, LP, NUMER) VALUES (1, 1, 1, 'A1')"));
    EXPECT_ANY_THROW(Db().Exec(
        QStringLiteral("INSERT INTO NaglowekRecepty (KLUCZ, PACJENT, LP, NUMER) VALUES (2, 1, 2, 'A1')")));
    Db().Exec(QStringLiteral("INSERT INTO NaglowekRecepty (KLUCZ, PACJENT, LP, NUMER) VALUES (3, 1, 3, '')"));
    Db().Exec(
        QStringLiteral("INSERT INTO NaglowekRecepty (KLUCZ, PACJENT, LP, NUMER) VALUES (4, 1, 4, ' ')"));
    Db().Exec(QStringLiteral("INSERT INTO NaglowekRecepty (KLUCZ, PACJENT, LP) VALUES (5, 1, 5)"));
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM NaglowekRecepty")), 4);
}

TEST_F(ReceptyTest, PositionsAreRefusedWithTheirTexts) {
    Db().Exec(QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, PLEC) VALUES (1, 'Nowak', 'M')"));
    Naglowek();
    for (int i = 1; i <= 5; ++i) {
        dm().ReceptyAppend();
        dm().Recepty()
            ->FieldByName(QStringLiteral("NAZWAIOPIS"))
            .SetAsString(QStringLiteral("Lek %1").arg(i));
        dm().ReceptyZapisz();
    }
    try {
        dm().ReceptyAppend();
        ADD_FAILURE() << "a sixth position";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Recepta może mieć maksymalnie 5 pozycji"));
    }
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT MAX(POZYCJA) FROM Recepty")), 5);

    // Full price on a header of a patient with no branch; each case changes one column of a
    // position that otherwise saves.
    Db().Exec(QStringLiteral("DELETE FROM Recepty"));
    dm().NaglowekRecepty()->Edit();
    dm().NaglowekRecepty()->FieldByName(QStringLiteral("KASACHORYCH")).SetAsString(QStringLiteral("X"));
    dm().NaglowekZapisz();
    const struct {
        const char* pole;
        const char* wartosc;
        const char* komunikat;
    } przypadki[] = {
        {"NAZWAIOPIS", "", "Brak danych dla pozycji recepty"},
        {"ODPLATNOSC", "50%", "Występują zniżki dla recepty pełnopłatnej"},
        {"SENIOR", "S", "Występują zniżki dla recepty pełnopłatnej"},
        {"ILOSC", "0", "Brak ilości lub podana wartość nie jest liczbą"},
        {"ILOSC", "abc", "Brak ilości lub podana wartość nie jest liczbą"},
        {"ILOSC", "", "Brak ilości lub podana wartość nie jest liczbą"},
        {"CIAZA", "C", "Pacjent nie jest kobietą, uprawnienie dla ciąży nie przysługuje"},
    };
    for (const auto& p : przypadki) {
        dm().ReceptyAppend();
        KvnDataSet& r = *dm().Recepty();
        r.FieldByName(QStringLiteral("NAZWAIOPIS")).SetAsString(QStringLiteral("Lek"));
        r.FieldByName(QString::fromLatin1(p.pole)).SetAsString(QString::fromUtf8(p.wartosc));
        try {
            dm().ReceptyZapisz();
            ADD_FAILURE() << p.pole << "=" << p.wartosc;
        } catch (const EKvnError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(p.komunikat)) << p.pole << "=" << p.wartosc;
        }
        EXPECT_EQ(r.State(), KvnDataSetState::Insert);
        dm().ReceptyAnuluj();
    }

    // Senior and pregnancy together, for a woman on a reimbursed prescription.
    Db().Exec(QStringLiteral("UPDATE Pacjenci SET PLEC = 'K' WHERE KLUCZ = 1"));
    dm().NaglowekRecepty()->Edit();
    dm().NaglowekRecepty()->FieldByName(QStringLiteral("KASACHORYCH")).SetAsString(QStringLiteral("05"));
    dm().NaglowekZapisz();
    dm().ReceptyAppend();
    dm().Recepty()->FieldByName(QStringLiteral("NAZWAIOPIS")).SetAsString(QStringLiteral("Lek"));
    dm().Recepty()->FieldByName(QStringLiteral("CIAZA")).SetAsString(QStringLiteral("C"));
    dm().Recepty()->FieldByName(QStringLiteral("SENIOR")).SetAsString(QStringLiteral("S"));
    try {
        dm().ReceptyZapisz();
        ADD_FAILURE() << "senior with pregnancy";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Jednoczesne uprawnienie senioralne i dla ciąży"));
    }
    dm().Recepty()->FieldByName(QStringLiteral("SENIOR")).Clear();
    dm().ReceptyZapisz();
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Recepty WHERE CIAZA = 'C'")), 1);
}

TEST_F(ReceptyTest, PsychotropicContentOfASeededPackage) {
    Db().Exec(QStringLiteral("DELETE FROM PHI_ActiveComposition"));
    Db().Exec(QStringLiteral("DELETE FROM PHI_Subst"));
    Db().Exec(
        QStringLiteral("INSERT INTO PHI_Subst (SUBSTID, SUBSTNAME, STATUS) VALUES (7, 'Morfina', 'active')"));
    Db().Exec(QStringLiteral(
        "INSERT INTO PHI_ActiveComposition (PACKAGEID, SUBSTID, ACTIVESUBSTANCEGROUPID, "
        "AMOUNTPERITEM, UNITCODE, ITEMSPERPACK, ITEMNAME) VALUES ('P1', 7, 3, '10', 'MG', '60', "
        "'tabl.')"));
    Naglowek(QStringLiteral("9"));
    dm().ReceptyAppend();
    KvnDataSet& r = *dm().Recepty();
    r.FieldByName(QStringLiteral("TYPKODU")).SetAsString(QStringLiteral("PHI"));
    r.FieldByName(QStringLiteral("KOD")).SetAsString(QStringLiteral("P1"));
    r.FieldByName(QStringLiteral("ILOSC")).SetAsString(QStringLiteral("2,5"));
    EXPECT_EQ(Tekst(r, "OPIS_PSYCHO").toStdString(),
              "2.5 Opk * 60 tabl. * 10 mg = 1500 mg Morfina (jeden tysiąc pięćset mg 00/100)");
    EXPECT_EQ(r.FieldByName(QStringLiteral("SUBST_CZ_ILOSC")).AsFloat(), 1500);
    EXPECT_EQ(Tekst(r, "SUBST_CZ_JEDN"), QStringLiteral("mg"));
    EXPECT_EQ(Tekst(r, "NAZWA_PSYCHO"), QStringLiteral("Morfina"));
    // Another package without a controlled substance clears the description.
    r.FieldByName(QStringLiteral("KOD")).SetAsString(QStringLiteral("P2"));
    r.FieldByName(QStringLiteral("ILOSC")).SetAsString(QStringLiteral("1"));
    EXPECT_TRUE(r.FieldByName(QStringLiteral("OPIS_PSYCHO")).IsNull());
    EXPECT_TRUE(r.FieldByName(QStringLiteral("SUBST_CZ_ILOSC")).IsNull());
}

// --- Calculated columns -------------------------------------------------------------------------

TEST(ReceptyKody, IssuerAndDoctorCodes) {
    const QDateTime dzien(QDate(2025, 3, 1), QTime(10, 0));
    const struct {
        const char* regon;
        const char* symbol;
        const char* wystawcy;
        const char* krotki;
        const char* lekarza;
    } przypadki[] = {
        {"123456785", "12345678", "512345678500012345678202503011", "21234567850005", "3023456788"},
        {"123456785", "AB123456789", "512345678500023456789202503011", "21234567850005", "3034567899"},
        {"123456785", "1x2y3z4", "512345678500000001234202503013", "21234567850005", "3000012349"},
        {"12345678512347", "12345678", "", "", ""},
        {"123456785", "", "", "", ""},
        {"", "12345678", "", "", ""},
    };
    for (const auto& p : przypadki) {
        const KodyWystawcy k =
            KodyWystawcyRecepty(QString::fromLatin1(p.regon), QString::fromLatin1(p.symbol), dzien);
        EXPECT_EQ(k.KodWystawcy, QString::fromLatin1(p.wystawcy)) << p.regon << " " << p.symbol;
        EXPECT_EQ(k.KodWystawcyKrotki, QString::fromLatin1(p.krotki)) << p.regon << " " << p.symbol;
        EXPECT_EQ(k.KodLekarza, QString::fromLatin1(p.lekarza)) << p.regon << " " << p.symbol;
    }
}

TEST_F(ReceptyTest, HeaderAndPositionDescriptions) {
    Db().Exec(QStringLiteral("DELETE FROM Firmy WHERE KLUCZ = 91"));
    Db().Exec(QStringLiteral("DELETE FROM Zaklady WHERE KLUCZ = 12"));
    Db().Exec(QStringLiteral("DELETE FROM Osoby WHERE KLUCZ = ?"), {kLekarz});
    Db().Exec(QStringLiteral("INSERT INTO Firmy (KLUCZ, NAZWA, REGON) VALUES (91, 'Szpital', '12345678')"));
    Db().Exec(
        QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, FIRMA) VALUES (12, 'Oddział Wewnętrzny', 91)"));
    Db().Exec(QStringLiteral(
                  "INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, SYMBOL) VALUES (?, 'Lis', 'Jan', '1234567')"),
              {kLekarz});
    Naglowek();
    KvnDataSet& h = *dm().NaglowekRecepty();
    const int klucz = h.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    dm().ReceptyAppend();
    dm().Recepty()->FieldByName(QStringLiteral("NAZWAIOPIS")).SetAsString(QStringLiteral("Lek A"));
    dm().ReceptyZapisz();
    dm().ReceptyAppend();
    dm().Recepty()->FieldByName(QStringLiteral("NAZWAIOPIS")).SetAsString(QStringLiteral("Lek B"));
    dm().ReceptyZapisz();

    dm().ReceptyPacjentaOtworz(klucz);
    EXPECT_EQ(Tekst(h, "NazwaZakladu"), QStringLiteral("Oddział Wewnętrzny"));
    EXPECT_EQ(Tekst(h, "OsobyNazwImie"), QStringLiteral("Lis Jan"));
    // A REGON of other than 9 digits gives no codes.
    EXPECT_EQ(Tekst(h, "KodWystawcy"), QString());
    EXPECT_EQ(Tekst(h, "KodLekarza"), QString());
    EXPECT_EQ(Tekst(h, "Opis_cwu_rec"), QStringLiteral("01.03.2025 BRAK DANYCH UBEZPIECZENIA"));
    EXPECT_EQ(Tekst(h, "OpisDatyRealizacji"), QStringLiteral("X"));
    EXPECT_EQ(Tekst(h, "OpisTypu"), QStringLiteral("Rp"));

    KvnDataSet& r = *dm().Recepty();
    r.First();
    EXPECT_EQ(r.FieldByName(QStringLiteral("DATAWYSTAWIENIA")).AsDateTime().date(), QDate(2025, 3, 1));
    EXPECT_EQ(Tekst(r, "OpisLp"), QStringLiteral("1:1"));
    EXPECT_EQ(Tekst(r, "P1_numer"), QStringLiteral("P1W0R%1").arg(klucz).rightJustified(22, u'0'));
    r.Next();
    EXPECT_TRUE(r.FieldByName(QStringLiteral("DATAWYSTAWIENIA")).IsNull());
    EXPECT_EQ(Tekst(r, "OpisLp"), QStringLiteral("1:2"));

    // A task waiting in P1 is told before the accepted key; an eWUS answer of the day is shown.
    Db().Exec(
        QStringLiteral("UPDATE NaglowekRecepty SET P1_KLUCZ = 'K', P1_ID_ZADANIA = 'Z', P1_KOD_DOSTEPU = "
                       "'123456', WYDRUKOWANA = 'A' WHERE KLUCZ = ?"),
        {klucz});
    Db().Exec(
        QStringLiteral("INSERT INTO ODPOWIEDZI_EWUS (PACJENT, DATA_CWU, TEST_CWU) VALUES (1, '2025-03-01 "
                       "09:00', '11')"));
    dm().ReceptyPacjentaOtworz(klucz);
    EXPECT_EQ(Tekst(h, "OpisP1"),
              QStringLiteral("Recepta jest przetwarzana w P1, należy pobrać jej dane z P1"));
    EXPECT_EQ(Tekst(h, "P1_PIN"), QStringLiteral("1234"));
    EXPECT_EQ(Tekst(h, "OpisAnulowania1"), QStringLiteral("A"));
    EXPECT_TRUE(Tekst(h, "Opis_cwu_rec").startsWith(QStringLiteral("01.03.2025 ")));
    EXPECT_FALSE(Tekst(h, "Opis_cwu_rec").contains(QStringLiteral("BRAK DANYCH")));
    Db().Exec(QStringLiteral("UPDATE NaglowekRecepty SET P1_ID_ZADANIA = NULL WHERE KLUCZ = ?"), {klucz});
    dm().ReceptyPacjentaOtworz(klucz);
    EXPECT_EQ(Tekst(h, "OpisP1"), QStringLiteral("Recepta została wysłana i zaakceptowana w P1"));
}

TEST_F(ReceptyTest, PoolsRegisterCountsTheHeadersOfEachRange) {
    Pula(1, "2024-01-01", QVariant(), 100, 199, 103);
    Pula(2, "2024-02-01", QVariant(), 200, 201, 202);
    for (int i = 0; i < 3; ++i)
        Db().Exec(
            QStringLiteral("INSERT INTO NaglowekRecepty (KLUCZ, PACJENT, LP, NR_NFZ) VALUES (?, 1, ?, ?)"),
            {900 + i, i + 1, 100 + i});
    dm().NumeryReceptOtworz(0, kLekarz);
    EXPECT_EQ(dm().NumeryRecept()->FieldByName(QStringLiteral("Wykorzystano")).AsInteger(), 0);
    dm().NumeryReceptDoEdycji();
    dm().NumeryReceptOtworz(0, kLekarz);
    KvnDataSet& n = *dm().NumeryRecept();
    ASSERT_TRUE(n.Locate(QStringLiteral("LP"), 1));
    EXPECT_EQ(n.FieldByName(QStringLiteral("Wykorzystano")).AsInteger(), 3);
    EXPECT_EQ(n.FieldByName(QStringLiteral("Pula")).AsFloat(), 100);
    EXPECT_EQ(n.FieldByName(QStringLiteral("Wolne")).AsFloat(), 97);
    EXPECT_FALSE(n.FieldByName(QStringLiteral("PulaZajeta")).AsBoolean());
    ASSERT_TRUE(n.Locate(QStringLiteral("LP"), 2));
    EXPECT_TRUE(n.FieldByName(QStringLiteral("PulaZajeta")).AsBoolean());
    dm().NumeryReceptOtworz(1, kLekarz);
    EXPECT_EQ(n.RecordCount(), 1);
}

// The register's count of each pool against the headers of its range counted at that moment,
// after each way a number is given, taken back, cancelled or deleted, and a pool made, moved or
// removed (pool 3 overlaps both others).
TEST_F(ReceptyTest, PoolCountsFollowEveryChangeOfTheHeaders) {
    Pula(1, "2024-01-01", QVariant(), 100, 199, 100);
    Pula(2, "2024-02-01", QVariant(), 200, 201, 200);
    Db().Exec(QStringLiteral("INSERT INTO NumeryRecept (LP, KASACHORYCH, LEKARZ, NR_START, NR_END, NR_WOLNY) "
                             "VALUES (3, '06', 502, 150, 250, 251)"));
    KvnInteractionScope scope;
    int wydana = 0;
    const struct {
        const char* krok;
        std::function<void()> zmiana;
        int pula1, pula2, pula3;
    } kroki[] = {
        {"a number given",
         [&] {
             Naglowek();
             dm().PobierzNumerRecepty();
             wydana = dm().NaglowekRecepty()->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
         },
         1, 0, 0},
        {"a second number given",
         [&] {
             Naglowek();
             dm().PobierzNumerRecepty();
         },
         2, 0, 0},
        {"the second number taken back", [&] { dm().UsunNumerRecepty(); }, 1, 0, 0},
        {"a header of two pools stored",
         [&] {
             Db().Exec(QStringLiteral("INSERT INTO NaglowekRecepty (KLUCZ, PACJENT, LP, NR_NFZ) "
                                      "VALUES (901, 1, 1, 160)"));
         },
         2, 0, 1},
        {"its number moved to another pair",
         [&] { Db().Exec(QStringLiteral("UPDATE NaglowekRecepty SET NR_NFZ = 200 WHERE KLUCZ = 901")); }, 1,
         1, 1},
        {"a header cancelled",
         [&] {
             Db().Exec(QStringLiteral("UPDATE NaglowekRecepty SET WYDRUKOWANA = 'A' WHERE KLUCZ = ?"),
                       {wydana});
         },
         1, 1, 1},
        {"the given header deleted",
         [&] {
             dm().ReceptyPacjentaOtworz(wydana);
             dm().NaglowekUsun();
         },
         0, 1, 1},
        {"a pool's range moved over the headers",
         [&] {
             Db().Exec(QStringLiteral("UPDATE NumeryRecept SET NR_START = 200, NR_END = 300 WHERE LP = 1"));
         },
         1, 1, 1},
        {"a pool removed", [&] { Db().Exec(QStringLiteral("DELETE FROM NumeryRecept WHERE LP = 3")); }, 1, 1,
         -1},
        {"the header deleted by hand",
         [&] { Db().Exec(QStringLiteral("DELETE FROM NaglowekRecepty WHERE KLUCZ = 901")); }, 0, 0, -1},
        {"a pool made over a header",
         [&] {
             Db().Exec(QStringLiteral("INSERT INTO NaglowekRecepty (KLUCZ, PACJENT, LP, NR_NFZ) "
                                      "VALUES (902, 1, 1, 400)"));
             Db().Exec(QStringLiteral("INSERT INTO NumeryRecept (LP, KASACHORYCH, LEKARZ, NR_START, NR_END, "
                                      "NR_WOLNY) VALUES (3, '06', 502, 390, 410, 411)"));
         },
         0, 0, 1},
    };
    for (const auto& k : kroki) {
        k.zmiana();
        dm().NumeryReceptDoEdycji();
        dm().NumeryReceptOtworz(0, 0);
        KvnDataSet& n = *dm().NumeryRecept();
        const int oczekiwane[] = {k.pula1, k.pula2, k.pula3};
        for (int lp = 1; lp <= 3; ++lp) {
            const bool jest = n.Locate(QStringLiteral("LP"), lp);
            EXPECT_EQ(jest, oczekiwane[lp - 1] >= 0) << k.krok << ", pool " << lp;
            if (!jest)
                continue;
            const int liczba = n.FieldByName(QStringLiteral("Wykorzystano")).AsInteger();
            EXPECT_EQ(liczba, oczekiwane[lp - 1]) << k.krok << ", pool " << lp;
            EXPECT_EQ(liczba,
                      Db().Count(QStringLiteral("SELECT COUNT(*) FROM NaglowekRecepty N JOIN NumeryRecept "
                                                "P ON N.NR_NFZ BETWEEN P.NR_START AND P.NR_END "
                                                "WHERE P.LP = ?"),
                                 {lp}))
                << k.krok << ", pool " << lp;
        }
    }
}

// Each pool shows its own doctor, read once for all the doctor's pools; a doctor not found shows
// nothing, and a pool given another doctor in the register shows that one.
TEST_F(ReceptyTest, EachPoolShowsItsDoctor) {
    for (int osoba : {kLekarz, 504, 505})
        Db().Exec(QStringLiteral("DELETE FROM Osoby WHERE KLUCZ = ?"), {osoba});
    Db().Exec(
        QStringLiteral("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, SYMBOL) VALUES (?, 'Lis', 'Jan', '11')"),
        {kLekarz});
    Db().Exec(QStringLiteral(
        "INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, SYMBOL) VALUES (504, 'Sowa', 'Ewa', '12')"));
    const struct {
        int lp, lekarz;
        const char *nazwa, *symbol;
    } pule[] = {{1, kLekarz, "Lis Jan", "11"},
                {2, 504, "Sowa Ewa", "12"},
                {3, kLekarz, "Lis Jan", "11"},
                {4, 505, "", ""}};
    for (const auto& p : pule)
        Db().Exec(
            QStringLiteral("INSERT INTO NumeryRecept (LP, KASACHORYCH, LEKARZ, NR_START, NR_END, NR_WOLNY) "
                           "VALUES (?, '05', ?, ?, ?, ?)"),
            {p.lp, p.lekarz, 1000 * p.lp, 1000 * p.lp + 9, 1000 * p.lp});
    dm().NumeryReceptDoEdycji();
    dm().NumeryReceptOtworz(0, 0);
    KvnDataSet& n = *dm().NumeryRecept();
    for (const auto& p : pule) {
        ASSERT_TRUE(n.Locate(QStringLiteral("LP"), p.lp));
        EXPECT_EQ(n.FieldByName(QStringLiteral("OsobyNazwImie")).AsString(), QString::fromLatin1(p.nazwa))
            << p.lp;
        EXPECT_EQ(n.FieldByName(QStringLiteral("OSOBYSYMBOL")).AsString(), QString::fromLatin1(p.symbol))
            << p.lp;
    }
    ASSERT_TRUE(n.Locate(QStringLiteral("LP"), 3));
    n.Edit();
    n.FieldByName(QStringLiteral("LEKARZ")).SetAsInteger(504);
    n.Post();
    EXPECT_EQ(n.FieldByName(QStringLiteral("OsobyNazwImie")).AsString(), QStringLiteral("Sowa Ewa"));
}

// A pool whose range is changed in the register, not yet stored, is counted over its new range.
TEST_F(ReceptyTest, APoolBeingChangedIsCountedOverItsNewRange) {
    Pula(1, "2024-01-01", QVariant(), 100, 199, 100);
    Db().Exec(
        QStringLiteral("INSERT INTO NaglowekRecepty (KLUCZ, PACJENT, LP, NR_NFZ) VALUES (901, 1, 1, 250)"));
    dm().NumeryReceptDoEdycji();
    dm().NumeryReceptOtworz(0, 0);
    KvnDataSet& n = *dm().NumeryRecept();
    ASSERT_TRUE(n.Locate(QStringLiteral("LP"), 1));
    EXPECT_EQ(n.FieldByName(QStringLiteral("Wykorzystano")).AsInteger(), 0);
    n.Edit();
    n.FieldByName(QStringLiteral("NR_END")).SetAsFloat(299);
    n.Post();
    EXPECT_EQ(n.FieldByName(QStringLiteral("Wykorzystano")).AsInteger(), 1);
}

TEST_F(ReceptyTest, AVisitWithoutAStayListsThePrescriptionsOfItsDayAndPositionsLeadHeaders) {
    const char* const wiersze[] = {
        "INSERT INTO NaglowekRecepty (KLUCZ, PACJENT, ZAKLAD, LP, DATAWYSTAWIENIA) VALUES (11, 1, 12, 1, "
        "'2025-02-28 23:59')",
        "INSERT INTO NaglowekRecepty (KLUCZ, PACJENT, ZAKLAD, LP, DATAWYSTAWIENIA) VALUES (12, 1, 12, 2, "
        "'2025-03-01 00:00')",
        "INSERT INTO NaglowekRecepty (KLUCZ, PACJENT, ZAKLAD, LP, DATAWYSTAWIENIA) VALUES (13, 1, 12, 3, "
        "'2025-03-01 18:30')",
        "INSERT INTO NaglowekRecepty (KLUCZ, PACJENT, ZAKLAD, LP, DATAWYSTAWIENIA) VALUES (14, 1, 12, 4, "
        "'2025-03-02 00:00')",
        "INSERT INTO Recepty (KLUCZ, RECEPTA, POZYCJA, NAZWAIOPIS) VALUES (21, 12, 1, 'A')",
        "INSERT INTO Recepty (KLUCZ, RECEPTA, POZYCJA, NAZWAIOPIS) VALUES (22, 13, 1, 'B')",
        "INSERT INTO Recepty (KLUCZ, RECEPTA, POZYCJA, NAZWAIOPIS) VALUES (23, 13, 2, 'C')",
    };
    for (const char* sql : wiersze)
        Db().Exec(QString::fromLatin1(sql));
    TKvnOpenDataObject o;
    o.FieldByName(QStringLiteral("Pacjent"))->SetAsInteger(1);
    o.FieldByName(QStringLiteral("WarunkiReceptPacjenta"))->SetAsInteger(0);
    o.FieldByName(QStringLiteral("DataPrzyjecia"))->SetAsDateTime(QDateTime(QDate(2025, 3, 1), QTime(9, 0)));
    dm().ReceptyPacjentaOtworz(o, true, QStringLiteral("P"), true, false, false);
    KvnDataSet& h = *dm().NaglowekRecepty();
    KvnDataSet& r = *dm().Recepty();
    EXPECT_EQ(h.RecordCount(), 2);
    EXPECT_EQ(r.RecordCount(), 3);
    // The positions lead: moving them moves the headers, never the other way round.
    r.First();
    EXPECT_EQ(h.FieldByName(QStringLiteral("KLUCZ")).AsInteger(), 12);
    r.Last();
    EXPECT_EQ(h.FieldByName(QStringLiteral("KLUCZ")).AsInteger(), 13);
    h.First();
    EXPECT_EQ(r.FieldByName(QStringLiteral("KLUCZ")).AsInteger(), 23);
    dm().Synchronizuj(QStringLiteral("N"));
    EXPECT_EQ(r.FieldByName(QStringLiteral("RECEPTA")).AsInteger(), 12);
    h.Next();
    EXPECT_EQ(r.FieldByName(QStringLiteral("KLUCZ")).AsInteger(), 22);
}

// The modes as the prescriptions window's radio group numbers them.
TEST_F(ReceptyTest, EveryModeOfThePatientsPrescriptionsListsItsHeaders) {
    for (const char* sql :
         {"INSERT INTO NaglowekRecepty (KLUCZ, PACJENT, ZAKLAD, LP, DATAWYSTAWIENIA) VALUES (31, "
          "1, 12, 1, '2025-01-10 10:00')",
          "INSERT INTO NaglowekRecepty (KLUCZ, PACJENT, ZAKLAD, LP, DATAWYSTAWIENIA) VALUES (32, "
          "1, 12, 2, '2025-03-01 23:59')",
          "INSERT INTO NaglowekRecepty (KLUCZ, PACJENT, ZAKLAD, LP, DATAWYSTAWIENIA) VALUES (33, "
          "1, 12, 3, '2025-03-02 00:00')",
          "INSERT INTO NaglowekRecepty (KLUCZ, PACJENT, ZAKLAD, LP, DATAWYSTAWIENIA) VALUES (34, "
          "2, 12, 1, '2025-03-01 12:00')"})
        Db().Exec(QString::fromLatin1(sql));
    const struct {
        int tryb;
        QList<int> klucze;
    } przypadki[] = {{1, {31, 32, 33}}, {2, {32}}, {3, {33}}, {7, {31, 32, 33}}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.tryb);
        TKvnOpenDataObject o;
        o.FieldByName(QStringLiteral("Pacjent"))->SetAsInteger(1);
        o.FieldByName(QStringLiteral("WarunkiReceptPacjenta"))->SetAsInteger(p.tryb);
        o.FieldByName(QStringLiteral("DataOdReceptPacjenta"))
            ->SetAsDateTime(QDateTime(QDate(2025, 2, 1), QTime()));
        o.FieldByName(QStringLiteral("DataDoReceptPacjenta"))
            ->SetAsDateTime(QDateTime(QDate(2025, 3, 1), QTime()));
        o.FieldByName(QStringLiteral("KluczRecepty"))->SetAsInteger(33);
        dm().ReceptyPacjentaOtworz(o, true, QStringLiteral("N"), true, false, false);
        QList<int> klucze;
        KvnDataSet& h = *dm().NaglowekRecepty();
        for (h.First(); !h.Eof(); h.Next())
            klucze << h.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
        std::sort(klucze.begin(), klucze.end());
        EXPECT_EQ(klucze, p.klucze);
    }
}

} // namespace

namespace {

// A new pool's LP comes from the pools' series: after the pools stored before the series had its
// counter, never again the number of a deleted last pool, above a pool written by other means; a
// row posted outside any transaction is numbered in one of its own.
TEST_F(ReceptyTest, ANewPoolIsNumberedByTheSeriesAboveTheLargestStored) {
    Db().Exec(QStringLiteral("DELETE FROM NUMERY_SERII WHERE SERIA = 'NUMERYRECEPT'"));
    Pula(1, "2024-01-01", QVariant(), 100, 199, 100);
    Pula(7, "2024-01-01", QVariant(), 200, 299, 200);
    dm().NumeryReceptDoEdycji();
    dm().NumeryReceptOtworz(0, 0);
    KvnDataSet& n = *dm().NumeryRecept();
    double start = 1000;
    const struct {
        const char* opis;
        std::function<void()> przedtem;
        bool bezTransakcji;
        int lp;
    } przypadki[] = {
        {"after the pools stored before the series", {}, false, 8},
        {"the last one deleted", [&] { Db().Exec(QStringLiteral("DELETE FROM NumeryRecept WHERE LP = 8")); },
         false, 9},
        {"a pool written by other means", [&] { Pula(20, "2024-01-01", QVariant(), 300, 399, 300); }, false,
         21},
        {"posted outside a transaction", {}, true, 22},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        if (p.przedtem)
            p.przedtem();
        n.Append();
        n.FieldByName(QStringLiteral("LEKARZ")).SetAsInteger(kLekarz);
        n.FieldByName(QStringLiteral("NR_START")).SetAsFloat(start);
        n.FieldByName(QStringLiteral("NR_END")).SetAsFloat(start + 99);
        start += 100;
        if (p.bezTransakcji) {
            ASSERT_FALSE(TdmDataBase::GlobalRequired().InTransaction());
            n.Post();
        }
        dm().NumeryReceptZapisz();
        EXPECT_EQ(n.FieldByName(QStringLiteral("LP")).AsInteger(), p.lp);
        EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM NumeryRecept WHERE LP = :lp AND NR_START = "
                                            ":s"),
                             {p.lp, start - 100}),
                  1);
        EXPECT_EQ(Db().Count(QStringLiteral("SELECT LICZNIK FROM NUMERY_SERII WHERE SERIA = 'NUMERYRECEPT'")),
                  p.lp);
    }
}

} // namespace
