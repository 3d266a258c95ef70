#pragma once

#include <QStringList>
#include <functional>
#include <memory>

class QWidget;
class TkvnProg;

// The common entry of the four programs: the application with its program-wide handler, the
// interaction point, the application object, the session and system modules, the dictionary
// hooks, then the program's main window made by makeWindow from the command line.
//
// "--test-logowania" on the command line (a check of an installation, used by the tests) logs
// in with the settings file's preset user without the dialog, then logs out and ends; the exit
// code is 0 when both worked, 2 when the login did not succeed. Messages then go to stderr.
int KvnProgramMain(int argc, char** argv,
                   const std::function<std::unique_ptr<TkvnProg>(const QStringList& arguments)>& makeWindow);

// The program ends with its main window: once the window's close was accepted the application
// quits, also while another top-level window (a viewer, a floating form) is still open, so that
// no process is left behind without a window to end it.
void KoniecZOknemGlownym(QWidget& AOkno);
