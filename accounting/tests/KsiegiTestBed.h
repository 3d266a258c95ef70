#pragma once

#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "testsupport/db/SessionTestBed.h"

#include <QString>
#include <memory>

class TdmDokumentyKsiegowe;
class TRoczneDaneFinansowe;

// Seeds a database with the ledger of the accounting tests for the year (below).
void ZasiejKsiegi(SessionDatabase& db, int rok);

// The session of a child process that a killed-run test starts on the test server's database:
// SYSDBA logged in, bound to the program, and the global session module while it lives. Blad is
// empty when the login went through.
struct SesjaPartii {
    explicit SesjaPartii(const QString& adres);
    ~SesjaPartii();
    SesjaPartii(const SesjaPartii&) = delete;
    SesjaPartii& operator=(const SesjaPartii&) = delete;

    TKvnProgram program;
    TdmDataBase baza;
    QString Blad;
};

// The seeded ledger of the accounting tests, one embedded database per suite: a chart with each
// shape a template meets, the own firm and a firm of the TP kind, and register definitions of
// the kinds the engine tells apart, all of one year.
class KsiegiTest : public SysdbaSessionTest {
protected:
    static constexpr int Rok = 2026;
    static constexpr int WlasnaFirma = 5;
    static constexpr int FirmaTP = 15;

    KsiegiTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite();
    void SetUp() override;
};

// The same with an accounting-documents module bound to the year's data, May and the journal
// vouchers' definition.
class ModulKsiegTest : public KsiegiTest {
protected:
    ModulKsiegTest();
    ~ModulKsiegTest() override;
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<TRoczneDaneFinansowe> dane;
    std::unique_ptr<TdmDokumentyKsiegowe> modul;
};
