#include "helpers/tests/HelperDatabase.h"

#include "framework/dataset/KvnFields.h"
#include "framework/program/KvnParamList.h"
#include "helpers/finfunc/FinFuncFields.h"
#include "helpers/medfunc/MedFunc.h"

namespace {

// A field record made from definitions, as a provider gets it: data fields and calculated ones.
class RecordDescriptionTest : public HelperDatabaseTest {
protected:
    void SetUp() override {
        HelperDatabaseTest::SetUp();
        Clear({"ICD_10", "Procedury"});
        Exec({"INSERT INTO ICD_10 (KOD, KOD4, ETYKIETA, ODNOSNIK) VALUES ('S72', '', 'Złamanie kości "
              "udowej', NULL)",
              "INSERT INTO ICD_10 (KOD, KOD4, ETYKIETA, ODNOSNIK) VALUES ('S72', '0', 'Złamanie szyjki', "
              "NULL)",
              "INSERT INTO ICD_10 (KOD, KOD4, ETYKIETA, ODNOSNIK) VALUES ('I10', '', 'Nadciśnienie', ' + ')",
              "INSERT INTO Procedury (KLUCZ, NAZWA, MKPM, SYMBOL) VALUES (1, 'Biopsja', '89.00', 'B1')"});
        record.KvnCalcDependency = &dependency;
        record.DisableFields = &disabled;
        record.KvnDataSetCustomState = &state;
    }

    void Define(const QStringList& data, const QStringList& calculated) {
        QVariantList definitions;
        for (const QString& name : data)
            definitions << name + ";0";
        for (const QString& name : calculated)
            definitions << name + ";1";
        record.SetVariantDef(definitions, nullptr);
    }
    TKvnField& F(const char* name) { return record.FieldByName(QLatin1String(name)); }

    TKvnFields record;
    QStringList dependency;
    QStringList disabled;
    TKvnParamList state;
};

TEST_F(RecordDescriptionTest, DiagnosisDescriptionsFollowChangesAndTheMobileState) {
    Define({"CHOROBAZAS1", "CHOROBAZAS2", "CHOROBAWSP1", "PRZZGONU1"},
           {"OpisChZas1", "OpisChZas2", "OpisChWsp1", "OpisPRZZGONU1"});
    F("CHOROBAZAS1").SetAsString("S72.0");
    F("CHOROBAZAS2").SetAsString("S72");
    F("CHOROBAWSP1").SetAsString("I10");
    F("PRZZGONU1").SetAsString("Z99");
    // The main diagnosis waits for its code to change; the others have no dependency line.
    dependency = {"OpisChZas1=CHOROBAZAS1"};

    state.WriteAsBoolean("CALCULATE", "MOBILE", true);
    OpisyRozpoznanRekordu(record);
    EXPECT_TRUE(F("OpisChZas1").IsNull());
    EXPECT_EQ(F("OpisChWsp1").AsString(), "+Nadciśnienie");
    EXPECT_TRUE(F("OpisChZas2").IsNull()) << "a mobile client computes only two descriptions";

    state.WriteAsBoolean("CALCULATE", "MOBILE", false);
    F("CHOROBAZAS1").Changed = true;
    OpisyRozpoznanRekordu(record);
    EXPECT_EQ(F("OpisChZas1").AsString(), "Złamanie szyjki");
    EXPECT_EQ(F("OpisChZas2").AsString(), "Złamanie kości udowej");
    EXPECT_EQ(F("OpisPRZZGONU1").AsString(), "") << "a code not in the table gives an empty text";
}

TEST_F(RecordDescriptionTest, ProcedureNamesByCode) {
    Define({"Procedury1", "Procedury2", "Procedury3"}, {"OpisProc1", "OpisProc2", "OpisProc3", "OpisProc4"});
    F("Procedury1").SetAsString("89.00 ");
    F("Procedury2").SetAsString(".");
    F("Procedury3").SetAsString("99.99");
    for (const char* name : {"OpisProc2", "OpisProc3", "OpisProc4"})
        F(name).SetAsString("stara nazwa");
    OpisyProcedurRekordu(record);
    EXPECT_EQ(F("OpisProc1").AsString(), "Biopsja");
    // Emptied, not nulled: a null would never reach the dataset and the old name would stay.
    for (const char* name : {"OpisProc2", "OpisProc3", "OpisProc4"}) {
        EXPECT_FALSE(F(name).IsNull()) << name;
        EXPECT_EQ(F(name).AsString(), "") << name;
    }

    F("OpisProc1").SetAsString("bez zmian");
    record.WDisableCount("OpisProc1", 1);
    OpisProceduryRekordu(record, "Procedury1", "OpisProc1");
    EXPECT_EQ(F("OpisProc1").AsString(), "bez zmian") << "a disabled description is left alone";
}

TEST_F(RecordDescriptionTest, QueryValuesGoOnlyIntoCalculatedFields) {
    SetStoredTextEncoding("DOS");
    Db().Exec("INSERT INTO Procedury (KLUCZ, NAZWA, MKPM, SYMBOL) VALUES (2, :n, '12.1', 'S')",
              {TranslatePolish("Łączenie", true, true)});
    auto query = NewQuery();
    query->SQL = {"SELECT klucz, nazwa, mkpm, symbol FROM Procedury WHERE klucz = :klucz"};
    query->Params = {2};
    query->Open();

    QVariantList definitions{"MKPM;0", "NAZWA;1", "KLUCZ;3", "BRAK;1"};
    record.SetVariantDef(definitions, nullptr);
    F("MKPM").SetAsString("bez zmian");
    PolaZapytaniaDoRekordu(*query, record);
    EXPECT_EQ(F("NAZWA").AsString(), "Łączenie");
    EXPECT_EQ(F("KLUCZ").AsVariant().toInt(), 2);
    EXPECT_EQ(F("MKPM").AsString(), "bez zmian") << "data fields are not the query's to fill";
    EXPECT_TRUE(F("BRAK").IsNull());
}

} // namespace
