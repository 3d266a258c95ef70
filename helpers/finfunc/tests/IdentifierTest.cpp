#include "framework/program/KvnProgram.h"
#include "helpers/finfunc/FinFunc.h"
#include "platform/core/KvnDateTime.h"
#include "testsupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

const QString kPeselMan = QStringLiteral("44051401359");   // born 1944-05-14, a man
const QString kPeselWoman = QStringLiteral("02070803628"); // born 1902-07-08, a woman
const QString kPeselWrongCheck = QStringLiteral("44051401358");
// Month code 41: the 2100 range, which the third character alone cannot tell from 2000.
const QString kPesel2100 = QStringLiteral("00410100004");

const QString kAccount = QStringLiteral("61109010140000071219812874");
const QString kAccountWritten = QStringLiteral("61 1090 1014 0000 0712 1981 2874");

const QString kPwzError = QStringLiteral("Błedna postać prawa wykonywania zawodu lekarza");

} // namespace

TEST(Pesel, ChecksumOfPublishedNumbers) {
    EXPECT_TRUE(SumaKontrolnaPesel(kPeselMan, true));
    EXPECT_TRUE(SumaKontrolnaPesel(kPeselWoman, true));
    EXPECT_TRUE(SumaKontrolnaPesel(u' ' + kPeselMan + u' ', true));
    EXPECT_FALSE(SumaKontrolnaPesel(kPeselWrongCheck, false));
    EXPECT_FALSE(SumaKontrolnaPesel(QStringLiteral("4405140135"), false));
    EXPECT_FALSE(SumaKontrolnaPesel(QStringLiteral("440514013590"), false));
}

TEST(Pesel, ZerosAndEmptyPassOnlyWithoutTheStrictFlag) {
    EXPECT_TRUE(SumaKontrolnaPesel(QStringLiteral("00000000000"), false));
    EXPECT_FALSE(SumaKontrolnaPesel(QStringLiteral("00000000000"), true));
    EXPECT_TRUE(SumaKontrolnaPesel(QString(), false));
    EXPECT_FALSE(SumaKontrolnaPesel(QStringLiteral("   "), true));
}

TEST(Pesel, BirthDateAndSex) {
    EXPECT_EQ(DataUrodzeniaZPesel(kPeselMan), QDate(1944, 5, 14));
    EXPECT_EQ(PlecZPesel(kPeselMan), "M");
    EXPECT_EQ(DataUrodzeniaZPesel(kPeselWoman), QDate(1902, 7, 8));
    EXPECT_EQ(PlecZPesel(kPeselWoman), "K");

    // The century lives in the month: +20 for the 2000s, +80 for the 1800s.
    EXPECT_EQ(DataUrodzeniaZPesel(QStringLiteral("02270803628")), QDate(2002, 7, 8));
    EXPECT_EQ(DataUrodzeniaZPesel(QStringLiteral("02870803628")), QDate(1802, 7, 8));

    int year = 0;
    int month = 0;
    int day = 0;
    RozbierzDateZPesel(kPesel2100, year, month, day);
    EXPECT_EQ(year, 2000);
    EXPECT_EQ(month, 21);
    EXPECT_EQ(day, 1);
    EXPECT_TRUE(DataUrodzeniaZPesel(kPesel2100).isNull());
    EXPECT_TRUE(DataUrodzeniaZPesel(QString()).isNull());
    EXPECT_TRUE(DataUrodzeniaZPesel(QStringLiteral("44023101359")).isNull()); // 31 February

    EXPECT_EQ(PlecZPesel(QStringLiteral("440514013X9")), "");
    EXPECT_EQ(PlecZPesel(QStringLiteral("440514013")), "");
}

TEST(Pesel, SexFromNameAndPesel) {
    struct Row {
        const char* name;
        QString pesel;
        const char* sex;
        std::optional<QString> written;
    };
    const Row rows[] = {
        {"Maria", kPeselMan, "", QString()},                             // they disagree: left empty
        {"Maria", QString(), "", QStringLiteral("K")},                   // name alone
        {" Jan ", QString(), "", QStringLiteral("M")},                   //
        {"", kPeselWoman, "", QStringLiteral("K")},                      // PESEL alone
        {"ANNA", kPeselWoman, "", QStringLiteral("K")},                  // both agree
        {"Jan", QStringLiteral("440514013X9"), "", QStringLiteral("M")}, // undecodable digit
        {"", QString(), "", QString()},                                  // nothing to go by
        {"Maria", kPeselWoman, "M", std::nullopt},                       // a sex already given stays
    };
    for (const Row& row : rows)
        EXPECT_EQ(UstalPlec(QString::fromUtf8(row.name), row.pesel, QString::fromUtf8(row.sex)), row.written)
            << row.name << " / " << row.pesel.toStdString();
}

TEST(Pesel, BirthDateFilledOnlyIntoAnEmptyField) {
    EXPECT_EQ(UzupelnijDateUrodzenia(kPeselMan, QDate()), QDate(1944, 5, 14));
    EXPECT_EQ(UzupelnijDateUrodzenia(u' ' + kPeselMan, KvnDays::Epoch()), QDate(1944, 5, 14));
    EXPECT_EQ(UzupelnijDateUrodzenia(kPeselMan, QDate(1950, 1, 1)), std::nullopt);
    EXPECT_EQ(UzupelnijDateUrodzenia(QStringLiteral("  "), QDate()), std::nullopt);
    // A code that is no date clears the field.
    const std::optional<QDate> cleared = UzupelnijDateUrodzenia(kPesel2100, QDate());
    ASSERT_TRUE(cleared.has_value());
    EXPECT_TRUE(cleared->isNull());
}

TEST(Pesel, PersonCheckReportsTheFirstFailure) {
    QString message = QStringLiteral("stale");
    EXPECT_TRUE(SprawdzPesel(QString(), QStringLiteral("K"), QDate(2000, 1, 1), message));
    EXPECT_EQ(message, "");

    // The length comes before the disagreeing sex and date.
    EXPECT_FALSE(SprawdzPesel(QStringLiteral("4405140135"), QStringLiteral("K"), QDate(2000, 1, 1), message));
    EXPECT_EQ(message, "Niewłaściwa długość numeru Pesel");

    EXPECT_FALSE(SprawdzPesel(kPeselMan, QStringLiteral("K"), QDate(1944, 5, 15), message));
    EXPECT_EQ(message, "Niezgodność daty urodzenia z numerem Pesel");

    EXPECT_FALSE(SprawdzPesel(kPeselMan, QStringLiteral(" K "), QDate(1944, 5, 14), message));
    EXPECT_EQ(message, "Niezgodność płci z symbolem Pesel");
    EXPECT_FALSE(SprawdzPesel(QStringLiteral("440514013X9"), QStringLiteral("M"), QDate(), message));
    EXPECT_EQ(message, "Niezgodność płci z symbolem Pesel");

    EXPECT_TRUE(SprawdzPesel(u' ' + kPeselMan, QStringLiteral("M"), QDate(1944, 5, 14), message));
    EXPECT_EQ(message, "");
}

// A letter once counted as a zero in the sum, so eleven letters passed.
TEST(Pesel, OnlyElevenDigitsPass) {
    const QString refused[] = {QStringLiteral("ABCDEFGHIJK"), QStringLiteral("4405140135A"),
                               QStringLiteral("44O51401359"), QStringLiteral("4405140 359")};
    for (const QString& pesel : refused) {
        QString message;
        EXPECT_FALSE(SprawdzPesel(pesel, QString(), QDate(), message)) << pesel.toStdString();
        EXPECT_EQ(message, "Numer Pesel może zawierać tylko cyfry") << pesel.toStdString();
        EXPECT_FALSE(SumaKontrolnaPesel(pesel, false)) << pesel.toStdString();
    }
}

TEST(Pesel, WrongCheckDigitFailsOnlyWithTheBlockSet) {
    QString message;
    EXPECT_TRUE(SprawdzPesel(kPeselWrongCheck, QString(), QDate(), message)); // no program at all

    TKvnProgram program;
    EXPECT_TRUE(SprawdzPesel(kPeselWrongCheck, QString(), QDate(), message));
    program.Variables.WriteAsBoolean(QStringLiteral("Wskazniki"), QStringLiteral("BlokadaBleduPesel"), false);
    EXPECT_TRUE(SprawdzPesel(kPeselWrongCheck, QStringLiteral("M"), QDate(1944, 5, 14), message));
    EXPECT_EQ(message, "");

    program.Variables.WriteAsBoolean(QStringLiteral("Wskazniki"), QStringLiteral("BlokadaBleduPesel"), true);
    EXPECT_FALSE(SprawdzPesel(kPeselWrongCheck, QStringLiteral("M"), QDate(1944, 5, 14), message));
    EXPECT_EQ(message, "Błędna suma kontrolna w PESEL");
    EXPECT_TRUE(SprawdzPesel(kPeselMan, QStringLiteral("M"), QDate(1944, 5, 14), message));
    // Zeros satisfy the sum: the check without the strict flag lets them through.
    EXPECT_TRUE(SprawdzPesel(QStringLiteral("00000000000"), QString(), QDate(), message));
}

TEST(Nip, PolishNumberIsCheckedForItsFormOnly) {
    struct Row {
        const char* number;
        bool valid;
    };
    const Row rows[] = {
        {"123-456-78-90", true},
        {"1234567890", true}, // its check digit is wrong, and no check digit is
                              // computed
        {"123 456 78 90", true},
        {" 5261040828 ", true},
        {"", false},
        {"123456789012", false},
        {"12345678901", false},
        {"123-45-67-890", true},
        {"123-456-78-9A", false},
        {"12345-67890", false}, // 11 characters
    };
    for (const Row& row : rows) {
        QString message;
        SprawdzNipUE(QStringLiteral("PL"), QString::fromUtf8(row.number), message);
        EXPECT_EQ(message.isEmpty(), row.valid) << row.number;
        if (!row.valid) {
            EXPECT_EQ(message, "Błędna budowa NIP");
        }
    }
}

TEST(Nip, EuPatterns) {
    struct Row {
        const char* country;
        const char* number;
        bool valid;
    };
    const Row rows[] = {
        {"DE", "123456789", true},
        {"DE", "12345678", false},
        {"DE", "", true},
        {"AT", "U12345678", true},
        {"AT", "u12345678", true},
        {"AT", "X12345678", false},
        {"FR", "AB123456789", true},
        {"FR", "12123456789", true},
        {"FR", "IO123456789", false},
        {"IE", "1234567A", true},
        {"IE", "1234567AB", false},
        {"IE", "1+23456A", true},
        {"IE", "1A23456B", true},
        {"IE", "12345678", false},
        {"NL", "123456789B01", true},
        {"NL", "123456789A01", false},
        {"GB", "GD123", true},
        {"GB", "123456789012", true},
        {"GB", "1234567890", false},
        {"CY", "12345678Z", true},
        {"CY", "123456789", false},
        {"CZ", "12345678", true},
        {"CZ", "1234567890", true},
        {"CZ", "12345678901", false},
        {"ES", "A1234567B", true},
        {"ES", "A1234567-", false},
        // Countries outside the table, and a code not written as the table has it, pass.
        {"US", "anything at all", true},
        {"pl", "", true},
    };
    for (const Row& row : rows) {
        QString message;
        SprawdzNipUE(QString::fromUtf8(row.country), QString::fromUtf8(row.number), message);
        EXPECT_EQ(message.isEmpty(), row.valid) << row.country << " " << row.number;
    }
}

TEST(Nip, MessageOfTheCallerStaysOnSuccess) {
    QString message = QStringLiteral("earlier");
    SprawdzNipUE(QStringLiteral("DE"), QStringLiteral("123456789"), message);
    EXPECT_EQ(message, "earlier");
    SprawdzNipUE(QStringLiteral("DE"), QStringLiteral("1"), message);
    EXPECT_EQ(message, "Błędna budowa NIP");
}

TEST(Account, Iso13616ExampleInBothForms) {
    EXPECT_TRUE(SprawdzNumerKonta(kAccount));
    EXPECT_TRUE(SprawdzNumerKonta(kAccountWritten));
    EXPECT_TRUE(SprawdzNumerKonta(u' ' + kAccountWritten + u' '));
    EXPECT_TRUE(SprawdzNumerKonta(QString()));

    EXPECT_FALSE(SprawdzNumerKonta(QStringLiteral("61109010140000071219812875")));
    EXPECT_FALSE(SprawdzNumerKonta(QStringLiteral("61 1090 1014 0000 0712 1981 2884")));
    EXPECT_FALSE(SprawdzNumerKonta(QStringLiteral("16109010140000071219812874"))); // swapped check digits
    // The blanks of the written form stand at fixed places only.
    EXPECT_FALSE(SprawdzNumerKonta(QStringLiteral("611 090 1014 0000 0712 1981 2874")));
    EXPECT_FALSE(SprawdzNumerKonta(QStringLiteral("61-1090-1014-0000-0712-1981-2874")));
    EXPECT_FALSE(SprawdzNumerKonta(kAccount.left(25)));
    EXPECT_FALSE(SprawdzNumerKonta(QStringLiteral("PL") + kAccount));
}

TEST(Account, WrittenFormAndParts) {
    EXPECT_EQ(FormatujNumerKonta(kAccount), kAccountWritten);
    EXPECT_EQ(FormatujNumerKonta(QStringLiteral("PL61-1090-1014-0000-0712-1981-287499")), kAccountWritten);
    EXPECT_EQ(FormatujNumerKonta(QString()), "      ");
    EXPECT_EQ(FormatujNumerKonta(QStringLiteral("611090")), QStringLiteral("61 1090") + QString(5, u' '));

    struct Row {
        QString account;
        const char* check;
        const char* bank;
        const char* rest;
    };
    const Row rows[] = {
        {kAccount, "61", "10901014", "0000071219812874"},
        {kAccountWritten, "61", "10901014", "0000 0712 1981 2874"},
        {QStringLiteral(" 10901014 0000 0712 1981 2874"), "", "10901014", "0000 0712 1981 2874"},
        {QStringLiteral("10901014-0000071219812874"), "", "10901014", "0000071219812874"},
        {QStringLiteral("109010140000071219812874"), "", "10901014", "0000071219812874"},
    };
    for (const Row& row : rows) {
        QString check = QStringLiteral("x");
        QString bank = QStringLiteral("x");
        QString rest = QStringLiteral("x");
        RozbierzNumerKonta(row.account, check, bank, rest);
        EXPECT_EQ(check, row.check) << row.account.toStdString();
        EXPECT_EQ(bank, row.bank) << row.account.toStdString();
        EXPECT_EQ(rest, row.rest) << row.account.toStdString();
    }
}

TEST(SmallTexts, DigitsHyphensAndQuotes) {
    EXPECT_EQ(TylkoCyfry(QStringLiteral("PL 12-34/5a")), "12345");
    EXPECT_EQ(BezKresekISpacji(QStringLiteral(" 12-34 5- ")), "12345");
    EXPECT_EQ(ObetnijKoncoweKreski(QStringLiteral("A-1 - -")), "A-1");
    EXPECT_EQ(ObetnijKoncoweKreski(QStringLiteral("- -")), "");
    EXPECT_EQ(UsunCudzyslowy(QStringLiteral("\"Firma\" 'A'=B")), "Firma AB");
}

TEST(Pwz, PublishedNumberAndItsRules) {
    EXPECT_EQ(SprawdzNumerPWZ(QStringLiteral("5425740")), "");
    EXPECT_EQ(SprawdzNumerPWZ(QStringLiteral(" 5425740 ")), "");
    EXPECT_EQ(SprawdzNumerPWZ(QString()), "");
    const char* wrong[] = {
        "5425741", // check digit
        "0425740", // leading zero
        "9050000", // 0·1 + 5·2 = 10: remainder 10 matches no digit
        "1050000", //
        "1000000", // remainder 0: only a leading zero would match
        "542574",  "54257400", "542574A",
    };
    for (const char* number : wrong)
        EXPECT_EQ(SprawdzNumerPWZ(QString::fromLatin1(number)), kPwzError) << number;
}

TEST(Teryt, SevenDigitsOrNothing) {
    EXPECT_TRUE(PoprawnyKodTerytorialny(QString()));
    EXPECT_TRUE(PoprawnyKodTerytorialny(QStringLiteral("1465011")));
    EXPECT_FALSE(PoprawnyKodTerytorialny(QStringLiteral("146501")));
    EXPECT_FALSE(PoprawnyKodTerytorialny(QStringLiteral("14650111")));
    EXPECT_FALSE(PoprawnyKodTerytorialny(QStringLiteral("146501A")));
}

TEST(CheckDigit, WeightsByPositionAndNoComplement) {
    EXPECT_EQ(CyfraKontrolna(QStringLiteral("123")), "8");   // 7 + 18 + 3 = 28
    EXPECT_EQ(CyfraKontrolna(QStringLiteral("1-2")), "9");   // the hyphen takes position 2
    EXPECT_EQ(CyfraKontrolna(QStringLiteral(" 123 ")), "8"); // trimmed
    EXPECT_EQ(CyfraKontrolna(QStringLiteral("12345")), "5"); // 28 + 12 + 35 = 75
    EXPECT_EQ(CyfraKontrolna(QString()), "0");
}

TEST(YearsBetween, CalendarYears) {
    EXPECT_EQ(LataMiedzy(QDate(2019, 1, 1), QDate(2001, 1, 1)), 18);
    EXPECT_EQ(LataMiedzy(QDate(2018, 12, 31), QDate(2001, 1, 1)), 17);
    EXPECT_EQ(LataMiedzy(QDate(2020, 5, 14), QDate(1944, 5, 14)), 76);
    EXPECT_EQ(LataMiedzy(QDate(2020, 5, 13), QDate(1944, 5, 14)), 75);
    EXPECT_EQ(LataMiedzy(QDate(2001, 2, 28), QDate(2000, 2, 29)), 0);
    EXPECT_EQ(LataMiedzy(QDate(2001, 3, 1), QDate(2000, 2, 29)), 1);
    EXPECT_EQ(LataMiedzy(QDate(2001, 1, 1), QDate(2019, 1, 1)), -18);
    EXPECT_EQ(LataMiedzy(QDate(2019, 1, 1), QDate(2019, 1, 1)), 0);

    qint64 days = 0;
    qint64 years = 0;
    LataIDniMiedzy(QDate(2001, 1, 31), QDate(2001, 1, 1), days, years);
    EXPECT_EQ(days, 31);
    EXPECT_EQ(years, 0);
    LataIDniMiedzy(QDate(2019, 1, 1), QDate(2001, 1, 1), days, years);
    EXPECT_EQ(days, 18 * 365 + 4 + 1); // leap days of 2004, 2008, 2012 and 2016
    EXPECT_EQ(years, 18);
}
