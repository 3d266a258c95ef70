#include "clinic/dRuchPrzychodniUnit.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "testsupport/db/SessionTestBed.h"

#include <gtest/gtest.h>

namespace {

class SkierowaniaTest : public SysdbaSessionTest {
protected:
    SkierowaniaTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        database->Exec(QStringLiteral("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, PESEL, SYMBOL) "
                                      "VALUES (801, 'Wiśniewski', 'Tomasz', '75041210114', '3123456')"));
        database->Exec(
            QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (802, 'Poradnia', 'P')"));
        database->Exec(QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT, SKR_OSOBA, SKR_ZAKLAD, SKR_NUMER, "
                                      "SKR_LEK_NI, SKR_LEK_TP, SKR_LEK_NR) VALUES (803, 1, 801, 802, 'S/1', "
                                      "'Dr Nowak', '11', '4123456')"));
    }

    // A record of the stay with the named calculated fields, computed by the routine.
    TKvnClientDataSet* Rekord(const QStringList& pola, const QString& sql) {
        TKvnDataSetProvider* provider = nullptr;
        TKvnClientDataSet* d = NowyZbiorRejestru(&m_owner, QStringLiteral("Rekord"), provider);
        d->KvnCalcMode = kvncmOnBoth;
        for (const QString& pole : pola)
            d->AddField(pole, KvnFieldType::String, 60, KvnFieldKind::Calculated);
        d->OnCalcFields = [d](KvnDataSet&) { SkierowaniaOblicz(d->KvnFields()); };
        d->QuickExecSQL({sql});
        return d;
    }

    QObject m_owner;
};

TEST_F(SkierowaniaTest, TheReferralDescriptionsAreFilledWhereTheRecordHasThem) {
    TKvnClientDataSet* pelny = Rekord({QStringLiteral("skr_osoba_opis"), QStringLiteral("skr_osoba_prawo"),
                                       QStringLiteral("skr_zaklad_opis"), QStringLiteral("OpisSkierowania")},
                                      QStringLiteral("SELECT * FROM Pobyty WHERE klucz = 803"));
    EXPECT_EQ(pelny->FieldByName(QStringLiteral("skr_osoba_opis")).AsString(),
              QStringLiteral("Wiśniewski Tomasz"));
    EXPECT_EQ(pelny->FieldByName(QStringLiteral("skr_osoba_prawo")).AsString(), QStringLiteral("3123456"));
    EXPECT_EQ(pelny->FieldByName(QStringLiteral("skr_zaklad_opis")).AsString(), QStringLiteral("Poradnia"));
    EXPECT_EQ(pelny->FieldByName(QStringLiteral("OpisSkierowania")).AsString(),
              QStringLiteral("Dr Nowak, 4123456"));

    // A record without the referral columns or fields is left as it is.
    TKvnClientDataSet* bez = Rekord({QStringLiteral("OpisPrzypadku")},
                                    QStringLiteral("SELECT klucz, nazwa FROM Zaklady WHERE klucz = 802"));
    EXPECT_EQ(bez->FieldByName(QStringLiteral("OpisPrzypadku")).AsString(), QString());
    EXPECT_EQ(bez->FieldByName(QStringLiteral("NAZWA")).AsString(), QStringLiteral("Poradnia"));
}

TEST_F(SkierowaniaTest, AReferringDoctorsLicenceIsTestedBeforePostOnly) {
    TKvnClientDataSet* d = Rekord({}, QStringLiteral("SELECT * FROM Pobyty WHERE klucz = 803"));
    d->KvnFields().DataToKvnFields();
    struct Case {
        const char* rodzaj;
        const char* numer;
        TKvnDataSetTestMode mode;
        TKvnDataSetTestResult wynik;
    } cases[] = {
        {"11", "4123456", kvntmBeforePost, kvntrAbort}, {"12", "4123456", kvntmBeforePost, kvntrAbort},
        {"11", "3123456", kvntmBeforePost, kvntrOK},    {"13", "4123456", kvntmBeforePost, kvntrOK},
        {"11", "4123456", kvntmBeforeEdit, kvntrOK},
    };
    for (const Case& c : cases) {
        d->KvnFields().FieldByName(QStringLiteral("SKR_LEK_TP")).SetAsString(QString::fromLatin1(c.rodzaj));
        d->KvnFields().FieldByName(QStringLiteral("SKR_LEK_NR")).SetAsString(QString::fromLatin1(c.numer));
        QString komunikat;
        TKvnDataSetTestResult wynik = kvntrOK;
        OpisLekarzaKierujacego(d->KvnFields(), c.mode, komunikat, wynik);
        EXPECT_EQ(wynik, c.wynik) << c.rodzaj << " " << c.numer;
        EXPECT_EQ(komunikat.isEmpty(), c.wynik == kvntrOK);
    }
}

// A referral from an outside firm: the firm with its address and, for a branch without a REGON, its
// head office's; the outside unit named by its codes; the procedure by its ICD-9 code; the
// description with the date in the display format, the diagnosis and the licence number.
TEST_F(SkierowaniaTest, AnOutsideReferralDescribesTheFirmItsUnitAndTheProcedure) {
    program->Formats.WriteAsString("Display", "DateFormat", "dd.mm.yyyy");
    program->Variables.WriteAsInteger(QStringLiteral("Firma"), QStringLiteral("Klucz"), 809);
    const char* const wiersze[] = {
        "INSERT INTO Firmy (KLUCZ, NAZWA, REGON) VALUES (810, 'Centrala Med', '123456785')",
        "INSERT INTO Firmy (KLUCZ, NAZWA, CENTRALA, ADRMIEJSCOWOSC, ADRULICA, ADRDOM, ADRLOKAL) VALUES (811, "
        "'Zdrowie', 810, 'Ełk', 'Długa', '5', '2')",
        "INSERT INTO Firmy (KLUCZ, NAZWA, REGON, ADRMIEJSCOWOSC, ADRDOM) VALUES (812, 'Gabinet', "
        "'987654321', "
        "'Ełk', '7')",
        "INSERT INTO Zaklady_firm (FIRMA, NAZWA, KOD_VII, KOD_VIII) VALUES (811, 'Poradnia chirurgiczna', "
        "'001', "
        "'1500')",
        "INSERT INTO Procedury (KLUCZ, NAZWA, MKPM, SYMBOL) VALUES (821, 'USG jamy brzusznej', '88.76', "
        "'USG')",
        "INSERT INTO Procedury (KLUCZ, NAZWA, SYMBOL) VALUES (822, 'Opatrunek', 'OP')",
        "INSERT INTO Procedury (KLUCZ, NAZWA) VALUES (823, 'Porada')",
        "INSERT INTO Pobyty (KLUCZ, PACJENT, SKR_FIRMA, SKR_JEDN, SKR_JEDN_VIII, SKR_DATA, SKR_LEK_NI, "
        "SKR_LEK_NR) VALUES (813, 1, 811, '001', '1500', '2026-03-05', 'Lis', '5425740')",
        "INSERT INTO Pobyty (KLUCZ, PACJENT, SKR_FIRMA, SKR_JEDN, SKR_JEDN_VIII) VALUES (814, 1, 812, '001', "
        "'1500')",
        "INSERT INTO Pobyty (KLUCZ, PACJENT, SKR_FIRMA, SKR_JEDN, SKR_JEDN_VIII) VALUES (815, 1, 809, '001', "
        "'1500')",
    };
    for (const char* sql : wiersze)
        Db().Exec(QString::fromUtf8(sql));
    const QStringList pola = {QStringLiteral("skr_firma_opis"), QStringLiteral("skr_firma_regon"),
                              QStringLiteral("skr_zaklad_opis"), QStringLiteral("OpisProcedury"),
                              QStringLiteral("OpisSkierowania")};
    const struct {
        int pobyt;
        int procedura;
        const char* firma;
        const char* regon;
        const char* zaklad;
        const char* procedury;
        const char* opis;
    } cases[] = {
        {813, 821, "Zdrowie, Ełk Długa 5 m. 2", "123456785", "Poradnia chirurgiczna",
         "88.76 : USG jamy brzusznej", "05.03.2026, C50.1, Lis, 5425740, Zdrowie, Ełk Długa 5 m. 2"},
        {814, 822, "Gabinet, Ełk 7", "987654321", "", "OP : Opatrunek", "C50.1, Gabinet, Ełk 7"},
        {815, 823, "", "", "", "Porada", "C50.1"},
    };
    for (const auto& c : cases) {
        TKvnClientDataSet* d =
            Rekord(pola, QStringLiteral("SELECT P.*, CAST('C50.1' AS VARCHAR(7)) AS CHOROBA, "
                                        "CAST(%1 AS INTEGER) AS PROCEDURA FROM Pobyty P WHERE "
                                        "P.klucz = %2")
                             .arg(c.procedura)
                             .arg(c.pobyt));
        const auto pole = [d](const char* nazwa) {
            return d->FieldByName(QString::fromLatin1(nazwa)).AsString();
        };
        EXPECT_EQ(pole("skr_firma_opis"), QString::fromUtf8(c.firma)) << c.pobyt;
        EXPECT_EQ(pole("skr_firma_regon"), QString::fromLatin1(c.regon)) << c.pobyt;
        EXPECT_EQ(pole("skr_zaklad_opis"), QString::fromUtf8(c.zaklad))
            << c.pobyt << ": only an outside firm's unit is read from its codes";
        EXPECT_EQ(pole("OpisProcedury"), QString::fromUtf8(c.procedury)) << c.pobyt;
        EXPECT_EQ(pole("OpisSkierowania"), QString::fromUtf8(c.opis)) << c.pobyt;
    }
}

} // namespace
