#include "ui/shell/KvnProgErrorHandler.h"

#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "ui/dialogs/KvnInfo.h"
#include "ui/shell/KvnErrorKind.h"
#include "ui/shell/KvnExceptionHandler.h"

#include <QScopeGuard>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

void TKvnProgErrorHandler::Handle(std::exception_ptr error) {
    if (FObslugaBledu || !error)
        return;
    FObslugaBledu = true;
    const auto done = qScopeGuard([this] { FObslugaBledu = false; });
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        const TKvnProgram* program = TKvnProgram::Current();
        if (TKvnErrorKind::IsLostConnection(e) &&
            (!program || program->ProgramId != QStringLiteral("SYSTEM")))
            EndAfterLostConnection(TKvnErrorKind::Text(e));
    } catch (...) {
    }
    KvnShowException(error);
}

void TKvnProgErrorHandler::EndAfterLostConnection(const QString& text) {
    FBladFatalny = true;
    KvnInteraction::Current().ShowMessage(
        QStringList{QStringLiteral("Wystąpił problem z połączeniem z serwerem :"), text, QString(),
                    QStringLiteral("Niestety, program trzeba zamknąć")}
            .join(u'\n'));
    const TKvnProgram* program = TKvnProgram::Current();
    if (program &&
        program->IniFile.ReadAsBoolean(QStringLiteral("PROGRAM"), QStringLiteral("Sledzenie"), false)) {
        // The text window with the error's description (no call stack is kept for an exception).
        QString shown;
        ShowInfo(text, QStringLiteral("Opis błędu"), true, true, shown);
    }
    std::fflush(nullptr);
    std::_Exit(1);
}
