#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/tests/KsiegiTestBed.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "platform/core/KvnError.h"

namespace {

using SaldaDoRozliczeniaTest = KsiegiTest;

KvnCurrency Kwota(const char* text) {
    return *KvnCurrency::Parse(QString::fromLatin1(text));
}

// A balances list of three rows, the second with 30 already entered as paid out.
void WykazSald(TKvnClientDataSet& w) {
    w.AddField(QStringLiteral("SYMBOL"), KvnFieldType::String, 40);
    w.AddField(QStringLiteral("SWINIEN"), KvnFieldType::Currency);
    w.AddField(QStringLiteral("Wyplata"), KvnFieldType::Currency);
    w.AddField(QStringLiteral("OpisPodmiotu"), KvnFieldType::String, 100);
    w.CreateDataSet();
    for (const auto& [symbol, saldo, wyplata] :
         {std::tuple{"FV 1", "100", ""}, std::tuple{"FV 2", "60", "30"}, std::tuple{"FV 3", "5", ""}}) {
        w.Append();
        w.FieldByName(QStringLiteral("SYMBOL")).SetAsString(QString::fromLatin1(symbol));
        w.FieldByName(QStringLiteral("SWINIEN")).SetAsCurrency(Kwota(saldo));
        if (*wyplata)
            w.FieldByName(QStringLiteral("Wyplata")).SetAsCurrency(Kwota(wyplata));
        w.Post();
    }
}

void Wpisz(TKvnClientDataSet& s, const char* symbol, const char* pole, const char* kwota) {
    ASSERT_TRUE(s.Locate(QStringLiteral("SYMBOL"), QString::fromLatin1(symbol)));
    s.Edit();
    s.FieldByName(QString::fromLatin1(pole)).SetAsCurrency(Kwota(kwota));
    s.Post();
}

TEST_F(SaldaDoRozliczeniaTest, EnteredAmountsExcludeTheirCounterpartAndAddUpOnceToTheTotals) {
    TdmDokumentyKsiegowe dm;
    TKvnClientDataSet wykaz;
    WykazSald(wykaz);
    dm.SaldaDoRozliczeniaWypelnij(wykaz);
    TKvnClientDataSet& s = dm.SaldaDoRozliczenia;
    ASSERT_EQ(s.RecordCount(), 3);
    EXPECT_EQ(s.ChangeCount(), 0);
    EXPECT_EQ(dm.WyplatyDoRozliczenia(), KvnCurrency()) << "the filling starts every total at 0";

    // 50 paid in over 30 paid out: the paid out goes, its 30 leaves the total.
    Wpisz(s, "FV 2", "Wplata", "50");
    EXPECT_TRUE(s.FieldByName(QStringLiteral("Wyplata")).IsNull());
    EXPECT_EQ(dm.WplatyDoRozliczenia(), Kwota("50"));
    EXPECT_EQ(dm.WyplatyDoRozliczenia(), Kwota("-30"));

    // Editing the row again counts only the net change.
    Wpisz(s, "FV 2", "Wplata", "70");
    Wpisz(s, "FV 2", "Wplata", "70");
    EXPECT_EQ(dm.WplatyDoRozliczenia(), Kwota("70"));

    // 0 is stored empty and takes its amount back.
    Wpisz(s, "FV 2", "Wplata", "0");
    EXPECT_TRUE(s.FieldByName(QStringLiteral("Wplata")).IsNull());
    EXPECT_EQ(dm.WplatyDoRozliczenia(), KvnCurrency());

    // A debit of 100 and a credit of 40 are 140 on both sides together; a debit turned into a
    // credit on the same row moves between the side totals.
    Wpisz(s, "FV 1", "Winien", "100");
    Wpisz(s, "FV 3", "Ma", "40");
    EXPECT_EQ(dm.SWinienMaDoRozliczenia(), Kwota("140"));
    EXPECT_EQ(dm.SWinienDoRozliczenia(), Kwota("100"));
    Wpisz(s, "FV 1", "Ma", "25.005");
    EXPECT_TRUE(s.FieldByName(QStringLiteral("Winien")).IsNull());
    EXPECT_EQ(dm.SWinienDoRozliczenia(), KvnCurrency());
    EXPECT_EQ(dm.SMaDoRozliczenia(), Kwota("65.01"));
    EXPECT_EQ(dm.SWinienMaDoRozliczenia(), Kwota("65.01"));

    Wpisz(s, "FV 3", "VAT", "7.5");
    EXPECT_EQ(dm.VatyDoRozliczenia(), Kwota("7.5"));
}

TEST_F(SaldaDoRozliczeniaTest, NegativePaymentsAreRefusedAndRowsComeOnlyFromTheBalances) {
    TdmDokumentyKsiegowe dm;
    TKvnClientDataSet wykaz;
    WykazSald(wykaz);
    dm.SaldaDoRozliczeniaWypelnij(wykaz);
    TKvnClientDataSet& s = dm.SaldaDoRozliczenia;
    for (const auto& [pole, komunikat] : {std::pair{"Wplata", "Wpłata nie może być ujemna"},
                                          std::pair{"Wyplata", "Wypłata nie może być ujemna"}}) {
        ASSERT_TRUE(s.Locate(QStringLiteral("SYMBOL"), QStringLiteral("FV 1")));
        s.Edit();
        s.FieldByName(QString::fromLatin1(pole)).SetAsCurrency(Kwota("-1"));
        try {
            s.Post();
            ADD_FAILURE() << pole;
        } catch (const EKvnError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(komunikat));
        }
        EXPECT_EQ(s.State(), KvnDataSetState::Edit) << "the row stays in edit";
        s.Cancel();
    }
    EXPECT_EQ(dm.WplatyDoRozliczenia(), KvnCurrency());
    EXPECT_EQ(dm.WyplatyDoRozliczenia(), KvnCurrency());
    EXPECT_THROW(s.Append(), EKvnAbort);
    EXPECT_EQ(s.RecordCount(), 3);

    // A new filling forgets what was entered.
    Wpisz(s, "FV 1", "Wplata", "10");
    dm.SaldaDoRozliczeniaWypelnij(wykaz);
    EXPECT_EQ(dm.WplatyDoRozliczenia(), KvnCurrency());
    EXPECT_EQ(s.RecordCount(), 3);
    ASSERT_TRUE(s.Locate(QStringLiteral("SYMBOL"), QStringLiteral("FV 2")));
    EXPECT_EQ(s.FieldByName(QStringLiteral("Wyplata")).AsCurrency(), Kwota("30"));
}

} // namespace
