#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "platform/core/KvnError.h"
#include "registers/patients/dmPacjenci.h"
#include "testsupport/Pesel.h"
#include "testsupport/db/DataSetFields.h"
#include "testsupport/db/SessionTestBed.h"
#include "testsupport/db/TestServerGuard.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

namespace {

using KvnTestFields::Set;

// The database keeps no patient number above the patients' series counter from a plain user, so
// the register's save raises the counter to a number typed without automatic numbering: typed
// numbers are stored as before, and a text that is no number stays outside the series.
TEST(NumeryPacjentowSerwerTest, APlainUsersTypedPatientNumberRaisesTheSeriesCounter) {
    KVN_TEST_SERVER_OR_SKIP(server);
    SessionDatabase database(Backend::Server, server);
    const qint64 top = database
                           .Select("SELECT COALESCE(MAX(CAST(TRIM(NUMER) AS BIGINT)), 0) FROM Pacjenci WHERE "
                                   "TRIM(NUMER) SIMILAR "
                                   "TO '[0-9]{1,9}'")
                           .toLongLong() +
                       10;
    database.Exec(
        "UPDATE OR INSERT INTO NUMERY_SERII (SERIA, LICZNIK) VALUES ('PACJENCI.NUMER', :l) MATCHING "
        "(SERIA)",
        {top});
    const TestUser user = database.AddUser({QStringLiteral("ODDZIAL")});
    TKvnProgram program;
    TdmDataBase module;
    const LoginResult r = LoginUser(module, database, user);
    ASSERT_TRUE(r.ok) << r.err.toStdString();
    module.BindProgram(program);
    program.UserKey = r.userKey;
    TdmDataBase::SetGlobal(&module);
    auto unset = qScopeGuard([] { TdmDataBase::SetGlobal(nullptr); });
    KvnInteractionScope scope;

    const auto licznik = [&] {
        return database.Select("SELECT LICZNIK FROM NUMERY_SERII WHERE SERIA = 'PACJENCI.NUMER'")
            .toLongLong();
    };
    TdmPacjenci dm;
    const struct {
        const char* imie;
        QString numer;
        qint64 licznik;
    } przypadki[] = {
        {"Jan", QString::number(top + 500), top + 500},
        {"Adam", QStringLiteral("K17"), top + 500},
        {"Piotr", QString::number(top + 3), top + 500},
    };
    int serial = 0;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.imie);
        dm.SetKluczPacjenta(0);
        KvnDataSet& d = *dm.Pacjenci();
        Set(d, "NAZWISKO", QStringLiteral("Numerowany"));
        Set(d, "IMIE", QString::fromLatin1(p.imie));
        Set(d, "PESEL", KvnTestPesel::Pesel(QDate(1975, 3, 9), 4000 + (++serial) * 10 + 1));
        Set(d, "NUMER", p.numer);
        EXPECT_NO_THROW(dm.PacjenciZapisz());
        EXPECT_EQ(database.Count("SELECT COUNT(*) FROM Pacjenci WHERE TRIM(NUMER) = :n", {p.numer}), 1);
        EXPECT_EQ(licznik(), p.licznik);
    }
    module.LogoutDataBase(r.connectionId, r.userKey, false);
}

} // namespace
