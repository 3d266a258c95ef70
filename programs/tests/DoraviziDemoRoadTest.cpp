#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/oFinanse.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "pharmacy/accounting/tmpDekretacjaMagazynu.h"
#include "pharmacy/fObrotyApteczki.h"
#include "pharmacy/fProduktyFarmakologiczne.h"
#include "pharmacy/fStanyMagazynu.h"
#include "pharmacy/pStanyMagazynoweApteczne.h"
#include "programs/pDoravizi.h"
#include "programs/tests/DemoRoadTest.h"
#include "registers/firms/dmFirmy.h"
#include "registers/firms/sFirmy.h"
#include "reports/export/RptPdfExport.h"
#include "stores/dProduktyMagazynu.h"
#include "stores/dmStanyMagazynowe.h"
#include "stores/oMagazynu.h"
#include "testsupport/PdfText.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnEdit.h"
#include "ui/dbcontrols/KvnDBButtonedEdit.h"
#include "ui/forms/KvnModal.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <iostream>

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

    void WybierzOddzial() {
        Stany();
        for (const auto& r : okno->Rodzaje())
            for (QAction* a : r.popup->actions())
                if (a->data().toInt() == 103)
                    a->trigger();
        ASSERT_EQ(okno->objFinanse()->Zaklad(), 103);
        Stany();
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
    const QStringList przed = FormyPrzyZyciu();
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

    // The day's end: the logout and the end of work from the menu, the store's windows open.
    WylogowanieIKoniecPracy(przed);
}

// "Przychody" -> "Nowy dokument": the receipt names its seller, picked from the firms through the
// seller button's menu, and the person who takes it; saved, the document keeps the wholesaler.
// Before a seller is chosen the save is refused in Polish and nothing is written.
TEST_F(DoraviziDemoRoadTest, AReceiptTakesItsSellerFromTheSellerMenuAndSaves) {
    TprgDoravizi& w = Uruchom(QStringLiteral("Doravizi"), QStringLiteral("ADMINISTRATOR"));
    ASSERT_TRUE(w.IsConnected());
    ASSERT_NO_FATAL_FAILURE(WybierzOddzial());
    ASSERT_TRUE(w.actPrzychody->isEnabled());
    w.actPrzychody->trigger();
    ASSERT_TRUE(w.FPrzychody);
    TfrmPrzychodyApteczki& o = *w.FPrzychody;
    Stany(&o);
    ASSERT_TRUE(o.actOMNowy->isEnabled());
    o.actOMNowy->Execute();
    Stany(&o);
    w.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(o.lbFirmaZaklad->text(), QStringLiteral("Sprzedawca"));
    EXPECT_EQ(o.lbOdbierajacy->text(), QStringLiteral("Przyjmuje"));
    for (QWidget* pole : std::initializer_list<QWidget*>{o.edFirmaZaklad, o.edOdbierajacy}) {
        EXPECT_TRUE(pole->isVisible()) << pole->objectName().toStdString();
        EXPECT_GT(pole->height(), 0) << pole->objectName().toStdString();
    }
    EXPECT_TRUE(o.edFirmaZaklad->LeftButton()->isVisible());
    EXPECT_TRUE(o.edOdbierajacy->LeftButton()->isVisible());
    EXPECT_FALSE(o.edOdbierajacy->text().isEmpty()) << "the user who takes it";

    // Saved without a seller: refused, nothing written.
    const int przed =
        Wartosc(QStringLiteral("SELECT COUNT(*) FROM OBROTYMAGAZYNU WHERE TYP_DOKUM = 'PZ'")).toInt();
    QString odmowa;
    try {
        o.actOMZapisz->Execute();
    } catch (const std::exception& e) {
        odmowa = QString::fromUtf8(e.what());
    }
    EXPECT_EQ(odmowa + interakcja.Script().Messages().join(u'\n'), QStringLiteral("Brak danych sprzedawcy"));
    EXPECT_EQ(Wartosc(QStringLiteral("SELECT COUNT(*) FROM OBROTYMAGAZYNU WHERE TYP_DOKUM = 'PZ'")).toInt(),
              przed);

    // The seller button's menu, as its item is clicked, opens the firms' look-up; the wholesaler
    // is found by name and taken.
    QStringList menu;
    QTimer::singleShot(0, &o, [&menu] {
        auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!m)
            return;
        QAction* wybor = nullptr;
        for (QAction* a : m->actions()) {
            menu << a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (wyłączone)"));
            if (a->text() == u"Wybór sprzedawcy")
                wybor = a;
        }
        if (wybor)
            m->setActiveAction(wybor);
        QTest::keyClick(m, Qt::Key_Return);
    });
    KvnModalScope wybor;
    QStringList znalezione;
    wybor.Next([&znalezione](QWidget& okienko) {
        auto& firmy = dynamic_cast<TskFirmy&>(okienko);
        firmy.eNazwa->setText(QStringLiteral("Farmed"));
        firmy.eNazwa->SendToDataOpenObject();
        firmy.SeekObject = firmy.eNazwa;
        firmy.Seek(false);
        KvnDataSet& d = *firmy.dmFirmy()->Firmy();
        for (d.First(); !d.Eof(); d.Next())
            znalezione << d.FieldByName(QStringLiteral("NAZWA")).AsString().trimmed();
        d.First();
        if (!d.IsEmpty())
            firmy.actPobierz->Execute();
        return firmy.ModalResult() == mrOK;
    });
    o.edFirmaZaklad->LeftButton()->trigger();
    EXPECT_EQ(menu, (QStringList{QStringLiteral("Wybór sprzedawcy"), QStringLiteral("Nowy sprzedawca"),
                                 QStringLiteral("Dane sprzedawcy (wyłączone)")}));
    EXPECT_TRUE(wybor.AllUsed());
    EXPECT_EQ(znalezione, QStringList{QStringLiteral("Hurtownia Leków Farmed")});
    Stany(&o);
    EXPECT_TRUE(o.edFirmaZaklad->text().contains(QStringLiteral("Farmed")))
        << o.edFirmaZaklad->text().toStdString();

    interakcja.Script().Clear();
    o.actOMZapisz->Execute();
    Stany(&o);
    EXPECT_TRUE(interakcja.Script().Messages().isEmpty())
        << interakcja.Script().Messages().join(u'\n').toStdString();
    ASSERT_GT(o.BiezacyDokumentObrotu(), 0);
    EXPECT_EQ(Wartosc(QStringLiteral("SELECT FIRMA FROM OBROTYMAGAZYNU WHERE KLUCZ = %1")
                          .arg(o.BiezacyDokumentObrotu()))
                  .toInt(),
              19301);
    EXPECT_TRUE(Polecenie(o, QStringLiteral("Dane sprzedawcy"))->isEnabled());
}

// The manual's posting road: "Dekretacja dokumentów apteczki" posts the ward's internal issues of
// this month by the demo's definition, each document balanced: the issue's 9,80 from the drugs'
// stock to the costs by kind and, for the receiving ward, to its costs against the cost
// settlement. Opened afterwards in "Rozchody", the document raises neither the sides' nor the
// cost circle's question.
TEST_F(DoraviziDemoRoadTest, TheWardsInternalIssuesOfTheMonthPostBalanced) {
    TprgDoravizi& w = Uruchom(QStringLiteral("Doravizi"), QStringLiteral("ADMINISTRATOR"));
    ASSERT_TRUE(w.IsConnected());
    ASSERT_NO_FATAL_FAILURE(WybierzOddzial());
    ASSERT_TRUE(w.actDekretacjaDokumentow->isEnabled());
    QString log, winien, ma, status, ilosc;
    {
        KvnModalScope okno;
        okno.Next([&](QWidget& o) {
            auto& d = dynamic_cast<TfrmDekretacjaApteczki&>(o);
            d.UstawRejestr(QStringLiteral("-;RW;XXX"));
            d.KvnTestForm();
            status = d.StatusPanel->text();
            interakcja.Script().AnswerNext(true);
            if (d.actDekretuj->isEnabled())
                d.actDekretuj->Execute();
            log = d.Uwagi->toPlainText();
            winien = d.Winien->text();
            ma = d.Ma->text();
            ilosc = d.Ilosc->text();
            return false;
        });
        w.actDekretacjaDokumentow->OnExecute(nullptr);
        EXPECT_TRUE(okno.AllUsed());
    }
    EXPECT_EQ(status, QString());
    EXPECT_EQ(interakcja.Script().Messages(), QStringList{QStringLiteral("Dekretacja zakończona pomyślnie")});
    const QStringList linie = log.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(linie.size(), 1) << log.toStdString();
    EXPECT_TRUE(linie[0].endsWith(QStringLiteral(" : WN = 19,60, MA = 19,60"))) << log.toStdString();
    EXPECT_EQ(ilosc, QStringLiteral("1"));
    EXPECT_EQ(winien, QStringLiteral("19,60"));
    EXPECT_EQ(ma, QStringLiteral("19,60"));
    const QString ksiegowania = QStringLiteral(
        "SELECT LIST(K.SYMBOL || ':' || CAST(P.WINIEN AS NUMERIC(9,2)) || ':' || CAST(P.MA AS NUMERIC(9,2)), "
        "' ') "
        "FROM (SELECT P.* FROM PozDokumentowKsiegowych P JOIN DokumentyKsiegowe D ON D.KLUCZ = P.DOKUMENT "
        "WHERE D.ORYGINAL = 16142 ORDER BY P.LPDEFINICJI) P "
        "JOIN SkladnikiKont K ON P.KLUCZE STARTING WITH ';' || LPAD(K.KLUCZ, 6, '0') || ';' "
        "AND K.ROK = EXTRACT(YEAR FROM CURRENT_DATE)");
    EXPECT_EQ(Wartosc(ksiegowania).toString(),
              QStringLiteral("402:9.80:0.00 310:0.00:9.80 501:9.80:0.00 490:0.00:9.80"));

    interakcja.Script().Clear();
    Stany();
    ASSERT_TRUE(w.actRozchody->isEnabled());
    w.actRozchody->trigger();
    ASSERT_TRUE(w.FRozchody);
    const QDate dzis = QDate::currentDate();
    w.FRozchody->OtworzDokumentMagazynowy(QStringLiteral("RW"), QStringLiteral("XXX"), 16142, dzis.month(),
                                          dzis.year());
    Stany(w.FRozchody);
    TdmDokumentyKsiegowe& ksiegowy = *w.FRozchody->dmDokumentyKsiegowe();
    ASSERT_GT(ksiegowy.KluczDokumentu(), 0) << "the posted mirror of the issue";
    ASSERT_TRUE(ksiegowy.TestyPoprawnosci);
    ksiegowy.TestPoprawnosciDanych();
    EXPECT_TRUE(interakcja.Script().Messages().isEmpty())
        << interakcja.Script().Messages().join(u'\n').toStdString();
}

} // namespace
