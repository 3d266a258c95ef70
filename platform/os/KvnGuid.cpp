#include "platform/os/KvnGuid.h"

#include <QUuid>

namespace {

KvnGuid::Source& Installed() {
    static KvnGuid::Source source;
    return source;
}

} // namespace

QString KvnGuid::New() {
    if (const Source& source = Installed())
        return source();
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

void KvnGuid::Install(Source source) {
    Installed() = std::move(source);
}

KvnGuidScope::KvnGuidScope(const QString& fixed) {
    KvnGuid::Install([fixed] { return fixed; });
}

KvnGuidScope::~KvnGuidScope() {
    KvnGuid::Install({});
}
