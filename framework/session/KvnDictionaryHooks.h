#pragma once

#include "framework/program/KvnParamList.h"

#include <QString>
#include <functional>

// The dictionaries generated from tables each time the system data are loaded (financial,
// housing, NFZ contracts). The helper routines that build them set these hooks at start-up;
// an unset hook adds nothing.
struct TKvnDictionaryHooks {
    // Fills the generated financial dictionaries into the list; entity 0 means every row.
    std::function<void(TKvnParamList& params, int entity)> WczytajSlownikFinansowy;
    // The ';'-separated names of the sections WczytajSlownikFinansowy fills.
    std::function<QString()> SlownikiFinansowe;
    // The NFZ contract dictionaries of a year, as a parameter text.
    std::function<QString(int year)> SlownikiUmowNFZ;

    // The hooks of the program (main thread).
    static TKvnDictionaryHooks& Current();
};
