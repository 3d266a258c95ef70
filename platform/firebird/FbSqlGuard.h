#pragma once

#include <QString>

// What a text of SQL that a person wrote (a report's query, a typed or saved condition) may not
// do even where the server would let it. Drawing from a sequence is one such thing: it happens
// even in a read-only transaction, and one call pushing a key sequence to its last value stops
// every key drawn from it afterwards.
class FbSqlGuard {
public:
    // Whether the text calls GEN_ID or NEXT VALUE FOR outside its string literals and comments.
    static bool DrawsFromSequence(const QString& sql);
    // Raises EKvnError with the Polish message when it does.
    static void RefuseSequenceUse(const QString& sql);
};
