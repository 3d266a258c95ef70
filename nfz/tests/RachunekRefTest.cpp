#include "nfz/bindings/WersjeKomunikatowNFZ.h"
#include "nfz/bindings/rach_ref_2_2_xbind.h"
#include "nfz/register/dKomunikacjaNFZ.h"
#include "nfz/tests/WzorcoweKomunikaty.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/XmlRoundTrip.h"

#include <QLocale>
#include <array>
#include <gtest/gtest.h>

using namespace rach_ref_2_2;

namespace {

const QString kNfz = QStringLiteral("urn:test:nfz");

QString Kwota(double value) {
    return QString::number(value, 'f', 2);
}

struct Ilosc {
    QString zakres;
    int wyroznik;
    double cena, jednostki, oplata, doplata;
};

// What the bill writer of the invoicing fills, by the writers' table: the root through the message
// header, every header attribute but the corrected number, the template, positions by quantity
// and capitation services; for a correction the values before correction beside the current ones.
struct Rachunek {
    bool korekta = false;
    int rok = 2012;
    QString opis;
    QString numer, numerKorygowanego, czas, data, miesiac;
    double kwota = 0;
    int szablon = 0, szablonKorygowanego = 0;
    std::vector<std::pair<Ilosc, Ilosc>> ilosci; // current, before correction
    bool kapitacja = false;
};

TXMLKomunikatRachunek Pisz(XmlDocument& document, const Rachunek& r) {
    TdmKomunikacjaNFZ::AktywacjaXML(document);
    TXMLKomunikatRachunek root(
        GetDocBinding(document, TXMLKomunikatRachunek::RootTag(), TXMLKomunikatRachunek::Description()));
    XmlNode rootNode = root.Node();
    rootNode.DeclareNamespace(QString(), kNfz);
    root.Set_Typ(QStringLiteral("REF"));
    root.Set_Wersja(WersjeKomunikatowNFZ::WersjaRachunkuRef(r.rok));
    root.Set_Idodb(QStringLiteral("07"));
    root.Set_Idswd(QStringLiteral("071234567"));
    root.Set_Czasgen(r.czas);
    root.Set_Infoapliknad(TdmKomunikacjaNFZ::InfoAplikacji());
    root.Set_Infokontaktnad(QStringLiteral("22 100 20 30"));
    TXMLNaglowekdok naglowek = root.Get_Naglowekdok();
    naglowek.Set_Numerdok(r.numer);
    naglowek.Set_Typdok(r.korekta ? QStringLiteral("K") : QStringLiteral("P"));
    naglowek.Set_Typrach(QStringLiteral("1"));
    if (r.korekta && !r.numerKorygowanego.isEmpty()) {
        naglowek.Set_Numerdokkoryg(r.numerKorygowanego);
    }
    naglowek.Set_Umowaoddzial(QStringLiteral("07"));
    naglowek.Set_Nrumowy(QStringLiteral("07-%1-00123-03-01").arg(r.rok % 100));
    if (!r.opis.trimmed().isEmpty()) {
        naglowek.Set_Opis(r.opis.trimmed());
    }
    naglowek.Set_Rokrozlicz(QString::number(r.rok));
    naglowek.Set_Miesiacrozlicz(r.miesiac);
    naglowek.Set_Datawystawienia(r.data);
    naglowek.Set_Miesiacsprzedazy(r.miesiac);
    naglowek.Set_Roksprzedazy(QString::number(r.rok));
    naglowek.Set_Kwota(Kwota(r.kwota));
    if (r.szablon > 0) {
        naglowek.Get_Napodstszablonu().Set_Idszablonu(QString::number(r.szablon));
    }
    if (r.korekta && r.szablonKorygowanego > 0) {
        naglowek.Get_Napodstszablonu().SetAttribute(QStringLiteral("id-szablonu-kor"),
                                                    QString::number(r.szablonKorygowanego));
    }
    const auto wartosci = [](auto target, const Ilosc& ilosc) {
        target.Set_Cenastawka(Kwota(ilosc.cena));
        target.Set_Lbjednrozlicz(QString::number(ilosc.jednostki, 'f', 4));
        target.Set_Oplataplat(Kwota(ilosc.oplata));
        target.Set_Doplatapacj(Kwota(ilosc.doplata));
    };
    for (const auto& [akt, pierw] : r.ilosci) {
        TXMLRozlicziloscpozumowy poz = root.Get_Pozycja().Add().Get_Rozlicziloscpozumowy();
        poz.Set_Zakresswiadcz(akt.zakres);
        poz.Set_Wyroznik(QString::number(akt.wyroznik));
        wartosci(poz.Get_Rozlicziloscwartakt(), akt);
        if (r.korekta) {
            wartosci(poz.Get_Rozlicziloscwartpierw(), pierw);
        }
    }
    if (r.kapitacja) {
        TXMLRozlicziloscpozumowy poz = root.Get_Pozycja().Add().Get_Rozlicziloscpozumowy();
        poz.Set_Zakresswiadcz(QStringLiteral("01.0010.094.01"));
        poz.Set_Wyroznik(QStringLiteral("2"));
        TXMLSwiadczenie swiadczenie = poz.Get_Swiadczenie().Add();
        swiadczenie.Set_Kodswiadcz(QStringLiteral("5.01.00.0000001"));
        TXMLSwiadczwartakt wart = swiadczenie.Get_Swiadczwartakt();
        wart.Set_Wspkoryg(QString::number(1.25, 'f', 4));
        wart.Set_Cenastawkabaz(Kwota(8));
        wart.Set_Stawkakapitacyjna(Kwota(8 * 1.25));
        wart.Set_Lbosob(QString::number(100));
        wart.Set_Oplataplat(Kwota(1000));
    }
    return root;
}

// A bill of the year with its number, generation time, issue date, month and description.
Rachunek Naglowek(int rok, const std::array<const char*, 5>& pola, double kwota, int szablon) {
    Rachunek r;
    r.rok = rok;
    QString* const cele[] = {&r.numer, &r.czas, &r.data, &r.miesiac, &r.opis};
    for (std::size_t i = 0; i < pola.size(); ++i) {
        *cele[i] = QString::fromUtf8(pola[i]);
    }
    r.kwota = kwota;
    r.szablon = szablon;
    return r;
}

Rachunek Zwykly() {
    Rachunek r = Naglowek(2012, {"12/2012", "2012-12-05T10:15:00", "2012-12-05", "11", "   "}, 13500.5, 4711);
    r.ilosci.push_back({{QStringLiteral("03.4000.030.02"), 1, 1, 12500.5, 12500.5, 0}, {}});
    r.kapitacja = true;
    return r;
}

Rachunek Korekta() {
    Rachunek r = Naglowek(2013, {"3/K/2013", "2013-02-01T08:00:00", "2013-02-01", "01", " Korekta ilości "},
                          -100, 4800);
    r.korekta = true;
    r.numerKorygowanego = QStringLiteral("1/2013");
    r.szablonKorygowanego = 4799;
    r.ilosci.push_back({{QStringLiteral("03.4000.030.02"), 1, 1, 900, 900, 0},
                        {QStringLiteral("03.4000.030.02"), 1, 1, 1000, 1000, 0}});
    return r;
}

// Every element below the root, re-parsed, lies in the root's namespace and declares none.
void ExpectAllInNfzNamespace(const XmlDocument& document) {
    const QByteArray text = document.ToUtf8();
    EXPECT_EQ(text.count("xmlns"), 1) << text.constData();
    XmlDocument again = XmlDocument::Parse(text);
    std::vector<XmlNode> pending{again.Root()};
    while (!pending.empty()) {
        const XmlNode node = pending.back();
        pending.pop_back();
        EXPECT_EQ(node.NamespaceUri(), kNfz) << node.LocalName().toStdString();
        for (const XmlNode& child : node.ChildElements()) {
            pending.push_back(child);
        }
    }
}

} // namespace

TEST(RachunekRef, TheWrittenBillsEqualTheirGoldenFilesInDeclaredOrder) {
    // The decimal comma of the workstation never reaches the amounts.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    for (const auto& [rachunek, golden] :
         {std::pair{Zwykly(), "ref_rachunek.xml"}, std::pair{Korekta(), "ref_korekta.xml"}}) {
        XmlDocument document;
        Pisz(document, rachunek);
        EXPECT_TRUE(XmlWrittenAsGolden(document, Golden(golden), TXMLKomunikatRachunek::RootTag(),
                                       TXMLKomunikatRachunek::Description()))
            << golden;
        ExpectAllInNfzNamespace(document);
    }
    QLocale::setDefault(before);
}

TEST(RachunekRef, EveryGoldenFileRoundTrips) {
    for (const char* golden : {"ref_rachunek.xml", "ref_korekta.xml"}) {
        EXPECT_TRUE(XmlRoundTrip(Golden(golden), TXMLKomunikatRachunek::RootTag(),
                                 TXMLKomunikatRachunek::Description()))
            << golden;
    }
}

TEST(RachunekRef, TheVersionFollowsTheSettlementYear) {
    for (const auto& [rok, wersja] :
         {std::pair{2011, "2.2"}, std::pair{2012, "2.2"}, std::pair{2013, "2.3"}, std::pair{2020, "2.3"}}) {
        EXPECT_EQ(WersjeKomunikatowNFZ::WersjaRachunkuRef(rok), QString::fromLatin1(wersja)) << rok;
    }
}

TEST(RachunekRef, ABlankDescriptionAndNoRowsLeaveOutOpisAndPozycja) {
    Rachunek r = Zwykly();
    r.ilosci.clear();
    r.kapitacja = false;
    XmlDocument document;
    TXMLKomunikatRachunek root = Pisz(document, r);
    EXPECT_FALSE(root.Get_Naglowekdok().Node().HasAttribute(QStringLiteral("opis")));
    EXPECT_EQ(root.Get_Pozycja().Count(), 0);
    EXPECT_FALSE(document.ToUtf8().contains("<pozycja"));
}
