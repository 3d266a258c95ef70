#include "ui/shell/KvnProgErrorHandler.h"

#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "platform/core/KvnError.h"
#include "platform/firebird/FbError.h"

#include <gtest/gtest.h>
#include <ibase.h>
#include <iberror.h>
#include <stdexcept>

// Ending the program after a lost connection is a process's end: the programs' process tests
// watch it from outside.

namespace {

std::exception_ptr LostConnection() {
    return std::make_exception_ptr(
        FbError(QStringLiteral("Połączenie przerwane"), {isc_network_error}, -902, QStringLiteral("08006")));
}

TEST(ProgErrorHandlerTest, ErrorsAreShownAsByTheDefaultHandlerAndAnAbortIsSilent) {
    KvnInteractionScope interaction;
    TKvnProgErrorHandler handler;
    handler.Handle(std::make_exception_ptr(EKvnError(QStringLiteral("Zwykły błąd"))));
    handler.Handle(std::make_exception_ptr(std::runtime_error("bad")));
    handler.Handle(std::make_exception_ptr(EKvnAbort()));
    handler.Handle(std::make_exception_ptr(42));
    handler.Handle(nullptr);
    EXPECT_EQ(
        interaction.Script().Messages(),
        (QStringList{QStringLiteral("Zwykły błąd"), QStringLiteral("bad"), QStringLiteral("Nieznany błąd")}));
    EXPECT_FALSE(handler.BladFatalny());
}

TEST(ProgErrorHandlerTest, BackgroundServiceOnlyShowsALostConnection) {
    KvnInteractionScope interaction;
    TKvnProgram program;
    program.ProgramId = QStringLiteral("SYSTEM");
    TKvnProgErrorHandler handler;
    handler.Handle(LostConnection());
    EXPECT_EQ(interaction.Script().Messages(), QStringList{QStringLiteral("Połączenie przerwane")});
    EXPECT_FALSE(handler.BladFatalny());
}

// A message box runs the event loop, where a second error may come; it is not handled again.
class ReenteringInteraction : public KvnInteraction {
public:
    explicit ReenteringInteraction(TKvnProgErrorHandler& handler) : m_handler(handler) {}
    void ShowMessage(const QString& text) override {
        shown << text;
        m_handler.Handle(std::make_exception_ptr(EKvnError(QStringLiteral("Drugi błąd"))));
    }
    bool AskQuestion(const QString&) override { return false; }

    QStringList shown;

private:
    TKvnProgErrorHandler& m_handler;
};

TEST(ProgErrorHandlerTest, ErrorWhileOneIsHandledIsIgnoredAndTheNextIsHandledAgain) {
    TKvnProgErrorHandler handler;
    auto owned = std::make_unique<ReenteringInteraction>(handler);
    ReenteringInteraction& interaction = *owned;
    KvnInteraction::Install(std::move(owned));
    handler.Handle(std::make_exception_ptr(EKvnError(QStringLiteral("Pierwszy błąd"))));
    handler.Handle(std::make_exception_ptr(EKvnError(QStringLiteral("Trzeci błąd"))));
    const QStringList shown = interaction.shown;
    KvnInteraction::Install(nullptr);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Pierwszy błąd"), QStringLiteral("Trzeci błąd")}));
}

} // namespace
