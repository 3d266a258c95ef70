#pragma once

#include <QString>
#include <functional>

// Opening a file with the program the desktop gives its kind (the shell's "open"), started in the
// working folder given. Tests install a double that records the calls instead.
class KvnShell {
public:
    using Opener = std::function<bool(const QString& path, const QString& workingFolder)>;

    // False when the desktop has no program for the file.
    static bool Open(const QString& path, const QString& workingFolder = {});
    // An empty opener restores the desktop's.
    static void Install(Opener opener);
};
