#include "reports/engine/RptScriptHost.h"

#include "platform/core/KvnError.h"
#include "platform/os/KvnPartLibrary.h"

#include <exception>

namespace {

const QString kPart = QStringLiteral("script");
const QString kWhat = QStringLiteral("skryptów raportów");

// Runs the program's work called from a script: what it raises becomes the fault the part turns
// into a script error, for no exception may cross into the part.
template <typename Result, typename Work> Result Guarded(RptScriptFault& fault, Work&& work) {
    try {
        return work();
    } catch (const EKvnError& error) {
        fault = {RptScriptFault::Kind::Error, error.Message()};
    } catch (const EKvnAbort&) {
        fault = {RptScriptFault::Kind::Abort, {}};
    } catch (const std::exception& error) {
        fault = {RptScriptFault::Kind::Error, QString::fromLocal8Bit(error.what())};
    }
    return Result();
}

// The number of a compiled function, or the compilation's error raised.
int Compiled(int function, const QString& error) {
    if (function < 0)
        throw EKvnError(error);
    return function;
}

} // namespace

RptScriptHost::RptScriptHost(Resolver resolver, int limitMs, qint64 memoryLimitBytes)
    : m_resolver(std::move(resolver)), m_limitMs(limitMs), m_memoryLimitBytes(memoryLimitBytes) {}

RptScriptHost::~RptScriptHost() = default;

RptScript& RptScriptHost::Script() {
    if (m_script)
        return *m_script;
    const auto create =
        reinterpret_cast<RptCreateScript>(KvnPartLibrary::Resolve(kPart, "KvnCreateReportScript", kWhat));
    RptScriptCallbacks callbacks;
    callbacks.Resolve = [this](const QString& name, RptScriptFault& fault) {
        return Guarded<RptScriptName>(fault, [&] { return m_resolver.Resolve(name); });
    };
    callbacks.Field = [this](const QString& source, const QString& field, RptScriptFault& fault) {
        return Guarded<QVariant>(fault, [&] { return m_resolver.Field(source, field); });
    };
    callbacks.Call = [this](const QString& function, const QVariantList& args, RptScriptFault& fault) {
        return Guarded<QVariant>(fault, [&] { return m_resolver.Call(function, args); });
    };
    if (m_resolver.Assign)
        callbacks.Assign = [this](const QString& name, const QVariant& value, RptScriptFault& fault) {
            Guarded<bool>(fault, [&] {
                m_resolver.Assign(name, value);
                return true;
            });
        };
    callbacks.Interrupted = [this] { m_cancel.Fire(); };
    m_script.reset(create(callbacks, m_limitMs, m_memoryLimitBytes));
    return *m_script;
}

void RptScriptHost::LoadScript(const QString& script) {
    if (script.trimmed().isEmpty())
        return;
    RptScript& engine = Script();
    const KvnCancelPoint::Scope scope(m_cancel);
    const QString error = engine.LoadScript(script);
    if (!error.isEmpty())
        throw EKvnError(error);
}

int RptScriptHost::CompileExpression(const QString& expression) {
    QString error;
    RptScript& engine = Script();
    const KvnCancelPoint::Scope scope(m_cancel);
    return Compiled(engine.CompileExpression(expression, error), error);
}

int RptScriptHost::CompileEvent(const QString& statements) {
    QString error;
    RptScript& engine = Script();
    const KvnCancelPoint::Scope scope(m_cancel);
    return Compiled(engine.CompileEvent(statements, error), error);
}

QVariant RptScriptHost::Call(int function, QObject* sender) {
    RptScriptFault fault;
    RptScript& engine = Script();
    QVariant result;
    {
        const KvnCancelPoint::Scope scope(m_cancel);
        result = engine.Call(function, sender, fault);
    }
    if (fault.kind == RptScriptFault::Kind::Abort)
        throw EKvnAbort();
    if (fault)
        throw EKvnError(fault.message);
    return result;
}

bool RptScriptHost::IsGlobal(const QString& name) {
    return Script().IsGlobal(name);
}

bool RptScriptHost::Check(const QString& code, int& line, QString& message) {
    const auto check =
        reinterpret_cast<RptCheckScript>(KvnPartLibrary::Resolve(kPart, "KvnCheckReportScript", kWhat));
    return check(code, line, message);
}
