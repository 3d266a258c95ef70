#include "waitinglists/dKolejkiOczekujacych.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "platform/core/KvnError.h"
#include "platform/xml/XmlBindingError.h"
#include "testsupport/QtPrinters.h"
#include "testsupport/StepError.h"
#include "testsupport/db/SessionTestBed.h"

#include <gtest/gtest.h>
#include <memory>

// A stored waiting-lists report 6.1.7 and its confirmations read into the statistics module, over
// units the report names by their NFZ codes.

namespace {

constexpr int kChirurgia = 9701;
constexpr int kOkulistyka = 9702;

// A report of two lists: surgery (NFZ code 42, both categories, one person waiting and one
// struck off) and ophthalmology's cataract list (43, a first free date per category).
QString Raport(const QString& lista42 = QStringLiteral("nfz:id-tech-kom-org=\"0042\""),
               const QString& lbOczekuj = QStringLiteral("7")) {
    return QStringLiteral(R"(<komunikat xmlns:nfz="urn:nfz" typ="LIOCZ" wersja="6.1.7" nr-gen="5">
  <swiadczeniodawca id-swd="1"/>
  <spraw-l-oczek rok="2026" miesiac="2">
    <lista-oczek kod-res-7="999" %1 data-oceny="2026-02-28" wersja="1">
      <stat-listy-oczek>
        <podzbior-ocz kod-kateg="1" lb-oczekuj="%2" rzecz-czas-oczek="12" lb-skreslonych-msc="2"
                      lb-skreslonych-msc-wyk-s="1" lb-skreslonych-pol-wyk-s="5"/>
        <podzbior-ocz kod-kateg="2" lb-oczekuj="x" rzecz-czas-oczek="3" lb-skreslonych-msc="0"
                      lb-skreslonych-msc-wyk-s="0" lb-skreslonych-pol-wyk-s="1"/>
      </stat-listy-oczek>
      <lista-osob>
        <oczekujacy>
          <ident-pacj typ-id="P" id-osoby="80010112345"/>
          <dane-osob imie="Łucja" nazwisko="Żółkiewska"/>
          <adres kod-pocztowy="00-950" panstwo="Polska" miejscowosc="Łódź" ulica="Długa" nr-domu="1" nr-lok="2"/>
          <kontakt nr-tel="600100200" inny="e-mail"/>
          <lista kategoria="1">
            <lista-w nr-na-liscie="17" rozpoznanie="K80.1">
              <termin mom-zapisu="2026-01-15" operator="Nowak Anna" data-plan="2026-03-20" doklad-plan="1"
                      przycz-zmiany=""/>
            </lista-w>
          </lista>
        </oczekujacy>
        <oczekujacy>
          <ident-pacj typ-osoby="O" typ-id="T" id-osoby="AB123"/>
          <dane-osob imie="Jan" imie2="Maria" nazwisko="Kos"/>
          <lista kategoria="2">
            <lista-o><termin data="2026-02-01"/><skreslenie data-skresl="2026-02-01" kod-skresl="6"/></lista-o>
          </lista>
        </oczekujacy>
      </lista-osob>
    </lista-oczek>
    <lista-oczek kod-res-7="998" nfz:id-tech-kom-org="43" kod-proc="5.23" data-oceny="bez daty" wersja="2">
      <stat-listy-oczek>
        <podzbior-ocz kod-kateg="1" lb-oczekuj="3" rzecz-czas-oczek="40" lb-skreslonych-msc="1"
                      lb-skreslonych-msc-wyk-s="1" lb-skreslonych-pol-wyk-s="2"/>
      </stat-listy-oczek>
    </lista-oczek>
  </spraw-l-oczek>
  <spraw-l-termin>
    <lista-oczek-pierw-wolny-termin kod-res-7="998" nfz:id-tech-kom-org="43" kod-proc="5.23" wersja="2">
      <lista-termin data-przygotowania="2026-02-27">
        <podzbior-kat kod-kateg="1" termin="2026-05-04"/>
        <podzbior-kat kod-kateg="2" termin="2026-03-02"/>
      </lista-termin>
    </lista-oczek-pierw-wolny-termin>
    <lista-oczek-pierw-wolny-termin kod-res-7="997" nfz:id-tech-kom-org="77" wersja="1">
      <lista-termin data-przygotowania="2026-02-27"><podzbior-kat kod-kateg="1" termin="2026-04-01"/></lista-termin>
    </lista-oczek-pierw-wolny-termin>
  </spraw-l-termin>
</komunikat>)")
        .arg(lista42, lbOczekuj);
}

class KolejkiZXMLTest : public SysdbaSessionTest {
protected:
    KolejkiZXMLTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        SessionDatabase& d = *database;
        d.Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, AKTYWNY, SYMBOL, NRJEDNOSTKI, "
                              "KOD_ODDZ_NFZ) VALUES (:k, 'Chirurgia', 'O', 'T', '4500', '001', '42')"),
               {kChirurgia});
        d.Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, AKTYWNY, SYMBOL, NRJEDNOSTKI, "
                              "KOD_ODDZ_NFZ) VALUES (:k, 'Okulistyka', 'O', 'T', '4400', '002', '43')"),
               {kOkulistyka});
    }

    // The rows of the dataset as "column/column/..." texts, in its order.
    static QStringList Wiersze(TKvnClientDataSet& d, const QStringList& kolumny) {
        QStringList wynik;
        for (d.First(); !d.Eof(); d.Next()) {
            QStringList w;
            for (const QString& k : kolumny) {
                const KvnField& f = d.FieldByName(k);
                w << (f.IsNull() ? QStringLiteral("-")
                      : f.DataType() == KvnFieldType::DateTime || f.DataType() == KvnFieldType::Date
                          ? f.AsDateTime().date().toString(Qt::ISODate)
                          : f.AsString().trimmed());
            }
            wynik << w.join(u'/');
        }
        return wynik;
    }

    void Czytaj(const QString& raport = Raport()) {
        m->SetWCzasieOdczytu(true);
        m->KolejkiOtworzZXML(raport);
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        m = std::make_unique<TdmKolejkiOczekujacych>();
    }
    void TearDown() override {
        m.reset();
        SysdbaSessionTest::TearDown();
    }

    std::unique_ptr<TdmKolejkiOczekujacych> m;
};

TEST_F(KolejkiZXMLTest, AReportFillsItsListsPersonsAndFreeDatesUnconfirmed) {
    // A non-numeric count of the urgent category: the stable row before it stays.
    EXPECT_THROW(Czytaj(), EXmlBindingError);
    EXPECT_EQ(m->Kolejki()->RecordCount(), 1);
    const QString dobry =
        Raport().replace(QStringLiteral("lb-oczekuj=\"x\""), QStringLiteral("lb-oczekuj=\"4\""));
    Czytaj(dobry);
    const QStringList kolumny = {"ZAKLAD",
                                 "NAZWA",
                                 "SYMBOL",
                                 "NRJEDNOSTKI",
                                 "KOD_ODDZ_NFZ",
                                 "KATEGORIA",
                                 "KODPROCEDURY",
                                 "DATA_OCENY",
                                 "ILOSC_OSOB_CALK",
                                 "OBSLUZENI",
                                 "IL_OS_WYKONANO_MC",
                                 "OPISPOTWIERDZENIA"};
    EXPECT_EQ(Wiersze(*m->Kolejki(), kolumny),
              (QStringList{
                  "9701/Chirurgia/4500/001/42/1/-/2026-02-28/7/5/1/Lista niepotwierdzona",
                  "9701/Chirurgia/4500/001/42/2/-/2026-02-28/4/1/0/Lista niepotwierdzona",
                  // An unreadable date is the day the database counts from.
                  "9702/Okulistyka/4400/002/43/1/5.23/1899-12-30/3/2/1/Lista niepotwierdzona",
              }));
    EXPECT_EQ(Wiersze(*m->KolejkiWolneTerminy(), {"NRJEDNOSTKI", "SYMBOL", "NAZWA", "KOD_ODDZ_NFZ",
                                                  "KATEGORIA", "TERMIN", "DATA_OCENY"}),
              (QStringList{
                  "000/0000//77/1/2026-04-01/2026-02-27", // a unit nobody has
                  "002/4400/Okulistyka/43/1/2026-05-04/2026-02-27",
                  "002/4400/Okulistyka/43/2/2026-03-02/2026-02-27",
              }));
    EXPECT_EQ(
        Wiersze(*m->KolejkiWykazOsob(), {"NRJEDNOSTKI",
                                         "PESEL",
                                         "TYPDOWODU",
                                         "DOWOD",
                                         "OPIEKUNTYPDOWODU",
                                         "OPIEKUNDOWOD",
                                         "IMIE",
                                         "DRUGIEIMIE",
                                         "NAZWISKO",
                                         "MIEJSCOWOSC",
                                         "TELEFON",
                                         "KATEGORIA",
                                         "NUMERLISTY",
                                         "DATAWPISU",
                                         "DATAPLAN",
                                         "DATASKRESLENIA",
                                         "KODSKRESLENIA",
                                         "OpisSkreslenia",
                                         "OpiekunOpisTypDowodu",
                                         "DniOczekiwania"}),
        (QStringList{
            // The persons keep the report's part VII; a guardian's identifier is only his.
            "999/80010112345/-/-/-/-/Łucja/-/Żółkiewska/Łódź/600100200/1/17/2026-01-15/2026-03-20/-/-///-",
            "999/-/-/-/2/AB123/Jan/Maria/Kos/-/-/2/-/2026-02-01/-/2026-02-01/6/Zgon osoby wpisanej na "
            "listę oczekujących/Paszport/0",
        }));
}

TEST_F(KolejkiZXMLTest, IdentifiersAndDeclarationsAsStoredTextsCarryThem) {
    struct Przypadek {
        const char* nazwa;
        QString tekst;
        QString nazwisko;
    };
    const QString bezDeklaracji =
        Raport().replace(QStringLiteral("lb-oczekuj=\"x\""), QStringLiteral("lb-oczekuj=\"4\""));
    const Przypadek przypadki[] = {
        {"no declaration", bezDeklaracji, QStringLiteral("Żółkiewska")},
        // The text is characters already: the declared code page decodes nothing a second time.
        {"windows-1250", QStringLiteral(R"(<?xml version="1.0" encoding="windows-1250"?>)") + bezDeklaracji,
         QStringLiteral("Żółkiewska")},
        {"utf-8", QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n") + bezDeklaracji,
         QStringLiteral("Żółkiewska")},
        {"upper-case UTF-8", QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>)") + bezDeklaracji,
         QStringLiteral("Żółkiewska")},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        Czytaj(p.tekst);
        ASSERT_EQ(m->KolejkiWykazOsob()->RecordCount(), 2);
        m->KolejkiWykazOsob()->First();
        EXPECT_EQ(Tekst(*m->KolejkiWykazOsob(), "NAZWISKO"), p.nazwisko);
    }
    // The document type codes of the identity.
    struct Typ {
        const char* typId;
        const char* pesel;
        const char* typ;
        const char* dowod;
    };
    for (const Typ& t : {Typ{"P", "ID1", "", ""}, Typ{"T", "", "2", "ID1"}, Typ{"D", "", "1", "ID1"},
                         Typ{"R", "", "3", "ID1"}, Typ{"Q", "", "", ""}}) {
        SCOPED_TRACE(t.typId);
        Czytaj(QString(bezDeklaracji)
                   .replace(QStringLiteral(R"(typ-id="P" id-osoby="80010112345")"),
                            QStringLiteral(R"(typ-id="%1" id-osoby="ID1")").arg(QLatin1String(t.typId))));
        m->KolejkiWykazOsob()->First();
        EXPECT_EQ(Tekst(*m->KolejkiWykazOsob(), "PESEL"), QLatin1String(t.pesel));
        EXPECT_EQ(Tekst(*m->KolejkiWykazOsob(), "TYPDOWODU"), QLatin1String(t.typ));
        EXPECT_EQ(Tekst(*m->KolejkiWykazOsob(), "DOWOD"), QLatin1String(t.dowod));
    }
    // A list without its NFZ identifier ends the read.
    EXPECT_THROW(
        Czytaj(QString(bezDeklaracji).replace(QStringLiteral(R"(nfz:id-tech-kom-org="0042")"), QString())),
        EXmlBindingError);
    EXPECT_THROW(Czytaj(QStringLiteral("<raport/>")), EKvnError);
    EXPECT_EQ(m->Kolejki()->RecordCount(), 0);
}

TEST_F(KolejkiZXMLTest, VerdictsReachEveryRowOfTheirListAndNumbersMatchWithLeadingZeros) {
    const QString raport =
        Raport().replace(QStringLiteral("lb-oczekuj=\"x\""), QStringLiteral("lb-oczekuj=\"4\""));
    const auto werdykty = [this] {
        return QStringList{
            Wiersze(*m->Kolejki(), {"KOD_ODDZ_NFZ", "KATEGORIA", "OPISPOTWIERDZENIA"}).join(u'|'),
            Wiersze(*m->KolejkiWolneTerminy(), {"KOD_ODDZ_NFZ", "KATEGORIA", "OPISPOTWIERDZENIA"})
                .join(u'|')};
    };
    struct Przypadek {
        const char* nazwa;
        QString potwierdzenie;
        QStringList oczekiwane;
    };
    const Przypadek przypadki[] = {
        {"7.1.7: problems joined, the accepted list, an identifier with zeros",
         QStringLiteral(R"(<komunikat xmlns:nfz="urn:nfz" wersja="7.1.7"><potw-danych>
             <potw-lista rok="2026" miesiac="2" nfz:id-tech-kom-org="00042">
               <lista-problem opis="Brak PESEL"/><lista-problem opis=" "/><lista-problem opis="Zła data"/>
               <lista-problem opis="Zły kod"/></potw-lista>
             <potw-lista nfz:id-tech-kom-org="43" kod-proc="5.23"/>
             <potw-lista nfz:id-tech-kom-org="43"/></potw-danych></komunikat>)"),
         {"42/1/Brak PESEL; Zła data; Zły kod|42/2/Brak PESEL; Zła data; Zły kod|43/1/Lista poprawna",
          "77/1/Lista niepotwierdzona|43/1/Lista poprawna|43/2/Lista poprawna"}},
        {"6.1.7: the lists' part and the free dates' part apart",
         QStringLiteral(R"(<komunikat xmlns:nfz="urn:nfz" wersja="6.1.7">
             <potw-danych-spraw-l-oczek><potw-lista-oczek nfz:id-tech-kom-org="42"><lista-problem opis="A"/>
               <lista-problem opis="B"/></potw-lista-oczek></potw-danych-spraw-l-oczek>
             <potw-danych-spraw-l-termin><potw-lista-oczek-pierw-wolny-termin nfz:id-tech-kom-org="77"/>
             </potw-danych-spraw-l-termin></komunikat>)"),
         {"42/1/A; B|42/2/A; B|43/1/Lista niepotwierdzona",
          "77/1/Lista poprawna|43/1/Lista niepotwierdzona|43/2/Lista niepotwierdzona"}},
        {"6.1.7 read as it stands: the first problem",
         QStringLiteral(R"(<komunikat xmlns:nfz="urn:nfz" wersja="6"><potw-danych>
             <potw-lista nfz:id-tech-kom-org="43" kod-proc="5.23"><lista-problem opis="Pierwszy"/>
             <lista-problem opis="Drugi"/></potw-lista></potw-danych></komunikat>)"),
         {"42/1/Lista niepotwierdzona|42/2/Lista niepotwierdzona|43/1/Pierwszy",
          "77/1/Lista niepotwierdzona|43/1/Pierwszy|43/2/Pierwszy"}},
        {"a problem of the whole message",
         QStringLiteral(R"(<komunikat wersja="7"><problem opis="Niepoprawny plik"/></komunikat>)"),
         {"42/1/Niepoprawny plik|42/2/Niepoprawny plik|43/1/Niepoprawny plik",
          "77/1/Niepoprawny plik|43/1/Niepoprawny plik|43/2/Niepoprawny plik"}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        m->PokazKomunikat(raport, p.potwierdzenie);
        EXPECT_EQ(werdykty(), p.oczekiwane);
        EXPECT_FALSE(m->WCzasieOdczytu()) << "the unit checks are on again";
    }
    // Also after a report that cannot be read.
    EXPECT_THROW(m->PokazKomunikat(QStringLiteral("<komunikat"), {}), EKvnError);
    EXPECT_FALSE(m->WCzasieOdczytu());
}

TEST_F(KolejkiZXMLTest, ComputedRowsNeedTheirUnitCodesAndDescriptionsFollowTheirCodes) {
    TKvnClientDataSet& k = *m->Kolejki();
    const auto wiersz = [&k](const QString& nrJednostki) {
        k.Append();
        UstawLubWyczysc(k, "NRJEDNOSTKI", nrJednostki);
        UstawLubWyczysc(k, "SYMBOL", QStringLiteral("4500"));
        UstawLubWyczysc(k, "KOD_ODDZ_NFZ", QStringLiteral("42"));
    };
    wiersz(QString());
    EXPECT_EQ(StepError([&] { k.Post(); }), QStringLiteral("Brak części VII kodu resortowego jednostki"));
    k.Cancel();
    wiersz(QStringLiteral("009"));
    EXPECT_EQ(StepError([&] { k.Post(); }),
              QStringLiteral("Brak jednostki o podanym kodzie resortowych (cz. VII i VIII) i nr NFZ"));
    k.Cancel();
    TKvnOpenDataObject warunki;
    warunki.FieldByName(QStringLiteral("Rok"))->SetAsInteger(2024);
    warunki.FieldByName(QStringLiteral("miesiac"))->SetAsInteger(2);
    m->OpenDataObject = &warunki;
    wiersz(QStringLiteral("001"));
    k.Post();
    EXPECT_EQ(Wiersze(k, {"ZAKLAD", "NAZWA", "KATEGORIA", "OBSLUZENI", "DATA_OCENY", "OpisKategorii"}),
              (QStringList{"9701/Chirurgia/1/0/2024-02-29/Przypadek stabilny"}));
    // While reading nothing is refused.
    m->SetWCzasieOdczytu(true);
    wiersz(QString());
    k.Post();
    EXPECT_EQ(k.RecordCount(), 2);

    TKvnClientDataSet& o = *m->KolejkiWykazOsob();
    struct Osoba {
        const char* kod;
        QVariant skreslono;
        const char* typ;
        const char* dowod;
        const char* typOpiekuna;
        const char* dowodOpiekuna;
        QString opisSkreslenia, opisDowodu, opisOpiekuna;
        int dni; // -1: none
    };
    const QDateTime wpis(QDate(2026, 2, 1), QTime(9, 30));
    const Osoba osoby[] = {
        {"4", QDateTime(QDate(2026, 2, 1), QTime(0, 0)), "2", "", "1", "AB1",
         QStringLiteral("Przyczyna skreślenia ???"), QString(), QStringLiteral("Dowód"), 0},
        {"4", QVariant(), "2", "X9", "", "", QString(), QStringLiteral("Paszport"), QString(), -1},
        {"10", QDateTime(QDate(2026, 2, 11), QTime(0, 0)), "3", "N1", "2", "",
         QStringLiteral("Brak dostarczonego skierowania"), QStringLiteral("Nr ident do koordynacji"),
         QString(), 10},
    };
    for (const Osoba& p : osoby) {
        SCOPED_TRACE(p.kod);
        o.Append();
        UstawLubWyczysc(o, "KODSKRESLENIA", QString::fromLatin1(p.kod));
        UstawLubWyczysc(o, "DATASKRESLENIA", p.skreslono);
        UstawLubWyczysc(o, "DATAWPISU", wpis);
        UstawLubWyczysc(o, "TYPDOWODU", QString::fromLatin1(p.typ));
        UstawLubWyczysc(o, "DOWOD", QString::fromLatin1(p.dowod));
        UstawLubWyczysc(o, "OPIEKUNTYPDOWODU", QString::fromLatin1(p.typOpiekuna));
        UstawLubWyczysc(o, "OPIEKUNDOWOD", QString::fromLatin1(p.dowodOpiekuna));
        o.Post();
        EXPECT_EQ(Tekst(o, "OpisSkreslenia"), p.opisSkreslenia);
        EXPECT_EQ(Tekst(o, "OpisTypDowodu"), p.opisDowodu);
        EXPECT_EQ(Tekst(o, "OpiekunOpisTypDowodu"), p.opisOpiekuna);
        const KvnField& dni = o.FieldByName(QStringLiteral("DniOczekiwania"));
        EXPECT_EQ(dni.IsNull() ? -1 : dni.AsInteger(), p.dni);
    }
    TKvnClientDataSet& h = *m->HarmonogramPrzyjec();
    h.Append();
    UstawLubWyczysc(h, "KATEGORIA_SB", QStringLiteral("2"));
    h.Post();
    EXPECT_EQ(h.FieldByName(QStringLiteral("OpisKategorii")).AsString(), QStringLiteral("oczekujący "));
    m->KolejkiZamknij();
    for (TKvnClientDataSet* d :
         {m->Kolejki(), m->KolejkiWykazOsob(), m->HarmonogramPrzyjec(), m->KolejkiWolneTerminy()})
        EXPECT_EQ(d->RecordCount(), 0);
}

TEST_F(KolejkiZXMLTest, TheMonthlyStatisticsOfOneMonthAreRead) {
    for (const auto& [rok, miesiac, kategoria] : {std::tuple{2026, 1, "1"}, std::tuple{2026, 1, "2"},
                                                  std::tuple{2026, 2, "1"}, std::tuple{2025, 1, "1"}})
        Db().Exec(
            QStringLiteral("INSERT INTO KolejkiNFZMiesiecznie (ROK, MIESIAC, ZAKLAD, KATEGORIA, OBSLUZENI, "
                           "DNI_OCZEKIWANIA) VALUES (:r, :m, :z, :k, 3, 30)"),
            {rok, miesiac, kChirurgia, QString::fromLatin1(kategoria)});
    m->KolejkiMiesieczneOtworz(2026, 1);
    EXPECT_EQ(Wiersze(*m->KolejkiNFZMiesiecznie(), {"ROK", "MIESIAC", "KATEGORIA", "OBSLUZENI"}),
              (QStringList{"2026/1/1/3", "2026/1/2/3"}));
}

} // namespace
