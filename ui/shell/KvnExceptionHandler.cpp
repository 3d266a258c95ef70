#include "ui/shell/KvnExceptionHandler.h"

#include "framework/program/KvnInteraction.h"
#include "platform/core/KvnError.h"

namespace {

TKvnExceptionHandler& InstalledHandler() {
    static TKvnExceptionHandler handler;
    return handler;
}

} // namespace

void KvnShowException(std::exception_ptr error) {
    if (!error)
        return;
    try {
        std::rethrow_exception(error);
    } catch (const EKvnAbort&) {
        // The user already said no; there is nothing to tell.
    } catch (const EKvnError& e) {
        KvnInteraction::Current().ShowMessage(e.Message());
    } catch (const std::exception& e) {
        KvnInteraction::Current().ShowMessage(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        KvnInteraction::Current().ShowMessage(QStringLiteral("Nieznany błąd"));
    }
}

void KvnHandleException(std::exception_ptr error) {
    const TKvnExceptionHandler handler = InstalledHandler();
    if (handler)
        handler(error);
    else
        KvnShowException(error);
}

void KvnSetExceptionHandler(TKvnExceptionHandler handler) {
    InstalledHandler() = std::move(handler);
}
