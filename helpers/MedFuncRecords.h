#pragma once

// The medical routines over the database and the stay's records: diagnosis and procedure codes,
// stay, insurance and measurement texts.
#include "helpers/MedFuncCodes.h"
#include "helpers/MedFuncTexts.h"
