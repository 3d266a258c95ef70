#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "orders/record/gDicomServer.h"
#include "platform/core/KvnError.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/records/dmHistoria.h"
#include "registers/visit/oDaneWizyty.h"
#include "testsupport/db/SessionTestBed.h"
#include "testsupport/dicom/DicomTestBed.h"
#include "ui/actions/KvnAction.h"

#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmdata/dcdeftag.h"
#include "dcmtk/dcmdata/dcfilefo.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr int kPacjent = 77101;
constexpr int kProcedura = 77102;
constexpr int kWpis = 77103;
const QDateTime kKiedy(QDate(2026, 12, 18), QTime(9, 30, 15));

// A patient with one procedure entry of the record, opened in a visit-data object.
class DicomServerTest : public SysdbaSessionTest {
protected:
    DicomServerTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        program->UserName = QStringLiteral("LEKARZ");
        program->IniFile.WriteAsString(QStringLiteral("DICOM"), QStringLiteral("UIDRoot"),
                                       QStringLiteral("2.25.42"));
        for (const char* sql :
             {"DELETE FROM Historia WHERE KLUCZ = ?", "DELETE FROM Pacjenci WHERE KLUCZ = ?",
              "DELETE FROM Procedury WHERE KLUCZ = ?"})
            Db().Exec(QString::fromLatin1(sql),
                      {QString::fromLatin1(sql).contains(u"Historia")   ? kWpis
                       : QString::fromLatin1(sql).contains(u"Pacjenci") ? kPacjent
                                                                        : kProcedura});
        Db().Exec(
            QStringLiteral("INSERT INTO Procedury (KLUCZ, NAZWA, MKPM, SYMBOL) VALUES (?, 'RTG klatki', '', "
                           "'RTG-K')"),
            {kProcedura});
        Db().Exec(
            QStringLiteral("INSERT INTO Historia (KLUCZ, PACJENT, DATA, PROCEDURA) VALUES (?, ?, ?, ?)"),
            {kWpis, kPacjent, kKiedy, kProcedura});
    }

    void Pacjent(const QVariant& pesel, const QVariant& dowod) {
        Db().Exec(QStringLiteral("DELETE FROM Pacjenci WHERE KLUCZ = ?"), {kPacjent});
        Db().Exec(
            QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PESEL, DOWOD, NUMER, PLEC, "
                           "DATAURODZENIA) VALUES (?, 'Kowalski', 'Jan', ?, ?, ?, 'M', ?)"),
            {kPacjent, pesel, dowod, QStringLiteral("P-77101"), QDateTime(QDate(1980, 1, 2), QTime(0, 0))});
        m_obj = std::make_unique<TobjDaneWizyty>();
        m_obj->dmPacjenci()->PacjenciOtworz(kPacjent);
        m_obj->dmHistoria()->HistoriaOtworz(kWpis);
    }

    std::unique_ptr<TdlgDicomServer> Dialog(const QString& definicje) {
        auto d = std::make_unique<TdlgDicomServer>();
        d->objDaneWizyty = m_obj.get();
        d->SetArgs({definicje});
        d->Install();
        return d;
    }

    std::unique_ptr<TobjDaneWizyty> m_obj;
};

TEST_F(DicomServerTest, ThePatientIsIdentifiedByPeselThenDocumentThenNumber) {
    const struct {
        QVariant pesel;
        QVariant dowod;
        const char* id;
    } przypadki[] = {{QStringLiteral("80010212345"), QStringLiteral("ABC123456"), "80010212345"},
                     {QVariant(), QStringLiteral("ABC123456"), "ABC123456"},
                     {QVariant(), QVariant(), "P-77101"}};
    for (const auto& p : przypadki) {
        Pacjent(p.pesel, p.dowod);
        const auto d = Dialog(QStringLiteral("[RTG]\nNAME=Aparat RTG\nREMOTEPORT=11112\n[USG]\nNAME=USG\n"));
        EXPECT_EQ(d->PacId(), QString::fromLatin1(p.id));
        // No MKPM code: the procedure's symbol.
        EXPECT_EQ(d->ProcId(), QStringLiteral("RTG-K"));
        EXPECT_EQ(d->cbUrzadzenie->count(), 2);
        EXPECT_EQ(d->cbUrzadzenie->currentText(), QStringLiteral("RTG=Aparat RTG"));
        EXPECT_EQ(d->Urzadzenie().RemotePort, 11112);
        EXPECT_EQ(d->Urzadzenie().LocalPort, 104);
        EXPECT_EQ(d->Urzadzenie().RemoteAE, QStringLiteral("TEST"));
        EXPECT_EQ(d->Urzadzenie().LocalAE, QStringLiteral("VORN"));
    }
    Db().Exec(QStringLiteral("UPDATE Pacjenci SET NUMER = NULL WHERE KLUCZ = ?"), {kPacjent});
    m_obj = std::make_unique<TobjDaneWizyty>();
    m_obj->dmPacjenci()->PacjenciOtworz(kPacjent);
    m_obj->dmHistoria()->HistoriaOtworz(kWpis);
    try {
        Dialog(QStringLiteral("[RTG]\nNAME=RTG\n"));
        ADD_FAILURE() << "opened";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Brak identyfikatora pacjenta"));
    }
}

TEST_F(DicomServerTest, RetrievedImagesAreKeptOrDeletedOnCancel) {
    Pacjent(QStringLiteral("80010212345"), QVariant());
    DicomTestBed bed;
    const int odbior = DicomTestBed::FreePort();
    bed.StartArchive({bed.Instance(QStringLiteral("80010212345"), kKiedy.date()),
                      bed.Instance(QStringLiteral("80010212345"), kKiedy.date())},
                     odbior);
    const auto d = Dialog(QStringLiteral("[RTG]\nNAME=RTG\nREMOTEPORT=%1\nLOCALPORT=%2\nRETRIEVEMETHOD=2\n")
                              .arg(bed.ArchivePort())
                              .arg(odbior));
    KvnInteractionScope scope;
    d->actPobierz->Execute();
    ASSERT_EQ(d->Obrazy().size(), 2);
    EXPECT_EQ(d->lPobrano->text(), QStringLiteral("2"));
    EXPECT_EQ(scope.Script().Messages().last(), QStringLiteral("Ilość pobranych zdjęć : 2"));
    const QStringList pliki = d->Obrazy();

    scope.Script().AnswerNext(false);
    d->acnCancel()->Execute();
    EXPECT_TRUE(QFile::exists(pliki.front()));
    scope.Script().AnswerNext(true);
    d->acnCancel()->Execute();
    for (const QString& plik : pliki)
        EXPECT_FALSE(QFile::exists(plik));
}

TEST_F(DicomServerTest, TheWorklistCarriesDicomDatesAndTheInstallationsStudyUid) {
    Pacjent(QStringLiteral("80010212345"), QVariant());
    const int port = DicomTestBed::FreePort();
    const auto d = Dialog(QStringLiteral("[RTG]\nNAME=RTG\nLOCALPORT=%1\nREMOTEAE=MODALNOSC\n").arg(port));
    d->actOczekiwanie->Execute();
    ASSERT_TRUE(d->Oczekiwanie());
    EXPECT_EQ(d->lStatus->text(), QStringLiteral("Oczekiwanie"));

    QTemporaryDir wyniki;
    QStringList argumenty{QStringLiteral("-W"), QStringLiteral("-aet"), QStringLiteral("MODALNOSC"),
                          QStringLiteral("-aec"), QStringLiteral("VORN")};
    for (const char* k : {"PatientBirthDate", "StudyInstanceUID", "AccessionNumber", "PatientName",
                          "ScheduledProcedureStepSequence[0].ScheduledProcedureStepStartDate",
                          "ScheduledProcedureStepSequence[0].ScheduledProcedureStepStartTime"})
        argumenty << QStringLiteral("-k") << QString::fromLatin1(k);
    argumenty << QStringLiteral("-X") << QStringLiteral("-od") << wyniki.path() << QStringLiteral("127.0.0.1")
              << QString::number(port);
    QString out;
    ASSERT_EQ(DicomTestBed::Run(QStringLiteral("findscu"), argumenty, &out), 0) << out.toStdString();
    ASSERT_TRUE(DicomTestBed::WaitFor(
        [&] { return d->lStatus->text() == QStringLiteral("Dane pacjenta i badania zostały pobrane"); }));
    const QStringList odpowiedzi = QDir(wyniki.path()).entryList({QStringLiteral("rsp*.dcm")});
    ASSERT_EQ(odpowiedzi.size(), 1);
    DcmFileFormat file;
    ASSERT_TRUE(file.loadFile(QFile::encodeName(QDir(wyniki.path()).filePath(odpowiedzi.front())).constData())
                    .good());
    DcmDataset& ds = *file.getDataset();
    EXPECT_EQ(DicomTestBed::Text(ds, DCM_PatientBirthDate), QStringLiteral("19800102"));
    EXPECT_EQ(DicomTestBed::Text(ds, DCM_StudyInstanceUID), QStringLiteral("2.25.42.%1").arg(kWpis));
    EXPECT_EQ(DicomTestBed::Text(ds, DCM_AccessionNumber), QString::number(kWpis));
    EXPECT_EQ(DicomTestBed::Text(ds, DCM_PatientName), QStringLiteral("Kowalski^Jan"));
    DcmItem* krok = nullptr;
    ASSERT_TRUE(ds.findAndGetSequenceItem(DCM_ScheduledProcedureStepSequence, krok, 0).good());
    EXPECT_EQ(DicomTestBed::Text(*krok, DCM_ScheduledProcedureStepStartDate), QStringLiteral("20261218"));
    EXPECT_EQ(DicomTestBed::Text(*krok, DCM_ScheduledProcedureStepStartTime), QStringLiteral("093015"));

    // OK and Cancel wait for the end of the listening.
    EXPECT_FALSE(d->GetFormState(QStringLiteral("SAOBRAZY")));
    d->actOczekiwanie->Execute();
    EXPECT_FALSE(d->Oczekiwanie());
    EXPECT_EQ(d->lStatus->text(), QStringLiteral("Dane pacjenta i badania zostały pobrane"));
}

// Without a root in the settings the installation's root is made once and kept in the database:
// the next run of the programs, which reads the settings anew, builds on the same root.
TEST_F(DicomServerTest, TheInstallationsRootIsMadeOnceAndKept) {
    Db().Exec("DELETE FROM KORZENIE_UID");
    program->IniFile.WriteAsString(QStringLiteral("DICOM"), QStringLiteral("UIDRoot"), QString());
    const QString korzen = TdlgDicomServer::KorzenUID();
    EXPECT_TRUE(korzen.startsWith(QStringLiteral("2.25."))) << korzen.toStdString();
    program->IniFile.WriteAsString(QStringLiteral("DICOM"), QStringLiteral("UIDRoot"), QString());
    EXPECT_EQ(TdlgDicomServer::KorzenUID(), korzen);
    EXPECT_EQ(Db().Select("SELECT KORZEN FROM KORZENIE_UID WHERE RODZAJ = 'DICOM'").toString(), korzen);
}

TEST(DicomUid, TheRootIsMadeOnceWhenNotSet) {
    TKvnProgram program;
    const QString korzen = TdlgDicomServer::KorzenUID();
    EXPECT_TRUE(korzen.startsWith(QStringLiteral("2.25.")));
    EXPECT_LE(korzen.size(), 64 - 10);
    EXPECT_TRUE(korzen.mid(5).toStdString().find_first_not_of("0123456789") == std::string::npos);
    EXPECT_EQ(TdlgDicomServer::KorzenUID(), korzen);
}

} // namespace
