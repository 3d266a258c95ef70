#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnParamList.h"
#include "framework/text/KvnFuncPolish.h"
#include "helpers/files/PlikLubArchiwum.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "stores/dProduktyMagazynu.h"
#include "stores/tests/MagazynTestSupport.h"
#include "testsupport/QtPrinters.h"
#include "testsupport/db/SessionTestBed.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <zip.h>

namespace {

// The NFZ dictionary: units "mg" and "ml" active, "g" withdrawn; groups 10 and 11 active (units
// mg and ml), 12 withdrawn.
QByteArray Slownik(const char* rodzaj = "K", const char* kod = "GRS") {
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<komunikat typ="CZS" kod_slow="%2" rodz_dystr="%1" wersja="1.0" rok="2026" data_gen="2026-03-01">
  <slow_jedn_miar>
    <jedn_miary kod="1" nazwa="mg" status="a"/>
    <jedn_miary kod="2" nazwa="ml" status="A"/>
    <jedn_miary kod="3" nazwa="g" status="W"/>
  </slow_jedn_miar>
  <poz_slow kod="10" nazwa="Cisplatinum" jednostka="1" status="A"><taryfa liczba-jedn="1"/></poz_slow>
  <poz_slow kod="11" nazwa="Żółć doustna" jednostka="2" status="A"/>
  <poz_slow kod="12" nazwa="Wycofana" jednostka="1" status="W"/>
</komunikat>
)")
        .arg(QString::fromLatin1(rodzaj), QString::fromLatin1(kod))
        .toUtf8();
}

QByteArray Pozycja(int kod, const char* ean, int grupa, const char* status, const char* sztuki,
                   const QString& taryfy = {}) {
    return QStringLiteral(
               R"(  <pozycja kod="%1" ean="%2" symbol="7" nazwa="Lek %1" grupa-substancji-kod="%3" postac="inj."
    dawka="50 mg/ml" opak="1 fiol." podm-odp="Wytwórca" ilosc-subst="500,0" lb-sztuk="%5" status="%4">%6</pozycja>
)")
        .arg(kod)
        .arg(QString::fromLatin1(ean))
        .arg(grupa)
        .arg(QString::fromLatin1(status), QString::fromLatin1(sztuki), taryfy)
        .toUtf8();
}

QString Taryfa(const char* od, const char* do_, const char* taryfa) {
    return QStringLiteral(
               R"(<grupa kod-katalogu="5.08.09"><okres data-od="%1" data-do="%2" lb-roz-jednostek="2.5" taryfa-bazowa="%3"/></grupa>)")
        .arg(QString::fromLatin1(od), QString::fromLatin1(do_), QString::fromLatin1(taryfa));
}

// Today is 2026-03-10: 90 days back is 2025-12-10.
QByteArray Lista(const char* typ = "PRH") {
    QByteArray text =
        QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<komunikat typ=\"") + typ +
        QByteArrayLiteral("\" wersja=\"1.0\" oddz-nfz=\"07\">\n<slow_nadrz kod_slownika=\"GRS\"/>\n");
    // Two packs of the new group 10 (the first with its tariffs), a pack without EAN, the marked
    // products' pack withdrawn, an unmarked product's pack, a pack of no pieces, a withdrawn pack
    // of a product with tariffs.
    text += Pozycja(101, "5909990000101", 10, "A", "10",
                    Taryfa("2025-01-01", "2025-12-09", "11") + Taryfa("2025-01-01", "2025-12-10", "12") +
                        Taryfa("2026-01-01", "", "0") + Taryfa("2026-01-01", "", "13.5"));
    text += Pozycja(102, "5909990000102", 10, "A", "5");
    text += Pozycja(103, "", 11, "a", "2");
    text += Pozycja(104, "", 11, "A", "2");
    text += Pozycja(105, "5909990000105", 11, "A", "2");
    text += Pozycja(106, "5909990000106", 99, "A", "0");
    text += Pozycja(107, "5909990000107", 10, "W", "1", Taryfa("2026-01-01", "", "9"));
    text += "</komunikat>\n";
    return text;
}

void Zapisz(const QString& plik, const QByteArray& tekst) {
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(tekst);
}

// An archive of the named members, written through libzip itself.
void Spakuj(const QString& archiwum, const std::vector<std::pair<const char*, QByteArray>>& czlonki) {
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(archiwum).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    for (const auto& [nazwa, tekst] : czlonki) {
        zip_source_t* s = zip_source_buffer(z, tekst.constData(), zip_uint64_t(tekst.size()), 0);
        ASSERT_GE(zip_file_add(z, nazwa, s, ZIP_FL_OVERWRITE), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

class ChemioterapiaTest : public SysdbaSessionTest {
protected:
    ChemioterapiaTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        clock = std::make_unique<KvnClockScope>(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        ASSERT_TRUE(folder.isValid());
        Db().Exec(QStringLiteral("DELETE FROM Taryfy_produktow"));
        Db().Exec(QStringLiteral("DELETE FROM Produkty WHERE KLUCZ >= 8800 OR KOD_NFZ IS NOT NULL"));
        Db().Exec(QStringLiteral("DELETE FROM Indeks WHERE KLUCZ >= 8800 OR GRUPA = 'CHM'"));
        Db().Exec(QStringLiteral("UPDATE Systemu_dane SET WYKAZYDANYCH = :w"),
                  {QStringLiteral("[JednostkiMiaryLekow]\r\nmg=miligram\r\n[Inne]\r\nX=Y\r\n")});
        Db().Exec(QStringLiteral("INSERT INTO Indeks (KLUCZ, TYP, GRUPA, NAZWA, JM) VALUES (8800, 'L', 'T', "
                                 "'Istniejący', 'mg')"));
        // Two marked products of code 104, one unmarked of 105, one of 107 with a tariff.
        const char* produkty[] = {"8801, '104', 'T', '11'", "8802, '104', 'T', '11'",
                                  "8803, '105', NULL, NULL", "8804, '107', 'T', '10'"};
        for (const char* p : produkty)
            Db().Exec(QStringLiteral("INSERT INTO Produkty (KLUCZ, KOD_NFZ, CHEMIOTERAPIA, GR_SUBST_LECZ, "
                                     "NAZWA_HANDLOWA, MATERIAL) VALUES (%1, 'Stary', 8800)")
                          .arg(QString::fromLatin1(p)));
        Db().Exec(QStringLiteral("INSERT INTO Taryfy_produktow (PRODUKT, KOD_KATALOGU, TARYFA_BAZOWA) "
                                 "VALUES (8804, 'X', 1)"));
        slownik = folder.filePath(QStringLiteral("slownik.xml"));
        lista = folder.filePath(QStringLiteral("leki.prh"));
        Zapisz(slownik, Slownik());
        Zapisz(lista, Lista());
    }
    void TearDown() override {
        clock.reset();
        SysdbaSessionTest::TearDown();
    }

    QString Importuj(const QString& s, const QString& l) {
        return Blad([&] {
            TdmProduktyMagazynu dm;
            dm.SetTypMaterialu(QStringLiteral("L"));
            WTransakcji(&dm, [&] { dm.OdczytChemioterapii(s, l); });
        });
    }

    QString Produkty() {
        FbStatement st(
            Db().Connection(),
            QStringLiteral("SELECT P.KOD_NFZ, COALESCE(P.CHEMIOTERAPIA, '-'), COALESCE(P.KOD_KRESKOWY, ''), "
                           "COALESCE(P.GR_SUBST_LECZ, ''), P.DAWKA, I.NAZWA_MNAR, I.JM "
                           "FROM Produkty P JOIN Indeks I ON I.KLUCZ = P.MATERIAL "
                           "ORDER BY P.KOD_NFZ, P.KLUCZ"));
        st.Execute();
        QStringList rows;
        while (st.Fetch()) {
            QStringList row;
            for (int i = 0; i < 7; ++i)
                row << st.Value(i).toString().trimmed();
            rows << row.join(u'|');
        }
        return rows.join(u'\n');
    }

    TKvnParamList Wykazy() {
        return TKvnParamList(TranslatePolish(
            Db().Select(QStringLiteral("SELECT WYKAZYDANYCH FROM Systemu_dane")).toString(), false));
    }

    QTemporaryDir folder;
    QString slownik, lista;
    std::unique_ptr<KvnClockScope> clock;
};

// A wrong file is refused with its path before anything is written.
TEST_F(ChemioterapiaTest, AWrongFileIsRefusedWithItsPathBeforeAnythingIsWritten) {
    const QString inny = folder.filePath(QStringLiteral("inny.xml"));
    const struct {
        QByteArray slownik, lista;
        QString blad;
    } przypadki[] = {
        {Slownik("P"), Lista(),
         QStringLiteral("To jest wersja przyrostowa słownika, potrzebna jest pełna - ") + inny},
        {Slownik("K", "XYZ"), Lista(),
         QStringLiteral("To nie jest plik słownikowy dla leków chemioterapii - ") + inny},
        {Slownik(), Lista("CZS"), QStringLiteral("To nie jest plik z lekami chemioterapii - ") + inny},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.blad.toStdString());
        const bool zlySlownik = p.blad.contains(u"słownik");
        Zapisz(inny, zlySlownik ? p.slownik : p.lista);
        EXPECT_EQ(Importuj(zlySlownik ? inny : slownik, zlySlownik ? lista : inny), p.blad);
        EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Produkty")), 4);
        EXPECT_EQ(Wykazy().SectionText(QStringLiteral("GrupyLeku")), QString());
    }
    // A document declaring an entity is not parsed at all.
    Zapisz(inny, QByteArrayLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE komunikat [<!ENTITY x \"PRH\">]>\n"
                                   "<komunikat typ=\"&x;\"/>\n"));
    EXPECT_FALSE(Importuj(slownik, inny).isEmpty());
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Produkty")), 4);
}

// The whole import: products marked, unmarked and made (one index entry per new group), doses,
// tariffs within 90 days, and the dictionaries; a second import changes nothing.
TEST_F(ChemioterapiaTest, TheListBringsTheCatalogueInLineAndASecondImportChangesNothing) {
    ASSERT_EQ(Importuj(slownik, lista), QString());
    // code | mark | EAN | group | dose | index entry's international name | unit (the products there
    // before keep their entry)
    const QString oczekiwane = QStringLiteral("101|T|5909990000101|10|50|Cisplatinum|mg\n"
                                              "102|T|5909990000102|10|100|Cisplatinum|mg\n"
                                              "103|-||11|250|Żółć doustna|ml\n"
                                              "104|-||11|0||mg\n"
                                              "104|-||11|0||mg\n"
                                              "105|T|5909990000105|11|0||mg\n"
                                              "106|T|5909990000106|99|0||\n"
                                              "107|-||10|0||mg");
    EXPECT_EQ(Produkty(), oczekiwane);
    // 101 and 102 share one new entry of group CHM.
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Indeks WHERE GRUPA = 'CHM'")), 3);
    EXPECT_EQ(Db().Count(QStringLiteral(
                  "SELECT COUNT(DISTINCT MATERIAL) FROM Produkty WHERE KOD_NFZ IN ('101', '102')")),
              1);
    EXPECT_EQ(
        Db().Select(QStringLiteral(
                        "SELECT CAST(ILOSC_W_OPAK AS NUMERIC(9,2)) || '|' || CAST(ILOSC_DAWEK AS "
                        "NUMERIC(9,2)) || '|' || JM_EWID || '|' || "
                        "JM_OPAK || '|' || OPIS || '|' || PRODUCENT FROM Produkty WHERE KOD_NFZ = '101'"))
            .toString(),
        QStringLiteral("10.00|1.00|---|OPK|inj., dawka 50 mg/ml, opak 1 fiol.|Wytwórca"));
    // The tariff ended 91 days ago and the one of base 0 are left out; the withdrawn pack's go.
    EXPECT_EQ(
        Db().Select(QStringLiteral("SELECT LIST(CAST(T.TARYFA_BAZOWA AS NUMERIC(9,2)) || '/' || "
                                   "COALESCE(CAST(T.DATA_DO AS DATE), '-') || '/' || "
                                   "CAST(T.LB_ROZ_JEDNOSTEK AS NUMERIC(9,2)) || '/' || T.KOD_KATALOGU || '/' "
                                   "|| T.KOD_KRESKOWY, ' ') "
                                   "FROM (SELECT * FROM Taryfy_produktow ORDER BY TARYFA_BAZOWA) T"))
            .toString(),
        QStringLiteral("12.00/2025-12-10/2.50/5.08.09/5909990000101 13.50/-/2.50/5.08.09/5909990000101"));

    TKvnParamList wykazy = Wykazy();
    EXPECT_EQ(wykazy.SectionText(QStringLiteral("JednostkiMiaryLekow")),
              QStringLiteral("mg=miligram\r\nml=ml\r\n---=brak\r\n"));
    EXPECT_EQ(wykazy.SectionText(QStringLiteral("GrupyLeku")), QStringLiteral("CHM=Chemioterapia\r\n"));
    EXPECT_EQ(wykazy.ReadAsString(QStringLiteral("Inne"), QStringLiteral("X")), QStringLiteral("Y"));
    // The program reads the lines at once.
    EXPECT_EQ(program->Params.ReadAsString(QStringLiteral("GrupyLeku"), QStringLiteral("CHM")),
              QStringLiteral("Chemioterapia"));

    const QString tekst = Db().Select(QStringLiteral("SELECT WYKAZYDANYCH FROM Systemu_dane")).toString();
    ASSERT_EQ(Importuj(slownik, lista), QString());
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT WYKAZYDANYCH FROM Systemu_dane")).toString(), tekst);
    EXPECT_EQ(Produkty(), oczekiwane);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Indeks WHERE GRUPA = 'CHM'")), 3);
}

// The zipped list reads like the XML, with nothing written beside the archive (a file of the
// member's name there stays as it was); an archive of two files is refused.
TEST_F(ChemioterapiaTest, AZippedListReadsLikeTheXmlAndLeavesNothingBesideIt) {
    const QString archiwum = folder.filePath(QStringLiteral("leki.zip"));
    Spakuj(archiwum, {{"leki.xml", Lista()}});
    Zapisz(folder.filePath(QStringLiteral("leki.xml")), QByteArrayLiteral("nie ruszać"));
    const QStringList przed = QDir(folder.path()).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(Importuj(slownik, archiwum), QString());
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Produkty")), 8);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files, QDir::Name), przed);
    QFile zostawiony(folder.filePath(QStringLiteral("leki.xml")));
    ASSERT_TRUE(zostawiony.open(QIODevice::ReadOnly));
    EXPECT_EQ(zostawiony.readAll(), QByteArrayLiteral("nie ruszać"));

    Spakuj(archiwum, {{"a.xml", Lista()}, {"b.xml", Lista()}});
    EXPECT_EQ(Blad([&] { OdczytajPlikLubArchiwum(archiwum, true, true); }),
              QStringLiteral("Brak lub więcej niż 1 plików w archiwum"));
}

// The loader keeps every letter: UTF-8 as it is with the flag, Windows-1250 decoded without it;
// a missing file reads empty.
TEST_F(ChemioterapiaTest, TheLoaderKeepsPolishLetters) {
    const QString tekst = QStringLiteral("Zażółć gęślą jaźń µg");
    const QString utf8 = folder.filePath(QStringLiteral("u.txt"));
    const QString ansi = folder.filePath(QStringLiteral("a.txt"));
    Zapisz(utf8, tekst.toUtf8());
    Zapisz(ansi, ToAnsi(QStringLiteral("Zażółć gęślą jaźń")));
    EXPECT_EQ(OdczytajPlikLubArchiwum(utf8, true, true), tekst.toUtf8());
    EXPECT_EQ(OdczytajPlikLubArchiwum(ansi, true, false), QStringLiteral("Zażółć gęślą jaźń").toUtf8());
    EXPECT_TRUE(OdczytajPlikLubArchiwum(folder.filePath(QStringLiteral("brak.xml")), true, true).isEmpty());
    EXPECT_EQ(Blad([&] { OdczytajPlikLubArchiwum(utf8, true, true, 5); }).left(25),
              QStringLiteral("Plik jest zbyt duży do od"));
}

// A pharmacist, who may not write the system row, imports through the dictionary procedure; the
// procedure appends nothing but a line of the two drug dictionaries, and only for a holder of the
// formulary's right to add (the window the import runs in).
TEST_F(ChemioterapiaTest, APlainUsersImportRunsAndTheProcedureWritesOnlyDrugDictionaries) {
    const TestUser farmaceuta = Db().AddUser({QStringLiteral("ODDZIAL")});
    const TestUser przegladajacy = Db().AddUser({QStringLiteral("ODDZIAL")});
    const QString prawo = QStringLiteral(
        "INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, WARTOSC) "
        "VALUES (:k, 'O', 'F', 'ODDZIALY', 103, 'RECEPTARIUSZ', :w)");
    Db().Exec(prawo, {farmaceuta.key, QStringLiteral("NEW")});
    Db().Exec(prawo, {przegladajacy.key, QStringLiteral("SEEK")});
    const int produkty = Db().Count(QStringLiteral("SELECT COUNT(*) FROM Produkty"));
    {
        TdmDataBase bezPrawa;
        ASSERT_TRUE(LoginUser(bezPrawa, Db(), przegladajacy).ok);
        TdmDataBase::SetGlobal(&bezPrawa);
        const auto globalny = qScopeGuard([this] { TdmDataBase::SetGlobal(module.get()); });
        EXPECT_TRUE(Importuj(slownik, lista).contains(QStringLiteral("prawem dopisywania do receptariusza")));
        EXPECT_EQ(Wykazy().SectionText(QStringLiteral("GrupyLeku")), QString());
        EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Produkty")), produkty) << "nothing is kept";
    }
    TdmDataBase uzytkownika;
    const LoginResult r = LoginUser(uzytkownika, Db(), farmaceuta);
    ASSERT_TRUE(r.ok) << r.err.toStdString();
    TdmDataBase::SetGlobal(&uzytkownika);
    const auto globalny = qScopeGuard([this] { TdmDataBase::SetGlobal(module.get()); });
    EXPECT_EQ(Importuj(slownik, lista), QString());
    EXPECT_EQ(Wykazy().SectionText(QStringLiteral("GrupyLeku")), QStringLiteral("CHM=Chemioterapia\r\n"));
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Produkty")), 8);

    const char* wrogie[] = {
        "SELECT DOPISANO FROM DOPISZ_WYKAZ_DANYCH('Inne', 'X', 'Z')",
        "SELECT DOPISANO FROM DOPISZ_WYKAZ_DANYCH('GrupyLeku', 'A' || ASCII_CHAR(10) || '[Inne]', 'Z')",
        "SELECT DOPISANO FROM DOPISZ_WYKAZ_DANYCH('GrupyLeku', 'A', 'Z' || ASCII_CHAR(13) || ASCII_CHAR(10) "
        "|| 'B=1')",
        "SELECT DOPISANO FROM DOPISZ_WYKAZ_DANYCH('GrupyLeku', 'A=B', 'Z')",
        "SELECT DOPISANO FROM DOPISZ_WYKAZ_DANYCH('GrupyLeku', '[Inne]', 'Z')",
        "UPDATE Systemu_dane SET WYKAZYDANYCH = ''",
    };
    const QString przed = Db().Select(QStringLiteral("SELECT WYKAZYDANYCH FROM Systemu_dane")).toString();
    for (const char* sql : wrogie) {
        SCOPED_TRACE(sql);
        auto q = uzytkownika.NewQuery();
        EXPECT_ANY_THROW(
            uzytkownika.QuickExecSQL(*q, {QString::fromLatin1(sql)}, {}, QStringLiteral("DOPISANO")));
    }
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT WYKAZYDANYCH FROM Systemu_dane")).toString(), przed);
}

} // namespace
