#pragma once

#include "clinic/oPrzychodnia.h"
#include "framework/dataset/KvnOpenDataField.h"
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

    // The object at work in the office of the unit on the day, with its receiving doctor.
    void OtworzGabinet(int AZaklad, int ALekarz, const QDate& ADzien) {
        obj->SetZaklad(AZaklad);
        obj->SetState(QStringLiteral("GABINETLEKARSKI"));
        obj->FieldByName(QStringLiteral("DataPrzyjecia"))->SetAsDateTime(QDateTime(ADzien, QTime(0, 0)));
        obj->FieldByName(QStringLiteral("OsobaPrzyjmujaca"))->SetAsInteger(ALekarz);
        obj->FieldByName(QStringLiteral("gabinet"))->SetAsInteger(AZaklad);
    }

    std::unique_ptr<TobjPrzychodni> obj;
};
