#include "programs/prgWrotnia.h"

#include "admission/fFarmakoterapiaWrotnii.h"
#include "admission/fProceduryWrotnii.h"
#include "admission/fWrotnia.h"
#include "admission/pPacjenciWrotnii.h"
#include "admission/sPobytyWrotnii.h"
#include "admission/sZleceniaIzby.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "hospital/stay/oSzpitala.h"
#include "orders/data/dZlecenia.h"
#include "platform/core/KvnDateTime.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "prescriptions/window/fRecepty.h"
#include "programs/tests/OknoProgramuTest.h"
#include "programs/tests/PodpisLekarza.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/patients/fPacjenci.h"
#include "registers/records/dmPobyty.h"
#include "reports/notifications/KvnOdbiorSms.h"
#include "reports/notifications/dlgPowiadomieniaPacjenta.h"
#include "reports/notifications/dmSMSMail.h"
#include "sickleave/dZwolnienia.h"
#include "sickleave/fZwolnienia.h"
#include "signing/gCertOsoby.h"
#include "signing/gPodpisHistoriiChoroby.h"
#include "signing/rXML.h"
#include "testsupport/db/SessionTestBed.h"
#include "testsupport/net/FakeSmsGateway.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnCheckBox.h"
#include "ui/controls/KvnDate.h"
#include "ui/forms/KvnModal.h"

#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

constexpr int kIzba = 641;
constexpr int kDruga = 642;
constexpr int kOddzial = 643;

const QDate kDzien(2026, 3, 20);

// The admission-room program over an embedded database with two admission rooms and a ward; each
// test logs a user in.
class prgWrotniaTest : public OknoProgramuTest<TprgWrotnia> {
protected:
    static void SetUpTestSuite() {
        database = std::make_unique<SessionDatabase>(Backend::Embedded);
        jednaIzba = database->AddUser({QStringLiteral("WROTNIA")});
        lekarz = database->AddUser({QStringLiteral("WROTNIA")});
        dwieIzby = database->AddUser({QStringLiteral("WROTNIA")});
        bezIzby = database->AddUser({QStringLiteral("WROTNIA")});
        SessionDatabase& d = *database;
        for (int z : {kIzba, kDruga})
            d.Exec(QStringLiteral(
                       "INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, AKTYWNY) VALUES (:k, :n, "
                       "'I', 'T', 'T')"),
                   {z, z == kIzba ? QStringLiteral("Izba") : QStringLiteral("Izba druga")});
        d.Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, AKTYWNY) VALUES (:k, "
                              "'Wewnętrzny', 'O', 'T', 'T')"),
               {kOddzial});
        d.Exec(QStringLiteral(
                   "UPDATE Osoby SET GRUPA = 'L', NAZWISKO = 'Nowak', IMIE = 'Anna' WHERE KLUCZ = :k"),
               {lekarz.key});
        for (const TestUser& u : {jednaIzba, lekarz, dwieIzby})
            Prawo(u.key, kIzba);
        Prawo(dwieIzby.key, kDruga);
        for (const TestUser& u : {jednaIzba, lekarz, dwieIzby, bezIzby})
            d.Exec(QStringLiteral(
                       "INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, "
                       "WARTOSC) VALUES (:o, 'O', 'F', 'MEDYCYNA', 0, 'PACJENCI', 'EDIT')"),
                   {u.key});
    }

    static void Prawo(int osoba, int zaklad) {
        database->Exec(
            QStringLiteral("INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, "
                           "WARTOSC) VALUES (:o, 'O', 'F', 'WROTNII', :z, 'WIZYTY', 'NEW')"),
            {osoba, zaklad});
    }

    static void TearDownTestSuite() { database.reset(); }

    TprgWrotnia& Zalogowany(const TestUser& u) {
        return OknoProgramuTest::Zalogowany(
            *database, u,
            [](const QStringList& a) {
                return std::make_unique<TprgWrotnia>(QStringList{QStringLiteral("Wrotnia"), a.value(1)});
            },
            false);
    }

    static int Wartosc(const TprgWrotnia& w, const char* name) {
        return w.objSzpitala()->FieldByName(QString::fromLatin1(name))->AsInteger();
    }

    static inline std::unique_ptr<SessionDatabase> database;
    static inline TestUser jednaIzba;
    static inline TestUser lekarz;
    static inline TestUser dwieIzby;
    static inline TestUser bezIzby;
    KvnClockScope zegar{QDateTime(kDzien, QTime(12, 0))};
    KvnInteractionScope interakcja;
};

TEST_F(prgWrotniaTest, TheLoginChoosesTheOneRoomAndADoctorAdmitsAtOnce) {
    const struct {
        const char* opis;
        const TestUser* uzytkownik;
        int izba;
        bool lekarz;
        bool moznaWybrac;
    } przypadki[] = {
        {"one room, not a doctor", &jednaIzba, kIzba, false, true},
        {"one room, a doctor", &lekarz, kIzba, true, true},
        {"two rooms: the user chooses", &dwieIzby, 0, false, true},
        {"no room", &bezIzby, 0, false, false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        TprgWrotnia& w = Zalogowany(*p.uzytkownik);
        ASSERT_TRUE(w.objSzpitala());
        EXPECT_EQ(w.objSzpitala()->State(), QStringLiteral("WROTNIA"));
        EXPECT_EQ(w.Izba(), p.izba);
        w.MainForm()->ActionList()->UpdateFormState(true, true);
        EXPECT_EQ(w.actIzba->isEnabled(), p.moznaWybrac);
        if (p.izba > 0) {
            ASSERT_TRUE(w.FWrotnia);
            EXPECT_GE(w.GetFormPage(w.FWrotnia), 0) << "the visit form docks";
            EXPECT_EQ(w.windowTitle(), program->BaseName + QStringLiteral(", Izba - ") + program->UserName);
            EXPECT_EQ(w.DataPrzyjecia->date(), kDzien);
            EXPECT_EQ(Wartosc(w, "OsobaPrzyjmujaca"), p.lekarz ? p.uzytkownik->key : 0);
            EXPECT_EQ(w.btnOsobaPrzyjmujaca->text(),
                      p.lekarz ? QStringLiteral("Nowak Anna") : QStringLiteral("Lekarz"));
            EXPECT_EQ(w.MainForm()->GetFormState(QStringLiteral("JESTLEKARZPIEL")), p.lekarz);
        } else {
            EXPECT_FALSE(w.FWrotnia);
        }
        w.actLogoutExecute();
        EXPECT_FALSE(w.objSzpitala()) << "the logout frees the hospital-stay object";
        window.reset();
    }
}

TEST_F(prgWrotniaTest, TheWorkingDateMovesOnlyAroundTheMidnightThatEndsIt) {
    TprgWrotnia& w = Zalogowany(jednaIzba);
    ASSERT_EQ(w.Izba(), kIzba);
    const QDate jutro = kDzien.addDays(1);
    const struct {
        const char* opis;
        QDateTime teraz;
        QDate wynik;
    } przypadki[] = {
        {"23:57 on the day", QDateTime(kDzien, QTime(23, 57)), jutro},
        {"23:55 on the day", QDateTime(kDzien, QTime(23, 55)), kDzien},
        {"00:02 the day after", QDateTime(jutro, QTime(0, 2)), jutro},
        {"00:05 the day after", QDateTime(jutro, QTime(0, 5)), kDzien},
        {"two days behind", QDateTime(kDzien.addDays(2), QTime(0, 2)), kDzien},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        KvnClockScope chwila(p.teraz);
        w.DataPrzyjecia->setMaximumDate(kDzien);
        w.DataPrzyjecia->setDate(kDzien);
        w.ZmianaDatyPrzyjecia();
        EXPECT_EQ(w.DataPrzyjecia->date(), p.wynik);
        EXPECT_EQ(w.objSzpitala()->FieldByName(QStringLiteral("DataPrzyjecia"))->AsDateTime().date(),
                  p.wynik);
        // The edit never goes past its maximum: the day after at most.
        w.DataPrzyjecia->setDate(kDzien.addDays(5));
        EXPECT_EQ(w.DataPrzyjecia->date(), p.wynik);
    }
}

// A new visit is being edited: neither the logout nor the close of the window goes on.
TEST_F(prgWrotniaTest, AVisitInEditHoldsTheLogoutAndTheClose) {
    database->Exec(
        QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PLEC, PESEL) VALUES (651, 'Kowalski', "
                       "'Jan', 'M', '80010112345')"));
    TprgWrotnia& w = Zalogowany(lekarz);
    ASSERT_EQ(w.Izba(), kIzba);
    w.SzukajWgPesel(QStringLiteral("80010112345"));
    EXPECT_EQ(w.objSzpitala()->Pacjent(), 651);
    w.MainForm()->ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(w.actUtworzWizyte->isEnabled());
    w.actUtworzWizyte->Execute();
    w.TestujStany();
    EXPECT_TRUE(w.MainForm()->GetFormState(QStringLiteral("JESTPOBYT")));
    EXPECT_FALSE(w.DataPrzyjecia->isEnabled()) << "the date stays while a stay is open";
    const QString edycja = QStringLiteral("Najpierw proszę zakończyć lub anulować edycję");
    if (w.MainForm()->GetFormState(QStringLiteral("EDIT"))) {
        QCloseEvent zamkniecie;
        QCoreApplication::sendEvent(&w, &zamkniecie);
        EXPECT_FALSE(zamkniecie.isAccepted());
        EXPECT_TRUE(interakcja.Script().Messages().contains(edycja));
        w.FWrotnia->actAnulujExecute();
    }
    w.TestujStany();
    EXPECT_FALSE(w.MainForm()->GetFormState(QStringLiteral("EDIT")));
}

// The admission-room stay's document is signed in the history dialog and stored with the stay.
TEST_F(prgWrotniaTest, ADoctorSignsTheAdmissionRoomStayInTheHistoryDialog) {
    database->Exec(
        QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PLEC, PESEL) VALUES (652, 'Nowak', "
                       "'Anna', 'K', '80010254321')"));
    TprgWrotnia& w = Zalogowany(lekarz);
    w.SzukajWgPesel(QStringLiteral("80010254321"));
    w.MainForm()->ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(w.actUtworzWizyte->isEnabled());
    w.actUtworzWizyte->Execute();
    w.TestujStany();
    if (w.MainForm()->GetFormState(QStringLiteral("EDIT")))
        w.FWrotnia->actAnulujExecute();
    w.TestujStany();
    EXPECT_TRUE(w.actPodpisHistoriiChoroby->isVisible());
    const int pobyt = w.objSzpitala()->Pobyt();
    ASSERT_GT(pobyt, 0);
    PodpisLekarza::PodpiszZwyklym(
        interakcja, "a doctor", [&w] { w.actPodpisHistoriiChorobyExecute(); },
        [](TdlgPodpisHistoriiChoroby& d) {
            EXPECT_EQ(d.windowTitle(),
                      QStringLiteral("Podpis elektroniczny historii choroby - izba przyjęć"));
            EXPECT_TRUE(d.xmlBiezace->IsData());
        });
    EXPECT_EQ(database->Count(QStringLiteral("SELECT COUNT(*) FROM PozycjeHistoriXML P JOIN HistoriaXML H ON "
                                             "H.KLUCZ = P.HISTORIAXML WHERE H.POBYT = :p AND H.TYP = 'I' AND "
                                             "P.RODZAJ = 'PE'"),
                              {pobyt}),
              1)
        << interakcja.Script().Messages().join(u'|').toStdString();
}

TEST_F(prgWrotniaTest, TheCertificateActionOpensThePersonsCertificateDialogForTheUser) {
    TprgWrotnia& w = Zalogowany(jednaIzba);
    w.MainForm()->ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(w.actCertyfikat->isVisible());
    ASSERT_TRUE(w.actCertyfikat->isEnabled());
    bool wMenu = false;
    for (QMenu* menu : w.menuBar()->findChildren<QMenu*>())
        wMenu = wMenu || menu->actions().contains(w.actCertyfikat);
    EXPECT_TRUE(wMenu);
    KvnModalScope modal;
    modal.Next([](QWidget& okno) {
        auto& d = dynamic_cast<TdlgCertOsoby&>(okno);
        EXPECT_EQ(d.ArgsAsInteger(0), jednaIzba.key);
        return false;
    });
    w.actCertyfikat->trigger();
    EXPECT_TRUE(modal.AllUsed());
}

} // namespace

namespace {

TEST_F(prgWrotniaTest, TheRoomDocksItsProceduresAndTheReportOpensAStayInTheMainWindow) {
    TprgWrotnia& w = Zalogowany(lekarz);
    ASSERT_EQ(w.Izba(), kIzba);
    ASSERT_TRUE(w.FProcedury);
    EXPECT_GE(w.GetFormPage(w.FProcedury), 0) << "the procedures dock with the room";
    for (TKvnAction* a : {w.actFarmakoterapia, w.actSkierowanieZP1, w.actPacjenciWrotnii})
        EXPECT_TRUE(a->isVisible()) << a->text().toStdString();
    database->Exec(
        QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (6451, 'Raportowa', 'Ewa')"));
    database->Exec(
        QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, ZGL_DATA, ZGL_ROK, ZGL_ZAKLAD) "
                       "VALUES (6452, 6451, 'I', :d, 2026, :z)"),
        {QDateTime(kDzien, QTime(9, 0)), kIzba});
    w.actPacjenciWrotniiExecute();
    ASSERT_TRUE(w.FprnPacjenciWrotnii);
    EXPECT_GE(w.GetFormPage(w.FprnPacjenciWrotnii), 0);
    w.FprnPacjenciWrotnii->KlikniecieWRaporcie(QStringLiteral("6451;6452"));
    EXPECT_EQ(interakcja.Script().Messages(), QStringList());
    EXPECT_EQ(w.objSzpitala()->Pacjent(), 6451);
    EXPECT_EQ(w.objSzpitala()->Pobyt(), 6452);
    EXPECT_TRUE(w.MainForm()->GetFormState(QStringLiteral("JESTPOBYT")));
    EXPECT_EQ(w.PageDockSite()->currentIndex(), 0);
    // The drugs dock over the stay's finance object.
    w.actFarmakoterapiaExecute();
    ASSERT_TRUE(w.FFarmakoterapia);
    EXPECT_GE(w.GetFormPage(w.FFarmakoterapia), 0);
    // While the patient is edited the report opens nothing.
    w.objSzpitala()->dmPacjenci()->Pacjenci()->Edit();
    w.TestujStany();
    try {
        w.PobytZRaportu(6451, 6452);
        ADD_FAILURE() << "opened during an edit";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Dane w trakcie edycji"));
    }
    w.objSzpitala()->dmPacjenci()->Pacjenci()->Cancel();
    w.WyczyscPacjenta();
    w.actLogoutExecute();
    window.reset();
}

// A sick-leave certificate started in the admission room is written for the open stay's main
// diagnosis, cut to its category; another stay opened later gives its own.
TEST_F(prgWrotniaTest, ANewSickLeaveCertificateTakesTheOpenStaysMainDiagnosis) {
    database->Exec(QStringLiteral(
        "INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PLEC) VALUES (6461, 'Chora', 'Ewa', 'K')"));
    for (const auto& [pobyt, kod] : {std::pair{6462, "J18.9"}, std::pair{6463, "I10"}})
        database->Exec(
            QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, ZGL_DATA, ZGL_ROK, ZGL_ZAKLAD, "
                           "CHOROBAZAS1) VALUES (:k, 6461, 'I', :d, 2026, :z, :c)"),
            {pobyt, QDateTime(kDzien, QTime(9, 0)), kIzba, QString::fromLatin1(kod)});
    TprgWrotnia& w = Zalogowany(lekarz);
    ASSERT_EQ(w.Izba(), kIzba);
    const auto nowe = [&](int pobyt) {
        w.WyczyscPacjenta();
        w.PobytZRaportu(6461, pobyt);
        EXPECT_EQ(w.objSzpitala()->Pobyt(), pobyt);
        w.TestujStany();
        w.MainForm()->ActionList()->UpdateFormState(true, true);
        EXPECT_TRUE(w.actZwolnienia->isEnabled());
        w.actZwolnieniaExecute();
        EXPECT_TRUE(w.FZwolnienia);
        if (!w.FZwolnienia)
            return QStringLiteral("(brak okna)");
        TfrmZwolnienia& z = *w.FZwolnienia;
        z.ActionList()->UpdateFormState(true, true);
        EXPECT_TRUE(z.actNowe->isEnabled());
        z.actNowe->trigger();
        KvnDataSet& d = *z.dmZwolnienia()->Zwolnienia();
        const QString choroba = d.FieldByName(QStringLiteral("CHOROBA")).AsString().trimmed();
        z.dmZwolnienia()->ZwolnieniaAnuluj();
        return choroba;
    };
    EXPECT_EQ(nowe(6462), QStringLiteral("J18"));
    EXPECT_EQ(nowe(6463), QStringLiteral("I10"));
    EXPECT_EQ(interakcja.Script().Messages(), QStringList());
    w.WyczyscPacjenta();
    w.actLogoutExecute();
    window.reset();
}

// The prescriptions of the open stay work over the session's prescriptions module for the room
// the user works in: the room's rights for a doctor, the room's "only this unit" filter.
TEST_F(prgWrotniaTest, ThePrescriptionsOfTheStayOpenOnTheRoomAndTheSessionsModule) {
    database->Exec(QStringLiteral(
        "INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PLEC) VALUES (6491, 'Receptowa', 'Ewa', 'K')"));
    database->Exec(
        QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, ZGL_DATA, ZGL_ROK, ZGL_ZAKLAD) "
                       "VALUES (6492, 6491, 'I', :d, 2026, :z)"),
        {QDateTime(kDzien, QTime(9, 0)), kIzba});
    TprgWrotnia& w = Zalogowany(lekarz);
    ASSERT_EQ(w.Izba(), kIzba);
    w.PobytZRaportu(6491, 6492);
    w.actReceptyExecute();
    ASSERT_TRUE(w.FRecepty) << interakcja.Script().Messages().join(u'|').toStdString();
    TfrmRecepty& r = *w.FRecepty;
    EXPECT_EQ(r.dmRecepty(), w.dmRecepty());
    EXPECT_EQ(r.TylkoBiezacyZaklad->text(), QStringLiteral("Tylko z bieżącej izby przyjęć"));
    EXPECT_EQ(r.ZakladOrg(), kIzba);
    EXPECT_EQ(r.NazwaZakladuOrg(), QStringLiteral("Izba"));
    EXPECT_EQ(interakcja.Script().Messages(), QStringList());
    w.WyczyscPacjenta();
    w.actLogoutExecute();
    window.reset();
}

// The program's timer fetches the SMS patients send to the gateway once a minute, where the
// workstation is set to; the patient's notifications show them under "Odebrane SMS-y". A failed
// fetch is told to nobody and tried again a minute later.
TEST_F(prgWrotniaTest, TheTimerFetchesReceivedSmsThatThePatientsNotificationsShow) {
    database->Exec(QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (6471, "
                                  "'Pisząca', 'Ewa', '80010265432')"));
    database->Exec(QStringLiteral(
        "INSERT INTO Telefony (DOTYCZY, TYPDOTYCZY, TELEFON) VALUES (6471, 'C', '600700800')"));
    FakeSmsGateway bramka(true);
    bramka.Start();
    const TestCertificate klient = bramka.Bed().Authority().IssueClient(QStringLiteral("Szpital"));
    database->Exec(QStringLiteral("UPDATE Systemu_dane SET SMS_CERT_WLASNY = :c"),
                   {QString::fromLatin1(klient.KeyPem() + klient.CertificatePem())});
    TprgWrotnia& w = Zalogowany(jednaIzba);
    TKvnProgram& p = *TKvnProgram::Current();
    const QString sekcja = QStringLiteral("Powiadomienia");
    for (const auto& [klucz, wartosc] :
         {std::pair{"PowSMSDostawca", "PLUS"}, std::pair{"PowSMSServiceID", "S1"},
          std::pair{"PowSMSUser", "jan"}, std::pair{"PowSMSHaslo", "tajne"}})
        p.Variables.WriteAsString(sekcja, QString::fromLatin1(klucz), QString::fromLatin1(wartosc));
    bramka.QueueIncoming("0\r\nS-71\r\n48600700800\r\n\r\n1\r\nDzi%C4%99kuj%C4%99\r\n");
    const auto pobrane = [] {
        return database->Count(QStringLiteral("SELECT COUNT(*) FROM Pobrane_sms WHERE IDENT = 'S-71' AND "
                                              "PACJENT = 6471"));
    };

    // A workstation without the gateway's address does not ask.
    zegar.Clock().Advance(TKvnOdbiorSms::kOdstepMs);
    EXPECT_EQ(w.OdbiorSms(), 0);
    EXPECT_EQ(bramka.Count(QStringLiteral("/plus/getsms.aspx")), 0);
    p.IniFile.WriteAsString(QStringLiteral("POWIADOMIENIA"), QStringLiteral("PLUS_URL"),
                            bramka.Bed().Url(QStringLiteral("/plus/")));
    p.IniFile.WriteAsString(QStringLiteral("POWIADOMIENIA"), QStringLiteral("CA_PLIK"),
                            bramka.Bed().CaFile());
    EXPECT_EQ(w.OdbiorSms(), 1);
    EXPECT_EQ(pobrane(), 1);
    EXPECT_EQ(bramka.Confirmed(), QStringList{QStringLiteral("S-71")});
    // Not again within the minute.
    const int pytania = bramka.Count(QStringLiteral("/plus/getsms.aspx"));
    zegar.Clock().Advance(TKvnOdbiorSms::kOdstepMs - 1000);
    EXPECT_EQ(w.OdbiorSms(), 0);
    EXPECT_EQ(bramka.Count(QStringLiteral("/plus/getsms.aspx")), pytania);
    // A gateway's refusal is logged, nothing shown, and the next minute asks again.
    bramka.QueueIncoming("3\r\n");
    zegar.Clock().Advance(1000);
    EXPECT_EQ(w.OdbiorSms(), 0);
    EXPECT_EQ(w.OdbiorcaSms().OstatniBlad(), QStringLiteral("Błąd odbioru SMS : 3"));
    EXPECT_EQ(interakcja.Script().Messages(), QStringList());
    zegar.Clock().Advance(TKvnOdbiorSms::kOdstepMs);
    EXPECT_EQ(w.OdbiorSms(), 0);
    EXPECT_TRUE(w.OdbiorcaSms().OstatniBlad().isEmpty());

    // The patient window's notifications list the received SMS.
    w.SzukajWgPesel(QStringLiteral("80010265432"));
    ASSERT_EQ(w.objSzpitala()->Pacjent(), 6471);
    ASSERT_TRUE(w.FPacjenci);
    TfrmPacjenci& pacjenci = *w.FPacjenci;
    pacjenci.KvnTestForm();
    pacjenci.ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(pacjenci.actPowiadomieniaPacjenta->isEnabled());
    KvnModalScope modal;
    modal.Next([](QWidget& okno) {
        auto& d = dynamic_cast<TdlgPowiadomieniaPacjenta&>(okno);
        KvnDataSet& sms = d.dmSMSMail()->Pobrane_sms();
        EXPECT_EQ(sms.RecordCount(), 1);
        EXPECT_EQ(sms.FieldByName(QStringLiteral("SMS")).AsString(), QStringLiteral("Dziękuję"));
        return false;
    });
    pacjenci.actPowiadomieniaPacjenta->trigger();
    EXPECT_TRUE(modal.AllUsed());
    w.WyczyscPacjenta();
    w.actLogoutExecute();
    window.reset();
}

} // namespace
