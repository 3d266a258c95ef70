#include "accounting/oFinanse.h"
#include "accounting/sWyborKonta.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnLocale.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "nfz/ewus/wGrupowyEWUS.h"
#include "platform/data/KvnDataSet.h"
#include "platform/firebird/FbSchemaApplier.h"
#include "programs/ProjectVersion.h"
#include "programs/pDoravizi.h"
#include "programs/prgOddzial.h"
#include "programs/prgRiririvozedu.h"
#include "programs/prgWrotnia.h"
#include "programs/tests/OknoProgramuTest.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/patients/fPacjenci.h"
#include "testsupport/Pesel.h"
#include "testsupport/ShownTexts.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/forms/KvnModal.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using MakeWindow = OknoProgramuTest<TkvnProg>::Utworz;

const struct {
    const char* nazwa;
    MakeWindow utworz;
} kProgramy[] = {
    {"Roduroz", [](const QStringList& a) { return std::make_unique<TprgOddzial>(a); }},
    {"Wrotnia", [](const QStringList& a) { return std::make_unique<TprgWrotnia>(a); }},
    {"Riririvozedu", [](const QStringList& a) { return std::make_unique<TprgRiririvozedu>(a); }},
    {"Doravizi", [](const QStringList& a) { return std::make_unique<TprgDoravizi>(a); }},
};

// Each program's main window over an embedded database made by the schema scripts, shown at
// 1366×768 and logged in on its first show by a user allowed into the four programs.
class OknaGlowneTest : public OknoProgramuTest<TkvnProg> {
protected:
    static void SetUpTestSuite() {
        database = std::make_unique<SessionDatabase>(Backend::Embedded);
        user = database->AddUser({QStringLiteral("ODDZIAL"), QStringLiteral("WROTNIA"),
                                  QStringLiteral("RIRIRIVOZEDU"), QStringLiteral("DORAVIZI")});
        database->Exec(
            QStringLiteral("INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, "
                           "WARTOSC) VALUES (:o, 'O', 'F', 'MEDYCYNA', 0, 'PACJENCI', 'EDIT')"),
            {user.key});
    }
    static void TearDownTestSuite() { database.reset(); }

    TkvnProg& Zalogowany(const Utworz& utworz) {
        return OknoProgramuTest::Zalogowany(*database, user, utworz, true);
    }

    static inline std::unique_ptr<SessionDatabase> database;
    static inline TestUser user;
    KvnInteractionScope interakcja;
};

// The version the programs are built for, worked out by the build, is that of the scripts they
// carry: a script added since, or one the build did not see, would make it another.
TEST(ProjectVersionTest, TheDatabaseVersionIsThatOfTheScriptsTheProgramsCarry) {
    const QStringList scripts =
        FbSchemaApplier::Scripts(FbSchemaApplier::SchemaFolder(QStringLiteral("main")));
    ASSERT_FALSE(scripts.isEmpty());
    EXPECT_EQ(ProjectDataBaseVersion(), FbSchemaApplier::SchemaVersion(scripts));
}

// "O programie" tells the version of the build and the version of the database logged into.
TEST_F(OknaGlowneTest, TheAboutBoxOfEachProgramTellsTheProgramAndDatabaseVersions) {
    ASSERT_EQ(ProjectVersion(), 17.3);
    // The database made from this build's scripts is at the version the programs are built for.
    ASSERT_GE(ProjectDataBaseVersion(), 9.5);
    const QString oczekiwane =
        QStringLiteral("Program : 17,30,   Baza : ") + KvnLocale::FixedText(ProjectDataBaseVersion(), 2);
    for (const auto& p : kProgramy) {
        SCOPED_TRACE(p.nazwa);
        TkvnProg& w = Zalogowany(p.utworz);
        EXPECT_EQ(program->ProgVersion, ProjectVersion());
        KvnModalScope modal;
        modal.Next([&oczekiwane](QWidget& okno) {
            QStringList teksty;
            for (const QLabel* l : okno.findChildren<QLabel*>())
                teksty << l->text();
            EXPECT_TRUE(teksty.contains(oczekiwane)) << teksty.join(u'|').toStdString();
            return true;
        });
        w.actAboutExecute();
        EXPECT_EQ(modal.Runs(), 1);
        w.actLogoutExecute();
        window.reset();
    }
}

// The main windows of the admission room, the nurse station and the ward pharmacy, with the
// patient window the admission room docks, show whole captions.
TEST_F(OknaGlowneTest, TheOtherProgramsShowWholeCaptions) {
    for (const auto& p : kProgramy) {
        if (QLatin1String(p.nazwa) == QLatin1String("Roduroz"))
            continue; // its docked forms need a ward and a stay: prgOddzialTest walks them
        SCOPED_TRACE(p.nazwa);
        TkvnProg& w = Zalogowany(p.utworz);
        if (auto* wrotnia = dynamic_cast<TprgWrotnia*>(&w)) {
            wrotnia->actPacjenciExecute();
            ASSERT_TRUE(wrotnia->frmPacjenci);
            wrotnia->frmPacjenci->resize(1366, 700);
            QCoreApplication::processEvents();
            EXPECT_TRUE(KvnShownTexts::RawMnemonics(*wrotnia->frmPacjenci).isEmpty())
                << KvnShownTexts::RawMnemonics(*wrotnia->frmPacjenci).join(u'\n').toStdString();
            EXPECT_TRUE(KvnShownTexts::NarrowButtons(*wrotnia->frmPacjenci).isEmpty())
                << KvnShownTexts::NarrowButtons(*wrotnia->frmPacjenci).join(u'\n').toStdString();
        }
        EXPECT_TRUE(KvnShownTexts::RawMnemonics(w).isEmpty())
            << KvnShownTexts::RawMnemonics(w).join(u'\n').toStdString();
        EXPECT_TRUE(KvnShownTexts::NarrowButtons(w).isEmpty())
            << KvnShownTexts::NarrowButtons(w).join(u'\n').toStdString();
        EXPECT_TRUE(KvnShownTexts::NarrowColumns(w).isEmpty())
            << KvnShownTexts::NarrowColumns(w).join(u'\n').toStdString();
        w.actLogoutExecute();
        window.reset();
    }
}

// The three hospital programs open the batch e-WUŚ window modally with the user's login; the
// password goes along in memory and shows in none of the window's texts.
TEST_F(OknaGlowneTest, TheHospitalProgramsOpenTheBatchEwusWindowWithTheUsersLogin) {
    for (const auto& p : kProgramy) {
        if (QLatin1String(p.nazwa) == QLatin1String("Doravizi"))
            continue;
        SCOPED_TRACE(p.nazwa);
        TkvnProg& w = Zalogowany(p.utworz);
        program->eWUS_usr = QStringLiteral("jkowalski");
        program->eWUS_psw = QStringLiteral("Sekret-e-WUS-1");
        auto* akcja = w.findChild<TKvnAction*>(QStringLiteral("actGrupowyEWUS"));
        ASSERT_TRUE(akcja);
        EXPECT_TRUE(akcja->isVisible());
        KvnModalScope modal;
        QPointer<QWidget> otwarte;
        modal.Next([&otwarte](QWidget& okno) {
            auto* ewus = qobject_cast<TwrkGrupowyEWUS*>(&okno);
            EXPECT_TRUE(ewus);
            if (!ewus)
                return false;
            otwarte = ewus;
            EXPECT_EQ(ewus->windowTitle(), u"Grupowa obsługa systemu e-WUŚ");
            EXPECT_EQ(ewus->ArgsAsString(0), u"jkowalski");
            EXPECT_TRUE(ewus->ParamObject());
            QStringList teksty{ewus->windowTitle()};
            for (const QLabel* l : ewus->findChildren<QLabel*>())
                teksty << l->text();
            for (const QLineEdit* e : ewus->findChildren<QLineEdit*>())
                teksty << e->text();
            for (const QPlainTextEdit* e : ewus->findChildren<QPlainTextEdit*>())
                teksty << e->toPlainText();
            for (const QAbstractButton* b : ewus->findChildren<QAbstractButton*>())
                teksty << b->text();
            EXPECT_FALSE(teksty.join(u'|').contains(QStringLiteral("Sekret-e-WUS-1")));
            ewus->actKoniec->Execute();
            ewus->close();
            return true;
        });
        akcja->OnExecute(akcja);
        EXPECT_EQ(modal.Runs(), 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(otwarte) << "released after closing";
        w.actLogoutExecute();
        window.reset();
    }
}

// "Nowa firma / osoba" on a patient account opens the patient window in each hospital program;
// the patient saved there becomes the account's object.
TEST_F(OknaGlowneTest, TheHospitalProgramsMakeAPatientAccountsNewPatientInThePatientWindow) {
    constexpr int rok = 2031;
    const char* skladnik =
        "INSERT INTO SkladnikiKont (KLUCZ, ROK, TYP, RODZAJ, NADRZEDNY, DOTYCZY, NAZWA, SYMBOL, "
        "BILANS) VALUES (:k, :rok, :t, :r, :n, 0, :nazwa, :s, :b)";
    database->Exec(skladnik, {99001, rok, "P", "S", 0, QStringLiteral("Plan"), "", ""});
    database->Exec(skladnik,
                   {99002, rok, "K", "S", 99001, QStringLiteral("Rozrachunki z pacjentami"), "205", "A"});
    database->Exec(skladnik, {99003, rok, "K", "C", 99002, QStringLiteral("Pacjent"), "", ""});
    int seria = 0;
    for (const auto& p : kProgramy) {
        if (QLatin1String(p.nazwa) == QLatin1String("Doravizi"))
            continue; // its own person window: prgDoraviziTest
        SCOPED_TRACE(p.nazwa);
        TkvnProg& w = Zalogowany(p.utworz);
        const QString nazwisko = QStringLiteral("Kontowy") + QString::fromLatin1(p.nazwa);
        TobjFinanse finanse(nullptr, nullptr);
        TRoczneDaneFinansowe& dane = finanse.DaneRoczne(0, rok);
        KvnModalScope modal;
        QString tytul;
        modal.Next([&](QWidget& okno) {
            auto& f = dynamic_cast<TskWyborKonta&>(okno);
            for (const char* tekst : {"2", "205"}) {
                f.PoleKonta->setText(QString::fromLatin1(tekst));
                emit f.PoleKonta->textEdited(f.PoleKonta->text());
            }
            EXPECT_EQ(f.TypObiektu(), QStringLiteral("C"));
            EXPECT_TRUE(f.actNowyObiekt->isEnabled());
            f.actNowyObiekt->trigger();
            f.actPobierz->trigger();
            return f.ModalResult() == mrOK;
        });
        modal.Next([&](QWidget& okno) {
            auto* pacjent = dynamic_cast<TfrmPacjenci*>(&okno);
            EXPECT_TRUE(pacjent);
            if (!pacjent)
                return false;
            tytul = pacjent->windowTitle();
            KvnDataSet& nowy = *pacjent->dmPacjenci()->Pacjenci();
            nowy.FieldByName(QStringLiteral("NAZWISKO")).SetAsString(nazwisko);
            nowy.FieldByName(QStringLiteral("IMIE")).SetAsString(QStringLiteral("Adam"));
            nowy.FieldByName(QStringLiteral("PLEC")).SetAsString(QStringLiteral("M"));
            nowy.FieldByName(QStringLiteral("PESEL"))
                .SetAsString(KvnTestPesel::Pesel(QDate(1975, 3, 4), ++seria * 2 + 1));
            pacjent->actZapisz->Execute();
            return true;
        });
        EXPECT_TRUE(finanse.WyborKonta(dane, {QString(), false}));
        EXPECT_TRUE(modal.AllUsed());
        EXPECT_EQ(tytul, u"Pacjent");
        const int zapisany =
            database->Select(QStringLiteral("SELECT KLUCZ FROM Pacjenci WHERE NAZWISKO = :n"), {nazwisko})
                .toInt();
        EXPECT_GT(zapisany, 0);
        EXPECT_EQ(dane.DotyczyObiektu, zapisany);
        EXPECT_EQ(dane.TypObiektu, u"C");
        w.actLogoutExecute();
        window.reset();
    }
}

// A modal run may end with the window still open (its close refused, an opening that failed
// half way). The window must still go with the call: left open, its later close wrote the
// emptied variable through a reference to the call's finished frame.
TEST_F(OknaGlowneTest, TheBatchEwusWindowGoesWithTheCallEvenWhenLeftOpen) {
    TkvnProg& w = Zalogowany(kProgramy[0].utworz);
    auto* akcja = w.findChild<TKvnAction*>(QStringLiteral("actGrupowyEWUS"));
    ASSERT_TRUE(akcja);
    KvnModalScope modal;
    QPointer<TwrkGrupowyEWUS> otwarte;
    modal.Next([&otwarte](QWidget& okno) {
        otwarte = qobject_cast<TwrkGrupowyEWUS*>(&okno);
        return true;
    });
    akcja->OnExecute(akcja);
    EXPECT_EQ(modal.Runs(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(otwarte) << "the window outlived the call that opened it";
    if (otwarte)
        otwarte->close();
    w.actLogoutExecute();
    window.reset();
}

} // namespace
