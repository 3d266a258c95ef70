#pragma once

#include <initializer_list>
#include <utility>

class TKvnDBGrid;

// The columns of a look-up's grid, field and title (UTF-8) each, in their order; a click on a
// title opens the column dialog for that column.
void KolumnyWyszukiwania(TKvnDBGrid& AGrid,
                         std::initializer_list<std::pair<const char*, const char*>> AKolumny);
