#pragma once

#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "platform/os/KvnClock.h"
#include "ui/forms/tmpKvnForm.h"
#include "ui/shell/KvnProg.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// Window templates without a database: an application object, scripted messages, a manual
// clock and, on demand, a main window (never logged in) to be the master of docked windows.
class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override { program = std::make_unique<TKvnProgram>(); }

    void TearDown() override {
        mainWindow.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        program.reset();
    }

    TkvnProg& MainWindow() {
        if (!mainWindow) {
            mainWindow = std::make_unique<TkvnProg>(
                QStringList{QStringLiteral("prog"), folder.filePath(QStringLiteral("brak.ini"))},
                QStringLiteral("Próba"));
            // Never shown: its first showing would start the login.
            mainWindow->resize(1000, 700);
        }
        return *mainWindow;
    }

    // Runs the window's state test and pushes the states to its actions.
    static void Test(TkvnForm& form) { form.ActionList()->UpdateFormState(true, true); }

    QTemporaryDir folder;
    KvnClockScope clock;
    KvnInteractionScope interaction;
    std::unique_ptr<TKvnProgram> program;
    std::unique_ptr<TkvnProg> mainWindow;
};
