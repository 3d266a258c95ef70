// The import of an NFZ request of 5,000 blocks of prescription numbers into a doctor's pools: the
// pools window reading the file through its binding, merging the consecutive blocks into runs and
// storing each run with its checks (the branch, the range, the overlap with the stored pools) in
// one transaction, against libxml2 parsing the same bytes and the client library storing as many
// pools by one prepared insert in one transaction (aim: at most 2 s and 3 times). The runs
// alternate; each starts from a table without pools. The database is made once beside the program.

#include "bench/BareFirebird.h"
#include "bench/BenchData.h"
#include "bench/BenchSupport.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbSchemaApplier.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "prescriptions/pools/fNumeryRecept.h"

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <memory>

namespace {

constexpr int kDoctor = 1001;
const int kBlocks = bench::Size(5000, 50);
// Two blocks follow each other, then a number is skipped: half as many pools as blocks.
constexpr int kBlockSize = 10;

QByteArray Number(qint64 serial) {
    return "0107" + QByteArray::number(serial).rightJustified(16, '0') + "80";
}

QByteArray Request() {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<komunikat typ=\"WNIOSEK\" id-nad=\"1\">"
                     "<wniosek id=\"3\" liczba_bloczkow=\"" +
                     QByteArray::number(kBlocks) +
                     "\"><swiadczeniodawca kod=\"1\" nip=\"1234567890\"/>"
                     "<lekarz kod=\"5\" nr_prawa=\"1234567\"/>\n";
    qint64 start = 1000001;
    for (int b = 0; b < kBlocks; ++b) {
        xml += "<bloczki lp_bloczka=\"" + QByteArray::number(b + 1) + "\" nr_recepty_od=\"" + Number(start) +
               "\" nr_recepty_do=\"" + Number(start + kBlockSize - 1) + "\"/>\n";
        start += kBlockSize + (b % 2);
    }
    return xml + "</wniosek></komunikat>\n";
}

void Generate(const FbConnectOptions& options) {
    bench::NewDatabase db(options);
    FbStatement doctor(db.Connection(),
                       QStringLiteral("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, GRUPA, SYMBOL, "
                                      "AKTYWNA) VALUES (?, 'Kowalski', 'Jan', 'L', '1234567', 'T')"));
    doctor.SetParam(0, kDoctor);
    doctor.Execute(&db.Transaction());
    // Pools of another doctor and branch the overlap checks read past.
    FbStatement pool(
        db.Connection(),
        QStringLiteral("INSERT INTO NumeryRecept (LP, KASACHORYCH, LEKARZ, NR_START, NR_END, NR_WOLNY, "
                       "DATA, TYPRECEPTY, POCZATEK) VALUES (?, ?, 2000, ?, ?, ?, '2025-01-01', '8', '02')"));
    for (int p = 0; p < 2000; ++p) {
        const double start = 1000000.0 + double(p) * 100;
        pool.SetParam(0, p + 1);
        pool.SetParam(1, p % 2 ? QStringLiteral("12") : QStringLiteral("07"));
        pool.SetParam(2, p % 2 ? start : start + 1e7);
        pool.SetParam(3, (p % 2 ? start : start + 1e7) + 99);
        pool.SetParam(4, p % 2 ? start : start + 1e7);
        pool.Execute(&db.Transaction());
    }
    db.Commit();
    bench::UpdateIndexStatistics(db.Connection());
}

struct Run {
    qint64 start = -1;
    qint64 end = -1;
};

// What a program on the two libraries alone does with the file: the request's blocks read from
// libxml2's tree, consecutive ones joined, every run inserted by one prepared statement after the
// doctor is found and the largest LP read.
int BareImport(bench::BareAttachment& bare, const QByteArray& file) {
    xmlDoc* doc = xmlReadMemory(file.constData(), int(file.size()), nullptr, nullptr, XML_PARSE_NONET);
    if (doc == nullptr)
        throw std::runtime_error("libxml2 nie przeczytał pliku");
    const auto attribute = [](xmlNode* node, const char* name) {
        xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
        QByteArray text(reinterpret_cast<const char*>(value));
        xmlFree(value);
        return text;
    };
    QByteArray doctor;
    std::vector<Run> runs;
    Run run;
    for (xmlNode* w = xmlDocGetRootElement(doc)->children; w; w = w->next) {
        if (w->type != XML_ELEMENT_NODE || std::strcmp(reinterpret_cast<const char*>(w->name), "wniosek"))
            continue;
        for (xmlNode* b = w->children; b; b = b->next) {
            if (b->type != XML_ELEMENT_NODE)
                continue;
            const char* name = reinterpret_cast<const char*>(b->name);
            if (!std::strcmp(name, "lekarz")) {
                doctor = attribute(b, "nr_prawa");
            } else if (!std::strcmp(name, "bloczki")) {
                const qint64 from = attribute(b, "nr_recepty_od").mid(4, 16).toLongLong();
                const qint64 to = attribute(b, "nr_recepty_do").mid(4, 16).toLongLong();
                if (from != run.end + 1) {
                    if (run.start > 0)
                        runs.push_back(run);
                    run.start = from;
                }
                run.end = to;
            }
        }
    }
    if (run.start > 0)
        runs.push_back(run);
    xmlFreeDoc(doc);

    Firebird::ITransaction* transaction = bare.Start();
    bench::BareStatement person(bare.Handle(), transaction, "SELECT KLUCZ FROM Osoby WHERE SYMBOL = ?");
    person.SetText(0, doctor);
    person.Execute(transaction);
    if (!person.Fetch())
        throw std::runtime_error("brak lekarza");
    const qint64 key = person.Int(0);
    bench::BareStatement largest(bare.Handle(), transaction, "SELECT MAX(LP) FROM NumeryRecept");
    largest.Execute(transaction);
    largest.Fetch();
    qint64 lp = largest.Int(0);
    bench::BareStatement insert(
        bare.Handle(), transaction,
        "INSERT INTO NumeryRecept (LP, KASACHORYCH, LEKARZ, NR_START, NR_END, NR_WOLNY, "
        "DATA, TYPRECEPTY, POCZATEK) VALUES (?, '07', ?, ?, ?, ?, ?, '8', '01')");
    const QDateTime today(QDate::currentDate(), QTime());
    for (const Run& r : runs) {
        insert.SetParams({++lp, key, double(r.start), double(r.end), double(r.start), today});
        insert.Execute(transaction);
    }
    bench::BareAttachment::Commit(transaction);
    return int(runs.size());
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QApplication>(argc, argv, bench::Screen::Offscreen, [&] {
        const FbConnectOptions options = bench::KeptDatabase(QStringLiteral("NumberFileBench.fdb"), Generate);
        TKvnProgram program;
        program.ConnectionTime = QDateTime::currentDateTime();
        program.Variables.ReadFromString(QStringLiteral("[Domyslne]\r\nKCh=07\r\n"), aplmClear);
        bench::RequiredSession session(options.database, &program);
        TdmDataBase& db = session.Module();
        bench::BareAttachment bare(options);
        const QByteArray file = Request();
        auto window = std::make_unique<TfrmNumeryRecept>();
        // Each run starts from the table without the doctor's pools and the window showing the rest.
        const auto clear = [&] {
            bare.ExecuteImmediate("DELETE FROM NumeryRecept WHERE LEKARZ = 1001");
            window->OtworzNumery();
        };
        const auto import = [&] {
            db.StartTransaction();
            try {
                window->ImportujTekst(file);
                db.CommitTransaction();
            } catch (...) {
                db.RollbackTransaction();
                throw;
            }
        };
        int library = 0;
        const auto baseline = [&] { library = BareImport(bare, file); };

        constexpr int kPairs = 5;
        const bench::Alternated figure = bench::Alternate(kPairs, baseline, import, clear);
        std::printf("NumberFileBench: wniosek %d bloczków (%.1f kB), %d pul, mediana z %d par\n", kBlocks,
                    double(file.size()) / 1024.0, library, kPairs);
        bench::PrintRatio("import / libxml2 parse + prepared inserts", figure, 3);
        std::printf("%-44s %9.2f ms  (aim <= 2000 ms)%s\n", "import", figure.oursMs,
                    figure.oursMs <= 2000 ? "" : "  MISSED");
        clear();
        bench::PrintCounts("import, one more run", import);
        int ours = 0;
        Firebird::ITransaction* transaction = bare.Start();
        {
            bench::BareStatement count(bare.Handle(), transaction,
                                       "SELECT COUNT(*) FROM NumeryRecept WHERE LEKARZ = 1001");
            count.Execute(transaction);
            count.Fetch();
            ours = int(count.Int(0));
        }
        bench::BareAttachment::Commit(transaction);
        if (ours != kBlocks / 2 || library != kBlocks / 2) {
            std::fprintf(stderr, "pule: nasze %d, biblioteki %d, oczekiwane %d\n", ours, library,
                         kBlocks / 2);
            return 2;
        }
        return 0;
    });
}
