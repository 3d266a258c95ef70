#include "reports/engine/script/RptQtScript.h"

#include <QJSEngine>

// The entry points of the script part (libkvn_script.so), which RptScriptHost opens at the first
// report that runs a script.

extern "C" Q_DECL_EXPORT RptScript* KvnCreateReportScript(const RptScriptCallbacks& callbacks, int limitMs,
                                                          qint64 memoryLimitBytes) {
    return new RptQtScript(callbacks, limitMs, memoryLimitBytes);
}

// The code is evaluated only: the caller wraps it in a function expression that is made but
// never called, so a check runs nothing the user wrote.
extern "C" Q_DECL_EXPORT bool KvnCheckReportScript(const QString& code, int& line, QString& message) {
    QJSEngine engine;
    const QJSValue result = engine.evaluate(code);
    if (!result.isError())
        return true;
    line = result.property(QStringLiteral("lineNumber")).toInt();
    message = result.property(QStringLiteral("message")).toString();
    return false;
}
