#include "waitinglists/gDoOczekujacych.h"

#include "admission/tests/ObiektIzby.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "hospital/stay/oSzpitala.h"
#include "orders/data/dZlecenia.h"
#include "platform/os/KvnClock.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/records/dmPobyty.h"
#include "testsupport/StepError.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBDateTimePicker.h"
#include "waitinglists/KvnCalendar.h"

#include <QGroupBox>
#include <QPointer>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QToolButton>
#include <gtest/gtest.h>

// The waiting-list entry dialog over an admission room, one ward with beds whose stays last 31
// days unless their type says otherwise, and an operating block with two rooms.

namespace {

constexpr int kIzba = 9401;
constexpr int kOddzial = 9402;
constexpr int kBlok = 9403;
constexpr int kLekarz = 9404;
constexpr int kChirurg = 9405;

// A Sunday; the month starts on Sunday 1 March 2026.
const QDateTime kTeraz(QDate(2026, 3, 1), QTime(10, 0));

class DoOczekujacychTest : public SysdbaSessionTest {
protected:
    DoOczekujacychTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        SessionDatabase& d = *database;
        d.Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, AKTYWNY) "
                              "VALUES (:k, 'Izba', 'I', 'T', 'T')"),
               {kIzba});
        d.Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, AKTYWNY, LOZKA, DANE) "
                              "VALUES (:k, 'Chirurgia', 'O', 'T', 'T', 'T', :d)"),
               {kOddzial, QStringLiteral("[Domyslne]\r\nDlugoscPobytu=10\r\n")});
        d.Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, AKTYWNY, DANE) "
                              "VALUES (:k, 'Blok', 'B', 'T', 'T', :d)"),
               {kBlok, QStringLiteral("[SaleBlokuOperacyjnego]\r\nS1\tSala 1\t4\r\n\r\nS2\tSala 2\t2\r\n")});
        for (int o : {kLekarz, kChirurg})
            d.Exec(QStringLiteral(
                       "INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, GRUPA) VALUES (:k, 'Nowak', 'Anna', 'L')"),
                   {o});
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        program->UserKey = kLekarz;
        program->Params.SetParamText(
            QStringLiteral("[TypyPobytowSzpitalnych]\r\n1;Planowy;5\r\n2;Nagły\r\n"));
        for (const char* t : {"Zlecenia", "RuchOddzialowy", "Lozka"})
            Db().Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        obj = ObiektIzby(*module, kIzba, kLekarz);
    }

    void TearDown() override {
        delete dialog.data();
        obj.reset();
        SysdbaSessionTest::TearDown();
    }

    int Pacjent() {
        const int klucz = ++m_klucze;
        Db().Exec(QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PLEC, PESEL) VALUES (:k, "
                                 "'Łukasik', 'Jan', 'M', :p)"),
                  {klucz, QStringLiteral("8001011%1").arg(klucz % 10000, 4, 10, QChar(u'0'))});
        return klucz;
    }

    int Pobyt(int pacjent, const QString& typ = QStringLiteral("1")) {
        const int klucz = ++m_klucze;
        Db().Exec(QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, ZGL_DATA, ZGL_ROK, ZGL_ZAKLAD, "
                                 "ZGL_OSOBA, TYPWIZYTY) VALUES (:k, :p, 'I', :d, 2026, :z, :o, :t)"),
                  {klucz, pacjent, kTeraz, kIzba, kLekarz, typ});
        return klucz;
    }

    TdlgDoOczekujacych& Dialog(int podtyp = 0, int wymagalnosc = 1) {
        const int pacjent = Pacjent();
        m_pobyt = Pobyt(pacjent);
        obj->ZamknijWszystko();
        obj->FDataPobytu = kTeraz;
        obj->OtwarciePobytuWrotnii(pacjent, m_pobyt);
        delete dialog.data();
        dialog = new TdlgDoOczekujacych();
        dialog->ParamObject = static_cast<QObject*>(obj.get());
        dialog->SetArgs({podtyp, wymagalnosc});
        dialog->Install();
        return *dialog;
    }

    KvnDataSet& Wpis() { return *obj->dmZlecenieBiezace()->Zlecenia(); }
    void Ustaw(const char* pole, const QVariant& v) {
        DoEdycji(Wpis());
        Wpis().FieldByName(QString::fromLatin1(pole)).SetAsVariant(v);
    }

    // An entry of another patient, stored.
    void Oczekujacy(const QDate& naKiedy, int podtyp = 0, const QString& sala = {},
                    const QString& typ = QStringLiteral("2")) {
        Db().Exec(QStringLiteral(
                      "INSERT INTO Zlecenia (KLUCZ, PACJENT, TYP, PODTYP, STAN, ZLC_ZAKLAD, NA_KIEDY, BLOK, "
                      "BLOK_NA_KIEDY, SALA, TYPWIZYTY) VALUES (:k, :p, 'C', :t, 'D', :z, :n, :b, :bn, "
                      ":s, :tw)"),
                  {++m_klucze, Pacjent(), podtyp, podtyp == 1 ? QVariant() : QVariant(kOddzial),
                   QDateTime(naKiedy, QTime(0, 0)), podtyp == 0 ? QVariant() : QVariant(kBlok),
                   podtyp == 0 ? QVariant() : QVariant(QDateTime(naKiedy, QTime(0, 0))),
                   sala.isEmpty() ? QVariant() : QVariant(sala), typ});
    }

    static QString Blad(const std::function<void()>& krok) { return StepError(krok); }
    QString Tekst(const QString& sql, const QVariantList& params) {
        return Db().Select(sql, params).toString().trimmed();
    }

    KvnInteractionScope interakcja;
    KvnClockScope zegar{kTeraz};
    std::unique_ptr<TobjSzpitala> obj;
    QPointer<TdlgDoOczekujacych> dialog;
    int m_pobyt = 0;
    static inline int m_klucze = 94000;
};

TEST_F(DoOczekujacychTest, ANewWardEntryIsSavedWithItsListNumberAndTheStayGoesToTheList) {
    TdlgDoOczekujacych& d = Dialog();
    ASSERT_TRUE(d.NoweZlecenie());
    // The only ward of the menu is chosen by itself; the day after the report is proposed.
    EXPECT_EQ(Liczba(Wpis(), "ZLC_ZAKLAD"), kOddzial);
    EXPECT_EQ(Data(Wpis(), "NA_KIEDY").date(), QDate(2026, 3, 2));
    EXPECT_EQ(Liczba(Wpis(), "ZLC_OSOBA"), kLekarz);
    EXPECT_EQ(d.DlugoscPobytu(), 10);
    d.acnZapisz->Execute();
    EXPECT_EQ(d.result(), QDialog::Accepted) << interakcja.Script().Messages().join(u'|').toStdString();
    EXPECT_EQ(Tekst(QStringLiteral("SELECT STAN || W_KOLEJCE || PRZYPADEK || TYP || RODZAJ FROM Zlecenia "
                                   "WHERE POBYT = :p"),
                    {m_pobyt}),
              u"DT1CJ");
    EXPECT_GT(
        Db().Select(QStringLiteral("SELECT NR_KOLEJKI FROM Zlecenia WHERE POBYT = :p"), {m_pobyt}).toInt(),
        0);
    EXPECT_EQ(
        Db().Select(QStringLiteral("SELECT WYK_ZAKLAD FROM Zlecenia WHERE POBYT = :p"), {m_pobyt}).toInt(),
        kIzba);
    EXPECT_EQ(Tekst(QStringLiteral("SELECT RODZAJ FROM Pobyty WHERE KLUCZ = :p"), {m_pobyt}), u"O");

    // The stay's entry opens again for editing: subtype fixed, no duplicate question.
    delete dialog.data();
    dialog = new TdlgDoOczekujacych();
    dialog->ParamObject = static_cast<QObject*>(obj.get());
    dialog->SetArgs({0, 1});
    dialog->Install();
    EXPECT_FALSE(dialog->NoweZlecenie());
    EXPECT_FALSE(dialog->gbPodtyp->isEnabled());
}

TEST_F(DoOczekujacychTest, SaveChecksStopWithTheirMessages) {
    {
        TdlgDoOczekujacych& d = Dialog();
        Ustaw("ZLC_ZAKLAD", QVariant());
        EXPECT_EQ(Blad([&] { d.acnZapisz->Execute(); }), QStringLiteral("Nie podano oddziału"));
        Ustaw("ZLC_ZAKLAD", kOddzial);
        Ustaw("ZLC_OSOBA", QVariant());
        EXPECT_EQ(Blad([&] { d.acnZapisz->Execute(); }),
                  QStringLiteral("Brak danych o osobie zapisującej pacjenta"));
        EXPECT_NE(d.result(), QDialog::Accepted);
    }
    {
        TdlgDoOczekujacych& d = Dialog(1, 1);
        EXPECT_EQ(d.Podtyp(), 1);
        EXPECT_EQ(Blad([&] { d.acnZapisz->Execute(); }),
                  QStringLiteral("Brak danych o przyjęciu do szpitala"));
    }
    // Both lists: the operation date against the admission date.
    struct Przypadek {
        int dni;
        int pytania;
        bool zapisano;
        QString blad;
    };
    const Przypadek przypadki[] = {
        {-1, 0, false, QStringLiteral("Termin operacji przed przyjęciem do szpitala ?")},
        {6, 0, true, {}},
        {7, 1, false, QStringLiteral("(abort)")},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.dni);
        interakcja.Script().Clear();
        TdlgDoOczekujacych& d = Dialog(2, 1);
        Ustaw("PROCEDURA", QVariant());
        EXPECT_EQ(Liczba(Wpis(), "BLOK"), kBlok) << "the only block is chosen by itself";
        EXPECT_EQ(::Tekst(Wpis(), "SALA").trimmed(), u"S1");
        Ustaw("NA_KIEDY", QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
        Ustaw("BLOK_NA_KIEDY", QDateTime(QDate(2026, 3, 10).addDays(p.dni), QTime(0, 0)));
        // "Nie podano operacji …" answered Yes, a week after the admission No.
        interakcja.Script().AnswerNext(true);
        interakcja.Script().AnswerNext(false);
        EXPECT_EQ(Blad([&] { d.acnZapisz->Execute(); }), p.blad);
        EXPECT_EQ(d.result() == QDialog::Accepted, p.zapisano);
        EXPECT_EQ(interakcja.Script().Questions().size(), 1 + p.pytania);
    }
}

TEST_F(DoOczekujacychTest, TheDuplicateQuestionIsAskedOnlyForANewEntry) {
    TdlgDoOczekujacych& pierwszy = Dialog();
    pierwszy.acnZapisz->Execute();
    ASSERT_EQ(pierwszy.result(), QDialog::Accepted);
    // The same patient from another stay.
    const int pacjent = Liczba(*obj->dmPacjenci()->Pacjenci(), "KLUCZ");
    const int drugi = Pobyt(pacjent);
    obj->ZamknijWszystko();
    obj->FDataPobytu = kTeraz;
    obj->OtwarciePobytuWrotnii(pacjent, drugi);
    delete dialog.data();
    dialog = new TdlgDoOczekujacych();
    dialog->ParamObject = static_cast<QObject*>(obj.get());
    dialog->SetArgs({0, 1});
    dialog->Install();
    interakcja.Script().AnswerNext(false);
    EXPECT_EQ(Blad([&] { dialog->acnZapisz->Execute(); }), QStringLiteral("(abort)"));
    ASSERT_EQ(interakcja.Script().Questions().size(), 1);
    EXPECT_TRUE(interakcja.Script().Questions().first().startsWith(
        QStringLiteral("Pacjent już oczekuje na przyjęcie na podanym oddziale")));
    EXPECT_NE(dialog->result(), QDialog::Accepted);
}

TEST_F(DoOczekujacychTest, CalendarsCountFromTodayAndTheForecastFollowsTheStayType) {
    zegar.Clock().SetNow(QDateTime(QDate(2026, 3, 3), QTime(8, 0)));
    // A stay of a 5-day type admitted on the 3rd, not discharged.
    const int inny = Pacjent();
    const int pobyt = Pobyt(inny, QStringLiteral("1"));
    Db().Exec(
        QStringLiteral("INSERT INTO RuchOddzialowy (POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, POWROT, "
                       "PRZ_DATA, STAN) VALUES (:b, 1, :p, :z, 2026, 1, 0, :d, 'O')"),
        {pobyt, inny, kOddzial, QDateTime(QDate(2026, 3, 3), QTime(9, 0))});
    Oczekujacy(QDate(2026, 3, 2));  // before today: no count anywhere
    Oczekujacy(QDate(2026, 3, 20)); // a type without length: the ward's 10 days
    Oczekujacy(QDate(2026, 3, 20));
    TdlgDoOczekujacych& d = Dialog();
    EXPECT_EQ(d.AktualniePacjentow(), 1);
    EXPECT_EQ(d.Kalendarz->GetDayData(2), QString());
    EXPECT_EQ(d.Kalendarz->GetDayData(20), QStringLiteral("  2"));
    for (int dzien : {1, 2, 8, 19})
        EXPECT_EQ(d.LKalendarz->GetDayData(dzien), QString()) << dzien;
    for (int dzien : {3, 7})
        EXPECT_EQ(d.LKalendarz->GetDayData(dzien), QStringLiteral("  1")) << dzien;
    for (int dzien : {20, 29})
        EXPECT_EQ(d.LKalendarz->GetDayData(dzien), QStringLiteral("  2")) << dzien;
    EXPECT_EQ(d.LKalendarz->GetDayData(30), QString());
    // A day typed into "Na dzień" shows who waits for it.
    d.UstawNaKiedy(QDate(2026, 3, 20));
    EXPECT_EQ(d.dmZleceniaOddzialu()->WykazZlecen()->RecordCount(), 2) << "chosen";
    d.UstawNaKiedy(QDate(2026, 3, 19));
    Ustaw("NA_KIEDY", QDateTime(QDate(2026, 3, 20), QTime(0, 0)));
    EXPECT_EQ(d.dmZleceniaOddzialu()->WykazZlecen()->RecordCount(), 2) << "typed";
    Ustaw("NA_KIEDY", QDateTime(QDate(2026, 3, 21), QTime(0, 0)));
    EXPECT_EQ(d.dmZleceniaOddzialu()->WykazZlecen()->RecordCount(), 0);
    // Both calendars move together.
    d.Miesiac->setValue(4);
    EXPECT_EQ(d.LMiesiac->value(), 4);
    EXPECT_EQ(d.LKalendarz->KvCalendarDate(), QDate(2026, 4, 1));
    EXPECT_EQ(d.Kalendarz->GetDayData(20), QString());
    // A double-click on a day sets the ward's date.
    d.Kalendarz->show();
    d.Kalendarz->resize(7 * 40 + 6, 7 * 30 + 6);
    int r = 0, c = 0;
    d.Kalendarz->DayToCell(15, r, c);
    d.UstawNaKiedy(d.Kalendarz->CellDate(c, r));
    EXPECT_EQ(Data(Wpis(), "NA_KIEDY").date(), QDate(2026, 4, 15));
}

TEST_F(DoOczekujacychTest, TheWardsBedsAreItsOwnAndThoseOfItsRoomsLessOtherPatientsOrderedAdmissions) {
    Db().Exec(QStringLiteral("DELETE FROM Lokale"));
    Db().Exec(QStringLiteral("INSERT INTO Lokale (BUDYNEK, IDENT, ZAKLAD) VALUES ('A', '101', :z)"),
              {kOddzial});
    Db().Exec(QStringLiteral("INSERT INTO Lokale (BUDYNEK, IDENT, ZAKLAD) VALUES ('A', '102', :z)"), {kBlok});
    struct Lozko {
        QVariant zaklad;
        const char* lokal;
        const char* stan;
    };
    // Counted: the ward's free and taken beds, a free bed of its room with no unit of its own (null
    // or 0). Not counted: a withdrawn bed, a bed of another unit's room, a bed of another unit.
    const Lozko lozka[] = {{kOddzial, "900", "W"}, {kOddzial, "900", "Z"}, {QVariant(), "101", "W"},
                           {0, "101", "W"},        {kOddzial, "900", "R"}, {0, "102", "W"},
                           {kIzba, "101", "W"}};
    int klucz = 0;
    for (const Lozko& l : lozka)
        Db().Exec(
            QStringLiteral("INSERT INTO Lozka (KLUCZ, ZAKLAD, BUDYNEK, LOKAL, STAN) VALUES (:k, :z, 'A', "
                           ":l, :s)"),
            {++klucz, l.zaklad, QString::fromLatin1(l.lokal), QString::fromLatin1(l.stan)});
    // Another patient's admission ordered to the ward takes a free bed; a done one does not.
    for (const char* stan : {"D", "W"})
        Db().Exec(
            QStringLiteral("INSERT INTO Zlecenia (KLUCZ, PACJENT, TYP, STAN, WYK_ZAKLAD) VALUES (:k, :p, "
                           "'I', :s, :z)"),
            {++m_klucze, Pacjent(), QString::fromLatin1(stan), kOddzial});
    TdlgDoOczekujacych& d = Dialog();
    d.WyborOddzialu(kOddzial);
    EXPECT_TRUE(d.ObslugaLozek());
    EXPECT_EQ(d.IloscLozek(), 4);
    EXPECT_EQ(d.WolneLozka(), 2);
    // The patient's own ordered admission leaves the free beds as they are.
    const int pacjent = Liczba(Wpis(), "PACJENT");
    ASSERT_GT(pacjent, 0);
    Db().Exec(
        QStringLiteral("INSERT INTO Zlecenia (KLUCZ, PACJENT, TYP, STAN, WYK_ZAKLAD) VALUES (:k, :p, 'O', "
                       "'D', :z)"),
        {++m_klucze, pacjent, kOddzial});
    d.WyborOddzialu(kOddzial);
    EXPECT_EQ(d.WolneLozka(), 2);
    // A unit without beds of its own shows none.
    d.WyborOddzialu(kIzba);
    EXPECT_FALSE(d.ObslugaLozek());
    EXPECT_EQ(d.IloscLozek(), 0);
    EXPECT_EQ(d.WolneLozka(), 0);
}

TEST_F(DoOczekujacychTest, TheBlockScheduleCountsRoomsAgainstTheirLimits) {
    // Today is Sunday 1 March; the next week runs Monday 2 to Sunday 8.
    Oczekujacy(QDate(2026, 3, 3), 1, QStringLiteral("S2"));
    TdlgDoOczekujacych& d = Dialog(2, 1);
    ASSERT_EQ(d.SaleBloku().size(), 2);
    EXPECT_EQ(d.SaleBloku()[1].Limit, 2);
    EXPECT_EQ(d.StartTygodnia().date(), QDate(2026, 3, 2));
    QStandardItemModel& g = *d.GrafikBloku;
    ASSERT_EQ(g.rowCount(), 7);
    ASSERT_EQ(g.columnCount(), 5);
    EXPECT_EQ(g.item(1, 2)->text(), QStringLiteral("Wtorek"));
    EXPECT_EQ(g.item(1, 3)->text(), QStringLiteral("0 / 4"));
    EXPECT_EQ(g.item(1, 4)->text(), QStringLiteral("1 / 2"));
    EXPECT_EQ(g.headerData(4, Qt::Horizontal).toString(), QStringLiteral("Sala 2"));
    // A click on Tuesday's second room takes the day and the room.
    d.KlikGrafiku(1, 4);
    EXPECT_EQ(Data(Wpis(), "BLOK_NA_KIEDY").date(), QDate(2026, 3, 3));
    EXPECT_EQ(::Tekst(Wpis(), "SALA").trimmed(), u"S2");
    EXPECT_EQ(d.dmZleceniaBloku()->WykazZlecen()->RecordCount(), 1) << "the day list of the room";
    // Weeks: back never before tomorrow; a week of today starts today.
    d.TydzienNaprzod();
    EXPECT_EQ(Data(Wpis(), "BLOK_NA_KIEDY").date(), QDate(2026, 3, 10));
    EXPECT_EQ(d.StartTygodnia().date(), QDate(2026, 3, 9));
    d.TydzienWstecz();
    d.TydzienWstecz();
    EXPECT_EQ(Data(Wpis(), "BLOK_NA_KIEDY").date(), QDate(2026, 3, 2));
    zegar.Clock().SetNow(QDateTime(QDate(2026, 3, 4), QTime(8, 0)));
    d.BudujGrafik(QDate(2026, 3, 5));
    EXPECT_EQ(d.StartTygodnia().date(), QDate(2026, 3, 4));
    EXPECT_EQ(g.rowCount(), 5);
}

TEST_F(DoOczekujacychTest, ClearButtonsFollowTheirFieldsAndABlockOnlyEntryLocksTheWardPart) {
    TdlgDoOczekujacych& d = Dialog(2);
    const auto przycisk = [&d](const char* pole) {
        return d.findChild<QToolButton*>(QStringLiteral("btnWyczysc") + QLatin1String(pole));
    };
    struct Przypadek {
        const char* pole;
        QVariant wartosc;
    };
    const Przypadek przypadki[] = {
        {"CHOROBA", QStringLiteral("K80.1")},
        {"PROCEDURA", 1},
        {"DO_KOGO", kLekarz},
        {"BLOK_DO_KOGO", kChirurg},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.pole);
        QToolButton* b = przycisk(p.pole);
        ASSERT_NE(b, nullptr);
        Ustaw(p.pole, QVariant());
        d.WyczyscPole(p.pole);
        EXPECT_FALSE(b->isVisibleTo(&d)) << "nothing to clear";
        Ustaw(p.pole, p.wartosc);
        EXPECT_TRUE(b->isVisibleTo(&d));
        b->click();
        EXPECT_TRUE(Wpis().FieldByName(QLatin1String(p.pole)).IsNull());
        EXPECT_FALSE(b->isVisibleTo(&d));
    }

    // Block only: the ward's date, list and category are fixed, the block's are free, and the ward
    // doctor cannot be cleared where it cannot be chosen; the ward subtype turns it round.
    const auto zablokowane = [&d] {
        return QList<bool>{d.dNaKiedy->ReadOnly() || !d.dNaKiedy->isEnabled(), d.cbKolejka->ReadOnly(),
                           d.cbPrzypadek->ReadOnly(),
                           d.dBlokNaKiedy->ReadOnly() || !d.dBlokNaKiedy->isEnabled(), d.cbSala->ReadOnly()};
    };
    d.UstawPodtyp(1);
    EXPECT_EQ(zablokowane(), (QList<bool>{true, true, true, false, false}));
    Ustaw("DO_KOGO", kLekarz);
    EXPECT_FALSE(przycisk("DO_KOGO")->isVisibleTo(&d));
    d.UstawPodtyp(0);
    EXPECT_EQ(zablokowane(), (QList<bool>{false, false, false, true, true}));
    d.UstawPodtyp(2);
    EXPECT_EQ(zablokowane(), (QList<bool>{false, false, false, false, false}));
}

} // namespace
