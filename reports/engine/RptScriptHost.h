#pragma once

#include "platform/core/KvnCancelPoint.h"
#include "reports/engine/RptScript.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class QObject;

// The script engine of one report, on the program's side: the engine itself sits in the script
// part (RptScript.h), opened at the first script, expression or event this host compiles, so that
// a report of plain fields and values never loads it. Failures come out as EKvnError (a part that
// cannot be opened: "Nie można uruchomić modułu …"), an abort inside a script as EKvnAbort once the
// script has returned. While the engine runs, host code it calls may register how it is stopped
// (KvnCancelPoint::Action, e.g. a report's SQL cancelled on the server); the part's watchdog runs
// that when it stops the call.
class RptScriptHost {
public:
    // What a name means for the report, a source's field, a registered function and an assignment
    // to a variable; each may raise as the rest of the engine does.
    struct Resolver {
        std::function<RptScriptName(const QString& name)> Resolve;
        std::function<QVariant(const QString& source, const QString& field)> Field;
        std::function<QVariant(const QString& function, const QVariantList& args)> Call;
        std::function<void(const QString& name, const QVariant& value)> Assign;
    };

    // limitMs: the time one script call may take; memoryLimitBytes: how much the process may grow
    // during one call.
    RptScriptHost(Resolver resolver, int limitMs, qint64 memoryLimitBytes = qint64(256) << 20);
    ~RptScriptHost();

    // Runs the report's script (its functions become visible to later compilations). Raises
    // EKvnError with the engine's message on a syntax error.
    void LoadScript(const QString& script);
    // The number of a function of no arguments returning the expression's value; raises EKvnError
    // when the expression does not compile.
    int CompileExpression(const QString& expression);
    // The number of a function of one argument (Sender) running the statements.
    int CompileEvent(const QString& statements);
    // Calls a compiled function under the time limit, an event with its sender; raises EKvnError
    // on an error or timeout.
    QVariant Call(int function, QObject* sender = nullptr);
    // Whether the language itself has the global (Math, String, JSON ...).
    bool IsGlobal(const QString& name);

    // Compiles the code without running it: true when it compiles, else false with the engine's
    // line and message. Raises EKvnError when the part cannot be opened.
    static bool Check(const QString& code, int& line, QString& message);

private:
    RptScript& Script();

    Resolver m_resolver;
    int m_limitMs;
    qint64 m_memoryLimitBytes;
    KvnCancelPoint m_cancel;
    std::unique_ptr<RptScript> m_script;
};
