#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "hospital/printouts/pSzpitalnaHistoriaChoroby.h"
#include "hospital/stay/oSzpitala.h"
#include "hospital/ward/sPobytyOddzialu.h"
#include "nursing/fFarmakoterapiaPielegniarki.h"
#include "nursing/fProceduryPielegniarki.h"
#include "nursing/fRiririvozedu.h"
#include "nursing/gZlecenieLeku.h"
#include "orders/data/dZlecenia.h"
#include "orders/record/fRiririvozeduOddzialu.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbStatement.h"
#include "programs/prgRiririvozedu.h"
#include "programs/tests/DemoRoadTest.h"
#include "registers/patients/fPacjenci.h"
#include "reports/export/RptPdfExport.h"
#include "reports/preview/RptPreview.h"
#include "testsupport/PdfText.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/forms/KvnModal.h"

#include <QApplication>
#include <QFile>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The nurse-station program on the demo: the demo nurse logs in, gets her ward at once, takes Jan
// Łukasik from the ward's list, fills his nursing card, carries out today's dressing order as a
// procedure, gives him the morning's Ketonal of the physician's order from the ward stock and
// prints the nursing card.
class RiririvozeduDemoRoadTest : public DemoRoadTest<TprgRiririvozedu> {
protected:
    void Stany() {
        okno->TestujStany();
        for (TkvnForm* f : {static_cast<TkvnForm*>(okno->FRiririvozedu.data()),
                            static_cast<TkvnForm*>(okno->FProceduryPielegniarki.data()),
                            static_cast<TkvnForm*>(okno->FFarmakoterapiaPielegniarki.data())})
            if (f)
                f->ActionList()->UpdateFormState(true, true);
        okno->MainForm()->ActionList()->UpdateFormState(true, true);
    }

    void BezKomunikatow() {
        EXPECT_TRUE(interakcja.Script().Messages().isEmpty())
            << interakcja.Script().Messages().join(u'\n').toStdString();
    }

    template <class A> void Wykonaj(A* akcja) {
        Stany();
        ASSERT_TRUE(akcja->isEnabled()) << akcja->text().toStdString();
        akcja->Execute();
        Stany();
    }
};

TEST_F(RiririvozeduDemoRoadTest, TheNurseKeepsTheNursingCardCarriesOutAnOrderAndPrintsTheCard) {
    const QStringList przed = FormyPrzyZyciu();
    TprgRiririvozedu& w = Uruchom(QStringLiteral("Riririvozedu"), QStringLiteral("BKACZMAREK"));
    ASSERT_TRUE(w.IsConnected()) << interakcja.Script().Messages().join(u'\n').toStdString();
    ASSERT_EQ(w.Oddzial(), 103) << "her one ward is chosen at once";
    EXPECT_EQ(w.windowTitle().toStdString(),
              QStringLiteral("Pielęgniarka oddziału : Oddział Chorób Wewnętrznych - %1")
                  .arg(program->UserName)
                  .toStdString());
    EXPECT_FALSE(program->UserName.isEmpty());
    for (QWidget* docked : {static_cast<QWidget*>(w.FRiririvozedu.data()),
                            static_cast<QWidget*>(w.FRiririvozeduOddzialu.data()),
                            static_cast<QWidget*>(w.FProceduryPielegniarki.data()),
                            static_cast<QWidget*>(w.FPacjenci.data())}) {
        ASSERT_TRUE(docked);
        EXPECT_GE(w.GetFormPage(docked), 0) << docked->windowTitle().toStdString();
    }

    // Jan Łukasik from the ward's list.
    Stany();
    ASSERT_TRUE(w.actPobierzPobyt->isEnabled());
    w.actPobierzPobyt->trigger();
    ASSERT_TRUE(w.FskPobytyOddzialu);
    TskPobytyOddzialu& lista = *w.FskPobytyOddzialu;
    lista.activateWindow();
    for (int i = 0; i < 20 && !lista.isActiveWindow(); ++i)
        QCoreApplication::processEvents();
    KvnDataSet* pobyty = lista.DataSet();
    ASSERT_TRUE(pobyty->Locate(QStringLiteral("POBYT"), 201));
    lista.actPobierz->Execute();
    ASSERT_EQ(w.objSzpitala()->Pobyt(), 201) << interakcja.Script().Messages().join(u'\n').toStdString();
    Stany();

    // The nursing card: the problems at admission, saved with the ward movement.
    TfrmRiririvozedu& pobyt = *w.FRiririvozedu;
    pobyt.PageControl->setCurrentWidget(pobyt.NKartaPielegnacji);
    auto* problemy = pobyt.findChild<TKvnDBMemo*>(QStringLiteral("mPielegnacjaPrzyjecie"));
    ASSERT_TRUE(problemy);
    ASSERT_FALSE(problemy->isReadOnly()) << "the nurse keeps the card of her ward's stay";
    problemy->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(problemy, QStringLiteral("Obrzek podudzi przy przyjeciu"));
    Stany();
    ASSERT_NO_FATAL_FAILURE(Wykonaj(pobyt.actZapisz));
    BezKomunikatow();
    EXPECT_TRUE(Wartosc(QStringLiteral("SELECT DANE FROM RuchOddzialowy WHERE POBYT = 201 AND ZAKLAD = 103"))
                    .toString()
                    .contains(u"Obrzek podudzi przy przyjeciu"));

    // Today's dressing change, from the orders list.
    w.actProcedury->trigger();
    TfrmProceduryPielegniarki& procedury = *w.FProceduryPielegniarki;
    EXPECT_EQ(w.PageDockSite()->currentIndex(), w.GetFormPage(&procedury));
    ASSERT_TRUE(procedury.dmZlecenia()->Zlecenia()->Locate(QStringLiteral("KLUCZ"), 9601));
    interakcja.Script().AnswerNext(true);
    ASSERT_NO_FATAL_FAILURE(Wykonaj(procedury.actZeZlecenia));
    BezKomunikatow();
    EXPECT_EQ(Wartosc(QStringLiteral("SELECT STAN || '/' || WYK_OSOBA FROM Zlecenia WHERE KLUCZ = 9601"))
                  .toString(),
              QStringLiteral("W/103"));
    EXPECT_EQ(
        Wartosc(QStringLiteral("SELECT COUNT(*) FROM Historia WHERE ZLECENIE = 9601 AND PROCEDURA = 706"))
            .toInt(),
        1);

    // The morning's Ketonal of today's physician order, from the ward stock: the batch without an
    // expiry date goes first.
    w.actFarmakoterapia->trigger();
    TfrmFarmakoterapiaPielegniarki& leki = *w.FFarmakoterapiaPielegniarki;
    EXPECT_EQ(w.PageDockSite()->currentIndex(), w.GetFormPage(&leki));
    ASSERT_NO_FATAL_FAILURE(Wykonaj(leki.actOMNowy));
    BezKomunikatow();
    KvnModalScope modal;
    modal.Next([](QWidget& okno) {
        auto& d = dynamic_cast<TdlgZlecenieLeku&>(okno);
        KvnDataSet& pozycje = *d.dmZlecenia()->WykazPoz_zlec_lekow();
        EXPECT_EQ(pozycje.RecordCount(), 3);
        if (!pozycje.Locate(QStringLiteral("PRODUKT"), 9501)) {
            ADD_FAILURE() << "no Ketonal in the order";
            return false;
        }
        EXPECT_DOUBLE_EQ(pozycje.FieldByName(QStringLiteral("Stan")).AsFloat(), 155);
        pozycje.Edit();
        pozycje.FieldByName(QStringLiteral("Wybrane")).SetAsBoolean(true);
        d.ActionList()->UpdateFormState(true, true);
        EXPECT_TRUE(d.acnOK()->isEnabled());
        d.acnOK()->Execute();
        return d.result() == QDialog::Accepted;
    });
    ASSERT_NO_FATAL_FAILURE(Wykonaj(leki.actZeZlecenia1));
    EXPECT_TRUE(modal.AllUsed());
    BezKomunikatow();
    EXPECT_EQ(
        Wartosc(QStringLiteral("SELECT LIST(P.WMAGAZYNIE || ':' || CAST(P.ILOSC AS NUMERIC(9,2)) || ':' || "
                               "H.ZLECENIE) FROM PozycjaObrotu P JOIN Historia H ON H.KLUCZ = P.HISTORIA "
                               "WHERE H.POBYT = 201 AND H.RODZAJ = 'L'"))
            .toString(),
        QStringLiteral("9711:1.00:7302"));
    EXPECT_DOUBLE_EQ(Wartosc(QStringLiteral("SELECT ILOSC FROM WMagazynie WHERE KLUCZ = 9711")).toDouble(),
                     4);

    // The nursing card printed and read back.
    Stany();
    ASSERT_TRUE(w.actDrukuj->isEnabled());
    w.actDrukuj->trigger();
    ASSERT_TRUE(w.FprnSzpitalnaHistoriaChoroby);
    TprnSzpitalnaHistoriaChoroby& wydruki = *w.FprnSzpitalnaHistoriaChoroby;
    QTreeWidgetItem* karta = nullptr;
    for (int i = 0; i < wydruki.ReportsTree->topLevelItemCount(); ++i)
        if (wydruki.ReportsTree->topLevelItem(i)->text(0) == u"Karta indywidualnej pielęgnacji pacjenta")
            karta = wydruki.ReportsTree->topLevelItem(i);
    ASSERT_TRUE(karta);
    wydruki.ReportsTree->setCurrentItem(karta);
    wydruki.ChangeReport();
    wydruki.ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(wydruki.actPreview->isEnabled());
    wydruki.actPreview->Execute();
    ASSERT_TRUE(wydruki.kvnPreviewForm());
    const QString pdf = demo.folder->filePath(QStringLiteral("karta.pdf"));
    RptPdfExport eksport;
    eksport.FileName = pdf;
    eksport.ShowDialog = false;
    eksport.OpenAfterExport = false;
    wydruki.ExportTo(eksport);
    BezKomunikatow();
    const QString tekst = KvnPdfText::Read(pdf).simplified();
    for (const char* s : {"Łukasik", "Obrzek podudzi przy przyjeciu"})
        EXPECT_TRUE(tekst.contains(QString::fromUtf8(s))) << s << "\n" << tekst.toStdString();

    // The shift's end: the logout and the end of work from the menu.
    WylogowanieIKoniecPracy(przed);
}

} // namespace
