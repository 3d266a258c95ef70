#pragma once

#include <QString>

// The files kept with the tests (expected documents, canned answers) are found in the source tree
// by its path compiled into the tests, so that a test executable finds them however it is started:
// by CTest, straight from the build folder or from anywhere else.
namespace KvnSourceTree {

// The absolute path of a file or folder given relative to the top of the source tree.
QString Path(const QString& relative);

} // namespace KvnSourceTree
