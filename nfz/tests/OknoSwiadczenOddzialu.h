#pragma once

#include "framework/dataset/KvnOpenDataObject.h"
#include "hospital/stay/tests/SzpitalTestBed.h"
#include "nfz/fSwiadczeniaOddzialu.h"
#include "platform/core/KvnDateTime.h"
#include "ui/actions/KvnActionList.h"

#include <QPointer>
#include <gtest/gtest.h>

// The ward's services window over the stay object of the test bed, on ward kOddzial working on
// 15 April 2026 with every service listed, its states tested. Callers check HasFatalFailure.
inline void OtworzSwiadczeniaOddzialu(QPointer<TfrmSwiadczeniaOddzialu>& AOkno, TobjSzpitala& AObj) {
    AObj.FieldByName(QStringLiteral("WarunkiSwiadczenPacjenta"))->SetAsInteger(0);
    OpenForm(AOkno, {.Args = {QChar(u'O'), kOddzial, QStringLiteral("Oddział 701"),
                              int(KvnDays::FromDate(QDate(2026, 4, 15)))},
                     .ParamObject = &AObj});
    ASSERT_TRUE(AOkno);
    AOkno->KvnTestForm();
    AOkno->ActionList()->UpdateFormState(true, true);
}
