#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>

class QObject;

// The script engine of the reports (Qt's QJSEngine) sits in the script part (libkvn_script.so),
// opened at the first report that runs a script, so that Qt Qml and the libraries under it are not
// loaded at every start of a program. The part and the engine talk through this interface only:
// no exception crosses it (the part and the program each hold their own copy of our error types),
// what failed travels as an RptScriptFault or a message.

// What a call across the interface ended with.
struct RptScriptFault {
    enum class Kind { None, Error, Abort };
    Kind kind = Kind::None;
    QString message;

    explicit operator bool() const { return kind != Kind::None; }
};

// What a name means for the report's scripts.
struct RptScriptName {
    enum class Kind { Unknown, Value, Function, Source, Object };
    Kind kind = Kind::Unknown;
    // Value: the value itself.
    QVariant value;
    // Function, Source: the name the program is called back with.
    QString name;
    // Object: the report's object, shown to the scripts with its properties.
    QObject* object = nullptr;
};

// The program's side of the scripts: what they may see and call. Each callback tells what failed
// through the fault, never by an exception.
struct RptScriptCallbacks {
    std::function<RptScriptName(const QString& name, RptScriptFault& fault)> Resolve;
    std::function<QVariant(const QString& source, const QString& field, RptScriptFault& fault)> Field;
    std::function<QVariant(const QString& function, const QVariantList& args, RptScriptFault& fault)> Call;
    std::function<void(const QString& name, const QVariant& value, RptScriptFault& fault)> Assign;
    // Runs on the watchdog's thread when it stops a call: host code waiting outside the engine (a
    // report's SQL on the server) does not see the engine's interruption and is stopped here.
    std::function<void()> Interrupted;
};

// The script engine of one report, made by the part's entry point KvnCreateReportScript. Names a
// script uses go to the callbacks first; the engine gets no extensions, so there is no console,
// module loading, file, process or network access. Loading the script, compiling and calling run
// under a watchdog: past the time limit they end with "Przekroczono czas wykonania skryptu
// raportu", past the memory limit with "Przekroczono limit pamięci skryptu raportu".
class RptScript {
public:
    virtual ~RptScript() = default;

    // Runs the report's script (its functions become visible to later compilations); empty, or the
    // message of a syntax error.
    virtual QString LoadScript(const QString& script) = 0;
    // The number of a function of no arguments returning the expression's value, or -1 with the
    // message in `error`.
    virtual int CompileExpression(const QString& expression, QString& error) = 0;
    // The same for a function of one argument (Sender) running the statements.
    virtual int CompileEvent(const QString& statements, QString& error) = 0;
    // Calls a compiled function under the time limit, an event with its sender.
    virtual QVariant Call(int function, QObject* sender, RptScriptFault& fault) = 0;
    // Whether the language itself has the global (Math, String, JSON ...).
    virtual bool IsGlobal(const QString& name) = 0;
};

// The part's entry points.
// memoryLimitBytes: how much the process may grow during one call (0: no bound).
using RptCreateScript = RptScript* (*)(const RptScriptCallbacks& callbacks, int limitMs,
                                       qint64 memoryLimitBytes);
// Compiles the code without running it: true when it compiles, else false with the engine's line
// and message.
using RptCheckScript = bool (*)(const QString& code, int& line, QString& message);
