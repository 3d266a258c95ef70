// Retrieving a patient's day of CT-sized images from a DICOM archive (DCMTK's dcmqrscp on
// 127.0.0.1) by get through the system's retrieve, against DCMTK's own getscu fetching the same
// study, the two in turn. Prints the medians and the median of the pairs' ratios (the aim: at most
// 1.3).

#include "bench/BenchSupport.h"
#include "platform/core/KvnError.h"
#include "platform/dicom/KvnDicomPobieranie.h"
#include "testsupport/dicom/DicomTestBed.h"

#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmdata/dcdeftag.h"
#include "dcmtk/dcmdata/dcfilefo.h"
#include "dcmtk/dcmdata/dcuid.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace {

const int kObrazy = bench::Size(500, 5);
constexpr int kBok = 512;
const QDate kDzien(2026, 12, 18);
const char* const kPacjent = "80010112345";
const char* const kBadanie = "1.2.826.0.1.3680043.2.1143.9999.1";

// A 512 x 512 16-bit CT slice, about half a megabyte.
QString Przekroj(const QString& folder, int numer) {
    char uid[100];
    DcmFileFormat file;
    DcmDataset* d = file.getDataset();
    d->putAndInsertString(DCM_SOPClassUID, UID_CTImageStorage);
    d->putAndInsertString(DCM_SOPInstanceUID, dcmGenerateUniqueIdentifier(uid, SITE_INSTANCE_UID_ROOT));
    d->putAndInsertString(DCM_StudyInstanceUID, kBadanie);
    d->putAndInsertString(DCM_SeriesInstanceUID, "1.2.826.0.1.3680043.2.1143.9999.2");
    d->putAndInsertString(DCM_PatientID, kPacjent);
    d->putAndInsertString(DCM_PatientName, "Testowy^Jan");
    d->putAndInsertString(DCM_StudyDate, kDzien.toString(QStringLiteral("yyyyMMdd")).toLatin1().constData());
    d->putAndInsertString(DCM_Modality, "CT");
    d->putAndInsertString(DCM_InstanceNumber, QByteArray::number(numer).constData());
    d->putAndInsertUint16(DCM_SamplesPerPixel, 1);
    d->putAndInsertString(DCM_PhotometricInterpretation, "MONOCHROME2");
    d->putAndInsertUint16(DCM_Rows, kBok);
    d->putAndInsertUint16(DCM_Columns, kBok);
    d->putAndInsertUint16(DCM_BitsAllocated, 16);
    d->putAndInsertUint16(DCM_BitsStored, 12);
    d->putAndInsertUint16(DCM_HighBit, 11);
    d->putAndInsertUint16(DCM_PixelRepresentation, 0);
    std::vector<Uint16> piksele(size_t(kBok) * kBok);
    for (size_t i = 0; i < piksele.size(); ++i)
        piksele[i] = Uint16((i * 7 + size_t(numer) * 13) % 4096);
    d->putAndInsertUint16Array(DCM_PixelData, piksele.data(), unsigned(piksele.size()));
    const QString path = QDir(folder).filePath(QStringLiteral("ct%1.dcm").arg(numer));
    if (file.saveFile(QFile::encodeName(path).constData(), EXS_LittleEndianExplicit).bad())
        throw std::runtime_error("cannot write a slice");
    return path;
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QCoreApplication>(argc, argv, [&] {
        QTemporaryDir zrodla;
        DicomTestBed bed;
        QStringList pliki;
        for (int i = 1; i <= kObrazy; ++i)
            pliki << Przekroj(zrodla.path(), i);
        std::printf("Archiwum: %d obrazów %d x %d, 16 bitów\n", kObrazy, kBok, kBok);
        bed.StartArchive(pliki, DicomTestBed::FreePort());

        KvnDicomUrzadzenie u;
        u.RemotePort = bed.ArchivePort();
        bool dobrze = true;
        const bench::Alternated pobranie = bench::Alternate(
            3,
            [&] {
                QTemporaryDir celNarzedzia;
                QString wyjscie;
                const int kod = DicomTestBed::Run(
                    QStringLiteral("getscu"),
                    {QStringLiteral("-aet"), QStringLiteral("VORN"), QStringLiteral("-aec"),
                     QStringLiteral("TEST"), QStringLiteral("-P"), QStringLiteral("-k"),
                     QStringLiteral("QueryRetrieveLevel=STUDY"), QStringLiteral("-k"),
                     QStringLiteral("PatientID=") + QString::fromLatin1(kPacjent), QStringLiteral("-k"),
                     QStringLiteral("StudyInstanceUID=") + QString::fromLatin1(kBadanie),
                     QStringLiteral("-od"), celNarzedzia.path(), QStringLiteral("127.0.0.1"),
                     QString::number(bed.ArchivePort())},
                    &wyjscie);
                if (kod != 0 || QDir(celNarzedzia.path()).entryList(QDir::Files).size() != kObrazy) {
                    std::fprintf(stderr, "getscu: %s\n", qPrintable(wyjscie));
                    dobrze = false;
                }
            },
            [&] {
                QTemporaryDir cel;
                const QStringList pobrane =
                    KvnDicomPobieranie(u).Pobierz(QString::fromLatin1(kPacjent), kDzien, cel.path());
                if (pobrane.size() != kObrazy) {
                    std::fprintf(stderr, "Pobrano %lld obrazów zamiast %d\n", qlonglong(pobrane.size()),
                                 kObrazy);
                    dobrze = false;
                }
            });
        if (!dobrze)
            return 1;
        bench::PrintRatio("get (query and retrieve) / getscu", pobranie, 1.3);
        return 0;
    });
}
