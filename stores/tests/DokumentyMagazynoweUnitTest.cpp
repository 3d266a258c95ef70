#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnFieldTable.h"
#include "framework/dataset/KvnFields.h"
#include "framework/program/KvnParamList.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "stores/dDokumentyMagazynoweUnit.h"
#include "stores/oMagazynu.h"
#include "testsupport/db/SessionTestBed.h"
#include "testsupport/db/ZbiorObliczany.h"

#include <cmath>
#include <functional>

namespace {

using namespace KvnFieldTypes;

// A dataset of the stock-document module's shape, in memory, whose routine also gets the module's
// look-ups.
class Zbior : public ZbiorObliczany {
public:
    Zbior(std::initializer_list<KvnFieldSpec> dane, std::initializer_list<KvnFieldSpec> obliczane,
          std::function<void(TKvnFields&, TKvnParamList&, TZapytaniaDokumentow&)> oblicz)
        : ZbiorObliczany(
              dane, obliczane,
              [this, oblicz = std::move(oblicz)](TKvnFields& f, TKvnParamList& s) { oblicz(f, s, z); }) {}

    TZapytaniaDokumentow z;
};

const std::initializer_list<KvnFieldSpec> kNaglowek = {
    {"KLUCZ", I, 0},         {"ZAKLAD", I, 0},
    {"ZAKLAD_PRZYJ", I, 0},  {"FIRMA", I, 0},
    {"PACJENT", I, 0},       {"ROK", I, 0},
    {"MIESIAC", I, 0},       {"PRZYCH_ROZCH", S, 1},
    {"TYP_DOKUM", S, 3},     {"PODTYP_DOKUM", S, 3},
    {"NR_DOKUM", S, 15},     {"TYP", S, 1},
    {"KOREKTA", S, 1},       {"ORYGKLUCZ", I, 0},
    {"DOKUMENT_MM", I, 0},   {"PRZYCHOD", F, 0},
    {"ROZCHOD", F, 0},       {"KOM_NFZ", I, 0},
    {"POTW_NFZ", I, 0},      {"POPRAWNOSC_NFZ", S, 1},
    {"USUNIECIE_NFZ", S, 1}, {"ZLECAJACY", I, 0},
    {"ODBIERAJACY", I, 0},   {"POBRAL", I, 0},
    {"ZAMOWIENIE", I, 0},    {"NAZWAZAKLADU_PRZYJ", S, 100},
    {"NAZWAFIRMY", S, 100},  {"NAZWISKO", S, 40},
    {"IMIE", S, 40}};

const std::initializer_list<KvnFieldSpec> kOpisNaglowka = {{"OpisDokumentu", S, 60},
                                                           {"Kwota", F, 0},
                                                           {"OpisOryginalu", S, 60},
                                                           {"DataOryginalu", DT, 0},
                                                           {"NaglowekKorekty", S, 20},
                                                           {"OpisKorekty", S, 60},
                                                           {"NaglowekOpisu_MM", S, 20},
                                                           {"Opis_MM", S, 100},
                                                           {"OpisDotyczy", S, 200},
                                                           {"DoZSOMPL", B, 0},
                                                           {"DoNFZ", B, 0},
                                                           {"OpisDoNFZ", S, 100},
                                                           {"WskNFZ", S, 5},
                                                           {"OpisNFZ", S, 20},
                                                           {"WskZSMOPL", S, 10},
                                                           {"OpisZakladu_przyj", S, 100}};

// A store with a transfer, a corrected receipt and NFZ chemotherapy receipts, their lines on a
// chemotherapy drug, and a record entry given from two lines.
class DokumentyMagazynoweUnitTest : public SysdbaSessionTest {
protected:
    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        const char* sql[] = {
            "INSERT INTO Zaklady (KLUCZ, NAZWA, IDENT, GRUPA) VALUES (7900, 'Apteka', 'APT1', 'T')",
            "INSERT INTO Zaklady (KLUCZ, NAZWA, IDENT, GRUPA) VALUES (7901, 'Oddział', 'ODD', 'O')",
            // key, unit, type, number, month, year, date, DOKUMENT_MM, ORYGKLUCZ, correction
            "INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, TYP, TYP_DOKUM, PODTYP_DOKUM, NR_DOKUM, MIESIAC, "
            "ROK, DATA_WYST) "
            "VALUES (7910, 7900, 'L', 'MM-', 'XXX', '5', 3, 2026, '2026-03-02')",
            "INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, TYP, TYP_DOKUM, PODTYP_DOKUM, NR_DOKUM, MIESIAC, "
            "ROK, DATA_WYST, "
            "DOKUMENT_MM) VALUES (7911, 7901, 'L', 'MM+', 'XXX', '8', 3, 2026, '2026-03-03', 7910)",
            "INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, TYP, TYP_DOKUM, PODTYP_DOKUM, NR_DOKUM, MIESIAC, "
            "ROK, DATA_WYST) "
            "VALUES (7912, 7900, 'L', 'PZ', 'XXX', '1', 3, 2026, '2026-03-01')",
            "INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, TYP, TYP_DOKUM, PODTYP_DOKUM, NR_DOKUM, MIESIAC, "
            "ROK, DATA_WYST, "
            "ORYGKLUCZ, KOREKTA) VALUES (7913, 7900, 'L', 'PZ', 'XXX', '2', 3, 2026, '2026-03-09', 7912, "
            "'T')",
            "INSERT INTO Produkty (KLUCZ, NAZWA_HANDLOWA, PRODUCENT, CHEMIOTERAPIA, DO_ZSMOPL, JM_EWID, "
            "ILOSC_W_OPAK) "
            "VALUES (7920, 'Cisplatyna', 'Ebewe', 'T', 'T', 'fio', 4)",
            "INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, SERIA) VALUES (7921, 7900, 7920, 'S1')",
            "INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, WMAGAZYNIE, PRZYCH_ROZCH, POZYCJA) VALUES "
            "(7922, 7912, 7921, '+', 1)",
            "INSERT INTO Historia (KLUCZ, DATA) VALUES (7930, '2026-03-05 08:00')",
            "INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, WMAGAZYNIE, HISTORIA, POZYCJA) VALUES "
            "(7931, 7910, 7921, 7930, 2)",
            "INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, WMAGAZYNIE, HISTORIA, POZYCJA) VALUES "
            "(7932, 7910, 7921, 7930, 3)",
        };
        for (const char* s : sql)
            database->Exec(QString::fromUtf8(s));
    }

    static Zbior Naglowki() {
        return Zbior(kNaglowek, kOpisNaglowka, [](TKvnFields& f, TKvnParamList&, TZapytaniaDokumentow& z) {
            ObrotyMagazynuOblicz(f, z);
        });
    }
};

// A transfer's issue names its receipt and the receipt its issue; a corrected receipt names its
// correction and the correction the corrected receipt.
TEST_F(DokumentyMagazynoweUnitTest, TransfersAndCorrectionsNameTheirCounterparts) {
    Zbior n = Naglowki();
    n.Wiersz({{"KLUCZ", 7910},
              {"ZAKLAD", 7900},
              {"TYP", "L"},
              {"TYP_DOKUM", "MM-"},
              {"PODTYP_DOKUM", "XXX"},
              {"NR_DOKUM", "5"},
              {"MIESIAC", 3},
              {"ROK", 2026},
              {"PRZYCH_ROZCH", "-"},
              {"ROZCHOD", 12.5}});
    EXPECT_EQ(n.T("OpisDokumentu"), QStringLiteral("5/APT1/MM-/3/2026"));
    EXPECT_DOUBLE_EQ(n.F("Kwota"), 12.5);
    EXPECT_EQ(n.T("NaglowekOpisu_MM"), QStringLiteral("MM+ :"));
    EXPECT_TRUE(n.T("Opis_MM").startsWith(QStringLiteral("8/ODD/MM+/3/2026 z ")))
        << n.T("Opis_MM").toStdString();

    n.Wiersz({{"KLUCZ", 7911}, {"ZAKLAD", 7901}, {"TYP", "L"}, {"TYP_DOKUM", "MM+"}, {"DOKUMENT_MM", 7910}});
    EXPECT_EQ(n.T("NaglowekOpisu_MM"), QStringLiteral("MM- :"));
    EXPECT_TRUE(n.T("Opis_MM").startsWith(QStringLiteral("5/APT1/MM-/3/2026 z ")));

    n.Wiersz({{"KLUCZ", 7912}, {"ZAKLAD", 7900}, {"TYP", "L"}, {"TYP_DOKUM", "PZ"}});
    EXPECT_EQ(n.T("NaglowekKorekty"), QStringLiteral("Skorygowano w :"));
    EXPECT_EQ(n.T("OpisKorekty"), QStringLiteral("2/APT1/PZ/3/2026/K"));
    EXPECT_TRUE(n.T("NaglowekOpisu_MM").isEmpty());

    n.Wiersz({{"KLUCZ", 7913}, {"ZAKLAD", 7900}, {"TYP", "L"}, {"TYP_DOKUM", "PZ"}, {"ORYGKLUCZ", 7912}});
    EXPECT_EQ(n.T("OpisOryginalu"), QStringLiteral("1/APT1/PZ/3/2026"));
    EXPECT_EQ(n.d.FieldByName(QStringLiteral("DataOryginalu")).AsDateTime().date(), QDate(2026, 3, 1));
    EXPECT_TRUE(n.T("NaglowekKorekty").isEmpty());
}

// A receipt of a chemotherapy drug tells how far its NFZ reporting went, in the header and in the
// document list.
TEST_F(DokumentyMagazynoweUnitTest, AChemotherapyReceiptTellsItsNfzReporting) {
    const struct {
        int kom, potw;
        const char* poprawnosc;
        const char* usuniecie;
        const char* naglowek;
        const char* wykaz;
    } przypadki[] = {
        {0, 0, "", "", "Do wysłania do NFZ", "Do wysłania"},
        {1, 0, "", "", "Wysłano do NFZ", ""},
        {1, 1, "T", "", "Wysłano do NFZ - potwierdzenie poprawne", "Poprawne"},
        {1, 1, "N", "", "Wysłano do NFZ - potwierdzenie błędne", "Błędne"},
        {1, 1, "T", "T", "Wysłano do NFZ - potwierdzenie poprawne (wycofano z NFZ)", "Wycofane"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.naglowek);
        const std::initializer_list<std::pair<const char*, QVariant>> wiersz = {
            {"KLUCZ", 7912},
            {"ZAKLAD", 7900},
            {"TYP", "L"},
            {"TYP_DOKUM", "PZ"},
            {"KOM_NFZ", p.kom},
            {"POTW_NFZ", p.potw},
            {"POPRAWNOSC_NFZ", QString::fromLatin1(p.poprawnosc)},
            {"USUNIECIE_NFZ", QString::fromLatin1(p.usuniecie)},
            {"NAZWAFIRMY", "Hurtownia"}};
        Zbior n = Naglowki();
        n.Wiersz(wiersz);
        EXPECT_TRUE(n.d.FieldByName(QStringLiteral("DoNFZ")).AsBoolean());
        EXPECT_TRUE(n.d.FieldByName(QStringLiteral("DoZSOMPL")).AsBoolean());
        EXPECT_EQ(n.T("OpisDoNFZ"), QString::fromUtf8(p.naglowek));
        Zbior w(kNaglowek, kOpisNaglowka, [](TKvnFields& f, TKvnParamList&, TZapytaniaDokumentow& z) {
            WykazDokumentowMagazynuOblicz(f, z);
        });
        w.Wiersz(wiersz);
        EXPECT_EQ(w.T("WskNFZ"), QStringLiteral("NFZ"));
        EXPECT_EQ(w.T("OpisNFZ"), QString::fromUtf8(p.wykaz));
        EXPECT_EQ(w.T("WskZSMOPL"), QStringLiteral("ZSMOPL"));
        EXPECT_EQ(w.T("OpisDotyczy"), QStringLiteral("Hurtownia"));
    }
}

// The turnover list's amounts by direction: a revaluation taking value away shows it as a positive
// issue value, a correction's part is taken off, the package figures follow the pack size.
TEST_F(DokumentyMagazynoweUnitTest, TheTurnoverListsAmountsFollowTheDirection) {
    const struct {
        const char* kierunek;
        double ilosc, wartosc, orygIlosc, orygWartosc;
        double pPrzychod, wPrzychod, pRozchod, wRozchod;
    } przypadki[] = {
        {"+", 10, 25, 4, 10, 6, 15, 0, 0},
        {"-", 8, 20, 0, 0, 0, 0, 8, 20},
        {"/", 0, -5, 0, 0, 0, 0, 0, 5},
        {"/", 0, 3.5, 0, 0, 0, 3.5, 0, 0},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.kierunek);
        Zbior w(
            {{"KLUCZ", I, 0},
             {"ZAKLAD", I, 0},
             {"TYP", S, 1},
             {"TYP_DOKUM", S, 3},
             {"NR_DOKUM", S, 15},
             {"MIESIAC", I, 0},
             {"ROK", I, 0},
             {"PRZYCH_ROZCH", S, 1},
             {"ILOSC", F, 0},
             {"WARTOSC", F, 0},
             {"ORYGILOSC", F, 0},
             {"ORYGWARTOSC", F, 0},
             {"ILOSC_W_OPAK", F, 0},
             {"IdentZakladu", S, 10},
             {"NAZWAFIRMY", S, 50},
             {"NAZWAZAKLADU_PRZYJ", S, 50},
             {"PRZYCHOD", F, 0},
             {"ROZCHOD", F, 0}},
            {{"OpisDokumentu", S, 60},
             {"Kwota", F, 0},
             {"PPrzychod", F, 0},
             {"WPrzychod", F, 0},
             {"PRozchod", F, 0},
             {"WRozchod", F, 0},
             {"PPrzychodOpak", F, 0},
             {"OpisDotyczy", S, 100}},
            [](TKvnFields& f, TKvnParamList& s, TZapytaniaDokumentow& z) { WykazObrotowOblicz(f, s, z); });
        w.Wiersz({{"KLUCZ", 7912},
                  {"TYP", "L"},
                  {"TYP_DOKUM", "PZ"},
                  {"NR_DOKUM", "1"},
                  {"MIESIAC", 3},
                  {"ROK", 2026},
                  {"IdentZakladu", "APT1"},
                  {"PRZYCH_ROZCH", QString::fromLatin1(p.kierunek)},
                  {"ILOSC", p.ilosc},
                  {"WARTOSC", p.wartosc},
                  {"ORYGILOSC", p.orygIlosc},
                  {"ORYGWARTOSC", p.orygWartosc},
                  {"ILOSC_W_OPAK", 4},
                  {"NAZWAFIRMY", "Firma"},
                  {"NAZWAZAKLADU_PRZYJ", "Oddz"}});
        EXPECT_DOUBLE_EQ(w.F("PPrzychod"), p.pPrzychod);
        EXPECT_DOUBLE_EQ(w.F("WPrzychod"), p.wPrzychod);
        EXPECT_DOUBLE_EQ(w.F("PRozchod"), p.pRozchod);
        EXPECT_DOUBLE_EQ(w.F("WRozchod"), p.wRozchod);
        EXPECT_DOUBLE_EQ(w.F("PPrzychodOpak"), std::round(p.pPrzychod / 4 * 100) / 100);
        EXPECT_EQ(w.T("OpisDokumentu"), QStringLiteral("1/APT1/PZ/3/2026"));
        EXPECT_EQ(w.T("OpisDotyczy"), QStringLiteral("FirmaOddz"));
    }
}

// The list keeps each document's number and amount by the line's direction: a document's lines
// read apart from one another, or one after another with the other side, each show their own.
TEST_F(DokumentyMagazynoweUnitTest, TurnoverLinesOfADocumentShowItsNumberAndTheAmountOfTheirSide) {
    Zbior w({{"KLUCZ", I, 0},
             {"TYP", S, 1},
             {"TYP_DOKUM", S, 3},
             {"NR_DOKUM", S, 15},
             {"MIESIAC", I, 0},
             {"ROK", I, 0},
             {"PRZYCH_ROZCH", S, 1},
             {"IdentZakladu", S, 10},
             {"PRZYCHOD", F, 0},
             {"ROZCHOD", F, 0}},
            {{"OpisDokumentu", S, 60}, {"Kwota", F, 0}},
            [](TKvnFields& f, TKvnParamList& s, TZapytaniaDokumentow& z) { WykazObrotowOblicz(f, s, z); });
    const struct {
        int dokument;
        const char* numer;
        const char* kierunek;
        double kwota;
        const char* opis;
    } linie[] = {{7912, "1", "+", 25, "1/APT1/PZ/3/2026"},
                 {7912, "1", "-", 4, "1/APT1/PZ/3/2026"},
                 {7913, "2", "+", 7, "2/APT1/PZ/3/2026"},
                 {7912, "1", "+", 25, "1/APT1/PZ/3/2026"},
                 {7913, "2", "/", 7, "2/APT1/PZ/3/2026"}};
    for (const auto& l : linie) {
        SCOPED_TRACE(std::to_string(l.dokument) + l.kierunek);
        const bool pierwszy = l.dokument == 7912;
        w.Wiersz({{"KLUCZ", l.dokument},
                  {"TYP", "L"},
                  {"TYP_DOKUM", "PZ"},
                  {"NR_DOKUM", QString::fromLatin1(l.numer)},
                  {"MIESIAC", 3},
                  {"ROK", 2026},
                  {"IdentZakladu", "APT1"},
                  {"PRZYCH_ROZCH", QString::fromLatin1(l.kierunek)},
                  {"PRZYCHOD", pierwszy ? 25 : 7},
                  {"ROZCHOD", pierwszy ? 4 : 0}});
        EXPECT_DOUBLE_EQ(w.F("Kwota"), l.kwota);
        EXPECT_EQ(w.T("OpisDokumentu"), QString::fromLatin1(l.opis));
    }
}

// Two lines of one record entry show its administration date on the lower position only; a new
// line with a product chosen and no batch shows the product's data.
TEST_F(DokumentyMagazynoweUnitTest, LinesShowTheirEntryAndProduct) {
    Zbior l({{"KLUCZ", I, 0},
             {"MATERIAL", I, 0},
             {"WMAGAZYNIE", I, 0},
             {"PACJENT", I, 0},
             {"HISTORIA", I, 0},
             {"POZYCJA", I, 0},
             {"ORYGILOSC", F, 0}},
            {{"Seria", S, 40},
             {"Data_podania", DT, 0},
             {"Data_historii", DT, 0},
             {"Nazwa_handlowa", S, 120},
             {"OpisPelny", S, 200},
             {"DoZSMOPL", S, 60},
             {"WskChemioterapii", S, 1},
             {"Produkt", I, 0}},
            [](TKvnFields& f, TKvnParamList& s, TZapytaniaDokumentow& z) { PozycjaObrotuOblicz(f, s, z); });
    l.Wiersz({{"KLUCZ", 7932}, {"WMAGAZYNIE", 7921}, {"HISTORIA", 7930}, {"POZYCJA", 3}});
    EXPECT_EQ(l.T("Seria"), QStringLiteral("S1"));
    EXPECT_TRUE(l.d.FieldByName(QStringLiteral("Data_podania")).IsNull());
    EXPECT_EQ(l.d.FieldByName(QStringLiteral("Data_historii")).AsDateTime().date(), QDate(2026, 3, 5));
    l.Wiersz({{"KLUCZ", 7931}, {"WMAGAZYNIE", 7921}, {"HISTORIA", 7930}, {"POZYCJA", 2}});
    EXPECT_EQ(l.d.FieldByName(QStringLiteral("Data_podania")).AsDateTime().date(), QDate(2026, 3, 5));
    EXPECT_EQ(l.T("DoZSMOPL"), QStringLiteral("Sprawozdawane do ZSMOPL; Do chemioterapii"));
    EXPECT_EQ(l.T("WskChemioterapii"), QStringLiteral("C"));

    l.d.KvnDataSetCustomState().WriteAsInteger(QStringLiteral("CALCULATE"), QStringLiteral("Produkt"), 7920);
    l.Wiersz({{"KLUCZ", 7933}, {"POZYCJA", 4}});
    EXPECT_EQ(l.d.FieldByName(QStringLiteral("Produkt")).AsInteger(), 7920);
    EXPECT_EQ(l.T("OpisPelny"), QStringLiteral("Cisplatyna, Ebewe"));
}

// A receipt batch's unit and package prices; a batch of no quantity gives 0, never a failure.
TEST_F(DokumentyMagazynoweUnitTest, AReceiptBatchShowsItsPricesAndDocument) {
    Zbior r(
        {{"ILOSC_1", F, 0},
         {"WARTOSC_1", F, 0},
         {"ILOSC", F, 0},
         {"ILOSCOPAK", F, 0},
         {"OBROTYMAGAZYNU", I, 0},
         {"POZYCJA", I, 0}},
        {{"Cena_1", F, 0}, {"IloscOpak_1", F, 0}, {"CenaOpak_1", F, 0}, {"OpisDokum", S, 80}},
        [](TKvnFields& f, TKvnParamList&, TZapytaniaDokumentow& z) { WykazPrzychodowRozchoduOblicz(f, z); });
    r.Wiersz({{"ILOSC_1", 20},
              {"WARTOSC_1", 50},
              {"ILOSC", 40},
              {"ILOSCOPAK", 4},
              {"OBROTYMAGAZYNU", 7912},
              {"POZYCJA", 1}});
    EXPECT_DOUBLE_EQ(r.F("Cena_1"), 2.5);
    EXPECT_DOUBLE_EQ(r.F("IloscOpak_1"), 2);
    EXPECT_DOUBLE_EQ(r.F("CenaOpak_1"), 25);
    EXPECT_EQ(r.T("OpisDokum"), QStringLiteral("1/APT1/PZ/3/2026 : 1"));
    r.Wiersz({{"ILOSC_1", 0}, {"WARTOSC_1", 5}, {"ILOSC", 0}, {"ILOSCOPAK", 0}});
    EXPECT_DOUBLE_EQ(r.F("Cena_1"), 0);
    EXPECT_DOUBLE_EQ(r.F("CenaOpak_1"), 0);
}

// The stock-document module's header shows its number and counterpart as it opens through the
// store object, with the document's lines by position.
TEST_F(DokumentyMagazynoweUnitTest, TheModulesHeaderCarriesItsDescription) {
    TobjMagazynu obj;
    obj.OtworzDokumentObrotu(7910);
    KvnDataSet& naglowek = *obj.dmDokumentyMagazynowe()->ObrotyMagazynu();
    EXPECT_EQ(naglowek.FieldByName(QStringLiteral("OpisDokumentu")).AsString(),
              QStringLiteral("5/APT1/MM-/3/2026"));
    EXPECT_EQ(naglowek.FieldByName(QStringLiteral("NaglowekOpisu_MM")).AsString(), QStringLiteral("MM+ :"));
    EXPECT_EQ(obj.dmDokumentyMagazynowe()->PozycjaObrotu()->RecordCount(), 2);
    obj.ZamknijDokumentObrotu();
    EXPECT_FALSE(naglowek.Active());
}

} // namespace
