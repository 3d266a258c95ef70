#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnParamList.h"
#include "helpers/xml/KvnXMLNode.h"
#include "platform/firebird/FbStatement.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/records/dmHistoria.h"
#include "registers/visit/oDaneWizyty.h"
#include "registers/visit/oDaneWizytyXml.h"
#include "testsupport/SourceTree.h"
#include "testsupport/db/SessionTestBed.h"
#include "testsupport/db/TestLaboratory.h"

#include <QCryptographicHash>
#include <QFile>
#include <gtest/gtest.h>

namespace {

constexpr int kAutor = 807;
constexpr int kPacjent = 801;
constexpr int kBezZebow = 802;
constexpr int kPoradnia = 811;
constexpr int kChirurg = 821;
constexpr int kAsysta = 822;
constexpr int kOperacja = 831;
constexpr int kBadanie = 832;
constexpr int kPobyt = 850;

// The patient's memo record: an entry for every tooth, and remarks.
QString DaneZebow() {
    TKvnParamList dane;
    const char* const wpisy[] = {"K", "P", "X"};
    int i = 0;
    for (const char* c : {"LD", "LG", "PD", "PG"}) {
        for (int z = 1; z <= 8; ++z)
            dane.WriteAsString(QStringLiteral("Stomatologia"),
                               QStringLiteral("%1_%2").arg(QLatin1String(c)).arg(z),
                               QString::fromLatin1(wpisy[i++ % 3]));
        for (const char* z : {"I", "II", "III", "IV", "V"})
            dane.WriteAsString(QStringLiteral("Stomatologia"),
                               QStringLiteral("%1_%2").arg(QLatin1String(c), QLatin1String(z)),
                               QString::fromLatin1(wpisy[i++ % 3]));
    }
    dane.WriteAsMemo(QStringLiteral("Stomatologia.Uzebienie_Uwagi"), QStringLiteral("Aparat ortodontyczny"));
    return dane.ParamText();
}

// The node written as the element "wizyta" and compared with the file kept with the tests; with
// KVN_ZAPISZ_WZORCE set the file is written instead (then read it through before committing). The
// file shows only that the output did not change; the tests' assertions on the nodes hold it right.
void ZgodnyZWzorcem(TKvnXMLNode& node, const QString& plik) {
    XmlDocument document = XmlDocument::Create(QStringLiteral("wizyta"));
    node.SaveToXMLNode(document.Root());
    const QByteArray tekst = document.ToUtf8({true, true});
    const QString sciezka = KvnSourceTree::Path(QStringLiteral("registers/tests/data/wizyta_xml/") + plik);
    QFile file(sciezka);
    if (qEnvironmentVariableIsSet("KVN_ZAPISZ_WZORCE")) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(tekst);
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << sciezka.toStdString();
    EXPECT_EQ(QString::fromUtf8(tekst), QString::fromUtf8(file.readAll())) << plik.toStdString();
}

XmlDocument Zapisz(TKvnXMLNode& node) {
    XmlDocument document = XmlDocument::Create(QStringLiteral("wizyta"));
    node.SaveToXMLNode(document.Root());
    return document;
}

// An in-memory list with the columns a neighbouring module's dataset has.
std::unique_ptr<TKvnClientDataSet> Lista(const std::vector<std::pair<const char*, KvnFieldType>>& kolumny) {
    auto d = std::make_unique<TKvnClientDataSet>();
    for (const auto& [nazwa, typ] : kolumny)
        d->AddField(QString::fromLatin1(nazwa), typ, typ == KvnFieldType::String ? 200 : 0,
                    KvnFieldKind::Data);
    d->CreateDataSet();
    return d;
}

void Wiersz(KvnDataSet& d, const std::vector<std::pair<const char*, QVariant>>& wartosci) {
    d.Append();
    for (const auto& [nazwa, wartosc] : wartosci) {
        KvnField& f = d.FieldByName(QString::fromLatin1(nazwa));
        if (f.DataType() == KvnFieldType::Integer)
            f.SetAsInteger(wartosc.toInt());
        else if (f.DataType() == KvnFieldType::DateTime)
            f.SetAsDateTime(wartosc.toDateTime());
        else
            f.SetAsString(wartosc.toString());
    }
    d.Post();
}

class WizytaXmlTest : public SysdbaSessionTest {
protected:
    WizytaXmlTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        documents = std::make_unique<FbTestDatabase>(QStringLiteral("documents"));
        database->SetSystemVariables(QStringLiteral("[Firma]\r\nBazaDokumentow=") + documents->Database() +
                                     QStringLiteral("\r\n"));
        auto& db = *database;
        for (auto [klucz, nazwisko, imie] :
             {std::tuple{kAutor, "Nowak", "Anna"}, std::tuple{kChirurg, "Wiśniewski", "Jan"},
              std::tuple{kAsysta, "Zając", "Ewa"}})
            db.Exec(QStringLiteral("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE) VALUES (:k, :n, :i)"),
                    {klucz, QString::fromUtf8(nazwisko), QString::fromUtf8(imie)});
        db.Exec(
            QStringLiteral(
                "INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, DRUGIEIMIE, PESEL, PLEC, MIEJSCEURODZ, "
                "DATAURODZENIA, DANE, UTWORZYL, UTWORZONO, ZMIENIAL, ZMIENIANO) VALUES (:k, 'Żółkiewska', "
                "'Anna', 'Maria', '85010112345', 'K', 'Kraków', '1985-01-01', :d, :a, '2026-03-01 08:30', "
                ":a2, '2026-03-02 09:15')"),
            {kPacjent, DaneZebow(), kAutor, kAutor});
        db.Exec(QStringLiteral(
                    "INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PLEC) VALUES (:k, 'Bąk', 'Piotr', 'M')"),
                {kBezZebow});
        db.Exec(QStringLiteral(
                    "INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, 'Poradnia chirurgiczna', 'P')"),
                {kPoradnia});
        db.Exec(QStringLiteral("INSERT INTO Procedury (KLUCZ, TYP, SYMBOL, MKPM, NAZWA) VALUES "
                               "(:k, 'O', 'APP', '47.01', 'Appendektomia')"),
                {kOperacja});
        db.Exec(QStringLiteral("INSERT INTO Procedury (KLUCZ, TYP, SYMBOL, MKPM, NAZWA) VALUES "
                               "(:k, 'B', 'KON', '89.00', 'Konsultacja')"),
                {kBadanie});
    }

    static void TearDownTestSuite() {
        documents.reset();
        SysdbaSessionTest::TearDownTestSuite();
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        program->SetDokumenty(module->Dokumenty(), module->WersjaDokumentow());
        TKvnParamList& p = program->Params;
        p.WriteAsString(QStringLiteral("Plec"), QStringLiteral("K"), QStringLiteral("kobieta"));
        p.WriteAsString(QStringLiteral("Uzebienie"), QStringLiteral("K"), QStringLiteral("korona"));
        p.WriteAsString(QStringLiteral("Uzebienie"), QStringLiteral("P"), QStringLiteral("próchnica"));
        p.WriteAsString(QStringLiteral("Uzebienie"), QStringLiteral("X"), QStringLiteral("brak zęba"));
        p.WriteAsString(QStringLiteral("TypyProcedur"), QStringLiteral("O"), QStringLiteral("operacja"));
        p.WriteAsString(QStringLiteral("TypyProcedur"), QStringLiteral("B"), QStringLiteral("badanie"));
        p.WriteAsString(QStringLiteral("RodzajeZnieczulen"), QStringLiteral("O"), QStringLiteral("ogólne"));
        p.WriteAsString(QStringLiteral("TypZlecenia"), QStringLiteral("S"), QStringLiteral("skierowanie"));
        p.WriteAsString(QStringLiteral("TypZlecenia"), QStringLiteral("B"), QStringLiteral("badanie"));
        p.WriteAsString(QStringLiteral("JednostkiMiaryLekow"), QStringLiteral("op"),
                        QStringLiteral("opakowanie"));
        p.WriteAsString(QStringLiteral("RodzajeDokumentowMedycznych"), QStringLiteral("W"),
                        QStringLiteral("wynik badania"));
        p.WriteAsString(QStringLiteral("ZwolnieniaWskazania"), QStringLiteral("1"),
                        QStringLiteral("chory powinien leżeć"));
        obj = std::make_unique<TobjDaneWizyty>();
    }

    void TearDown() override {
        obj.reset();
        SysdbaSessionTest::TearDown();
    }

    std::unique_ptr<TobjDaneWizyty> obj;
    static inline std::unique_ptr<FbTestDatabase> documents;
};

TEST_F(WizytaXmlTest, PatientWithAllTeethInChartOrder) {
    obj->dmPacjenci()->SetKluczPacjenta(kPacjent);
    TKvnXMLNode wizyta;
    obj->XMLDanePacjenta(wizyta, nullptr, true);
    ZgodnyZWzorcem(wizyta, QStringLiteral("pacjent_stomatologia.xml"));

    const XmlDocument document = Zapisz(wizyta);
    const std::vector<XmlAttribute> zeby =
        document.Root().FindChild(QStringLiteral("stomatologia")).Attributes();
    ASSERT_EQ(zeby.size(), 52u);
    EXPECT_EQ(zeby.at(0).QualifiedName, "LD_1");
    EXPECT_EQ(zeby.at(8).QualifiedName, "LG_1");
    EXPECT_EQ(zeby.at(31).QualifiedName, "PG_8");
    EXPECT_EQ(zeby.at(32).QualifiedName, "LD_I");
    EXPECT_EQ(zeby.at(51).QualifiedName, "PG_V");
    EXPECT_EQ(zeby.at(0).Value, "K - korona");
}

TEST_F(WizytaXmlTest, DentalElementOnlyWithTheFlag) {
    const struct {
        bool stomatologia;
        bool element;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        obj->dmPacjenci()->SetKluczPacjenta(kBezZebow);
        TKvnXMLNode wizyta;
        obj->XMLDanePacjenta(wizyta, nullptr, c.stomatologia);
        const XmlDocument document = Zapisz(wizyta);
        const XmlNode zeby = document.Root().FindChild(QStringLiteral("stomatologia"));
        EXPECT_EQ(!zeby.IsNull(), c.element) << c.stomatologia;
        if (!zeby.IsNull()) {
            EXPECT_TRUE(zeby.Attributes().empty());
            EXPECT_TRUE(zeby.FindChild(QStringLiteral("uzebienie-uwagi")).IsNull());
        }
        EXPECT_EQ(document.Root().Attribute(QStringLiteral("nazwisko")), "Bąk");
        EXPECT_FALSE(document.Root().HasAttribute(QStringLiteral("data-urodz")));
    }
}

TEST_F(WizytaXmlTest, PerformedProceduresWithOperationFields) {
    Db().Exec(
        QStringLiteral(
            "INSERT INTO Historia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, OSOBA, PROCEDURA, TYP, RODZAJ, "
            "DATA, "
            "DATA_DO, ILOSC, ZO_ASYSTA1, ZO_RIRIRIVOZEDU, ZO_ZNIECZ_RODZ, ZO_ZNIECZ_OPIS, ZO_ZNIECZ_OD, "
            "ZO_ZNIECZ_DO, ZO_CHOROBAZAS1, ZO_ROZPOZNANIE, UWAGI, UTWORZYL, UTWORZONO) VALUES (8601, :p, :s, "
            "1, "
            ":z, :o, :r, 'B', 'B', '2026-04-02 10:30', '2026-04-02 11:45', 1, :a, :o2, 'O', 'dotchawicze', "
            "'2026-04-02 10:15', '2026-04-02 12:00', 'K35', 'Bez powikłań', 'Rana czysta', :u, "
            "'2026-04-02 12:10')"),
        {kPacjent, kPobyt, kPoradnia, kChirurg, kOperacja, kAsysta, kChirurg, kAutor});
    Db().Exec(QStringLiteral(
                  "INSERT INTO Historia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, OSOBA, PROCEDURA, TYP, "
                  "RODZAJ, DATA, ILOSC, ZO_CHOROBAZAS1, UWAGI) VALUES (8602, :p, :s, 1, :z, :o, :r, 'B', "
                  "'B', '2026-04-02 09:00', 2, 'K35', 'Brzuch miękki')"),
              {kPacjent, kPobyt, kPoradnia, kChirurg, kBadanie});
    TKvnXMLNode wizyta;
    obj->XMLWykonaneProcedury(wizyta, kPacjent, kPobyt, kPoradnia, 1);
    ZgodnyZWzorcem(wizyta, QStringLiteral("procedury.xml"));

    const XmlDocument document = Zapisz(wizyta);
    const auto procedury = document.Root()
                               .FindChild(QStringLiteral("Wykonane-procedury"))
                               .FindChildren(QStringLiteral("Procedura"));
    ASSERT_EQ(procedury.size(), 2u);
    // By date: the examination first; it carries none of the operation's fields.
    EXPECT_FALSE(procedury.at(0).HasAttribute(QStringLiteral("poczatek-operacji")));
    EXPECT_FALSE(procedury.at(0).HasAttribute(QStringLiteral("rozpoznanie-1")));
    EXPECT_EQ(procedury.at(1).Attribute(QStringLiteral("rozpoznanie-1")), "K35");
    EXPECT_EQ(procedury.at(1).Attribute(QStringLiteral("riririvozedu")), "Wiśniewski Jan");
    Db().Exec(QStringLiteral("DELETE FROM Historia WHERE KLUCZ IN (8601, 8602)"));
}

TEST_F(WizytaXmlTest, SectionsWithoutRowsAreAbsent) {
    TKvnXMLNode wizyta;
    obj->XMLWykonaneProcedury(wizyta, kBezZebow, 0, kPoradnia, 0);
    obj->XMLSkierowania(wizyta, kBezZebow, 0, kPoradnia, 0);
    obj->XMLWystawioneRecepty(wizyta, kPacjent, kPobyt, kPoradnia, 1);
    obj->XMLZwolnienia(wizyta, kPacjent, kPobyt, kPoradnia, 1);
    auto pusta = Lista({{"RECEPTA", KvnFieldType::Integer}});
    XMLReceptyZPozycji(wizyta, *pusta, *pusta, *pusta);
    EXPECT_EQ(wizyta.NodeCount(), 0);
    EXPECT_EQ(wizyta.FieldCount(), 0);
}

TEST_F(WizytaXmlTest, TheVisitsCertificateWithItsDays) {
    Db().Exec(QStringLiteral("INSERT INTO Zwolnienia (NUMER, PACJENT, POBYT, ZAKLAD, WIZYTA, LP, DLAKOGO, "
                             "DATA, ODDNIA, DODNIA, CHOROBA, KREWNY) VALUES (8701, :p, :s, :z, 1, 1, :p2, "
                             "'2026-04-02', '2026-04-02', '2026-04-15', 'K35', '0')"),
              {kPacjent, kPobyt, kPoradnia, kPacjent});
    // Another unit's certificate of the same stay is not the visit's.
    Db().Exec(QStringLiteral("INSERT INTO Zwolnienia (NUMER, PACJENT, POBYT, ZAKLAD, WIZYTA, LP, DLAKOGO, "
                             "DATA, ODDNIA, DODNIA) VALUES (8702, :p, :s, :z, 1, 1, :p2, '2026-04-02', "
                             "'2026-04-02', '2026-04-03')"),
              {kPacjent, kPobyt, kPoradnia + 1000, kPacjent});
    TKvnXMLNode wizyta;
    obj->XMLZwolnienia(wizyta, kPacjent, kPobyt, kPoradnia, 1);
    Db().Exec(QStringLiteral("DELETE FROM Zwolnienia WHERE NUMER IN (8701, 8702)"));
    ASSERT_EQ(wizyta.NodeCount(), 1);
    EXPECT_EQ(wizyta.NodesList.at(0).NodeName, "Zwolnienie");
    const TKvnXMLNode& zwolnienie = *wizyta.NodesList.at(0).Node;
    ASSERT_TRUE(zwolnienie.FindField(QStringLiteral("dni")));
    EXPECT_EQ(zwolnienie.FindField(QStringLiteral("dni"))->AsInteger(), 14);
}

TEST_F(WizytaXmlTest, OrdersWithReferralDataAndProcedures) {
    TKvnParamList skierowanie;
    skierowanie.WriteAsString(QStringLiteral("Skierowanie"), QStringLiteral("Spc_rodzaj"),
                              QStringLiteral("chirurg"));
    skierowanie.WriteAsString(QStringLiteral("Skierowanie"), QStringLiteral("Spc_pilnosc"),
                              QStringLiteral("pilne"));
    skierowanie.WriteAsMemo(QStringLiteral("Skierowanie.Spc_cel"), QStringLiteral("Kwalifikacja do zabiegu"));
    skierowanie.WriteAsString(QStringLiteral("Skierowanie"), QStringLiteral("Szp_nazwa"),
                              QStringLiteral("Szpital Miejski"));
    Db().Exec(QStringLiteral("INSERT INTO Zlecenia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, WYK_ZAKLAD, TYP, "
                             "STAN, DATA, NA_KIEDY, "
                             "CHOROBA, PROCEDURA, DANE, UWAGI, UTWORZYL, UTWORZONO) VALUES (8701, :p, :s, 1, "
                             ":z, :z2, 'S', 'D', "
                             "'2026-04-02 10:00', '2026-04-09', 'K35', :r, :d, 'Proszę o pilny termin', :u, "
                             "'2026-04-02 10:05')"),
              {kPacjent, kPobyt, kPoradnia, kPoradnia, kBadanie, skierowanie.ParamText(), kAutor});
    Db().Exec(
        QStringLiteral("INSERT INTO Procedury_zlecenia (KLUCZ, ZLECENIE, POZYCJA, PROCEDURA, UWAGI) VALUES "
                       "(8711, 8701, 1, :r, 'Na czczo')"),
        {kOperacja});
    Db().Exec(
        QStringLiteral("INSERT INTO Zlecenia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, TYP, STAN, DATA) VALUES "
                       "(8702, :p, :s, 1, :z, 'B', 'D', '2026-04-02 11:00')"),
        {kPacjent, kPobyt, kPoradnia});
    TKvnXMLNode wizyta;
    obj->XMLSkierowania(wizyta, kPacjent, kPobyt, kPoradnia, 1);
    ZgodnyZWzorcem(wizyta, QStringLiteral("skierowania.xml"));

    const XmlDocument document = Zapisz(wizyta);
    const auto zlecenia =
        document.Root().FindChild(QStringLiteral("skierowania")).FindChildren(QStringLiteral("skierowanie"));
    ASSERT_EQ(zlecenia.size(), 2u);
    EXPECT_EQ(zlecenia.at(0).Attribute(QStringLiteral("specjalista-rodzaj")), "chirurg");
    EXPECT_EQ(zlecenia.at(0).FindChild(QStringLiteral("specjalista-cel")).Text(), "Kwalifikacja do zabiegu");
    EXPECT_EQ(zlecenia.at(0).FindChildren(QStringLiteral("procedura-zlecenia")).size(), 1u);
    EXPECT_FALSE(zlecenia.at(1).HasAttribute(QStringLiteral("specjalista-rodzaj")));
    Db().Exec(QStringLiteral("DELETE FROM Procedury_zlecenia WHERE ZLECENIE = 8701"));
    Db().Exec(QStringLiteral("DELETE FROM Zlecenia WHERE KLUCZ IN (8701, 8702)"));
}

// The prescriptions module keeps its header list on the current position's prescription; the
// double does the same over its in-memory lists.
struct ReceptyDouble {
    std::unique_ptr<TKvnClientDataSet> naglowki = Lista({{"KLUCZ", KvnFieldType::Integer},
                                                         {"OpisTypu", KvnFieldType::String},
                                                         {"NUMER", KvnFieldType::String},
                                                         {"OsobyNazwImie", KvnFieldType::String},
                                                         {"DATAWYSTAWIENIA", KvnFieldType::DateTime},
                                                         {"DATAREALIZACJI", KvnFieldType::DateTime},
                                                         {"UPRAWNIENIA", KvnFieldType::String},
                                                         {"KASACHORYCH", KvnFieldType::String},
                                                         {"CITO", KvnFieldType::String}});
    std::unique_ptr<TKvnClientDataSet> pozycje = Lista({{"RECEPTA", KvnFieldType::Integer},
                                                        {"NAZWAIOPIS", KvnFieldType::String},
                                                        {"ILOSC", KvnFieldType::Integer},
                                                        {"JM", KvnFieldType::String},
                                                        {"DAWKOWANIE", KvnFieldType::String},
                                                        {"UTWORZYL", KvnFieldType::Integer},
                                                        {"UTWORZONO", KvnFieldType::DateTime}});
    std::unique_ptr<TKvnClientDataSet> zNaglowkiem = Lista({{"RECEPTA", KvnFieldType::Integer}});

    ReceptyDouble() {
        pozycje->AfterScroll = [this](KvnDataSet& d) {
            if (!d.IsEmpty())
                naglowki->Locate(QStringLiteral("KLUCZ"),
                                 d.FieldByName(QStringLiteral("RECEPTA")).AsInteger());
        };
    }
};

TEST_F(WizytaXmlTest, PrescriptionsGroupTheirPositions) {
    ReceptyDouble recepty;
    Wiersz(*recepty.naglowki, {{"KLUCZ", 91},
                               {"OpisTypu", "Rp"},
                               {"NUMER", "0001"},
                               {"OsobyNazwImie", "Wiśniewski Jan"},
                               {"DATAWYSTAWIENIA", QDateTime(QDate(2026, 4, 2), QTime(10, 40))},
                               {"UPRAWNIENIA", "X"},
                               {"KASACHORYCH", "06"},
                               {"CITO", "N"}});
    Wiersz(*recepty.naglowki, {{"KLUCZ", 92}, {"OpisTypu", "Rpw"}, {"NUMER", "0002"}});
    const QDateTime wpisano(QDate(2026, 4, 2), QTime(10, 41));
    Wiersz(*recepty.pozycje, {{"RECEPTA", 91},
                              {"NAZWAIOPIS", "Ketonal 100 mg"},
                              {"ILOSC", 1},
                              {"JM", "op"},
                              {"DAWKOWANIE", "2 x 1 tabl."},
                              {"UTWORZYL", kAutor},
                              {"UTWORZONO", wpisano}});
    Wiersz(*recepty.pozycje, {{"RECEPTA", 91},
                              {"NAZWAIOPIS", "Controloc 20 mg"},
                              {"ILOSC", 2},
                              {"JM", "op"},
                              {"DAWKOWANIE", "1 x 1 tabl. rano"}});
    Wiersz(*recepty.pozycje, {{"RECEPTA", 91},
                              {"NAZWAIOPIS", "Clexane 40 mg"},
                              {"ILOSC", 10},
                              {"JM", "amp"},
                              {"DAWKOWANIE", "1 x dziennie"}});
    Wiersz(*recepty.zNaglowkiem, {{"RECEPTA", 91}});
    TKvnXMLNode wizyta;
    XMLReceptyZPozycji(wizyta, *recepty.zNaglowkiem, *recepty.pozycje, *recepty.naglowki);
    ZgodnyZWzorcem(wizyta, QStringLiteral("recepty.xml"));

    const XmlDocument document = Zapisz(wizyta);
    const auto lista = document.Root()
                           .FindChild(QStringLiteral("Wystawione-recepty"))
                           .FindChildren(QStringLiteral("Recepta"));
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_EQ(lista.at(0).FindChildren(QStringLiteral("Pozycja-recepty")).size(), 3u);

    // A position of another prescription opens a node of its own.
    Wiersz(*recepty.pozycje, {{"RECEPTA", 92}, {"NAZWAIOPIS", "Morfina"}, {"ILOSC", 1}});
    TKvnXMLNode druga;
    XMLReceptyZPozycji(druga, *recepty.zNaglowkiem, *recepty.pozycje, *recepty.naglowki);
    const XmlDocument dwie = Zapisz(druga);
    const auto obie =
        dwie.Root().FindChild(QStringLiteral("Wystawione-recepty")).FindChildren(QStringLiteral("Recepta"));
    ASSERT_EQ(obie.size(), 2u);
    EXPECT_EQ(obie.at(1).Attribute(QStringLiteral("Typ")), "Rpw");
    EXPECT_EQ(obie.at(1).FindChildren(QStringLiteral("Pozycja-recepty")).size(), 1u);
}

// The prescriptions module reads the unit's prescriptions of the stay (of the visit when one is
// given); those of another unit and, for a visit, of another visit stay out.
TEST_F(WizytaXmlTest, IssuedPrescriptionsOfTheStayThroughThePrescriptionsModule) {
    constexpr int kStay = kPobyt + 1;
    const struct {
        int klucz, zaklad, wizyta;
        const char* typ;
        int pozycje;
    } naglowki[] = {{9101, kPoradnia, 1, "8", 3},
                    {9102, kPoradnia, 1, "9", 1},
                    {9103, kPoradnia, 2, "8", 1},
                    {9104, 1, 1, "8", 1}};
    int pozycja = 9110;
    for (const auto& n : naglowki) {
        Db().Exec(QStringLiteral("INSERT INTO NaglowekRecepty (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, NUMER, "
                                 "LEKARZ, DATAWYSTAWIENIA, DATAREALIZACJI, KASACHORYCH, UPRAWNIENIA, CITO, "
                                 "TYPRECEPTY, LP) VALUES (:k, :p, :s, :z, :w, :n, :l, '2026-04-02 10:40', "
                                 "'2026-04-03', '06', 'X', 'N', :t, 1)"),
                  {n.klucz, kPacjent, kStay, n.zaklad, n.wizyta, QStringLiteral("00%1").arg(n.klucz),
                   kChirurg, QString::fromLatin1(n.typ)});
        for (int i = 1; i <= n.pozycje; ++i)
            Db().Exec(
                QStringLiteral("INSERT INTO Recepty (KLUCZ, POBYT, RECEPTA, POZYCJA, NAZWAIOPIS, ILOSC, JM, "
                               "DAWKOWANIE, UTWORZYL) VALUES (:k, :s, :r, :i, :n, '2', 'op', '1 x 1', :a)"),
                {++pozycja, kStay, n.klucz, i, QStringLiteral("Lek %1").arg(pozycja), kAutor});
    }
    const struct {
        int wizyta;
        QStringList numery; // of the prescriptions, each with its count of positions
    } cases[] = {
        {1, {QStringLiteral("009101:3"), QStringLiteral("009102:1")}},
        // The admission room's whole stay: every visit of the unit.
        {0, {QStringLiteral("009101:3"), QStringLiteral("009102:1"), QStringLiteral("009103:1")}},
    };
    for (const auto& c : cases) {
        TKvnXMLNode wizyta;
        obj->XMLWystawioneRecepty(wizyta, kPacjent, kStay, kPoradnia, c.wizyta);
        const XmlDocument document = Zapisz(wizyta);
        const auto lista = document.Root()
                               .FindChild(QStringLiteral("Wystawione-recepty"))
                               .FindChildren(QStringLiteral("Recepta"));
        QStringList numery;
        for (const XmlNode& r : lista)
            numery << r.Attribute(QStringLiteral("Numer")) + u':' +
                          QString::number(r.FindChildren(QStringLiteral("Pozycja-recepty")).size());
        EXPECT_EQ(numery, c.numery) << c.wizyta;
        ASSERT_FALSE(lista.empty());
        const XmlNode& pierwsza = lista.at(0);
        EXPECT_EQ(pierwsza.Attribute(QStringLiteral("Typ")), "Rp");
        EXPECT_EQ(lista.at(1).Attribute(QStringLiteral("Typ")), "Rpw");
        EXPECT_EQ(pierwsza.Attribute(QStringLiteral("Lekarz")), "Wiśniewski Jan");
        EXPECT_EQ(pierwsza.Attribute(QStringLiteral("Data-wystawienia")), "2026-04-02");
        EXPECT_EQ(pierwsza.Attribute(QStringLiteral("Platnik")), "06");
        const XmlNode lek = pierwsza.FindChild(QStringLiteral("Pozycja-recepty"));
        EXPECT_EQ(lek.Attribute(QStringLiteral("nazwa")), "Lek 9111");
        EXPECT_EQ(lek.Attribute(QStringLiteral("ilosc")), "2");
        EXPECT_EQ(lek.Attribute(QStringLiteral("JM")), "opakowanie");
        EXPECT_EQ(lek.FindChild(QStringLiteral("dawkowanie")).Text(), "1 x 1");
    }
    Db().Exec(QStringLiteral("DELETE FROM Recepty WHERE POBYT = :s"), {kStay});
    Db().Exec(QStringLiteral("DELETE FROM NaglowekRecepty WHERE POBYT = :s"), {kStay});
}

TEST_F(WizytaXmlTest, LaboratoryTestsOnlyWhenOrderedWhole) {
    auto skladniki = Lista({{"IdentProc", KvnFieldType::String},
                            {"NazwaProc", KvnFieldType::String},
                            {"IdentPojecia", KvnFieldType::String},
                            {"NazwaPojecia", KvnFieldType::String}});
    Wiersz(*skladniki, {{"IdentProc", "C55"},
                        {"NazwaProc", "Morfologia"},
                        {"IdentPojecia", "WBC"},
                        {"NazwaPojecia", "Leukocyty"}});
    Wiersz(*skladniki, {{"IdentProc", "C55"},
                        {"NazwaProc", "Morfologia"},
                        {"IdentPojecia", "RBC"},
                        {"NazwaPojecia", "Erytrocyty"}});
    Wiersz(*skladniki, {{"IdentProc", "C55"},
                        {"NazwaProc", "Morfologia"},
                        {"IdentPojecia", "PLT"},
                        {"NazwaPojecia", "Płytki krwi"}});
    Wiersz(*skladniki, {{"IdentProc", "I81"}, {"NazwaProc", "Glukoza"}});
    const struct {
        const char* what;
        QString dane;
        int badania;
        QStringList pomiary; // of the first test
    } cases[] = {
        {"some parameters without Cale:", QStringLiteral("[C55]\nWBC=T\nRBC=T\n"), 0, {}},
        {"whole test with two parameters",
         QStringLiteral("[C55]\nCale:C55=T\nWBC=T\nPLT=T\n"),
         1,
         {QStringLiteral("Leukocyty"), QStringLiteral("Płytki krwi")}},
        {"two whole tests", QStringLiteral("[C55]\nCale:C55=T\n[I81]\nCale:I81=T\n"), 2, {}},
        {"nothing chosen", QString(), 0, {}},
    };
    for (const auto& c : cases) {
        TKvnXMLNode skierowanie;
        XMLBadaniaZlecenia(skierowanie, c.dane, *skladniki);
        const XmlDocument document = Zapisz(skierowanie);
        const auto badania = document.Root().FindChildren(QStringLiteral("badanie"));
        ASSERT_EQ(int(badania.size()), c.badania) << c.what;
        if (badania.empty())
            continue;
        EXPECT_EQ(badania.at(0).Attribute(QStringLiteral("icd-9")), "C55") << c.what;
        EXPECT_EQ(badania.at(0).Attribute(QStringLiteral("nazwa")), "Morfologia") << c.what;
        QStringList pomiary;
        for (const XmlAttribute& a : badania.at(0).Attributes())
            if (a.QualifiedName.startsWith(QStringLiteral("pomiar-")))
                pomiary << a.QualifiedName + u'=' + a.Value;
        QStringList oczekiwane;
        for (int i = 0; i < c.pomiary.size(); ++i)
            oczekiwane << QStringLiteral("pomiar-%1=%2").arg(i + 1).arg(c.pomiary.at(i));
        EXPECT_EQ(pomiary, oczekiwane) << c.what;
    }
}

// A laboratory order names the tests its laboratory performs that were ordered whole, with the
// measurements chosen of each.
TEST_F(WizytaXmlTest, ALaboratoryOrderCarriesTheTestsOfItsLaboratory) {
    AddTestLaboratory(Db(), 8951,
                      {{8961,
                        QStringLiteral("Morfologia"),
                        QStringLiteral("C55.01"),
                        {{QStringLiteral("WBC"), QStringLiteral("Leukocyty")},
                         {QStringLiteral("HGB"), QStringLiteral("Hemoglobina")}}},
                       {8962, QStringLiteral("Glukoza"), QStringLiteral("L43.02"), {}}});
    // The blood count whole with one of its measurements; of glucose only a measurement.
    Db().Exec(QStringLiteral("INSERT INTO Zlecenia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, WYK_ZAKLAD, TYP, "
                             "STAN, DATA, DANE, UWAGI) VALUES (8703, :p, :s, 1, :z, 8951, 'L', 'D', "
                             "'2026-04-02 12:00', :d, 'Na czczo')"),
              {kPacjent, kPobyt, kPoradnia,
               QStringLiteral("[C55.01]\r\nCale:C55.01=T\r\nWBC=T\r\n[L43.02]\r\nGLU=T\r\n")});
    TKvnXMLNode wizyta;
    obj->XMLSkierowania(wizyta, kPacjent, kPobyt, kPoradnia, 1);
    const XmlDocument document = Zapisz(wizyta);
    const auto zlecenia =
        document.Root().FindChild(QStringLiteral("skierowania")).FindChildren(QStringLiteral("skierowanie"));
    ASSERT_EQ(zlecenia.size(), 1u);
    const auto badania = zlecenia.at(0).FindChildren(QStringLiteral("badanie"));
    ASSERT_EQ(badania.size(), 1u);
    EXPECT_EQ(badania.at(0).Attribute(QStringLiteral("icd-9")), "C55.01");
    EXPECT_EQ(badania.at(0).Attribute(QStringLiteral("nazwa")), "Morfologia");
    EXPECT_EQ(badania.at(0).Attribute(QStringLiteral("pomiar-1")), "Leukocyty");
    EXPECT_FALSE(badania.at(0).HasAttribute(QStringLiteral("pomiar-2")));
    EXPECT_EQ(zlecenia.at(0).FindChild(QStringLiteral("tresc-uwagi")).Text(), "Na czczo");
    Db().Exec(QStringLiteral("DELETE FROM Zlecenia WHERE KLUCZ = 8703"));
}

TEST_F(WizytaXmlTest, DocumentsWithTheDigestOfTheirStoredBytes) {
    // Bytes that are no text in any code page: every byte value, and the Polish letters of the
    // old workstations' code page.
    QByteArray plik;
    for (int i = 0; i < 256; ++i)
        plik.append(char(i));
    plik.append("\xA5\x86\xA9\x88\xE4\xA2\x98\xAB\xBE");
    {
        FbStatement s(
            documents->Connection(),
            QStringLiteral("INSERT INTO Dokumenty_teczki (KLUCZ, LP, ORYGINAL, ZAWARTOSC, DANE) VALUES "
                           "(8901, 1, 8811, 'P', :d)"));
        s.SetParam(0, plik);
        s.Execute();
    }
    Db().Exec(
        QStringLiteral("INSERT INTO Teczki_dokumentow (KLUCZ, TYP, TYPDOTYCZY, DOTYCZY) VALUES (8801, 'M', "
                       "'C', :p)"),
        {kPacjent});
    Db().Exec(QStringLiteral(
                  "INSERT INTO Dokumenty_teczki (KLUCZ, TECZKA, ZAKLAD, KLUCZ_OBCY, DATA, NUMER, PODRODZAJ, "
                  "OPIS, DANE, KLUCZ_DOKUMENTU, UTWORZYL, UTWORZONO) VALUES (8811, 8801, :z, 4711, "
                  "'2026-04-02 10:00', '12/2026', 'W', 'Wynik RTG', 'Opis zdjęcia', 8901, :a, "
                  "'2026-04-02 10:05')"),
              {kPoradnia, kAutor});
    Db().Exec(
        QStringLiteral("INSERT INTO Dokumenty_teczki (KLUCZ, TECZKA, ZAKLAD, KLUCZ_OBCY, DATA, OPIS) VALUES "
                       "(8812, 8801, :z, 4711, '2026-04-03 08:00', 'Notatka')"),
        {kPoradnia});
    // Another visit's document and another unit's stay out of the section.
    Db().Exec(
        QStringLiteral("INSERT INTO Dokumenty_teczki (KLUCZ, TECZKA, ZAKLAD, KLUCZ_OBCY, DATA, OPIS) VALUES "
                       "(8813, 8801, :z, 4712, '2026-04-03 08:00', 'Inna wizyta')"),
        {kPoradnia});
    Db().Exec(
        QStringLiteral("INSERT INTO Dokumenty_teczki (KLUCZ, TECZKA, ZAKLAD, KLUCZ_OBCY, DATA, OPIS) VALUES "
                       "(8814, 8801, 1, 4711, '2026-04-03 08:00', 'Inna poradnia')"));

    TKvnXMLNode wizyta;
    obj->XMLDokumentyRozne(wizyta, kPacjent, 4711, kPoradnia);
    ZgodnyZWzorcem(wizyta, QStringLiteral("dokumenty.xml"));
    const XmlDocument document = Zapisz(wizyta);
    const auto lista =
        document.Root().FindChild(QStringLiteral("dokumenty-rozne")).FindChildren(QStringLiteral("Dokument"));
    ASSERT_EQ(lista.size(), 2u);
    EXPECT_EQ(lista.at(0).Attribute(QStringLiteral("skrot-dokumentu")),
              QString::fromLatin1(QCryptographicHash::hash(plik, QCryptographicHash::Md5).toBase64()));
    EXPECT_FALSE(lista.at(1).HasAttribute(QStringLiteral("skrot-dokumentu")));

    // Without the documents database the documents are listed without their digests.
    program->SetDokumenty(false, 0);
    TKvnXMLNode bezBazy;
    obj->XMLDokumentyRozne(bezBazy, kPacjent, 4711, kPoradnia);
    const XmlDocument bez = Zapisz(bezBazy);
    const auto bezSkrotu =
        bez.Root().FindChild(QStringLiteral("dokumenty-rozne")).FindChildren(QStringLiteral("Dokument"));
    ASSERT_EQ(bezSkrotu.size(), 2u);
    EXPECT_FALSE(bezSkrotu.at(0).HasAttribute(QStringLiteral("skrot-dokumentu")));

    // A visit without documents gets no section.
    TKvnXMLNode pusta;
    obj->XMLDokumentyRozne(pusta, kPacjent, 4799, kPoradnia);
    EXPECT_EQ(pusta.NodeCount(), 0);
}

TEST_F(WizytaXmlTest, SickLeavesGoIntoTheGivenNode) {
    auto zwolnienia = Lista({{"UbNazwiskoImie", KvnFieldType::String},
                             {"UbPesel", KvnFieldType::String},
                             {"LekOpis", KvnFieldType::String},
                             {"LekSymbol", KvnFieldType::String},
                             {"ODDNIA", KvnFieldType::DateTime},
                             {"DODNIA", KvnFieldType::DateTime},
                             {"Dni", KvnFieldType::Integer},
                             {"SZPITAL", KvnFieldType::Integer},
                             {"CHOROBA", KvnFieldType::String},
                             {"WSKAZANIA", KvnFieldType::String},
                             {"KOD1", KvnFieldType::String},
                             {"KOD2", KvnFieldType::String},
                             {"KOD3", KvnFieldType::String},
                             {"KOD4", KvnFieldType::String}});
    Wiersz(*zwolnienia, {{"UbNazwiskoImie", "Żółkiewska Anna"},
                         {"UbPesel", "85010112345"},
                         {"LekOpis", "Wiśniewski Jan"},
                         {"LekSymbol", "1234567"},
                         {"ODDNIA", QDateTime(QDate(2026, 4, 2), QTime(0, 0))},
                         {"DODNIA", QDateTime(QDate(2026, 4, 15), QTime(0, 0))},
                         {"Dni", 14},
                         {"SZPITAL", 3},
                         {"CHOROBA", "K35"},
                         {"WSKAZANIA", "1"},
                         {"KOD1", "A"}});
    TKvnXMLNode wizyta;
    XMLZwolnieniaZeZbioru(wizyta, *zwolnienia);
    ZgodnyZWzorcem(wizyta, QStringLiteral("zwolnienia.xml"));
    ASSERT_EQ(wizyta.NodeCount(), 1);
    EXPECT_EQ(wizyta.NodesList.at(0).NodeName, "Zwolnienie");
}

} // namespace
