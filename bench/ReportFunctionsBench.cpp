// A printout of 10,000 rows whose every row calls the script functions UtworzylZmienial and
// QuerySql (a name read per row), against the same printout with the names joined in its SQL, on
// the embedded engine in one run. The read of the joined rows by the client library alone is the
// floor of both. Each pair runs in turn; aim: the functions' report at most 3 times the joined one.

#include "bench/BareFirebird.h"
#include "bench/BenchSupport.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "framework/session/dmSystem.h"
#include "platform/core/KvnFormatSettings.h"
#include "platform/firebird/FbStatement.h"
#include "reports/KvnReport.h"
#include "reports/engine/RptDataSource.h"
#include "reports/engine/RptReport.h"
#include "reports/tmpKvnReportForm.h"
#include "testsupport/db/FbTestDatabase.h"

#include <QApplication>
#include <cstdio>

namespace {

const int Rows = bench::Size(10000, 200);
constexpr int Persons = 100;
constexpr int Runs = 3;

const char* const KeysSql = "SELECT KLUCZ, OSOBA FROM BENCH_WIERSZE ORDER BY KLUCZ";
const char* const JoinedSql =
    "SELECT W.KLUCZ, W.OSOBA, O.IMIE || ' ' || O.NAZWISKO AS KTO, O.NAZWISKO FROM BENCH_WIERSZE W "
    "LEFT JOIN Osoby O ON O.KLUCZ = W.OSOBA ORDER BY W.KLUCZ";

const QString Functions = QStringLiteral(R"(<report name="Funkcje">
 <page name="P">
  <band kind="masterdata" name="MD" height="4.94" source="Wiersze">
   <text name="K" width="20">[Wiersze.KLUCZ]</text>
   <text name="U" left="20" width="60">[UtworzylZmienial(Wiersze.OSOBA)]</text>
   <text name="Q" left="80" width="60">[QuerySql('SELECT NAZWISKO FROM Osoby WHERE KLUCZ = ' + Wiersze.OSOBA, 'NAZWISKO')]</text>
  </band>
 </page>
</report>)");

const QString Joined = QStringLiteral(R"(<report name="Złączenie">
 <page name="P">
  <band kind="masterdata" name="MD" height="4.94" source="Razem">
   <text name="K" width="20">[Razem.KLUCZ]</text>
   <text name="U" left="20" width="60" source="Razem" field="KTO"/>
   <text name="Q" left="80" width="60">'[Razem.NAZWISKO]'</text>
  </band>
 </page>
</report>)");

class TprnBench : public TkvnReportForm {
public:
    TprnBench(KvnDataSet& keys, KvnDataSet& joined)
        : m_keys(QStringLiteral("Wiersze"), &keys), m_joined(QStringLiteral("Razem"), &joined) {
        ActionList()->Info = QStringLiteral("BENCH");
        functions = Add(QStringLiteral("F"), Functions, m_keys);
        join = Add(QStringLiteral("J"), Joined, m_joined);
    }
    TKvnReport* functions = nullptr;
    TKvnReport* join = nullptr;

private:
    TKvnReport* Add(const QString& type, const QString& text, RptDataSource& source) {
        auto* engine = new RptReport(this);
        engine->AddDataSource(&source);
        engine->LoadFromText(text);
        auto* report = new TKvnReport(this);
        report->SetReport(engine);
        report->SetReportType(type);
        report->SetMainDataSet(&source);
        return report;
    }
    RptDataSource m_keys;
    RptDataSource m_joined;
};

void Fill(FbConnection& connection) {
    connection.ExecuteImmediate(
        QStringLiteral("CREATE TABLE BENCH_WIERSZE (KLUCZ INTEGER NOT NULL PRIMARY KEY, OSOBA INTEGER)"));
    connection.ExecuteImmediate(
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
            "INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, NAZWA, GRUPA) VALUES (1000 + :I, "
            "'Kowalska-Żółć ' || :I, 'Łucja', 'BENCH' || :I, 'A'); I = I + 1; END "
            "I = 1; WHILE (I <= %2) DO BEGIN INSERT INTO BENCH_WIERSZE VALUES (:I, 1001 + MOD(:I, %1)); "
            "I = I + 1; END END")
            .arg(Persons)
            .arg(Rows));
}

// Every row fetched and every column read, its blobs too.
int CursorRead(bench::BareAttachment& bare) {
    return bench::BareRows(bare, QString::fromLatin1(JoinedSql), {},
                           [](bench::BareStatement& row) { row.ReadBlobs(); });
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QApplication>(argc, argv, bench::Screen::OffscreenUnlessChosen, [&] {
        KvnFormatSettings::SetCurrent(KvnFormatSettings(QLocale(QLocale::Polish, QLocale::Poland)));
        FbTestDatabase database;
        Fill(database.Connection());
        TKvnProgram program;
        bench::RequiredSession session(database.Database());
        TdmDataBase& module = session.Module();
        TdmSystem system(module);
        TKvnDataSetProvider* provider = system.NewProvider();
        bench::BareAttachment bare(database.Options());

        TKvnClientDataSet keys;
        keys.SetProvider(provider);
        TKvnClientDataSet joined;
        joined.SetProvider(system.NewProvider());
        auto* form = new TprnBench(keys, joined);
        form->Install();
        RptReport& functions = *form->functions->Report();
        RptReport& join = *form->join->Report();

        const auto withFunctions = [&] {
            keys.QuickExecSQL({QString::fromLatin1(KeysSql)});
            // Through the window's preparation, as a preview goes: each run starts afresh.
            form->FindReport(QStringLiteral("F"));
            form->RunReport(0);
            functions.PrepareReport(false);
        };
        const auto withJoin = [&] {
            joined.QuickExecSQL({QString::fromLatin1(JoinedSql)});
            form->FindReport(QStringLiteral("J"));
            form->RunReport(0);
            join.PrepareReport(false);
        };
        const auto closeBoth = [&] {
            keys.Close();
            joined.Close();
        };
        int rows = 0;
        const bench::Alternated joinedFigure = bench::Alternate(
            Runs, [&] { rows = CursorRead(bare); }, withJoin, closeBoth);
        const bench::Alternated functionsFigure = bench::Alternate(Runs, withJoin, withFunctions, closeBoth);
        const int pages = functions.PreparedPages().Count();
        std::printf("rows %d, pages %d\n", rows, pages);
        bench::PrintRatio("report with names joined / library's read", joinedFigure);
        bench::PrintRatio("report calling the functions / joined one", functionsFigure, 3);
        delete form;
        return 0;
    });
}
