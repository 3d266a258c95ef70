#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

// The office program of the workstations (LibreOffice Writer and Calc, started as "soffice" or
// the program a setting names) run as a process of ours. Every instance keeps a profile folder of
// its own: two processes sharing one would hand their documents to each other, the second
// ending at once, and the first run would read the user's own office settings.
//
// The office program is never stopped by us: the edits the user has not saved yet live only in
// it. It runs detached, so it goes on when the object or the whole program goes before it; while
// the object lives it watches the process and tells its end.
class KvnOfficeProcess {
public:
    KvnOfficeProcess(QString program, QString profileFolder);
    // A process still running is left running, no longer watched.
    ~KvnOfficeProcess();
    KvnOfficeProcess(const KvnOfficeProcess&) = delete;
    KvnOfficeProcess& operator=(const KvnOfficeProcess&) = delete;

    const QString& Program() const { return m_program; }

    // Starts the program on the file in its own window; raises EKvnError when it does not start
    // or a process of an earlier file still runs.
    void Open(const QString& file);
    bool Running() const;
    // The file is still held: our process runs on it, or the office program's lock file lies
    // beside it (the document is open in some office window).
    bool Holds(const QString& file) const;
    // The file the process was last started on.
    const QString& File() const { return m_file; }

    // Called, on the event loop, when the process has ended (the user closed the program).
    std::function<void()> OnFinished;

private:
    void Watch();
    void Ended();

    QString m_program;
    QString m_profileFolder;
    QString m_file;
    // The running process; 0 when none.
    qint64 m_pid = 0;
    // The watch of the running process (a notifier on its process descriptor, or a poll where the
    // system has none) and the context of its calls.
    std::unique_ptr<QObject> m_watch;
    int m_pidfd = -1;
};

namespace KvnOffice {

// Whether the program can be started: an existing executable path, or a name found on PATH.
bool Available(const QString& program);

// The lock file the office program keeps beside a document it has open (".~lock.<name>#").
QString LockFileName(const QString& file);
bool Locked(const QString& file);

// The argument that gives the office program its private profile folder.
QString ProfileArgument(const QString& profileFolder);

// The office program's address of a local file.
inline QUrl Address(const QString& file) {
    return QUrl::fromLocalFile(file);
}

// Converts the source, headless, into the target's format (its extension: "doc", "docx",
// "rtf", "odt", "xlsx", ...); an existing target is replaced. Raises EKvnError when the program
// does not start, fails or leaves no target.
void Convert(const QString& program, const QString& profileFolder, const QString& source,
             const QString& target);

// An empty text document in OpenDocument form.
void WriteEmptyText(const QString& file);

// A new empty text document in the format its name asks: ".odt" written directly, any other the
// conversion of an empty one (".doc" is a real Word file).
void NewDocument(const QString& program, const QString& profileFolder, const QString& file);

// The value of a template item by its name as found in the template; empty leaves the item's own
// text in place.
using ItemValue = std::function<QString(const QString& name)>;

// The names of the template's items, in document order: the form fields and bookmarks of a Word
// document (DOCX), the bookmarks of an OpenDocument text. A bookmark Word keeps around a form
// field of the same name is the form field's.
QStringList ItemNames(const QString& file);

// Writes the items' values into the file. DOCX and ODT are filled in place; a template in another
// format is converted to DOCX, filled and converted back, so the file keeps its format. A single
// item never fails; a file that cannot be read or written raises EKvnError.
void FillItems(const QString& program, const QString& profileFolder, const QString& file,
               const ItemValue& value);

} // namespace KvnOffice
