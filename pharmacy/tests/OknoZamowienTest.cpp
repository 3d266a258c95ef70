#include "accounting/oFinanse.h"
#include "accounting/tmpDokumentyKsiegowe.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "pharmacy/dZamowienia.h"
#include "pharmacy/fZamowieniaApteczki.h"
#include "pharmacy/pZamowieniaApteczne.h"
#include "pharmacy/tests/FinanseApteczki.h"
#include "platform/os/KvnClock.h"
#include "stores/oMagazynu.h"
#include "testsupport/PdfText.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/forms/KvnModal.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr int kOddzial = 9200;

// A ward ordering two formulary drugs from the hospital pharmacy in the orders window.
class OknoZamowienTest : public SysdbaSessionTest {
protected:
    OknoZamowienTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        for (const char* t :
             {"DELETE FROM PozycjaZamowienia", "DELETE FROM Zamowienia", "DELETE FROM Zaklady_produktow",
              "DELETE FROM WMagazynie", "DELETE FROM ObrotyMagazynu", "DELETE FROM NUMERY_SERII",
              "DELETE FROM Produkty WHERE KLUCZ IN (9210, 9211)",
              "DELETE FROM Zaklady WHERE KLUCZ = 9200 OR GRUPA = 'T'",
              "INSERT INTO Zaklady (KLUCZ, NAZWA, IDENT, GRUPA) VALUES (9200, 'Oddział', 'ODD', 'O')",
              "INSERT INTO Zaklady (KLUCZ, NAZWA, IDENT, GRUPA, MODULOBSLUGI) VALUES (9201, 'Apteka', 'APT', "
              "'T', 'T')",
              "INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA, ILOSC_W_OPAK, JM_OPAK) VALUES (9210, "
              "9220, 'Apap', "
              "20, 'OP')",
              "INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA, ILOSC_W_OPAK, JM_OPAK) VALUES (9211, "
              "9221, "
              "'Biseptol', 10, 'OP')",
              "INSERT INTO Zaklady_produktow (ZAKLAD, PRODUKT, MINIMUM, PARTIA) VALUES (9200, 9210, 100, 2)",
              "INSERT INTO Zaklady_produktow (ZAKLAD, PRODUKT, MINIMUM, PARTIA) VALUES (9200, 9211, 50, 5)"})
            Db().Exec(QString::fromUtf8(t));
        ZalogujAdministratora(*program);
        finanse = FinanseApteczki(kOddzial);
    }

    void TearDown() override {
        ReleaseForm(okno);
        finanse.reset();
        SysdbaSessionTest::TearDown();
    }

    // An order of the ward dated ADzien, executed by a stock document dated AWykonanie when that
    // is valid.
    void Zamowienie(int AKlucz, int ARok, const QDate& ADzien, const QDate& AWykonanie = {}) {
        Db().Exec(
            QStringLiteral("INSERT INTO Zamowienia (KLUCZ, ZAKLAD, ROK, NR_DOKUM, DATA_WYST, ZAKLAD_WYK, "
                           "WARTOSC) VALUES (:k, :z, :r, :n, :d, 9201, 0)"),
            {AKlucz, kOddzial, ARok, QString::number(AKlucz), ADzien.startOfDay()});
        if (AWykonanie.isValid())
            Db().Exec(QStringLiteral("INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, ROK, MIESIAC, PRZYCH_ROZCH, "
                                     "TYP_DOKUM, PODTYP_DOKUM, NR_DOKUM, DATA_WYST, ZAMOWIENIE) VALUES (:k, "
                                     "9201, :r, :m, '-', 'MM-', 'PNO', :n, :d, :z)"),
                      {AKlucz + 1000, AWykonanie.year(), AWykonanie.month(), QString::number(AKlucz),
                       AWykonanie.startOfDay(), AKlucz});
    }

    void Odswiez() {
        okno->KvnTestForm();
        okno->ActionList()->UpdateFormState(true, true);
    }

    KvnClockScope zegar{QDateTime(QDate(2026, 3, 20), QTime(12, 0))};
    std::unique_ptr<TobjFinanse> finanse;
    QPointer<TfrmZamowieniaApteczki> okno;
};

TEST_F(OknoZamowienTest, AnOrderIsFilledFromTheMinimumsAndAnExecutedOneIsOnlyBrowsed) {
    OpenForm(okno, {.ParamObject = finanse.get()});
    TfrmZamowieniaApteczki& o = *okno;
    Odswiez();
    EXPECT_EQ(o.windowTitle(), u"Zamówienia środków farmaceutycznych");
    EXPECT_EQ(o.RokZamowienia(), 2026);
    ASSERT_TRUE(o.actZamNowe->isEnabled());
    o.actZamNowe->Execute();
    Odswiez();
    ASSERT_TRUE(o.actZamZapisz->isEnabled());
    o.actZamZapisz->Execute();
    Odswiez();
    ASSERT_TRUE(o.actZamAutomatyczne->isEnabled());
    {
        KvnInteractionScope interakcja;
        interakcja.Script().AnswerNext(true);
        o.actZamAutomatyczne->Execute();
    }
    Odswiez();
    const int klucz = o.dmZamowienia()->Zamowienia()->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    EXPECT_EQ(
        Db().Count(QStringLiteral("SELECT COUNT(*) FROM PozycjaZamowienia WHERE ZAMOWIENIE = :k"), {klucz}),
        2);
    // With lines the automatic order is no longer offered; a product already ordered is refused.
    EXPECT_FALSE(o.actZamAutomatyczne->isEnabled());
    KvnInteractionScope interakcja;
    RunReported([&] { o.WybranoProdukt(9210, 9220, QStringLiteral("Apap"), {}, {}); });
    EXPECT_EQ(interakcja.Script().Messages(),
              QStringList{QStringLiteral("Wybrany produkt już jest w zamówieniu")});

    // Executed by a stock document: browsing and clearing only.
    Db().Exec(QStringLiteral(
                  "INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, ROK, MIESIAC, PRZYCH_ROZCH, TYP_DOKUM, "
                  "PODTYP_DOKUM, NR_DOKUM, DATA_WYST, ZAMOWIENIE) VALUES (9260, 9201, 2026, 3, '-', 'MM-', "
                  "'PNO', '1', '2026-03-21', :z)"),
              {klucz});
    o.OtworzZamowienie(klucz);
    Odswiez();
    for (QAction* a :
         std::initializer_list<QAction*>{o.actZamUsun, o.actZamPNowa, o.actZamPUsun, o.actZamAutomatyczne,
                                         o.actDokumentEditable, o.actPozycjaEditable})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    EXPECT_TRUE(o.actWyczysc->isEnabled());
    EXPECT_EQ(o.dmZamowienia()->Zamowienia()->FieldByName(QStringLiteral("OpisStanu")).AsString(),
              u"Wykonane");
}

// The order prints for the hospital pharmacy with both units' stock, and for a firm with the
// firm as the addressee (empty when the order names none).
TEST_F(OknoZamowienTest, AnOrderPrintsForThePharmacyAndForItsFirm) {
    Db().Exec(QStringLiteral("DELETE FROM Firmy WHERE KLUCZ = 9290"));
    Db().Exec(QStringLiteral("INSERT INTO Firmy (KLUCZ, NAZWA1, NAZWA2) VALUES (9290, 'Hurtownia Leków', "
                             "'Oddział Północ')"));
    OpenForm(okno, {.ParamObject = finanse.get()});
    TfrmZamowieniaApteczki& o = *okno;
    Odswiez();
    o.actZamNowe->Execute();
    Odswiez();
    o.actZamZapisz->Execute();
    Odswiez();
    {
        KvnInteractionScope interakcja;
        interakcja.Script().AnswerNext(true);
        o.actZamAutomatyczne->Execute();
    }
    Odswiez();
    const int klucz = o.dmZamowienia()->Zamowienia()->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    ASSERT_GT(klucz, 0);
    ASSERT_TRUE(o.actDrukuj->isEnabled());
    o.actDrukuj->Execute();
    TprnZamowieniaApteczne* zOkna = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* p = qobject_cast<TprnZamowieniaApteczne*>(w))
            zOkna = p;
    ASSERT_TRUE(zOkna);
    EXPECT_EQ(zOkna->GetReportType(), u"APT");
    EXPECT_EQ(zOkna->NazwaZakladuOrg(), u"Oddział");
    EXPECT_TRUE(zOkna->FindReport(QStringLiteral("FRM")));

    QTemporaryDir katalog;
    QPointer<TprnZamowieniaApteczne> druk;
    OpenForm(druk, {.Args = {QStringLiteral("APT;FRM")}, .ParamObject = o.dmZamowienia()});
    ASSERT_TRUE(druk);
    EXPECT_EQ(druk->windowTitle(), u"Dokument zamówienia leków");
    const auto pdf = [&](const QString& kod) {
        EXPECT_TRUE(druk->FindReport(kod));
        druk->ChangeReport();
        EXPECT_EQ(druk->GetReportType(), kod);
        const QString plik = katalog.filePath(kod + QStringLiteral(".pdf"));
        KvnInteractionScope interakcja;
        druk->ExportToPdf(plik);
        EXPECT_TRUE(interakcja.Script().Messages().isEmpty())
            << interakcja.Script().Messages().join(u'|').toStdString();
        return KvnPdfText::Read(plik, true);
    };
    const QString apteka = pdf(QStringLiteral("APT"));
    for (const char* t : {"ZAMÓWIENIE LEKÓW", "Apap", "Biseptol", "W aptece", "Szac. wartość",
                          "Wystawił (-a)", "Wystawiono w", "Ostatnia strona"})
        EXPECT_TRUE(apteka.contains(QString::fromUtf8(t))) << t << "\n" << apteka.toStdString();
    EXPECT_FALSE(apteka.contains(QStringLiteral("Hurtownia")));
    EXPECT_FALSE(apteka.contains(QStringLiteral("Apap,"))) << "a line without a description";

    const QString bezFirmy = pdf(QStringLiteral("FRM"));
    EXPECT_TRUE(bezFirmy.contains(QStringLiteral("DLA"))) << bezFirmy.toStdString();
    EXPECT_TRUE(bezFirmy.contains(QStringLiteral("Biseptol")));
    EXPECT_FALSE(bezFirmy.contains(QStringLiteral("W aptece")));
    EXPECT_FALSE(bezFirmy.contains(QStringLiteral("Hurtownia")));

    Db().Exec(QStringLiteral("UPDATE Zamowienia SET FIRMA = 9290 WHERE KLUCZ = :k"), {klucz});
    o.OtworzZamowienie(klucz);
    const QString dlaFirmy = pdf(QStringLiteral("FRM"));
    EXPECT_TRUE(dlaFirmy.contains(QStringLiteral("Hurtownia Leków"))) << dlaFirmy.toStdString();
    EXPECT_TRUE(dlaFirmy.contains(QStringLiteral("Oddział Północ")));
    ReleaseForm(druk);
}

// The ordering person and the patient are picked while the header can be edited; the patient
// only while the order has no lines, and an order for a patient is not filled automatically.
TEST_F(OknoZamowienTest, ThePersonAndThePatientArePickedWhileTheHeaderIsEditable) {
    for (const char* t :
         {"DELETE FROM Osoby WHERE KLUCZ = 9280", "DELETE FROM Pacjenci WHERE KLUCZ = 9281",
          "INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, GRUPA) VALUES (9280, 'Zawada', 'Ewa', 'L')",
          "INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (9281, 'Kowal', 'Jan')"})
        Db().Exec(QString::fromUtf8(t));
    OpenForm(okno, {.ParamObject = finanse.get()});
    TfrmZamowieniaApteczki& o = *okno;
    Odswiez();
    EXPECT_FALSE(o.actWybierzOsobe->isEnabled());
    EXPECT_FALSE(o.actWybierzPacjenta->isEnabled());
    o.actZamNowe->Execute();
    Odswiez();
    ASSERT_TRUE(o.actWybierzOsobe->isEnabled());
    ASSERT_TRUE(o.actWybierzPacjenta->isEnabled());
    auto* przycisk = o.findChild<QWidget*>(QStringLiteral("WyborOpisZlecajacego"));
    ASSERT_TRUE(przycisk);
    EXPECT_FALSE(przycisk->isHidden());

    o.WybranoOsobe(9280);
    o.WybranoPacjenta(9281);
    KvnDataSet& z = *o.dmZamowienia()->Zamowienia();
    EXPECT_TRUE(z.FieldByName(QStringLiteral("OpisZlecajacego")).AsString().contains(u"Zawada"))
        << z.FieldByName(QStringLiteral("OpisZlecajacego")).AsString().toStdString();
    EXPECT_TRUE(z.FieldByName(QStringLiteral("OpisPacjenta")).AsString().contains(u"Kowal"));
    Odswiez();
    o.actZamZapisz->Execute();
    Odswiez();
    const int klucz = z.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    EXPECT_EQ(
        Db().Count(QStringLiteral("SELECT COUNT(*) FROM Zamowienia WHERE KLUCZ = :k AND ZLECAJACY = 9280 "
                                  "AND PACJENT = 9281"),
                   {klucz}),
        1);
    EXPECT_FALSE(o.actZamAutomatyczne->isEnabled());

    // With a line the patient stays; the person can still be changed.
    o.WybranoProdukt(9210, 9220, QStringLiteral("Apap"), {}, {});
    Odswiez();
    o.actZamPZapisz->Execute();
    Odswiez();
    EXPECT_FALSE(o.actWybierzPacjenta->isEnabled());
    EXPECT_TRUE(o.findChild<QWidget*>(QStringLiteral("WyborOpisPacjenta"))->isHidden());
    EXPECT_TRUE(o.actWybierzOsobe->isEnabled());
}

// The execution period starts as today's and follows a chosen order: its date while it waits, the
// date of the document that executed it otherwise; it decides the open month and the status line.
// The order year is chosen only while no order is loaded.
TEST_F(OknoZamowienTest, TheExecutionPeriodFollowsTheChosenOrder) {
    program->SetProcessedYear(2026);
    program->SetProcessedMonth(2);
    Zamowienie(9270, 2025, QDate(2025, 12, 10));
    Zamowienie(9271, 2026, QDate(2026, 1, 15), QDate(2026, 4, 2));
    Zamowienie(9272, 2026, QDate(2026, 2, 10));
    OpenForm(okno, {.ParamObject = finanse.get()});
    TfrmZamowieniaApteczki& o = *okno;
    Odswiez();
    EXPECT_EQ(o.DRok->IValue(), 2026);
    EXPECT_EQ(o.ORok->IValue(), 2026);
    EXPECT_EQ(o.OMiesiac->IValue(), 3);
    EXPECT_EQ(o.Rok(), 2026);
    EXPECT_EQ(o.Miesiac(), 3);
    EXPECT_TRUE(o.GetFormState(QStringLiteral("MIESIACDOZAPISUZLECENIA")));
    EXPECT_EQ(o.StatusPanel->text(), u"");
    EXPECT_TRUE(o.DRok->isEnabled());
    // The pharmacy window keeps the period combos hidden.
    EXPECT_TRUE(o.OMiesiac->isHidden() || !o.OMiesiac->isVisibleTo(&o));

    const struct {
        int klucz;
        int rokZamowienia;
        int rok;
        int miesiac;
        const char* status;
    } przypadki[] = {
        {9270, 2025, 2025, 12, "Zamknięty miesiąc"}, {9271, 2026, 2026, 4, ""}, {9272, 2026, 2026, 2, ""}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.klucz);
        TdmZamowienia wiersz;
        wiersz.ZamowieniaOtworz(p.klucz);
        o.ZamowienieWybrane(*wiersz.Zamowienia());
        Odswiez();
        EXPECT_EQ(o.dmZamowienia()->Zamowienia()->FieldByName(QStringLiteral("KLUCZ")).AsInteger(), p.klucz);
        EXPECT_EQ(o.RokZamowienia(), p.rokZamowienia);
        EXPECT_EQ(o.DRok->IValue(), p.rokZamowienia);
        EXPECT_EQ(o.Rok(), p.rok);
        EXPECT_EQ(o.ORok->IValue(), p.rok);
        EXPECT_EQ(o.Miesiac(), p.miesiac);
        EXPECT_EQ(o.OMiesiac->IValue(), p.miesiac);
        EXPECT_EQ(o.StatusPanel->text(), QString::fromUtf8(p.status));
        EXPECT_EQ(o.OtwartyMiesiac(), !*p.status);
        EXPECT_FALSE(o.DRok->isEnabled());
    }
    o.actWyczysc->Execute();
    Odswiez();
    EXPECT_TRUE(o.DRok->isEnabled());
    // A year the user picks numbers and dates the next new order.
    o.DRok->SetIValue(2025);
    EXPECT_EQ(o.RokZamowienia(), 2025);
    o.actZamNowe->Execute();
    Odswiez();
    EXPECT_EQ(o.dmZamowienia()->Zamowienia()->FieldByName(QStringLiteral("DATA_WYST")).AsDateTime().date(),
              QDate(2025, 12, 31));
    o.actZamAnuluj->Execute();
}

// The window holds its store's register month shared; a month another workstation holds alone
// leaves the window's data read-only, and the month the window holds cannot be taken alone.
TEST_F(OknoZamowienTest, TheRegisterMonthIsReservedAgainstAnotherWorkstation) {
    program->SetProcessedYear(2026);
    program->SetProcessedMonth(1);
    TdmDataBase inna;
    ASSERT_TRUE(LoginSysdba(inna, *database).ok);
    const auto wyloguj =
        qScopeGuard([&] { inna.LogoutDataBase(inna.ConnectionId(), inna.UserKey(), false); });
    const auto miesiac = [](int m) {
        return NazwaZasobuOkresu(QStringLiteral("MAGAZYN"), 0, kOddzial, 2026, m);
    };
    const auto zajmij = [&](int m) {
        return inna.ResourceAssign(inna.UserKey(), inna.ConnectionId(), miesiac(m) + QStringLiteral("=1"),
                                   false, false, {}, 0, {});
    };
    ASSERT_TRUE(zajmij(3));

    OpenForm(okno, {.ParamObject = finanse.get()});
    TfrmZamowieniaApteczki& o = *okno;
    Odswiez();
    EXPECT_TRUE(o.BlokadaRejestru());
    EXPECT_TRUE(o.GetFormState(QStringLiteral("BLOKADAREJESTRU")));
    EXPECT_EQ(o.StatusPanel->text(), u"Dane tylko do odczytu");
    EXPECT_TRUE(o.ZarezerwowaneZasoby().isEmpty());

    o.OMiesiac->SetIValue(4);
    Odswiez();
    EXPECT_EQ(o.Miesiac(), 4);
    EXPECT_FALSE(o.BlokadaRejestru());
    EXPECT_EQ(o.StatusPanel->text(), u"");
    ASSERT_EQ(o.ZarezerwowaneZasoby().size(), 3);
    EXPECT_TRUE(o.ZarezerwowaneZasoby().value(2).startsWith(miesiac(4) + u'.'))
        << o.ZarezerwowaneZasoby().join(u' ').toStdString();
    EXPECT_FALSE(zajmij(4));
    // Closing the window gives the month back.
    ReleaseForm(okno);
    EXPECT_TRUE(zajmij(4));
}

// "Realizacja" hands the stock document that executed the order to the opener's event; a
// document gone meanwhile is said to be missing.
TEST_F(OknoZamowienTest, RealizacjaHandsTheExecutingDocumentToTheOpener) {
    Zamowienie(9273, 2026, QDate(2026, 3, 2), QDate(2026, 3, 5));
    Zamowienie(9274, 2026, QDate(2026, 3, 3));
    QString prosba;
    OpenForm(okno, {.ParamObject = finanse.get(), .OnNotModalOK = [&](QObject*) {
                        prosba = QStringLiteral("%1%2 %3/%4")
                                     .arg(okno->TypDoOtwarcia())
                                     .arg(okno->DokDoOtwarcia())
                                     .arg(okno->RokDoOtwarcia())
                                     .arg(okno->MiesiacDoOtwarcia());
                    }});
    TfrmZamowieniaApteczki& o = *okno;
    o.OtworzZamowienie(9274);
    Odswiez();
    EXPECT_FALSE(o.actOtworzDokument->isEnabled());
    o.OtworzZamowienie(9273);
    Odswiez();
    ASSERT_TRUE(o.actOtworzDokument->isEnabled());
    o.actOtworzDokument->Execute();
    EXPECT_EQ(prosba, u"-10273 2026/3");

    prosba.clear();
    Db().Exec(QStringLiteral("DELETE FROM ObrotyMagazynu WHERE KLUCZ = 10273"));
    KvnInteractionScope interakcja;
    o.actOtworzDokument->Execute();
    EXPECT_EQ(interakcja.Script().Messages(), QStringList{QStringLiteral("Brak dokumentu")});
    EXPECT_TRUE(prosba.isEmpty());
}

} // namespace
