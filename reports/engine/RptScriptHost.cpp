#include "reports/engine/RptScriptHost.h"

#include "platform/core/KvnError.h"

#include <QJSValueIterator>
#include <chrono>

namespace {

qint64 SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

const QString TimeoutMessage = QStringLiteral("Przekroczono czas wykonania skryptu raportu");

// The scope every script and expression runs in: names go to the host first, and only names it
// does not know fall through to the language's own globals (Math, String, Date ...).
const char* const Bootstrap = R"JS(
(function (host) {
    const scope = new Proxy({}, {
        has(target, name) { return typeof name === 'string' && host.has(name); },
        get(target, name) {
            if (typeof name !== 'string') return undefined;
            return host.get(name);
        },
        set(target, name, value) { host.set(name, value); return true; }
    });
    const makeFunction = function (name) {
        return function () { return host.call(name, Array.prototype.slice.call(arguments)); };
    };
    const makeSource = function (source) {
        return new Proxy({}, {
            get(target, field) {
                if (typeof field !== 'string') return undefined;
                return host.field(source, field);
            }
        });
    };
    let run = function (code) { with (scope) { return eval(code); } };
    return { scope: scope, run: run, makeFunction: makeFunction, makeSource: makeSource };
})
)JS";

} // namespace

RptScriptHost::RptScriptHost(Resolver resolver, int limitMs)
    : m_resolver(std::move(resolver)), m_limitMs(limitMs) {
    // Nothing beyond the language itself: no installExtensions (console, translation, timers).
    QJSValue factory = m_engine.evaluate(QString::fromUtf8(Bootstrap));
    QJSValue parts = factory.call({m_engine.newQObject(this)});
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    if (parts.isError())
        throw EKvnError(parts.toString());
    m_scope = parts.property(QStringLiteral("scope"));
    m_run = parts.property(QStringLiteral("run"));
    m_makeFunction = parts.property(QStringLiteral("makeFunction"));
    m_makeSource = parts.property(QStringLiteral("makeSource"));
}

RptScriptHost::~RptScriptHost() {
    if (m_watchdog.joinable()) {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_watchdog.join();
    }
}

void RptScriptHost::LoadScript(const QString& script) {
    if (script.trimmed().isEmpty())
        return;
    // The script's functions stay in the scope of the run function, so that later expressions
    // and events see them: the run function is replaced by one defined inside the script.
    const QString code = script + QStringLiteral("\n;(function (code) { return eval(code); })");
    QJSValue runner = m_run.call({QJSValue(code)});
    if (runner.isError())
        Raise(runner, QStringLiteral("skrypt raportu"));
    m_run = runner;
}

QJSValue RptScriptHost::Compile(const QString& code, const QString& what) {
    QJSValue function = m_run.call({QJSValue(code)});
    if (function.isError())
        Raise(function, what);
    return function;
}

QJSValue RptScriptHost::CompileExpression(const QString& expression) {
    return Compile(QStringLiteral("(function () { return (") + expression + QStringLiteral("\n); })"),
                   QStringLiteral("wyrażenie \"%1\"").arg(expression));
}

QJSValue RptScriptHost::CompileEvent(const QString& statements) {
    return Compile(QStringLiteral("(function (Sender) {") + statements + QStringLiteral("\n})"),
                   QStringLiteral("zdarzenie \"%1\"").arg(statements));
}

QVariant RptScriptHost::Call(const QJSValue& function, const QJSValueList& args) {
    const bool outermost = m_depth == 0;
    if (outermost) {
        StartWatchdog();
        m_engine.setInterrupted(false);
        m_aborted = false;
        m_callStarted = SteadyMs();
    }
    ++m_depth;
    QJSValue result = function.call(args);
    --m_depth;
    if (outermost)
        m_callStarted = 0;
    if (m_aborted && outermost) {
        m_aborted = false;
        throw EKvnAbort();
    }
    if (m_engine.isInterrupted()) {
        m_engine.setInterrupted(false);
        if (outermost)
            throw EKvnError(TimeoutMessage);
    }
    if (result.isError())
        Raise(result, QStringLiteral("skrypt"));
    return result.toVariant();
}

void RptScriptHost::Raise(const QJSValue& error, const QString& what) {
    if (m_engine.isInterrupted()) {
        m_engine.setInterrupted(false);
        throw EKvnError(TimeoutMessage);
    }
    const QString message = error.property(QStringLiteral("message")).toString();
    // A host error (an EKvnError from a registered function or a data source) travels as its text.
    if (error.property(QStringLiteral("name")).toString() == QStringLiteral("ReferenceError"))
        throw EKvnError(QStringLiteral("Nieznana nazwa w raporcie (%1): %2").arg(what, message));
    throw EKvnError(QStringLiteral("Błąd w raporcie (%1): %2").arg(what, message));
}

QJSValue RptScriptHost::MakeFunction(const QString& name) {
    return m_makeFunction.call({QJSValue(name)});
}

QJSValue RptScriptHost::MakeSource(const QString& name) {
    return m_makeSource.call({QJSValue(name)});
}

QJSValue RptScriptHost::Wrap(QObject* object) {
    QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return m_engine.newQObject(object);
}

template <typename Result> Result RptScriptHost::Guarded(const std::function<Result()>& work, Result failed) {
    try {
        return work();
    } catch (const EKvnError& error) {
        m_engine.throwError(error.Message());
    } catch (const EKvnAbort&) {
        m_aborted = true;
        m_engine.throwError(QStringLiteral("abort"));
    } catch (const std::exception& error) {
        m_engine.throwError(QString::fromLocal8Bit(error.what()));
    }
    return failed;
}

bool RptScriptHost::has(const QString& name) {
    return Guarded<bool>(
        [&] {
            QJSValue value;
            return m_resolver.Resolve(name, value);
        },
        false);
}

QJSValue RptScriptHost::get(const QString& name) {
    return Guarded<QJSValue>(
        [&] {
            QJSValue value;
            if (!m_resolver.Resolve(name, value))
                return QJSValue(QJSValue::UndefinedValue);
            return value;
        },
        QJSValue(QJSValue::UndefinedValue));
}

void RptScriptHost::set(const QString& name, const QJSValue& value) {
    Guarded<bool>(
        [&] {
            if (m_resolver.Assign)
                m_resolver.Assign(name, value.toVariant());
            return true;
        },
        false);
}

QVariant RptScriptHost::field(const QString& source, const QString& field) {
    return Guarded<QVariant>([&] { return m_resolver.Field(source, field); }, QVariant());
}

QVariant RptScriptHost::call(const QString& function, const QVariantList& args) {
    return Guarded<QVariant>([&] { return m_resolver.Call(function, args); }, QVariant());
}

void RptScriptHost::StartWatchdog() {
    if (!m_watchdog.joinable())
        m_watchdog = std::thread([this] { Watch(); });
}

void RptScriptHost::Watch() {
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
        m_wake.wait_for(lock, std::chrono::milliseconds(50));
        const qint64 started = m_callStarted;
        if (started != 0 && SteadyMs() - started > m_limitMs)
            m_engine.setInterrupted(true);
    }
}
