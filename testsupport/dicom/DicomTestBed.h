#pragma once

#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmdata/dcitem.h"

#include <QDate>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

// DICOM peers for tests, all on 127.0.0.1 with free high ports: instances written by the test,
// and DCMTK's query/retrieve server dcmqrscp holding them.
class DicomTestBed {
public:
    DicomTestBed();
    ~DicomTestBed();

    static int FreePort();
    QString Folder() const { return m_dir.path(); }

    // A small secondary-capture instance of the patient, taken on the day, in a study of its own
    // unless one is given; the file's path.
    QString Instance(const QString& patientId, const QDate& day, const QString& studyUid = {});

    // Starts dcmqrscp as "TEST" on a free port, knowing the move destination "VORN" at
    // destinationPort, and stores the files in it through storescu. Its title "TYLKOODCZYT" refuses
    // storage.
    void StartArchive(const QStringList& files, int destinationPort);
    int ArchivePort() const { return m_archivePort; }

    // Runs a DCMTK tool to its end; its exit code, the output in output.
    static int Run(const QString& program, const QStringList& arguments, QString* output = nullptr);

    // Lets queued signals (of a listener's worker) arrive until the condition holds or ms have
    // passed; whether it holds.
    static bool WaitFor(const std::function<bool()>& condition, int ms = 15000);

    // The text of an element of an item, empty when the item has none.
    static QString Text(DcmItem& item, const DcmTagKey& tag);

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_archive;
    int m_archivePort = 0;
    int m_counter = 0;
};
