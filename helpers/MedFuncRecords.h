#pragma once

// The medical routines over the database and the stay's records: diagnosis and procedure codes,
// stay, insurance and measurement texts, laboratory-order fields.
#include "helpers/MedFuncCodes.h"
#include "helpers/MedFuncLab.h"
#include "helpers/MedFuncTexts.h"
