#include "ui/shell/password/KvnPasswordRules.h"

#include "framework/program/KvnParamList.h"

#include <gtest/gtest.h>

namespace {

const QString kAllRules =
    QStringLiteral("[Domyslne]\nMinDlHasla=6\nMaxDlHasla=8\nLiteryWHasle=T\nCyfryWHasle=T\nZnakiWHasle=T\n");

struct RuleCase {
    QString variables;
    const char* password;
    const char* refusal;
    const char* warning;
};

class PasswordRulesTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(PasswordRulesTest, FirstBrokenRuleRefusesAndTheLengthLimitOnlyWarns) {
    const RuleCase c = GetParam();
    const TKvnPasswordRules rules{TKvnParamList(c.variables)};
    const QString password = QString::fromUtf8(c.password);
    EXPECT_EQ(rules.Refusal(password), QString::fromUtf8(c.refusal));
    EXPECT_EQ(rules.Warning(password), QString::fromUtf8(c.warning));
}

INSTANTIATE_TEST_SUITE_P(
    Table, PasswordRulesTest,
    ::testing::Values(RuleCase{kAllRules, "abc", "Minimalna długość hasła to 6", ""},
                      RuleCase{kAllRules, "12345678", "W haśle muszą wystąpić litery", ""},
                      RuleCase{kAllRules, "abcdefgh", "W haśle muszą wystąpić cyfry", ""},
                      RuleCase{kAllRules, "abcd1234", "W haśle muszą wystąpić znaki specjalne", ""},
                      RuleCase{kAllRules, "ab-12", "Minimalna długość hasła to 6", ""},
                      RuleCase{kAllRules, "żółw-12", "", ""},
                      RuleCase{kAllRules, "abcd-1234-xyz", "",
                               "UWAGA\nSerwer rozpoznaje tylko 8 pierwszych znaków hasła"},
                      RuleCase{QString(), "", "", ""}, RuleCase{QString(), "x", "", ""}));

} // namespace
