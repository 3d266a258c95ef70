#pragma once

#include <QString>
#include <QtGlobal>

class TKvnProgram;

// The log of one run of a program, kept by the application object and written to the file its
// settings name ([PROGRAM] LOG): the start and the end of the run and every Qt message (the
// libraries' warnings and the program's own), with its time and level, besides the error output.
// Passwords never reach it. A critical message writes the log at once, so that what led to a
// crash is on the disk. A fatal signal (a segmentation fault, an abort) adds one line of its own
// to the file last written, by the calls a signal handler may make, before the program ends as the
// signal ends it. While the object lives; one at a time.
class KvnProgramLog {
public:
    explicit KvnProgramLog(TKvnProgram& program);
    ~KvnProgramLog();
    KvnProgramLog(const KvnProgramLog&) = delete;
    KvnProgramLog& operator=(const KvnProgramLog&) = delete;

    // Writes the buffer to the file the settings name now, and names that file to the handler of
    // fatal signals; the program calls it once its settings are read and at each unit of work
    // worth keeping (a login, a logout), so that a crash finds them on the disk.
    // Without toDisk the file is there for other processes at once, on the disk after Sync.
    void Write(bool toDisk = true);
    // Waits until the file written is on the disk.
    void Sync();
    // A line into the buffer, written at once.
    void WriteLine(const QString& text);

    // The message as the log holds it after the time: its level and its text, passwords masked.
    static QString Line(QtMsgType type, const QString& text);

private:
    static void Handler(QtMsgType type, const QMessageLogContext& context, const QString& text);
    static void FatalSignal(int signal);
    void Append(QtMsgType type, const QString& text);
    // The buffer appended to the file without waiting for the disk; false when the file is to be
    // moved aside, which the program's own write does.
    bool WriteUnsynced(const QString& fileName);

    TKvnProgram& m_program;
    QtMessageHandler m_previous = nullptr;
};
