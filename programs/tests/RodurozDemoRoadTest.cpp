#include "accounting/dDokumentyKsiegowe.h"
#include "clinic/dmHistoriaXML.h"
#include "clinic/dmSwiadczenia.h"
#include "clinic/sSwiadczenia.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "hospital/printouts/pSzpitalnaHistoriaChoroby.h"
#include "hospital/stay/oSzpitala.h"
#include "hospital/ward/fOddzial.h"
#include "hospital/ward/sPobytyOddzialu.h"
#include "invoicing/fFaktury.h"
#include "invoicing/fRozliczaniePacjenta.h"
#include "invoicing/pFaktury.h"
#include "nfz/fSwiadczeniaOddzialu.h"
#include "orders/catalogue/tSeekICD10.h"
#include "orders/data/dZlecenia.h"
#include "orders/record/fFarmakoterapiaOddzialu.h"
#include "orders/windows/fSkierowanie.h"
#include "orders/windows/fZleceniaLekarskie.h"
#include "orders/windows/fZleceniaOddzialu.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbStatement.h"
#include "prescriptions/medicines/StronyOpisuPharmindex.h"
#include "prescriptions/medicines/dPharmindex.h"
#include "prescriptions/medicines/gPHI_OpisProduktu.h"
#include "prescriptions/medicines/gPHI_browser.h"
#include "prescriptions/medicines/sPharmindex.h"
#include "prescriptions/window/fRecepty.h"
#include "programs/prgOddzial.h"
#include "programs/tests/DemoRoadTest.h"
#include "programs/tests/PodpisLekarza.h"
#include "registers/persons/fOsoby.h"
#include "registers/units/fZaklady.h"
#include "reports/export/RptPdfExport.h"
#include "reports/preview/RptPreview.h"
#include "sickleave/dZwolnienia.h"
#include "sickleave/fZwolnienia.h"
#include "signing/gCertOsoby.h"
#include "stores/sProdukty.h"
#include "stores/sStanyMagazynowe.h"
#include "testsupport/PdfText.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnEdit.h"
#include "ui/controls/KvnRadioGroup.h"
#include "ui/dbcontrols/KvnDBButtonedEdit.h"
#include "ui/dbcontrols/KvnDBCheckListBox.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/forms/KvnModal.h"
#include "ui/grid/KvnDBGrid.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kOddzial = QStringLiteral("Oddział Chorób Wewnętrznych");

// The open window of the class, nullptr when none is shown.
template <class F> F* Otwarte() {
    for (QWidget* w : QApplication::allWidgets())
        if (auto* f = qobject_cast<F*>(w); f && f->IsOpen())
            return f;
    return nullptr;
}

// The ward program on the demo: the demo users log in through the login dialog and work the
// windows by their captions and actions.
class RodurozDemoRoadTest : public DemoRoadTest<TprgOddzial> {
protected:
    TprgOddzial& Zaloguj(const QString& uzytkownik) { return Uruchom(QStringLiteral("Roduroz"), uzytkownik); }

    // The ward from the ward menu, then Jan Łukasik from the ward's list of stays.
    void WybierzLukasika() {
        QAction* oddzial = nullptr;
        for (QAction* a : okno->mnOddzialy->actions())
            if (a->text().remove(u'&') == kOddzial)
                oddzial = a;
        ASSERT_TRUE(oddzial) << "the ward is offered";
        oddzial->trigger();
        Stany();
        ASSERT_TRUE(okno->actPobierzPobyt->isEnabled());
        okno->actPobierzPobyt->trigger();
        TskPobytyOddzialu* lista = Otwarte<TskPobytyOddzialu>();
        ASSERT_TRUE(lista);
        Aktywuj(*lista);
        KvnDataSet* pobyty = lista->DataSet();
        bool jest = false;
        for (pobyty->First(); !pobyty->Eof() && !jest; pobyty->Next())
            jest = pobyty->FieldByName(QStringLiteral("NAZWISKO")).AsString() == u"Łukasik" &&
                   pobyty->FieldByName(QStringLiteral("IMIE")).AsString() == u"Jan";
        ASSERT_TRUE(jest) << "Jan Łukasik lies on the ward";
        pobyty->Prior();
        lista->actPobierz->Execute();
        ASSERT_EQ(okno->objSzpitala()->Pacjent(), 101);
        Stany();
    }

    // A look-up fills its list when its window becomes the active one.
    static void Aktywuj(QWidget& w) {
        w.activateWindow();
        for (int i = 0; i < 20 && !w.isActiveWindow(); ++i)
            QCoreApplication::processEvents();
        ASSERT_TRUE(w.isActiveWindow());
    }

    // The states as the windows' timers would set them: the ward window's test tells the stay
    // object whether the ward's data may change, which the patient's windows read.
    void Stany() {
        okno->TestujStany();
        if (okno->FOddzial)
            Stany(*okno->FOddzial);
        okno->MainForm()->ActionList()->UpdateFormState(true, true);
    }

    // Nothing was told to the user on the way: no refusal, no error.
    void BezKomunikatow() {
        EXPECT_TRUE(interakcja.Script().Messages().isEmpty())
            << interakcja.Script().Messages().join(u'\n').toStdString();
    }

    static void Stany(TkvnForm& forma) { forma.ActionList()->UpdateFormState(true, true); }

    // The patient's window of a main-window action, as its button opens it.
    template <class F> void Otworz(TKvnAction* akcja, const QPointer<F>& forma, F*& otwarta) {
        ASSERT_TRUE(akcja->isEnabled()) << akcja->text().toStdString();
        akcja->trigger();
        otwarta = forma.data();
        ASSERT_TRUE(otwarta);
        Stany(*otwarta);
    }

    // The user logs in, takes Jan Łukasik and opens the patient's window of a main-window action.
    template <class F>
    void OknoLukasika(const QString& uzytkownik, TKvnAction* TprgOddzial::*akcja,
                      QPointer<F> TprgOddzial::*forma, F*& otwarta) {
        Zaloguj(uzytkownik);
        ASSERT_NO_FATAL_FAILURE(WybierzLukasika());
        Otworz((*okno).*akcja, (*okno).*forma, otwarta);
    }

    // An action of a window, as its button runs it once it is enabled.
    template <class A> static void Wykonaj(TkvnForm& forma, A* akcja) {
        ASSERT_TRUE(akcja->isEnabled()) << akcja->text().toStdString();
        akcja->Execute();
        Stany(forma);
    }

    // Types a fragment of a name into a look-up's search box and presses Enter there; gives what
    // the list then shows in the column of that caption.
    static QStringList Szukaj(TkvnSeekForm& lista, TKvnEdit& pole, const QString& tekst,
                              const QString& kolumna) {
        pole.setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(&pole, tekst);
        QTest::keyClick(&pole, Qt::Key_Return);
        const QAbstractItemModel& model = *lista.DataList->model();
        int k = 0;
        while (k < model.columnCount() && model.headerData(k, Qt::Horizontal).toString() != kolumna)
            ++k;
        QStringList wiersze;
        for (int i = 0; k < model.columnCount() && i < model.rowCount(); ++i)
            wiersze << model.index(i, k).data().toString();
        return wiersze;
    }
};

// Each demo user reaches what his work needs: the administrator every register and printout of
// the ward, the doctor the orders and printouts, the nurse the drugs given; nobody meets "Brak
// uprawnień" on the way.
TEST_F(RodurozDemoRoadTest, TheDemoUsersReachTheWindowsOfTheirWork) {
    const struct {
        const char* uzytkownik;
        bool kartoteki;
    } przypadki[] = {{"ADMINISTRATOR", true}, {"TWISNIEWSKI", true}, {"BKACZMAREK", false}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.uzytkownik);
        TprgOddzial& w = Zaloguj(QString::fromLatin1(p.uzytkownik));
        WybierzLukasika();
        for (TKvnAction* a : {w.actZlLekarskie, w.actFarmakoterapia, w.actDrukHistoriiChoroby,
                              w.actZleceniaSzpitalne, w.actPacjenciOddzialu})
            EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
        if (p.kartoteki) {
            w.actKartotekaFirmExecute();
            w.actKartotekaOsobowaExecute();
            w.actJednostkiOrganizacyjneExecute();
            EXPECT_TRUE(Otwarte<TfrmOsoby>());
            EXPECT_TRUE(Otwarte<TfrmZaklady>());
        }
        BezKomunikatow();
        Zakoncz();
    }
}

// The doctor orders Ketonal at 8:00 and 20:00 by mouth, the nurse gives it from the ward's store
// found by name, and the discharge card of the stay prints the patient, the drug and the ward.
TEST_F(RodurozDemoRoadTest, TheDoctorOrdersTheNurseGivesAndTheDischargeCardPrints) {
    // The doctor's order.
    {
        TfrmZleceniaLekarskie* zlecenia = nullptr;
        ASSERT_NO_FATAL_FAILURE(OknoLukasika(QStringLiteral("TWISNIEWSKI"), &TprgOddzial::actZlLekarskie,
                                             &TprgOddzial::FZleceniaLekarskie, zlecenia));
        ASSERT_NO_FATAL_FAILURE(Wykonaj(*zlecenia, zlecenia->actNoweZlecenie));
        ASSERT_NO_FATAL_FAILURE(Wykonaj(*zlecenia, zlecenia->actNaglowekZapisz));
        ASSERT_NO_FATAL_FAILURE(Wykonaj(*zlecenia, zlecenia->actNowaPozycja));
        TskProdukty* produkty = Otwarte<TskProdukty>();
        ASSERT_TRUE(produkty) << "the product look-up opens for the new position";
        Aktywuj(*produkty);
        const QStringList leki =
            Szukaj(*produkty, *produkty->eNazwa, QStringLiteral("Ket"), QStringLiteral("Nazwa handlowa"));
        ASSERT_EQ(leki, QStringList{QStringLiteral("Ketonal tabl. 100 mg")});
        produkty->actPobierz->Execute();
        Stany(*zlecenia);
        auto* godziny = zlecenia->findChild<TKvnDBCheckListBox*>(QStringLiteral("GODZ_PODANIA"));
        ASSERT_TRUE(godziny);
        for (int i = 0; i < godziny->count(); ++i)
            if (const QString g = godziny->item(i)->text(); g.endsWith(u"8:00") && !g.endsWith(u"18:00"))
                godziny->item(i)->setCheckState(Qt::Checked);
            else if (g.endsWith(u"20:00"))
                godziny->item(i)->setCheckState(Qt::Checked);
        auto* droga = zlecenia->findChild<TKvnDBComboBox*>(QStringLiteral("DROGA_PODANIA"));
        ASSERT_TRUE(droga);
        const int doustnie = droga->findText(QStringLiteral("Doustnie"), Qt::MatchEndsWith);
        ASSERT_GE(doustnie, 0);
        droga->setCurrentIndex(doustnie);
        emit droga->activated(doustnie);
        Stany(*zlecenia);
        ASSERT_NO_FATAL_FAILURE(Wykonaj(*zlecenia, zlecenia->actZapiszPozycje));
        BezKomunikatow();
        EXPECT_EQ(Wartosc(QStringLiteral(
                              "SELECT P.GODZ_PODANIA || '|' || P.DROGA_PODANIA || '|' || P.NAZWAIOPIS FROM "
                              "POZ_ZLEC_LEKOW P JOIN ZLECENIA Z ON Z.KLUCZ = P.ZLECENIE WHERE Z.POBYT = 201 "
                              "AND Z.TYP = 'F' AND P.PRODUKT = 9501 AND P.KLUCZ <> 9701"))
                      .toString(),
                  QStringLiteral("8;20|U|Ketonal tabl. 100 mg, tabl. 100 mg"));
    }

    // The nurse gives it from the ward's store.
    {
        TfrmFarmakoterapiaOddzialu* podanie = nullptr;
        ASSERT_NO_FATAL_FAILURE(OknoLukasika(QStringLiteral("BKACZMAREK"), &TprgOddzial::actFarmakoterapia,
                                             &TprgOddzial::FFarmakoterapiaOddzialu, podanie));
        ASSERT_NO_FATAL_FAILURE(Wykonaj(*podanie, podanie->actOMNowy));
        QStringList partie;
        KvnModalScope modal;
        modal.Next([&partie](QWidget& window) {
            auto& sk = dynamic_cast<TskStanyMagazynowe&>(window);
            partie = Szukaj(sk, *sk.Nazwa, QStringLiteral("Ket"), QStringLiteral("Seria"));
            sk.actPobierz->Execute();
            return sk.ModalResult() == mrOK;
        });
        ASSERT_NO_FATAL_FAILURE(Wykonaj(*podanie, podanie->actPONowa));
        EXPECT_EQ(partie,
                  QStringList({QStringLiteral("KT2401"), QStringLiteral("KT2417"), QStringLiteral("KT2399")}))
            << "the batches of Ketonal, the sooner expiry first, the one without an expiry last";
        ASSERT_NO_FATAL_FAILURE(Wykonaj(*podanie, podanie->actPOZapisz));
        BezKomunikatow();
        EXPECT_EQ(Wartosc(QStringLiteral("SELECT COUNT(*) FROM PozycjaObrotu WHERE PACJENT = 101 AND "
                                         "WMAGAZYNIE = 9511"))
                      .toInt(),
                  1);
    }

    // The doctor writes the treatment into the discharge card and prints it.
    TprgOddzial& w = Zaloguj(QStringLiteral("TWISNIEWSKI"));
    WybierzLukasika();
    TfrmOddzial* rekord = w.FOddzial.data();
    ASSERT_TRUE(rekord);
    TKvnDBMemo* leczenie = nullptr;
    for (TKvnDBMemo* m : rekord->NKartaInformacyjna->findChildren<TKvnDBMemo*>())
        if (m->DataField() == u"Leczenie")
            leczenie = m;
    ASSERT_TRUE(leczenie);
    Stany(*rekord);
    ASSERT_FALSE(leczenie->isReadOnly());
    leczenie->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(leczenie, QStringLiteral("Ketonal 100 mg doustnie o 8:00 i 20:00"));
    Stany(*rekord);
    ASSERT_NO_FATAL_FAILURE(Wykonaj(*rekord, rekord->actZapisz));
    BezKomunikatow();
    EXPECT_TRUE(
        Wartosc(QStringLiteral("SELECT DANE FROM Pobyty WHERE KLUCZ = 201")).toString().contains(u"Ketonal"))
        << "the treatment is stored with the stay";
    Stany();
    TprnSzpitalnaHistoriaChoroby* wydruki = nullptr;
    ASSERT_NO_FATAL_FAILURE(Otworz(w.actDrukHistoriiChoroby, w.FprnSzpitalnaHistoriaChoroby, wydruki));
    QTreeWidgetItem* karta = nullptr;
    for (int i = 0; i < wydruki->ReportsTree->topLevelItemCount(); ++i)
        if (wydruki->ReportsTree->topLevelItem(i)->text(0) == u"Karta informacyjna wypisu ze szpitala")
            karta = wydruki->ReportsTree->topLevelItem(i);
    ASSERT_TRUE(karta);
    wydruki->ReportsTree->setCurrentItem(karta);
    wydruki->ChangeReport();
    Stany(*wydruki);
    ASSERT_NO_FATAL_FAILURE(Wykonaj(*wydruki, wydruki->actPreview));
    ASSERT_TRUE(wydruki->kvnPreviewForm());
    EXPECT_GE(wydruki->kvnPreviewForm()->Preview()->PageCount(), 1);
    const QString plik = demo.folder->filePath(QStringLiteral("karta.pdf"));
    RptPdfExport pdf;
    pdf.FileName = plik;
    pdf.ShowDialog = false;
    pdf.OpenAfterExport = false;
    wydruki->ExportTo(pdf);
    BezKomunikatow();
    // The ward's name may break over two lines of its box.
    const QString tekst = KvnPdfText::Read(plik).simplified();
    for (const char* s : {"Łukasik", "Jan", "58031430017", "Ketonal", "Oddział Chorób Wewnętrznych"})
        EXPECT_TRUE(tekst.contains(QString::fromUtf8(s))) << s << "\n" << tekst.toStdString();
}

// The doctor browses the drug database from the menu: a search finds the demo's Ketonal and the
// package's texts open; a drug line of the physician orders with a package of the drug database
// opens that package's description.
TEST_F(RodurozDemoRoadTest, TheDrugDatabaseOpensFromTheMenuAndFromADrugLine) {
    TprgOddzial& w = Zaloguj(QStringLiteral("TWISNIEWSKI"));
    Stany();
    ASSERT_TRUE(w.actPharmindex->isEnabled());
    QStringList znalezione;
    QString opis;
    {
        KvnModalScope modal;
        modal.Next([&](QWidget& window) {
            auto& sk = dynamic_cast<TskPharmindex&>(window);
            EXPECT_FALSE(sk.actPobierz->isVisible()) << "browsing chooses nothing";
            znalezione = Szukaj(sk, *sk.Nazwa, QStringLiteral("ketonal"), QStringLiteral("Nazwa"));
            sk.KvnTestForm();
            Stany(sk);
            EXPECT_TRUE(sk.Strony->actDzialanie->isEnabled());
            sk.Strony->actDzialanie->Execute();
            return false;
        });
        modal.Next([&](QWidget& window) {
            opis = dynamic_cast<TdlgPHI_browser&>(window).Przegladarka()->toPlainText();
            return true;
        });
        w.actPharmindex->trigger();
        EXPECT_TRUE(modal.AllUsed());
    }
    EXPECT_EQ(znalezione, QStringList(3, QStringLiteral("Ketonal")));
    EXPECT_TRUE(opis.contains(u"Niesteroidowe leki przeciwzapalne")) << opis.toStdString();
    BezKomunikatow();

    TfrmZleceniaLekarskie* zlecenia = nullptr;
    ASSERT_NO_FATAL_FAILURE(WybierzLukasika());
    ASSERT_NO_FATAL_FAILURE(Otworz(w.actZlLekarskie, w.FZleceniaLekarskie, zlecenia));
    KvnDataSet& pozycje = *zlecenia->dmZlecenia()->Poz_zlec_lekow();
    ASSERT_TRUE(pozycje.Locate(QStringLiteral("KLUCZ"), 9701)) << "the demo's Ketonal line";
    Stany(*zlecenia);
    QString pakiet;
    {
        KvnModalScope modal;
        modal.Next([&](QWidget& window) {
            auto& d = dynamic_cast<TdlgPHI_OpisProduktu&>(window);
            pakiet = d.dmPharmindex()->WykazLekow()->FieldByName(QStringLiteral("PACKAGEID")).AsString();
            return true;
        });
        ASSERT_NO_FATAL_FAILURE(Wykonaj(*zlecenia, zlecenia->actPharmindex));
        EXPECT_TRUE(modal.AllUsed());
    }
    EXPECT_EQ(pakiet, u"10101");
    BezKomunikatow();
}

// The doctor writes a sick-leave certificate for the stay beside the demo one; the filter he
// chose is the one the window opens with next time.
TEST_F(RodurozDemoRoadTest, TheDoctorWritesASickLeaveCertificateAndItsListKeepsItsFilter) {
    TfrmZwolnienia* zwolnienia = nullptr;
    ASSERT_NO_FATAL_FAILURE(OknoLukasika(QStringLiteral("TWISNIEWSKI"), &TprgOddzial::actZwolnienia,
                                         &TprgOddzial::FZwolnienia, zwolnienia));
    EXPECT_EQ(zwolnienia->dmZwolnienia()->Lekarz, 101) << "the ward's doctor issues it";
    EXPECT_EQ(zwolnienia->dmZwolnienia()->Zwolnienia()->RecordCount(), 1)
        << "the demo certificate of the stay";
    ASSERT_NO_FATAL_FAILURE(Wykonaj(*zwolnienia, zwolnienia->actNowe));
    ASSERT_NO_FATAL_FAILURE(Wykonaj(*zwolnienia, zwolnienia->actZapisz));
    BezKomunikatow();
    EXPECT_EQ(Wartosc(QStringLiteral("SELECT LIST(LP || '/' || LEKARZ || '/' || CAST(SZPITAL AS INTEGER), ' "
                                     "') FROM (SELECT * FROM "
                                     "Zwolnienia WHERE POBYT = 201 ORDER BY LP)"))
                  .toString(),
              QStringLiteral("1/101/1 2/101/1"));

    zwolnienia->rgWarunki->Button(1)->click();
    EXPECT_EQ(okno->objSzpitala()->FieldByName(QStringLiteral("WarunkiZwolnienPacjenta"))->AsInteger(), 1);
    ReleaseForm(okno->FZwolnienia);
    ASSERT_FALSE(okno->FZwolnienia);
    Stany();
    ASSERT_NO_FATAL_FAILURE(Otworz(okno->actZwolnienia, okno->FZwolnienia, zwolnienia));
    EXPECT_EQ(zwolnienia->rgWarunki->ItemIndex(), 1) << "\"Wszystko\" stays chosen";
    BezKomunikatow();
}

} // namespace

namespace {

// "Fakturowanie" of the ward opens the sales invoicing window over the stay's finances, on a
// sales register; a second patient releases it with the patient's windows.
TEST_F(RodurozDemoRoadTest, InvoicingOpensFromTheFileMenu) {
    TprgOddzial& w = Zaloguj(QStringLiteral("ADMINISTRATOR"));
    ASSERT_NO_FATAL_FAILURE(WybierzLukasika());
    Stany();
    ASSERT_TRUE(w.actFakturowanie->isEnabled());
    w.actFakturowanie->trigger();
    ASSERT_TRUE(w.FFaktury);
    EXPECT_TRUE(w.FFaktury->isVisible());
    EXPECT_EQ(w.FFaktury->windowTitle(), QStringLiteral("Wystawianie faktur"));
    EXPECT_EQ(w.FFaktury->Typ, QStringLiteral("F"));
    BezKomunikatow();
    w.ZamknijFormyPacjenta();
    EXPECT_FALSE(w.FFaktury);
}

} // namespace

namespace {

// "Rozliczenie finansowe pacjenta" opens the settlement window over the stay in place of the
// invoicing window; "Fakturowanie" puts the invoicing window back in its place; the patient's
// windows go with the patient.
TEST_F(RodurozDemoRoadTest, PatientSettlementOpensInPlaceOfTheInvoicingWindow) {
    TprgOddzial& w = Zaloguj(QStringLiteral("ADMINISTRATOR"));
    ASSERT_NO_FATAL_FAILURE(WybierzLukasika());
    Stany();
    ASSERT_TRUE(w.actFakturowanie->isEnabled());
    w.actFakturowanie->trigger();
    ASSERT_TRUE(w.FFaktury && w.FFaktury->isVisible());
    Stany();
    ASSERT_TRUE(w.actRozliczeniePacjenta->isEnabled());
    w.actRozliczeniePacjenta->trigger();
    ASSERT_TRUE(w.RozliczeniePacjenta());
    EXPECT_TRUE(w.RozliczeniePacjenta()->isVisible());
    EXPECT_FALSE(w.FFaktury && w.FFaktury->isVisible());
    EXPECT_NE(w.RozliczeniePacjenta()->windowTitle(), QStringLiteral("Wystawianie faktur"));
    // A second use while it shows changes nothing.
    const QPointer<TfrmRozliczaniePacjenta> pierwsze = w.RozliczeniePacjenta();
    w.actRozliczeniePacjenta->trigger();
    EXPECT_EQ(w.RozliczeniePacjenta(), pierwsze.data());
    BezKomunikatow();
    w.actFakturowanie->trigger();
    EXPECT_FALSE(w.RozliczeniePacjenta() && w.RozliczeniePacjenta()->isVisible());
    EXPECT_TRUE(w.FFaktury && w.FFaktury->isVisible());
    w.actRozliczeniePacjenta->trigger();
    ASSERT_TRUE(w.RozliczeniePacjenta());
    w.ZamknijFormyPacjenta();
    EXPECT_FALSE(w.RozliczeniePacjenta());
}

} // namespace

namespace {

// The doctor's long day on the ward: an order, a prescription of a drug typed by hand, a sick-leave
// certificate, the discharge card printed and exported, the NFZ services and the invoicing
// window; then "Wylogowanie z systemu" and "Koniec pracy" as their menu items run them. The
// session ends cleanly and leaves no window of it behind.
TEST_F(RodurozDemoRoadTest, TheDoctorsLongSessionEndsWithLogoutAndTheEndOfWork) {
    const QStringList przed = FormyPrzyZyciu();
    TfrmZleceniaLekarskie* zlecenia = nullptr;
    ASSERT_NO_FATAL_FAILURE(OknoLukasika(QStringLiteral("TWISNIEWSKI"), &TprgOddzial::actZlLekarskie,
                                         &TprgOddzial::FZleceniaLekarskie, zlecenia));
    TprgOddzial& w = *okno;
    // On the screen, with its timers and the event loop running between the steps, as a person
    // works it.
    w.show();
    QTest::qWait(300);
    ASSERT_NO_FATAL_FAILURE(Wykonaj(*zlecenia, zlecenia->actNoweZlecenie));
    ASSERT_NO_FATAL_FAILURE(Wykonaj(*zlecenia, zlecenia->actNaglowekZapisz));

    QTest::qWait(200);
    Stany();
    TfrmRecepty* recepty = nullptr;
    ASSERT_NO_FATAL_FAILURE(Otworz(w.actRecepty, w.FRecepty, recepty));
    ASSERT_NO_FATAL_FAILURE(Wykonaj(*recepty, recepty->actNowaRecepta));
    recepty->Produkt->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(recepty->Produkt, QStringLiteral("Polopiryna S tabl. 300 mg"));
    auto* dawkowanie = recepty->findChild<TKvnDBMemo*>(QStringLiteral("mDAWKOWANIE"));
    ASSERT_TRUE(dawkowanie);
    dawkowanie->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(dawkowanie, QStringLiteral("1 x dziennie"));
    ASSERT_NO_FATAL_FAILURE(Wykonaj(*recepty, recepty->actZapiszPozycje));

    QTest::qWait(200);
    Stany();
    TfrmZwolnienia* zwolnienia = nullptr;
    ASSERT_NO_FATAL_FAILURE(Otworz(w.actZwolnienia, w.FZwolnienia, zwolnienia));
    ASSERT_NO_FATAL_FAILURE(Wykonaj(*zwolnienia, zwolnienia->actNowe));
    ASSERT_NO_FATAL_FAILURE(Wykonaj(*zwolnienia, zwolnienia->actZapisz));

    QTest::qWait(200);
    Stany();
    TprnSzpitalnaHistoriaChoroby* wydruki = nullptr;
    ASSERT_NO_FATAL_FAILURE(Otworz(w.actDrukHistoriiChoroby, w.FprnSzpitalnaHistoriaChoroby, wydruki));
    for (int i = 0; i < wydruki->ReportsTree->topLevelItemCount(); ++i)
        if (wydruki->ReportsTree->topLevelItem(i)->text(0) == u"Karta informacyjna wypisu ze szpitala")
            wydruki->ReportsTree->setCurrentItem(wydruki->ReportsTree->topLevelItem(i));
    wydruki->ChangeReport();
    Stany(*wydruki);
    ASSERT_NO_FATAL_FAILURE(Wykonaj(*wydruki, wydruki->actPreview));
    RptPdfExport pdf;
    pdf.FileName = demo.folder->filePath(QStringLiteral("sesja.pdf"));
    pdf.ShowDialog = false;
    pdf.OpenAfterExport = false;
    wydruki->ExportTo(pdf);
    EXPECT_TRUE(QFile::exists(pdf.FileName));

    QTest::qWait(200);
    Stany();
    ASSERT_TRUE(w.actSwiadczenia->isEnabled());
    w.actSwiadczenia->trigger();
    ASSERT_TRUE(w.FSwiadczenia);
    // "szuKaj": the look-up of the ward's services, which frees itself once its choice is made.
    TfrmSwiadczeniaOddzialu& uslugi = *w.FSwiadczenia;
    Stany(uslugi);
    ASSERT_TRUE(uslugi.actSzukaj->isEnabled());
    {
        KvnModalScope wybor;
        wybor.Next([](QWidget& okienko) {
            auto& sk = dynamic_cast<TskSwiadczenia&>(okienko);
            KvnDataSet& wykaz = *sk.dmSwiadczenia()->WykazSwiadczen();
            if (!wykaz.IsEmpty())
                sk.actPobierz->Execute();
            else
                sk.SetModalResult(mrCancel);
            return sk.ModalResult() == mrOK;
        });
        uslugi.actSzukaj->Execute();
        EXPECT_TRUE(wybor.AllUsed());
    }
    QTest::qWait(200);
    Stany();
    ASSERT_TRUE(w.actFakturowanie->isEnabled());
    w.actFakturowanie->trigger();
    ASSERT_TRUE(w.FFaktury);
    EXPECT_TRUE(
        w.FFaktury->StatusPanel->text().startsWith(QStringLiteral("Brak uprawnień do rejestrów faktur")))
        << "the doctor holds no invoice register and is told so";
    QTest::qWait(200);
    const QStringList komunikaty = interakcja.Script().Messages();

    Stany();
    QAction* wylogowanie = Polecenie(w, QStringLiteral("Wylogowanie z systemu"));
    ASSERT_TRUE(wylogowanie);
    wylogowanie->trigger();
    QTest::qWait(300);
    EXPECT_FALSE(w.IsConnected()) << interakcja.Script().Messages().join(u'\n').toStdString();
    EXPECT_EQ(interakcja.Script().Messages(), komunikaty) << "the logout refused nothing";
    QAction* koniec = Polecenie(w, QStringLiteral("Koniec pracy"));
    ASSERT_TRUE(koniec);
    koniec->trigger();
    QTest::qWait(300);
    EXPECT_FALSE(w.isVisible());
    Zakoncz();
    EXPECT_EQ(FormyPrzyZyciu(), przed) << "no window of the session outlives it";
}

// The doctor refers Jan Łukasik to a clinic from the ward's orders: the referral starts with the
// stay's main diagnosis, he chooses another in the ICD-10 look-up and the advice offered, and the
// referral is stored with his choice.
TEST_F(RodurozDemoRoadTest, TheDoctorRefersThePatientWithTheDiagnosisHeChose) {
    Zaloguj(QStringLiteral("TWISNIEWSKI"));
    ASSERT_NO_FATAL_FAILURE(WybierzLukasika());
    TfrmZleceniaOddzialu* zlecenia = okno->FZleceniaOddzialu.data();
    ASSERT_TRUE(zlecenia) << "the ward's orders are docked beside the record";
    zlecenia->KvnTestForm();
    Stany(*zlecenia);
    KvnModalScope modal;
    bool zapisane = false;
    modal.Next([&](QWidget& window) {
        auto* s = qobject_cast<TfrmSkierowanie*>(&window);
        EXPECT_NE(s, nullptr) << window.metaObject()->className();
        if (!s)
            return false;
        s->KvnTestForm();
        Stany(*s);
        EXPECT_FALSE(s->btnChoroba->isHidden());
        modal.Next([](QWidget& lookUp) {
            auto& f = dynamic_cast<TtrSeekICD10&>(lookUp);
            f.eKod->setText(QStringLiteral("I10"));
            f.KodZmieniony();
            f.actPobierz->Execute();
            return true;
        });
        s->btnChoroba->click();
        auto* porada = s->findChild<QToolButton*>(QStringLiteral("btnSpc_rodzaj"));
        EXPECT_TRUE(porada && porada->menu() && !porada->menu()->actions().isEmpty());
        if (!porada || !porada->menu() || porada->menu()->actions().isEmpty())
            return false;
        porada->menu()->actions().first()->trigger();
        // The demo's clinics of the referral dictionary.
        auto* poradnia = s->findChild<TKvnDBComboBox*>(QStringLiteral("Spc_poradnia_kod"));
        EXPECT_TRUE(poradnia && poradnia->count() >= 2);
        if (!poradnia)
            return false;
        poradnia->SetValue(QStringLiteral("1100"));
        emit poradnia->activated(poradnia->currentIndex());
        s->KvnTestForm();
        Stany(*s);
        EXPECT_TRUE(s->actZapisz->isEnabled());
        if (!s->actZapisz->isEnabled())
            return false;
        s->actZapisz->Execute();
        zapisane = true;
        return true;
    });
    ASSERT_NO_FATAL_FAILURE(Wykonaj(*zlecenia, zlecenia->actSkierowanie));
    EXPECT_TRUE(modal.AllUsed());
    EXPECT_TRUE(zapisane);
    BezKomunikatow();
    EXPECT_EQ(
        Wartosc(QStringLiteral("SELECT LIST(TRIM(CHOROBA)) FROM Zlecenia WHERE TYP = 'S' AND PACJENT = 101"))
            .toString(),
        QStringLiteral("I10"));
    const QString dane =
        Wartosc(QStringLiteral("SELECT DANE FROM Zlecenia WHERE TYP = 'S' AND PACJENT = 101")).toString();
    EXPECT_TRUE(dane.contains(QStringLiteral("Spc_poradnia=Poradnia kardiologiczna"))) << dane.toStdString();
}

// The doctor signs Jan Łukasik's stay history with his certificate from "Podpis" of the panel "Na
// oddziale", both ways a doctor holds one: from his personal store, chosen in the dialog, and then
// one he keeps with his person through "Zapamiętanie/usunięcie certyfikatu" (the store emptied, so
// only the kept one can sign). Each time what is stored verifies as his signature with that
// certificate of the document the dialog showed, the status bar says when the stay was signed, and
// the next opening lists the signatures among the earlier ones.
TEST_F(RodurozDemoRoadTest, TheDoctorSignsTheStaysHistoryAndTheStayShowsSigned) {
    PodpisLekarza podpis(demo.folder->path(), QStringLiteral("Tomasz"), QStringLiteral("Wiśniewski"));
    ustawieniaDodatkowe = podpis.Ustawienia();
    const QString podpisy = QStringLiteral("FROM PozycjeHistoriXML P JOIN HistoriaXML H ON H.KLUCZ = "
                                           "P.HISTORIAXML WHERE H.POBYT = 201 AND P.RODZAJ = 'PE'");
    const struct {
        const char* nazwa;
        bool zapamietany;
    } przypadki[] = {{"z magazynu osobistego", false}, {"zapamiętany z osobą", true}};
    int n = 0;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        ++n;
        TprgOddzial& w = Zaloguj(QStringLiteral("TWISNIEWSKI"));
        ASSERT_NO_FATAL_FAILURE(WybierzLukasika());
        EXPECT_EQ(w.StatusPanel[0]->text().startsWith(QStringLiteral("Podpisano")), n > 1);
        TestCertificate certyfikat = podpis.Certyfikat;
        if (p.zapamietany) {
            certyfikat = podpis.Nowy();
            PodpisLekarza::OproznijMagazyn();
            const QString haslo = QStringLiteral("Hasło-lekarza-7");
            const QString plik = demo.folder->filePath(QStringLiteral("lekarz.p12"));
            {
                QFile f(plik);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(certyfikat.Pkcs12(haslo));
            }
            Stany();
            ASSERT_TRUE(w.actCertyficat->isEnabled());
            KvnModalScope modal;
            bool zapisany = false;
            modal.Next([&](QWidget& okno) {
                auto& d = dynamic_cast<TdlgCertOsoby&>(okno);
                d.ActionList()->UpdateFormState(true, true);
                modal.Next([&](QWidget& wybor) {
                    dynamic_cast<QFileDialog&>(wybor).selectFile(plik);
                    return true;
                });
                d.acnPobierz->trigger();
                d.HCert->setText(haslo);
                d.ActionList()->UpdateFormState(true, true);
                d.acnOK()->trigger();
                zapisany = d.result() == QDialog::Accepted;
                return zapisany;
            });
            w.actCertyficat->trigger();
            EXPECT_TRUE(modal.AllUsed());
            ASSERT_TRUE(zapisany) << interakcja.Script().Messages().join(u'\n').toStdString();
            Stany();
        }
        QAbstractButton* przycisk = Przycisk(*w.cpNaOddziale, QStringLiteral("Podpis"));
        ASSERT_TRUE(przycisk);
        ASSERT_TRUE(przycisk->isEnabled());
        const QByteArray pokazany = PodpisLekarza::Podpisz(
            *przycisk, interakcja,
            QStringLiteral("Podpis elektroniczny historii choroby - oddział szpitalny"), p.zapamietany);
        ASSERT_FALSE(pokazany.isEmpty()) << interakcja.Script().Messages().join(u'\n').toStdString();
        BezKomunikatow();

        ASSERT_EQ(Wartosc(QStringLiteral("SELECT COUNT(*) ") + podpisy).toInt(), n);
        const QByteArray zapisany =
            Wartosc(QStringLiteral("SELECT FIRST 1 P.XML ") + podpisy + QStringLiteral(" ORDER BY P.LP DESC"))
                .toString()
                .toUtf8();
        EXPECT_EQ(podpis.Bledy(zapisany, certyfikat), QStringList());
        EXPECT_TRUE(zapisany.contains("58031430017")) << "the stay's document, with the patient";
        EXPECT_TRUE(pokazany.contains("58031430017"));

        Stany();
        // The moment the store keeps as the stay's last signature, as the user reads dates.
        const QDateTime podpisano =
            Wartosc(QStringLiteral("SELECT MAX(H.OSTATNIO_PODPISANE) ") + podpisy).toDateTime();
        ASSERT_TRUE(podpisano.isValid());
        EXPECT_EQ(w.StatusPanel[0]->text().toStdString(),
                  (QStringLiteral("Podpisano ") + podpisano.toString(QStringLiteral("dd.MM.yyyy HH:mm")))
                      .toStdString());
        {
            KvnModalScope modal;
            modal.Next([n](QWidget& okno) {
                auto& d = dynamic_cast<TdlgPodpisHistoriiChoroby&>(okno);
                EXPECT_EQ(d.dmHistoriaXML()->PozycjeHistoriXML()->RecordCount(), n);
                EXPECT_TRUE(d.xmlWczesniejsze->PodpisElektroniczny());
                EXPECT_EQ(d.xmlWczesniejsze->Tytul(), QStringLiteral("Wiśniewski Tomasz"));
                return false;
            });
            przycisk->click();
            EXPECT_TRUE(modal.AllUsed());
        }
        BezKomunikatow();
        Zakoncz();
    }
}

} // namespace

namespace {

// "Fakturowanie" as the demo users meet it. The doctor holds no invoice register: the window says
// so instead of leaving its buttons disabled without a word. The administrator's new invoice is
// refused without a buyer, takes Jan Łukasik as a person's invoice (the party field shows him as
// soon as he is chosen), and its printout offers the person's layout first and names him.
TEST_F(RodurozDemoRoadTest, InvoicingTellsTheDoctorWhyAndTheAdministratorInvoicesAPerson) {
    {
        TprgOddzial& w = Zaloguj(QStringLiteral("TWISNIEWSKI"));
        ASSERT_NO_FATAL_FAILURE(WybierzLukasika());
        ASSERT_TRUE(w.actFakturowanie->isEnabled());
        w.actFakturowanie->trigger();
        ASSERT_TRUE(w.FFaktury);
        Stany(*w.FFaktury);
        EXPECT_EQ(w.FFaktury->cbRejestr->count(), 0);
        EXPECT_FALSE(w.FFaktury->actDokNowy->isEnabled());
        EXPECT_EQ(
            w.FFaktury->StatusPanel->text(),
            QStringLiteral("Brak uprawnień do rejestrów faktur roku %1").arg(QDate::currentDate().year()));
        BezKomunikatow();
        Zakoncz();
    }
    TprgOddzial& w = Zaloguj(QStringLiteral("ADMINISTRATOR"));
    ASSERT_NO_FATAL_FAILURE(WybierzLukasika());
    w.actFakturowanie->trigger();
    ASSERT_TRUE(w.FFaktury);
    TfrmFaktury& f = *w.FFaktury;
    Stany(f);
    ASSERT_NO_FATAL_FAILURE(Wykonaj(f, f.actDokNowy));
    KvnDataSet& h = *f.dmDokumentyKsiegowe()->DokumentyKsiegowe();
    const QString faktury = QStringLiteral("SELECT COUNT(*) FROM DokumentyKsiegowe WHERE DEFINICJA = 1590");
    const int przed = Wartosc(faktury).toInt();
    QString odmowa;
    try {
        f.actDokZapisz->Execute();
    } catch (const std::exception& e) {
        odmowa = QString::fromUtf8(e.what());
    }
    EXPECT_EQ(odmowa, QStringLiteral("Brak nabywcy faktury : proszę wybrać firmę"));
    EXPECT_EQ(Wartosc(faktury).toInt(), przed) << "nothing stored";

    // "Osoba" of the party's kind, as it is clicked.
    QRadioButton* osoba = nullptr;
    if (auto* dotyczy = f.findChild<QWidget*>(QStringLiteral("TypDotyczy")))
        for (QRadioButton* r : dotyczy->findChildren<QRadioButton*>())
            if (r->text().remove(u'&') == u"Osoba")
                osoba = r;
    ASSERT_TRUE(osoba);
    ASSERT_TRUE(osoba->isEnabled());
    osoba->click();
    EXPECT_EQ(h.FieldByName(QStringLiteral("TYPDOTYCZY")).AsString().trimmed(), QStringLiteral("C"));
    Stany(f);
    {
        KvnModalScope wybor;
        wybor.Next([](QWidget& okienko) {
            EXPECT_STREQ(okienko.metaObject()->className(), "TskPacjenci");
            SeekResultKey = 101;
            return true;
        });
        ASSERT_NO_FATAL_FAILURE(Wykonaj(f, f.actWyborKontrahenta));
        EXPECT_TRUE(wybor.AllUsed());
    }
    EXPECT_EQ(f.eOpisKontrahenta->text().trimmed(), QStringLiteral("Łukasik Jan"));
    ASSERT_NO_FATAL_FAILURE(Wykonaj(f, f.actDokZapisz));
    BezKomunikatow();
    EXPECT_EQ(Wartosc(faktury).toInt(), przed + 1);
    EXPECT_EQ(f.eOpisKontrahenta->text().trimmed(), QStringLiteral("Łukasik Jan"));

    ASSERT_NO_FATAL_FAILURE(Wykonaj(f, f.actDrukuj));
    TprnFaktury* druk = Otwarte<TprnFaktury>();
    ASSERT_TRUE(druk);
    EXPECT_EQ(druk->GetReportType(), QStringLiteral("FKO")) << "the person's layout first";
    RptPdfExport pdf;
    pdf.FileName = demo.folder->filePath(QStringLiteral("faktura.pdf"));
    pdf.ShowDialog = false;
    pdf.OpenAfterExport = false;
    druk->ExportTo(pdf);
    BezKomunikatow();
    const QString tekst = KvnPdfText::Read(pdf.FileName, true);
    EXPECT_TRUE(tekst.contains(QStringLiteral("Łukasik"))) << tekst.toStdString();
}

} // namespace
