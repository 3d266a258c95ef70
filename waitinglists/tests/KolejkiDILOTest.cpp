#include "waitinglists/dKolejkiOczekujacych.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "testsupport/Pesel.h"
#include "testsupport/QtPrinters.h"
#include "testsupport/db/SessionTestBed.h"

#include <gtest/gtest.h>
#include <memory>

// The persons of the oncology fast-track queue at the end of March 2026, from entries of one
// clinic whose NFZ-coded procedure is on the queue.

namespace {

constexpr int kPoradnia = 9901;
constexpr int kProcedura = 9902;
constexpr int kOperator = 9903;
constexpr int kPacjent = 9910;   // valid PESEL
constexpr int kBezPeselu = 9911; // insured through the first
constexpr int kNowy = 9912;

class KolejkiDILOTest : public SysdbaSessionTest {
protected:
    KolejkiDILOTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        SessionDatabase& d = *database;
        d.Exec(QStringLiteral(
                   "INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, AKTYWNY, SYMBOL, NRJEDNOSTKI, KOD_ODDZ_NFZ, "
                   "KOLEJKI_OCZ) VALUES (:k, 'Poradnia onkologiczna', 'P', 'T', '1500', '003', '77', 'T')"),
               {kPoradnia});
        d.Exec(QStringLiteral(
                   "INSERT INTO Procedury (KLUCZ, NAZWA, KODBADANIANFZ) VALUES (:k, 'Porada', '50009')"),
               {kProcedura});
        d.Exec(QStringLiteral(
                   "INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, GRUPA) VALUES (:k, 'Rejestr', 'Ola', 'P')"),
               {kOperator});
        const QString pesel = KvnTestPesel::Pesel(QDate(1960, 4, 12), 123);
        d.Exec(QStringLiteral(
                   "INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (:k, 'Pierwszy', 'Jan', :p)"),
               {kPacjent, pesel});
        d.Exec(QStringLiteral(
                   "INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PESEL, TYPDOWODU, DOWOD, UBEZPIECZYCIEL) "
                   "VALUES (:k, 'Drugi', 'Adam', '12345678901', '2', 'PA123', :u)"),
               {kBezPeselu, kPacjent});
        d.Exec(QStringLiteral(
                   "INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (:k, 'Nowy', 'Piotr', :p)"),
               {kNowy, KvnTestPesel::Pesel(QDate(1970, 1, 5), 321)});
        struct Wpis {
            int klucz, pacjent;
            const char* stan;
            const char* data;
            const char* naKiedy;
            const char* wykonano;
            const char* choroba;
            int procedura;
            const char* karta;
            int operator_;
        };
        const Wpis wpisy[] = {
            {9921, kPacjent, "R", "2026-02-01", "2026-04-10", nullptr, "J18.9", kProcedura, nullptr,
             kOperator},
            {9922, kPacjent, "T", "2026-03-01", "2026-04-30", nullptr, "J189", kProcedura, nullptr,
             kOperator},
            // Three days after the one before: the same entry again.
            {9923, kPacjent, "D", "2026-03-01", "2026-05-03", nullptr, "J18", kProcedura, nullptr, kOperator},
            // Done after the end of the month: still waiting then.
            {9924, kBezPeselu, "W", "2026-03-01", "2026-04-01", "2026-04-02", "J18", kProcedura, nullptr,
             kOperator},
            // No creator among the persons.
            {9925, kBezPeselu, "D", "2026-03-02", "2026-06-01", nullptr, "J18", kProcedura, nullptr, 99999},
            // A first visit with a card, then one with neither an NFZ-coded procedure nor a card.
            {9926, kNowy, "D", "2026-03-01", "2026-04-15", nullptr, "C50", 0, "DILO/1", kOperator},
            {9927, kNowy, "D", "2026-03-03", "2026-04-20", nullptr, "C50", 0, nullptr, kOperator},
        };
        for (const Wpis& w : wpisy)
            d.Exec(
                QStringLiteral(
                    "INSERT INTO Zlecenia (KLUCZ, PACJENT, TYP, STAN, WYK_ZAKLAD, DATA, NA_KIEDY, WYK_DATA, "
                    "W_KOLEJCE, PRZYPADEK, NR_KOLEJKI, CHOROBA, PROCEDURA, ONKOLOGIA_KARTA, UTWORZYL) "
                    "VALUES (:k, :p, 'B', :s, :z, :d, :n, :w, 'T', '1', :nr, :c, :pr, :karta, :o)"),
                {w.klucz, w.pacjent, QString::fromLatin1(w.stan), kPoradnia, QString::fromLatin1(w.data),
                 QString::fromLatin1(w.naKiedy),
                 w.wykonano ? QVariant(QString::fromLatin1(w.wykonano)) : QVariant(), w.klucz - 9900,
                 QString::fromLatin1(w.choroba), w.procedura ? QVariant(w.procedura) : QVariant(),
                 w.karta ? QVariant(QString::fromLatin1(w.karta)) : QVariant(), w.operator_});
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        m = std::make_unique<TdmKolejkiOczekujacych>();
        warunki.FieldByName(QStringLiteral("Rok"))->SetAsInteger(2026);
        warunki.FieldByName(QStringLiteral("Miesiac"))->SetAsInteger(3);
        warunki.FieldByName(QStringLiteral("DataPrzygotowania"))
            ->SetAsDateTime(QDateTime(QDate(2026, 4, 2), QTime(0, 0)));
        // Codes with a quote are bound, never pasted into the statement.
        program->Variables.WriteAsString(QStringLiteral("Domyslne"), QStringLiteral("ProceduryDoKolejek"),
                                         QStringLiteral("50009;O'Brien"));
    }
    void TearDown() override {
        m.reset();
        SysdbaSessionTest::TearDown();
    }

    QStringList Osoby() {
        QStringList wynik;
        TKvnClientDataSet& o = *m->KolejkiWykazOsob();
        for (o.First(); !o.Eof(); o.Next()) {
            QStringList w;
            for (const char* k :
                 {"NAZWISKO", "PESEL", "DOWOD", "OPIEKUNPESEL", "ROZPOZNANIE", "KODSKRESLENIA",
                  "DATASKRESLENIA", "OPERATOR", "RODZAJWYKAZU", "onkologia_karta", "KodBadaniaNFZ"}) {
                const KvnField& f = o.FieldByName(QString::fromLatin1(k));
                w << (f.IsNull() ? QStringLiteral("-") : f.AsString().trimmed());
            }
            wynik << w.join(u'/');
        }
        wynik.sort();
        return wynik;
    }

    std::unique_ptr<TdmKolejkiOczekujacych> m;
    TKvnOpenDataObject warunki;
};

TEST_F(KolejkiDILOTest, TheQueueListsEachPersonsEntriesOnceWithTheirRemovalCodes) {
    const QString pesel = KvnTestPesel::Pesel(QDate(1960, 4, 12), 123);
    m->KolejkiDILOOtworz(warunki, 0, nullptr, 0, QString(), false);
    EXPECT_EQ(Osoby(), (QStringList{
                           // Not a valid PESEL: the document and the insuring person's PESEL instead.
                           "Drugi/-/PA123/" + pesel + "/J18/-/-/Rejestr Ola/O/-/50009",
                           "Nowy/" + KvnTestPesel::Pesel(QDate(1970, 1, 5), 321) +
                               "/-/-/C50/-/-/Rejestr Ola/O/DILO/1/-",
                           "Pierwszy/" + pesel + "/-/-/J18.9/2/-/Rejestr Ola/O/-/50009",
                           "Pierwszy/" + pesel + "/-/-/J18/5/-/Rejestr Ola/O/-/50009",
                       }));
    // One clinic without the cards: first visits only, a card no hindrance to a first one.
    m->KolejkiDILOOtworz(warunki, kPoradnia, nullptr, 0, QString(), true);
    QStringList nazwiska;
    for (const QString& w : Osoby())
        nazwiska << w.section(u'/', 0, 0) + u'/' + w.section(u'/', 4, 4);
    EXPECT_EQ(nazwiska, (QStringList{"Drugi/J18", "Nowy/C50", "Pierwszy/J18.9"}));
}

} // namespace
