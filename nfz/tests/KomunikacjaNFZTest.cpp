#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/text/KvnLocale.h"
#include "nfz/register/dKomunikacjaNFZ.h"
#include "nfz/register/dKomunikacjaNFZUnit.h"
#include "nfz/tests/bindings/komunikat_naglowek_xbind.h"
#include "platform/xml/XmlBindingError.h"
#include "platform/xml/XmlStructureCheck.h"
#include "testsupport/ErrorText.h"
#include "testsupport/db/SessionTestBed.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using NaglowekTestowy::TXMLKomunikatTestowy;

constexpr int kFirma = 9101;

// The register over its own rows: waiting-list reports of 2024 by period and contract, reports of
// 2023 in versions with and without a kind of data, confirmations of 2022.
class KomunikacjaNFZTest : public SysdbaSessionTest {
protected:
    KomunikacjaNFZTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        database->Exec(
            QStringLiteral("INSERT INTO Firmy (KLUCZ, NAZWA, KOD_SWIADCZ) VALUES (:k, 'Szpital', '000123')"),
            {kFirma});
        struct Wiersz {
            int klucz;
            const char* typ;
            QVariant rok, miesiac, od, do_, umowa, numer, rodzaj, potwierdza, plik;
        };
        const QVariant n;
        const auto d = [](int y, int m, int day) {
            return QVariant(QDateTime(QDate(y, m, day), QTime(0, 0)));
        };
        const Wiersz wiersze[] = {
            {9201, "LIOCZ", 2024, 3, n, n, 12, 1, n, n, n},                           // March itself
            {9202, "LIOCZ", 2024, 2, d(2024, 2, 15), d(2024, 3, 10), 13, 2, n, n, n}, // overlaps March
            {9203, "LIOCZ", 2024, 4, d(2024, 4, 1), d(2024, 4, 30), 12, 3, n, n, n},  // April only
            {9204, "LIOCZ", 2024, 3, d(2024, 3, 5), n, 14, 4, n, n, n},               // only OKRES_OD
            {9205, "LIOCZ", n, n, d(2024, 3, 1), n, 15, 5, n, n, n},                  // no year, no month
            {9211, "LIOCZ", 2023, 1, n, n, n, 1, n, n, n},
            {9212, "LIOCZ", 2023, 1, n, n, n, 2, n, n, n},
            {9213, "LIOCZ", 2023, 2, n, n, n, 3, "M", n, n},
            {9214, "LIOCZ", 2023, 2, n, n, n, 4, "T", n, n},
            {9215, "LIOCZ", 2023, 2, n, n, n, 2, n, n, n},
            {9221, "P_LIO", 2022, 1, n, n, n, 1, n, 7, "/nfz/potw_inny.xml"},
            {9222, "P_LIO", 2022, 1, n, n, n, 2, n, n, "/nfz/P_LIOCZ_8.xml"},
        };
        for (const Wiersz& w : wiersze)
            database->Exec(
                QStringLiteral("INSERT INTO KomunikacjaNFZ (KLUCZ, TYP, KIERUNEK, ROK, MIESIAC, "
                               "OKRES_OD, OKRES_DO, UMOWA_NFZ, NUMER, RODZAJ_NALICZEN, "
                               "NUMER_POTW_PRZES, NAZWAPLIKU) VALUES (?, ?, 'O', ?, ?, ?, ?, ?, ?, ?, "
                               "?, ?)"),
                {w.klucz, QString::fromLatin1(w.typ), w.rok, w.miesiac, w.od, w.do_, w.umowa, w.numer,
                 w.rodzaj, w.potwierdza, w.plik});
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        program->Variables.WriteAsInteger(QStringLiteral("Firma"), QStringLiteral("Klucz"), kFirma);
        program->Variables.WriteAsString(QStringLiteral("Domyslne"), QStringLiteral("KCh"),
                                         QStringLiteral("07"));
        program->Variables.WriteAsString(QStringLiteral("Firma"), QStringLiteral("InstalacjaRUMDlugi"),
                                         QStringLiteral("0712345"));
        program->IniFile.WriteAsString(QStringLiteral("NFZ"), QStringLiteral("DomenaCentrum"),
                                       QStringLiteral("centrum.example"));
        program->IniFile.WriteAsString(QStringLiteral("NFZ"), QStringLiteral("DomenaNFZ"),
                                       QStringLiteral("nfz.example"));
        program->IniFile.WriteAsString(QStringLiteral("NFZ"), QStringLiteral("TelefonKontaktowy"),
                                       QStringLiteral("22 100 20 30"));
    }

    static QString Klucze(TKvnClientDataSet& d) {
        QStringList klucze;
        for (d.First(); !d.Eof(); d.Next())
            klucze << d.FieldByName(QStringLiteral("KLUCZ")).AsString();
        klucze.sort();
        return klucze.join(u',');
    }

    static void Pola(TKvnOpenDataObject& o,
                     const std::initializer_list<std::pair<const char*, QVariant>>& pola) {
        for (const auto& [nazwa, wartosc] : pola)
            o.FieldByName(QString::fromLatin1(nazwa))->SetAsVariant(wartosc);
    }
};

} // namespace

TEST(ZnormalizowaneIdSwiad, TheVisitTakesTheLastThreeDigits) {
    const struct {
        int pobyt, wizyta;
        qint64 id;
    } cases[] = {{1234, 5, 1234005}, {1234, 12, 1234012}, {1234, 1005, 1234005}, {1234, -5, 0}, {7, 0, 7000}};
    for (const auto& c : cases) {
        EXPECT_EQ(ZnormalizowaneIdSwiad(c.pobyt, c.wizyta), c.id) << c.pobyt << " " << c.wizyta;
        if (c.id > 0) {
            EXPECT_EQ(PobytIdSwiad(c.id), c.pobyt);
            EXPECT_EQ(WizytaIdSwiad(c.id), c.wizyta % 1000);
        }
    }
}

TEST_F(KomunikacjaNFZTest, TheOverviewFindsAPeriodByMonthAndByOverlap) {
    const struct {
        QVariant umowa, rok, miesiac;
        const char* klucze;
    } cases[] = {
        {"", 2024, 3, "9201,9202,9204"},
        {"12;x", 2024, 3, "9201"},
        {"abc;1", 2024, 3, "9201,9202,9204"},
        {"", 2024, 0, "9201,9202,9203,9204,9205"},
        {"", 0, 0, ""}, // no condition at all: nothing
    };
    program->Params.WriteAsString(QStringLiteral("TypKomunikatuNFZ"), QStringLiteral("LIOCZ"),
                                  QStringLiteral("Listy oczekujących"));
    program->Params.WriteAsString(QStringLiteral("Miesiace"), QStringLiteral("3"), QStringLiteral("marzec"));
    TdmKomunikacjaNFZ dm;
    for (const auto& c : cases) {
        TKvnOpenDataObject o;
        Pola(o, {{"UmowaNFZ", c.umowa}, {"RokNFZ", c.rok}, {"Miesiac", c.miesiac}});
        dm.KomunikacjaNFZOtworz(o);
        EXPECT_EQ(Klucze(dm.KomunikacjaNFZ()), QString::fromLatin1(c.klucze))
            << c.umowa.toString().toStdString();
    }
    TKvnOpenDataObject o;
    Pola(o, {{"RokNFZ", 2024}, {"Miesiac", 3}, {"Typ", "LIOCZ"}, {"Kierunek", "O"}});
    dm.KomunikacjaNFZOtworz(o);
    EXPECT_EQ(Klucze(dm.KomunikacjaNFZ()), u"9201,9202,9204");
    EXPECT_FALSE(dm.KomunikacjaNFZ().FieldExists(QStringLiteral("XML")));
    TKvnClientDataSet& lista = dm.KomunikacjaNFZ();
    ASSERT_TRUE(lista.Locate(QStringLiteral("KLUCZ"), 9201));
    EXPECT_EQ(lista.FieldByName(QStringLiteral("OpisKierunku")).AsString(), u"Odebrane");
    EXPECT_EQ(lista.FieldByName(QStringLiteral("OpisTypu")).AsString(), u"Listy oczekujących");
    EXPECT_EQ(lista.FieldByName(QStringLiteral("OpisMiesiaca")).AsString(), u"marzec");
    ASSERT_TRUE(lista.Locate(QStringLiteral("KLUCZ"), 9202));
    EXPECT_EQ(lista.FieldByName(QStringLiteral("OpisMiesiaca")).AsString(), QString());
}

TEST_F(KomunikacjaNFZTest, TheLatestVersionKeepsTheKindOfDataStrict) {
    const struct {
        int miesiac;
        const char* rodzaj;
        bool ostatnia;
        const char* klucze;
    } cases[] = {
        {1, "'M', 'A'", true, ""},           // the number of all rows, then no row of the kinds
        {1, "'M', 'A'", false, "9211,9212"}, // rows without a kind pass when not the latest
        {2, "'M', 'A'", true, "9213"},       //
        {2, "'T','A'", true, "9214"},        //
        {2, "", true, "9214"},               //
        {2, "'M'", false, "9213,9215"},      //
    };
    TdmKomunikacjaNFZ dm;
    for (const auto& c : cases) {
        TKvnOpenDataObject o;
        Pola(o, {{"Typ", "LIOCZ"},
                 {"RokNFZ", 2023},
                 {"Miesiac", c.miesiac},
                 {"RodzajDanych", c.rodzaj},
                 {"OstatniaWersja", c.ostatnia}});
        dm.WykazKomunikatowNFZOtworz(o);
        EXPECT_EQ(Klucze(dm.WykazKomunikatowNFZ()), QString::fromLatin1(c.klucze))
            << c.rodzaj << " " << c.miesiac;
    }
    TKvnOpenDataObject tylkoRodzaj;
    Pola(tylkoRodzaj, {{"RodzajDanych", "'M'"}, {"OstatniaWersja", false}});
    dm.WykazKomunikatowNFZOtworz(tylkoRodzaj);
    EXPECT_EQ(Klucze(dm.WykazKomunikatowNFZ()), QString());
    // The texts are not loaded with the list.
    EXPECT_FALSE(dm.WykazKomunikatowNFZ().FieldExists(QStringLiteral("XML")));
}

TEST_F(KomunikacjaNFZTest, AKindOfDataThatIsNoListOfLettersOpensNothing) {
    TdmKomunikacjaNFZ dm;
    for (const char* rodzaj :
         {"'M');DELETE FROM KomunikacjaNFZ; --", "M", "'MA'", "'m'", "'M',", "'M' 'A'"}) {
        TKvnOpenDataObject o;
        Pola(o, {{"Typ", "LIOCZ"}, {"RodzajDanych", rodzaj}, {"OstatniaWersja", true}});
        EXPECT_EQ(Blad([&] { dm.WykazKomunikatowNFZOtworz(o); }),
                  QStringLiteral("Błędny rodzaj danych komunikatu : ") + QString::fromLatin1(rodzaj));
        EXPECT_FALSE(dm.WykazKomunikatowNFZ().Active());
    }
    EXPECT_EQ(
        Db().Count(QStringLiteral("SELECT COUNT(*) FROM KomunikacjaNFZ WHERE KLUCZ BETWEEN 9201 AND 9222")),
        12);
    // The list of the messages of a document is left alone without a document.
    dm.WykazKomunikatowNFZOtworz(0);
    EXPECT_FALSE(dm.WykazKomunikatowNFZ().Active());
}

TEST_F(KomunikacjaNFZTest, AConfirmationIsFoundByItsNumberFirstThenByFileName) {
    const struct {
        const char* plik;
        const char* numer;
        const char* klucze;
    } cases[] = {
        {"LIOCZ_7.xml", "7", "9221"}, // stored under another name, found by number
        {"LIOCZ_8.xml", "8", "9222"}, // no number stored: by name
        {"", "8", ""},                // no name given: nothing
        {"LIOCZ_9.xml", "", ""},      //
    };
    TdmKomunikacjaNFZ dm;
    for (const auto& c : cases) {
        dm.KomunikatNFZOtworz(QStringLiteral("P_LIO"), QString::fromLatin1(c.plik),
                              QString::fromLatin1(c.numer));
        const QString klucze = dm.KomunikatNFZ().Active() ? Klucze(dm.KomunikatNFZ()) : QString();
        EXPECT_EQ(klucze, QString::fromLatin1(c.klucze)) << c.plik;
    }
    dm.KomunikatNFZOtworz(QStringLiteral("LIOCZ"), 4);
    EXPECT_EQ(Klucze(dm.KomunikatNFZ()), u"9204,9214");
}

TEST_F(KomunikacjaNFZTest, ALoggedMessageIsSavedWithItsKeyAndASentNumberIsStoredOnce) {
    TdmKomunikacjaNFZ dm;
    dm.KomunikatNFZZapisz(); // closed: nothing, no error
    dm.KomunikatNFZNowy();
    TKvnClientDataSet& k = dm.KomunikatNFZ();
    const int klucz = k.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    EXPECT_GT(klucz, 0);
    k.FieldByName(QStringLiteral("typ")).SetAsString(QStringLiteral("FZX"));
    k.FieldByName(QStringLiteral("kierunek")).SetAsString(QStringLiteral("W"));
    k.FieldByName(QStringLiteral("numer")).SetAsInteger(501);
    k.FieldByName(QStringLiteral("xml")).SetAsString(QStringLiteral("<?xml version=\"1.0\"?><komunikat/>"));
    k.FieldByName(QStringLiteral("klucz_dod")).SetAsInteger(77);
    dm.KomunikatNFZZapisz();
    EXPECT_EQ(dm.FKomunikatNFZState, KvnDataSetState::Insert);
    EXPECT_EQ(k.FieldByName(QStringLiteral("OpisKierunku")).AsString(), u"Wysłane");
    dm.WykazKomunikatowNFZOtworz(77);
    EXPECT_EQ(Klucze(dm.WykazKomunikatowNFZ()), QString::number(klucz));
    EXPECT_EQ(dm.WykazKomunikatowNFZXML(), u"<?xml version=\"1.0\"?><komunikat/>");

    // A second sent FZX under that number is refused by the database; a received one is not.
    EXPECT_FALSE(Blad([&] {
                     Db().Exec(
                         QStringLiteral("INSERT INTO KomunikacjaNFZ (KLUCZ, TYP, KIERUNEK, NUMER) VALUES "
                                        "(9301, 'FZX', 'W', 501)"));
                 }).isEmpty());
    Db().Exec(QStringLiteral(
        "INSERT INTO KomunikacjaNFZ (KLUCZ, TYP, KIERUNEK, NUMER) VALUES (9302, 'FZX', 'O', 501)"));

    dm.KomunikatNFZNowy();
    dm.KomunikatNFZAnuluj();
    EXPECT_FALSE(k.Active());
    dm.KomunikatNFZOtworz(klucz);
    dm.KomunikatNFZUsun();
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM KomunikacjaNFZ WHERE KLUCZ = ?"), {klucz}), 0);
    Db().Exec(QStringLiteral("DELETE FROM KomunikacjaNFZ WHERE KLUCZ = 9302"));
}

TEST_F(KomunikacjaNFZTest, TwoWorkstationsNumberingOneKindGetDifferentNumbers) {
    Db().Exec(QStringLiteral(
        "INSERT INTO KomunikacjaNFZ (KLUCZ, TYP, KIERUNEK, NUMER) VALUES (9311, 'FZX', 'W', 40)"));
    TdmDataBase drugi;
    ASSERT_TRUE(LoginSysdba(drugi, Db()).ok);
    module->StartTransaction();
    const qint64 pierwszy = TdmKomunikacjaNFZ::NumerKomunikatu(*module, QStringLiteral("FZX"));
    EXPECT_EQ(pierwszy, 41);
    // The other workstation waits for the first one's logging transaction.
    drugi.StartTransaction();
    module->CommitTransaction();
    const qint64 kolejny = TdmKomunikacjaNFZ::NumerKomunikatu(drugi, QStringLiteral("FZX"));
    drugi.CommitTransaction();
    EXPECT_EQ(kolejny, 42);
    Db().Exec(QStringLiteral("DELETE FROM KomunikacjaNFZ WHERE KLUCZ = 9311"));
}

TEST_F(KomunikacjaNFZTest, TheHeaderWritesItsRowsInOrderInEveryLocale) {
    struct Case {
        const char* typ;
        const char* numer;
        const char* wersja;
        bool dajWersje, rachunekRef, faktura, dajObszar;
        const char* obszar;
        const char* idInstNad;
        bool namespaces;
        const char* atrybuty;
    };
    const Case cases[] = {
        {"REF", "", "2.3", false, true, false, false, "", "", true,
         "typ=REF wersja=2.3 id-odb=07 id-swd=000123 czas-gen=* info-aplik-nad=VORN Sp. z o.o.; wersja 1.00 "
         "info-kontakt-nad=22 100 20 30"},
        {"FZX", "17", "1.07", false, false, true, false, "", "12", false,
         "typ=FZX wersja=1.07 oddz-nfz=07 kod-swd=000123 id-inst=12 nr-gen=17 czas-gen=*"},
        {"SWX", "", "7.5", true, false, false, true, "  ", "", true,
         "typ=SWX wersja=7.5 nfz:wersja=1 id-odb=07 id-nad=000123 id-inst-nad=0712345 czas-gen=* "
         "nfz:info-aplik-nad=VORN Sp. z o.o.; wersja 1.00 nfz:info-kontakt-nad=22 100 20 30"},
        {"SWX", "3", "7.5", false, false, false, true, "S", "", true,
         "typ=SWX obszar=S wersja=7.5 id-odb=07 id-nad=000123 id-inst-nad=0712345 nr-gen=3 czas-gen=* "
         "nfz:info-aplik-nad=VORN Sp. z o.o.; wersja 1.00 nfz:info-kontakt-nad=22 100 20 30"},
    };
    static const QRegularExpression czas(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}$"));
    TdmKomunikacjaNFZ dm;
    for (const QLocale& locale : {QLocale(QLocale::Polish, QLocale::Poland), QLocale::c()}) {
        KvnLocaleScope scope(locale);
        for (const Case& c : cases) {
            TXMLKomunikatTestowy root =
                TdmKomunikacjaNFZ::NewMessage<TXMLKomunikatTestowy>(dm.XMLDoc, c.namespaces);
            auto firma = NewQuery();
            dm.XMLDaneOgolneKomunikatu(
                root.Node(), *firma, QString::fromLatin1(c.typ), QString::fromLatin1(c.numer),
                QString::fromLatin1(c.wersja), QStringLiteral("1"), c.dajWersje, c.rachunekRef, {}, {},
                QString::fromLatin1(c.idInstNad), c.dajObszar, QString::fromLatin1(c.obszar), c.faktura);
            QStringList atrybuty;
            for (const XmlAttribute& a : root.Node().Attributes()) {
                const bool jestCzas = a.QualifiedName == u"czas-gen";
                if (jestCzas) {
                    EXPECT_TRUE(czas.match(a.Value).hasMatch()) << a.Value.toStdString();
                }
                atrybuty << a.QualifiedName + u'=' + (jestCzas ? QStringLiteral("*") : a.Value);
            }
            EXPECT_EQ(atrybuty.join(u' '), QString::fromUtf8(c.atrybuty))
                << c.typ << " " << locale.name().toStdString();
            EXPECT_EQ(Tekst(*firma, "KOD_SWIADCZ"), u"000123");
            const QStringList faults = XmlStructureFaults(dm.XMLDoc, QStringLiteral("komunikat"),
                                                          TXMLKomunikatTestowy::Description());
            EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        }
    }
}

TEST_F(KomunikacjaNFZTest, ASecondMessageReplacesTheFirstAndItsHandlesRaise) {
    TdmKomunikacjaNFZ dm;
    TXMLKomunikatTestowy first = TdmKomunikacjaNFZ::NewMessage<TXMLKomunikatTestowy>(dm.XMLDoc, true);
    first.Set_Typ(QStringLiteral("PIERWSZY"));
    NaglowekTestowy::TXMLPozycja pozycja = first.Get_Pozycja();
    pozycja.Set_Nr(1);
    TXMLKomunikatTestowy second = TdmKomunikacjaNFZ::NewMessage<TXMLKomunikatTestowy>(dm.XMLDoc, true);
    second.Set_Typ(QStringLiteral("DRUGI"));
    second.Set_Wersja_nfz(QStringLiteral("2"));

    const QString text = QString::fromUtf8(dm.XMLDoc.ToUtf8());
    EXPECT_FALSE(text.contains(QStringLiteral("PIERWSZY")));
    EXPECT_TRUE(text.contains(QStringLiteral("xmlns=\"centrum.example/xml/swd-platnik/1\"")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("xmlns:nfz=\"nfz.example/xml/swd-platnik/1\"")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("nfz:wersja=\"2\""))) << text.toStdString();
    EXPECT_THROW(pozycja.Get_Nr(), EXmlBindingError);
    EXPECT_THROW(first.Set_Typ(QStringLiteral("x")), EXmlBindingError);
    EXPECT_EQ(second.Get_Typ(), u"DRUGI");
}

TEST_F(KomunikacjaNFZTest, AMessageWithNamespacesNeedsBothDomains) {
    TdmKomunikacjaNFZ dm;
    program->IniFile.WriteAsString(QStringLiteral("NFZ"), QStringLiteral("DomenaNFZ"), QString());
    EXPECT_EQ(Blad([&] { TdmKomunikacjaNFZ::NewMessage<TXMLKomunikatTestowy>(dm.XMLDoc, true); }),
              QStringLiteral("Brak ustawienia DomenaNFZ w sekcji [NFZ] pliku ustawień: bez niego nie można "
                             "utworzyć komunikatu dla NFZ"));
    // A message without them is made all the same.
    TdmKomunikacjaNFZ::NewMessage<TXMLKomunikatTestowy>(dm.XMLDoc, false).Set_Typ(QStringLiteral("FZX"));
    EXPECT_EQ(dm.XMLDoc.Root().Attribute(QStringLiteral("typ")), u"FZX");
}
