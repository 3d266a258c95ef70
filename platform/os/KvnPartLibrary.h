#pragma once

#include <QString>
#include <QStringList>

class QLibrary;

// A heavy part of the programs (the web engine, the PDF and media viewers, DICOM) is a library of
// its own, opened by name at its first use, so that the libraries under it are not loaded at every
// start of a program. A part is libkvn_<name>.so, looked for beside the program, in ../lib/kvn of
// the installed programs and in the build tree; once opened it stays loaded.
class KvnPartLibrary {
public:
    // The export `symbol` of the part `name`. A part that cannot be opened throws EKvnError with a
    // Polish message naming `what` (the part as the user knows it) and the reason.
    static void* Resolve(const QString& name, const char* symbol, const QString& what);
    // Like Resolve, but nullptr with the message in `error` instead of an exception.
    static void* TryResolve(const QString& name, const char* symbol, const QString& what, QString& error);
    // A library of the system opened by its file name (e.g. "libcurl.so.4") and kept loaded for the
    // life of the program; nullptr with the message naming `what` in `error` when it cannot be.
    static QLibrary* OpenSystem(const QString& file, const QString& what, QString& error);
    // What a window tells when a part (or a library opened by name) it needs cannot be opened.
    static QString Message(const QString& what, const QString& reason);
    // The folders looked in, in order.
    static QStringList SearchFolders();
    // For tests: only these folders are looked in, and parts opened before are not used, until an
    // empty list restores the usual folders.
    static void SetSearchFolders(const QStringList& folders);
};
