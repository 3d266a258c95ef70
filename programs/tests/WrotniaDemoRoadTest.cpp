#include "admission/fFarmakoterapiaWrotnii.h"
#include "admission/fSwiadczeniaWrotnii.h"
#include "admission/fWrotnia.h"
#include "admission/gNaOddzial.h"
#include "clinic/dmHistoriaXML.h"
#include "clinic/dmSwiadczenia.h"
#include "clinic/dmSwiadczeniaPacjenta.h"
#include "clinic/sSwiadczenia.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "hospital/stay/oSzpitala.h"
#include "invoicing/fFaktury.h"
#include "orders/data/dZlecenia.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbStatement.h"
#include "programs/prgWrotnia.h"
#include "programs/tests/DemoRoadTest.h"
#include "programs/tests/PodpisLekarza.h"
#include "registers/records/dmPobyty.h"
#include "registers/visit/rPodstawaPrzyjecia.h"
#include "sickleave/dZwolnienia.h"
#include "sickleave/fZwolnienia.h"
#include "stores/sStanyMagazynowe.h"
#include "testsupport/PdfText.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnDate.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/forms/KvnModal.h"
#include "waitinglists/gDoOczekujacych.h"
#include "waitinglists/lOczekujacySzpital.h"
#include "waitinglists/pKolejkiOczekujacych.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The admission-room program on the demo: the demo doctor logs in, finds a patient by PESEL, opens
// a visit, records an NFZ service of it and admits her to the internal ward.
class WrotniaDemoRoadTest : public DemoRoadTest<TprgWrotnia> {
protected:
    // The patient of the PESEL typed into the main window's field and Enter: the stay object's
    // patient afterwards.
    static int Znajdz(TprgWrotnia& w, const QString& pesel) {
        w.Pesel->setText(pesel);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(w.Pesel, &enter);
        return w.objSzpitala()->Pacjent();
    }

    // "Utwórz wizytę" for the patient found: the visit window it opens, saved at once where its
    // save is offered; none (and a failure) when the command had to be offered and is not.
    static TfrmWrotnia* UtworzWizyte(TprgWrotnia& w, bool oferowane = true) {
        w.MainForm()->ActionList()->UpdateFormState(true, true);
        if (oferowane && !w.actUtworzWizyte->isEnabled()) {
            ADD_FAILURE() << "\"Utwórz wizytę\" is not offered";
            return nullptr;
        }
        w.actUtworzWizyte->Execute();
        if (!w.FWrotnia)
            return nullptr;
        TfrmWrotnia& wizyta = *w.FWrotnia;
        wizyta.ActionList()->UpdateFormState(true, true);
        if (wizyta.actZapisz->isEnabled())
            wizyta.actZapisz->Execute();
        return &wizyta;
    }

    // The command's dialog D (to the ward, onto a ward's waiting list): the ward chosen from its
    // menu and saved.
    template <class D> static void WybierzOddzial(TKvnAction& polecenie, int oddzial) {
        KvnModalScope modal;
        modal.Next([oddzial](QWidget& okienko) {
            auto& d = dynamic_cast<D&>(okienko);
            for (QAction* a : d.mnOddzialy->actions())
                if (a->data().toInt() == oddzial)
                    a->trigger();
            d.acnZapisz->Execute();
            return d.result() == QDialog::Accepted;
        });
        polecenie.Execute();
        EXPECT_TRUE(modal.AllUsed());
    }
};

TEST_F(WrotniaDemoRoadTest, TheDoctorOpensAVisitAndAdmitsThePatientToTheWard) {
    TprgWrotnia& w = Uruchom(QStringLiteral("Wrotnia"), QStringLiteral("TWISNIEWSKI"));
    ASSERT_TRUE(w.IsConnected()) << interakcja.Script().Messages().join(u'\n').toStdString();
    ASSERT_EQ(w.Izba(), 102) << "the demo's one admission room is chosen at once";
    ASSERT_TRUE(w.FWrotnia);
    EXPECT_EQ(w.btnOsobaPrzyjmujaca->text(), QStringLiteral("Wiśniewski Tomasz")) << "the doctor admits";

    // Maria Łukasik by her PESEL and Enter.
    ASSERT_EQ(Znajdz(w, QStringLiteral("61070230742")), 102)
        << interakcja.Script().Messages().join(u'\n').toStdString();

    TfrmWrotnia* otwarta = UtworzWizyte(w);
    ASSERT_TRUE(otwarta);
    TfrmWrotnia& wizyta = *otwarta;
    const int pobyt = w.objSzpitala()->Pobyt();
    ASSERT_GT(pobyt, 0);
    EXPECT_EQ(
        Wartosc(QStringLiteral("SELECT RODZAJ FROM Pobyty WHERE KLUCZ = %1").arg(pobyt)).toString().trimmed(),
        u"I");

    // "Typ pobytu" of the visit offers the hospital's stay types; the main diagnosis written there
    // gives a sick-leave certificate started in the room its code.
    auto* typ = wizyta.rmkPodstawaPrzyjecia->findChild<TKvnDBComboBox*>(QStringLiteral("cbTYPWIZYTY"));
    ASSERT_TRUE(typ);
    const auto* uklad = qobject_cast<QFormLayout*>(typ->parentWidget()->layout());
    ASSERT_TRUE(uklad);
    const auto* etykieta = qobject_cast<QLabel*>(uklad->labelForField(typ));
    ASSERT_TRUE(etykieta);
    EXPECT_EQ(etykieta->text(), QStringLiteral("Typ pobytu"));
    KvnDataSet& stay = *w.objSzpitala()->dmPobyty()->Pobyty();
    stay.Edit();
    stay.FieldByName(QStringLiteral("CHOROBAZAS1")).SetAsString(QStringLiteral("J18.9"));
    w.TestujStany();
    wizyta.ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(wizyta.actZapisz->isEnabled());
    wizyta.actZapisz->Execute();
    w.TestujStany();
    w.MainForm()->ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(w.actZwolnienia->isEnabled());
    w.actZwolnienia->trigger();
    ASSERT_TRUE(w.FZwolnienia);
    TfrmZwolnienia& zwolnienia = *w.FZwolnienia;
    zwolnienia.ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(zwolnienia.actNowe->isEnabled());
    zwolnienia.actNowe->trigger();
    EXPECT_EQ(
        zwolnienia.dmZwolnienia()->Zwolnienia()->FieldByName(QStringLiteral("CHOROBA")).AsString().trimmed(),
        QStringLiteral("J18"));
    zwolnienia.dmZwolnienia()->ZwolnieniaAnuluj();
    ReleaseForm(w.FZwolnienia);

    // "Świadczenia NFZ": the stay's services, docked, and one taken from the look-up.
    w.TestujStany();
    w.MainForm()->ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(w.actSwiadczenia->isVisible());
    ASSERT_TRUE(w.actSwiadczenia->isEnabled());
    w.actSwiadczenia->trigger();
    ASSERT_TRUE(w.FSwiadczenia);
    TfrmSwiadczeniaWrotnii& uslugi = *w.FSwiadczenia;
    EXPECT_EQ(uslugi.Zaklad(), 102);
    uslugi.ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(uslugi.actSzukaj->isEnabled());
    {
        KvnModalScope wybor;
        wybor.Next([](QWidget& okienko) {
            auto& s = dynamic_cast<TskSwiadczenia&>(okienko);
            KvnDataSet& wykaz = *s.dmSwiadczenia()->WykazSwiadczen();
            EXPECT_EQ(wykaz.RecordCount(), 2);
            EXPECT_TRUE(wykaz.Locate(QStringLiteral("KLUCZSWIADCZENIA"), 802));
            s.actPobierz->Execute();
            return true;
        });
        uslugi.actSzukaj->Execute();
        EXPECT_TRUE(wybor.AllUsed());
    }
    EXPECT_EQ(
        Wartosc(QStringLiteral("SELECT COUNT(*) FROM Swiadczenia_pacjenta WHERE POBYT = %1 AND "
                               "SWIADCZENIE = 802 AND PRODUKT = 801 AND UMOWA_NFZ = 801 AND PUNKTY = 120")
                    .arg(pobyt))
            .toInt(),
        1)
        << interakcja.Script().Messages().join(u'\n').toStdString();
    EXPECT_EQ(uslugi.dmSwiadczeniaPacjenta()->SwiadczeniaPacjenta()->RecordCount(), 1);

    // "Na oddział": the internal ward from the dialog's menu.
    w.TestujStany();
    wizyta.ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(wizyta.actNaOddzial->isEnabled());
    WybierzOddzial<admission::TdlgNaOddzial>(*wizyta.actNaOddzial, 103);
    EXPECT_TRUE(interakcja.Script().Messages().isEmpty())
        << interakcja.Script().Messages().join(u'\n').toStdString();
    EXPECT_EQ(
        Wartosc(QStringLiteral("SELECT RODZAJ FROM Pobyty WHERE KLUCZ = %1").arg(pobyt)).toString().trimmed(),
        u"S");
    EXPECT_EQ(
        Wartosc(QStringLiteral("SELECT COUNT(*) FROM RuchOddzialowy WHERE POBYT = %1 AND ZAKLAD = 103 AND "
                               "STAN = 'O'")
                    .arg(pobyt))
            .toInt(),
        1);
}

// Once the patient is sent to the ward, the doctor signs the admission room's history of the stay
// with his certificate from "Podpis" of the panel "W Izbie Przyjęć": what is stored verifies as his
// signature of the document the dialog showed, and the status bar says the stay is signed.
TEST_F(WrotniaDemoRoadTest, TheDoctorSignsTheAdmissionRoomsHistoryOfTheStay) {
    const PodpisLekarza podpis(demo.folder->path(), QStringLiteral("Tomasz"), QStringLiteral("Wiśniewski"));
    ustawieniaDodatkowe = podpis.Ustawienia();
    TprgWrotnia& w = Uruchom(QStringLiteral("Wrotnia"), QStringLiteral("TWISNIEWSKI"));
    ASSERT_TRUE(w.IsConnected()) << interakcja.Script().Messages().join(u'\n').toStdString();
    // Kacper Szymański by his PESEL and Enter.
    ASSERT_EQ(Znajdz(w, QStringLiteral("21261136336")), 110)
        << interakcja.Script().Messages().join(u'\n').toStdString();
    TfrmWrotnia* otwarta = UtworzWizyte(w);
    ASSERT_TRUE(otwarta);
    TfrmWrotnia& wizyta = *otwarta;
    const int pobyt = w.objSzpitala()->Pobyt();
    ASSERT_GT(pobyt, 0);

    QAbstractButton* przycisk = Przycisk(*w.cpWIzbie, QStringLiteral("Podpis"));
    ASSERT_TRUE(przycisk);
    w.TestujStany();
    w.MainForm()->ActionList()->UpdateFormState(true, true);
    EXPECT_FALSE(przycisk->isEnabled()) << "the history is signed once the room has decided";

    w.TestujStany();
    wizyta.ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(wizyta.actNaOddzial->isEnabled());
    WybierzOddzial<admission::TdlgNaOddzial>(*wizyta.actNaOddzial, 103);
    w.TestujStany();
    w.MainForm()->ActionList()->UpdateFormState(true, true);
    EXPECT_FALSE(w.StatusPanel[0]->text().startsWith(QStringLiteral("Podpisano"))) << "nothing signed yet";
    ASSERT_TRUE(przycisk->isEnabled());
    const QByteArray pokazany = PodpisLekarza::Podpisz(
        *przycisk, interakcja, QStringLiteral("Podpis elektroniczny historii choroby - izba przyjęć"));
    ASSERT_FALSE(pokazany.isEmpty()) << interakcja.Script().Messages().join(u'\n').toStdString();
    EXPECT_TRUE(interakcja.Script().Messages().isEmpty())
        << interakcja.Script().Messages().join(u'\n').toStdString();

    const QString podpisy = QStringLiteral("FROM PozycjeHistoriXML P JOIN HistoriaXML H ON H.KLUCZ = "
                                           "P.HISTORIAXML WHERE H.POBYT = %1 AND P.RODZAJ = 'PE'")
                                .arg(pobyt);
    ASSERT_EQ(Wartosc(QStringLiteral("SELECT COUNT(*) ") + podpisy).toInt(), 1);
    const QByteArray zapisany = Wartosc(QStringLiteral("SELECT P.XML ") + podpisy).toString().toUtf8();
    EXPECT_EQ(podpis.Bledy(zapisany, podpis.Certyfikat), QStringList());
    EXPECT_TRUE(zapisany.contains("21261136336")) << "the stay's document, with the patient";
    EXPECT_TRUE(pokazany.contains("21261136336"));

    w.TestujStany();
    // The moment the store keeps as the stay's last signature, as the user reads dates.
    const QDateTime podpisano =
        Wartosc(QStringLiteral("SELECT MAX(H.OSTATNIO_PODPISANE) ") + podpisy).toDateTime();
    ASSERT_TRUE(podpisano.isValid());
    EXPECT_EQ(w.StatusPanel[0]->text().toStdString(),
              (QStringLiteral("Podpisano ") + podpisano.toString(QStringLiteral("dd.MM.yyyy HH:mm")))
                  .toStdString());
}

// "Do oczekujących" puts the patient on the internal ward's list; the main window's list moves
// the entry to another day.
TEST_F(WrotniaDemoRoadTest, ThePatientGoesOnTheWardsWaitingListAndTheDateMoves) {
    TprgWrotnia& w = Uruchom(QStringLiteral("Wrotnia"), QStringLiteral("TWISNIEWSKI"));
    ASSERT_TRUE(w.IsConnected()) << interakcja.Script().Messages().join(u'\n').toStdString();
    ASSERT_EQ(Znajdz(w, QStringLiteral("61070230742")), 102);
    TfrmWrotnia* otwarta = UtworzWizyte(w, false);
    ASSERT_TRUE(otwarta);
    TfrmWrotnia& wizyta = *otwarta;
    const int pobyt = w.objSzpitala()->Pobyt();
    ASSERT_GT(pobyt, 0);

    w.TestujStany();
    wizyta.ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(wizyta.actDoOczekujacych->isVisible());
    ASSERT_TRUE(wizyta.actDoOczekujacych->isEnabled());
    WybierzOddzial<TdlgDoOczekujacych>(*wizyta.actDoOczekujacych, 103);
    EXPECT_TRUE(interakcja.Script().Messages().isEmpty())
        << interakcja.Script().Messages().join(u'\n').toStdString();
    EXPECT_EQ(
        Wartosc(QStringLiteral("SELECT RODZAJ FROM Pobyty WHERE KLUCZ = %1").arg(pobyt)).toString().trimmed(),
        u"O");
    const int wpis =
        Wartosc(QStringLiteral("SELECT KLUCZ FROM Zlecenia WHERE POBYT = %1 AND TYP = 'C' AND "
                               "STAN = 'D' AND ZLC_ZAKLAD = 103 AND WYK_ZAKLAD = 102 AND NR_KOLEJKI > 0")
                    .arg(pobyt))
            .toInt();
    ASSERT_GT(wpis, 0);

    w.MainForm()->ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(w.actListaoczekujacych->isVisible());
    w.actListaoczekujacych->Execute();
    ASSERT_TRUE(w.FListaOczekujacych);
    TlstOczekujacySzpital& lista = *w.FListaOczekujacych;
    // The list opens on this month; on a month's last day the entry's date falls in the next one.
    const QDate planowana =
        Wartosc(QStringLiteral("SELECT NA_KIEDY FROM Zlecenia WHERE KLUCZ = %1").arg(wpis))
            .toDateTime()
            .date();
    ASSERT_TRUE(planowana.isValid());
    if (planowana > lista.DoDnia->date())
        lista.DoDnia->setDate(planowana);
    lista.OpenData(true);
    ASSERT_TRUE(lista.dmZlecenia()->Zlecenia()->Locate(QStringLiteral("KLUCZ"), wpis, {}));
    const QDate nowa = QDate::currentDate().addDays(20);
    lista.ZmianaTerminu(nowa, QStringLiteral("5"), QString());
    EXPECT_EQ(Wartosc(QStringLiteral("SELECT STAN FROM Zlecenia WHERE KLUCZ = %1").arg(wpis)).toString(),
              u"T");
    EXPECT_EQ(
        Wartosc(QStringLiteral("SELECT COUNT(*) FROM Zlecenia WHERE PRZENIESIENIE = %1 AND STAN = 'D' AND "
                               "CAST(NA_KIEDY AS DATE) = '%2'")
                    .arg(wpis)
                    .arg(nowa.toString(Qt::ISODate)))
            .toInt(),
        1);
}

TEST_F(WrotniaDemoRoadTest, TheHospitalQueuesShowTheStoredReportWithItsVerdicts) {
    TprgWrotnia& w = Uruchom(QStringLiteral("Wrotnia"), QStringLiteral("TWISNIEWSKI"));
    ASSERT_TRUE(w.IsConnected()) << interakcja.Script().Messages().join(u'\n').toStdString();
    w.MainForm()->ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(w.actKolejkiSzpitalne->isVisible());
    w.actKolejkiSzpitalne->Execute();
    ASSERT_TRUE(w.FprnKolejkiOczekujacych);
    TprnKolejkiOczekujacych& okno = *w.FprnKolejkiOczekujacych;
    QTemporaryDir katalog;
    for (const char* kod : {"PTW", "PTO", "PTT", "SZP", "PRZ"}) {
        SCOPED_TRACE(kod);
        ASSERT_TRUE(okno.FindReport(QString::fromLatin1(kod)));
        okno.ChangeReport();
        const QString plik = katalog.filePath(QString::fromLatin1(kod) + QStringLiteral(".pdf"));
        okno.ExportToPdf(plik);
        const QString tekst = KvnPdfText::Read(plik, true);
        if (qstrcmp(kod, "PTW") == 0) {
            EXPECT_TRUE(KvnPdfText::InOrder(
                tekst, {QStringLiteral("Oddział Chorób Wewnętrznych"),
                        QStringLiteral("Niezgodna liczba oczekujących; Brak daty"),
                        QStringLiteral("5.01.00.0000001"), QStringLiteral("Lista poprawna")}))
                << tekst.toStdString();
        } else if (qstrcmp(kod, "PTO") == 0) {
            EXPECT_TRUE(tekst.contains(QStringLiteral("Łukasik Jan"))) << tekst.toStdString();
        }
    }
    // The month without stored reports prints nothing; the hospital's list is the demo's own.
    EXPECT_TRUE(interakcja.Script().Messages().filter(QStringLiteral("Brak danych do drukowania")).size() <=
                2)
        << interakcja.Script().Messages().join(u'\n').toStdString();
}

} // namespace

namespace {

// "Fakturowanie" of the admission room opens the sales invoicing window.
TEST_F(WrotniaDemoRoadTest, InvoicingOpensFromTheMenu) {
    TprgWrotnia& w = Uruchom(QStringLiteral("Wrotnia"), QStringLiteral("ADMINISTRATOR"));
    ASSERT_TRUE(w.IsConnected()) << interakcja.Script().Messages().join(u'\n').toStdString();
    w.MainForm()->ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(w.actFakturowanie->isVisible());
    ASSERT_TRUE(w.actFakturowanie->isEnabled());
    w.actFakturowanie->trigger();
    ASSERT_TRUE(w.FFaktury);
    EXPECT_TRUE(w.FFaktury->isVisible());
    EXPECT_EQ(w.FFaktury->windowTitle(), QStringLiteral("Wystawianie faktur"));
    EXPECT_EQ(w.FFaktury->Typ, QStringLiteral("F"));
    w.TestujStany();
    // The patient settlement is offered with the stay's actions (a stay is needed to use it).
    EXPECT_TRUE(w.actRozliczeniePacjenta->isVisible());
    EXPECT_EQ(w.actRozliczeniePacjenta->text(), QStringLiteral("Rozliczenie finansowe pacjenta"));
}

} // namespace

namespace {

// The admission room's session as the doctor works it: a patient of her own found, the visit made
// and saved, the patient sent to the ward, a drug given in "Farmakoterapia", an NFZ service taken in
// "Świadczenia NFZ"; then "Koniec pracy" as its menu item runs it. The program logs out and
// ends, and no window of the session outlives it.
TEST_F(WrotniaDemoRoadTest, TheDoctorsSessionEndsWithTheEndOfWork) {
    const QStringList przed = FormyPrzyZyciu();
    TprgWrotnia& w = Uruchom(QStringLiteral("Wrotnia"), QStringLiteral("TWISNIEWSKI"));
    ASSERT_TRUE(w.IsConnected());
    // On the screen, with its timers and the event loop running between the steps.
    w.show();
    QTest::qWait(300);
    ASSERT_EQ(Znajdz(w, QStringLiteral("12251932144")), 104)
        << interakcja.Script().Messages().join(u'\n').toStdString();
    TfrmWrotnia* otwarta = UtworzWizyte(w);
    ASSERT_TRUE(otwarta);
    TfrmWrotnia& wizyta = *otwarta;
    ASSERT_GT(w.objSzpitala()->Pobyt(), 0);

    w.TestujStany();
    wizyta.ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(wizyta.actNaOddzial->isEnabled());
    WybierzOddzial<admission::TdlgNaOddzial>(*wizyta.actNaOddzial, 103);

    QTest::qWait(200);
    w.TestujStany();
    w.MainForm()->ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(w.actFarmakoterapia->isEnabled());
    w.actFarmakoterapia->trigger();
    ASSERT_TRUE(w.FFarmakoterapia);
    TfrmFarmakoterapiaWrotnii& leki = *w.FFarmakoterapia;
    leki.ActionList()->UpdateFormState(true, true);
    if (leki.actPONowa->isEnabled()) {
        KvnModalScope modal;
        modal.Next([](QWidget& okienko) {
            auto& sk = dynamic_cast<TskStanyMagazynowe&>(okienko);
            if (sk.DataSet() && !sk.DataSet()->IsEmpty())
                sk.actPobierz->Execute();
            return sk.ModalResult() == mrOK;
        });
        leki.actPONowa->Execute();
        leki.ActionList()->UpdateFormState(true, true);
        if (leki.actPOZapisz->isEnabled())
            leki.actPOZapisz->Execute();
    }

    QTest::qWait(200);
    w.TestujStany();
    w.MainForm()->ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(w.actSwiadczenia->isEnabled());
    w.actSwiadczenia->trigger();
    ASSERT_TRUE(w.FSwiadczenia);
    TfrmSwiadczeniaWrotnii& uslugi = *w.FSwiadczenia;
    uslugi.ActionList()->UpdateFormState(true, true);
    if (uslugi.actSzukaj->isEnabled()) {
        KvnModalScope wybor;
        wybor.Next([](QWidget& okienko) {
            auto& s = dynamic_cast<TskSwiadczenia&>(okienko);
            if (s.dmSwiadczenia()->WykazSwiadczen()->Locate(QStringLiteral("KLUCZSWIADCZENIA"), 802))
                s.actPobierz->Execute();
            return true;
        });
        uslugi.actSzukaj->Execute();
    }

    QTest::qWait(200);
    w.TestujStany();
    w.MainForm()->ActionList()->UpdateFormState(true, true);
    QAction* koniec = Polecenie(w, QStringLiteral("Koniec pracy"));
    ASSERT_TRUE(koniec);
    koniec->trigger();
    QTest::qWait(300);
    EXPECT_FALSE(w.IsConnected()) << interakcja.Script().Messages().join(u'\n').toStdString();
    EXPECT_FALSE(w.isVisible());
    Zakoncz();
    EXPECT_EQ(FormyPrzyZyciu(), przed) << "no window of the session outlives it";
}

} // namespace

namespace {

// What the admission room's road needs of the demo doctor's windows: "Nowy" registers a patient,
// the visit's "Tryb" offers the modes of arrival with the room's default chosen, and the ward the
// dialog "Na oddział" was given stands in its box beside the free beds.
TEST_F(WrotniaDemoRoadTest, TheDoctorRegistersAPatientAndTheVisitShowsItsModeAndWard) {
    TprgWrotnia& w = Uruchom(QStringLiteral("Wrotnia"), QStringLiteral("TWISNIEWSKI"));
    ASSERT_TRUE(w.IsConnected());
    w.MainForm()->ActionList()->UpdateFormState(true, true);
    EXPECT_TRUE(w.actNowyPacjent->isEnabled()) << "the admission room registers new patients";

    ASSERT_EQ(Znajdz(w, QStringLiteral("99102135624")), 109)
        << interakcja.Script().Messages().join(u'\n').toStdString();
    w.MainForm()->ActionList()->UpdateFormState(true, true);
    w.actUtworzWizyte->Execute();
    ASSERT_TRUE(w.FWrotnia);
    TfrmWrotnia& wizyta = *w.FWrotnia;
    auto* tryb = wizyta.findChild<TKvnDBComboBox*>(QStringLiteral("eZGL_TRYB"));
    ASSERT_TRUE(tryb);
    EXPECT_GE(tryb->count(), 11);
    EXPECT_TRUE(tryb->currentText().contains(QStringLiteral("Przyjęcie w trybie nagłym - inne przypadki")))
        << tryb->currentText().toStdString() << " (the mode without an admission order)";
    wizyta.ActionList()->UpdateFormState(true, true);
    if (wizyta.actZapisz->isEnabled())
        wizyta.actZapisz->Execute();

    w.TestujStany();
    wizyta.ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(wizyta.actNaOddzial->isEnabled());
    QString oddzial;
    QString lozka;
    KvnModalScope modal;
    modal.Next([&](QWidget& okienko) {
        auto& d = dynamic_cast<admission::TdlgNaOddzial&>(okienko);
        for (QAction* a : d.mnOddzialy->actions())
            if (a->data().toInt() == 103)
                a->trigger();
        if (auto* pole = d.findChild<TKvnDBEdit*>(QStringLiteral("ewyk_NazwaZakladu")))
            oddzial = pole->text();
        lozka = d.eWolneLozka->text();
        d.acnCancel()->Execute();
        return false;
    });
    wizyta.actNaOddzial->Execute();
    EXPECT_TRUE(modal.AllUsed());
    EXPECT_EQ(oddzial, QStringLiteral("Oddział Chorób Wewnętrznych"));
    EXPECT_FALSE(lozka.isEmpty());
}

} // namespace
