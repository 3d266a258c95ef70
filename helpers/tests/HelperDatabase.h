#pragma once

#include "framework/KvnFunc.h"
#include "framework/KvnProgram.h"
#include "framework/tests/SessionTestBed.h"

// A suite-wide embedded database with the helper tables, and for every test a logged-in session
// module set as the global one and a program object whose variables and parameters the test sets.
class HelperDatabaseTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { database = std::make_unique<SessionDatabase>(Backend::Embedded); }
    static void TearDownTestSuite() { database.reset(); }

    void SetUp() override {
        module = std::make_unique<TdmDataBase>();
        const LoginResult r = LoginSysdba(*module, *database);
        ASSERT_TRUE(r.ok) << r.err.toStdString();
        TdmDataBase::SetGlobal(module.get());
        program = std::make_unique<TKvnProgram>();
    }

    void TearDown() override {
        program.reset();
        if (TdmDataBase::Global() == module.get())
            TdmDataBase::SetGlobal(nullptr);
        module.reset();
        SetStoredTextEncoding({});
    }

    SessionDatabase& Db() { return *database; }

    // Runs each statement on the fixture's own connection.
    void Exec(const QStringList& statements) {
        for (const QString& sql : statements)
            Db().Exec(sql);
    }

    // Empties the tables, so every test starts from its own rows.
    void Clear(const QStringList& tables) {
        for (const QString& table : tables)
            Db().Exec("DELETE FROM " + table);
    }

    static inline std::unique_ptr<SessionDatabase> database;
    std::unique_ptr<TdmDataBase> module;
    std::unique_ptr<TKvnProgram> program;
};
