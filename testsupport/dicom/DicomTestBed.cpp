#include "testsupport/dicom/DicomTestBed.h"

#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmdata/dcdeftag.h"
#include "dcmtk/dcmdata/dcfilefo.h"
#include "dcmtk/dcmdata/dcuid.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <stdexcept>

DicomTestBed::DicomTestBed() = default;

DicomTestBed::~DicomTestBed() {
    if (m_archive) {
        if (qEnvironmentVariableIsSet("KVN_DICOM_LOG"))
            qWarning("%s", m_archive->readAll().constData());
        m_archive->kill();
        m_archive->waitForFinished(5000);
    }
}

// Below the kernel's ephemeral range: a port handed out for listening there may be taken by any
// outgoing connection (the suites' own database connections) before the test binds it again.
int DicomTestBed::FreePort() {
    for (int attempt = 0; attempt < 500; ++attempt) {
        const quint16 port = quint16(20000 + QRandomGenerator::global()->bounded(12000));
        QTcpServer server;
        if (server.listen(QHostAddress::LocalHost, port))
            return port;
    }
    throw std::runtime_error("no free port");
}

QString DicomTestBed::Instance(const QString& patientId, const QDate& day, const QString& studyUid) {
    char uid[100];
    DcmFileFormat file;
    DcmDataset* d = file.getDataset();
    d->putAndInsertString(DCM_SOPClassUID, UID_SecondaryCaptureImageStorage);
    d->putAndInsertString(DCM_SOPInstanceUID, dcmGenerateUniqueIdentifier(uid, SITE_INSTANCE_UID_ROOT));
    d->putAndInsertString(DCM_StudyInstanceUID, studyUid.isEmpty()
                                                    ? dcmGenerateUniqueIdentifier(uid, SITE_STUDY_UID_ROOT)
                                                    : studyUid.toLatin1().constData());
    d->putAndInsertString(DCM_SeriesInstanceUID, dcmGenerateUniqueIdentifier(uid, SITE_SERIES_UID_ROOT));
    d->putAndInsertString(DCM_PatientID, patientId.toLatin1().constData());
    d->putAndInsertString(DCM_PatientName, "Testowy^Jan");
    d->putAndInsertString(DCM_StudyDate, day.toString(QStringLiteral("yyyyMMdd")).toLatin1().constData());
    d->putAndInsertString(DCM_Modality, "OT");
    d->putAndInsertUint16(DCM_SamplesPerPixel, 1);
    d->putAndInsertString(DCM_PhotometricInterpretation, "MONOCHROME2");
    d->putAndInsertUint16(DCM_Rows, 8);
    d->putAndInsertUint16(DCM_Columns, 8);
    d->putAndInsertUint16(DCM_BitsAllocated, 8);
    d->putAndInsertUint16(DCM_BitsStored, 8);
    d->putAndInsertUint16(DCM_HighBit, 7);
    d->putAndInsertUint16(DCM_PixelRepresentation, 0);
    Uint8 pixels[64];
    for (int i = 0; i < 64; ++i)
        pixels[i] = Uint8(i * 4);
    d->putAndInsertUint8Array(DCM_PixelData, pixels, 64);
    const QString path = QDir(m_dir.path()).filePath(QStringLiteral("instance%1.dcm").arg(++m_counter));
    if (file.saveFile(QFile::encodeName(path).constData(), EXS_LittleEndianExplicit).bad())
        throw std::runtime_error("cannot write a test instance");
    return path;
}

int DicomTestBed::Run(const QString& program, const QStringList& arguments, QString* output) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    return process.exitCode();
}

void DicomTestBed::StartArchive(const QStringList& files, int destinationPort) {
    m_archivePort = FreePort();
    const QString storage = QDir(m_dir.path()).filePath(QStringLiteral("archiwum"));
    QDir().mkpath(storage);
    const QString config = QDir(m_dir.path()).filePath(QStringLiteral("dcmqrscp.cfg"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the archive's configuration");
    file.write(
        QStringLiteral("NetworkTCPPort = %1\nMaxPDUSize = 16384\nMaxAssociations = 16\n"
                       "HostTable BEGIN\nvorn = (VORN, localhost, %2)\nHostTable END\n"
                       "VendorTable BEGIN\nVendorTable END\n"
                       "AETable BEGIN\nTEST %3 RW (200, 1024mb) ANY\nTYLKOODCZYT %3 R (200, 1024mb) ANY\n"
                       "AETable END\n")
            .arg(m_archivePort)
            .arg(destinationPort)
            .arg(storage)
            .toUtf8());
    file.close();
    m_archive = std::make_unique<QProcess>();
    m_archive->setProcessChannelMode(QProcess::MergedChannels);
    m_archive->start(QStringLiteral("dcmqrscp"), {QStringLiteral("-c"), config});
    for (int i = 0; i < 100; ++i) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, quint16(m_archivePort));
        if (probe.waitForConnected(100))
            break;
        QThread::msleep(50);
    }
    if (!files.isEmpty()) {
        QStringList arguments{QStringLiteral("-aec"), QStringLiteral("TEST"), QStringLiteral("127.0.0.1"),
                              QString::number(m_archivePort)};
        arguments << files;
        QString out;
        if (Run(QStringLiteral("storescu"), arguments, &out) != 0)
            throw std::runtime_error(("storescu failed: " + out).toStdString());
    }
}

bool DicomTestBed::WaitFor(const std::function<bool()>& condition, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return condition();
}

QString DicomTestBed::Text(DcmItem& item, const DcmTagKey& tag) {
    OFString value;
    item.findAndGetOFString(tag, value);
    return QString::fromLatin1(value.c_str());
}
