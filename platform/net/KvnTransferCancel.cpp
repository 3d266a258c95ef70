#include "platform/net/KvnTransferCancel.h"

namespace {

thread_local const std::atomic_bool* currentFlag = nullptr;

} // namespace

KvnTransferCancel::Scope::Scope(const std::atomic_bool& flag) : m_previous(currentFlag) {
    currentFlag = &flag;
}

KvnTransferCancel::Scope::~Scope() {
    currentFlag = m_previous;
}

bool KvnTransferCancel::Requested() {
    return currentFlag != nullptr && currentFlag->load();
}

QString KvnTransferCancel::Message() {
    return QStringLiteral("Połączenie z serwerem przerwano na żądanie użytkownika");
}
