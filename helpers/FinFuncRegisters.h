#pragma once

// The routines over the registers and the database: object descriptions and document numbers,
// the deletion guard, the generated dictionaries and field copying.
#include "helpers/FinFuncDeletion.h"
#include "helpers/FinFuncDictionaries.h"
#include "helpers/FinFuncFields.h"
#include "helpers/FinFuncObjects.h"
#include "helpers/FinFuncPersonFields.h"
