#pragma once

#include "platform/core/KvnError.h"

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
    // The reason given when the library `file` lacks the function `name`.
    static QString MissingFunction(const QString& file, const QString& name);
    // The function `name` of a library opened by name, into `function`; the first name not found
    // goes into `missing`, so that a table of functions is filled first and checked once.
    template <typename Function>
    static bool Find(QLibrary& library, const char* name, Function& function, QString& missing) {
        function = reinterpret_cast<Function>(Symbol(library, name, missing));
        return function != nullptr;
    }
    // The table of functions of the system library `file`, opened and filled by `fill(library,
    // table, missing)` (with Find) at the first call; EKvnError naming `what` when the library or
    // one of its functions is missing, at that call and every later one.
    template <typename Table, typename Fill>
    static const Table& Functions(const QString& file, const QString& what, Fill fill) {
        struct Loaded {
            Table table;
            QString error;
        };
        static const Loaded loaded = [&] {
            Loaded opened;
            if (QLibrary* library = OpenSystem(file, what, opened.error)) {
                QString missing;
                fill(*library, opened.table, missing);
                if (!missing.isEmpty())
                    opened.error = Message(what, MissingFunction(file, missing));
            }
            return opened;
        }();
        if (!loaded.error.isEmpty())
            throw EKvnError(loaded.error);
        return loaded.table;
    }
    // The folders looked in, in order.
    static QStringList SearchFolders();
    // For tests: only these folders are looked in, and parts opened before are not used, until an
    // empty list restores the usual folders.
    static void SetSearchFolders(const QStringList& folders);

private:
    static void* Symbol(QLibrary& library, const char* name, QString& missing);
};

// A table of a library's functions is written once, as a list macro LIST(F) naming each function
// F(name): KVN_LIBRARY_FUNCTION declares its member under the library's own name and type, and
// KVN_LIBRARY_API defines the table's Api(), which opens `file` at its first call and finds them.
#define KVN_LIBRARY_FUNCTION(name) decltype(&::name) name = nullptr;
#define KVN_LIBRARY_FIND(name) KvnPartLibrary::Find(library, #name, api.name, missing);
#define KVN_LIBRARY_API(Table, file, what, LIST)                                                             \
    const Table& Table::Api() {                                                                              \
        return KvnPartLibrary::Functions<Table>(                                                             \
            QStringLiteral(file), QStringLiteral(what),                                                      \
            [](QLibrary& library, Table& api, QString& missing) { LIST(KVN_LIBRARY_FIND) });                 \
    }
