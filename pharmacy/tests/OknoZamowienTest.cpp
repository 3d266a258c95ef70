#include "accounting/oFinanse.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "pharmacy/dZamowienia.h"
#include "pharmacy/fZamowieniaApteczki.h"
#include "pharmacy/pZamowieniaApteczne.h"
#include "platform/os/KvnClock.h"
#include "stores/oMagazynu.h"
#include "testsupport/PdfText.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/forms/KvnModal.h"

#include <QApplication>
#include <QPointer>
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
            Db().Exec(QString::fromLatin1(t));
        program->UserKey = 1;
        program->UserId = QStringLiteral("SYSDBA");
        finanse = std::make_unique<TobjFinanse>(nullptr, nullptr);
        finanse->SetZaklad(kOddzial);
    }

    void TearDown() override {
        ReleaseForm(okno);
        finanse.reset();
        SysdbaSessionTest::TearDown();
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

} // namespace
