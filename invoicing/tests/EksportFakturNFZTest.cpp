#include "framework/text/KvnFuncPolish.h"
#include "helpers/finfunc/FinFunc.h"
#include "invoicing/nfz/EksportFakturyNFZ.h"
#include "invoicing/tests/FakturyNFZTestBed.h"
#include "nfz/bindings/fakt_rach_1_0_xbind.h"
#include "nfz/bindings/rach_ref_2_2_xbind.h"
#include "platform/xml/XmlStructureCheck.h"

#include <QLocale>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QDateTime kDzienZapisu(QDate(2014, 10, 15), QTime(12, 0));

} // namespace

class EksportFakturNFZTest : public FakturyNFZTest {
protected:
    using L = TLiniaNFZ;

    // The REF and FAKT of the current document, as the files hold them.
    struct TPliki {
        QByteArray ref, fakt;
        QString Ref() const { return QString::fromUtf8(ref); }
        QString Fakt() const { return QString::fromUtf8(fakt); }
    };

    TPliki Zapisz(bool korekta, const QString& nazwa = QStringLiteral("dok")) {
        const QString ref = katalog.filePath(QStringLiteral("REF_") + nazwa + QStringLiteral(".xml"));
        const QString fakt = katalog.filePath(QStringLiteral("FRA_") + nazwa + QStringLiteral(".xml"));
        QString tekst;
        if (korekta) {
            dm->ZapiszFaktureDoXMLNFZKorekta_2_2(ref);
            tekst = dm->ZapiszFaktureElektrDoXMLNFZKorekta(fakt);
        } else {
            dm->ZapiszFaktureDoXMLNFZ_2_2(ref);
            tekst = dm->ZapiszFaktureElektrDoXMLNFZ(fakt);
        }
        TPliki p{BezCzasu(Czytaj(ref)), BezCzasu(Czytaj(fakt))};
        // The returned text is the file's, without its byte-order mark.
        EXPECT_EQ(QByteArray("\xEF\xBB\xBF") + tekst.toUtf8(), Czytaj(fakt));
        EXPECT_EQ(Xmllint(ref), QString());
        EXPECT_EQ(Xmllint(fakt), QString());
        EXPECT_EQ(XmlStructureFaults(p.ref.mid(3), rach_ref_2_2::TXMLKomunikatRachunek::RootTag(),
                                     rach_ref_2_2::TXMLKomunikatRachunek::Description()),
                  QStringList());
        EXPECT_EQ(XmlStructureFaults(p.fakt.mid(3), fakt_rach_1_0::TXMLKomunikatFaktura::RootTag(),
                                     fakt_rach_1_0::TXMLKomunikatFaktura::Description()),
                  QStringList());
        return p;
    }

    // The capitation invoice of March 2014: service S2 closes the position of product 1 and opens
    // that of product 4.
    int Kapitacyjna(const QString& numer = QString()) {
        TNaglowekNFZ n;
        n.kapitacja = QStringLiteral("T");
        n.szablon = 4712;
        n.razem = 1900;
        n.numer = numer;
        return FakturaNFZ(n, {L{1, 4, "1", "T", S1, "Z", 100, 10, 1200, 0, 1200, 0, 1.2},
                              L{2, 4, "1", "T", S2, "Z", 50, 10, 500, 0, 500, 0, 1.0},
                              L{3, 1, "1", "T", S2, "Z", 20, 10, 200, 0, 200, 0, 1.0}});
    }

    KvnClockScope zegar{kDzienZapisu};
};

// Four invoices against their golden files, byte for byte; a second run gives the same bytes.
// The files show only that the output did not change (KVN_UPDATE_GOLDEN=1 rewrites them): the NFZ
// publishes no schema for REF and FAKT, and the tests below check the values written.
TEST_F(EksportFakturNFZTest, InvoicesAndCorrectionsAreWrittenAsTheirGoldenFiles) {
    struct Przypadek {
        const char* nazwa;
        bool korekta;
        std::function<void()> buduj;
    };
    const std::vector<Przypadek> przypadki = {
        {"uslugi", false,
         [&] {
             TNaglowekNFZ n;
             n.szablon = 4711;
             n.razem = 150.5;
             n.numer = QStringLiteral("7");
             n.aneks = QStringLiteral("3");
             FakturaNFZ(n, {L{1, 1, "1", "N", 0, "Z", 10, 1, 10, 0, 10},
                            L{2, 2, "1", "N", 0, "Z", 5, 2, 10, 0, 10, 1.5},
                            L{3, 2, "1", "N", 0, "Z", 3, 2.5, 7.5, 0, 7.5},
                            L{4, 3, "1", "N", 0, "A", 2, 100, 100, 23, 123}});
         }},
        {"kapitacja", false, [&] { Kapitacyjna(QStringLiteral("8")); }},
        {"kapitacja_korekta", true,
         [&] {
             const int oryginal = Kapitacyjna(QStringLiteral("12"));
             TNaglowekNFZ n;
             n.kapitacja = QStringLiteral("T");
             n.szablon = 4713;
             n.razem = -70;
             n.korygowany = oryginal;
             n.przyczyna = QStringLiteral("Błędna liczba osób");
             n.numer = QStringLiteral("9");
             FakturaNFZ(n, {L{1, 4, "1", "T", S1, "Z", 100, 10, 1200, 0, 1200, 0, 1.2, 1},
                            L{2, 4, "1", "T", S2, "Z", 50, 10, 500, 0, 500, 0, 1.0, 2},
                            L{3, 1, "1", "T", S2, "Z", 20, 10, 200, 0, 200, 0, 1.0, 3},
                            L{4, 4, "1", "T", S1, "Z", 90, 10, 1080, 0, 1080, 0, 1.2},
                            L{5, 4, "1", "T", S2, "Z", 50, 10, 500, 0, 500, 0, 1.0},
                            L{6, 1, "1", "T", S2, "Z", 25, 10, 250, 0, 250, 0, 1.0}});
         }},
        {"ryczalt_korekta", true,
         [&] {
             TNaglowekNFZ o;
             o.kapitacja = QStringLiteral("R");
             o.razem = 5300;
             o.numer = QStringLiteral("10");
             o.szablon = 4714;
             const int oryginal = FakturaNFZ(o, {L{1, 1, "1", "N", 0, "Z", 1, 5000, 5000, 0, 5000},
                                                 L{2, 3, "1", "N", 0, "Z", 1, 300, 300, 0, 300}});
             TNaglowekNFZ n = o;
             n.razem = -200;
             n.korygowany = oryginal;
             n.numer = QStringLiteral("11");
             n.przyczyna = QStringLiteral("Aneks");
             FakturaNFZ(n, {L{1, 1, "1", "N", 0, "Z", 1, 5000, 5000, 0, 5000, 0, 0, 1},
                            L{2, 3, "1", "N", 0, "Z", 1, 300, 300, 0, 300, 0, 0, 2},
                            L{3, 1, "1", "N", 0, "Z", 1, 4800, 4800, 0, 4800},
                            L{4, 3, "1", "N", 0, "Z", 1, 300, 300, 0, 300}});
         }},
    };
    const bool odnow = qEnvironmentVariableIsSet("KVN_UPDATE_GOLDEN");
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        p.buduj();
        const TPliki pierwsze = Zapisz(p.korekta, QString::fromLatin1(p.nazwa));
        const TPliki drugie = Zapisz(p.korekta, QString::fromLatin1(p.nazwa));
        EXPECT_EQ(pierwsze.ref, drugie.ref);
        EXPECT_EQ(pierwsze.fakt, drugie.fakt);
        for (const auto& [rodzaj, bajty] :
             {std::pair{"ref", pierwsze.ref}, std::pair{"fakt", pierwsze.fakt}}) {
            const QString plik =
                KvnSourceTree::Path(QStringLiteral("invoicing/tests/data/nfz/%1_%2.xml")
                                        .arg(QString::fromLatin1(rodzaj), QString::fromLatin1(p.nazwa)));
            if (odnow) {
                QFile f(plik);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(bajty);
            }
            EXPECT_EQ(bajty, Czytaj(plik)) << plik.toStdString();
        }
    }
    // The exports write nothing into the NFZ message register.
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT COUNT(*) FROM KomunikacjaNFZ")).toInt(), 0);
}

// The versions, types, periods and templates that depend on the settlement period or the day.
TEST_F(EksportFakturNFZTest, VersionsTypesPeriodsAndTemplatesFollowTheirDates) {
    struct Przypadek {
        const char* opis;
        int rok, miesiac;
        const char* typRach;
        const char* kapitacja;
        QDate dzien;
        bool korekta;
        const char* wersjaRef;
        const char* typ;
        const char* wersjaFakt;
        const char* rokRozlicz;
        const char* miesiacRozlicz;
        bool szablon;
    };
    const Przypadek przypadki[] = {
        {"2012", 2012, 3, "1", "N", QDate(2014, 10, 15), false, "2.2", "1", "2.1", "2012", "03", true},
        {"2013", 2013, 3, "1", "N", QDate(2014, 10, 15), false, "2.3", "1", "2.1", "2013", "03", true},
        {"sierpień 2013 bez typu", 2013, 8, "", "N", QDate(2014, 10, 15), false, "2.3", "1", "2.1", "2013",
         "08", true},
        {"wrzesień 2013 bez typu", 2013, 9, "", "N", QDate(2014, 10, 15), false, "2.3", "11", "2.1", "2013",
         "09", true},
        {"zapis 30 września 2014", 2014, 3, "1", "N", QDate(2014, 9, 30), true, "2.3", "1", "2.0", "2014",
         "03", true},
        {"zapis 1 października 2014", 2014, 3, "1", "N", QDate(2014, 10, 1), true, "2.3", "1", "2.1", "2014",
         "03", true},
        {"okres zerowy", 0, 0, "1", "N", QDate(2014, 10, 15), false, "2.2", "1", "2.1", "2026", "05", true},
        {"kapitacja 2013", 2013, 3, "1", "T", QDate(2014, 10, 15), false, "2.3", "1", "2.1", "2013", "03",
         false},
        {"kapitacja 2014", 2014, 3, "1", "T", QDate(2014, 10, 15), false, "2.3", "1", "2.1", "2014", "03",
         true},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        zegar.Clock().SetNow(QDateTime(p.dzien, QTime(9, 0)));
        TNaglowekNFZ n;
        n.rokRozl = p.rok;
        n.miesiacRozl = p.miesiac;
        n.typRach = QString::fromLatin1(p.typRach);
        n.kapitacja = QString::fromLatin1(p.kapitacja);
        n.szablon = 55;
        const std::vector<L> linie = {L{1, 1, "1", "N", 0, "Z", 1, 10, 10, 0, 10}};
        int oryginal = 0;
        if (p.korekta) {
            oryginal = FakturaNFZ(n, linie);
            Db().Exec("UPDATE DokumentyKsiegowe SET DATA_WYST = :d, SZABLON_RACH_NFZ = 54 WHERE KLUCZ = :k",
                      {QDateTime(QDate(2014, 4, 2), QTime()), oryginal});
            n.korygowany = oryginal;
        }
        FakturaNFZ(n, p.korekta ? std::vector<L>{L{1, 1, "1", "N", 0, "Z", 1, 10, 10, 0, 10, 0, 0, 1},
                                                 L{2, 1, "1", "N", 0, "Z", 2, 10, 20, 0, 20}}
                                : linie);
        const TPliki pliki = Zapisz(p.korekta);
        const QString ref = pliki.Ref(), fakt = pliki.Fakt();
        EXPECT_EQ(Atrybuty(ref, "komunikat", "wersja"), QStringList{QString::fromLatin1(p.wersjaRef)});
        EXPECT_EQ(Atrybuty(ref, "naglowek-dok", "typ-rach"), QStringList{QString::fromLatin1(p.typ)});
        EXPECT_EQ(Atrybuty(fakt, "naglowek-dok", "typ-dokum"), QStringList{QString::fromLatin1(p.typ)});
        EXPECT_EQ(Atrybuty(fakt, "komunikat", "wersja"), QStringList{QString::fromLatin1(p.wersjaFakt)});
        EXPECT_EQ(Atrybuty(fakt, "komunikat", "xmlns"),
                  QStringList{QStringLiteral("https://nfz.test/xml/swd-platnik/e-dok-rozlicz/fakt/v") +
                              QString::fromLatin1(p.wersjaFakt)});
        EXPECT_EQ(Atrybuty(ref, "komunikat", "xmlns"),
                  QStringList{QStringLiteral("https://nfz.test/xml/swd-platnik/1")});
        EXPECT_EQ(Atrybuty(fakt, "naglowek-dok", "data-wyst-dok-kor"),
                  p.korekta && p.dzien >= QDate(2014, 10, 1) ? QStringList{QStringLiteral("2014-04-02")}
                                                             : QStringList());
        EXPECT_EQ(Atrybuty(fakt, "naglowek-dok", "rok-rozlicz"),
                  QStringList{QString::fromLatin1(p.rokRozlicz)});
        EXPECT_EQ(Atrybuty(fakt, "naglowek-dok", "miesiac-rozlicz"),
                  QStringList{QString::fromLatin1(p.miesiacRozlicz)});
        if (!p.korekta) {
            // A correction's bill names the corrected document's period.
            EXPECT_EQ(Atrybuty(ref, "naglowek-dok", "rok-rozlicz"),
                      QStringList{QString::fromLatin1(p.rokRozlicz)});
            EXPECT_EQ(Ile(ref, "pozycja"), 1);
            EXPECT_EQ(Ile(fakt, "dane-pozycji"), 1);
        }
        const QStringList szablon = p.szablon ? QStringList{QStringLiteral("55")} : QStringList();
        EXPECT_EQ(Atrybuty(ref, "na-podst-szablonu", "id-szablonu"), szablon);
        EXPECT_EQ(Atrybuty(fakt, "na-podst-szablonu", "id-szablonu"), szablon);
        if (p.korekta) {
            EXPECT_EQ(Atrybuty(ref, "na-podst-szablonu", "id-szablonu-kor"),
                      QStringList{QStringLiteral("54")});
            EXPECT_EQ(Atrybuty(fakt, "na-podst-szablonu", "id-szablonu-kor"),
                      QStringList{QStringLiteral("54")});
        }
    }
}

// Positions of an original: lines of one product and distinguisher add up under the last price;
// the e-settlement document rounds its sums after each line, the bill only formats them; a
// capitation service is written in both positions it spans.
TEST_F(EksportFakturNFZTest, OriginalPositionsAddUpTheirLines) {
    // A workstation of the Polish locale writes a decimal comma; NFZ reads a point.
    const QLocale poprzedni;
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    const std::unique_ptr<void, std::function<void(void*)>> przywroc(
        this, [&](void*) { QLocale::setDefault(poprzedni); });
    TNaglowekNFZ n;
    n.razem = 1.0;
    FakturaNFZ(n, {L{1, 2, "1", "N", 0, "Z", 1, 0.3333, 0.3333, 0, 0.3333},
                   L{2, 2, "1", "N", 0, "Z", 1, 0.3333, 0.3333, 0, 0.3333},
                   L{3, 2, "1", "N", 0, "Z", 1, 0.5, 0.3333, 0, 0.3333, 0.25}});
    TPliki p = Zapisz(false);
    EXPECT_EQ(Ile(p.Ref(), "pozycja"), 1);
    EXPECT_EQ(Atrybuty(p.Ref(), "rozlicz-ilosc-wart-akt", "cena-stawka"),
              QStringList{QStringLiteral("0.50")});
    EXPECT_EQ(Atrybuty(p.Ref(), "rozlicz-ilosc-wart-akt", "lb-jedn-rozlicz"),
              QStringList{QStringLiteral("3.0000")});
    EXPECT_EQ(Atrybuty(p.Ref(), "rozlicz-ilosc-wart-akt", "oplata-plat"),
              QStringList{QStringLiteral("1.00")});
    EXPECT_EQ(Atrybuty(p.Ref(), "rozlicz-ilosc-wart-akt", "doplata-pacj"),
              QStringList{QStringLiteral("0.25")});
    EXPECT_EQ(Ile(p.Fakt(), "dane-pozycji"), 1);
    EXPECT_EQ(Atrybuty(p.Fakt(), "dane-pozycji", "nr-pozycji"), QStringList{QStringLiteral("1")});
    EXPECT_EQ(Atrybuty(p.Fakt(), "dane-pozycji", "jednostka-miary"), QStringList{QStringLiteral("PUNKT")});
    EXPECT_EQ(Atrybuty(p.Fakt(), "rozlicz-ilosc-wart-akt", "cena-stawka-brutto"),
              QStringList{QStringLiteral("0.50")});
    EXPECT_EQ(Atrybuty(p.Fakt(), "rozlicz-ilosc-wart-akt", "oplata-plat"),
              QStringList{QStringLiteral("0.99")});
    EXPECT_EQ(Atrybuty(p.Fakt(), "rozlicz-ilosc-wart-akt-vat", "wart-netto"),
              QStringList{QStringLiteral("0.99")});

    Kapitacyjna();
    p = Zapisz(false);
    EXPECT_EQ(Atrybuty(p.Ref(), "rozlicz-ilosc-poz-umowy", "zakres-swiadcz"),
              (QStringList{QStringLiteral("03.4000.101.02"), QStringLiteral("03.4000.104.02")}));
    EXPECT_EQ(Atrybuty(p.Ref(), "swiadczenie", "kod-swiadcz"),
              (QStringList{QStringLiteral("S2"), QStringLiteral("S1"), QStringLiteral("S2")}));
    EXPECT_EQ(Atrybuty(p.Ref(), "swiadcz-wart-akt", "stawka-kapitacyjna"),
              (QStringList{QStringLiteral("10.00"), QStringLiteral("12.00"), QStringLiteral("10.00")}));
    EXPECT_EQ(Atrybuty(p.Fakt(), "swiadczenie", "kod-swiadcz"),
              (QStringList{QStringLiteral("S2"), QStringLiteral("S1"), QStringLiteral("S2")}));
    EXPECT_EQ(Atrybuty(p.Fakt(), "dane-pozycji", "jednostka-miary"),
              (QStringList{QStringLiteral("deklaracja"), QStringLiteral("deklaracja")}));
}

// Rates and the document summary: a rate that is no whole number is "zw", a rate whose lines
// come to gross 0 has no summary, and the amount in words carries no sign.
TEST_F(EksportFakturNFZTest, SummariesByRateAndTheAmountInWords) {
    TNaglowekNFZ n;
    n.razem = 0;
    FakturaNFZ(
        n, {L{1, 1, "1", "N", 0, "C", 1, 10, 10, 0, 10}, L{2, 2, "1", "N", 0, "A", 1, 10, 10, 2.3, 12.3},
            L{3, 2, "1", "N", 0, "A", -1, 10, -10, -2.3, -12.3}, L{4, 3, "1", "N", 0, "Z", 1, 5, 5, 0, 5}});
    TPliki p = Zapisz(false);
    EXPECT_EQ(Atrybuty(p.Fakt(), "rozlicz-ilosc-wart-akt-vat", "stawka-vat"),
              (QStringList{QStringLiteral("zw"), QStringLiteral("23"), QStringLiteral("zw")}));
    EXPECT_EQ(Atrybuty(p.Fakt(), "podsum-stawki-vat", "stawka-vat"),
              (QStringList{QStringLiteral("zw"), QStringLiteral("zw")}));
    EXPECT_EQ(Atrybuty(p.Fakt(), "podsum-dok-wart-akt", "wart-brutto"), QStringList{QStringLiteral("15.00")});
    EXPECT_EQ(Atrybuty(p.Fakt(), "podsum-dok", "do-zaplaty-slownie"),
              QStringList{QStringLiteral("Do zwrotu:") + KwotaSlownie(QStringLiteral("zł"), 0)});
    // The seller has only its first name line.
    EXPECT_EQ(Atrybuty(p.Fakt(), "sprzedawca", "nazwa"), QStringList{QStringLiteral("Szpital Miejski  ")});
    EXPECT_EQ(Atrybuty(p.Fakt(), "sprzedawca", "nip"), QStringList{QStringLiteral("7251234567")});
    EXPECT_EQ(Atrybuty(p.Fakt(), "naglowek-dok", "miejsce-wystawienia"),
              QStringList{QStringLiteral("Szpital")});
    EXPECT_EQ(Atrybuty(p.Fakt(), "odbiorca", "nazwa"),
              QStringList{QStringLiteral("Łódzki Oddział Wojewódzki NFZ")});
    EXPECT_EQ(Atrybuty(p.Fakt(), "nabywca", "nip"), QStringList{QStringLiteral("1070001057")});
    EXPECT_EQ(Atrybuty(p.Fakt(), "adres-telefon", "adres"),
              (QStringList{QStringLiteral("ul. Szpitalna 1"), QStringLiteral("ul. Grójecka 186 / 2"),
                           QStringLiteral("ul. Piłsudskiego 8")}));
    EXPECT_EQ(Atrybuty(p.Fakt(), "adres-telefon", "fax"), QStringList{QStringLiteral("42 275 40 00")});

    n.razem = -120;
    FakturaNFZ(n, {L{1, 1, "1", "N", 0, "Z", -12, 10, -120, 0, -120}});
    p = Zapisz(false);
    const QStringList slownie = Atrybuty(p.Fakt(), "podsum-dok", "do-zaplaty-slownie");
    EXPECT_EQ(slownie, QStringList{QStringLiteral("Do zwrotu:") + KwotaSlownie(QStringLiteral("zł"), 120)});
    EXPECT_FALSE(slownie.join(QString()).contains(QStringLiteral("minus")));
    EXPECT_EQ(Atrybuty(p.Ref(), "naglowek-dok", "kwota"), QStringList{QStringLiteral("-120.00")});
}

// Corrections: a position whose gross did not change is left out everywhere, a removed position
// is written with current values 0 at "zw", a product the contract buys under two distinguishers
// is written once, and alternating rates give one summary each.
TEST_F(EksportFakturNFZTest, CorrectionPositionsCountOnceAndChangedOnly) {
    TNaglowekNFZ o;
    o.razem = 253;
    const int oryginal = FakturaNFZ(
        o, {L{1, 1, "1", "N", 0, "A", 1, 100, 100, 23, 123}, L{2, 2, "1", "N", 0, "B", 1, 50, 50, 4, 54},
            L{3, 3, "1", "N", 0, "A", 1, 40, 40, 9.2, 49.2}, L{4, 4, "1", "N", 0, "Z", 1, 30, 30, 0, 30}});
    TNaglowekNFZ n = o;
    n.korygowany = oryginal;
    n.razem = -150;
    FakturaNFZ(n, {L{1, 1, "1", "N", 0, "A", 1, 100, 100, 23, 123, 0, 0, 1},
                   L{2, 2, "1", "N", 0, "B", 1, 50, 50, 4, 54, 0, 0, 2},
                   L{3, 3, "1", "N", 0, "A", 1, 40, 40, 9.2, 49.2, 0, 0, 3},
                   L{4, 4, "1", "N", 0, "Z", 1, 30, 30, 0, 30, 0, 0, 4},
                   // Product 1: the price goes down; product 2 at two prices adds up; product 3
                   // changes its quantity, not its value; product 4 is removed.
                   L{5, 1, "1", "N", 0, "A", 1, 50, 50, 11.5, 61.5},
                   L{6, 2, "1", "N", 0, "B", 1, 20, 20, 1.6, 21.6},
                   L{7, 2, "1", "N", 0, "B", 1, 10, 10, 0.8, 10.8},
                   L{8, 3, "1", "N", 0, "A", 2, 20, 40, 9.2, 49.2}});
    const TPliki p = Zapisz(true);
    const QStringList zmienione = {QStringLiteral("03.4000.101.02"), QStringLiteral("03.4000.102.02"),
                                   QStringLiteral("03.4000.104.02")};
    EXPECT_EQ(Atrybuty(p.Fakt(), "dane-pozycji", "zakres-swiadcz"), zmienione);
    EXPECT_EQ(Atrybuty(p.Ref(), "rozlicz-ilosc-poz-umowy", "zakres-swiadcz"), zmienione);
    // Product 2: both current lines, once, at the last price.
    EXPECT_EQ(Atrybuty(p.Fakt(), "rozlicz-ilosc-wart-akt", "oplata-plat"),
              (QStringList{QStringLiteral("61.50"), QStringLiteral("32.40"), QStringLiteral("0.00")}));
    EXPECT_EQ(Atrybuty(p.Ref(), "rozlicz-ilosc-wart-akt", "oplata-plat"),
              (QStringList{QStringLiteral("61.50"), QStringLiteral("32.40"), QStringLiteral("0.00")}));
    EXPECT_EQ(Atrybuty(p.Ref(), "rozlicz-ilosc-wart-akt", "lb-jedn-rozlicz"),
              (QStringList{QStringLiteral("1.0000"), QStringLiteral("2.0000"), QStringLiteral("0.0000")}));
    EXPECT_EQ(Atrybuty(p.Ref(), "rozlicz-ilosc-wart-pierw", "oplata-plat"),
              (QStringList{QStringLiteral("123.00"), QStringLiteral("54.00"), QStringLiteral("30.00")}));
    // Position correction values are "was" minus current, the summaries' current minus "was".
    EXPECT_EQ(Atrybuty(p.Fakt(), "rozlicz-ilosc-wart-kor", "oplata-plat"),
              (QStringList{QStringLiteral("61.50"), QStringLiteral("21.60"), QStringLiteral("30.00")}));
    EXPECT_EQ(Atrybuty(p.Fakt(), "rozlicz-ilosc-wart-akt-vat", "stawka-vat"),
              (QStringList{QStringLiteral("23"), QStringLiteral("8"), QStringLiteral("zw")}));
    EXPECT_EQ(Atrybuty(p.Fakt(), "podsum-stawki-vat", "stawka-vat"),
              (QStringList{QStringLiteral("23"), QStringLiteral("8"), QStringLiteral("zw")}));
    EXPECT_EQ(Atrybuty(p.Fakt(), "podsum-stawki-vat-wart-kor", "wart-brutto"),
              (QStringList{QStringLiteral("-61.50"), QStringLiteral("-21.60"), QStringLiteral("-30.00")}));
    EXPECT_EQ(Atrybuty(p.Fakt(), "podsum-dok-wart-kor", "wart-brutto"),
              QStringList{QStringLiteral("-113.10")});
    EXPECT_EQ(Atrybuty(p.Fakt(), "podsum-dok-wart-pierw", "wart-brutto"),
              QStringList{QStringLiteral("207.00")});

    // Rates alternating between the changed positions: one summary per rate.
    TNaglowekNFZ a = o;
    a.korygowany = oryginal;
    FakturaNFZ(a, {L{1, 1, "1", "N", 0, "A", 1, 100, 100, 23, 123, 0, 0, 1},
                   L{2, 2, "1", "N", 0, "B", 1, 50, 50, 4, 54, 0, 0, 2},
                   L{3, 3, "1", "N", 0, "A", 1, 40, 40, 9.2, 49.2, 0, 0, 3},
                   L{4, 1, "1", "N", 0, "A", 1, 90, 90, 20.7, 110.7},
                   L{5, 2, "1", "N", 0, "B", 1, 40, 40, 3.2, 43.2},
                   L{6, 3, "1", "N", 0, "A", 1, 30, 30, 6.9, 36.9}});
    const TPliki q = Zapisz(true);
    EXPECT_EQ(Atrybuty(q.Fakt(), "podsum-stawki-vat", "stawka-vat"),
              (QStringList{QStringLiteral("23"), QStringLiteral("8")}));
    EXPECT_EQ(Atrybuty(q.Fakt(), "podsum-stawki-vat-wart-akt", "wart-brutto"),
              (QStringList{QStringLiteral("147.60"), QStringLiteral("43.20")}));
}

// A description with markup characters still gives a well-formed file.
TEST_F(EksportFakturNFZTest, MarkupInTheDescriptionIsEscaped) {
    TNaglowekNFZ n;
    n.opis = QStringLiteral("Korekta \"A&B\" <pilne>");
    FakturaNFZ(n, {L{1, 1, "1", "N", 0, "Z", 1, 10, 10, 0, 10}});
    const TPliki p = Zapisz(false);
    EXPECT_TRUE(p.Ref().contains(QStringLiteral("opis=\"Korekta &quot;A&amp;B&quot; &lt;pilne&gt;\"")));
    EXPECT_TRUE(p.Fakt().contains(QStringLiteral("opis=\"Korekta &quot;A&amp;B&quot; &lt;pilne&gt;\"")));
}

// A failed export leaves the old file as it was and nothing beside it: a correction without its
// corrected document, a folder that is not there, and a write cut off by the file size limit.
TEST_F(EksportFakturNFZTest, AFailedWriteLeavesTheOldFileUntouched) {
    const QString plik = katalog.filePath(QStringLiteral("REF_stary.xml"));
    {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("stary");
    }
    const auto zostalo = [&] {
        EXPECT_EQ(Czytaj(plik), QByteArray("stary"));
        EXPECT_EQ(QDir(katalog.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("REF_stary.xml")});
    };
    TNaglowekNFZ n;
    n.korygowany = 999999;
    FakturaNFZ(n, {L{1, 1, "1", "N", 0, "Z", 1, 10, 10, 0, 10}});
    EXPECT_THROW(dm->ZapiszFaktureDoXMLNFZKorekta_2_2(plik), EKvnError);
    zostalo();
    EXPECT_THROW(
        TEksportFakturyNFZ::Zapisz(QStringLiteral("x"), katalog.filePath(QStringLiteral("brak/REF.xml"))),
        EKvnError);
    zostalo();

    const QString duzy(200000, u'x');
    const pid_t dziecko = fork();
    ASSERT_GE(dziecko, 0);
    if (dziecko == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        int wynik = 1;
        try {
            TEksportFakturyNFZ::Zapisz(duzy, plik);
        } catch (const EKvnError&) {
            wynik = 0;
        }
        _exit(wynik);
    }
    int status = 0;
    ASSERT_EQ(waitpid(dziecko, &status, 0), dziecko);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the cut-off write was reported as done";
    zostalo();
}
