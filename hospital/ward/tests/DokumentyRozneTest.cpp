#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnInteraction.h"
#include "hospital/stay/tests/SzpitalTestBed.h"
#include "hospital/ward/dlgGrafika.h"
#include "hospital/ward/dlgSkanowanie.h"
#include "hospital/ward/fDokumentyRozne.h"
#include "platform/firebird/FbStatement.h"
#include "platform/scan/KvnSane.h"
#include "reports/documents/dDokumenty.h"
#include "reports/documents/tests/RoboczeFixture.h"
#include "reports/export/RptZipWriter.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnCheckBox.h"
#include "ui/controls/KvnDate.h"
#include "ui/controls/KvnRadioGroup.h"
#include "ui/forms/KvnModal.h"
#include "ui/tests/DialogSteps.h"

#include <QComboBox>
#include <QFileDialog>
#include <QListWidget>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace {

constexpr int kWizyta = 2701;
constexpr int kInnaWizyta = 2702;

// A file dialog step: the name filter of that index and the file, then OK (or Cancel without a
// file). Done runs just before the dialog answers.
KvnModal::Runner Plik(int filtr, const QString& plik, std::function<void()> done = {}) {
    return [filtr, plik, done](QWidget& window) {
        auto& dialog = dynamic_cast<QFileDialog&>(window);
        if (plik.isEmpty())
            return false;
        dialog.selectNameFilter(dialog.nameFilters().at(filtr));
        dialog.selectFile(plik);
        if (done)
            done();
        return true;
    };
}

// The documents window of a ward over a stay object, with a documents database and a scanning
// library that sees SANE's test scanners only.
class DokumentyRozneTest : public SzpitalTest {
protected:
    static void SetUpTestSuite() {
        SzpitalTest::SetUpTestSuite();
        documents = std::make_unique<FbTestDatabase>(QStringLiteral("documents"));
        database->SetSystemVariables(QStringLiteral("[Firma]\r\nBazaDokumentow=") + documents->Database() +
                                     QStringLiteral("\r\n"));
        sane = std::make_unique<QTemporaryDir>();
        Konfiguracja(QStringLiteral("test\n"));
        qputenv("SANE_CONFIG_DIR", sane->path().toLocal8Bit());
    }
    static void TearDownTestSuite() {
        documents.reset();
        sane.reset();
        SzpitalTest::TearDownTestSuite();
    }
    // The backends SANE may load.
    static void Konfiguracja(const QString& dll) {
        QFile f(sane->filePath(QStringLiteral("dll.conf")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(dll.toUtf8());
    }

    void SetUp() override {
        SzpitalTest::SetUp();
        ASSERT_TRUE(module->Dokumenty());
        program->UserId = QStringLiteral("SYSDBA");
        Db().Exec(QStringLiteral("DELETE FROM Dokumenty_teczki"));
        Db().Exec(QStringLiteral("DELETE FROM Teczki_dokumentow"));
        documents->Connection().ExecuteImmediate(QStringLiteral("DELETE FROM Dokumenty_teczki"));
        obj->SetZaklad(kOddzial);
        obj->SetPacjent(kPacjent);
        obj->dmPacjenci()->PacjenciOtworz(kPacjent);
        KvnSane::NazwaBiblioteki = QStringLiteral("libsane.so.1");
        Konfiguracja(QStringLiteral("test\n"));
        ASSERT_TRUE(folder.isValid());
    }

    void TearDown() override {
        delete okno.data();
        SzpitalTest::TearDown();
    }

    TfrmDokumentyRozne& Okno(const QString& rodzaj = QStringLiteral("O"), int wizyta = kWizyta) {
        OpenForm(okno, {.Args = {rodzaj, kOddzial, QStringLiteral("Oddział"), 0, wizyta, 0},
                        .ParamObject = obj.get(),
                        .ZakladOrg = kOddzial,
                        .NazwaZakladuOrg = QStringLiteral("Oddział")});
        okno->ActionList()->UpdateFormState(true, true);
        return *okno;
    }
    void Stany() { okno->ActionList()->UpdateFormState(true, true); }

    QString Pdf(const char* nazwa = "wynik.pdf") {
        const QString plik = folder.filePath(QString::fromLatin1(nazwa));
        ZapiszPlik(plik, QByteArrayLiteral("%PDF-1.4 test"));
        return plik;
    }
    // A PDF document made through the window's action.
    void NowyPdf(const QString& plik) {
        modal.Next(Plik(2, plik));
        Stany();
        okno->actPDF->trigger();
    }

    QVariant Dokumenty(const QString& sql, const QVariantList& params = {}) {
        FbStatement s(documents->Connection(), sql);
        for (qsizetype i = 0; i < params.size(); ++i)
            s.SetParam(int(i), params.at(i));
        s.Execute();
        const QVariant v = s.Fetch() ? s.Value(0) : QVariant();
        s.Close();
        return v;
    }
    // An OpenOffice template of one paragraph.
    QString SzablonOdt() {
        const QString szablon = folder.filePath(QStringLiteral("Wypis.odt"));
        RptZipWriter zip(szablon);
        zip.Add(
            QStringLiteral("content.xml"),
            QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
                              "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                              "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body>"
                              "<office:text><text:p>Wypis</text:p></office:text></office:body>"
                              "</office:document-content>"));
        zip.Commit();
        return szablon;
    }
    KvnDataSet& Lista() { return *okno->dmDokumenty()->Dokumenty_teczki(); }
    QString Pole(const char* nazwa) { return Lista().FieldByName(QString::fromLatin1(nazwa)).AsString(); }
    int Liczba(const char* nazwa) { return Lista().FieldByName(QString::fromLatin1(nazwa)).AsInteger(); }

    QPointer<TfrmDokumentyRozne> okno;
    QTemporaryDir folder;
    KvnClockScope zegar{Chwila(2026, 3, 20, 12)};
    KvnInteractionScope interakcja;
    KvnModalScope modal;
    static inline std::unique_ptr<FbTestDatabase> documents;
    static inline std::unique_ptr<QTemporaryDir> sane;
};

// --- The filter and new documents ------------------------------------------------------------------

TEST_F(DokumentyRozneTest, ANewDocumentSwitchesAPeriodFilterToTheCurrentVisitOfThisUnit) {
    const struct {
        int filtr;
        int potem;
        bool tylko;
    } przypadki[] = {{2, 0, true}, {1, 1, false}};
    int numer = 0;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.filtr);
        obj->FieldByName(QStringLiteral("WarunkiDokumentowPacjenta"))->SetAsInteger(p.filtr);
        obj->FieldByName(QStringLiteral("TylkoDokumentyBiezacegoZakladu"))->SetAsBoolean(false);
        // A period that holds no document of today.
        obj->FieldByName(QStringLiteral("DataOdDokumentowPacjenta"))->SetAsDateTime(Chwila(2025, 1, 1, 0));
        obj->FieldByName(QStringLiteral("DataDoDokumentowPacjenta"))->SetAsDateTime(Chwila(2025, 1, 2, 0));
        Okno();
        const QString plik = Pdf(QByteArray("dokument" + QByteArray::number(++numer) + ".pdf").constData());
        NowyPdf(plik);
        EXPECT_TRUE(interakcja.Script().Messages().isEmpty())
            << interakcja.Script().Messages().join(u'\n').toStdString();
        EXPECT_EQ(okno->rgDokumenty->ItemIndex(), p.potem);
        EXPECT_EQ(obj->FieldByName(QStringLiteral("WarunkiDokumentowPacjenta"))->AsInteger(), p.potem);
        EXPECT_EQ(okno->cbTylkoZakladu->isChecked(), p.tylko);
        // The new document is the list's current row, stored with its file.
        ASSERT_FALSE(Lista().IsEmpty());
        EXPECT_EQ(Pole("OPIS"), QFileInfo(plik).fileName());
        EXPECT_EQ(Pole("ZAWARTOSC"), QStringLiteral("P"));
        EXPECT_EQ(Pole("SKAD"), QStringLiteral("P"));
        EXPECT_EQ(Liczba("KLUCZ_OBCY"), kWizyta);
        EXPECT_EQ(Liczba("ZAKLAD"), kOddzial);
        const int dane = Liczba("KLUCZ_DOKUMENTU");
        EXPECT_EQ(
            Dokumenty(QStringLiteral("SELECT OPIS FROM Dokumenty_teczki WHERE Klucz = ? AND Lp = 1"), {dane})
                .toString(),
            plik);
        delete okno.data();
    }
    // Both documents in the one folder of the patient.
    EXPECT_EQ(
        Db().Count(QStringLiteral("SELECT COUNT(*) FROM Teczki_dokumentow WHERE Dotyczy = :p"), {kPacjent}),
        1);
    EXPECT_TRUE(modal.AllUsed());
}

TEST_F(DokumentyRozneTest, WhatAnotherVisitAndACancelledVisitAllow) {
    // A document of another visit, made there.
    Okno(QStringLiteral("O"), kInnaWizyta);
    NowyPdf(Pdf("inna.pdf"));
    delete okno.data();
    // And one of this visit.
    obj->FieldByName(QStringLiteral("WarunkiDokumentowPacjenta"))->SetAsInteger(1);
    Okno();
    NowyPdf(Pdf("ta.pdf"));
    ASSERT_EQ(Lista().RecordCount(), 2);
    const struct {
        const char* nazwa;
        bool anulowana;
        bool biezacy;
        bool usun;
        bool edycja;
        bool nowy;
    } przypadki[] = {
        {"another visit's document", false, false, false, false, true},
        {"this visit's document", false, true, true, true, true},
        {"this visit's document on a cancelled visit", true, true, false, false, false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        obj->WizytaAnulowana = p.anulowana;
        ASSERT_TRUE(Lista().Locate(QStringLiteral("KLUCZ_OBCY"), p.biezacy ? kWizyta : kInnaWizyta));
        Stany();
        EXPECT_TRUE(okno->actOtworz->isEnabled());
        EXPECT_EQ(okno->actUsun->isEnabled(), p.usun);
        EXPECT_EQ(okno->actCanEdit->isEnabled(), p.edycja);
        for (QAction* a :
             {static_cast<QAction*>(okno->actPDF), static_cast<QAction*>(okno->actWordNowy),
              static_cast<QAction*>(okno->actSkanowanie), static_cast<QAction*>(okno->actWordZeWzoru)})
            EXPECT_EQ(a->isEnabled(), p.nowy) << a->text().toStdString();
    }
}

// A description changed is saved or given up; a delete asks first and takes the document with
// its stored file.
TEST_F(DokumentyRozneTest, ADocumentsChangeIsSavedOrCancelledAndItsDeleteAsksFirst) {
    Okno();
    NowyPdf(Pdf());
    ASSERT_EQ(Lista().RecordCount(), 1);
    const int klucz = Liczba("KLUCZ");
    const auto opis = [this, klucz] {
        return Db()
            .Select(QStringLiteral("SELECT OPIS FROM Dokumenty_teczki WHERE KLUCZ = :k"), {klucz})
            .toString();
    };
    Stany();
    EXPECT_FALSE(okno->actZapisz->isEnabled());
    EXPECT_FALSE(okno->actAnuluj->isEnabled());
    EXPECT_TRUE(okno->actUsun->isEnabled());
    for (const bool zapis : {false, true}) {
        SCOPED_TRACE(zapis ? "saved" : "cancelled");
        Lista().Edit();
        Lista().FieldByName(QStringLiteral("OPIS")).SetAsString(QStringLiteral("Wynik badania"));
        Stany();
        EXPECT_TRUE(okno->actZapisz->isEnabled());
        EXPECT_TRUE(okno->actAnuluj->isEnabled());
        EXPECT_FALSE(okno->actUsun->isEnabled());
        if (zapis)
            okno->actZapisz->Execute();
        else
            okno->actAnuluj->Execute();
        EXPECT_EQ(Lista().State(), KvnDataSetState::Browse);
        EXPECT_EQ(Pole("OPIS"), zapis ? QStringLiteral("Wynik badania") : QStringLiteral("wynik.pdf"));
        EXPECT_EQ(opis(), Pole("OPIS"));
        // A cancel in the window leaves it open.
        EXPECT_EQ(okno->ModalResult(), mrNone);
    }

    ASSERT_GT(Dokumenty(QStringLiteral("SELECT COUNT(*) FROM Dokumenty_teczki")).toInt(), 0);
    Stany();
    interakcja.Script().AnswerNext(false);
    EXPECT_THROW(okno->actUsun->Execute(), EKvnAbort);
    EXPECT_EQ(Lista().RecordCount(), 1);
    interakcja.Script().AnswerNext(true);
    okno->actUsun->Execute();
    EXPECT_EQ(interakcja.Script().Questions(), QStringList(2, QStringLiteral("Czy usunąć dokument ?")));
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Dokumenty_teczki WHERE KLUCZ = :k"), {klucz}),
              0);
    EXPECT_EQ(Dokumenty(QStringLiteral("SELECT COUNT(*) FROM Dokumenty_teczki")).toInt(), 0);
}

TEST_F(DokumentyRozneTest, AFileThatIsNoPdfOrVanishesMakesNoDocument) {
    obj->FieldByName(QStringLiteral("WarunkiDokumentowPacjenta"))->SetAsInteger(1);
    Okno();
    const QString doc = folder.filePath(QStringLiteral("list.doc"));
    ZapiszPlik(doc, QByteArrayLiteral("doc"));
    const QString znika = Pdf("znika.pdf");
    const struct {
        const char* nazwa;
        KvnModal::Runner krok;
        QString komunikat;
    } przypadki[] = {
        {"Word entry chosen", Plik(1, doc), QStringLiteral("Nie wybrano dokumentu w standardzie PDF")},
        {"the file goes before it is stored", Plik(2, znika, [&] { QFile::remove(znika); }),
         QStringLiteral("Nie można odczytać pliku : ") + znika},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        interakcja.Script().Clear();
        modal.Next(p.krok);
        Stany();
        okno->actPDF->trigger();
        EXPECT_EQ(interakcja.Script().Messages(), QStringList{p.komunikat});
        EXPECT_TRUE(!Lista().Active() || Lista().IsEmpty());
        EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Dokumenty_teczki")), 0);
        EXPECT_EQ(Dokumenty(QStringLiteral("SELECT COUNT(*) FROM Dokumenty_teczki")).toInt(), 0);
    }
    // A cancelled file dialog does nothing at all.
    interakcja.Script().Clear();
    modal.Next(Plik(2, QString()));
    Stany();
    okno->actPDF->trigger();
    EXPECT_TRUE(interakcja.Script().Messages().isEmpty());
    EXPECT_TRUE(modal.AllUsed());
}

TEST_F(DokumentyRozneTest, AnEmptyOfficeDocumentHasNoDataUntilItIsStoredBack) {
    ZastepcaBiura biuro;
    obj->FieldByName(QStringLiteral("WarunkiDokumentowPacjenta"))->SetAsInteger(1);
    Okno();
    okno->dmDokumenty()->ProgramBiurowy = biuro.Program();
    Stany();
    okno->actWordNowy->trigger();
    EXPECT_TRUE(interakcja.Script().Messages().isEmpty())
        << interakcja.Script().Messages().join(u'\n').toStdString();
    ASSERT_TRUE(Czekaj([&] { return biuro.Uruchomiony(); }));
    ASSERT_FALSE(Lista().IsEmpty());
    EXPECT_EQ(Pole("ZAWARTOSC"), QStringLiteral("W"));
    EXPECT_EQ(Pole("OPIS"), QStringLiteral("Dokument Worda"));
    EXPECT_EQ(Liczba("KLUCZ_DOKUMENTU"), 0);
    const qsizetype uruchomienia = biuro.Uruchomienia().size();
    Stany();
    okno->actOtworz->trigger();
    EXPECT_EQ(biuro.Uruchomienia().size(), uruchomienia) << "nothing opens for a document never stored";
    biuro.Zakoncz();
    ASSERT_TRUE(Czekaj([&] { return !biuro.Uruchomiony(); }));
}

// The office program is never stopped: the window closing while a new document is still open
// there tells the user and leaves the program running.
class OknoZamknieteTest : public DokumentyRozneTest {
protected:
    // Opens a new Word document in the stand-in and closes the window; the document row's key.
    int ZamknijPrzyOtwartym(ZastepcaBiura& biuro) {
        obj->FieldByName(QStringLiteral("WarunkiDokumentowPacjenta"))->SetAsInteger(1);
        Okno();
        okno->dmDokumenty()->ProgramBiurowy = biuro.Program();
        Stany();
        okno->actWordNowy->trigger();
        EXPECT_TRUE(Czekaj([&] { return biuro.Uruchomiony(); }));
        const int dokument = Liczba("KLUCZ");
        dm = okno->dmDokumenty();
        okno->close();
        delete okno.data();
        EXPECT_EQ(interakcja.Script().Messages(),
                  QStringList{
                      QStringLiteral("Dokument jest nadal otwarty w edytorze: zapisz go i zamknij edytor")});
        EXPECT_TRUE(biuro.Dziala());
        EXPECT_FALSE(dm.isNull()) << "the module watches on";
        return dokument;
    }
    // Part 1 of the document row's stored data; empty when it has none.
    QByteArray Zapisane(int dokument) {
        const int dane =
            Db().Select(QStringLiteral("SELECT KLUCZ_DOKUMENTU FROM Dokumenty_teczki WHERE KLUCZ = %1")
                            .arg(dokument))
                .toInt();
        if (dane <= 0)
            return {};
        return Dokumenty(QStringLiteral("SELECT DANE FROM Dokumenty_teczki WHERE KLUCZ = ? AND LP = 1"),
                         {dane})
            .toByteArray();
    }
    QPointer<TdmDokumenty> dm;
};

TEST_F(OknoZamknieteTest, WhatTheOfficeProgramSavesOnClosingLaterIsStored) {
    ZastepcaBiura biuro;
    biuro.ZmianaPrzyZamknieciu("zapisane przy zamknieciu edytora");
    const int dokument = ZamknijPrzyOtwartym(biuro);

    biuro.Zakoncz();
    ASSERT_TRUE(Czekaj([&] { return dm.isNull(); }));
    EXPECT_EQ(Zapisane(dokument), QByteArray("zapisane przy zamknieciu edytora"));
}

TEST_F(OknoZamknieteTest, AProgramEndingFirstStoresWhatTheOfficeProgramSavedSoFar) {
    ZastepcaBiura biuro;
    biuro.Zmiana("zapisane w edytorze");
    const int dokument = ZamknijPrzyOtwartym(biuro);

    delete dm.data();
    EXPECT_EQ(Zapisane(dokument), QByteArray("zapisane w edytorze"));
    EXPECT_TRUE(biuro.Dziala()) << "the office program goes on";
    biuro.Zakoncz();
    ASSERT_TRUE(Czekaj([&] { return !biuro.Dziala(); }));
}

TEST_F(DokumentyRozneTest, TheOtherTemplateTypeBecomesTheUsersPreset) {
    Db().Exec(
        QStringLiteral("UPDATE OR INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, NAZWA, GRUPA, PLEC, PRAWA) "
                       "VALUES (7, 'Nowak', 'Anna', 'NOWAK', 'A', 'K', '[INNE]\nA=1\n') MATCHING (KLUCZ)"));
    ZastepcaBiura biuro;
    obj->FieldByName(QStringLiteral("WarunkiDokumentowPacjenta"))->SetAsInteger(1);
    Okno();
    EXPECT_EQ(okno->OstatniTypSzablonu(), 1);
    okno->dmDokumenty()->ProgramBiurowy = biuro.Program();
    const QString szablon = SzablonOdt();
    QString preset;
    modal.Next([&](QWidget& window) {
        auto& dialog = dynamic_cast<QFileDialog&>(window);
        preset = dialog.selectedNameFilter();
        return Plik(1, szablon)(window);
    });
    Stany();
    okno->actWordZeWzoru->trigger();
    EXPECT_TRUE(interakcja.Script().Messages().isEmpty())
        << interakcja.Script().Messages().join(u'\n').toStdString();
    EXPECT_TRUE(preset.startsWith(QStringLiteral("Word"))) << preset.toStdString();
    EXPECT_EQ(Pole("ZAWARTOSC"), QStringLiteral("O"));
    EXPECT_GT(Liczba("KLUCZ_DOKUMENTU"), 0);
    EXPECT_EQ(okno->OstatniTypSzablonu(), 2);
    const QString prawa = Db().Select(QStringLiteral("SELECT PRAWA FROM Osoby WHERE KLUCZ = 7")).toString();
    EXPECT_TRUE(prawa.contains(QStringLiteral("[DOKUMENTYROZNE]"))) << prawa.toStdString();
    EXPECT_TRUE(prawa.contains(QStringLiteral("A=1"))) << "the rest of the rights text stays";
    ASSERT_TRUE(Czekaj([&] { return biuro.Uruchomiony(); }));
    biuro.Zakoncz();
    ASSERT_TRUE(Czekaj([&] { return !biuro.Uruchomiony(); }));
    delete okno.data();

    // The next window of the same user offers the OpenOffice templates first.
    Okno();
    modal.Next([&](QWidget& window) {
        preset = dynamic_cast<QFileDialog&>(window).selectedNameFilter();
        return false;
    });
    Stany();
    okno->actWordZeWzoru->trigger();
    EXPECT_TRUE(preset.startsWith(QStringLiteral("OpenOffice"))) << preset.toStdString();
    EXPECT_TRUE(modal.AllUsed());
}

// A preset the database refuses is told, and the document is made all the same.
TEST_F(DokumentyRozneTest, ARefusedPresetIsToldAndTheDocumentIsMadeAllTheSame) {
    Db().Exec(QStringLiteral("UPDATE OR INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, NAZWA, GRUPA, PLEC, PRAWA) "
                             "VALUES (7, 'Nowak', 'Anna', 'NOWAK', 'A', 'K', '') MATCHING (KLUCZ)"));
    Db().Exec(QStringLiteral(
        "CREATE TRIGGER TEST_ODMOWA_PRAW FOR Osoby BEFORE UPDATE AS BEGIN "
        "IF (NEW.PRAWA IS DISTINCT FROM OLD.PRAWA) THEN EXCEPTION E_OSOBY_CUDZE_USTAWIENIE; END"));
    const auto usun = qScopeGuard([&] { Db().Exec(QStringLiteral("DROP TRIGGER TEST_ODMOWA_PRAW")); });
    ZastepcaBiura biuro;
    obj->FieldByName(QStringLiteral("WarunkiDokumentowPacjenta"))->SetAsInteger(1);
    Okno();
    okno->dmDokumenty()->ProgramBiurowy = biuro.Program();
    modal.Next(Plik(1, SzablonOdt()));
    Stany();
    okno->actWordZeWzoru->trigger();
    const QStringList komunikaty = interakcja.Script().Messages();
    ASSERT_EQ(komunikaty.size(), 1) << komunikaty.join(u'\n').toStdString();
    EXPECT_TRUE(komunikaty[0].startsWith(QStringLiteral("Nie zapamiętano wybranego rodzaju szablonu : ")));
    EXPECT_TRUE(komunikaty[0].contains(QStringLiteral("Można zmienić tylko własne ustawienia")));
    EXPECT_EQ(Pole("ZAWARTOSC"), QStringLiteral("O"));
    EXPECT_GT(Liczba("KLUCZ_DOKUMENTU"), 0);
    ASSERT_TRUE(Czekaj([&] { return biuro.Uruchomiony(); }));
    biuro.Zakoncz();
    ASSERT_TRUE(Czekaj([&] { return !biuro.Uruchomiony(); }));
}

// --- Unit kinds and the kept filter --------------------------------------------------------------------

TEST_F(DokumentyRozneTest, TheFourthKindAlwaysKeepsToItsUnit) {
    obj->FieldByName(QStringLiteral("WarunkiDokumentowPacjenta"))->SetAsInteger(1);
    obj->FieldByName(QStringLiteral("TylkoDokumentyBiezacegoZakladu"))->SetAsBoolean(false);
    const struct {
        const char* rodzaj;
        bool widoczny;
        bool zaznaczony;
        const char* podpis;
    } przypadki[] = {{"R", false, true, nullptr},
                     {"O", true, false, "Tylko z bieżącego oddziału"},
                     {"G", true, false, "Tylko z bieżącego gabinetu"}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.rodzaj);
        obj->FieldByName(QStringLiteral("TylkoDokumentyBiezacegoZakladu"))->SetAsBoolean(false);
        Okno(QString::fromLatin1(p.rodzaj));
        okno->show();
        EXPECT_EQ(okno->cbTylkoZakladu->isVisible(), p.widoczny);
        EXPECT_EQ(okno->cbTylkoZakladu->isChecked(), p.zaznaczony);
        if (p.podpis) {
            EXPECT_EQ(okno->cbTylkoZakladu->text(), QString::fromUtf8(p.podpis));
        }
        delete okno.data();
    }
}

TEST_F(DokumentyRozneTest, TheFilterOutlivesTheWindow) {
    obj->FieldByName(QStringLiteral("WarunkiDokumentowPacjenta"))->SetAsInteger(2);
    Okno();
    okno->eDataOd->setDate(QDate(2026, 1, 5));
    okno->eDataDo->setDate(QDate(2026, 2, 7));
    okno->cbTylkoZakladu->setChecked(true);
    delete okno.data();
    EXPECT_EQ(obj->FieldByName(QStringLiteral("WarunkiDokumentowPacjenta"))->AsInteger(), 2);
    EXPECT_TRUE(obj->FieldByName(QStringLiteral("TylkoDokumentyBiezacegoZakladu"))->AsBoolean());
    EXPECT_EQ(obj->GetKvnObject<TdmDokumenty>(QStringLiteral("dmDokumenty")), nullptr);
    Okno();
    EXPECT_EQ(obj->GetKvnObject<TdmDokumenty>(QStringLiteral("dmDokumenty")), okno->dmDokumenty());
    EXPECT_EQ(okno->rgDokumenty->ItemIndex(), 2);
    EXPECT_EQ(okno->eDataOd->date(), QDate(2026, 1, 5));
    EXPECT_EQ(okno->eDataDo->date(), QDate(2026, 2, 7));
    EXPECT_TRUE(okno->cbTylkoZakladu->isChecked());
}

// --- Scanning --------------------------------------------------------------------------------------------

// A scanning dialog step: the pages in the format of that index, then OK or Cancel. The page
// files the dialog made come back in strony.
KvnModal::Runner Skany(int stron, int format, bool ok, QStringList& strony) {
    return Work<TdlgSkanowanie>([stron, format, ok, &strony](TdlgSkanowanie& d) {
        d.cbFormat->setCurrentIndex(format);
        for (int i = 0; i < stron; ++i) {
            Press(d, d.acnSkanuj);
            ASSERT_TRUE(Czekaj([&] { return !d.Skanowanie(); }));
        }
        strony = d.Strony();
        d.ActionList()->UpdateFormState(true, true);
        if (ok) {
            ASSERT_TRUE(d.acnOK()->isEnabled());
            PressOK(d);
        } else {
            Press(d, d.acnCancel());
        }
    });
}

TEST_F(DokumentyRozneTest, ThreeScannedPagesBecomeOneStoredDocumentInScanningOrder) {
    obj->FieldByName(QStringLiteral("WarunkiDokumentowPacjenta"))->SetAsInteger(1);
    Okno();
    QStringList strony;
    QList<QByteArray> bajty;
    modal.Next(Work<TdlgSkanowanie>([&](TdlgSkanowanie& d) {
        ASSERT_EQ(d.Sources->count(), 2);
        EXPECT_TRUE(d.Sources->item(0)->text().startsWith(QStringLiteral("0=")));
        for (int i = 0; i < 3; ++i) {
            Press(d, d.acnSkanuj);
            ASSERT_TRUE(Czekaj([&] { return !d.Skanowanie(); }));
        }
        strony = d.Strony();
        for (const QString& s : strony)
            bajty << CzytajPlik(s.mid(s.indexOf(u'=') + 1));
        PressOK(d);
    }));
    Stany();
    okno->actSkanowanie->trigger();
    EXPECT_TRUE(interakcja.Script().Messages().isEmpty())
        << interakcja.Script().Messages().join(u'\n').toStdString();
    ASSERT_EQ(strony.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(strony.at(i).startsWith(QString::number(i + 1) + u'='));
        EXPECT_FALSE(QFileInfo::exists(strony.at(i).mid(2))) << "the page file is gone once stored";
    }
    EXPECT_EQ(Pole("OPIS"), QStringLiteral("Skan dokumentu"));
    EXPECT_EQ(Pole("SKAD"), QStringLiteral("S"));
    EXPECT_EQ(Pole("ZAWARTOSC"), QStringLiteral("B"));
    const int klucz = Liczba("KLUCZ_DOKUMENTU");
    for (int lp = 1; lp <= 3; ++lp) {
        FbStatement s(
            documents->Connection(),
            QStringLiteral("SELECT Dane, Zawartosc FROM Dokumenty_teczki WHERE Klucz = ? AND Lp = ?"));
        s.SetParam(0, klucz);
        s.SetParam(1, lp);
        s.Execute();
        ASSERT_TRUE(s.Fetch()) << lp;
        EXPECT_EQ(s.Value(0).toByteArray(), bajty.at(lp - 1));
        EXPECT_EQ(s.Value(1).toString().trimmed(), QStringLiteral("B"));
        s.Close();
    }
    EXPECT_EQ(
        Dokumenty(QStringLiteral("SELECT COUNT(*) FROM Dokumenty_teczki WHERE Klucz = ?"), {klucz}).toInt(),
        3);

    // Opening shows the first page in the picture preview.
    bool pokazano = false;
    modal.Next(Work<TdlgGrafika>([&](TdlgGrafika& d) {
        pokazano = !d.Picture().isNull();
        PressOK(d);
    }));
    Stany();
    okno->actOtworz->trigger();
    EXPECT_TRUE(pokazano);
    EXPECT_EQ(okno->dmDokumenty()->Dane_dokumentu()->FieldByName(QStringLiteral("LP")).AsInteger(), 1);
    EXPECT_TRUE(modal.AllUsed());
}

TEST_F(DokumentyRozneTest, APngPageAndACancelledScan) {
    obj->FieldByName(QStringLiteral("WarunkiDokumentowPacjenta"))->SetAsInteger(1);
    Okno();
    QStringList strony;
    modal.Next(Skany(1, 2, true, strony));
    Stany();
    okno->actSkanowanie->trigger();
    ASSERT_EQ(strony.size(), 1);
    EXPECT_TRUE(strony.first().endsWith(QStringLiteral(".png")));
    EXPECT_EQ(Pole("ZAWARTOSC"), QStringLiteral("1"));
    EXPECT_EQ(Dokumenty(QStringLiteral("SELECT Zawartosc FROM Dokumenty_teczki WHERE Klucz = ?"),
                        {Liczba("KLUCZ_DOKUMENTU")})
                  .toString()
                  .trimmed(),
              QStringLiteral("1"));

    // Cancelled after two pages: the page files go, nothing is stored.
    const int przed = Lista().RecordCount();
    modal.Next(Skany(2, 0, false, strony));
    Stany();
    okno->actSkanowanie->trigger();
    ASSERT_EQ(strony.size(), 2);
    for (const QString& s : strony)
        EXPECT_FALSE(QFileInfo::exists(s.mid(s.indexOf(u'=') + 1)));
    EXPECT_EQ(Lista().RecordCount(), przed);
    EXPECT_EQ(Dokumenty(QStringLiteral("SELECT COUNT(*) FROM Dokumenty_teczki")).toInt(), 1);
    EXPECT_TRUE(interakcja.Script().Messages().isEmpty());
}

TEST_F(DokumentyRozneTest, NoScannerAndNoScanningLibrary) {
    Okno();
    // No backend: the caption says so and "Skanuj" stays off.
    Konfiguracja(QString());
    bool skanuj = true;
    QString tytul;
    modal.Next(Work<TdlgSkanowanie>([&](TdlgSkanowanie& d) {
        skanuj = d.acnSkanuj->isEnabled();
        tytul = d.windowTitle();
        Press(d, d.acnCancel());
    }));
    Stany();
    okno->actSkanowanie->trigger();
    EXPECT_FALSE(skanuj);
    EXPECT_EQ(tytul, QStringLiteral("Skanowanie dokumentów ---> brak danych o urządzeniach skanujących !!!"));

    // A library that is not there: the message, no dialog.
    KvnSane::NazwaBiblioteki = QStringLiteral("libsane-brak.so.1");
    Stany();
    okno->actSkanowanie->trigger();
    EXPECT_EQ(interakcja.Script().Messages(),
              QStringList{QStringLiteral("Błąd ładowania biblioteki obsługi skanowania")});
    EXPECT_TRUE(modal.AllUsed());
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Dokumenty_teczki")), 0);
}

} // namespace
