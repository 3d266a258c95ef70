#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnProgram.h"
#include "helpers/finfunc/FinFuncDictionaries.h"
#include "orders/schedules/KvnWorkDayDiagram.h"
#include "orders/schedules/dGrafiki.h"
#include "platform/core/KvnError.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/shell/KvnBuiltInTexts.h"

#include <gtest/gtest.h>

namespace {

// Monday 3 March 2031 and the days after it.
const QDate kPoniedzialek(2031, 3, 3);

QDateTime Czas(const QDate& dzien, const char* godzina) {
    return QDateTime(dzien, QTime::fromString(QString::fromLatin1(godzina), QStringLiteral("HH:mm")));
}

class GrafikiTest : public SysdbaSessionTest {
protected:
    GrafikiTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        if (Db().Count("SELECT COUNT(*) FROM Zaklady WHERE Klucz = 9401") > 0)
            return;
        const QStringList wiersze = {
            "INSERT INTO Zaklady (KLUCZ, IDENT, NAZWA, GRUPA, MODULOBSLUGI) VALUES (9401, 'PK', 'Poradnia "
            "Kardiologiczna', 'P', 'T')",
            "INSERT INTO Zaklady (KLUCZ, IDENT, NAZWA, GRUPA, MODULOBSLUGI) VALUES (9402, 'PD', 'Pracownia "
            "USG', "
            "'D', 'T')",
            "INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, GRUPA, AKTYWNA) VALUES (9401, 'Lis', 'Adam', 'L', "
            "'T')",
            "INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, GRUPA, AKTYWNA) VALUES (9402, 'Sowa', 'Ewa', 'L', "
            "'T')",
            "INSERT INTO Slowniki_placowe (TYP, IDENT, NAZWA, INNY) VALUES ('TDZ', 'POR', 'Poradnia', 'P')",
            "INSERT INTO Rodzaje_nieobecnosci (IDENT, NAZWA, RODZAJ) VALUES ('ZW', 'Zwolnienie lekarskie', "
            "'C.01')",
        };
        for (const QString& sql : wiersze)
            Db().Exec(sql);
        Db().Exec("UPDATE Zaklady SET Dane = '[Domyslne]' || ASCII_CHAR(13) || ASCII_CHAR(10) || "
                  "'BlokadaNadmiarowychPrzyjec=T' WHERE Klucz = 9402");
        // Monday: a two-hour duty of Dr Lis with 3 waiting and 9 served orders; Tuesday a blocked
        // duty, Wednesday a blocked duty during sick leave, Thursday an open one; the USG workshop
        // duties on Monday and Tuesday for the device test.
        Dyzur(9401, 9401, 9401, kPoniedzialek, "08:00", "10:00", 0, 0, "N");
        Dyzur(9402, 9401, 9401, kPoniedzialek.addDays(1), "08:00", "10:00", 10, 1, "T");
        Dyzur(9403, 9401, 9401, kPoniedzialek.addDays(2), "08:00", "10:00", 10, 1, "T");
        Dyzur(9404, 9401, 9401, kPoniedzialek.addDays(3), "08:00", "10:00", 10, 1, "N");
        Dyzur(9411, 9402, 9402, kPoniedzialek, "08:00", "09:00", 20, 1, "N");
        Dyzur(9412, 9402, 9402, kPoniedzialek.addDays(1), "08:00", "09:00", 20, 1, "N");
        Dyzur(9421, 9402, 9402, kPoniedzialek.addDays(7), "08:00", "09:00", 15, 1, "N");
        for (int i = 0; i < 12; ++i)
            Db().Exec("INSERT INTO Zlecenia (KLUCZ, DYZUR, STAN, NA_KIEDY) VALUES (?, 9401, ?, ?)",
                      {9401 + i, QString::fromLatin1(i < 3 ? "D" : "W"), Czas(kPoniedzialek, "08:00")});
        Db().Exec(
            "INSERT INTO Nieobecnosci (KLUCZ, OSOBA, ANGAZ, TYP, POCZATEK, KONIEC) VALUES (9401, 9401, 1, "
            "'ZW', ?, ?)",
            {Czas(kPoniedzialek.addDays(2), "00:00"), Czas(kPoniedzialek.addDays(2), "23:00")});
        // The device: one unit, 20 minutes a patient; three bookings fill Monday's hour.
        Db().Exec("INSERT INTO Aparatura_medyczna (KLUCZ, NAZWA, ZAKLAD, ILOSC, JEDNORAZOWO, LIMIT_W) VALUES "
                  "(9401, 'USG', 9402, 1, 1, 20)");
        for (int i = 0; i < 3; ++i)
            Db().Exec(
                "INSERT INTO Rezerwacje_aparatury (KLUCZ, ZLECENIE, APARAT, DYZUR, DATA_OD) VALUES (?, ?, "
                "9401, 9411, ?)",
                {9401 + i, 9501 + i, Czas(kPoniedzialek, "08:00")});
        for (int i = 0; i < 3; ++i)
            Db().Exec("INSERT INTO Zlecenia (KLUCZ, STAN, NA_KIEDY) VALUES (?, 'D', ?)",
                      {9501 + i, Czas(kPoniedzialek, "08:00")});
        // Dr Sowa's weekly schedule: Mondays from 08:00 for 4.5 hours in the USG workshop.
        Db().Exec("INSERT INTO Grafik (KLUCZ, NAZWA) VALUES (9401, 'USG')");
        Db().Exec("INSERT INTO Typy_tygodnia (KLUCZ, NAZWA) VALUES (9401, 'Każdy')");
        Db().Exec("INSERT INTO Grafik_tygodniowy (KLUCZ, GRAFIK, TYP_TYGODNIA) VALUES (9401, 9401, 9401)");
        Db().Exec("INSERT INTO Osoba_graf (KLUCZ, GRAFIK, OSOBA, ANGAZ) VALUES (9401, 9401, 9402, 1)");
        Db().Exec(
            "INSERT INTO Def_dyzuru (KLUCZ, GRAFIK_TYG, DZIEN, GODZ_OD, ILOSC_GODZ, ZAKLAD, TYP_DYZURU) "
            "VALUES (9401, 9401, 1, '08:00:00', 4.5, 9402, 'POR')");
        // Two orders at 08:30 on the 15-minute duty of the second week.
        for (int i = 0; i < 2; ++i)
            Db().Exec("INSERT INTO Zlecenia (KLUCZ, DYZUR, STAN, NA_KIEDY) VALUES (?, 9421, 'D', ?)",
                      {9601 + i, Czas(kPoniedzialek.addDays(7), "08:30")});
    }

    void Dyzur(int klucz, int zaklad, int osoba, const QDate& dzien, const char* od, const char* do_,
               int limit, int jednorazowo, const char* blokada) {
        Db().Exec("INSERT INTO Dyzur (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO, LIMIT_W, "
                  "JEDNORAZOWO, LP_START, BLOKUJREZERWACJE) VALUES (?, ?, 1, ?, 'POR', ?, ?, ?, ?, 1, ?)",
                  {klucz, osoba, zaklad, Czas(dzien, od), Czas(dzien, do_), limit, jednorazowo,
                   QString::fromLatin1(blokada)});
    }

    static QString Tekst(KvnDataSet& d, const char* pole) {
        return d.FieldByName(QString::fromLatin1(pole)).AsString();
    }
};

TEST(GrafikiNormaTest, WholeSlotsTimesPatientsPerSlot) {
    const QDateTime od(kPoniedzialek, QTime(8, 0));
    const struct {
        int limit, jednorazowo, norma;
    } przypadki[] = {{0, 0, 12}, {25, 2, 8}, {10, 1, 12}, {30, 3, 12}};
    for (const auto& p : przypadki)
        EXPECT_EQ(TdmGrafiki::Norma(od, od.addSecs(2 * 3600), p.limit, p.jednorazowo), p.norma)
            << p.limit << "/" << p.jednorazowo;
}

// A duty crossing the end of the week is caught against one at the week's start.
TEST(WorkDayDiagramTest, OverlapsAcrossTheEndOfTheWeek) {
    TColumnData kolumna;
    auto poniedzialek = std::make_unique<TDutyData>();
    poniedzialek->DayOfWeek = 1;
    poniedzialek->StartHour = QTime(0, 30);
    poniedzialek->MinutesToEnd = 60;
    const TDutyData& istniejacy = kolumna.Add(std::move(poniedzialek));
    try {
        kolumna.CheckDutyData(7, QTime(22, 0), 180, nullptr);
        ADD_FAILURE() << "no overlap found";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Dyżur zachodzi na istniejący"));
    }
    EXPECT_NO_THROW(kolumna.CheckDutyData(7, QTime(22, 0), 150, nullptr));
    // The duty itself, moved within its own time, is no overlap.
    EXPECT_NO_THROW(kolumna.CheckDutyData(1, QTime(0, 45), 60, &istniejacy));
    EXPECT_THROW(kolumna.CheckDutyData(1, QTime(1, 0), 60, nullptr), EKvnError);
}

// Occupancy against the norm, and the remarks of blocked and absent duties.
// What a booking window shows of its duty, and the unit's over-admission lock read once.
TEST_F(GrafikiTest, TheChosenDuty) {
    TDyzurLekPiel dyzur;
    dyzur.OpisZakladu = QStringLiteral("Poradnia Kardiologiczna");
    dyzur.opisTypu = QStringLiteral("Poradnia");
    dyzur.data_od = Czas(kPoniedzialek, "08:00");
    dyzur.data_do = Czas(kPoniedzialek, "10:30");
    EXPECT_EQ(dyzur.OpisMiejsca(), QStringLiteral("Poradnia Kardiologiczna"));
    dyzur.budynek = QStringLiteral("B");
    dyzur.lokal = QStringLiteral("12");
    EXPECT_EQ(dyzur.OpisMiejsca(), QStringLiteral("Poradnia Kardiologiczna, B 12"));
    EXPECT_EQ(dyzur.desc(), QStringLiteral("Poradnia Kardiologiczna, B 12 - Poradnia  08:00 - 10:30"));
    EXPECT_FALSE(dyzur.BlokadaNadmiarowychPrzyjec());
    dyzur.zaklad = 9402;
    EXPECT_TRUE(dyzur.BlokadaNadmiarowychPrzyjec());
    Db().Exec("UPDATE Zaklady SET Dane = NULL WHERE Klucz = 9402");
    EXPECT_TRUE(dyzur.BlokadaNadmiarowychPrzyjec());
    TDyzurLekPiel inny;
    inny.zaklad = 9402;
    EXPECT_FALSE(inny.BlokadaNadmiarowychPrzyjec());
}

TEST_F(GrafikiTest, TheDutyListShowsOccupancyAndRemarks) {
    TdmGrafiki dm;
    dm.WykazGrafikowOtworz(kPoniedzialek.toString(QStringLiteral("yyyy-MM-dd")),
                           kPoniedzialek.addDays(3).toString(QStringLiteral("yyyy-MM-dd")),
                           QStringLiteral("POR"), QStringLiteral("9401"), QString());
    KvnDataSet& d = *dm.WykazDyzorow();
    QStringList klucze, zlecenia, komplet, uwagi;
    for (d.First(); !d.Eof(); d.Next()) {
        klucze << Tekst(d, "KLUCZ");
        zlecenia << Tekst(d, "Zlecenia");
        komplet << Tekst(d, "Komplet");
        uwagi << Tekst(d, "Uwagi");
    }
    EXPECT_EQ(klucze, QStringList({"9401", "9402", "9403", "9404"}));
    EXPECT_EQ(zlecenia.value(0), QStringLiteral(" 12 / 12"));
    EXPECT_EQ(zlecenia.value(3), QStringLiteral("  0 / 12"));
    EXPECT_EQ(komplet, QStringList({"K", "", "", ""}));
    EXPECT_EQ(uwagi, QStringList({"", QStringLiteral("NIEDOSTĘPNY"), "CHOROBA", ""}));
}

// The list's counts of a duty's orders, against the same counts over the orders themselves, as
// orders are booked, served, cancelled, taken off the duty and deleted.
TEST_F(GrafikiTest, TheDutyListCountsFollowTheOrders) {
    const QDate dzien = kPoniedzialek.addDays(14);
    Dyzur(9431, 9401, 9401, dzien, "08:00", "10:00", 10, 1, "N");
    const struct {
        const char* krok;
        const char* sql;
        int czekajacy, obsluzeni; // -1: none
        const char *ostatniCzekajacy, *ostatniObsluzony;
    } kroki[] = {
        {"no orders", nullptr, -1, -1, nullptr, nullptr},
        {"two booked",
         "INSERT INTO Zlecenia (KLUCZ, DYZUR, STAN, NA_KIEDY) SELECT 9701, 9431, 'D', "
         "Data_od FROM Dyzur WHERE Klucz = 9431 UNION ALL SELECT 9702, 9431, 'D', "
         "DATEADD(10 MINUTE TO Data_od) FROM Dyzur WHERE Klucz = 9431",
         2, 0, "08:10", nullptr},
        {"one served", "UPDATE Zlecenia SET STAN = 'W' WHERE KLUCZ = 9702", 1, 1, "08:00", "08:10"},
        {"one moved", "UPDATE Zlecenia SET NA_KIEDY = DATEADD(30 MINUTE TO NA_KIEDY) WHERE KLUCZ = 9701", 1,
         1, "08:30", "08:10"},
        {"the waiting one cancelled", "UPDATE Zlecenia SET ANULOWANO = 'T' WHERE KLUCZ = 9701", 0, 1, nullptr,
         "08:10"},
        {"the served one taken off the duty", "UPDATE Zlecenia SET DYZUR = NULL WHERE KLUCZ = 9702", 0, 0,
         nullptr, nullptr},
        {"the cancelled one deleted", "DELETE FROM Zlecenia WHERE KLUCZ = 9701", -1, -1, nullptr, nullptr},
        {"the other one back", "UPDATE Zlecenia SET DYZUR = 9431 WHERE KLUCZ = 9702", 0, 1, nullptr, "08:10"},
    };
    TdmGrafiki dm;
    for (const auto& k : kroki) {
        if (k.sql)
            Db().Exec(QString::fromLatin1(k.sql));
        dm.WykazGrafikowOtworz(dzien.toString(QStringLiteral("yyyy-MM-dd")),
                               dzien.toString(QStringLiteral("yyyy-MM-dd")), QStringLiteral("POR"),
                               QStringLiteral("9401"), QString());
        KvnDataSet& d = *dm.WykazDyzorow();
        ASSERT_TRUE(d.Locate(QStringLiteral("KLUCZ"), 9431)) << k.krok;
        const auto liczba = [&](const char* pole) {
            const KvnField& f = d.FieldByName(QString::fromLatin1(pole));
            return f.IsNull() ? -1 : f.AsInteger();
        };
        const auto godzina = [&](const char* pole) {
            const KvnField& f = d.FieldByName(QString::fromLatin1(pole));
            return f.IsNull() ? QString() : f.AsDateTime().time().toString(QStringLiteral("HH:mm"));
        };
        EXPECT_EQ(liczba("PACJENCIOCZEKUJACY"), k.czekajacy) << k.krok;
        EXPECT_EQ(liczba("PACJENCIOBSLUZENI"), k.obsluzeni) << k.krok;
        EXPECT_EQ(godzina("OSTATNIOCZEKUJACY"), QString::fromLatin1(k.ostatniCzekajacy)) << k.krok;
        EXPECT_EQ(godzina("OSTATNIOBSLUZONY"), QString::fromLatin1(k.ostatniObsluzony)) << k.krok;
        const int zlecen = Db().Count("SELECT COUNT(*) FROM Zlecenia WHERE Dyzur = 9431");
        const int czekajacych =
            Db().Count("SELECT COUNT(*) FROM Zlecenia WHERE Dyzur = 9431 AND Stan = 'D' AND "
                       "(Anulowano IS NULL OR Anulowano <> 'T')");
        EXPECT_EQ(liczba("PACJENCIOCZEKUJACY"), zlecen ? czekajacych : -1) << k.krok;
    }
    Db().Exec("DELETE FROM Zlecenia WHERE KLUCZ IN (9701, 9702)");
    Db().Exec("DELETE FROM Dyzur WHERE KLUCZ = 9431");
}

// Comma lists of units, persons and weekdays are numbers; anything else never reaches the SQL.
TEST_F(GrafikiTest, CommaListsAreNumbersOnly) {
    TdmGrafiki dm;
    TKvnOpenDataObject o;
    o.FieldByName(QStringLiteral("PoczTygodniaGrafiku"))
        ->SetAsDateTime(QDateTime(kPoniedzialek, QTime(0, 0)));
    o.FieldByName(QStringLiteral("KonTygodniaGrafiku"))
        ->SetAsDateTime(QDateTime(kPoniedzialek.addDays(7), QTime()));
    o.FieldByName(QStringLiteral("WykazOsobGrafiku"))->SetAsString(QStringLiteral("9402, 9401"));
    o.FieldByName(QStringLiteral("DniTygodniaGrafiku"))->SetAsString(QStringLiteral("1,2"));
    o.FieldByName(QStringLiteral("WykazZakladowGrafiku"))->SetAsString(QStringLiteral("9401,9402"));
    dm.WykazGrafikowOtworz(o);
    EXPECT_EQ(dm.WykazDyzorow()->RecordCount(), 5); // Monday and Tuesday of both units, and the next Monday
    for (const char* zla : {"9401) OR (1=1", "9401;9402", "x"}) {
        o.FieldByName(QStringLiteral("WykazZakladowGrafiku"))->SetAsString(QString::fromLatin1(zla));
        EXPECT_THROW(dm.WykazGrafikowOtworz(o), EKvnError) << zla;
    }
}

TEST_F(GrafikiTest, ThePeriodTextsAreChecked) {
    TdmGrafiki dm;
    EXPECT_THROW(dm.WykazGrafikowOtworz(QString(), QStringLiteral("2031-03-03"), {}, {}, {}), EKvnError);
    try {
        dm.WykazGrafikowOtworz(QStringLiteral("2031-03-05"), QStringLiteral("2031-03-03"), {}, {}, {});
        ADD_FAILURE();
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Data końcowa wcześniejsza od początkowej"));
    }
}

// The existence test finds a blocked duty unless the first available one is asked for; the
// first free date skips the full, blocked and absent duties.
TEST_F(GrafikiTest, FirstDutyAndFirstFreeDate) {
    TdmGrafiki dm;
    TKvnOpenDataObject o;
    o.FieldByName(QStringLiteral("ZakladGrafiku"))->SetAsInteger(9401);
    EXPECT_EQ(dm.PierwszaWolna(o, kPoniedzialek.addDays(1), true, {}), kPoniedzialek.addDays(1));
    EXPECT_EQ(dm.PierwszyDyzur(9401, kPoniedzialek.addDays(1), QStringLiteral("POR")),
              kPoniedzialek.addDays(3));
    EXPECT_EQ(dm.PierwszaWolna(9401, kPoniedzialek, QStringLiteral(";POR")), kPoniedzialek.addDays(3));
    EXPECT_FALSE(dm.PierwszaWolna(9401, kPoniedzialek.addDays(4), QStringLiteral("POR")).isValid());
}

// A device booked to its capacity on a duty drops that date; out of use, it drops it too.
TEST_F(GrafikiTest, ADeviceAtCapacityDropsTheDate) {
    TdmGrafiki dm;
    TKvnOpenDataObject o;
    o.FieldByName(QStringLiteral("ZakladGrafiku"))->SetAsInteger(9402);
    const std::vector<TOpisAparatu> aparaty = {{9401, QStringLiteral("USG"), 1, 1, 20}};
    EXPECT_EQ(dm.PierwszaWolna(o, kPoniedzialek, false, {}), kPoniedzialek);
    EXPECT_EQ(dm.PierwszaWolna(o, kPoniedzialek, false, aparaty), kPoniedzialek.addDays(1));
}

TEST_F(GrafikiTest, SlotListsOfADuty) {
    TdmGrafiki dm;
    const auto opis = [](const TListaGodzinDyzuru& lista) {
        QStringList wynik;
        for (const TGodzinaDyzuru& g : lista)
            wynik << g.godzina.toString(QStringLiteral("HH:mm")) + u'x' + QString::number(g.ilZlecen);
        return wynik;
    };
    TListaGodzinDyzuru lista;
    // A duty with no orders (9404 has none) on the 08:00-09:00 hours at 15 minutes.
    EXPECT_EQ(dm.PobierzListeZlecenDyzuru(lista, kPoniedzialek, QTime(8, 0), QTime(9, 0), 9404, 15, 1, 1,
                                          true, false),
              4);
    EXPECT_EQ(opis(lista), QStringList({"08:00x0", "08:15x0", "08:30x0", "08:45x0"}));
    TdmGrafiki::WyczyscListeZlecen(lista);
    EXPECT_EQ(dm.PobierzListeZlecenDyzuru(lista, kPoniedzialek, QTime(8, 0), QTime(9, 0), 9421, 15, 1, 1,
                                          true, false),
              3);
    EXPECT_EQ(opis(lista), QStringList({"08:00x0", "08:15x0", "08:30x2", "08:45x0"}));
    EXPECT_EQ(lista[2].lp, 3);
    // The same duty into GodzinyDyzurow: only the slots with room.
    EXPECT_EQ(dm.PobierzListeZlecenDyzuru(9421, true), 3);
    EXPECT_EQ(dm.PobierzListeZlecenDyzuru(9421, false), 4);
}

// The bookings of a device on a duty fall into its slots, summed at one time.
TEST_F(GrafikiTest, SlotListOfADevice) {
    TdmGrafiki dm;
    TListaGodzinDyzuru lista;
    EXPECT_EQ(dm.PobierzListeZlecenAparatu(9401, lista, kPoniedzialek, QTime(8, 0), QTime(9, 0), 9411, 20, 1,
                                           1, 1, true, false),
              2);
    ASSERT_EQ(lista.size(), 3u);
    EXPECT_EQ(lista[0].ilZlecen, 3);
    EXPECT_EQ(lista[0].aparat, 9401);
    EXPECT_EQ(lista[2].godzina, QTime(8, 40));
}

// Without summing, a slot of three places holding two orders is completed by an empty place.
TEST_F(GrafikiTest, SlotsAreCompletedToTheirPlaces) {
    TdmGrafiki dm;
    TListaGodzinDyzuru lista;
    dm.PobierzListeZlecenDyzuru(lista, kPoniedzialek, QTime(8, 0), QTime(8, 30), 9421, 15, 3, 1, false, true);
    QStringList opis;
    for (const TGodzinaDyzuru& g : lista)
        opis << g.godzina.toString(QStringLiteral("HH:mm")) + u'/' + QString::number(g.Zlecenie > 0);
    EXPECT_EQ(opis, QStringList({"08:00/0", "08:15/0", "08:30/1", "08:30/1", "08:30/0"}));
}

TEST_F(GrafikiTest, WeeklySchedulesNeedACondition) {
    TdmGrafiki dm;
    TKvnOpenDataObject o;
    dm.GrafikiPracyOtworz(o);
    EXPECT_FALSE(dm.GrafikiPracy()->Active());
    o.FieldByName(QStringLiteral("ZakladGrafiku"))->SetAsInteger(9402);
    dm.GrafikiPracyOtworz(o);
    KvnDataSet& g = *dm.GrafikiPracy();
    ASSERT_EQ(g.RecordCount(), 1);
    EXPECT_EQ(g.FieldByName(QStringLiteral("NAZWISKO")).AsString().trimmed(), QStringLiteral("Sowa"));
    EXPECT_EQ(g.FieldByName(QStringLiteral("Godz_do")).AsDateTime().time(), QTime(12, 30));
}

// The hour window keeps the duties that reach into it.
TEST_F(GrafikiTest, TheHourWindow) {
    TdmGrafiki dm;
    TKvnOpenDataObject o;
    o.FieldByName(QStringLiteral("PoczTygodniaGrafiku"))
        ->SetAsDateTime(QDateTime(kPoniedzialek, QTime(0, 0)));
    o.FieldByName(QStringLiteral("KonTygodniaGrafiku"))->SetAsDateTime(QDateTime(kPoniedzialek, QTime(0, 0)));
    o.FieldByName(QStringLiteral("WykazZakladowGrafiku"))->SetAsString(QStringLiteral("9401,9402"));
    o.FieldByName(QStringLiteral("WarunekGodzinGrafiku"))->SetAsBoolean(true);
    o.FieldByName(QStringLiteral("GodzinaOdGrafiku"))
        ->SetAsDateTime(QDateTime(QDate(1899, 12, 30), QTime(9, 0)));
    o.FieldByName(QStringLiteral("GodzinaDoGrafiku"))
        ->SetAsDateTime(QDateTime(QDate(1899, 12, 30), QTime(11, 0)));
    dm.WykazGrafikowOtworz(o);
    ASSERT_EQ(dm.WykazDyzorow()->RecordCount(), 1);
    EXPECT_EQ(dm.WykazDyzorow()->FieldByName(QStringLiteral("KLUCZ")).AsInteger(), 9401);
}

} // namespace

// After the system data load the duty list and the weekly schedules name their weekdays and duty
// types: the days from the built-in texts, the types generated from the payroll dictionary.
TEST_F(GrafikiTest, DaysAndDutyTypesAreNamedAfterTheSystemDataLoad) {
    InstallBuiltInTexts(*program);
    UstawHakiSlownikow();
    Db().Exec("DELETE FROM System");
    Db().Exec("INSERT INTO System (ROK, MIESIAC, BIEZACY) VALUES (2031, 3, 'T')");
    module->ReloadSystemData();
    TdmGrafiki dm;
    dm.WykazGrafikowOtworz(kPoniedzialek.toString(QStringLiteral("yyyy-MM-dd")),
                           kPoniedzialek.addDays(1).toString(QStringLiteral("yyyy-MM-dd")),
                           QStringLiteral("POR"), QStringLiteral("9401"), QString());
    KvnDataSet& d = *dm.WykazDyzorow();
    QStringList dni;
    for (d.First(); !d.Eof(); d.Next()) {
        dni << Tekst(d, "Nazwa_dnia");
        EXPECT_EQ(Tekst(d, "Opis_dyzuru"), QStringLiteral("Poradnia"));
    }
    EXPECT_EQ(dni, QStringList({QStringLiteral("Poniedziałek"), QStringLiteral("Wtorek")}));
    TKvnOpenDataObject o;
    o.FieldByName(QStringLiteral("ZakladGrafiku"))->SetAsInteger(9402);
    dm.GrafikiPracyOtworz(o);
    KvnDataSet& g = *dm.GrafikiPracy();
    ASSERT_EQ(g.RecordCount(), 1);
    EXPECT_EQ(Tekst(g, "NazwaDnia"), QStringLiteral("Poniedziałek"));
    EXPECT_EQ(Tekst(g, "OpisTypu"), QStringLiteral("Poradnia"));
}
