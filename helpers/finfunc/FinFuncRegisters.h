#pragma once

// The routines over the registers and the database: object descriptions and document numbers,
// the deletion guard, the generated dictionaries and field copying.
#include "helpers/finfunc/FinFuncDeletion.h"
#include "helpers/finfunc/FinFuncDictionaries.h"
#include "helpers/finfunc/FinFuncFields.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "helpers/finfunc/FinFuncPersonFields.h"
