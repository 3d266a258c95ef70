#include "framework/program/KvnInstallation.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnParamList.h"
#include "framework/text/KvnDbFunc.h"
#include "platform/core/KvnError.h"
#include "testsupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// The alphabet in plain order and a key of ones: every symbol moves one place on.
KvnInstallation PlainSettings() {
    KvnInstallation settings;
    settings.Key = QString(20, u'1');
    settings.Weights = QStringLiteral("13791379137913791379");
    settings.Alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    settings.Offset = 100000;
    return settings;
}

} // namespace

TEST(DbFunc, EncodedNumbersComeBackAndAChangedDigitIsRefused) {
    for (const KvnInstallation& settings : {KvnInstallation::Defaults(), PlainSettings()}) {
        KvnInstallationScope scope(settings);
        for (const qint64 key : {qint64(1), qint64(42), qint64(123456), qint64(2147483647)}) {
            const QString id = EncodeNumber(key);
            SCOPED_TRACE(id.toStdString());
            EXPECT_EQ(DecodeNumber(id), key);
            EXPECT_EQ(id.right(1), NumberCheckDigit(id.left(id.size() - 1).toLongLong()));
            // The weights are odd digits other than 5, so any one changed digit changes the sum.
            for (qsizetype i = 0; i < id.size(); ++i) {
                for (char digit = '0'; digit <= '9'; ++digit) {
                    QString changed = id;
                    changed[i] = QChar(digit);
                    if (changed != id) {
                        EXPECT_EQ(DecodeNumber(changed), 0) << changed.toStdString();
                    }
                }
            }
        }
    }
    EXPECT_EQ(NumberCheckDigit(0), "0");
    EXPECT_EQ(NumberCheckDigit(-5), "0");
    EXPECT_EQ(DecodeNumber("12345"), 0);
    EXPECT_EQ(DecodeNumber("1000x0"), 0);
    EXPECT_EQ(DecodeNumber("0000000"), 0);
}

TEST(DbFunc, LoginTextsAndServerPasswords) {
    EXPECT_EQ(NormalizeLoginText("Łódź 12-b", true), "Lodz12b");
    EXPECT_EQ(NormalizeLoginText("Łódź 12-b", false), "Lodz 12-b");
    EXPECT_EQ(NormalizeLoginText("ŻÓŁW_ä", true), "ZOLW");

    KvnInstallationScope scope(PlainSettings());
    EXPECT_EQ(ScrambleText("ab Z9", "11111"), "bcaA");
    EXPECT_EQ(ScrambleText("Łąka", "12"), "Mc");
    EXPECT_EQ(ScrambleText("9", "9"), "I");
    EXPECT_EQ(DataBasePassword("sysdba", "Tajne 1"), "Tajne 1");
    EXPECT_EQ(DataBasePassword("jan", "Tajne1"), "Ubkof2");

    KvnInstallation rotating = PlainSettings();
    rotating.Key = "12345678901234567890";
    KvnInstallationScope rotated(rotating);
    EXPECT_EQ(RotatedKey(0), "12345678901234567890");
    EXPECT_EQ(RotatedKey(3), "45678901234567890123");
    EXPECT_EQ(RotatedKey(23), "45678901234567890123");
    EXPECT_EQ(DataBasePassword("jan", "aaaa"), "bcde");
}

TEST(DbFunc, InstallationSettingsComeFromTheSettingsFile) {
    TKvnParamList ini;
    EXPECT_EQ(KvnInstallation::FromParams(ini).Key, KvnInstallation::Defaults().Key);
    ini.WriteAsString("INSTALACJA", "Klucz", "11111111112222222222");
    ini.WriteAsString("INSTALACJA", "Przesuniecie", "5000");
    const KvnInstallation read = KvnInstallation::FromParams(ini);
    EXPECT_EQ(read.Key, "11111111112222222222");
    EXPECT_EQ(read.Weights, "11111111112222222222");
    EXPECT_EQ(read.Offset, 5000);
    EXPECT_EQ(read.Alphabet, KvnInstallation::Defaults().Alphabet);

    ini.WriteAsString("INSTALACJA", "Klucz", "123");
    EXPECT_THROW(KvnInstallation::FromParams(ini), EKvnError);
    ini.WriteAsString("INSTALACJA", "Klucz", "11111111112222222222");
    ini.WriteAsString("INSTALACJA", "Alfabet", "AAB");
    EXPECT_THROW(KvnInstallation::FromParams(ini), EKvnError);
    ini.DelKey("INSTALACJA", "Alfabet");
    ini.WriteAsString("INSTALACJA", "Przesuniecie", "-1");
    EXPECT_THROW(KvnInstallation::FromParams(ini), EKvnError);
    EXPECT_NO_THROW(KvnInstallation::Defaults().Validate());
}

TEST(DbFunc, MessagesAndQuestionsGoThroughTheInteractionPoint) {
    KvnInteractionScope scope;
    ShowMsgLines({"Pierwsza", "", "Druga"});
    ShowMsg("Zapisano");
    scope.Script().AnswerNext(false);
    scope.Script().AnswerNext(true);
    EXPECT_FALSE(Question("Czy usunąć?"));
    EXPECT_TRUE(QuestionLines({"Czy", "zapisać?"}));
    EXPECT_EQ(scope.Script().Messages(), QStringList({"Pierwsza\n\rDruga", "Zapisano"}));
    EXPECT_EQ(scope.Script().Questions(), QStringList({"Czy usunąć?", "Czy\n\rzapisać?"}));
}
