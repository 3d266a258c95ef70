#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/program/KvnParamList.h"
#include "framework/text/KvnFuncPolish.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"
#include "platform/os/KvnClock.h"
#include "sickleave/KeduAzla.h"
#include "sickleave/dZUS_2020.h"
#include "signing/dXMLSecure.h"
#include "signing/tests/SigningTestBed.h"
#include "testsupport/StepError.h"
#include "testsupport/db/SessionTestBed.h"

#include <QFile>
#include <QMap>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString kKed = QStringLiteral("http://www.zus.pl/2015/KED_ZLA_1");
const XmlNamespaces kNs{{QStringLiteral("k"), kKed},
                        {QStringLiteral("xsi"), QStringLiteral("http://www.w3.org/2001/XMLSchema-instance")}};

QDateTime Dzien(int year, int month, int day, int hour = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, 0));
}

// One record of an in-memory dataset with the given columns: dates as date-times, numbers as
// integers, everything else as text.
using Wartosci = QMap<QString, QVariant>;

std::unique_ptr<KvnDataSet> Rekord(const Wartosci& wartosci) {
    auto zbior = std::make_unique<KvnDataSet>();
    for (auto it = wartosci.cbegin(); it != wartosci.cend(); ++it) {
        const auto type = it.value().typeId() == QMetaType::QDateTime ? KvnFieldType::DateTime
                          : it.value().typeId() == QMetaType::Int     ? KvnFieldType::Integer
                                                                      : KvnFieldType::String;
        zbior->AddField(it.key(), type, type == KvnFieldType::String ? 3000 : 0);
    }
    zbior->CreateDataSet();
    zbior->Append();
    for (auto it = wartosci.cbegin(); it != wartosci.cend(); ++it)
        zbior->FieldByName(it.key()).SetAsVariant(it.value());
    zbior->Post();
    return zbior;
}

// The arguments of UtworzZLA as the window passes them.
struct Wywolanie {
    bool oryg = true;
    QString ident = QStringLiteral("1234567890");
    QDateTime odDnia = Dzien(2026, 1, 12);
    QDateTime doDnia = Dzien(2026, 1, 20);
    double szpital = 1;
    QDateTime szpitalOd = Dzien(2026, 1, 12);
    QDateTime szpitalDo = Dzien(2026, 1, 14);
    QString seria;
    QString numer;
    bool platnikZeZwolnienia = false;
    QString orygSeria = QStringLiteral("ZY");
    QString orygNumer = QStringLiteral("7654321");
};

// The certificate built from the default rows: the patient's own illness, the hospital stay in
// the period, issued three days after its first day, the payer by NIP notified electronically.
const QByteArray kOryginal = R"(<?xml version="1.0" encoding="UTF-8"?>
<KEDU xmlns="http://www.zus.pl/2015/KED_ZLA_1" xmlns:ds="http://www.w3.org/2000/09/xmldsig#" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" wersja_schematu="1">
<naglowek.KEDU>
<program>
<producent>VORN Sp. z o. o.</producent>
<symbol>eZLA</symbol>
<wersja>1.0</wersja>
</program>
</naglowek.KEDU>
<ZUSZLA id_dokumentu="1234567890">
<I>
<p1>
<p1 xsi:nil="true"/>
<p2 xsi:nil="true"/>
</p1>
<p2>ORYGINAŁ</p2>
</I>
<II>
<p1>85010112345</p1>
<p2>Anna</p2>
<p3>Żółkiewska</p3>
<p4>1</p4>
</II>
<III>
<p1>90001</p1>
<p2>Łódź</p2>
<p3>Piotrkowska</p3>
<p4>12</p4>
<p5>3</p5>
</III>
<IV>
<p1>
<p1>2026-01-12</p1>
<p2>2026-01-20</p2>
</p1>
<p2>
<p1>2026-01-12</p1>
<p2>2026-01-14</p2>
</p2>
<p3>1</p3>
<p4>A</p4>
<p6>C</p6>
<p8>J06</p8>
</IV>
<V>
<p1>1</p1>
<p2>5260250274</p2>
</V>
<VI>
<p1>Wojewódzki Szpital Specjalistyc</p1>
<p2>90002</p2>
<p3>Łódź</p3>
<p4>Kościuszki</p4>
<p5>100</p5>
<p6></p6>
</VI>
<VII>
<p1>3123456</p1>
<p2>Tomasz</p2>
<p3>Wiśniewski</p3>
</VII>
<VIII>
<p1>2026-01-12</p1>
<p2>2026-01-15</p2>
<p4>
<p1>ZY</p1>
<p2>7654321</p2>
</p4>
<p6>true</p6>
<p7>false</p7>
<p8>7251801126</p8>
</VIII>
</ZUSZLA>
</KEDU>
)";

const QByteArray kAnulowanie = R"(<?xml version="1.0" encoding="UTF-8"?>
<KEDU xmlns="http://www.zus.pl/2015/KED_ZLA_1" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:schemaLocation="http://www.zus.pl/2015/KED_ZLA_1 ked_zla_1.xsd" wersja_schematu="1"><naglowek.KEDU><program><producent>VORN Sp. z o. o.</producent><symbol>eZLA</symbol><wersja>1.0</wersja></program></naglowek.KEDU><ZUSAZLA id_dokumentu="555"><I><p1>3123456</p1><p2>Tomasz</p2><p3>Wiśniewski</p3></I><II><p1><p1>ZY</p1><p2>1234567</p2></p1><p2><p1>1</p1><p2>Błąd w dacie</p2></p2><p3>2026-01-15</p3></II></ZUSAZLA></KEDU>
)";

QByteArray Kanoniczny(const QByteArray& dokument) {
    return XmlDocument::Parse(dokument).Canonicalize(XmlC14N::Inclusive);
}

QStringList Dzieci(const XmlDocument& dokument, const QString& sciezka) {
    QStringList tagi;
    for (const XmlNode& dziecko : dokument.XPathNode(sciezka, kNs).ChildElements())
        tagi << dziecko.LocalName();
    return tagi;
}

} // namespace

class ZUS2020DokumentyTest : public SysdbaSessionTest {
protected:
    ZUS2020DokumentyTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        const QString pacjent = QStringLiteral(
            "INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PESEL, TYPDOWODU, DOWOD, DATAURODZENIA, "
            "MSZKODPOCZTOWY, "
            "MSZMIEJSCOWOSC, MSZULICA, MSZDOM, MSZLOKAL, ADRKODPOCZTOWY, ADRMIEJSCOWOSC, ADRULICA, ADRDOM, "
            "ADRLOKAL) VALUES (:k, :n, :i, :p, :t, :d, :u, :mk, :mm, :mu, :md, :ml, :ak, :am, :au, :ad, "
            ":al)");
        const QDate urodzony(1980, 5, 6);
        const struct {
            int klucz;
            const char *nazwisko, *imie, *pesel, *typ, *dowod;
            QDate urodzony;
            const char *mKod, *mMiasto, *mUlica, *mDom, *mLokal, *aKod, *aMiasto, *aUlica, *aDom, *aLokal;
        } pacjenci[] = {
            {901, "Żółkiewska", "Anna", "85010112345", "1", "", QDate(1985, 1, 1), "90-001", "Łódź",
             "Piotrkowska", "12", "3", "00-950", "Warszawa", "Marszałkowska", "1", ""},
            // A passport, and a residence whose postal code has four digits.
            {902, "Nowak", "Piotr", "", "2", "AB1234567", urodzony, "12-34", "Kraków", "Długa", "5", "",
             "00-950", "Warszawa", "Marszałkowska", "10A", "7"},
            {903, "Bezdowodu", "Ewa", "", "1", "ABC123456", urodzony, "90-001", "Łódź", "", "1", "", "", "",
             "", "", ""},
            {904, "Bezadresu", "Adam", "90010112345", "1", "", urodzony, "1234", "Łódź", "", "", "", "00-950",
             "", "", "", ""},
            // The carer of 906.
            {905, "Kowalski", "Jan", "70010112345", "1", "", urodzony, "90-001", "Łódź", "Wólczańska", "2",
             "", "", "", "", "", ""},
            {906, "Kowalska", "Zosia", "15210112345", "1", "", QDate(2015, 1, 1), "90-001", "Łódź", "", "2",
             "", "", "", "", "", ""},
            {907, "Długi", "Adres", "80010112345", "1", "", urodzony, "22-470",
             "Szczebrzeszyn Wielki Dolny Górny", "Aleja Marszałka Józefa Piłsudskiego", "1234567890",
             "ABCDEFGHIJ", "", "", "", "", ""},
        };
        const auto T = [](const char* text) {
            return *text ? QVariant(QString::fromUtf8(text)) : QVariant();
        };
        for (const auto& p : pacjenci)
            database->Exec(pacjent, {p.klucz, T(p.nazwisko), T(p.imie), T(p.pesel), T(p.typ), T(p.dowod),
                                     p.urodzony, T(p.mKod), T(p.mMiasto), T(p.mUlica), T(p.mDom), T(p.mLokal),
                                     T(p.aKod), T(p.aMiasto), T(p.aUlica), T(p.aDom), T(p.aLokal)});
        const QString firma =
            QStringLiteral("INSERT INTO Firmy (KLUCZ, NAZWA, NIP, ADRKODPOCZTOWY, ADRMIEJSCOWOSC, "
                           "ADRULICA, ADRDOM, ADRLOKAL) VALUES (:k, :n, :p, :kod, :m, :u, :d, :l)");
        database->Exec(firma,
                       {910, QStringLiteral("Wojewódzki Szpital Specjalistyczny w Łodzi"),
                        QStringLiteral("725-18-01-126"), QStringLiteral("90-002"), QStringLiteral("Łódź"),
                        QStringLiteral(" Kościuszki "), QStringLiteral("100"), QString()});
        database->Exec(firma, {911, QStringLiteral("Przychodnia Zdrowie"), QStringLiteral("111 222 33 44"),
                               QStringLiteral("0001"), QStringLiteral("Warszawa"), QStringLiteral("Prosta"),
                               QStringLiteral("1"), QStringLiteral("2")});
        database->Exec(
            QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, FIRMA) VALUES (912, 'Poradnia', "
                           "'P', 911)"));
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        program->Variables.WriteAsString(QStringLiteral("Firma"), QStringLiteral("Klucz"),
                                         QStringLiteral("910"));
        Domyslne();
    }

    // The rows of the golden certificate.
    void Domyslne() {
        zwolnienie = {{"DLAKOGO", 901},
                      {"KREWNY", "0"},
                      {"UBEZPIECZONY", "1"},
                      {"WSKAZANIA", "1"},
                      {"KOD1", "A"},
                      {"KOD2", ""},
                      {"KOD3", "C"},
                      {"KOD4", " "},
                      {"CHOROBA", "J06"},
                      {"PLT_NIP", "526-025 02-74"},
                      {"DATA", Dzien(2026, 1, 12)},
                      {"TRYB", ""},
                      {"UZASADNIENIE", "Pacjent zgłosił się\r\npóźno."},
                      {"KODANULOWANIA", "1"},
                      {"PRZYCZYNAANULOWANIA", "Błąd w dacie"},
                      {"LekSymbol", "3123456"},
                      {"LekImie", "Tomasz"},
                      {"LekNazwisko", "Wiśniewski"}};
        platnik = {{"NIP", "5260250274"}, {"PESEL", ""}, {"PASZPORT", ""}, {"POWIADAMIANIE", "T"}};
        wysylka = {{"WYSTAWIONO", Dzien(2026, 1, 15, 9)}};
        pacjent = 901;
    }

    // The module over the rows as they stand now; the patient's row is read from the database.
    TdmZUS_2020& Modul() {
        m_zbiory.clear();
        TKvnDataSetProvider* provider = nullptr;
        TKvnClientDataSet* pacjenci = NowyZbiorRejestru(&m_wlasciciel, QStringLiteral("Pacjent"), provider);
        pacjenci->QuickExecSQL({QStringLiteral("SELECT * FROM Pacjenci WHERE klucz = :k")}, {pacjent});
        m_zbiory.push_back(Rekord(zwolnienie));
        m_zbiory.push_back(Rekord(platnik));
        m_zbiory.push_back(Rekord(wysylka));
        m_modul.Pacjent = pacjenci;
        m_modul.Zwolnienie = m_zbiory[0].get();
        m_modul.Platnicy = m_zbiory[1].get();
        m_modul.Wysylka = m_zbiory[2].get();
        return m_modul;
    }

    QByteArray ZLA(const Wywolanie& w = {}) {
        return Modul().UtworzZLA(w.oryg, w.ident, w.odDnia, w.doDnia, w.szpital, w.szpitalOd, w.szpitalDo,
                                 w.seria, w.numer, w.platnikZeZwolnienia, w.orygSeria, w.orygNumer);
    }

    QByteArray AZLA() {
        return Modul().UtworzAZLA(QStringLiteral("555"), QStringLiteral("ZY"), QStringLiteral("1234567"));
    }

    KvnClockScope m_clock{Dzien(2026, 1, 15, 10)};
    Wartosci zwolnienie;
    Wartosci platnik;
    Wartosci wysylka;
    int pacjent = 0;

private:
    QObject m_wlasciciel;
    TdmZUS_2020 m_modul;
    std::vector<std::unique_ptr<KvnDataSet>> m_zbiory;
};

TEST_F(ZUS2020DokumentyTest, TheOriginalIsTheGoldenDocumentOneElementALine) {
    const QByteArray dokument = ZLA();
    EXPECT_EQ(Kanoniczny(dokument).toStdString(), Kanoniczny(kOryginal).toStdString());
    EXPECT_TRUE(dokument.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"))
        << dokument.left(60).data();
    EXPECT_FALSE(dokument.contains("><"));
    EXPECT_TRUE(dokument.contains("</p1>\r\n<p2>ORYGINAŁ</p2>\r\n</I>\r\n<II>"));
    EXPECT_FALSE(dokument.contains("xmlns=\"\""));

    const XmlDocument d = XmlDocument::Parse(dokument);
    EXPECT_EQ(Dzieci(d, QStringLiteral("/k:KEDU")), (QStringList{"naglowek.KEDU", "ZUSZLA"}));
    EXPECT_EQ(Dzieci(d, QStringLiteral("//k:ZUSZLA")),
              (QStringList{"I", "II", "III", "IV", "V", "VI", "VII", "VIII"}));
    EXPECT_EQ(Dzieci(d, QStringLiteral("//k:VIII")), (QStringList{"p1", "p2", "p4", "p6", "p7", "p8"}));
}

TEST_F(ZUS2020DokumentyTest, ElementsFollowTheirConditions) {
    const auto brak = std::nullopt;
    const struct Przypadek {
        const char* opis;
        // The rows changed against the golden certificate's; a patient of its own is also the
        // insured person unless the certificate names another.
        int pacjent = 0;
        Wartosci zwolnienie = {};
        Wartosci platnik = {};
        std::function<void(Wywolanie&)> wywolanie = {};
        // XPath below ZUSZLA -> the text expected, or nothing when the element must be absent.
        QList<std::pair<QString, std::optional<QString>>> oczekiwane = {};
        QStringList kolejnoscVIII = {};
        int jednostka = 0;
    } przypadki[] = {
        {.opis = "three days before the issue: no justification",
         .wywolanie = [](Wywolanie& w) { w.odDnia = Dzien(2026, 1, 12, 23); },
         .oczekiwane = {{"k:VIII/k:p3", brak}}},
        {.opis = "four days before: the justification",
         .wywolanie = [](Wywolanie& w) { w.odDnia = Dzien(2026, 1, 11); },
         .oczekiwane = {{"k:VIII/k:p3", QStringLiteral("Pacjent zgłosił się\r\npóźno.")}},
         .kolejnoscVIII = {"p1", "p2", "p3", "p4", "p6", "p7", "p8"}},
        {.opis = "four days before with a blank justification",
         .zwolnienie = {{"UZASADNIENIE", " \r\n \r\n"}},
         .wywolanie = [](Wywolanie& w) { w.odDnia = Dzien(2026, 1, 11); },
         .oczekiwane = {{"k:VIII/k:p3", brak}}},
        {.opis = "the copy carries no disease code",
         .wywolanie = [](Wywolanie& w) { w.oryg = false; },
         .oczekiwane = {{"k:IV/k:p8", brak}, {"k:I/k:p2", QStringLiteral("KOPIA")}}},
        {.opis = "a one-letter disease code stays out of the original",
         .zwolnienie = {{"CHOROBA", "J "}},
         .oczekiwane = {{"k:IV/k:p8", brak}}},
        {.opis = "a residence postal code of four digits falls back to the main address; a passport",
         .pacjent = 902,
         .oczekiwane = {{"k:III/k:p1", QStringLiteral("00950")},
                        {"k:III/k:p2", QStringLiteral("Warszawa")},
                        {"k:III/k:p4", QStringLiteral("10A")},
                        {"k:III/k:p5", QStringLiteral("7")},
                        {"k:II/k:p1", brak},
                        {"k:II/k:p5", QStringLiteral("AB1234567")},
                        {"k:II/k:p6", QStringLiteral("1980-05-06")}}},
        {.opis = "with a PESEL no passport or birth date",
         .oczekiwane = {{"k:II/k:p1", QStringLiteral("85010112345")},
                        {"k:II/k:p5", brak},
                        {"k:II/k:p6", brak}}},
        {.opis = "care of a relative: the insured carer, the child's birth date",
         .pacjent = 906,
         .zwolnienie = {{"DLAKOGO", 905}, {"KREWNY", "2"}},
         .oczekiwane = {{"k:II/k:p1", QStringLiteral("70010112345")},
                        {"k:II/k:p3", QStringLiteral("Kowalski")},
                        {"k:III/k:p3", QStringLiteral("Wólczańska")},
                        {"k:IV/k:p9/k:p1", QStringLiteral("2")},
                        {"k:IV/k:p9/k:p2", QStringLiteral("2015-01-01")}}},
        {.opis = "no hospital stay, no related certificate",
         .wywolanie =
             [](Wywolanie& w) {
                 w.szpital = 0;
                 w.szpitalOd = QDateTime();
                 w.orygNumer.clear();
             },
         .oczekiwane = {{"k:IV/k:p2", brak},
                        {"k:VIII/k:p4", brak},
                        {"k:VIII/k:p6", QStringLiteral("false")}}},
        {.opis = "the series and number known",
         .wywolanie =
             [](Wywolanie& w) {
                 w.seria = QStringLiteral(" ZX ");
                 w.numer = QStringLiteral("1234567");
             },
         .oczekiwane = {{"k:I/k:p1/k:p1", QStringLiteral("ZX")}, {"k:I/k:p1/k:p2[@xsi:nil]", brak}}},
        {.opis = "the payer of the certificate row",
         .wywolanie = [](Wywolanie& w) { w.platnikZeZwolnienia = true; },
         .oczekiwane = {{"k:V/k:p1", QStringLiteral("1")}, {"k:V/k:p2", QStringLiteral("5260250274")}}},
        {.opis = "a payer by PESEL, notified on paper",
         .platnik = {{"NIP", ""}, {"PESEL", "60010112345"}, {"POWIADAMIANIE", "N"}},
         .oczekiwane = {{"k:V/k:p1", QStringLiteral("2")},
                        {"k:V/k:p2", QStringLiteral("60010112345")},
                        {"k:VIII/k:p7", QStringLiteral("true")}}},
        {.opis = "a payer by passport",
         .platnik = {{"NIP", ""}, {"PASZPORT", "ZZ998877"}},
         .oczekiwane = {{"k:V/k:p1", QStringLiteral("3")}, {"k:V/k:p2", QStringLiteral("ZZ998877")}}},
        {.opis = "the alternative mode dates the signature by the dispatch",
         .zwolnienie = {{"TRYB", "A"}},
         .wywolanie = [this](Wywolanie&) { wysylka["WYSTAWIONO"] = Dzien(2026, 1, 13, 8); },
         .oczekiwane = {{"k:VIII/k:p2", QStringLiteral("2026-01-13")}}},
        {.opis = "the facility of the user's unit",
         .oczekiwane = {{"k:VI/k:p1", QStringLiteral("Przychodnia Zdrowie")},
                        {"k:VI/k:p2", brak},
                        {"k:VI/k:p6", QStringLiteral("2")},
                        {"k:VIII/k:p8", QStringLiteral("1112223344")}},
         .jednostka = 912},
        {.opis = "cuts: town, street, house and flat, the physician's first name",
         .pacjent = 907,
         .zwolnienie = {{"LekImie", "Aleksandra-Maria Józefina"}},
         .oczekiwane = {{"k:III/k:p2", QStringLiteral("Szczebrzeszyn Wielki Dolny")},
                        {"k:III/k:p3", QStringLiteral("Aleja Marszałka Józefa Piłsuds")},
                        {"k:III/k:p4", QStringLiteral("1234567")},
                        {"k:III/k:p5", QStringLiteral("ABCDEFG")},
                        {"k:VII/k:p2", QStringLiteral("Aleksandra-Maria Józef")},
                        {"k:VI/k:p1", QStringLiteral("Wojewódzki Szpital Specjalistyc")}}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Domyslne();
        if (p.pacjent != 0) {
            pacjent = p.pacjent;
            zwolnienie["DLAKOGO"] = p.pacjent;
        }
        for (auto it = p.zwolnienie.cbegin(); it != p.zwolnienie.cend(); ++it)
            zwolnienie[it.key()] = it.value();
        for (auto it = p.platnik.cbegin(); it != p.platnik.cend(); ++it)
            platnik[it.key()] = it.value();
        program->SetOrgUnitKey(p.jednostka);
        Wywolanie w;
        if (p.wywolanie)
            p.wywolanie(w);
        const XmlDocument d = XmlDocument::Parse(ZLA(w));
        const XmlNode tresc = d.XPathNode(QStringLiteral("//k:ZUSZLA"), kNs);
        for (const auto& [sciezka, tekst] : p.oczekiwane) {
            const XmlNode element = tresc.XPathNode(sciezka, kNs);
            if (!tekst) {
                EXPECT_TRUE(element.IsNull()) << sciezka.toStdString();
                continue;
            }
            EXPECT_FALSE(element.IsNull()) << sciezka.toStdString();
            EXPECT_EQ(element.Text(), *tekst) << sciezka.toStdString();
        }
        if (!p.kolejnoscVIII.isEmpty()) {
            EXPECT_EQ(Dzieci(d, QStringLiteral("//k:VIII")), p.kolejnoscVIII);
        }
    }
    program->SetOrgUnitKey(0);
}

TEST_F(ZUS2020DokumentyTest, MissingDataRaiseTheirErrorsAndReturnNothing) {
    const struct {
        int pacjent;
        int dlaKogo;
        const char* krewny;
        QString blad;
    } przypadki[] = {
        {906, 906, "2", QStringLiteral("W zwolnieniu nie podano opiekuna/ubezpieczyciela")},
        {903, 903, "0",
         QStringLiteral("Brak danych identyfikacyjnych pacjenta/opiekuna : Pesel/paszport lub daty urodzenia "
                        "przy paszporcie")},
        {906, 903, "1",
         QStringLiteral("Brak danych identyfikacyjnych pacjenta/opiekuna : Pesel/paszport lub daty urodzenia "
                        "przy paszporcie")},
        {906, 999, "1",
         QStringLiteral("Brak danych identyfikacyjnych pacjenta/opiekuna : Pesel/paszport lub daty urodzenia "
                        "przy paszporcie")},
        {904, 904, "0", QStringLiteral("Brak kodu pocztowego / miejscowości")},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.blad.toStdString());
        pacjent = p.pacjent;
        zwolnienie["DLAKOGO"] = p.dlaKogo;
        zwolnienie["KREWNY"] = QString::fromLatin1(p.krewny);
        QByteArray wynik = "nic";
        EXPECT_EQ(StepError([&] { wynik = ZLA(); }), p.blad);
        EXPECT_EQ(wynik, "nic");
    }
}

TEST_F(ZUS2020DokumentyTest, TheCancellationIsItsGoldenDocument) {
    const QByteArray dokument = AZLA();
    EXPECT_EQ(Kanoniczny(dokument).toStdString(), Kanoniczny(kAnulowanie).toStdString());
    const XmlDocument d = XmlDocument::Parse(dokument);
    EXPECT_EQ(Dzieci(d, QStringLiteral("/k:KEDU")), (QStringList{"naglowek.KEDU", "ZUSAZLA"}));
    EXPECT_EQ(Dzieci(d, QStringLiteral("//k:ZUSAZLA")), (QStringList{"I", "II"}));
    EXPECT_TRUE(d.XPathNode(QStringLiteral("//k:informacja"), kNs).IsNull());
    EXPECT_FALSE(dokument.contains("xmlns:ds"));
    EXPECT_FALSE(dokument.contains("xmlns=\"\""));
}

TEST_F(ZUS2020DokumentyTest, NumbersFillTheNilElements) {
    const QByteArray bezNumeru = ZLA();
    TdmZUS_2020& modul = Modul();

    // By the binding: both filled, every nil mark dropped.
    const QByteArray wpisane = modul.NumeryZLA(bezNumeru, QStringLiteral("ZX"), QStringLiteral("1234567"));
    EXPECT_FALSE(wpisane.contains("xsi:nil")) << wpisane.constData();
    QString seria;
    QString numer;
    modul.PobierzNumeryZLA(wpisane, seria, numer);
    EXPECT_EQ(seria, QStringLiteral("ZX"));
    EXPECT_EQ(numer, QStringLiteral("1234567"));

    // As text: only the nil elements change, the answer of ZUS escaped.
    const struct {
        QString seriaNumer;
        QString seria, numer;
        QByteArray p1, p2;
    } przypadki[] = {
        {QStringLiteral("ZX1234567"), QStringLiteral("ZX"), QStringLiteral("1234567"), "<p1>ZX</p1>",
         "<p2>1234567</p2>"},
        {QStringLiteral("Z 1234567890XYZ"), QStringLiteral("Z"), QStringLiteral("1234567890"), "<p1>Z</p1>",
         "<p2>1234567890</p2>"},
        {QStringLiteral("A&<b>&amp;"), QStringLiteral("A&"), QStringLiteral("<b>&amp;"), "<p1>A&amp;</p1>",
         "<p2>&lt;b&gt;&amp;amp;</p2>"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.seriaNumer.toStdString());
        const QByteArray tekst = modul.NumeryZLA(bezNumeru, p.seriaNumer, seria, numer);
        EXPECT_EQ(seria, p.seria);
        EXPECT_EQ(numer, p.numer);
        QByteArray oczekiwany = bezNumeru;
        oczekiwany.replace("<p1 xsi:nil=\"true\"/>", p.p1).replace("<p2 xsi:nil=\"true\"/>", p.p2);
        EXPECT_EQ(tekst, oczekiwany);
        modul.PobierzNumeryZLA(tekst, seria, numer);
        EXPECT_EQ(seria, p.seria);
        EXPECT_EQ(numer, p.numer);
    }
}

TEST_F(ZUS2020DokumentyTest, TheEditingRoutinesChangeTheirOneValue) {
    const QByteArray dokument = ZLA();
    TdmZUS_2020& modul = Modul();
    m_clock.Clock().SetNow(Dzien(2026, 1, 16, 7));
    const auto tekst = [](const QByteArray& d, const char* sciezka) {
        return XmlDocument::Parse(d).XPathString(QStringLiteral("string(%1)").arg(QLatin1String(sciezka)),
                                                 kNs);
    };
    EXPECT_EQ(tekst(modul.IdentyfikatorZLA(dokument, QStringLiteral("777")), "//k:ZUSZLA/@id_dokumentu"),
              QStringLiteral("777"));
    EXPECT_EQ(tekst(modul.PowiadamianieZLA(dokument, true), "//k:VIII/k:p7"), QStringLiteral("true"));
    EXPECT_EQ(tekst(modul.DataPodpisu(dokument), "//k:VIII/k:p2"), QStringLiteral("2026-01-16"));
    QDate od;
    QDate doDnia;
    modul.PobierzDatyZLA(dokument, od, doDnia);
    EXPECT_EQ(od, QDate(2026, 1, 12));
    EXPECT_EQ(doDnia, QDate(2026, 1, 20));

    // VIII/p5 right after the last of p1 to p4 that the section has.
    const struct {
        const char* opis;
        Wywolanie w;
        QStringList kolejnosc;
    } powiazane[] = {
        {"p1 to p3",
         [] {
             Wywolanie w;
             w.odDnia = Dzien(2026, 1, 10);
             w.orygSeria.clear();
             return w;
         }(),
         {"p1", "p2", "p3", "p5", "p6", "p7", "p8"}},
        {"p1, p2 and p4", Wywolanie{}, {"p1", "p2", "p4", "p5", "p6", "p7", "p8"}},
    };
    for (const auto& p : powiazane) {
        SCOPED_TRACE(p.opis);
        const QByteArray zPowiazanym =
            modul.NumeryPowiazaneZLA(ZLA(p.w), QStringLiteral("ZA"), QStringLiteral("111"));
        const XmlDocument d = XmlDocument::Parse(zPowiazanym);
        EXPECT_EQ(Dzieci(d, QStringLiteral("//k:VIII")), p.kolejnosc);
        EXPECT_EQ(d.XPathString(QStringLiteral("concat(//k:VIII/k:p5/k:p1, '/', //k:VIII/k:p5/k:p2)"), kNs),
                  QStringLiteral("ZA/111"));
        EXPECT_FALSE(zPowiazanym.contains("xmlns=\"\""));
    }
    EXPECT_THROW(modul.PowiadamianieZLA("<KEDU><ZUSZLA>", true), EKvnError);
    EXPECT_THROW(modul.PowiadamianieZLA("<inny/>", true), EKvnError);
}

TEST_F(ZUS2020DokumentyTest, PolishLettersAreUtf8InEveryDocumentAlsoFromAStoredCodePage) {
    const QByteArray lodz = QStringLiteral("Łódź").toUtf8();
    const QByteArray dokument = ZLA();
    EXPECT_TRUE(dokument.contains("<p2>" + lodz + "</p2>"));
    EXPECT_TRUE(AZLA().contains("<p3>Wiśniewski</p3>"));
    // What older versions stored: the Windows code page under a UTF-8 declaration.
    const QByteArray cp1250 = ToAnsi(QString::fromUtf8(dokument));
    ASSERT_FALSE(cp1250.contains(lodz));
    ASSERT_TRUE(cp1250.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    const QByteArray cp1250Deklarowany =
        QByteArray(cp1250).replace("encoding=\"UTF-8\"", "encoding=\"windows-1250\"");

    TdmZUS_2020& modul = Modul();
    QString seria;
    QString numer;
    const QList<std::pair<const char*, std::function<QByteArray(const QByteArray&)>>> edycje = {
        {"NumeryZLA",
         [&](const QByteArray& d) { return modul.NumeryZLA(d, QStringLiteral("ZX"), QStringLiteral("1")); }},
        {"NumeryZLA tekstowo",
         [&](const QByteArray& d) { return modul.NumeryZLA(d, QStringLiteral("ZX1"), seria, numer); }},
        {"IdentyfikatorZLA",
         [&](const QByteArray& d) { return modul.IdentyfikatorZLA(d, QStringLiteral("1")); }},
        {"PowiadamianieZLA", [&](const QByteArray& d) { return modul.PowiadamianieZLA(d, false); }},
        {"NumeryPowiazaneZLA",
         [&](const QByteArray& d) {
             return modul.NumeryPowiazaneZLA(d, QStringLiteral("A"), QStringLiteral("1"));
         }},
        {"DataPodpisu", [&](const QByteArray& d) { return modul.DataPodpisu(d); }},
    };
    for (const auto& [nazwa, edycja] : edycje) {
        for (const QByteArray& zrodlo : {dokument, cp1250, cp1250Deklarowany}) {
            SCOPED_TRACE(std::string(nazwa) + (zrodlo == dokument ? " UTF-8" : " cp1250"));
            const QByteArray wynik = edycja(zrodlo);
            EXPECT_TRUE(wynik.contains("<p2>" + lodz + "</p2>"));
            EXPECT_TRUE(wynik.contains("<p3>Wiśniewski</p3>"));
            EXPECT_TRUE(wynik.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"))
                << wynik.left(50).data();
            EXPECT_EQ(XmlDocument::Parse(wynik).XPathString(QStringLiteral("string(//k:II/k:p3)"), kNs),
                      QStringLiteral("Żółkiewska"));
        }
    }
}

TEST_F(ZUS2020DokumentyTest, StoredTextsAreParsedWithinTheBoundsAndWithoutEntities) {
    TdmZUS_2020& modul = Modul();
    const QByteArray encja =
        "<?xml version=\"1.0\"?><!DOCTYPE KEDU [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
        "<KEDU xmlns=\"http://www.zus.pl/2015/KED_ZLA_1\"><ZUSZLA>&x;</ZUSZLA></KEDU>";
    const QByteArray gleboki =
        "<KEDU>" + QByteArray("<a>").repeated(300) + QByteArray("</a>").repeated(300) + "</KEDU>";
    for (const QByteArray& zly : {encja, gleboki}) {
        const QString blad = StepError([&] { modul.DataPodpisu(zly); });
        EXPECT_TRUE(blad.startsWith(QStringLiteral("Niepoprawny dokument XML"))) << blad.toStdString();
    }
}

namespace {

// xmlsec1's own verdict on a signed document, the signer's chain checked against the test
// authority.
int Xmlsec1(const SigningTestBed& bed, const QByteArray& dokument, const QString& nazwa) {
    const QString plik = bed.Path(nazwa);
    QFile file(plik);
    if (!file.open(QIODevice::WriteOnly))
        return -1;
    file.write(dokument);
    file.close();
    QByteArray output;
    const int code = SigningTestBed::Run(
        QStringLiteral("xmlsec1"),
        {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"), bed.caFile,
         QStringLiteral("--enabled-key-data"), QStringLiteral("x509"), QStringLiteral("--id-attr:Id"),
         QStringLiteral("http://uri.etsi.org/01903/v1.3.2#:SignedProperties"), QStringLiteral("--id-attr:Id"),
         QStringLiteral("http://www.w3.org/2000/09/xmldsig#:Object"), plik},
        &output);
    if (code != 0)
        std::cerr << output.toStdString();
    return code;
}

} // namespace

// The documents as the window sends them: numbered, adjusted, signed in one batch by the signing
// service (enveloped XAdES-BES), checked by xmlsec1 on its own.
TEST_F(ZUS2020DokumentyTest, EachDocumentSignedVerifiesAndReadsBack) {
    const SigningTestBed bed;
    // An empty personal store: the signature takes the remembered certificate.
    qputenv("XDG_DATA_HOME", bed.Path(QStringLiteral("pusty")).toUtf8());
    program->IniFile.WriteAsString(QStringLiteral("PodpisElektroniczny"), QStringLiteral("PlikCA"),
                                   bed.caFile);
    OdczytajCertyfikat(SigningTestBed::Pem(bed.signer), {});
    const struct Zapomnij {
        ~Zapomnij() { ZapomnijCertyfikat(); }
    } zapomnij;
    ASSERT_TRUE(JestZapamietanyCertyfikat());

    Wywolanie kopia;
    kopia.oryg = false;
    kopia.ident = QStringLiteral("1234567891");
    QList<QByteArray> dokumenty = {ZLA(), ZLA(kopia)};
    TdmZUS_2020& modul = Modul();
    QString seria;
    QString numer;
    for (QByteArray& d : dokumenty) {
        d = modul.NumeryZLA(d, QStringLiteral("ZX1234567"), seria, numer);
        d = modul.PowiadamianieZLA(d, true);
        d = modul.NumeryPowiazaneZLA(d, QStringLiteral("ZA"), QStringLiteral("7654320"));
        d = modul.DataPodpisu(d);
    }
    dokumenty << AZLA();

    // The test authority's certificates are valid around the real time only.
    m_clock.Clock().SetNow(QDateTime::currentDateTime());
    QList<QByteArray> podpisane;
    ASSERT_TRUE(PodpiszDokumentyXML(dokumenty, podpisane, false, true, false, true, false, true))
        << BladPodpisu.toStdString();
    ASSERT_EQ(podpisane.size(), 3);
    for (int i = 0; i < podpisane.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Xmlsec1(bed, podpisane.at(i), QStringLiteral("podpisany%1.xml").arg(i)), 0);
    }
    for (int i = 0; i < 2; ++i) {
        modul.PobierzNumeryZLA(podpisane.at(i), seria, numer);
        EXPECT_EQ(seria + QLatin1Char('/') + numer, QStringLiteral("ZX/1234567"));
        QDate od;
        QDate doDnia;
        modul.PobierzDatyZLA(podpisane.at(i), od, doDnia);
        EXPECT_EQ(od, QDate(2026, 1, 12));
        EXPECT_EQ(doDnia, QDate(2026, 1, 20));
    }
    const XmlDocument anulowanie = XmlDocument::Parse(podpisane.at(2));
    EXPECT_EQ(
        anulowanie.XPathString(QStringLiteral("concat(//k:ZUSAZLA/k:II/k:p1/k:p1, '/', "
                                              "//k:ZUSAZLA/k:II/k:p1/k:p2, ' ', //k:ZUSAZLA/k:II/k:p3)"),
                               kNs),
        QStringLiteral("ZY/1234567 2026-01-15"));
}
