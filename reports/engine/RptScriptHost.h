#pragma once

#include <QJSEngine>
#include <QJSValue>
#include <QObject>
#include <QString>
#include <QVariant>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// The script engine of one report. Scripts and expressions see only what the report offers through
// the resolver (its data sources, variables, objects, system values, functions, and last the
// window's get-value callback); the engine gets no extensions, so there is no console, module
// loading, file, process or network access. A script running past the time limit is interrupted
// from a watchdog thread and ends with "Przekroczono czas wykonania skryptu raportu".
class RptScriptHost : public QObject {
    Q_OBJECT

public:
    // What a name means for the report: Resolve answers whether it knows the name and gives its
    // value (a QJSValue for objects and functions made by MakeFunction/MakeSource).
    struct Resolver {
        std::function<bool(const QString& name, QJSValue& value)> Resolve;
        std::function<QVariant(const QString& source, const QString& field)> Field;
        std::function<QVariant(const QString& function, const QVariantList& args)> Call;
        std::function<void(const QString& name, const QVariant& value)> Assign;
    };

    // limitMs: the time one script call may take.
    RptScriptHost(Resolver resolver, int limitMs);
    ~RptScriptHost() override;

    // Runs the report's script (its functions become visible to later compilations). Raises
    // EKvnError with the engine's message on a syntax error.
    void LoadScript(const QString& script);
    // A function of no arguments returning the expression's value; raises EKvnError when the
    // expression does not compile.
    QJSValue CompileExpression(const QString& expression);
    // A function of one argument (Sender) running the statements.
    QJSValue CompileEvent(const QString& statements);
    // Calls a compiled function under the time limit; raises EKvnError on an error or timeout.
    QVariant Call(const QJSValue& function, const QJSValueList& args = {});

    QJSEngine& Engine() { return m_engine; }
    QJSValue MakeFunction(const QString& name);
    QJSValue MakeSource(const QString& name);
    QJSValue Wrap(QObject* object);

    Q_INVOKABLE bool has(const QString& name);
    Q_INVOKABLE QJSValue get(const QString& name);
    Q_INVOKABLE void set(const QString& name, const QJSValue& value);
    Q_INVOKABLE QVariant field(const QString& source, const QString& field);
    Q_INVOKABLE QVariant call(const QString& function, const QVariantList& args);

private:
    QJSValue Compile(const QString& code, const QString& what);
    // Runs host code called from a script: its errors become script errors (a C++ exception must
    // not cross the script engine), an abort is raised again once the script has returned.
    template <typename Result> Result Guarded(const std::function<Result()>& work, Result failed);
    [[noreturn]] void Raise(const QJSValue& error, const QString& what);
    void StartWatchdog();
    void Watch();

    Resolver m_resolver;
    int m_limitMs;
    QJSEngine m_engine;
    QJSValue m_scope;
    QJSValue m_run;
    QJSValue m_makeFunction;
    QJSValue m_makeSource;
    int m_depth = 0;
    bool m_aborted = false;

    std::atomic<qint64> m_callStarted{0};
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_watchdog;
};
