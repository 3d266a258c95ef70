#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "p1/P1_DataObject.h"
#include "p1/P1_Firma.h"
#include "p1/P1_PodmiotObject.h"
#include "p1/P1_Zlecenie.h"
#include "p1/P1_func.h"
#include "p1/tests/P1Blad.h"
#include "platform/core/KvnError.h"
#include "platform/xml/XmlDocument.h"

#include <gtest/gtest.h>

namespace {

class P1FuncTest : public ::testing::Test {
protected:
    void SetUp() override {
        program = std::make_unique<TKvnProgram>();
        program->Params.SetSection(QStringLiteral("KodyPanstwISO"), QStringLiteral("PL=616\nNL=528\nDE=276"),
                                   aplmOverWrite);
        program->Params.SetSection(QStringLiteral("NazwyPanstwISO"), QStringLiteral("DE=Niemcy"),
                                   aplmOverWrite);
    }

    static XmlNode Korzen(XmlDocument& dokument) {
        dokument = XmlDocument::Create(QStringLiteral("ClinicalDocument"), QLatin1String(P1::kHl7Namespace));
        return dokument.Root();
    }

    std::unique_ptr<TKvnProgram> program;
};

TEST_F(P1FuncTest, OddzielLiczbeSplitsTheLeadingTextFromTheNumber) {
    const struct {
        const char* tekst;
        const char* liczba;
        const char* przedrostek;
    } przypadki[] = {
        {"ABC12", "12", "ABC"},           {"12", "12", ""}, {"Sala 7", "7", "Sala"}, {"X0", "X0", ""},
        {"bez liczby", "bez liczby", ""}, {"", "", ""},     {"nr 2,5", "2,5", "nr"}, {"nr 2.5", "2,5", "nr"},
    };
    for (const auto& p : przypadki) {
        QString tekst = QString::fromUtf8(p.tekst);
        QString przedrostek = QStringLiteral("stare");
        OddzielLiczbe(tekst, przedrostek);
        EXPECT_EQ(tekst.toStdString(), p.liczba) << p.tekst;
        EXPECT_EQ(przedrostek.toStdString(), p.przedrostek) << p.tekst;
    }
}

TEST_F(P1FuncTest, DatesInWordsAndInCdaForm) {
    const struct {
        QDate data;
        const char* slownie;
    } przypadki[] = {
        {QDate(2026, 1, 1), "1 stycznia 2026 r."},   {QDate(2026, 3, 5), "5 marca 2026 r."},
        {QDate(2025, 9, 30), "30 września 2025 r."}, {QDate(2024, 10, 12), "12 października 2024 r."},
        {QDate(2023, 12, 31), "31 grudnia 2023 r."},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(DataSlownie(p.data), QString::fromUtf8(p.slownie));
    EXPECT_EQ(DataCDA(QDate(2026, 3, 5)), u"20260305");
    EXPECT_TRUE(DataCDA(QDate()).isEmpty());
    EXPECT_TRUE(DataSlownie(QDate()).isEmpty());
}

TEST_F(P1FuncTest, SmallTextHelpers) {
    EXPECT_EQ(NazwaXSL(QStringLiteral("1.3.1")), u"CDA_PL_IG_1.3.1.xsl");
    EXPECT_EQ(UsunSpacje(QStringLiteral(" AB 12 34 ")), u"AB1234");
    EXPECT_EQ(KodPanstwaWgNumeru(QStringLiteral("528")), u"NL");
    EXPECT_TRUE(KodPanstwaWgNumeru(QStringLiteral("999")).isEmpty());
    EXPECT_EQ(P1::Oid(QStringLiteral(".2.3.1")), u"2.16.840.1.113883.3.4424.2.3.1");
    EXPECT_EQ(P1::Oid(QStringLiteral("2.16.840.1.113883.6.1")), u"2.16.840.1.113883.6.1");
    EXPECT_EQ(TP1_Zlecenie::NumerSkierowaniaZKlucza(1234),
              QStringLiteral("S") + QString(17, u'0') + QStringLiteral("1234"));
    EXPECT_EQ(TP1_Zlecenie::NumerSkierowaniaZKlucza(1234).size(), 22);
    EXPECT_EQ(TP1_Zlecenie::NumerAnulowaniaZKlucza(7),
              QStringLiteral("A") + QString(20, u'0') + QStringLiteral("7"));
}

TEST_F(P1FuncTest, TheExtensionNamespaceOfEachVersion) {
    const QString baza = QStringLiteral("http://www.csioz.gov.pl/xsd/extPL/");
    const struct {
        const char* wersja;
        const char* rewizja;
    } przypadki[] = {{"1.2.2", "r1"}, {"1.2.3", "r1"}, {"1.3.1", "r2"}, {"1.3.2", "r3"}, {"1.1", nullptr}};
    for (const auto& p : przypadki)
        EXPECT_EQ(P1::ExtPLNamespace(QLatin1String(p.wersja)),
                  p.rewizja ? baza + QLatin1String(p.rewizja) : QString())
            << p.wersja;
}

TEST_F(P1FuncTest, PathWalkersFollowNamesWithTheirPrefixes) {
    const XmlDocument dokument = XmlDocument::Parse(
        "<r xmlns:x=\"urn:x\"><a><b n=\"1\">jeden</b><b n=\"2\">dwa</b></a><a><b n=\"3\">trzy</b></a>"
        "<x:c root=\"1.2.3.4\"/><c root=\"1.2.3\"/></r>");
    const XmlNode r = dokument.Root();
    EXPECT_EQ(WartoscWgSciezki(r, QStringLiteral("a.b")), u"jeden");
    EXPECT_EQ(AtrybutWgSciezki(r, QStringLiteral("a.b"), QStringLiteral("n")), u"1");
    EXPECT_TRUE(WezelWgSciezki(r, QStringLiteral("a.c")).IsNull());
    EXPECT_EQ(WezelWgSciezki(r, {}), r);
    TP1_NodeList wezly;
    WezlyWgSciezki(r, QStringLiteral("a.b"), wezly);
    ASSERT_EQ(wezly.size(), 3u);
    EXPECT_EQ(wezly.at(2).Text(), u"trzy");
    WezlyWgSciezki(r, {}, wezly);
    EXPECT_TRUE(wezly.empty());
    EXPECT_EQ(WezelWgAtrybutu(r, QStringLiteral("c"), QStringLiteral("root"), QStringLiteral("1.2.3"))
                  .Attribute(QStringLiteral("root")),
              u"1.2.3");
    EXPECT_EQ(WezelWgPoczatkuAtrybutu(r, QStringLiteral("x:c"), QStringLiteral("root"), QStringLiteral("1.2"))
                  .Attribute(QStringLiteral("root")),
              u"1.2.3.4");
    EXPECT_TRUE(
        WezelWgAtrybutu(r, QStringLiteral("c"), QStringLiteral("root"), QStringLiteral("1.2")).IsNull());
}

TEST_F(P1FuncTest, WritersSkipEmptyValues) {
    XmlDocument dokument;
    XmlNode r = Korzen(dokument);
    EXPECT_TRUE(DodajWezel(r, QStringLiteral("title"), {}).IsNull());
    XmlNode kod = r.AddElement(QStringLiteral("code"));
    UstawKod(kod, QStringLiteral("A"), {}, QStringLiteral("  "), QStringLiteral("Opis & co"));
    UstawIdentyfikator(r.AddElement(QStringLiteral("id")), QStringLiteral("1.2"), {}, QStringLiteral("true"));
    EXPECT_EQ(DodajPerformer(r, QStringLiteral("X"), false).IsNull(), true);
    DodajPerformer(r, QStringLiteral("X"), true);
    DodajPerformer(r, QStringLiteral("07"), false);
    DodajPerformer(r, QStringLiteral("ABC"), false);
    EXPECT_EQ(
        r.ToString(),
        QStringLiteral(
            "<ClinicalDocument xmlns=\"urn:hl7-org:v3\"><code code=\"A\" displayName=\"Opis - co\"/>"
            "<id root=\"1.2\" displayable=\"true\"/>"
            "<performer typeCode=\"PRF\"><assignedEntity><id nullFlavor=\"NA\"/></assignedEntity></performer>"
            "<performer typeCode=\"PRF\"><assignedEntity><id root=\"2.16.840.1.113883.3.4424.3.1\" "
            "extension=\"07\" displayable=\"true\"/></assignedEntity></performer>"
            "<performer typeCode=\"PRF\"><assignedEntity><id root=\"2.16.840.1.113883.3.4424.11.1.49\" "
            "extension=\"ABC\" displayable=\"true\"/></assignedEntity></performer></ClinicalDocument>"));
}

TEST_F(P1FuncTest, WywalBledyRaisesEveryItemInOneMessage) {
    TP1_DataObject obiekt;
    EXPECT_NO_THROW(obiekt.WywalBledy());
    obiekt.DoBledu(QStringLiteral("Brak daty urodzenia"));
    obiekt.DoBledu({});
    obiekt.DoBledu(QStringLiteral("Brak adresu pacjenta"));
    obiekt.DoBledu(QStringLiteral("Brak kodu pocztowego"));
    EXPECT_TRUE(obiekt.SaBledy());
    EXPECT_EQ(BladKroku([&] { obiekt.WywalBledy(); }),
              "Brak daty urodzenia\n\rBrak adresu pacjenta\n\rBrak kodu pocztowego");
}

TEST_F(P1FuncTest, WyswietlBledyShowsTheListAsOneMessage) {
    KvnInteractionScope rozmowa;
    TP1_DataObject obiekt;
    obiekt.WyswietlBledy();
    EXPECT_TRUE(rozmowa.Script().Messages().isEmpty());
    obiekt.DoBledu(QStringLiteral("Brak daty urodzenia"));
    obiekt.DoBledu(QStringLiteral("Brak adresu pacjenta"));
    obiekt.WyswietlBledy();
    EXPECT_EQ(rozmowa.Script().Messages(),
              QStringList{QStringLiteral("Brak daty urodzenia\n\rBrak adresu pacjenta")});
}

TEST_F(P1FuncTest, AQualifierNamesItsValue) {
    XmlDocument dokument;
    XmlNode r = Korzen(dokument);
    DodajQualifier(r, QStringLiteral("N"), QStringLiteral("1.2"), {}, QStringLiteral("Nazwa"), {}, {}, {}, {},
                   QStringLiteral("NA"));
    EXPECT_EQ(
        r.FindChild(QStringLiteral("qualifier")).ToString().toStdString(),
        "<qualifier xmlns=\"urn:hl7-org:v3\"><name code=\"N\" codeSystem=\"1.2\" displayName=\"Nazwa\"/>"
        "<value nullFlavor=\"NA\"/></qualifier>");
}

TEST_F(P1FuncTest, AddressesWrittenWhole_UnknownOrRefused) {
    const struct {
        const char* kod;
        const char* miejscowosc;
        const char* dom;
        const char* kraj;
        const char* wynik; // nullptr: raises
    } przypadki[] = {
        {"", "", "", "", "<addr nullFlavor=\"UNK\"/>"},
        {"-", "", "", "", "<addr nullFlavor=\"UNK\"/>"},
        {"00-950", "Warszawa", "", "", nullptr},
        {"", "Warszawa", "5", "", nullptr},
        {"00-950", "Warszawa", "5", "PL",
         "<addr><country>Polska</country><postalCode postalCode=\"Warszawa "
         "1\">00-950</postalCode><city>Warszawa</city>"
         "<streetName>ul. Długa</streetName><houseNumber>5</houseNumber><unitID>2</unitID>"
         "<censusTract>TERYT SIMC: 0918123</censusTract></addr>"},
        {"00950", "Berlin", "5", "DE",
         "<addr><country>Niemcy</country><city>Berlin</city><streetName>ul. Długa</streetName>"
         "<houseNumber>5</houseNumber><unitID>2</unitID><censusTract>TERYT SIMC: "
         "0918123</censusTract></addr>"},
    };
    for (const auto& p : przypadki) {
        TP1_PodmiotObject adres;
        adres.KodPoczt = QString::fromUtf8(p.kod);
        adres.Miejscowosc = QString::fromUtf8(p.miejscowosc);
        adres.Dom = QString::fromUtf8(p.dom);
        adres.Kraj = QString::fromUtf8(p.kraj);
        adres.Poczta = QStringLiteral("Warszawa 1");
        adres.Ulica = QStringLiteral(" ul. Długa ");
        adres.Lokal = QStringLiteral("2");
        adres.Teryt = QStringLiteral("0918123");
        XmlDocument dokument;
        XmlNode r = Korzen(dokument);
        if (!p.wynik) {
            EXPECT_EQ(BladKroku([&] { adres.Adress(r); }), "Brak kodu pocztowego / miejscowości / nr domu")
                << p.kod << "/" << p.miejscowosc << "/" << p.dom;
            continue;
        }
        EXPECT_EQ(adres.Adress(r).ToString().toStdString(),
                  QString::fromUtf8(p.wynik)
                      .replace(QStringLiteral("<addr"), QStringLiteral("<addr xmlns=\"urn:hl7-org:v3\""))
                      .toStdString());
    }
}

TEST_F(P1FuncTest, TheStreetOfTheFirmsTableGetsItsPrefixByWholeWords) {
    const struct {
        const char* ulica;
        const char* wynik;
    } przypadki[] = {
        {"I Armii Wojska Polskiego", "ul. I Armii Wojska Polskiego"},
        {"L. Zamenhofa", "ul. L. Zamenhofa"},
        {"UL. Długa", "ul. Długa"},
        {"ul Długa", "ul. Długa"},
        {"Ulica Długa", "ul. Długa"},
        {"Plac Wolności", "pl. Wolności"},
        {"pl.Wolności", "pl. Wolności"},
        {"P. Wolności", "pl. Wolności"},
        {"Długa", "ul. Długa"},
        {"", "ul. "},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(TP1_Firma::UlicaZPrzedrostkiem(QString::fromUtf8(p.ulica)), QString::fromUtf8(p.wynik))
            << p.ulica;
}

TEST_F(P1FuncTest, NarrativeTextsKeepMarkupAsTextButTheLineBreakMarker) {
    XmlDocument dokument;
    XmlNode r = Korzen(dokument);
    XmlNode akapit = r.AddElement(QStringLiteral("paragraph"));
    P1::DodajTekstNarracji(akapit, QStringLiteral("Ból \"ostry\" <3 dni & gorączka<br/>\r\nPILNE"));
    const QByteArray tekst = P1::TekstDokumentu(dokument, QStringLiteral("1.3.1"));
    EXPECT_EQ(
        tekst,
        QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                   "<?xml-stylesheet href=\"CDA_PL_IG_1.3.1.xsl\" type=\"text/xsl\"?>\r\n"
                   "<ClinicalDocument xmlns=\"urn:hl7-org:v3\">\r\n<paragraph>Ból \"ostry\" &lt;3 dni - "
                   "gorączka<br/>\nPILNE</paragraph>\r\n</ClinicalDocument>"));
    const XmlDocument odczytany = XmlDocument::Parse(tekst);
    EXPECT_EQ(odczytany.Root().FindChild(QStringLiteral("paragraph")).Text(),
              QStringLiteral("Ból \"ostry\" <3 dni - gorączka\nPILNE"));
}

} // namespace
