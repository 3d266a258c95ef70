#include "helpers/tests/HelperDatabase.h"

#include "framework/program/KvnInteraction.h"
#include "helpers/medfunc/MedFunc.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"

namespace {

class DiagnosisCodeTest : public HelperDatabaseTest {
protected:
    void SetUp() override {
        HelperDatabaseTest::SetUp();
        Clear({"ICD_10", "Procedury"});
        Exec({"INSERT INTO ICD_10 (KOD, KOD4, ETYKIETA, ODNOSNIK) VALUES ('S72', '', 'Złamanie kości "
              "udowej', NULL)",
              "INSERT INTO ICD_10 (KOD, KOD4, ETYKIETA, ODNOSNIK) VALUES ('S72', '0', 'Złamanie szyjki', "
              "NULL)",
              "INSERT INTO ICD_10 (KOD, KOD4, ETYKIETA, ODNOSNIK) VALUES ('W01', '', 'Upadek', NULL)",
              "INSERT INTO ICD_10 (KOD, KOD4, ETYKIETA, ODNOSNIK) VALUES ('G01', '', 'Zapalenie opon', '*')",
              "INSERT INTO ICD_10 (KOD, KOD4, ETYKIETA, ODNOSNIK) VALUES ('I10', '', 'Nadciśnienie', ' + ')",
              "INSERT INTO Procedury (KLUCZ, NAZWA, MKPM, SYMBOL) VALUES (1, 'Biopsja', '89.00', 'B1')",
              "INSERT INTO Procedury (KLUCZ, NAZWA, MKPM, SYMBOL) VALUES (2, 'Porada', '', 'P')",
              "INSERT INTO Procedury (KLUCZ, NAZWA) VALUES (3, 'Inne')"});
        for (const char* name :
             {"ChorobaZas1", "ChorobaZas2", "ChorobaZas3", "ChorobaWsp1", "ChorobaWsp2", "ChorobaWsp3",
              "PrzZgonu1", "PrzZgonu2", "PrzZgonu3", "Procedury1", "OpisChZas1", "OpisChZas2"})
            stay.AddField(QLatin1String(name), KvnFieldType::String, 250);
        stay.CreateDataSet();
        stay.Append();
    }

    void Set(const char* field, const QString& value) {
        stay.FieldByName(QLatin1String(field)).SetAsString(value);
    }
    void Block(bool on) { program->Variables.WriteAsBoolean("Firma", "BlokadaBledowICD", on); }

    KvnDataSet stay;
    KvnInteractionScope interaction;
};

TEST_F(DiagnosisCodeTest, DescriptionsOfCodesAndProcedures) {
    EXPECT_EQ(OpisICD10("S72"), "Złamanie kości udowej");
    EXPECT_EQ(OpisICD10("S72.0"), "Złamanie szyjki");
    EXPECT_EQ(OpisICD10("I10"), "+Nadciśnienie");
    EXPECT_EQ(OpisICD10("Z99"), "");
    EXPECT_EQ(OpisProcedury(1), "89.00 : Biopsja");
    EXPECT_EQ(OpisProcedury(2), "P : Porada");
    EXPECT_EQ(OpisProcedury(3), "Inne");
    EXPECT_EQ(OpisProcedury(0), "");
    Set("ChorobaZas1", "S72.0");
    OpisyRozpoznan(stay);
    EXPECT_EQ(stay.FieldByName("OpisChZas1").AsString(), "Złamanie szyjki");
    EXPECT_EQ(stay.FieldByName("OpisChZas2").AsString(), "");
}

TEST_F(DiagnosisCodeTest, FormOfACode) {
    EXPECT_TRUE(PoprawnyKodICD10("", true));
    EXPECT_FALSE(PoprawnyKodICD10("1AB", false));
    EXPECT_FALSE(PoprawnyKodICD10("A1", false));
    EXPECT_FALSE(PoprawnyKodICD10("S72", true));
    EXPECT_TRUE(PoprawnyKodICD10("S72", false));
    EXPECT_TRUE(PoprawnyKodICD10("S72.0", true));
}

TEST_F(DiagnosisCodeTest, TidiesCodeFields) {
    Set("ChorobaZas1", "S72.0 .");
    Set("ChorobaZas2", ".");
    Set("ChorobaZas3", ". .");
    PoprawKodyRozpoznanIProcedur(stay);
    EXPECT_EQ(stay.FieldByName("ChorobaZas1").AsString(), "S72.0");
    EXPECT_TRUE(stay.FieldByName("ChorobaZas2").IsNull());
    EXPECT_FALSE(stay.FieldByName("ChorobaZas3").IsNull());
    EXPECT_EQ(stay.FieldByName("ChorobaZas3").AsString(), "");
}

TEST_F(DiagnosisCodeTest, WithTheBlockAnErrorIsRaised) {
    Block(true);
    Set("ChorobaZas1", "S72");
    Set("ChorobaZas2", "W01");
    try {
        SprawdzRozpoznania(stay);
        FAIL() << "no error";
    } catch (const EKvnError& error) {
        EXPECT_EQ(error.Message(),
                  "Rozpoznanie : choroba zasadnicza : S72\n\rkod powinien być czteroznakowy");
    }
    EXPECT_TRUE(interaction.Script().Questions().isEmpty());

    Set("ChorobaZas1", "S72.0");
    Set("ChorobaZas2", "");
    try {
        SprawdzRozpoznania(stay);
        FAIL() << "no error";
    } catch (const EKvnError& error) {
        EXPECT_EQ(error.Message(), "Brak kodu V - Y");
    }
}

TEST_F(DiagnosisCodeTest, WithoutTheBlockTheUserDecides) {
    Block(false);
    Set("ChorobaZas1", "W01");
    Set("ChorobaWsp1", "G01");
    Set("PrzZgonu1", ".");
    interaction.Script().AnswerNext(true);
    EXPECT_NO_THROW(SprawdzRozpoznania(stay));
    EXPECT_EQ(
        interaction.Script().Questions(),
        QStringList({"Rozpoznanie : choroba zasadnicza : W01\n\rto jest kod V-Y\n\rCzy tak ma pozostać ?"}));
    EXPECT_TRUE(stay.FieldByName("PrzZgonu1").IsNull());

    interaction.Script().Clear();
    Set("ChorobaZas1", "G01");
    interaction.Script().AnswerNext(false);
    EXPECT_THROW(SprawdzRozpoznania(stay), EKvnAbort);
    EXPECT_EQ(interaction.Script().Questions(),
              QStringList(
                  {"Rozpoznanie : choroba zasadnicza : G01\n\rto jest kod opisowy (z gwiazdką)\n\rCzy tak ma "
                   "pozostać ?"}));

    interaction.Script().Clear();
    Set("ChorobaZas1", "S72.0");
    interaction.Script().AnswerNext(false);
    EXPECT_THROW(SprawdzRozpoznania(stay), EKvnAbort);
    EXPECT_EQ(interaction.Script().Questions(), QStringList({"Brak kodu V - Y\n\rCzy tak ma pozostać ?"}));
}

} // namespace
