#pragma once

#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/shell/KvnProg.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// A program's main window under test: a fresh application object and session module for each
// test, set as the global ones, and the window logged in by a user of the suite's database.
template <class Okno> class OknoProgramuTest : public ::testing::Test {
public:
    using Utworz = std::function<std::unique_ptr<Okno>(const QStringList& arguments)>;

protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        program = std::make_unique<TKvnProgram>();
        module = std::make_unique<TdmDataBase>();
        TdmDataBase::SetGlobal(module.get());
        module->BindProgram(*program);
    }

    void TearDown() override {
        if (window && window->IsConnected())
            window->actLogoutExecute();
        window.reset();
        TdmDataBase::SetGlobal(nullptr);
        module.reset();
        program.reset();
    }

    // The settings file names the database and the user, with the extra lines after them.
    QString Ustawienia(const SessionDatabase& baza, const TestUser& u, const QString& dodatkowe = {}) {
        const QString path = folder.filePath(QStringLiteral("system.ini"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(
            (QStringLiteral("[BAZA]\nSERVER NAME=%1\n[OSOBA]\nUSERNAME=%2\n").arg(baza.Address(), u.name) +
             dodatkowe)
                .toUtf8());
        file.close();
        return path;
    }

    // Shown, the window logs in as a person starting it does: on its first show, at 1366×768.
    static void Zaloguj(TkvnProg& w, const TestUser& u, bool pokazany) {
        w.Handlers().OnLoginDialog = [u](TKvnLoginData& data) {
            data.User = u.name;
            data.Password = u.password;
            return true;
        };
        if (pokazany) {
            w.resize(1366, 768);
            w.show();
            QCoreApplication::processEvents();
        } else {
            w.actLoginExecute();
        }
        EXPECT_TRUE(w.IsConnected());
    }

    Okno& Zalogowany(const SessionDatabase& baza, const TestUser& u, const Utworz& utworz, bool pokazany,
                     const QString& dodatkowe = {}) {
        window = utworz({QStringLiteral("prog"), Ustawienia(baza, u, dodatkowe)});
        Zaloguj(*window, u, pokazany);
        return *window;
    }

    QTemporaryDir folder;
    std::unique_ptr<TKvnProgram> program;
    std::unique_ptr<TdmDataBase> module;
    std::unique_ptr<Okno> window;
};
