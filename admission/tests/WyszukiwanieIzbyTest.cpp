#include "admission/sPobytyWrotnii.h"
#include "admission/sZleceniaIzby.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "orders/data/dZlecenia.h"
#include "platform/core/KvnDateTime.h"
#include "platform/os/KvnClock.h"
#include "registers/records/dmPobyty.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnDate.h"

#include <QSignalBlocker>
#include <gtest/gtest.h>

// The look-ups of the admission room: its stays by mode and the orders the offices sent to it.

namespace {

constexpr int kIzba = 881;
constexpr int kPacjent = 882;

class WyszukiwanieIzbyTest : public SysdbaSessionTest {
protected:
    WyszukiwanieIzbyTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        database->Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, 'Izba', 'I')"),
                       {kIzba});
        database->Exec(
            QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (:k, 'Łukasik', 'Jan')"),
            {kPacjent});
    }

    void TearDown() override {
        ReleaseForm(pobyty);
        ReleaseForm(zlecenia);
        SysdbaSessionTest::TearDown();
    }

    int Pobyt(const char* rodzaj, const QDateTime& zgloszenie) {
        const int klucz = ++m_klucze;
        Db().Exec(
            QStringLiteral(
                "INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, ZGL_DATA, ZGL_ROK, ZGL_ZAKLAD) VALUES "
                "(:k, :p, :r, :d, :y, :z)"),
            {klucz, kPacjent, QString::fromLatin1(rodzaj), zgloszenie, zgloszenie.date().year(), kIzba});
        return klucz;
    }

    void Zlecenie(int pobyt, const char* typ, const char* stan, const QDateTime& naKiedy) {
        Db().Exec(QStringLiteral(
                      "INSERT INTO Zlecenia (KLUCZ, PACJENT, POBYT, TYP, PODTYP, STAN, WYK_ZAKLAD, NA_KIEDY) "
                      "VALUES (:k, :p, :b, :t, 0, :s, :z, :n)"),
                  {++m_klucze, kPacjent, pobyt > 0 ? QVariant(pobyt) : QVariant(), QString::fromLatin1(typ),
                   QString::fromLatin1(stan), kIzba, naKiedy});
    }

    // The stays look-up opened in the mode, its list read as the window does when it shows.
    QList<int> Pobyty(int tryb) {
        OpenForm(pobyty, {.Args = {kIzba, tryb, tryb == 3 ? kPacjent : 0, QStringLiteral("Łukasik Jan")}});
        pobyty->OpenData(true);
        QList<int> klucze;
        KvnDataSet& wykaz = *pobyty->dmPobyty()->WykazPobytow();
        for (wykaz.First(); !wykaz.Eof(); wykaz.Next())
            klucze << Liczba(wykaz, "KLUCZ");
        std::sort(klucze.begin(), klucze.end());
        return klucze;
    }

    KvnInteractionScope interakcja;
    KvnClockScope zegar{QDateTime(QDate(2026, 3, 10), QTime(10, 0))};
    QPointer<TskPobytyWrotnii> pobyty;
    QPointer<TskZleceniaIzby> zlecenia;
    static inline int m_klucze = 40000;
};

TEST_F(WyszukiwanieIzbyTest, AnotherModeReadsTheStaysAnewAndTheSameModeRefreshesThem) {
    const QDateTime dzis(QDate(2026, 3, 10), QTime(8, 0));
    const int wIzbie = Pobyt("I", dzis);
    const int naOddziale = Pobyt("S", dzis);
    const int wczoraj = Pobyt("I", dzis.addDays(-1));
    EXPECT_EQ(Pobyty(0), (QList<int>{wIzbie, naOddziale}));
    EXPECT_EQ(pobyty->windowTitle(), QStringLiteral("Przyjęcia w izbie przyjęć"));
    EXPECT_EQ(Pobyty(1), (QList<int>{wIzbie})) << "mode 1 after mode 0 reads its own list";
    EXPECT_EQ(pobyty->windowTitle(), QStringLiteral("Pacjenci oczekujący na decyzję"));
    {
        // The day moves without the window hearing of it: a refresh keeps the list's own query.
        const QSignalBlocker cisza(pobyty->dData);
        pobyty->dData->setDate(dzis.date().addDays(-1));
    }
    const int nowy = Pobyt("I", dzis);
    EXPECT_EQ(Pobyty(1), (QList<int>{wIzbie, nowy})) << "the same mode only refreshes";
    EXPECT_EQ(Pobyty(3), (QList<int>{wIzbie, naOddziale, wczoraj, nowy})) << "the archive always reads anew";
    EXPECT_EQ(pobyty->windowTitle(), QStringLiteral("Pobyty archiwalne dla : Łukasik Jan"));
    EXPECT_TRUE(pobyty->dData->isHidden());
}

TEST_F(WyszukiwanieIzbyTest, AStayWaitingWithTwoOpenOrdersIsNotListed) {
    const QDateTime dzis(QDate(2026, 3, 10), QTime(9, 0));
    const int jedno = Pobyt("O", dzis);
    Zlecenie(jedno, "C", "D", dzis);
    Zlecenie(jedno, "C", "W", dzis);
    const int dwa = Pobyt("O", dzis);
    Zlecenie(dwa, "C", "D", dzis);
    Zlecenie(dwa, "C", "D", dzis);
    EXPECT_EQ(Pobyty(2), (QList<int>{jedno}));
}

TEST_F(WyszukiwanieIzbyTest, TomorrowsOfficeOrdersShowButCannotBeTaken) {
    // The look-up keeps the server's day, whatever the workstation's clock says.
    const QDate dzis = module->ServerTime().date();
    Zlecenie(0, "J", "D", QDateTime(dzis, QTime(11, 0)));
    Zlecenie(0, "J", "D", QDateTime(dzis.addDays(1), QTime(11, 0)));
    Zlecenie(0, "J", "D", QDateTime(dzis.addDays(1), QTime(12, 0)));
    const struct {
        const char* opis;
        QDate dzien;
        int wierszy;
        bool mozna;
    } przypadki[] = {{"today", dzis, 1, true}, {"tomorrow", dzis.addDays(1), 2, false}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        OpenForm(zlecenia, {.Args = {kIzba, int(KvnDays::FromDate(dzis))}});
        zlecenia->dNaKiedy->setDate(p.dzien);
        zlecenia->OpenData(false);
        zlecenia->KvnTestForm();
        zlecenia->ActionList()->UpdateFormState(true, true);
        EXPECT_EQ(zlecenia->dmZlecenia()->WykazZlecen()->RecordCount(), p.wierszy);
        EXPECT_EQ(zlecenia->actPobierz->isEnabled(), p.mozna);
    }
}

} // namespace
