#pragma once

#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "testsupport/net/FakeZusService.h"

// The program talks to the fake ZUS: its address and CA in the settings, its user and password
// in the installation's variables, where the e-ZLA client reads them when it is made.
inline void UstawPolaczenieZUS(TKvnProgram& program, const FakeZusService& zus) {
    const TKvnParamList ustawienia(zus.SettingsText());
    for (const QString& klucz : {QStringLiteral("Serwer"), QStringLiteral("Port"), QStringLiteral("PlikCA")})
        program.IniFile.WriteAsString(QStringLiteral("ZUS"), klucz,
                                      ustawienia.ReadAsString(QStringLiteral("ZUS"), klucz));
    program.Variables.WriteAsString(QStringLiteral("ZUS"), QStringLiteral("ZUS_Uzytkownik"),
                                    FakeZusService::Uzytkownik);
    program.Variables.WriteAsString(QStringLiteral("ZUS"), QStringLiteral("ZUS_Haslo"),
                                    FakeZusService::Haslo);
}
