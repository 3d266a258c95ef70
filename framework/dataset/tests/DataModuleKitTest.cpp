#include "testsupport/db/SessionTestBed.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/session/KvnSqlQuery.h"
#include "platform/core/KvnError.h"

#include <QObject>

namespace {

class DataModuleKitTest : public SysdbaSessionTest {
protected:
    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        FbConnection& c = database->Connection();
        c.ExecuteImmediate("CREATE TABLE KIT_WIERSZE (KLUCZ INTEGER NOT NULL PRIMARY KEY, KOD CHAR(8), "
                           "KIEDY TIMESTAMP, PILNE BOOLEAN, CENA NUMERIC(15,2))");
        c.ExecuteImmediate("INSERT INTO KIT_WIERSZE VALUES (1, 'AB', '2024-03-05 10:20:00', TRUE, 12.50)");
        c.ExecuteImmediate("INSERT INTO KIT_WIERSZE VALUES (2, NULL, NULL, NULL, NULL)");
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        dataSet = NowyZbiorRejestru(&owner, QStringLiteral("Wiersze"), provider);
    }

    void Open(const char* where = "") {
        dataSet->QuickExecSQL(
            {QStringLiteral("SELECT * FROM KIT_WIERSZE %1 ORDER BY KLUCZ").arg(QLatin1String(where))});
    }

    QObject owner;
    TKvnDataSetProvider* provider = nullptr;
    TKvnClientDataSet* dataSet = nullptr;
};

TEST_F(DataModuleKitTest, ARowIsThereOnlyInAnOpenDataSetThatHoldsOne) {
    const KvnDataSet* none = nullptr;
    EXPECT_FALSE(MaWiersz(none));
    EXPECT_FALSE(MaWiersz(*dataSet));
    Open("WHERE KLUCZ = 0");
    EXPECT_FALSE(MaWiersz(*dataSet));
    EXPECT_FALSE(MaWiersz(dataSet));
    Open();
    EXPECT_TRUE(MaWiersz(*dataSet));
    EXPECT_TRUE(MaWiersz(dataSet));
}

TEST_F(DataModuleKitTest, FieldsOfTheCurrentRowReadWithoutPaddingAndEmptyWhenNull) {
    Open();
    const KvnDataSet& d = *dataSet;
    EXPECT_EQ(Tekst(d, "KOD"), QStringLiteral("AB"));
    EXPECT_EQ(Liczba(d, "KLUCZ"), 1);
    EXPECT_EQ(Data(d, "KIEDY"), QDateTime(QDate(2024, 3, 5), QTime(10, 20)));
    EXPECT_EQ(Data(d.FieldByName(QStringLiteral("KIEDY")), "yyyy-MM-dd hh:mm"),
              QStringLiteral("2024-03-05 10:20"));
    EXPECT_TRUE(LogiczneJesliJest(d, QStringLiteral("PILNE")));

    dataSet->Next();
    EXPECT_EQ(Tekst(d, "KOD"), QString());
    EXPECT_EQ(Data(d, "KIEDY"), QDateTime());
    EXPECT_EQ(Data(d.FieldByName(QStringLiteral("KIEDY")), "yyyy-MM-dd"), QString());
    EXPECT_FALSE(LogiczneJesliJest(d, QStringLiteral("PILNE")));
}

TEST_F(DataModuleKitTest, AMissingFieldFailsTheStrictReadersAndReadsEmptyInTheLenientOnes) {
    Open();
    const KvnDataSet& d = *dataSet;
    EXPECT_THROW(Tekst(d, "BRAK"), EKvnError);
    EXPECT_THROW(Liczba(d, "BRAK"), EKvnError);
    EXPECT_THROW(Data(d, "BRAK"), EKvnError);
    EXPECT_EQ(TekstJesliJest(d, QStringLiteral("BRAK")), QString());
    EXPECT_EQ(LiczbaJesliJest(d, QStringLiteral("BRAK")), 0);
    EXPECT_FALSE(LogiczneJesliJest(d, QStringLiteral("BRAK")));
    EXPECT_EQ(TekstJesliJest(d, QStringLiteral("KOD")), QStringLiteral("AB"));
    EXPECT_EQ(LiczbaJesliJest(d, QStringLiteral("KLUCZ")), 1);
}

TEST_F(DataModuleKitTest, ADataSetThatMayBeMissingReadsEmptyWithoutARowOrField) {
    const KvnDataSet* none = nullptr;
    EXPECT_EQ(Tekst(none, QStringLiteral("KOD")), QString());
    EXPECT_EQ(Liczba(none, QStringLiteral("KLUCZ")), 0);
    EXPECT_EQ(Tekst(dataSet, QStringLiteral("KOD")), QString());
    Open("WHERE KLUCZ = 0");
    EXPECT_EQ(Liczba(dataSet, QStringLiteral("KLUCZ")), 0);
    Open();
    EXPECT_EQ(Tekst(dataSet, QStringLiteral("KOD")), QStringLiteral("AB"));
    EXPECT_EQ(Liczba(dataSet, QStringLiteral("KLUCZ")), 1);
    EXPECT_EQ(Tekst(dataSet, QStringLiteral("BRAK")), QString());
    EXPECT_EQ(Liczba(dataSet, QStringLiteral("BRAK")), 0);
}

TEST_F(DataModuleKitTest, EditingLeavesARowBeingInsertedOrEditedAsItIs) {
    Open();
    DoEdycji(*dataSet);
    EXPECT_EQ(dataSet->State(), KvnDataSetState::Edit);
    dataSet->FieldByName(QStringLiteral("KOD")).SetAsString(QStringLiteral("CD"));
    DoEdycji(*dataSet);
    EXPECT_EQ(Tekst(*dataSet, "KOD"), QStringLiteral("CD"));
    dataSet->Cancel();

    dataSet->Insert();
    dataSet->FieldByName(QStringLiteral("KLUCZ")).SetAsInteger(3);
    DoEdycji(*dataSet);
    EXPECT_EQ(dataSet->State(), KvnDataSetState::Insert);
    EXPECT_EQ(Liczba(*dataSet, "KLUCZ"), 3);
}

TEST_F(DataModuleKitTest, ColumnsOfAQueryRowReadRawAndEmptyWhenMissing) {
    auto query = module->NewQuery();
    ASSERT_TRUE(
        Czytaj(*query, QStringLiteral("SELECT KOD, KLUCZ, CENA FROM KIT_WIERSZE WHERE KLUCZ = :k"), 1));
    EXPECT_EQ(TekstKolumny(*query, QStringLiteral("KOD")), QStringLiteral("AB      "));
    EXPECT_EQ(LiczbaKolumny(*query, QStringLiteral("klucz")), 1);
    EXPECT_DOUBLE_EQ(LiczbaRzeczywistaKolumny(*query, QStringLiteral("CENA")), 12.5);
    EXPECT_FALSE(WartoscKolumny(*query, QStringLiteral("BRAK")).isValid());
    EXPECT_EQ(TekstKolumny(*query, QStringLiteral("BRAK")), QString());
    EXPECT_EQ(LiczbaKolumny(*query, QStringLiteral("BRAK")), 0);
}

} // namespace
