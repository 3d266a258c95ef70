#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"
#include "registers/lookups/tXML.h"
#include "reports/documents/tests/RoboczeFixture.h"

namespace {

class DokumentyRoboczeTest : public RoboczeTest {};

TEST_F(DokumentyRoboczeTest, TheEndOfTheOfficeProcessWritesTheEditBackAndRemovesTheWorkingFile) {
    Db().Exec("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (74001, 'Roboczy', 'Adam')");
    ZastepcaBiura biuro;
    TdmDokumenty dm;
    dm.ProgramBiurowy = biuro.Program();
    Otworz(dm, 74001);
    const int dane = Zapisany(dm, "W", "stara tresc");
    biuro.Zmiana("nowa tresc");

    ASSERT_TRUE(dm.OtworzBiezacyDokument(true));
    const QString plik = dm.AdresBiezacegoDokumentu;
    EXPECT_EQ(QFileInfo(plik).path(), KatalogPrzegladarki());
    EXPECT_EQ(dm.KluczBiezacegoDokumentu, dane);
    EXPECT_TRUE(dm.WordActive);
    ASSERT_TRUE(Czekaj([&] { return biuro.Uruchomiony(); }));
    EXPECT_EQ(biuro.Tryb(), QStringLiteral("644"));
    const QList<QStringList> runs = biuro.Uruchomienia();
    ASSERT_EQ(runs.size(), 1);
    EXPECT_TRUE(runs[0].first().startsWith(QStringLiteral("-env:UserInstallation=file://")))
        << runs[0].first().toStdString();
    EXPECT_EQ(runs[0].last(), plik);
    // Still open: the edit stays in the office program.
    EXPECT_THROW(dm.ZapiszIUsunRoboczyDokument(), EKvnAbort);
    EXPECT_EQ(Czesc1(dm, dane), QByteArray("stara tresc"));

    biuro.Zakoncz();
    ASSERT_TRUE(Czekaj([&] { return dm.AdresBiezacegoDokumentu.isEmpty(); }));
    EXPECT_FALSE(dm.WordActive);
    EXPECT_EQ(dm.KluczBiezacegoDokumentu, 0);
    EXPECT_FALSE(QFileInfo::exists(plik));
    EXPECT_EQ(Czesc1(dm, dane), QByteArray("nowa tresc"));
}

TEST_F(DokumentyRoboczeTest, WithoutTheWriteRightTheCopyOpensReadOnlyAndNothingIsWritten) {
    Db().Exec("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (74002, 'Czytelny', 'Ewa')");
    ZastepcaBiura biuro;
    TdmDokumenty dm;
    dm.ProgramBiurowy = biuro.Program();
    Otworz(dm, 74002);
    const int dane = Zapisany(dm, "O", "tylko do odczytu");
    biuro.Zmiana("zmieniona");

    ASSERT_TRUE(dm.OtworzBiezacyDokument(false));
    const QString plik = dm.AdresBiezacegoDokumentu;
    EXPECT_TRUE(dm.OOActive);
    EXPECT_FALSE(dm.PrawoZapisuBiezacegoDokumentu);
    ASSERT_TRUE(Czekaj([&] { return biuro.Uruchomiony(); }));
    EXPECT_EQ(biuro.Tryb(), QStringLiteral("444"));
    EXPECT_EQ(CzytajPlik(plik), QByteArray("tylko do odczytu"));

    biuro.Zakoncz();
    // The documents window closes: the copy goes, the stored part stays as it was.
    ASSERT_TRUE(Czekaj([&] {
        try {
            dm.ZamknijDokumentyBiurowe();
        } catch (const EKvnAbort&) {
            return false;
        }
        return true;
    }));
    EXPECT_TRUE(dm.AdresBiezacegoDokumentu.isEmpty());
    EXPECT_FALSE(dm.OOActive);
    EXPECT_FALSE(QFileInfo::exists(plik));
    EXPECT_EQ(Czesc1(dm, dane), QByteArray("tylko do odczytu"));
}

TEST_F(DokumentyRoboczeTest, ANewWordDocumentIsAConversionAndItsFirstWriteBackMakesTheDataRow) {
    Db().Exec("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (74003, 'Nowy', 'Jan')");
    ZastepcaBiura biuro;
    TdmDokumenty dm;
    dm.ProgramBiurowy = biuro.Program();
    Otworz(dm, 74003);
    biuro.Zmiana("pierwsza wersja");

    dm.NowyDokumentBiurowy(QStringLiteral("W"));
    const QString plik = dm.AdresBiezacegoDokumentu;
    KvnDataSet& d = *dm.Dokumenty_teczki();
    const int dokument = d.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    EXPECT_TRUE(plik.endsWith(QStringLiteral(".doc")));
    EXPECT_EQ(dm.KluczBiezacegoDokumentu, -1);
    EXPECT_TRUE(dm.TworzenieDokumentu);
    EXPECT_EQ(dm.TworzenieOryginal, dokument);
    EXPECT_FALSE(dm.OtwieranieDokumentu);
    EXPECT_EQ(d.FieldByName(QStringLiteral("ZAWARTOSC")).AsString(), QStringLiteral("W"));
    EXPECT_EQ(d.FieldByName(QStringLiteral("OPIS")).AsString(), QStringLiteral("Dokument Worda"));
    EXPECT_EQ(d.FieldByName(QStringLiteral("SKAD")).AsString(), QStringLiteral("P"));
    EXPECT_TRUE(d.FieldByName(QStringLiteral("KLUCZ_DOKUMENTU")).IsNull());
    EXPECT_EQ(
        Db().Count(QStringLiteral("SELECT COUNT(*) FROM Dokumenty_teczki WHERE Klucz = :k"), {dokument}), 1);

    // First the headless conversion of an empty text document into the Word format, then the
    // document in its window.
    ASSERT_TRUE(Czekaj([&] { return biuro.Uruchomiony(); }));
    const QList<QStringList> runs = biuro.Uruchomienia();
    ASSERT_EQ(runs.size(), 2);
    EXPECT_TRUE(runs[0].contains(QStringLiteral("--headless")));
    const qsizetype format = runs[0].indexOf(QStringLiteral("--convert-to"));
    ASSERT_GE(format, 0);
    EXPECT_EQ(runs[0].value(format + 1), QStringLiteral("doc"));
    EXPECT_TRUE(runs[0].last().endsWith(QStringLiteral(".odt")));
    EXPECT_EQ(runs[1].last(), plik);

    biuro.Zakoncz();
    ASSERT_TRUE(Czekaj([&] { return dm.AdresBiezacegoDokumentu.isEmpty(); }));
    EXPECT_FALSE(dm.TworzenieDokumentu);
    EXPECT_FALSE(QFileInfo::exists(plik));
    const int dane = d.FieldByName(QStringLiteral("KLUCZ_DOKUMENTU")).AsInteger();
    ASSERT_GT(dane, 0);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Dokumenty_teczki WHERE Klucz = :k AND "
                                        "Klucz_dokumentu = :d"),
                         {dokument, dane}),
              1);
    EXPECT_EQ(Czesc1(dm, dane), QByteArray("pierwsza wersja"));
    dm.OtworzDaneDokumentu(dane, true);
    EXPECT_EQ(dm.Dane_dokumentu()->RecordCount(), 1);
    EXPECT_EQ(dm.Dane_dokumentu()->FieldByName(QStringLiteral("ORYGINAL")).AsInteger(), dokument);
    EXPECT_EQ(dm.Dane_dokumentu()->FieldByName(QStringLiteral("ZAWARTOSC")).AsString(), QStringLiteral("W"));
}

// While the office program holds the working file (its process runs, or its lock file lies
// beside the file) the current document cannot be left; once it lets go, the move writes the
// copy back.
TEST_F(DokumentyRoboczeTest, MovingToAnotherDocumentWhileTheFileIsHeldIsRefused) {
    Db().Exec("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (74004, 'Trzymany', 'Olaf')");
    ZastepcaBiura biuro;
    TdmDokumenty dm;
    dm.ProgramBiurowy = biuro.Program();
    Otworz(dm, 74004);
    Zapisany(dm, "W", "inny dokument");
    biuro.Zmiana("zapisane w biurze");
    dm.NowyDokumentBiurowy(QStringLiteral("W"));
    KvnDataSet& d = *dm.Dokumenty_teczki();
    const int dokument = d.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    const QString plik = dm.AdresBiezacegoDokumentu;
    ASSERT_TRUE(Czekaj([&] { return biuro.Uruchomiony(); }));

    // The process runs: the new document's data are made, but the file stays and so does the row.
    EXPECT_THROW(d.First(), EKvnAbort);
    EXPECT_EQ(d.FieldByName(QStringLiteral("KLUCZ")).AsInteger(), dokument);
    const int dane = d.FieldByName(QStringLiteral("KLUCZ_DOKUMENTU")).AsInteger();
    ASSERT_GT(dane, 0);
    EXPECT_EQ(dm.KluczBiezacegoDokumentu, dane);
    EXPECT_TRUE(QFileInfo::exists(plik));

    // The process ends but the lock file stays (the document is open in another office window).
    ZapiszPlik(KvnOffice::LockFileName(plik), "lock");
    biuro.Zakoncz();
    ASSERT_TRUE(Czekaj([&] { return !dm.WordActive; }));
    EXPECT_EQ(dm.AdresBiezacegoDokumentu, plik);
    EXPECT_THROW(d.First(), EKvnAbort);
    EXPECT_EQ(d.FieldByName(QStringLiteral("KLUCZ")).AsInteger(), dokument);
    EXPECT_EQ(dm.AdresBiezacegoDokumentu, plik);

    // Let go: the move writes the last saved state over part 1 and removes the copy.
    ZapiszPlik(plik, "ostatnia wersja");
    ASSERT_TRUE(QFile::remove(KvnOffice::LockFileName(plik)));
    EXPECT_NO_THROW(d.First());
    EXPECT_NE(d.FieldByName(QStringLiteral("KLUCZ")).AsInteger(), dokument);
    EXPECT_TRUE(dm.AdresBiezacegoDokumentu.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(plik));
    EXPECT_EQ(Czesc1(dm, dane), QByteArray("ostatnia wersja"));
    dm.OtworzDaneDokumentu(dane, true);
    EXPECT_EQ(dm.Dane_dokumentu()->RecordCount(), 1);
}

TEST_F(DokumentyRoboczeTest, AMissingOfficeProgramIsNamedByTheKindOfDocument) {
    TdmDokumenty dm;
    dm.ProgramBiurowy = folder.filePath(QStringLiteral("brak-programu"));
    const QString plik = folder.filePath(QStringLiteral("a.doc"));
    const struct {
        std::function<void()> krok;
        const char* komunikat;
    } przypadki[] = {
        {[&] { dm.OtworzWorda(plik, false, 5, true); }, "Nie znaleziono Worda na tym komputerze"},
        {[&] { dm.NowyDokumentWorda(plik, false); }, "Nie znaleziono Worda na tym komputerze"},
        {[&] { dm.OtworzExcela(plik, false, 5, true); }, "Nie znaleziono Excela na tym komputerze"},
        {[&] { dm.OtworzOO(plik, false, 5, true); },
         "Nie znaleziono instalacji OpenOffice na tym komputerze"},
        {[&] { dm.NowyDokumentOO(plik); }, "Nie znaleziono instalacji OpenOffice na tym komputerze"},
    };
    for (const auto& p : przypadki) {
        try {
            p.krok();
            ADD_FAILURE() << p.komunikat;
        } catch (const EKvnError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(p.komunikat));
        }
        EXPECT_TRUE(dm.AdresBiezacegoDokumentu.isEmpty());
    }
}

TEST_F(DokumentyRoboczeTest, APictureSetIsDeletedUnlessTheCallerHandlesItAndAnAddressKeepsItsLetterCase) {
    TdmDokumenty dm;
    const QString a = folder.filePath(QStringLiteral("Strona1.JPG"));
    const QString b = folder.filePath(QStringLiteral("Strona2.JPG"));
    ZapiszPlik(a, "1");
    ZapiszPlik(b, "2");
    dm.AdresBiezacegoDokumentu = a + u'|' + b;
    dm.KluczBiezacegoDokumentu = 9;
    dm.ObslugaGrafiki = true;
    dm.ZapiszIUsunRoboczyDokument();
    EXPECT_TRUE(QFileInfo::exists(a) && QFileInfo::exists(b));
    dm.ObslugaGrafiki = false;
    dm.ZapiszIUsunRoboczyDokument();
    EXPECT_FALSE(QFileInfo::exists(a) || QFileInfo::exists(b));
    EXPECT_TRUE(dm.AdresBiezacegoDokumentu.isEmpty());
    EXPECT_EQ(dm.KluczBiezacegoDokumentu, 0);

    EXPECT_EQ(TdmDokumenty::AdresOpenOffice(a).toString(), QStringLiteral("file://") + a);
}

TEST_F(DokumentyRoboczeTest, AnOpeningWhileTheCopyIsHeldFailsWithItsMessageAndKeepsTheCopy) {
    Db().Exec("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (74005, 'Zajety', 'Lech')");
    ZastepcaBiura biuro;
    TdmDokumenty dm;
    dm.ProgramBiurowy = biuro.Program();
    Otworz(dm, 74005);
    const int dane = Zapisany(dm, "R", "{\\rtf1 tekst}");
    ASSERT_TRUE(dm.OtworzBiezacyDokument(true));
    const QString plik = dm.AdresBiezacegoDokumentu;
    EXPECT_TRUE(plik.endsWith(QStringLiteral(".rtf")));
    ASSERT_TRUE(Czekaj([&] { return biuro.Uruchomiony(); }));

    const QString inny = folder.filePath(QStringLiteral("inny.doc"));
    ZapiszPlik(inny, "inny");
    try {
        dm.OtworzWorda(inny, false, dane + 1000, true);
        FAIL() << "opened while the copy is held";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie można utworzyć dokumentu"));
    }
    EXPECT_EQ(dm.AdresBiezacegoDokumentu, plik);
    EXPECT_EQ(dm.KluczBiezacegoDokumentu, dane);
    EXPECT_EQ(biuro.Uruchomienia().size(), 1);

    biuro.Zakoncz();
    ASSERT_TRUE(Czekaj([&] { return dm.AdresBiezacegoDokumentu.isEmpty(); }));
}

TEST_F(DokumentyRoboczeTest, AQuitNewDocumentIsOnlyConvertedAndAClosedSpreadsheetWaitsForTheWriteBack) {
    Db().Exec("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (74006, 'Arkusz', 'Iga')");
    ZastepcaBiura biuro;
    TdmDokumenty dm;
    dm.ProgramBiurowy = biuro.Program();
    const QString nowy = TdmDokumenty::NowyPlikRoboczy(QStringLiteral("W"));
    dm.NowyDokumentWorda(nowy, true);
    EXPECT_TRUE(QFileInfo::exists(nowy));
    EXPECT_EQ(biuro.Uruchomienia().size(), 1);
    EXPECT_TRUE(biuro.Uruchomienia().first().contains(QStringLiteral("--headless")));
    EXPECT_FALSE(dm.WordActive);
    EXPECT_EQ(dm.KluczBiezacegoDokumentu, -1);
    EXPECT_TRUE(dm.PrawoZapisuBiezacegoDokumentu);
    // Not stored yet and no creation pending: the next write-back only removes it.
    dm.ZapiszIUsunRoboczyDokument();
    EXPECT_FALSE(QFileInfo::exists(nowy));
    EXPECT_TRUE(dm.AdresBiezacegoDokumentu.isEmpty());

    Otworz(dm, 74006);
    const int dane = Zapisany(dm, "E", "arkusz");
    biuro.Zmiana("arkusz zmieniony");
    ASSERT_TRUE(dm.OtworzBiezacyDokument(true));
    EXPECT_TRUE(dm.ExcelActive);
    const QString plik = dm.AdresBiezacegoDokumentu;
    EXPECT_TRUE(plik.endsWith(QStringLiteral(".xls")));
    ASSERT_TRUE(Czekaj([&] { return biuro.Uruchomiony(); }));
    biuro.Zakoncz();
    ASSERT_TRUE(Czekaj([&] { return !dm.ExcelActive; }));
    EXPECT_EQ(dm.AdresBiezacegoDokumentu, plik);
    EXPECT_EQ(Czesc1(dm, dane), QByteArray("arkusz"));
    ASSERT_TRUE(Czekaj([&] {
        try {
            dm.ZamknijExcela();
        } catch (const EKvnAbort&) {
            return false;
        }
        return true;
    }));
    EXPECT_TRUE(dm.AdresBiezacegoDokumentu.isEmpty());
    EXPECT_EQ(Czesc1(dm, dane), QByteArray("arkusz zmieniony"));
}

} // namespace
