#include "ui/shell/KvnErrorKind.h"

#include "platform/core/KvnError.h"
#include "platform/firebird/FbError.h"

#include <typeinfo>

QString TKvnErrorKind::Text(const std::exception& error) {
    if (const auto* kvn = dynamic_cast<const EKvnError*>(&error))
        return kvn->Message();
    return QString::fromUtf8(error.what());
}

bool TKvnErrorKind::StopsClosing(const std::exception& error) {
    return typeid(error) == typeid(EKvnError) || dynamic_cast<const EKvnAbort*>(&error) != nullptr;
}

bool TKvnErrorKind::IsLostConnection(const std::exception& error) {
    if (const auto* fb = dynamic_cast<const FbError*>(&error); fb && fb->IsConnectionLost())
        return true;
    const QString text = Text(error).toUpper();
    return text.contains(QStringLiteral("UNABLE")) && text.contains(QStringLiteral("COMPLETE")) &&
           text.contains(QStringLiteral("NETWORK"));
}
