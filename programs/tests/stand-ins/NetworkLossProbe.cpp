// A program that raises a database error from an event handler: "lost" a lost connection (by
// its ISC code only), "plain" an ordinary error. The program-wide handler must end the process
// with exit code 1 in the first case and go on working in the second.
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "platform/firebird/FbError.h"
#include "ui/shell/KvnApplication.h"
#include "ui/shell/KvnProg.h"

#include <QTimer>
#include <cstdio>
#include <ibase.h>
#include <iberror.h>

namespace {

class PrintingInteraction : public KvnInteraction {
public:
    void ShowMessage(const QString& text) override {
        std::printf("%s\n", qPrintable(text));
        std::fflush(stdout);
    }
    bool AskQuestion(const QString&) override { return false; }
};

} // namespace

int main(int argc, char** argv) {
    TKvnApplication app(argc, argv);
    KvnInteraction::Install(std::make_unique<PrintingInteraction>());
    const QString mode = app.arguments().value(1);
    TKvnProgram program;
    program.ProgramId = app.arguments().value(2, QStringLiteral("ODDZIAL"));
    TdmDataBase dataBase;
    TdmDataBase::SetGlobal(&dataBase);
    dataBase.BindProgram(program);
    int result = 0;
    {
        TkvnProg window({app.arguments().value(0), QStringLiteral("/nonexistent/system.ini")},
                        QStringLiteral("Próba"));
        QTimer::singleShot(0, &window, [mode] {
            if (mode == QStringLiteral("lost"))
                throw FbError(QStringLiteral("Połączenie przerwane"), {isc_network_error}, -902,
                              QStringLiteral("08006"));
            throw EKvnError(QStringLiteral("Zwykły błąd"));
        });
        QTimer::singleShot(50, &app, [] { QCoreApplication::exit(0); });
        result = app.exec();
    }
    TdmDataBase::SetGlobal(nullptr);
    std::printf("koniec pracy\n");
    return result;
}
