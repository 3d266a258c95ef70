#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/session/dmDataBase.h"
#include "platform/core/KvnError.h"
#include "platform/core/KvnFormat.h"
#include "platform/os/KvnClock.h"
#include "platform/os/KvnShell.h"
#include "platform/xml/XmlDocument.h"
#include "reports/documents/tests/RoboczeFixture.h"
#include "reports/export/RptZipWriter.h"
#include "reports/fAcrobat.h"
#include "testsupport/QtPrinters.h"
#include "ui/viewers/KvnPdfView.h"

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QScopeGuard>

namespace {

const QString kW = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString kText = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");

class ZegarStaly : public KvnClock {
public:
    QDateTime Now() const override { return QDateTime(QDate(2026, 3, 10), QTime(9, 5)); }
};

// The paragraphs' texts of a filled document (a Word field's instruction is not text).
QStringList Akapity(const QString& plik) {
    const bool docx = plik.endsWith(QStringLiteral(".docx"));
    const XmlNamespaces ns{{QStringLiteral("w"), kW}, {QStringLiteral("text"), kText}};
    const XmlDocument doc = XmlDocument::Parse(CzescPaczki(plik, docx ? "word/document.xml" : "content.xml"));
    QStringList akapity;
    for (const XmlNode& p : doc.XPathNodes(docx ? QStringLiteral("//w:p") : QStringLiteral("//text:p"), ns)) {
        if (!docx) {
            akapity << p.Text();
            continue;
        }
        QString tekst;
        for (const XmlNode& t : p.XPathNodes(QStringLiteral(".//w:t"), ns))
            tekst += t.Text();
        akapity << tekst;
    }
    return akapity;
}

void Paczka(const QString& plik, const char* czesc, const QByteArray& xml) {
    RptZipWriter zip(plik);
    zip.Add(QString::fromLatin1(czesc), xml);
    zip.Commit();
}

const QByteArray kDocx = QByteArrayLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
    "<w:p><w:bookmarkStart w:id=\"0\" w:name=\"p_nazw\"/>"
    "<w:r><w:fldChar w:fldCharType=\"begin\"><w:ffData><w:name w:val=\"p_nazw\"/><w:textInput/></w:ffData>"
    "</w:fldChar></w:r><w:r><w:instrText> FORMTEXT </w:instrText></w:r>"
    "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>_____</w:t></w:r><w:r><w:t>___</w:t></w:r>"
    "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r><w:bookmarkEnd w:id=\"0\"/></w:p>"
    "<w:p><w:bookmarkStart w:id=\"1\" w:name=\"DATA\"/><w:bookmarkEnd w:id=\"1\"/></w:p>"
    "<w:p><w:bookmarkStart w:id=\"2\" w:name=\"Q_X\"/><w:r><w:t>szablon</w:t></w:r><w:bookmarkEnd "
    "w:id=\"2\"/></w:p>"
    "<w:p><w:bookmarkStart w:id=\"3\" w:name=\"P_UWAGI\"/><w:r><w:t>stare</w:t></w:r></w:p>"
    "<w:p><w:r><w:t>uwagi</w:t></w:r><w:bookmarkEnd w:id=\"3\"/></w:p>"
    "</w:body></w:document>");

const QByteArray kOdt = QByteArrayLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:text>"
    "<text:p>Nazwisko: <text:bookmark text:name=\"P_NAZW\"/></text:p>"
    "<text:p><text:bookmark-start text:name=\"Q_X\"/>szablon<text:bookmark-end text:name=\"Q_X\"/></text:p>"
    "<text:p><text:bookmark-start text:name=\"p_uwagi\"/>stare <text:span>uwagi</text:span>"
    "<text:bookmark-end text:name=\"p_uwagi\"/></text:p>"
    "<text:p><text:bookmark text:name=\"CZAS\"/></text:p>"
    "</office:text></office:body></office:document-content>");

class DokumentySzablonTest : public RoboczeTest {
protected:
    void SetUp() override {
        RoboczeTest::SetUp();
        KvnClock::Install(std::make_unique<ZegarStaly>());
        pacjent = std::make_unique<TKvnClientDataSet>();
        pacjent->SetProvider(
            new TKvnDataSetProvider(TdmDataBase::GlobalRequired().NewQuery(false), pacjent.get()));
        pacjent->KvnTranslateMode = kvntrNone;
        // A memo of three lines, the second ended the Windows way.
        pacjent->QuickExecSQL(
            {QStringLiteral("SELECT 'Jan' AS IMIE, 'Kowalski' AS NAZWISKO, 'Firma' AS NAZWA, '00-950' AS "
                            "KOD_POCZTOWY, 'KP' AS KOD,"),
             QStringLiteral(
                 "CAST('pierwsza' || ASCII_CHAR(10) || 'druga' || ASCII_CHAR(13) || ASCII_CHAR(10) || "
                 "'trzecia' AS BLOB SUB_TYPE TEXT) AS UWAGI FROM RDB$DATABASE")},
            {});
        dane.SetKvnObject(QStringLiteral("PlikDoWorda_P"), pacjent.get());
    }
    void TearDown() override {
        KvnClock::Install(nullptr);
        RoboczeTest::TearDown();
    }

    QString Dzis() const {
        const QString format =
            SystemFormats().ReadAsString(QStringLiteral("Display"), QStringLiteral("DateFormat"));
        return KvnFormat::FormatDateTime(format.isEmpty() ? QStringLiteral("yyyy-mm-dd") : format,
                                         KvnClock::Instance().Now());
    }

    std::unique_ptr<TKvnClientDataSet> pacjent;
    TKvnOpenDataObject dane;
};

TEST_F(DokumentySzablonTest, AnItemNameChoosesADatasetFieldTheDateOrTheTime) {
    const struct {
        const char* nazwa;
        QString wartosc;
    } pozycje[] = {
        {"P_NAZW", QStringLiteral("Kowalski")},       // the first field beginning so
        {"p_imie", QStringLiteral("Jan")},            // the name is read in upper case
        {"P_KOD", QStringLiteral("KP")},              // the exact name before a longer one
        {"P_KOD_POCZTOWY", QStringLiteral("00-950")}, // split at the first underscore only
        {"P_UWAGI", QStringLiteral("pierwsza druga trzecia")},
        {"P_BRAK", QString()},
        {"Q_X", QString()}, // no dataset Q
        {"DATA", Dzis()},
        {"DATA_", Dzis()},
        {"Data1", Dzis()},
        {"CZAS", QStringLiteral("09:05")},
        {"_GoBack", QString()},
        {"INNE", QString()},
    };
    for (const auto& p : pozycje)
        EXPECT_EQ(TdmDokumenty::WartoscPozycji(dane, QString::fromLatin1(p.nazwa)), p.wartosc) << p.nazwa;
}

TEST_F(DokumentySzablonTest, WordFormFieldsAndBookmarksAndOpenDocumentBookmarksAreFilledInTheFile) {
    TdmDokumenty dm;
    const QString docx = folder.filePath(QStringLiteral("szablon.docx"));
    const QString odt = folder.filePath(QStringLiteral("szablon.odt"));
    Paczka(docx, "word/document.xml", kDocx);
    Paczka(odt, "content.xml", kOdt);
    EXPECT_EQ(KvnOffice::ItemNames(docx), QStringList({QStringLiteral("p_nazw"), QStringLiteral("DATA"),
                                                       QStringLiteral("Q_X"), QStringLiteral("P_UWAGI")}));
    EXPECT_EQ(KvnOffice::ItemNames(odt), QStringList({QStringLiteral("P_NAZW"), QStringLiteral("Q_X"),
                                                      QStringLiteral("p_uwagi"), QStringLiteral("CZAS")}));

    dm.DaneDlaWorda(dane, docx);
    dm.DaneDlaOO(dane, odt);

    EXPECT_EQ(Akapity(docx), QStringList({QStringLiteral("Kowalski"), Dzis(), QStringLiteral("szablon"),
                                          QStringLiteral("pierwsza druga trzecia"), QString()}));
    EXPECT_EQ(Akapity(odt), QStringList({QStringLiteral("Nazwisko: Kowalski"), QStringLiteral("szablon"),
                                         QStringLiteral("pierwsza druga trzecia"), QStringLiteral("09:05")}));
    // The form field is still a form field, its result the value.
    const XmlDocument doc = XmlDocument::Parse(CzescPaczki(docx, "word/document.xml"));
    EXPECT_EQ(doc.XPathNodes(QStringLiteral("//w:fldChar"), {{QStringLiteral("w"), kW}}).size(), 3u);
}

TEST_F(DokumentySzablonTest, ATemplateBecomesAStoredDocumentFilledOpenedAndWrittenBackOverItsCopy) {
    Db().Exec("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (74101, 'Kowalski', 'Jan')");
    ZastepcaBiura biuro;
    TdmDokumenty dm;
    dm.ProgramBiurowy = biuro.Program();
    Otworz(dm, 74101);
    const QString szablon = folder.filePath(QStringLiteral("Skierowanie.docx"));
    Paczka(szablon, "word/document.xml", kDocx);

    dm.DokumentZSzablonu(szablon, dane);
    KvnDataSet& d = *dm.Dokumenty_teczki();
    const int klucz = d.FieldByName(QStringLiteral("KLUCZ_DOKUMENTU")).AsInteger();
    ASSERT_GT(klucz, 0);
    EXPECT_EQ(d.FieldByName(QStringLiteral("ZAWARTOSC")).AsString(), QStringLiteral("W"));
    EXPECT_EQ(d.FieldByName(QStringLiteral("OPIS")).AsString(), QStringLiteral("Skierowanie"));
    const QString plik = dm.AdresBiezacegoDokumentu;
    EXPECT_TRUE(plik.endsWith(QStringLiteral(".docx")));
    EXPECT_EQ(dm.KluczBiezacegoDokumentu, klucz);
    EXPECT_TRUE(dm.PrawoZapisuBiezacegoDokumentu);
    // The stored copy is the template as it was; the working file is filled before it opens.
    EXPECT_EQ(Czesc1(dm, klucz), CzytajPlik(szablon));
    EXPECT_EQ(Akapity(plik).first(), QStringLiteral("Kowalski"));
    ASSERT_TRUE(Czekaj([&] { return biuro.Uruchomiony(); }));
    EXPECT_EQ(biuro.Uruchomienia().last().last(), plik);

    biuro.Zakoncz();
    ASSERT_TRUE(Czekaj([&] { return dm.AdresBiezacegoDokumentu.isEmpty(); }));
    const QString kopia = folder.filePath(QStringLiteral("wynik.docx"));
    dm.PobierzDaneDokumentu(klucz, 1, kopia);
    EXPECT_EQ(Akapity(kopia).first(), QStringLiteral("Kowalski"));
}

TEST_F(DokumentySzablonTest, AnRtfTemplateIsFilledThroughTheOfficeProgramAndStaysRtf) {
    if (!KvnOffice::Available(QStringLiteral("soffice")))
        GTEST_SKIP()
            << "Brak programu soffice (LibreOffice Writer): wypełnienie szablonu RTF nie zostało sprawdzone";
    TdmDokumenty dm;
    ASSERT_EQ(dm.ProgramBiurowy, QStringLiteral("soffice"));
    const QString rtf = folder.filePath(QStringLiteral("szablon.rtf"));
    ZapiszPlik(rtf, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\n"
                    "\\pard Nazwisko: {\\*\\bkmkstart P_NAZW}xxx{\\*\\bkmkend P_NAZW}\\par\n"
                    "\\pard Data: {\\*\\bkmkstart DATA}{\\*\\bkmkend DATA}\\par\n"
                    "\\pard Inne: {\\*\\bkmkstart Q_X}szablon{\\*\\bkmkend Q_X}\\par\n"
                    "\\pard Uwagi: {\\*\\bkmkstart P_UWAGI}{\\*\\bkmkend P_UWAGI}\\par\n}\n");

    dm.DaneDlaWorda(dane, rtf);

    EXPECT_TRUE(CzytajPlik(rtf).startsWith("{\\rtf"));
    const QString txt = folder.filePath(QStringLiteral("szablon.txt"));
    KvnOffice::Convert(dm.ProgramBiurowy, folder.filePath(QStringLiteral("profil")), rtf, txt);
    QString tekst = QString::fromUtf8(CzytajPlik(txt));
    tekst.remove(QChar(0xFEFF));
    EXPECT_EQ(
        tekst.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts),
        QStringList({QStringLiteral("Nazwisko: Kowalski"), QStringLiteral("Data: ") + Dzis(),
                     QStringLiteral("Inne: szablon"), QStringLiteral("Uwagi: pierwsza druga trzecia")}));
}

// The external viewer gets the file and keeps it; the module keeps no working copy.
TEST_F(DokumentySzablonTest, WithTheExternalViewerThePdfLeavesNoWorkingCopy) {
    program->Variables.WriteAsBoolean(QStringLiteral("Domyslne"), QStringLiteral("ZewnetrznyPDF"), true);
    QStringList otwarte;
    KvnShell::Install([&](const QString& path, const QString&) {
        otwarte << path;
        return true;
    });
    const auto powloka = qScopeGuard([] { KvnShell::Install({}); });
    TdmDokumenty dm;
    const QString pdf = folder.filePath(QStringLiteral("wynik.pdf"));
    ZapiszPlik(pdf, "%PDF-1.4");
    dm.OtworzAcrobat(pdf, 12);
    EXPECT_EQ(otwarte, QStringList{pdf});
    EXPECT_TRUE(dm.AdresBiezacegoDokumentu.isEmpty());
    EXPECT_EQ(dm.KluczBiezacegoDokumentu, 0);
    EXPECT_TRUE(QFileInfo::exists(pdf));
}

// Without a viewer of the caller's, the module shows the stored PDF in a window of its own, which
// closing the viewer takes away together with the working copy.
TEST_F(DokumentySzablonTest, WithoutACallersViewerThePdfOpensInTheModulesOwnWindow) {
    const QString pdf = folder.filePath(QStringLiteral("wydruk.pdf"));
    {
        QPdfWriter writer(pdf);
        QPainter painter(&writer);
        painter.drawText(100, 100, QStringLiteral("Wydruk"));
    }
    TdmDokumenty dm;
    dm.OtworzAcrobat(pdf, 12);
    TfrmAcrobat* okno = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* a = qobject_cast<TfrmAcrobat*>(w); a && a->isVisible())
            okno = a;
    }
    ASSERT_NE(okno, nullptr);
    EXPECT_EQ(okno->Document()->PageCount(), 1);
    EXPECT_EQ(dm.KluczBiezacegoDokumentu, -12);
    dm.ZamknijAcrobat();
    QApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* a = qobject_cast<TfrmAcrobat*>(w)) {
            EXPECT_FALSE(a->isVisible());
        }
    }
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

} // namespace
