#pragma once

#include <exception>
#include <functional>

// The program-wide exception handler: errors that leave a window's event (a refused close, a
// failed action) end here. The main window installs its own; the default shows the message of
// an error through the interaction point and stays silent after an abort.
using TKvnExceptionHandler = std::function<void(std::exception_ptr error)>;

void KvnHandleException(std::exception_ptr error);
// An empty handler restores the default.
void KvnSetExceptionHandler(TKvnExceptionHandler handler);
// The default handler's work, for an installed handler that adds its own steps.
void KvnShowException(std::exception_ptr error);
