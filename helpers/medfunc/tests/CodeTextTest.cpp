#include "helpers/finfunc/FinFunc.h"
#include "helpers/medfunc/MedFunc.h"
#include "testsupport/QtPrinters.h"

#include <gtest/gtest.h>

TEST(CodeLists, WeekdayAbbreviations) {
    EXPECT_EQ(DniTygodniaSlownie(QStringLiteral("1;3;7")), "Po,Śr,Ni");
    EXPECT_EQ(DniTygodniaSlownie(QStringLiteral("2;;5")), "Wt"); // the empty token ends the list
    EXPECT_EQ(DniTygodniaSlownie(QStringLiteral("8;x;4;6")), "Cz,So");
    EXPECT_EQ(DniTygodniaSlownie(QStringLiteral("5")), "Pi");
    EXPECT_EQ(DniTygodniaSlownie(QString()), "");
}

TEST(CodeLists, PackageSymbolsAndInConditions) {
    EXPECT_EQ(SymbolWKreskach(QStringLiteral(" A1 ")), "|A1|");

    const QString packages =
        SymbolWKreskach(QStringLiteral("A")) + u';' + SymbolWKreskach(QStringLiteral("B"));
    EXPECT_EQ(WarunekIN(QStringLiteral("pakiet"), packages, false), "pakiet IN ('A', 'B')");
    EXPECT_EQ(WarunekIN(QStringLiteral("pakiet"), packages, true), "pakiet IN ('|A|', '|B|')");
    EXPECT_EQ(WarunekIN(QStringLiteral("pakiet"), QStringLiteral(" |A|;;|B| "), false), "pakiet IN ('A')");
    // A quote inside a code cannot end the literal.
    EXPECT_EQ(WarunekIN(QStringLiteral("kod"), QStringLiteral("O'R;x"), true), "kod IN ('O''R', 'x')");
    EXPECT_EQ(WarunekIN(QStringLiteral("kod"), QStringLiteral("|O')--|"), false), "kod IN ('O'')--')");
    EXPECT_EQ(WarunekIN(QStringLiteral("kod"), QStringLiteral("   "), false), "");
    EXPECT_EQ(WarunekIN(QStringLiteral("kod"), QStringLiteral(";|A|"), false), "");
}

TEST(DiagnosisCodes, EmptyCodesAndTrailingCharacters) {
    EXPECT_TRUE(PustyKod(QString()));
    EXPECT_TRUE(PustyKod(QStringLiteral(" . ")));
    EXPECT_FALSE(PustyKod(QStringLiteral(". .")));
    EXPECT_FALSE(PustyKod(QStringLiteral("A01")));

    QString text = QStringLiteral("A01.1 . ");
    EXPECT_TRUE(UsunKoncoweZnaki(text, QStringLiteral(" .")));
    EXPECT_EQ(text, "A01.1");
    EXPECT_FALSE(UsunKoncoweZnaki(text, QStringLiteral(" .")));
    EXPECT_EQ(text, "A01.1");
    text = QStringLiteral("...");
    EXPECT_TRUE(UsunKoncoweZnaki(text, QStringLiteral(".")));
    EXPECT_EQ(text, "");
}

TEST(DiagnosisCodes, PoprawKodTidiesTheFieldValue) {
    struct Row {
        QVariant before;
        bool changed;
        QVariant after;
    };
    const Row rows[] = {
        {QStringLiteral("A01 ."), true, QStringLiteral("A01")},
        {QStringLiteral("A01.."), true, QStringLiteral("A01")},
        {QStringLiteral("."), true, QVariant()},
        {QStringLiteral(" "), true, QVariant()},
        {QStringLiteral(""), true, QVariant()},
        {QStringLiteral(". ."), true, QStringLiteral("")}, // not an empty code: an empty text
        {QStringLiteral("A01.1"), false, QStringLiteral("A01.1")},
        {QVariant(), false, QVariant()},
    };
    for (const Row& row : rows) {
        QVariant value = row.before;
        EXPECT_EQ(PoprawKod(value), row.changed) << row.before.toString().toStdString();
        EXPECT_EQ(value.isValid(), row.after.isValid()) << row.before.toString().toStdString();
        if (row.after.isValid()) {
            EXPECT_EQ(value.toString(), row.after.toString()) << row.before.toString().toStdString();
        }
    }
}
