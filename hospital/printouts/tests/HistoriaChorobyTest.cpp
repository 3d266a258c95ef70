#include "clinic/dmRuchPrzychodni.h"
#include "clinic/oPrzychodnia.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnSekrety.h"
#include "hospital/printouts/pHistoriaChoroby.h"
#include "hospital/printouts/tests/OknoWydrukuTestu.h"
#include "orders/data/dZlecenia.h"
#include "orders/windows/fSkierowanie.h"
#include "platform/core/KvnError.h"
#include "platform/firebird/FbCounters.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/records/dmHistoria.h"
#include "reports/dMailData.h"
#include "reports/engine/RptReport.h"
#include "reports/engine/tests/ReportFixture.h"
#include "reports/export/RptPdfExport.h"
#include "testsupport/PdfText.h"
#include "testsupport/db/SessionTestBed.h"
#include "testsupport/net/FakeSmtpServer.h"
#include "testsupport/net/TestCertificateAuthority.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnButtonedEdit.h"
#include "ui/controls/KvnRadioGroup.h"
#include "ui/forms/KvnModal.h"
#include "ui/tests/DialogSteps.h"

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

constexpr int kGabinet = 2701;
constexpr int kInnyGabinet = 2702;
constexpr int kPacjent = 2711;
constexpr int kBezWizyt = 2712;
constexpr int kPobyt = 2721;
constexpr int kLekarz = 2731;
constexpr int kBadanie = 2741;
constexpr int kIdNfz = 270000;
constexpr int kLaboratorium = 2780;
constexpr int kHematologia = 2781;
constexpr int kBiochemia = 2782;

// A patient of a clinic with three visits of one outpatient stay: the first two in the office,
// the third, the current one, in the office again; and one visit in another office.
class HistoriaChorobyTest : public SysdbaSessionTest, protected TOknoWydrukuTestu<TprnHistoriaChoroby> {
protected:
    HistoriaChorobyTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        for (auto [klucz, nazwa] :
             {std::pair{kGabinet, "Poradnia ogólna"}, std::pair{kInnyGabinet, "Poradnia chirurgiczna"}})
            database->Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, :n, 'P')"),
                           {klucz, QString::fromUtf8(nazwa)});
        database->Exec(QStringLiteral("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, SYMBOL, SPECJALNOSC) "
                                      "VALUES (:k, 'Żak', 'Ewa', '2345678', 'internista')"),
                       {kLekarz});
        database->Exec(QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PESEL) "
                                      "VALUES (:k, 'Wróbel', 'Anna', '80010112345')"),
                       {kPacjent});
        database->Exec(
            QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (:k, 'Sowa', 'Jan')"),
            {kBezWizyt});
        database->Exec(
            QStringLiteral(
                "INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD) VALUES (:k, :p, 'A', :z)"),
            {kPobyt, kPacjent, kGabinet});
        LaboratoriumZPracowniami(*database, kLaboratorium, kHematologia, kBiochemia, 2783);
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        program->UserKey = 7;
        program->UserGroup = QStringLiteral("L");
        program->Variables.ClearAll();
        for (const char* t : {"DELETE FROM RuchPrzychodni", "DELETE FROM Historia", "DELETE FROM Zlecenia",
                              "DELETE FROM Wysylki_pacjenta", "DELETE FROM Paczki_wysylek",
                              "DELETE FROM Lista_wysylek", "DELETE FROM WYDRUKI_FR"})
            Db().Exec(QString::fromLatin1(t));
        Db().Exec(QStringLiteral("UPDATE Pacjenci SET ADRMAIL = NULL, DANE = NULL WHERE KLUCZ = :k"),
                  {kPacjent});
        // The visit of 3 March is the current one; the one of 1 March in the other office.
        Wizyta(1, kInnyGabinet, "2026-03-01 09:00");
        Wizyta(2, kGabinet, "2026-03-02 10:00");
        Wizyta(3, kGabinet, "2026-03-03 11:00");
        obj = std::make_unique<TobjPrzychodni>();
        obj->UserKey = module->UserKey();
        obj->ConnectionId = module->ConnectionId();
    }

    void TearDown() override {
        delete okno.data();
        obj.reset();
        SysdbaSessionTest::TearDown();
    }

    void Wizyta(int wizyta, int zaklad, const char* data, const QString& dane = {}, int badanie = 0) {
        Db().Exec(
            QStringLiteral("INSERT INTO RuchPrzychodni (ID_NFZ, PACJENT, POBYT, ZAKLAD, WIZYTA, PRZ_DATA, "
                           "PRZ_OSOBA, NUMER, ROK, DANE, BADANIE) "
                           "VALUES (:id, :pc, :pb, :z, :w, :d, :o, :n, 2026, :dane, :b)"),
            {kIdNfz + wizyta, kPacjent, kPobyt, zaklad, wizyta, QString::fromLatin1(data), kLekarz, wizyta,
             dane.isEmpty() ? QVariant() : dane, badanie});
    }

    void Dane(int wizyta, const QString& dane, const QString& kolumny = {}) {
        Db().Exec(QStringLiteral("UPDATE RuchPrzychodni SET DANE = :d %1 WHERE ID_NFZ = :id").arg(kolumny),
                  {dane, kIdNfz + wizyta});
    }

    TprnHistoriaChoroby& Okno(const QString& raporty, int pacjent = kPacjent, int zlecenie = 0) {
        delete okno.data();
        obj->SetZaklad(kGabinet);
        obj->dmPacjenci()->SetKluczPacjenta(pacjent);
        obj->UstawPacjentaPobytWizyte(pacjent, pacjent == kPacjent ? kPobyt : 0, pacjent == kPacjent ? 3 : 0);
        obj->FieldByName(QStringLiteral("gabinet"))->SetAsInteger(kGabinet);
        TOpenFormParams params;
        params.Args = {raporty, kGabinet, QStringLiteral("Poradnia ogólna"), zlecenie};
        params.ParamObject = obj.get();
        EXPECT_TRUE(OpenForm(okno, params));
        okno->ActionList()->UpdateFormState(true, true);
        return *okno;
    }

    QString Pdf(const QString& kod) { return PdfRaportu(kod, true); }

    QString Blad(const QString& kod) {
        try {
            Uruchom(kod);
        } catch (const EKvnError& e) {
            return e.Message();
        }
        return {};
    }

    int Zlecenie(int klucz, const char* typ, const QVariant& kontynuacja, const QString& uwagi,
                 const QString& dane = {}) {
        Db().Exec(
            QStringLiteral("INSERT INTO Zlecenia (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, STAN, TYP, DATA, "
                           "NA_KIEDY, KONTYNUACJA, UWAGI, DANE) "
                           "VALUES (:k, :p, :s, :z, 3, 'D', :t, '2026-03-03 11:30', '2026-03-03 11:30', "
                           ":kont, :u, :d)"),
            {klucz, kPacjent, kPobyt, kGabinet, QString::fromLatin1(typ), kontynuacja, uwagi,
             dane.isEmpty() ? QVariant() : dane});
        return klucz;
    }

    std::unique_ptr<TobjPrzychodni> obj;
};

TEST_F(HistoriaChorobyTest, TheOrderWindowsListsAreTheTreeAndTheStoreKeepsVariantsUnderGbl) {
    Okno(QStringLiteral("WZL"));
    EXPECT_EQ(Kody(), QStringList{QStringLiteral("WZL")});
    EXPECT_EQ(okno->ActionList()->Info, QStringLiteral("GBL"));
    Okno(QStringLiteral("WZL;SKS;KSR;KS1;SKD;KDR;KD1;SKH;KHR;KH1"));
    EXPECT_EQ(Kody(), QStringList({"WZL", "SKS", "KSR", "KS1", "SKD", "KDR", "KD1", "SKH", "KHR", "KH1"}));
    // A code the window has no report for lists nothing.
    Okno(QStringLiteral("LDJ"));
    EXPECT_TRUE(Kody().isEmpty());
    // Every report of the window has its template.
    Okno({});
    EXPECT_EQ(Kody(),
              QStringList({"HCH", "WNB", "LBZ", "ZLC", "WZL", "SKS", "KSR", "KS1", "SKD", "KDR", "KD1",
                           "SKH", "KHR", "KH1", "WLB", "LBR", "DNP", "UZB", "LKR", "RLK", "SKR", "FKT"}));
}

TEST_F(HistoriaChorobyTest, TheRangeOfTheHistoryChoosesTheVisits) {
    Dane(1, QStringLiteral("[Inne.Rozpoznanie]\n.Skręcenie kostki\n"));
    Dane(2, QStringLiteral("[Inne.Rozpoznanie]\n.Grypa\n"));
    Dane(3, QStringLiteral("[Inne.Rozpoznanie]\n.Nadciśnienie\n"));
    Okno(QStringLiteral("HCH"));
    const struct {
        int zakres;
        int zaklad;
        QStringList jest;
        QStringList brak;
    } przypadki[] = {
        {0,
         kGabinet,
         {QStringLiteral("Nadciśnienie")},
         {QStringLiteral("Grypa"), QStringLiteral("Skręcenie")}},
        // Every visit up to tomorrow, oldest first, of every office when none is chosen.
        {1,
         0,
         {QStringLiteral("Skręcenie kostki"), QStringLiteral("Grypa"), QStringLiteral("Nadciśnienie")},
         {}},
        {1,
         kGabinet,
         {QStringLiteral("Grypa"), QStringLiteral("Nadciśnienie")},
         {QStringLiteral("Skręcenie")}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.zakres * 10 + (p.zaklad > 0));
        okno->ZakresHistorii->SetItemIndex(p.zakres);
        okno->ZakladHistorii->SetKeyValue(p.zaklad);
        const QString tekst = Pdf(QStringLiteral("HCH"));
        EXPECT_TRUE(KvnPdfText::InOrder(tekst, QStringList{QStringLiteral("HISTORIA CHOROBY")} + p.jest));
        for (const QString& b : p.brak)
            EXPECT_FALSE(tekst.contains(b)) << b.toStdString();
    }
    // "Wg warunków" reads the two dates.
    okno->ZakresHistorii->SetItemIndex(2);
    okno->ZakladHistorii->SetKeyValue(0);
    okno->HistoriaOd->setDate(QDate(2026, 3, 2));
    okno->HistoriaDo->setDate(QDate(2026, 3, 2));
    const QString tekst = Pdf(QStringLiteral("HCH"));
    EXPECT_TRUE(tekst.contains(QStringLiteral("Grypa")));
    EXPECT_FALSE(tekst.contains(QStringLiteral("Nadciśnienie")));
    EXPECT_FALSE(tekst.contains(QStringLiteral("Skręcenie")));

    // A patient without visits.
    Okno(QStringLiteral("HCH"), kBezWizyt);
    okno->ZakresHistorii->SetItemIndex(1);
    EXPECT_EQ(Blad(QStringLiteral("HCH")), QStringLiteral("Brak danych"));
}

// A history of many visits reads the parts of each in one transaction of the main database: one
// more visit costs it one more transaction, not one for every statement the visit runs (some 25);
// the documents database reads the visit's folders and pictures on its own connection (three).
TEST_F(HistoriaChorobyTest, EachVisitOfAHistoryIsReadInOneTransaction) {
    Dane(1, QStringLiteral("[Inne.Rozpoznanie]\n.Skręcenie kostki\n"));
    Dane(2, QStringLiteral("[Inne.Rozpoznanie]\n.Grypa\n"));
    Dane(3, QStringLiteral("[Inne.Rozpoznanie]\n.Nadciśnienie\n"));
    Okno(QStringLiteral("HCH"));
    okno->ZakresHistorii->SetItemIndex(1);
    const auto transakcje = [this](int zaklad, const QString& ostatnia) {
        okno->ZakladHistorii->SetKeyValue(zaklad);
        const FbCounts przed = FbCounters::Now();
        EXPECT_TRUE(Pdf(QStringLiteral("HCH")).contains(ostatnia));
        return (FbCounters::Now() - przed).transactions;
    };
    // The first printout prepares its statements; the two compared after it only run them. Two
    // visits of the office, then the three of every office.
    transakcje(kGabinet, QStringLiteral("Nadciśnienie"));
    const qint64 dwie = transakcje(kGabinet, QStringLiteral("Nadciśnienie"));
    const qint64 trzy = transakcje(0, QStringLiteral("Skręcenie kostki"));
    EXPECT_LE(trzy - dwie, 4);
}

TEST_F(HistoriaChorobyTest, AVisitWithoutItsExaminationKeyFindsTheEntryByItsKeys) {
    const auto badanie = [this](int klucz, int wizyta, const char* typ) {
        Db().Exec(
            QStringLiteral("INSERT INTO Historia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, TYP, RODZAJ, DATA) "
                           "VALUES (:k, :p, :s, :w, :z, :t, 'B', '2026-03-03 11:00')"),
            {klucz, kPacjent, kPobyt, wizyta, kGabinet, QString::fromLatin1(typ)});
    };
    badanie(kBadanie, 3, "B");
    // Another visit's examination and an entry of another type are not it.
    badanie(kBadanie + 1, 2, "B");
    badanie(kBadanie + 2, 3, "S");
    Okno(QStringLiteral("HCH"));
    const auto klucz = [this] {
        const KvnDataSet* h = okno->dmBadanie()->Historia();
        return MaWiersz(h) ? h->FieldByName(QStringLiteral("KLUCZ")).AsInteger() : 0;
    };
    Uruchom(QStringLiteral("HCH"));
    EXPECT_EQ(klucz(), kBadanie);
    // The visit's own key wins; with none to find the examination stays closed.
    Db().Exec(QStringLiteral("UPDATE RuchPrzychodni SET BADANIE = :b WHERE ID_NFZ = :id"),
              {kBadanie + 1, kIdNfz + 3});
    Uruchom(QStringLiteral("HCH"));
    EXPECT_EQ(klucz(), kBadanie + 1);
    Db().Exec(QStringLiteral("UPDATE RuchPrzychodni SET BADANIE = 0 WHERE ID_NFZ = :id"), {kIdNfz + 3});
    Db().Exec(QStringLiteral("DELETE FROM Historia WHERE KLUCZ = :k"), {kBadanie});
    Uruchom(QStringLiteral("HCH"));
    EXPECT_FALSE(okno->dmBadanie()->Historia()->Active());
}

TEST_F(HistoriaChorobyTest, DiagnosesAndRecommendationsOfTheVisit) {
    // Slot 1 with a code, slot 2 blank, a coexisting disease.
    Dane(3, QStringLiteral("[Inne.Zalecenia]\n.Dieta lekkostrawna\n"),
         QStringLiteral(", CHOROBAZAS1 = 'I10', CHOROBAZAS2 = '  ', CHOROBAWSP1 = 'E11'"));
    program->Params.ReadFromString(
        QStringLiteral("[PoradnieSpecjalistyczne]\r\n1010=Poradnia kardiologiczna\r\n"
                       "[OddzialySzpitalne]\r\n4100=Oddział chorób wewnętrznych\r\n"),
        aplmOverWrite);
    // Two one-time orders continuing one order, a referral naming a clinic and a ward (no workshop),
    // and a treatment order.
    Zlecenie(2751, "T", 9001, QStringLiteral("Kontrola ciśnienia"));
    Zlecenie(2752, "T", 9001, QStringLiteral("Kontrola ciśnienia"));
    Zlecenie(2753, "S", {}, QStringLiteral("Pilne"),
             QStringLiteral("[Skierowanie]\nSpc_poradnia_kod=1010\nSzp_oddzial_kod=4100\n"));
    Okno(QStringLiteral("HCH"));
    Uruchom(QStringLiteral("HCH"));
    QStringList rozpoznania;
    KvnDataSet& r = *okno->Zrodlo(QStringLiteral("Rozpoznania"))->DataSet();
    for (r.First(); !r.Eof(); r.Next())
        rozpoznania << r.FieldByName(QStringLiteral("Choroba")).AsString();
    EXPECT_EQ(rozpoznania, QStringList({"I10", "E11"}));
    QStringList linie;
    KvnDataSet& z = *okno->Zrodlo(QStringLiteral("Zalecenia"))->DataSet();
    for (z.First(); !z.Eof(); z.Next())
        linie << z.FieldByName(QStringLiteral("Opis")).AsString().trimmed();
    EXPECT_EQ(linie.count(QStringLiteral("Kontrola ciśnienia")), 1) << linie.join(u'\n').toStdString();
    EXPECT_TRUE(linie.contains(QStringLiteral("Dieta lekkostrawna"))) << linie.join(u'|').toStdString();
    EXPECT_TRUE(
        linie.contains(QStringLiteral("Skierowanie : Poradnia kardiologiczna, Oddział chorób wewnętrznych")))
        << linie.join(u'\n').toStdString();
    EXPECT_TRUE(linie.contains(QStringLiteral("Pilne")));
    // Without the documents database the visit has no attachments.
    EXPECT_TRUE(okno->Zrodlo(QStringLiteral("Zalaczniki"))->DataSet()->IsEmpty());
}

// The instructions of a visit name the unit that carries a referral out and the order's procedure;
// the orders are left described in full afterwards.
TEST_F(HistoriaChorobyTest, InstructionsNameTheExecutingUnitAndTheProcedureOfEachOrder) {
    Zlecenie(2761, "B", {}, QStringLiteral("Na czczo"));
    Db().Exec(QStringLiteral("UPDATE Zlecenia SET WYK_ZAKLAD = :w, PROCEDURA = 2783 WHERE KLUCZ = 2761"),
              {kInnyGabinet});
    Zlecenie(2762, "T", {}, QStringLiteral("Opatrunek"));
    Db().Exec(QStringLiteral("UPDATE Zlecenia SET PROCEDURA = 2785 WHERE KLUCZ = 2762"));
    Okno(QStringLiteral("HCH"));
    Uruchom(QStringLiteral("HCH"));
    QStringList linie;
    KvnDataSet& z = *okno->Zrodlo(QStringLiteral("Zalecenia"))->DataSet();
    for (z.First(); !z.Eof(); z.Next())
        linie << z.FieldByName(QStringLiteral("Opis")).AsString().trimmed();
    EXPECT_EQ(linie, QStringList({"Skierowanie do : Poradnia chirurgiczna", "Morfologia", "Na czczo",
                                  "Glukoza", "Opatrunek"}))
        << linie.join(u'|').toStdString();
    KvnDataSet& zlecenia = *okno->Zrodlo(QStringLiteral("Zlecenia"))->DataSet();
    ASSERT_TRUE(zlecenia.Active());
    EXPECT_EQ(zlecenia.FieldByName(QStringLiteral("NazwaZakladu")).AsString().trimmed(),
              QStringLiteral("Poradnia ogólna"));
    EXPECT_EQ(zlecenia.FieldByName(QStringLiteral("NazwImie")).AsString().trimmed(),
              QStringLiteral("Wróbel Anna"));
}

// Every visit of the whole history prints its own instructions under it, and a second printout
// reads the orders as they are then.
TEST_F(HistoriaChorobyTest, EachVisitOfTheHistoryPrintsItsOwnOrdersAsTheyAreAtEachPrintout) {
    Dane(2, QStringLiteral("[Inne.Rozpoznanie]\n.Grypa\n"));
    Dane(3, QStringLiteral("[Inne.Rozpoznanie]\n.Nadciśnienie\n"));
    Zlecenie(2771, "T", {}, QStringLiteral("Inhalacje"));
    Db().Exec(QStringLiteral("UPDATE Zlecenia SET WIZYTA = 2 WHERE KLUCZ = 2771"));
    Zlecenie(2772, "T", {}, QStringLiteral("Pomiar ciśnienia"));
    Okno(QStringLiteral("HCH"));
    okno->ZakresHistorii->SetItemIndex(1);
    okno->ZakladHistorii->SetKeyValue(kGabinet);
    QString tekst = Pdf(QStringLiteral("HCH"));
    EXPECT_TRUE(
        KvnPdfText::InOrder(tekst, {QStringLiteral("Grypa"), QStringLiteral("Inhalacje"),
                                    QStringLiteral("Nadciśnienie"), QStringLiteral("Pomiar ciśnienia")}));
    EXPECT_EQ(tekst.count(QStringLiteral("Inhalacje")), 1) << tekst.toStdString();
    EXPECT_EQ(tekst.count(QStringLiteral("Pomiar ciśnienia")), 1) << tekst.toStdString();

    Zlecenie(2773, "T", {}, QStringLiteral("Nebulizacja"));
    Db().Exec(QStringLiteral("UPDATE Zlecenia SET WIZYTA = 2 WHERE KLUCZ = 2773"));
    tekst = Pdf(QStringLiteral("HCH"));
    EXPECT_TRUE(KvnPdfText::InOrder(tekst, {QStringLiteral("Grypa"), QStringLiteral("Inhalacje"),
                                            QStringLiteral("Nebulizacja"), QStringLiteral("Nadciśnienie"),
                                            QStringLiteral("Pomiar ciśnienia")}));
}

// A history of many visits reads the patient's orders once and sorts them out to its visits as
// each visit's own list does: of its stay, ordered in or for its office, of that visit or of none.
TEST_F(HistoriaChorobyTest, AHistoryOfManyVisitsPrintsUnderEachVisitTheOrdersItsOfficeListsForIt) {
    Dane(1, QStringLiteral("[Inne.Rozpoznanie]\n.Skręcenie kostki\n"));
    Dane(2, QStringLiteral("[Inne.Rozpoznanie]\n.Grypa\n"));
    Dane(3, QStringLiteral("[Inne.Rozpoznanie]\n.Nadciśnienie\n"));
    const struct {
        int klucz;
        const char* uwagi;
        QVariant wizyta;
        int zaklad;
        QVariant zlecajacy;
    } zlecenia[] = {
        {2791, "Opatrunek", 2, kGabinet, {}},
        {2792, "Kontrola", {}, kGabinet, {}},
        {2793, "Zastrzyk", 3, kInnyGabinet, kGabinet},
        {2794, "Temblak", 1, kInnyGabinet, {}},
    };
    for (const auto& z : zlecenia) {
        Zlecenie(z.klucz, "T", {}, QString::fromUtf8(z.uwagi));
        Db().Exec(
            QStringLiteral("UPDATE Zlecenia SET WIZYTA = :w, ZAKLAD = :z, ZLC_ZAKLAD = :zz WHERE KLUCZ = :k"),
            {z.wizyta, z.zaklad, z.zlecajacy, z.klucz});
    }
    Okno(QStringLiteral("HCH"));
    okno->ZakresHistorii->SetItemIndex(1);
    okno->ZakladHistorii->SetKeyValue(0);
    const QString tekst = Pdf(QStringLiteral("HCH"));
    EXPECT_TRUE(KvnPdfText::InOrder(tekst, {QStringLiteral("Skręcenie kostki"), QStringLiteral("Temblak"),
                                            QStringLiteral("Grypa"), QStringLiteral("Opatrunek"),
                                            QStringLiteral("Kontrola"), QStringLiteral("Nadciśnienie"),
                                            QStringLiteral("Kontrola"), QStringLiteral("Zastrzyk")}))
        << tekst.toStdString();
    for (const auto& [uwagi, razy] : {std::pair{"Opatrunek", 1}, std::pair{"Kontrola", 2},
                                      std::pair{"Zastrzyk", 1}, std::pair{"Temblak", 1}})
        EXPECT_EQ(tekst.count(QString::fromUtf8(uwagi)), razy) << uwagi;
}

// The services, measurements and pictures of a visit are read for a template that prints them only:
// the built-in history prints none of them, a variant naming them gets them.
TEST_F(HistoriaChorobyTest, AVisitsServicesAndMeasurementsAreReadOnlyForATemplateThatPrintsThem) {
    Okno(QStringLiteral("HCH"));
    KvnDataSet& swiadczenia = *okno->Zrodlo(QStringLiteral("SwiadczeniaPacjenta"))->DataSet();
    KvnDataSet& pomiary = *okno->Zrodlo(QStringLiteral("PomiaryPobytu"))->DataSet();
    Uruchom(QStringLiteral("HCH"));
    EXPECT_FALSE(swiadczenia.Active());
    EXPECT_EQ(pomiary.RecordCount(), 0);

    okno->LoadReport(okno->KvnReport());
    RptReport& raport = *okno->KvnReport()->Report();
    QString szablon = raport.SaveToText();
    szablon.replace(QStringLiteral("</page>"),
                    QStringLiteral("<band kind=\"detaildata\" name=\"BSwiadczenia\" height=\"5\" "
                                   "source=\"SwiadczeniaPacjenta\"/><band kind=\"detaildata\" "
                                   "name=\"BPomiary\" height=\"5\" source=\"PomiaryPobytu\"/></page>"));
    raport.LoadFromText(szablon);
    okno->RunReport(0);
    EXPECT_TRUE(swiadczenia.Active());
    EXPECT_EQ(pomiary.RecordCount(), 1);
}

TEST_F(HistoriaChorobyTest, MemoFieldsOfAnUnknownTableOrFieldAreEmpty) {
    Okno(QStringLiteral("HCH"));
    Uruchom(QStringLiteral("HCH"));
    for (const auto& [tabela, pole] :
         {std::pair{"Nieznana", "Pole"}, std::pair{"PACJENTMEMODEFINIOWANE", "BrakPola"},
          std::pair{"badaniepacjentamemo", "BrakPola"}}) {
        QString wynik = QStringLiteral("x");
        okno->DanePolaMemo(QString::fromLatin1(tabela), QString::fromLatin1(pole), wynik);
        EXPECT_TRUE(wynik.isEmpty()) << tabela;
        wynik = QStringLiteral("x");
        okno->SlownikPolaMemo(QString::fromLatin1(tabela), QString::fromLatin1(pole), QStringLiteral("1"),
                              wynik);
        EXPECT_TRUE(wynik.isEmpty()) << tabela;
    }
    QVariant wartosc;
    okno->mmDanePacjenta->setPlainText(QStringLiteral("wiersz 1\nwiersz 2"));
    okno->GetReportValue(QStringLiteral("danePacjenta"), wartosc);
    EXPECT_EQ(wartosc.toString(), QStringLiteral("wiersz 1\nwiersz 2"));
}

TEST_F(HistoriaChorobyTest, AProcedureRoomAsksForItsOwnRights) {
    for (const bool zabiegowy : {false, true}) {
        obj->FDlaZabiegowego = zabiegowy;
        Okno(QStringLiteral("HCH"));
        const TKvnParamList& p = okno->ActionList()->Params;
        EXPECT_EQ(p.ReadAsString(QStringLiteral("USERRIGHTS"), QStringLiteral("ZAKLADKA")),
                  zabiegowy ? QStringLiteral("ZABIEGI") : QStringLiteral("GABINETY"));
        EXPECT_EQ(p.ReadAsString(QStringLiteral("USERRIGHTS"), QStringLiteral("TYPDOTYCZY")),
                  zabiegowy ? QStringLiteral("Z") : QStringLiteral("P"));
        EXPECT_EQ(p.ReadAsString(QStringLiteral("USERRIGHTS"), QStringLiteral("PRAWO")),
                  QStringLiteral("PRNGABINET"));
    }
}

TEST_F(HistoriaChorobyTest, TheTemplatesPrintTheirFixedTexts) {
    const QString rehabilitacja =
        QStringLiteral("[Rehabilitacja]\nKontynuacja=T\nRehRodzaj1=Laser\nRehOkolica1=Kolano\n");
    Dane(3, rehabilitacja, QStringLiteral(", CHOROBAZAS1 = 'M17'"));
    Okno({});
    // An empty LK_skier_spec: no further treatment needed (the double space as the card has it).
    const QString lkr = Pdf(QStringLiteral("LKR"));
    EXPECT_TRUE(lkr.contains(QStringLiteral("nie wymaga aktualnie leczenia w poradni specjalistycznej")))
        << lkr.toStdString();
    EXPECT_TRUE(AllTexts(okno->KvnReport()->Report()->PreparedPages())
                    .contains(QStringLiteral("nie wymaga aktualnie leczenia w  poradni specjalistycznej")));
    Dane(3, rehabilitacja + QStringLiteral("[LekKier]\nLK_skier_spec=2\n"));
    EXPECT_TRUE(Pdf(QStringLiteral("LKR")).contains(QStringLiteral("wydano skierowanie na hospitalizację")));

    // The physiotherapy card names the known answer, "..." the unknown ones.
    const QString rlk = Pdf(QStringLiteral("RLK"));
    EXPECT_TRUE(KvnPdfText::InOrder(rlk, {QStringLiteral("Wskazana kontynuacja leczenia rehabilitacyjnego"),
                                          QStringLiteral("..."), QStringLiteral("...")}))
        << rlk.toStdString();
    EXPECT_FALSE(rlk.contains(QStringLiteral("Seria zabiegow")));

    // The treatment log has its ten rows, whatever the number of treatments.
    const QString skr = Pdf(QStringLiteral("SKR"));
    EXPECT_TRUE(KvnPdfText::InOrder(
        skr, {QStringLiteral("Skierowanie na zabiegi fizjoterapeutyczne"), QStringLiteral("Laser"),
              QStringLiteral("Lp."), QStringLiteral("1."), QStringLiteral("5."), QStringLiteral("10.")}));
    EXPECT_EQ(skr.count(QStringLiteral("Laser")), 11);

    // No dental data: the chart's frame and legend, nothing in the boxes.
    const QString uzb = Pdf(QStringLiteral("UZB"));
    EXPECT_TRUE(KvnPdfText::InOrder(uzb, {QStringLiteral("STAN UZĘBIENIA"), QStringLiteral("Wróbel"),
                                          QStringLiteral("8"), QStringLiteral("III"),
                                          QStringLiteral("Legenda:"), QStringLiteral("próChnica"),
                                          QStringLiteral("ząb lub korzeń do Usunięcia")}));
}

TEST_F(HistoriaChorobyTest, APrescriptionSizeReferralPrintsOneDiagnosis) {
    Db().Exec(QStringLiteral("UPDATE RuchPrzychodni SET CHOROBAZAS1 = 'J20' WHERE ID_NFZ = :id"),
              {kIdNfz + 3});
    const struct {
        const char* choroba;
        const char* jest;
        const char* brak;
    } przypadki[] = {{"K29", "K29", "J20"}, {"J20", "J20", "K29"}, {nullptr, "J20", "K29"}};
    int klucz = 2760;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.jest);
        Db().Exec(QStringLiteral("DELETE FROM Zlecenia"));
        Zlecenie(++klucz, "S", {}, QStringLiteral("Uwagi"));
        Db().Exec(QStringLiteral("UPDATE Zlecenia SET CHOROBA = :c WHERE KLUCZ = :k"),
                  {p.choroba ? QVariant(QString::fromLatin1(p.choroba)) : QVariant(), klucz});
        Okno(QStringLiteral("KSR"), kPacjent, klucz);
        const QString tekst = Pdf(QStringLiteral("KSR"));
        EXPECT_TRUE(KvnPdfText::InOrder(tekst, {QStringLiteral("Rozpoznanie:"), QString::fromLatin1(p.jest)}))
            << tekst.toStdString();
        EXPECT_FALSE(tekst.contains(QString::fromLatin1(p.brak))) << tekst.toStdString();
    }
}

// The laboratory referrals list each chosen test of the order once, whatever its workshop, and
// the history's recommendations name them.
TEST_F(HistoriaChorobyTest, LaboratoryReferralsListTheChosenTestsOnce) {
    const QString dane = QStringLiteral("[C55.01]\r\nCale:C55.01=T\r\n[L43.02]\r\nCale:L43.02=T\r\n");
    for (int klucz : {2791, 2792}) {
        Zlecenie(klucz, "L", {}, QStringLiteral("Na czczo"), dane);
        Db().Exec(QStringLiteral("UPDATE Zlecenia SET WYK_ZAKLAD = :l WHERE KLUCZ = :k"),
                  {kLaboratorium, klucz});
    }
    Okno({});
    for (const char* kod : {"WLB", "LBR"}) {
        SCOPED_TRACE(kod);
        const QString tekst = Pdf(QString::fromLatin1(kod));
        // In the order of the laboratory's components, each chosen test once an order.
        EXPECT_TRUE(KvnPdfText::InOrder(tekst, {QStringLiteral("SKIEROWANIE NA BADANIA LABORATORYJNE"),
                                                QStringLiteral("Glukoza"), QStringLiteral("Morfologia"),
                                                QStringLiteral("Na czczo")}))
            << tekst.toStdString();
        EXPECT_EQ(tekst.count(QStringLiteral("SKIEROWANIE NA BADANIA LABORATORYJNE")), 2)
            << tekst.toStdString();
        EXPECT_EQ(tekst.count(QStringLiteral("Glukoza")), 2);
        EXPECT_EQ(tekst.count(QStringLiteral("Morfologia")), 2);
        EXPECT_FALSE(tekst.contains(QStringLiteral("Hematokryt")));
    }
    Uruchom(QStringLiteral("HCH"));
    QStringList linie;
    KvnDataSet& z = *okno->Zrodlo(QStringLiteral("Zalecenia"))->DataSet();
    for (z.First(); !z.Eof(); z.Next())
        linie << z.FieldByName(QStringLiteral("Opis")).AsString().trimmed();
    EXPECT_EQ(linie, QStringList({"Glukoza", "Morfologia", "Na czczo", "Glukoza", "Morfologia", "Na czczo"}));
}

// "Drukuj" of an order window in a clinic: the printouts of that order only.
TEST_F(HistoriaChorobyTest, DrukujOfAClinicOrderWindowPrintsThatOrder) {
    Zlecenie(2771, "S", {}, QStringLiteral("Skierowanie do kardiologa"));
    Zlecenie(2772, "S", {}, QStringLiteral("Inne skierowanie"));
    obj->SetZaklad(kGabinet);
    obj->dmPacjenci()->SetKluczPacjenta(kPacjent);
    obj->UstawPacjentaPobytWizyte(kPacjent, kPobyt, 3);
    obj->FieldByName(QStringLiteral("gabinet"))->SetAsInteger(kGabinet);
    obj->FieldByName(QStringLiteral("NazwaGabinetu"))->SetAsString(QStringLiteral("Poradnia ogólna"));
    obj->dmZlecenia()->ZleceniaOtworz(2771);
    Db().Exec(QStringLiteral("DELETE FROM Prawa_uzytkownikow WHERE OSOBA = 7"));
    Db().Exec(QStringLiteral(
                  "INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, WARTOSC) "
                  "VALUES (7, 'O', 'F', 'GABINETY', :z, 'WIZYTY', 'NEW')"),
              {kGabinet});
    QPointer<TfrmSkierowanie> skierowanie;
    ASSERT_TRUE(OpenForm(skierowanie, {.ParamObject = obj.get(),
                                       .ZakladOrg = kGabinet,
                                       .NazwaZakladuOrg = QStringLiteral("Poradnia ogólna")}));
    const auto zamknij = qScopeGuard([&skierowanie] { delete skierowanie.data(); });
    skierowanie->KvnTestForm();
    skierowanie->ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(skierowanie->actDrukuj->isVisible());
    ASSERT_TRUE(skierowanie->actDrukuj->isEnabled());
    skierowanie->actDrukuj->trigger();
    TprnHistoriaChoroby* druk = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* d = qobject_cast<TprnHistoriaChoroby*>(w))
            druk = d;
    ASSERT_NE(druk, nullptr);
    okno = druk;
    EXPECT_EQ(Kody(), QStringList({"WZL", "SKS", "KSR", "KS1", "SKD", "KDR", "KD1", "SKH", "KHR", "KH1"}));
    EXPECT_EQ(druk->ZakladZlecenia->KeyValue(), kGabinet);
    const QString tekst = Pdf(QStringLiteral("WZL"));
    EXPECT_TRUE(tekst.contains(QStringLiteral("Skierowanie do kardiologa"))) << tekst.toStdString();
    EXPECT_FALSE(tekst.contains(QStringLiteral("Inne skierowanie")));
    // The orders page is hidden for one order.
    EXPECT_FALSE(
        druk->ConditionPageControl->isTabVisible(druk->ConditionPageControl->indexOf(druk->NZlecenia)));
    okno = nullptr;
}

// The e-mail of a printout against an SMTP server on this machine.
TEST_F(HistoriaChorobyTest, TheDrugSheetPrintsTheDrugsOfTheOfficesAdministrationsOfTheVisit) {
    for (const char* t : {"DELETE FROM PozycjaObrotu", "DELETE FROM WMagazynie",
                          "DELETE FROM Produkty WHERE KLUCZ IN (2793, 2794)"})
        Db().Exec(QString::fromLatin1(t));
    for (auto [produkt, nazwa] : {std::pair{2793, "Deksametazon"}, std::pair{2794, "Furosemid"}}) {
        Db().Exec(
            QStringLiteral("INSERT INTO Produkty (KLUCZ, NAZWA_HANDLOWA, JM, OPIS_1) VALUES (:k, :n, 'mg', "
                           "'ampułki')"),
            {produkt, QString::fromLatin1(nazwa)});
        Db().Exec(
            QStringLiteral("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, ILOSC) VALUES (:k, :z, :p, 50)"),
            {produkt + 10, kGabinet, produkt});
    }
    // Two administrations of the current visit in this office, one of the other office's visit.
    const struct {
        int klucz;
        int zaklad;
        int wizyta;
        const char* data;
    } podania[] = {{2795, kGabinet, 3, "2026-03-03 11:10"},
                   {2796, kGabinet, 3, "2026-03-03 11:40"},
                   {2797, kInnyGabinet, 1, "2026-03-01 09:20"}};
    for (const auto& h : podania)
        Db().Exec(
            QStringLiteral("INSERT INTO Historia (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, DATA, TYP, RODZAJ, "
                           "OSOBA) VALUES (:k, :p, :s, :z, :w, :d, 'L', 'L', :o)"),
            {h.klucz, kPacjent, kPobyt, h.zaklad, h.wizyta, QString::fromLatin1(h.data), kLekarz});
    const struct {
        int klucz;
        int historia;
        int stan;
        double dawka;
    } pozycje[] = {
        {2754, 2795, 2803, 4}, {2755, 2795, 2804, 20}, {2756, 2796, 2804, 40}, {2757, 2797, 2803, 8}};
    for (const auto& p : pozycje)
        Db().Exec(
            QStringLiteral(
                "INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, PACJENT, POBYT, HISTORIA, WMAGAZYNIE, "
                "ILOSC_DAWEK, DAWKA, ILOSC, WARTOSC) VALUES (:k, 1, :p, :s, :h, :w, 1, :d, 1, 1)"),
            {p.klucz, kPacjent, kPobyt, p.historia, p.stan, p.dawka});
    Okno(QStringLiteral("FKT"));
    QString tekst = Pdf(QStringLiteral("FKT"));
    tekst.replace(u',', u'.');
    EXPECT_TRUE(KvnPdfText::InOrder(tekst, {"FARMAKOTERAPIA", "03.03.2026 11:10", "Żak Ewa", "Deksametazon",
                                            "4.00", "Furosemid", "20.00", "03.03.2026 11:40", "Żak Ewa",
                                            "Furosemid", "40.00"}));
    EXPECT_EQ(tekst.count(QStringLiteral("Deksametazon")), 1) << "the other office's stays out";
    EXPECT_FALSE(tekst.contains(QStringLiteral("01.03.2026")));
}

class HistoriaChorobyMailTest : public HistoriaChorobyTest {
protected:
    void SetUp() override {
        HistoriaChorobyTest::SetUp();
        m_serwer = m_ca.IssueServer();
        m_caFile = katalog.filePath(QStringLiteral("ca.pem"));
        m_ca.Root().WriteCertificate(m_caFile);
        program->IniFile.SetParamText(QStringLiteral("[POWIADOMIENIA]\r\nCA_PLIK=%1\r\n").arg(m_caFile));
    }

    void Serwer(int port, const QString& haslo) {
        const QString s = QStringLiteral("Powiadomienia");
        program->Variables.WriteAsString(s, QStringLiteral("PowMailHost"), QStringLiteral("127.0.0.1"));
        program->Variables.WriteAsString(s, QStringLiteral("PowMailAdres"),
                                         QStringLiteral("poradnia@szpital.test"));
        program->Variables.WriteAsString(s, QStringLiteral("PowMailPort"), QString::number(port));
        program->Variables.WriteAsString(s, QStringLiteral("PowMailHaslo"), haslo);
    }

    void Adres(const QString& adres) {
        Db().Exec(QStringLiteral("UPDATE Pacjenci SET ADRMAIL = :a WHERE KLUCZ = :k"), {adres, kPacjent});
    }

    // Sends the DNP printout with the dialog left as it comes (or cancelled); the messages shown.
    QStringList Wyslij(bool anuluj = false, bool dialog = true) {
        KvnModalScope modal;
        if (dialog)
            modal.Next(Work<TdlgMailData>([anuluj](TdlgMailData& d) {
                EXPECT_EQ(d.Temat()->text(), QStringLiteral("Dane pacjenta"));
                EXPECT_EQ(d.Tresc()->toPlainText(), QStringLiteral("Mail z systemu S.VORN"));
                if (anuluj)
                    d.acnCancel()->trigger();
                else
                    PressOK(d);
            }));
        Wybierz(QStringLiteral("DNP"));
        okno->ActionList()->UpdateFormState(true, true);
        EXPECT_TRUE(okno->actDoMaila->isVisible());
        KvnInteractionScope interaction;
        okno->actDoMaila->trigger();
        EXPECT_TRUE(modal.AllUsed());
        return interaction.Script().Messages();
    }

    int Licz(const QString& sql) { return Db().Count(sql); }

    TestCertificateAuthority m_ca;
    TestCertificate m_serwer;
    QString m_caFile;
};

TEST_F(HistoriaChorobyMailTest, OnlyAPlainMailboxOfThePatientIsSentTo) {
    FakeSmtpServer smtp(&m_serwer);
    Serwer(smtp.Port(), {});
    for (const char* adres :
         {"", "nie-adres", "anna@poczta.test\r\nBcc: inny@poczta.test", "Anna <anna@poczta.test>",
          "anna@poczta.test, inny@poczta.test", "anna@poczta.test;inny@poczta.test", "anna @poczta.test"}) {
        SCOPED_TRACE(adres);
        Adres(QString::fromLatin1(adres));
        Okno(QStringLiteral("DNP"));
        EXPECT_EQ(Wyslij(false, false),
                  QStringList{QStringLiteral("Raport przerwany : Brak adresu mailowego pacjenta")});
    }
    EXPECT_TRUE(smtp.Sessions().isEmpty());
    EXPECT_EQ(Licz(QStringLiteral("SELECT COUNT(*) FROM Lista_wysylek")), 0);
}

TEST_F(HistoriaChorobyMailTest, APrintoutGoesWithItsPdfAndItsEntries) {
    FakeSmtpServer smtp(&m_serwer);
    Serwer(smtp.Port(), {});
    Adres(QStringLiteral("anna@poczta.test"));
    Okno(QStringLiteral("DNP"));
    okno->mmDanePacjenta->setPlainText(QStringLiteral("Uczulenie na penicylinę"));

    // A cancelled dialog sends nothing and writes nothing.
    EXPECT_TRUE(Wyslij(true).isEmpty());
    EXPECT_TRUE(smtp.Sessions().isEmpty());
    EXPECT_EQ(Licz(QStringLiteral("SELECT COUNT(*) FROM Lista_wysylek")), 0);

    EXPECT_EQ(Wyslij(), QStringList{QStringLiteral("Wydruk wysłany")});
    const auto sesje = smtp.Sessions();
    ASSERT_EQ(sesje.size(), 1);
    const FakeSmtpMessage& m = sesje.first();
    EXPECT_EQ(m.RcptTo, QStringList{QStringLiteral("anna@poczta.test")});
    EXPECT_TRUE(m.Data.contains("Subject: =?iso-8859-2?B?"));
    EXPECT_TRUE(m.Data.contains("Content-Disposition: attachment"));
    // The attachment is the printout itself.
    const qsizetype od = m.Data.indexOf("\r\n\r\n", m.Data.indexOf("Content-Disposition: attachment")) + 4;
    const QByteArray pdf = QByteArray::fromBase64(m.Data.mid(od, m.Data.indexOf("--", od) - od));
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    QFile plik(katalog.filePath(QStringLiteral("mail.pdf")));
    ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
    plik.write(pdf);
    plik.close();
    EXPECT_TRUE(KvnPdfText::Read(plik.fileName(), true).contains(QStringLiteral("Uczulenie na penicylinę")));
    EXPECT_EQ(Licz(QStringLiteral("SELECT COUNT(*) FROM Lista_wysylek WHERE TYP = 'M' AND RODZAJ = 'G' AND "
                                  "OPIS = 'Dane pacjenta'")),
              1);
    EXPECT_EQ(Licz(QStringLiteral("SELECT COUNT(*) FROM Wysylki_pacjenta WHERE PACJENT = 2711 AND "
                                  "ADRMAIL = 'anna@poczta.test' AND STATUS = '2'")),
              1);
}

TEST_F(HistoriaChorobyMailTest, TheServicePasswordIsReadSealedOrAsALegacyValue) {
    QTemporaryDir klucze;
    const QString plikKlucza = klucze.filePath(QStringLiteral("klucz"));
    QFile f(plikKlucza);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(32, '\x5a').toHex());
    f.close();
    program->IniFile.SetParamText(
        QStringLiteral("[POWIADOMIENIA]\r\nCA_PLIK=%1\r\n[INSTALACJA]\r\nPlikKlucza=%2\r\n")
            .arg(m_caFile, plikKlucza));
    Adres(QStringLiteral("anna@poczta.test"));
    for (const QString& zapisane :
         {KvnSekrety::Zabezpiecz(QStringLiteral("tajne hasło")), QStringLiteral("tajne hasło")}) {
        SCOPED_TRACE(zapisane.toStdString());
        FakeSmtpServer smtp(&m_serwer);
        Serwer(smtp.Port(), zapisane);
        Okno(QStringLiteral("DNP"));
        EXPECT_EQ(Wyslij(), QStringList{QStringLiteral("Wydruk wysłany")});
        ASSERT_EQ(smtp.Sessions().size(), 1);
        EXPECT_EQ(smtp.Sessions().first().AuthPassword, QStringLiteral("tajne hasło"));
    }
}

} // namespace
