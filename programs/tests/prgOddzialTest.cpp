#include "programs/prgOddzial.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "hospital/stay/oSzpitala.h"
#include "hospital/ward/fOddzial.h"
#include "orders/prescriptions/dRecepty.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "registers/dmPacjenci.h"
#include "registers/dmPobyty.h"
#include "registers/fPacjenci.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr int kWewnetrzny = 601;
constexpr int kNoworodki = 602;
constexpr int kPacjent = 611;
constexpr int kPobyt = 621;
constexpr int kWypisany = 622;

// The ward program over an embedded database with an internal and a newborn ward, a patient with
// a stay of two visits on the internal ward and one discharged stay; each test logs a user in.
class prgOddzialTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        database = std::make_unique<SessionDatabase>(Backend::Embedded);
        user = database->AddUser({QStringLiteral("ODDZIAL")});
        jednoOddzialowy = database->AddUser({QStringLiteral("ODDZIAL")});
        bezOddzialu = database->AddUser({QStringLiteral("ODDZIAL")});
        SessionDatabase& d = *database;
        d.Exec(QStringLiteral(
                   "INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, AKTYWNY, TYPODDZIALU) VALUES "
                   "(:k, 'Wewnętrzny', 'O', 'T', 'T', 'W')"),
               {kWewnetrzny});
        d.Exec(QStringLiteral(
                   "INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, AKTYWNY, TYPODDZIALU) VALUES "
                   "(:k, 'Noworodki', 'O', 'T', 'T', 'N')"),
               {kNoworodki});
        for (int z : {kWewnetrzny, kNoworodki})
            Prawo(user.key, z, "WIZYTY", "NEW");
        Prawo(jednoOddzialowy.key, kNoworodki, "WIZYTY", "EDIT");
        for (const TestUser& u : {user, jednoOddzialowy})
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

    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        program = std::make_unique<TKvnProgram>();
        module = std::make_unique<TdmDataBase>();
        TdmDataBase::SetGlobal(module.get());
        module->BindProgram(*program);
    }

    void TearDown() override {
        if (window && window->IsConnected()) {
            if (window->objSzpitala())
                window->objSzpitala()->AnulujRuchSzpitalny();
            window->actLogoutExecute();
        }
        window.reset();
        TdmDataBase::SetGlobal(nullptr);
        module.reset();
        program.reset();
    }

    TprgOddzial& Zalogowany(const TestUser& u) {
        const QString path = folder.filePath(QStringLiteral("system.ini"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QStringLiteral("[BAZA]\nSERVER NAME=%1\n[OSOBA]\nUSERNAME=%2\n")
                       .arg(database->Address(), u.name)
                       .toUtf8());
        file.close();
        window = std::make_unique<TprgOddzial>(QStringList{QStringLiteral("Roduroz"), path});
        window->Handlers().OnLoginDialog = [u](TKvnLoginData& data) {
            data.User = u.name;
            data.Password = u.password;
            return true;
        };
        window->actLoginExecute();
        EXPECT_TRUE(window->IsConnected());
        return *window;
    }

    static inline std::unique_ptr<SessionDatabase> database;
    static inline TestUser user;
    static inline TestUser jednoOddzialowy;
    static inline TestUser bezOddzialu;
    QTemporaryDir folder;
    KvnClockScope zegar{QDateTime(QDate(2026, 3, 20), QTime(12, 0))};
    KvnInteractionScope interakcja;
    std::unique_ptr<TKvnProgram> program;
    std::unique_ptr<TdmDataBase> module;
    std::unique_ptr<TprgOddzial> window;
};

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
