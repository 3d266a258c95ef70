#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnProgram.h"
#include "platform/core/KvnError.h"
#include "registers/units/dmZaklady.h"
#include "testsupport/db/SessionTestBed.h"

#include <gtest/gtest.h>

namespace {

class ZakladyTest : public SysdbaSessionTest {
protected:
    ZakladyTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        program->UserKey = 7;
    }

    int Nowy(TdmZaklady& dm, const QString& nazwa, const char* grupa = "O", const QVariant& aktywny = {}) {
        dm.SetKluczZakladu(0);
        dm.Zaklady()->FieldByName(QStringLiteral("NAZWA")).SetAsString(nazwa);
        dm.Zaklady()->FieldByName(QStringLiteral("GRUPA")).SetAsString(QString::fromLatin1(grupa));
        dm.Zaklady()->FieldByName(QStringLiteral("AKTYWNY")).SetAsVariant(aktywny);
        const int key = dm.KluczZakladu();
        dm.ZakladyZapisz();
        return key;
    }
};

TEST_F(ZakladyTest, KeysEntitiesAndTheNameCheck) {
    TdmZaklady dm;
    dm.SetKluczZakladu(0);
    const int first = dm.KluczZakladu();
    dm.ZakladyAnuluj();
    dm.SetKluczZakladu(0);
    EXPECT_NE(dm.KluczZakladu(), first);
    EXPECT_TRUE(dm.Zaklady()->FieldByName(QStringLiteral("PODMIOT_FINANSOWY")).IsNull());
    try {
        dm.ZakladyZapisz();
        ADD_FAILURE() << "saved without a name";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Brak nazwy jednostki organizacyjnej"));
    }
    dm.ZakladyAnuluj();
    dm.Podmiot = 12;
    const int key = Nowy(dm, QStringLiteral("Podmiotowy"));
    EXPECT_EQ(Db().Select("SELECT PODMIOT_FINANSOWY FROM Zaklady WHERE KLUCZ = :k", {key}).toInt(), 12);
}

TEST_F(ZakladyTest, APortalUnitIsNotDeletedAndAnUnusedOneTakesItsStaff) {
    TdmZaklady dm;
    const int portal = Nowy(dm, QStringLiteral("Portalowy"));
    Db().Exec("UPDATE Zaklady SET WPORTALU = 'T' WHERE KLUCZ = :k", {portal});
    dm.ZakladyWyczysc();
    dm.SetKluczZakladu(portal);
    try {
        dm.ZakladyUsun();
        ADD_FAILURE() << "deleted";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Jednostka jest podłączona do portalu telemedycznego"));
    }
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Zaklady WHERE KLUCZ = :k", {portal}), 1);

    const int zwykly = Nowy(dm, QStringLiteral("Zwykły"));
    Db().Exec("INSERT INTO Pracownicy (OSOBA, GDZIE, TYP) VALUES (1, :k, 'Z')", {zwykly});
    dm.SetKluczZakladu(zwykly);
    dm.ZakladyUsun();
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Zaklady WHERE KLUCZ = :k", {zwykly}), 0);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Pracownicy WHERE GDZIE = :k AND TYP = 'Z'", {zwykly}), 0);
}

TEST_F(ZakladyTest, SettingZwWskazaniaLivesInSectionZero) {
    TdmZaklady dm;
    const int key = Nowy(dm, QStringLiteral("Ustawiony"));
    dm.SetKluczZakladu(key);
    dm.Zaklady()->Edit();
    dm.ZakladyMemo()->FieldByName(QStringLiteral("ZwWskazania")).SetAsString(QStringLiteral("W"));
    dm.ZakladyZapisz();
    const QString dane = Db().Select("SELECT DANE FROM Zaklady WHERE KLUCZ = :k", {key}).toString();
    EXPECT_TRUE(dane.contains(QStringLiteral("[0]"))) << dane.toStdString();
    EXPECT_TRUE(dane.contains(QStringLiteral("Domyslne=W"))) << dane.toStdString();
}

TEST_F(ZakladyTest, SearchByGroupAndActivityAndKind) {
    TdmZaklady dm;
    Nowy(dm, QStringLiteral("Wewnętrzny A"), "O", QStringLiteral("T"));
    Nowy(dm, QStringLiteral("Wewnętrzny B"), "O");
    Nowy(dm, QStringLiteral("Wewnętrzny C"), "O", QStringLiteral("N"));
    Nowy(dm, QStringLiteral("Wewnętrzny D"), "P", QStringLiteral("T"));
    const auto szukaj = [&](const QString& nazwa, const QString& grupa, const QString& aktywny,
                            const QString& rodzaj = {}, const QString& wartosc = {}) {
        TKvnOpenDataObject o;
        o.SetState(QStringLiteral("SZUKANIE"));
        o.FieldByName(QStringLiteral("Nazwa"))->SetAsString(nazwa);
        o.FieldByName(QStringLiteral("Grupa"))->SetAsString(grupa);
        o.FieldByName(QStringLiteral("Aktywny"))->SetAsString(aktywny);
        o.FieldByName(QStringLiteral("Rodzaj"))->SetAsString(rodzaj);
        o.FieldByName(QStringLiteral("Pozostale"))->SetAsString(wartosc);
        o.FieldByName(QStringLiteral("WSZYSTKIEPODMIOTY"))->SetAsBoolean(true);
        dm.ZakladyOtworz(o);
        return dm.Zaklady()->RecordCount();
    };
    EXPECT_EQ(szukaj(QStringLiteral("wewnętrzny"), QStringLiteral("O"), QStringLiteral("T")), 2);
    EXPECT_EQ(szukaj(QStringLiteral("wewnętrzny"), {}, QStringLiteral("N")), 1);
    EXPECT_EQ(szukaj({}, QStringLiteral("P"), {}, QStringLiteral("nazwa"), QStringLiteral("ętrzny d")), 1);
    EXPECT_THROW(szukaj({}, {}, {}, QStringLiteral("1=1) OR (NAZWA"), QStringLiteral("x")), EKvnError);
}

} // namespace
