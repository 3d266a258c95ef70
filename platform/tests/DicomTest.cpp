#include "platform/core/KvnError.h"
#include "platform/dicom/KvnDicomNasluch.h"
#include "platform/dicom/KvnDicomPobieranie.h"
#include "testsupport/dicom/DicomTestBed.h"

#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmdata/dcdeftag.h"
#include "dcmtk/dcmdata/dcfilefo.h"
#include "dcmtk/dcmdata/dcuid.h"
#include "dcmtk/dcmnet/scu.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QDate kDzien(2026, 12, 18);

TEST(Dicom, RetrieveByGetAndByMoveBringsThePatientsImagesOfTheDay) {
    DicomTestBed bed;
    const int odbior = DicomTestBed::FreePort();
    const QString badanie = QStringLiteral("1.2.826.0.1.3680043.2.1143.7777.1");
    bed.StartArchive({bed.Instance(QStringLiteral("80010112345"), kDzien, badanie),
                      bed.Instance(QStringLiteral("80010112345"), kDzien, badanie),
                      bed.Instance(QStringLiteral("80010112345"), kDzien),
                      bed.Instance(QStringLiteral("99999999999"), kDzien)},
                     odbior);

    for (const int metoda : {1, 2}) {
        QTemporaryDir folder;
        KvnDicomUrzadzenie u;
        u.RemotePort = bed.ArchivePort();
        u.LocalPort = odbior;
        u.RetrieveMethod = metoda;
        // The archive calls back as its own title from this host.
        const QStringList pliki =
            KvnDicomPobieranie(u).Pobierz(QStringLiteral("80010112345"), kDzien, folder.path());
        ASSERT_EQ(pliki.size(), 3) << metoda;
        for (const QString& plik : pliki) {
            DcmFileFormat file;
            ASSERT_TRUE(file.loadFile(QFile::encodeName(plik).constData()).good()) << plik.toStdString();
            EXPECT_EQ(DicomTestBed::Text(*file.getDataset(), DCM_PatientID), QStringLiteral("80010112345"));
            EXPECT_EQ(QFile::permissions(plik) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
        }
    }

    KvnDicomUrzadzenie u;
    u.RemotePort = bed.ArchivePort();
    QTemporaryDir folder;
    try {
        KvnDicomPobieranie(u).Pobierz(QStringLiteral("80010112345"), kDzien.addDays(1), folder.path());
        ADD_FAILURE() << "another day";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Brak danych na serwerze"));
    }
}

class DicomNasluchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        m_u.LocalPort = DicomTestBed::FreePort();
        m_u.RemoteAE = QStringLiteral("MODALNOSC");
        m_wl.Atrybuty.insert(0x00100010, QStringLiteral("Kowalski^Jan"));
        m_wl.Atrybuty.insert(0x00100020, QStringLiteral("80010112345"));
        m_wl.Atrybuty.insert(0x00100030, QStringLiteral("19800101"));
        m_wl.Atrybuty.insert(0x0020000D, QStringLiteral("2.25.1234.77"));
        m_wl.Pozycja.insert(0x00400002, QStringLiteral("20261218"));
        m_wl.Pozycja.insert(0x00400003, QStringLiteral("093000"));
        QObject::connect(&m_nasluch, &KvnDicomNasluch::ObrazOdebrany, &m_kontekst,
                         [this](const QString& plik) { m_pliki << plik; });
        QObject::connect(&m_nasluch, &KvnDicomNasluch::WorklistaWyslana, &m_kontekst,
                         [this] { ++m_worklisty; });
        QObject::connect(&m_nasluch, &KvnDicomNasluch::PytanieNierozpoznane, &m_kontekst,
                         [this] { ++m_nierozpoznane; });
        m_nasluch.Start(m_u, &m_wl, m_folder.path());
    }

    QStringList Adres() const { return {QStringLiteral("127.0.0.1"), QString::number(m_u.LocalPort)}; }

    QTemporaryDir m_folder;
    KvnDicomUrzadzenie m_u;
    KvnDicomWorklista m_wl;
    KvnDicomNasluch m_nasluch;
    QObject m_kontekst;
    QStringList m_pliki;
    int m_worklisty = 0;
    int m_nierozpoznane = 0;
};

TEST_F(DicomNasluchTest, TheWorklistAnswersOnlyWhatIsAskedAndTheStepAlways) {
    QTemporaryDir wyniki;
    QStringList argumenty{QStringLiteral("-W"),
                          QStringLiteral("-aet"),
                          QStringLiteral("MODALNOSC"),
                          QStringLiteral("-aec"),
                          QStringLiteral("VORN"),
                          QStringLiteral("-k"),
                          QStringLiteral("PatientName"),
                          QStringLiteral("-k"),
                          QStringLiteral("PatientID"),
                          QStringLiteral("-k"),
                          QStringLiteral("ScheduledProcedureStepSequence[0].ScheduledProcedureStepStartDate"),
                          QStringLiteral("-k"),
                          QStringLiteral("ScheduledProcedureStepSequence[0].ScheduledProcedureStepStartTime"),
                          QStringLiteral("-X"),
                          QStringLiteral("-od"),
                          wyniki.path()};
    argumenty << Adres();
    QString out;
    ASSERT_EQ(DicomTestBed::Run(QStringLiteral("findscu"), argumenty, &out), 0) << out.toStdString();
    ASSERT_TRUE(DicomTestBed::WaitFor([this] { return m_worklisty == 1; }));
    const QStringList odpowiedzi = QDir(wyniki.path()).entryList({QStringLiteral("rsp*.dcm")});
    ASSERT_EQ(odpowiedzi.size(), 1) << out.toStdString();
    DcmFileFormat file;
    ASSERT_TRUE(file.loadFile(QFile::encodeName(QDir(wyniki.path()).filePath(odpowiedzi.front())).constData())
                    .good());
    DcmDataset& d = *file.getDataset();
    EXPECT_EQ(DicomTestBed::Text(d, DCM_PatientName), QStringLiteral("Kowalski^Jan"));
    EXPECT_EQ(DicomTestBed::Text(d, DCM_PatientID), QStringLiteral("80010112345"));
    EXPECT_FALSE(d.tagExists(DCM_PatientBirthDate));
    EXPECT_FALSE(d.tagExists(DCM_StudyInstanceUID));
    EXPECT_FALSE(d.tagExists(DCM_AccessionNumber));
    DcmItem* krok = nullptr;
    ASSERT_TRUE(d.findAndGetSequenceItem(DCM_ScheduledProcedureStepSequence, krok, 0).good());
    EXPECT_EQ(DicomTestBed::Text(*krok, DCM_ScheduledProcedureStepStartDate), QStringLiteral("20261218"));
    EXPECT_EQ(DicomTestBed::Text(*krok, DCM_ScheduledProcedureStepStartTime), QStringLiteral("093000"));
    EXPECT_FALSE(krok->tagExists(DCM_Modality));
}

TEST_F(DicomNasluchTest, ImagesOfTheChosenDeviceAreReceivedAndOthersRefused) {
    DicomTestBed bed;
    const QStringList obrazy{bed.Instance(QStringLiteral("1"), kDzien),
                             bed.Instance(QStringLiteral("1"), kDzien)};
    QString out;
    QStringList argumenty{QStringLiteral("-aet"), QStringLiteral("MODALNOSC"), QStringLiteral("-aec"),
                          QStringLiteral("VORN")};
    argumenty << Adres() << obrazy;
    ASSERT_EQ(DicomTestBed::Run(QStringLiteral("storescu"), argumenty, &out), 0) << out.toStdString();
    ASSERT_TRUE(DicomTestBed::WaitFor([this] { return m_pliki.size() == 2; }));

    // Another calling title is not the device.
    QStringList obcy{QStringLiteral("-aet"), QStringLiteral("INNY"), QStringLiteral("-aec"),
                     QStringLiteral("VORN")};
    obcy << Adres() << obrazy.front();
    EXPECT_NE(DicomTestBed::Run(QStringLiteral("storescu"), obcy, &out), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_pliki.size(), 2);

    // A peer proposing only contexts outside the standard's UIDs ends the listening.
    DcmSCU scu;
    scu.setAETitle("MODALNOSC");
    scu.setPeerAETitle("VORN");
    scu.setPeerHostName("127.0.0.1");
    scu.setPeerPort(Uint16(m_u.LocalPort));
    OFList<OFString> skladnie;
    skladnie.push_back(UID_LittleEndianImplicitTransferSyntax);
    scu.addPresentationContext("1.3.6.1.4.1.99999.1.1", skladnie);
    ASSERT_TRUE(scu.initNetwork().good());
    EXPECT_TRUE(scu.negotiateAssociation().bad());
    EXPECT_TRUE(DicomTestBed::WaitFor([this] { return m_nierozpoznane == 1; }));
    m_nasluch.Stop();
    EXPECT_FALSE(m_nasluch.Dziala());
}

// The device is known by its addresses: a peer whose address maps back to a name that stands also
// for the device's address is another machine. 127.0.0.1 maps back to "localhost", which stands
// for ::1 too.
TEST(DicomNasluch, ThePeersAddressIsComparedWithTheDevicesAddresses) {
    DicomTestBed bed;
    const QString obraz = bed.Instance(QStringLiteral("1"), kDzien);
    const struct {
        const char* host;
        bool przyjety;
    } przypadki[] = {{"127.0.0.1", true}, {"localhost", true}, {"::1", false}, {"127.0.0.2", false}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.host);
        QTemporaryDir folder;
        KvnDicomUrzadzenie u;
        u.LocalPort = DicomTestBed::FreePort();
        u.RemoteAE = QStringLiteral("MODALNOSC");
        u.RemoteHost = QString::fromLatin1(p.host);
        KvnDicomNasluch nasluch;
        QObject kontekst;
        QStringList pliki;
        QObject::connect(&nasluch, &KvnDicomNasluch::ObrazOdebrany, &kontekst,
                         [&pliki](const QString& plik) { pliki << plik; });
        nasluch.Start(u, nullptr, folder.path());
        QString out;
        const int wynik = DicomTestBed::Run(
            QStringLiteral("storescu"),
            {QStringLiteral("-aet"), QStringLiteral("MODALNOSC"), QStringLiteral("-aec"),
             QStringLiteral("VORN"), QStringLiteral("127.0.0.1"), QString::number(u.LocalPort), obraz},
            &out);
        if (p.przyjety) {
            EXPECT_EQ(wynik, 0) << out.toStdString();
            EXPECT_TRUE(DicomTestBed::WaitFor([&pliki] { return pliki.size() == 1; }));
        } else {
            EXPECT_NE(wynik, 0) << out.toStdString();
            QCoreApplication::processEvents();
            EXPECT_TRUE(pliki.isEmpty());
        }
        nasluch.Stop();
    }
}

} // namespace
