#pragma once

#include <QString>

// The names the windows of this folder show for a person (surname, a blank, first name) and an
// organisational unit (its name), read from Osoby and Zaklady; empty for a key of no row. The
// full object descriptions of the domain helpers stand above this folder.
QString OpisOsobyKlucza(int key);
QString OpisZakladuKlucza(int key);
