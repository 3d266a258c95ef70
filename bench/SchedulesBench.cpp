// The duty schedules and the procedures catalogue over a large database, each figure beside its
// counterpart in the same run:
// 1. the first free date of a clinic booked full for 12 months (5,000 duties, 3 devices; only the
//    last duty has room), walked duty by duty, against one set-based query giving the same date run
//    by the client library alone (both answers must agree; aim: at most 2 times);
// 2. a month's duty list of 2,000 duties with 50,000 orders against the library's select of those
//    duties with what the list shows of each (its unit, person, type, absence and holiday) and its
//    orders counted (aim: at most 5 times), and beside the duties alone;
// 3. an ICD-10 keystroke of two words, filtering and rebuilding the tree over 16,000 rows, against
//    the window's first full build (aim: at most 0.5 times);
// 4. the procedures list by a name text over 30,000 procedures against a plain select of them
//    (aim: at most 2 times).
// Each pair runs in turn and the median of the pairs' ratios is given. The database is made once
// beside the program.

#include "bench/BareFirebird.h"
#include "bench/BenchData.h"
#include "bench/BenchSupport.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnProgram.h"
#include "orders/catalogue/dProcedury.h"
#include "orders/catalogue/tSeekICD10.h"
#include "orders/schedules/dGrafiki.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbSchemaApplier.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "ui/controls/KvnEdit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cstdio>
#include <memory>

namespace {

constexpr int kClinic = 1;
constexpr int kDevices = 3;
const int kClinicDuties = bench::Size(5000, 100);
constexpr int kListUnits = 20;
const int kListDuties = bench::Size(2000, 50);
const int kListOrders = bench::Size(50000, 500);
const int kIcdRows = bench::Size(16000, 200);
const int kProcedures = bench::Size(30000, 300);
const QDate kStart(2031, 1, 1);

const char* const kWords[] = {"ostre",    "przewlekłe",   "zapalenie", "niewydolność", "serca",
                              "płuc",     "nerek",        "wątroby",   "zakażenie",    "uraz",
                              "złamanie", "nowotwór",     "łagodny",   "złośliwy",     "choroba",
                              "zespół",   "nieokreślone", "inne",      "wrodzone",     "nabyte"};

QString Words(QRandomGenerator& random, int count) {
    QStringList words;
    for (int i = 0; i < count; ++i)
        words << QString::fromUtf8(kWords[random.bounded(int(std::size(kWords)))]);
    return words.join(u' ');
}

void Generate(const FbConnectOptions& options) {
    bench::NewDatabase db(options);
    QRandomGenerator random(20261219);
    db.Exec(
        QStringLiteral(
            "INSERT INTO Slowniki_placowe (TYP, IDENT, NAZWA, INNY) VALUES ('TDZ', 'POR', 'Poradnia', 'P')"),
        {});
    for (int unit = 1; unit <= kListUnits + 1; ++unit) {
        db.Exec(
            QStringLiteral(
                "INSERT INTO Zaklady (KLUCZ, IDENT, NAZWA, GRUPA, MODULOBSLUGI) VALUES (?, ?, ?, 'P', 'T')"),
            {unit, QStringLiteral("P%1").arg(unit), QStringLiteral("Poradnia %1").arg(unit)});
        db.Exec(
            QStringLiteral(
                "INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, GRUPA, AKTYWNA) VALUES (?, ?, 'Jan', 'L', 'T')"),
            {unit, QStringLiteral("Lekarz%1").arg(unit)});
    }
    FbStatement duty(
        db.Connection(),
        QStringLiteral("INSERT INTO Dyzur (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO, "
                       "LIMIT_W, JEDNORAZOWO, LP_START) VALUES (?, ?, 1, ?, 'POR', ?, ?, ?, 1, 1)"));
    FbStatement order(db.Connection(),
                      QStringLiteral("INSERT INTO Zlecenia (KLUCZ, DYZUR, STAN, NA_KIEDY, TYP, RODZAJ) "
                                     "VALUES (?, ?, ?, ?, 'B', 'J')"));
    FbStatement booking(db.Connection(),
                        QStringLiteral("INSERT INTO Rezerwacje_aparatury (KLUCZ, ZLECENIE, APARAT, "
                                       "DYZUR, DATA_OD) VALUES (?, ?, ?, ?, ?)"));
    int orderKey = 0;
    int bookingKey = 0;
    // The clinic: one-hour duties of one patient each, every one booked with its devices but the
    // last, 5,000 over twelve months.
    for (int d = 1; d <= kClinicDuties; ++d) {
        const QDateTime from(kStart.addDays((d - 1) * 365 / kClinicDuties), QTime(8 + (d % 8), 0));
        db.Put(duty, {d, kClinic, kClinic, from, from.addSecs(3600), 60});
        if (d == kClinicDuties)
            continue;
        db.Put(order, {++orderKey, d, QStringLiteral("D"), from});
        for (int a = 1; a <= kDevices; ++a)
            db.Put(booking, {++bookingKey, orderKey, a, d, from});
    }
    for (int a = 1; a <= kDevices; ++a)
        db.Exec(QStringLiteral(
                    "INSERT INTO Aparatura_medyczna (KLUCZ, NAZWA, ZAKLAD, ILOSC, JEDNORAZOWO, LIMIT_W) "
                    "VALUES (?, ?, ?, 1, 1, 60)"),
                {a, QStringLiteral("Aparat %1").arg(a), kClinic});
    // The month's list: 2,000 duties of 20 clinics in March, 25 orders each.
    const QDate month(2031, 3, 1);
    for (int d = 0; d < kListDuties; ++d) {
        const int key = 100000 + d;
        const int unit = 2 + d % kListUnits;
        const QDateTime from(month.addDays(d / kListUnits % 31), QTime(8, 0));
        db.Put(duty, {key, unit, unit, from, from.addSecs(4 * 3600), 10});
        for (int o = 0; o < kListOrders / kListDuties; ++o)
            db.Put(order, {++orderKey, key, QString::fromLatin1(o % 2 ? "D" : "W"), from.addSecs(600 * o)});
    }
    duty.Close();
    order.Close();
    booking.Close();
    db.Transaction().CommitRetaining();
    FbStatement icd(db.Connection(),
                    QStringLiteral("INSERT INTO ICD_10 (ROZDZIAL, GRUPA, KOD, KOD4, ETYKIETA) "
                                   "VALUES (?, ?, ?, ?, ?)"));
    for (int i = 0; i < kIcdRows; ++i) {
        const QChar letter = QChar(u'A' + i / 1000 % 26);
        const int code = i / 10 % 100;
        db.Put(icd, {QString::number(1 + i / 800),
                     QStringLiteral("%1%2-%1%3")
                         .arg(letter)
                         .arg(code / 10 * 10, 2, 10, QChar(u'0'))
                         .arg(code / 10 * 10 + 9, 2, 10, QChar(u'0')),
                     QStringLiteral("%1%2").arg(letter).arg(code, 2, 10, QChar(u'0')),
                     QString::number(i % 10), Words(random, 4)});
    }
    icd.Close();
    FbStatement procedure(db.Connection(),
                          QStringLiteral("INSERT INTO Procedury (KLUCZ, NAZWA, SYMBOL, MKPM, AKTYWNA, "
                                         "WERSJA, NFZ) VALUES (?, ?, ?, ?, 'T', 1, 'T')"));
    for (int i = 1; i <= kProcedures; ++i)
        db.Put(procedure, {i, Words(random, 3) + QStringLiteral(" %1").arg(i), QStringLiteral("S%1").arg(i),
                           QStringLiteral("%1.%2").arg(i / 100).arg(i % 100)});
    procedure.Close();
    db.Commit();
}

// The first date with room on the duty and on every device, in one statement.
const char* const kSetBased =
    "SELECT FIRST 1 D.Data_od FROM Dyzur D "
    "JOIN Slowniki_placowe S ON S.Typ = 'TDZ' AND S.Ident = D.Typ_dyzuru "
    "LEFT JOIN Nieobecnosci N ON N.Osoba = D.Osoba AND N.Angaz = D.Angaz AND N.Poczatek <= D.Data_od AND "
    "CAST(N.Koniec AS DATE) >= CAST(D.Data_od AS DATE) "
    "WHERE D.Data_od >= ? AND D.Angaz > 0 AND D.Zaklad = ? AND "
    "(D.BlokujRezerwacje IS NULL OR D.BlokujRezerwacje <> 'T') AND N.Klucz IS NULL AND "
    "(SELECT COUNT(*) FROM Zlecenia Z WHERE Z.Dyzur = D.Klucz AND Z.PozaGrafikiem IS NULL AND "
    "Z.Stan IN ('D', 'O', 'W')) < "
    "DATEDIFF(MINUTE FROM D.Data_od TO D.Data_do) / IIF(COALESCE(D.Limit_w, 0) > 0, D.Limit_w, 10) * "
    "IIF(COALESCE(D.Jednorazowo, 0) > 0, D.Jednorazowo, 1) AND "
    "NOT EXISTS (SELECT 1 FROM Aparatura_medyczna A WHERE A.Klucz IN (1, 2, 3) AND "
    "(SELECT COUNT(*) FROM Rezerwacje_aparatury RA WHERE RA.Aparat = A.Klucz AND RA.Dyzur = D.Klucz) >= "
    "DATEDIFF(MINUTE FROM D.Data_od TO D.Data_do) / IIF(COALESCE(A.Limit_w, 0) > 0, A.Limit_w, 10) * "
    "(A.Ilosc - COALESCE((SELECT SUM(W.Ilosc) FROM Wylaczenia_uzytkowania W WHERE W.Aparat = A.Klucz AND "
    "CAST(W.Data_od AS DATE) <= CAST(D.Data_od AS DATE) AND (W.Data_do IS NULL OR CAST(W.Data_do AS DATE) >= "
    "CAST(D.Data_od AS DATE))), 0)) * IIF(COALESCE(A.Jednorazowo, 0) > 0, A.Jednorazowo, 1)) "
    "ORDER BY D.Data_od, D.Data_do, D.Klucz";

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QApplication>(argc, argv, bench::Screen::Offscreen, [&] {
        FbConnectOptions options = bench::KeptDatabase(QStringLiteral("SchedulesBench.fdb"), Generate);
        const QString path = options.database;
        TKvnProgram program;
        bench::RequiredSession session(path, &program);
        constexpr int kPairs = 5;
        bench::BareAttachment bare(options);

        // 1. The first free date.
        std::vector<TOpisAparatu> devices;
        for (int a = 1; a <= kDevices; ++a)
            devices.push_back({a, QStringLiteral("Aparat %1").arg(a), 1, 1, 60});
        QDate walked;
        QDate setDate;
        const bench::Alternated firstFree = bench::Alternate(
            kPairs,
            [&] {
                bench::BareRows(bare, QString::fromLatin1(kSetBased),
                                {QDateTime(kStart, QTime(0, 0)), kClinic},
                                [&](bench::BareStatement& row) { setDate = row.Timestamp(0).date(); });
            },
            [&] {
                TdmGrafiki dm;
                TKvnOpenDataObject o;
                o.FieldByName(QStringLiteral("ZakladGrafiku"))->SetAsInteger(kClinic);
                walked = dm.PierwszaWolna(o, kStart, false, devices);
            });

        // 2. A month's duty list.
        QStringList units;
        for (int u = 2; u < 2 + kListUnits; ++u)
            units << QString::number(u);
        int rows = 0;
        const auto list = [&] {
            TdmGrafiki dm;
            dm.WykazGrafikowOtworz(QStringLiteral("2031-03-01"), QStringLiteral("2031-03-31"),
                                   QStringLiteral("POR"), units.join(u','), QString());
            rows = dm.WykazDyzorow()->RecordCount();
        };
        const QDateTime monthFrom(QDate(2031, 3, 1), QTime()), monthTo(QDate(2031, 4, 1), QTime());
        // The library alone doing the list's job: the same duties with the same columns, the waiting
        // and served orders of each counted through the orders' narrow copies.
        const QString bareList =
            QStringLiteral(
                "SELECT D.Klucz, D.Osoba, D.Angaz, D.Zaklad, D.Budynek, D.Lokal, D.BlokujRezerwacje, "
                "D.Typ_dyzuru, D.Data_od, D.Data_do, D.Limit_w, D.Jednorazowo, D.Lp_start, D.ZnanyLekarz, "
                "D.WPortalu, Z.Klucz, Z.Nazwa, Z.Grupa, Z.Kolejki_ocz, Z.ModulObslugi, Z.DniBezKolejki, "
                "O.Nazwisko || ' ' || COALESCE(O.Imie, ''), S.Nazwa, S.Inny, S.Kolor, N.Klucz, N.Typ, "
                "R.Nazwa, R.Rodzaj, W.Typ, W.Nazwa, ZC.C1, ZC.M1, ZC.C2, ZC.M2 "
                "FROM Dyzur D JOIN Zaklady Z ON Z.Klucz = D.Zaklad JOIN Osoby O ON O.Klucz = D.Osoba "
                "JOIN Slowniki_placowe S ON S.Typ = 'TDZ' AND S.Ident = D.Typ_dyzuru "
                "LEFT JOIN Nieobecnosci N ON N.Osoba = D.Osoba AND N.Angaz = D.Angaz AND "
                "N.Poczatek <= D.Data_od AND CAST(N.Koniec AS DATE) >= CAST(D.Data_od AS DATE) "
                "LEFT JOIN Rodzaje_nieobecnosci R ON R.Ident = N.Typ "
                "LEFT JOIN Swieta W ON W.Data = CAST(D.Data_od AS DATE) "
                "LEFT JOIN (SELECT ZL.Dyzur, SUM(IIF(ZL.Stan = 'D' AND (ZL.Anulowano IS NULL OR "
                "ZL.Anulowano <> 'T'), 1, 0)) AS C1, MAX(IIF(ZL.Stan = 'D' AND (ZL.Anulowano IS NULL OR "
                "ZL.Anulowano <> 'T'), ZL.Na_kiedy, NULL)) AS M1, SUM(IIF(ZL.Stan IN ('O', 'W'), 1, 0)) AS "
                "C2, "
                "MAX(IIF(ZL.Stan IN ('O', 'W'), ZL.Na_kiedy, NULL)) AS M2 FROM Zlecenia_dyzuru ZL "
                "GROUP BY ZL.Dyzur) ZC ON ZC.Dyzur = D.Klucz "
                "WHERE D.Data_od >= ? AND D.Data_od < ? AND D.Zaklad BETWEEN 2 AND %1 AND D.Angaz > 0 "
                "ORDER BY D.Data_od, O.Nazwisko, O.Imie, D.Osoba")
                .arg(1 + kListUnits);
        int bareRows = 0;
        const bench::Alternated dutyList = bench::Alternate(
            kPairs,
            [&] {
                bareRows = bench::BareRows(bare, bareList, {monthFrom, monthTo});
            },
            list);
        // The duties alone, without what the list shows of them: what the list adds to reading them.
        const bench::Alternated dutiesAlone = bench::Alternate(
            kPairs,
            [&] {
                bench::BareRows(bare,
                                QStringLiteral("SELECT * FROM Dyzur WHERE Data_od >= ? AND Data_od < ? "
                                               "AND Zaklad BETWEEN 2 AND %1 ORDER BY Data_od")
                                    .arg(1 + kListUnits),
                                {monthFrom, monthTo});
            },
            list);

        // 3. The ICD-10 window: its first build, then two words typed into that same window. A new
        // window is made before each build, outside the time.
        std::unique_ptr<TtrSeekICD10> window;
        bool typed = true;
        int shown = 0;
        const bench::Alternated icd = bench::Alternate(
            kPairs, [&] { window->Install(); },
            [&] {
                window->eNazwa->setText(QStringLiteral("zapalenie serca"));
                window->NazwaZmieniona();
                shown = window->Dane->RecordCount();
                typed = true;
            },
            [&] {
                if (typed) {
                    window = std::make_unique<TtrSeekICD10>();
                    typed = false;
                }
            });

        // 4. Procedures by name.
        int found = 0;
        const bench::Alternated byName = bench::Alternate(
            kPairs,
            [&] {
                bench::BareRows(
                    bare, QStringLiteral("SELECT * FROM Procedury WHERE Nazwa CONTAINING ? ORDER BY Nazwa"),
                    {QStringLiteral("zapalenie")});
            },
            [&] {
                TdmProcedury dm;
                TKvnOpenDataObject o;
                o.FieldByName(QStringLiteral("Nazwa"))->SetAsString(QStringLiteral("zapalenie"));
                dm.WykazProcedurOtworz(o);
                found = dm.WykazProcedur()->RecordCount();
            });

        std::printf("SchedulesBench: mediana z %d par\n", kPairs);
        std::printf("  pierwszy wolny termin, %d dyżurów, %d aparaty: %s, jednym zapytaniem %s%s\n",
                    kClinicDuties, kDevices, qPrintable(walked.toString(Qt::ISODate)),
                    qPrintable(setDate.toString(Qt::ISODate)), walked == setDate ? "" : "  RÓŻNE ODPOWIEDZI");
        bench::PrintRatio("first free date, walked / one query", firstFree, 2);
        std::printf("  wykaz dyżurów miesiąca: %d dyżurów (bez programu %d), %d zleceń\n", rows, bareRows,
                    kListOrders);
        bench::PrintRatio("month's duty list / its duties, orders counted", dutyList, 5);
        bench::PrintRatio("month's duty list / its duties alone", dutiesAlone);
        bench::PrintCounts("month's duty list, one more run", list);
        std::printf("  ICD-10, %d wierszy, po dwóch słowach zostaje %d\n", kIcdRows, shown);
        bench::PrintRatio("ICD-10 two words / first build", icd, 0.5);
        std::printf("  procedury wg nazwy: %d procedur, %d znalezionych\n", kProcedures, found);
        bench::PrintRatio("procedures by name / plain select", byName, 2);
        // The nurse's drug list of 50 positions against opening them is measured beside the drug
        // positions it lists (the orders module's drug-list benchmark), not here.
        if (walked != setDate)
            return 2;
        if (rows != bareRows)
            return 3;
        return 0;
    });
}
