#include "helpers/tests/HelperDatabase.h"
#include "helpers/tests/NfzRecord.h"

#include "helpers/nfztests/TestyNFZ.h"
#include "platform/os/KvnClock.h"

#include <functional>

namespace {

const QString kPesel = "44051401359";
const QString kBadPesel = "12345678901";
const QDate kToday(2026, 3, 15);
// The reference day of the patient tests: the last day of the month before today's.
const QDate kReference(2026, 2, 28);

struct Case {
    const char* name;
    std::function<void(NfzRecord&)> change;
    QString expected;
};

NfzRecord Patient() {
    return {{"klucz", 10},         {"nazwisko", "Kowalski"},
            {"imie", "Jan"},       {"Pesel", kPesel},
            {"plec", "M"},         {"DataUrodzenia", QDate(1944, 5, 14)},
            {"typdowodu", ""},     {"dowod", ""},
            {"ubezpieczyciel", 0}, {"AdrKodTeryt", "1465011"},
            {"MszKodTeryt", ""},   {"KASACHORYCH", "07"}};
}

NfzRecord Declaration() {
    return {{"lista", "L"},
            {"pesel", kPesel},
            {"opiekun", 30},
            {"OsobySymbol", "1234567"},
            {"OsobyPesel", ""},
            {"AdrMiejscowosc", "Kraków"},
            {"AdrDom", "5"},
            {"placowka", 40},
            {"ZakladPOZ", "T"},
            {"ZakladPozTyp", "L"},
            {"KodTechNFZZakladu", "X1"},
            {"AdrKodTeryt", "1465011"},
            {"DataUrodzenia", QDate(1944, 5, 14)},
            {"poczatek", QDate(2020, 1, 1)}};
}

// A document the payer, title and kind of which agree: an NFZ branch, insured, a card.
NfzRecord Entitlement() {
    return {{"dok_ubezp_typ_instytucji", "N"},
            {"dok_ubezp_oddzial_nfz", "07"},
            {"dok_ubezp_tytul_ubezp", "U"},
            {"dok_ubezp_typ_dokum", "K"},
            {"dok_ubezp_numer", "K-123"}};
}

NfzRecord Referral() {
    return {{"podstawa", "S"},   {"skr_data", QDate(2026, 3, 1)},
            {"skr_firma", 50},   {"skr_firma_regon", "123456789"},
            {"skr_jedn", "123"}, {"skr_jedn_VIII", "1234"},
            {"skr_osoba", 0},    {"skr_lek_nr", "1234567"},
            {"skr_lek_tp", "L"}};
}

NfzRecord Service() {
    return {{"klucz", 1},
            {"pacjent", 10},
            {"swiadczenie", 70},
            {"produkt", 80},
            {"data_od", QDate(2026, 3, 10)},
            {"data_do", QDate(2026, 3, 10)},
            {"wyroznik", 1},
            {"ilosc", 1},
            {"ilosc_rozl", 1}};
}

class TestyNFZTest : public HelperDatabaseTest {
protected:
    void SetUp() override {
        HelperDatabaseTest::SetUp();
        Clear({"Pacjenci", "Uprawnienia_dodatkowe", "Pobyty", "Firmy", "Produkty_kontraktu",
               "Swiadczenia_icd_10", "DeklaracjeNFZ", "Uprawnienia", "Historia", "Procedury",
               "JGP_AOS_obce_procedury", "Swiadczenia", "Swiadczenia_pacjenta", "DaneRuchuSzpitalnego",
               "RuchOddzialowy", "RuchPrzychodni", "Zaklady"});
        Db().Exec("DELETE FROM Osoby WHERE KLUCZ >= 1000");
        Exec({"INSERT INTO Pacjenci (KLUCZ, PESEL, TYPDOWODU, DOWOD) VALUES (20, '12345678901', '', '')",
              "INSERT INTO Pacjenci (KLUCZ, PESEL) VALUES (21, '44051401359')",
              "INSERT INTO Pacjenci (KLUCZ, PESEL) VALUES (10, '44051401359')",
              "INSERT INTO Firmy (KLUCZ, TYP_SWD) VALUES (50, '')",
              "INSERT INTO Firmy (KLUCZ, TYP_SWD) VALUES (51, 'DE')",
              "INSERT INTO Produkty_kontraktu (KLUCZ, ROK) VALUES (80, 2026)",
              "INSERT INTO Swiadczenia_icd_10 (SWIADCZENIE, ROZPOZNANIE) VALUES (70, 'A01')",
              "INSERT INTO Swiadczenia_icd_10 (SWIADCZENIE, ROZPOZNANIE) VALUES (70, 'B02.1')"});
    }

    void Run(const std::vector<Case>& cases, const NfzRecord& base,
             const std::function<QString(const NfzRecord&)>& test) {
        for (const Case& c : cases) {
            NfzRecord record = base;
            if (c.change)
                c.change(record);
            EXPECT_EQ(test(record), c.expected) << c.name;
        }
    }

    KvnClockScope clock{QDateTime(kToday, QTime(10, 0))};
};

TEST_F(TestyNFZTest, TableHasEveryCodeOnceInOrder) {
    EXPECT_EQ(LiczbaTestowNFZ(), 126);
    const QStringList lines = ListaTestowNFZ("", "").split('\n');
    ASSERT_EQ(lines.size(), 126);
    EXPECT_EQ(lines.first(), "0001=Brak nazwiska pacjenta");
    EXPECT_EQ(lines.last(), "5205=Niepoprawne dane charakteryzujące rozpoznany nowotwór złośliwy");
    for (int i = 1; i < lines.size(); ++i)
        EXPECT_LT(lines[i - 1].left(4), lines[i].left(4));
    // A prefix and a context: the declaration codes and the codes that apply everywhere.
    EXPECT_EQ(ListaTestowNFZ("00", "DK").split('\n').size(), 13 - 2);
    EXPECT_EQ(ListaTestowNFZ("20", "SZ").split('\n').size(), 7 + 20 + 12);
    EXPECT_EQ(ListaTestowNFZ("9", ""), "");
    EXPECT_EQ(KontekstyTestuNFZ("2000"), "RP;SZ");
    EXPECT_EQ(KontekstyTestuNFZ("9999"), "");
    EXPECT_EQ(OpisTestuNFZ(""), "");
    EXPECT_EQ(OpisTestuNFZ("2063"), "Dane skierowania przy nieprawidłowym trybie zgłoszenia do szpitala");
}

TEST_F(TestyNFZTest, ListRoutines) {
    struct ListCase {
        QString result;
        QString expected;
    };
    const std::vector<ListCase> cases = {
        {WybierzBledyNFZ("0001;0007;4001;5001", "RP"), "0001;4001"},
        {WybierzBledyNFZ("0001;0007;4001;5001", ""), "0001"},
        {WybierzBledyNFZ("0001;;5001", "SZ"), "0001"},
        {WybierzBledyNFZLubWszystkie("0001;0007;4001", ""), "0001;0007;4001"},
        {WybierzBledyNFZLubWszystkie("0001;0007;4001", "DK"), "0001;0007"},
        {PominBledyNFZ("3007;4022;4023;3001", "3007;4023"), "4022;3001"},
        {PominBledyNFZ("5006;5006;5007", "5006"), "5007"},
        {PominBledyNFZ("4022", ""), "4022"},
        // A code is no part of a longer one.
        {PominBledyNFZ("4022", "40221"), "4022"},
        {OpisyBledowNFZ("0001;9999", "", "\n"), "Brak nazwiska pacjenta"},
        {OpisyBledowNFZ("0001;5001;4001", "RP", "\n"),
         "Brak nazwiska pacjenta\nWizyta nie dotyczy NFZ - pacjent pełnopłatny"},
        {KodPrzedOstatniaKropka(" d450.2.1 "), "d450.2"},
        {KodPrzedOstatniaKropka("b28"), ""},
        {KodPrzedOstatniaKropka("b2."), ""},
        {KodPrzedOstatniaKropka(".b280"), ""},
        {KodPrzedOstatniaKropka("ab.1"), "ab"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(cases[i].result, cases[i].expected) << "case " << i;
}

TEST_F(TestyNFZTest, Patient) {
    Exec({"INSERT INTO Uprawnienia_dodatkowe (KLUCZ, PACJENT, UPRAWNIENIE_PO, DOK_PO_NAZWA, DOK_PO_NUMER) "
          "VALUES (1, 11, 'IW', 'Leg.', '1')",
          "INSERT INTO Uprawnienia_dodatkowe (KLUCZ, PACJENT, UPRAWNIENIE_PO) VALUES (2, 11, 'IW')",
          "INSERT INTO Uprawnienia_dodatkowe (KLUCZ, PACJENT, UPRAWNIENIE_PO, DOK_PO_NAZWA, DOK_PO_NUMER, "
          "DOK_PO_DATA_WYST) VALUES (3, 11, 'IW', 'Leg.', '1', '2020-01-01')"});
    const auto newborn = [](int days, const QString& pesel, int insurer) {
        return [=](NfzRecord& p) {
            p.Set("DataUrodzenia", kReference.addDays(-days))
                .Set("Pesel", pesel)
                .Set("ubezpieczyciel", insurer);
        };
    };
    const std::vector<Case> cases = {
        {"complete", nullptr, ""},
        {"no surname", [](NfzRecord& p) { p.Set("nazwisko", ""); }, "0001"},
        {"unknown NN", [](NfzRecord& p) { p.Set("nazwisko", "NN").Set("imie", "").Set("DataUrodzenia", {}); },
         ""},
        {"no name nor birth", [](NfzRecord& p) { p.Set("imie", "").Set("DataUrodzenia", 0); }, "0002;0003"},
        {"bad PESEL", [](NfzRecord& p) { p.Set("Pesel", kBadPesel); }, "0004;0006"},
        {"bad PESEL with a document", [](NfzRecord& p) { p.Set("Pesel", kBadPesel).Set("dowod", "ABC123"); },
         "0004"},
        {"no sex", [](NfzRecord& p) { p.Set("plec", ""); }, "0005"},
        {"newborn of 180 days without insurer", newborn(180, kBadPesel, 0), "0007"},
        {"181 days: own identifier", newborn(181, kBadPesel, 0), "0004;0006"},
        {"181 days without PESEL", newborn(181, "", 0), "0006"},
        {"newborn of an insurer with a bad PESEL", newborn(30, "", 20), "0008;0009"},
        {"newborn of a valid insurer", newborn(30, "", 21), ""},
        {"newborn of an unknown insurer", newborn(30, "", -1), ""},
        {"additional entitlement without document", [](NfzRecord& p) { p.Set("uprawnienie_po", "IW"); },
         "0010"},
        {"two incomplete additional entitlements", [](NfzRecord& p) { p.Set("klucz", 11); }, "0013;0013"},
        {"no territorial code", [](NfzRecord& p) { p.Set("AdrKodTeryt", " 146 ").Set("MszKodTeryt", ""); },
         "0011"},
        {"residence code is enough",
         [](NfzRecord& p) { p.Set("AdrKodTeryt", "").Set("MszKodTeryt", "1465011"); }, ""},
        {"no NFZ branch", [](NfzRecord& p) { p.Set("KASACHORYCH", "  "); }, "0012"},
    };
    Run(cases, Patient(), [](const NfzRecord& p) {
        QString result = "stare";
        TestyNFZPacjenta(p, result);
        return result;
    });
}

TEST_F(TestyNFZTest, Declaration) {
    Exec({"INSERT INTO Pobyty (KLUCZ, DOK_UBEZP_TYP_INSTYTUCJI, DOK_UBEZP_ODDZIAL_NFZ, DOK_UBEZP_TYP_DOKUM) "
          "VALUES (90, 'N', '07', 'K')"});
    const auto boy = [](int days, const QString& list) {
        return [=](NfzRecord& d) {
            d.Set("lista", list)
                .Set("ZakladPozTyp", list)
                .Set("DataUrodzenia", kToday.addDays(-days))
                .Set("poczatek", kToday.addDays(-days));
        };
    };
    const std::vector<Case> cases = {
        {"complete", nullptr, ""},
        {"no list", [](NfzRecord& d) { d.Set("lista", "").Set("ZakladPozTyp", ""); }, "1001"},
        {"other PESEL", [](NfzRecord& d) { d.Set("pesel", "02070803628"); }, "1002"},
        {"no carer", [](NfzRecord& d) { d.Set("opiekun", 0); }, "1003"},
        {"carer without number nor PESEL", [](NfzRecord& d) { d.Set("OsobySymbol", ""); }, "1004"},
        {"carer without number, bad PESEL",
         [](NfzRecord& d) { d.Set("OsobySymbol", "").Set("OsobyPesel", kBadPesel); }, "1005"},
        {"no house", [](NfzRecord& d) { d.Set("AdrDom", " "); }, "1006"},
        {"school list", [](NfzRecord& d) { d.Set("lista", "S").Set("AdrDom", ""); }, "1009;1010;1011"},
        {"no facility", [](NfzRecord& d) { d.Set("placowka", 0); }, "1012"},
        {"facility not POZ", [](NfzRecord& d) { d.Set("ZakladPOZ", "N").Set("KodTechNFZZakladu", ""); },
         "1013;1008"},
        {"facility of another list", [](NfzRecord& d) { d.Set("ZakladPozTyp", "P"); }, "1014"},
        {"no territorial code", [](NfzRecord& d) { d.Set("AdrKodTeryt", ""); }, "1015"},
        {"midwife list, boy of 61 days", boy(61, "O"), ""},
        {"midwife list, boy of 62 days", boy(62, "O"), "1016"},
        {"doctor list, boy of 62 days", boy(62, "L"), ""},
        {"no birth date", [](NfzRecord& d) { d.Set("DataUrodzenia", {}); }, "1018"},
        {"begins before birth", [](NfzRecord& d) { d.Set("poczatek", QDate(1944, 5, 13)); }, "1019"},
        {"entitlement stay without document number", [](NfzRecord& d) { d.Set("pobyt_uprawnienia", 90); },
         "1017"},
    };
    Run(cases, Declaration(), [](const NfzRecord& d) {
        QString result;
        TestyNFZDeklaracji(Patient(), d, false, result, kToday);
        return result;
    });

    // A boy of 46 days on the check day is 62 days old at the end of the month.
    const NfzRecord midwife = Declaration()
                                  .With("lista", "O")
                                  .With("ZakladPozTyp", "O")
                                  .With("DataUrodzenia", QDate(2026, 1, 28))
                                  .With("poczatek", QDate(2026, 2, 1));
    QString result;
    TestyNFZDeklaracji(Patient(), midwife, false, result, kToday);
    EXPECT_EQ(result, "");
    TestyNFZDeklaracji(Patient(), midwife, true, result, kToday);
    EXPECT_EQ(result, "1016");

    // Eleven zeros stand for a patient without PESEL; he still needs another identifier.
    const NfzRecord noPesel = Patient().With("Pesel", "");
    TestyNFZDeklaracji(noPesel, Declaration().With("pesel", "00000000000"), false, result, kToday);
    EXPECT_EQ(result, "1007");
    TestyNFZDeklaracji(noPesel, Declaration().With("pesel", "00000000000").With("frm_nip", "5260250274"),
                       false, result, kToday);
    EXPECT_EQ(result, "");
}

TEST_F(TestyNFZTest, InsuranceAndDocument) {
    const std::vector<Case> cases = {
        {"card", nullptr, ""},
        // Left out before; the visit and stay lists now show the missing number.
        {"card without number", [](NfzRecord& e) { e.Set("dok_ubezp_numer", " "); }, "2010"},
        {"nothing", [](NfzRecord& e) { e = NfzRecord(); }, "2000;2004;2018;2019"},
        {"private payer",
         [](NfzRecord& e) {
             e = NfzRecord{{"dok_ubezp_typ_instytucji", "P"}};
         },
         "2019"},
        {"branch missing", [](NfzRecord& e) { e.Set("dok_ubezp_oddzial_nfz", ""); }, "2001"},
        {"municipality incomplete",
         [](NfzRecord& e) { e.Set("dok_ubezp_typ_instytucji", "G").Set("dok_ubezp_gmina", "X"); }, "2002"},
        {"employer with a bad NIP",
         [](NfzRecord& e) { e.Set("dok_ubezp_typ_dokum", "R").Set("dok_ubezp_nazwa", "526-025-02"); },
         "2021"},
        {"employer with a good NIP",
         [](NfzRecord& e) { e.Set("dok_ubezp_typ_dokum", "R").Set("dok_ubezp_nazwa", "526-025-02-74"); }, ""},
        {"employer without name", [](NfzRecord& e) { e.Set("dok_ubezp_typ_dokum", "R"); }, ""},
        {"EU title with form E",
         [](NfzRecord& e) {
             e.Set("dok_ubezp_tytul_ubezp", "UE")
                 .Set("dok_ubezp_typ_dokum", "E")
                 .Set("dok_ubezp_rodzaj_e", "E106")
                 .Set("dok_ubezp_data_od", QDate(2026, 1, 1))
                 .Set("dok_ubezp_data_do", QDate(2026, 12, 31))
                 .Set("dok_ubezp_data_wyst", QDate(2025, 12, 1));
         },
         "2020"},
        {"EU title with a card", [](NfzRecord& e) { e.Set("dok_ubezp_tytul_ubezp", "UE"); }, "2020;2019"},
        {"decision without title N",
         [](NfzRecord& e) {
             e.Set("dok_ubezp_typ_dokum", "D")
                 .Set("dok_ubezp_data_od", QDate(2026, 1, 1))
                 .Set("dok_ubezp_data_do", QDate(2026, 12, 31));
         },
         "2019"},
        {"statement incomplete", [](NfzRecord& e) { e.Set("dok_ubezp_typ_dokum", "O"); }, "2028"},
    };
    const NfzRecord patient = Patient();
    Run(cases, Entitlement(), [&](const NfzRecord& e) {
        QString result;
        TestyNFZUbezpieczenia(patient, e, result);
        return result;
    });
    // EU coordination needs the patient's document of kind 3.
    QString result;
    TestyNFZDokumentuUbezpieczenia(Patient().With("typdowodu", "3"),
                                   Entitlement()
                                       .With("dok_ubezp_tytul_ubezp", "UE")
                                       .With("dok_ubezp_typ_dokum", "E")
                                       .With("dok_ubezp_rodzaj_e", "E106")
                                       .With("dok_ubezp_data_od", QDate(2026, 1, 1))
                                       .With("dok_ubezp_data_do", QDate(2026, 2, 1))
                                       .With("dok_ubezp_data_wyst", QDate(2026, 1, 1)),
                                   result);
    EXPECT_EQ(result, "");
}

TEST_F(TestyNFZTest, Referral) {
    const auto unit = [](const QString& part7, int firm) {
        return [=](NfzRecord& r) { r.Set("skr_jedn", part7).Set("skr_firma", firm); };
    };
    const std::vector<Case> cases = {
        {"complete", nullptr, ""},
        {"part VII of 3", unit("123", 50), ""},
        {"part VII of 4", unit("1234", 50), ""},
        {"part VII of 2", unit("12", 50), "2056"},
        {"part VII of 5", unit("12345", 50), "2056"},
        {"part VII of 2, foreign", unit("12", 51), ""},
        {"part VII of 5, foreign", unit("12345", 51), ""},
        {"part VII with a letter", unit("12a", 50), "2057"},
        {"part VIII short", [](NfzRecord& r) { r.Set("skr_jedn_VIII", "12"); }, "2058"},
        {"no basis", [](NfzRecord& r) { r.Set("podstawa", ""); }, "2050;2054"},
        {"no date", [](NfzRecord& r) { r.Set("skr_data", {}); }, "2051"},
        {"no firm", [](NfzRecord& r) { r.Set("skr_firma", 0); }, "2052"},
        {"short REGON", [](NfzRecord& r) { r.Set("skr_firma_regon", "12345678"); }, "2053"},
        {"no doctor's number", [](NfzRecord& r) { r.Set("skr_lek_nr", ""); }, "2062"},
        {"doctor of the register without number",
         [](NfzRecord& r) {
             r.Set("skr_osoba", 5).Set("skr_osoba_typ_personelu", "11").Set("skr_osoba_pesel", kBadPesel);
         },
         "2060;2061"},
        {"doctor of the register",
         [](NfzRecord& r) {
             r.Set("skr_osoba", 5).Set("skr_osoba_typ_personelu", "11").Set("skr_osoba_prawo", "1234567");
         },
         ""},
    };
    Run(cases, Referral(), [](const NfzRecord& r) {
        QString result;
        TestyNFZSkierowania(r, false, result);
        return result;
    });
}

TEST_F(TestyNFZTest, Services) {
    const auto diagnosis = [this](const QString& code) {
        QString result;
        TestyNFZSwiadczen(Service(), code, result, QDate(2026, 3, 10), QDate(2026, 3, 10));
        return result;
    };
    EXPECT_EQ(diagnosis("A01"), "");
    EXPECT_EQ(diagnosis("A01."), "");
    EXPECT_EQ(diagnosis("B02.1"), "");
    EXPECT_EQ(diagnosis("B02.2"), "3010");
    EXPECT_EQ(diagnosis("B02."), "3010");

    const std::vector<Case> cases = {
        {"no product", [](NfzRecord& s) { s.Set("produkt", 0); }, "3002"},
        {"product of another year",
         [](NfzRecord& s) { s.Set("data_od", QDate(2025, 3, 10)).Set("data_do", QDate(2025, 3, 10)); },
         "3003;3007"},
        {"zero mark and quantity", [](NfzRecord& s) { s.Set("wyroznik", 0).Set("ilosc_rozl", 0); },
         "3005;3006"},
        {"outside the period, dates of the unit",
         [](NfzRecord& s) { s.Set("data_od", QDate(2026, 3, 9)).Set("WskDatySwiadczenia", "T"); }, ""},
        {"payer consent half given", [](NfzRecord& s) { s.Set("nfz_zgoda_platnika", "Z1"); }, "3008"},
        {"tooth surface", [](NfzRecord& s) { s.Set("stomatologia_typ", "2").Set("stomatologia_kod", "11"); },
         "3011"},
        {"declaration missing", [](NfzRecord& s) { s.Set("SprawdzanieDeklaracji", "L"); }, "3004"},
    };
    Run(cases, Service(), [](const NfzRecord& s) {
        QString result;
        TestyNFZSwiadczen(s, "A01", result, QDate(2026, 3, 10), QDate(2026, 3, 10));
        return result;
    });

    Exec({"INSERT INTO DeklaracjeNFZ (KLUCZ, NUMER, PACJENT, LISTA, PESEL, POCZATEK) "
          "VALUES (1, 'D1', 10, 'L', '44051401359', '2026-01-01')"});
    const auto declared = [](const QString& list) {
        QString result;
        TestyNFZSwiadczen(Service().With("SprawdzanieDeklaracji", list), "A01", result, QDate(2026, 3, 10),
                          QDate(2026, 3, 10));
        return result;
    };
    EXPECT_EQ(declared("L"), "");
    EXPECT_EQ(declared("X"), "");
    EXPECT_EQ(declared("P"), "3004");
    // The list is a value, not a piece of the statement.
    EXPECT_EQ(declared("P' OR '1'='1"), "3004");
}

class TestyNFZPobytuTest : public TestyNFZTest {
protected:
    void SetUp() override {
        TestyNFZTest::SetUp();
        Exec({"INSERT INTO Zaklady (KLUCZ, NUMERKSIEGI, NRJEDNOSTKI, KOD_ODDZ_NFZ) VALUES (40, 1, '001', "
              "'4100')",
              "INSERT INTO RuchOddzialowy (POBYT, WIZYTA, PACJENT, ROK, NUMER, POWROT, ZAKLAD, PRZ_DATA) "
              "VALUES (100, 1, 0, 2026, 1, 0, 40, '2026-03-01 10:00')",
              "INSERT INTO Procedury (KLUCZ, NFZ, TYP) VALUES (60, 'T', 'L')",
              "INSERT INTO Osoby (KLUCZ, SYMBOL, TYP_PERSONELU, GRUPA) VALUES (1000, '1234567', '11', 'L')",
              "INSERT INTO Historia (KLUCZ, POBYT, WIZYTA, ZAKLAD, PROCEDURA, DOKASY, DATA, OSOBA) "
              "VALUES (1, 100, 0, 40, 60, 'T', '2026-03-02 11:00', 1000)",
              "INSERT INTO Historia (KLUCZ, POBYT, WIZYTA, ZAKLAD, PROCEDURA, DOKASY) VALUES (2, 0, 200, 40, "
              "60, 'T')",
              "INSERT INTO Swiadczenia (KLUCZ, SYMBOL) VALUES (70, '5.01')",
              "INSERT INTO Swiadczenia_pacjenta (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, SWIADCZENIE, DOKASY, "
              "PRODUKT, "
              "DATA_OD, DATA_DO, WYROZNIK, ILOSC, ILOSC_ROZL) "
              "VALUES (1, 10, 100, 0, 40, 70, 'T', 80, '2026-03-02', '2026-03-02', 1, 1, 1)"});
    }

    static NfzRecord Stay() {
        NfzRecord stay = Referral();
        stay.Set("klucz", 100)
            .Set("pacjent", 10)
            .Set("zgl_tryb", "S")
            .Set("zgl_zaklad", 40)
            .Set("zgl_osoba", 1000)
            .Set("OsobySymbol", "1234567")
            .Set("OsobyTypPersonelu", "11");
        const NfzRecord entitlement = Entitlement();
        for (int i = 0; i < entitlement.FieldCount(); ++i)
            stay.Set(entitlement.FieldName(i), entitlement.FieldData(i));
        return stay;
    }
    static NfzRecord Ward() { return {{"KodSwiadczMZ", "01"}, {"ChorobaZas1", "B02.1"}}; }
    static NfzRecord Movement() {
        return {{"prz_data", QDateTime(QDate(2026, 3, 1), QTime(10, 0))},
                {"wyp_data", QDateTime(QDate(2026, 3, 10), QTime(12, 0))},
                {"wyp_tryb", "2"}};
    }

    QString TestStay(const NfzRecord& stay, const NfzRecord& ward = Ward(),
                     const NfzRecord& movement = Movement()) {
        QString result;
        TestyNFZPobytu(Patient(), stay, ward, result, movement);
        return result;
    }

    void Entitle(int key, const QString& from, const QString& to) {
        Db().Exec(
            "INSERT INTO Uprawnienia (KLUCZ, POBYT, WIZYTA, DOK_UBEZP_POCZATEK, DOK_UBEZP_KONIEC, "
            "DOK_UBEZP_TYP_INSTYTUCJI, DOK_UBEZP_ODDZIAL_NFZ, DOK_UBEZP_TYTUL_UBEZP, DOK_UBEZP_TYP_DOKUM, "
            "DOK_UBEZP_NUMER) VALUES (:k, 100, 0, :od, :do, 'N', '07', 'U', 'K', 'K-1')",
            {key, QDate::fromString(from, Qt::ISODate),
             to.isEmpty() ? QVariant() : QDate::fromString(to, Qt::ISODate)});
    }

    static NfzRecord Visit() {
        NfzRecord visit = Referral();
        visit.Set("klucz", 200)
            .Set("pobyt", 0)
            .Set("zaklad", 40)
            .Set("pacjent", 10)
            .Set("prz_data", QDateTime(QDate(2026, 3, 10), QTime(9, 0)))
            .Set("KodSwiadczMZ", "01")
            .Set("zKod_VII", "001")
            .Set("zKod_NFZ", "X")
            .Set("Prz_osoba", 1000)
            .Set("Prz_osoba_symbol", "1234567")
            .Set("Prz_osoba_typ_personelu", "11")
            .Set("ChorobaZas1", "B02.1");
        const NfzRecord entitlement = Entitlement();
        for (int i = 0; i < entitlement.FieldCount(); ++i)
            visit.Set(entitlement.FieldName(i), entitlement.FieldData(i));
        return visit;
    }
};

TEST_F(TestyNFZPobytuTest, CompleteStayPasses) {
    EXPECT_EQ(TestStay(Stay()), "");
    EXPECT_EQ(TestStay(Stay().With("DOK_UBEZP_TYP_INSTYTUCJI", "P").With("zgl_tryb", "")), "5001");
}

TEST_F(TestyNFZPobytuTest, EntitlementsMustCoverTheStay) {
    Entitle(1, "2026-03-01", "2026-03-05");
    Entitle(2, "2026-03-06", "2026-03-10");
    EXPECT_EQ(TestStay(Stay()), "");
    Db().Exec("DELETE FROM Uprawnienia WHERE KLUCZ = 2");
    Entitle(2, "2026-03-07", "");
    EXPECT_EQ(TestStay(Stay()), "5003");
    Db().Exec("DELETE FROM Uprawnienia WHERE KLUCZ = 2");
    // Ends two days before the discharge.
    Entitle(2, "2026-03-06", "2026-03-08");
    EXPECT_EQ(TestStay(Stay()), "5003");
    Db().Exec("DELETE FROM Uprawnienia");
    // Begins after the admission.
    Entitle(1, "2026-03-02", "");
    EXPECT_EQ(TestStay(Stay()), "5003");
    Db().Exec("DELETE FROM Uprawnienia");
    // An open end covers the rest; a document without number shows.
    Entitle(1, "2026-03-01", "");
    Db().Exec("UPDATE Uprawnienia SET DOK_UBEZP_NUMER = NULL");
    EXPECT_EQ(TestStay(Stay()), "2010");
}

TEST_F(TestyNFZPobytuTest, DischargeAndClassifications) {
    const NfzRecord stay = Stay();
    const std::vector<Case> cases = {
        {"discharge without mode", [](NfzRecord& h) { h.Set("wyp_tryb", ""); }, "5011"},
        {"discharge before admission",
         [](NfzRecord& h) { h.Set("wyp_data", QDateTime(QDate(2026, 2, 28), QTime(8, 0))); }, "5019"},
        {"died without cause", [](NfzRecord& h) { h.Set("wyp_tryb", "9"); }, "5017"},
        {"cause with another mode", [](NfzRecord& h) { h.Set("PrzZgonu1", "I21.0"); }, "5018"},
        {"bad cause", [](NfzRecord& h) { h.Set("wyp_tryb", "9").Set("PrzZgonu1", "I2"); }, "5016"},
        {"still in hospital", [](NfzRecord& h) { h.Set("wyp_data", {}); }, ""},
    };
    Run(cases, Movement(), [&](const NfzRecord& h) { return TestStay(stay, Ward(), h); });

    const auto icf = [&](const QString& admission, const QString& discharge) {
        return TestStay(Stay().With("ICF_ROZP", admission).With("ICF_ZAK", discharge));
    };
    EXPECT_EQ(icf("b280.1\nd450.2\n", " b280.3\r\nd450.4"), "");
    EXPECT_EQ(icf("b280.1\nd450.2", "d450.4\nb280.3"), "5203");
    EXPECT_EQ(icf("b280.1\nd450.2", "b280.3"), "5203");
    EXPECT_EQ(icf("b280\nd450.2", "b280.3\nd450.4"), "5201;5203");
    EXPECT_EQ(icf("b280.1", "b2803"), "5202;5203");

    EXPECT_EQ(
        TestStay(stay, Ward().With("nwt_tumor", "T1").With("nwt_nodules", "N0").With("nwt_metastases", "M0")),
        "");
    EXPECT_EQ(TestStay(stay, Ward().With("nwt_tumor", "T1").With("nwt_stopien", "G1")), "5205");
    EXPECT_EQ(TestStay(stay, Ward().With("nwt_tis", "T")), "");
}

TEST_F(TestyNFZPobytuTest, StayChecks) {
    EXPECT_EQ(TestStay(Stay().With("zgl_osoba", 0)), "5012");
    EXPECT_EQ(TestStay(Stay(), Ward().With("ChorobaZas1", "").With("KodSwiadczMZ", "")), "5002;5004;3010");
    EXPECT_EQ(TestStay(Stay().With("zgl_tryb", "D")), "5101");
    Db().Exec("UPDATE Historia SET DATA = '2026-03-11 08:00' WHERE KLUCZ = 1");
    Db().Exec("UPDATE Osoby SET GRUPA = NULL WHERE KLUCZ = 1000");
    EXPECT_EQ(TestStay(Stay()), "5007;5204");
    Db().Exec("DELETE FROM Historia");
    Db().Exec("DELETE FROM Swiadczenia_pacjenta");
    Db().Exec("UPDATE Zaklady SET NRJEDNOSTKI = ''");
    Db().Exec("INSERT INTO RuchPrzychodni (KLUCZ, PACJENT, PRZ_DATA) VALUES (1, 10, '2026-03-05 09:00')");
    EXPECT_EQ(TestStay(Stay()), "5020;5006;5008;4101");
}

TEST_F(TestyNFZPobytuTest, Visit) {
    Exec({"INSERT INTO Swiadczenia_pacjenta (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, SWIADCZENIE, DOKASY, "
          "PRODUKT, "
          "DATA_OD, DATA_DO, WYROZNIK, ILOSC, ILOSC_ROZL) "
          "VALUES (2, 10, 0, 200, 40, 70, 'T', 80, '2026-03-10', '2026-03-10', 0, 1, 1)",
          "INSERT INTO Swiadczenia_pacjenta (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, SWIADCZENIE, DOKASY, "
          "PRODUKT, "
          "DATA_OD, DATA_DO, WYROZNIK, ILOSC, ILOSC_ROZL) "
          "VALUES (3, 10, 0, 200, 40, 70, 'T', 80, '2026-03-10', '2026-03-10', 0, 1, 1)"});
    const auto test = [](const NfzRecord& visit) {
        QString result;
        TestyNFZWizyty(Patient(), visit, result);
        return result;
    };
    // Two services failing the same test report it once.
    EXPECT_EQ(test(Visit()), "3005");
    EXPECT_EQ(test(Visit().With("DOK_UBEZP_TYP_INSTYTUCJI", "P").With("KodSwiadczMZ", "")), "4001");
    EXPECT_EQ(test(Visit().With("dok_ubezp_numer", "")), "2010;3005");
    EXPECT_EQ(test(Visit()
                       .With("KodSwiadczMZ", "")
                       .With("zKod_NFZ", "")
                       .With("Prz_osoba", 0)
                       .With("ChorobaZas1", "B")),
              "4002;4004;4010;4021;3005;3010");
    Db().Exec("UPDATE Zaklady SET DANE = '[Domyslne]' || ASCII_CHAR(10) || 'SkierowanieWymagalne=T'");
    EXPECT_EQ(test(Visit().With("podstawa", "X").With("skr_data", {}).With("skr_firma", 0)), "4024;3005");
    Db().Exec("UPDATE Zaklady SET DANE = NULL");
    Db().Exec("INSERT INTO DaneRuchuSzpitalnego (KLUCZ, PACJENT, POBYT, PRZ_DATA, WYP_DATA) "
              "VALUES (1, 10, 0, '2026-03-10 15:00', NULL)");
    EXPECT_EQ(test(Visit()), "3005;4101");
    Db().Exec("DELETE FROM Swiadczenia_pacjenta");
    Db().Exec("DELETE FROM Historia");
    EXPECT_EQ(test(Visit()), "4022;3001;4101");
}

} // namespace
