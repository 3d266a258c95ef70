#pragma once

// The framework's plain routines, one header per group; this header brings them all:
// - KvnFuncText: lines, tokens, replacing, joining with a limit, character tests;
// - KvnFuncPolish: Polish letters and code pages, element names and identifiers;
// - KvnFuncSql: SQL list texts;
// - KvnFuncXml: light XML text handling;
// - KvnFuncFiles: Base64, MD5 and small file routines;
// - KvnFuncSheet: spreadsheet column letters and cells, variant arrays;
// - KvnFuncPeriods: months and accounting periods;
// - KvnFuncDates: tolerant date parsers, SQL and ISO 8601 date texts, durations;
// - KvnFuncNumbers: numbers in texts and the rounding of amounts.
//
// Positions in the comments are 1-based, as users and file layouts count them. A date result
// that is a null QDate (or an invalid QDateTime) means "no date", the stored day number 0.
// Texts that the older code held as 8-bit strings are QString here; where the bytes themselves
// matter (code pages, digests) the routine takes a QByteArray in the Windows-1250 code page
// that workstations and outside payloads used (see ToAnsi and FromAnsi).

#include "framework/text/KvnFuncDates.h"
#include "framework/text/KvnFuncFiles.h"
#include "framework/text/KvnFuncNumbers.h"
#include "framework/text/KvnFuncPeriods.h"
#include "framework/text/KvnFuncPolish.h"
#include "framework/text/KvnFuncSheet.h"
#include "framework/text/KvnFuncSql.h"
#include "framework/text/KvnFuncText.h"
#include "framework/text/KvnFuncXml.h"
