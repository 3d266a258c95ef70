#include "waitinglists/dKolejkiOczekujacych.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "platform/core/KvnError.h"
#include "testsupport/Pesel.h"
#include "testsupport/db/SessionTestBed.h"

#include <QScopeGuard>
#include <gtest/gtest.h>
#include <memory>

// The monthly report computed from the entries of two units: a surgery ward keeping a persons list
// ('B', interval 7 days) with one NFZ-coded procedure list, and a clinic ('T') without entries.

namespace {

constexpr int kOddzial = 9801;
constexpr int kPoradnia = 9802;
constexpr int kBezCzesciVII = 9803; // inactive until a test needs it
constexpr int kProcedura = 9804;
constexpr int kOperator = 9805;
constexpr int kA = 9811, kB = 9812, kZlyPesel = 9813, kD = 9814, kE = 9815;

class KolejkiOtworzTest : public SysdbaSessionTest {
protected:
    KolejkiOtworzTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        SessionDatabase& d = *database;
        const QString jednostka =
            QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, AKTYWNY, SYMBOL, NRJEDNOSTKI, "
                           "KOD_ODDZ_NFZ, KOLEJKI_OCZ, "
                           "MINODSTEPKOLEJKI) VALUES (:k, :n, 'S', :a, :s, :nr, :nfz, :ko, :odstep)");
        d.Exec(jednostka, {kOddzial, QStringLiteral("Chirurgia"), QStringLiteral("T"), QStringLiteral("4500"),
                           QStringLiteral("011"), QStringLiteral("8801"), QStringLiteral("B"), 7});
        d.Exec(jednostka, {kPoradnia, QStringLiteral("Poradnia"), QStringLiteral("T"), QStringLiteral("1100"),
                           QStringLiteral("012"), QStringLiteral("8802"), QStringLiteral("T"), 0});
        d.Exec(jednostka,
               {kBezCzesciVII, QStringLiteral("Bez kodu"), QStringLiteral("N"), QStringLiteral("1200"),
                QString(), QStringLiteral("8803"), QStringLiteral("T"), 0});
        d.Exec(QStringLiteral("INSERT INTO Procedury (KLUCZ, NAZWA, TYP, KOLEJKI_OCZ, KODBADANIANFZ) VALUES "
                              "(:k, 'Endoprotezoplastyka', 'B', 'T', '9001')"),
               {kProcedura});
        d.Exec(QStringLiteral("INSERT INTO ProceduryZakladu (PROCEDURA, ZAKLAD) VALUES (:p, :z)"),
               {kProcedura, kOddzial});
        d.Exec(QStringLiteral(
                   "INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, GRUPA) VALUES (:k, 'Rejestr', 'Ewa', 'P')"),
               {kOperator});
        const struct {
            int klucz;
            const char* nazwisko;
            QString pesel;
        } pacjenci[] = {{kA, "Adamski", KvnTestPesel::Pesel(QDate(1950, 1, 2), 11)},
                        {kB, "Borowy", KvnTestPesel::Pesel(QDate(1951, 2, 3), 12)},
                        {kZlyPesel, "Cichy", QStringLiteral("12345678901")},
                        {kD, "Dudek", KvnTestPesel::Pesel(QDate(1953, 4, 5), 14)},
                        {kE, "Ebert", KvnTestPesel::Pesel(QDate(1954, 5, 6), 15)}};
        for (const auto& p : pacjenci)
            d.Exec(QStringLiteral(
                       "INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (:k, :n, 'X', :p)"),
                   {p.klucz, QString::fromLatin1(p.nazwisko), p.pesel});
        struct Wpis {
            int klucz, pacjent;
            const char* typ;
            const char* stan;
            const char* przypadek;
            const char* data;
            const char* naKiedy;
            const char* wykonano;
        };
        const Wpis wpisy[] = {
            // Served in March 2026, category 1: 9 days; 3 days later the same entry again; exactly 7
            // days later a new one, done on its day of entry (1 day).
            {9821, kA, "B", "W", "1", "2026-03-01", "2026-03-10", "2026-03-10"},
            {9822, kA, "B", "W", "1", "2026-03-02", "2026-03-13", "2026-03-13"},
            {9823, kA, "B", "W", "1", "2026-03-17 08:00", "2026-03-17", "2026-03-17 12:00"},
            {9824, kB, "B", "W", "1", "2026-03-20", "2026-03-21", "2026-03-21"},
            // January within the averaging window (3 days), December 2025 outside it.
            {9825, kB, "B", "W", "1", "2026-01-01", "2026-01-04", "2026-01-04"},
            {9826, kD, "B", "W", "1", "2025-12-01", "2025-12-30", "2025-12-30"},
            // Invalid PESEL: not counted, still listed.
            {9827, kZlyPesel, "B", "W", "1", "2026-03-01", "2026-03-05", "2026-03-05"},
            // A consultation without a subtype is not counted.
            {9828, kE, "C", "W", "1", "2026-03-01", "2026-03-25", "2026-03-25"},
            // Waiting at the end of March: one planned, one done only in April; one removed in March.
            {9829, kB, "B", "D", "1", "2026-03-05", "2026-04-20", nullptr},
            {9830, kE, "B", "W", "1", "2026-03-10", "2026-04-02", "2026-04-02"},
            {9831, kD, "B", "R", "1", "2026-03-06", "2026-04-01", "2026-03-15"},
            // Category 2: 2 and 3 days.
            {9832, kD, "B", "W", "2", "2026-03-01", "2026-03-03", "2026-03-03"},
            {9833, kE, "B", "W", "2", "2026-03-01", "2026-03-04", "2026-03-04"},
            // 2014/2015: June 2014 4 days, July 2014 7 days, December 2014 2 days, January 2015 5 days.
            {9834, kA, "B", "W", "1", "2014-06-01", "2014-06-05", "2014-06-05"},
            {9835, kA, "B", "W", "1", "2014-07-01", "2014-07-08", "2014-07-08"},
            {9836, kA, "B", "W", "1", "2014-12-01", "2014-12-03", "2014-12-03"},
            {9837, kA, "B", "W", "1", "2015-01-10", "2015-01-15", "2015-01-15"},
        };
        for (const Wpis& w : wpisy)
            d.Exec(
                QStringLiteral(
                    "INSERT INTO Zlecenia (KLUCZ, PACJENT, TYP, STAN, WYK_ZAKLAD, ZLC_ZAKLAD, DATA, "
                    "NA_KIEDY, "
                    "WYK_DATA, W_KOLEJCE, PRZYPADEK, UTWORZYL) VALUES (:k, :p, :t, :s, :z, :z2, :d, :n, :w, "
                    "'T', :c, :o)"),
                {w.klucz, w.pacjent, QString::fromLatin1(w.typ), QString::fromLatin1(w.stan), kOddzial,
                 kOddzial, QString::fromLatin1(w.data), QString::fromLatin1(w.naKiedy),
                 w.wykonano ? QVariant(QString::fromLatin1(w.wykonano)) : QVariant(),
                 QString::fromLatin1(w.przypadek), kOperator});
        // A procedure entry done in March, admitted through the clinic on an 'N' basis, and a second
        // admission on another basis.
        d.Exec(
            QStringLiteral(
                "INSERT INTO Zlecenia (KLUCZ, PACJENT, TYP, STAN, WYK_ZAKLAD, DATA, NA_KIEDY, WYK_DATA, "
                "W_KOLEJCE, "
                "PRZYPADEK, PROCEDURA, UTWORZYL) VALUES (9840, :p, 'B', 'W', :z, '2026-03-01', '2026-03-08', "
                "'2026-03-08', 'T', '1', :pr, :o)"),
            {kD, kOddzial, kProcedura, kOperator});
        for (const auto& [klucz, podstawa] : {std::pair{9841, "N"}, std::pair{9842, "X"}})
            d.Exec(QStringLiteral(
                       "INSERT INTO RuchPrzychodni (KLUCZ, PACJENT, POBYT, ZAKLAD, PRZ_DATA, PODSTAWA, "
                       "ZLECENIE) VALUES (:k, :p, :pobyt, :z, '2026-03-08', :b, 9840)"),
                   {klucz, kD, klucz, kOddzial, QString::fromLatin1(podstawa)});
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        m = std::make_unique<TdmKolejkiOczekujacych>();
        Miesiac(2026, 3);
        warunki.FieldByName(QStringLiteral("DataPrzygotowania"))
            ->SetAsDateTime(QDateTime(QDate(2026, 4, 2), QTime(0, 0)));
    }
    void TearDown() override {
        m.reset();
        SysdbaSessionTest::TearDown();
    }
    void Miesiac(int rok, int miesiac) {
        warunki.FieldByName(QStringLiteral("Rok"))->SetAsInteger(rok);
        warunki.FieldByName(QStringLiteral("Miesiac"))->SetAsInteger(miesiac);
    }

    // "unit/procedure/category: served, waiting, done, removed, mean days, month's days".
    QStringList Kolejki() {
        QStringList wynik;
        TKvnClientDataSet& k = *m->Kolejki();
        for (k.First(); !k.Eof(); k.Next()) {
            QStringList w;
            for (const char* f : {"OBSLUZENI", "ILOSC_OSOB_CALK", "IL_OS_WYKONANO_MC", "IL_OS_SKRESLONO_MC",
                                  "CZAS_OCZEK_RZECZ", "CZAS_RZECZYWISTY_MC"})
                w << k.FieldByName(QString::fromLatin1(f)).AsString();
            wynik << k.FieldByName(QStringLiteral("ZAKLAD")).AsString() + u'/' +
                         k.FieldByName(QStringLiteral("PROCEDURA")).AsString() + u'/' +
                         k.FieldByName(QStringLiteral("KATEGORIA")).AsString() + QStringLiteral(": ") +
                         w.join(u',');
        }
        wynik.sort();
        return wynik;
    }
    // "unit/procedure/category: entered, removed, removed done" of the schedule rows with counts.
    QStringList Harmonogram(int* wierszy = nullptr) {
        QStringList wynik;
        TKvnClientDataSet& h = *m->HarmonogramPrzyjec();
        int n = 0;
        for (h.First(); !h.Eof(); h.Next()) {
            ++n;
            const QString liczby = h.FieldByName(QStringLiteral("LB_WPISANYCH")).AsString() + u',' +
                                   h.FieldByName(QStringLiteral("LB_SKRESLONYCH")).AsString() + u',' +
                                   h.FieldByName(QStringLiteral("LB_SKRESLONYCH_WYK")).AsString();
            if (liczby != u"0,0,0")
                wynik << h.FieldByName(QStringLiteral("ZAKLAD")).AsString() + u'/' +
                             h.FieldByName(QStringLiteral("PROCEDURA")).AsString() + u'/' +
                             h.FieldByName(QStringLiteral("KATEGORIA_SB")).AsString() + QStringLiteral(": ") +
                             liczby;
        }
        if (wierszy)
            *wierszy = n;
        wynik.sort();
        return wynik;
    }
    int Wierszy(TKvnClientDataSet* d) {
        int n = 0;
        for (d->First(); !d->Eof(); d->Next())
            ++n;
        return n;
    }

    std::unique_ptr<TdmKolejkiOczekujacych> m;
    TKvnOpenDataObject warunki;
};

TEST_F(KolejkiOtworzTest, TheMonthCountsEachListWithItsWindowRepeatsAndSchedule) {
    m->KolejkiOtworz(warunki, nullptr, 0, QString());
    const QString o = QString::number(kOddzial), p = QString::number(kPoradnia),
                  pr = QString::number(kProcedura);
    EXPECT_EQ(Kolejki(), (QStringList{
                             // 9 + 1 + 1 in March (the repeat and the invalid PESEL left out) and 3 in
                             // January: 14 / 4 = 3.5 -> 4; two waiting, one removed.
                             o + "/0/1: 4,2,3,4,4,11",
                             // 2 + 3 = 5 / 2 = 2.5 -> 2.
                             o + "/0/2: 2,0,2,2,2,5",
                             o + "/" + pr + "/1: 1,0,1,1,7,7",
                             o + "/" + pr + "/2: 0,0,0,0,0,0",
                             p + "/0/1: 0,0,0,0,0,0",
                             p + "/0/2: 0,0,0,0,0,0",
                         }));
    int wierszy = 0;
    EXPECT_EQ(Harmonogram(&wierszy), (QStringList{
                                         // Waiting 2 (planned and done in April), removed 1 + done 5.
                                         o + "/0/2: 2,6,5",
                                         o + "/" + pr + "/1: 1,1,1",
                                         o + "/" + pr + "/2: 0,1,1",
                                         o + "/" + pr + "/5: 1,1,1",
                                     }));
    // Six rows of each of the three lists, the clinic's without any entry.
    EXPECT_EQ(wierszy, 18);
    EXPECT_EQ(Wierszy(m->KolejkiWolneTerminy()), 6);
    // The persons list of the ward holds the invalid PESEL too, without it.
    bool cichy = false;
    TKvnClientDataSet& w = *m->KolejkiWykazOsob();
    for (w.First(); !w.Eof(); w.Next())
        if (w.FieldByName(QStringLiteral("NAZWISKO")).AsString().trimmed() == u"Cichy")
            cichy = w.FieldByName(QStringLiteral("PESEL")).AsString().trimmed().isEmpty();
    EXPECT_TRUE(cichy);
}

// Hospital admissions count by the stay's last movement and the stay's basis, for the unit that
// ordered each of the stay's entries; a stay whose last movement falls after the month is not
// counted, although an earlier movement of it is in the month.
TEST_F(KolejkiOtworzTest, HospitalAdmissionsCountByTheStaysLastMovementAndBasis) {
    const auto usun = [] {
        database->Exec(QStringLiteral("DELETE FROM Zlecenia WHERE KLUCZ BETWEEN 9853 AND 9859"));
        database->Exec(QStringLiteral("DELETE FROM DaneRuchuSzpitalnego WHERE KLUCZ BETWEEN 9850 AND 9859"));
        database->Exec(QStringLiteral("DELETE FROM Pobyty WHERE KLUCZ BETWEEN 9850 AND 9859"));
    };
    const auto przywroc = qScopeGuard(usun);
    const struct {
        int pobyt;
        const char* podstawa;
        int ruchy[2];
        const char* daty[2];
    } pobyty[] = {
        // Last movement in March: counted, basis 'R' -> category 4.
        {9850, "R", {9851, 9852}, {"2026-02-20", "2026-03-12 10:00"}},
        // First movement in March, the last in April: not counted.
        {9855, "D", {9856, 9857}, {"2026-03-05", "2026-04-03"}},
    };
    for (const auto& p : pobyty) {
        database->Exec(QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT, PODSTAWA) VALUES (:k, :p, :b)"),
                       {p.pobyt, kD, QString::fromLatin1(p.podstawa)});
        for (int i = 0; i < 2; ++i)
            database->Exec(
                QStringLiteral("INSERT INTO DaneRuchuSzpitalnego (KLUCZ, PACJENT, POBYT, PRZ_DATA) "
                               "VALUES (:k, :p, :s, :d)"),
                {p.ruchy[i], kD, p.pobyt, QString::fromLatin1(p.daty[i])});
    }
    // Entries that admitted the stays, queued but not on a list ('S'): the ward's and the clinic's
    // of the first stay, the ward's of the second; a cancelled one is never counted.
    const struct {
        int klucz, pobyt, zaklad;
        const char* anulowano;
    } wpisy[] = {{9853, 9850, kOddzial, nullptr},
                 {9854, 9850, kPoradnia, nullptr},
                 {9858, 9855, kOddzial, nullptr},
                 {9859, 9850, kOddzial, "T"}};
    for (const auto& w : wpisy)
        database->Exec(
            QStringLiteral(
                "INSERT INTO Zlecenia (KLUCZ, PACJENT, TYP, STAN, WYK_ZAKLAD, ZLC_ZAKLAD, DATA, "
                "NA_KIEDY, WYK_DATA, W_KOLEJCE, PRZYPADEK, PROCEDURA, POBYT, ANULOWANO) VALUES (:k, "
                ":p, 'B', 'W', :z, :z2, '2026-02-01', '2026-03-12', '2026-03-12', 'S', '1', :pr, "
                ":s, :a)"),
            {w.klucz, kD, w.zaklad, w.zaklad, kProcedura, w.pobyt,
             w.anulowano ? QVariant(QString::fromLatin1(w.anulowano)) : QVariant()});

    m->KolejkiOtworz(warunki, nullptr, 0, QString());
    const QString o = QString::number(kOddzial), p = QString::number(kPoradnia),
                  pr = QString::number(kProcedura);
    int wierszy = 0;
    EXPECT_EQ(Harmonogram(&wierszy), (QStringList{
                                         o + "/0/2: 2,6,5",
                                         o + "/" + pr + "/1: 1,1,1",
                                         o + "/" + pr + "/2: 0,1,1",
                                         o + "/" + pr + "/4: 1,1,1",
                                         o + "/" + pr + "/5: 1,1,1",
                                         p + "/" + pr + "/4: 1,1,1",
                                     }));
    // The clinic's procedure gets its six rows beside its general list's.
    EXPECT_EQ(wierszy, 24);
    // The entries not on a list change no count of the lists.
    EXPECT_TRUE(Kolejki().contains(o + "/0/1: 4,2,3,4,4,11")) << Kolejki().join(u'|').toStdString();
}

TEST_F(KolejkiOtworzTest, TheAveragingWindowIsThreeMonthsFrom2015AndSixBefore) {
    const struct {
        int rok, miesiac;
        QString oczekiwane;
    } przypadki[] = {
        // January 2015's 5 days only (December 2014 is outside).
        {2015, 3, QStringLiteral("1,0,0,0,5,0")},
        // July's 7 and December's 2: 4.5 -> 4; June is outside.
        {2014, 12, QStringLiteral("2,0,1,1,4,2")},
    };
    for (const auto& c : przypadki) {
        Miesiac(c.rok, c.miesiac);
        m->KolejkiOtworz(warunki, nullptr, 1, QString());
        EXPECT_TRUE(Kolejki().contains(QString::number(kOddzial) + "/0/1: " + c.oczekiwane))
            << c.rok << "-" << c.miesiac << ": " << Kolejki().join(u'|').toStdString();
        EXPECT_EQ(Wierszy(m->KolejkiWolneTerminy()), 0);
    }
}

TEST_F(KolejkiOtworzTest, FreeDatesOnlyFillOnlyTheFreeDates) {
    m->KolejkiOtworz(warunki, nullptr, 2, QString());
    EXPECT_EQ(Wierszy(m->Kolejki()), 0);
    EXPECT_EQ(Wierszy(m->HarmonogramPrzyjec()), 0);
    EXPECT_EQ(Wierszy(m->KolejkiWykazOsob()), 0);
    // Two categories of the ward, its procedure and the clinic; no schedule: the preparation date.
    TKvnClientDataSet& t = *m->KolejkiWolneTerminy();
    EXPECT_EQ(Wierszy(&t), 6);
    for (t.First(); !t.Eof(); t.Next())
        EXPECT_EQ(t.FieldByName(QStringLiteral("TERMIN")).AsDateTime().date(), QDate(2026, 4, 2));
}

TEST_F(KolejkiOtworzTest, AUnitWithoutPartSevenStopsTheComputation) {
    database->Exec(QStringLiteral("UPDATE Zaklady SET AKTYWNY = 'T' WHERE KLUCZ = :k"), {kBezCzesciVII});
    const auto przywroc = qScopeGuard([] {
        database->Exec(QStringLiteral("UPDATE Zaklady SET AKTYWNY = 'N' WHERE KLUCZ = :k"), {kBezCzesciVII});
    });
    try {
        m->KolejkiOtworz(warunki, nullptr, 1, QString());
        ADD_FAILURE() << "no error";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Brak części VII kodu resortowego jednostki"));
    }
    EXPECT_FALSE(m->WCzasieOdczytu());
}

} // namespace
