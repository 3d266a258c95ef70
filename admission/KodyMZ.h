#pragma once

#include <QStringList>

// The Ministry of Health service codes an admission-room unit offers: the unit's own list
// (ListaSwiadczenMZ of its settings) when it has one, else the system's list KodSwiadczMZ.
QStringList KodyMZ(int AZaklad);
