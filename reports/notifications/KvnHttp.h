#pragma once

#include <QString>

// The HTTP library "VornHttp", loaded by name at run time at the first request of a gateway that
// goes through it, and kept loaded until the program ends. A library that cannot be loaded raises
// "Brak biblioteki VornHttp" and is tried again at the next call. The library is looked for in the
// programs' folder first, then by the system's library search.

// Loads the library once; raises when it cannot be loaded.
void LoadVornHttp();
// Posts the body to the address through the library and gives back the answer; a false answer of
// the library raises its LastError text.
QString VornHttpPostText(const QString& address, const QString& body);

// The library file to load instead of the default one, for an installation that keeps it
// elsewhere (and for tests of a stand-in). Unloads the library loaded so far.
void UstawBibliotekeVornHttp(const QString& path);
bool VornHttpZaladowana();
