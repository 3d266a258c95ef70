#include "framework/program/KvnProgramLog.h"

#include "framework/program/KvnProgram.h"
#include "framework/text/KvnFunc.h"
#include "platform/core/KvnError.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QThread>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <iterator>
#include <mutex>
#include <unistd.h>

namespace {

// That of the program's own write, past which it moves the file aside.
constexpr qsizetype kLogLineLimit = 100000;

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

// Whether the text can hold a key the pattern below masks: one of the keys' beginnings (in either
// case) and a "=" or ":". Most messages hold none, and the pattern is compiled and run only for
// those that may.
bool MayNamePassword(const QString& text) {
    if (!text.contains(u'=') && !text.contains(u':'))
        return false;
    for (const char* beginning : {"pass", "pwd", "psw", "has"}) {
        if (text.contains(QLatin1String(beginning), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// The value of a key that names a password, in "klucz=wartość", "klucz: wartość" or a URL's query.
QString MaskPasswords(QString text) {
    if (MayNamePassword(text)) {
        static const QRegularExpression keyed(
            QStringLiteral("((?:password|passwd|pwd|psw|has(?:ł|l)o)\\w*\\s*[=:]\\s*)[^\\s;&,]+"),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
        text.replace(keyed, QStringLiteral("\\1****"));
    }
    // The preset password of the login dialog is known to the program in full.
    const QString preset = qEnvironmentVariable("KVN_DB_PASSWORD");
    if (!preset.isEmpty())
        text.replace(preset, QStringLiteral("****"));
    return text;
}

bool Critical(QtMsgType type) {
    return type == QtCriticalMsg || type == QtFatalMsg;
}

// --- Fatal signals -------------------------------------------------------------------------------
// The handler may call only what is safe in a signal handler: no Qt, no allocation, no locks. What
// it needs is prepared before: the file's name in a fixed buffer and the local time's offset.

struct FatalSignalName {
    int signal;
    const char* name;
};

constexpr FatalSignalName kFatalSignals[] = {
    {SIGSEGV, "SIGSEGV"}, {SIGBUS, "SIGBUS"}, {SIGFPE, "SIGFPE"}, {SIGILL, "SIGILL"}, {SIGABRT, "SIGABRT"}};

struct sigaction g_previousActions[std::size(kFatalSignals)];

// A new name goes into the buffer the handler does not read, then the handler is pointed at it.
constexpr std::size_t kFileNameSize = 4096;
char g_fileNames[2][kFileNameSize];
std::atomic<const char*> g_fileName = nullptr;
std::atomic<long> g_utcOffset = 0;

void NoteFatalFile(const QString& fileName) {
    const QByteArray bytes = fileName.toLocal8Bit();
    if (bytes.isEmpty() || std::size_t(bytes.size()) >= kFileNameSize) {
        g_fileName = nullptr;
        return;
    }
    char* target = g_fileName.load() == g_fileNames[0] ? g_fileNames[1] : g_fileNames[0];
    std::memcpy(target, bytes.constData(), std::size_t(bytes.size()) + 1);
    g_utcOffset = QDateTime::currentDateTime().offsetFromUtc();
    g_fileName = target;
}

// A line being put together in a fixed buffer.
struct SignalLine {
    char text[256];
    std::size_t size = 0;

    void Add(const char* s) {
        while (*s && size < sizeof text)
            text[size++] = *s++;
    }
    void Add(long long value, int width) {
        char digits[24];
        int n = 0;
        const bool negative = value < 0;
        unsigned long long v = negative ? 0ULL - static_cast<unsigned long long>(value) : value;
        do {
            digits[n++] = char('0' + v % 10);
            v /= 10;
        } while (v && n < int(sizeof digits));
        while (n < width && n < int(sizeof digits))
            digits[n++] = '0';
        if (negative && size < sizeof text)
            text[size++] = '-';
        while (n > 0 && size < sizeof text)
            text[size++] = digits[--n];
    }
};

// The calendar date of a day counted from 1 January 1970 (the civil calendar's arithmetic).
void DateOfDay(long long day, long long& year, int& month, int& dayOfMonth) {
    day += 719468;
    const long long era = (day >= 0 ? day : day - 146096) / 146097;
    const long long ofEra = day - era * 146097;
    const long long yearOfEra = (ofEra - ofEra / 1460 + ofEra / 36524 - ofEra / 146096) / 365;
    const long long ofYear = ofEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long shifted = (5 * ofYear + 2) / 153;
    dayOfMonth = int(ofYear - (153 * shifted + 2) / 5 + 1);
    month = int(shifted < 10 ? shifted + 3 : shifted - 9);
    year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
}

// "yyyy-MM-dd HH:mm:ss:zzz" of now in the local time noted with the file's name.
void AddNow(SignalLine& line) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const long long seconds = now.tv_sec + g_utcOffset.load();
    long long day = seconds / 86400;
    long long inDay = seconds % 86400;
    if (inDay < 0) {
        inDay += 86400;
        --day;
    }
    long long year = 0;
    int month = 0;
    int dayOfMonth = 0;
    DateOfDay(day, year, month, dayOfMonth);
    line.Add(year, 4);
    line.Add("-");
    line.Add(month, 2);
    line.Add("-");
    line.Add(dayOfMonth, 2);
    line.Add(" ");
    line.Add(inDay / 3600, 2);
    line.Add(":");
    line.Add(inDay / 60 % 60, 2);
    line.Add(":");
    line.Add(inDay % 60, 2);
    line.Add(":");
    line.Add(now.tv_nsec / 1000000, 3);
}

void InstallFatalSignals(void (*handler)(int)) {
    for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) {
        struct sigaction action {};
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        ::sigaction(kFatalSignals[i].signal, &action, &g_previousActions[i]);
    }
}

void RestoreFatalSignals() {
    for (std::size_t i = 0; i < std::size(kFatalSignals); ++i)
        ::sigaction(kFatalSignals[i].signal, &g_previousActions[i], nullptr);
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
    g_fileName = nullptr;
    InstallFatalSignals(&KvnProgramLog::FatalSignal);
    m_program.LogAppend(QStringLiteral("Start programu ") + QCoreApplication::applicationName());
}

KvnProgramLog::~KvnProgramLog() {
    RestoreFatalSignals();
    g_fileName = nullptr;
    qInstallMessageHandler(m_previous);
    {
        const std::lock_guard guard(ActiveLock());
        Active() = nullptr;
    }
    m_program.LogAppend(QStringLiteral("Koniec programu ") + QCoreApplication::applicationName());
}

void KvnProgramLog::Write(bool toDisk) {
    const QString fileName =
        m_program.IniFile.ReadAsString(QStringLiteral("PROGRAM"), QStringLiteral("LOG")).trimmed();
    NoteFatalFile(fileName);
    try {
        if (toDisk || !WriteUnsynced(fileName))
            m_program.LogWrite();
    } catch (const EKvnError&) {
        // A log that cannot be read keeps its lines for the end of the run.
    }
}

bool KvnProgramLog::WriteUnsynced(const QString& fileName) {
    if (fileName.isEmpty() || m_program.LogLines().isEmpty())
        return true;
    QStringList lines;
    if (QFileInfo::exists(fileName)) {
        lines = TextToLines(LoadTextFromFile(fileName));
        // A file to be moved aside is the program's own write's.
        if (lines.size() > kLogLineLimit)
            return false;
    }
    lines << m_program.LogLines();
    m_program.LogClear();
    // A new file of mode 0600 beside the old one takes its name: a reader finds either the whole
    // old file or the whole new one.
    QTemporaryFile file(fileName + QStringLiteral(".XXXXXX"));
    const QByteArray bytes = LinesToText(lines).toUtf8();
    if (file.open() && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
        file.write(bytes) == bytes.size() && file.flush() &&
        ::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(fileName).constData()) ==
            0)
        file.setAutoRemove(false);
    // A failed save is ignored, as the program's own write ignores it.
    return true;
}

void KvnProgramLog::Sync() {
    const QString fileName =
        m_program.IniFile.ReadAsString(QStringLiteral("PROGRAM"), QStringLiteral("LOG")).trimmed();
    if (fileName.isEmpty())
        return;
    const int handle = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC);
    if (handle < 0)
        return;
    ::fdatasync(handle);
    ::close(handle);
}

void KvnProgramLog::WriteLine(const QString& text) {
    m_program.LogAppend(MaskPasswords(text));
    Write();
}

void KvnProgramLog::FatalSignal(int signal) {
    const int savedErrno = errno;
    std::size_t index = 0;
    while (index + 1 < std::size(kFatalSignals) && kFatalSignals[index].signal != signal)
        ++index;
    if (const char* fileName = g_fileName.load()) {
        const int file = ::open(fileName, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        if (file >= 0) {
            SignalLine line;
            AddNow(line);
            line.Add("   Błąd krytyczny: sygnał ");
            line.Add(signal, 1);
            line.Add(" (");
            line.Add(kFatalSignals[index].signal == signal ? kFatalSignals[index].name : "?");
            line.Add("), program przerwany\r\n");
            [[maybe_unused]] const ssize_t written = ::write(file, line.text, line.size);
            ::close(file);
        }
    }
    errno = savedErrno;
    // The signal then ends the program as it would have without the log: the previous handling
    // is back and the signal comes again once this handler returns.
    if (kFatalSignals[index].signal == signal)
        ::sigaction(signal, &g_previousActions[index], nullptr);
    else
        ::signal(signal, SIG_DFL);
    ::raise(signal);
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
