#pragma once

#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "testsupport/db/SessionTestBed.h"

#include <gtest/gtest.h>
#include <memory>

// One embedded database per suite and a module logged in as SYSDBA, global for the routines
// that reach the database through the session module; a program object for the parameters.
class LedgerTest : public SysdbaSessionTest {
protected:
    LedgerTest() : SysdbaSessionTest(TestProgram::Bound) {}
};
