#include "platform/firebird/FbSqlGuard.h"
#include "platform/core/KvnError.h"

#include <gtest/gtest.h>

struct SequenceCase {
    const char* sql;
    bool draws;
};

TEST(FbSqlGuard, ACallToASequenceIsFoundWhereverTheCodeHidesIt) {
    const SequenceCase cases[] = {
        {"SELECT GEN_ID(DAJ_PACJENTA_GEN, 2147483647) FROM RDB$DATABASE", true},
        {"p.klucz > gen_id (DAJ_POBYT_GEN, 0)", true},
        {"P.KLUCZ IN (SELECT gen_id/* */(DAJ_POBYT_GEN, 1) FROM RDB$DATABASE)", true},
        {"SELECT NEXT VALUE FOR DAJ_PACJENTA_GEN FROM RDB$DATABASE", true},
        {"SELECT next\n  value -- a\n for GET_UNIQUE_KEY_GEN FROM RDB$DATABASE", true},
        {"P.NAZWISKO = 'x' AND GEN_ID(G, 1) > 0 AND P.IMIE = 'it''s'", true},
        // Words in literals, quoted names and comments, and names that only contain the word.
        {"P.UWAGI = 'GEN_ID(DAJ_PACJENTA_GEN, 1)'", false},
        {"P.UWAGI = 'it''s GEN_ID(' AND P.IMIE = 'next value for'", false},
        {"SELECT \"GEN_ID(\" FROM T", false},
        {"P.KLUCZ > 0 -- GEN_ID(G, 1)", false},
        {"P.KLUCZ > 0 /* NEXT VALUE FOR G */", false},
        {"SELECT MY_GEN_ID(1) FROM T", false},
        {"SELECT NEXT_VALUE_FOR FROM T", false},
        {"P.NAZWISKO STARTING WITH 'Kow'", false},
    };
    for (const SequenceCase& c : cases) {
        EXPECT_EQ(FbSqlGuard::DrawsFromSequence(QString::fromUtf8(c.sql)), c.draws) << c.sql;
        if (c.draws) {
            EXPECT_THROW(FbSqlGuard::RefuseSequenceUse(QString::fromUtf8(c.sql)), EKvnError) << c.sql;
        }
    }
}
