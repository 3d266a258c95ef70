#include "helpers/tests/HelperDatabase.h"

#include "helpers/finfunc/FinFunc.h"
#include "platform/data/KvnDataSet.h"

namespace {

class DeletionGuardTest : public HelperDatabaseTest {
protected:
    void SetUp() override {
        HelperDatabaseTest::SetUp();
        Clear({"PozDokumentowKsiegowych", "Oddzialy", "Pobyty"});
        Db().Exec("DELETE FROM Slad WHERE OSOBYKLUCZ = 555");
    }

    bool Allowed(const QString& kind, int key, QString& message) {
        return MoznaUsunac(kind, key, "Obiekt", message);
    }
};

TEST_F(DeletionGuardTest, PersonNamedOnlyInTheAuditTrail) {
    QString message = "stara treść";
    EXPECT_TRUE(Allowed("P", 555, message));
    EXPECT_EQ(message, "");
    Db().Exec("INSERT INTO Slad (OSOBYKLUCZ, OTWARCIEBAZY, CZAS) VALUES (555, CURRENT_TIMESTAMP, "
              "CURRENT_TIMESTAMP)");
    EXPECT_FALSE(MoznaUsunac("P", 555, "Jan Kowalski", message));
    EXPECT_EQ(message, "Jan Kowalski występuje w logu jako użytkownik");
    // The audit trail is a person's only; a firm of the same key is free.
    EXPECT_TRUE(Allowed("K", 555, message));
}

TEST_F(DeletionGuardTest, PatientWithPostingsGetsTheMessageWithoutItsName) {
    Db().Exec("INSERT INTO PozDokumentowKsiegowych (DOKUMENT, TYPDOTYCZY, DOTYCZY) VALUES (1, 'C', 600)");
    Db().Exec("INSERT INTO Pobyty (KLUCZ, PACJENT) VALUES (1, 601)");
    QString message;
    EXPECT_FALSE(MoznaUsunac("C", 600, "Nowak Jan", message));
    EXPECT_EQ(message, "Istnieją dokumenty księgowe");
    // The kind letter is part of the condition: postings of patient 600 do not hold firm 600.
    EXPECT_TRUE(Allowed("K", 600, message));
    EXPECT_FALSE(MoznaUsunac("C", 601, "Zając", message));
    EXPECT_EQ(message, "Zając ma zarejestrowane pobyty w części medycznej");
}

TEST_F(DeletionGuardTest, HeadOfficeAndBranch) {
    Db().Exec("INSERT INTO Oddzialy (CENTRALA, ODDZIAL) VALUES (700, 701)");
    QString message;
    EXPECT_FALSE(MoznaUsunac("K", 700, "Centrala", message));
    EXPECT_EQ(message, "Centrala posiada oddziały");
    EXPECT_FALSE(MoznaUsunac("K", 701, "Filia", message));
    EXPECT_EQ(message, "Filia posiada centralę");
}

TEST_F(DeletionGuardTest, FailingLookUpRefusesWithoutMessage) {
    TdmDataBase::SetGlobal(nullptr);
    QString message = "x";
    EXPECT_FALSE(Allowed("P", 1, message));
    EXPECT_EQ(message, "");
}

class InsuranceFieldsTest : public HelperDatabaseTest {
protected:
    void SetUp() override {
        HelperDatabaseTest::SetUp();
        for (const char* name :
             {"TYP_INSTYTUCJI", "FIRMA_KOD", "FIRMA_AKRONIM", "FIRMA_CWU", "GMINA", "GMINA_ORGAN",
              "ODDZIAL_NFZ", "TYP_DOKUM", "RODZAJ_E", "NUMER", "PODMIOT", "NAZWA", "NPWZ"})
            data.AddField(QStringLiteral("DOK_UBEZP_") + QLatin1String(name), KvnFieldType::String, 40);
        for (const char* name : {"DATA_WYST", "DATA_OD", "DATA_DO"})
            data.AddField(QStringLiteral("DOK_UBEZP_") + QLatin1String(name), KvnFieldType::DateTime);
        data.CreateDataSet();
        data.Append();
        for (KvnField* field : data.Fields()) {
            if (field->DataType() == KvnFieldType::DateTime)
                field->SetAsDateTime(QDateTime(QDate(2024, 1, 2), QTime()));
            else
                field->SetAsString("x");
        }
        program->Variables.WriteAsString("Domyslne", "KCh", "07");
    }

    QString F(const char* name) {
        return data.FieldByName(QStringLiteral("DOK_UBEZP_") + QLatin1String(name)).AsString();
    }
    bool Null(const char* name) {
        return data.FieldByName(QStringLiteral("DOK_UBEZP_") + QLatin1String(name)).IsNull();
    }
    void Set(const char* name, const QString& value) {
        data.FieldByName(QStringLiteral("DOK_UBEZP_") + QLatin1String(name)).SetAsString(value);
    }

    KvnDataSet data;
};

TEST_F(InsuranceFieldsTest, NfzInstitutionAndDocumentOfKindN) {
    Set("TYP_INSTYTUCJI", "N");
    Set("ODDZIAL_NFZ", "");
    Set("TYP_DOKUM", "N");
    Set("NUMER", "");
    UporzadkujDokumentUbezpieczenia(data);
    EXPECT_TRUE(Null("FIRMA_KOD") && Null("FIRMA_AKRONIM") && Null("FIRMA_CWU"));
    EXPECT_EQ(F("GMINA"), "");
    EXPECT_EQ(F("GMINA_ORGAN"), "");
    EXPECT_EQ(F("ODDZIAL_NFZ"), "07");
    const QString first = F("NUMER");
    EXPECT_GT(first.toInt(), 0);
    // Kind "N" clears nothing else.
    EXPECT_EQ(F("PODMIOT"), "x");
    EXPECT_FALSE(Null("DATA_OD"));

    UporzadkujDokumentUbezpieczenia(data);
    EXPECT_EQ(F("NUMER"), first);
    Set("NUMER", "");
    UporzadkujDokumentUbezpieczenia(data);
    EXPECT_EQ(F("NUMER").toInt(), first.toInt() + 1);
}

TEST_F(InsuranceFieldsTest, KindsOfInstitutionAndDocument) {
    Set("TYP_INSTYTUCJI", "G");
    Set("TYP_DOKUM", "X");
    UporzadkujDokumentUbezpieczenia(data);
    EXPECT_EQ(F("ODDZIAL_NFZ"), "");
    EXPECT_TRUE(Null("FIRMA_CWU"));
    EXPECT_EQ(F("GMINA"), "x");
    EXPECT_EQ(F("RODZAJ_E"), "x");

    Set("TYP_INSTYTUCJI", "");
    Set("TYP_DOKUM", "");
    UporzadkujDokumentUbezpieczenia(data);
    EXPECT_EQ(F("GMINA"), "");
    for (const char* name : {"RODZAJ_E", "NUMER", "PODMIOT", "NAZWA", "NPWZ"})
        EXPECT_EQ(F(name), "") << name;
    EXPECT_TRUE(Null("DATA_WYST") && Null("DATA_OD") && Null("DATA_DO"));
}

TEST_F(InsuranceFieldsTest, LetterCaseOfTheDocumentKindMatters) {
    Set("TYP_DOKUM", "b");
    UporzadkujDokumentUbezpieczenia(data);
    EXPECT_TRUE(Null("DATA_OD"));
    EXPECT_FALSE(Null("DATA_DO"));
    EXPECT_EQ(F("NPWZ"), "");
    EXPECT_EQ(F("PODMIOT"), "x");
}

} // namespace
