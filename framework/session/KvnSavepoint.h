#pragma once

#include <QString>
#include <functional>

// Runs a step of the open unit of work of the session module under a savepoint of that name:
// when the step raises, the database is back where the step began, the rest of the unit of work
// stays, and the error passes on for the caller to report. Outside a transaction it refuses to
// run the step.
void RunUnderSavepoint(const QString& name, const std::function<void()>& step);
