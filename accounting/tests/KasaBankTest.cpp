#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/tests/KsiegiTestBed.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "platform/core/KvnError.h"
#include "testsupport/ErrorText.h"

namespace {

KvnCurrency Kwota(const char* text) {
    return *KvnCurrency::Parse(QString::fromLatin1(text));
}

// Cash reports and bank statements of registers of their own: a cash account 100, a VAT account
// 221, employees' advances on 234 by person.
constexpr int Kasa = 140;
constexpr int KasaOdejmujaca = 141;
constexpr int KasaCzerwona = 142;
constexpr int Bank = 143;
constexpr int Zaliczkobiorca = 801;

class KasaBankTest : public ModulKsiegTest {
protected:
    static void SetUpTestSuite() {
        ModulKsiegTest::SetUpTestSuite();
        SessionDatabase& db = *database;
        const char* konto =
            "INSERT INTO SkladnikiKont (KLUCZ, ROK, TYP, RODZAJ, NADRZEDNY, DOTYCZY, NAZWA, SYMBOL, "
            "BILANS) VALUES (:k, :rok, 'K', :r, :n, 0, 'Składnik', :s, 'A')";
        db.Exec(konto, {91, Rok, "S", 1, "221"});
        db.Exec(konto, {95, Rok, "S", 1, "234"});
        db.Exec(konto, {96, Rok, "P", 95, ""});
        const char* def =
            "INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, TYP, RODZAJ, NAZWA, KLUCZE, KLUCZE_VAT, "
            "ODEJMOWAC_VAT, CZERWONY_VAT, ZALICZKI, DANE) VALUES (:k, :rok, :t, :r, :n, ';000090;', "
            "';000091;', :o, :c, '234-P', :dane)";
        const QString ciagla = QStringLiteral("[Domyslne]\r\nNumeracjaKpKw=T\r\n");
        db.Exec(def, {Kasa, Rok, "K", "RK1", QStringLiteral("Kasa główna"), "", "", ciagla});
        db.Exec(def, {KasaOdejmujaca, Rok, "K", "RK2", QStringLiteral("Kasa netto"), "T", "", ""});
        db.Exec(def, {KasaCzerwona, Rok, "K", "RK3", QStringLiteral("Kasa storno"), "T", "T", ""});
        db.Exec(def, {Bank, Rok, "B", "WB1", QStringLiteral("Rachunek bieżący"), "", "", ""});
    }

    void SetUp() override {
        ModulKsiegTest::SetUp();
        for (const char* tabela : {"Pozycje_not_odsetkowych", "PozDokumentowKsiegowych", "DokumentyKasyBanku",
                                   "DokumentyKsiegowe"})
            Db().Exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(tabela));
    }

    // A new stored report of the register, its entries open; one register has one report a day.
    int Raport(int definicja) {
        modul->SetDefinicjaDokKsiegowego(definicja);
        modul->SetKluczDokumentu(0);
        modul->DokumentyKsiegowe()
            ->FieldByName("DATA_REJ")
            .SetValue(QDate(Rok, 5, 1).addDays(dzien++).startOfDay());
        modul->DokumentyZapisz();
        modul->KasaBankOtwarcie(modul->KluczDokumentu());
        return modul->KluczDokumentu();
    }

    int dzien = 0;

    TKvnClientDataSet& Wpisy() { return *modul->DokumentyKasyBanku(); }

    void Wpis(const char* typ, const char* kwota, const char* vat = "0", int zaliczkobiorca = 0,
              int numer = 0) {
        modul->KasaBankAppend();
        TKvnClientDataSet& kb = Wpisy();
        kb.FieldByName("TYP").SetAsString(typ);
        kb.FieldByName("KWOTA").SetAsCurrency(Kwota(kwota));
        kb.FieldByName("VAT").SetAsCurrency(Kwota(vat));
        kb.FieldByName("SYMBOL").SetAsString("DOW 1");
        if (zaliczkobiorca > 0) {
            kb.FieldByName("ZALICZKOBIORCA").SetAsInteger(zaliczkobiorca);
            kb.FieldByName("SYMBOLZAL").SetAsString("ZAL 1");
        }
        if (numer > 0)
            kb.FieldByName("NUMER").SetAsInteger(numer);
        modul->KasaBankZapisz();
    }

    QString Baza(const QString& sql, const QVariantList& params = {}) {
        return Db().Select(sql, params).toString();
    }

    // The lines of an entry: code, account, debit and credit, one "code:keys:debit/credit" each.
    QString Linie(int dokument, int lp) {
        return Baza(
            "SELECT LIST(LPDEFINICJI || ':' || KLUCZE || ':' || CAST(WINIEN AS NUMERIC(18,2)) || '/' || "
            "CAST(MA AS NUMERIC(18,2)), ' ') FROM (SELECT * FROM PozDokumentowKsiegowych WHERE "
            "DOKUMENT = :d AND KASABANK = :lp ORDER BY LPDEFINICJI DESC)",
            {dokument, lp});
    }

    QString Naglowek(int dokument) {
        return Baza(
            "SELECT CAST(COALESCE(WPLATY, 0) AS NUMERIC(18,2)) || '/' || CAST(COALESCE(WPLATY_VAT, 0) AS "
            "NUMERIC(18,2)) || ' ' || CAST(COALESCE(WYPLATY, 0) AS NUMERIC(18,2)) || '/' || "
            "CAST(COALESCE(WYPLATY_VAT, 0) AS NUMERIC(18,2)) FROM DokumentyKsiegowe WHERE KLUCZ = :d",
            {dokument});
    }

    // What the stored rows must agree on: every entry's sides are its lines', the header's sides
    // its lines', and its receipts and payments what passes the cash account (net of VAT where the
    // register takes VAT off).
    void Zgodnosc(int dokument, bool odejmowanie = false) {
        SCOPED_TRACE(dokument);
        EXPECT_EQ(Baza("SELECT COUNT(*) FROM DokumentyKasyBanku KB WHERE KB.DOKUMENT = :d AND "
                       "(COALESCE(KB.WINIEN, 0) <> (SELECT COALESCE(SUM(P.WINIEN), 0) FROM "
                       "PozDokumentowKsiegowych P "
                       "WHERE P.DOKUMENT = KB.DOKUMENT AND P.KASABANK = KB.LP) OR COALESCE(KB.MA, 0) <> "
                       "(SELECT COALESCE(SUM(P.MA), 0) FROM PozDokumentowKsiegowych P WHERE P.DOKUMENT = "
                       "KB.DOKUMENT AND P.KASABANK = KB.LP))",
                       {dokument}),
                  "0");
        EXPECT_EQ(
            Baza("SELECT COUNT(*) FROM DokumentyKsiegowe D WHERE D.KLUCZ = :d AND (COALESCE(D.WINIEN, 0) <> "
                 "(SELECT COALESCE(SUM(WINIEN), 0) FROM PozDokumentowKsiegowych WHERE DOKUMENT = D.KLUCZ) OR "
                 "COALESCE(D.MA, 0) <> (SELECT COALESCE(SUM(MA), 0) FROM PozDokumentowKsiegowych WHERE "
                 "DOKUMENT = D.KLUCZ))",
                 {dokument}),
            "0");
        const QString netto = odejmowanie ? QStringLiteral(" - KASABANK_VAT") : QString();
        EXPECT_EQ(Naglowek(dokument),
                  Baza("SELECT CAST(COALESCE(SUM(IIF(TYP = 'W', KASABANK" + netto +
                           ", 0)), 0) AS NUMERIC(18,2)) || '/' || CAST(COALESCE(SUM(IIF(TYP = 'W', "
                           "KASABANK_VAT, 0)), "
                           "0) AS NUMERIC(18,2)) || ' ' || CAST(COALESCE(SUM(IIF(TYP = 'Y', KASABANK" +
                           netto +
                           ", 0)), 0) AS NUMERIC(18,2)) || '/' || CAST(COALESCE(SUM(IIF(TYP = 'Y', "
                           "KASABANK_VAT, 0)), "
                           "0) AS NUMERIC(18,2)) FROM DokumentyKasyBanku WHERE DOKUMENT = :d",
                       {dokument}));
    }
};

TEST_F(KasaBankTest, AReceiptPostsOnTheCashAccountAndFollowsItsChanges) {
    const int dok = Raport(Kasa);
    Wpis("W", "100");
    EXPECT_EQ(Linie(dok, 1), "-1:;000090;:100.00/0.00");
    EXPECT_EQ(Naglowek(dok), "100.00/0.00 0.00/0.00");
    Zgodnosc(dok);

    TKvnClientDataSet& kb = Wpisy();
    kb.Edit();
    kb.FieldByName("KWOTA").SetAsCurrency(Kwota("50"));
    modul->KasaBankZapisz();
    EXPECT_EQ(Linie(dok, 1), "-1:;000090;:50.00/0.00");
    EXPECT_EQ(Naglowek(dok), "50.00/0.00 0.00/0.00");
    Zgodnosc(dok);

    // Nothing to post is refused and the entry waits in edit; VAT alone is an amount.
    kb.Edit();
    kb.FieldByName("KWOTA").SetAsCurrency({});
    EXPECT_EQ(Blad([&] { modul->KasaBankZapisz(); }), "Brak kwoty");
    EXPECT_TRUE(Edytowany(kb));
    kb.FieldByName("VAT").SetAsCurrency(Kwota("5"));
    modul->KasaBankZapisz();
    EXPECT_EQ(Linie(dok, 1), "-3:;000091;:5.00/0.00");
    EXPECT_EQ(Naglowek(dok), "0.00/5.00 0.00/0.00");
    Zgodnosc(dok);
}

TEST_F(KasaBankTest, VatIsPostedOnTheVatAccountTakenOffOrReversedInRed) {
    const struct {
        int definicja;
        const char* linie;
        const char* naglowek;
    } przypadki[] = {
        {Kasa, "-1:;000090;:123.00/0.00 -3:;000091;:23.00/0.00", "123.00/23.00 0.00/0.00"},
        {KasaOdejmujaca, "-1:;000090;:123.00/0.00 -3:;000091;:23.00/0.00 -5:;000090;:0.00/23.00",
         "100.00/23.00 0.00/0.00"},
        {KasaCzerwona, "-1:;000090;:123.00/0.00 -3:;000091;:23.00/0.00 -7:;000090;:-23.00/0.00",
         "100.00/23.00 0.00/0.00"},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.definicja);
        const int dok = Raport(c.definicja);
        Wpis("W", "123", "23");
        EXPECT_EQ(Linie(dok, 1), c.linie);
        EXPECT_EQ(Naglowek(dok), c.naglowek);
        Zgodnosc(dok, c.definicja != Kasa);
        // A payment takes the other sides.
        Wpis("Y", "10", "2");
        const QString wyplata = Linie(dok, 2);
        EXPECT_TRUE(wyplata.contains("-2:;000090;:0.00/10.00")) << wyplata.toStdString();
        EXPECT_TRUE(wyplata.contains("-4:;000091;:0.00/2.00")) << wyplata.toStdString();
        Zgodnosc(dok, c.definicja != Kasa);
    }
}

TEST_F(KasaBankTest, AnAdvanceSettledIsPostedOnTheEmployeesAccountOutsideTheCashTotals) {
    const int dok = Raport(Kasa);
    Wpis("Y", "100", "0", Zaliczkobiorca);
    EXPECT_EQ(Linie(dok, 1), "-2:;000095;000096;:0.00/100.00");
    EXPECT_EQ(
        Baza("SELECT TYPDOTYCZY || DOTYCZY || ' ' || SYMBOL FROM PozDokumentowKsiegowych WHERE DOKUMENT = :d",
             {dok}),
        "P801 ZAL 1");
    EXPECT_EQ(Naglowek(dok), "0.00/0.00 0.00/0.00");
    EXPECT_EQ(Liczba(Wpisy(), "KASABANK"), 0);
    Zgodnosc(dok);

    // Without the recipient the same payment leaves the cash account and counts in its totals.
    TKvnClientDataSet& kb = Wpisy();
    kb.Edit();
    kb.FieldByName("ZALICZKOBIORCA").SetAsInteger(0);
    modul->KasaBankZapisz();
    EXPECT_EQ(Linie(dok, 1), "-2:;000090;:0.00/100.00");
    EXPECT_EQ(Baza("SELECT COALESCE(SYMBOLZAL, '-') FROM DokumentyKasyBanku WHERE DOKUMENT = :d", {dok}),
              "-");
    EXPECT_EQ(Naglowek(dok), "0.00/0.00 100.00/0.00");
    Zgodnosc(dok);
    Wpis("Y", "40");
    EXPECT_EQ(Naglowek(dok), "0.00/0.00 140.00/0.00");
    Zgodnosc(dok);

    // An advance operation needs its recipient.
    modul->KasaBankAppend();
    kb.FieldByName("TYP").SetAsString("Y");
    kb.FieldByName("DEFINICJA").SetAsInteger(-12);
    kb.FieldByName("KWOTA").SetAsCurrency(Kwota("5"));
    EXPECT_EQ(Blad([&] { modul->KasaBankZapisz(); }), "Brak zaliczkobiorcy");
    modul->KasaBankAnuluj();
}

TEST_F(KasaBankTest, DeletingAnEntryTakesBackItsTotalsAndEveryLineOfIt) {
    const int dok = Raport(Kasa);
    Wpis("W", "100", "23");
    Wpis("W", "30");
    // A line typed by hand on the first entry.
    TKvnClientDataSet& kb = Wpisy();
    kb.First();
    modul->SetKasaBank(1);
    TKvnClientDataSet& p = *modul->PozDokumentowKsiegowych();
    modul->NowaPozDok(false);
    p.FieldByName("KLUCZE").SetAsString(";000020;000021;");
    p.FieldByName("MA").SetAsCurrency(Kwota("123"));
    modul->PozDokumentowZapisz();
    Zgodnosc(dok);
    ASSERT_EQ(
        Baza("SELECT COUNT(*) FROM PozDokumentowKsiegowych WHERE DOKUMENT = :d AND KASABANK = 1", {dok}),
        "3");

    kb.First();
    modul->KasaBankUsun();
    EXPECT_EQ(
        Baza("SELECT COUNT(*) FROM PozDokumentowKsiegowych WHERE DOKUMENT = :d AND KASABANK = 1", {dok}),
        "0");
    EXPECT_EQ(Baza("SELECT LIST(LP) FROM DokumentyKasyBanku WHERE DOKUMENT = :d", {dok}), "2");
    EXPECT_EQ(Naglowek(dok), "30.00/0.00 0.00/0.00");
    EXPECT_EQ(Linie(dok, 2), "-1:;000090;:30.00/0.00");
    Zgodnosc(dok);
}

TEST_F(KasaBankTest, AnAmountInCurrencyFollowsTheRateBothWays) {
    Raport(Kasa);
    modul->KasaBankAppend();
    TKvnClientDataSet& kb = Wpisy();
    kb.FieldByName("TYP").SetAsString("W");
    kb.FieldByName("WLT_KRAJ").SetAsString("EUR");
    kb.FieldByName("WLT_KURS").SetAsCurrency(Kwota("4.0000"));
    kb.FieldByName("KWOTA").SetAsCurrency(Kwota("400.00"));
    EXPECT_EQ(kb.FieldByName("WLT_RAZEM").AsCurrency(), Kwota("100.00"));
    kb.FieldByName("WLT_RAZEM").SetAsCurrency(Kwota("101.00"));
    EXPECT_EQ(kb.FieldByName("KWOTA").AsCurrency(), Kwota("404.00"));
    // A new rate leaves the currency amount to be typed again, the złoty amount as it was.
    kb.FieldByName("WLT_KURS").SetAsCurrency(Kwota("4.1000"));
    EXPECT_TRUE(kb.FieldByName("WLT_RAZEM").IsNull() ||
                kb.FieldByName("WLT_RAZEM").AsCurrency() == KvnCurrency());
    EXPECT_EQ(kb.FieldByName("KWOTA").AsCurrency(), Kwota("404.00"));
    kb.FieldByName("WLT_RAZEM").SetAsCurrency(Kwota("100.00"));
    modul->KasaBankZapisz();
    EXPECT_EQ(Baza("SELECT CAST(WINIEN AS NUMERIC(18,2)) || ' ' || WLT_KRAJ || ' ' || CAST(WLT_WINIEN AS "
                   "NUMERIC(18,2)) FROM PozDokumentowKsiegowych WHERE DOKUMENT = :d AND LPDEFINICJI = -1",
                   {Liczba(kb, "DOKUMENT")}),
              "410.00 EUR 100.00");
}

TEST_F(KasaBankTest, VouchersAreNumberedPerTypeAcrossTheReportsOfAYear) {
    Db().Exec("DELETE FROM DokumentyKasyBanku");
    // A report of the year before, of a key below, is no previous report.
    const int zeszloroczny =
        Db().Select("SELECT GEN_ID(DAJ_DOKUMENTYKSIEGOWE_GEN, 1) FROM RDB$DATABASE").toInt();
    Db().Exec(
        "INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, TYP, TYP_DOKUM, DEFINICJA, WINIEN, MA) VALUES "
        "(:k, :r, 12, 'K', 'RK1', :d, 0, 0)",
        {zeszloroczny, Rok - 1, Kasa});
    Db().Exec("INSERT INTO DokumentyKasyBanku (DOKUMENT, LP, ROK, TYP, NUMER) VALUES (:k, 1, :r, 'W', 17)",
              {zeszloroczny, Rok - 1});
    const int pierwszy = Raport(Kasa);
    Wpis("W", "1");
    Wpis("W", "2");
    Wpis("Y", "3");
    EXPECT_EQ(
        Baza(
            "SELECT LIST(TYP || NUMER, ' ') FROM (SELECT * FROM DokumentyKasyBanku WHERE DOKUMENT = :d ORDER "
            "BY LP)",
            {pierwszy}),
        "W1 W2 Y1");
    // The next report goes on after it, each type by itself.
    const int drugi = Raport(Kasa);
    Wpis("Y", "4");
    Wpis("W", "5");
    EXPECT_EQ(
        Baza(
            "SELECT LIST(TYP || NUMER, ' ') FROM (SELECT * FROM DokumentyKasyBanku WHERE DOKUMENT = :d ORDER "
            "BY LP)",
            {drugi}),
        "Y2 W3");
    EXPECT_EQ(Tekst(Wpisy(), "KPKW"), "KP  nr 3");
    // A typed receipt number equal to a payment's is another voucher; equal to a receipt's it is
    // refused.
    Wpis("W", "6", "0", 0, 2);
    TKvnClientDataSet& kb = Wpisy();
    modul->KasaBankAppend();
    kb.FieldByName("TYP").SetAsString("W");
    kb.FieldByName("KWOTA").SetAsCurrency(Kwota("7"));
    kb.FieldByName("NUMER").SetAsInteger(3);
    EXPECT_EQ(Blad([&] { modul->KasaBankZapisz(); }), "Istnieje już podany numer KP/KW");
    // The counter gives the next number after the typed one.
    kb.FieldByName("NUMER").SetAsInteger(0);
    modul->KasaBankZapisz();
    EXPECT_EQ(Liczba(kb, "NUMER"), 4);
    // A register without continuous numbering starts every report at 1.
    Raport(KasaOdejmujaca);
    Wpis("W", "8");
    EXPECT_EQ(Liczba(kb, "NUMER"), 1);
}

TEST_F(KasaBankTest, AStatementNumbersItsEntriesTogether) {
    const int dok = Raport(Bank);
    Wpis("W", "1");
    Wpis("Y", "2");
    EXPECT_EQ(Tekst(Wpisy(), "KPKW"), "2");
    EXPECT_EQ(
        Baza(
            "SELECT LIST(TYP || NUMER, ' ') FROM (SELECT * FROM DokumentyKasyBanku WHERE DOKUMENT = :d ORDER "
            "BY LP)",
            {dok}),
        "W1 Y2");
    TKvnClientDataSet& kb = Wpisy();
    modul->KasaBankAppend();
    kb.FieldByName("TYP").SetAsString("W");
    kb.FieldByName("KWOTA").SetAsCurrency(Kwota("3"));
    kb.FieldByName("NUMER").SetAsInteger(2);
    EXPECT_EQ(Blad([&] { modul->KasaBankZapisz(); }), "Istnieje już podany numer pozycji wyciągu");
    kb.FieldByName("NUMER").SetAsInteger(0);
    modul->KasaBankZapisz();
    EXPECT_EQ(Liczba(kb, "NUMER"), 3);
    // The index keeps one number per type even where the check is passed by.
    EXPECT_THROW(
        Db().Exec("INSERT INTO DokumentyKasyBanku (DOKUMENT, LP, TYP, NUMER) VALUES (:d, 9, 'W', 1)", {dok}),
        std::exception);
    Zgodnosc(dok);
}

TEST_F(KasaBankTest, AnEntryChargedByAnInterestNoteMayNotChange) {
    const int dok = Raport(Kasa);
    Wpis("Y", "100", "0", Zaliczkobiorca);
    const int saldo = Db().Select("SELECT SALDO FROM Pozycje_sald WHERE DOKUMENT = :d", {dok}).toInt();
    ASSERT_GT(saldo, 0);
    Db().Exec("INSERT INTO Pozycje_not_odsetkowych (SALDO, NOTA, MAX_DOK) VALUES (:s, 7, :d)", {saldo, dok});
    EXPECT_EQ(Blad([&] { Wpisy().Edit(); }),
              "Dla pozycji rozrachunkowych dokumentu utworzono notę odsetkową");
    EXPECT_FALSE(Edytowany(Wpisy()));
    Db().Exec("DELETE FROM Pozycje_not_odsetkowych");
}

TEST_F(KasaBankTest, EntriesDescribeThemselves) {
    Raport(Kasa);
    Wpis("W", "10");
    TKvnClientDataSet& kb = Wpisy();
    kb.Edit();
    kb.FieldByName("OPIS").SetAsString("Wpłata własna");
    kb.FieldByName("DEFINICJA").SetAsInteger(-11);
    kb.FieldByName("ZALICZKOBIORCA").SetAsInteger(Zaliczkobiorca);
    modul->KasaBankZapisz();
    EXPECT_EQ(Tekst(kb, "OpisAutomatu"), "Zwrot zaliczki");
    EXPECT_TRUE(Tekst(kb, "OpisAutomatuISymbol").startsWith("Zwrot zaliczki DOW 1"));
    EXPECT_TRUE(Tekst(kb, "OpisDokumentu").startsWith("KP 1")) << Tekst(kb, "OpisDokumentu").toStdString();
    EXPECT_TRUE(Tekst(kb, "OpisDokumentu").endsWith("DOW 1, Wpłata własna"));
    EXPECT_EQ(kb.FieldByName("Wplata").AsCurrency(), Kwota("10"));
    EXPECT_EQ(Tekst(kb, "NiezgodnoscStron"), "?");
    kb.Edit();
    kb.FieldByName("DEFINICJA").SetAsInteger(Kasa);
    EXPECT_EQ(Liczba(kb, "ZALICZKOBIORCA"), 0) << "a new operation clears the recipient";
    modul->KasaBankZapisz();
    EXPECT_EQ(Tekst(kb, "OpisAutomatu"), "Kasa główna");
}

} // namespace
