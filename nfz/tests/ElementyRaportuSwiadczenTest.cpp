#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/session/KvnSqlQuery.h"
#include "helpers/tests/NfzRecord.h"
#include "helpers/xml/KvnXMLNode.h"
#include "nfz/register/ElementyNFZ.h"
#include "nfz/register/dKomunikacjaNFZ.h"
#include "nfz/tests/WzorcoweKomunikaty.h"
#include "platform/core/KvnError.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/ErrorText.h"
#include "testsupport/db/SessionTestBed.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString kCentrum = QStringLiteral("https://centrum.example/xml/swd-platnik/1");
const QString kNfz = QStringLiteral("https://nfz.example/xml/swd-platnik/1");

// The tree written as a report writes it: under a root declaring both namespaces.
struct Zapis {
    XmlDocument doc;
    XmlNode el;

    explicit Zapis(TKvnXMLNode& tree, const QString& name = QStringLiteral("element")) {
        doc = XmlDocument::Create(QStringLiteral("komunikat"), kCentrum);
        doc.Root().DeclareNamespace(QStringLiteral("nfz"), kNfz);
        el = doc.Root().AddElement(name);
        tree.SaveToXMLNode(el);
    }
    // An XPath below the element, "c:" the default namespace.
    QString A(const QString& path) const {
        return el.XPathString(QStringLiteral("string(") + path + u')',
                              {{QStringLiteral("c"), kCentrum}, {QStringLiteral("nfz"), kNfz}});
    }
    int Ile(const QString& path) const {
        return el
            .XPathString(QStringLiteral("count(") + path + u')',
                         {{QStringLiteral("c"), kCentrum}, {QStringLiteral("nfz"), kNfz}})
            .toInt();
    }
    QString Tekst() const { return el.ToString(); }
    // "path=value;path=value" below the prefix; "-" for an absent attribute or element.
    void Sprawdz(const QString& prefix, const char* oczekiwane) const {
        for (const QString& para : QString::fromUtf8(oczekiwane).split(u';')) {
            const QString sciezka = prefix + para.section(u'=', 0, 0);
            const QString wartosc = para.section(u'=', 1);
            if (wartosc == u"-")
                EXPECT_EQ(Ile(sciezka), 0) << sciezka.toStdString() << "\n" << Tekst().toStdString();
            else
                EXPECT_EQ(A(sciezka), wartosc) << sciezka.toStdString() << "\n" << Tekst().toStdString();
        }
    }
};

QDateTime Dzien(int y, int m, int d) {
    return QDateTime(QDate(y, m, d), QTime(0, 0));
}

constexpr int kFirmaWlasna = 9500;
constexpr int kCentrala = 9501;
constexpr int kFilia = 9502;
constexpr int kFirmaObca = 9503;
constexpr int kDostawca = 9504;
constexpr int kZaklad = 9510;
constexpr int kZakladPsych = 9511;
constexpr int kLekarz = 9520;
constexpr int kLekarzBezNumeru = 9521;
constexpr int kLekarzZlyTyp = 9522;
constexpr int kRodzic = 9530;
constexpr int kNiemowle = 9531;
constexpr int kDziecko = 9532;
constexpr int kCudzoziemiec = 9533;
constexpr int kPacjentX = 9534;

// Firms, units, persons and patients of the referral and patient builders; services, contracts
// and purchase invoices of the settlement positions.
class ElementyRaportuSwiadczenTest : public SysdbaSessionTest {
protected:
    ElementyRaportuSwiadczenTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        auto& db = *database;
        db.Exec(
            QStringLiteral("INSERT INTO Firmy (KLUCZ, NAZWA, KOD_SWIADCZ) VALUES (?, 'Szpital', '000123')"),
            {kFirmaWlasna});
        db.Exec(QStringLiteral("INSERT INTO Firmy (KLUCZ, NAZWA, REGON, TYP_SWD) VALUES (?, 'Centrala', "
                               "'123456785', NULL)"),
                {kCentrala});
        db.Exec(QStringLiteral("INSERT INTO Firmy (KLUCZ, NAZWA, CENTRALA, KSIEGA_REJESTROWA) VALUES (?, "
                               "'Filia', ?, '000000012345')"),
                {kFilia, kCentrala});
        db.Exec(QStringLiteral("INSERT INTO Firmy (KLUCZ, NAZWA, TYP_SWD, KSIEGA_REJESTROWA) VALUES (?, "
                               "'Klinik', 'DE', 'HRB 1')"),
                {kFirmaObca});
        db.Exec(QStringLiteral("INSERT INTO Firmy (KLUCZ, NAZWA, NIP) VALUES (?, 'Hurtownia', '5260250274')"),
                {kDostawca});
        db.Exec(
            QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, NRJEDNOSTKI, SYMBOL, TYPODDZIALU) VALUES (?, "
                           "'Internistyczny', '012', '4000', 'O')"),
            {kZaklad});
        db.Exec(
            QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, NRJEDNOSTKI, SYMBOL, TYPODDZIALU) VALUES (?, "
                           "'Psychiatryczny', '013', '4700', 'S')"),
            {kZakladPsych});
        const auto osoba = [&](int klucz, const QVariant& symbol, const QVariant& typ,
                               const QVariant& pesel) {
            db.Exec(QStringLiteral("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, SYMBOL, TYP_PERSONELU, PESEL) "
                                   "VALUES (?, 'Lekarz', 'Jan', ?, ?, ?)"),
                    {klucz, symbol, typ, pesel});
        };
        osoba(kLekarz, QStringLiteral("5425740"), QStringLiteral("11"), QStringLiteral("44051401359"));
        osoba(kLekarzBezNumeru, QVariant(), QStringLiteral("16"), QStringLiteral("44051401359"));
        osoba(kLekarzZlyTyp, QStringLiteral("5425740"), QStringLiteral("lek"), QVariant());
        const auto pacjent = [&](int klucz, const QVariant& pesel, const QVariant& urodzony,
                                 const QVariant& rodzic, const QVariant& plec) {
            db.Exec(QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PESEL, DATAURODZENIA, "
                                   "UBEZPIECZYCIEL, PLEC, ADRMIEJSCOWOSC, ADRDOM, ADRKODTERYT) VALUES (?, "
                                   "'Nowak', 'Anna', ?, ?, ?, ?, 'Gdańsk', '5', '2261011')"),
                    {klucz, pesel, urodzony, rodzic, plec});
        };
        pacjent(kRodzic, QStringLiteral("44051401359"), Dzien(1944, 5, 14), QVariant(), QStringLiteral("K"));
        pacjent(kNiemowle, QVariant(), Dzien(2024, 1, 1), kRodzic, QStringLiteral("M"));
        pacjent(kDziecko, QVariant(), Dzien(2024, 1, 1), kRodzic, QStringLiteral("M"));
        pacjent(kPacjentX, QVariant(), Dzien(1990, 1, 1), QVariant(), QStringLiteral("X"));
        pacjent(kCudzoziemiec, QStringLiteral("44051401359"), Dzien(1944, 5, 14), QVariant(),
                QStringLiteral("M"));
        db.Exec(
            QStringLiteral("UPDATE Pacjenci SET CUDZTYP = '1', ADRPANSTWO = 'DE', MSZMIEJSCOWOSC = 'Sopot', "
                           "MSZDOM = '7', MSZKODTERYT = '2264011' WHERE KLUCZ = ?"),
            {kCudzoziemiec});
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        program->Variables.WriteAsInteger(QStringLiteral("Firma"), QStringLiteral("Klucz"), kFirmaWlasna);
        program->Variables.WriteAsString(QStringLiteral("Firma"), QStringLiteral("InstalacjaRUM"),
                                         QStringLiteral("07-01"));
        program->Variables.WriteAsString(QStringLiteral("Domyslne"), QStringLiteral("KCh"),
                                         QStringLiteral("11"));
        program->Params.WriteAsString(QStringLiteral("KasyChorych"), QStringLiteral("07"),
                                      QStringLiteral("Mazowiecki"));
        a = NewQuery();
        b = NewQuery();
        modul = std::make_unique<TdmKomunikacjaNFZ>();
    }

    void TearDown() override {
        modul.reset();
        a.reset();
        b.reset();
        SysdbaSessionTest::TearDown();
    }

    std::unique_ptr<TKvnSqlQuery> a;
    std::unique_ptr<TKvnSqlQuery> b;
    std::unique_ptr<TdmKomunikacjaNFZ> modul;
};

} // namespace

TEST_F(ElementyRaportuSwiadczenTest, TheProviderIsTheOwnFirmUnlessGiven) {
    TKvnXMLNode tree;
    modul->XMLDaneJednostki(tree, *a, QString(), QString(), QStringLiteral("x@example.pl"));
    const Zapis z(tree);
    EXPECT_EQ(z.A(QStringLiteral("c:swiadczeniodawca/@id-swd")), u"000123");
    EXPECT_EQ(z.A(QStringLiteral("c:swiadczeniodawca/@id-inst")), u"07-01");
    EXPECT_EQ(z.A(QStringLiteral("c:swiadczeniodawca/@typ-id-swd")), u"X");
    EXPECT_EQ(TekstKolumny(*a, QStringLiteral("NAZWA")), u"Szpital");

    // The DOM form appends a new element each time and leaves blanks out.
    XmlDocument doc = XmlDocument::Create(QStringLiteral("komunikat"));
    modul->XMLDaneJednostki(doc.Root(), *a, QStringLiteral("999"), QStringLiteral(" "), QString());
    modul->XMLDaneJednostki(doc.Root(), *a, QStringLiteral("999"), QString(), QString());
    EXPECT_EQ(doc.Root().FindChildren(QStringLiteral("swiadczeniodawca")).size(), 2u);
    EXPECT_FALSE(doc.Root().FirstChildElement().HasAttribute(QStringLiteral("id-inst")));
    EXPECT_EQ(doc.Root().FirstChildElement().NextSiblingElement().Attribute(QStringLiteral("id-inst")),
              u"07-01");
}

TEST_F(ElementyRaportuSwiadczenTest, TheReferralTakesItsIssuerUnitAndPerson) {
    struct Przypadek {
        const char* opis;
        int wersja, firma, zaklad, osoba;
        const char* jedn;
        const char* jednVIII;
        const char* root;
        const char* ext;
        const char* oczekiwane; // path=value;path=value ("-" for absent)
    };
    const Przypadek przypadki[] = {
        {"e-referral from version 8", 8, kFilia, 0, kLekarz, "1234", "4000", "2.16.840.1", "ABC123",
         "nfz:e-skier/@root=2.16.840.1;nfz:e-skier/@ident=ABC123;@typ=S;@data=2024-03-05;c:swd-zlec=-"},
        {"identifiers ignored before version 8", 7, kFilia, 0, kLekarz, "1234", "4000", "2.16.840.1",
         "ABC123",
         "nfz:e-skier=-;c:swd-zlec/@typ-id=R;c:swd-zlec/@id-swd=123456785;c:swd-zlec/@nfz:typ-swd=PL"},
        {"code of two characters", 7, kCentrala, 0, 0, "12", "123", "", "",
         "c:swd-zlec/@id-kom-org=000;c:swd-zlec/@id-typ-kom-org=0000"},
        {"code of five characters", 7, kCentrala, 0, 0, "12345", "12345", "", "",
         "c:swd-zlec/@id-kom-org=000;c:swd-zlec/@id-typ-kom-org=0000"},
        {"codes kept", 7, kCentrala, 0, 0, " 1234 ", "4000", "", "",
         "c:swd-zlec/@id-kom-org=1234;c:swd-zlec/@id-typ-kom-org=4000"},
        {"codes typed along the keyboard", 7, kCentrala, 0, 0, "qwe", "ASDF", "", "",
         "c:swd-zlec/@id-kom-org=000;c:swd-zlec/@id-typ-kom-org=0000"},
        {"codes of the unit", 7, kCentrala, kZaklad, 0, "9999", "9999", "", "",
         "c:swd-zlec/@id-kom-org=012;c:swd-zlec/@id-typ-kom-org=4000"},
        {"foreign issuer by its register book", 7, kFirmaObca, 0, 0, "", "", "", "",
         "c:swd-zlec/@typ-id=K;c:swd-zlec/@id-swd=-;c:swd-zlec/@nfz:typ-swd=DE"},
        {"issuer's person from the register", 7, kCentrala, 0, kLekarz, "", "", "", "",
         "c:swd-zlec/c:personel-zlec/@npwz=5425740;c:swd-zlec/c:personel-zlec/@typ-pers=11"},
        {"issuer's person as typed", 2, 0, 0, 0, "", "", "", "",
         "c:swd-zlec/c:personel-zlec/@npwz=7777777;c:swd-zlec/c:personel-zlec/@typ-pers=11;"
         "c:swd-zlec/@nfz:typ-swd=-"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        TKvnXMLNode tree;
        modul->XMLDaneSkierowania(tree, *a, Dzien(2024, 3, 5), p.firma, p.zaklad, p.osoba,
                                  QString::fromUtf8(p.jedn), QString::fromUtf8(p.jednVIII),
                                  QStringLiteral("7777777"), QString(), QString::fromUtf8(p.root),
                                  QString::fromUtf8(p.ext), p.wersja);
        const Zapis z(tree);
        z.Sprawdz(QStringLiteral("c:zlecenie/"), p.oczekiwane);
    }
}

TEST_F(ElementyRaportuSwiadczenTest, APatientIsIdentifiedByPeselDocumentParentOrBook) {
    const QDateTime przyjecie = Dzien(2024, 1, 1);
    struct Przypadek {
        const char* opis;
        int pacjent;
        QDateTime przyjecie;
        const char* ksiega;
        const char* typOsoby;
        const char* typId;
        const char* id;
    };
    const Przypadek przypadki[] = {
        {"own PESEL", kRodzic, przyjecie, "", "P", "P", "44051401359"},
        {"100 days old, by the parent", kNiemowle, przyjecie.addDays(100), "12/24", "O", "P", "44051401359"},
        {"200 days old, by the book", kDziecko, przyjecie.addDays(200), "12/24", "P", "NN", "12/24"},
        {"adult with nothing", kPacjentX, przyjecie, "", "", "", ""},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        TKvnXMLNode tree;
        modul->XMLDajPacjenta(tree, *a, *b, p.pacjent, false, false, false, false, p.przyjecie,
                              QString::fromUtf8(p.ksiega), 1);
        const Zapis z(tree);
        EXPECT_EQ(z.A(QStringLiteral("c:ident-pacj/@typ-osoby")), QString::fromLatin1(p.typOsoby))
            << z.Tekst().toStdString();
        EXPECT_EQ(z.A(QStringLiteral("c:ident-pacj/@typ-id")), QString::fromLatin1(p.typId));
        EXPECT_EQ(z.A(QStringLiteral("c:ident-pacj/@id-osoby")), QString::fromLatin1(p.id));
    }

    TKvnXMLNode x;
    modul->XMLDajPacjenta(x, *a, *b, kPacjentX, false, false, false, false, przyjecie, QString(), 1);
    const Zapis zx(x);
    EXPECT_EQ(zx.A(QStringLiteral("c:pacjent-stat/@plec")), u"0");
    EXPECT_EQ(zx.A(QStringLiteral("c:pacjent-stat/@data-urodz")), u"1990-01-01");
    EXPECT_EQ(zx.A(QStringLiteral("c:dane-osob/@nazwisko")), u"Nowak");
    // No foreigner's marks: no address, unless insured outside the usual title.
    EXPECT_EQ(zx.Ile(QStringLiteral("c:dane-osob/c:adres")), 0);
    TKvnXMLNode u;
    modul->XMLDajPacjenta(u, *a, *b, kPacjentX, false, false, false, true, przyjecie, QString(), 1);
    const Zapis zu(u);
    EXPECT_EQ(zu.Ile(QStringLiteral("c:dane-osob/c:adres")), 1);
    EXPECT_EQ(zu.A(QStringLiteral("c:dane-osob/c:adres/@teryt")), u"2261011");
    EXPECT_EQ(zu.Ile(QStringLiteral("c:dane-osob/c:adres/@panstwo")), 0);
    // With a PESEL and no foreigner's marks the names stay out too.
    TKvnXMLNode r;
    modul->XMLDajPacjenta(r, *a, *b, kRodzic, false, false, false, false, przyjecie, QString(), 1);
    EXPECT_EQ(Zapis(r).Ile(QStringLiteral("c:dane-osob")), 0);

    // A foreigner staying in Poland: the home address with its country, then the stay's.
    TKvnXMLNode c;
    modul->XMLDajPacjenta(c, *a, *b, kCudzoziemiec, true, false, false, false, przyjecie, QString(), 1);
    const Zapis zc(c);
    EXPECT_EQ(zc.A(QStringLiteral("c:ident-pacj/@pesel-ue")), u"44051401359");
    EXPECT_EQ(zc.A(QStringLiteral("c:dane-osob/c:adres/@panstwo")), u"DE");
    EXPECT_EQ(zc.A(QStringLiteral("c:dane-osob/c:adres-w-polsce/@miejscowosc")), u"Sopot");
    EXPECT_EQ(zc.A(QStringLiteral("c:dane-osob/c:adres-w-polsce/@teryt")), u"2264011");
    EXPECT_EQ(zc.Ile(QStringLiteral("c:dane-osob/c:adres-w-polsce/@panstwo")), 0);
    EXPECT_EQ(zc.A(QStringLiteral("name(c:dane-osob/*[1])")), u"adres");
    EXPECT_EQ(zc.A(QStringLiteral("c:dane-osob/@nazwisko")), u"Nowak");
}

TEST_F(ElementyRaportuSwiadczenTest, ThePersonnelTakesTheRegistrationNumberElseThePesel) {
    TKvnXMLNode lekarz;
    modul->XMLPersonel(lekarz, *a, kLekarz);
    const Zapis z1(lekarz);
    EXPECT_EQ(z1.A(QStringLiteral("@typ")), u"1");
    EXPECT_EQ(z1.A(QStringLiteral("@wartosc")), u"5425740");
    EXPECT_EQ(z1.A(QStringLiteral("@typ-pers")), u"11");
    TKvnXMLNode bezNumeru;
    modul->XMLPersonel(bezNumeru, *a, kLekarzBezNumeru);
    const Zapis z2(bezNumeru);
    EXPECT_EQ(z2.A(QStringLiteral("@typ")), u"2");
    EXPECT_EQ(z2.A(QStringLiteral("@wartosc")), u"44051401359");
    TKvnXMLNode zly;
    EXPECT_EQ(Blad([&] { modul->XMLPersonel(zly, *a, kLekarzZlyTyp); }),
              u"Wartość \"lek\" w kolumnie TYP_PERSONELU nie jest liczbą całkowitą");
}

TEST(ElementyUprawnienia, The2013EntitlementWritesEachKindOfProof) {
    const NfzRecord wiersz = {{QStringLiteral("dok_ubezp_typ_instytucji"), QStringLiteral("N")},
                              {QStringLiteral("dok_ubezp_oddzial_nfz"), QStringLiteral("07")},
                              {QStringLiteral("dok_ubezp_data_wyst"), Dzien(2024, 2, 1)},
                              {QStringLiteral("dok_ubezp_data_do"), Dzien(2024, 3, 1)},
                              {QStringLiteral("dok_ubezp_miesiac"), 3},
                              {QStringLiteral("dok_ubezp_rok"), 2024}};
    const auto zapisz = [](const NfzRecord& w, int wersja) {
        auto tree = std::make_unique<TKvnXMLNode>();
        TdmKomunikacjaNFZ::XMLUprawnienie2013(*tree, w, 15, Dzien(2024, 1, 10), Dzien(2024, 1, 20), wersja);
        return tree;
    };
    // A registration of type "ZCN" is written as NFZ names it.
    auto g = zapisz(wiersz.With(QStringLiteral("dok_ubezp_typ_dokum"), QStringLiteral("G"))
                        .With(QStringLiteral("dok_ubezp_zgloszenie"), QStringLiteral("ZCN"))
                        .With(QStringLiteral("dok_ubezp_nazwa"), QStringLiteral("526-025-02-74")),
                    1);
    const Zapis zg(*g);
    EXPECT_EQ(zg.A(QStringLiteral("c:of-dokument/c:of-zgloszenie/@typ")), u"ZCNA");
    EXPECT_EQ(zg.A(QStringLiteral("c:of-dokument/c:of-zgloszenie/@nip")), u"5260250274");
    EXPECT_EQ(zg.A(QStringLiteral("c:of-dokument/c:of-zgloszenie/@data-zglosz")), u"2024-02-01");
    EXPECT_EQ(zg.A(QStringLiteral("@id-okresu")), u"15");
    EXPECT_EQ(zg.A(QStringLiteral("@panstwo")), u"PL");
    EXPECT_EQ(zg.A(QStringLiteral("@tytul-uprawn")), u"U");
    EXPECT_EQ(zg.A(QStringLiteral("@data-od")), u"2024-01-10");
    EXPECT_EQ(zg.A(QStringLiteral("@data-do")), u"2024-01-20");
    EXPECT_EQ(zg.A(QStringLiteral("c:of-podmiot-fin/c:of-nfz-min/@kod")), u"07");

    // A tax number failing the test is left out of every proof that carries one.
    for (const char* typ : {"R", "U", "G", "S"}) {
        SCOPED_TRACE(typ);
        auto t = zapisz(wiersz.With(QStringLiteral("dok_ubezp_typ_dokum"), QString::fromLatin1(typ))
                            .With(QStringLiteral("dok_ubezp_nazwa"), QStringLiteral("52602502")),
                        1);
        const Zapis z(*t);
        EXPECT_EQ(z.Ile(QStringLiteral("c:of-dokument/*")), 1) << z.Tekst().toStdString();
        EXPECT_EQ(z.Ile(QStringLiteral("c:of-dokument/*/@nip")), 0) << z.Tekst().toStdString();
    }
    auto r = zapisz(wiersz.With(QStringLiteral("dok_ubezp_typ_dokum"), QStringLiteral("R"))
                        .With(QStringLiteral("dok_ubezp_nazwa"), QStringLiteral("5260250274")),
                    1);
    const Zapis zr(*r);
    EXPECT_EQ(zr.A(QStringLiteral("c:of-dokument/c:of-rmua/@miesiac")), u"03");
    EXPECT_EQ(zr.A(QStringLiteral("c:of-dokument/c:of-rmua/@rok")), u"2024");
    // Outside version 1 only the tax number.
    auto r2 = zapisz(wiersz.With(QStringLiteral("dok_ubezp_typ_dokum"), QStringLiteral("R"))
                         .With(QStringLiteral("dok_ubezp_nazwa"), QStringLiteral("5260250274")),
                     2);
    EXPECT_EQ(Zapis(*r2).Ile(QStringLiteral("c:of-dokument/c:of-rmua/@rok")), 0);

    // Two proofs of the appending kinds stand in two "of-dokument"; a card shares the first.
    TKvnXMLNode dwa;
    TdmKomunikacjaNFZ::XMLUprawnienie2013(
        dwa, wiersz.With(QStringLiteral("dok_ubezp_typ_dokum"), QStringLiteral("B")), 1, {}, {}, 1);
    TdmKomunikacjaNFZ::XMLUprawnienie2013(
        dwa, wiersz.With(QStringLiteral("dok_ubezp_typ_dokum"), QStringLiteral("S")), 1, {}, {}, 1);
    TdmKomunikacjaNFZ::XMLUprawnienie2013(
        dwa, wiersz.With(QStringLiteral("dok_ubezp_typ_dokum"), QStringLiteral("K")), 1, {}, {}, 1);
    const Zapis zd(dwa);
    EXPECT_EQ(zd.Ile(QStringLiteral("c:of-dokument")), 2);
    EXPECT_EQ(zd.Ile(QStringLiteral("c:of-dokument[1]/c:of-karta-pobyt")), 1);
    EXPECT_EQ(zd.Ile(QStringLiteral("c:of-dokument[1]/c:of-karta")), 1);

    // A provider paying by itself writes nothing.
    TKvnXMLNode p;
    TdmKomunikacjaNFZ::XMLUprawnienie2013(
        p, wiersz.With(QStringLiteral("dok_ubezp_typ_instytucji"), QStringLiteral("P")), 1, {}, {}, 1);
    EXPECT_EQ(p.FieldCount() + p.NodeCount(), 0);
}

TEST(ElementyUprawnienia, TheOlderFormAdditionalEntitlementAndCriteria) {
    const NfzRecord wiersz = {{QStringLiteral("dok_ubezp_typ_instytucji"), QStringLiteral("I")},
                              {QStringLiteral("dok_ubezp_firma_kod"), QStringLiteral("DE01")},
                              {QStringLiteral("dok_ubezp_firma_cwu"), QStringLiteral("77")},
                              {QStringLiteral("dok_ubezp_typ_dokum"), QStringLiteral("C")},
                              {QStringLiteral("dok_ubezp_numer"), QStringLiteral("CERT-1")},
                              {QStringLiteral("dok_ubezp_data_do"), Dzien(2025, 1, 1)},
                              {QStringLiteral("ident"), 0},
                              {QStringLiteral("uprawnienie_po"), QStringLiteral(" PO-MON ")},
                              {QStringLiteral("dok_po_nazwa"), QStringLiteral(" Legitymacja ")},
                              {QStringLiteral("dodatkowe_kryterium"), QStringLiteral("K1;K2;")}};
    TKvnXMLNode tree;
    TdmKomunikacjaNFZ::XMLUprawnienie(tree, wiersz, 15);
    TdmKomunikacjaNFZ::XMLDodatkoweUprawnienia(tree, wiersz);
    TdmKomunikacjaNFZ::XMLDodatkoweKryteria(tree, wiersz);
    const Zapis z(tree);
    // The row carries its own identifier column: it wins even at 0 in the older form.
    EXPECT_EQ(z.A(QStringLiteral("@nfz:id-upraw")), u"0");
    EXPECT_EQ(z.A(QStringLiteral("c:podmiot-fin/c:instytucja/@kod-inst")), u"DE01");
    EXPECT_EQ(z.A(QStringLiteral("c:podmiot-fin/c:instytucja/@nfz:id-inst-cwu")), u"77");
    EXPECT_EQ(z.Ile(QStringLiteral("c:podmiot-fin/c:instytucja/@akronim-nazwy")), 0);
    EXPECT_EQ(z.A(QStringLiteral("c:dokument/c:dokum-ue/c:certyfikat/@nfz:numer-cert")), u"CERT-1");
    EXPECT_EQ(z.A(QStringLiteral("c:dokument/c:dokum-ue/c:certyfikat/@data-do")), u"2025-01-01");
    EXPECT_EQ(z.Ile(QStringLiteral("c:dokument/c:dokum-ue/c:certyfikat/@data-od")), 0);
    EXPECT_EQ(z.A(QStringLiteral("@upraw-dod")), u"42MON");
    EXPECT_EQ(z.A(QStringLiteral("c:dok-upr-dod/@nazwa")), u"Legitymacja");
    EXPECT_EQ(z.Ile(QStringLiteral("nfz:dod-kryterium")), 2);
    EXPECT_EQ(z.A(QStringLiteral("nfz:dod-kryterium[2]/@dod-kryterium")), u"K2");

    TKvnXMLNode az;
    TdmKomunikacjaNFZ::XMLDodatkoweUprawnienia(
        az, NfzRecord{{QStringLiteral("uprawnienie_po"), QStringLiteral("AZ")}});
    EXPECT_EQ(az.FieldCount() + az.NodeCount(), 0);
}

// --- Checks ------------------------------------------------------------------------------------------

namespace {

// A tree from "path@attr=value" lines; a path alone makes the element.
std::unique_ptr<TKvnXMLNode> Drzewo(std::initializer_list<const char*> linie) {
    auto tree = std::make_unique<TKvnXMLNode>();
    for (const char* l : linie) {
        const QString linia = QString::fromUtf8(l);
        const QString sciezka = linia.section(u'@', 0, 0);
        TKvnXMLNode* node = tree.get();
        for (const QString& krok : sciezka.split(u'/', Qt::SkipEmptyParts))
            node = &node->NodeByName(krok);
        if (linia.contains(u'@')) {
            const QString atr = linia.section(u'@', 1).section(u'=', 0, 0);
            const QString wartosc = linia.section(u'=', 1);
            if (atr.startsWith(u"data"))
                node->FieldByName(atr).SetAsDate(QDate::fromString(wartosc, Qt::ISODate));
            else
                node->FieldByName(atr).SetAsString(wartosc);
        }
    }
    return tree;
}

} // namespace

TEST(TestyElementowNFZ, EachCheckAddsItsMessagesJoinedByCommas) {
    using T = TdmKomunikacjaNFZ;
    struct Przypadek {
        const char* opis;
        std::function<void(const TKvnXMLNode&, QString&)> test;
        std::unique_ptr<TKvnXMLNode> drzewo;
        const char* komunikat;
    };
    const auto skier = [](const TKvnXMLNode& n, QString& e) { T::TestujSkierowanie(n, e); };
    const auto ksiega = [](const TKvnXMLNode& n, QString& e) { T::TestujKsiegeGlowna(n, e); };
    const auto upr = [](const TKvnXMLNode& n, QString& e) { T::TestujUprawnienie(n, e); };
    const auto upr13 = [](const TKvnXMLNode& n, QString& e) { T::TestujUprawnienie2013(n, e); };
    const auto pers = [](const TKvnXMLNode& n, QString& e) { T::TestujPersonelRealizujacy(n, e); };
    const auto poz = [](const TKvnXMLNode& n, QString& e) { T::TestujPozycjeRozliczeniowa(n, {}, {}, e); };
    const auto adres = [](const TKvnXMLNode& n, QString& e) { T::TestujAdres(n, e, true); };
    std::vector<Przypadek> przypadki;
    const auto dodaj = [&](const char* opis, auto test, std::unique_ptr<TKvnXMLNode> d, const char* k) {
        przypadki.push_back({opis, test, std::move(d), k});
    };
    dodaj("an e-referral passes whatever it holds", skier,
          Drzewo({"nfz:e-skier@root=1", "swd-zlec@id-kom-org=000"}), "");
    dodaj("a foreign issuer gets no unit-code messages", skier,
          Drzewo({"swd-zlec@id-swd=1", "swd-zlec@nfz:typ-swd=DE", "swd-zlec@id-kom-org=000",
                  "swd-zlec@id-typ-kom-org=0000", "swd-zlec/personel-zlec@npwz=1"}),
          "");
    dodaj(
        "a Polish issuer with both codes missing", skier,
        Drzewo({"swd-zlec@nfz:typ-swd=PL", "swd-zlec@id-kom-org=000", "swd-zlec@id-typ-kom-org=0000"}),
        "Brak regonu firmy wystawiającej skierowanie, Brak danych osoby wystawiającej skierowanie, Brak lub "
        "niepoprawna część VII kodu jednostki w skierowaniu, Brak lub niepoprawna część VIII kodu jednostki "
        "w "
        "skierowaniu");
    dodaj("a discharge without a date is not checked", ksiega,
          Drzewo({"ksiega@nr=1", "przyjecie@tryb=2", "wypis@tryb="}), "");
    dodaj("a dated discharge without mode and cause", ksiega,
          Drzewo({"ksiega@nr=1", "przyjecie@tryb=2", "wypis@data=2024-01-05"}),
          "Brak trybu wypisu ze szpitala, Brak kodu przyczyny głównej hospitalizacji");
    dodaj("an incomplete card alone among the documents", upr,
          Drzewo({"podmiot-fin/nfz-min@kod=07", "dokument/karta@numer=", "dokument/decyzja@numer=1"}),
          "Brak numeru karty ubezpieczenia");
    dodaj("the NFZ branch ends the financing rules", upr,
          Drzewo({"podmiot-fin/nfz-min@kod=", "podmiot-fin/gmina"}), "Brak kodu oddziału NFZ w uprawnieniu");
    dodaj("no financing body", upr, Drzewo({"dokument/dokum-ue/ekuz@numer=1"}),
          "Brak danych o instytucji finansującej świadczenie w uprawnieniu, Brak numeru karty EKUZ lub daty "
          "końca obowiązywania karty");
    dodaj("a 2013 branch outside the dictionary", upr13,
          Drzewo({"@data-od=2024-01-01", "@data-do=2024-02-01", "of-podmiot-fin/of-nfz-min@kod=99",
                  "of-podmiot-fin/of-gmina"}),
          "Brak kodu oddziału NFZ w uprawnieniu");
    dodaj("a 2013 branch of the dictionary", upr13,
          Drzewo({"@data-od=2024-01-01", "@data-do=2024-02-01", "of-podmiot-fin/of-nfz-min@kod=07"}), "");
    dodaj("a 2013 pensioner's card without its institution", upr13,
          Drzewo({"of-podmiot-fin/of-nfz-min@kod=07", "of-dokument/of-leg-em@numer=1"}),
          "Brak daty początku obowiązywania uprawnienia, Brak daty końca obowiązywania uprawnienia, Brak "
          "pełnych "
          "danych legitymacji rencisty / emeryta");
    dodaj("a failing registration number of another personnel type passes", pers,
          Drzewo({"@typ=1", "@wartosc=1234567", "@typ-pers=16"}), "");
    dodaj("a failing registration number of a doctor", pers,
          Drzewo({"@typ=1", "@wartosc=1234567", "@typ-pers=11"}),
          "Błędny nr prawa wykonywania zawodu personelu realizującego");
    dodaj("a wrong PESEL", pers, Drzewo({"@typ=2", "@wartosc=44051401358"}),
          "Błędny pesel personelu realizującego");
    dodaj(
        "an address without anything", adres, Drzewo({"@ulica=Długa"}),
        "Brak kodu terytorialnego w adresie, Brak nazwy miejscowości w adresie, Brak numeru domu w adresie");
    dodaj("a version-8 chemotherapy position with its quantity in the invoice's child", poz,
          Drzewo({"nfz:dane-poz-rozl@prod-jedn=5.08.07.0000001",
                  "nfz:dane-poz-rozl@prod-kontr=03.4900.030.02", "nfz:dane-poz-rozl@wyroznik=1",
                  "nfz:dane-poz-rozl@nr-umowy=07/1", "nfz:dane-poz-rozl@data-od=2024-01-01",
                  "nfz:dane-poz-rozl@data-do=2024-01-01", "nfz:dane-poz-rozl/nfz:chemioterapia@il-subst-cz=5",
                  "nfz:dane-poz-rozl/nfz:faktura-zakup@nip-sprzedajacego=5260250274",
                  "nfz:dane-poz-rozl/nfz:faktura-zakup@nr-faktury=F/1",
                  "nfz:dane-poz-rozl/nfz:faktura-zakup/nfz:dane-poz-chem@il-subst-cz=2.5"}),
          "");
    dodaj("a position without contract data", poz,
          Drzewo({"nfz:dane-poz-rozl@prod-jedn=5.51.01", "nfz:dane-poz-rozl@wyroznik=0",
                  "nfz:dane-poz-rozl@data-od=2024-01-01", "nfz:dane-poz-rozl@data-do=2024-01-01",
                  "nfz:dane-poz-rozl/nfz:lek@id-leku=0"}),
          "Brak produktu kontraktowego dla 5.51.01, Brak wyróżnika dla świadczenia 5.51.01, Brak umowy dla "
          "świadczenia 5.51.01, Brak pełnych danych o podanych lekach dla świadczenia 5.51.01");
    TKvnProgram program;
    program.Params.WriteAsString(QStringLiteral("KasyChorych"), QStringLiteral("07"),
                                 QStringLiteral("Mazowiecki"));
    for (const Przypadek& p : przypadki) {
        QString blad;
        p.test(*p.drzewo, blad);
        EXPECT_EQ(blad, QString::fromUtf8(p.komunikat)) << p.opis;
    }
    // The caller's text is kept, the messages follow after ", ".
    QString blad = QStringLiteral("Pacjent 1");
    T::TestujAdres(*Drzewo({"@teryt=1", "@miejscowosc=X"}), blad, true);
    EXPECT_EQ(blad, u"Pacjent 1, Brak numeru domu w adresie");
}

// --- Settlement positions ---------------------------------------------------------------------------

namespace {

constexpr int kUmowa = 9600;
constexpr int kProdukt = 9700;
constexpr int kProduktBezUmowy = 9701;
constexpr int kSwiadczenie = 9800;
constexpr int kLekChemii = 9810;
constexpr int kPobyt = 9900;

// Services of one stay under a contract whose plan runs to April, with the purchase invoices of a
// chemotherapy drug.
class PozycjeRozliczenioweTest : public ElementyRaportuSwiadczenTest {
protected:
    static void SetUpTestSuite() {
        ElementyRaportuSwiadczenTest::SetUpTestSuite();
        auto& db = *database;
        for (int aneks : {1, 2})
            db.Exec(QStringLiteral(
                        "INSERT INTO Umowy_NFZ (KLUCZ, ANEKS, NUMER, ROK) VALUES (?, ?, '07/2024/1', 2024)"),
                    {kUmowa, aneks});
        for (int miesiac = 1; miesiac <= 4; ++miesiac)
            db.Exec(
                QStringLiteral("INSERT INTO Produkty_Umowy (UMOWA, ANEKS, PRODUKT, MIESIAC, WYROZNIK, CENA, "
                               "ID_PAKIETU) VALUES (?, 2, ?, ?, '1', 1.25, 3)"),
                {kUmowa, kProdukt, miesiac});
        // The earlier annex priced differently: its rows are not the contract's any more.
        db.Exec(QStringLiteral("INSERT INTO Produkty_Umowy (UMOWA, ANEKS, PRODUKT, MIESIAC, WYROZNIK, CENA, "
                               "ID_PAKIETU) VALUES (?, 1, ?, 4, '1', 9.99, 3)"),
                {kUmowa, kProdukt});
        db.Exec(
            QStringLiteral("INSERT INTO Punkty_swiadczen (SWIADCZENIE, ROK, ID_PAKIETU, STATUS_AKT, PUNKTY) "
                           "VALUES (?, 2024, 3, 'A', 2.5)"),
            {kSwiadczenie});
        db.Exec(QStringLiteral("INSERT INTO Produkty (KLUCZ, OPIS, KOD_KRESKOWY, ILOSC_J_MIARY) VALUES (?, "
                               "'Cisplatyna', '5909990000011', 50)"),
                {kLekChemii});
        db.Exec(QStringLiteral("INSERT INTO WMagazynie (KLUCZ, PRODUKT) VALUES (9811, ?)"), {kLekChemii});
        db.Exec(
            QStringLiteral("INSERT INTO ObrotyMagazynu (KLUCZ, FIRMA, FAKTURA, DATA_WYST) VALUES (9812, ?, "
                           "'FV/12/2024', ?)"),
            {kDostawca, Dzien(2024, 3, 28)});
        db.Exec(
            QStringLiteral("INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, WMAGAZYNIE, POZYCJA) VALUES "
                           "(9813, 9812, 9811, 3)"));
    }

    // A service of the stay; the columns not given stay null.
    static void Swiadczenie(int klucz, std::initializer_list<std::pair<const char*, QVariant>> kolumny) {
        QStringList nazwy = {QStringLiteral("KLUCZ"),       QStringLiteral("POBYT"),
                             QStringLiteral("PACJENT"),     QStringLiteral("ZAKLAD"),
                             QStringLiteral("SWIADCZENIE"), QStringLiteral("PRODUKT"),
                             QStringLiteral("WYROZNIK")};
        QVariantList wartosci = {klucz, kPobyt, kRodzic, kZaklad, kSwiadczenie, kProdukt, 1};
        for (const auto& [nazwa, wartosc] : kolumny) {
            const int i = int(nazwy.indexOf(QString::fromLatin1(nazwa).toUpper()));
            if (i >= 0) {
                wartosci[i] = wartosc;
            } else {
                nazwy << QString::fromLatin1(nazwa).toUpper();
                wartosci << wartosc;
            }
        }
        QStringList znaki;
        for (qsizetype i = 0; i < nazwy.size(); ++i)
            znaki << QStringLiteral("?");
        database->Exec(QStringLiteral("INSERT INTO Swiadczenia_pacjenta (%1) VALUES (%2)")
                           .arg(nazwy.join(u','), znaki.join(u',')),
                       wartosci);
    }

    // The service's row as a report's query gives it, with the columns of its look-ups.
    std::unique_ptr<TKvnSqlQuery> Wiersz(int klucz, const QString& schemat = QString()) {
        auto q = NewQuery();
        q->SQL = {QStringLiteral("SELECT s.*, '5.51.01.0001001' AS symbol, '03.4000.030.02' AS kod_prod, "
                                 "CAST(? AS VARCHAR(1)) AS schem_rozl_mies, 'O' AS TypOddzialu "
                                 "FROM Swiadczenia_pacjenta s WHERE s.klucz = ?")};
        q->Params = {schemat.isEmpty() ? QVariant() : QVariant(schemat), klucz};
        q->Open();
        return q;
    }

    Zapis Pozycja(int klucz, const QString& schemat = QString(), int wersja = 7, bool zawsze = false,
                  int miesiac = 6) {
        auto w = Wiersz(klucz, schemat);
        drzewa.push_back(std::make_unique<TKvnXMLNode>());
        modul->XMLPozycjaRozliczeniowa(*drzewa.back(), *w, *b, 2024, miesiac, 2023, 12, 77, true, wersja, {},
                                       zawsze);
        return Zapis(*drzewa.back(), QStringLiteral("pozycja"));
    }

    std::vector<std::unique_ptr<TKvnXMLNode>> drzewa;
};

} // namespace

TEST_F(PozycjeRozliczenioweTest, AChangedServiceIsSentAsItsNextVersion) {
    const QDateTime wersja = Dzien(2024, 4, 2);
    Swiadczenie(
        9001,
        {{"data_do", Dzien(2024, 4, 10)}, {"nr_wersji", 3}, {"data_wersji", wersja}, {"zmieniano", wersja}});
    Swiadczenie(9002, {{"data_do", Dzien(2024, 4, 10)},
                       {"nr_wersji", 3},
                       {"data_wersji", wersja},
                       {"zmieniano", wersja.addSecs(60)}});
    Swiadczenie(
        9003,
        {{"data_do", Dzien(2024, 4, 10)}, {"nr_wersji", 1}, {"data_wersji", wersja}, {"zmieniano", wersja}});
    EXPECT_EQ(Pozycja(9001).A(QStringLiteral("@nr-wersji-pr")), u"3");
    EXPECT_EQ(Pozycja(9002).A(QStringLiteral("@nr-wersji-pr")), u"4");
    const QDateTime przed = ServerTime();
    EXPECT_EQ(Pozycja(9003, QString(), 7, true).A(QStringLiteral("@nr-wersji-pr")), u"2");
    const auto stan = [&](int klucz) {
        auto q = NewQuery();
        q->SQL = {QStringLiteral(
            "SELECT nr_wersji, data_wersji, status_nfz FROM Swiadczenia_pacjenta WHERE klucz = ?")};
        q->Params = {klucz};
        q->Open();
        return std::tuple(LiczbaKolumny(*q, QStringLiteral("nr_wersji")),
                          WartoscKolumny(*q, QStringLiteral("data_wersji")).toDateTime(),
                          TekstKolumny(*q, QStringLiteral("status_nfz")));
    };
    EXPECT_EQ(stan(9001), std::tuple(3, wersja, QString()));
    EXPECT_EQ(stan(9002), std::tuple(4, wersja.addSecs(60), QStringLiteral("WS")));
    // A forced version is dated by the server, whose time stamps every later change.
    const auto [nr, data, status] = stan(9003);
    EXPECT_EQ(nr, 2);
    EXPECT_EQ(status, u"WS");
    EXPECT_GE(data, przed.addSecs(-1));
}

TEST_F(PozycjeRozliczenioweTest, MonthContractPriceAndPoints) {
    Swiadczenie(9011, {{"data_do", Dzien(2024, 4, 10)},
                       {"punkty", 2.5},
                       {"wersja_grupera", "JGP2024"},
                       {"ilosc", 1.0},
                       {"ilosc_rozl", 1.0},
                       {"modyfikator", "M1"},
                       {"modyf_wartosc", 1.05}});
    Swiadczenie(9012, {{"data_do", Dzien(2024, 4, 10)}, {"produkt", kProduktBezUmowy}});
    Swiadczenie(9013, {{"data_do", Dzien(2024, 9, 10)}, {"ilosc_rozl", 3.0}, {"punkty", 1.33333}});
    Swiadczenie(9015, {{"data_do", Dzien(2024, 2, 10)}, {"ilosc_rozl", 2.0}});
    Swiadczenie(9014, {{"data_do", Dzien(2024, 10, 10)},
                       {"wersja_grupera", "JGP2024"},
                       {"modyf_wartosc", -1.0},
                       {"modyfikator", "M1"}});
    struct Przypadek {
        int klucz;
        const char* schemat;
        const char* oczekiwane;
    };
    const Przypadek przypadki[] = {
        // The plan of the contract ends in April: the report's June is reported as April.
        {9011, "X",
         "@rok=2024;@miesiac=04;@nr-umowy=07/2024/1;@cena=1.2500;@waga-pkt=1.0000;@taryfa=2.5000;"
         "@nr-wersji-grupera=JGP2024;@prod-kontr=03.4000.030.02;@swiadcz-ratuj-zycie=N;"
         "nfz:modyfikator/nfz:zastosowano/@wartosc=1.05;nfz:modyfikator/nfz:zastosowano/@kod-modyf=M1"},
        // No contract row: no plan month, no price, no package to find the service's points by.
        {9012, "X",
         "@miesiac=00;@nr-umowy=;@cena=0.0000;@waga-pkt=0.0000;@taryfa=-;nfz:modyfikator=-;"
         "nfz:chemioterapia=-"},
        // Without points of its own: those of the service's price list for the contract's package.
        {9015, "", "@waga-pkt=2.5000;@lb-jedn-rozlicz=5.0000"},
        {9013, "P", "@rok=2024;@miesiac=09;@lb-jedn-rozlicz=4.0000;@krotnosc=3.0000;@waga-pkt=1.3333"},
        {9014, "", "@miesiac=10;nfz:modyfikator=-;@id-upraw=-"},
        {9014, "K", "@rok=2023;@miesiac=12"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.klucz);
        const Zapis z = Pozycja(p.klucz, QString::fromLatin1(p.schemat));
        z.Sprawdz(QStringLiteral("nfz:dane-poz-rozl/"), p.oczekiwane);
    }
}

TEST_F(PozycjeRozliczenioweTest, CancelledConsentListsAndTheirFaults) {
    Swiadczenie(9021, {{"data_do", Dzien(2024, 4, 10)},
                       {"anulowano", "T"},
                       {"instalacja", "07-01"},
                       {"id_swiadczenia", "123456"},
                       {"nr_wersji", 2}});
    const Zapis anulowana = Pozycja(9021);
    EXPECT_EQ(anulowana.Tekst(),
              u"<pozycja xmlns=\"https://centrum.example/xml/swd-platnik/1\" "
              u"xmlns:nfz=\"https://nfz.example/xml/swd-platnik/1\" id-inst=\"07-01\" "
              u"id-poz-rozlicz=\"123456\" nr-wersji-pr=\"2\"><nfz:pozycja-kor/></pozycja>");

    Swiadczenie(9022, {{"data_do", Dzien(2024, 4, 10)},
                       {"nfz_zgoda_platnika", "ZG/1"},
                       {"cechy_oaiit", "2;5;"},
                       {"poz_efekty_prog", "11;12"},
                       {"poz_kwalifikacja", "T"},
                       {"poz_barthel", 40},
                       {"stomatologia_kod", "L"},
                       {"tydz_ciazy", 30},
                       {"DOD_DOKUMENTACJA", "DL/1"},
                       {"DOD_DOKUMENTACJA_KOD", "dilo"}});
    const Zapis v7 = Pozycja(9022);
    EXPECT_EQ(v7.A(QStringLiteral("nfz:dane-poz-rozl/nfz:zgoda-plat/@typ-zgody")), u"4");
    EXPECT_EQ(v7.Ile(QStringLiteral("nfz:dane-poz-rozl/nfz:charakt-oaiit")), 2);
    EXPECT_EQ(v7.A(QStringLiteral("nfz:dane-poz-rozl/nfz:charakt-oaiit[2]/@oaiit-cecha")), u"5");
    EXPECT_EQ(v7.Ile(QStringLiteral("nfz:dane-poz-rozl/nfz:poz/nfz:efekty-programu")), 2);
    EXPECT_EQ(v7.A(QStringLiteral("nfz:dane-poz-rozl/nfz:poz/nfz:opieka-srod/@barthel")), u"40");
    EXPECT_EQ(v7.A(QStringLiteral("nfz:dane-poz-rozl/nfz:umiej-wyk/@typ-kodu")), u"2");
    EXPECT_EQ(v7.Ile(QStringLiteral("nfz:dane-poz-rozl/nfz:dane-dod")), 0);
    EXPECT_EQ(v7.Ile(QStringLiteral(
                  "nfz:dane-poz-rozl/nfz:dod-dok/nfz:dokument/nfz:lista-oczek-dilo/nfz:brak-wpisu-dilo")),
              1);
    EXPECT_EQ(Pozycja(9022, QString(), 8).A(QStringLiteral("nfz:dane-poz-rozl/nfz:dane-dod/@tydz-ciazy")),
              u"30");

    // A list item that is not a number stops the position before the service's version moves on.
    Swiadczenie(9023, {{"data_do", Dzien(2024, 4, 10)},
                       {"cechy_oaiit", "2;x"},
                       {"nr_wersji", 1},
                       {"zmieniano", Dzien(2024, 4, 3)}});
    EXPECT_EQ(Blad([&] { Pozycja(9023); }),
              u"Wartość \"x\" w kolumnie CECHY_OAIIT nie jest liczbą całkowitą");
    ASSERT_TRUE(
        Czytaj(*a, QStringLiteral("SELECT nr_wersji FROM Swiadczenia_pacjenta WHERE klucz = ?"), 9023));
    EXPECT_EQ(LiczbaKolumny(*a, QStringLiteral("nr_wersji")), 1);
}

TEST_F(PozycjeRozliczenioweTest, AChemotherapyPositionBeforeAndFromVersion8) {
    Swiadczenie(9031, {{"data_od", Dzien(2024, 4, 1)},
                       {"data_do", Dzien(2024, 4, 1)},
                       {"schemat_chem", 12},
                       {"ilosc_subst_chem", 120.5},
                       {"typ_param_chem", "M"},
                       {"wart_param_chem_masa", 70.0},
                       {"dzien_podania_chem", 1},
                       {"produkt_chemii", kLekChemii},
                       {"grupa_subst_chem", "L01XA01"},
                       {"ilosc", 1.0},
                       {"ilosc_rozl", 1.0},
                       {"punkty", 1.0},
                       {"instalacja", "07-01"},
                       {"nr_wersji", 1}});
    database->Exec(
        QStringLiteral("INSERT INTO Faktury_swiadczenia_pacjenta (SWIADCZENIE_PACJENTA, POZYCJA_OBROTU, "
                       "ILOSC_SUBST_CZ) VALUES (9031, 9813, 2.41)"));
    for (const auto& [wersja, plik] :
         {std::pair(7, "pozycja_chemioterapii_7.xml"), std::pair(8, "pozycja_chemioterapii_8.xml")}) {
        SCOPED_TRACE(wersja);
        const Zapis z = Pozycja(9031, QStringLiteral("P"), wersja);
        QString wzor = QString::fromUtf8(Golden(plik)).trimmed();
        if (z.Tekst() != wzor) {
            QFile out(QStringLiteral("/tmp/") + QString::fromLatin1(plik));
            if (out.open(QIODevice::WriteOnly))
                out.write(z.Tekst().toUtf8());
        }
        EXPECT_EQ(z.Tekst(), wzor);
        // The check reads the invoice's quantity where each version keeps it.
        QString blad;
        TdmKomunikacjaNFZ::TestujPozycjeRozliczeniowa(*drzewa.back(), {}, {}, blad);
        EXPECT_EQ(blad, u"");
    }
}

TEST_F(PozycjeRozliczenioweTest, AProcedureIsMarkedWhenItsGroupNamesIt) {
    Swiadczenie(9041, {{"wersja_grupera", "JGP2024"}, {"jgp_icd9", "81.51"}, {"pobyt", kPobyt + 1}});
    Swiadczenie(9042, {{"wersja_grupera", "CHEMIA"}, {"jgp_icd9", "99.25"}, {"pobyt", kPobyt + 1}});
    NfzRecord procedura = {{QStringLiteral("klucz"), 55},
                           {QStringLiteral("pobyt"), kPobyt + 1},
                           {QStringLiteral("ilosc"), 2},
                           {QStringLiteral("data"), QDateTime(QDate(2024, 4, 2), QTime(10, 30))},
                           {QStringLiteral("NrJednostki"), QStringLiteral("   ")},
                           {QStringLiteral("kod_oddz_nfz"), QStringLiteral("4000")},
                           {QStringLiteral("typ"), QStringLiteral("O")},
                           {QStringLiteral("osoba"), kLekarz}};
    const struct {
        const char* kod;
        int wersja;
        const char* kierunek;
        const char* czas;
    } przypadki[] = {{"81.511 ", 8, "T", "10:30"}, {"99.25", 8, "N", "10:30"}, {"81.511", 7, "", ""}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.kod);
        TKvnXMLNode tree;
        modul->XMLUstawProcedureICD9(tree, procedura, QString::fromLatin1(p.kod), {}, Dzien(2024, 4, 30),
                                     p.wersja);
        const Zapis z(tree);
        EXPECT_EQ(z.A(QStringLiteral("@nfz:proc-kierunk")), QString::fromLatin1(p.kierunek));
        EXPECT_EQ(z.A(QStringLiteral("@czas")), QString::fromLatin1(p.czas));
        EXPECT_EQ(z.A(QStringLiteral("@kod")), QString::fromLatin1(p.kod).trimmed());
        EXPECT_EQ(z.A(QStringLiteral("@id-proc")), u"55");
        EXPECT_EQ(z.A(QStringLiteral("@krotnosc")), u"2");
        EXPECT_EQ(z.A(QStringLiteral("@data-wyk")), u"2024-04-02");
        EXPECT_EQ(z.A(QStringLiteral("@nfz:id-kom-org")), u"000");
        EXPECT_EQ(z.A(QStringLiteral("@nfz:id-tech-kom-org")), u"4000");
        EXPECT_EQ(z.A(QStringLiteral("c:personel-proc/@wartosc")), u"5425740");
    }
    // Done after the period's end: no date.
    TKvnXMLNode pozniej;
    modul->XMLUstawProcedureICD9(pozniej, procedura, QStringLiteral("81.51"), {}, Dzien(2024, 4, 1), 8);
    EXPECT_EQ(Zapis(pozniej).Ile(QStringLiteral("@data-wyk")), 0);
}
