#include "admission/dZleceniePrzyjecia.h"
#include "admission/fZleceniaWrotnii.h"
#include "admission/gZleceniePrzyjecia.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnSekrety.h"
#include "hospital/stay/tests/SzpitalTestBed.h"
#include "orders/data/dZlecenia.h"
#include "orders/record/tests/PakietRozszerzen.h"
#include "orders/windows/fZleceniePrzyjecia.h"
#include "platform/core/KvnError.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "platform/os/KvnClock.h"
#include "testsupport/ErrorText.h"
#include "testsupport/net/FakePortal.h"
#include "testsupport/net/HttpsTestBed.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/forms/KvnModal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QToolButton>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int kPoradnia = 7501;
constexpr int kLekarz = 7502;
constexpr int kDyzur = 7510;      // Monday 5 Oct 2026, 09:00-10:00, 15 minutes, one patient an hour
constexpr int kDyzurPelny = 7511; // Tuesday, 09:00-09:30, 15 minutes, both hours taken
constexpr int kDyzurZero = 7512;  // Wednesday, 09:00-10:00, no minutes given (10 by default)
constexpr int kBezGrafiku = 7503; // a clinic without schedules
constexpr int kAparatA = 7521;    // 20 minutes
constexpr int kAparatB = 7522;    // 20 minutes
constexpr int kAparatC = 7523;    // 21 minutes
const QDate kPoniedzialek(2026, 10, 5);

// A clinic of the hospital (group P, served, queue kind 'T') with a doctor's duties in the week
// of 5 October 2026; the ward stay of the patient books visits there.
class ZleceniePrzyjeciaTest : public SzpitalTest {
protected:
    static void SetUpTestSuite() {
        SzpitalTest::SetUpTestSuite();
        database->Exec(
            QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, AKTYWNY, KOLEJKI_OCZ) "
                           "VALUES (:k, 'Poradnia kardiologiczna', 'P', 'T', 'T', 'T')"),
            {kPoradnia});
        database->Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, AKTYWNY) "
                                      "VALUES (:k, 'Poradnia bez grafiku', 'P', 'T', 'T')"),
                       {kBezGrafiku});
        database->Exec(
            QStringLiteral(
                "INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, GRUPA) VALUES (:k, 'Sowa', 'Anna', 'L')"),
            {kLekarz});
        database->Exec(QStringLiteral(
            "INSERT INTO Slowniki_placowe (TYP, IDENT, NAZWA) VALUES ('TDZ', 'POR', 'Porada')"));
    }

    void SetUp() override {
        SzpitalTest::SetUp();
        for (const char* t :
             {"DELETE FROM Rezerwacje_aparatury", "DELETE FROM Procedury_zlecenia", "DELETE FROM Zlecenia",
              "DELETE FROM Dyzur", "DELETE FROM Swieta", "DELETE FROM Aparatura_medyczna",
              "DELETE FROM RuchOddzialowy", "DELETE FROM DaneRuchuSzpitalnego",
              "DELETE FROM NumeryRuchuSzpitalnego", "DELETE FROM Pobyty"})
            Db().Exec(QString::fromLatin1(t));
        Dyzur(kDyzur, kPoniedzialek, "09:00", "10:00", 15, 1);
        Dyzur(kDyzurPelny, kPoniedzialek.addDays(1), "09:00", "09:30", 15, 1);
        Dyzur(kDyzurZero, kPoniedzialek.addDays(2), "09:00", "10:00", 0, 1);
        for (const auto& [klucz, godzina] : {std::pair{7531, "09:00"}, std::pair{7532, "09:15"}})
            Db().Exec(
                QStringLiteral(
                    "INSERT INTO Zlecenia (KLUCZ, PACJENT, DYZUR, STAN, NA_KIEDY) VALUES (?, ?, ?, 'D', ?)"),
                {klucz, kInny, kDyzurPelny,
                 QDateTime(kPoniedzialek.addDays(1),
                           QTime::fromString(QString::fromLatin1(godzina), "HH:mm"))});
        pobyt = OtwartyPobytNaOddziale(Chwila(2026, 9, 28, 8));
        obj->FieldByName(QStringLiteral("TypZleceniaGrafiku"))->SetAsString(QStringLiteral("R"));
    }

    void TearDown() override {
        delete dlg.data();
        SzpitalTest::TearDown();
    }

    void Dyzur(int klucz, const QDate& dzien, const char* od, const char* do_, int limit, int jednorazowo) {
        Db().Exec(
            QStringLiteral(
                "INSERT INTO Dyzur (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO, LIMIT_W, "
                "JEDNORAZOWO, LP_START) VALUES (?, ?, 1, ?, 'POR', ?, ?, ?, ?, 1)"),
            {klucz, kLekarz, kPoradnia, QDateTime(dzien, QTime::fromString(QString::fromLatin1(od), "HH:mm")),
             QDateTime(dzien, QTime::fromString(QString::fromLatin1(do_), "HH:mm")), limit, jednorazowo});
    }

    // The booking dialog over the duty, as the orders windows open it.
    TdlgZleceniePrzyjecia& Okno(int dyzur = kDyzur, const QDate& dzien = kPoniedzialek) {
        duty.klucz = dyzur;
        duty.osoba = kLekarz;
        duty.zaklad = kPoradnia;
        duty.GrupaZakladu = QStringLiteral("P");
        duty.ModulObslugi = QStringLiteral("T");
        duty.Kolejki_ocz = QStringLiteral("T");
        duty.typ_dyzuru = QStringLiteral("POR");
        duty.data_od = QDateTime(dzien, QTime(9, 0));
        duty.data_do = QDateTime(dzien, QTime(10, 0));
        obj->DyzurLekPiel = &duty;
        dlg = new TdlgZleceniePrzyjecia();
        dlg->ParamObject = obj.get();
        dlg->Install();
        dlg->Installed = true;
        return *dlg;
    }

    static std::vector<int> Sloty(const TdlgZleceniePrzyjecia::Wiersz& w) {
        return {w.zaznaczone[0], w.zaznaczone[1], w.zaznaczone[2]};
    }

    int Zlecen(const QString& warunek = QStringLiteral("1 = 1")) {
        return Db().Count(
            QStringLiteral("SELECT COUNT(*) FROM Zlecenia WHERE PACJENT = %1 AND ").arg(kPacjent) + warunek);
    }

    int pobyt = 0;
    TDyzurLekPiel duty;
    QPointer<TdlgZleceniePrzyjecia> dlg;
    KvnClockScope zegar{Chwila(2026, 9, 28, 12)};
    KvnInteractionScope interakcja;
};

TEST_F(ZleceniePrzyjeciaTest, ThePeriodRunsTwoWeeksPlusItsHolidays) {
    TdlgZleceniePrzyjecia& d = Okno();
    const struct {
        std::vector<std::pair<QDate, const char*>> swieta;
        int dni;
    } przypadki[] = {
        {{}, 13},
        {{{kPoniedzialek.addDays(3), "S"}, {kPoniedzialek.addDays(10), "S"}}, 15},
        // Another kind of day, and a holiday on the 14th day after, do not count.
        {{{kPoniedzialek.addDays(3), "R"}, {kPoniedzialek.addDays(14), "S"}}, 13},
    };
    for (const auto& p : przypadki) {
        Db().Exec(QStringLiteral("DELETE FROM Swieta"));
        for (const auto& [dzien, typ] : p.swieta)
            Db().Exec(QStringLiteral("INSERT INTO Swieta (DATA, TYP) VALUES (?, ?)"),
                      {dzien, QString::fromLatin1(typ)});
        d.UstawOkresGrafiku(kPoniedzialek);
        EXPECT_EQ(d.PoczatekOkresu(), kPoniedzialek);
        EXPECT_EQ(d.KoniecOkresu(), kPoniedzialek.addDays(p.dni)) << p.dni;
    }
}

TEST_F(ZleceniePrzyjeciaTest, MarksFollowTheNumberAllowedOnADuty) {
    TdlgZleceniePrzyjecia& d = Okno();
    ASSERT_GE(d.Dyzury().size(), 3u);
    ASSERT_EQ(d.BiezacyWiersz()->klucz, kDyzur);
    // The registration marks the first free hour at once.
    EXPECT_EQ(Sloty(*d.BiezacyWiersz()), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(d.BiezacyWiersz()->zaznaczonaGodz[0], QDateTime(kPoniedzialek, QTime(9, 0)));
    d.UstawIloscJednorazowo(2);
    d.ZaznaczGodzine(1, true);
    EXPECT_EQ(Sloty(*d.BiezacyWiersz()), (std::vector<int>{1, 2, 0}));
    // A third tick with two allowed gives back the first.
    d.ZaznaczGodzine(2, true);
    EXPECT_EQ(Sloty(*d.BiezacyWiersz()), (std::vector<int>{3, 2, 0}));
    EXPECT_EQ(d.BiezacyWiersz()->OpisZaznaczenia, "09:15, 09:30");
    EXPECT_EQ(d.Zaznaczono(), 2);
    d.ZaznaczGodzine(1, false);
    EXPECT_EQ(Sloty(*d.BiezacyWiersz()), (std::vector<int>{3, 0, 0}));
    d.OdznaczWszystko();
    EXPECT_EQ(d.Zaznaczono(), 0);

    // The full duty offers only the end of its queue, marked with the duty's end.
    d.UstawBiezacy(1);
    ASSERT_EQ(d.BiezacyWiersz()->klucz, kDyzurPelny);
    EXPECT_FALSE(d.GodzinaOferowana(0));
    EXPECT_TRUE(d.KoniecKolejkiDostepny());
    d.UstawIloscJednorazowo(1);
    d.ZaznaczPierwszeWolne();
    EXPECT_EQ(Sloty(*d.BiezacyWiersz()), (std::vector<int>{-1, 0, 0}));
    EXPECT_EQ(d.BiezacyWiersz()->zaznaczonaGodz[0], QDateTime(kPoniedzialek.addDays(1), QTime(9, 30)));
    // With one allowed, an hour ticked after the end-of-queue place takes its slot.
    d.UstawBiezacy(0);
    d.DopiszNaKoncuKolejki(true);
    d.ZaznaczGodzine(2, true);
    EXPECT_EQ(Sloty(*d.BiezacyWiersz()), (std::vector<int>{3, 0, 0}));

    // "Zaznacz wszystko" marks the first free hour of each day and skips the full one.
    d.ZaznaczWszystko();
    std::vector<int> zaznaczone;
    for (const auto& w : d.Dyzury())
        zaznaczone.push_back(w.IloscZaznaczen());
    EXPECT_EQ(zaznaczone[0], 1);
    EXPECT_EQ(zaznaczone[2], 1);
}

TEST_F(ZleceniePrzyjeciaTest, DeviceHoursMayTouchButNotOverlap) {
    for (const auto& [klucz, minuty] :
         {std::pair{kAparatA, 20}, std::pair{kAparatB, 20}, std::pair{kAparatC, 21}})
        Db().Exec(
            QStringLiteral(
                "INSERT INTO Aparatura_medyczna (KLUCZ, TYP, NAZWA, OSOBA, ILOSC, JEDNORAZOWO, LIMIT_W) "
                "VALUES (?, 'USG', ?, ?, 1, 1, ?)"),
            {klucz, QStringLiteral("Aparat %1").arg(klucz), kLekarz, minuty});
    TdlgZleceniePrzyjecia& d = Okno();
    ASSERT_TRUE(d.TrybAparatury());
    // A: 09:20-09:40 after B: 09:00-09:20 touches; after C: 09:00-09:21 it overlaps a minute.
    const struct {
        int pierwszy;
        const char* blad;
    } przypadki[] = {{kAparatB, ""}, {kAparatC, "Zazębienie czasu z innym aparatem"}};
    for (const auto& p : przypadki) {
        d.OdznaczWszystko();
        d.ZarezerwujGodzineAparatu(p.pierwszy, 0, true);
        EXPECT_EQ(Blad([&] { d.ZarezerwujGodzineAparatu(kAparatA, 1, true); }), QString::fromUtf8(p.blad))
            << p.pierwszy;
    }
    // The row's mark follows the earliest device hour.
    d.OdznaczWszystko();
    d.ZarezerwujGodzineAparatu(kAparatA, 1, true);
    d.ZarezerwujGodzineAparatu(kAparatB, 0, true);
    EXPECT_EQ(d.BiezacyWiersz()->OpisZaznaczenia, "09:00");
    EXPECT_EQ(d.GodzinyAparatowPacjenta().size(), 2u);
    // The patient's devices as listed, in the order of their texts: a device without an hour shows
    // blanks in place of its times.
    for (int a : {kAparatA, kAparatB, kAparatC})
        d.ZaznaczAparat(a, true);
    EXPECT_EQ(d.OpisyAparatowPacjenta(),
              (QStringList{QString(14, u' ') + QStringLiteral("Aparat %1").arg(kAparatC),
                           QStringLiteral("09:00 - 09:20 Aparat %1").arg(kAparatB),
                           QStringLiteral("09:20 - 09:40 Aparat %1").arg(kAparatA)}));
}

TEST_F(ZleceniePrzyjeciaTest, DefaultQueueIsOnlyForNfzBookingsFarEnoughAhead) {
    TdlgZleceniePrzyjecia& d = Okno();
    KvnDataSet& s = *d.Skierowania();
    const struct {
        int dniBezKolejki;
        const char* platnik;
        const char* podstawa;
        const char* kolejka;
    } przypadki[] = {
        {3, "N", "B", "T"}, // a week ahead, three days without a queue
        {7, "N", "B", "N"}, // not more than D days ahead
        {3, "P", "B", "N"}, // a private payer
        {3, "N", "K", "N"}, // a continuation referral
    };
    for (const auto& p : przypadki) {
        duty.DniBezKolejki = p.dniBezKolejki;
        s.FieldByName(QStringLiteral("DOK_UBEZP_TYP_INSTYTUCJI")).SetAsString(QString::fromLatin1(p.platnik));
        s.FieldByName(QStringLiteral("PODSTAWA")).SetAsString(QString::fromLatin1(p.podstawa));
        EXPECT_EQ(d.DomyslnaKolejka(false), QString::fromLatin1(p.kolejka))
            << p.dniBezKolejki << p.platnik << p.podstawa;
    }
}

TEST_F(ZleceniePrzyjeciaTest, ThreeMarksMakeThreeOrdersOfOneBooking) {
    TdlgZleceniePrzyjecia& d = Okno();
    d.Skierowania()->FieldByName(QStringLiteral("W_KOLEJCE")).SetAsString(QStringLiteral("N"));
    d.UstawIloscJednorazowo(3);
    d.ZaznaczGodzine(1, true);
    d.ZaznaczGodzine(2, true);
    ASSERT_EQ(d.Zaznaczono(), 3);
    d.actZapamietaj->Execute();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(Zlecen(QStringLiteral(
                  "DYZUR = 7510 AND STAN = 'D' AND TYP = 'B' AND WYK_ZAKLAD = 7501 AND DO_KOGO = 7502")),
              3);
    EXPECT_EQ(
        Db().Count(
            QStringLiteral(
                "SELECT COUNT(DISTINCT KONTYNUACJA) FROM Zlecenia WHERE PACJENT = ? AND KONTYNUACJA > 0"),
            {kPacjent}),
        1);
    // The hours are numbered on a one-patient duty: 09:00, 09:15, 09:30.
    EXPECT_EQ(
        Db().Select(QStringLiteral(
                        "SELECT LIST(LP_DYZURU, ',') FROM (SELECT LP_DYZURU FROM Zlecenia WHERE PACJENT = ? "
                        "ORDER BY NA_KIEDY)"),
                    {kPacjent})
            .toString(),
        "1,2,3");
    EXPECT_EQ(Zlecen(QStringLiteral("W_KOLEJCE = 'N' AND PRZYPADEK IS NULL")), 2);
}

TEST_F(ZleceniePrzyjeciaTest, AnHourTakenMeanwhileAsksOrGoesToTheEndOfTheQueue) {
    const struct {
        int marks;
        bool odpowiedz;
        int zlecen;
        bool przesunieto;
    } przypadki[] = {{1, false, 0, false}, {1, true, 1, true}, {2, false, 2, true}};
    for (const auto& p : przypadki) {
        Db().Exec(QStringLiteral("DELETE FROM Zlecenia WHERE PACJENT IN (?, ?) AND DYZUR = ?"),
                  {kPacjent, kInny, kDyzur});
        TdlgZleceniePrzyjecia& d = Okno();
        d.UstawIloscJednorazowo(p.marks);
        if (p.marks > 1)
            d.ZaznaczGodzine(1, true);
        // Another workstation books 09:00 after it was marked here.
        Db().Exec(
            QStringLiteral(
                "INSERT INTO Zlecenia (KLUCZ, PACJENT, DYZUR, STAN, NA_KIEDY) VALUES (7599, ?, ?, 'D', ?)"),
            {kInny, kDyzur, QDateTime(kPoniedzialek, QTime(9, 0))});
        interakcja.Script().Clear();
        if (p.marks == 1)
            interakcja.Script().AnswerNext(p.odpowiedz);
        try {
            d.actZapamietaj->Execute();
        } catch (const EKvnAbort&) {
        }
        EXPECT_EQ(Zlecen(QStringLiteral("DYZUR = 7510")), p.zlecen) << p.marks << p.odpowiedz;
        EXPECT_EQ(interakcja.Script().Messages().contains(
                      QStringLiteral("UWAGA : przesunięto część zleceń na koniec kolejki")),
                  p.przesunieto);
        if (p.przesunieto) {
            EXPECT_EQ(Zlecen(QStringLiteral(
                          "DYZUR = 7510 AND NA_KIEDY = '2026-10-05 10:00' AND LP_DYZURU IS NULL")),
                      1);
        }
        delete dlg.data();
    }
}

// Another workstation holds the duty while booking it: the hour cannot be had in any of the three
// tries; one mark asks and, answered Yes, books the end of the queue; several marks move there
// with the message after the commit.
TEST_F(ZleceniePrzyjeciaTest, AnotherWorkstationHoldingTheDutyMovesTheBookingToTheQueuesEnd) {
    const struct {
        int marks;
        int pytan;
        bool przesunieto;
    } przypadki[] = {{1, 1, true}, {2, 0, true}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.marks);
        Db().Exec(QStringLiteral("DELETE FROM Zlecenia WHERE PACJENT = ?"), {kPacjent});
        TdlgZleceniePrzyjecia& d = Okno();
        d.Skierowania()->FieldByName(QStringLiteral("W_KOLEJCE")).SetAsString(QStringLiteral("N"));
        d.UstawIloscJednorazowo(p.marks);
        if (p.marks > 1)
            d.ZaznaczGodzine(1, true);
        ASSERT_EQ(d.Zaznaczono(), p.marks);
        // The other workstation's booking transaction has the duty row locked.
        FbTransaction drugie(Db().Connection());
        drugie.Start();
        FbStatement blokada(Db().Connection(),
                            QStringLiteral("SELECT KLUCZ FROM Dyzur WHERE KLUCZ = %1 WITH LOCK").arg(kDyzur));
        blokada.Execute(&drugie);
        ASSERT_TRUE(blokada.Fetch());
        interakcja.Script().Clear();
        if (p.pytan)
            interakcja.Script().AnswerNext(true);
        d.actZapamietaj->Execute();
        blokada.Close();
        drugie.Rollback();
        EXPECT_EQ(interakcja.Script().Questions().size(), p.pytan);
        EXPECT_EQ(
            Zlecen(QStringLiteral("DYZUR = 7510 AND NA_KIEDY = '2026-10-05 10:00' AND LP_DYZURU IS NULL")),
            p.marks);
        EXPECT_EQ(interakcja.Script().Messages().contains(
                      QStringLiteral("UWAGA : przesunięto część zleceń na koniec kolejki")),
                  p.przesunieto);
        delete dlg.data();
    }
}

TEST_F(ZleceniePrzyjeciaTest, TheReservationWindowIsTheDutysMinutesLessOne) {
    // The duty gives no minutes: 10 are taken, so the window is 9 minutes either side.
    const struct {
        const char* inne;
        int zlecen;
    } przypadki[] = {{"09:09", 0}, {"09:10", 1}, {"08:51", 0}, {"08:50", 1}};
    for (const auto& p : przypadki) {
        Db().Exec(QStringLiteral("DELETE FROM Zlecenia WHERE DYZUR = ?"), {kDyzurZero});
        TdlgZleceniePrzyjecia& d = Okno(kDyzurZero, kPoniedzialek.addDays(2));
        ASSERT_EQ(d.BiezacyWiersz()->klucz, kDyzurZero);
        ASSERT_EQ(d.Zaznaczono(), 1);
        d.Skierowania()->FieldByName(QStringLiteral("W_KOLEJCE")).SetAsString(QStringLiteral("N"));
        Db().Exec(
            QStringLiteral(
                "INSERT INTO Zlecenia (KLUCZ, PACJENT, DYZUR, STAN, NA_KIEDY) VALUES (7598, ?, ?, 'W', ?)"),
            {kInny, kDyzurZero,
             QDateTime(kPoniedzialek.addDays(2), QTime::fromString(QString::fromLatin1(p.inne), "HH:mm"))});
        interakcja.Script().AnswerNext(false);
        try {
            d.actZapamietaj->Execute();
        } catch (const EKvnAbort&) {
        }
        EXPECT_EQ(Zlecen(QStringLiteral("DYZUR = 7512")), p.zlecen) << p.inne;
        delete dlg.data();
    }
}

TEST_F(ZleceniePrzyjeciaTest, TheQueueNeedsThePatientsIdentity) {
    const struct {
        QVariant pesel;
        const char* blad;
    } przypadki[] = {
        {QVariant(),
         "Pacjenta bez podanego nr Pesel/dowodu/paszportu/nr EKUZ\n\rnie mozna zapisać do kolejki"},
        {QStringLiteral("80010112345"), ""}};
    for (const auto& p : przypadki) {
        Db().Exec(QStringLiteral("DELETE FROM Zlecenia WHERE PACJENT = ?"), {kPacjent});
        Db().Exec(QStringLiteral("UPDATE Pacjenci SET PESEL = ? WHERE KLUCZ = ?"), {p.pesel, kPacjent});
        obj->dmPacjenci()->SetKluczPacjenta(kPacjent);
        TdlgZleceniePrzyjecia& d = Okno();
        d.Skierowania()->FieldByName(QStringLiteral("W_KOLEJCE")).SetAsString(QStringLiteral("T"));
        EXPECT_EQ(Blad([&] { d.actZapamietaj->Execute(); }), QString::fromUtf8(p.blad));
        EXPECT_EQ(Zlecen(QStringLiteral("W_KOLEJCE = 'T'")), *p.blad ? 0 : 1);
        delete dlg.data();
    }
    Db().Exec(QStringLiteral("UPDATE Pacjenci SET PESEL = NULL WHERE KLUCZ = ?"), {kPacjent});
}

TEST_F(ZleceniePrzyjeciaTest, AnotherOrderWithinTenMinutesIsAClash) {
    const struct {
        int sekund;
        bool pytanie;
    } przypadki[] = {{599, true}, {600, false}, {-599, true}};
    for (const auto& p : przypadki) {
        Db().Exec(QStringLiteral("DELETE FROM Zlecenia WHERE PACJENT = ?"), {kPacjent});
        Db().Exec(QStringLiteral(
                      "INSERT INTO Zlecenia (KLUCZ, PACJENT, DYZUR, STAN, NA_KIEDY, WYK_ZAKLAD, DO_KOGO) "
                      "VALUES (7597, ?, 0, 'D', ?, 1, ?)"),
                  {kPacjent, QDateTime(kPoniedzialek, QTime(9, 0)).addSecs(p.sekund), kLekarz});
        TdlgZleceniePrzyjecia& d = Okno();
        interakcja.Script().Clear();
        if (p.pytanie)
            interakcja.Script().AnswerNext(false);
        try {
            d.actZapamietaj->Execute();
        } catch (const EKvnAbort&) {
        }
        const QStringList pytania = interakcja.Script().Questions();
        EXPECT_EQ(!pytania.isEmpty() &&
                      pytania.front().contains(QStringLiteral("zazębia się z innym do : Sowa Anna")),
                  p.pytanie)
            << p.sekund;
        EXPECT_EQ(Zlecen(QStringLiteral("DYZUR = 7510")), p.pytanie ? 0 : 1) << p.sekund;
        delete dlg.data();
    }
}

TEST_F(ZleceniePrzyjeciaTest, AMovedOrderEndsAsTheBookingIsMade) {
    const struct {
        const char* stan;
        const char* nowy;
        QVariant przyczyna;
    } przypadki[] = {{"D", "T", QStringLiteral("5")}, {"W", "G", QVariant()}};
    for (const auto& p : przypadki) {
        Db().Exec(QStringLiteral("DELETE FROM Zlecenia WHERE PACJENT = ?"), {kPacjent});
        Db().Exec(
            QStringLiteral(
                "INSERT INTO Zlecenia (KLUCZ, PACJENT, POBYT, DYZUR, STAN, NA_KIEDY, TYP, RODZAJ, DATA) "
                "VALUES (7596, ?, ?, 0, ?, '2026-09-29 08:00', 'B', 'J', '2026-09-20')"),
            {kPacjent, pobyt, QString::fromLatin1(p.stan)});
        obj->dmZlecenia()->ZleceniaPobytuOtworz(pobyt);
        obj->FieldByName(QStringLiteral("TypZleceniaGrafiku"))->SetAsString(QStringLiteral("P"));
        obj->FieldByName(QStringLiteral("PrzenoszoneZlecenie"))->SetAsInteger(7596);
        TdlgZleceniePrzyjecia& d = Okno();
        d.ZaznaczPierwszeWolne();
        if (d.Zaznaczono() == 0)
            d.ZaznaczGodzine(0, true);
        d.actZapamietaj->Execute();
        EXPECT_EQ(Db().Select(QStringLiteral("SELECT STAN FROM Zlecenia WHERE KLUCZ = 7596")).toString(),
                  QString::fromLatin1(p.nowy));
        EXPECT_EQ(Db().Select(QStringLiteral("SELECT PRZYCZYNA_REZYGNACJI FROM Zlecenia WHERE KLUCZ = 7596"))
                      .toString()
                      .trimmed(),
                  p.przyczyna.toString());
        EXPECT_EQ(Zlecen(QStringLiteral("PRZENIESIENIE = 7596")), 1);
        delete dlg.data();
    }
}

TEST_F(ZleceniePrzyjeciaTest, AnErrorInsideTheTransactionLeavesNothing) {
    Db().Exec(QStringLiteral(
                  "INSERT INTO Aparatura_medyczna (KLUCZ, TYP, NAZWA, OSOBA, ILOSC, JEDNORAZOWO, LIMIT_W) "
                  "VALUES (?, 'USG', 'Aparat', ?, 1, 1, 20)"),
              {kAparatA, kLekarz});
    TdlgZleceniePrzyjecia& d = Okno();
    d.ZarezerwujGodzineAparatu(kAparatA, 0, true);
    ASSERT_EQ(d.Zaznaczono(), 1);
    // The device goes between the marking and the save: its booking row cannot be written.
    Db().Exec(QStringLiteral("CREATE EXCEPTION KVN_TEST_REZERWACJA 'Aparat wycofany'"));
    Db().Exec(QStringLiteral("CREATE TRIGGER KVN_TEST_REZERWACJA FOR Rezerwacje_aparatury BEFORE INSERT AS "
                             "BEGIN EXCEPTION KVN_TEST_REZERWACJA; END"));
    EXPECT_TRUE(Blad([&] { d.actZapamietaj->Execute(); }).contains(QStringLiteral("Aparat wycofany")));
    EXPECT_EQ(Zlecen(), 0);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Rezerwacje_aparatury")), 0);
    delete dlg.data();
    Db().Exec(QStringLiteral("DROP TRIGGER KVN_TEST_REZERWACJA"));
    Db().Exec(QStringLiteral("DROP EXCEPTION KVN_TEST_REZERWACJA"));
}

// The extension package registered by the dialog reads the booking's unit, duty type and day, and
// its answer to the acceptance decides whether the save goes on; the dialog's end withdraws it.
TEST_F(ZleceniePrzyjeciaTest, TheExtensionPackageSeesTheBookingAndMayRefuseIt) {
    const struct {
        const char* akceptacja;
        int zlecen;
    } przypadki[] = {{"false", 0}, {"true", 1}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.akceptacja);
        Db().Exec(QStringLiteral("DELETE FROM Zlecenia WHERE PACJENT = ?"), {kPacjent});
        PakietRozszerzen pakiet(QStringLiteral("REZERWACJA"),
                                {{QStringLiteral("DANE"), QStringLiteral("ZAKLADGRAFIKU")},
                                 {QStringLiteral("DANE"), QStringLiteral("TYPDYZURU")},
                                 {QStringLiteral("DANE"), QStringLiteral("DATAGRAFIKU")},
                                 {QStringLiteral("DANE"), QStringLiteral("INNE")},
                                 {QStringLiteral("FUNKCJA"), QStringLiteral("AKCEPTACJAREZERWACJI"),
                                  QString::fromLatin1(p.akceptacja)}});
        ASSERT_TRUE(pakiet.Gotowy());
        TdlgZleceniePrzyjecia& d = Okno();
        d.Skierowania()->FieldByName(QStringLiteral("W_KOLEJCE")).SetAsString(QStringLiteral("N"));
        ASSERT_EQ(d.Zaznaczono(), 1);
        try {
            d.actZapamietaj->Execute();
        } catch (const EKvnAbort&) {
        }
        EXPECT_EQ(Zlecen(), p.zlecen);
        const QStringList log = pakiet.Log();
        EXPECT_EQ(log.value(0), QStringLiteral("FormInstall ZLECENIEPRZYJECIA"));
        EXPECT_TRUE(log.value(1).startsWith(QStringLiteral("ZLECENIEPRZYJECIA|REZERWACJA")))
            << log.value(1).toStdString();
        EXPECT_EQ(
            log.mid(2),
            (QStringList{QStringLiteral("ZAKLADGRAFIKU=%1").arg(kPoradnia), QStringLiteral("TYPDYZURU=POR"),
                         QStringLiteral("DATAGRAFIKU=2026-10-05"), QStringLiteral("INNE=")}));
        delete dlg.data();
        EXPECT_EQ(pakiet.Log().value(log.size()), QStringLiteral("UnInstall ZLECENIEPRZYJECIA"));
    }
}

// A unit that asks for it has the basis confirmed and the referral's errors shown before the save.
TEST_F(ZleceniePrzyjeciaTest, TheUnitAsksToCheckTheReferral) {
    Db().Exec(QStringLiteral("UPDATE Zaklady SET DANE = ? WHERE KLUCZ = ?"),
              {QStringLiteral("[Domyslne]\r\nPytanieOSkierowanie=T\r\n"), obj->Zaklad()});
    const struct {
        const char* opis;
        const char* podstawa;
        std::vector<bool> odpowiedzi;
        int pytan;
        int zlecen;
    } przypadki[] = {
        {"the basis not confirmed", "B", {false}, 1, 0},
        {"no basis: its error is asked about and No stops", "", {true, false}, 2, 0},
        {"no basis, saved all the same", "", {true, true}, 2, 1},
        {"a basis without errors asks once", "B", {true}, 1, 1},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Db().Exec(QStringLiteral("DELETE FROM Zlecenia WHERE PACJENT = ?"), {kPacjent});
        TdlgZleceniePrzyjecia& d = Okno();
        KvnDataSet& s = *d.Skierowania();
        for (const char* pole : {"SKR_DATA", "SKR_FIRMA", "SKR_OSOBA", "SKR_ZAKLAD"})
            s.FieldByName(QString::fromLatin1(pole)).Clear();
        s.FieldByName(QStringLiteral("PODSTAWA")).SetAsString(QString::fromLatin1(p.podstawa));
        s.FieldByName(QStringLiteral("W_KOLEJCE")).SetAsString(QStringLiteral("N"));
        interakcja.Script().Clear();
        for (bool o : p.odpowiedzi)
            interakcja.Script().AnswerNext(o);
        try {
            d.actZapamietaj->Execute();
        } catch (const EKvnAbort&) {
        }
        const QStringList pytania = interakcja.Script().Questions();
        ASSERT_EQ(pytania.size(), p.pytan) << pytania.join(u'|').toStdString();
        EXPECT_TRUE(pytania.front().startsWith(QStringLiteral(
            "Proszę sprawdzić czy wszystkie dane podstawy przyjęcia\n\r(Płatnik, skierowanie)")));
        if (p.pytan > 1) {
            EXPECT_TRUE(pytania[1].startsWith(QStringLiteral("Dane skierowania zawierają błędy \n\r")));
            EXPECT_TRUE(pytania[1].endsWith(
                QStringLiteral("\n\rCzy mimo to utworzyć zlecenie (-a) przyjęcia dla pacjenta ?")));
        }
        EXPECT_EQ(Zlecen(), p.zlecen);
        delete dlg.data();
    }
    Db().Exec(QStringLiteral("UPDATE Zaklady SET DANE = NULL WHERE KLUCZ = ?"), {obj->Zaklad()});
}

// A child under one year without documents of its own goes to the queue on the insured person's.
TEST_F(ZleceniePrzyjeciaTest, AnInfantQueuesOnTheInsuredPersonsIdentity) {
    const struct {
        const char* opis;
        QDate urodzony;
        QVariant peselUbezpieczonego;
        bool zapisane;
    } przypadki[] = {
        {"an infant, the insured person known", QDate(2026, 3, 1), QStringLiteral("80010112345"), true},
        {"an infant, the insured person without documents", QDate(2026, 3, 1), QVariant(), false},
        {"a year old", QDate(2025, 9, 28), QStringLiteral("80010112345"), false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Db().Exec(QStringLiteral("DELETE FROM Zlecenia WHERE PACJENT = ?"), {kPacjent});
        Db().Exec(QStringLiteral("UPDATE Pacjenci SET PESEL = NULL, TYPDOWODU = NULL, DOWOD = NULL, "
                                 "DATAURODZENIA = ?, UBEZPIECZYCIEL = ? WHERE KLUCZ = ?"),
                  {p.urodzony, kInny, kPacjent});
        Db().Exec(QStringLiteral("UPDATE Pacjenci SET PESEL = ? WHERE KLUCZ = ?"),
                  {p.peselUbezpieczonego, kInny});
        obj->dmPacjenci()->SetKluczPacjenta(kPacjent);
        TdlgZleceniePrzyjecia& d = Okno();
        d.Skierowania()->FieldByName(QStringLiteral("W_KOLEJCE")).SetAsString(QStringLiteral("T"));
        const QString blad = Blad([&] { d.actZapamietaj->Execute(); });
        EXPECT_EQ(blad.isEmpty(), p.zapisane) << blad.toStdString();
        EXPECT_EQ(Zlecen(QStringLiteral("W_KOLEJCE = 'T'")), p.zapisane ? 1 : 0);
        delete dlg.data();
    }
    Db().Exec(
        QStringLiteral("UPDATE Pacjenci SET DATAURODZENIA = NULL, UBEZPIECZYCIEL = NULL WHERE KLUCZ = ?"),
        {kPacjent});
    Db().Exec(QStringLiteral("UPDATE Pacjenci SET PESEL = NULL WHERE KLUCZ = ?"), {kInny});
}

// The doctor popup lists the unit's persons with duties from this week on and shows the chosen
// one's duties; the day and hour conditions narrow the duties and the hours marked.
TEST_F(ZleceniePrzyjeciaTest, ThePopupsAndConditionsChooseTheDuties) {
    constexpr int kDrugi = 7504;
    Db().Exec(
        QStringLiteral("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, GRUPA) VALUES (?, 'Bąk', 'Ewa', 'L')"),
        {kDrugi});
    Db().Exec(QStringLiteral("INSERT INTO Dyzur (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO, "
                             "LIMIT_W, JEDNORAZOWO, LP_START) VALUES (7513, ?, 1, ?, 'POR', ?, ?, 15, 1, 1)"),
              {kDrugi, kPoradnia, QDateTime(kPoniedzialek.addDays(3), QTime(11, 0)),
               QDateTime(kPoniedzialek.addDays(3), QTime(12, 0))});
    // Another unit of the clinic's group the booking may go to.
    Db().Exec(QStringLiteral("UPDATE Zaklady SET DANE = ? WHERE KLUCZ = ?"),
              {QStringLiteral("[Domyslne]\r\nDopuszczacZmianeZakladuGrafiku=T\r\n"), kPoradnia});
    TdlgZleceniePrzyjecia& d = Okno();
    QStringList lekarze;
    for (QAction* a : d.mnLekarze->actions())
        lekarze << a->text();
    EXPECT_EQ(lekarze, (QStringList{QStringLiteral("Bąk Ewa"), QStringLiteral("Sowa Anna")}));
    d.mnLekarze->actions().front()->trigger();
    ASSERT_EQ(d.Dyzury().size(), 1u);
    EXPECT_EQ(d.Dyzury().front().klucz, 7513);
    EXPECT_EQ(d.btnLekarz->text(), QStringLiteral("Bąk Ewa"));
    d.WybierzLekarza(kLekarz, QStringLiteral("Sowa Anna"));

    // Tuesdays only, then any day again.
    d.UstawDniTygodnia({2});
    ASSERT_EQ(d.Dyzury().size(), 1u);
    EXPECT_EQ(d.Dyzury().front().klucz, kDyzurPelny);
    d.UstawDniTygodnia({});
    ASSERT_GE(d.Dyzury().size(), 3u);
    // From 09:20 the first hour marked is 09:30.
    d.UstawWarunekGodzin(true, QTime(9, 20), QTime(10, 0));
    d.UstawBiezacy(0);
    ASSERT_EQ(d.BiezacyWiersz()->klucz, kDyzur);
    d.ZaznaczPierwszeWolne();
    EXPECT_EQ(Sloty(*d.BiezacyWiersz()), (std::vector<int>{3, 0, 0}));

    // The unit popup: the served units of the group; the choice executes the orders.
    ASSERT_FALSE(d.btnZaklad->isHidden());
    QList<int> zaklady;
    for (QAction* a : d.mnZaklady->actions())
        zaklady << a->data().toInt();
    EXPECT_TRUE(zaklady.contains(kBezGrafiku) && zaklady.contains(kPoradnia));
    d.WybierzZaklad(kBezGrafiku);
    d.Skierowania()->FieldByName(QStringLiteral("W_KOLEJCE")).SetAsString(QStringLiteral("N"));
    d.actZapamietaj->Execute();
    EXPECT_EQ(Zlecen(QStringLiteral("WYK_ZAKLAD = %1 AND DYZUR = %2 AND NA_KIEDY = '2026-10-05 09:30'")
                         .arg(kBezGrafiku)
                         .arg(kDyzur)),
              1);
    Db().Exec(QStringLiteral("UPDATE Zaklady SET DANE = NULL WHERE KLUCZ = ?"), {kPoradnia});
}

// The oncology card with its stage from the program's dictionary and the diagnosis typed through
// the ICD-10 mask go from the basis into the order.
TEST_F(ZleceniePrzyjeciaTest, TheOncologyCardAndTheMaskedDiagnosisGoIntoTheOrder) {
    program->SetDictionary(QString(), QStringLiteral("EtapKartyOnkologicznej"),
                           QStringLiteral("1=Etap pierwszy\n2=Etap drugi"), aplmClear);
    TdlgZleceniePrzyjecia& d = Okno();
    ASSERT_EQ(d.cbOnkologiaEtap->count(), 2);
    ASSERT_EQ(d.Zaznaczono(), 1);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    d.eChoroba->setFocus();
    QTest::keyClicks(d.eChoroba, QStringLiteral("c501"));
    d.eOnkologiaKarta->setFocus();
    QTest::keyClicks(d.eOnkologiaKarta, QStringLiteral("DILO/7/2026"));
    d.cbOnkologiaEtap->setFocus();
    d.cbOnkologiaEtap->SetValue(QStringLiteral("2"));
    emit d.cbOnkologiaEtap->activated(d.cbOnkologiaEtap->currentIndex());
    KvnDataSet& s = *d.Skierowania();
    EXPECT_EQ(Tekst(s, "CHOROBA"), QStringLiteral("C50.1"));
    s.FieldByName(QStringLiteral("W_KOLEJCE")).SetAsString(QStringLiteral("N"));
    d.actZapamietaj->Execute();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(Zlecen(QStringLiteral("CHOROBA = 'C50.1' AND ONKOLOGIA_KARTA = 'DILO/7/2026' AND "
                                    "ONKOLOGIA_ETAP = '2'")),
              1);
    program->SetDictionary(QString(), QStringLiteral("EtapKartyOnkologicznej"), QString(), aplmClear);
}

// The diagnosis code, the queue and the case are read-only without the user's edit state; the
// device list is closed while anything is marked.
TEST_F(ZleceniePrzyjeciaTest, EditSwitchesFollowTheEditStateAndTheMarks) {
    Db().Exec(QStringLiteral("INSERT INTO Aparatura_medyczna (KLUCZ, TYP, NAZWA, OSOBA, ILOSC, JEDNORAZOWO, "
                             "LIMIT_W) VALUES (?, 'USG', 'Aparat', ?, 1, 1, 20)"),
              {kAparatA, kLekarz});
    TdlgZleceniePrzyjecia& d = Okno();
    ASSERT_TRUE(d.TrybAparatury());
    const std::vector<TKvnControl*> przelaczane{d.eChoroba, d.cbWKolejce, d.cbPrzypadek};
    EXPECT_TRUE(d.lbAparaty->isEnabled());
    for (const TKvnControl* c : przelaczane)
        EXPECT_FALSE(c->ReadOnly());

    d.ZarezerwujGodzineAparatu(kAparatA, 0, true);
    ASSERT_EQ(d.Zaznaczono(), 1);
    EXPECT_FALSE(d.lbAparaty->isEnabled());
    d.OdznaczWszystko();
    EXPECT_TRUE(d.lbAparaty->isEnabled());

    d.SetUserState(QStringLiteral("EDIT"), false);
    d.ActionList()->UpdateFormState(true, false);
    for (const TKvnControl* c : przelaczane)
        EXPECT_TRUE(c->ReadOnly());
    EXPECT_FALSE(d.eOnkologiaKarta->ReadOnly());
    // What is typed into the locked code is undone.
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    d.eChoroba->setFocus();
    QTest::keyClicks(d.eChoroba, QStringLiteral("j18"));
    d.eOnkologiaKarta->setFocus();
    EXPECT_EQ(Tekst(*d.Skierowania(), "CHOROBA"), QString());
    d.SetUserState(QStringLiteral("EDIT"), true);
    d.ActionList()->UpdateFormState(true, false);
    EXPECT_FALSE(d.eChoroba->ReadOnly());
    d.eChoroba->setFocus();
    QTest::keyClicks(d.eChoroba, QStringLiteral("j18"));
    d.eOnkologiaKarta->setFocus();
    EXPECT_EQ(Tekst(*d.Skierowania(), "CHOROBA"), QStringLiteral("J18"));
}

// The procedures to do: one procedure once; the removal asks first.
TEST_F(ZleceniePrzyjeciaTest, AProcedureIsListedOnce) {
    Db().Exec(QStringLiteral(
        "INSERT INTO Procedury (KLUCZ, NAZWA, MKPM, SYMBOL) VALUES (7541, 'EKG', '89.52', 'E1')"));
    TdlgZleceniePrzyjecia& d = Okno();
    d.DodajProcedure(7541);
    EXPECT_EQ(Blad([&] { d.DodajProcedure(7541); }), QStringLiteral("W wykazie jest już wybrana procedura"));
    KvnDataSet& p = *d.Procedury();
    ASSERT_EQ(p.RecordCount(), 1);
    EXPECT_EQ(p.FieldByName(QStringLiteral("MKPM")).AsString(), QStringLiteral("89.52"));
    for (const bool odpowiedz : {false, true}) {
        interakcja.Script().Clear();
        interakcja.Script().AnswerNext(odpowiedz);
        d.UsunProcedure();
        EXPECT_EQ(interakcja.Script().Questions(),
                  QStringList{QStringLiteral("Czy usunąć procedurę z wykazu do wykonania ?")});
        EXPECT_EQ(p.RecordCount(), odpowiedz ? 0 : 1);
    }
    Db().Exec(QStringLiteral("DELETE FROM Procedury WHERE KLUCZ = 7541"));
}

// The portal books after the commit; a refusal answered No takes the whole booking back and the
// portal gets the cancellation of what it already holds.
TEST_F(ZleceniePrzyjeciaTest, PortalBookingsComeAfterTheCommit) {
    FakePortal portal;
    portal.Start();
    QTemporaryDir dir;
    const QString klucz = dir.filePath(QStringLiteral("klucz"));
    {
        QFile plik(klucz);
        ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
        plik.write(QByteArray(32, '\x11').toHex());
    }
    program->IniFile.ReadFromString(portal.Ustawienia(klucz), aplmOverWrite);
    program->Variables.ReadFromString(QStringLiteral("[Telemedycyna]\r\nLogin=firma\r\nHaslo=%1\r\n")
                                          .arg(KvnSekrety::Zabezpiecz(QStringLiteral("haslo-firmy"))),
                                      aplmOverWrite);
    program->WPortalu = true;
    Db().Exec(QStringLiteral("UPDATE Dyzur SET WPORTALU = 14 WHERE KLUCZ = ?"), {kDyzur});

    TdlgZleceniePrzyjecia& d = Okno();
    d.UstawIloscJednorazowo(2);
    d.ZaznaczGodzine(1, true);
    d.actZapamietaj->Execute();
    EXPECT_EQ(Zlecen(QStringLiteral("WPORTALU IN (7001, 7002)")), 2);
    const auto dopisane = portal.Zadania(QStringLiteral("DopisanieRezerwacji"));
    ASSERT_EQ(dopisane.size(), 2);
    EXPECT_TRUE(dopisane.front().Tekst.contains("\"kluczdyzuru\":\"14\""))
        << dopisane.front().Tekst.toStdString();
    delete dlg.data();

    // The second booking is refused and the user gives up.
    Db().Exec(QStringLiteral("DELETE FROM Zlecenia WHERE PACJENT = ?"), {kPacjent});
    int wywolan = 0;
    portal.Odpowiedz(QStringLiteral("DopisanieRezerwacji"), [&wywolan](const QJsonObject& z) {
        const QString zlecenie = z.value(QStringLiteral("nowe_rezerwacje")).toObject().keys().value(0);
        const QJsonObject pozycja = ++wywolan == 1
                                        ? QJsonObject{{"poprawnosc", "T"}, {"rezerwacja", "8101"}}
                                        : QJsonObject{{"poprawnosc", "N"}, {"opis_bledu", "Termin zajęty"}};
        return FakePortal::Poprawna({{"wykaz_rezerwacji", QJsonObject{{zlecenie, pozycja}}}});
    });
    TdlgZleceniePrzyjecia& d2 = Okno();
    d2.UstawIloscJednorazowo(2);
    d2.ZaznaczGodzine(1, true);
    interakcja.Script().AnswerNext(false);
    d2.actZapamietaj->Execute();
    EXPECT_EQ(Zlecen(), 0);
    EXPECT_EQ(portal.UsunieteRezerwacje(), QList<int>{8101});
    EXPECT_NE(d2.result(), QDialog::Accepted);
    program->WPortalu = false;
}

// The admission room's orders window: its own rights and kinds; a clinic with schedules books
// through the dialog with its first free duty, one without opens today's order directly.
TEST_F(ZleceniePrzyjeciaTest, AdmissionRoomOrdersBookOrOpenTheOrder) {
    obj->SetState(QStringLiteral("WROTNIA"));
    obj->FCanEditWrotnia = true;
    // The stay of the test lies on a ward: the order window asks the ward's right, this one the room's.
    PrawoDoOddzialu();
    Db().Exec(QStringLiteral(
                  "INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, WARTOSC) "
                  "VALUES (7, 'O', 'F', 'WROTNII', :z, 'WIZYTY', 'NEW')"),
              {kOddzial});
    KvnModalScope modalne;
    QPointer<TfrmZleceniaWrotnii> okno;
    OpenForm(okno,
             {.ParamObject = obj.get(), .ZakladOrg = kOddzial, .NazwaZakladuOrg = QStringLiteral("Izba")});
    const auto zwolnij = qScopeGuard([&okno] { delete okno.data(); });
    EXPECT_EQ(
        okno->ActionList()->Params.ReadAsString(QStringLiteral("USERRIGHTS"), QStringLiteral("ZAKLADKA")),
        QStringLiteral("WROTNII"));
    EXPECT_FALSE(okno->actDlaPielegniarki->isVisible());
    EXPECT_EQ(okno->cbRodzaj->count(), 7);
    EXPECT_EQ(okno->cbRodzaj->itemText(6), QStringLiteral("Skierowanie pobrane (z P1)"));
    const auto jednostka = [&](int klucz) {
        for (QAction* a : okno->mnGabinety->actions())
            if (a->data().toInt() == klucz)
                return a;
        return static_cast<QAction*>(nullptr);
    };
    ASSERT_NE(jednostka(kPoradnia), nullptr);
    ASSERT_NE(jednostka(kBezGrafiku), nullptr);
    int dyzur = 0;
    modalne.Next([&](QWidget& w) {
        auto* d = qobject_cast<TdlgZleceniePrzyjecia*>(&w);
        EXPECT_NE(d, nullptr);
        if (d && d->BiezacyWiersz())
            dyzur = d->BiezacyWiersz()->klucz;
        return false;
    });
    jednostka(kPoradnia)->trigger();
    EXPECT_EQ(dyzur, kDyzur) << interakcja.Script().Messages().join(u';').toStdString();
    QDateTime naKiedy;
    QString typ;
    modalne.Next([&](QWidget& w) {
        auto* p = qobject_cast<TfrmZleceniePrzyjecia*>(&w);
        EXPECT_NE(p, nullptr);
        if (!p)
            return false;
        const KvnDataSet& z = *p->dmZlecenia()->Zlecenia();
        naKiedy = z.FieldByName(QStringLiteral("NA_KIEDY")).AsDateTime();
        typ = z.FieldByName(QStringLiteral("TYP")).AsString();
        p->actAnuluj->Execute();
        return false;
    });
    jednostka(kBezGrafiku)->trigger();
    EXPECT_EQ(modalne.Runs(), 2) << interakcja.Script().Messages().join(u';').toStdString();
    EXPECT_EQ(typ, QStringLiteral("B"));
    EXPECT_EQ(naKiedy.date(), TdmDataBase::GlobalRequired().ServerTime().date());
    EXPECT_EQ(Zlecen(), 0) << "cancelled";
}

// The online doctor platform books after the commit too; the second mark refused and the
// booking given up, the platform gets the cancellation of the first.
TEST_F(ZleceniePrzyjeciaTest, PlatformBookingsComeAfterTheCommitAndAreCancelledWithTheBooking) {
    HttpsTestBed bed;
    int ksiazki = 0;
    QStringList odwolane;
    bed.Server().Post("/oauth/v2/token", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"access_token":"zeton","expires_in":300})", "application/json");
    });
    bed.Server().Post(R"(/api/v3/integration/facilities/F9/doctors/D77/addresses/A5/slots/(.+)/book)",
                      [&ksiazki](const httplib::Request&, httplib::Response& res) {
                          if (++ksiazki == 1) {
                              res.status = 201;
                              res.set_content(R"({"id":"4711"})", "application/json");
                          } else {
                              res.status = 400;
                              res.set_content(R"({"error":"slot not available"})", "application/json");
                          }
                      });
    bed.Server().Delete(R"(/api/v3/integration/facilities/F9/doctors/D77/addresses/A5/bookings/(.+))",
                        [&odwolane](const httplib::Request& req, httplib::Response& res) {
                            odwolane << QString::fromStdString(req.matches[1]);
                            res.status = 204;
                        });
    bed.Start();
    program->IniFile.ReadFromString(QStringLiteral("[ZNANYLEKARZ]\r\nAdres=%1\r\nPlikCA=%2\r\n")
                                        .arg(bed.Url(QStringLiteral("/")), bed.CaFile()),
                                    aplmOverWrite);
    program->Variables.ReadFromString(
        QStringLiteral("[ZnanyLekarz]\r\nZN_ClientId=klient\r\nZN_Secret=sekret\r\nZN_Facility=F9\r\n"),
        aplmOverWrite);
    Db().Exec(QStringLiteral("UPDATE Osoby SET PRAWA = ? WHERE KLUCZ = ?"),
              {QStringLiteral("[ZnanyLekarz]\r\nZNL_Ident=D77\r\n[ZnanyLekarz.ZNL_Gabinety]\r\nA5=%1\r\n")
                   .arg(kPoradnia),
               kLekarz});
    Db().Exec(QStringLiteral("UPDATE Dyzur SET ZNANYLEKARZ = 555 WHERE KLUCZ = ?"), {kDyzur});

    TdlgZleceniePrzyjecia& d = Okno();
    ASSERT_FALSE(d.chbZnanyLekarz->isHidden()) << "a duty with a platform service where the platform is set";
    d.UstawIloscJednorazowo(2);
    d.ZaznaczGodzine(1, true);
    interakcja.Script().AnswerNext(false);
    d.actZapamietaj->Execute();
    EXPECT_EQ(ksiazki, 2);
    EXPECT_TRUE(interakcja.Script().Questions().value(0).startsWith(
        QStringLiteral("Rejestracja w Znanym lekarzu nie powiodła się")));
    EXPECT_EQ(Zlecen(), 0);
    EXPECT_EQ(odwolane, QStringList{QStringLiteral("4711")});
    Db().Exec(QStringLiteral("UPDATE Osoby SET PRAWA = NULL WHERE KLUCZ = ?"), {kLekarz});
}

} // namespace

namespace {

// Taking a booking back removes its orders with their procedures and device hours, leaves the
// patient's other orders, and gives the moved order its state, queue mark and number again;
// a moved order that had no queue mark or number gets none back.
TEST_F(ZleceniePrzyjeciaTest, TakingABookingBackPutsTheMovedOrderBackAsItWas) {
    const struct {
        const char* kolejka;
        int nr;
    } przypadki[] = {{"T", 4}, {"", 0}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nr);
        for (const char* t : {"DELETE FROM Procedury_zlecenia", "DELETE FROM Rezerwacje_aparatury"})
            Db().Exec(QString::fromLatin1(t));
        Db().Exec(QStringLiteral("DELETE FROM Zlecenia WHERE PACJENT = ?"), {kPacjent});
        for (int klucz : {7601, 7602, 7603})
            Db().Exec(QStringLiteral("INSERT INTO Zlecenia (KLUCZ, PACJENT, STAN) VALUES (?, ?, 'D')"),
                      {klucz, kPacjent});
        Db().Exec(
            QStringLiteral("INSERT INTO Zlecenia (KLUCZ, PACJENT, STAN, PRZYCZYNA_REZYGNACJI, PRZYCZ_ZT, "
                           "WYK_OSOBA, WYK_DATA, W_KOLEJCE, NR_KOLEJKI) VALUES (7604, ?, 'T', '5', "
                           "'Przeniesione w rejestracji', 1, '2026-09-28 12:00', 'N', NULL)"),
            {kPacjent});
        for (int zlecenie : {7601, 7602, 7603}) {
            Db().Exec(QStringLiteral("INSERT INTO Procedury_zlecenia (KLUCZ, ZLECENIE) VALUES (?, ?)"),
                      {zlecenie + 100, zlecenie});
            Db().Exec(QStringLiteral("INSERT INTO Rezerwacje_aparatury (KLUCZ, ZLECENIE) VALUES (?, ?)"),
                      {zlecenie + 100, zlecenie});
        }
        TdmZleceniePrzyjecia::WycofajZlecenia(
            {7601, 7602},
            TPrzenoszoneZlecenie{7604, QStringLiteral("D"), QString::fromLatin1(p.kolejka), p.nr});
        EXPECT_EQ(Zlecen(QStringLiteral("KLUCZ IN (7601, 7602)")), 0);
        EXPECT_EQ(Zlecen(QStringLiteral("KLUCZ = 7603")), 1);
        for (const char* tabela : {"Procedury_zlecenia", "Rezerwacje_aparatury"})
            EXPECT_EQ(
                Db().Count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ZLECENIE BETWEEN 7601 AND 7603")
                               .arg(QString::fromLatin1(tabela))),
                1)
                << tabela;
        EXPECT_EQ(Zlecen(QStringLiteral("KLUCZ = 7604 AND STAN = 'D' AND PRZYCZYNA_REZYGNACJI IS NULL AND "
                                        "PRZYCZ_ZT IS NULL AND WYK_OSOBA IS NULL AND WYK_DATA IS NULL")),
                  1);
        EXPECT_EQ(Db().Select(QStringLiteral("SELECT W_KOLEJCE FROM Zlecenia WHERE KLUCZ = 7604")).toString(),
                  QString::fromLatin1(p.kolejka));
        const QVariant nr = Db().Select(QStringLiteral("SELECT NR_KOLEJKI FROM Zlecenia WHERE KLUCZ = 7604"));
        EXPECT_EQ(nr.isNull(), p.nr == 0);
        EXPECT_EQ(nr.toInt(), p.nr);
    }
    // Without a moved order only the booking's orders go.
    TdmZleceniePrzyjecia::WycofajZlecenia({7603}, std::nullopt);
    EXPECT_EQ(Zlecen(QStringLiteral("KLUCZ = 7603")), 0);
    EXPECT_EQ(Zlecen(QStringLiteral("KLUCZ = 7604 AND STAN = 'D'")), 1);
}

// Each outside booking's key goes into its own column of the order.
TEST_F(ZleceniePrzyjeciaTest, AnOutsideBookingsKeyGoesIntoItsOwnColumn) {
    using Klucz = TdmZleceniePrzyjecia::KluczZewnetrzny;
    Db().Exec(QStringLiteral("INSERT INTO Zlecenia (KLUCZ, PACJENT, STAN) VALUES (7611, ?, 'D')"),
              {kPacjent});
    const struct {
        Klucz klucz;
        int wartosc;
        const char* warunek;
    } przypadki[] = {{Klucz::ZnanyLekarz, 4711, "ZNANYLEKARZ = 4711 AND WPORTALU IS NULL"},
                     {Klucz::Portal, 815, "ZNANYLEKARZ = 4711 AND WPORTALU = 815"}};
    for (const auto& p : przypadki) {
        TdmZleceniePrzyjecia::ZapiszKluczZewnetrzny(p.klucz, 7611, p.wartosc);
        EXPECT_EQ(Zlecen(QStringLiteral("KLUCZ = 7611 AND ") + QString::fromLatin1(p.warunek)), 1)
            << p.warunek;
    }
}

} // namespace
