#pragma once

#include "framework/session/dmDataBase.h"
#include "registers/visit/oDaneWizyty.h"
#include "testsupport/db/GlobalSessionScope.h"
#include "testsupport/db/SessionTestBed.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

// Workstations of the ward program on one test database, each with its own attachment and
// session, for the cases of two workstations holding the same patient or visit.

// A workstation logged in as a new ward user of that name; none (and a failure) when the login
// is refused.
inline std::unique_ptr<TdmDataBase> StanowiskoOddzialu(SessionDatabase& ADb, const QString& ANazwisko,
                                                       const QString& AImie) {
    const TestUser user = ADb.AddUser({QStringLiteral("ODDZIAL")});
    ADb.Exec(QStringLiteral("UPDATE Osoby SET NAZWISKO = :n, IMIE = :i WHERE KLUCZ = :k"),
             {ANazwisko, AImie, user.key});
    auto stanowisko = std::make_unique<TdmDataBase>();
    const LoginResult r = LoginUser(*stanowisko, ADb, user);
    EXPECT_TRUE(r.ok) << r.err.toStdString();
    return r.ok ? std::move(stanowisko) : nullptr;
}

// A visit-data object of the workstation of the kind given, made under its session.
inline std::unique_ptr<TobjDaneWizyty> ObiektStanowiska(TdmDataBase& AStanowisko, const QString& ARodzaj) {
    GlobalSessionScope s(AStanowisko);
    auto obiekt = std::make_unique<TobjDaneWizyty>();
    obiekt->SetRodzajObiektu(ARodzaj);
    obiekt->UserKey = AStanowisko.UserKey();
    obiekt->ConnectionId = AStanowisko.ConnectionId();
    return obiekt;
}

// Logs the workstations still connected out and drops them; the test's own session is the global
// one again.
inline void ZamknijStanowiska(TdmDataBase* ASesjaTestu,
                              std::initializer_list<std::unique_ptr<TdmDataBase>*> AStanowiska) {
    TdmDataBase::SetGlobal(ASesjaTestu);
    for (std::unique_ptr<TdmDataBase>* stanowisko : AStanowiska) {
        if (*stanowisko && (*stanowisko)->Connected())
            (*stanowisko)->LogoutDataBase((*stanowisko)->ConnectionId(), (*stanowisko)->UserKey(), false);
        stanowisko->reset();
    }
}
