#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/tests/KsiegiTestBed.h"
#include "assets/dmSrodki.h"
#include "assets/tests/SrodkiTestBed.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/KvnStatementCount.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "testsupport/ErrorText.h"

#include <gtest/gtest.h>

#include <QVariant>
#include <initializer_list>
#include <map>
#include <memory>
#include <utility>

namespace {

using namespace srodki_test;

class SrodkiTest : public SrodkiTestBed {};

TEST_F(SrodkiTest, TheModuleStartsInTheAssetAreasPeriod) {
    EXPECT_EQ(dm->RokSrodkow(), 2026);
    EXPECT_EQ(dm->MiesiacSrodkow(), 5);
    EXPECT_EQ(dm->RokSrodkowOryg(), 2026);
    EXPECT_TRUE(dm->DekretacjaNaSrodki());
    TdmSrodki drugi;
    dm->SetModulZestawu(&drugi);
    dm->SetMiesiacSrodkow(7);
    EXPECT_EQ(drugi.MiesiacSrodkow(), 7);
}

TEST_F(SrodkiTest, EquipmentKindClearsGroupCodeAndEveryPlanFlag) {
    dm->SrodkiAppend(false, nullptr, 0);
    Ustaw(*dm->Indeks(), "GRUPA", "4");
    Ustaw(*dm->Indeks(), "SWW", "491");
    Ustaw(S(), "KSIEGOWOSC", "2");
    for (const char* pole : {"CENNOSC", "BILANSOWY", "AMORTYZACJA", "CENNOSC1", "BILANSOWY1", "AMORTYZACJA1"})
        EXPECT_EQ(S().FieldByName(QString::fromLatin1(pole)).AsString(), u"N") << pole;
    EXPECT_EQ(dm->Indeks()->FieldByName(QStringLiteral("GRUPA")).AsString(), u" ");
    EXPECT_TRUE(dm->Indeks()->FieldByName(QStringLiteral("SWW")).IsNull());
    EXPECT_EQ(S().FieldByName(QStringLiteral("STAN")).AsString(), u"C");
    EXPECT_EQ(dm->Indeks()->FieldByName(QStringLiteral("JM")).AsString(), u"Min");
}

TEST_F(SrodkiTest, AssetTestsRefuseWithTheFirstFailingMessage) {
    const struct {
        const char* rodzaj;
        double stawka;
        int miesiace;
        const char* sezon;
        int pocz;
        int zestaw;
        const char* blad;
    } przypadki[] = {
        {"0", 10, 0, "C", 0, 0, ""},
        {"0", 0, 0, "C", 0, 0, "Brak/błędna stawka/przyśpieszenie amortyzacji podatkowej"},
        {"0", 0, 0, "C", 0, 1, ""}, // a set member carries no plan of its own
        {"3", 10, 5, "C", 0, 0, "Błędny opis amortyzacji podatkowej - stawki lub liczby miesięcy"},
        {"3", 0, 0, "C", 0, 0, "Błędny opis amortyzacji podatkowej - stawki lub liczby miesięcy"},
        {"3", 0, 10, "C", 0, 0, ""},
        {"0", 10, 1, "S", 12, 0, ""},
        {"0", 10, 2, "S", 12, 0, "Brak/błędne określenie sezonu amortyzacji - podatkowe"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::string(p.rodzaj) + " " + p.blad);
        dm->SrodkiWyczysc();
        dm->SrodkiAppend(false, nullptr, 0);
        Ustaw(S(), "KSIEGOWOSC", p.rodzaj);
        Ustaw(*dm->Indeks(), "NAZWA", "Aparat");
        Ustaw(*dm->Indeks(), "GRUPA", "4");
        Ustaw(S(), "NR_INWENT", "T/1");
        Ustaw(S(), "AMORTYZACJA", "L");
        Ustaw(S(), "STAWKA", p.stawka);
        Ustaw(S(), "DLUGOSC_SEZONU", p.miesiace);
        Ustaw(S(), "SEZONOWY", p.sezon);
        Ustaw(S(), "POCZ_SEZONU", p.pocz);
        Ustaw(S(), "ZESTAW", p.zestaw);
        Ustaw(S(), "AMORTYZACJA1", "N");
        QString blad;
        try {
            dm->SrodkiTestuj();
        } catch (const EKvnError& e) {
            blad = e.Message();
        }
        EXPECT_EQ(blad, QString::fromUtf8(p.blad));
        dm->SrodkiAnuluj();
    }
}

TEST_F(SrodkiTest, DuplicateInventoryNumberOfEquipmentIsPerUnitAndLocation) {
    Srodek(501, {{"KSIEGOWOSC", "2"}, {"NR_INWENT", "W/1"}, {"POLOZENIE", "Sala 3"}});
    dm->SrodkiAppend(true, nullptr, 0);
    Ustaw(*dm->Indeks(), "NAZWA", "Krzesło");
    Ustaw(S(), "NR_INWENT", "W/1");
    Ustaw(S(), "ZAKLAD", Oddzial);
    Ustaw(S(), "POLOZENIE", "Sala 4");
    EXPECT_NO_THROW(dm->SrodkiTestuj());
    Ustaw(S(), "POLOZENIE", "Sala 3");
    EXPECT_EQ(Blad([&] { dm->SrodkiTestuj(); }),
              QStringLiteral("Istnieje już środek o podanym numerze inwentarzowym/położeniu"));
}

TEST_F(SrodkiTest, DeletingTheLastAssetOfAnEntryDeletesTheEntry) {
    Srodek(601);
    Db().Exec("INSERT INTO SrodkiTrwale (KLUCZ, SRODEK, NR_INWENT) VALUES (602, 601, 'NR/602')");
    Db().Exec("INSERT INTO KontaSrodkow (SRODEKTRWALY, ROK, LP, PROCENT) VALUES (602, 2026, 1, 100)");
    dm->SrodkiOtworz(602);
    dm->SrodkiUsun();
    EXPECT_EQ(Db().Select("SELECT COUNT(*) FROM Indeks WHERE KLUCZ = 601").toInt(), 1);
    EXPECT_EQ(Db().Select("SELECT COUNT(*) FROM KontaSrodkow WHERE SRODEKTRWALY = 602").toInt(), 0);
    dm->SrodkiOtworz(601);
    dm->SrodkiUsun();
    EXPECT_EQ(Db().Select("SELECT COUNT(*) FROM Indeks WHERE KLUCZ = 601").toInt(), 0);
}

TEST_F(SrodkiTest, AnAssetWithDocumentLinesIsNotDeleted) {
    Srodek(611);
    Linia(7001, 2026, 1, "P", 611, {{"WPRZYCHOD", 1200}, {"ILOSC", 1}});
    dm->SrodkiOtworz(611);
    EXPECT_EQ(Blad([&] { dm->SrodkiUsun(); }), QStringLiteral("Istnieją dokumenty dla środka"));
}

TEST_F(SrodkiTest, RestPercentIsAHundredForAnAssetWithoutValue) {
    Srodek(621, {{"WART_BIEZACA", 0}, {"DANE", "[Wartosc]\r\nKUP=300\r\n"}});
    dm->SetLiczenieSum(true);
    dm->SrodkiOtworz(621);
    EXPECT_DOUBLE_EQ(F(S(), "Proc_reszta"), 100);
    Srodek(622, {{"DANE", "[Wartosc]\r\nKUP=400\r\n"}});
    dm->SrodkiOtworz(622);
    EXPECT_DOUBLE_EQ(F(S(), "Proc_kup"), 33.33333);
    EXPECT_DOUBLE_EQ(F(S(), "Proc_kup_reszta"), 66.66667);
}

TEST_F(SrodkiTest, MonthlyDepreciationInExactCents) {
    const struct {
        const char* opis;
        Pola pola;
        int definicja;
        int miesiac;
        double wynik;
    } przypadki[] = {
        {"bought on the 15th: not that month", {{"DATA_ZAK", "2026-05-15"}}, DefAmortyzacja, 5, 0},
        {"bought on the 15th: the next month", {{"DATA_ZAK", "2026-05-15"}}, DefAmortyzacja, 6, 12},
        {"with Liczenie the same month", {{"DATA_ZAK", "2026-05-15"}}, DefAmortyzacjaOdRazu, 5, 12},
        {"seasonal, in the season",
         {{"SEZONOWY", "S"}, {"POCZ_SEZONU", 4}, {"DLUGOSC_SEZONU", 6}},
         DefAmortyzacja,
         9,
         24},
        {"seasonal, after the season",
         {{"SEZONOWY", "S"}, {"POCZ_SEZONU", 4}, {"DLUGOSC_SEZONU", 6}},
         DefAmortyzacja,
         10,
         0},
        {"kind 3 over ten months",
         {{"KSIEGOWOSC", "3"},
          {"BILANSOWY", "N"},
          {"STAWKA", 0},
          {"DLUGOSC_SEZONU", 10},
          {"WART_BIEZACA", 1000}},
         DefAmortyzacja,
         6,
         100},
        {"kind 3, the last part capped",
         {{"KSIEGOWOSC", "3"},
          {"BILANSOWY", "N"},
          {"STAWKA", 0},
          {"DLUGOSC_SEZONU", 10},
          {"WART_BIEZACA", 1000},
          {"AMORT_BIEZACA", 950}},
         DefAmortyzacja,
         6,
         50},
        {"rate 100: the whole rest", {{"STAWKA", 100}, {"AMORT_BIEZACA", 200.55}}, DefAmortyzacja, 6, 999.45},
        {"degressive: the multiplied rate on the year's value",
         {{"AMORTYZACJA", "D"}, {"PRZYSPIESZENIE", 2}, {"WART_BO", 0}, {"WART_POCZ_ROKU", 1200}},
         DefAmortyzacja,
         6,
         24},
        {"degressive: linear when it wins",
         {{"AMORTYZACJA", "D"}, {"PRZYSPIESZENIE", 2}, {"WART_BO", 1000}, {"WART_POCZ_ROKU", 200}},
         DefAmortyzacja,
         6,
         12},
        {"liquidated", {{"STAN", "L"}}, DefAmortyzacja, 6, 0},
    };
    int klucz = 700;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        modul->SetDefinicjaDokKsiegowego(p.definicja);
        Srodek(++klucz, p.pola);
        EXPECT_DOUBLE_EQ(dm->AmortyzacjaSrodka(klucz, 2026, p.miesiac, 0, QString()), p.wynik);
    }
}

TEST_F(SrodkiTest, AnAssetDepreciatedBeforeThisMonthsIncreaseGetsNothing) {
    modul->SetDefinicjaDokKsiegowego(DefAmortyzacja);
    Srodek(751, {{"WART_BIEZACA", 1200}, {"AMORT_BIEZACA", 1000}});
    Linia(7101, 2026, 5, "K", 751, {{"WPRZYCHOD", 200}});
    EXPECT_DOUBLE_EQ(dm->AmortyzacjaSrodka(751, 2026, 5, 0, QString()), 0);
}

TEST_F(SrodkiTest, ADepreciationLineSplitsItsAmountAndTheRoundingGoesToTheFirstPart) {
    const struct {
        const char* dane;
        double kup, nkup, nkup8;
    } przypadki[] = {
        {"[Wartosc]\r\nKUP=4000\r\nNKUP=4000\r\nNKUP8=4000\r\n", 33.34, 33.33, 33.33},
        {"[Wartosc]\r\nNKUP=4000\r\nNKUP8=4000\r\n", 0, 66.67, 33.33},
        {"[Wartosc]\r\nNKUP8=4000\r\n", 0, 0, 100},
        {"", 0, 0, 0},
    };
    int klucz = 760;
    for (const auto& p : przypadki) {
        Srodek(++klucz, {{"STAWKA", 10}, {"WART_BIEZACA", 12000}, {"DANE", p.dane}});
        // One depreciation document per unit and month: each case in a unit of its own.
        Db().Exec("UPDATE OR INSERT INTO Zaklady (KLUCZ, NAZWA) VALUES (:k, 'Pracownia') MATCHING (KLUCZ)",
                  {klucz});
        NowaLinia("A", DefAmortyzacja, klucz, klucz);
        dm->AmortyzacjaPozycji();
        EXPECT_DOUBLE_EQ(F(L(), "APRZYCHOD"), 100);
        EXPECT_DOUBLE_EQ(F(L(), "AKUP"), p.kup);
        EXPECT_DOUBLE_EQ(F(L(), "ANKUP"), p.nkup);
        EXPECT_DOUBLE_EQ(F(L(), "ANKUP8"), p.nkup8);
        dm->PozycjeDokSrodkowAnuluj();
        dm->DokumentySrodkowWyczysc();
    }
}

TEST_F(SrodkiTest, SumsOfATwoYearHistory) {
    // Accepted in January 2025 (before the year: the 1 January rule), depreciated 10 a month,
    // corrected up by 100 in March 2026 and depreciated once after the working month.
    Srodek(801, {{"WART_BIEZACA", 1300}, {"AMORT_BIEZACA", 150}, {"DATA_ZAK", "2025-01-10"}, {"ILOSC", 1}});
    Linia(8001, 2025, 1, "P", 801, {{"WPRZYCHOD", 1200}, {"ILOSC", 1}});
    Linia(8002, 2025, 12, "A", 801, {{"APRZYCHOD", 110}});
    Linia(8003, 2026, 1, "P", 801, {{"WPRZYCHOD", 0}, {"ILOSC", 0}});
    Linia(8004, 2026, 3, "K", 801, {{"WPRZYCHOD", 100}});
    Linia(8005, 2026, 4, "A", 801, {{"APRZYCHOD", 20}});
    Linia(8006, 2026, 5, "A", 801, {{"APRZYCHOD", 10}});
    Linia(8007, 2026, 7, "A", 801, {{"APRZYCHOD", 10}});
    dm->SrodkiOtworz(801);
    TTabelaSrodka tabela;
    const TSumySrodka s = dm->SumySrodka(S(), &tabela);
    EXPECT_DOUBLE_EQ(s[QStringLiteral("Wart_ogolem")], 1300);
    EXPECT_DOUBLE_EQ(s[QStringLiteral("Amort_ogolem")], 140);
    EXPECT_DOUBLE_EQ(s[QStringLiteral("Wart_ogolem_BO")], 1200);
    EXPECT_DOUBLE_EQ(s[QStringLiteral("Amort_ogolem_BO")], 110);
    EXPECT_DOUBLE_EQ(s[QStringLiteral("Amort_roku")], 30);
    EXPECT_DOUBLE_EQ(s[QStringLiteral("WPrzychod")], 100);
    EXPECT_DOUBLE_EQ(s[QStringLiteral("WRozchod")], 0);
    EXPECT_DOUBLE_EQ(s[QStringLiteral("APrzychod")], 30);
    EXPECT_DOUBLE_EQ(s[QStringLiteral("ARozchod")], 0);
    EXPECT_DOUBLE_EQ(s[QStringLiteral("mc_ost_naliczenia")], 7);
    EXPECT_DOUBLE_EQ(s[QStringLiteral("IStan")], 1);
    EXPECT_DOUBLE_EQ(s[QStringLiteral("wart_bm")], 0);
    EXPECT_DOUBLE_EQ(s[QStringLiteral("amort_bm")], 10);
    EXPECT_DOUBLE_EQ(s[QStringLiteral("Wart_korekty")], 100);
    EXPECT_DOUBLE_EQ(tabela.Pole(QStringLiteral("U4")), 20);
    EXPECT_DOUBLE_EQ(tabela.Pole(QStringLiteral("U7")), 0);
    EXPECT_EQ(s.DataDostawy.date(), QDate(2025, 1, 10));
    // The record's document counts, read with its sums or on their own.
    for (const bool zSumami : {true, false}) {
        SCOPED_TRACE(zSumami);
        dm->SetLiczenieSum(zSumami);
        dm->SrodkiOtworz(801);
        EXPECT_EQ(S().FieldByName(QStringLiteral("IloscDokumentow")).AsInteger(), 7);
        EXPECT_EQ(S().FieldByName(QStringLiteral("OstatniDokument")).AsInteger(), 8007);
        EXPECT_TRUE(S().FieldByName(QStringLiteral("SaDokumentyAmoWRoku")).AsBoolean());
        EXPECT_TRUE(S().FieldByName(QStringLiteral("SaDokumenty")).AsBoolean());
    }
}

TEST_F(SrodkiTest, MovementsOfACorrectionAndATransfer) {
    const struct {
        const char* typ;
        double wkorekta;
        int przeniesiony;
        int sr;
        double wprzych, wrozch, wkor;
        int irozch, iprzych;
    } przypadki[] = {
        {"K", -50, 0, 1, 0, 50, -50, 0, 0}, {"K", 50, 0, 1, 50, 0, 50, 0, 0}, {"-", 0, 2, 1, 0, 30, 0, 1, 0},
        {"-", 0, 2, 2, 30, 0, 0, 0, 1},     {"-", 0, 2, 3, 0, 0, 0, 0, 0},
    };
    dm->PozycjeDokSrodkowOtwarcie(0);
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::string(p.typ) + " " + std::to_string(p.sr));
        L().Append();
        Ustaw(L(), "TYP_NALICZENIA", p.typ);
        Ustaw(L(), "SRODEKWEWIDENCJI", 1);
        Ustaw(L(), "SRODEKPRZENIESIONY", p.przeniesiony);
        Ustaw(L(), "ILOSC", 1);
        Ustaw(L(), "WKOREKTA", p.wkorekta);
        Ustaw(L(), "WPRZYCHOD", p.typ == std::string("-") ? 30 : 0);
        Ustaw(L(), "WROZCHOD", p.typ == std::string("-") ? 30 : 0);
        const TWartosciPozycji w = dm->WartosciPozycji(L(), p.sr, QString());
        EXPECT_DOUBLE_EQ(w.wprzych, p.wprzych);
        EXPECT_DOUBLE_EQ(w.wrozch, p.wrozch);
        EXPECT_DOUBLE_EQ(w.wkor, p.wkor);
        EXPECT_EQ(w.irozch, p.irozch);
        EXPECT_EQ(w.iprzych, p.iprzych);
        L().Cancel();
    }
}

TEST_F(SrodkiTest, DocumentNumbersGoOnFromTheHighestPlainNumberAndCorrectionsApart) {
    Linia(9001, 2026, 5, "P", 0, {});
    Linia(9002, 2026, 5, "P", 0, {});
    Db().Exec("UPDATE DokumentySrodkow SET NR_DOKUM = :n WHERE KLUCZ = 9001",
              {QStringLiteral("9").rightJustified(15)});
    Db().Exec("UPDATE DokumentySrodkow SET NR_DOKUM = :n WHERE KLUCZ = 9002",
              {QStringLiteral("10").rightJustified(15)});
    Linia(9003, 2026, 5, "P", 0, {});
    Db().Exec("UPDATE DokumentySrodkow SET NR_DOKUM = :n WHERE KLUCZ = 9003",
              {QStringLiteral("10a").rightJustified(15)});
    dm->Typ_naliczenia = QStringLiteral("P");
    dm->Typ_dokum = QStringLiteral("XXX");
    dm->DokumentySrodkowAppend(Oddzial, false);
    EXPECT_EQ(H().FieldByName(QStringLiteral("NR_DOKUM")).AsString().trimmed(), u"11");
    dm->DokumentySrodkowZapisz();
    EXPECT_EQ(Db().Select("SELECT NR_DOKUM FROM DokumentySrodkow WHERE KLUCZ = :k",
                          {H().FieldByName(QStringLiteral("KLUCZ")).AsInteger()})
                  .toString(),
              QStringLiteral("11").rightJustified(15));
    dm->DokumentySrodkowAppend(Oddzial, true);
    EXPECT_EQ(H().FieldByName(QStringLiteral("NR_DOKUM")).AsString().trimmed(), u"1");
    dm->DokumentySrodkowZapisz();
    // A number of the person's own that is no plain number stays as typed.
    dm->DokumentySrodkowAppend(Oddzial, false);
    Ustaw(H(), "NR_DOKUM", "12/B");
    dm->DokumentySrodkowZapisz();
    EXPECT_EQ(H().FieldByName(QStringLiteral("NR_DOKUM")).AsString().trimmed(), u"12/B");
}

TEST_F(SrodkiTest, ADocumentDateFollowsThePeriodAndMonthThirteenNeverPasses) {
    dm->Typ_naliczenia = QStringLiteral("P");
    const struct {
        int miesiac;
        QDate data;
    } przypadki[] = {{5, QDate(2026, 5, 20)}, {3, QDate(2026, 3, 31)}, {8, QDate(2026, 8, 1)}};
    for (const auto& p : przypadki) {
        dm->SetMiesiacSrodkow(p.miesiac);
        dm->DokumentySrodkowAppend(Oddzial, false);
        EXPECT_EQ(H().FieldByName(QStringLiteral("DATA_WYST")).AsDateTime().date(), p.data);
        EXPECT_NO_THROW(dm->DokumentySrodkowTestuj());
        dm->DokumentySrodkowAnuluj();
    }
    dm->SetMiesiacSrodkow(13);
    dm->DokumentySrodkowAppend(Oddzial, false);
    EXPECT_EQ(Blad([&] { dm->DokumentySrodkowTestuj(); }),
              QStringLiteral("Niezgodność daty z okresem ewidencyjnym"));
}

TEST_F(SrodkiTest, AnEditedLinePassesOnlyItsChange) {
    Srodek(1001, {{"WART_BIEZACA", 0}});
    NowaLinia("P", DefPrzyjecie, 1001);
    Ustaw(L(), "WPRZYCHOD", 100);
    Zapisz();
    EXPECT_DOUBLE_EQ(Kolumna("SELECT WART_BIEZACA FROM SrodkiTrwale WHERE KLUCZ = :k", 1001), 100);
    L().Edit();
    Ustaw(L(), "WPRZYCHOD", 120);
    EXPECT_DOUBLE_EQ(dm->ZmianaWPrzychodu(), 20);
    Zapisz();
    EXPECT_DOUBLE_EQ(Kolumna("SELECT WART_BIEZACA FROM SrodkiTrwale WHERE KLUCZ = :k", 1001), 120);
    EXPECT_DOUBLE_EQ(Kolumna("SELECT WART_POCZ FROM SrodkiTrwale WHERE KLUCZ = :k", 1001), 120);
    EXPECT_DOUBLE_EQ(Kolumna("SELECT ILOSC FROM SrodkiTrwale WHERE KLUCZ = :k", 1001), 2);
    EXPECT_DOUBLE_EQ(F(H(), "WPRZYCHOD"), 120);
}

TEST_F(SrodkiTest, GrossAmountGivesNetAndVat) {
    Srodek(1101, {{"KSIEGOWOSC", "2"}, {"WART_BIEZACA", 0}});
    NowaLinia("P", DefPrzyjecie, 1101);
    Ustaw(L(), "TYPVAT", "A");
    Ustaw(L(), "BRUTTO", 123);
    EXPECT_DOUBLE_EQ(F(L(), "WPRZYCHOD"), 100);
    EXPECT_DOUBLE_EQ(F(L(), "VAT"), 23);
    EXPECT_DOUBLE_EQ(F(L(), "APRZYCHOD"), 100);
}

TEST_F(SrodkiTest, LeavingAmountsFollowTheQuantity) {
    Srodek(1201, {{"WART_BIEZACA", 1000}, {"AMORT_BIEZACA", 400}, {"ILOSC", 4}});
    NowaLinia("U", DefLikwidacja, 1201);
    Ustaw(L(), "ILOSC", 1);
    EXPECT_DOUBLE_EQ(F(L(), "WROZCHOD"), 250);
    EXPECT_DOUBLE_EQ(F(L(), "AROZCHOD"), 100);
}

TEST_F(SrodkiTest, EquipmentLeavesWithItsWholeValueOrNotAtAll) {
    const struct {
        int ilosc;
        double wartosc;
        const char* blad;
    } przypadki[] = {{2, 400, "Podana wartość jest za mała"},
                     {3, 500, "Podana ilość przekracza aktualny stan"},
                     {1, 600, "Podana wartość przekracza wartość całkowitą"},
                     {1, 250, ""}};
    Srodek(1301, {{"KSIEGOWOSC", "2"}, {"WART_BIEZACA", 500}, {"ILOSC", 2}});
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.blad);
        NowaLinia("U", DefLikwidacja, 1301);
        Ustaw(L(), "ILOSC", p.ilosc);
        Ustaw(L(), "WROZCHOD", p.wartosc);
        EXPECT_EQ(Blad([&] { dm->PozycjeDokSrodkowTestujIPrzelicz(H()); }), QString::fromUtf8(p.blad));
        dm->PozycjeDokSrodkowAnuluj();
        dm->SrodkiAnuluj();
        dm->DokumentySrodkowWyczysc();
    }
}

TEST_F(SrodkiTest, ASecondDepreciationDocumentOfAUnitAndMonthIsRefused) {
    Srodek(1401);
    NowaLinia("A", DefAmortyzacja, 1401);
    dm->AmortyzacjaPozycji();
    Zapisz();
    dm->DokumentySrodkowWyczysc();
    dm->DokumentySrodkowAppend(Oddzial, false);
    EXPECT_EQ(Blad([&] { dm->DokumentySrodkowZapisz(); }),
              QStringLiteral("Istnieje już dokument amortyzacyjny dla jednostki w danym miesiącu"));
    dm->DokumentySrodkowAnuluj();
    dm->DokumentySrodkowWyczysc();
    NowaLinia("A", DefAmortyzacja, 1401, Magazyn);
    EXPECT_EQ(Blad([&] { dm->PozycjeDokSrodkowTestujIPrzelicz(H()); }),
              QStringLiteral("Istnieje już dokument amortyzacyjny dla środka w danym miesiącu"));
}

TEST_F(SrodkiTest, RemovingALiquidationLineRestoresTheAsset) {
    Srodek(1501, {{"WART_BIEZACA", 800}, {"ILOSC", 1}});
    NowaLinia("U", DefLikwidacja, 1501);
    Ustaw(L(), "ILOSC", 1);
    Zapisz();
    EXPECT_EQ(Db().Select("SELECT STAN FROM SrodkiTrwale WHERE KLUCZ = 1501").toString(), u"L");
    dm->PozycjeDokSrodkowPrzeliczUsuniecie(H(), false, true);
    dm->PozycjeDokSrodkowUsun();
    dm->DokumentySrodkowZapisz();
    EXPECT_EQ(Db().Select("SELECT STAN FROM SrodkiTrwale WHERE KLUCZ = 1501").toString(), u"C");
    EXPECT_DOUBLE_EQ(Kolumna("SELECT WART_BIEZACA FROM SrodkiTrwale WHERE KLUCZ = :k", 1501), 800);
    EXPECT_DOUBLE_EQ(F(H(), "WROZCHOD"), 0);
    EXPECT_EQ(Db().Select("SELECT COUNT(*) FROM PozycjeDokSrodkow WHERE SRODEKWEWIDENCJI = 1501").toInt(), 0);
}

TEST_F(SrodkiTest, TransfersOfEquipmentMoveOrSplitTheRecord) {
    Srodek(1601, {{"KSIEGOWOSC", "2"}, {"WART_BIEZACA", 300}, {"ILOSC", 3}, {"POLOZENIE", "Sala 1"}});
    NowaLinia("-", DefPrzeniesienie, 1601, Magazyn);
    H().Edit();
    Ustaw(H(), "ZAKLAD_POCH", Oddzial);
    Ustaw(L(), "ILOSC", 1);
    Ustaw(L(), "POLOZENIE", "Regał");
    Zapisz();
    const int cel = L().FieldByName(QStringLiteral("SRODEKPRZENIESIONY")).AsInteger();
    ASSERT_GT(cel, 0);
    EXPECT_EQ(Db().Select("SELECT ZAKLAD FROM SrodkiTrwale WHERE KLUCZ = :k", {cel}).toInt(), Magazyn);
    EXPECT_DOUBLE_EQ(Kolumna("SELECT WART_BIEZACA FROM SrodkiTrwale WHERE KLUCZ = :k", cel), 100);
    EXPECT_DOUBLE_EQ(Kolumna("SELECT ILOSC FROM SrodkiTrwale WHERE KLUCZ = :k", 1601), 2);
    // Removing the line empties the second record, which nothing else uses: it goes.
    dm->PozycjeDokSrodkowPrzeliczUsuniecie(H(), false, true);
    EXPECT_TRUE(dm->SrodekPrzeniesionyDoUsuniecia());
    dm->PozycjeDokSrodkowUsun();
    EXPECT_EQ(Db().Select("SELECT COUNT(*) FROM SrodkiTrwale WHERE KLUCZ = :k", {cel}).toInt(), 0);
    EXPECT_DOUBLE_EQ(Kolumna("SELECT ILOSC FROM SrodkiTrwale WHERE KLUCZ = :k", 1601), 3);
    EXPECT_DOUBLE_EQ(Kolumna("SELECT WART_BIEZACA FROM SrodkiTrwale WHERE KLUCZ = :k", 1601), 300);
    dm->DokumentySrodkowWyczysc();
    // The whole quantity to a unit without a record moves the record itself.
    NowaLinia("-", DefPrzeniesienie, 1601, Magazyn);
    H().Edit();
    Ustaw(H(), "ZAKLAD_POCH", Oddzial);
    Ustaw(L(), "ILOSC", 3);
    Ustaw(L(), "WROZCHOD", 300);
    Zapisz();
    EXPECT_EQ(Db().Select("SELECT ZAKLAD FROM SrodkiTrwale WHERE KLUCZ = 1601").toInt(), Magazyn);
    EXPECT_EQ(Db().Select("SELECT COUNT(*) FROM SrodkiTrwale WHERE SRODEK = 1601").toInt(), 1);
}

TEST_F(SrodkiTest, ASimulationIntoTheNextYearRollsTheProcessedYearIntoTheOpening) {
    modul->SetDefinicjaDokKsiegowego(DefAmortyzacja);
    Srodek(1701, {{"AMORT_BIEZACA", 60}, {"AMORT_BIEZACA1", 60}});
    for (int m = 1; m <= 5; ++m)
        Linia(17000 + m, 2026, m, "A", 1701, {{"APRZYCHOD", 12}, {"APRZYCHOD1", 12}});
    dm->SetRokSrodkow(2027);
    dm->SetMiesiacSrodkow(2);
    dm->SrodkiOtworz(1701);
    dm->TabelaDlaSrodkaOtwarcie();
    const TSumySrodka sumy = dm->SumySrodka(S(), &dm->Tabela());
    dm->TabelaDlaSrodkaBiezace(sumy);
    double symulowane = 0, symulowane1 = 0;
    dm->TabelaDlaSrodkaSymulacja(1701, symulowane, symulowane1,
                                 int(sumy[QStringLiteral("mc_ost_naliczenia")]),
                                 int(sumy[QStringLiteral("mc_ost_naliczenia1")]));
    EXPECT_DOUBLE_EQ(symulowane, 24);
    dm->TabelaDlaSrodkaZapis(symulowane, symulowane1);
    const TTabelaSrodka& t = dm->Tabela();
    for (const char* s : {"", "1"}) {
        const QString p = QString::fromLatin1(s);
        SCOPED_TRACE(s);
        EXPECT_DOUBLE_EQ(t.Pole(QStringLiteral("Amort_ogolem_BO") + p), 144);
        EXPECT_DOUBLE_EQ(t.Pole(p.isEmpty() ? QStringLiteral("U1") : QStringLiteral("U1_1")), 12);
        EXPECT_DOUBLE_EQ(t.Pole(p.isEmpty() ? QStringLiteral("U2") : QStringLiteral("U1_2")), 12);
        EXPECT_DOUBLE_EQ(t.Pole(p.isEmpty() ? QStringLiteral("U3") : QStringLiteral("U1_3")), 0);
        EXPECT_DOUBLE_EQ(t.Pole(QStringLiteral("ARok") + p), 24);
        EXPECT_DOUBLE_EQ(t.Pole(QStringLiteral("ABZ") + p), 168);
        EXPECT_DOUBLE_EQ(t.Pole(QStringLiteral("WBZ") + p), 1200);
    }
}

TEST_F(SrodkiTest, AnAcceptanceOfAVatDefinitionMovesTheAccountingHeaderAndRegister) {
    modul->SetDefinicjaDokKsiegowego(DefPrzyjecieVat);
    modul->SetKluczDokumentu(0);
    modul->DokumentyZapisz();
    TKvnClientDataSet& k = *modul->DokumentyKsiegowe();
    Srodek(1801, {{"WART_BIEZACA", 0}});
    NowaLinia("P", DefPrzyjecieVat, 1801);
    EXPECT_EQ(L().FieldByName(QStringLiteral("TYPVAT")).AsString(), u"A");
    EXPECT_EQ(H().FieldByName(QStringLiteral("DLAURZEDU")).AsString(), u"ZP");
    Ustaw(L(), "WPRZYCHOD", 100);
    EXPECT_DOUBLE_EQ(F(L(), "BRUTTO"), 123);
    Zapisz();
    modul->DokumentyZapisz();
    EXPECT_DOUBLE_EQ(F(k, "NETTO"), 100);
    EXPECT_DOUBLE_EQ(F(k, "VAT"), 23);
    EXPECT_DOUBLE_EQ(F(k, "RAZEM"), 123);
    L().Edit();
    Ustaw(L(), "WPRZYCHOD", 200);
    Zapisz();
    modul->DokumentyZapisz();
    EXPECT_DOUBLE_EQ(F(k, "NETTO"), 200);
    EXPECT_DOUBLE_EQ(F(k, "VAT"), 46);
    TKvnParamList dane(k.FieldByName(QStringLiteral("DANE")).AsString());
    EXPECT_DOUBLE_EQ(dane.ReadAsFloat(QStringLiteral("Netto"), QStringLiteral("A"), 0), 200);
    dm->PozycjeDokSrodkowPrzeliczUsuniecie(H(), false, false);
    dm->PozycjeDokSrodkowUsun();
    dm->DokumentySrodkowZapisz();
    modul->DokumentyZapisz();
    EXPECT_DOUBLE_EQ(F(k, "NETTO"), 0);
    EXPECT_DOUBLE_EQ(F(k, "RAZEM"), 0);
    EXPECT_DOUBLE_EQ(F(H(), "WPRZYCHOD"), 0);
    // An ordinary acceptance's line removed without the asset flag leaves the asset as it was.
    EXPECT_DOUBLE_EQ(Kolumna("SELECT WART_BIEZACA FROM SrodkiTrwale WHERE KLUCZ = :k", 1801), 200);
}

// The calculated fields of the open asset by name.
std::map<QString, QVariant> PolaObliczane(const KvnDataSet& d) {
    std::map<QString, QVariant> pola;
    for (const KvnField* f : d.Fields())
        if (f->FieldKind() == KvnFieldKind::Calculated)
            pola[f->FieldName()] = f->AsVariant();
    return pola;
}

TEST_F(SrodkiTest, ADepreciationDocumentReadsItsUnitsAssetsAtOnceAndTheyCalculateAsAlone) {
    // Six assets in use of the unit (most of the register: every line read), three of the store
    // (more than a quarter: every line in one pass, hashed) and one of the workshop (by the index),
    // with every kind of line the sums read.
    const struct {
        int klucz;
        int zaklad;
        Pola pola;
        // Read with the document: only its two openings are its own statements.
        bool zDokumentem;
    } srodki[] = {
        {2001, Oddzial, {}, true},
        {2002, Oddzial, {{"DANE", "[Wartosc]\r\nKUP=600\r\n"}}, true},
        {2003, Oddzial, {}, false},
        {2004, Oddzial, {{"ZESTAW", 2003}}, false},
        {2005, Oddzial, {{"ILOSC", 2}}, true},
        {2006, Magazyn, {}, true},
        {2007, Oddzial, {{"STAN", "L"}}, false},
        {2008, Magazyn, {}, true},
        {2009, Oddzial, {}, true},
        {2010, Magazyn, {}, true},
        {2011, 2010, {}, true},
    };
    Db().Exec("UPDATE OR INSERT INTO Zaklady (KLUCZ, NAZWA) VALUES (2010, 'Warsztat') MATCHING (KLUCZ)");
    for (const auto& s : srodki) {
        Srodek(s.klucz, s.pola);
        Db().Exec("UPDATE SrodkiTrwale SET ZAKLAD = :z WHERE KLUCZ = :k", {s.zaklad, s.klucz});
    }
    Linia(20001, 2025, 1, "P", 2001, {{"WPRZYCHOD", 1200}, {"ILOSC", 1}});
    Linia(20002, 2026, 4, "A", 2001, {{"APRZYCHOD", 12}, {"APRZYCHOD1", 12}});
    Linia(20003, 2026, 5, "A", 2001, {{"APRZYCHOD", 12}, {"APRZYCHOD1", 12}});
    Linia(20004, 2026, 7, "K", 2001, {{"WPRZYCHOD", 50}});
    Linia(20002, 2026, 4, "A", 2002, {{"APRZYCHOD", 10}});
    Linia(20005, 2026, 1, "P", 2003, {{"ILOSC", 1}});
    Linia(20002, 2026, 4, "A", 2004, {{"APRZYCHOD", 5}});
    Linia(20006, 2026, 2, "-", 2006,
          {{"SRODEKPRZENIESIONY", 2005}, {"ILOSC", 1}, {"WPRZYCHOD", 300}, {"WROZCHOD", 300}});
    Linia(20007, 2026, 3, "U", 2007, {{"ILOSC", 1}, {"WROZCHOD", 1200}});
    // This month's depreciation of the first asset was made in a unit it left since.
    Db().Exec("UPDATE OR INSERT INTO Zaklady (KLUCZ, NAZWA) VALUES (2000, 'Pracownia') MATCHING (KLUCZ)");
    Db().Exec("UPDATE DokumentySrodkow SET ZAKLAD = 2000 WHERE KLUCZ = 20003");
    Db().Exec("INSERT INTO SrodkiKoncaRoku (KLUCZ, ROK, DANE) VALUES (2002, 2026, :d)",
              {QStringLiteral("[Wartosc]\r\nKUP=500\r\n[Amort]\r\nKUP=50\r\n")});
    modul->SetDefinicjaDokKsiegowego(DefAmortyzacja);
    dm->SetLiczenieSum(true);
    std::map<int, std::map<QString, QVariant>> same;
    for (const auto& s : srodki) {
        dm->SrodkiOtworz(s.klucz);
        same[s.klucz] = PolaObliczane(S());
    }
    EXPECT_DOUBLE_EQ(same[2005][QStringLiteral("WPrzychod")].toDouble(), 300);
    EXPECT_DOUBLE_EQ(same[2002][QStringLiteral("AKUP_BO")].toDouble(), 50);
    for (const int zaklad : {Oddzial, Magazyn, 2010}) {
        SCOPED_TRACE(zaklad);
        dm->Typ_naliczenia = QStringLiteral("A");
        dm->Typ_dokum = QStringLiteral("XXX");
        dm->DokumentySrodkowAppend(zaklad, false);
        dm->DokumentySrodkowZapisz();
        const int dokument = H().FieldByName(QStringLiteral("KLUCZ")).AsInteger();
        bool pierwszy = true;
        for (const auto& s : srodki) {
            if (s.zaklad != zaklad)
                continue;
            SCOPED_TRACE(s.klucz);
            const qint64 przed = KvnStatementCount();
            dm->SrodkiOtworz(s.klucz);
            const std::map<QString, QVariant> pola = PolaObliczane(S());
            // The asset alone: its index entry's group and code came with the unit's assets, the
            // entry itself is read only when asked for.
            if (!pierwszy && s.zDokumentem) {
                EXPECT_EQ(KvnStatementCount() - przed, 1);
            }
            EXPECT_EQ(dm->Indeks()->FieldByName(QStringLiteral("KLUCZ")).AsInteger(),
                      S().FieldByName(QStringLiteral("SRODEK")).AsInteger());
            EXPECT_EQ(dm->Indeks()->FieldByName(QStringLiteral("NAZWA")).AsString().trimmed(), u"Aparat");
            pierwszy = false;
            for (const auto& [nazwa, wartosc] : same[s.klucz])
                EXPECT_EQ(pola.at(nazwa), wartosc) << nazwa.toStdString();
            // The line's own description and the month's check come from the same reading.
            dm->PozycjeDokSrodkowAppend(dokument, false);
            Ustaw(L(), "SRODEK", s.klucz);
            Ustaw(L(), "SRODEKWEWIDENCJI", s.klucz);
            EXPECT_EQ(L().FieldByName(QStringLiteral("OpisSrodka")).AsString(),
                      QStringLiteral("Aparat, nr inwent. NR/%1").arg(s.klucz));
            EXPECT_EQ(Blad([&] { dm->PozycjeDokSrodkowTestujIPrzelicz(H()); }),
                      s.klucz == 2001 ? QStringLiteral("Istnieje już dokument amortyzacyjny dla środka w "
                                                       "danym miesiącu")
                                      : QString());
            dm->PozycjeDokSrodkowAnuluj();
            dm->SrodkiAnuluj();
        }
        dm->DokumentySrodkowWyczysc();
    }
}

TEST_F(SrodkiTest, WhatADepreciationDocumentReadAtOnceFollowsTheWritesOfEveryModule) {
    for (const int k : {2101, 2102, 2103})
        Srodek(k);
    modul->SetDefinicjaDokKsiegowego(DefAmortyzacja);
    NowaLinia("A", DefAmortyzacja, 2101);
    dm->AmortyzacjaPozycji();
    // The stored line is seen by its asset's sums, before and after the asset is stored, and by
    // the month's check of its next line.
    dm->PozycjeDokSrodkowTestujIPrzelicz(H());
    dm->PozycjeDokSrodkowZapisz();
    EXPECT_DOUBLE_EQ(dm->SumySrodka(S())[QStringLiteral("Amort_roku")], 12);
    dm->SrodkiZapisz();
    dm->DokumentySrodkowZapisz();
    dm->SrodkiOtworz(2101);
    EXPECT_DOUBLE_EQ(F(S(), "Amort_roku"), 12);
    EXPECT_DOUBLE_EQ(F(S(), "amort_bm"), 12);
    dm->PozycjeDokSrodkowAppend(H().FieldByName(QStringLiteral("KLUCZ")).AsInteger(), false);
    Ustaw(L(), "SRODEKWEWIDENCJI", 2101);
    EXPECT_EQ(Blad([&] { dm->PozycjeDokSrodkowTestujIPrzelicz(H()); }),
              QStringLiteral("Istnieje już dokument amortyzacyjny dla środka w danym miesiącu"));
    dm->PozycjeDokSrodkowAnuluj();
    dm->SrodkiAnuluj();
    dm->SrodkiOtworz(2102);
    EXPECT_DOUBLE_EQ(F(S(), "WPrzychod"), 0);
    // Another module of the register corrects the second asset in a document of its own.
    TdmSrodki inny;
    inny.SetdmDokumentyKsiegowe(modul.get());
    inny.SetRoczneDaneFinansowe(dane.get());
    inny.Typ_naliczenia = QStringLiteral("K");
    inny.Typ_dokum = QStringLiteral("XXX");
    modul->SetDefinicjaDokKsiegowego(DefKorekta);
    inny.DokumentySrodkowAppend(Oddzial, false);
    inny.DokumentySrodkowZapisz();
    inny.SetLiczenieSum(true);
    inny.SrodkiOtworz(2102);
    inny.PozycjeDokSrodkowAppend(inny.DokumentySrodkow()->FieldByName(QStringLiteral("KLUCZ")).AsInteger(),
                                 false);
    Ustaw(*inny.PozycjeDokSrodkow(), "SRODEKWEWIDENCJI", 2102);
    Ustaw(*inny.PozycjeDokSrodkow(), "WPRZYCHOD", 100);
    inny.PozycjeDokSrodkowTestujIPrzelicz(*inny.DokumentySrodkow());
    inny.PozycjeDokSrodkowZapisz();
    inny.SrodkiZapisz();
    inny.DokumentySrodkowZapisz();
    modul->SetDefinicjaDokKsiegowego(DefAmortyzacja);
    for (const int k : {2102, 2103}) {
        SCOPED_TRACE(k);
        dm->SrodkiOtworz(k);
        EXPECT_DOUBLE_EQ(F(S(), "WPrzychod"), k == 2102 ? 100 : 0);
        EXPECT_DOUBLE_EQ(F(S(), "wart_bm"), k == 2102 ? 100 : 0);
        EXPECT_DOUBLE_EQ(F(S(), "Wart_ogolem"), k == 2102 ? 1300 : 1200);
    }
}

} // namespace
