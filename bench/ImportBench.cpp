// The import's inputs loaded as the import window's table: a dBase table of 100,000 records and a
// sheet of 65,000 rows against shapelib's and FreeXL's bare read of every cell (aim <= 2x), and a
// CSV of 100,000 lines against reading its lines, splitting them into fields and keeping every
// value in plain string columns (aim <= 3x); and the pre-read of a supplier's invoice of 500 lines,
// five look-ups a line at most (aim < 2 s).
#include "bench/BenchData.h"
#include "bench/BenchSupport.h"
#include "framework/program/KvnInteraction.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "pharmacy/import/KvnTabelaPliku.h"
#include "pharmacy/import/KvnTextDataSet.h"
#include "pharmacy/import/iDokumentyMagazynu.h"
#include "platform/core/KvnFormatSettings.h"
#include "platform/firebird/FbSchemaApplier.h"
#include "platform/office/KvnCodePage.h"
#include "platform/office/KvnDbf.h"
#include "platform/office/KvnXls.h"
#include "stores/oMagazynu.h"

#include <QApplication>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

const char* kNazwy[] = {"Żółć łąkowa", "Aspiryna", "Paracetamol 500 mg", "Ketonal forte", "Ślaz zwyczajny"};

void ZapiszDbf(const QString& path, int rows) {
    const KvnShapeLib& api = KvnShapeLib::Api();
    DBFHandle h = api.DBFCreateEx(QFile::encodeName(path).constData(), "LDID/200");
    api.DBFAddNativeFieldType(h, "KOD", 'C', 13, 0);
    api.DBFAddNativeFieldType(h, "NAZWA", 'C', 40, 0);
    api.DBFAddNativeFieldType(h, "SERIA", 'C', 12, 0);
    api.DBFAddNativeFieldType(h, "ILOSC", 'N', 8, 0);
    api.DBFAddNativeFieldType(h, "CENA", 'N', 12, 2);
    api.DBFAddNativeFieldType(h, "WAZNOSC", 'D', 8, 0);
    for (int r = 0; r < rows; ++r) {
        api.DBFWriteStringAttribute(h, r, 0, QByteArray::number(5900000000000LL + r).constData());
        api.DBFWriteStringAttribute(h, r, 1, KvnCodePage::Encode(QString::fromUtf8(kNazwy[r % 5]), "CP1250"));
        api.DBFWriteStringAttribute(h, r, 2, QByteArray("S") + QByteArray::number(r % 977));
        api.DBFWriteIntegerAttribute(h, r, 3, r % 100);
        api.DBFWriteDoubleAttribute(h, r, 4, (r % 1000) / 10.0);
        api.DBFWriteAttributeDirectly(h, r, 5, const_cast<char*>("20270331"));
    }
    api.DBFClose(h);
}

QByteArray Csv(int rows) {
    QByteArray csv;
    for (int r = 0; r < rows; ++r) {
        csv += QByteArray::number(5900000000000LL + r) + ';' +
               KvnCodePage::Encode(QString::fromUtf8(kNazwy[r % 5]), "CP1250") + ";S" +
               QByteArray::number(r % 977) + ';' + QByteArray::number(r % 100) + ';' +
               QByteArray::number((r % 1000) / 10.0) + ";2027-03-31\r\n";
        if (r % 50 == 0)
            csv += "\"Uwaga; pozycja " + QByteArray::number(r) + "\";;;;;\r\n";
    }
    return csv;
}

// A sheet of the rows made by the office suite from the CSV; empty when there is none here.
QString Xls(const QTemporaryDir& dir, int rows) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        return {};
    const QString csv = dir.filePath(QStringLiteral("arkusz.csv"));
    QFile f(csv);
    f.open(QIODevice::WriteOnly);
    for (int r = 0; r < rows; ++r)
        f.write(QByteArray::number(5900000000000LL + r) + ",Nazwa " + QByteArray::number(r % 77) + ',' +
                QByteArray::number(r % 100) + ',' + QByteArray::number((r % 1000) / 10.0) + "\n");
    f.close();
    QProcess p;
    p.start(soffice, {QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("xls"),
                      QStringLiteral("--outdir"), dir.path(), csv});
    p.waitForFinished(600000);
    const QString xls = dir.filePath(QStringLiteral("arkusz.xls"));
    return QFile::exists(xls) ? xls : QString();
}

constexpr int kMagazyn = 9101;

// A store, 500 drugs with bar codes and the schema of a supplier's CSV.
void BazaApteki(const FbConnectOptions& options) {
    FbConnection connection;
    bench::CreateWithMainSchema(connection, options);
    FbTransaction t(connection);
    t.Start();
    const auto exec = [&](const QString& sql) {
        FbStatement st(connection, sql, &t);
        st.Execute();
    };
    exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (%1, 'Apteczka', 'O')")
             .arg(kMagazyn));
    exec(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 500) DO BEGIN "
        "INSERT INTO Indeks (KLUCZ, NAZWA, TYP) VALUES (10000 + :I, 'Lek ' || :I, 'L'); "
        "INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA, KOD_KRESKOWY, ILOSC_W_OPAK) VALUES "
        "(20000 + :I, 10000 + :I, 'Lek ' || :I, 5900000000000 + :I, 10); I = I + 1; END END"));
    exec(QStringLiteral(
        "INSERT INTO SchematyImportu (KLUCZ, NAZWA, TYPSCHEMATU, SCHEMAT) VALUES (1, 'Hurtownia', "
        "'APT+', '[POLACZENIA]' || ASCII_CHAR(10) || 'MAG_KOD_KRESKOWY=F0' || ASCII_CHAR(10) || "
        "'PRD_BAZYL=F1' || ASCII_CHAR(10) || 'PRD_KSBLOZ=F2' || ASCII_CHAR(10) || "
        "'PRD_TYP_KODU=F3' || ASCII_CHAR(10) || 'PRD_KOD=F4' || ASCII_CHAR(10) || "
        "'DOK_ILOSC=F5' || ASCII_CHAR(10) || 'DOK_CENA=F6' || ASCII_CHAR(10) || "
        "'MAG_SERIA=F7' || ASCII_CHAR(10))"));
    t.Commit();
    bench::UpdateIndexStatistics(connection);
}

// Half the lines found by their bar code, half by none of their four codes (five look-ups).
double CzytanieWstepne(const QTemporaryDir& dir, int lines) {
    QByteArray csv;
    for (int i = 0; i < lines; ++i)
        csv += i % 2 == 0
                   ? QByteArray::number(5900000000000LL + i % 500) + ";;;;;10;2,5;S" + QByteArray::number(i) +
                         "\n"
                   : "8000000000000;B" + QByteArray::number(i) + ";123456" + QByteArray::number(i % 10) +
                         ";KSBLOZ;K" + QByteArray::number(i) + ";10;2,5;S" + QByteArray::number(i) + "\n";
    const QString path = dir.filePath(QStringLiteral("faktura500.csv"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(csv);
    f.close();
    TobjMagazynu obj;
    obj.UstawDaneMagazynu(kMagazyn, 2026, 3);
    obj.SetTypMaterialu(QStringLiteral("L"));
    obj.dmDokumentyMagazynowe()->Przych_rozch = QStringLiteral("+");
    TimpDokumentyMagazynu okno;
    okno.SetobjMagazynu(&obj);
    okno.Install();
    QElapsedTimer timer;
    timer.start();
    okno.WybierzPlik(path);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (okno.Poprawne() + okno.Bledne() != lines)
        throw EKvnError(
            QStringLiteral("Czytanie wstępne: %1 + %2 pozycji").arg(okno.Poprawne()).arg(okno.Bledne()));
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    KvnFormatSettings::SetCurrent(KvnFormatSettings(QLocale(QLocale::Polish, QLocale::Poland)));
    QTemporaryDir dir;
    const int pairs = 5;

    const int dbfRows = bench::Size(100000, 200);
    const QString dbf = dir.filePath(QStringLiteral("faktura.dbf"));
    ZapiszDbf(dbf, dbfRows);
    long cells = 0;
    const bench::Alternated dbfFigure = bench::Alternate(
        pairs,
        [&] {
            const KvnShapeLib& api = KvnShapeLib::Api();
            DBFHandle h = api.DBFOpen(QFile::encodeName(dbf).constData(), "rb");
            const int n = api.DBFGetRecordCount(h);
            const int fields = api.DBFGetFieldCount(h);
            for (int r = 0; r < n; ++r) {
                if (api.DBFIsRecordDeleted(h, r))
                    continue;
                for (int c = 0; c < fields; ++c)
                    cells += long(std::strlen(api.DBFReadStringAttribute(h, r, c)));
            }
            api.DBFClose(h);
        },
        [&] {
            TKvnTabelaPliku ds;
            ds.Otworz(std::make_unique<KvnDbf>(dbf, "CP852"));
            cells += ds.RecordCount();
        });
    std::printf("DBF of %d records as the import's table\n", dbfRows);
    bench::PrintRatio("  dBase table (shapelib bare read)", dbfFigure, 2.0);

    const int xlsRows = bench::Size(65000, 0);
    const QString xls = xlsRows > 0 ? Xls(dir, xlsRows)
                                    : QString::fromLocal8Bit(qgetenv("KVN_SOURCE_DIR")) +
                                          QStringLiteral("/pharmacy/import/tests/data/faktura.xls");
    if (!xls.isEmpty() && QFile::exists(xls)) {
        const bench::Alternated xlsFigure = bench::Alternate(
            pairs,
            [&] {
                const KvnFreeXl& api = KvnFreeXl::Api();
                const void* h = nullptr;
                api.freexl_open(QFile::encodeName(xls).constData(), &h);
                api.freexl_select_active_worksheet(h, 0);
                unsigned rows = 0;
                unsigned short columns = 0;
                api.freexl_worksheet_dimensions(h, &rows, &columns);
                for (unsigned r = 0; r < rows; ++r)
                    for (unsigned short c = 0; c < columns; ++c) {
                        FreeXL_CellValue v;
                        api.freexl_get_cell_value(h, r, c, &v);
                        if (v.type == FREEXL_CELL_TEXT || v.type == FREEXL_CELL_SST_TEXT)
                            cells += long(std::strlen(v.value.text_value));
                        else
                            ++cells;
                    }
                api.freexl_close(h);
            },
            [&] {
                auto file = std::make_unique<KvnXls>(xls);
                file->SelectSheet(file->SheetNames().constFirst(), false);
                TKvnTabelaPliku ds;
                ds.Otworz(std::move(file));
                cells += ds.RecordCount();
            });
        std::printf("XLS sheet %s\n", qPrintable(QFileInfo(xls).fileName()));
        bench::PrintRatio("  sheet (FreeXL bare read of every cell)", xlsFigure, 2.0);
    } else {
        std::printf("XLS: no office suite here to make the sheet, skipped\n");
    }

    const int csvRows = bench::Size(100000, 200);
    const QString csv = dir.filePath(QStringLiteral("faktura.csv"));
    {
        QFile f(csv);
        f.open(QIODevice::WriteOnly);
        f.write(Csv(csvRows));
    }
    // The bare reading: the standard library reads the lines and splits each into its fields as
    // the reader does (a delimiter ends a plain field, a quoted one runs to the next quote and
    // skips the unit after it); no code page. `keep` is given each line's fields.
    const auto split = [&](auto&& keep) {
        std::ifstream in(QFile::encodeName(csv).constData());
        std::string line;
        std::vector<std::string_view> fields;
        while (std::getline(in, line)) {
            std::string_view l(line);
            if (!l.empty() && l.back() == '\r')
                l.remove_suffix(1);
            fields.clear();
            size_t pos = 0;
            while (pos < l.size()) {
                if (l[pos] == ';') {
                    fields.emplace_back();
                    ++pos;
                    continue;
                }
                const bool quoted = l[pos] == '"';
                if (quoted)
                    ++pos;
                const size_t end = l.find(quoted ? '"' : ';', pos);
                if (end == std::string_view::npos) {
                    fields.push_back(l.substr(pos));
                    break;
                }
                fields.push_back(l.substr(pos, end - pos));
                pos = quoted ? std::min(l.size(), end + 2) : end + 1;
            }
            keep(fields);
        }
    };
    const auto ours = [&] {
        TKvnTextDataSet ds;
        ds.KvnOpenCSV(csv);
        cells += ds.RecordCount();
    };
    // Splitting alone keeps nothing, while the import keeps every value for its grid: shown for
    // comparison only.
    const bench::Alternated splitFigure = bench::Alternate(
        pairs,
        [&] {
            split([&](const std::vector<std::string_view>& fields) {
                for (const std::string_view f : fields)
                    cells += long(f.size());
            });
        },
        ours);
    // The floor of the same work: every value read is kept, in a plain column of strings per
    // field (a line short of fields leaves its last columns empty).
    const bench::Alternated csvFigure = bench::Alternate(
        pairs,
        [&] {
            std::vector<std::vector<std::string>> columns;
            size_t rows = 0;
            split([&](const std::vector<std::string_view>& fields) {
                if (fields.size() > columns.size())
                    columns.resize(fields.size(), std::vector<std::string>(rows));
                for (size_t c = 0; c < columns.size(); ++c)
                    columns[c].emplace_back(c < fields.size() ? fields[c] : std::string_view());
                ++rows;
            });
            cells += long(rows);
        },
        ours);
    std::printf("CSV of %d lines as the import's table\n", csvRows);
    bench::PrintRatio("  CSV (splitting its lines, nothing kept)", splitFigure);
    bench::PrintRatio("  CSV (splitting and keeping every value)", csvFigure, 3.0);
    std::printf("(%ld cells read)\n", cells);

    return bench::Run([&] {
        TKvnProgram program;
        const FbConnectOptions options = bench::KeptDatabase(QStringLiteral("ImportBench.fdb"), BazaApteki);
        bench::RequiredSession session(options.database, &program);
        KvnInteractionScope rozmowa;
        const int lines = bench::Size(500, 20);
        double best = 1e300;
        for (int i = 0; i < (bench::Small() ? 1 : 3); ++i)
            best = std::min(best, CzytanieWstepne(dir, lines));
        std::printf("pre-read of an invoice of %d lines            %9.2f ms  (aim < 2000 ms)%s\n", lines,
                    best, best < 2000 ? "" : "  MISSED");
        return 0;
    });
}
