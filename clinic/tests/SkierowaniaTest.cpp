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
              QStringLiteral("S/1, Dr Nowak"));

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

} // namespace
