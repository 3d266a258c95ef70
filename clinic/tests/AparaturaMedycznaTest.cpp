#include "clinic/dAparaturaMedyczna.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "helpers/finfunc/FinFuncWorkdays.h"
#include "platform/core/KvnError.h"
#include "testsupport/ErrorText.h"
#include "testsupport/db/SessionTestBed.h"

#include <gtest/gtest.h>

namespace {

constexpr int kZarezerwowany = 9701;
constexpr int kWolny = 9702;
constexpr int kNieaktywny = 9703;
constexpr int kZablokowany = 9704;
constexpr int kPacjent = 9711;
constexpr int kZlecenie = 9721;
constexpr int kDyzur = 9731;

// Three devices of type "USG": one booked for an order on a duty, one free with two out-of-use
// periods, one inactive; an empty AKTYWNY counts as active.
class AparaturaMedycznaTest : public SysdbaSessionTest {
protected:
    AparaturaMedycznaTest() : SysdbaSessionTest(TestProgram::Bound) {}

    // The database refuses to delete one device, as it would a device another table holds on to.
    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        database->Exec(QStringLiteral("CREATE EXCEPTION KVN_TEST_APARAT 'Aparat w uzyciu'"));
        database->Exec(
            QStringLiteral("CREATE TRIGGER KVN_TEST_APARAT_USUN FOR Aparatura_medyczna BEFORE DELETE AS "
                           "BEGIN IF (OLD.KLUCZ = 9704) THEN EXCEPTION KVN_TEST_APARAT; END"));
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        Db().Exec(QStringLiteral("DELETE FROM Rezerwacje_aparatury"));
        Db().Exec(QStringLiteral("DELETE FROM Wylaczenia_uzytkowania"));
        Db().Exec(QStringLiteral("DELETE FROM Aparatura_medyczna WHERE KLUCZ <> ?"), {kZablokowany});
        const struct {
            int klucz;
            const char* nazwa;
            QVariant aktywny;
        } aparaty[] = {{kZarezerwowany, "Aparat B", QVariant()},
                       {kWolny, "Aparat A", QStringLiteral("T")},
                       {kNieaktywny, "Aparat C", QStringLiteral("N")},
                       {kZablokowany, "Aparat D", QStringLiteral("N")}};
        for (const auto& a : aparaty)
            Db().Exec(
                QStringLiteral("UPDATE OR INSERT INTO Aparatura_medyczna (KLUCZ, TYP, NAZWA, AKTYWNY, ILOSC) "
                               "VALUES (?, 'USG', ?, ?, 1) MATCHING (KLUCZ)"),
                {a.klucz, QString::fromLatin1(a.nazwa), a.aktywny});
        for (const int aparat : {kZarezerwowany, kWolny, kZablokowany})
            Db().Exec(QStringLiteral("INSERT INTO Wylaczenia_uzytkowania (APARAT, DATA_OD, DATA_DO, ILOSC) "
                                     "VALUES (?, '2026-05-01', '2026-05-03', 1)"),
                      {aparat});
        Db().Exec(QStringLiteral(
                      "UPDATE OR INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (?, 'Nowak', 'Anna') "
                      "MATCHING (KLUCZ)"),
                  {kPacjent});
        Db().Exec(QStringLiteral(
                      "UPDATE OR INSERT INTO Zlecenia (KLUCZ, PACJENT, TYP, STAN) VALUES (?, ?, 'G', 'D') "
                      "MATCHING (KLUCZ)"),
                  {kZlecenie, kPacjent});
        Db().Exec(QStringLiteral("INSERT INTO Rezerwacje_aparatury (ZLECENIE, APARAT, DYZUR, DATA_OD) "
                                 "VALUES (?, ?, ?, '2026-05-10 09:30')"),
                  {kZlecenie, kZarezerwowany, kDyzur});
    }

    int Okresy(int aparat) {
        return Db().Count(QStringLiteral("SELECT COUNT(*) FROM Wylaczenia_uzytkowania WHERE APARAT = ?"),
                          {aparat});
    }
};

TEST_F(AparaturaMedycznaTest, RegisterFilterAndReservations) {
    TdmAparaturaMedyczna dm;
    const struct {
        const char* aktywny;
        QStringList nazwy;
    } przypadki[] = {{"T", {"Aparat A", "Aparat B"}},
                     {"N", {"Aparat C", "Aparat D"}},
                     {"", {"Aparat A", "Aparat B", "Aparat C", "Aparat D"}}};
    for (const auto& p : przypadki) {
        TKvnOpenDataObject warunki;
        warunki.FieldByName(QStringLiteral("TypAparatuMedycznego"))->SetAsString(QStringLiteral("USG"));
        warunki.FieldByName(QStringLiteral("Aktywny"))->SetAsString(QString::fromLatin1(p.aktywny));
        dm.AparaturaOtworz(warunki);
        QStringList nazwy;
        for (dm.AparaturaMedyczna()->First(); !dm.AparaturaMedyczna()->Eof(); dm.AparaturaMedyczna()->Next())
            nazwy << dm.AparaturaMedyczna()->FieldByName(QStringLiteral("NAZWA")).AsString().trimmed();
        EXPECT_EQ(nazwy, p.nazwy) << p.aktywny;
    }
    // Reservations opened with no key stay closed; each key narrows them.
    dm.RezerwacjeAparaturyOtworz(0, 0, 0);
    EXPECT_FALSE(dm.RezerwacjeAparatury()->Active());
    const struct {
        int aparat, dyzur, zlecenie, wierszy;
    } rezerwacje[] = {
        {kZarezerwowany, 0, 0, 1}, {0, kDyzur, 0, 1}, {0, 0, kZlecenie, 1}, {kWolny, kDyzur, 0, 0}};
    for (const auto& r : rezerwacje) {
        dm.RezerwacjeAparaturyOtworz(r.aparat, r.dyzur, r.zlecenie);
        ASSERT_TRUE(dm.RezerwacjeAparatury()->Active());
        EXPECT_EQ(dm.RezerwacjeAparatury()->RecordCount(), r.wierszy);
    }
    dm.RezerwacjeAparaturyOtworz(0, 0, kZlecenie);
    EXPECT_EQ(dm.RezerwacjeAparatury()->FieldByName(QStringLiteral("PC_NAZWISKOIMIE")).AsString(),
              "Nowak Anna");
    // The register describes a device's person and procedure.
    Db().Exec(
        QStringLiteral("UPDATE OR INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE) VALUES (9871, 'Lis', 'Jan') "
                       "MATCHING (KLUCZ)"));
    Db().Exec(QStringLiteral("UPDATE OR INSERT INTO Procedury (KLUCZ, NAZWA, MKPM, SYMBOL) VALUES (9872, "
                             "'Usg jamy brzusznej', '88.76', 'USG1') MATCHING (KLUCZ)"));
    Db().Exec(QStringLiteral("UPDATE Aparatura_medyczna SET OSOBA = 9871, PROCEDURA = 9872 WHERE KLUCZ = ?"),
              {kWolny});
    dm.AparaturaOtworz(kWolny);
    EXPECT_EQ(dm.AparaturaMedyczna()->FieldByName(QStringLiteral("OpisOsoby")).AsString(), "Lis Jan");
    EXPECT_EQ(dm.AparaturaMedyczna()->FieldByName(QStringLiteral("OpisProcedury")).AsString(),
              "88.76 Usg jamy brzusznej");
    EXPECT_EQ(dm.RezerwacjeAparatury()->FieldByName(QStringLiteral("NAZWA")).AsString().trimmed(),
              "Aparat B");
}

TEST_F(AparaturaMedycznaTest, ANewDeviceNeedsTypeAndNameAndPeriodsTheirOrder) {
    TdmAparaturaMedyczna dm;
    dm.SetKluczAparatu(0);
    TKvnClientDataSet* aparat = dm.AparaturaMedyczna();
    EXPECT_GT(dm.KluczAparatu(), 0);
    EXPECT_EQ(aparat->FieldByName(QStringLiteral("ILOSC")).AsInteger(), 1);
    aparat->FieldByName(QStringLiteral("NAZWA")).SetAsString(QStringLiteral("Holter"));
    EXPECT_EQ(Blad([&] { dm.AparaturaZapisz(); }), "Brak typu/nazwy aparatu");
    aparat->FieldByName(QStringLiteral("TYP")).SetAsString(QStringLiteral("EKG"));
    dm.AparaturaZapisz();
    EXPECT_EQ(
        Db().Count(QStringLiteral("SELECT COUNT(*) FROM Aparatura_medyczna WHERE KLUCZ = ? AND ILOSC = 1"),
                   {dm.KluczAparatu()}),
        1);

    dm.PodlaczWylaczenia();
    TKvnClientDataSet* okresy = dm.WylaczeniaUzytkowania();
    const struct {
        QDateTime od, doKiedy;
        const char* blad;
    } przypadki[] = {
        {QDateTime(QDate(2026, 6, 2), QTime(8, 0)), QDateTime(QDate(2026, 6, 2), QTime(8, 0)), ""},
        {QDateTime(QDate(2026, 6, 2), QTime()), QDateTime(QDate(2026, 6, 1), QTime()),
         "Data końca nie może być mniejsza od daty początku"},
        {QDateTime(QDate(2026, 6, 5), QTime()), QDateTime(), ""},
    };
    int zapisane = 0;
    for (const auto& p : przypadki) {
        okresy->Append();
        EXPECT_EQ(okresy->FieldByName(QStringLiteral("APARAT")).AsInteger(), dm.KluczAparatu());
        okresy->FieldByName(QStringLiteral("DATA_OD")).SetAsDateTime(p.od);
        if (p.doKiedy.isValid())
            okresy->FieldByName(QStringLiteral("DATA_DO")).SetAsDateTime(p.doKiedy);
        EXPECT_EQ(Blad([&] { okresy->Post(); }), QString::fromUtf8(p.blad));
        if (*p.blad)
            okresy->Cancel();
        else
            ++zapisane;
        // Written at once, without a save of the device.
        EXPECT_EQ(Okresy(dm.KluczAparatu()), zapisane);
    }
}

TEST_F(AparaturaMedycznaTest, ADeviceGoesWithItsPeriodsOrKeepsThem) {
    TdmAparaturaMedyczna dm;
    // Booked: refused, the periods stay.
    dm.AparaturaOtworz(kZarezerwowany);
    EXPECT_EQ(Blad([&] { dm.AparaturaUsun(); }), "Występują rezerwacje dla aparatu");
    EXPECT_EQ(Okresy(kZarezerwowany), 1);
    // A deletion the database refuses takes its periods' removal back with it, and the device
    // stays in the dataset.
    dm.AparaturaOtworz(kZablokowany);
    EXPECT_TRUE(Blad([&] { dm.AparaturaUsun(); }).contains("Aparat w uzyciu"));
    EXPECT_EQ(Okresy(kZablokowany), 1);
    EXPECT_EQ(
        Db().Count(QStringLiteral("SELECT COUNT(*) FROM Aparatura_medyczna WHERE KLUCZ = ?"), {kZablokowany}),
        1);
    EXPECT_EQ(dm.AparaturaMedyczna()->RecordCount(), 1);
    dm.AparaturaOtworz(kWolny);
    dm.AparaturaUsun();
    EXPECT_EQ(Okresy(kWolny), 0);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Aparatura_medyczna WHERE KLUCZ = ?"), {kWolny}),
              0);
}

TEST_F(AparaturaMedycznaTest, HolidaysAreFoundByTheirDay) {
    Db().Exec(QStringLiteral("DELETE FROM Swieta"));
    const QDateTime wieczor(QDate(2026, 11, 11), QTime(19, 45));
    EXPECT_FALSE(JestSwieto(nullptr, wieczor));
    Db().Exec(QStringLiteral("INSERT INTO Swieta (DATA) VALUES ('2026-11-11')"));
    EXPECT_TRUE(JestSwieto(nullptr, wieczor));
    EXPECT_FALSE(JestSwieto(nullptr, wieczor.addDays(1)));
    // A query of the caller's serves and stays the caller's.
    auto query = TdmDataBase::GlobalRequired().NewQuery();
    EXPECT_TRUE(JestSwieto(query.get(), QDateTime(QDate(2026, 11, 11), QTime())));
    Db().Exec(QStringLiteral("DELETE FROM Swieta"));
}

} // namespace
