#pragma once

#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "signing/dXMLSecure.h"
#include "signing/tests/SigningTestBed.h"
#include "testsupport/db/SessionTestBed.h"

#include <memory>

// A SYSDBA session over the suite's database with the test PKI of the signing tests: the authority
// trusted, the fake time-stamp server set, an empty personal store, and nothing remembered after
// a test.
class SigningSessionTest : public SysdbaSessionTest {
protected:
    SigningSessionTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        bed = std::make_unique<SigningTestBed>();
    }
    static void TearDownTestSuite() {
        bed.reset();
        SysdbaSessionTest::TearDownTestSuite();
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        // An empty personal store: signatures take the remembered certificate or none.
        qputenv("XDG_DATA_HOME", bed->Path(QStringLiteral("pusty")).toUtf8());
        program->IniFile.WriteAsString(QStringLiteral("PodpisElektroniczny"), QStringLiteral("PlikCA"),
                                       bed->caFile);
        UstawSerwerCzasu(true);
        bed->tsaUp = true;
        bed->onTimeStamp = {};
    }

    void TearDown() override {
        bed->onTimeStamp = {};
        ZapomnijCertyfikat();
        SysdbaSessionTest::TearDown();
    }

    // The time-stamp server's address in the system variables, or none.
    void UstawSerwerCzasu(bool jest) {
        program->Variables.WriteAsString(QStringLiteral("PodpisElektroniczny"),
                                         QStringLiteral("SerwerZnakowaniaCzasem"),
                                         jest ? bed->TsaUrl() : QString());
    }

    // The test signer's certificate remembered, as after a choice of the user.
    static void ZapamietajPodpisujacego() {
        OdczytajCertyfikat(SigningTestBed::Pem(bed->signer), {});
        ASSERT_TRUE(JestZapamietanyCertyfikat());
    }

    static inline std::unique_ptr<SigningTestBed> bed;
};
