#pragma once

#include "prescriptions/eprescription/tests/EReceptaTestBed.h"

#include "framework/program/KvnProgram.h"

// The pools windows' tests: the bed's doctor logged in on 5 March 2026 with the NFZ branch "07"
// by default, and no pool of prescription numbers yet; kInny is another doctor.
class PuleReceptTest : public EReceptaTest {
protected:
    static constexpr int kInny = 502;

    void SetUp() override {
        EReceptaTest::SetUp();
        program->UserId = QStringLiteral("LEKARZ");
        program->UserGroup = QStringLiteral("L");
        program->UserKey = kLekarz;
        program->ConnectionTime = QDateTime(QDate(2026, 3, 5), QTime(7, 0));
        program->Variables.WriteAsString(QStringLiteral("Domyslne"), QStringLiteral("KCh"),
                                         QStringLiteral("07"));
        Db().Exec(QStringLiteral("DELETE FROM NumeryRecept"));
    }
};
