#include "platform/os/KvnPackageLibrary.h"

#include <QLibrary>

KvnPackageLibrary::KvnPackageLibrary() = default;

KvnPackageLibrary::~KvnPackageLibrary() {
    Unload();
}

bool KvnPackageLibrary::Load(const QString& fileName) {
    Unload();
    auto library = std::make_unique<QLibrary>(fileName);
    if (!library->load()) {
        m_library = std::move(library);
        return false;
    }
    m_library = std::move(library);
    return true;
}

void* KvnPackageLibrary::Resolve(const char* name) const {
    if (!IsLoaded())
        return nullptr;
    return reinterpret_cast<void*>(m_library->resolve(name));
}

void KvnPackageLibrary::Unload() noexcept {
    if (m_library && m_library->isLoaded())
        m_library->unload();
    m_library.reset();
}

bool KvnPackageLibrary::IsLoaded() const {
    return m_library && m_library->isLoaded();
}

QString KvnPackageLibrary::ErrorString() const {
    return m_library ? m_library->errorString() : QString();
}
