#include "clinic/pRejestracja.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "nfz/kolce/gAP_KOLCE.h"
#include "platform/core/KvnError.h"
#include "platform/firebird/FbStatement.h"
#include "platform/os/KvnClock.h"
#include "registers/lookups/sKodyMiast.h"
#include "registers/lookups/tSeekKodTeryt.h"
#include "registers/lookups/tXML.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/patients/fKartaSzczepien.h"
#include "registers/patients/fPacjenci.h"
#include "registers/patients/gPomiarPacjenta.h"
#include "registers/records/fWydanieDokumentacji.h"
#include "registers/tests/StanowiskaOddzialu.h"
#include "registers/visit/oDaneWizyty.h"
#include "reports/KvnReport.h"
#include "reports/notifications/dlgPowiadomieniaPacjenta.h"
#include "reports/wZArchiwumMed.h"
#include "signing/dXML.h"
#include "signing/rXML.h"
#include "testsupport/Pesel.h"
#include "testsupport/db/GlobalSessionScope.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnEdit.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/forms/KvnModal.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/tests/DialogSteps.h"

#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <QApplication>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// A valid PESEL of a man born that day.
QString Pesel(const QDate& urodzony, int seria) {
    return KvnTestPesel::Pesel(urodzony, (seria % 5000) * 2 + 1);
}

// Late in the day: the age in days does not depend on the hour.
const QDateTime kTeraz(QDate(2026, 6, 10), QTime(17, 30));

class PacjenciOknaTest : public SysdbaSessionTest {
protected:
    PacjenciOknaTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        program->UserKey = 7;
        program->UserId = QStringLiteral("SYSDBA");
        program->ProgramId = QStringLiteral("ODDZIAL");
        program->SetDokumenty(false, 0);
        program->eWUS_usr.clear();
        program->eWUS_psw.clear();
        DodanyPacjent = 0;
    }
    void TearDown() override {
        ReleaseForm(form);
        SysdbaSessionTest::TearDown();
    }

    int Pacjent(const QString& nazwisko, const QVariant& pesel = {}, const QVariant& urodzony = {},
                const QVariant& ubezpieczyciel = {}, const QString& ubezpieczenie = QStringLiteral("P")) {
        const int klucz = ++s_klucz;
        Db().Exec(
            QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PESEL, PLEC, DATAURODZENIA, "
                           "UBEZPIECZYCIEL, UBEZPIECZENIE) VALUES (:k, :n, 'Jan', :p, 'M', :u, :ub, :rodz)"),
            {klucz, nazwisko, pesel, urodzony, ubezpieczyciel, ubezpieczenie});
        return klucz;
    }

    // The window's states and commands brought up to date, as the action list's timer would.
    void Odswiez(TkvnForm& okno) { okno.ActionList()->UpdateFormState(true, true); }

    // The patient window on its own module, at the patient.
    void Otworz(int klucz) {
        ASSERT_TRUE(OpenForm(form));
        form->dmPacjenci()->SetKluczPacjenta(klucz);
        Odswiez(*form);
    }

    static inline int s_klucz = 93000;
    QPointer<TfrmPacjenci> form;
};

// The commands that change the patient, with the control lock of the data pages.
std::vector<QAction*> Zmieniajace(TfrmPacjenci& f) {
    return {f.actUsun,
            f.actZameldowanieDoMieszkania,
            f.actWyczyscZamieszkanie,
            f.actZdjeciePobierz,
            f.actNowyUbezpieczyciel,
            f.actWyborUbezpieczyciela,
            f.actOswiaczenieWlasne};
}

// --- Availability ----------------------------------------------------------------------------------

class PacjenciZarezerwowaniTest : public PacjenciOknaTest {
protected:
    void TearDown() override {
        ReleaseForm(form);
        ZamknijStanowiska(module.get(), {&a, &b});
        SysdbaSessionTest::TearDown();
    }

    std::unique_ptr<TdmDataBase> Stacja(const QString& nazwisko, const QString& imie) {
        return StanowiskoOddzialu(Db(), nazwisko, imie);
    }

    std::unique_ptr<TobjDaneWizyty> Obiekt(TdmDataBase& stanowisko) {
        return ObiektStanowiska(stanowisko, QStringLiteral("S"));
    }

    std::unique_ptr<TdmDataBase> a;
    std::unique_ptr<TdmDataBase> b;
};

TEST_F(PacjenciZarezerwowaniTest, APatientHeldByAnotherWorkstationCannotBeChangedAndTheStatusBarSaysByWhom) {
    const int pacjent = Pacjent(QStringLiteral("Rezerwowany"), Pesel(QDate(1970, 3, 4), 11));
    a = Stacja(QStringLiteral("Żurawska"), QStringLiteral("Anna"));
    b = Stacja(QStringLiteral("Nowak"), QStringLiteral("Bogdan"));
    ASSERT_TRUE(a && b);
    auto objA = Obiekt(*a);
    auto objB = Obiekt(*b);
    {
        GlobalSessionScope s(*a);
        objA->SetPacjent(pacjent);
    }
    GlobalSessionScope s(*b);
    objB->SetPacjent(pacjent);
    ASSERT_FALSE(objB->PacjentDostepny());
    objB->dmPacjenci()->SetKluczPacjenta(pacjent);

    ASSERT_TRUE(OpenForm(form, {.Args = {true}, .ParamObject = objB->dmPacjenci()}));
    EXPECT_TRUE(form->PacjenciZewnetrzni());
    EXPECT_EQ(form->ObiektWizyty(), objB.get());
    Odswiez(*form);
    EXPECT_TRUE(form->GetFormState(QStringLiteral("ISDATA")));
    EXPECT_FALSE(form->GetSystemState(QStringLiteral("PACJENTDOSTEPNY")));
    for (QAction* akcja : Zmieniajace(*form)) {
        SCOPED_TRACE(akcja->text().toStdString());
        EXPECT_FALSE(akcja->isEnabled());
    }
    EXPECT_TRUE(form->actCanEdit->ReadOnly());
    EXPECT_TRUE(form->actTelefonyCanEdit->ReadOnly());
    EXPECT_FALSE(form->StatusBar->isHidden());
    EXPECT_EQ(form->lblBlokada->text(), QStringLiteral("Zablokowane przez : Żurawska Anna"));
    // Looking is not changing.
    EXPECT_TRUE(form->actPowiadomieniaPacjenta->isEnabled());
    ReleaseForm(form);
    // The caller's patient stays open after the window goes.
    EXPECT_EQ(objB->dmPacjenci()->KluczPacjenta(), pacjent);
    EXPECT_TRUE(objB->dmPacjenci()->Pacjenci()->Active());

    // With no visit-data object nobody holds the patient for the window.
    Otworz(pacjent);
    EXPECT_TRUE(form->GetSystemState(QStringLiteral("PACJENTDOSTEPNY")));
    for (QAction* akcja : Zmieniajace(*form)) {
        SCOPED_TRACE(akcja->text().toStdString());
        if (akcja == form->actNowyUbezpieczyciel || akcja == form->actWyborUbezpieczyciela ||
            akcja == form->actOswiaczenieWlasne)
            continue; // they wait for an insurance kind and an e-WUS answer, not for availability
        EXPECT_TRUE(akcja->isEnabled());
    }
    EXPECT_FALSE(form->actCanEdit->ReadOnly());
    EXPECT_TRUE(form->StatusBar->isHidden());
}

// --- e-WUS -----------------------------------------------------------------------------------------

TEST_F(PacjenciOknaTest, AChildWithoutPeselIsCheckedThroughItsInsurerUpToTheHundredAndEightiethDay) {
    KvnClockScope zegar(kTeraz);
    program->eWUS_usr = QStringLiteral("ewus");
    program->eWUS_psw = QStringLiteral("haslo");
    const int matka = Pacjent(QStringLiteral("Matka"), Pesel(QDate(1990, 1, 2), 21));
    const struct {
        int dni;
        bool sprawdzenie;
    } przypadki[] = {{0, true}, {180, true}, {181, false}, {400, false}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.dni);
        const int dziecko = Pacjent(QStringLiteral("Dziecko"), {}, kTeraz.date().addDays(-p.dni).startOfDay(),
                                    matka, QStringLiteral("B"));
        Otworz(dziecko);
        EXPECT_FALSE(form->GetFormState(QStringLiteral("JESTPESEL")));
        EXPECT_TRUE(form->GetFormState(QStringLiteral("JESTJAKISPESEL")));
        EXPECT_EQ(form->GetFormState(QStringLiteral("EWUS")), p.sprawdzenie);
        EXPECT_EQ(form->actEwus->isEnabled(), p.sprawdzenie);
        ReleaseForm(form);
    }
    // An adult with a PESEL is checked whatever his age; without the program's e-WUS login never.
    Otworz(matka);
    EXPECT_TRUE(form->actEwus->isEnabled());
    program->eWUS_psw.clear();
    Odswiez(*form);
    EXPECT_FALSE(form->actEwus->isEnabled());
}

TEST_F(PacjenciOknaTest, TheStatementCommandsFollowTheWholeKindOfTheCurrentAnswer) {
    const int pacjent = Pacjent(QStringLiteral("Oświadczający"), Pesel(QDate(1980, 2, 3), 31));
    const struct {
        const char* test;
        bool oswiadczenie;
    } przypadki[] = {{"OSW", true}, {"OSO", true},    {"11", false},
                     {"OS", false}, {"W;OSO", false}, {"", false}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.test);
        Db().Exec(QStringLiteral("DELETE FROM Odpowiedzi_EWUS WHERE Pacjent = :p"), {pacjent});
        Db().Exec(
            QStringLiteral("INSERT INTO Odpowiedzi_EWUS (PACJENT, DATA_CWU, TEST_CWU) VALUES (:p, :d, :t)"),
            {pacjent, QDateTime::currentDateTime(), QString::fromLatin1(p.test)});
        Otworz(pacjent);
        ASSERT_TRUE(form->dmPacjenci()->Odpowiedzi_EWUS()->Active());
        EXPECT_EQ(form->GetFormState(QStringLiteral("OSWIADCZENIE")), p.oswiadczenie);
        EXPECT_EQ(form->actUsunOswiadczenie->isEnabled(), p.oswiadczenie);
        ReleaseForm(form);
    }
}

// The answers of e-WUS read under Polish titles, never under the table's column names.
TEST_F(PacjenciOknaTest, TheEwusAnswersShowUnderTheirCaptions) {
    const int pacjent = Pacjent(QStringLiteral("Sprawdzany"), Pesel(QDate(1975, 6, 7), 11));
    Db().Exec(
        QStringLiteral("INSERT INTO Odpowiedzi_EWUS (PACJENT, DATA_CWU, TEST_CWU) VALUES (:p, :d, '11')"),
        {pacjent, QDateTime(QDate(2026, 3, 2), QTime(9, 30))});
    Otworz(pacjent);
    const struct {
        const char* pole;
        const char* tytul;
    } kolumny[] = {
        {"DATA_CWU", "Data"}, {"Opis_cwu", "Opis"}, {"TEST_CWU", "Status"}, {"NR_OSW", "Nr oświadczenia"}};
    TKvnDBGrid& grid = *form->gridEwus;
    ASSERT_EQ(grid.ColumnCount(), int(std::size(kolumny)));
    for (int c = 0; c < grid.ColumnCount(); ++c) {
        SCOPED_TRACE(kolumny[c].pole);
        EXPECT_EQ(grid.Column(c)->FieldName, QString::fromLatin1(kolumny[c].pole));
        EXPECT_EQ(grid.model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(),
                  QString::fromUtf8(kolumny[c].tytul));
    }
    EXPECT_EQ(grid.model()->rowCount(), 1);
    EXPECT_EQ(grid.model()->index(0, 2).data().toString(), QStringLiteral("11"));
}

// --- Measurements ----------------------------------------------------------------------------------

TEST_F(PacjenciOknaTest, OnlyItsAuthorRemovesAStaffMeasurementAndOnlyOnTheDayOfEntry) {
    const int pacjent = Pacjent(QStringLiteral("Mierzony"), Pesel(QDate(1960, 7, 8), 41));
    const QDateTime teraz = QDateTime::currentDateTime();
    const struct {
        int klucz;
        int upacjenta;
        int utworzyl;
        int dniTemu;
        bool usuwalny;
    } przypadki[] = {
        {95001, 0, 7, 0, true},  // the user's own, today
        {95002, 0, 8, 0, false}, // another user's
        {95003, 0, 7, 1, false}, // the user's own, yesterday
        {95004, 1, 7, 0, false}, // entered by the patient
    };
    for (const auto& p : przypadki)
        Db().Exec(QStringLiteral("INSERT INTO Pomiary_pacjentow (KLUCZ, PACJENT, UPACJENTA, CZAS, RODZAJ, "
                                 "UTWORZYL, UTWORZONO) VALUES (:k, :p, :u, :c, 'TMP', :ut, :uo)"),
                  {p.klucz, pacjent, p.upacjenta, teraz.addDays(-2), p.utworzyl, teraz.addDays(-p.dniTemu)});
    Otworz(pacjent);
    TKvnClientDataSet& pomiary = *form->dmPacjenci()->PomiaryPacjentow();
    ASSERT_TRUE(pomiary.Active());
    ASSERT_EQ(pomiary.RecordCount(), 4);
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.klucz);
        ASSERT_TRUE(pomiary.Locate(QStringLiteral("KLUCZ"), p.klucz));
        Odswiez(*form);
        EXPECT_EQ(form->GetFormState(QStringLiteral("POMIARDOUSUNIECIA")), p.usuwalny);
        EXPECT_EQ(form->actUsunPomiar->isEnabled(), p.usuwalny);
    }
    // The author removes it after saying yes; No leaves it.
    ASSERT_TRUE(pomiary.Locate(QStringLiteral("KLUCZ"), 95001));
    KvnInteractionScope interakcja;
    interakcja.Script().AnswerNext(false);
    EXPECT_THROW(form->actUsunPomiar->Execute(), EKvnAbort);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Pomiary_pacjentow WHERE KLUCZ = 95001"), 1);
    interakcja.Script().AnswerNext(true);
    form->actUsunPomiar->Execute();
    EXPECT_EQ(interakcja.Script().Questions().value(1), QStringLiteral("Czy usunąć dane pomiaru ?"));
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Pomiary_pacjentow WHERE KLUCZ = 95001"), 0);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Pomiary_pacjentow WHERE PACJENT = :p", {pacjent}), 3);
}

TEST_F(PacjenciOknaTest, TheMeasurementFilterStartsNinetyDaysBackAndANewMeasurementIsStoredForTheStay) {
    KvnClockScope zegar(kTeraz);
    const int pacjent = Pacjent(QStringLiteral("Filtrowany"), Pesel(QDate(1961, 7, 8), 42));
    Otworz(pacjent);
    TKvnOpenDataObject& filtr = *form->FiltrPomiarow();
    EXPECT_EQ(filtr.FieldByName(QStringLiteral("PoczatekPomiarow"))->AsDateTime().date(),
              kTeraz.date().addDays(-90));
    EXPECT_EQ(filtr.FieldByName(QStringLiteral("KoniecPomiarow"))->AsDateTime().date(), kTeraz.date());
    EXPECT_EQ(filtr.FieldByName(QStringLiteral("RodzajePomiarow"))->AsString(), QString());
    filtr.FieldByName(QStringLiteral("KoniecPomiarow"))->SetAsDateTime(kTeraz.addDays(-30));
    WTransakcji(form, [&] {
        form->DodajPomiar(
            {kTeraz, QStringLiteral("MSA"), QStringLiteral("masa"), QStringLiteral("{\"masa\":70}")});
    });
    // The filter ends today again, so the new one is in the list.
    EXPECT_EQ(filtr.FieldByName(QStringLiteral("KoniecPomiarow"))->AsDateTime().date(), kTeraz.date());
    EXPECT_EQ(form->dmPacjenci()->PomiaryPacjentow()->RecordCount(), 1);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Pomiary_pacjentow WHERE PACJENT = :p AND UPACJENTA = 0 AND "
                         "RODZAJ = 'MSA' AND UTWORZYL = 7",
                         {pacjent}),
              1);
}

// --- Insuring person -------------------------------------------------------------------------------

TEST_F(PacjenciOknaTest, APatientIsRefusedAsHisOwnInsuringOrReportingPerson) {
    const int pacjent =
        Pacjent(QStringLiteral("Samodzielny"), Pesel(QDate(1975, 1, 1), 51), {}, {}, QStringLiteral("B"));
    const int inny = Pacjent(QStringLiteral("Inny"), Pesel(QDate(1976, 1, 1), 52));
    Otworz(pacjent);
    TKvnClientDataSet& pacjenci = *form->dmPacjenci()->Pacjenci();
    for (const char* pole : {"UBEZPIECZYCIEL", "ZGLASZAJACY"}) {
        SCOPED_TRACE(pole);
        try {
            form->UstawOsobe(QString::fromLatin1(pole), pacjent);
            ADD_FAILURE() << "accepted";
        } catch (const EKvnError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("To jest ten sam pacjent"));
        }
        EXPECT_EQ(pacjenci.State(), KvnDataSetState::Browse);
        EXPECT_EQ(pacjenci.FieldByName(QString::fromLatin1(pole)).AsInteger(), 0);
        form->UstawOsobe(QString::fromLatin1(pole), inny);
        EXPECT_EQ(pacjenci.FieldByName(QString::fromLatin1(pole)).AsInteger(), inny);
        form->actAnuluj->Execute();
    }
}

TEST_F(PacjenciOknaTest, ANewInsurerAddedInAModalWindowBecomesThePatientsInsurer) {
    const int pacjent =
        Pacjent(QStringLiteral("Ubezpieczany"), Pesel(QDate(2010, 1, 1), 61), {}, {}, QStringLiteral("B"));
    Otworz(pacjent);
    EXPECT_TRUE(form->actNowyUbezpieczyciel->isEnabled());
    EXPECT_FALSE(form->actDaneUbezpieczyciela->isEnabled());
    KvnModalScope modal;
    bool zewnetrzne = false;
    modal.Next([&zewnetrzne](QWidget& window) {
        auto& okno = dynamic_cast<TfrmPacjenci&>(window);
        zewnetrzne = okno.PacjenciZewnetrzni() && !okno.actSzukaj->isVisible() &&
                     !okno.actNowy->isVisible() && !okno.actWyczysc->isVisible() &&
                     !okno.actUsun->isVisible();
        KvnDataSet& nowy = *okno.dmPacjenci()->Pacjenci();
        EXPECT_EQ(nowy.State(), KvnDataSetState::Insert);
        nowy.FieldByName(QStringLiteral("NAZWISKO")).SetAsString(QStringLiteral("Ubezpieczyciel"));
        nowy.FieldByName(QStringLiteral("IMIE")).SetAsString(QStringLiteral("Adam"));
        nowy.FieldByName(QStringLiteral("PLEC")).SetAsString(QStringLiteral("M"));
        nowy.FieldByName(QStringLiteral("PESEL")).SetAsString(Pesel(QDate(1985, 4, 5), 62));
        okno.actZapisz->Execute();
        return true;
    });
    form->actNowyUbezpieczyciel->Execute();
    EXPECT_TRUE(modal.AllUsed());
    EXPECT_TRUE(zewnetrzne);
    ASSERT_GT(DodanyPacjent, 0);
    EXPECT_EQ(
        Db().Select("SELECT NAZWISKO FROM Pacjenci WHERE KLUCZ = :k", {DodanyPacjent}).toString().trimmed(),
        QStringLiteral("Ubezpieczyciel"));
    TKvnClientDataSet& pacjenci = *form->dmPacjenci()->Pacjenci();
    EXPECT_EQ(pacjenci.State(), KvnDataSetState::Edit);
    EXPECT_EQ(pacjenci.FieldByName(QStringLiteral("UBEZPIECZYCIEL")).AsInteger(), DodanyPacjent);
    // Saving an existing patient reports no new one.
    const int ubezpieczyciel = DodanyPacjent;
    form->actZapisz->Execute();
    EXPECT_EQ(DodanyPacjent, 0);
    EXPECT_EQ(Db().Select("SELECT UBEZPIECZYCIEL FROM Pacjenci WHERE KLUCZ = :k", {pacjent}).toInt(),
              ubezpieczyciel);
}

// --- Saving and editing ----------------------------------------------------------------------------

TEST_F(PacjenciOknaTest, OnlyANewPatientSavedWithAPhoneGetsItAsTheFirstPhoneRow) {
    const int istniejacy = Pacjent(QStringLiteral("Istniejący"), Pesel(QDate(1950, 5, 6), 71));
    ASSERT_TRUE(OpenForm(form));
    // New.
    form->actNowy->Execute();
    TKvnClientDataSet& pacjenci = *form->dmPacjenci()->Pacjenci();
    pacjenci.FieldByName(QStringLiteral("NAZWISKO")).SetAsString(QStringLiteral("Telefoniczny"));
    pacjenci.FieldByName(QStringLiteral("IMIE")).SetAsString(QStringLiteral("Jan"));
    pacjenci.FieldByName(QStringLiteral("PLEC")).SetAsString(QStringLiteral("M"));
    pacjenci.FieldByName(QStringLiteral("PESEL")).SetAsString(Pesel(QDate(1951, 5, 6), 72));
    pacjenci.FieldByName(QStringLiteral("ADRTELEFON")).SetAsString(QStringLiteral("600100200"));
    form->actZapisz->Execute();
    const int nowy = form->dmPacjenci()->KluczPacjenta();
    EXPECT_EQ(DodanyPacjent, nowy);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Telefony WHERE TypDotyczy = 'C' AND Dotyczy = :k AND "
                         "TELEFON = '600100200'",
                         {nowy}),
              1);
    // Edited.
    form->dmPacjenci()->SetKluczPacjenta(istniejacy);
    pacjenci.Edit();
    pacjenci.FieldByName(QStringLiteral("ADRTELEFON")).SetAsString(QStringLiteral("600300400"));
    form->actZapisz->Execute();
    EXPECT_EQ(DodanyPacjent, 0);
    EXPECT_EQ(
        Db().Count("SELECT COUNT(*) FROM Telefony WHERE TypDotyczy = 'C' AND Dotyczy = :k", {istniejacy}), 0);
}

TEST_F(PacjenciOknaTest, PhonesAndPersonalDataAreNeverEditableAtOnce) {
    const int pacjent = Pacjent(QStringLiteral("Przełączany"), Pesel(QDate(1955, 5, 6), 81));
    Otworz(pacjent);
    EXPECT_FALSE(form->actCanEdit->ReadOnly());
    EXPECT_FALSE(form->actTelefonyCanEdit->ReadOnly());
    TKvnClientDataSet& telefony = *form->dmPacjenci()->TelefonyPacjenta();
    ASSERT_TRUE(telefony.Active());
    telefony.Append();
    Odswiez(*form);
    EXPECT_TRUE(form->actCanEdit->ReadOnly());
    EXPECT_FALSE(form->actTelefonyCanEdit->ReadOnly());
    EXPECT_FALSE(form->actZameldowanieDoMieszkania->isEnabled());
    EXPECT_FALSE(form->gridTelefony->isEnabled());
    telefony.Cancel();
    form->dmPacjenci()->Pacjenci()->Edit();
    Odswiez(*form);
    EXPECT_FALSE(form->actCanEdit->ReadOnly());
    EXPECT_TRUE(form->actTelefonyCanEdit->ReadOnly());
    form->dmPacjenci()->PacjenciAnuluj();
}

TEST_F(PacjenciOknaTest, TheResidenceAddressIsCopiedFromTheRegisteredOneOrCleared) {
    const int pacjent = Pacjent(QStringLiteral("Adresowy"), Pesel(QDate(1956, 5, 6), 82));
    Db().Exec(QStringLiteral("UPDATE Pacjenci SET ADRKODPOCZTOWY = '90-001', ADRMIEJSCOWOSC = 'Łódź', "
                             "ADRULICA = 'Piotrkowska', ADRDOM = '1', ADRLOKAL = '2', MSZULICA = 'Stara' "
                             "WHERE KLUCZ = :k"),
              {pacjent});
    Otworz(pacjent);
    TKvnClientDataSet& pacjenci = *form->dmPacjenci()->Pacjenci();
    form->actZameldowanieDoMieszkania->Execute();
    EXPECT_EQ(pacjenci.State(), KvnDataSetState::Edit);
    EXPECT_TRUE(pacjenci.AutoCalcFields());
    for (int i = 0; i < TfrmPacjenciTemplate::kPolaZamieszkania.size(); ++i)
        EXPECT_EQ(pacjenci.FieldByName(TfrmPacjenciTemplate::kPolaZamieszkania.at(i)).AsString(),
                  pacjenci.FieldByName(TfrmPacjenciTemplate::kPolaZameldowania.at(i)).AsString());
    EXPECT_EQ(pacjenci.FieldByName(QStringLiteral("MSZMIEJSCOWOSC")).AsString().trimmed(),
              QStringLiteral("Łódź"));
    form->actWyczyscZamieszkanie->Execute();
    for (const QString& pole : TfrmPacjenciTemplate::kPolaZamieszkania)
        EXPECT_TRUE(pacjenci.FieldByName(pole).IsNull()) << pole.toStdString();
    form->dmPacjenci()->PacjenciAnuluj();
}

// --- External mode ---------------------------------------------------------------------------------

TEST_F(PacjenciOknaTest, ExternalModeHidesFindNewAndClearAndLeavesTheCallersPatientOpen) {
    const int pacjent = Pacjent(QStringLiteral("Wywołującego"), Pesel(QDate(1966, 5, 6), 91));
    TdmPacjenci dm;
    dm.SetKluczPacjenta(pacjent);
    const struct { bool usun; } przypadki[] = {{false}, {true}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.usun);
        ASSERT_TRUE(OpenForm(form, {.Args = {p.usun}, .ParamObject = &dm}));
        EXPECT_TRUE(form->PacjenciZewnetrzni());
        EXPECT_EQ(form->dmPacjenci(), &dm);
        for (QAction* a : {static_cast<QAction*>(form->actSzukaj), static_cast<QAction*>(form->actNowy),
                           static_cast<QAction*>(form->actWyczysc)})
            EXPECT_FALSE(a->isVisible());
        EXPECT_EQ(form->actUsun->isVisible(), p.usun);
        // The caller's module keeps its own custom state and phone setting.
        EXPECT_FALSE(dm.SynchronizacjaTelefonow);
        ReleaseForm(form);
        EXPECT_EQ(dm.KluczPacjenta(), pacjent);
        EXPECT_TRUE(dm.Pacjenci()->Active());
    }
    // A modal window asked to open a new patient writes the caller's data into it.
    TdmPacjenci nowy;
    KvnModalScope modal;
    modal.Next([](QWidget& window) {
        auto& okno = dynamic_cast<TfrmPacjenci&>(window);
        KvnDataSet& d = *okno.dmPacjenci()->Pacjenci();
        EXPECT_EQ(d.State(), KvnDataSetState::Insert);
        EXPECT_EQ(d.FieldByName(QStringLiteral("NAZWISKO")).AsString(), QStringLiteral("Kowal"));
        EXPECT_EQ(d.FieldByName(QStringLiteral("IMIE")).AsString(), QStringLiteral("Ewa"));
        EXPECT_EQ(d.FieldByName(QStringLiteral("ADRMAIL")).AsString(), QStringLiteral("ewa@example.pl"));
        EXPECT_EQ(d.FieldByName(QStringLiteral("ADRTELEFON")).AsString(), QStringLiteral("600700800"));
        okno.actAnuluj->Execute();
        return false;
    });
    EXPECT_FALSE(OpenForm(form, {.Args = {false, true, 0, QStringLiteral("Kowal"), QStringLiteral("Ewa"),
                                          QStringLiteral("ewa@example.pl"), QStringLiteral("600700800")},
                                 .ParamObject = &nowy,
                                 .Modal = true}));
    EXPECT_TRUE(modal.AllUsed());
}

TEST_F(PacjenciOknaTest, OwnModuleIsMedicalWithPhoneSynchronisationAndTheClinicGridOnlyInTheAdmissionRoom) {
    const struct {
        const char* program;
        bool poradnie;
    } przypadki[] = {{"ODDZIAL", false}, {"WROTNIA", true}, {"DORAVIZI", false}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.program);
        program->ProgramId = QString::fromLatin1(p.program);
        ASSERT_TRUE(OpenForm(form));
        EXPECT_FALSE(form->PacjenciZewnetrzni());
        EXPECT_TRUE(form->dmPacjenci()->SynchronizacjaTelefonow);
        EXPECT_TRUE(form->dmPacjenci()->Pacjenci()->KvnDataSetCustomState().ReadAsBoolean(
            QStringLiteral("STAN"), QStringLiteral("MEDYCZNE"), false));
        EXPECT_EQ(!form->panelPoradnie->isHidden(), p.poradnie);
        ReleaseForm(form);
    }
}

// --- Neighbours ------------------------------------------------------------------------------------

TEST_F(PacjenciOknaTest, StatementPrintingAndClinicPaymentsAreOfferedAndXmlOpensInTheXmlDialog) {
    ASSERT_TRUE(OpenForm(form));
    EXPECT_TRUE(form->actERozliczenia->isVisible());
    EXPECT_TRUE(form->actDrukujOswiadczenie->isVisible());
    ReleaseForm(form);

    // The e-WUŚ answer opens in the XML dialog under the caller's title.
    KvnModalScope modal;
    QString tytul;
    QByteArray tresc;
    modal.Next([&](QWidget& window) {
        tytul = window.windowTitle();
        tresc = dynamic_cast<TdlgXML&>(window).rmkXML->XML();
        return true;
    });
    PokazXML(QStringLiteral("<odpowiedz>OK</odpowiedz>"), QStringLiteral("Odpowiedź z systemu e-WUŚ"));
    EXPECT_EQ(tytul, QStringLiteral("Odpowiedź z systemu e-WUŚ"));
    EXPECT_EQ(tresc, QByteArray("<odpowiedz>OK</odpowiedz>"));
}

} // namespace

namespace {

QVariant WBazieDokumentow(FbConnection& connection, const QString& sql, const QVariantList& params) {
    FbStatement statement(connection, sql);
    for (qsizetype i = 0; i < params.size(); ++i)
        statement.SetParam(static_cast<int>(i), params.at(i));
    statement.Execute();
    const QVariant value = statement.Fetch() ? statement.Value(0) : QVariant();
    statement.Close();
    return value;
}

// The patient window with the documents database connected.
class PacjenciZdjecieTest : public PacjenciOknaTest {
protected:
    static void SetUpTestSuite() {
        PacjenciOknaTest::SetUpTestSuite();
        documents = std::make_unique<FbTestDatabase>(QStringLiteral("documents"));
        database->SetSystemVariables(QStringLiteral("[Firma]\r\nBazaDokumentow=") + documents->Database() +
                                     QStringLiteral("\r\n"));
    }
    static void TearDownTestSuite() {
        documents.reset();
        PacjenciOknaTest::TearDownTestSuite();
    }

    void SetUp() override {
        PacjenciOknaTest::SetUp();
        ASSERT_TRUE(module->Dokumenty());
        program->SetDokumenty(true, module->WersjaDokumentow());
        ASSERT_TRUE(katalog.isValid());
    }

    int Czesci(int pacjent) {
        return WBazieDokumentow(documents->Connection(),
                                QStringLiteral("SELECT COUNT(*) FROM Dokumenty_teczki WHERE Oryginal = :o"),
                                {pacjent})
            .toInt();
    }
    // The working files left in the viewer's private folder.
    static int PlikiRobocze() { return int(QDir(KatalogPrzegladarki()).entryList(QDir::Files).size()); }

    // Chooses the file in the picture dialog the command opens.
    static KvnModal::Runner Wybierz(const QString& plik) {
        return [plik](QWidget& window) {
            auto& dialog = dynamic_cast<QFileDialog&>(window);
            EXPECT_EQ(dialog.nameFilters().value(0), QStringLiteral("Wszystkie (*.jpg *.jpeg *.bmp)"));
            dialog.selectFile(plik);
            return true;
        };
    }

    static inline std::unique_ptr<FbTestDatabase> documents;
    QTemporaryDir katalog;
};

TEST_F(PacjenciZdjecieTest, APhotoIsStoredAsOneDocumentAndRemovingItKeepsTheDocument) {
    const QString jpeg = katalog.filePath(QStringLiteral("twarz.jpg"));
    QImage obraz(24, 32, QImage::Format_RGB32);
    obraz.fill(Qt::darkCyan);
    ASSERT_TRUE(obraz.save(jpeg, "JPG"));
    const int pacjent = Pacjent(QStringLiteral("Fotografowany"), Pesel(QDate(1970, 8, 9), 101));
    Otworz(pacjent);
    ASSERT_TRUE(form->dmDokumenty());
    EXPECT_TRUE(form->actZdjeciePobierz->isEnabled());
    EXPECT_FALSE(form->actZdjecieUsun->isEnabled());
    const int pliki = PlikiRobocze();

    KvnModalScope modal;
    modal.Next(Wybierz(jpeg));
    form->actZdjeciePobierz->Execute();
    EXPECT_TRUE(modal.AllUsed());
    TKvnClientDataSet& pacjenci = *form->dmPacjenci()->Pacjenci();
    EXPECT_EQ(pacjenci.State(), KvnDataSetState::Edit);
    const int zdjecie = pacjenci.FieldByName(QStringLiteral("ZDJECIE")).AsInteger();
    EXPECT_GT(zdjecie, 0);
    EXPECT_EQ(Czesci(pacjent), 1);
    EXPECT_TRUE(form->ZdjecieWidoczne());
    EXPECT_EQ(PlikiRobocze(), pliki);
    form->actZapisz->Execute();
    EXPECT_EQ(Db().Select("SELECT ZDJECIE FROM Pacjenci WHERE KLUCZ = :k", {pacjent}).toInt(), zdjecie);

    // The same patient opened again shows the stored photo.
    form->actWyczysc->Execute();
    EXPECT_FALSE(form->ZdjecieWidoczne());
    form->dmPacjenci()->SetKluczPacjenta(pacjent);
    Odswiez(*form);
    EXPECT_TRUE(form->ZdjecieWidoczne());
    EXPECT_TRUE(form->actZdjecieUsun->isEnabled());

    form->actZdjecieUsun->Execute();
    EXPECT_FALSE(form->ZdjecieWidoczne());
    form->actZapisz->Execute();
    EXPECT_TRUE(Db().Select("SELECT ZDJECIE FROM Pacjenci WHERE KLUCZ = :k", {pacjent}).isNull());
    EXPECT_EQ(Czesci(pacjent), 1);
}

TEST_F(PacjenciZdjecieTest, APictureThatCannotBeReadIsHiddenAndItsWorkingFileGoesAnyway) {
    const QString zly = katalog.filePath(QStringLiteral("zepsuty.jpg"));
    {
        QFile plik(zly);
        ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
        plik.write("to nie jest obraz");
    }
    const int pacjent = Pacjent(QStringLiteral("Niewyraźny"), Pesel(QDate(1971, 8, 9), 102));
    Otworz(pacjent);
    const int pliki = PlikiRobocze();
    form->ZapiszZdjecie(zly);
    EXPECT_GT(form->dmPacjenci()->Pacjenci()->FieldByName(QStringLiteral("ZDJECIE")).AsInteger(), 0);
    EXPECT_EQ(Czesci(pacjent), 1);
    EXPECT_FALSE(form->ZdjecieWidoczne());
    EXPECT_EQ(PlikiRobocze(), pliki);
    form->dmPacjenci()->PacjenciAnuluj();
}

TEST_F(PacjenciZdjecieTest, WithoutTheDocumentsDatabaseThereIsNoPhoto) {
    program->SetDokumenty(false, 0);
    const int pacjent = Pacjent(QStringLiteral("Bezzdjęciowy"), Pesel(QDate(1972, 8, 9), 103));
    Otworz(pacjent);
    EXPECT_FALSE(form->dmDokumenty());
    EXPECT_TRUE(form->panelZdjecie->isHidden());
}

} // namespace

namespace {

// --- Entries to the patient's other windows ---------------------------------------------------------

TEST_F(PacjenciOknaTest, ANewMeasurementComesFromTheMeasurementDialogAndCancelAddsNothing) {
    const int pacjent = Pacjent(QStringLiteral("Gorączkujący"), Pesel(QDate(1962, 7, 8), 111));
    Otworz(pacjent);
    KvnModalScope modal;
    modal.Next([](QWidget& window) {
        auto& d = dynamic_cast<TdlgPomiarPacjenta&>(window);
        d.cbRodzaj->SetValue(QStringLiteral("TMP"));
        d.eTemperatura->SetAsFloat(38.2);
        d.acnOK()->trigger();
        return d.result() == QDialog::Accepted;
    });
    form->actNowyPomiar->Execute();
    modal.Next([](QWidget&) { return false; });
    EXPECT_THROW(form->actNowyPomiar->Execute(), EKvnAbort);
    EXPECT_TRUE(modal.AllUsed());
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Pomiary_pacjentow WHERE PACJENT = :p AND RODZAJ = 'TMP' AND "
                         "UPACJENTA = 0",
                         {pacjent}),
              1);
    TKvnClientDataSet& pomiary = *form->dmPacjenci()->PomiaryPacjentow();
    EXPECT_EQ(pomiary.RecordCount(), 1);
    // Its author may take it back the same day.
    Odswiez(*form);
    EXPECT_TRUE(form->actUsunPomiar->isEnabled());
}

TEST_F(PacjenciOknaTest, TheTownAndTheTerritorialCodesAreChosenFromTheirLookUps) {
    Db().Exec("INSERT INTO Powiaty (WOJEWODZTWO, POWIAT, NAZWA) VALUES ('10', '20', 'zgierski')");
    Db().Exec("INSERT INTO Gminy (WOJEWODZTWO, POWIAT, GMINA, RODZAJGMINY, NAZWA) "
              "VALUES ('10', '20', '03', '1', 'Zgierz')");
    Db().Exec(
        "INSERT INTO Kody_miast (KOD_GMINY, KOD_MIASTA, MIASTO) VALUES ('1020031', '0970340', 'Zgierz')");
    const int pacjent = Pacjent(QStringLiteral("Zameldowany"), Pesel(QDate(1963, 7, 8), 112));
    Otworz(pacjent);
    auto* miasto = form->findChild<QToolButton*>(QStringLiteral("btnMiasto"));
    auto* teryt = form->findChild<QToolButton*>(QStringLiteral("btnMSZKODTERYT"));
    auto* terytUsun = form->findChild<QToolButton*>(QStringLiteral("btnMSZKODTERYTUsun"));
    ASSERT_TRUE(miasto && teryt && terytUsun);
    EXPECT_TRUE(miasto->isEnabled());
    EXPECT_FALSE(terytUsun->isEnabled());

    KvnModalScope modal;
    modal.Next([](QWidget& window) {
        auto& f = dynamic_cast<TskKodyMiast&>(window);
        f.eMiasto->setText(QStringLiteral("zgierz"));
        f.SeekText = f.eMiasto->text();
        f.Seek(false);
        f.actPobierz->Execute();
        return true;
    });
    miasto->click();
    TKvnClientDataSet& pacjenci = *form->dmPacjenci()->Pacjenci();
    EXPECT_EQ(pacjenci.State(), KvnDataSetState::Edit);
    EXPECT_EQ(pacjenci.FieldByName(QStringLiteral("ADRMIEJSCOWOSC")).AsString().trimmed(),
              QStringLiteral("Zgierz"));
    EXPECT_EQ(pacjenci.FieldByName(QStringLiteral("ADRKOD_MIASTA")).AsString().trimmed(),
              QStringLiteral("0970340"));
    EXPECT_EQ(pacjenci.FieldByName(QStringLiteral("ADRKODTERYT")).AsString().trimmed(),
              QStringLiteral("1020031"));
    // A town typed by hand is no longer the chosen one.
    emit form->Edycja(QStringLiteral("ADRMIEJSCOWOSC"))->textEdited(QStringLiteral("Zgierz-Rudunki"));
    EXPECT_TRUE(pacjenci.FieldByName(QStringLiteral("ADRKOD_MIASTA")).IsNull());

    modal.Next([](QWidget& window) {
        auto& f = dynamic_cast<TtrSeekKodTeryt&>(window);
        f.eNazwa->setText(QStringLiteral("zgierz"));
        f.NazwaZmieniona();
        EXPECT_TRUE(f.NameSeek(QStringLiteral("Zgierz")));
        f.actPobierz->Execute();
        return f.ModalResult() == mrOK;
    });
    teryt->click();
    EXPECT_TRUE(modal.AllUsed());
    EXPECT_EQ(pacjenci.FieldByName(QStringLiteral("MSZKODTERYT")).AsString().trimmed(),
              QStringLiteral("1020031"));
    Odswiez(*form);
    EXPECT_TRUE(terytUsun->isEnabled());
    terytUsun->click();
    EXPECT_TRUE(pacjenci.FieldByName(QStringLiteral("MSZKODTERYT")).IsNull());
    form->dmPacjenci()->PacjenciAnuluj();
}

TEST_F(PacjenciOknaTest, TheCardReleaseNotificationsAndArchiveWindowsOpenForThePatient) {
    const int pacjent =
        Pacjent(QStringLiteral("Wszechstronny"), Pesel(QDate(1964, 7, 8), 113), QDate(1964, 7, 8));
    program->Variables.WriteAsString(QStringLiteral("Firma"), QStringLiteral("BazaArchiwum"), QString());
    Otworz(pacjent);
    EXPECT_FALSE(form->actZArchiwum->isVisible());
    ReleaseForm(form);
    // The main database stands in for the archive: it has the same tables.
    program->Variables.WriteAsString(QStringLiteral("Firma"), QStringLiteral("BazaArchiwum"), Db().Address());
    Otworz(pacjent);
    EXPECT_TRUE(form->actZArchiwum->isVisible());
    const QString opis =
        form->dmPacjenci()->Pacjenci()->FieldByName(QStringLiteral("NazwImieAdres")).AsString();

    KvnModalScope modal;
    TdmPacjenci* wydanie = nullptr;
    modal.Next([&wydanie](QWidget& window) {
        wydanie = dynamic_cast<TfrmWydanieDokumentacji&>(window).dmPacjenci();
        window.close();
        return false;
    });
    form->actWydanieDok->Execute();
    EXPECT_EQ(wydanie, form->dmPacjenci());
    QString naglowek;
    modal.Next([&naglowek](QWidget& window) {
        naglowek = dynamic_cast<TdlgPowiadomieniaPacjenta&>(window).Naglowek()->text();
        return false;
    });
    form->actPowiadomieniaPacjenta->Execute();
    EXPECT_TRUE(naglowek.contains(opis)) << naglowek.toStdString();
    int archiwum = 0;
    modal.Next([&archiwum](QWidget& window) {
        archiwum = dynamic_cast<TwrkZArchiwumMed&>(window).ArgsAsInteger(0);
        return false;
    });
    form->actZArchiwum->Execute();
    EXPECT_EQ(archiwum, pacjent);
    EXPECT_TRUE(modal.AllUsed());

    // The vaccination card opens beside the window, on its patient, until the window lets it go.
    form->actKartaSzczepien->Execute();
    ASSERT_TRUE(form->KartaSzczepien());
    EXPECT_TRUE(form->KartaSzczepien()->isVisible());
    QPointer<QWidget> karta = form->KartaSzczepien();
    form->ZamknijFormatki();
    EXPECT_FALSE(form->KartaSzczepien());
    EXPECT_FALSE(karta);
}

} // namespace

namespace {

TEST_F(PacjenciOknaTest, TheStatementPrintoutGetsTheAnswersKindAndHidesWhenThePatientChanges) {
    const int pacjent = Pacjent(QStringLiteral("Drukowany"), Pesel(QDate(1981, 2, 3), 121));
    const int inny = Pacjent(QStringLiteral("Następny"), Pesel(QDate(1982, 2, 3), 122));
    Db().Exec(
        QStringLiteral("INSERT INTO Odpowiedzi_EWUS (PACJENT, DATA_CWU, TEST_CWU) VALUES (:p, :d, 'OSO')"),
        {pacjent, QDateTime::currentDateTime()});
    Otworz(pacjent);
    ASSERT_TRUE(form->actDrukujOswiadczenie->isVisible());
    ASSERT_TRUE(form->actDrukujOswiadczenie->isEnabled());
    form->actDrukujOswiadczenie->Execute();
    // The registration printouts offer only the guardian's statement of the current answer.
    QPointer<TprnRejestracja> pokazane;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* r = qobject_cast<TprnRejestracja*>(w); r && r->isVisible())
            pokazane = r;
    ASSERT_TRUE(pokazane);
    QStringList kody;
    for (int i = 0; i < pokazane->ReportsTree->topLevelItemCount(); ++i)
        kody << pokazane->ReportOf(pokazane->ReportsTree->topLevelItem(i))->ReportType();
    EXPECT_EQ(kody, QStringList{QStringLiteral("OSO")});
    EXPECT_TRUE(pokazane->isVisible());
    form->dmPacjenci()->SetKluczPacjenta(inny);
    Odswiez(*form);
    EXPECT_FALSE(pokazane->isVisible());
    // The window frees it when it goes.
    ReleaseForm(form);
    EXPECT_FALSE(pokazane);
}

// The patient window opens the AP-KOLCE dialog on its patient: the history only (mode "P").
TEST_F(PacjenciOknaTest, ThePatientWindowOpensTheApKolceHistoryOfItsPatient) {
    const int klucz = Pacjent(QStringLiteral("Kolejkowy"), KvnTestPesel::Pesel(QDate(1960, 4, 12), 512));
    Otworz(klucz);
    ASSERT_TRUE(form->actAP_KOLCE->isVisible());
    ASSERT_TRUE(form->actAP_KOLCE->isEnabled());
    KvnModalScope modalne;
    int pacjent = 0;
    QStringList zakladki;
    int rodzaj = 0;
    modalne.Next(Work<TdlgAP_KOLCE>([&](TdlgAP_KOLCE& d) {
        pacjent = d.dmPacjenci()->KluczPacjenta();
        for (int i = 0; i < d.pcGlowny->count(); ++i)
            zakladki << d.pcGlowny->tabText(i);
        rodzaj = d.RodzajWysylki();
    }));
    form->actAP_KOLCE->trigger();
    EXPECT_EQ(modalne.Runs(), 1);
    EXPECT_EQ(pacjent, klucz);
    EXPECT_EQ(zakladki, QStringList{QStringLiteral("Historia wysyłek - dla pacjenta")});
    EXPECT_EQ(rodzaj, -2);
}

} // namespace
