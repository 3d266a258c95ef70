#include "programs/prgOddzial.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "hospital/printouts/pPacjenciOddzialu.h"
#include "hospital/printouts/pSzpitalnaHistoriaChoroby.h"
#include "hospital/stay/oSzpitala.h"
#include "hospital/ward/dlgHistoriaNFZ.h"
#include "hospital/ward/dlgUserData.h"
#include "hospital/ward/dlgZestawNFZ.h"
#include "hospital/ward/fDokumentyRozne.h"
#include "hospital/ward/fHistoriaPacjenta.h"
#include "hospital/ward/fOddzial.h"
#include "hospital/ward/fUprawnieniaDodatkowe.h"
#include "nfz/fSwiadczeniaOddzialu.h"
#include "orders/prescriptions/dRecepty.h"
#include "orders/printouts/prnZleceniaSzpitalne.h"
#include "orders/record/fFarmakoterapiaOddzialu.h"
#include "orders/record/fObserwacjeOddzialu.h"
#include "orders/record/fRiririvozeduOddzialu.h"
#include "orders/windows/fZleceniaLekarskie.h"
#include "orders/windows/fZleceniaOddzialu.h"
#include "p1/dE_autoryzacja.h"
#include "p1/dE_zgody.h"
#include "p1/gAutoryzacjePacjenta.h"
#include "p1/gZgodyPacNaDostepDoDanych.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "prescriptions/window/fRecepty.h"
#include "programs/pDoravizi.h"
#include "programs/prgRiririvozedu.h"
#include "programs/prgWrotnia.h"
#include "programs/tests/OknoProgramuTest.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/patients/fPacjenci.h"
#include "registers/persons/dmOsoby.h"
#include "registers/records/dmPobyty.h"
#include "reports/documents/dDokumenty.h"
#include "sickleave/dZwolnienia.h"
#include "signing/gCertOsoby.h"
#include "signing/gPodpisHistoriiChoroby.h"
#include "signing/rXML.h"
#include "testsupport/ScreenFit.h"
#include "testsupport/ShownTexts.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnCheckBox.h"
#include "ui/forms/KvnModal.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

constexpr int kWewnetrzny = 601;
constexpr int kNoworodki = 602;
constexpr int kPacjent = 611;
constexpr int kPobyt = 621;
constexpr int kWypisany = 622;

// The ward program over an embedded database with an internal and a newborn ward, a patient with
// a stay of two visits on the internal ward and one discharged stay; each test logs a user in.
class prgOddzialTest : public OknoProgramuTest<TprgOddzial> {
protected:
    static void SetUpTestSuite() {
        database = std::make_unique<SessionDatabase>(Backend::Embedded);
        user = database->AddUser({QStringLiteral("ODDZIAL")});
        jednoOddzialowy = database->AddUser({QStringLiteral("ODDZIAL")});
        bezOddzialu = database->AddUser({QStringLiteral("ODDZIAL")});
        ewusowy = database->AddUser({QStringLiteral("ODDZIAL")},
                                    QStringLiteral("[EWUS]\r\nUSR=ewus1\r\nPSW=c3RhcmU=\r\n[X]\r\nA=1\r\n"));
        wszystkieProgramy = database->AddUser({QStringLiteral("ODDZIAL"), QStringLiteral("WROTNIA"),
                                               QStringLiteral("RIRIRIVOZEDU"), QStringLiteral("DORAVIZI")});
        SessionDatabase& d = *database;
        d.Exec(QStringLiteral(
                   "INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, AKTYWNY, TYPODDZIALU) VALUES "
                   "(:k, 'Wewnętrzny', 'O', 'T', 'T', 'W')"),
               {kWewnetrzny});
        d.Exec(QStringLiteral(
                   "INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, AKTYWNY, TYPODDZIALU) VALUES "
                   "(:k, 'Noworodki', 'O', 'T', 'T', 'N')"),
               {kNoworodki});
        for (int z : {kWewnetrzny, kNoworodki}) {
            Prawo(user.key, z, "WIZYTY", "NEW");
            Prawo(ewusowy.key, z, "WIZYTY", "NEW");
        }
        Prawo(user.key, kWewnetrzny, "DOKUMENTY", "NEW");
        Prawo(jednoOddzialowy.key, kNoworodki, "WIZYTY", "EDIT");
        Prawo(user.key, kWewnetrzny, "ZLECLEK", "NEW");
        Prawo(user.key, kWewnetrzny, "RECEPTY", "NEW");
        Prawo(wszystkieProgramy.key, kWewnetrzny, "WIZYTY", "NEW");
        d.Exec(QStringLiteral(
                   "INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, WARTOSC) "
                   "VALUES (:o, 'O', 'R', 'ODDZIALY', :z, 'ZESTODDZIAL', 'SEEK')"),
               {user.key, kWewnetrzny});
        Prawo(user.key, kWewnetrzny, "PRNODDZIAL", "SEEK");
        for (const TestUser& u : {user, jednoOddzialowy, ewusowy, wszystkieProgramy})
            d.Exec(QStringLiteral(
                       "INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, "
                       "WARTOSC) VALUES (:o, 'O', 'F', 'MEDYCYNA', 0, 'PACJENCI', 'EDIT')"),
                   {u.key});
        d.Exec(QStringLiteral(
                   "INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PLEC, PESEL) VALUES (:k, 'Kowalski', "
                   "'Jan', 'M', '80010112345')"),
               {kPacjent});
        const QDateTime przyjecie(QDate(2026, 3, 10), QTime(10, 0));
        for (int p : {kPobyt, kWypisany}) {
            const bool wypisany = p == kWypisany;
            const QVariant wypis =
                wypisany ? QVariant(QDateTime(QDate(2026, 3, 18), QTime(12, 0))) : QVariant();
            d.Exec(
                QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, TYPWIZYTY, ZGL_DATA, ZGL_ZAKLAD) "
                               "VALUES (:k, :p, 'S', 'S', :d, :z)"),
                {p, kPacjent, przyjecie, kWewnetrzny});
            d.Exec(QStringLiteral(
                       "INSERT INTO DaneRuchuSzpitalnego (KLUCZ, POBYT, PACJENT, STAN, PRZ_DATA, WYP_DATA) "
                       "VALUES (:k, :p, :pac, :s, :d, :w)"),
                   {p + 100, p, kPacjent, wypisany ? QStringLiteral("Z") : QStringLiteral("O"), przyjecie,
                    wypis});
            d.Exec(QStringLiteral(
                       "INSERT INTO NumeryRuchuSzpitalnego (ROK, ZAKLAD, NUMER, NOWORODEK, KLUCZDANYCH) "
                       "VALUES (2026, 0, :n, 0, :k)"),
                   {p, p + 100});
            const int wizyty = wypisany ? 1 : 2;
            for (int w = 1; w <= wizyty; ++w)
                d.Exec(QStringLiteral(
                           "INSERT INTO RuchOddzialowy (POBYT, WIZYTA, ZAKLAD, ROK, NUMER, POWROT, PACJENT, "
                           "STAN, PRZ_DATA, WYP_DATA, WYP_TRYB) VALUES (:p, :w, :z, 2026, :n, 0, :pac, :s, "
                           ":d, :wyp, :t)"),
                       {p, w, kWewnetrzny, p * 10 + w, kPacjent,
                        wypisany || w == 1 ? QStringLiteral("Z") : QStringLiteral("O"),
                        przyjecie.addDays(w - 1),
                        wypisany ? wypis : (w == 1 ? QVariant(przyjecie.addDays(1)) : QVariant()),
                        wypisany ? QStringLiteral("2") : (w == 1 ? QStringLiteral("O") : QString())});
        }
    }

    static void Prawo(int osoba, int zaklad, const char* prawo, const char* wartosc) {
        database->Exec(
            QStringLiteral("INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, "
                           "WARTOSC) VALUES (:o, 'O', 'F', 'ODDZIALY', :z, :p, :w)"),
            {osoba, zaklad, QString::fromLatin1(prawo), QString::fromLatin1(wartosc)});
    }

    static void TearDownTestSuite() { database.reset(); }

    void TearDown() override {
        if (window && window->IsConnected() && window->objSzpitala())
            window->objSzpitala()->AnulujRuchSzpitalny();
        OknoProgramuTest::TearDown();
    }

    TprgOddzial& Zalogowany(const TestUser& u, bool pokazany = false) {
        return OknoProgramuTest::Zalogowany(
            *database, u,
            [](const QStringList& a) {
                return std::make_unique<TprgOddzial>(QStringList{QStringLiteral("Roduroz"), a.value(1)});
            },
            pokazany,
            plikKlucza.isEmpty() ? QString()
                                 : QStringLiteral("[INSTALACJA]\nPlikKlucza=%1\n").arg(plikKlucza));
    }

    static inline std::unique_ptr<SessionDatabase> database;
    static inline TestUser user;
    static inline TestUser jednoOddzialowy;
    static inline TestUser bezOddzialu;
    static inline TestUser ewusowy;
    static inline TestUser wszystkieProgramy;
    QString plikKlucza;
    KvnClockScope zegar{QDateTime(QDate(2026, 3, 20), QTime(12, 0))};
    KvnInteractionScope interakcja;
};

// The one ward is chosen while the login ends; a logout queued by then (the installation check
// ends the program as soon as the login is done) leaves nothing to choose the ward on.
TEST_F(prgOddzialTest, ALogoutQueuedAtTheLoginStopsTheChoiceOfTheOneWard) {
    window = std::make_unique<TprgOddzial>(
        QStringList{QStringLiteral("Roduroz"), Ustawienia(*database, jednoOddzialowy)});
    TprgOddzial& w = *window;
    QObject::connect(&w, &TkvnProg::LoggedIn, &w,
                     [&w] { QTimer::singleShot(0, &w, [&w] { w.actLogoutExecute(); }); });
    w.Handlers().OnLoginDialog = [](TKvnLoginData& data) {
        data.User = jednoOddzialowy.name;
        data.Password = jednoOddzialowy.password;
        return true;
    };
    w.actLoginExecute();
    EXPECT_FALSE(w.IsConnected());
    EXPECT_FALSE(w.objSzpitala());
    EXPECT_FALSE(w.FOddzial);
}

TEST_F(prgOddzialTest, OneEntitledWardIsChosenAtOnceAndNoWardOpensNothing) {
    TprgOddzial& jeden = Zalogowany(jednoOddzialowy);
    ASSERT_TRUE(jeden.objSzpitala());
    EXPECT_EQ(jeden.objSzpitala()->State(), QStringLiteral("ODDZIAL"));
    EXPECT_EQ(jeden.objSzpitala()->FieldByName(QStringLiteral("OddzialSzpitala"))->AsInteger(), kNoworodki);
    ASSERT_TRUE(jeden.FOddzial);
    EXPECT_TRUE(jeden.FOddzial->IsOpen());
    EXPECT_GE(jeden.GetFormPage(jeden.FOddzial), 0) << "docked";
    EXPECT_TRUE(jeden.MainForm()->GetFormState(QStringLiteral("JESTODDZIAL")));
    EXPECT_TRUE(jeden.MainForm()->GetFormState(QStringLiteral("ODDZIALNOWORODKOW")));
    EXPECT_FALSE(jeden.btnNoworodek->isHidden()) << "a newborn ward registers births";
    EXPECT_TRUE(jeden.actNoworodek->isVisible());
    EXPECT_TRUE(jeden.windowTitle().endsWith(QStringLiteral(" : Noworodki - ") + program->UserName));
    jeden.actLogoutExecute();
    EXPECT_FALSE(jeden.objSzpitala()) << "the logout frees the hospital-stay object";
    EXPECT_FALSE(jeden.FOddzial);
    window.reset();

    TprgOddzial& zaden = Zalogowany(bezOddzialu);
    EXPECT_FALSE(zaden.MainForm()->GetUserState(QStringLiteral("ODDZIAL")));
    zaden.MainForm()->ActionList()->UpdateFormState(true, true);
    EXPECT_FALSE(zaden.actOddzial->isEnabled());
    EXPECT_FALSE(zaden.btnOddzial->isEnabled());
    EXPECT_FALSE(zaden.FOddzial);
    window.reset();

    // Two wards: the user chooses; the internal ward is no newborn ward.
    TprgOddzial& dwa = Zalogowany(user);
    EXPECT_FALSE(dwa.FOddzial);
    ASSERT_EQ(dwa.mnOddzialy->actions().size(), 2);
    dwa.WyborOddzialu(kWewnetrzny, QStringLiteral("&Wewnętrzny"));
    EXPECT_EQ(dwa.objSzpitala()->FieldByName(QStringLiteral("NazwaOddzialuSzpitala"))->AsString(),
              QStringLiteral("Wewnętrzny"));
    EXPECT_FALSE(dwa.MainForm()->GetFormState(QStringLiteral("ODDZIALNOWORODKOW")));
    EXPECT_TRUE(dwa.btnNoworodek->isHidden());
    EXPECT_FALSE(dwa.actNoworodek->isVisible());
    dwa.MainForm()->ActionList()->UpdateFormState(true, true);
    EXPECT_TRUE(dwa.actPobierzPobyt->isEnabled());
    EXPECT_TRUE(dwa.actArchiwumWybranego->isEnabled());
    EXPECT_FALSE(dwa.actArchiwumBiezacego->isEnabled()) << "no patient yet";
    EXPECT_TRUE(dwa.FPacjenci && dwa.FPacjenci->IsOpen());
}

TEST_F(prgOddzialTest, AStayOpensInTheRecordSavesAndEditingHoldsTheWindow) {
    TprgOddzial& w = Zalogowany(user);
    w.WyborOddzialu(kWewnetrzny, QStringLiteral("Wewnętrzny"));
    TobjSzpitala& obj = *w.objSzpitala();
    w.OtworzPobyt(kPacjent, kPobyt, 0);
    EXPECT_EQ(obj.Wizyta(), 2) << "the latest visit on the ward";
    EXPECT_TRUE(w.MainForm()->GetFormState(QStringLiteral("JESTPOBYT")));
    EXPECT_TRUE(w.StatusPanel[1]->text().isEmpty()) << "not discharged";
    // The ward's running records: the observations dock with the ward, the nursing from "Pielęgniarka".
    ASSERT_TRUE(w.FObserwacjeOddzialu);
    EXPECT_GE(w.GetFormPage(w.FObserwacjeOddzialu), 0);
    w.MainForm()->ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(w.actRiririvozedu->isEnabled());
    w.actRiririvozedu->Execute();
    ASSERT_TRUE(w.FRiririvozeduOddzialu);
    EXPECT_GE(w.GetFormPage(w.FRiririvozeduOddzialu), 0);

    // Editing in the record: the stay cannot be changed, nor the program left.
    TfrmOddzial& rekord = *w.FOddzial;
    rekord.ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(rekord.GetFormState(QStringLiteral("CANEDIT")));
    KvnDataSet& ruch = *obj.dmRuchSzpitalny()->RuchOddzialowy();
    ruch.Edit();
    ruch.FieldByName(QStringLiteral("CHOROBAZAS1")).SetAsString(QStringLiteral("J18"));
    w.TestujStany();
    EXPECT_TRUE(w.LEdycja->isVisible() || !w.isVisible());
    EXPECT_TRUE(w.MainForm()->GetFormState(QStringLiteral("EDIT")));
    try {
        w.OtworzPobyt(kPacjent, kWypisany, 0);
        ADD_FAILURE() << "opened while editing";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Dane w trakcie edycji"));
    }
    QCloseEvent zamkniecie;
    QCoreApplication::sendEvent(&w, &zamkniecie);
    EXPECT_FALSE(zamkniecie.isAccepted());
    EXPECT_TRUE(w.IsConnected());
    EXPECT_EQ(interakcja.Script().Messages().value(0),
              QStringLiteral("Najpierw proszę zakończyć lub anulować edycję"));
    rekord.ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(rekord.actZapisz->isEnabled());
    rekord.actZapisz->Execute();
    EXPECT_EQ(
        database
            ->Select(QStringLiteral("SELECT CHOROBAZAS1 FROM RuchOddzialowy WHERE POBYT = :p AND WIZYTA = 2"),
                     {kPobyt})
            .toString(),
        QStringLiteral("J18"));
    w.TestujStany();
    EXPECT_FALSE(w.MainForm()->GetFormState(QStringLiteral("EDIT")));

    // The discharged stay: the NFZ text of the status bar follows the stay's error list.
    w.OtworzPobyt(kPacjent, kWypisany, 1);
    const struct {
        const char* bledy;
        const char* tekst;
        bool czerwony;
    } przypadki[] = {
        {"5001", "Pobyt nie dotyczy NFZ - pacjent pełnopłatny", false},
        {"5002", "Błędy NFZ w danych pobytu", true},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.bledy);
        obj.BledyDlaNFZ_pacjent.clear();
        obj.BledyDlaNFZ_wizyta = QString::fromLatin1(p.bledy);
        w.TestujStany();
        EXPECT_EQ(w.StatusPanel[1]->text(), QString::fromUtf8(p.tekst));
        EXPECT_EQ(w.btnUprawnienia->property("bledyNFZ").toBool(), p.czerwony);
    }
    EXPECT_TRUE(w.StatusPanel[2]->text().isEmpty()) << "the visit is this login's";
}

TEST_F(prgOddzialTest, DocumentsOpenDockedOnlyWithTheDocumentsDatabase) {
    {
        TprgOddzial& w = Zalogowany(user);
        EXPECT_FALSE(w.actDokumenty->isVisible());
        w.actLogoutExecute();
    }
    FbTestDatabase dokumenty(QStringLiteral("documents"));
    // The user role is granted in each database the user works in.
    dokumenty.Connection().ExecuteImmediate(QStringLiteral("GRANT KVN_UZYTKOWNIK TO ") + user.name);
    database->SetSystemVariables(QStringLiteral("[Firma]\r\nBazaDokumentow=") + dokumenty.Database() +
                                 QStringLiteral("\r\n"));
    const auto przywroc = qScopeGuard([] { database->SetSystemVariables(QString()); });
    TprgOddzial& w = Zalogowany(user);
    ASSERT_TRUE(w.actDokumenty->isVisible());
    w.WyborOddzialu(kWewnetrzny, QStringLiteral("Wewnętrzny"));
    w.OtworzPobyt(kPacjent, kPobyt, 0);
    w.MainForm()->ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(w.actDokumenty->isEnabled());
    w.actDokumenty->trigger();
    EXPECT_TRUE(interakcja.Script().Messages().isEmpty())
        << interakcja.Script().Messages().join(u'\n').toStdString();
    ASSERT_TRUE(w.FDokumentyRozne);
    TfrmDokumentyRozne& okno = *w.FDokumentyRozne;
    EXPECT_EQ(w.GetFormPage(w.FDokumentyRozne), w.PageDockSite()->currentIndex()) << "docked and in front";
    EXPECT_EQ(w.objSzpitala()->GetKvnObject<TdmDokumenty>(QStringLiteral("dmDokumenty")), okno.dmDokumenty());
    EXPECT_EQ(w.objSzpitala()->FieldByName(QStringLiteral("Klucz_obcyDokumentowPacjenta"))->AsInteger(),
              kPobyt);
    okno.ActionList()->UpdateFormState(true, true);
    EXPECT_TRUE(okno.actPDF->isEnabled()) << "the ward's right to new documents";
    // Another patient's stay closes the window.
    w.WyczyscPacjenta(false, false);
    EXPECT_FALSE(w.FDokumentyRozne && w.FDokumentyRozne->isVisible());
    w.actLogoutExecute();
}

// "Świadczenia NFZ" opens the stay's services docked and in front, worked on the ward discharge day
// when that is past, else on today; another stay closes the window and the logout releases it.
TEST_F(prgOddzialTest, TheStayServicesOpenOnTheDischargeDayAndCloseWithTheStay) {
    zegar.Clock().SetNow(QDateTime(QDate(2026, 3, 19), QTime(9, 0)));
    TprgOddzial& w = Zalogowany(user, true);
    w.WyborOddzialu(kWewnetrzny, QStringLiteral("Wewnętrzny"));
    w.OtworzPobyt(kPacjent, kWypisany, 1);
    w.MainForm()->ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(w.actSwiadczenia->isEnabled());
    w.actSwiadczenia->trigger();
    ASSERT_TRUE(interakcja.Script().Messages().isEmpty())
        << interakcja.Script().Messages().join(u'\n').toStdString();
    ASSERT_TRUE(w.FSwiadczenia);
    EXPECT_EQ(w.FSwiadczenia->BiezacaData(), QDate(2026, 3, 18)) << "discharged from the ward yesterday";
    EXPECT_EQ(w.FSwiadczenia->Zaklad(), kWewnetrzny);
    EXPECT_EQ(w.GetFormPage(w.FSwiadczenia), w.PageDockSite()->currentIndex()) << "docked and in front";
    EXPECT_FALSE(w.FSwiadczenia->EdycjaZewnetrzna);
    EXPECT_FALSE(w.FSwiadczenia->BlokadaZewnetrzna);

    // Editing the ward data elsewhere holds every change here.
    KvnDataSet& ruch = *w.objSzpitala()->dmRuchSzpitalny()->RuchOddzialowy();
    ruch.Edit();
    w.TestujStany();
    EXPECT_TRUE(w.FSwiadczenia->EdycjaZewnetrzna);
    EXPECT_FALSE(w.FSwiadczenia->actSzukaj->isEnabled());
    ruch.Cancel();
    w.TestujStany();
    EXPECT_FALSE(w.FSwiadczenia->EdycjaZewnetrzna);

    // Another stay closes the window; opened again it works on today.
    w.OtworzPobyt(kPacjent, kPobyt, 0);
    EXPECT_FALSE(w.FSwiadczenia && w.FSwiadczenia->isVisible());
    w.MainForm()->ActionList()->UpdateFormState(true, true);
    w.actSwiadczenia->trigger();
    ASSERT_TRUE(w.FSwiadczenia);
    EXPECT_EQ(w.FSwiadczenia->BiezacaData(), QDate(2026, 3, 19));
    w.actLogoutExecute();
    EXPECT_FALSE(w.FSwiadczenia);
}

// The ward choice folds "Logowanie", the logout unfolds it for the next user; a stay is found by
// the identifier of its NFZ set on the chosen ward only, and an identifier without a stay there
// is refused.
TEST_F(prgOddzialTest, WardChoiceFoldsTheLoginAndAStayOpensByItsNfzSetIdentifier) {
    TprgOddzial& w = Zalogowany(user);
    EXPECT_FALSE(w.LoginPanelCollapsed());
    w.WyborOddzialu(kWewnetrzny, QStringLiteral("Wewnętrzny"));
    EXPECT_TRUE(w.LoginPanelCollapsed());
    EXPECT_TRUE(w.mnDrukowanie->menuAction()->isVisible()) << "the ward's order printout";
    w.MainForm()->ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(w.actArchiwumNFZ->isEnabled());
    const auto zestaw = [](const QString& tekst) {
        return [tekst](QWidget& okno) {
            auto& d = dynamic_cast<TdlgZestawNFZ&>(okno);
            EXPECT_FALSE(d.acnOK()->isEnabled());
            d.Identyfikator()->setText(tekst);
            EXPECT_TRUE(d.acnOK()->isEnabled());
            d.acnOK()->Execute();
            return true;
        };
    };
    KvnModalScope modal;
    modal.Next(zestaw(QString::number(kWypisany)));
    w.actArchiwumNFZ->Execute();
    EXPECT_EQ(w.objSzpitala()->Pobyt(), kWypisany);
    w.WyczyscPacjenta(false, false);
    modal.Next(zestaw(QStringLiteral("999")));
    try {
        w.actArchiwumNFZExecute();
        ADD_FAILURE() << "opened";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Brak pobytu dla podanego identyfikatora"));
    }
    w.actLogoutExecute();
    EXPECT_FALSE(w.LoginPanelCollapsed());
}

TEST_F(prgOddzialTest, AStayIsFoundByItsNfzIdentifierOnTheCurrentWardOnly) {
    TprgOddzial& w = Zalogowany(user);
    w.WyborOddzialu(kNoworodki, QStringLiteral("Noworodki"));
    KvnModalScope modal;
    const auto identyfikator = [&modal](int wartosc) {
        modal.Next([wartosc](QWidget& okno) {
            auto& d = dynamic_cast<TdlgZestawNFZ&>(okno);
            d.Identyfikator()->setText(QString::number(wartosc));
            d.ActionList()->UpdateFormState(true, true);
            d.acnOK()->trigger();
            return d.result() == QDialog::Accepted;
        });
    };
    w.MainForm()->ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(w.actArchiwumNFZ->isEnabled());
    identyfikator(kPobyt);
    w.actArchiwumNFZ->trigger();
    EXPECT_EQ(interakcja.Script().Messages().value(0),
              QStringLiteral("Brak pobytu dla podanego identyfikatora"));
    EXPECT_FALSE(w.MainForm()->GetFormState(QStringLiteral("JESTPOBYT")));

    w.WyborOddzialu(kWewnetrzny, QStringLiteral("Wewnętrzny"));
    w.MainForm()->ActionList()->UpdateFormState(true, true);
    identyfikator(kPobyt);
    w.actArchiwumNFZ->trigger();
    EXPECT_EQ(w.objSzpitala()->Pobyt(), kPobyt);
    EXPECT_EQ(w.objSzpitala()->Wizyta(), 2) << "the latest visit first";

    // The ward stay's document opens in the history signing dialog; a doctor signs it, others
    // only look at it.
    EXPECT_TRUE(w.actPodpisHistoriiChoroby->isVisible());
    const auto podpis = [&](bool wolno) {
        modal.Next([&, wolno](QWidget& okno) {
            auto& d = dynamic_cast<TdlgPodpisHistoriiChoroby&>(okno);
            EXPECT_EQ(d.windowTitle(),
                      QStringLiteral("Podpis elektroniczny historii choroby - oddział szpitalny"));
            EXPECT_TRUE(d.xmlBiezace->XML().contains("<historia-choroby-oddzialu-szpitalnego"));
            d.ActionList()->UpdateFormState(true, true);
            EXPECT_EQ(d.acnPodpisz->isEnabled(), wolno);
            if (wolno) {
                d.rbZwykly->setChecked(true);
                interakcja.Script().AnswerNext(true);
                d.acnPodpisz->trigger();
            }
            return d.result() == QDialog::Accepted;
        });
        // The nurse's or doctor's way: "Podpis" on the panel "Na oddziale".
        auto* przycisk = w.cpNaOddziale->findChild<QPushButton*>(QStringLiteral("btnPodpis"));
        ASSERT_TRUE(przycisk);
        EXPECT_EQ(przycisk->text(), QStringLiteral("Podpis"));
        w.MainForm()->ActionList()->UpdateFormState(true, true);
        ASSERT_TRUE(przycisk->isEnabled());
        przycisk->click();
    };
    const auto podpisy = [] {
        return database->Count(
            QStringLiteral("SELECT COUNT(*) FROM PozycjeHistoriXML P JOIN HistoriaXML H "
                           "ON H.KLUCZ = P.HISTORIAXML WHERE H.POBYT = :p AND P.RODZAJ = 'PE'"),
            {kPobyt});
    };
    podpis(false);
    EXPECT_EQ(podpisy(), 0);
    const QString grupa = program->UserGroup;
    program->UserGroup = QStringLiteral("L");
    const auto przywrocGrupe = qScopeGuard([this, grupa] { program->UserGroup = grupa; });
    w.TestujStany();
    podpis(true);
    EXPECT_EQ(podpisy(), 1) << interakcja.Script().Messages().join(u'|').toStdString();
    EXPECT_TRUE(modal.AllUsed());

    // With a stay the entitlements and the NFZ history open from here.
    w.TestujStany();
    w.MainForm()->ActionList()->UpdateFormState(true, true);
    EXPECT_TRUE(w.btnUprawnienia->isEnabled());
    w.btnUprawnienia->click();
    ASSERT_TRUE(w.FfrmUprawnienia);
    EXPECT_TRUE(w.FfrmUprawnienia->isVisible());
    EXPECT_EQ(w.FfrmUprawnienia->Poczatek(), QDate(2026, 3, 10));
    EXPECT_EQ(w.FfrmUprawnienia->Koniec(), QDate(2026, 3, 20)) << "not discharged: today";
    w.FfrmUprawnienia->close();
    modal.Next([](QWidget& okno) {
        auto& d = dynamic_cast<TdlgHistoriaNFZ&>(okno);
        EXPECT_EQ(d.Informacja()->text(), QStringLiteral("  Dane nie były wysyłane do NFZ"));
        return false;
    });
    w.MainForm()->ActionList()->UpdateFormState(true, true);
    w.actHistoriaNFZ->trigger();
    EXPECT_TRUE(modal.AllUsed());

    // The patient's P1 authorisations and consents open from the file menu over the patients
    // module of the stay.
    QMenu* kartoteki = nullptr;
    for (QMenu* menu : w.menuBar()->findChildren<QMenu*>())
        if (menu->title() == QStringLiteral("Kartoteki"))
            kartoteki = menu;
    ASSERT_TRUE(kartoteki);
    ASSERT_TRUE(w.actAutoryzacjePacjenta->isEnabled());
    EXPECT_TRUE(kartoteki->actions().contains(w.actAutoryzacjePacjenta));
    modal.Next([&](QWidget& okno) {
        auto& d = dynamic_cast<TdlgAutoryzacjePacjenta&>(okno);
        EXPECT_EQ(d.dmE_autoryzacja()->dmPacjenci, w.objSzpitala()->dmPacjenci());
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Autoryzacje pacjenta"));
        return false;
    });
    w.actAutoryzacjePacjenta->trigger();
    ASSERT_TRUE(w.actZgodyNaDostepDoDanych->isEnabled());
    EXPECT_TRUE(kartoteki->actions().contains(w.actZgodyNaDostepDoDanych));
    modal.Next([&](QWidget& okno) {
        auto& d = dynamic_cast<TdlgZgodyPacNaDostepDoDanych&>(okno);
        EXPECT_EQ(d.dmE_zgody()->dmPacjenci, w.objSzpitala()->dmPacjenci());
        return false;
    });
    w.actZgodyNaDostepDoDanych->trigger();
    EXPECT_TRUE(modal.AllUsed());

    // The patient's history: a window of its own, not docked, for a user with the ward's right.
    EXPECT_FALSE(w.actHistoria->isEnabled());
    Prawo(user.key, kWewnetrzny, "HISTORIACHOROBY", "YES");
    w.WyborOddzialu(kWewnetrzny, QStringLiteral("Wewnętrzny"));
    w.OtworzPobyt(kPacjent, kPobyt, 0);
    w.MainForm()->ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(w.actHistoria->isEnabled());
    w.actHistoria->trigger();
    ASSERT_TRUE(w.FfrmHistoriaPacjenta);
    EXPECT_LT(w.GetFormPage(w.FfrmHistoriaPacjenta), 0) << "not docked";
    EXPECT_EQ(w.FfrmHistoriaPacjenta->dmRuchSzpitalny()->WykazRuchuOddzialowego()->RecordCount(), 3);
}

// Whether a user reaches the action: a button bound to it, or an item of a menu that opens from
// the menu bar or from a button, or from a sub-menu of one.
bool Osiagalna(const QMainWindow& w, const QAction* a) {
    QList<QMenu*> menu;
    for (QAction* m : w.menuBar()->actions())
        if (m->menu())
            menu << m->menu();
    for (QPushButton* b : w.findChildren<QPushButton*>()) {
        if (auto* k = dynamic_cast<TKvnControl*>(b); k && k->KvnAction() == a)
            return true;
        if (b->menu())
            menu << b->menu();
        if (auto* k = qobject_cast<TKvnBitBtn*>(b); k && k->PopupMenu())
            menu << k->PopupMenu();
    }
    for (qsizetype i = 0; i < menu.size(); ++i)
        for (QAction* pozycja : menu.at(i)->actions()) {
            if (pozycja == a)
                return true;
            if (pozycja->menu() && !menu.contains(pozycja->menu()))
                menu << pozycja->menu();
        }
    return false;
}

// Every action the window shows with a stay open is on a button or in a menu: an action placed
// nowhere is out of the user's reach.
TEST_F(prgOddzialTest, EveryVisibleActionIsOnAButtonOrInAMenu) {
    TprgOddzial& w = Zalogowany(user, true);
    w.WyborOddzialu(kWewnetrzny, QStringLiteral("Wewnętrzny"));
    w.OtworzPobyt(kPacjent, kPobyt, 0);
    TKvnActionList& lista = *w.MainForm()->ActionList();
    lista.UpdateFormState(true, true);
    EXPECT_TRUE(Osiagalna(w, w.actPodpisHistoriiChoroby));
    for (int i = 0; i < lista.ActionCount(); ++i) {
        const TKvnCustomAction* a = lista.Action(i);
        if (a->isVisible()) {
            EXPECT_TRUE(Osiagalna(w, a)) << a->text().toStdString();
        }
    }
}

TEST_F(prgOddzialTest, TheCertificateActionOpensThePersonsCertificateDialogForTheUser) {
    TprgOddzial& w = Zalogowany(user);
    w.MainForm()->ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(w.actCertyficat->isEnabled());
    QMenu* kartoteki = nullptr;
    for (QMenu* menu : w.menuBar()->findChildren<QMenu*>())
        if (menu->title() == QStringLiteral("Kartoteki"))
            kartoteki = menu;
    ASSERT_TRUE(kartoteki);
    EXPECT_TRUE(kartoteki->actions().contains(w.actCertyficat));
    KvnModalScope modal;
    modal.Next([](QWidget& okno) {
        auto& d = dynamic_cast<TdlgCertOsoby&>(okno);
        EXPECT_EQ(d.ArgsAsInteger(0), user.key);
        EXPECT_EQ(d.FdmOsoby()->KluczOsoby(), user.key);
        return false;
    });
    w.actCertyficat->trigger();
    EXPECT_TRUE(modal.AllUsed());
}

TEST_F(prgOddzialTest, AUserChangesHisOwnEwusPasswordThroughTheServerProcedure) {
    const QString sciezka = folder.filePath(QStringLiteral("klucz"));
    QFile klucz(sciezka);
    ASSERT_TRUE(klucz.open(QIODevice::WriteOnly));
    klucz.write(QByteArray(32, '\x21').toHex());
    klucz.close();
    plikKlucza = sciezka;
    TprgOddzial& w = Zalogowany(ewusowy);
    EXPECT_EQ(program->eWUS_psw, QStringLiteral("stare")) << "the older Base64 form reads";
    w.MainForm()->ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(w.actZmianaHaslaEwus->isEnabled());
    KvnModalScope modal;
    modal.Next([](QWidget& okno) {
        auto& d = dynamic_cast<TdlgUserData&>(okno);
        EXPECT_EQ(d.Uzytkownik()->text(), QStringLiteral("ewus1"));
        d.Haslo()->setText(QStringLiteral("Nowe-Hasło1"));
        d.Powtorzenie()->setText(QStringLiteral("Nowe-Hasło1"));
        d.ActionList()->UpdateFormState(true, true);
        d.acnOK()->trigger();
        return d.result() == QDialog::Accepted;
    });
    w.actZmianaHaslaEwus->trigger();
    EXPECT_TRUE(interakcja.Script().Messages().isEmpty())
        << interakcja.Script().Messages().join(u'|').toStdString();
    const QString prawa =
        database->Select(QStringLiteral("SELECT PRAWA FROM Osoby WHERE KLUCZ = :k"), {ewusowy.key})
            .toString();
    EXPECT_FALSE(prawa.contains(QStringLiteral("Nowe-Hasło1")));
    EXPECT_FALSE(prawa.contains(QStringLiteral("c3RhcmU=")));
    EXPECT_TRUE(prawa.contains(QStringLiteral("[X]"))) << prawa.toStdString();
    EXPECT_EQ(program->eWUS_psw, QStringLiteral("Nowe-Hasło1")) << "read again after the change";
}

// The ward's orders dock with the ward; the physician's drug orders open docked from the patient
// panel once a stay is open, and go with the patient.
TEST_F(prgOddzialTest, OrderWindowsDockWhereTheWardPutsThem) {
    TprgOddzial& w = Zalogowany(user);
    w.WyborOddzialu(kWewnetrzny, QStringLiteral("Wewnętrzny"));
    ASSERT_TRUE(w.FZleceniaOddzialu);
    EXPECT_GE(w.GetFormPage(w.FZleceniaOddzialu), 0) << "docked";
    w.MainForm()->ActionList()->UpdateFormState(true, true);
    EXPECT_FALSE(w.actZlLekarskie->isEnabled()) << "no stay yet";
    w.OtworzPobyt(kPacjent, kPobyt, 0);
    w.MainForm()->ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(w.actZlLekarskie->isEnabled());
    w.actZlLekarskie->Execute();
    ASSERT_TRUE(w.FZleceniaLekarskie);
    const int strona = w.GetFormPage(w.FZleceniaLekarskie);
    EXPECT_GE(strona, 0) << "docked";
    EXPECT_EQ(w.PageDockSite()->currentIndex(), strona);
    // "Drukowanie" → "Zlecenia szpitalne" docks the ward's order lists.
    w.MainForm()->ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(w.actZleceniaSzpitalne->isEnabled());
    w.actZleceniaSzpitalne->Execute();
    ASSERT_TRUE(w.FprnZleceniaSzpitalne);
    EXPECT_GE(w.GetFormPage(w.FprnZleceniaSzpitalne), 0) << "docked";
    // Choosing the ward again lets the patient's windows go.
    w.WyborOddzialu(kWewnetrzny, QStringLiteral("Wewnętrzny"));
    EXPECT_FALSE(w.FZleceniaLekarskie);
    EXPECT_TRUE(w.FZleceniaOddzialu) << "the ward's orders stay";
}

// Whether the window's minimum size and minimum size hint are within the screen.
testing::AssertionResult MinimumFits(const QWidget& okno, const QSize& ekran) {
    for (const QSize& rozmiar : {okno.minimumSize(), okno.minimumSizeHint()})
        if (rozmiar.boundedTo(ekran) != rozmiar)
            return testing::AssertionFailure()
                   << okno.metaObject()->className() << " " << rozmiar.width() << "x" << rozmiar.height();
    return testing::AssertionSuccess();
}

// Each program's main window, logged in with the ward chosen and its main form open (the stay
// record docked in the ward program, the patient window floating in the admission room), fits
// the workstation screen: a main window of the screen's size keeps that size, the docked form
// scrolling inside it, and a floating form scrolls inside itself.
TEST_F(prgOddzialTest, EveryMainWindowFitsTheWorkstationScreen) {
    const struct {
        const char* nazwa;
        std::function<std::unique_ptr<TkvnProg>(const QStringList&)> utworz;
        // Opens the program's main form and gives it; nullptr where the program opens none.
        std::function<QWidget*(TkvnProg&)> otworz;
    } programy[] = {
        {"Roduroz", [](const QStringList& a) { return std::make_unique<TprgOddzial>(a); },
         [](TkvnProg& p) -> QWidget* { return static_cast<TprgOddzial&>(p).FOddzial.data(); }},
        {"Wrotnia", [](const QStringList& a) { return std::make_unique<TprgWrotnia>(a); },
         [](TkvnProg& p) -> QWidget* {
             auto& wrotnia = static_cast<TprgWrotnia&>(p);
             wrotnia.actPacjenciExecute();
             return wrotnia.frmPacjenci.data();
         }},
        {"Riririvozedu", [](const QStringList& a) { return std::make_unique<TprgRiririvozedu>(a); },
         [](TkvnProg&) -> QWidget* { return nullptr; }},
        {"Doravizi", [](const QStringList& a) { return std::make_unique<TprgDoravizi>(a); },
         [](TkvnProg&) -> QWidget* { return nullptr; }},
    };
    for (const auto& p : programy) {
        SCOPED_TRACE(p.nazwa);
        std::unique_ptr<TkvnProg> glowne =
            p.utworz({QStringLiteral("prog"), Ustawienia(*database, wszystkieProgramy)});
        Zaloguj(*glowne, wszystkieProgramy, true);
        glowne->resize(kWorkstationScreen);
        QWidget* okno = p.otworz(*glowne);
        if (okno && !okno->isWindow()) {
            EXPECT_GE(glowne->GetFormPage(okno), 0) << "docked";
            glowne->PageDockSite()->setCurrentWidget(okno);
        }
        QCoreApplication::processEvents();
        EXPECT_TRUE(MinimumFits(*glowne, kWorkstationScreen));
        EXPECT_EQ(glowne->size(), kWorkstationScreen);
        if (okno && okno->isWindow()) {
            // The test screen is not the workstation's: the floating form opens within its own.
            EXPECT_TRUE(okno->isVisible());
            EXPECT_TRUE(MinimumFits(*okno, kWorkstationScreen));
            const auto* tresc = okno->findChild<QScrollArea*>(QStringLiteral("sbxForm"));
            ASSERT_TRUE(tresc) << "scrolls inside itself";
            EXPECT_TRUE(tresc->widget()->isVisible());
            EXPECT_TRUE(okno->screen()->availableGeometry().contains(okno->frameGeometry()))
                << okno->frameGeometry().height();
        }
        glowne->actLogoutExecute();
    }
}

// On the workstation screen the drug orders open docked with their position fields (dose, hours,
// route, remarks) inside the window, which keeps the screen's size.
TEST_F(prgOddzialTest, TheDrugOrdersFitTheWorkstationScreen) {
    TprgOddzial& w = Zalogowany(user, true);
    w.resize(kWorkstationScreen);
    w.WyborOddzialu(kWewnetrzny, QStringLiteral("Wewnętrzny"));
    w.OtworzPobyt(kPacjent, kPobyt, 0);
    w.MainForm()->ActionList()->UpdateFormState(true, true);
    w.actZlLekarskie->Execute();
    ASSERT_TRUE(w.FZleceniaLekarskie);
    ASSERT_EQ(w.PageDockSite()->currentWidget(), w.FZleceniaLekarskie.data());
    QCoreApplication::processEvents();
    EXPECT_EQ(w.size(), kWorkstationScreen);
    auto* przewijanie = w.findChild<QScrollArea*>(QStringLiteral("sbxDockArea"));
    ASSERT_TRUE(przewijanie);
    EXPECT_FALSE(ScrollBarsShown(*przewijanie));
    for (const char* pole : {"ILOSC", "GODZ_PODANIA", "DROGA_PODANIA", "DAWKOWANIE"}) {
        SCOPED_TRACE(pole);
        auto* kontrolka = w.FZleceniaLekarskie->findChild<QWidget*>(QString::fromLatin1(pole));
        ASSERT_TRUE(kontrolka);
        const QRect miejsce(kontrolka->mapTo(&w, QPoint(0, 0)), kontrolka->size());
        EXPECT_TRUE(w.rect().contains(miejsce)) << miejsce.y() << "+" << miejsce.height();
    }
}

TEST_F(prgOddzialTest, TheMedicalHistoryPrintoutsOpenDockedForTheCurrentStay) {
    TprgOddzial& w = Zalogowany(user);
    w.WyborOddzialu(kWewnetrzny, QStringLiteral("Wewnętrzny"));
    w.MainForm()->ActionList()->UpdateFormState(true, true);
    EXPECT_FALSE(w.actDrukHistoriiChoroby->isEnabled()) << "no stay yet";
    w.OtworzPobyt(kPacjent, kPobyt, 0);
    w.MainForm()->ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(w.actDrukHistoriiChoroby->isEnabled());
    w.actDrukHistoriiChoroby->trigger();
    ASSERT_TRUE(w.FprnSzpitalnaHistoriaChoroby);
    TprnSzpitalnaHistoriaChoroby& okno = *w.FprnSzpitalnaHistoriaChoroby;
    QWidget* strona = w.PageDockSite()->currentWidget();
    EXPECT_TRUE(strona == &okno || strona->isAncestorOf(&okno)) << "docked and shown";
    EXPECT_EQ(okno.objSzpitala(), w.objSzpitala());
    EXPECT_EQ(okno.ReportsTree->topLevelItemCount(), 15);
    EXPECT_EQ(okno.ExtraKey(), kWewnetrzny);
}

TEST_F(prgOddzialTest, TheWardRegisterOpensFromPrintingAndAClickInItOpensTheStay) {
    TprgOddzial& w = Zalogowany(user);
    w.WyborOddzialu(kWewnetrzny, QStringLiteral("Wewnętrzny"));
    w.MainForm()->ActionList()->UpdateFormState(true, true);
    QMenu* drukowanie = nullptr;
    for (QMenu* m : w.menuBar()->findChildren<QMenu*>())
        if (m->title() == u"Drukowanie")
            drukowanie = m;
    ASSERT_TRUE(drukowanie);
    EXPECT_TRUE(drukowanie->actions().contains(w.actPacjenciOddzialu));
    ASSERT_TRUE(w.actPacjenciOddzialu->isEnabled());
    w.actPacjenciOddzialu->trigger();
    ASSERT_TRUE(w.FprnPacjenciOddzialu);
    TprnPacjenciOddzialu& okno = *w.FprnPacjenciOddzialu;
    QWidget* strona = w.PageDockSite()->currentWidget();
    EXPECT_TRUE(strona == &okno || strona->isAncestorOf(&okno));
    okno.KlikniecieWRaporcie(QStringLiteral("%1;%2;1").arg(kPacjent).arg(kPobyt));
    EXPECT_EQ(w.objSzpitala()->Pobyt(), kPobyt);
    EXPECT_EQ(w.objSzpitala()->Wizyta(), 1);
    EXPECT_TRUE(interakcja.Script().Messages().isEmpty())
        << interakcja.Script().Messages().join(u'|').toStdString();
}

TEST_F(prgOddzialTest, APatientClickedInTheOrderListsOpensTheStay) {
    TprgOddzial& w = Zalogowany(user);
    w.WyborOddzialu(kWewnetrzny, QStringLiteral("Wewnętrzny"));
    w.MainForm()->ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(w.actZleceniaSzpitalne->isEnabled());
    w.actZleceniaSzpitalne->Execute();
    ASSERT_TRUE(w.FprnZleceniaSzpitalne);
    EXPECT_NE(w.objSzpitala()->Pobyt(), kPobyt);
    w.FprnZleceniaSzpitalne->KlikniecieWRaporcie(QStringLiteral("%1;%2;1").arg(kPacjent).arg(kPobyt));
    EXPECT_EQ(w.objSzpitala()->Pobyt(), kPobyt);
    EXPECT_EQ(w.objSzpitala()->Wizyta(), 1);
    EXPECT_TRUE(interakcja.Script().Messages().isEmpty())
        << interakcja.Script().Messages().join(u'|').toStdString();
}

} // namespace

// The prescriptions module of the session reads the stay object's patient and stay, is found in it
// as "dmRecepty" and goes with the logout.
TEST_F(prgOddzialTest, TheLoginRegistersThePrescriptionsModuleInTheStayObject) {
    TprgOddzial& w = Zalogowany(user);
    TdmRecepty* recepty = w.dmRecepty();
    ASSERT_TRUE(recepty);
    TobjSzpitala& obj = *w.objSzpitala();
    EXPECT_EQ(obj.GetKvnObject<TdmRecepty>(QStringLiteral("dmRecepty")), recepty);
    EXPECT_EQ(recepty->FobjDaneWizyty, &obj);
    EXPECT_EQ(recepty->FPacjenci, obj.dmPacjenci()->Pacjenci());
    EXPECT_EQ(recepty->FUbezpieczenie, obj.dmPobyty()->Pobyty());
    recepty->NumeryReceptOtworz(1, 0);
    EXPECT_TRUE(recepty->NumeryRecept()->Active());
    w.actLogoutExecute();
    EXPECT_FALSE(w.dmRecepty());
}

// "Recepty" of the open stay docks over the session's prescriptions module, for the ward the user
// works on: its rights and its "only this unit" filter are the ward's.
TEST_F(prgOddzialTest, ThePrescriptionsOfTheStayOpenOnTheWardAndTheSessionsModule) {
    TprgOddzial& w = Zalogowany(user);
    w.WyborOddzialu(kWewnetrzny, QStringLiteral("Wewnętrzny"));
    w.OtworzPobyt(kPacjent, kPobyt, 0);
    w.actReceptyExecute();
    ASSERT_TRUE(w.FRecepty) << interakcja.Script().Messages().join(u'|').toStdString();
    TfrmRecepty& r = *w.FRecepty;
    EXPECT_EQ(r.dmRecepty(), w.dmRecepty());
    EXPECT_EQ(r.TylkoBiezacyZaklad->text(), QStringLiteral("Tylko z bieżącego oddziału"));
    EXPECT_EQ(r.ZakladOrg(), kWewnetrzny);
    EXPECT_EQ(r.NazwaZakladuOrg(), QStringLiteral("Wewnętrzny"));
    EXPECT_GE(w.GetFormPage(w.FRecepty), 0) << "docked";
    EXPECT_EQ(interakcja.Script().Messages(), QStringList());
    w.actLogoutExecute();
    EXPECT_FALSE(w.FRecepty);
}

// The sick-leave module of the session is found in the stay object as "dmZwolnienia" over its
// patients, takes the doctor the stay gives its modules and goes with the logout.
TEST_F(prgOddzialTest, TheLoginRegistersTheSickLeaveModuleInTheStayObject) {
    TprgOddzial& w = Zalogowany(user);
    TdmZwolnienia* zwolnienia = w.dmZwolnienia();
    ASSERT_TRUE(zwolnienia);
    TobjSzpitala& obj = *w.objSzpitala();
    EXPECT_EQ(obj.GetKvnObject<TdmZwolnienia>(QStringLiteral("dmZwolnienia")), zwolnienia);
    EXPECT_EQ(zwolnienia->objDaneWizyty, &obj);
    EXPECT_EQ(zwolnienia->Pacjenci, obj.dmPacjenci()->Pacjenci());
    // The stay object hands its doctor over (none without a stay for a user outside the
    // doctors' group).
    zwolnienia->Lekarz = -1;
    obj.DaneIzbyDoModulow();
    EXPECT_GE(zwolnienia->Lekarz, 0);
    w.actLogoutExecute();
    EXPECT_FALSE(w.dmZwolnienia());
}

// "&Farmakoterapia" docks the drugs given to the patient of the open stay over its finance object.
TEST_F(prgOddzialTest, FarmakoterapiaDocksTheDrugsOfTheOpenStay) {
    TprgOddzial& w = Zalogowany(user);
    w.WyborOddzialu(kWewnetrzny, QStringLiteral("Wewnętrzny"));
    w.MainForm()->ActionList()->UpdateFormState(true, true);
    EXPECT_FALSE(w.actFarmakoterapia->isEnabled()) << "no stay yet";
    w.OtworzPobyt(kPacjent, kPobyt, 0);
    w.MainForm()->ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(w.actFarmakoterapia->isEnabled());
    w.actFarmakoterapia->Execute();
    ASSERT_TRUE(w.FFarmakoterapiaOddzialu);
    const int strona = w.GetFormPage(w.FFarmakoterapiaOddzialu);
    EXPECT_GE(strona, 0) << "docked";
    EXPECT_EQ(w.PageDockSite()->currentIndex(), strona);
    EXPECT_EQ(w.FFarmakoterapiaOddzialu->objFinanse(), w.objSzpitala()->objFinanse());
    EXPECT_EQ(w.FFarmakoterapiaOddzialu->ObjFarmakoterapii()
                  .FieldByName(QStringLiteral("PobytFarmakoterapii"))
                  ->AsInteger(),
              kPobyt);
    EXPECT_EQ(w.FFarmakoterapiaOddzialu->Magazyn(), kWewnetrzny) << "the ward's stock";
    w.actLogoutExecute();
    EXPECT_FALSE(w.FFarmakoterapiaOddzialu) << "it goes before the stay object";
}

// What a new user meets first: the main window with its docked forms at 1366×768 shows no
// caption with a raw accelerator marker, no button cut below its text, no column title cut.
TEST_F(prgOddzialTest, TheMainWindowAndItsDockedFormsShowWholeCaptions) {
    TprgOddzial& w = Zalogowany(user, true);
    w.WyborOddzialu(kWewnetrzny, QStringLiteral("Wewnętrzny"));
    w.OtworzPobyt(kPacjent, kPobyt, 0);
    w.MainForm()->ActionList()->UpdateFormState(true, true);
    w.actRiririvozedu->Execute();
    w.actZlLekarskie->Execute();
    QTabWidget& strony = *w.PageDockSite();
    ASSERT_GE(strony.count(), 5);
    EXPECT_TRUE(KvnShownTexts::RawMnemonics(w).isEmpty())
        << KvnShownTexts::RawMnemonics(w).join(u'\n').toStdString();
    for (int i = 0; i < strony.count(); ++i) {
        SCOPED_TRACE(strony.tabText(i).toStdString());
        strony.setCurrentIndex(i);
        QCoreApplication::processEvents();
        EXPECT_TRUE(KvnShownTexts::NarrowButtons(w).isEmpty())
            << KvnShownTexts::NarrowButtons(w).join(u'\n').toStdString();
        EXPECT_TRUE(KvnShownTexts::NarrowColumns(w).isEmpty())
            << KvnShownTexts::NarrowColumns(w).join(u'\n').toStdString();
    }
    EXPECT_LE(w.width(), 1366);
}
