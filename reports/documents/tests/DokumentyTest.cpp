#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnProgram.h"
#include "helpers/nfztests/oTestyNFZiPodpisu.h"
#include "platform/core/KvnError.h"
#include "platform/firebird/FbStatement.h"
#include "platform/os/KvnClock.h"
#include "registers/lookups/tXML.h"
#include "reports/documents/dDokumenty.h"
#include "reports/documents/dDokumentyUnit.h"
#include "reports/documents/tests/RoboczeFixture.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnListBox.h"
#include "ui/dialogs/KvnListDialog.h"
#include "ui/tests/DialogSteps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QVariant Wartosc(FbConnection& connection, const QString& sql, const QVariantList& params = {}) {
    FbStatement statement(connection, sql);
    for (qsizetype i = 0; i < params.size(); ++i)
        statement.SetParam(static_cast<int>(i), params.at(i));
    statement.Execute();
    const QVariant value = statement.Fetch() ? statement.Value(0) : QVariant();
    statement.Close();
    return value;
}

// A clock whose ticks run a second further at every reading: the bounded tries of a busy file end
// after a few pauses instead of five seconds.
class ZegarKrokowy : public KvnClock {
public:
    QDateTime Now() const override { return QDateTime(QDate(2026, 3, 10), QTime(9, 0)); }
    qint64 TickCount() const override { return m_tick += 1000; }

private:
    mutable qint64 m_tick = 0;
};

// A guard that refuses every change of the data it protects.
class StrazPodpisow : public TobjTestyNFZiPodpisu {
public:
    void AkcjaBeforeEdit(int, int, int, bool, bool, int, bool, bool, bool, const QString&) override {
        throw EKvnError(QStringLiteral("Dane zostały podpisane"));
    }
};

class DokumentyTest : public RoboczeTest {
protected:
    // A saved document of the patient with one stored part holding the bytes.
    int DokumentZPlikiem(TdmDokumenty& dm, int pacjent, const QByteArray& bytes) {
        Otworz(dm, pacjent);
        dm.UtworzDokumentMedyczny(QStringLiteral("Teczka"), false);
        const int dokument = dm.Dokumenty_teczki()->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
        const QString plik = folder.filePath(QStringLiteral("wynik.pdf"));
        ZapiszPlik(plik, bytes);
        const int dane = dm.UtworzDaneDokumentu(0, dokument, QStringLiteral("P"), plik, true, true, false);
        EXPECT_GT(dane, 0);
        KvnDataSet& d = *dm.Dokumenty_teczki();
        d.FieldByName(QStringLiteral("ZAWARTOSC")).SetAsString(QStringLiteral("P"));
        d.FieldByName(QStringLiteral("KLUCZ_DOKUMENTU")).SetAsInteger(dane);
        d.FieldByName(QStringLiteral("SKAD")).SetAsString(QStringLiteral("P"));
        dm.DokumentyZapisz();
        return dokument;
    }

    int Czesci(int dokument) {
        return Wartosc(documents->Connection(),
                       QStringLiteral("SELECT COUNT(*) FROM Dokumenty_teczki WHERE Oryginal = :o"),
                       {dokument})
            .toInt();
    }
    int Dokumenty(int dokument) {
        return Db().Count(QStringLiteral("SELECT COUNT(*) FROM Dokumenty_teczki WHERE Klucz = :k"),
                          {dokument});
    }
};

TEST_F(DokumentyTest, ContentKindsOfFileNamesAndWorkingFileNames) {
    const struct {
        const char* plik;
        const char* rodzaj;
    } nazwy[] = {{"skan.Jpeg", "G"},        {"list.docx", "W"},  {"notatka.txt", "B"}, {"wynik.PDF", "P"},
                 {"bez_rozszerzenia", "B"}, {"film.mpg", "M"},   {"strona.tiff", "6"}, {"obraz.gif", "0"},
                 {"arkusz.xlsx", "E"},      {"badanie.dcm", "D"}};
    for (const auto& n : nazwy)
        EXPECT_EQ(TdmDokumenty::ZawartoscPliku(QString::fromLatin1(n.plik)), QString::fromLatin1(n.rodzaj))
            << n.plik;

    const struct {
        const char* rodzaj;
        const char* koncowka;
    } robocze[] = {{"P", "_dokument.pdf"},
                   {"3", "_dokument.jpeg"},
                   {"W", "_dokument.doc"},
                   {"M", "_dokument.mpg"},
                   {"Q", "_dokument"}};
    for (const auto& r : robocze) {
        const QString plik = TdmDokumenty::NowyPlikRoboczy(QString::fromLatin1(r.rodzaj));
        EXPECT_TRUE(plik.endsWith(QString::fromLatin1(r.koncowka))) << plik.toStdString();
        EXPECT_EQ(QFileInfo(plik).absolutePath(), QFileInfo(KatalogPrzegladarki()).absoluteFilePath());
        EXPECT_TRUE(QFileInfo(plik).fileName().startsWith(QStringLiteral("SYSDBA_")));
    }
}

TEST_F(DokumentyTest, TheFirstDocumentMakesTheFolderAndTheSecondUsesIt) {
    Db().Exec("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (73001, 'Teczkowa', 'Ewa')");
    TdmDokumenty dm;
    Otworz(dm, 73001);
    EXPECT_TRUE(dm.Dokumenty_teczki()->Active());
    EXPECT_TRUE(dm.Dokumenty_teczki()->IsEmpty());
    dm.Klucz_obcy = 555;
    dm.UtworzDokumentMedyczny(QStringLiteral("Teczkowa Ewa"), false);
    KvnDataSet& d = *dm.Dokumenty_teczki();
    EXPECT_EQ(d.FieldByName(QStringLiteral("ZAWARTOSC")).AsString(), QStringLiteral("M"));
    EXPECT_EQ(d.FieldByName(QStringLiteral("RODZAJ")).AsString(), QStringLiteral("INN"));
    EXPECT_EQ(d.FieldByName(QStringLiteral("KLUCZ_OBCY")).AsInteger(), 555);
    dm.DokumentyZapisz();

    Otworz(dm, 73001);
    ASSERT_EQ(dm.Dokumenty_teczki()->RecordCount(), 1);
    dm.UtworzDokumentMedyczny(QStringLiteral("inny opis"), false);
    dm.DokumentyZapisz();

    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Teczki_dokumentow WHERE Dotyczy = 73001 AND TypDotyczy = 'C' "
                         "AND Typ = 'M'"),
              1);
    const int teczka = Db().Select("SELECT Klucz FROM Teczki_dokumentow WHERE Dotyczy = 73001").toInt();
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Dokumenty_teczki WHERE Teczka = :t", {teczka}), 2);
    EXPECT_EQ(Db().Select("SELECT Opis FROM Teczki_dokumentow WHERE Klucz = :t", {teczka}).toString(),
              QStringLiteral("Teczkowa Ewa"));
    EXPECT_EQ(dm.Teczki_dokumentow()->FieldByName(QStringLiteral("OpisDotyczy")).AsString().isEmpty(), false);
}

TEST_F(DokumentyTest, AThreePageScanGivesOneKeyWithPartsOneToThreeAndRemovesThePages) {
    Db().Exec("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (73002, 'Skanowany', 'Jan')");
    TdmDokumenty dm;
    Otworz(dm, 73002);
    QStringList strony;
    for (int i = 1; i <= 3; ++i) {
        const QString plik = folder.filePath(QStringLiteral("strona%1.png").arg(i));
        ZapiszPlik(plik, QByteArray(1000 * i, char('a' + i)));
        strony << plik;
        dm.WykazPlikow << QStringLiteral("Strona %1=%2").arg(i).arg(plik);
    }
    dm.ScanFormat = QStringLiteral("1");
    dm.UtworzDokumentMedyczny(QStringLiteral("Skanowany Jan"), false);
    KvnDataSet& d = *dm.Dokumenty_teczki();
    const int dokument = d.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    d.FieldByName(QStringLiteral("ZAWARTOSC")).SetAsString(dm.ScanFormat);
    d.FieldByName(QStringLiteral("OPIS")).SetAsString(QStringLiteral("Skan dokumentu"));
    const int klucz = dm.ZapiszWykazPlikow();
    d.FieldByName(QStringLiteral("KLUCZ_DOKUMENTU")).SetAsInteger(klucz);
    d.FieldByName(QStringLiteral("SKAD")).SetAsString(QStringLiteral("S"));
    dm.DokumentyZapisz();

    ASSERT_GT(klucz, 0);
    EXPECT_TRUE(dm.WykazPlikow.isEmpty());
    for (const QString& plik : strony)
        EXPECT_FALSE(QFileInfo::exists(plik)) << plik.toStdString();
    FbConnection& c = documents->Connection();
    EXPECT_EQ(Wartosc(c, "SELECT COUNT(*) FROM Dokumenty_teczki WHERE Oryginal = :o", {dokument}).toInt(), 3);
    EXPECT_EQ(Wartosc(c, "SELECT COUNT(DISTINCT Klucz) FROM Dokumenty_teczki WHERE Oryginal = :o", {dokument})
                  .toInt(),
              1);
    EXPECT_EQ(
        Wartosc(c, "SELECT LIST(Lp, ',') FROM (SELECT Lp FROM Dokumenty_teczki WHERE Klucz = :k ORDER BY Lp)",
                {klucz})
            .toString(),
        QStringLiteral("1,2,3"));
    EXPECT_EQ(Wartosc(c, "SELECT MIN(Zawartosc) FROM Dokumenty_teczki WHERE Klucz = :k", {klucz}).toString(),
              QStringLiteral("1"));
    EXPECT_EQ(
        Db().Select("SELECT Klucz_dokumentu FROM Dokumenty_teczki WHERE Klucz = :k", {dokument}).toInt(),
        klucz);

    // Page two comes back as it was.
    const QString kopia = folder.filePath(QStringLiteral("kopia.png"));
    dm.PobierzDaneDokumentu(klucz, 2, kopia);
    EXPECT_EQ(CzytajPlik(kopia), QByteArray(2000, 'c'));
    EXPECT_THROW(dm.PobierzDaneDokumentu(klucz, 4, kopia), EKvnError);
}

TEST_F(DokumentyTest, PartsGoOnlyWithADeletionTheMainDatabaseKept) {
    Db().Exec("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (73003, 'Usuwany', 'Adam')");
    TdmDokumenty dm;
    const int pierwszy = DokumentZPlikiem(dm, 73003, QByteArray("pierwszy"));
    const int drugi = DokumentZPlikiem(dm, 73003, QByteArray("drugi"));
    ASSERT_EQ(Czesci(pierwszy), 1);
    ASSERT_EQ(Czesci(drugi), 1);

    // Inside the caller's transaction that rolls back: document and parts stay.
    Otworz(dm, 73003);
    ASSERT_TRUE(dm.Dokumenty_teczki()->Locate(QStringLiteral("KLUCZ"), pierwszy));
    module->StartTransaction();
    dm.DokumentyUsun();
    EXPECT_EQ(Czesci(pierwszy), 1);
    module->RollbackTransaction();
    EXPECT_EQ(Dokumenty(pierwszy), 1);
    EXPECT_EQ(Czesci(pierwszy), 1);

    // Inside the caller's transaction that commits: the parts go when the caller says so.
    Otworz(dm, 73003);
    ASSERT_TRUE(dm.Dokumenty_teczki()->Locate(QStringLiteral("KLUCZ"), pierwszy));
    module->StartTransaction();
    dm.DokumentyUsun();
    module->CommitTransaction();
    EXPECT_EQ(Czesci(pierwszy), 1);
    dm.UsunCzesciUsunietychDokumentow();
    EXPECT_EQ(Dokumenty(pierwszy), 0);
    EXPECT_EQ(Czesci(pierwszy), 0);

    // In its own transaction: both at once.
    Otworz(dm, 73003);
    ASSERT_TRUE(dm.Dokumenty_teczki()->Locate(QStringLiteral("KLUCZ"), drugi));
    dm.DokumentyUsun();
    EXPECT_EQ(Dokumenty(drugi), 0);
    EXPECT_EQ(Czesci(drugi), 0);
}

TEST_F(DokumentyTest, AFailedDeletionOfPartsLeavesThemAndIsLogged) {
    Db().Exec("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (73004, 'Sierota', 'Olga')");
    TdmDokumenty dm;
    const int dokument = DokumentZPlikiem(dm, 73004, QByteArray("osierocony"));
    FbConnection& c = documents->Connection();
    c.ExecuteImmediate(QStringLiteral("CREATE EXCEPTION E_TEST_CZESCI 'Części nie wolno usuwać'"));
    c.ExecuteImmediate(QStringLiteral("CREATE TRIGGER TEST_CZESCI_BD FOR Dokumenty_teczki BEFORE DELETE AS "
                                      "BEGIN EXCEPTION E_TEST_CZESCI; END"));
    const auto sprzatanie = qScopeGuard([&c] {
        c.ExecuteImmediate(QStringLiteral("DROP TRIGGER TEST_CZESCI_BD"));
        c.ExecuteImmediate(QStringLiteral("DROP EXCEPTION E_TEST_CZESCI"));
    });
    program->LogClear();
    Otworz(dm, 73004);
    ASSERT_TRUE(dm.Dokumenty_teczki()->Locate(QStringLiteral("KLUCZ"), dokument));
    EXPECT_NO_THROW(dm.DokumentyUsun());
    EXPECT_EQ(Dokumenty(dokument), 0);
    EXPECT_EQ(Czesci(dokument), 1);
    ASSERT_EQ(program->LogLines().size(), 1);
    EXPECT_TRUE(program->LogLines().first().contains(QString::number(dokument)));
}

TEST_F(DokumentyTest, AFileAnotherProgramHoldsIsGivenUpWithItsNameAndNoPartStays) {
    Db().Exec("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (73005, 'Zajety', 'Piotr')");
    TdmDokumenty dm;
    Otworz(dm, 73005);
    dm.UtworzDokumentMedyczny(QStringLiteral("Zajety Piotr"), false);
    const int dokument = dm.Dokumenty_teczki()->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    dm.DokumentyZapisz();
    // A path that exists but cannot be read, as a file held open by an office program.
    const QString plik = folder.filePath(QStringLiteral("otwarty.odt"));
    ASSERT_TRUE(QDir().mkdir(plik));

    KvnClock::Install(std::make_unique<ZegarKrokowy>());
    const auto zegar = qScopeGuard([] { KvnClock::Install(nullptr); });
    try {
        dm.UtworzDaneDokumentu(0, dokument, QStringLiteral("O"), plik, true, true, true);
        FAIL() << "the busy file was accepted";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Plik jest używany przez inny program : ") + plik);
    }
    EXPECT_FALSE(dm.Dane_dokumentu()->State() == KvnDataSetState::Insert);
    EXPECT_EQ(Czesci(dokument), 0);
    EXPECT_EQ(dm.UtworzDaneDokumentu(0, dokument, QStringLiteral("O"),
                                     folder.filePath(QStringLiteral("brak.odt")), true, true, true),
              0);
}

TEST_F(DokumentyTest, DateConditionsTakeWholeDaysAndPortalDocumentsNameThePortal) {
    Db().Exec("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (73006, 'Datowany', 'Leon')");
    Db().Exec(
        "INSERT INTO Teczki_dokumentow (KLUCZ, DOTYCZY, TYPDOTYCZY, TYP) VALUES (73100, 73006, 'C', 'M')");
    const struct {
        int klucz;
        const char* data;
        int utworzyl;
    } wiersze[] = {{73101, "2025-04-01 23:59:59", 7},
                   {73102, "2025-04-02 00:00:00", -73006},
                   {73103, "2025-04-02 23:59:59", 7},
                   {73104, "2025-04-03 00:00:00", 7}};
    for (const auto& w : wiersze)
        Db().Exec("INSERT INTO Dokumenty_teczki (KLUCZ, TECZKA, DATA, ZAWARTOSC, SKAD, UTWORZYL) "
                  "VALUES (:k, 73100, :d, 'P', 'W', :u)",
                  {w.klucz,
                   QDateTime::fromString(QString::fromLatin1(w.data), QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                   w.utworzyl});
    TdmDokumenty dm;
    TKvnOpenDataObject o;
    o.FieldByName(QStringLiteral("pacjent"))->SetAsInteger(73006);
    o.FieldByName(QStringLiteral("WarunkiDokumentowPacjenta"))->SetAsInteger(2);
    o.FieldByName(QStringLiteral("DataOdDokumentowPacjenta"))
        ->SetAsDateTime(QDateTime(QDate(2025, 4, 2), QTime(15, 0)));
    o.FieldByName(QStringLiteral("DataDoDokumentowPacjenta"))
        ->SetAsDateTime(QDateTime(QDate(2025, 4, 2), QTime(8, 0)));
    dm.TypTeczek = QStringLiteral("M");
    dm.TeczkiOtworz(o);
    KvnDataSet& d = *dm.Dokumenty_teczki();
    QList<int> klucze;
    for (d.First(); !d.Eof(); d.Next())
        klucze << d.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    EXPECT_EQ(klucze, (QList<int>{73102, 73103}));
    // The last one is current.
    EXPECT_EQ(d.FieldByName(QStringLiteral("KLUCZ")).AsInteger(), 73103);
    d.First();
    EXPECT_EQ(d.FieldByName(QStringLiteral("OpisZakladu")).AsString(), kOpisPortaluPacjenta);
    EXPECT_EQ(d.FieldByName(QStringLiteral("OpisSkad")).AsString(), QStringLiteral("Wydruk"));
    EXPECT_EQ(d.FieldByName(QStringLiteral("OpisZawartosci")).AsString(), QStringLiteral("Pdf"));

    // A patient key of 0 opens no folder.
    o.FieldByName(QStringLiteral("pacjent"))->SetAsInteger(0);
    dm.TeczkiOtworz(o);
    EXPECT_FALSE(dm.Teczki_dokumentow()->Active());
    EXPECT_FALSE(d.Active());
}

TEST_F(DokumentyTest, TheGuardOfSignedDataStopsNewAndDeletedDocuments) {
    Db().Exec("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (73007, 'Podpisany', 'Karol')");
    TdmDokumenty dm;
    const int dokument = DokumentZPlikiem(dm, 73007, QByteArray("podpisany"));
    StrazPodpisow straz;
    dm.objDaneWizyty = &straz;
    Otworz(dm, 73007);
    EXPECT_THROW(dm.UtworzDokumentMedyczny(QStringLiteral("x"), false), EKvnError);
    Otworz(dm, 73007);
    ASSERT_TRUE(dm.Dokumenty_teczki()->Locate(QStringLiteral("KLUCZ"), dokument));
    EXPECT_THROW(dm.DokumentyUsun(), EKvnError);
    EXPECT_EQ(Dokumenty(dokument), 1);
    EXPECT_EQ(Czesci(dokument), 1);
    EXPECT_EQ(
        Db().Count("SELECT COUNT(*) FROM Dokumenty_teczki D JOIN Teczki_dokumentow T ON T.Klucz = D.Teczka "
                   "WHERE T.Dotyczy = 73007"),
        1);
}

TEST_F(DokumentyTest, TheChosenSubkindNamesTheKindOfAMedicalOrAMembershipDocument) {
    Db().Exec("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (73008, 'Rodzajowa', 'Zofia')");
    program->Params.WriteAsString(QStringLiteral("RodzajeDokumentowMedycznych"), QStringLiteral("LAB"),
                                  QStringLiteral("Wynik badania"));
    program->Params.WriteAsString(QStringLiteral("TypyDokumentowCzlonkowskich"), QStringLiteral("UCH"),
                                  QStringLiteral("Uchwała"));
    TdmDokumenty dm;
    Otworz(dm, 73008);
    KvnModalScope modal;
    modal.Next(Work<TdlgList>([](TdlgList& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Podaj rodzaj dokumentu"));
        d.Wykaz()->SetValue(QStringLiteral("LAB"));
        PressOK(d);
    }));
    dm.UtworzDokumentMedyczny(QStringLiteral("Rodzajowa Zofia"), true);
    dm.DokumentyZapisz();
    KvnDataSet& d = *dm.Dokumenty_teczki();
    EXPECT_EQ(d.FieldByName(QStringLiteral("PODRODZAJ")).AsString().trimmed(), QStringLiteral("LAB"));
    EXPECT_EQ(d.FieldByName(QStringLiteral("OpisRodzaju")).AsString(), QStringLiteral("Wynik badania"));

    // A cancelled choice gives no subkind.
    modal.Next(Work<TdlgList>([](TdlgList& d) { d.reject(); }));
    dm.UtworzDokumentMedyczny(QStringLiteral("Rodzajowa Zofia"), true);
    EXPECT_TRUE(d.FieldByName(QStringLiteral("PODRODZAJ")).AsString().trimmed().isEmpty());
    dm.DokumentyAnuluj();

    // A membership folder takes its kinds from its own section.
    Db().Exec(
        "INSERT INTO Teczki_dokumentow (KLUCZ, DOTYCZY, TYPDOTYCZY, TYP) VALUES (73200, 73008, 'C', 'S')");
    dm.TeczkiOtworz(QStringLiteral("S"), QStringLiteral("C"), 73008);
    dm.DokumentyOtworz(73200);
    modal.Next(Work<TdlgList>([](TdlgList& d) {
        d.Wykaz()->SetValue(QStringLiteral("UCH"));
        PressOK(d);
    }));
    dm.UtworzDokumentCzynszowy(true);
    dm.DokumentyZapisz();
    EXPECT_EQ(d.FieldByName(QStringLiteral("TECZKA")).AsInteger(), 73200);
    EXPECT_EQ(d.FieldByName(QStringLiteral("OpisRodzaju")).AsString(), QStringLiteral("Uchwała"));
    EXPECT_TRUE(modal.AllUsed());
}

} // namespace
