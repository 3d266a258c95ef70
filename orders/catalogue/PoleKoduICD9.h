#pragma once

#include <QString>
#include <functional>

class QEvent;
class QLineEdit;

// The quick entry of a procedure by its ICD-9 code that the procedure windows share.

// The key of the active catalogue procedure of the code, looked up with the hourglass; 0 for an
// empty code; an unknown or inactive one raises "Brak procedury o podanym symbolu".
int ProceduraKoduICD9(const QString& AKod);
// The code edit's events: Enter with no Shift, Ctrl or Alt hands the typed text to ANowa (a failure
// is shown, not raised), leaving the edit clears it. True when the event is taken.
bool ZdarzeniePolaICD9(QLineEdit& AEdit, QEvent& AEvent, const std::function<void(const QString&)>& ANowa);
