// The sick-leave list of a patient under "Wszystko": 150 certificates in three chains of 50 (each
// chain of one disease code, a week off between its certificates), from ZwolnieniaOtworz to the
// first painted grid showing every calculated field, against the bare libraries showing the same
// rows: the client library selecting them into Qt's plain item model, painted by a plain table
// view of the same size and as many columns; the two in turn (aim: at most 3 times and under 1 s).
// The select alone is printed beside it, with no aim.

#include "bench/BareFirebird.h"
#include "bench/BenchSupport.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnProgram.h"
#include "platform/data/KvnDataSource.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbStatement.h"
#include "platform/os/KvnClock.h"
#include "sickleave/dZwolnienia.h"
#include "testsupport/db/FbTestDatabase.h"
#include "ui/grid/KvnDBGrid.h"

#include <QApplication>
#include <QStandardItemModel>
#include <QTableView>
#include <cstdio>

namespace {

// The patient, his doctor and unit, and the chains of certificates.
enum : int { kPacjent = 10, kLekarz = 20, kZaklad = 30, kLancuchy = 3 };
const int kNaLancuch = bench::Size(50, 5);

void Seed(FbConnection& c) {
    for (const char* sql :
         {"INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (30, 'Oddział', 'O')",
          "INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, SYMBOL) VALUES (20, 'Lekarz', 'Adam', '1234567')",
          "INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (10, 'Chory', 'Jan', '80010112345')"})
        FbStatement(c, QString::fromLatin1(sql)).Execute();
    // Each certificate a week long, the next a week after it ends: one chain per code.
    FbStatement(
        c, QStringLiteral(
               "EXECUTE BLOCK AS DECLARE L INTEGER = 0; DECLARE I INTEGER; DECLARE D TIMESTAMP; BEGIN "
               "WHILE (L < %1) DO BEGIN I = 0; WHILE (I < %2) DO BEGIN "
               "D = DATEADD((L * 2000 + I * 14) DAY TO TIMESTAMP '2010-01-04 00:00'); "
               "INSERT INTO Zwolnienia (NUMER, PACJENT, POBYT, ZAKLAD, WIZYTA, LP, DATA, ODDNIA, DODNIA, "
               "LEKARZ, DLAKOGO, KREWNY, CHOROBA) VALUES (GEN_ID(GET_UNIQUE_KEY_GEN, 1), %3, :L * 1000 + "
               ":I + 1, %4, 0, 1, :D, :D, DATEADD(6 DAY TO :D), %5, %3, '0', 'J1' || :L); "
               "I = I + 1; END L = L + 1; END END")
               .arg(kLancuchy)
               .arg(kNaLancuch)
               .arg(kPacjent)
               .arg(kZaklad)
               .arg(kLekarz))
        .Execute();
}

// A column's value as the plain model shows it.
QString BareText(const bench::BareStatement& row, unsigned column) {
    if (row.IsNull(column))
        return {};
    switch (row.Type(column)) {
    case SQL_TEXT:
    case SQL_VARYING:
        return QString::fromUtf8(row.Text(column)).trimmed();
    case SQL_TIMESTAMP:
    case SQL_TYPE_DATE:
        return row.Timestamp(column).date().toString(Qt::ISODate);
    case SQL_DOUBLE:
    case SQL_FLOAT:
        return QString::number(row.Double(column));
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        return QString::number(row.Int(column));
    default:
        return {};
    }
}

// The figures, with the session logged in on the seeded database.
void Zmierz(const FbConnectOptions& options) {
    bench::BareAttachment bare(options);
    constexpr int kPairs = 7;
    TdmZwolnienia dm;
    TKvnOpenDataObject o;
    o.FieldByName(QStringLiteral("Pacjent"))->SetAsInteger(kPacjent);
    o.FieldByName(QStringLiteral("WarunkiZwolnienPacjenta"))->SetAsInteger(1);
    KvnDataSource zrodlo;
    zrodlo.SetDataSet(dm.Zwolnienia());
    TKvnDBGrid siatka;
    siatka.resize(900, 500);
    siatka.SetDataSource(&zrodlo);
    // The window's columns, then every other calculated field.
    QStringList kolumny = {"DATA",   "LekOpis", "NazwaZakladu", "ODDNIA",
                           "DODNIA", "Dni",     "CHOROBA",      "UbNazwiskoImie"};
    dm.ZwolnieniaOtworz(o, true);
    for (const KvnField* f : dm.Zwolnienia()->Fields())
        if (f->FieldKind() != KvnFieldKind::Data && !kolumny.contains(f->FieldName()))
            kolumny << f->FieldName();
    for (const QString& pole : kolumny)
        siatka.AddColumn(pole);
    dm.ZwolnieniaWyczysc();
    int wiersze = 0;
    int dni = 0;
    const auto nasze = [&] {
        dm.ZwolnieniaOtworz(o, true);
        (void)siatka.grab();
        wiersze = dm.Zwolnienia()->RecordCount();
        dni = dm.Zwolnienia()->FieldByName(QStringLiteral("DniOgolem")).AsInteger();
    };
    // Every calculated field of every row read once, as a report over the list would.
    const auto wszystkie = [&] {
        KvnDataSet& z = *dm.Zwolnienia();
        for (z.First(); !z.Eof(); z.Next())
            for (const KvnField* f : z.Fields())
                (void)f->AsString();
    };
    const QString select = QStringLiteral("SELECT * FROM Zwolnienia ZW WHERE ZW.Pacjent = ? ORDER BY "
                                          "ZW.Pacjent, ZW.Data, ZW.Pobyt, ZW.Zaklad, ZW.LP");
    QStandardItemModel gole;
    QTableView widok;
    widok.resize(siatka.size());
    widok.setModel(&gole);
    const auto bareList = [&] {
        gole.clear();
        gole.setColumnCount(int(kolumny.size()));
        bench::BareRows(bare, select, {kPacjent}, [&](bench::BareStatement& row) {
            QList<QStandardItem*> items;
            for (unsigned c = 0; c < unsigned(kolumny.size()); ++c)
                items << new QStandardItem(c < row.ColumnCount() ? BareText(row, c) : QString());
            gole.appendRow(items);
        });
        widok.scrollToBottom();
        (void)widok.grab();
    };
    const bench::Alternated czas = bench::Alternate(kPairs, bareList, nasze, [&] { dm.ZwolnieniaWyczysc(); });
    const bench::Alternated sam = bench::Alternate(
        kPairs, [&] { bench::BareRows(bare, select, {kPacjent}); }, nasze, [&] { dm.ZwolnieniaWyczysc(); });
    std::printf("SickLeaveListBench: %d zwolnień w %d łańcuchach (ostatni razem %d dni); mediana z %d par\n",
                wiersze, kLancuchy, dni, kPairs);
    bench::PrintRatio("sick-leave list with its fields / plain list", czas, 3);
    bench::PrintRatio("sick-leave list with its fields / select alone", sam);
    std::printf("  nasze %.2f ms (cel < 1000 ms)\n", czas.oursMs);
    dm.ZwolnieniaWyczysc();
    bench::PrintCounts("one opening", nasze);
    const double otwarcie = bench::Best(
        3, [&] { dm.ZwolnieniaWyczysc(); }, [&] { dm.ZwolnieniaOtworz(o, true); });
    const double malowanie = bench::Best(3, nullptr, [&] { (void)siatka.grab(); });
    const double odczyt = bench::Best(
        3, [&] { dm.ZwolnieniaOtworz(o, true); }, wszystkie);
    std::printf("  otwarcie %.2f ms, malowanie siatki %.2f ms, wszystkie pola wszystkich wierszy %.2f ms\n",
                otwarcie, malowanie, odczyt);
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QApplication>(argc, argv, bench::Screen::Offscreen, [&] {
        TKvnProgram program;
        FbTestDatabase database;
        const KvnClockScope zegar(QDateTime(QDate(2026, 3, 20), QTime(12, 0)));
        Seed(database.Connection());
        bench::Session session(database.Database(), &program, QStringLiteral("ODDZIAL"));
        if (session.LoggedIn()) {
            Zmierz(database.Options());
            session.Logout();
        }
        return session.LoggedIn() ? 0 : 1;
    });
}
