#include "accounting/oFinanse.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "stores/dmStanyMagazynowe.h"
#include "stores/fProduktyMagazynu.h"
#include "stores/oMagazynu.h"
#include "stores/ptmpStanyMagazynowe.h"
#include "testsupport/QtPrinters.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"

#include <QPointer>
#include <QTreeWidget>

namespace {

// A material kept in two units whose names sort against their keys.
class ProduktyMagazynuOknoTest : public SysdbaSessionTest {
protected:
    ProduktyMagazynuOknoTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        const char* sql[] = {
            "INSERT INTO Zaklady (KLUCZ, NAZWA, IDENT, GRUPA) VALUES (8400, 'Zeta magazyn', 'ZET', 'M')",
            "INSERT INTO Zaklady (KLUCZ, NAZWA, IDENT, GRUPA) VALUES (8401, 'Alfa magazyn', 'ALF', 'M')",
            "INSERT INTO Indeks (KLUCZ, TYP, NAZWA, SYMBOL, GRUPA, JM) VALUES (8410, 'M', 'Gaza', 'GZ', "
            "'OP', 'szt')",
            "INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA, PRODUCENT, ILOSC_W_OPAK) VALUES (8411, "
            "8410, "
            "'Gaza jałowa', 'Matopat', 10)",
            "INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, WARTOSC) VALUES (8420, 8400, "
            "8411, "
            "8410, 5, 5)",
            "INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, WARTOSC) VALUES (8421, 8401, "
            "8411, "
            "8410, 7, 7)",
        };
        for (const char* s : sql)
            database->Exec(QString::fromUtf8(s));
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        program->UserKey = 1;
        program->UserId = QStringLiteral("SYSDBA");
        finanse = std::make_unique<TobjFinanse>(nullptr, nullptr);
        finanse->SetZaklad(8400);
    }
    void TearDown() override {
        ReleaseForm(okno);
        finanse.reset();
        TfrmProduktyMagazynuTemplate::WybranyProdukt = 0;
        SysdbaSessionTest::TearDown();
    }

    std::unique_ptr<TobjFinanse> finanse;
    QPointer<TfrmProduktyMagazynu> okno;
};

// The card lists the product's stock by unit name and prints through the stock reports.
TEST_F(ProduktyMagazynuOknoTest, TheCardsStockIsOrderedByUnitName) {
    OpenForm(okno, {.ParamObject = finanse.get()});
    okno->OtworzProdukt(8411);
    okno->ActionList()->UpdateFormState(true, true);
    KvnDataSet& stany = *okno->objMagazynu()->dmStanyMagazynowe()->WykazStanow();
    QStringList jednostki;
    for (stany.First(); !stany.Eof(); stany.Next())
        jednostki << stany.FieldByName(QStringLiteral("NAZWAZAKLADU")).AsString().trimmed();
    EXPECT_EQ(jednostki, (QStringList{QStringLiteral("Alfa magazyn"), QStringLiteral("Zeta magazyn")}));
    ASSERT_TRUE(okno->actDrukuj->isEnabled());
    okno->actDrukuj->Execute();
    ASSERT_NE(okno->prnStany(), nullptr);
    EXPECT_EQ(okno->prnStany()->objMagazynu(), okno->objMagazynu());
    EXPECT_TRUE(okno->prnStany()->FindReport(QStringLiteral("WDP")));
    // The card prints the product's own reports only, not the store-wide ones.
    QStringList typy;
    TprnStanyMagazynoweTemplate& druk = *okno->prnStany();
    for (int i = 0; i < druk.ReportsTree->topLevelItemCount(); ++i)
        typy << druk.ReportOf(druk.ReportsTree->topLevelItem(i))->ReportType();
    EXPECT_EQ(typy, (QStringList{QStringLiteral("WDP"), QStringLiteral("SPP")}));
}

// In the choice mode "Koniec" leaves the product for the caller.
TEST_F(ProduktyMagazynuOknoTest, TheChoiceModeLeavesTheProductForTheCaller) {
    OpenForm(okno, {.Args = {1}, .ParamObject = finanse.get()});
    okno->OtworzProdukt(8411);
    okno->ActionList()->UpdateFormState(true, true);
    okno->actKoniec->Execute();
    EXPECT_EQ(TfrmProduktyMagazynuTemplate::WybranyProdukt, 8411);
    EXPECT_EQ(TfrmProduktyMagazynuTemplate::WybranyMaterial, 8410);
    EXPECT_TRUE(TfrmProduktyMagazynuTemplate::WybranyOpisProduktu.contains(QStringLiteral("Gaza jałowa")));
    EXPECT_EQ(okno->ModalResult(), mrOK);
}

} // namespace
