#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnProgram.h"
#include "orders/data/dZlecenia.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataTypes.h"
#include "testsupport/db/DataSetFields.h"
#include "testsupport/db/SessionTestBed.h"

#include <gtest/gtest.h>

namespace {

using KvnTestFields::Set;

class ZleceniaTest : public SysdbaSessionTest {
protected:
    ZleceniaTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        program->UserKey = 7;
        program->Params.ReadFromString(QStringLiteral("[TypZlecenia]\r\nE=Planowane szczepienia\r\n"
                                                      "S=Skierowanie wystawione\r\n"),
                                       aplmOverWrite);
        if (Db().Count("SELECT COUNT(*) FROM Procedury WHERE Klucz = 501") == 0) {
            Db().Exec("INSERT INTO Procedury (KLUCZ, NAZWA, MKPM, SYMBOL) VALUES (501, 'Szczepienie WZW', "
                      "'99.55', 'WZW')");
            Db().Exec("INSERT INTO Zaklady (KLUCZ, NAZWA) VALUES (601, 'Pracownia RTG')");
            Db().Exec("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE) VALUES (701, 'Nowak', 'Jan')");
        }
    }

    // A saved order of the patient with the given type, stay, visit and unit.
    int Zlecenie(int pacjent, const QString& typ, int pobyt = 0, int wizyta = 0, int zaklad = 0) {
        TdmZlecenia dm;
        dm.SetKluczZlecenia(0);
        KvnDataSet& z = *dm.Zlecenia();
        Set(z, "PACJENT", pacjent);
        Set(z, "TYP", typ);
        Set(z, "STAN", QStringLiteral("D"));
        Set(z, "DATA", QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
        if (pobyt > 0)
            Set(z, "POBYT", pobyt);
        if (wizyta > 0)
            Set(z, "WIZYTA", wizyta);
        if (zaklad > 0)
            Set(z, "ZAKLAD", zaklad);
        dm.ZleceniaZapisz();
        return dm.KluczZlecenia();
    }
};

TEST_F(ZleceniaTest, ANewOrderGetsAKeyAndIsReadBackWithItsDescriptions) {
    TdmZlecenia dm;
    dm.SetKluczZlecenia(0);
    const int klucz = dm.KluczZlecenia();
    ASSERT_GE(klucz, 1000);
    KvnDataSet& z = *dm.Zlecenia();
    EXPECT_EQ(z.State(), KvnDataSetState::Insert);
    EXPECT_EQ(z.FieldByName(QStringLiteral("KLUCZ")).AsInteger(), klucz);
    EXPECT_TRUE(z.FieldByName(QStringLiteral("PACJENT")).IsNull());
    Set(z, "PACJENT", 101);
    Set(z, "TYP", QStringLiteral("E"));
    Set(z, "RODZAJ", QStringLiteral("J"));
    Set(z, "PROCEDURA", 501);
    Set(z, "WYK_ZAKLAD", 601);
    Set(z, "DO_KOGO", 701);
    Set(z, "UWAGI", QStringLiteral("Po posiłku"));
    dm.ZleceniaZapisz();
    EXPECT_EQ(dm.ZleceniaState(), KvnDataSetState::Insert);
    EXPECT_EQ(z.State(), KvnDataSetState::Browse);
    EXPECT_EQ(Db().Select("SELECT UWAGI FROM Zlecenia WHERE KLUCZ = :k", {klucz}).toString(),
              QStringLiteral("Po posiłku"));

    TdmZlecenia other;
    other.ZleceniaOtworz(klucz);
    KvnDataSet& o = *other.Zlecenia();
    ASSERT_EQ(o.RecordCount(), 1);
    EXPECT_EQ(Tekst(o, "OpisTypu"), QStringLiteral("Planowane szczepienia"));
    EXPECT_EQ(Tekst(o, "OpisProcedury"), QStringLiteral("Szczepienie WZW"));
    EXPECT_EQ(Tekst(o, "wyk_NazwaZakladu"), QStringLiteral("Pracownia RTG"));
    EXPECT_EQ(Tekst(o, "Do_OsobyNazwImie"), QStringLiteral("Nowak Jan"));

    // A second new order never takes the key of the first.
    other.SetKluczZlecenia(0);
    EXPECT_GT(other.KluczZlecenia(), klucz);
    other.ZleceniaAnuluj();
    EXPECT_TRUE(other.Zlecenia()->IsEmpty());
}

TEST_F(ZleceniaTest, SavingInBrowseWritesNothingAndAnEditIsWritten) {
    const int klucz = Zlecenie(102, QStringLiteral("S"));
    TdmZlecenia dm;
    dm.ZleceniaOtworz(klucz);
    dm.ZleceniaZapisz();
    EXPECT_EQ(dm.ZleceniaState(), KvnDataSetState::Inactive);
    KvnDataSet& z = *dm.Zlecenia();
    z.Edit();
    Set(z, "STAN", QStringLiteral("W"));
    dm.ZleceniaMemo()->Edit();
    dm.ZleceniaMemo()->FieldByName(QStringLiteral("Spc_rodzaj")).SetAsString(QStringLiteral("Kardiolog"));
    dm.ZleceniaMemo()->Post();
    dm.ZleceniaZapisz();
    EXPECT_EQ(dm.ZleceniaState(), KvnDataSetState::Edit);
    EXPECT_EQ(Db().Select("SELECT STAN FROM Zlecenia WHERE KLUCZ = :k", {klucz}).toString().trimmed(),
              QStringLiteral("W"));

    TdmZlecenia other;
    other.ZleceniaOtworz(klucz);
    EXPECT_EQ(other.ZleceniaMemo()->FieldByName(QStringLiteral("Spc_rodzaj")).AsString(),
              QStringLiteral("Kardiolog"));
}

// Deleting takes the order's procedures along, and stops at what rests on the order.
TEST_F(ZleceniaTest, Deleting) {
    const int klucz = Zlecenie(103, QStringLiteral("B"));
    Db().Exec("INSERT INTO Procedury_zlecenia (KLUCZ, ZLECENIE, POZYCJA, PROCEDURA) VALUES (:k, :z, 1, 501)",
              {klucz + 900000, klucz});
    TdmZlecenia dm;
    dm.ZleceniaOtworz(klucz);
    dm.OtwarcieProcedurZlecenia();
    ASSERT_EQ(dm.Procedury_zlecenia()->RecordCount(), 1);
    EXPECT_EQ(Tekst(*dm.Procedury_zlecenia(), "MKPM"), QStringLiteral("99.55"));
    EXPECT_EQ(Tekst(*dm.Procedury_zlecenia(), "Symbol"), QStringLiteral("WZW"));
    EXPECT_EQ(Tekst(*dm.Procedury_zlecenia(), "OpisProcedury"), QStringLiteral("Szczepienie WZW"));

    const struct {
        const char* sql;
        const char* message;
    } blokady[] = {
        {"INSERT INTO Skladniki_kartyPac (KLUCZ, KARTA, TYP, DOTYCZY) VALUES (1, 1, 'SH', :z)",
         "Zlecenie jest podłączone do karty pacjenta"},
        {"UPDATE Zlecenia SET PRZENIESIENIE = 1 WHERE KLUCZ = :z", "Zmiana terminu nie podlega usunięciu"},
    };
    for (const auto& b : blokady) {
        Db().Exec(QString::fromLatin1(b.sql), {klucz});
        dm.ZleceniaOtworz(klucz);
        try {
            dm.ZleceniaUsun();
            ADD_FAILURE() << "deleted";
        } catch (const EKvnError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(b.message));
        }
        EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Zlecenia WHERE KLUCZ = :k", {klucz}), 1);
    }
    Db().Exec("DELETE FROM Skladniki_kartyPac WHERE DOTYCZY = :z", {klucz});
    Db().Exec("UPDATE Zlecenia SET PRZENIESIENIE = NULL WHERE KLUCZ = :z", {klucz});
    dm.ZleceniaOtworz(klucz);
    dm.ZleceniaUsun();
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Zlecenia WHERE KLUCZ = :k", {klucz}), 0);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Procedury_zlecenia WHERE ZLECENIE = :k", {klucz}), 0);
    EXPECT_TRUE(dm.Zlecenia()->IsEmpty());
}

// The orders of the doctor's office as the visit XML reads them: the patient's orders of the stay,
// of the office's own visit or of none, of the office's types.
TEST_F(ZleceniaTest, TheOfficeSeesTheOrdersOfItsStayAndVisit) {
    const int pacjent = 104;
    const int wlasne = Zlecenie(pacjent, QStringLiteral("S"), 50, 2, 101);
    const int bezWizyty = Zlecenie(pacjent, QStringLiteral("B"), 50, 0, 101);
    Zlecenie(pacjent, QStringLiteral("S"), 50, 3, 101);     // another visit
    Zlecenie(pacjent, QStringLiteral("S"), 51, 2, 101);     // another stay
    Zlecenie(pacjent, QStringLiteral("F"), 50, 2, 101);     // a drug order
    Zlecenie(pacjent, QStringLiteral("S"), 50, 2, 102);     // another office
    Zlecenie(pacjent + 1, QStringLiteral("S"), 50, 2, 101); // another patient

    TKvnOpenDataObject o;
    o.SetState(QStringLiteral("GABINETLEKARSKI"));
    o.FieldByName(QStringLiteral("pacjent"))->SetAsInteger(pacjent);
    o.FieldByName(QStringLiteral("pobyt"))->SetAsInteger(50);
    o.FieldByName(QStringLiteral("Gabinet"))->SetAsInteger(101);
    o.FieldByName(QStringLiteral("wizyta"))->SetAsInteger(2);
    o.FieldByName(QStringLiteral("WarunkiZlecenGabinetu"))->SetAsInteger(3);
    o.FieldByName(QStringLiteral("RodzajZlecenGabinetu"))->SetAsInteger(0);
    o.FieldByName(QStringLiteral("TylkoZleceniaBiezacegoGabinetu"))->SetAsBoolean(true);
    TdmZlecenia dm;
    dm.ZleceniaOtworz(o, false, QString(), QString());
    KvnDataSet& z = *dm.Zlecenia();
    QList<int> klucze;
    for (z.First(); !z.Eof(); z.Next())
        klucze << z.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    EXPECT_EQ(klucze, (QList<int>{wlasne, bezWizyty}));

    // Referrals only, and another state opens nothing.
    o.FieldByName(QStringLiteral("RodzajZlecenGabinetu"))->SetAsInteger(5);
    dm.ZleceniaOtworz(o, false, QString(), QString());
    EXPECT_EQ(z.RecordCount(), 1);
    o.SetState(QStringLiteral("NIEZNANY"));
    dm.ZleceniaOtworz(o, false, QString(), QString());
    EXPECT_FALSE(z.Active());
}

TEST_F(ZleceniaTest, TheVaccinationScheduleActiveRowsOnly) {
    Db().Exec("INSERT INTO Harmonogram_szczepien (KLUCZ, TYP, PROCEDURA, AKTYWNE, ROK, MIESIAC, DZIEN) "
              "VALUES (801, 'D', 501, 'T', 0, 2, 0)");
    Db().Exec("INSERT INTO Harmonogram_szczepien (KLUCZ, TYP, PROCEDURA, AKTYWNE, ROK, MIESIAC, DZIEN) "
              "VALUES (802, 'D', 501, 'N', 1, 0, 0)");
    Db().Exec("INSERT INTO Harmonogram_szczepien (KLUCZ, TYP, PROCEDURA, AKTYWNE, ROK, MIESIAC, DZIEN) "
              "VALUES (803, 'D', 501, 'T', 0, 0, 1)");
    TdmZlecenia dm;
    dm.HarmonogramSzczepienOtworz(true);
    KvnDataSet& h = *dm.HarmonogramSzczepien();
    ASSERT_EQ(h.RecordCount(), 2);
    h.First();
    EXPECT_EQ(h.FieldByName(QStringLiteral("KLUCZ")).AsInteger(), 803);
    dm.HarmonogramSzczepienOtworz(false);
    EXPECT_EQ(h.RecordCount(), 3);
}

} // namespace
