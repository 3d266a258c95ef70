#include "accounting/oFinanse.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "pharmacy/fProduktyFarmakologiczne.h"
#include "pharmacy/fStanyMagazynu.h"
#include "pharmacy/pStanyMagazynoweApteczne.h"
#include "programs/pDoravizi.h"
#include "programs/tests/DemoRoadTest.h"
#include "reports/export/RptPdfExport.h"
#include "stores/dProduktyMagazynu.h"
#include "stores/dmStanyMagazynowe.h"
#include "stores/oMagazynu.h"
#include "testsupport/PdfText.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/controls/KvnEdit.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QMenu>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// The ward pharmacy on the demo: the administrator logs in, chooses the internal ward's store,
// opens the stock of the demo's Metocard batch and prints its documents, then opens the drug in
// the formulary with its minimum in packages and prints the product's documents by month.
class DoraviziDemoRoadTest : public DemoRoadTest<TprgDoravizi> {
protected:
    void Stany(TkvnForm* f = nullptr) {
        okno->TestujStany();
        if (f)
            f->ActionList()->UpdateFormState(true, true);
        okno->MainForm()->ActionList()->UpdateFormState(true, true);
    }

    QString Pdf(TprnStanyMagazynoweApteczne& druk, const QString& kod) {
        EXPECT_TRUE(druk.FindReport(kod)) << kod.toStdString();
        druk.ChangeReport();
        const QString plik = demo.folder->filePath(kod + QStringLiteral(".pdf"));
        RptPdfExport pdf;
        pdf.FileName = plik;
        pdf.ShowDialog = false;
        pdf.OpenAfterExport = false;
        druk.ExportTo(pdf);
        EXPECT_TRUE(interakcja.Script().Messages().isEmpty())
            << interakcja.Script().Messages().join(u'\n').toStdString();
        return KvnPdfText::Read(plik, true);
    }
};

TEST_F(DoraviziDemoRoadTest, TheAdministratorChoosesTheWardStoreOpensTheStockAndTheFormularyAndPrints) {
    TprgDoravizi& w = Uruchom(QStringLiteral("Doravizi"), QStringLiteral("ADMINISTRATOR"));
    ASSERT_TRUE(w.IsConnected());
    Stany();
    ASSERT_TRUE(w.actDoravizi->isEnabled());
    EXPECT_EQ(w.objFinanse()->Zaklad(), 0) << "several stores: none is chosen for the user";
    // The ward and the treatment room are among the stores offered.
    QAction* oddzial = nullptr;
    bool zabiegowy = false;
    for (const auto& r : w.Rodzaje())
        for (QAction* a : r.popup->actions()) {
            if (a->data().toInt() == 103)
                oddzial = a;
            zabiegowy = zabiegowy || a->data().toInt() == 716;
        }
    ASSERT_TRUE(oddzial);
    EXPECT_TRUE(zabiegowy);
    oddzial->trigger();
    ASSERT_EQ(w.objFinanse()->Zaklad(), 103);
    EXPECT_TRUE(w.windowTitle().contains(QStringLiteral("Oddział Chorób Wewnętrznych")))
        << w.windowTitle().toStdString();

    // "Stany magazynowe": the current Metocard batch, found as the look-up's pick opens it.
    Stany();
    ASSERT_TRUE(w.actStanyMagazynowe->isEnabled());
    w.actStanyMagazynowe->trigger();
    ASSERT_TRUE(w.FStanyMagazynu);
    TfrmStanyMagazynu& stany = *w.FStanyMagazynu;
    EXPECT_GE(w.GetFormPage(&stany), 0);
    stany.objMagazynu()->OtworzStanMagazynu(16132);
    stany.KvnTestForm();
    Stany(&stany);
    EXPECT_DOUBLE_EQ(stany.objMagazynu()
                         ->dmStanyMagazynowe()
                         ->WMagazynie()
                         ->FieldByName(QStringLiteral("ILOSC"))
                         .AsFloat(),
                     84);
    ASSERT_TRUE(stany.actDrukuj->isEnabled());
    stany.actDrukuj->Execute();
    ASSERT_TRUE(stany.prnStany());
    const QString dokumenty = Pdf(*stany.prnStany(), QStringLiteral("WDS"));
    for (const char* s : {"Wykaz dokumentów", "Metocard tabl. 50 mg", "Seria : MC2407", "Rozchód"})
        EXPECT_TRUE(dokumenty.contains(QString::fromUtf8(s))) << s << "\n" << dokumenty.toStdString();

    // "Produkty farmakologiczne (receptariusz)": the drug with its minimum of two packages.
    Stany();
    ASSERT_TRUE(w.actProduktyFarmakologiczne->isEnabled());
    w.actProduktyFarmakologiczne->trigger();
    ASSERT_TRUE(w.FProduktyFarmakologiczne);
    TfrmProduktyFarmakologiczne& karta = *w.FProduktyFarmakologiczne;
    karta.OtworzProdukt(16121);
    Stany(&karta);
    EXPECT_TRUE(karta.gbReceptariusz->isVisibleTo(&karta)) << "in the ward's formulary";
    EXPECT_DOUBLE_EQ(karta.MinOpk->AsFloat(), 2);
    KvnDataSet& stanyProduktu = *karta.objMagazynu()->dmStanyMagazynowe()->WykazStanow();
    int partie = 0;
    for (stanyProduktu.First(); !stanyProduktu.Eof(); stanyProduktu.Next())
        ++partie;
    EXPECT_EQ(partie, 3) << "the expired batch, the current one and the patient's";
    ASSERT_TRUE(karta.actDrukuj->isEnabled());
    karta.actDrukuj->Execute();
    ASSERT_TRUE(karta.prnStany());
    const QString produkt = Pdf(*karta.prnStany(), QStringLiteral("WDP"));
    const QDate dzis = QDate::currentDate();
    const QString miesiac =
        program->Params.ReadAsString(QStringLiteral("Miesiace"), QString::number(dzis.month()));
    ASSERT_FALSE(miesiac.isEmpty());
    EXPECT_TRUE(produkt.contains(QStringLiteral("Razem %1 %2").arg(miesiac).arg(dzis.year())))
        << produkt.toStdString();
    const QString partieWydruk = Pdf(*karta.prnStany(), QStringLiteral("SPP"));
    for (const char* s : {"Stany wg partii", "MC2201", "MC2407", "MC2408", "Oddział Chorób Wewnętrznych"})
        EXPECT_TRUE(partieWydruk.contains(QString::fromUtf8(s))) << s << "\n" << partieWydruk.toStdString();
}

} // namespace
