#pragma once

#include <QString>

// The folder of the program's working files that hold patient data (the viewer's XML and HTML
// files, the working copies of documents, printouts and spreadsheets): private to the user
// (0700), one per running program, in the program's working folder (TKvnProgram::TempDirectory),
// removed when the program ends; folders that earlier, ended runs left behind (a crash) are
// removed when it is made, which the programs do at their start. Raises EKvnError when it cannot
// be made.
QString KvnPrivateFolder();
