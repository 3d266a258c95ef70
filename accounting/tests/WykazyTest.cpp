#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/tests/KsiegiTestBed.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnProgram.h"
#include "platform/core/KvnError.h"

#include <QSet>

namespace {

constexpr int Odbiorca = 721;

KvnCurrency Kwota(const char* text) {
    return *KvnCurrency::Parse(QString::fromLatin1(text));
}

// Documents of the year as the lists read them: an opening balance, postings of January,
// February and March, a closing document, cash reports of one register and a correction.
class WykazyTest : public ModulKsiegTest {
protected:
    void SetUp() override {
        ModulKsiegTest::SetUp();
        for (const char* t : {"Pozycje_sald", "Salda", "PozDokumentowKsiegowych", "DokumentyKasyBanku"})
            Db().Exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        Db().Exec("DELETE FROM DokumentyKsiegowe");
        Db().Exec("DELETE FROM Firmy WHERE KLUCZ = :k", {Odbiorca});
        Db().Exec(
            "INSERT INTO Firmy (KLUCZ, NAZWA, KORMAIL) VALUES (:k, 'Apteka Pod Lwem', 'biuro@apteka.pl')",
            {Odbiorca});
        program->Params.WriteAsString(QStringLiteral("MiesiaceBoBz"), QStringLiteral("0"),
                                      QStringLiteral("BO"));
        program->Params.WriteAsString(QStringLiteral("MiesiaceBoBz"), QStringLiteral("3"),
                                      QStringLiteral("marzec"));
        program->Params.WriteAsString(QStringLiteral("TypyDokumentowKsiegowych"), QStringLiteral("K"),
                                      QStringLiteral("Raporty kasowe"));
        Dokument(120, 0, "2026-01-01", 103);
        Dokument(121, 1, "2026-01-15", 103);
        Dokument(122, 2, "2026-02-10", 103);
        Dokument(123, 3, "2026-03-05", 103);
        Dokument(124, 13, "2026-12-31", 103);
        // Month 0: 100 on 201-01; January 50/0; February 0/20; March 30 and a credit of 100 on
        // another account, and the closing month 7/7.
        Linia(120, 1, ";000010;000011;", "100", "0");
        Linia(121, 1, ";000010;000011;", "50", "0");
        Linia(122, 1, ";000010;000011;", "0", "20");
        Linia(123, 1, ";000010;000011;", "30", "0", "FV 7/2026", "Zapłata O'Briena");
        Linia(123, 2, ";000010;000012;", "0", "100");
        Linia(123, 3, ";000010;000012;", "0", "-100");
        Linia(124, 1, ";000010;000011;", "7", "7");
    }

    void Dokument(int klucz, int miesiac, const char* dataRej, int definicja, const char* opis = "") {
        Db().Exec(
            "INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, TYP, DEFINICJA, NR_DOKUM, DATA_REJ, OPIS, "
            "WINIEN, MA) VALUES (:k, :r, :m, 'P', :d, :n, :dr, :o, 0, 0)",
            {klucz, Rok, miesiac, definicja, QString::number(klucz).rightJustified(15, u' '), dataRej,
             QString::fromUtf8(opis)});
    }

    void Linia(int dokument, int lp, const char* klucze, const char* winien, const char* ma,
               const char* symbol = "", const char* opis = "") {
        Db().Exec(
            "INSERT INTO PozDokumentowKsiegowych (DOKUMENT, LP, ROK, MIESIAC, KLUCZE, WINIEN, MA, SYMBOL, "
            "OPISPK, DZIENNIK) VALUES (:d, :lp, :r, (SELECT MIESIAC FROM DokumentyKsiegowe WHERE KLUCZ = "
            ":d2), "
            ":k, :w, :m, :s, :o, 1)",
            {dokument, lp, Rok, dokument, klucze, winien, ma, symbol, QString::fromUtf8(opis)});
    }

    QList<int> Klucze(TKvnClientDataSet& w, const char* pole = "KLUCZ") {
        QList<int> klucze;
        if (!w.Active())
            return klucze;
        for (w.First(); !w.Eof(); w.Next())
            klucze << Liczba(w, pole);
        std::sort(klucze.begin(), klucze.end());
        return klucze;
    }

    // Document 121 settled by 122 for the firm: the document list of 121 and 123.
    TKvnClientDataSet& OtworzRozrachunekFirmy() {
        Db().Exec("UPDATE DokumentyKsiegowe SET FIRMA = :f WHERE KLUCZ IN (121, 122)", {Odbiorca});
        Db().Exec(
            "UPDATE PozDokumentowKsiegowych SET TYPDOTYCZY = 'K', DOTYCZY = :f, SYMBOL = 'FV 1', MA = 50 "
            "WHERE DOKUMENT = 122",
            {Odbiorca});
        Db().Exec("UPDATE PozDokumentowKsiegowych SET TYPDOTYCZY = 'K', DOTYCZY = :f, SYMBOL = 'FV 1' WHERE "
                  "DOKUMENT = 121",
                  {Odbiorca});
        TKvnOpenDataObject o;
        Pole(o, "Sql", QStringLiteral("DK.Klucz IN (121, 123)"));
        modul->WykazDokumentowOtworz(o);
        TKvnClientDataSet& w = *modul->WykazDokumentow();
        return w;
    }

    static void Pole(TKvnOpenDataObject& o, const char* nazwa, const QVariant& wartosc) {
        o.FieldByName(QString::fromLatin1(nazwa))->SetAsVariant(wartosc);
    }

    static void Okres(TKvnOpenDataObject& o, QDate pocz, QDate kon, bool bo, bool bz) {
        if (pocz.isValid())
            Pole(o, "WykazDokumentowKsiegowychDataPocz", pocz.startOfDay());
        if (kon.isValid())
            Pole(o, "WykazDokumentowKsiegowychDataKon", kon.startOfDay());
        Pole(o, "WykazDokumentowUwzgledniajBO", bo);
        Pole(o, "WykazDokumentowUwzgledniajBZ", bz);
    }
};

TEST_F(WykazyTest, TheDocumentListKeepsToItsKeyMonthAndYearLimits) {
    const struct {
        const char* opis;
        int klucz;
        const char* rok;
        const char* miesiac;
        bool miesiacBO, bo, bz;
        QList<int> klucze;
    } przypadki[] = {
        {"the key whatever the period", 123, "2020", "5", false, false, false, {123}},
        {"month 0 without its flag: the dates decide",
         0,
         "2026",
         "0",
         false,
         true,
         true,
         {120, 121, 122, 123, 124}},
        {"month 0 with its flag", 0, "2026", "0", true, true, true, {120}},
        {"a whole year without BO and BZ", 0, "", "", false, false, false, {121, 122, 123}},
        {"a whole year with BO only", 0, "", "", false, true, false, {120, 121, 122, 123}},
        {"a month", 0, "2026", "3", false, false, false, {123}},
    };
    for (const auto& p : przypadki) {
        TKvnOpenDataObject o;
        Pole(o, "WykazDokumentowKsiegowychKlucz", p.klucz);
        Pole(o, "WykazDokumentowKsiegowychRok", QString::fromLatin1(p.rok));
        Pole(o, "WykazDokumentowKsiegowychMiesiac", QString::fromLatin1(p.miesiac));
        Pole(o, "WykazDokumentowUwzgledniajMiesiacBO", p.miesiacBO);
        Okres(o, QDate(Rok, 1, 1), QDate(Rok, 12, 31), p.bo, p.bz);
        modul->WykazDokumentowOtworz(o);
        EXPECT_EQ(Klucze(*modul->WykazDokumentow()), p.klucze) << p.opis;
    }
    // No condition at all: the list stays closed.
    TKvnOpenDataObject pusty;
    modul->WykazDokumentowOtworz(pusty);
    EXPECT_FALSE(modul->WykazDokumentow()->Active());
}

TEST_F(WykazyTest, TheDocumentListDescribesItsRowsAndBindsTheCallersValues) {
    Db().Exec("UPDATE DokumentyKsiegowe SET FIRMA = :f, VATKOREKTA = 'T', OPIS = :o WHERE KLUCZ = 123",
              {Odbiorca, QStringLiteral("Korekta O'Briena")});
    TKvnOpenDataObject o;
    Pole(o, "WykazDokumentowKsiegowychFirmaOsoba", 1);
    Pole(o, "AdrMail", 1);
    Pole(o, "Sql", QStringLiteral("DK.Opis = ?"));
    Pole(o, "SqlParams", QStringLiteral("Korekta O'Briena"));
    modul->WykazDokumentowOtworz(o);
    TKvnClientDataSet& w = *modul->WykazDokumentow();
    ASSERT_EQ(Klucze(w), QList<int>{123});
    w.First();
    EXPECT_TRUE(Tekst(w, "OpisDokumentu").endsWith(QStringLiteral("/K")))
        << Tekst(w, "OpisDokumentu").toStdString();
    EXPECT_EQ(Tekst(w, "OpisKontrahenta"), "Apteka Pod Lwem");
    EXPECT_EQ(Tekst(w, "OpisMiesiaca"), "2026 marzec");
    EXPECT_EQ(Tekst(w, "NR_DOKUM_TRIM"), "123");
    EXPECT_EQ(Tekst(w, "DF_NAZWA"), "Polecenia księgowania");
    // A firm without an e-mail address is the other half.
    Pole(o, "AdrMail", 2);
    modul->WykazDokumentowOtworz(o);
    EXPECT_EQ(Klucze(w), QList<int>{});
    // The sort names columns only.
    Pole(o, "order", QStringLiteral("DK.Rok; DELETE FROM Firmy"));
    EXPECT_THROW(modul->WykazDokumentowOtworz(o), EKvnError);
}

TEST_F(WykazyTest, ACashReportIsCheckedAgainstThePreviousReportsClosingBalance) {
    Db().Exec("UPDATE DefinicjeDokKsiegowych SET ODEJMOWAC_VAT = 'T' WHERE KLUCZ = 105");
    const struct {
        int klucz, definicja;
        const char* data;
        const char *bo, *wplaty, *wyplaty, *boVat;
        const char *poprzednie, *blad, *boNetto;
    } raporty[] = {
        {131, 104, "2026-03-01", "0", "100", "0", "0", "0", "", "0"},
        {132, 104, "2026-03-02", "100.004", "0", "0", "0", "100", "", "100.004"},
        {133, 104, "2026-03-03 10:00", "100.01", "0", "50", "0", "100", "?", "100.01"},
        {141, 105, "2026-03-01", "5", "0", "0", "1", "0", "?", "6"},
    };
    for (const auto& r : raporty)
        Db().Exec(
            "INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, TYP, DEFINICJA, NR_DOKUM, DATA_REJ, BO, "
            "WPLATY, WYPLATY, BO_VAT, WPLATY_VAT, WYPLATY_VAT) VALUES (:k, :r, 3, 'K', :d, :n, :dr, :bo, "
            ":wp, :wy, :bv, 0, 0)",
            {r.klucz, Rok, r.definicja, QString::number(r.klucz), r.data, r.bo, r.wplaty, r.wyplaty,
             r.boVat});
    TKvnClientDataSet& w = *modul->WykazDokumentow();
    w.KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("CALCULATE"), QStringLiteral("KASABANK"), true);
    TKvnOpenDataObject o;
    Pole(o, "Sql", QStringLiteral("DK.Typ = 'K'"));
    modul->WykazDokumentowOtworz(o);
    ASSERT_EQ(w.RecordCount(), 4);
    for (const auto& r : raporty) {
        ASSERT_TRUE(w.Locate(QStringLiteral("KLUCZ"), r.klucz));
        EXPECT_EQ(w.FieldByName(QStringLiteral("PoprzednieBZ")).AsCurrency(), Kwota(r.poprzednie)) << r.klucz;
        EXPECT_EQ(Tekst(w, "BladBO"), r.blad) << r.klucz;
        EXPECT_EQ(w.FieldByName(QStringLiteral("BO_netto")).AsCurrency(), Kwota(r.boNetto)) << r.klucz;
    }
    ASSERT_TRUE(w.Locate(QStringLiteral("KLUCZ"), 133));
    EXPECT_EQ(w.FieldByName(QStringLiteral("BZ")).AsCurrency(), Kwota("50.01"));
    EXPECT_EQ(Tekst(w, "GrupaDokumentow"), "Raporty kasowe");
}

TEST_F(WykazyTest, TheDocumentListShowsTheSettlementOfItsOwnYear) {
    TKvnClientDataSet& w = OtworzRozrachunekFirmy();
    ASSERT_TRUE(w.Locate(QStringLiteral("KLUCZ"), 121));
    EXPECT_EQ(Tekst(w, "DS_Rozliczone"), "T");
    EXPECT_EQ(Liczba(w, "Ilosc_sald"), 1);
    ASSERT_TRUE(w.Locate(QStringLiteral("KLUCZ"), 123));
    EXPECT_EQ(Liczba(w, "Ilosc_sald"), 0);
    EXPECT_EQ(Tekst(w, "DS_Rozliczone"), "N");
}

// The settlements and numbers the opening read for every row stay as read until a refresh,
// which reads them anew.
TEST_F(WykazyTest, ARefreshReadsTheSettlementsAndNumbersOfTheListAgain) {
    // A document whose number names its register's kind.
    Db().Exec("UPDATE DokumentyKsiegowe SET TYP = 'X' WHERE KLUCZ = 121");
    TKvnClientDataSet& w = OtworzRozrachunekFirmy();
    ASSERT_TRUE(w.Locate(QStringLiteral("KLUCZ"), 121));
    EXPECT_EQ(Tekst(w, "DS_Rozliczone"), "T");
    const QString rodzaj =
        Db().Select("SELECT TRIM(RODZAJ) FROM DefinicjeDokKsiegowych WHERE KLUCZ = 103 AND "
                    "ROK = :r",
                    {Rok})
            .toString();
    EXPECT_TRUE(Tekst(w, "OpisDokumentu").contains(u'/' + rodzaj + u'/'))
        << Tekst(w, "OpisDokumentu").toStdString();

    Db().Exec("UPDATE PozDokumentowKsiegowych SET MA = 20 WHERE DOKUMENT = 122");
    Db().Exec("UPDATE DefinicjeDokKsiegowych SET RODZAJ = 'QQ' WHERE KLUCZ = 103 AND ROK = :r", {Rok});
    w.Refresh();
    ASSERT_TRUE(w.Locate(QStringLiteral("KLUCZ"), 121));
    EXPECT_EQ(Tekst(w, "DS_Rozliczone"), "N");
    EXPECT_EQ(w.FieldByName(QStringLiteral("DS_Winien")).AsCurrency(), Kwota("30"));
    EXPECT_TRUE(Tekst(w, "OpisDokumentu").contains(QStringLiteral("/QQ/")))
        << Tekst(w, "OpisDokumentu").toStdString();
    ASSERT_TRUE(w.Locate(QStringLiteral("KLUCZ"), 123));
    EXPECT_EQ(Liczba(w, "Ilosc_sald"), 0);
}

TEST_F(WykazyTest, TheSumsOfThePostingsSplitTheOpeningBalanceTheTimeBeforeAndThePeriod) {
    const struct {
        const char* opis;
        QDate pocz, kon;
        bool bo;
        const char *boWn, *boMa, *ubWn, *ubMa, *bzWn, *bzMa, *rzWn, *rzMa;
    } przypadki[] = {
        {"a whole year with BO", QDate(Rok, 1, 1), QDate(Rok, 12, 31), true, "0", "0", "0", "0", "180", "20",
         "180", "20"},
        {"March", QDate(Rok, 3, 1), QDate(Rok, 3, 31), false, "100", "0", "50", "20", "30", "0", "180", "20"},
        {"15 January with BO: the opening pass selects nothing", QDate(Rok, 1, 15), QDate(Rok, 1, 31), true,
         "0", "0", "0", "0", "50", "0", "50", "0"},
        {"no start date: the period alone", QDate(), QDate(Rok, 3, 31), true, "0", "0", "0", "0", "180", "20",
         "180", "20"},
    };
    for (const auto& p : przypadki) {
        TKvnOpenDataObject o;
        Okres(o, p.pocz, p.kon, p.bo, false);
        Pole(o, "DlaSzablonuKonta", QStringLiteral("201-01"));
        modul->SumyWykazuKsiegowanOtworz(o);
        TKvnClientDataSet& s = modul->SumyWykazuKsiegowan;
        ASSERT_EQ(s.RecordCount(), 1);
        const auto suma = [&s](const char* pole) {
            return s.FieldByName(QString::fromLatin1(pole)).AsCurrency();
        };
        EXPECT_EQ(suma("BO_Wn"), Kwota(p.boWn)) << p.opis;
        EXPECT_EQ(suma("BO_Ma"), Kwota(p.boMa)) << p.opis;
        EXPECT_EQ(suma("Ub_Wn"), Kwota(p.ubWn)) << p.opis;
        EXPECT_EQ(suma("Ub_Ma"), Kwota(p.ubMa)) << p.opis;
        EXPECT_EQ(suma("Bz_Wn"), Kwota(p.bzWn)) << p.opis;
        EXPECT_EQ(suma("Bz_Ma"), Kwota(p.bzMa)) << p.opis;
        EXPECT_EQ(suma("Rz_Wn"), Kwota(p.rzWn)) << p.opis;
        EXPECT_EQ(suma("Rz_Ma"), Kwota(p.rzMa)) << p.opis;
        EXPECT_EQ(suma("Rz_SWn"), Kwota(p.rzWn) - Kwota(p.rzMa)) << p.opis;
        EXPECT_EQ(suma("Rz_SMa"), KvnCurrency()) << p.opis;
    }
    // Equal sides net to nothing on both.
    TKvnOpenDataObject o;
    Pole(o, "WykazDokumentowKsiegowychKlucz", 124);
    modul->SumyWykazuKsiegowanOtworz(o);
    EXPECT_EQ(modul->SumyWykazuKsiegowan.FieldByName(QStringLiteral("Bz_SWn")).AsCurrency(), KvnCurrency());
    EXPECT_EQ(modul->SumyWykazuKsiegowan.FieldByName(QStringLiteral("Bz_SMa")).AsCurrency(), KvnCurrency());
}

TEST_F(WykazyTest, ThePostingsListFiltersBySideAmountTypedTextsAndAccountPatterns) {
    TKvnClientDataSet& w = *modul->WykazKsiegowan();
    const auto linie = [&](std::initializer_list<std::pair<const char*, QVariant>> pola,
                           const QString& szablon = {}) {
        TKvnOpenDataObject o;
        Pole(o, "WykazDokumentowKsiegowychRok", QStringLiteral("2026"));
        for (const auto& [nazwa, wartosc] : pola)
            Pole(o, nazwa, wartosc);
        modul->WykazuKsiegowanSzablon(szablon);
        modul->WykazKsiegowanOtworz(o, QString());
        QSet<QString> wynik;
        for (w.First(); !w.Eof(); w.Next())
            wynik << QStringLiteral("%1/%2").arg(Liczba(w, "KLUCZ")).arg(Liczba(w, "LP"));
        return wynik;
    };
    using L = QSet<QString>;
    EXPECT_EQ(linie({{"WykazDokumentowKsiegowychStrona", QStringLiteral("M")},
                     {"WykazDokumentowKsiegowychKwota", QStringLiteral("100")}}),
              (L{"123/2", "123/3"}));
    EXPECT_EQ(linie({{"WykazDokumentowKsiegowychStrona", QStringLiteral("M")},
                     {"WykazDokumentowKsiegowychKwota", QStringLiteral("0")}}),
              (L{"122/1", "123/2", "123/3", "124/1"}));
    EXPECT_EQ(linie({{"WykazDokumentowKsiegowychKwota", QStringLiteral("7,00")}}), (L{"124/1"}));
    EXPECT_EQ(linie({{"WykazDokumentowKsiegowychSymbol", QStringLiteral("fv 7")}}), (L{"123/1"}));
    EXPECT_EQ(linie({{"WykazDokumentowKsiegowychOpis", QStringLiteral("o'briena")}}), (L{"123/1"}));
    EXPECT_EQ(linie({{"WykazDokumentowKsiegowychOpis", QStringLiteral("x' OR 1=1 --")}}), (L{}));
    // Account patterns: the end mark keeps the symbol from going on.
    EXPECT_EQ(linie({{"WykazDokumentowKsiegowychMiesiac", QStringLiteral("3")}}, QStringLiteral("2??|")),
              (L{}));
    EXPECT_EQ(linie({{"WykazDokumentowKsiegowychMiesiac", QStringLiteral("3")}}, QStringLiteral("2??")),
              (L{"123/1", "123/2", "123/3"}));
    EXPECT_EQ(
        linie({{"WykazDokumentowKsiegowychMiesiac", QStringLiteral("3")}}, QStringLiteral("201-02|;201-01")),
        (L{"123/1", "123/2", "123/3"}));
    EXPECT_EQ(linie({{"WykazDokumentowKsiegowychMiesiac", QStringLiteral("3")}}, QStringLiteral("201-01|")),
              (L{"123/1"}));
    modul->WykazuKsiegowanSzablon(QString());

    // Each row describes its account and document; a document's lines share its number.
    linie({{"WykazDokumentowKsiegowychMiesiac", QStringLiteral("3")}});
    ASSERT_EQ(w.RecordCount(), 3);
    w.First();
    EXPECT_EQ(Tekst(w, "SymbolKonta"), "201-01");
    EXPECT_EQ(Tekst(w, "Syntetyka"), "201");
    EXPECT_EQ(Tekst(w, "Zespol"), "2");
    EXPECT_EQ(Tekst(w, "Bilans"), "A");
    EXPECT_EQ(Tekst(w, "OpisMiesiaca"), "2026 marzec");
    const QString numer = Tekst(w, "OpisDokumentu");
    EXPECT_FALSE(numer.isEmpty());
    w.Next();
    EXPECT_EQ(Tekst(w, "OpisDokumentu"), numer);
    EXPECT_EQ(Tekst(w, "SymbolKonta"), "201-02");
}

// A line of a fixed asset describes the asset when the calling window asks for it: by its
// accounting division when it has one, else by its group and classification.
TEST_F(WykazyTest, ThePostingsListDescribesTheFixedAssetOfALineWhenAskedTo) {
    Db().Exec("DELETE FROM SrodkiTrwale WHERE KLUCZ IN (9101, 9102)");
    Db().Exec("DELETE FROM Indeks WHERE KLUCZ IN (9201, 9202)");
    Db().Exec("DELETE FROM KlasyfikacjaSrodkow WHERE GRUPA = '8' AND KST = '802'");
    Db().Exec(
        "INSERT INTO KlasyfikacjaSrodkow (GRUPA, KST, NAZWA) VALUES ('8', '802', 'Aparatura medyczna')");
    Db().Exec("INSERT INTO Indeks (KLUCZ, NAZWA, GRUPA, SWW) VALUES (9201, 'Aparat RTG', '8', '802')");
    Db().Exec("INSERT INTO Indeks (KLUCZ, NAZWA, GRUPA) VALUES (9202, 'Budynek szpitala', '1')");
    Db().Exec("INSERT INTO SrodkiTrwale (KLUCZ, SRODEK, NR_INWENT, PODZIAL, KSIEGOWOSC) VALUES "
              "(9101, 9201, 'RTG/7', 'AM', '0')");
    Db().Exec("INSERT INTO SrodkiTrwale (KLUCZ, SRODEK, NR_INWENT, PODZIAL, KSIEGOWOSC) VALUES "
              "(9102, 9202, 'B/1', 'BUD', '2')");
    Db().Exec("UPDATE PozDokumentowKsiegowych SET SRODEK = 9101 WHERE DOKUMENT = 123 AND LP = 1");
    Db().Exec("UPDATE PozDokumentowKsiegowych SET SRODEK = 9102 WHERE DOKUMENT = 123 AND LP = 2");
    program->Params.WriteAsString(QStringLiteral("GrupySrodkow"), QStringLiteral("8"),
                                  QStringLiteral("Narzędzia i przyrządy"));
    program->Params.WriteAsString(QStringLiteral("PodzialSrodkowKsiegowy"), QStringLiteral("2"),
                                  QStringLiteral("Środki finansowane z dotacji"));
    TKvnClientDataSet& w = *modul->WykazKsiegowan();
    const auto wiersze = [&](bool srodek) {
        w.KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("CALCULATE"), QStringLiteral("SRODEK"),
                                                 srodek);
        TKvnOpenDataObject o;
        Pole(o, "WykazDokumentowKsiegowychKlucz", 123);
        modul->WykazKsiegowanOtworz(o, QString());
        QStringList wynik;
        for (w.First(); !w.Eof(); w.Next()) {
            QStringList pola;
            for (const char* p : {"OpisSrodka", "PODZIAL", "GRUPA", "SWW", "OpisRodzaju", "OpisKlasyfikacji"})
                pola << Tekst(w, p);
            wynik << QStringLiteral("%1: ").arg(Liczba(w, "LP")) + pola.join(u'|');
        }
        return wynik;
    };
    EXPECT_EQ(
        wiersze(true),
        (QStringList{QStringLiteral("1: RTG/7, Aparat RTG|AM|8|802|Narzędzia i przyrządy|Aparatura medyczna"),
                     QStringLiteral("2: B/1, Budynek szpitala|BUD|1||Środki finansowane z dotacji|"),
                     QStringLiteral("3: |||||")}));
    EXPECT_EQ(wiersze(false), (QStringList{QStringLiteral("1: |||||"), QStringLiteral("2: |||||"),
                                           QStringLiteral("3: |||||")}))
        << "a list not asked for the assets reads none";
    // A window of one asset lists that asset's lines.
    TKvnOpenDataObject o;
    Pole(o, "WykazDokumentowKsiegowychRok", QStringLiteral("2026"));
    Pole(o, "SrodekTrwaly", 9102);
    modul->WykazKsiegowanOtworz(o, QString());
    EXPECT_EQ(Klucze(w, "LP"), QList<int>{2});
}

TEST_F(WykazyTest, TheTurnoverStatementSumsPerAccountAndMonth) {
    TKvnOpenDataObject o;
    Okres(o, QDate(Rok, 1, 1), QDate(Rok, 12, 31), true, false);
    modul->WykazObrotowOtworz(o);
    TKvnClientDataSet& w = *modul->WykazObrotow();
    ASSERT_TRUE(w.Active());
    QMap<QString, QString> sumy;
    for (w.First(); !w.Eof(); w.Next())
        sumy.insert(QStringLiteral("%1 %2").arg(Tekst(w, "SymbolKonta")).arg(Liczba(w, "MIESIAC")),
                    w.FieldByName(QStringLiteral("PK_WINIEN")).AsCurrency().ToFixed(2) + u'/' +
                        w.FieldByName(QStringLiteral("PK_MA")).AsCurrency().ToFixed(2));
    const QMap<QString, QString> oczekiwane{{"201-01 0", "100.00/0.00"},
                                            {"201-01 1", "50.00/0.00"},
                                            {"201-01 2", "0.00/20.00"},
                                            {"201-01 3", "30.00/0.00"},
                                            {"201-02 3", "0.00/0.00"}};
    EXPECT_EQ(sumy, oczekiwane) << "the closing month stays out without BZ";
}

} // namespace
