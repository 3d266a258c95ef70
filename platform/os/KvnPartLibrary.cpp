#include "platform/os/KvnPartLibrary.h"

#include "platform/core/KvnError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QMutex>
#include <memory>

namespace {

QString FileName(const QString& name) {
    return QStringLiteral("libkvn_%1.so").arg(name);
}

struct OpenedParts {
    QMutex mutex;
    QHash<QString, std::shared_ptr<QLibrary>> libraries;
    QStringList testFolders;
};

OpenedParts& Opened() {
    static OpenedParts parts;
    return parts;
}

// The opened library of the part, or nullptr with the reason.
std::shared_ptr<QLibrary> Open(const QString& name, QString& reason) {
    OpenedParts& parts = Opened();
    const QMutexLocker lock(&parts.mutex);
    const bool testing = !parts.testFolders.isEmpty();
    if (const auto found = parts.libraries.constFind(name); !testing && found != parts.libraries.cend())
        return *found;
    const QStringList folders = testing ? parts.testFolders : KvnPartLibrary::SearchFolders();
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(FileName(name));
        if (!QFileInfo::exists(path))
            continue;
        auto library = std::make_shared<QLibrary>(path);
        if (!library->load()) {
            reason = library->errorString();
            return nullptr;
        }
        if (!testing)
            parts.libraries.insert(name, library);
        return library;
    }
    reason = QStringLiteral("nie znaleziono pliku %1 w folderach: %2")
                 .arg(FileName(name), folders.join(QStringLiteral(", ")));
    return nullptr;
}

} // namespace

QStringList KvnPartLibrary::SearchFolders() {
    QStringList folders;
    if (QCoreApplication::instance()) {
        const QString program = QCoreApplication::applicationDirPath();
        folders << program << QDir::cleanPath(program + QStringLiteral("/../lib/kvn"));
    }
#ifdef KVN_PART_BUILD_DIR
    // Tests run from the folders of the build tree, where the parts are built beside the programs.
    if (!folders.contains(QStringLiteral(KVN_PART_BUILD_DIR)))
        folders << QStringLiteral(KVN_PART_BUILD_DIR);
#endif
    return folders;
}

void* KvnPartLibrary::TryResolve(const QString& name, const char* symbol, const QString& what,
                                 QString& error) {
    QString reason;
    const std::shared_ptr<QLibrary> library = Open(name, reason);
    void* address = library ? reinterpret_cast<void*>(library->resolve(symbol)) : nullptr;
    if (library && !address)
        reason = MissingFunction(FileName(name), QString::fromLatin1(symbol));
    if (!address)
        error = Message(what, reason);
    return address;
}

QLibrary* KvnPartLibrary::OpenSystem(const QString& file, const QString& what, QString& error) {
    // Never unloaded: such libraries keep global state and tear it down themselves at exit.
    auto library = std::make_unique<QLibrary>(file);
    if (!library->load()) {
        error = Message(what, library->errorString());
        return nullptr;
    }
    return library.release();
}

QString KvnPartLibrary::MissingFunction(const QString& file, const QString& name) {
    return QStringLiteral("biblioteka %1 nie ma funkcji %2").arg(file, name);
}

void* KvnPartLibrary::Symbol(QLibrary& library, const char* name, QString& missing) {
    void* address = reinterpret_cast<void*>(library.resolve(name));
    if (!address && missing.isEmpty())
        missing = QString::fromLatin1(name);
    return address;
}

QString KvnPartLibrary::Message(const QString& what, const QString& reason) {
    return QStringLiteral("Nie można uruchomić modułu %1 programu: %2.\nSprawdź instalację programu.")
        .arg(what, reason);
}

void* KvnPartLibrary::Resolve(const QString& name, const char* symbol, const QString& what) {
    QString error;
    void* address = TryResolve(name, symbol, what, error);
    if (!address)
        throw EKvnError(error);
    return address;
}

void KvnPartLibrary::SetSearchFolders(const QStringList& folders) {
    OpenedParts& parts = Opened();
    const QMutexLocker lock(&parts.mutex);
    parts.testFolders = folders;
}
