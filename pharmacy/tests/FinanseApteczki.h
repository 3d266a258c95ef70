#pragma once

#include "accounting/oFinanse.h"
#include "framework/program/KvnProgram.h"

#include <memory>

// The windows of a ward store open on the finance object of that store.
inline std::unique_ptr<TobjFinanse> FinanseApteczki(int AZaklad) {
    auto finanse = std::make_unique<TobjFinanse>(nullptr, nullptr);
    finanse->SetZaklad(AZaklad);
    return finanse;
}

// The administrator signed in to the program: the user who holds every right of the windows.
inline void ZalogujAdministratora(TKvnProgram& AProgram) {
    AProgram.UserKey = 1;
    AProgram.UserId = QStringLiteral("SYSDBA");
}
