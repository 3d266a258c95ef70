#include "framework/program/KvnInteraction.h"
#include "platform/core/KvnError.h"

#include <gtest/gtest.h>

TEST(Interaction, ScriptAnswersInOrderAndRefusesUnscriptedQuestions) {
    KvnInteractionScope scope;
    scope.Script().AnswerNext(true);
    scope.Script().AnswerNext(false);
    auto& point = KvnInteraction::Current();
    EXPECT_TRUE(point.AskQuestion("Czy a?"));
    EXPECT_FALSE(point.AskQuestion("Czy b?"));
    EXPECT_THROW(point.AskQuestion("Czy c?"), EKvnError);
    point.ShowMessage("Zapisano");
    EXPECT_EQ(scope.Script().Questions(), QStringList({"Czy a?", "Czy b?", "Czy c?"}));
    EXPECT_EQ(scope.Script().Messages(), QStringList({"Zapisano"}));
}
