#pragma once

// The medical routines over the database and the stay's records: diagnosis and procedure codes,
// stay, insurance and measurement texts, laboratory-order fields.
#include "helpers/medfunc/MedFuncCodes.h"
#include "helpers/medfunc/MedFuncLab.h"
#include "helpers/medfunc/MedFuncTexts.h"
