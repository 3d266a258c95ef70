#include "reports/engine/script/RptQtScript.h"

#include "platform/os/KvnResidentMemory.h"

#include <chrono>

namespace {

qint64 SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

const QString TimeoutMessage = QStringLiteral("Przekroczono czas wykonania skryptu raportu");
const QString MemoryMessage = QStringLiteral("Przekroczono limit pamięci skryptu raportu");

// The scope every script and expression runs in: names go to the host first, and only names it
// does not know fall through to the language's own globals (Math, String, Date ...). The traps are
// the host's own methods, not script functions: the engine takes the value of a script trap that
// the watchdog's interruption cut short as it stands, and crashes on it.
const char* const Bootstrap = R"JS(
(function (host) {
    const scope = new Proxy({}, { has: host.has, get: host.get, set: host.set });
    const makeFunction = function (name) {
        return function () { return host.call(name, Array.prototype.slice.call(arguments)); };
    };
    const makeSource = function (source) {
        return new Proxy({ zrodlo: source }, { get: host.field });
    };
    let run = function (code) { with (scope) { return eval(code); } };
    return { scope: scope, run: run, makeFunction: makeFunction, makeSource: makeSource };
})
)JS";

} // namespace

RptQtScript::RptQtScript(RptScriptCallbacks callbacks, int limitMs, qint64 memoryLimitBytes)
    : m_callbacks(std::move(callbacks)), m_limitMs(limitMs), m_memoryLimitBytes(memoryLimitBytes) {
    // Nothing beyond the language itself: no installExtensions (console, translation, timers).
    QJSValue factory = m_engine.evaluate(QString::fromUtf8(Bootstrap));
    QJSValue parts = factory.call({m_engine.newQObject(this)});
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    m_run = parts.property(QStringLiteral("run"));
    m_makeFunction = parts.property(QStringLiteral("makeFunction"));
    m_makeSource = parts.property(QStringLiteral("makeSource"));
}

RptQtScript::~RptQtScript() {
    if (m_watchdog.joinable()) {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_watchdog.join();
    }
}

QString RptQtScript::LoadScript(const QString& script) {
    if (script.trimmed().isEmpty())
        return {};
    // The script's functions stay in the scope of the run function, so that later expressions
    // and events see them: the run function is replaced by one defined inside the script.
    const QString code = script + QStringLiteral("\n;(function (code) { return eval(code); })");
    RptScriptFault fault;
    QJSValue runner = Guard(m_run, {QJSValue(code)}, fault);
    if (fault)
        return fault.message.isEmpty() ? QStringLiteral("Przerwano wykonywanie skryptu raportu")
                                       : fault.message;
    if (runner.isError())
        return Message(runner, QStringLiteral("skrypt raportu"));
    m_run = runner;
    return {};
}

int RptQtScript::Compile(const QString& code, const QString& what, QString& error) {
    RptScriptFault fault;
    QJSValue function = Guard(m_run, {QJSValue(code)}, fault);
    if (fault) {
        error = fault.message;
        return -1;
    }
    if (function.isError()) {
        error = Message(function, what);
        return -1;
    }
    m_functions.push_back(function);
    return int(m_functions.size()) - 1;
}

int RptQtScript::CompileExpression(const QString& expression, QString& error) {
    return Compile(QStringLiteral("(function () { return (") + expression + QStringLiteral("\n); })"),
                   QStringLiteral("wyrażenie \"%1\"").arg(expression), error);
}

int RptQtScript::CompileEvent(const QString& statements, QString& error) {
    return Compile(QStringLiteral("(function (Sender) {") + statements + QStringLiteral("\n})"),
                   QStringLiteral("zdarzenie \"%1\"").arg(statements), error);
}

QJSValue RptQtScript::Guard(const QJSValue& function, const QJSValueList& args, RptScriptFault& fault) {
    const bool outermost = m_depth == 0;
    if (outermost) {
        StartWatchdog();
        m_engine.setInterrupted(false);
        m_aborted = false;
        m_overMemory = false;
        ++m_callNumber;
        m_callStarted = SteadyMs();
    }
    ++m_depth;
    QJSValue result = function.call(args);
    --m_depth;
    if (!outermost)
        return result;
    m_callStarted = 0;
    // The watchdog stops only while a call runs; it has let go of the call once this is seen.
    { std::lock_guard lock(m_mutex); }
    if (m_aborted) {
        m_aborted = false;
        fault = {RptScriptFault::Kind::Abort, {}};
    } else if (m_engine.isInterrupted()) {
        m_engine.setInterrupted(false);
        if (m_overMemory) {
            // What the script piled up goes now, not at the next report.
            m_engine.collectGarbage();
            fault = {RptScriptFault::Kind::Error, MemoryMessage};
        } else {
            fault = {RptScriptFault::Kind::Error, TimeoutMessage};
        }
    }
    return result;
}

QVariant RptQtScript::Call(int function, QObject* sender, RptScriptFault& fault) {
    if (function < 0 || function >= int(m_functions.size())) {
        fault = {RptScriptFault::Kind::Error, QStringLiteral("Nieznana funkcja skryptu raportu")};
        return {};
    }
    QJSValueList args;
    if (sender)
        args << Wrap(sender);
    QJSValue result = Guard(m_functions[size_t(function)], args, fault);
    if (fault)
        return {};
    if (result.isError()) {
        fault = {RptScriptFault::Kind::Error, Message(result, QStringLiteral("skrypt"))};
        return {};
    }
    return result.toVariant();
}

bool RptQtScript::IsGlobal(const QString& name) {
    return m_engine.globalObject().hasProperty(name);
}

QString RptQtScript::Message(const QJSValue& error, const QString& what) {
    // Only a nested call sees the interruption here; the outermost one clears it when it ends.
    if (m_engine.isInterrupted())
        return m_overMemory ? MemoryMessage : TimeoutMessage;
    const QString message = error.property(QStringLiteral("message")).toString();
    // A host error (a failure of a registered function or a data source) travels as its text.
    if (error.property(QStringLiteral("name")).toString() == QStringLiteral("ReferenceError"))
        return QStringLiteral("Nieznana nazwa w raporcie (%1): %2").arg(what, message);
    return QStringLiteral("Błąd w raporcie (%1): %2").arg(what, message);
}

QJSValue RptQtScript::Wrap(QObject* object) {
    QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return m_engine.newQObject(object);
}

bool RptQtScript::Failed(const RptScriptFault& fault) {
    if (!fault)
        return false;
    if (fault.kind == RptScriptFault::Kind::Abort) {
        m_aborted = true;
        m_engine.throwError(QStringLiteral("abort"));
    } else {
        m_engine.throwError(fault.message);
    }
    return true;
}

bool RptQtScript::Resolve(const QString& name, QJSValue& value) {
    const QString upper = name.toUpper();
    const auto known = m_names.constFind(upper);
    if (known != m_names.constEnd()) {
        value = known.value();
        return true;
    }
    RptScriptFault fault;
    const RptScriptName found = m_callbacks.Resolve(name, fault);
    if (Failed(fault))
        return false;
    switch (found.kind) {
    case RptScriptName::Kind::Unknown:
        return false;
    case RptScriptName::Kind::Value:
        value = m_engine.toScriptValue(found.value);
        return true;
    case RptScriptName::Kind::Function:
        value = m_makeFunction.call({QJSValue(found.name)});
        break;
    case RptScriptName::Kind::Source:
        value = m_makeSource.call({QJSValue(found.name)});
        break;
    case RptScriptName::Kind::Object:
        value = Wrap(found.object);
        break;
    }
    // An interrupted engine makes no function: what came back is not kept for the next run.
    if (m_engine.isInterrupted())
        return false;
    m_names.insert(upper, value);
    return true;
}

bool RptQtScript::has(const QJSValue&, const QJSValue& name) {
    QJSValue value;
    return name.isString() && Resolve(name.toString(), value);
}

QJSValue RptQtScript::get(const QJSValue&, const QJSValue& name, const QJSValue&) {
    QJSValue value;
    if (!name.isString() || !Resolve(name.toString(), value))
        return QJSValue(QJSValue::UndefinedValue);
    return value;
}

bool RptQtScript::set(const QJSValue&, const QJSValue& name, const QJSValue& value, const QJSValue&) {
    if (!m_callbacks.Assign || !name.isString())
        return true;
    RptScriptFault fault;
    m_callbacks.Assign(name.toString(), value.toVariant(), fault);
    Failed(fault);
    return true;
}

QJSValue RptQtScript::field(const QJSValue& source, const QJSValue& field, const QJSValue&) {
    if (!field.isString())
        return QJSValue(QJSValue::UndefinedValue);
    RptScriptFault fault;
    const QVariant value =
        m_callbacks.Field(source.property(QStringLiteral("zrodlo")).toString(), field.toString(), fault);
    return Failed(fault) ? QJSValue(QJSValue::UndefinedValue) : m_engine.toScriptValue(value);
}

QVariant RptQtScript::call(const QString& function, const QVariantList& args) {
    RptScriptFault fault;
    const QVariant value = m_callbacks.Call(function, args, fault);
    return Failed(fault) ? QVariant() : value;
}

void RptQtScript::StartWatchdog() {
    if (!m_watchdog.joinable())
        m_watchdog = std::thread([this] { Watch(); });
}

void RptQtScript::Watch() {
    std::unique_lock lock(m_mutex);
    quint64 measured = 0;
    qint64 before = 0;
    while (!m_stop) {
        m_wake.wait_for(lock, std::chrono::milliseconds(50));
        const qint64 started = m_callStarted;
        if (started == 0)
            continue;
        const quint64 call = m_callNumber;
        bool stop = SteadyMs() - started > m_limitMs;
        if (call != measured) {
            // Calls shorter than a round of the watchdog are never measured: they cannot grow far.
            measured = call;
            before = KvnResidentMemory::Bytes();
        } else if (m_memoryLimitBytes > 0 && before > 0 &&
                   KvnResidentMemory::Bytes() - before > m_memoryLimitBytes) {
            m_overMemory = true;
            stop = true;
        }
        if (stop) {
            m_engine.setInterrupted(true);
            if (m_callbacks.Interrupted)
                m_callbacks.Interrupted();
        }
    }
}
