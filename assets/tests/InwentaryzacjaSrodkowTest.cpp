#include "assets/tests/SrodkiTestBed.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "platform/core/KvnError.h"
#include "testsupport/ErrorText.h"

namespace {

using namespace srodki_test;

// Fixed-asset inventories of May 2026 in the surgery ward.
class InwentaryzacjaSrodkowTest : public SrodkiTestBed {
protected:
    TKvnClientDataSet& N() { return *dm->Inwentaryzacja(); }
    TKvnClientDataSet& L() { return *dm->PozycjeInwent(); }

    int NowaInwentaryzacja() {
        dm->InwentaryzacjaAppend(Oddzial);
        dm->InwentaryzacjaZapisz();
        return N().FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    }

    // A saved line of the current inventory.
    void Pozycja(int srodek, int ilosc, double wartosc, int ewidencja, const char* inny = nullptr) {
        dm->PozycjeInwentAppend();
        if (srodek > 0)
            Ustaw(L(), "SRODEKWEWIDENCJI", srodek);
        if (inny)
            Ustaw(L(), "INNYSRODEK", inny);
        Ustaw(L(), "ILOSC", ilosc);
        Ustaw(L(), "WARTOSC", wartosc);
        Ustaw(L(), "EWIDENCJA", ewidencja);
        dm->PozycjeInwentZapisz();
    }
};

TEST_F(InwentaryzacjaSrodkowTest, ANewInventoryIsNumberedInItsSeriesAndDatedInThePeriod) {
    const int pierwsza = NowaInwentaryzacja();
    EXPECT_EQ(N().FieldByName(QStringLiteral("NR_DOKUM")).AsString(), QStringLiteral("1").rightJustified(15));
    EXPECT_EQ(N().FieldByName(QStringLiteral("TYPSRODKOW")).AsString(), u"S");
    EXPECT_EQ(N().FieldByName(QStringLiteral("DATA_WYST")).AsDateTime().date(), QDate(2026, 5, 20));
    EXPECT_EQ(N().FieldByName(QStringLiteral("OpisDokumentu")).AsString(), u"1/S/5/2026");
    NowaInwentaryzacja();
    EXPECT_EQ(N().FieldByName(QStringLiteral("NR_DOKUM")).AsString().trimmed(), u"2");
    dm->CzyWyposazenie = true;
    NowaInwentaryzacja();
    EXPECT_EQ(N().FieldByName(QStringLiteral("NR_DOKUM")).AsString().trimmed(), u"1")
        << "equipment's own series";
    dm->InwentaryzacjaAppend(Oddzial);
    Ustaw(N(), "NR_DOKUM", "1");
    Ustaw(N(), "TYPSRODKOW", "S");
    EXPECT_EQ(Blad([&] { N().Post(); }), QStringLiteral("Powtórzenie numeru dokumentu"));
    dm->InwentaryzacjaAnuluj();
    EXPECT_FALSE(N().Active()) << "a cancelled new inventory is closed";
    dm->InwentaryzacjaOtwarcie(pierwsza);
    EXPECT_EQ(N().RecordCount(), 1);
}

TEST_F(InwentaryzacjaSrodkowTest, LineMoneyOfSurplusesAndShortages) {
    NowaInwentaryzacja();
    Pozycja(0, 2, 300, 0, "Stół zabiegowy");
    Srodek(1, {{"ILOSC", 4}});
    Srodek(2, {{"ILOSC", 4}});
    Pozycja(1, 3, 1000, 4);
    Pozycja(2, 5, 1000, 4);
    dm->InwentaryzacjaOtwarcie(N().FieldByName(QStringLiteral("KLUCZ")).AsInteger());
    const struct {
        double nadwyzki, niedobory;
        bool ewidencja;
    } oczekiwane[] = {{300, 0, false}, {0, 250, true}, {250, 0, true}};
    L().First();
    for (const auto& o : oczekiwane) {
        SCOPED_TRACE(L().FieldByName(QStringLiteral("POZYCJA")).AsInteger());
        EXPECT_DOUBLE_EQ(F(L(), "Nadwyzki"), o.nadwyzki);
        EXPECT_DOUBLE_EQ(F(L(), "Niedobory"), o.niedobory);
        EXPECT_EQ(!L().FieldByName(QStringLiteral("Wartosc_ewid")).IsNull(), o.ewidencja);
        L().Next();
    }
    dm->RozniceInwentaryzacyjne(2);
    dm->InwentaryzacjaOtwarcie(
        N().Active() ? 0 : Db().Select("SELECT MAX(KLUCZ) FROM InwentaryzacjaSrodkow").toInt());
    EXPECT_EQ(L().RecordCount(), 0) << "no line counts what the register holds";
}

TEST_F(InwentaryzacjaSrodkowTest, LinesAreCheckedAndAnAssetIsCountedOnceAMonth) {
    Srodek(1);
    NowaInwentaryzacja();
    dm->PozycjeInwentAppend();
    EXPECT_EQ(Blad([&] { L().Post(); }), QStringLiteral("Brak ilości"));
    Ustaw(L(), "ILOSC", 1);
    EXPECT_EQ(Blad([&] { L().Post(); }), QStringLiteral("Brak opisu środka"));
    dm->PozycjeInwentAnuluj();
    Pozycja(1, 1, 1200, 1);
    dm->PozycjeInwentAppend();
    Ustaw(L(), "SRODEKWEWIDENCJI", 1);
    Ustaw(L(), "ILOSC", 1);
    EXPECT_EQ(Blad([&] { dm->PozycjeInwentZapisz(); }),
              QStringLiteral("Środek jest już wpisany do inwentaryzacji za bieżący miesiąc"));
    dm->PozycjeInwentAnuluj();
    NowaInwentaryzacja();
    dm->PozycjeInwentAppend();
    Ustaw(L(), "SRODEKWEWIDENCJI", 1);
    Ustaw(L(), "ILOSC", 1);
    EXPECT_EQ(Blad([&] { dm->PozycjeInwentZapisz(); }),
              QStringLiteral("Środek jest już wpisany do inwentaryzacji za bieżący miesiąc"))
        << "in another inventory of the month";
    dm->PozycjeInwentAnuluj();
}

TEST_F(InwentaryzacjaSrodkowTest, DeletingAnInventoryDeletesItsLines) {
    Srodek(1);
    const int klucz = NowaInwentaryzacja();
    Pozycja(1, 1, 1200, 1);
    Pozycja(0, 1, 50, 0, "Krzesło");
    dm->InwentaryzacjaOtwarcie(klucz);
    dm->InwentaryzacjaUsun();
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM PozycjeInwSrodkow WHERE DOKUMENT = :k", {klucz}), 0);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM InwentaryzacjaSrodkow"), 0);
}

TEST_F(InwentaryzacjaSrodkowTest, TheSettlementListsCountedAndUncountedAssetsAndItemsOutsideTheRegister) {
    Srodek(1);                           // counted
    Srodek(2, {{"AMORT_BIEZACA", 200}}); // not counted: all of it is short
    Srodek(3, {{"STAN", "L"}});          // liquidated last year
    Linia(80, 2025, 6, "U", 3, {{"ILOSC", 1}});
    NowaInwentaryzacja();
    Pozycja(1, 1, 1200, 1);
    Pozycja(0, 2, 300, 0, "Stół zabiegowy");
    TKvnOpenDataObject o;
    o.FieldByName(QStringLiteral("RokInwent"))->SetAsInteger(2026);
    o.FieldByName(QStringLiteral("MiesiacInwent"))->SetAsInteger(5);
    o.FieldByName(QStringLiteral("SrodkiOrder"))->SetAsString(QStringLiteral("S.Nr_inwent"));
    dm->RozlInwentWgStanu(QString(), true);
    dm->RozliczenieInwentOtwarcie(o);
    TKvnClientDataSet& r = *dm->RozliczenieInwent();
    struct Wiersz {
        QString nr;
        double nadwyzki, niedobory, brutto;
    };
    std::vector<Wiersz> wiersze;
    for (r.First(); !r.Eof(); r.Next())
        wiersze.push_back({r.FieldByName(QStringLiteral("NR_INWENT")).AsString().trimmed(), F(r, "Nadwyzki"),
                           F(r, "Niedobory"), F(r, "Brutto")});
    ASSERT_EQ(wiersze.size(), 3u) << "the asset liquidated last year is hidden";
    // An item outside the register has no number: it sorts first.
    EXPECT_TRUE(wiersze[0].nr.isEmpty());
    EXPECT_DOUBLE_EQ(wiersze[0].nadwyzki, 300);
    EXPECT_EQ(wiersze[1].nr, u"NR/1");
    EXPECT_DOUBLE_EQ(wiersze[1].niedobory, 0);
    EXPECT_DOUBLE_EQ(wiersze[1].nadwyzki, 0);
    EXPECT_EQ(wiersze[2].nr, u"NR/2");
    EXPECT_DOUBLE_EQ(wiersze[2].brutto, 1200) << "its net value and depreciation";
    EXPECT_DOUBLE_EQ(wiersze[2].niedobory, 1200);
    o.FieldByName(QStringLiteral("ZakresRoznicInwent"))->SetAsInteger(4);
    dm->RozliczenieInwentOtwarcie(o);
    EXPECT_EQ(r.RecordCount(), 1) << "only the uncounted asset";
}

} // namespace
