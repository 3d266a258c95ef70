// The orders module over a large database, each figure beside its counterpart, the two run in turn
// (the median of the pairs' ratios), and beside the client library alone running the same statement:
// 1. the orders "due today" of a ward of 40 patients with 30 orders each, over HISTORIA rows of
//    which those orders' administrations are a part, against the same orders of the stay without
//    that condition (aim: at most 2 times);
// 2. the NFZ queue register with the multiple-registration test over the orders, against the same
//    register without it (aim: at most 3 times);
// 3. 1,000 queued orders posted with their numbers drawn under the series' lock, against 1,000
//    orders outside any queue (aim: at most 1.5 times); rolled back;
// 4. calculating every row of a 2,000-row register against opening it (aim: at most 2 times).
// Arguments: HISTORIA rows, orders, queued orders (defaults 2,000,000, 1,000,000, 50,000). The
// database is made once beside the program for the sizes given.

#include "bench/BareFirebird.h"
#include "bench/BenchData.h"
#include "bench/BenchSupport.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnProgram.h"
#include "orders/data/dZlecenia.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbSchemaApplier.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cstdio>
#include <memory>

namespace {

constexpr int kWardPatients = 40;
constexpr int kOrdersPerPatient = 30;
constexpr int kWard = 1;
constexpr int kUnits = 20;
const int kPatients = bench::Size(20000, 200);
const int kPosts = bench::Size(1000, 20);
const int kRegisterRows = bench::Size(2000, 50);
constexpr int kRegisterUnit = kUnits + 1;

struct Sizes {
    int historia = bench::Size(2000000, 2000);
    int orders = bench::Size(1000000, 1000);
    int queued = bench::Size(50000, 50);
};

QDateTime Day(int days, int hour = 0) {
    return QDateTime(QDate::currentDate().addDays(days), QTime(hour, 0));
}

void Generate(const FbConnectOptions& options, const Sizes& s) {
    bench::NewDatabase db(options);
    QRandomGenerator random(20261218);
    FbStatement patient(
        db.Connection(),
        QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (?, ?, 'Jan', ?)"));
    for (int key = 1; key <= kPatients; ++key) {
        patient.SetParam(0, key);
        patient.SetParam(1, QStringLiteral("Pacjent%1").arg(key));
        patient.SetParam(2, QStringLiteral("800101%1").arg(key, 5, 10, QLatin1Char('0')));
        patient.Execute(&db.Transaction());
    }
    FbStatement order(
        db.Connection(),
        QStringLiteral("INSERT INTO Zlecenia (KLUCZ, PACJENT, POBYT, ZAKLAD, TYP, RODZAJ, STAN, DATA, "
                       "NA_KIEDY, CO_DNI, WYK_ZAKLAD, W_KOLEJCE, NR_KOLEJKI, ROK, PRZYPADEK) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    int key = 0;
    const auto add = [&](const QVariantList& values) {
        for (int i = 0; i < values.size(); ++i)
            order.SetParam(i, values.at(i));
        order.Execute(&db.Transaction());
    };
    // The ward: standing orders every 1 to 3 days and one-time orders of today.
    for (int p = 1; p <= kWardPatients; ++p)
        for (int i = 0; i < kOrdersPerPatient; ++i) {
            const bool standing = i % 2 == 0;
            add({++key, p, p, kWard, QStringLiteral("P"),
                 standing ? QStringLiteral("S") : QStringLiteral("J"), QStringLiteral("D"), Day(-5),
                 standing ? Day(10) : Day(0, 12), standing ? QVariant(1 + i % 3) : QVariant(), kWard,
                 QVariant(), QVariant(), QVariant(), QVariant()});
        }
    const int wardOrders = key;
    const int year = QDate::currentDate().year();
    QVector<int> numbers(kUnits + 2, 0);
    for (int i = 0; i < s.orders; ++i) {
        const bool queued = i < s.queued;
        const int unit = 1 + random.bounded(kUnits);
        const QDateTime data(QDate(year, 1, 1).addDays(random.bounded(300)), QTime(9, 0));
        add({++key, 1 + random.bounded(kPatients), QVariant(), unit, QStringLiteral("B"), QStringLiteral("J"),
             QStringLiteral("D"), data, data.addDays(random.bounded(60)), QVariant(), unit,
             queued ? QVariant(QStringLiteral("T")) : QVariant(),
             queued ? QVariant(++numbers[unit]) : QVariant(), queued ? QVariant(year) : QVariant(),
             queued ? QVariant(QStringLiteral("1")) : QVariant()});
        if (i % 100000 == 0 && i > 0) {
            db.Transaction().CommitRetaining();
            std::fprintf(stderr, "  %d zleceń\n", i);
        }
    }
    // The register of one unit's day.
    for (int i = 0; i < kRegisterRows; ++i)
        add({++key, 1 + random.bounded(kPatients), QVariant(), kRegisterUnit, QStringLiteral("B"),
             QStringLiteral("J"), QString::fromLatin1(i % 3 ? "D" : "W"), Day(-3), Day(0, 8 + i % 10),
             QVariant(), kRegisterUnit, QVariant(), QVariant(), QVariant(), QVariant()});
    order.Close();
    FbStatement history(
        db.Connection(),
        QStringLiteral("INSERT INTO Historia (KLUCZ, PACJENT, ZLECENIE, DATA) VALUES (?, ?, ?, ?)"));
    for (int h = 1; h <= s.historia; ++h) {
        // One row in twenty is an administration of a ward order; the rest belong to other orders.
        const bool ward = h % 20 == 0;
        history.SetParam(0, h);
        history.SetParam(1, 1 + random.bounded(kPatients));
        history.SetParam(2,
                         ward ? 1 + random.bounded(wardOrders) : wardOrders + 1 + random.bounded(s.orders));
        history.SetParam(3, Day(-1 - random.bounded(400)));
        history.Execute(&db.Transaction());
        if (h % 200000 == 0) {
            db.Transaction().CommitRetaining();
            std::fprintf(stderr, "  %d wpisów historii\n", h);
        }
    }
    history.Close();
    db.Commit();
    // New orders draw their keys above the ones made here.
    db.Connection().ExecuteImmediate(
        QStringLiteral("ALTER SEQUENCE DAJ_ZLECENIE_GEN RESTART WITH %1").arg(key + 1));
    db.Connection().ExecuteImmediate(QStringLiteral("SET STATISTICS INDEX HISTORIA_ZLECENIE_DATA"));
}

// Opening the ward's orders of every patient, due today or of the stay.
void Ward(bool dueToday) {
    TdmZlecenia dm;
    int rows = 0;
    for (int p = 1; p <= kWardPatients; ++p) {
        TKvnOpenDataObject o;
        o.SetState(QStringLiteral("ODDZIAL"));
        o.FieldByName(QStringLiteral("Pacjent"))->SetAsInteger(p);
        o.FieldByName(QStringLiteral("Pobyt"))->SetAsInteger(p);
        o.FieldByName(QStringLiteral("WarunkiZlecenGabinetu"))->SetAsInteger(3);
        o.FieldByName(QStringLiteral("RodzajZlecenGabinetu"))->SetAsInteger(6);
        dm.ZleceniaOtworz(o, dueToday, QString(), QString());
        rows += dm.Zlecenia()->RecordCount();
    }
    if (rows == 0)
        std::fprintf(stderr, "Brak zleceń oddziału\n");
}

TKvnOpenDataObject& QueueObject(TKvnOpenDataObject& o, bool multiple) {
    o.SetState(QStringLiteral("KOLEJKIOCZEKUJACYCH"));
    o.FieldByName(QStringLiteral("TypKolejki"))->SetAsString(QStringLiteral("B"));
    o.FieldByName(QStringLiteral("KolejkiNFZ"))->SetAsInteger(1);
    o.FieldByName(QStringLiteral("StanKolejki"))->SetAsString(QStringLiteral("D"));
    o.FieldByName(QStringLiteral("JednostkaWykonujaca"))->SetAsInteger(3);
    o.FieldByName(QStringLiteral("WielokrotneZapisy"))->SetAsBoolean(multiple);
    return o;
}

void Queue(bool multiple) {
    TdmZlecenia dm;
    dm.WykazZlecen()->SetAutoCalcFields(false);
    TKvnOpenDataObject o;
    dm.WykazZlecenOtworz(QueueObject(o, multiple));
}

// Posts kPosts new orders of the patient, queued or not, in one transaction rolled back.
void Posts(TdmDataBase& module, bool queued) {
    module.StartTransaction();
    for (int i = 0; i < kPosts; ++i) {
        TdmZlecenia dm;
        dm.SetKluczZlecenia(0);
        KvnDataSet& z = *dm.Zlecenia();
        z.FieldByName(QStringLiteral("PACJENT")).SetAsInteger(1 + i % kPatients);
        z.FieldByName(QStringLiteral("TYP")).SetAsString(QStringLiteral("B"));
        z.FieldByName(QStringLiteral("STAN")).SetAsString(QStringLiteral("D"));
        z.FieldByName(QStringLiteral("DATA")).SetAsDateTime(QDateTime::currentDateTime());
        z.FieldByName(QStringLiteral("WYK_ZAKLAD")).SetAsInteger(2);
        if (queued)
            z.FieldByName(QStringLiteral("W_KOLEJCE")).SetAsString(QStringLiteral("T"));
        dm.ZleceniaZapisz(true);
    }
    module.RollbackTransaction();
}

// The unit's day register: opened, then walked with every calculated field computed.
struct Register {
    std::unique_ptr<TdmZlecenia> dm;
    bool walked = true;

    void Renew() {
        if (!walked)
            return;
        dm = std::make_unique<TdmZlecenia>();
        walked = false;
    }
    void Open() {
        TKvnOpenDataObject o;
        o.SetState(QStringLiteral("ZLECENIAGABINETU"));
        o.FieldByName(QStringLiteral("Gabinet"))->SetAsInteger(kRegisterUnit);
        o.FieldByName(QStringLiteral("NaKiedy"))->SetAsDateTime(Day(0));
        dm->WykazZlecen()->SetAutoCalcFields(false);
        dm->WykazZlecenOtworz(o);
    }
    void Calculate() {
        KvnDataSet& w = *dm->WykazZlecen();
        w.SetAutoCalcFields(true);
        QString all;
        for (w.First(); !w.Eof(); w.Next())
            all += w.FieldByName(QStringLiteral("OpisStanu")).AsString();
        walked = true;
        if (w.RecordCount() != kRegisterRows)
            std::fprintf(stderr, "Rejestr: %d wierszy\n", w.RecordCount());
    }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Sizes sizes;
    if (argc > 1)
        sizes.historia = QString::fromLatin1(argv[1]).toInt();
    if (argc > 2)
        sizes.orders = QString::fromLatin1(argv[2]).toInt();
    if (argc > 3)
        sizes.queued = QString::fromLatin1(argv[3]).toInt();
    return bench::Run([&] {
        const QString name = QStringLiteral("OrdersBench_%1_%2_%3.fdb")
                                 .arg(sizes.historia)
                                 .arg(sizes.orders)
                                 .arg(sizes.queued);
        FbConnectOptions options =
            bench::KeptDatabase(name, [&](const FbConnectOptions& made) { Generate(made, sizes); });
        const QString path = options.database;
        TKvnProgram program;
        bench::RequiredSession session(path, &program);
        TdmDataBase& module = session.Module();
        constexpr int kPairs = 5;
        bench::BareAttachment bare(options);
        const QString bareDueSql = QStringLiteral(
            "SELECT * FROM Zlecenia ZL WHERE Zl.Pacjent = ? AND Zl.Typ = 'P' AND Zl.Stan = 'D' AND "
            "(Zl.Rodzaj <> 'S' AND Zl.Na_kiedy + 0 >= ? AND Zl.Na_kiedy + 0 < ? OR Zl.Rodzaj = 'S' AND "
            "Zl.Na_kiedy + 0 >= ? AND "
            "(Zl.Co_dni IS NULL OR NOT EXISTS (SELECT H1.Klucz FROM Historia H1 WHERE H1.Zlecenie = "
            "Zl.Klucz) OR "
            "DATEDIFF(DAY, (SELECT FIRST 1 H2.Data FROM Historia H2 WHERE H2.Zlecenie = Zl.Klucz ORDER BY "
            "H2.Zlecenie DESC, H2.Data DESC), CURRENT_DATE) = Zl.Co_dni)) ORDER BY Zl.Data, Zl.Klucz");
        const QString bareQueueSql = QStringLiteral(
            "SELECT P.Nazwisko, ZL.* FROM Zlecenia ZL JOIN Pacjenci P ON P.Klucz = ZL.Pacjent WHERE "
            "ZL.W_kolejce = 'T' AND Zl.DOK_UBEZP_TYP_INSTYTUCJI <> 'P' AND ZL.Typ = 'B' AND Zl.Wyk_zaklad = "
            "3 AND "
            "ZL.Stan = 'D' ORDER BY ZL.Data");
        // The library's due orders: the statement prepared once, run for every patient.
        const auto bareDue = [&] {
            Firebird::ITransaction* transaction = bare.Start();
            {
                bench::BareStatement statement(bare.Handle(), transaction, bareDueSql.toUtf8().constData());
                for (int p = 1; p <= kWardPatients; ++p) {
                    statement.SetParams({p, Day(0), Day(1), Day(0)});
                    statement.Execute(transaction);
                    statement.FetchAll();
                }
            }
            bench::BareAttachment::Commit(transaction);
        };
        const auto due = [] { Ward(true); };
        const bench::Alternated dueToday = bench::Alternate(
            kPairs, [] { Ward(false); }, due);
        const bench::Alternated dueBare = bench::Alternate(kPairs, bareDue, due);
        const bench::Alternated queue = bench::Alternate(
            kPairs, [] { Queue(false); }, [] { Queue(true); });
        const bench::Alternated queueBare = bench::Alternate(
            kPairs, [&] { bench::BareRows(bare, bareQueueSql); }, [] { Queue(false); });
        const bench::Alternated posts = bench::Alternate(
            kPairs, [&] { Posts(module, false); }, [&] { Posts(module, true); });
        Register reg;
        const bench::Alternated calculated = bench::Alternate(
            kPairs, [&] { reg.Open(); }, [&] { reg.Calculate(); }, [&] { reg.Renew(); });

        std::printf("OrdersBench: %d wpisów historii, %d zleceń, %d w kolejce; mediana z %d par\n",
                    sizes.historia, sizes.orders, sizes.queued, kPairs);
        bench::PrintRatio("due today / the stay's orders", dueToday, 2);
        bench::PrintRatio("due today / library's same statement", dueBare);
        bench::PrintRatio("queue, multiple registrations / without", queue, 3);
        bench::PrintRatio("queue without them / library's statement", queueBare);
        bench::PrintRatio("queued posts / outside the queue", posts, 1.5);
        bench::PrintRatio("register calculated / opened", calculated, 2);
        bench::PrintCounts("due today, one more run", due);
        reg.Renew();
        reg.Open();
        bench::PrintCounts("register calculated, one more run", [&] { reg.Calculate(); });
        return 0;
    });
}
