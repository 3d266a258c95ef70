#pragma once

#include <QString>

class TKvnProgram;

// The built-in dictionaries (codes and descriptions every program knows without a database row)
// and the display and edit formats, carried as resources of the library.
QString BuiltInParamsText();
QString BuiltInFormatsText();
// Gives the application object both texts as its starting parameters and formats.
void InstallBuiltInTexts(TKvnProgram& program);
