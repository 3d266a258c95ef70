// The clinic booking dialog over a large schedule, each figure beside the client library alone
// fetching the same rows in the same run: one doctor's clinic with 60 ten-minute duties a day over
// 90 days (5,400 duties; the first 60 days booked full, 3,600 orders of other patients) and five
// medical devices of the unit, the patient holding 500 orders of his own:
// 1. loading the 90 days' duties into the dialog against the select of those duties with their
//    orders counted;
// 2. the first free date (the 61st day) against one query giving the first duty with room;
// 3. "Zaznacz wszystko" over the 90 days (the first free hour of each of the 30 free days, each
//    duty's hours read once) against fetching the duties and their orders;
// 4. the clash check of the save's 30 marks against the patient's 500 orders (the save stops at
//    its question) against fetching those orders with their persons;
// 5. the first free date a year ahead for a second doctor who works with the five devices (one
//    duty a day; for a year each duty has room for patients but every device is booked full, so
//    the walk passes 365 duties and their devices), the dialog in its equipment mode with all five
//    devices ticked, against one query giving the same duty and the fetch of the period it shows.
// The first free date shows the period it found, so its baseline fetches that period's duties too.
// Aim: each within 3 times of its baseline and under 1 s. Each pair runs in turn and the median of
// the pairs' ratios is given. The database is made once beside the program.

#include "admission/gZleceniePrzyjecia.h"
#include "bench/BareFirebird.h"
#include "bench/BenchData.h"
#include "bench/BenchSupport.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "hospital/stay/oSzpitala.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbSchemaApplier.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "registers/patients/dmPacjenci.h"
#include "ui/actions/KvnDBAction.h"

#include <QApplication>
#include <QPointer>
#include <cstdio>

namespace {

constexpr int kClinic = 1;
constexpr int kDoctor = 1;
constexpr int kPatient = 1;
constexpr int kOther = 2;
constexpr int kDevices = 5;
constexpr int kYearDoctor = 2;
const int kYearDays = bench::Size(365, 8);
const int kDays = bench::Size(90, 6);
const int kFullDays = bench::Size(60, 4);
const int kPerDay = bench::Size(60, 6);
const int kOwnOrders = bench::Size(500, 20);
const QDate kStart(2032, 1, 5);

void Generate(const FbConnectOptions& options) {
    bench::NewDatabase db(options);
    db.Exec(
        QStringLiteral("INSERT INTO Slowniki_placowe (TYP, IDENT, NAZWA) VALUES ('TDZ', 'POR', 'Poradnia')"),
        {});
    db.Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, AKTYWNY) VALUES (?, "
                           "'Poradnia', 'P', 'T', 'T')"),
            {kClinic});
    db.Exec(
        QStringLiteral("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, GRUPA) VALUES (?, 'Lekarz', 'Jan', 'L')"),
        {kDoctor});
    for (int p : {kPatient, kOther})
        db.Exec(QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (?, 'Pacjent', 'Jan')"),
                {p});
    db.Exec(
        QStringLiteral("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, GRUPA) VALUES (?, 'Lekarz', 'Adam', 'L')"),
        {kYearDoctor});
    // The second doctor's devices: each serves one patient for the whole four-hour duty.
    for (int a = 1; a <= kDevices; ++a)
        db.Exec(QStringLiteral(
                    "INSERT INTO Aparatura_medyczna (KLUCZ, TYP, NAZWA, ZAKLAD, OSOBA, ILOSC, JEDNORAZOWO, "
                    "LIMIT_W) VALUES (?, 'APR', ?, ?, ?, 1, 1, 240)"),
                {a, QStringLiteral("Aparat %1").arg(a), kClinic, kYearDoctor});
    FbStatement duty(
        db.Connection(),
        QStringLiteral("INSERT INTO Dyzur (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO, "
                       "LIMIT_W, JEDNORAZOWO, LP_START) VALUES (?, ?, 1, ?, 'POR', ?, ?, 10, 1, 1)"));
    FbStatement yearDuty(
        db.Connection(),
        QStringLiteral("INSERT INTO Dyzur (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO, "
                       "LIMIT_W, JEDNORAZOWO, LP_START) VALUES (?, ?, 1, ?, 'POR', ?, ?, 60, 1, 1)"));
    FbStatement order(db.Connection(),
                      QStringLiteral("INSERT INTO Zlecenia (KLUCZ, PACJENT, DYZUR, STAN, NA_KIEDY, TYP, "
                                     "RODZAJ, DO_KOGO) VALUES (?, ?, ?, 'D', ?, 'B', 'J', ?)"));
    int key = 0;
    int orderKey = 0;
    for (int day = 0; day < kDays; ++day)
        for (int i = 0; i < kPerDay; ++i) {
            const QDateTime from(kStart.addDays(day), QTime(8, 0).addSecs(600 * i));
            db.Put(duty, {++key, kDoctor, kClinic, from, from.addSecs(600)});
            if (day < kFullDays)
                db.Put(order, {++orderKey, kOther, key, from, kDoctor});
        }
    // The patient's own orders, off the schedule, some of them at the first hours of the free days.
    for (int i = 0; i < kOwnOrders; ++i)
        db.Put(order, {++orderKey, kPatient, 0, QDateTime(kStart.addDays(i % kDays), QTime(8, 5)), kDoctor});
    // The second doctor's year: a duty a day, one patient of four booked, every device taken.
    FbStatement reservation(db.Connection(),
                            QStringLiteral("INSERT INTO Rezerwacje_aparatury (KLUCZ, APARAT, DYZUR, "
                                           "ZLECENIE, DATA_OD) VALUES (?, ?, ?, ?, ?)"));
    int reservationKey = 0;
    for (int day = 0; day <= kYearDays + 14; ++day) {
        const QDateTime from(kStart.addDays(day), QTime(8, 0));
        db.Put(yearDuty, {++key, kYearDoctor, kClinic, from, from.addSecs(4 * 3600)});
        if (day < kYearDays) {
            db.Put(order, {++orderKey, kOther, key, from, kYearDoctor});
            for (int a = 1; a <= kDevices; ++a)
                db.Put(reservation, {++reservationKey, a, key, orderKey, from});
        }
    }
    reservation.Close();
    yearDuty.Close();
    duty.Close();
    order.Close();
    db.Commit();
    bench::UpdateIndexStatistics(db.Connection());
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QApplication>(argc, argv, bench::Screen::Offscreen, [&] {
        FbConnectOptions options = bench::KeptDatabase(QStringLiteral("ClinicBookingBenchRok.fdb"), Generate);
        TKvnProgram program;
        program.UserKey = 1;
        bench::RequiredSession session(options.database, &program);
        constexpr int kPairs = 5;
        bench::BareAttachment bare(options);
        KvnInteractionScope interaction;

        TobjSzpitala obj;
        obj.SetState(QStringLiteral("ODDZIAL"));
        obj.UserKey = session.Module().UserKey();
        obj.ConnectionId = session.Module().ConnectionId();
        obj.dmPacjenci()->SetKluczPacjenta(kPatient);
        obj.SetPacjent(kPatient);
        obj.FieldByName(QStringLiteral("TypZleceniaGrafiku"))->SetAsString(QStringLiteral("R"));
        TDyzurLekPiel dyzur;
        dyzur.klucz = 1;
        dyzur.osoba = kDoctor;
        dyzur.zaklad = kClinic;
        dyzur.GrupaZakladu = QStringLiteral("P");
        dyzur.ModulObslugi = QStringLiteral("T");
        dyzur.typ_dyzuru = QStringLiteral("POR");
        dyzur.data_od = QDateTime(kStart, QTime(8, 0));
        dyzur.data_do = dyzur.data_od.addSecs(600);
        obj.DyzurLekPiel = &dyzur;
        QPointer<TdlgZleceniePrzyjecia> dlg = new TdlgZleceniePrzyjecia();
        dlg->ParamObject = &obj;
        dlg->Install();
        dlg->Installed = true;
        dlg->Skierowania()->FieldByName(QStringLiteral("W_KOLEJCE")).SetAsString(QStringLiteral("N"));
        const QDateTime from(kStart, QTime(0, 0));
        const QDateTime to(kStart.addDays(kDays), QTime(0, 0));
        const auto period = [&] {
            dlg->Warunki().FieldByName(QStringLiteral("PoczTygodniaGrafiku"))->SetAsDateTime(from);
            dlg->Warunki().FieldByName(QStringLiteral("KonTygodniaGrafiku"))->SetAsDateTime(to.addDays(-1));
        };

        // 1. The duties of the 90 days.
        int rows = 0;
        int bareRows = 0;
        const QString bareDuties = QStringLiteral(
            "SELECT D.Klucz, D.Osoba, D.Zaklad, D.Typ_dyzuru, D.Data_od, D.Data_do, D.Limit_w, "
            "D.Jednorazowo, "
            "D.Lp_start, D.ZnanyLekarz, D.WPortalu, Z.Nazwa, Z.Grupa, O.Nazwisko, S.Nazwa, "
            "(SELECT COUNT(*) FROM Zlecenia ZL WHERE ZL.Dyzur = D.Klucz AND ZL.Stan = 'D') "
            "FROM Dyzur D JOIN Zaklady Z ON Z.Klucz = D.Zaklad JOIN Osoby O ON O.Klucz = D.Osoba "
            "JOIN Slowniki_placowe S ON S.Typ = 'TDZ' AND S.Ident = D.Typ_dyzuru "
            "WHERE D.Data_od >= ? AND D.Data_od < ? AND D.Zaklad = ? AND D.Osoba = ? ORDER BY D.Data_od");
        const bench::Alternated duties = bench::Alternate(
            kPairs,
            [&] {
                bareRows = bench::BareRows(bare, bareDuties, {from, to, kClinic, kDoctor});
            },
            [&] {
                period();
                dlg->Zastosuj();
                rows = static_cast<int>(dlg->Dyzury().size());
            });

        // 2. The first free date.
        QDate found;
        QDate bareFound;
        const QString bareFirst = QStringLiteral(
            "SELECT FIRST 1 D.Data_od FROM Dyzur D WHERE D.Data_od >= ? AND D.Zaklad = ? AND D.Osoba = ? AND "
            "(SELECT COUNT(*) FROM Zlecenia Z WHERE Z.Dyzur = D.Klucz AND Z.Stan IN ('D', 'O', 'W')) < "
            "DATEDIFF(MINUTE FROM D.Data_od TO D.Data_do) / IIF(COALESCE(D.Limit_w, 0) > 0, D.Limit_w, 10) * "
            "IIF(COALESCE(D.Jednorazowo, 0) > 0, D.Jednorazowo, 1) ORDER BY D.Data_od");
        const bench::Alternated first = bench::Alternate(
            kPairs,
            [&] {
                bench::BareRows(bare, bareFirst, {from, kClinic, kDoctor},
                                [&](bench::BareStatement& row) { bareFound = row.Timestamp(0).date(); });
                bench::BareRows(bare, bareDuties,
                                {QDateTime(bareFound, QTime(0, 0)),
                                 QDateTime(bareFound.addDays(14), QTime(0, 0)), kClinic, kDoctor});
            },
            [&] {
                dlg->UstawOkresGrafiku(kStart);
                dlg->PierwszaWolna();
                found = dlg->PoczatekOkresu();
            });

        // 3. "Zaznacz wszystko" over the 90 days.
        int marks = 0;
        const QString bareOrders = QStringLiteral("SELECT D.Klucz, D.Data_od, Z.Klucz, Z.Na_kiedy FROM Dyzur "
                                                  "D LEFT JOIN Zlecenia Z ON Z.Dyzur = D.Klucz "
                                                  "AND Z.Stan IN ('D', 'W') WHERE D.Data_od >= ? AND "
                                                  "D.Data_od < ? AND D.Zaklad = ? AND D.Osoba = ? "
                                                  "ORDER BY D.Data_od");
        const bench::Alternated all = bench::Alternate(
            kPairs,
            [&] {
                bench::BareRows(bare, bareOrders, {from, to, kClinic, kDoctor});
            },
            [&] {
                dlg->ZaznaczWszystko();
                marks = dlg->Zaznaczono();
            },
            [&] {
                period();
                dlg->Zastosuj();
            });

        // 4. The clash check of the marks against the patient's orders.
        int asked = 0;
        const QString bareClash = QStringLiteral(
            "SELECT Z.Wyk_zaklad, Z.Do_kogo, Z.Na_kiedy, O.Nazwisko, O.Imie FROM Zlecenia Z "
            "LEFT JOIN Osoby O ON O.Klucz = Z.Do_kogo WHERE Z.Pacjent = ? AND Z.Stan IN ('D', 'W') AND "
            "Z.Na_kiedy IS NOT NULL");
        const bench::Alternated clash = bench::Alternate(
            kPairs, [&] { bench::BareRows(bare, bareClash, {kPatient}); },
            [&] {
                interaction.Script().AnswerNext(false);
                try {
                    dlg->actZapamietaj->Execute();
                } catch (const EKvnAbort&) {
                    ++asked;
                }
            });
        delete dlg.data();

        // 5. The first free date a year ahead with the five devices.
        TDyzurLekPiel yearDuty;
        yearDuty.klucz = kDays * kPerDay + 1;
        yearDuty.osoba = kYearDoctor;
        yearDuty.zaklad = kClinic;
        yearDuty.GrupaZakladu = QStringLiteral("P");
        yearDuty.ModulObslugi = QStringLiteral("T");
        yearDuty.typ_dyzuru = QStringLiteral("POR");
        yearDuty.data_od = QDateTime(kStart, QTime(8, 0));
        yearDuty.data_do = yearDuty.data_od.addSecs(4 * 3600);
        obj.DyzurLekPiel = &yearDuty;
        QPointer<TdlgZleceniePrzyjecia> year = new TdlgZleceniePrzyjecia();
        year->ParamObject = &obj;
        year->Install();
        year->Installed = true;
        for (const TOpisAparatu& a : std::vector<TOpisAparatu>(year->Aparaty()))
            year->ZaznaczAparat(a.klucz, true);
        const int devices = static_cast<int>(year->Aparaty().size());
        QDate yearFound;
        QDate bareYearFound;
        const QString bareYear = QStringLiteral(
            "SELECT FIRST 1 D.Data_od FROM Dyzur D WHERE D.Data_od >= ? AND D.Zaklad = ? AND D.Osoba = ? AND "
            "(SELECT COUNT(*) FROM Zlecenia Z WHERE Z.Dyzur = D.Klucz AND Z.Stan IN ('D', 'O', 'W')) < "
            "DATEDIFF(MINUTE FROM D.Data_od TO D.Data_do) / IIF(COALESCE(D.Limit_w, 0) > 0, D.Limit_w, 10) * "
            "IIF(COALESCE(D.Jednorazowo, 0) > 0, D.Jednorazowo, 1) AND NOT EXISTS(SELECT 1 FROM "
            "Aparatura_medyczna A WHERE A.Osoba = D.Osoba AND (SELECT COUNT(*) FROM Rezerwacje_aparatury R "
            "WHERE R.Aparat = A.Klucz AND R.Dyzur = D.Klucz) >= DATEDIFF(MINUTE FROM D.Data_od TO D.Data_do) "
            "/ "
            "A.Limit_w * A.Ilosc * A.Jednorazowo) ORDER BY D.Data_od");
        const bench::Alternated yearFirst = bench::Alternate(
            kPairs,
            [&] {
                bench::BareRows(bare, bareYear, {from, kClinic, kYearDoctor},
                                [&](bench::BareStatement& row) { bareYearFound = row.Timestamp(0).date(); });
                bench::BareRows(bare, bareDuties,
                                {QDateTime(bareYearFound, QTime(0, 0)),
                                 QDateTime(bareYearFound.addDays(14), QTime(0, 0)), kClinic, kYearDoctor});
            },
            [&] {
                year->UstawOkresGrafiku(kStart);
                year->PierwszaWolna();
                yearFound = year->PoczatekOkresu();
            });
        delete year.data();

        std::printf("ClinicBookingBench: mediana z %d par\n", kPairs);
        std::printf("  dyżury %d dni: %d (bez programu %d)\n", kDays, rows, bareRows);
        bench::PrintRatio("duties of 90 days / their select", duties, 3);
        std::printf("  pierwszy wolny termin: %s (jednym zapytaniem %s)\n",
                    qPrintable(found.toString(Qt::ISODate)), qPrintable(bareFound.toString(Qt::ISODate)));
        bench::PrintRatio("first free date / one query", first, 3);
        std::printf("  zaznaczono %d terminów\n", marks);
        bench::PrintRatio("\"Zaznacz wszystko\" / duties and orders", all, 3);
        std::printf("  sprawdzenie kolizji: %d pytań, %d zleceń pacjenta\n", asked, kOwnOrders);
        bench::PrintRatio("clash check / patient's orders", clash, 3);
        std::printf("  pierwszy wolny termin z %d aparatami po %d dniach: %s (jednym zapytaniem %s)\n",
                    devices, kYearDays, qPrintable(yearFound.toString(Qt::ISODate)),
                    qPrintable(bareYearFound.toString(Qt::ISODate)));
        bench::PrintRatio("first free date a year ahead, 5 devices / one query", yearFirst, 3);
        if (rows != bareRows || found != bareFound || marks != kDays - kFullDays || devices != kDevices ||
            yearFound != bareYearFound || yearFound != kStart.addDays(kYearDays))
            return 2;
        return 0;
    });
}
