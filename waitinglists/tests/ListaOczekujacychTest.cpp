#include "waitinglists/gPrzyczynaSkreslenia.h"
#include "waitinglists/gPrzyczynaZmianyTerminu.h"
#include "waitinglists/lOczekujacySzpital.h"

#include "admission/tests/ObiektIzby.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "hospital/stay/oSzpitala.h"
#include "orders/data/dZlecenia.h"
#include "platform/os/KvnClock.h"
#include "registers/patients/sPacjenci.h"
#include "testsupport/StepError.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnDate.h"
#include "ui/forms/KvnModal.h"
#include "ui/forms/tmpKvnSeekForm.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QToolButton>
#include <gtest/gtest.h>

// The admission room's hospital list over stored waiting entries: the date change closes an entry
// as moved and inserts its copy, the removal stores its NFZ reason, the category flips.

namespace {

constexpr int kIzba = 9501;
constexpr int kOddzial = 9502;
constexpr int kLekarz = 9503;
constexpr int kProcedura = 9504;

const QDateTime kTeraz(QDate(2026, 3, 5), QTime(11, 30));

class ListaOczekujacychTest : public SysdbaSessionTest {
protected:
    ListaOczekujacychTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        SessionDatabase& d = *database;
        d.Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, AKTYWNY) "
                              "VALUES (:k, 'Izba', 'I', 'T', 'T')"),
               {kIzba});
        d.Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, AKTYWNY) "
                              "VALUES (:k, 'Chirurgia', 'O', 'T', 'T')"),
               {kOddzial});
        d.Exec(QStringLiteral(
                   "INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, GRUPA) VALUES (:k, 'Nowak', 'Anna', 'L')"),
               {kLekarz});
        d.Exec(QStringLiteral("INSERT INTO Procedury (KLUCZ, NAZWA) VALUES (:k, 'Cholecystektomia')"),
               {kProcedura});
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        program->UserKey = kLekarz;
        Db().Exec(QStringLiteral("DELETE FROM Zlecenia"));
        obj = ObiektIzby(*module, kIzba, kLekarz);
    }

    void TearDown() override {
        delete lista.data();
        obj.reset();
        SysdbaSessionTest::TearDown();
    }

    // A stored entry of the room's list, reported to the central service and numbered.
    int Wpis(const QDate& naKiedy, const QString& przypadek = QStringLiteral("1")) {
        const int pacjent = ++m_klucze;
        Db().Exec(QStringLiteral(
                      "INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (:k, 'Łukasik', 'Jan', "
                      "'80010112345')"),
                  {pacjent});
        const int klucz = ++m_klucze;
        Db().Exec(
            QStringLiteral(
                "INSERT INTO Zlecenia (KLUCZ, PACJENT, TYP, PODTYP, STAN, RODZAJ, ZLC_ZAKLAD, WYK_ZAKLAD, "
                "NA_KIEDY, DATA, W_KOLEJCE, PRZYPADEK, NR_KOLEJKI, CHOROBA, W_AP_KOLCE, DATA_AP_KOLCE, "
                "ID_KOLCE, "
                "UTWORZYL, UTWORZONO) VALUES (:k, :p, 'C', 0, 'D', 'J', :z, :i, :n, :d, 'K', :pr, 17, "
                "'K80.1', "
                "'D', :da, 'ID-1', 99, :u)"),
            {klucz, pacjent, kOddzial, kIzba, QDateTime(naKiedy, QTime(0, 0)),
             QDateTime(QDate(2026, 2, 1), QTime(9, 0)), przypadek, QDateTime(QDate(2026, 2, 1), QTime(9, 5)),
             QDateTime(QDate(2026, 2, 1), QTime(9, 0))});
        return klucz;
    }

    TlstOczekujacySzpital& Lista() {
        delete lista.data();
        OpenForm(lista, {.Args = {QChar(u'S'), kIzba, QStringLiteral("Izba")}, .ParamObject = obj.get()});
        lista->OpenData(false);
        return *lista;
    }

    QVariant Kolumna(int klucz, const char* kolumna) {
        return Db().Select(
            QStringLiteral("SELECT %1 FROM Zlecenia WHERE KLUCZ = :k").arg(QLatin1String(kolumna)), {klucz});
    }

    static QString Blad(const std::function<void()>& krok) { return StepError(krok); }

    KvnInteractionScope interakcja;
    KvnClockScope zegar{kTeraz};
    std::unique_ptr<TobjSzpitala> obj;
    QPointer<TlstOczekujacySzpital> lista;
    static inline int m_klucze = 95000;
};

TEST_F(ListaOczekujacychTest, ADateChangeClosesTheEntryAndItsCopyIsDueForTheCentralService) {
    const int stary = Wpis(QDate(2026, 3, 10));
    TlstOczekujacySzpital& l = Lista();
    ASSERT_TRUE(l.GetFormState(QStringLiteral("SADANE")));
    EXPECT_TRUE(l.GetFormState(QStringLiteral("DOREALIZACJI")));
    // The orders module warns before a reported entry is changed.
    interakcja.Script().AnswerNext(true);
    l.ZmianaTerminu(QDate(2026, 3, 20), QStringLiteral("5"), QString());
    EXPECT_EQ(Kolumna(stary, "STAN").toString(), u"T");
    EXPECT_EQ(Kolumna(stary, "PRZYCZYNA_REZYGNACJI").toString().trimmed(), u"5");
    EXPECT_EQ(Kolumna(stary, "PRZYCZ_ZT").toString(), QStringLiteral("Przeniesione w izbie przyjęć"));
    EXPECT_EQ(Kolumna(stary, "ZMIANA_TERMINU_KOD").toString().trimmed(), u"5");
    EXPECT_EQ(Kolumna(stary, "WYK_OSOBA").toInt(), kLekarz);
    EXPECT_EQ(Kolumna(stary, "WYK_DATA").toDateTime(), kTeraz);
    const int nowy =
        Db().Select(QStringLiteral("SELECT KLUCZ FROM Zlecenia WHERE PRZENIESIENIE = :k"), {stary}).toInt();
    ASSERT_GT(nowy, 0);
    EXPECT_EQ(Kolumna(nowy, "STAN").toString(), u"D");
    EXPECT_EQ(Kolumna(nowy, "NA_KIEDY").toDateTime(), QDateTime(QDate(2026, 3, 20), QTime(0, 0)));
    EXPECT_EQ(Kolumna(nowy, "NR_KOLEJKI").toInt(), 17) << "the list number stays";
    EXPECT_EQ(Kolumna(nowy, "PRZYPADEK").toString(), u"1");
    EXPECT_EQ(Kolumna(nowy, "DATA").toDateTime(), QDateTime(QDate(2026, 2, 1), QTime(9, 0)));
    EXPECT_EQ(Kolumna(nowy, "CHOROBA").toString().trimmed(), u"K80.1");
    for (const char* c : {"W_AP_KOLCE", "DATA_AP_KOLCE", "ID_KOLCE", "W_AP_DILO", "DATA_AP_DILO", "ID_DILO"})
        EXPECT_TRUE(Kolumna(nowy, c).isNull()) << c << " stays empty: the copy is sent as a date change";
    EXPECT_NE(Kolumna(nowy, "UTWORZYL").toInt(), 99) << "fresh audit columns";
    EXPECT_FALSE(l.dmZlecenia()->BlokadaTestuKolejki) << "the queue checks are on again";

    // A procedure change keeps the date, with its own reason.
    ASSERT_TRUE(l.dmZlecenia()->Zlecenia()->Locate(QStringLiteral("KLUCZ"), nowy, {}));
    l.ZmianaTerminu(QDate(2026, 3, 20), QStringLiteral("10"), QStringLiteral("Uzupełnienie/zmiana procedury"),
                    kProcedura);
    const int trzeci =
        Db().Select(QStringLiteral("SELECT KLUCZ FROM Zlecenia WHERE PRZENIESIENIE = :k"), {nowy}).toInt();
    ASSERT_GT(trzeci, 0);
    EXPECT_EQ(Kolumna(nowy, "ZMIANA_TERMINU_KOD").toString().trimmed(), u"10");
    EXPECT_EQ(Kolumna(trzeci, "NA_KIEDY").toDateTime(), QDateTime(QDate(2026, 3, 20), QTime(0, 0)));
    EXPECT_EQ(Kolumna(trzeci, "PROCEDURA").toInt(), kProcedura);
}

TEST_F(ListaOczekujacychTest, AFailedDateChangeLeavesTheEntryAsItWas) {
    const int stary = Wpis(QDate(2026, 3, 10));
    TlstOczekujacySzpital& l = Lista();
    // Someone else closed it meanwhile.
    Db().Exec(QStringLiteral("UPDATE Zlecenia SET STAN = 'R' WHERE KLUCZ = :k"), {stary});
    EXPECT_EQ(Blad([&] { l.ZmianaTerminu(QDate(2026, 3, 20), QStringLiteral("1"), QString()); }),
              QStringLiteral("Pozycja kolejki nie oczekuje już na realizację"));
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Zlecenia"), {}), 1);
    EXPECT_FALSE(l.dmZlecenia()->BlokadaTestuKolejki);
}

TEST_F(ListaOczekujacychTest, ARemovalStoresItsReasonAndTheDayItCountsFrom) {
    struct Przypadek {
        QDate naKiedy;
        QDateTime wykonano;
    };
    const Przypadek przypadki[] = {
        {QDate(2026, 3, 5), QDateTime(QDate(2026, 3, 5), QTime(0, 0))}, // on the day: the planned date
        {QDate(2026, 3, 1), QDateTime(QDate(2026, 3, 1), QTime(0, 0))}, // after it
        {QDate(2026, 3, 9), kTeraz},                                    // before it: now
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.naKiedy.toString(Qt::ISODate).toStdString());
        Db().Exec(QStringLiteral("DELETE FROM Zlecenia"));
        const int k = Wpis(p.naKiedy);
        TlstOczekujacySzpital& l = Lista();
        l.StanZlecenia->SetValue(QString());
        l.OdDnia->setDate(QDate(2026, 2, 1));
        l.OpenData(true);
        ASSERT_TRUE(l.GetFormState(QStringLiteral("SADANE")));
        interakcja.Script().AnswerNext(true);
        l.Rezygnacja(QStringLiteral("6"), QStringLiteral("3"), QString());
        EXPECT_EQ(Kolumna(k, "STAN").toString(), u"R");
        EXPECT_EQ(Kolumna(k, "PRZYCZ_ZT").toString(), QStringLiteral("Rezygnacja"));
        EXPECT_EQ(Kolumna(k, "PRZYCZYNA_REZYGNACJI").toString().trimmed(), u"6");
        EXPECT_EQ(Kolumna(k, "PRZYCZYNA_REZYGNACJI_INNA").toString().trimmed(), u"3");
        EXPECT_EQ(Kolumna(k, "WYK_DATA").toDateTime(), p.wykonano);
        EXPECT_EQ(Kolumna(k, "NR_KOLEJKI").toInt(), 17);
    }
}

TEST_F(ListaOczekujacychTest, TheCategoryFlipsOnlyForAStableOrUrgentEntry) {
    const int k = Wpis(QDate(2026, 3, 10), QStringLiteral("1"));
    TlstOczekujacySzpital& l = Lista();
    EXPECT_TRUE(l.GetFormState(QStringLiteral("JESTKATEGORIA")));
    interakcja.Script().AnswerNext(true);
    interakcja.Script().AnswerNext(true);
    l.actZmianaKategorii->Execute();
    EXPECT_EQ(Kolumna(k, "PRZYPADEK").toString(), u"2");
    interakcja.Script().AnswerNext(true);
    l.ZmianaKategorii();
    EXPECT_EQ(Kolumna(k, "PRZYPADEK").toString(), u"1");
    EXPECT_EQ(Kolumna(k, "NA_KIEDY").toDateTime(), QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
    // Without a category the action is not offered.
    Db().Exec(QStringLiteral("UPDATE Zlecenia SET PRZYPADEK = NULL WHERE KLUCZ = :k"), {k});
    l.OpenData(true);
    EXPECT_FALSE(l.GetFormState(QStringLiteral("JESTKATEGORIA")));
}

TEST_F(ListaOczekujacychTest, ReasonDialogsReturnTheirCodesWithoutLeadingZeros) {
    {
        QPointer<TdlgPrzyczynaSkreslenia> d = new TdlgPrzyczynaSkreslenia();
        d->Install();
        EXPECT_FALSE(d->gbInna->isVisibleTo(d));
        d->UstawPrzyczyne(3); // "Zgon pacjenta"
        d->acnOK()->Execute();
        EXPECT_EQ(TdlgPrzyczynaSkreslenia::Kod, u"6");
        EXPECT_EQ(TdlgPrzyczynaSkreslenia::KodInny, u"3") << "the first detailed code, whatever the reason";
        delete d.data();
    }
    {
        QPointer<TdlgPrzyczynaSkreslenia> d = new TdlgPrzyczynaSkreslenia();
        d->Install();
        d->UstawPrzyczyne(7); // "Inna przyczyna"
        d->UstawSzczegoly(8); // "Inna przyczyna" again: a description is needed
        d->TestFormy();
        EXPECT_TRUE(d->OpisInnej->isVisibleTo(d));
        d->UstawOpis(QStringLiteral("   "));
        EXPECT_EQ(Blad([&] { d->acnOK()->Execute(); }), QStringLiteral("Brak opisu innej przyczyny"));
        d->UstawOpis(QStringLiteral("przeprowadzka"));
        d->acnOK()->Execute();
        EXPECT_EQ(TdlgPrzyczynaSkreslenia::Kod, u"9");
        EXPECT_EQ(TdlgPrzyczynaSkreslenia::KodInny, u"13");
        EXPECT_EQ(TdlgPrzyczynaSkreslenia::Opis, QStringLiteral("przeprowadzka"));
        delete d.data();
    }
    {
        QPointer<TdlgPrzyczynaZmianyTerminu> d = new TdlgPrzyczynaZmianyTerminu();
        d->Install();
        d->UstawDate(QDate(2026, 3, 1)); // before today: refused
        EXPECT_EQ(d->NowaDataPrzyjecia->date(), kTeraz.date());
        d->UstawPrzyczyne(9); // "Inny" needs a description
        EXPECT_FALSE(d->GetFormState(QStringLiteral("SADANE")));
        d->UstawOpis(QStringLiteral("\n  \n"));
        EXPECT_FALSE(d->GetFormState(QStringLiteral("SADANE")));
        d->UstawOpis(QStringLiteral("na prośbę\nrodziny"));
        EXPECT_TRUE(d->GetFormState(QStringLiteral("SADANE")));
        d->UstawDate(QDate(2026, 3, 20));
        d->acnOK()->Execute();
        EXPECT_EQ(TdlgPrzyczynaZmianyTerminu::KodZmiany, u"10");
        EXPECT_EQ(TdlgPrzyczynaZmianyTerminu::NowaData, QDate(2026, 3, 20));
        d->UstawPrzyczyne(0);
        EXPECT_TRUE(d->GetFormState(QStringLiteral("SADANE")));
        EXPECT_FALSE(d->Opis->isVisibleTo(d));
        delete d.data();
    }
}

TEST_F(ListaOczekujacychTest, AChosenPatientListsAllHisEntriesWhateverTheOtherConditions) {
    const int marcowy = Wpis(QDate(2026, 3, 10));
    Db().Exec(QStringLiteral("UPDATE Zlecenia SET NR_KOLEJKI = 16 WHERE KLUCZ = :k"), {marcowy});
    const int kwietniowy = Wpis(QDate(2026, 4, 20)); // outside the month shown by default
    const int pacjent = Kolumna(kwietniowy, "PACJENT").toInt();
    TlstOczekujacySzpital& l = Lista();
    EXPECT_EQ(l.dmZlecenia()->Zlecenia()->RecordCount(), 1);
    KvnModalScope modal;
    modal.Next([pacjent](QWidget& okno) {
        EXPECT_NE(dynamic_cast<TskPacjenci*>(&okno), nullptr) << "the patient look-up";
        SeekResultKey = pacjent;
        return true;
    });
    auto* wybierz = l.findChild<QToolButton*>(QStringLiteral("btnWybierzPacjent"));
    auto* wyczysc = l.findChild<QToolButton*>(QStringLiteral("btnWyczyscPacjent"));
    ASSERT_NE(wybierz, nullptr);
    ASSERT_NE(wyczysc, nullptr);
    EXPECT_FALSE(wyczysc->isVisibleTo(&l));
    wybierz->click();
    EXPECT_EQ(l.KluczPacjenta, pacjent);
    EXPECT_EQ(l.Pacjent->text(), QStringLiteral("Łukasik Jan"));
    EXPECT_TRUE(wyczysc->isVisibleTo(&l));
    l.OpenData(true);
    ASSERT_EQ(l.dmZlecenia()->Zlecenia()->RecordCount(), 1);
    EXPECT_EQ(Liczba(*l.dmZlecenia()->Zlecenia(), "KLUCZ"), kwietniowy);
    // Cleared, the month's list is back.
    wyczysc->click();
    EXPECT_EQ(l.KluczPacjenta, 0);
    EXPECT_TRUE(l.Pacjent->text().isEmpty());
    l.OpenData(true);
    ASSERT_EQ(l.dmZlecenia()->Zlecenia()->RecordCount(), 1);
    EXPECT_EQ(Liczba(*l.dmZlecenia()->Zlecenia(), "KLUCZ"), marcowy);
}

} // namespace
