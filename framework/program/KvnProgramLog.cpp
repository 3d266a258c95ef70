#include "framework/program/KvnProgramLog.h"

#include "framework/program/KvnProgram.h"
#include "platform/core/KvnError.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QThread>
#include <atomic>
#include <mutex>

namespace {

std::mutex& ActiveLock() {
    static std::mutex lock;
    return lock;
}

KvnProgramLog*& Active() {
    static KvnProgramLog* active = nullptr;
    return active;
}

// The handler before ours, which still writes every message to the error output.
std::atomic<QtMessageHandler> g_previous = nullptr;

// A message raised while one is being logged goes to the error output only.
thread_local bool t_logging = false;

QString Level(QtMsgType type) {
    switch (type) {
    case QtDebugMsg:
        return QStringLiteral("Diagnostyka");
    case QtInfoMsg:
        return QStringLiteral("Informacja");
    case QtWarningMsg:
        return QStringLiteral("Ostrzeżenie");
    case QtCriticalMsg:
        return QStringLiteral("Błąd");
    case QtFatalMsg:
        break;
    }
    return QStringLiteral("Błąd krytyczny");
}

// The value of a key that names a password, in "klucz=wartość", "klucz: wartość" or a URL's query.
QString MaskPasswords(QString text) {
    static const QRegularExpression keyed(
        QStringLiteral("((?:password|passwd|pwd|psw|has(?:ł|l)o)\\w*\\s*[=:]\\s*)[^\\s;&,]+"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    text.replace(keyed, QStringLiteral("\\1****"));
    // The preset password of the login dialog is known to the program in full.
    const QString preset = qEnvironmentVariable("KVN_DB_PASSWORD");
    if (!preset.isEmpty())
        text.replace(preset, QStringLiteral("****"));
    return text;
}

bool Critical(QtMsgType type) {
    return type == QtCriticalMsg || type == QtFatalMsg;
}

} // namespace

KvnProgramLog::KvnProgramLog(TKvnProgram& program) : m_program(program) {
    {
        const std::lock_guard guard(ActiveLock());
        if (Active())
            throw EKvnError(QStringLiteral("Dziennik programu jest już prowadzony"));
        Active() = this;
    }
    m_previous = qInstallMessageHandler(&KvnProgramLog::Handler);
    g_previous = m_previous;
    m_program.LogAppend(QStringLiteral("Start programu ") + QCoreApplication::applicationName());
}

KvnProgramLog::~KvnProgramLog() {
    qInstallMessageHandler(m_previous);
    {
        const std::lock_guard guard(ActiveLock());
        Active() = nullptr;
    }
    m_program.LogAppend(QStringLiteral("Koniec programu ") + QCoreApplication::applicationName());
}

QString KvnProgramLog::Line(QtMsgType type, const QString& text) {
    return Level(type) + QStringLiteral(": ") + MaskPasswords(text);
}

void KvnProgramLog::Handler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (!t_logging) {
        t_logging = true;
        {
            const std::lock_guard guard(ActiveLock());
            if (KvnProgramLog* active = Active())
                active->Append(type, text);
        }
        t_logging = false;
    }
    if (const QtMessageHandler previous = g_previous.load())
        previous(type, context, text);
}

void KvnProgramLog::Append(QtMsgType type, const QString& text) {
    const QString line = Line(type, text);
    TKvnProgram& program = m_program;
    if (QThread::currentThread() != program.thread()) {
        // The buffer belongs to the program's thread: the line is handed to it.
        QMetaObject::invokeMethod(
            &program, [&program, line] { program.LogAppend(line); }, Qt::QueuedConnection);
        return;
    }
    program.LogAppend(line);
    if (!Critical(type))
        return;
    try {
        program.LogWrite();
    } catch (const EKvnError&) {
        // A log that cannot be read keeps its lines for the end of the run.
    }
}
