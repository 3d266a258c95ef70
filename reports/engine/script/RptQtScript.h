#pragma once

#include "reports/engine/RptScript.h"

#include <QHash>
#include <QJSEngine>
#include <QJSValue>
#include <QObject>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// The report's scripts in QJSEngine. Scripts and expressions run in a scope whose names go to the
// program's callbacks first; only names it does not know fall through to the language's globals.
// A watchdog thread interrupts a call past the time limit.
class RptQtScript : public QObject, public RptScript {
    Q_OBJECT

public:
    RptQtScript(RptScriptCallbacks callbacks, int limitMs, qint64 memoryLimitBytes);
    ~RptQtScript() override;

    QString LoadScript(const QString& script) override;
    int CompileExpression(const QString& expression, QString& error) override;
    int CompileEvent(const QString& statements, QString& error) override;
    QVariant Call(int function, QObject* sender, RptScriptFault& fault) override;
    bool IsGlobal(const QString& name) override;

    // The traps of the scope's proxy (target first) and of a data source's proxy.
    Q_INVOKABLE bool has(const QJSValue& target, const QJSValue& name);
    Q_INVOKABLE QJSValue get(const QJSValue& target, const QJSValue& name, const QJSValue& receiver);
    Q_INVOKABLE bool set(const QJSValue& target, const QJSValue& name, const QJSValue& value,
                         const QJSValue& receiver);
    Q_INVOKABLE QJSValue field(const QJSValue& source, const QJSValue& field, const QJSValue& receiver);
    Q_INVOKABLE QVariant call(const QString& function, const QVariantList& args);

private:
    int Compile(const QString& code, const QString& what, QString& error);
    // Calls the function with the watchdog armed (the outermost call); a stop by the watchdog or an
    // abort of host code comes back as the fault.
    QJSValue Guard(const QJSValue& function, const QJSValueList& args, RptScriptFault& fault);
    // The script's value of the name: sources, objects and functions are made once.
    bool Resolve(const QString& name, QJSValue& value);
    // A fault of the program's callback becomes a script error; an abort is told again once the
    // outermost call has returned.
    bool Failed(const RptScriptFault& fault);
    QString Message(const QJSValue& error, const QString& what);
    QJSValue Wrap(QObject* object);
    void StartWatchdog();
    void Watch();

    RptScriptCallbacks m_callbacks;
    int m_limitMs;
    qint64 m_memoryLimitBytes;
    QJSEngine m_engine;
    QJSValue m_run;
    QJSValue m_makeFunction;
    QJSValue m_makeSource;
    std::vector<QJSValue> m_functions;
    QHash<QString, QJSValue> m_names;
    int m_depth = 0;
    bool m_aborted = false;

    std::atomic<qint64> m_callStarted{0};
    // Which outermost call runs, so that the watchdog measures each one's growth from its own start.
    std::atomic<quint64> m_callNumber{0};
    std::atomic<bool> m_overMemory{false};
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_watchdog;
};
