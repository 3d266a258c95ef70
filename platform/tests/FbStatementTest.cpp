#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbError.h"
#include "platform/firebird/FbSavepoint.h"
#include "platform/firebird/FbTransaction.h"
#include "testsupport/db/FbTestDatabase.h"

#include <QThread>
#include <gtest/gtest.h>
#include <ibase.h>
#include <iberror.h>
#include <thread>

namespace {

const QString kPolish = QStringLiteral("Zażółć gęślą jaźń – ŁÓDŹ, Śrem, Ćmielów");

class FbStatementTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        database = std::make_unique<FbTestDatabase>();
        FbConnection& db = database->Connection();
        db.ExecuteImmediate("CREATE TABLE TYPY (\n"
                            "  ID INTEGER NOT NULL PRIMARY KEY,\n"
                            "  S SMALLINT, I INTEGER, B BIGINT, D DOUBLE PRECISION, F FLOAT,\n"
                            "  N NUMERIC(18,2), DC DECIMAL(9,3),\n"
                            "  FLAGA CHAR(1), KOD CHAR(5), TXT VARCHAR(40),\n"
                            "  DT DATE, TM TIME, TS TIMESTAMP,\n"
                            "  MEMO BLOB SUB_TYPE TEXT, BIN BLOB SUB_TYPE BINARY, L BOOLEAN)");
        db.ExecuteImmediate("CREATE TABLE PARY (A INTEGER NOT NULL PRIMARY KEY, B VARCHAR(10))");
        db.ExecuteImmediate("CREATE UNIQUE INDEX PARY_B ON PARY (B)");
    }
    static void TearDownTestSuite() { database.reset(); }

    static FbConnection& Db() { return database->Connection(); }

    static QVariant SelectOne(FbConnection& connection, const QString& sql,
                              FbTransaction* transaction = nullptr) {
        FbStatement statement(connection, sql);
        statement.Execute(transaction);
        EXPECT_TRUE(statement.Fetch()) << sql.toStdString();
        const QVariant value = statement.Value(0);
        statement.Close();
        return value;
    }

    static std::unique_ptr<FbTestDatabase> database;
};

std::unique_ptr<FbTestDatabase> FbStatementTest::database;

TEST_F(FbStatementTest, EveryTypeRoundTripsWithItsQVariantType) {
    const QDateTime stamp(QDate(2020, 3, 5), QTime(13, 45, 7, 250));
    const QByteArray binary("\x00\x01\xff\xfe binary", 12);
    FbStatement insert(Db(),
                       "INSERT INTO TYPY VALUES (:id, :s, :i, :b, :d, :f, :n, :dc, :flaga, :kod, :txt,\n"
                       "  :dt, :tm, :ts, :memo, :bin, :l)");
    insert.SetParam("id", 1);
    insert.SetParam("s", -12);
    insert.SetParam("i", 2000000000);
    insert.SetParam("b", Q_INT64_C(9000000000000000000));
    insert.SetParam("d", 1.5e-300);
    insert.SetParam("f", 0.25);
    insert.SetParam("n", QVariant::fromValue(FbDecimal{-1234567, 2}));
    insert.SetParam("dc", "123.456");
    insert.SetParam("flaga", "T");
    insert.SetParam("kod", "AB");
    insert.SetParam("txt", kPolish);
    insert.SetParam("dt", QDate(2020, 2, 29));
    insert.SetParam("tm", QTime(23, 59, 58, 999));
    insert.SetParam("ts", stamp);
    insert.SetParam("memo", kPolish.repeated(3000));
    insert.SetParam("bin", binary);
    insert.SetParam("l", true);
    insert.Execute();
    EXPECT_EQ(insert.RowsAffected(), 1);

    FbStatement select(Db(), "SELECT * FROM TYPY WHERE ID = :id");
    select.SetParam("id", 1);
    select.Execute();
    ASSERT_TRUE(select.Fetch());
    struct Expected {
        const char* column;
        QVariant value;
    } const expected[] = {
        {"S", -12},
        {"I", 2000000000},
        {"B", QVariant::fromValue<qlonglong>(Q_INT64_C(9000000000000000000))},
        {"D", 1.5e-300},
        {"F", 0.25},
        {"N", -12345.67},
        {"DC", 123.456},
        {"FLAGA", "T"},
        {"KOD", "AB   "},
        {"TXT", kPolish},
        {"DT", QDate(2020, 2, 29)},
        {"TM", QTime(23, 59, 58, 999)},
        {"TS", stamp},
        {"MEMO", kPolish.repeated(3000)},
        {"BIN", binary},
        {"L", true},
    };
    for (const auto& e : expected) {
        const QVariant value = select.Value(e.column);
        EXPECT_EQ(value.typeId(), e.value.typeId()) << e.column;
        EXPECT_EQ(value, e.value) << e.column;
    }
    EXPECT_EQ(select.Decimal("N"), (FbDecimal{-1234567, 2}));
    EXPECT_EQ(select.Decimal("DC"), (FbDecimal{123456, 3}));
    EXPECT_FALSE(select.Fetch());
}

TEST_F(FbStatementTest, NullsComeBackAsTypedNullsOfEveryColumn) {
    FbStatement insert(Db(), "INSERT INTO TYPY (ID, S, I, B, D, N, FLAGA, TXT, DT, TM, TS, MEMO, BIN, L)\n"
                             "VALUES (2, :v, :v, :v, :v, :v, :v, :v, :v, :v, :v, :v, :v, :v)");
    insert.SetParam("v", QVariant());
    insert.Execute();
    // An invalid date is no value either.
    FbStatement update(Db(), "UPDATE TYPY SET DT = :dt, TS = :ts WHERE ID = 2");
    update.SetParam("dt", QDate());
    update.SetParam("ts", QDateTime());
    update.Execute();

    FbStatement select(Db(),
                       "SELECT S, I, B, D, N, FLAGA, TXT, DT, TM, TS, MEMO, BIN, L FROM TYPY WHERE ID = 2");
    select.Execute();
    ASSERT_TRUE(select.Fetch());
    const QMetaType::Type types[] = {QMetaType::Int,       QMetaType::Int,     QMetaType::LongLong,
                                     QMetaType::Double,    QMetaType::Double,  QMetaType::QString,
                                     QMetaType::QString,   QMetaType::QDate,   QMetaType::QTime,
                                     QMetaType::QDateTime, QMetaType::QString, QMetaType::QByteArray,
                                     QMetaType::Bool};
    for (int i = 0; i < select.ColumnCount(); ++i) {
        EXPECT_TRUE(select.IsNull(i)) << i;
        EXPECT_EQ(select.Value(i).typeId(), types[i]) << i;
    }
    EXPECT_FALSE(select.Decimal("N").has_value());
}

TEST_F(FbStatementTest, NumericKeepsMoneyExact) {
    Db().ExecuteImmediate("CREATE TABLE KWOTY (K NUMERIC(18,2))");
    FbStatement insert(Db(), "INSERT INTO KWOTY VALUES (:k)");
    // Ten times 0.10 from a double, text and an exact value, and the largest amount.
    for (int i = 0; i < 10; ++i) {
        insert.SetParam("k", i % 3 == 0   ? QVariant(0.1)
                             : i % 3 == 1 ? QVariant("0.10")
                                          : QVariant::fromValue(FbDecimal{10, 2}));
        insert.Execute();
    }
    FbStatement sum(Db(), "SELECT SUM(K) FROM KWOTY");
    sum.Execute();
    ASSERT_TRUE(sum.Fetch());
    EXPECT_EQ(sum.Decimal(0), (FbDecimal{100, 2}));
    EXPECT_EQ(sum.Value(0).toDouble(), 1.0);
    sum.Close();

    insert.SetParam("k", QVariant::fromValue(FbDecimal{Q_INT64_C(9223372036854775807), 2}));
    insert.Execute();
    FbStatement max(Db(), "SELECT MAX(K) FROM KWOTY");
    max.Execute();
    ASSERT_TRUE(max.Fetch());
    EXPECT_EQ(max.Decimal(0)->ToString(), "92233720368547758.07");
}

TEST_F(FbStatementTest, PolishLettersFillTheDeclaredCharacters) {
    Db().ExecuteImmediate("CREATE TABLE TEKSTY (ID INTEGER, C CHAR(3), V VARCHAR(6), M BLOB SUB_TYPE TEXT)");
    FbStatement insert(Db(), "INSERT INTO TEKSTY VALUES (1, :c, :v, :m)");
    insert.SetParam("c", "żó");
    insert.SetParam("v", "ŻÓŁĆĘŃ");
    insert.SetParam("m", kPolish);
    insert.Execute();
    FbStatement select(Db(), "SELECT C, V, M, UPPER(V) AS DUZE, CHAR_LENGTH(M) AS DLUGOSC FROM TEKSTY");
    select.Execute();
    ASSERT_TRUE(select.Fetch());
    EXPECT_EQ(select.Value("C").toString(), "żó ");
    EXPECT_EQ(select.Value("V").toString(), "ŻÓŁĆĘŃ");
    EXPECT_EQ(select.Value("M").toString(), kPolish);
    EXPECT_EQ(select.Value("DUZE").toString(), "ŻÓŁĆĘŃ");
    EXPECT_EQ(select.Value("DLUGOSC").toInt(), kPolish.size());
    select.Close();

    // Seven Polish letters do not fit six characters: the server refuses, nothing is cut.
    insert.SetParam("v", "ŻÓŁĆĘŃŹ");
    EXPECT_THROW(insert.Execute(), FbError);
}

// A blob is read back whole whatever its length against the client's segments of 32 KiB: empty,
// shorter than one, exactly one, one and a byte, and many with a letter split across two of them.
TEST_F(FbStatementTest, BlobsOfEveryLengthAroundTheSegmentReadBackWhole) {
    Db().ExecuteImmediate("CREATE TABLE BLOBY (ID INTEGER, M BLOB SUB_TYPE TEXT, B BLOB SUB_TYPE BINARY)");
    constexpr qsizetype kSegment = 32768;
    const QByteArray letter = QStringLiteral("ż").toUtf8();
    const QList<QByteArray> texts{
        QByteArray(),
        QByteArray("abc"),
        QByteArray(kSegment, 'a'),
        QByteArray(kSegment + 1, 'b'),
        QByteArray(kSegment - 1, 'c') + letter + QByteArray(5 * kSegment, 'd') + letter,
    };
    FbStatement insert(Db(), "INSERT INTO BLOBY VALUES (:id, :m, :b)");
    for (qsizetype i = 0; i < texts.size(); ++i) {
        insert.SetParam("id", int(i));
        insert.SetParam("m", QString::fromUtf8(texts[i]));
        insert.SetParam("b", texts[i]);
        insert.Execute();
    }
    FbStatement select(Db(), "SELECT ID, M, B FROM BLOBY ORDER BY ID");
    select.Execute();
    qsizetype rows = 0;
    while (select.Fetch()) {
        const QByteArray& expected = texts.at(select.AsInteger(0));
        EXPECT_EQ(select.AsUtf8(1), expected) << rows;
        EXPECT_EQ(select.Value(1).toString(), QString::fromUtf8(expected)) << rows;
        EXPECT_EQ(select.Value(2).toByteArray(), expected) << rows;
        ++rows;
    }
    EXPECT_EQ(rows, texts.size());
}

// The typed readers read the fetched bytes themselves; whatever they give, Value gives too.
TEST_F(FbStatementTest, TypedReadersAgreeWithValues) {
    Db().ExecuteImmediate("CREATE TABLE CZYTANE (ID INTEGER, S SMALLINT, B BIGINT, N NUMERIC(15,2),\n"
                          "  D DOUBLE PRECISION, F FLOAT, C CHAR(4), V VARCHAR(20), DT DATE, TM TIME,\n"
                          "  TS TIMESTAMP, L BOOLEAN, M BLOB SUB_TYPE TEXT)");
    Db().ExecuteImmediate("INSERT INTO CZYTANE VALUES (-7, 300, -9000000000000, -1234.56, 2.5, 0.75,\n"
                          "  'żó', 'Łódź – Ćmielów', '1858-11-17', '23:59:58.9999',\n"
                          "  '2024-02-29 07:08:09.1234', TRUE, 'Zażółć gęślą jaźń')");
    Db().ExecuteImmediate("INSERT INTO CZYTANE VALUES (1, 0, 0, 0, 0, 0, '', '', '0001-01-01', '00:00:00',\n"
                          "  '9999-12-31 23:59:59.999', FALSE, '')");
    Db().ExecuteImmediate("INSERT INTO CZYTANE (ID) VALUES (NULL)");
    FbStatement select(Db(), "SELECT * FROM CZYTANE ORDER BY ID NULLS LAST");
    select.Execute();
    int rows = 0;
    while (select.Fetch()) {
        ++rows;
        for (int i = 0; i < select.ColumnCount(); ++i) {
            const QVariant value = select.Value(i);
            EXPECT_EQ(select.IsNull(i), value.isNull()) << rows << ' ' << i;
            if (value.isNull())
                continue;
            switch (select.Column(i).type) {
            case FbColumn::Type::SmallInt:
            case FbColumn::Type::Integer:
            case FbColumn::Type::BigInt:
                EXPECT_EQ(select.AsInteger(i), value.toLongLong()) << i;
                break;
            case FbColumn::Type::Numeric:
                EXPECT_EQ(select.AsInteger(i), select.Decimal(i)->units) << i;
                break;
            case FbColumn::Type::Float:
            case FbColumn::Type::Double:
                EXPECT_EQ(select.AsDouble(i), value.toDouble()) << i;
                break;
            case FbColumn::Type::Char:
            case FbColumn::Type::VarChar:
                EXPECT_EQ(select.AsText(i), value.toString()) << i;
                EXPECT_EQ(QString::fromUtf8(select.AsUtf8(i)), value.toString()) << i;
                break;
            case FbColumn::Type::TextBlob:
                EXPECT_EQ(select.AsUtf8(i), value.toString().toUtf8()) << i;
                break;
            case FbColumn::Type::Date:
                EXPECT_EQ(select.AsDate(i), value.toDate()) << i;
                break;
            case FbColumn::Type::Time:
                EXPECT_EQ(select.AsTime(i), value.toTime()) << i;
                break;
            case FbColumn::Type::Timestamp:
                EXPECT_EQ(select.AsDateTime(i), value.toDateTime()) << i;
                break;
            case FbColumn::Type::Boolean:
                EXPECT_EQ(select.AsBoolean(i), value.toBool()) << i;
                break;
            default:
                ADD_FAILURE() << "column " << i;
            }
        }
    }
    EXPECT_EQ(rows, 3);
}

TEST_F(FbStatementTest, ColumnsDescribeTheirTableAndType) {
    FbStatement select(Db(), "SELECT P.OSOBYKLUCZ, P.KOMPUTER AS STACJA, Z.ILOSC + 1 AS WIECEJ, S.CZAS\n"
                             "FROM Pracujacy P JOIN Zasoby Z ON Z.IDPOLACZENIA = P.IDPOLACZENIA\n"
                             "  JOIN Slad S ON S.OSOBYKLUCZ = P.OSOBYKLUCZ");
    ASSERT_EQ(select.ColumnCount(), 4);
    const FbColumn& key = select.Column(0);
    EXPECT_EQ(key.name, "OSOBYKLUCZ");
    EXPECT_EQ(key.relation, "PRACUJACY");
    EXPECT_EQ(key.type, FbColumn::Type::Integer);
    EXPECT_FALSE(key.nullable);
    const FbColumn& station = select.Column(1);
    EXPECT_EQ(station.name, "KOMPUTER");
    EXPECT_EQ(station.alias, "STACJA");
    EXPECT_EQ(station.type, FbColumn::Type::VarChar);
    EXPECT_EQ(station.charLength, 20);
    EXPECT_TRUE(station.nullable);
    EXPECT_TRUE(select.Column(2).relation.isEmpty());
    EXPECT_EQ(select.Column(3).type, FbColumn::Type::Timestamp);
    EXPECT_EQ(select.ColumnIndex("stacja"), 1);
    EXPECT_EQ(select.ColumnIndex("KOMPUTER"), -1);

    FbStatement numeric(Db(), "SELECT N FROM TYPY");
    EXPECT_EQ(numeric.Column(0).type, FbColumn::Type::Numeric);
    EXPECT_EQ(numeric.Column(0).decimals, 2);

    EXPECT_EQ(Db().PrimaryKeyColumns("pracujacy"), QStringList({"IDPOLACZENIA", "OSOBYKLUCZ"}));
    EXPECT_EQ(Db().PrimaryKeyColumns("Zasoby"), QStringList({"IDPOLACZENIA", "ZASOB"}));
    EXPECT_TRUE(Db().PrimaryKeyColumns("Slad").isEmpty());
}

TEST_F(FbStatementTest, ParametersBindByNameToEveryOccurrenceAndMustAllBeSet) {
    FbStatement select(Db(), "SELECT CAST(:a AS INTEGER) + CAST(:b AS INTEGER) + CAST(:A AS INTEGER)\n"
                             "FROM RDB$DATABASE WHERE CAST(:b AS INTEGER) > 0");
    EXPECT_EQ(select.ParamCount(), 4);
    EXPECT_EQ(select.ParamNames(), QStringList({"A", "B"}));
    select.SetParam("a", 10);
    EXPECT_THROW(
        {
            try {
                select.Execute();
            } catch (const FbError& e) {
                EXPECT_EQ(e.Message(), "Brak wartości parametru :B");
                EXPECT_EQ(e.Code(), 0);
                throw;
            }
        },
        FbError);
    select.SetParam("B", 1);
    select.Execute();
    ASSERT_TRUE(select.Fetch());
    EXPECT_EQ(select.Value(0).toInt(), 21);
    select.Close();

    EXPECT_THROW(select.SetParam("c", 1), FbError);
    EXPECT_THROW(select.SetParam(4, 1), FbError);
    // Positions count every occurrence: the fourth is :b of the condition.
    select.SetParam(3, -1);
    select.Execute();
    EXPECT_FALSE(select.Fetch());
}

TEST_F(FbStatementTest, PreparedOnceExecutesMany) {
    FbTransaction transaction(Db());
    FbStatement insert(Db(), "INSERT INTO PARY (A, B) VALUES (:a, :b)");
    for (int i = 100; i < 110; ++i) {
        insert.SetParam("a", i);
        insert.SetParam("b", QString("b%1").arg(i));
        insert.Execute(&transaction);
    }
    EXPECT_EQ(SelectOne(Db(), "SELECT COUNT(*) FROM PARY WHERE A BETWEEN 100 AND 109", &transaction).toInt(),
              10);
    transaction.Rollback();
    EXPECT_EQ(SelectOne(Db(), "SELECT COUNT(*) FROM PARY WHERE A BETWEEN 100 AND 109").toInt(), 0);
}

// One statement run again and again keeps its parameters' message: each execution must write
// only its own values, whatever kinds the values before it had.
TEST_F(FbStatementTest, EachExecutionWritesItsOwnValuesWhateverCameBefore) {
    const QDateTime stamp(QDate(2024, 12, 31), QTime(23, 59, 59, 999));
    // Longer in UTF-8 than the first text's field in the message, still within the column.
    const QString longText = kPolish;
    struct Row {
        int id;
        QVariant i, txt, dt, ts, memo;
        // What comes back where it differs from what was bound.
        QVariant dtRead = {}, iRead = {};
    } const rows[] = {
        {9001, 7, QStringLiteral("krótki"), QDate(2020, 2, 29), stamp, QStringLiteral("notatka")},
        {9002, QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
        {9003, -5, longText, QDate(1858, 11, 17), QDateTime(QDate(1899, 12, 30), QTime(0, 0)), kPolish},
        {9004, QStringLiteral("42"), QStringLiteral("ab"), QStringLiteral("2021-03-04"), stamp.addDays(-1),
         QVariant(), QDate(2021, 3, 4), 42},
        {9005, Q_INT64_C(123), QStringLiteral("x"), QDate(), QDateTime(), QStringLiteral("y")},
        {9006, 1, QStringLiteral(""), QDate(2000, 1, 1), stamp, QVariant()},
    };
    FbTransaction transaction(Db());
    FbStatement insert(Db(), "INSERT INTO TYPY (ID, I, TXT, DT, TS, MEMO) VALUES (?, ?, ?, ?, ?, ?)");
    for (const Row& row : rows) {
        const QVariantList values{row.id, row.i, row.txt, row.dt, row.ts, row.memo};
        for (int c = 0; c < values.size(); ++c)
            insert.SetParam(c, values.at(c));
        insert.Execute(&transaction);
    }
    FbStatement select(Db(), "SELECT I, TXT, DT, TS, MEMO FROM TYPY WHERE ID = ?");
    for (const Row& row : rows) {
        select.SetParam(0, row.id);
        select.Execute(&transaction);
        ASSERT_TRUE(select.Fetch()) << row.id;
        const auto expected = [](const QVariant& bound, const QVariant& read) {
            return read.isValid() ? read : bound;
        };
        const auto same = [](const QVariant& value, const QVariant& wanted) {
            // An invalid date is bound as a null.
            const bool wantedNull =
                !wanted.isValid() || (wanted.typeId() == QMetaType::QDate && !wanted.toDate().isValid()) ||
                (wanted.typeId() == QMetaType::QDateTime && !wanted.toDateTime().isValid());
            if (wantedNull)
                return value.isNull();
            return !value.isNull() && value.toString() == wanted.toString();
        };
        EXPECT_TRUE(same(select.Value(0), expected(row.i, row.iRead))) << row.id;
        EXPECT_TRUE(same(select.Value(1), row.txt)) << row.id;
        EXPECT_TRUE(same(select.Value(2), expected(row.dt, row.dtRead))) << row.id;
        EXPECT_TRUE(same(select.Value(3), row.ts)) << row.id;
        EXPECT_TRUE(same(select.Value(4), row.memo)) << row.id;
        select.Close();
    }
    transaction.Rollback();
}

// The count is asked of the server only when wanted, so it must still be the count of the
// execution it follows when asked late: after the transaction ended, after a failed execution,
// in a statement's own transaction, and for a SELECT.
TEST_F(FbStatementTest, RowsAffectedIsTheLastExecutionsEvenWhenAskedLate) {
    FbTransaction setup(Db());
    FbStatement insert(Db(), "INSERT INTO PARY (A, B) VALUES (:a, :b)");
    for (int i = 600; i < 605; ++i) {
        insert.SetParam("a", i);
        insert.SetParam("b", QString("r%1").arg(i));
        insert.Execute(&setup);
    }
    setup.Commit();

    FbStatement update(Db(), "UPDATE PARY SET B = B || '+' WHERE A BETWEEN 600 AND :upto");
    FbTransaction transaction(Db());
    update.SetParam("upto", 602);
    update.Execute(&transaction);
    transaction.Commit();
    EXPECT_EQ(update.RowsAffected(), 3) << "asked after the commit";

    update.SetParam("upto", 604);
    update.Execute();
    EXPECT_EQ(update.RowsAffected(), 5) << "its own transaction";
    update.SetParam("upto", 0);
    transaction.Start();
    update.Execute(&transaction);
    EXPECT_EQ(update.RowsAffected(), 0) << "nothing matched";
    EXPECT_EQ(update.RowsAffected(), 0) << "asked twice";
    transaction.Rollback();

    insert.SetParam("a", 600);
    insert.SetParam("b", "dubel");
    EXPECT_THROW(insert.Execute(), FbError);
    EXPECT_EQ(insert.RowsAffected(), -1) << "a failed execution";

    FbStatement select(Db(), "SELECT A FROM PARY WHERE A >= 600");
    select.Execute();
    EXPECT_EQ(select.RowsAffected(), -1) << "a SELECT";
    select.Close();
}

TEST_F(FbStatementTest, WithoutATransactionAStatementRunsInItsOwn) {
    auto other = database->Connect();
    FbStatement insert(Db(), "INSERT INTO PARY (A, B) VALUES (200, 'własna')");
    insert.Execute();
    // Committed at once: another workstation sees it.
    EXPECT_EQ(SelectOne(*other, "SELECT B FROM PARY WHERE A = 200").toString(), "własna");

    // A failing statement leaves nothing behind.
    FbStatement block(Db(), "EXECUTE BLOCK AS BEGIN\n"
                            "  INSERT INTO PARY (A, B) VALUES (201, 'x');\n"
                            "  INSERT INTO PARY (A, B) VALUES (200, 'dubel');\n"
                            "END");
    EXPECT_THROW(block.Execute(), FbError);
    EXPECT_EQ(SelectOne(*other, "SELECT COUNT(*) FROM PARY WHERE A = 201").toInt(), 0);

    // A SELECT keeps its transaction while its rows are read and ends it after the last one.
    const QString transactions =
        "SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION";
    FbStatement rows(Db(), "SELECT A FROM PARY");
    rows.Execute();
    ASSERT_TRUE(rows.Fetch());
    EXPECT_EQ(SelectOne(Db(), transactions).toInt(), 2);
    while (rows.Fetch()) {
    }
    EXPECT_FALSE(rows.IsOpen());
    EXPECT_EQ(SelectOne(Db(), transactions).toInt(), 1);
}

TEST_F(FbStatementTest, ProceduresBlocksAndReturningGiveTheirRows) {
    FbStatement procedure(Db(), "EXECUTE PROCEDURE GET_UNIQUE_KEY_GEN");
    EXPECT_EQ(procedure.StatementKind(), FbStatement::Kind::Procedure);
    procedure.Execute();
    ASSERT_TRUE(procedure.HasRow());
    const int first = procedure.Value("KLUCZ").toInt();
    EXPECT_GT(first, 1000);
    procedure.Execute();
    EXPECT_EQ(procedure.Value(0).toInt(), first + 1);
    EXPECT_EQ(SelectOne(Db(), "SELECT KLUCZ FROM GET_UNIQUE_KEY_GEN").toInt(), first + 2);
    EXPECT_EQ(Db().NextValue("GET_UNIQUE_KEY_GEN"), first + 3);
    EXPECT_THROW(Db().NextValue("X; DROP TABLE PARY"), FbError);

    FbStatement returning(Db(), "INSERT INTO PARY (A, B) VALUES (:a, 'r') RETURNING A * 2 AS PODWOJNE");
    returning.SetParam("a", 300);
    returning.Execute();
    EXPECT_EQ(returning.Value("PODWOJNE").toInt(), 600);

    // The block's own variables in its body stay variables; its header takes the parameters.
    FbStatement block(Db(), "EXECUTE BLOCK (ILE INTEGER = :ile) RETURNS (N INTEGER) AS\n"
                            "BEGIN\n"
                            "  N = 0;\n"
                            "  WHILE (N < :ILE) DO BEGIN N = N + 1; SUSPEND; END\n"
                            "END");
    EXPECT_EQ(block.StatementKind(), FbStatement::Kind::Select);
    block.SetParam("ile", 3);
    block.Execute();
    QList<int> numbers;
    while (block.Fetch())
        numbers << block.Value("N").toInt();
    EXPECT_EQ(numbers, QList<int>({1, 2, 3}));
}

TEST_F(FbStatementTest, SystemDateTextsAreReadBothInSqlAndBound) {
    const QDateTime stamp(QDate(2020, 3, 5), QTime(13, 45, 7, 250));
    EXPECT_EQ(SelectOne(Db(), "SELECT CAST('5-Mar-2020 13:45:07:250' AS TIMESTAMP) FROM RDB$DATABASE"),
              stamp);
    EXPECT_EQ(SelectOne(Db(), "SELECT CAST('5-Mar-2020' AS DATE) FROM RDB$DATABASE"), QDate(2020, 3, 5));
    EXPECT_EQ(SelectOne(Db(), "SELECT CAST('15-Dec-2021 0:0:0:0' AS TIMESTAMP) FROM RDB$DATABASE"),
              QDateTime(QDate(2021, 12, 15), QTime(0, 0)));

    FbStatement bound(
        Db(), "SELECT CAST(:ts AS TIMESTAMP), CAST(:d AS DATE), CAST(:d AS TIMESTAMP) FROM RDB$DATABASE");
    struct Case {
        const char* stampText;
        QDateTime stamp;
    } const cases[] = {
        {"5-Mar-2020 13:45:07:250", stamp},
        {"5-mar-2020 7:5:9:3", QDateTime(QDate(2020, 3, 5), QTime(7, 5, 9, 3))},
        {"29-Feb-2024 23:59:59:999", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999))},
        {"1-Jan-0800 0:0:0:0", QDateTime(QDate(800, 1, 1), QTime(0, 0))},
    };
    for (const auto& c : cases) {
        bound.SetParam("ts", c.stampText);
        bound.SetParam("d", "5-Mar-2020");
        bound.Execute();
        ASSERT_TRUE(bound.Fetch());
        EXPECT_EQ(bound.Value(0), c.stamp) << c.stampText;
        EXPECT_EQ(bound.Value(1), QDate(2020, 3, 5));
        EXPECT_EQ(bound.Value(2), QDateTime(QDate(2020, 3, 5), QTime(0, 0)));
        bound.Close();
    }

    // Written into SQL text, milliseconds without leading zeros are read by the server as a
    // fraction of a second: ":3" gives 300 ms. Bound, the layer reads them as milliseconds.
    EXPECT_EQ(SelectOne(Db(), "SELECT CAST('5-Mar-2020 7:5:9:3' AS TIMESTAMP) FROM RDB$DATABASE"),
              QDateTime(QDate(2020, 3, 5), QTime(7, 5, 9, 300)));

    // Texts of another form still go to the server as they are.
    bound.SetParam("ts", "2020-03-05 13:45:07.25");
    bound.SetParam("d", "2020-03-05");
    bound.Execute();
    ASSERT_TRUE(bound.Fetch());
    EXPECT_EQ(bound.Value(0), stamp);
    EXPECT_EQ(bound.Value(1), QDate(2020, 3, 5));
}

TEST_F(FbStatementTest, DuplicateKeysAreToldApartByCode) {
    FbStatement insert(Db(), "INSERT INTO PARY (A, B) VALUES (:a, :b)");
    insert.SetParam("a", 400);
    insert.SetParam("b", "u1");
    insert.Execute();
    struct Case {
        int a;
        const char* b;
        intptr_t code;
    } const cases[] = {{400, "u2", isc_unique_key_violation}, {401, "u1", isc_no_dup}};
    for (const auto& c : cases) {
        insert.SetParam("a", c.a);
        insert.SetParam("b", c.b);
        try {
            insert.Execute();
            ADD_FAILURE() << "no error for " << c.a;
        } catch (const FbError& e) {
            EXPECT_TRUE(e.IsUniqueViolation()) << e.what();
            EXPECT_TRUE(e.HasCode(c.code)) << e.what();
            EXPECT_FALSE(e.IsLockConflict());
            EXPECT_FALSE(e.IsConnectionLost());
            EXPECT_EQ(e.SqlState(), "23000");
            EXPECT_EQ(e.SqlCode(), -803);
        }
    }
}

TEST_F(FbStatementTest, ConcurrentUpdatesAreLockConflicts) {
    Db().ExecuteImmediate("INSERT INTO PARY (A, B) VALUES (500, 'blok')");
    auto other = database->Connect();
    FbTransaction mine(Db(), FbTransactionOptions::NoWait());
    FbStatement update(Db(), "UPDATE PARY SET B = :b WHERE A = 500");
    update.SetParam("b", "moja");
    update.Execute(&mine);

    FbTransaction theirs(*other, FbTransactionOptions::NoWait());
    FbStatement competing(*other, "UPDATE PARY SET B = 'ich' WHERE A = 500");
    try {
        competing.Execute(&theirs);
        ADD_FAILURE() << "no lock conflict";
    } catch (const FbError& e) {
        EXPECT_TRUE(e.IsLockConflict()) << e.what();
        EXPECT_TRUE(e.HasCode(isc_update_conflict));
        EXPECT_FALSE(e.IsUniqueViolation());
    }
    theirs.Rollback();

    // Waiting with a time limit ends in a lock conflict too.
    FbTransaction waiting(*other, FbTransactionOptions::Waiting(1));
    try {
        competing.Execute(&waiting);
        ADD_FAILURE() << "no lock time-out";
    } catch (const FbError& e) {
        EXPECT_TRUE(e.IsLockConflict()) << e.what();
    }
    waiting.Rollback();
    mine.Commit();
    EXPECT_EQ(SelectOne(*other, "SELECT B FROM PARY WHERE A = 500").toString(), "moja");
}

// A write waiting for a row that another transaction deletes hears, once that one commits, that
// the row is gone, not that it clashed: the same write run again finds nothing to change.
TEST_F(FbStatementTest, AWriteMeetingACommittedDeletionHearsTheRowIsGone) {
    const QString waitingStatements = "SELECT COUNT(*) FROM MON$STATEMENTS "
                                      "WHERE MON$ATTACHMENT_ID = :id AND MON$STATE = 1";
    const qint64 mine = SelectOne(Db(), "SELECT CURRENT_CONNECTION FROM RDB$DATABASE").toLongLong();
    auto other = database->Connect();
    auto watcher = database->Connect();
    for (const char* sql : {"UPDATE PARY SET B = 'x' WHERE A = 700", "DELETE FROM PARY WHERE A = 700"}) {
        SCOPED_TRACE(sql);
        Db().ExecuteImmediate("INSERT INTO PARY (A, B) VALUES (700, 'e')");
        FbTransaction deleting(*other, FbTransactionOptions::NoWait());
        FbStatement deletion(*other, "DELETE FROM PARY WHERE A = 700");
        deletion.Execute(&deleting);
        // The deletion commits once the write is surely waiting for it.
        std::thread committer([&] {
            FbStatement active(*watcher, waitingStatements);
            for (int i = 0; i < 1000; ++i) {
                active.SetParam(0, mine);
                active.Execute();
                const bool waiting = active.Fetch() && active.Value(0).toInt() > 0;
                active.Close();
                if (waiting)
                    break;
                QThread::msleep(10);
            }
            deleting.Commit();
        });
        FbTransaction waiting(Db(), FbTransactionOptions::Waiting(20));
        FbStatement write(Db(), sql);
        try {
            write.Execute(&waiting);
            ADD_FAILURE() << "the write did not hear of the deletion";
        } catch (const FbError& e) {
            EXPECT_TRUE(e.IsRowGone()) << e.what();
            EXPECT_FALSE(e.IsLockConflict()) << e.what();
        }
        committer.join();
        write.Execute(&waiting);
        EXPECT_EQ(write.RowsAffected(), 0);
        waiting.Rollback();
    }
}

TEST_F(FbStatementTest, AKilledAttachmentIsAConnectionLoss) {
    auto victim = database->Connect();
    const int id = SelectOne(*victim, "SELECT CURRENT_CONNECTION FROM RDB$DATABASE").toInt();
    FbTransaction open(*victim);
    FbStatement kill(Db(), "DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :id");
    kill.SetParam("id", id);
    kill.Execute();
    try {
        FbStatement late(*victim, "SELECT 1 FROM RDB$DATABASE");
        late.Execute(&open);
        ADD_FAILURE() << "the killed attachment still works";
    } catch (const FbError& e) {
        EXPECT_TRUE(e.IsConnectionLost()) << e.what();
        EXPECT_FALSE(e.IsLockConflict());
    }
    // Closing a broken connection with its transaction still open does not fail.
    victim->Close();
    EXPECT_FALSE(victim->IsOpen());
    EXPECT_FALSE(open.IsActive());
    EXPECT_THROW(open.Commit(), FbError);
}

TEST_F(FbStatementTest, ClosingTheConnectionLetsGoOfItsTransactionsAndStatements) {
    auto connection = database->Connect();
    auto transaction = std::make_unique<FbTransaction>(*connection);
    auto rows = std::make_unique<FbStatement>(*connection, "SELECT A FROM PARY");
    rows->Execute(transaction.get());
    auto own = std::make_unique<FbStatement>(*connection, "SELECT A FROM PARY");
    own->Execute();
    connection->Close();
    EXPECT_FALSE(transaction->IsActive());
    EXPECT_FALSE(rows->IsOpen());
    EXPECT_THROW(rows->Execute(), FbError);
    own.reset();
    rows.reset();
    transaction.reset();
    EXPECT_THROW(FbTransaction{*connection}, FbError);
}

TEST_F(FbStatementTest, RollingBackToASavepointUndoesOnlyTheWorkAfterIt) {
    FbTransaction transaction(Db());
    FbStatement insert(Db(), "INSERT INTO PARY (A, B) VALUES (:a, :b)");
    const auto dodaj = [&](int a, const QString& b) {
        insert.SetParam("a", a);
        insert.SetParam("b", b);
        insert.Execute(&transaction);
    };
    const auto wiersze = [&] {
        return SelectOne(
                   Db(),
                   "SELECT LIST(A, ',') FROM (SELECT A FROM PARY WHERE A BETWEEN 700 AND 709 ORDER BY A)",
                   &transaction)
            .toString();
    };
    dodaj(700, "s700");
    {
        // A step that wrote a row and then failed: only its own row goes.
        FbSavepoint krok(transaction, "KROK_7");
        dodaj(701, "s701");
        EXPECT_THROW(dodaj(702, "s701"), FbError);
        krok.Rollback();
        EXPECT_FALSE(krok.IsActive());
    }
    EXPECT_EQ(wiersze(), "700");
    {
        FbSavepoint krok(transaction, "KROK_8");
        dodaj(703, "s703");
        krok.Release();
    }
    {
        // Left without a decision, as when an exception passes through: rolled back to.
        FbSavepoint krok(transaction, "KROK_9");
        dodaj(704, "s704");
    }
    EXPECT_EQ(wiersze(), "700,703");
    transaction.Commit();
    EXPECT_EQ(SelectOne(Db(), "SELECT COUNT(*) FROM PARY WHERE A BETWEEN 700 AND 709").toInt(), 2);

    FbTransaction other(Db());
    for (const char* name : {"", "1A", "A; COMMIT", "A B", "ŁĄKA"})
        EXPECT_THROW(FbSavepoint(other, QString::fromUtf8(name)), FbError) << name;
}

TEST_F(FbStatementTest, TransactionsControlledOnlyThroughTheirClass) {
    EXPECT_THROW(FbStatement(Db(), "COMMIT"), FbError);
    EXPECT_THROW(FbStatement(Db(), "SET TRANSACTION READ ONLY"), FbError);
}

} // namespace
