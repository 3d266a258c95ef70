#pragma once

#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "platform/data/KvnDataSet.h"
#include "testsupport/QtPrinters.h"
#include "testsupport/db/SessionTestBed.h"

#include <gtest/gtest.h>
#include <memory>

// One embedded database for the window tests with a small patient table, a session logged in as
// SYSDBA and installed as the global session module, and an application object.
class UiDatabaseTest : public SysdbaSessionTest {
protected:
    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        database->Connection().ExecuteImmediate(
            "CREATE TABLE PACJENCI_UI (KLUCZ INTEGER NOT NULL PRIMARY KEY, NAZWISKO VARCHAR(40), "
            "PLEC CHAR(1), KWOTA DOUBLE PRECISION)");
        database->Connection().ExecuteImmediate("GRANT ALL ON PACJENCI_UI TO PUBLIC");
    }
    void SetUp() override {
        SysdbaSessionTest::SetUp();
        database->Exec("DELETE FROM PACJENCI_UI");
        database->Exec("INSERT INTO PACJENCI_UI VALUES (1, 'Nowak', 'K', 1234.5)");
        database->Exec("INSERT INTO PACJENCI_UI VALUES (2, 'Kowal', 'M', 10)");
    }

    // The rows of the table, read through the session's query into an in-memory dataset.
    std::unique_ptr<KvnDataSet> LoadPatients() {
        auto dataSet = std::make_unique<KvnDataSet>();
        dataSet->FieldDefs().Add("KLUCZ", KvnFieldType::Integer, 0, true);
        dataSet->FieldDefs().Add("NAZWISKO", KvnFieldType::String, 40);
        dataSet->FieldDefs().Add("PLEC", KvnFieldType::String, 1);
        dataSet->FieldDefs().Add("KWOTA", KvnFieldType::Float);
        dataSet->CreateDataSet();
        auto query = module->NewQuery();
        module->QuickExecSQL(*query, {"SELECT KLUCZ, NAZWISKO, PLEC, KWOTA FROM PACJENCI_UI ORDER BY KLUCZ"},
                             {});
        for (; !query->Eof(); query->Next()) {
            dataSet->Append();
            for (const char* name : {"KLUCZ", "NAZWISKO", "PLEC", "KWOTA"})
                dataSet->FieldByName(name).SetValue(query->FieldValue(name));
            dataSet->Post();
        }
        dataSet->MergeChangeLog();
        dataSet->First();
        return dataSet;
    }

public:
    // The current record written back to its row.
    void SavePatient(KvnDataSet& dataSet) {
        auto query = module->NewQuery();
        module->QuickExecSQL(
            *query, {"UPDATE PACJENCI_UI SET NAZWISKO = :n, PLEC = :p, KWOTA = :k WHERE KLUCZ = :kl"},
            {dataSet.FieldByName("NAZWISKO").AsVariant(), dataSet.FieldByName("PLEC").AsVariant(),
             dataSet.FieldByName("KWOTA").AsVariant(), dataSet.FieldByName("KLUCZ").AsInteger()});
    }
};
