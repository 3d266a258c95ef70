#pragma once

#include <QString>

// What a column of a result (or a parameter) is, as the server describes it.
struct FbColumn {
    enum class Type {
        SmallInt,
        Integer,
        BigInt,
        // SMALLINT, INTEGER or BIGINT with decimals: NUMERIC and DECIMAL.
        Numeric,
        Float,
        Double,
        Char,
        VarChar,
        Date,
        Time,
        Timestamp,
        TextBlob,
        Blob,
        Boolean,
        Null,
        Other,
    };

    // The character set of bytes that are no text.
    static constexpr unsigned OctetsCharset = 1;

    // The column of the table or view, empty for an expression.
    QString name;
    // The name the result gives the column (its alias, else its name).
    QString alias;
    // The table or view the column comes from, empty for an expression.
    QString relation;
    Type type = Type::Other;
    unsigned sqlType = 0;
    int subType = 0;
    // Decimal digits after the point of a NUMERIC or DECIMAL, 0 otherwise.
    int decimals = 0;
    // Size in bytes of the value in a message.
    unsigned length = 0;
    // Characters of a CHAR or VARCHAR column.
    int charLength = 0;
    unsigned charset = 0;
    bool nullable = true;
};
