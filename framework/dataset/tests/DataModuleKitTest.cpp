#include "testsupport/db/SessionTestBed.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnFields.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/KvnExecWithParams.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "platform/core/KvnError.h"

#include <QObject>
#include <functional>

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

// Each reader by both forms of the name, on the filled row and on the row of nulls: the same
// value whichever form the caller holds.
TEST_F(DataModuleKitTest, EveryReaderReadsTheSameByATextOrAConstantName) {
    struct Przypadek {
        const char* opis;
        std::function<QVariant(const KvnDataSet&, const char*)> stala;
        std::function<QVariant(const KvnDataSet&, const QString&)> tekst;
        const char* pole;
        QVariant pelny;
        QVariant pusty;
    };
    const Przypadek przypadki[] = {
        {"Tekst", [](const KvnDataSet& d, const char* n) { return QVariant(Tekst(d, n)); },
         [](const KvnDataSet& d, const QString& n) { return QVariant(Tekst(d, n)); }, "KOD",
         QStringLiteral("AB"), QString()},
        {"TekstSurowy", [](const KvnDataSet& d, const char* n) { return QVariant(TekstSurowy(d, n)); },
         [](const KvnDataSet& d, const QString& n) { return QVariant(TekstSurowy(d, n)); }, "KOD",
         QStringLiteral("AB      "), QString()},
        {"TekstSurowyJesliJest",
         [](const KvnDataSet& d, const char* n) { return QVariant(TekstSurowyJesliJest(d, n)); },
         [](const KvnDataSet& d, const QString& n) { return QVariant(TekstSurowyJesliJest(d, n)); }, "KOD",
         QStringLiteral("AB      "), QString()},
        {"TekstJesliJest", [](const KvnDataSet& d, const char* n) { return QVariant(TekstJesliJest(d, n)); },
         [](const KvnDataSet& d, const QString& n) { return QVariant(TekstJesliJest(d, n)); }, "KOD",
         QStringLiteral("AB"), QString()},
        {"Liczba", [](const KvnDataSet& d, const char* n) { return QVariant(Liczba(d, n)); },
         [](const KvnDataSet& d, const QString& n) { return QVariant(Liczba(d, n)); }, "KLUCZ", 1, 2},
        {"LiczbaJesliJest",
         [](const KvnDataSet& d, const char* n) { return QVariant(LiczbaJesliJest(d, n)); },
         [](const KvnDataSet& d, const QString& n) { return QVariant(LiczbaJesliJest(d, n)); }, "KLUCZ", 1,
         2},
        {"LiczbaRzeczywista",
         [](const KvnDataSet& d, const char* n) { return QVariant(LiczbaRzeczywista(d, n)); },
         [](const KvnDataSet& d, const QString& n) { return QVariant(LiczbaRzeczywista(d, n)); }, "CENA",
         12.5, 0.0},
        {"LiczbaRzeczywistaJesliJest",
         [](const KvnDataSet& d, const char* n) { return QVariant(LiczbaRzeczywistaJesliJest(d, n)); },
         [](const KvnDataSet& d, const QString& n) { return QVariant(LiczbaRzeczywistaJesliJest(d, n)); },
         "CENA", 12.5, 0.0},
        {"KwotaPola", [](const KvnDataSet& d, const char* n) { return QVariant(KwotaPola(d, n).ToString()); },
         [](const KvnDataSet& d, const QString& n) { return QVariant(KwotaPola(d, n).ToString()); }, "CENA",
         KvnCurrency::FromScaled(1250, 2).ToString(), KvnCurrency().ToString()},
        {"Logiczne", [](const KvnDataSet& d, const char* n) { return QVariant(Logiczne(d, n)); },
         [](const KvnDataSet& d, const QString& n) { return QVariant(Logiczne(d, n)); }, "PILNE", true,
         false},
        {"LogiczneJesliJest",
         [](const KvnDataSet& d, const char* n) { return QVariant(LogiczneJesliJest(d, n)); },
         [](const KvnDataSet& d, const QString& n) { return QVariant(LogiczneJesliJest(d, n)); }, "PILNE",
         true, false},
        {"Data", [](const KvnDataSet& d, const char* n) { return QVariant(Data(d, n)); },
         [](const KvnDataSet& d, const QString& n) { return QVariant(Data(d, n)); }, "KIEDY",
         QDateTime(QDate(2024, 3, 5), QTime(10, 20)), QDateTime()},
        {"DataJesliJest", [](const KvnDataSet& d, const char* n) { return QVariant(DataJesliJest(d, n)); },
         [](const KvnDataSet& d, const QString& n) { return QVariant(DataJesliJest(d, n)); }, "KIEDY",
         QDateTime(QDate(2024, 3, 5), QTime(10, 20)), QDateTime()},
        {"PoleZbioru",
         [](const KvnDataSet& d, const char* n) { return QVariant(PoleZbioru(d, n).FieldName()); },
         [](const KvnDataSet& d, const QString& n) { return QVariant(PoleZbioru(d, n).FieldName()); }, "KOD",
         QStringLiteral("KOD"), QStringLiteral("KOD")},
    };
    Open();
    const KvnDataSet& d = *dataSet;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        dataSet->First();
        EXPECT_EQ(p.stala(d, p.pole), p.pelny);
        EXPECT_EQ(p.tekst(d, QString::fromLatin1(p.pole)), p.pelny);
        dataSet->Next();
        EXPECT_EQ(p.stala(d, p.pole), p.pusty);
        EXPECT_EQ(p.tekst(d, QString::fromLatin1(p.pole)), p.pusty);
    }
}

TEST_F(DataModuleKitTest, AMissingFieldFailsTheNewStrictReadersAndReadsEmptyInTheLenientOnes) {
    Open();
    const KvnDataSet& d = *dataSet;
    EXPECT_THROW(TekstSurowy(d, "BRAK"), EKvnError);
    EXPECT_THROW(LiczbaRzeczywista(d, QStringLiteral("BRAK")), EKvnError);
    EXPECT_THROW(KwotaPola(d, "BRAK"), EKvnError);
    EXPECT_THROW(Logiczne(d, "BRAK"), EKvnError);
    EXPECT_THROW(PoleZbioru(d, "BRAK"), EKvnError);
    EXPECT_THROW(Tekst(d, QStringLiteral("BRAK")), EKvnError);
    EXPECT_EQ(TekstSurowyJesliJest(d, "BRAK"), QString());
    EXPECT_EQ(LiczbaRzeczywistaJesliJest(d, "BRAK"), 0.0);
    EXPECT_EQ(TekstJesliJest(d, "BRAK"), QString());
    EXPECT_EQ(LiczbaJesliJest(d, "BRAK"), 0);
    EXPECT_FALSE(LogiczneJesliJest(d, "BRAK"));
    const KvnDataSet* none = nullptr;
    EXPECT_EQ(Tekst(none, "KOD"), QString());
    EXPECT_EQ(Liczba(none, "KLUCZ"), 0);
    EXPECT_EQ(Tekst(dataSet, "KOD"), QStringLiteral("AB"));
    EXPECT_EQ(Liczba(dataSet, "BRAK"), 0);
    EXPECT_EQ(DataJesliJest(d, "BRAK"), QDateTime());
    EXPECT_FALSE(WartoscJesliJest(d, "BRAK").isValid());
    EXPECT_EQ(WartoscJesliJest(d, "KLUCZ").toInt(), 1);
    EXPECT_EQ(WartoscJesliJest(d, "KIEDY").toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(10, 20)));
    // A row that lacks the field is the caller's fault, which the strict readers of a row report.
    EXPECT_EQ(TekstZWiersza(dataSet, "KOD"), QStringLiteral("AB"));
    EXPECT_EQ(LiczbaZWiersza(dataSet, "KLUCZ"), 1);
    EXPECT_THROW(TekstZWiersza(dataSet, "BRAK"), EKvnError);
    EXPECT_THROW(LiczbaZWiersza(dataSet, "BRAK"), EKvnError);
    EXPECT_EQ(TekstZWiersza(none, "KOD"), QString());
    EXPECT_EQ(LiczbaZWiersza(none, "KLUCZ"), 0);
    Open("WHERE KLUCZ = 0");
    EXPECT_EQ(TekstZWiersza(dataSet, "BRAK"), QString());
    EXPECT_EQ(LiczbaZWiersza(dataSet, "BRAK"), 0);
}

TEST_F(DataModuleKitTest, ADataSetThatMayBeMissingReadsPaddedTextFractionsAndMomentsOrNothing) {
    const KvnDataSet* none = nullptr;
    const auto nic = [](const KvnDataSet* d) {
        EXPECT_EQ(TekstSurowy(d, "KOD"), QString());
        EXPECT_EQ(TekstSurowy(d, QStringLiteral("KOD")), QString());
        EXPECT_EQ(LiczbaRzeczywista(d, "CENA"), 0.0);
        EXPECT_EQ(Data(d, "KIEDY"), QDateTime());
        EXPECT_EQ(Data(d, QStringLiteral("KIEDY")), QDateTime());
    };
    nic(none);
    nic(dataSet);
    Open("WHERE KLUCZ = 0");
    nic(dataSet);
    Open();
    EXPECT_EQ(TekstSurowy(dataSet, "KOD"), QStringLiteral("AB      "));
    EXPECT_EQ(TekstSurowy(dataSet, QStringLiteral("KOD")), QStringLiteral("AB      "));
    EXPECT_EQ(LiczbaRzeczywista(dataSet, "CENA"), 12.5);
    EXPECT_EQ(Data(dataSet, "KIEDY"), QDateTime(QDate(2024, 3, 5), QTime(10, 20)));
    EXPECT_EQ(Data(dataSet, QStringLiteral("KIEDY")), QDateTime(QDate(2024, 3, 5), QTime(10, 20)));
    EXPECT_EQ(TekstSurowy(dataSet, "BRAK"), QString());
    EXPECT_EQ(LiczbaRzeczywista(dataSet, "BRAK"), 0.0);
    EXPECT_EQ(Data(dataSet, "BRAK"), QDateTime());
    dataSet->Next();
    nic(dataSet);
    // A row being inserted into an empty dataset is a row.
    Open("WHERE KLUCZ = 0");
    dataSet->Insert();
    dataSet->FieldByName(QStringLiteral("KOD")).SetAsString(QStringLiteral("N"));
    EXPECT_EQ(TekstSurowy(dataSet, "KOD"), QStringLiteral("N"));
    dataSet->Cancel();
}

TEST_F(DataModuleKitTest, TheFieldFromTheAccessorWritesTheRow) {
    Open();
    dataSet->Edit();
    PoleZbioru(*dataSet, "KOD").SetAsString(QStringLiteral("XY"));
    PoleZbioru(*dataSet, QStringLiteral("KLUCZ")).SetAsInteger(7);
    EXPECT_EQ(Tekst(*dataSet, "KOD"), QStringLiteral("XY"));
    EXPECT_EQ(Liczba(*dataSet, "KLUCZ"), 7);
    dataSet->Cancel();
}

TEST_F(DataModuleKitTest, TheFieldSetKeepsWhatFitsTheColumnAndFailsOnAFieldItLacks) {
    Open();
    TKvnFields f;
    f.SetVariantDef({"KOD;0", "KLUCZ;0", "LICZONE;1"}, dataSet);
    UstawPoleZestawu(f, "KOD", QStringLiteral("ABCDEFGHIJK"));
    EXPECT_EQ(f.FieldByName(QStringLiteral("KOD")).FValue, QVariant(QStringLiteral("ABCDEFGH")));
    UstawPoleZestawu(f, "KLUCZ", 12);
    EXPECT_EQ(f.FieldByName(QStringLiteral("KLUCZ")).FValue, QVariant(12));
    // A calculated field has no column to bound the text.
    UstawPoleZestawu(f, "LICZONE", QStringLiteral("ABCDEFGHIJK"));
    EXPECT_EQ(f.FieldByName(QStringLiteral("LICZONE")).FValue, QVariant(QStringLiteral("ABCDEFGHIJK")));
    UstawPoleZestawu(f, "KOD", QVariant());
    EXPECT_FALSE(f.FieldByName(QStringLiteral("KOD")).FValue.isValid());
    EXPECT_THROW(UstawPoleZestawu(f, "BRAK", 1), EKvnError);
}

TEST_F(DataModuleKitTest, ASettingsTextReadsWithoutBlanksAndEmptyWhenMissing) {
    const TKvnParamList lista(QStringLiteral("[Ustawienia]\nKod=  AB 12  \nPusty=\n"));
    EXPECT_EQ(TekstParametru(lista, "Ustawienia", "Kod"), QStringLiteral("AB 12"));
    EXPECT_EQ(TekstParametru(lista, QStringLiteral("Ustawienia"), QStringLiteral("Kod")),
              QStringLiteral("AB 12"));
    EXPECT_EQ(TekstParametru(lista, "Ustawienia", "Pusty"), QString());
    EXPECT_EQ(TekstParametru(lista, "Ustawienia", "Brak"), QString());
    EXPECT_EQ(TekstParametru(lista, "Inne", "Kod"), QString());
}

TEST_F(DataModuleKitTest, TheWhereClauseJoinsTheConditionsAndIsEmptyWithoutAny) {
    struct Przypadek {
        QStringList warunki;
        QString separator;
        QString klauzula;
    };
    const Przypadek przypadki[] = {
        {{}, QStringLiteral(" AND "), QString()},
        {{QStringLiteral("A = 1")}, QStringLiteral(" AND "), QStringLiteral("WHERE A = 1")},
        {{QStringLiteral("A = 1"), QStringLiteral("B IS NULL")},
         QStringLiteral(" AND "),
         QStringLiteral("WHERE A = 1 AND B IS NULL")},
        {{QStringLiteral("A = 1"), QStringLiteral("B = :b")},
         QStringLiteral("\n  AND "),
         QStringLiteral("WHERE A = 1\n  AND B = :b")},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.klauzula.toStdString());
        EXPECT_EQ(KlauzulaWhere(p.warunki, p.separator), p.klauzula);
    }
    EXPECT_EQ(KlauzulaWhere({QStringLiteral("A = 1"), QStringLiteral("B = 2")}),
              QStringLiteral("WHERE A = 1 AND B = 2"));

    // The clause reads the rows the conditions select, and every row without any.
    auto query = module->NewQuery();
    query->SQL = {QStringLiteral("SELECT COUNT(*) FROM KIT_WIERSZE"),
                  KlauzulaWhere({QStringLiteral("KLUCZ > :od"), QStringLiteral("KOD IS NULL")})};
    query->Params = {0};
    query->Open();
    EXPECT_EQ(query->Fields(0).AsInteger(), 1);
    query->Close();
    query->SQL = {QStringLiteral("SELECT COUNT(*) FROM KIT_WIERSZE"), KlauzulaWhere({})};
    query->Params = {};
    query->Open();
    EXPECT_EQ(query->Fields(0).AsInteger(), 2);
}

TEST_F(DataModuleKitTest, TheSessionExecutesAStatementWithItsValuesBoundInOrder) {
    ExecWithParams({QStringLiteral("INSERT INTO KIT_WIERSZE (KLUCZ, KOD, CENA)"),
                    QStringLiteral("VALUES (:k, :kod, :cena)")},
                   {9, QStringLiteral("ZZ"), 3.25});
    Open("WHERE KLUCZ = 9");
    ASSERT_TRUE(MaWiersz(*dataSet));
    EXPECT_EQ(Tekst(*dataSet, "KOD"), QStringLiteral("ZZ"));
    EXPECT_DOUBLE_EQ(LiczbaRzeczywista(*dataSet, "CENA"), 3.25);
    ExecWithParams({QStringLiteral("DELETE FROM KIT_WIERSZE WHERE KLUCZ = :k")}, {9});
    Open("WHERE KLUCZ = 9");
    EXPECT_FALSE(MaWiersz(*dataSet));
    // A statement the database refuses fails the call.
    EXPECT_ANY_THROW(ExecWithParams({QStringLiteral("INSERT INTO KIT_WIERSZE (KLUCZ) VALUES (:k)")}, {1}));
}

} // namespace
