#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "hospital/ward/dlgSkanowanie.h"
#include "orders/record/fZalacznikiRozne.h"
#include "orders/record/tmpHistoria.h"
#include "platform/dicom/KvnDicomObraz.h"
#include "platform/scan/KvnSane.h"
#include "registers/records/dmHistoria.h"
#include "reports/documents/dDokumenty.h"
#include "testsupport/db/FbTestDatabase.h"
#include "testsupport/db/SessionTestBed.h"
#include "testsupport/dicom/DicomTestBed.h"
#include "ui/actions/KvnAction.h"
#include "ui/forms/KvnModal.h"
#include "ui/viewers/KvnPdfView.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

constexpr int kWpis = 88301;

class ZalacznikiTest : public SysdbaSessionTest {
protected:
    ZalacznikiTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        documents = std::make_unique<FbTestDatabase>(QStringLiteral("documents"));
        database->SetSystemVariables(QStringLiteral("[Firma]\r\nBazaDokumentow=") + documents->Database() +
                                     QStringLiteral("\r\n"));
        // The scanner is SANE's test backend only.
        sane = std::make_unique<QTemporaryDir>();
        QFile dll(sane->filePath(QStringLiteral("dll.conf")));
        if (dll.open(QIODevice::WriteOnly))
            dll.write("test\n");
        dll.close();
        qputenv("SANE_CONFIG_DIR", sane->path().toLocal8Bit());
    }
    static void TearDownTestSuite() {
        documents.reset();
        sane.reset();
        SysdbaSessionTest::TearDownTestSuite();
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        ASSERT_TRUE(module->Dokumenty());
        program->UserKey = 7;
        ASSERT_TRUE(m_dir.isValid());
    }

    std::unique_ptr<TfrmZalacznikiRozne> Okno(int klucz, const QString& dicom = {}) {
        auto okno = std::make_unique<TfrmZalacznikiRozne>();
        okno->OnSetResult = [this](TKvnClientDataSet* d) {
            m_wyniki << (d->Active() ? d->RecordCount() : 0);
        };
        okno->SetArgs({klucz, kWpis, true, dicom});
        okno->Install();
        return okno;
    }

    QString Pdf(const QString& nazwa) {
        const QString plik = m_dir.filePath(nazwa);
        QPdfWriter writer(plik);
        QPainter painter(&writer);
        painter.drawText(100, 100, QStringLiteral("Wynik badania"));
        painter.end();
        return plik;
    }

    static inline std::unique_ptr<FbTestDatabase> documents;
    static inline std::unique_ptr<QTemporaryDir> sane;
    QTemporaryDir m_dir;
    QList<int> m_wyniki;
};

TEST_F(ZalacznikiTest, TheFirstAttachmentMakesTheGroupAndTheLastDeletedEndsIt) {
    KvnInteractionScope scope;
    auto okno = Okno(0);
    EXPECT_FALSE(okno->GetFormState(QStringLiteral("ISDATA")));
    okno->DodajZalacznik(QStringLiteral("P"), Pdf(QStringLiteral("a.pdf")), true);
    ASSERT_GT(okno->FKlucz, 0);
    const int grupa = okno->FKlucz;
    okno->DodajZalacznik(QStringLiteral("P"), Pdf(QStringLiteral("b.pdf")), true);
    EXPECT_EQ(okno->FKlucz, grupa);
    EXPECT_EQ(m_wyniki.size(), 1);
    EXPECT_EQ(okno->cbZalacznik->count(), 2);
    EXPECT_TRUE(okno->cbZalacznik->itemText(1).startsWith(QStringLiteral("2=")));
    okno->PokazZalacznik();
    EXPECT_EQ(okno->pcStrony->currentWidget(), okno->tsPdf);
    EXPECT_EQ(okno->Pdf()->PageCount(), 1);

    // Reopened from the group key, the window lists both.
    auto drugie = Okno(grupa);
    EXPECT_EQ(drugie->cbZalacznik->count(), 2);
    scope.Script().AnswerNext(true);
    drugie->actUsun->Execute();
    EXPECT_EQ(drugie->cbZalacznik->count(), 1);
    EXPECT_EQ(m_wyniki.size(), 1);
    scope.Script().AnswerNext(true);
    drugie->actUsun->Execute();
    EXPECT_EQ(drugie->FKlucz, 0);
    ASSERT_EQ(m_wyniki.size(), 2);
    EXPECT_EQ(m_wyniki.last(), 0);
    EXPECT_EQ(drugie->pcStrony->currentWidget(), drugie->tsPusta);
}

TEST_F(ZalacznikiTest, DicomImagesAreShownAndSentAndAnEncapsulatedPdfIsNot) {
    DicomTestBed bed;
    const QString obraz = bed.Instance(QStringLiteral("80010112345"), QDate(2026, 12, 18));
    const QString pdf = Pdf(QStringLiteral("wynik.pdf"));
    const QString pdfDicom = m_dir.filePath(QStringLiteral("pdf.dcm"));
    QString out;
    ASSERT_EQ(DicomTestBed::Run(QStringLiteral("pdf2dcm"), {pdf, pdfDicom}, &out), 0) << out.toStdString();
    bed.StartArchive({}, DicomTestBed::FreePort());
    program->IniFile.WriteAsString(QStringLiteral("DICOM"), QStringLiteral("WyslijPort"),
                                   QString::number(bed.ArchivePort()));
    program->IniFile.WriteAsString(QStringLiteral("DICOM"), QStringLiteral("WyslijAE"),
                                   QStringLiteral("TEST"));

    // Files of a DICOM acquisition come as argument 3 and are gone once stored.
    const QString kopia = m_dir.filePath(QStringLiteral("odebrany.dcm"));
    QFile::copy(obraz, kopia);
    KvnInteractionScope scope;
    auto okno = Okno(0, kopia);
    EXPECT_FALSE(QFile::exists(kopia));
    ASSERT_EQ(okno->cbZalacznik->count(), 1);
    EXPECT_EQ(okno->pcStrony->currentWidget(), okno->tsDicom1);
    EXPECT_EQ(okno->Dicom().Klatki(), 1);
    EXPECT_FALSE(okno->imgDicom1->pixmap().isNull());
    EXPECT_TRUE(okno->pcStrony->isTabVisible(okno->pcStrony->indexOf(okno->tsDicom2)));
    ASSERT_TRUE(okno->actWyslij->isEnabled());
    okno->actWyslij->Execute();
    EXPECT_EQ(scope.Script().Messages().last(), QStringLiteral("Dane wysłano"));

    okno->DodajZalacznik(QStringLiteral("D"), pdfDicom, false);
    okno->PokazZalacznik();
    EXPECT_TRUE(okno->FDicomPDF);
    EXPECT_FALSE(okno->pnlDicom1Sterowanie->isVisibleTo(okno.get()));
    EXPECT_FALSE(okno->pcStrony->isTabVisible(okno->pcStrony->indexOf(okno->tsDicom2)));
    EXPECT_FALSE(okno->GetFormState(QStringLiteral("ISDATA")) &&
                 okno->GetFormState(QStringLiteral("DICOM")) &&
                 !okno->GetFormState(QStringLiteral("DICOMPDF")));

    // A file that is no DICOM object falls back to the blank page with the reason.
    const QString zly = m_dir.filePath(QStringLiteral("zly.dcm"));
    QFile plik(zly);
    ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
    plik.write("to nie jest DICOM");
    plik.close();
    okno->DodajZalacznik(QStringLiteral("D"), zly, false);
    okno->PokazZalacznik();
    EXPECT_EQ(okno->pcStrony->currentWidget(), okno->tsPusta);
    EXPECT_TRUE(okno->lUwagi->text().startsWith(QStringLiteral("Brak możliwości obsługi danych DICOM : ")));
}

TEST_F(ZalacznikiTest, AVideoSavedWithoutAnExtensionGetsItsKinds) {
    const QString film = m_dir.filePath(QStringLiteral("film.avi"));
    QFile plik(film);
    ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
    plik.write(QByteArray(1024, 'v'));
    plik.close();
    KvnInteractionScope scope;
    auto okno = Okno(0);
    okno->DodajZalacznik({}, film, true);
    EXPECT_EQ(okno->Zawartosc(), QStringLiteral("A"));
    const QString cel = m_dir.filePath(QStringLiteral("kopia"));
    KvnModalScope modal;
    modal.Next([&](QWidget& window) {
        auto& zapis = dynamic_cast<QFileDialog&>(window);
        EXPECT_EQ(zapis.nameFilters(), QStringList{QStringLiteral("Avi (*.Avi)")});
        zapis.selectFile(cel);
        return true;
    });
    okno->actDoPliku->Execute();
    QFile zapisany(cel + QStringLiteral(".avi"));
    ASSERT_TRUE(zapisany.open(QIODevice::ReadOnly)) << "no file with the kind's extension";
    EXPECT_EQ(zapisany.readAll(), QByteArray(1024, 'v'));
}

// A node that refuses the image is told with its status; scanned pages become attachments of the
// scanning format and their files go.
TEST_F(ZalacznikiTest, ARefusedSendingAndScannedPages) {
    DicomTestBed bed;
    const QString obraz = bed.Instance(QStringLiteral("1"), QDate(2026, 12, 18));
    bed.StartArchive({}, DicomTestBed::FreePort());
    program->IniFile.WriteAsString(QStringLiteral("DICOM"), QStringLiteral("WyslijPort"),
                                   QString::number(bed.ArchivePort()));
    program->IniFile.WriteAsString(QStringLiteral("DICOM"), QStringLiteral("WyslijAE"),
                                   QStringLiteral("TYLKOODCZYT"));
    KvnInteractionScope scope;
    auto okno = Okno(0);
    okno->DodajZalacznik(QStringLiteral("D"), obraz, false);
    okno->PokazZalacznik();
    okno->actWyslij->Execute();
    EXPECT_TRUE(scope.Script().Messages().last().startsWith(QStringLiteral("Błąd wysyłania : ")))
        << scope.Script().Messages().last().toStdString();

    KvnSane::NazwaBiblioteki = QStringLiteral("libsane.so.1");
    QStringList strony;
    KvnModalScope modal;
    modal.Next([&](QWidget& window) {
        auto& d = dynamic_cast<TdlgSkanowanie&>(window);
        for (int i = 0; i < 2; ++i) {
            d.ActionList()->UpdateFormState(true, true);
            d.acnSkanuj->Execute();
            QElapsedTimer t;
            t.start();
            while (d.Skanowanie() && t.elapsed() < 30000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        strony = d.Strony();
        d.ActionList()->UpdateFormState(true, true);
        d.acnOK()->Execute();
        return d.result() == QDialog::Accepted;
    });
    okno->ActionList()->UpdateFormState(true, true);
    okno->actSkanuj->Execute();
    ASSERT_EQ(strony.size(), 2);
    EXPECT_EQ(okno->cbZalacznik->count(), 3);
    for (const QString& strona : strony)
        EXPECT_FALSE(QFile::exists(strona.section(u'=', 1)));
    EXPECT_EQ(okno->Zawartosc(), okno->dmDokumenty()->ScanFormat);
}

// The rendering core maps the stored values through the window linearly: a small gradient at a
// known width and level gives the expected greys, up to rounding.
TEST(DicomObraz, AWindowMapsTheGradientToItsGreys) {
    DicomTestBed bed;
    KvnDicomObraz obraz;
    ASSERT_TRUE(obraz.Wczytaj(bed.Instance(QStringLiteral("1"), QDate(2026, 12, 18))));
    ASSERT_EQ(obraz.Klatki(), 1);
    const double poziom = 128;
    const double szerokosc = 128;
    const QImage wynik = obraz.Renderuj(0, szerokosc, poziom);
    ASSERT_EQ(wynik.size(), QSize(8, 8));
    for (int i = 0; i < 64; ++i) {
        const double x = i * 4;
        const double y = std::clamp(((x - (poziom - 0.5)) / (szerokosc - 1) + 0.5) * 255.0, 0.0, 255.0);
        EXPECT_NEAR(qGray(wynik.pixel(i % 8, i / 8)), y, 1.5) << i;
    }
    EXPECT_EQ(qGray(wynik.pixel(0, 0)), 0) << "below the window";
    EXPECT_EQ(qGray(wynik.pixel(7, 7)), 255) << "above the window";
}

// The entry keeps the group key of its attachments while it has any, and loses it with the last.
TEST_F(ZalacznikiTest, TheEntryKeepsItsGroupKeyWhileItHasAttachments) {
    Db().Exec(QStringLiteral("DELETE FROM Historia WHERE KLUCZ = ?"), {kWpis});
    Db().Exec(QStringLiteral("INSERT INTO Historia (KLUCZ, PACJENT, DATA) VALUES (?, 1, CURRENT_TIMESTAMP)"),
              {kWpis});
    TdmHistoria historia;
    historia.HistoriaOtworz(kWpis);
    const auto grafika = [this] {
        return Db().Select(QStringLiteral("SELECT GRAFIKA FROM Historia WHERE KLUCZ = ?"), {kWpis}).toInt();
    };
    KvnInteractionScope scope;
    auto okno = Okno(0);
    okno->OnSetResult = [&historia](TKvnClientDataSet* d) {
        TfrmHistoriaTemplate::PrzypiszZalaczniki(historia, d);
    };
    okno->DodajZalacznik(QStringLiteral("P"), Pdf(QStringLiteral("c.pdf")), true);
    EXPECT_EQ(grafika(), okno->FKlucz);
    EXPECT_GT(grafika(), 0);
    scope.Script().AnswerNext(true);
    okno->actUsun->Execute();
    EXPECT_EQ(grafika(), 0);
}

} // namespace
