#include "platform/firebird/FbSqlTranslator.h"
#include "platform/firebird/FbScriptSplitter.h"

#include <gtest/gtest.h>

TEST(FbSqlTranslator, NamedParametersBecomePositionalOutsideQuotesAndComments) {
    struct Case {
        const char* sql;
        const char* expected;
        QStringList names;
    } const cases[] = {
        {"SELECT * FROM Osoby WHERE klucz = :klucz", "SELECT * FROM Osoby WHERE klucz = ?", {"KLUCZ"}},
        {"UPDATE t SET a = :A, b = :b WHERE a = :a",
         "UPDATE t SET a = ?, b = ? WHERE a = ?",
         {"A", "B", "A"}},
        {"SELECT ':nie' FROM t WHERE x = :tak", "SELECT ':nie' FROM t WHERE x = ?", {"TAK"}},
        {"SELECT 'it''s :nie' , :tak FROM t", "SELECT 'it''s :nie' , ? FROM t", {"TAK"}},
        {"SELECT \"Kol:nie\" FROM t WHERE a=:x1", "SELECT \"Kol:nie\" FROM t WHERE a=?", {"X1"}},
        {"SELECT a -- :nie\nFROM t WHERE b = :tak", "SELECT a -- :nie\nFROM t WHERE b = ?", {"TAK"}},
        {"SELECT /* :nie\n:nie */ a FROM t WHERE b=:tak_2",
         "SELECT /* :nie\n:nie */ a FROM t WHERE b=?",
         {"TAK_2"}},
        {"SELECT a FROM t WHERE b = ? AND c = :c", "SELECT a FROM t WHERE b = ? AND c = ?", {"", "C"}},
        {"SELECT a FROM t WHERE b = : c", "SELECT a FROM t WHERE b = : c", {}},
        {"SELECT a FROM t WHERE b = :żółw", "SELECT a FROM t WHERE b = ?", {"ŻÓŁW"}},
        {"SELECT 'unclosed :nie", "SELECT 'unclosed :nie", {}},
        // In DDL nothing is a parameter; procedure bodies use :variables.
        {"CREATE PROCEDURE p AS DECLARE x INT; BEGIN SELECT 1 FROM rdb$database INTO :x; END",
         "CREATE PROCEDURE p AS DECLARE x INT; BEGIN SELECT 1 FROM rdb$database INTO :x; END",
         {}},
        {"-- note\nALTER TABLE t ADD c INT", "-- note\nALTER TABLE t ADD c INT", {}},
        // EXECUTE BLOCK takes parameters only in its header.
        {"EXECUTE BLOCK (a INT = :a, b VARCHAR(5) = :b) RETURNS (r INT) AS BEGIN r = :a; SUSPEND; END",
         "EXECUTE BLOCK (a INT = ?, b VARCHAR(5) = ?) RETURNS (r INT) AS BEGIN r = :a; SUSPEND; END",
         {"A", "B"}},
    };
    for (const auto& c : cases) {
        const FbTranslatedSql translated = FbSqlTranslator::Translate(QString::fromUtf8(c.sql));
        EXPECT_EQ(translated.sql, QString::fromUtf8(c.expected)) << c.sql;
        EXPECT_EQ(translated.names, c.names) << c.sql;
    }
}

TEST(FbScriptSplitter, SplitsOnTheCurrentTerminatorOnly) {
    const QString script = QStringLiteral("-- header ; comment\n"
                                          "CREATE TABLE a (x INT);\n"
                                          "/* block ; comment */\n"
                                          "INSERT INTO a VALUES (';''x');\n"
                                          "SET TERM ^ ;\n"
                                          "CREATE PROCEDURE p AS\n"
                                          "BEGIN\n"
                                          "  INSERT INTO a VALUES (1);\n"
                                          "END^\n"
                                          "SET TERM ; ^\n"
                                          "  ;  \n"
                                          "SELECT \"a;b\" FROM a\n");
    const QList<FbScriptStatement> statements = FbScriptSplitter::Split(script);
    ASSERT_EQ(statements.size(), 4);
    EXPECT_EQ(statements[0].sql, "CREATE TABLE a (x INT)");
    EXPECT_EQ(statements[0].line, 2);
    EXPECT_EQ(statements[1].sql, "INSERT INTO a VALUES (';''x')");
    EXPECT_EQ(statements[1].line, 4);
    EXPECT_EQ(statements[2].sql, "CREATE PROCEDURE p AS\nBEGIN\n  INSERT INTO a VALUES (1);\nEND");
    EXPECT_EQ(statements[2].line, 6);
    EXPECT_EQ(statements[3].sql, "SELECT \"a;b\" FROM a");
    EXPECT_EQ(statements[3].line, 12);
}

TEST(FbScriptSplitter, CommentsOnlyAndEmptyScriptsGiveNothing) {
    EXPECT_TRUE(FbScriptSplitter::Split(QString()).isEmpty());
    EXPECT_TRUE(FbScriptSplitter::Split(QStringLiteral("-- nic\n/* ; */\n;;\n")).isEmpty());
}
