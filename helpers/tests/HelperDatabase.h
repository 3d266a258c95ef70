#pragma once

#include "framework/program/KvnProgram.h"
#include "framework/text/KvnFunc.h"
#include "testsupport/db/SessionTestBed.h"

// A suite-wide embedded database with the helper tables, and for every test a logged-in session
// module set as the global one and a program object whose variables and parameters the test sets.
class HelperDatabaseTest : public SysdbaSessionTest {
protected:
    void TearDown() override {
        SysdbaSessionTest::TearDown();
        SetStoredTextEncoding({});
    }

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
};
