#pragma once

#include <QtGlobal>

// Statements run through the session's queries since the program started (each run of a query,
// each statement handed to a provider): what tests and benchmarks count round trips by.
qint64 KvnStatementCount();
