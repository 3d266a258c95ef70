#pragma once

#include "clinic/oPrzychodnia.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "testsupport/db/SessionTestBed.h"

#include <memory>

// A clinic object of its own for every test, on the test's session over the suite's database,
// with the program's variables cleared.
class PrzychodniaTestBed : public SysdbaSessionTest {
protected:
    PrzychodniaTestBed() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        program->Variables.ClearAll();
        obj = std::make_unique<TobjPrzychodni>();
        obj->UserKey = module->UserKey();
        obj->ConnectionId = module->ConnectionId();
    }

    void TearDown() override {
        obj.reset();
        SysdbaSessionTest::TearDown();
    }

    std::unique_ptr<TobjPrzychodni> obj;
};
