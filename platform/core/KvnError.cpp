#include "platform/core/KvnError.h"

EKvnError::EKvnError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message) {}
