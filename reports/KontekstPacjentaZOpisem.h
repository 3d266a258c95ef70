#pragma once

#include "ui/forms/KvnArgs.h"

#include <QString>

// One patient with the name and address a window shows in its top panel; no patient (0) for the
// windows that then work on the whole installation.
struct TKontekstPacjentaZOpisem {
    static constexpr const char* Opis = "pacjent i jego opis";
    int Pacjent = 0;
    QString OpisPacjenta;
    // Argument 0 the patient's key, 1 the name with address.
    static TKontekstPacjentaZOpisem ZArgumentow(const TKvnArgs& AArgs, QObject*) {
        return {.Pacjent = AArgs.ArgsAsInteger(0), .OpisPacjenta = AArgs.ArgsAsString(1)};
    }
};
