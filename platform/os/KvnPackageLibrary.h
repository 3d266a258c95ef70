#pragma once

#include <QString>
#include <memory>

class QLibrary;

// A run-time library loaded by file name, whose exports are looked up by name. Loading failures
// are not errors here: the library simply stays unloaded and the last error text tells why.
class KvnPackageLibrary {
public:
    KvnPackageLibrary();
    // Unloads the library.
    ~KvnPackageLibrary();
    KvnPackageLibrary(const KvnPackageLibrary&) = delete;
    KvnPackageLibrary& operator=(const KvnPackageLibrary&) = delete;

    bool Load(const QString& fileName);
    // The export's address, nullptr when the library is not loaded or has no such export.
    void* Resolve(const char* name) const;
    void Unload() noexcept;
    bool IsLoaded() const;
    QString ErrorString() const;

private:
    std::unique_ptr<QLibrary> m_library;
};
