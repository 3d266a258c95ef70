#pragma once

#include "framework/KvnProgram.h"
#include "framework/dmDataBase.h"
#include "framework/tests/SessionTestBed.h"

#include <gtest/gtest.h>
#include <memory>

// One embedded database per suite and a module logged in as SYSDBA, global for the routines
// that reach the database through the session module; a program object for the parameters.
class LedgerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { database = std::make_unique<SessionDatabase>(Backend::Embedded); }
    static void TearDownTestSuite() { database.reset(); }

    void SetUp() override {
        module = std::make_unique<TdmDataBase>();
        const LoginResult r = LoginSysdba(*module, *database);
        ASSERT_TRUE(r.ok) << r.err.toStdString();
        TdmDataBase::SetGlobal(module.get());
        program = std::make_unique<TKvnProgram>();
        module->BindProgram(*program);
    }

    void TearDown() override {
        if (TdmDataBase::Global() == module.get())
            TdmDataBase::SetGlobal(nullptr);
        program.reset();
        module.reset();
    }

    SessionDatabase& Db() { return *database; }

    static inline std::unique_ptr<SessionDatabase> database;
    std::unique_ptr<TdmDataBase> module;
    std::unique_ptr<TKvnProgram> program;
};
