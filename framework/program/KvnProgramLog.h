#pragma once

#include <QString>
#include <QtGlobal>

class TKvnProgram;

// The log of one run of a program, kept by the application object and written to the file its
// settings name ([PROGRAM] LOG): the start and the end of the run and every Qt message (the
// libraries' warnings and the program's own), with its time and level, besides the error output.
// Passwords never reach it. A critical message writes the log at once, so that what led to a
// crash is on the disk. While the object lives; one at a time.
class KvnProgramLog {
public:
    explicit KvnProgramLog(TKvnProgram& program);
    ~KvnProgramLog();
    KvnProgramLog(const KvnProgramLog&) = delete;
    KvnProgramLog& operator=(const KvnProgramLog&) = delete;

    // The message as the log holds it after the time: its level and its text, passwords masked.
    static QString Line(QtMsgType type, const QString& text);

private:
    static void Handler(QtMsgType type, const QMessageLogContext& context, const QString& text);
    void Append(QtMsgType type, const QString& text);

    TKvnProgram& m_program;
    QtMessageHandler m_previous = nullptr;
};
