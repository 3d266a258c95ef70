// Loads 200,000 rows of ten columns into the dataset engine the way a provider does and
// prints what it costs: time and memory per row, sorting by a text column, searching,
// filtering and reading every record.

#include "bench/BenchSupport.h"
#include "platform/core/KvnFormatSettings.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnRowLoader.h"
#include "platform/os/KvnClock.h"
#include "platform/os/KvnResidentMemory.h"

#include <QCoreApplication>
#include <QVariant>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const int Rows = bench::Size(200000, 2000);

const char* const Surnames[] = {
    "Kowalski",   "Nowak",     "Wiśniewski", "Wójcik",    "Kowalczyk", "Kamiński", "Lewandowski", "Zieliński",
    "Szymański",  "Woźniak",   "Dąbrowski",  "Kozłowski", "Jankowski", "Mazur",    "Kwiatkowski", "Krawczyk",
    "Piotrowski", "Grabowski", "Nowakowski", "Pawłowski", "Michalski", "Nowicki",  "Adamczyk",    "Dudek",
    "Zając",      "Wieczorek", "Jabłoński",  "Król",      "Majewski",  "Olszewski"};
const char* const Names[] = {"Anna",       "Jan",     "Maria",     "Piotr",  "Katarzyna", "Krzysztof",
                             "Małgorzata", "Andrzej", "Agnieszka", "Tomasz", "Barbara",   "Paweł",
                             "Ewa",        "Michał",  "Łukasz",    "Żaneta"};

// Ten columns as a typical list query of the system returns them.
class BenchDataSet : public KvnDataSet {
protected:
    void OpenData() override {
        FieldDefs().Clear();
        FieldDefs().Add("KLUCZ", KvnFieldType::Integer);
        FieldDefs().Add("PACJENT", KvnFieldType::Integer);
        FieldDefs().Add("ODDZIAL", KvnFieldType::SmallInt);
        FieldDefs().Add("NAZWISKO", KvnFieldType::String, 40);
        FieldDefs().Add("IMIE", KvnFieldType::String, 30);
        FieldDefs().Add("PESEL", KvnFieldType::String, 11);
        FieldDefs().Add("DATA", KvnFieldType::Date);
        FieldDefs().Add("ZMIENIANO", KvnFieldType::DateTime);
        FieldDefs().Add("KWOTA", KvnFieldType::Bcd, 2);
        FieldDefs().Add("UWAGI", KvnFieldType::String, 100);
        KvnRowLoader loader = BeginLoad();
        loader.Reserve(Rows);
        quint32 seed = 12345;
        const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
        const QDate day(2020, 1, 1);
        for (int i = 0; i < Rows; ++i) {
            loader.AppendRow();
            loader.SetInteger(0, i + 1);
            loader.SetInteger(1, qint64(next() % 50000));
            loader.SetInteger(2, qint64(next() % 40));
            // Texts come from the database as UTF-8 bytes.
            const QByteArray surname = QByteArray(Surnames[next() % 30]) + QByteArray::number(next() % 100);
            loader.SetUtf8(3, surname);
            loader.SetUtf8(4, Names[next() % 16]);
            loader.SetUtf8(5, QByteArray::number(qulonglong(80010100000ull + next() % 9000000000ull)));
            loader.SetDate(6, day.addDays(next() % 1500));
            loader.SetDateTime(7, day.addDays(next() % 1500), QTime(next() % 24, next() % 60));
            loader.SetScaled(8, qint64(next() % 1000000), 2);
            if (i % 3 == 0)
                loader.SetUtf8(9, "Pacjent przyjęty w trybie nagłym, skierowanie do poradni");
        }
    }
};

// Milliseconds of one run, or of `repeat` runs averaged.
double Measure(const std::function<void()>& action, int repeat = 1) {
    const qint64 start = KvnClock::Instance().TickCount();
    for (int i = 0; i < repeat; ++i)
        action();
    return double(KvnClock::Instance().TickCount() - start) / repeat;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    KvnFormatSettings::SetCurrent(KvnFormatSettings(QLocale(QLocale::Polish, QLocale::Poland)));

    BenchDataSet ds;
    const qint64 before = KvnResidentMemory::Bytes();
    const double openMs = Measure([&] { ds.Open(); });
    const qint64 after = KvnResidentMemory::Bytes();
    std::printf("rows: %d, columns: 10\n", ds.RecordCount());
    std::printf("open (bulk load):              %8.1f ms  (%.2f us per row)\n", openMs, openMs * 1000 / Rows);
    std::printf("memory, engine's count:        %8.1f bytes per row\n", double(ds.MemoryBytes()) / Rows);
    std::printf("memory, resident growth:       %8.1f bytes per row\n", double(after - before) / Rows);

    const double sortMs = Measure([&] { ds.SetIndexFieldNames("NAZWISKO"); });
    std::printf("sort by NAZWISKO:              %8.1f ms\n", sortMs);
    ds.AddIndex("ND", "NAZWISKO;IMIE", KvnIndexOption::Descending | KvnIndexOption::CaseInsensitive);
    std::printf("sort by NAZWISKO;IMIE desc ci: %8.1f ms\n", Measure([&] { ds.SetIndexName("ND"); }));
    std::printf("sort by PESEL (all distinct):  %8.1f ms\n",
                Measure([&] { ds.SetIndexFieldNames("PESEL"); }));
    std::printf("sort by DATA;KLUCZ:            %8.1f ms\n",
                Measure([&] { ds.SetIndexFieldNames("DATA;KLUCZ"); }));
    ds.SetIndexFieldNames("NAZWISKO");

    const KvnLocateOptions seek = KvnLocateOption::CaseInsensitive | KvnLocateOption::PartialKey;
    const char* const probes[] = {"woź", "kowalczyk4", "żaneta", "zając9", "nowak1"};
    int found = 0;
    const double sortedSeek = Measure(
        [&] {
            for (const char* probe : probes)
                found += ds.Locate("NAZWISKO", QString::fromUtf8(probe), seek) ? 1 : 0;
        },
        200);
    std::printf("seek on the sorted column:     %8.3f ms per 5 seeks (%d found)\n", sortedSeek, found / 200);
    ds.SetIndexFieldNames("");
    const double plainSeek = Measure([&] {
        for (const char* probe : probes)
            ds.Locate("NAZWISKO", QString::fromUtf8(probe), seek);
    });
    std::printf("seek reading every row:        %8.1f ms per 5 seeks\n", plainSeek);
    std::printf("two-field seek (IMIE;NAZWISKO):%8.1f ms\n", Measure([&] {
                    ds.Locate("IMIE;NAZWISKO", QVariantList{"Żaneta", "Zając"}, seek);
                }));

    ds.OnFilterRecord = [](KvnDataSet& d, bool& accept) {
        accept = d.FieldByName("ODDZIAL").AsInteger() == 7;
    };
    const double filterMs = Measure([&] { ds.SetFiltered(true); });
    std::printf("filter by OnFilterRecord:      %8.1f ms (%d rows pass)\n", filterMs, ds.RecordCount());
    ds.SetFiltered(false);

    KvnCurrency total;
    const double walkMs = Measure([&] {
        ds.DisableControls();
        KvnField& amount = ds.FieldByName("KWOTA");
        for (ds.First(); !ds.Eof(); ds.Next())
            total += amount.AsCurrency();
        ds.EnableControls();
    });
    std::printf("walk all rows summing KWOTA:   %8.1f ms (sum %s)\n", walkMs, qPrintable(total.ToString()));

    const double editMs = Measure(
        [&] {
            ds.Edit();
            ds.FieldByName("NAZWISKO").SetAsString(QStringLiteral("Abacki"));
            ds.Post();
        },
        100);
    std::printf("edit and post on 200k rows:    %8.3f ms each (sorted view kept)\n", editMs);
    return 0;
}
