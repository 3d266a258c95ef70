// The waiting-list reports' list of the NFZ message register: 100 "LIOCZ" rows of 5 MB message
// text each (5 rows of 100 kB under KVN_BENCH_SMALL), opened as the report window opens them
// (kind, year and month), against the client library alone selecting the same rows' other
// columns, run in turn. Prints the medians and the process's peak memory above what it held
// before the first open (the aim: at most 1.5 times the library's time, and a peak that does not
// grow with the texts, which are read only when asked for).

#include "bench/BareFirebird.h"
#include "bench/BenchSupport.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "nfz/register/dKomunikacjaNFZ.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbStatement.h"
#include "testsupport/db/FbTestDatabase.h"

#include <QApplication>
#include <cstdio>
#include <sys/resource.h>

namespace {

const int kWiersze = bench::Size(100, 5);
const qsizetype kRozmiar = bench::Small() ? 100 * 1024 : 5 * 1024 * 1024;

double PeakMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void Wypelnij(FbConnection& connection) {
    QByteArray tekst = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><komunikat typ=\"LIOCZ\">";
    while (tekst.size() < kRozmiar)
        tekst += "<pozycja kod=\"0712345\" liczba=\"17\" opis=\"oczekujący w kolejce\"/>";
    tekst += "</komunikat>";
    const QString xml = QString::fromUtf8(tekst);
    FbStatement insert(
        connection, QStringLiteral("INSERT INTO KomunikacjaNFZ (KLUCZ, TYP, KIERUNEK, NUMER, ROK, MIESIAC, "
                                   "UMOWA_NFZ, NAZWAPLIKU, RODZAJ_NALICZEN, XML) VALUES (?, 'LIOCZ', 'O', ?, "
                                   "2024, 3, 12, ?, 'M', ?)"));
    for (int i = 1; i <= kWiersze; ++i) {
        insert.SetParam(0, i);
        insert.SetParam(1, i);
        insert.SetParam(2, QStringLiteral("/nfz/LIOCZ_%1.xml").arg(i));
        insert.SetParam(3, xml);
        insert.Execute();
    }
}

// The library alone: the same rows, every column but the text.
int Surowe(bench::BareAttachment& bare) {
    return bench::BareRows(
        bare,
        QStringLiteral(
            "SELECT KLUCZ, KIERUNEK, TYP, NUMER, DATA_WYSLANIA, OKRES_OD, OKRES_DO, ROK, MIESIAC, "
            "NAZWAPLIKU, NUMER_POTW_PRZES, ADRESMAIL, UMOWA_NFZ, ID_SPRAW, RODZAJ_NALICZEN, KLUCZ_DOD "
            "FROM KomunikacjaNFZ WHERE ROK = ? AND MIESIAC = ? AND TYP = ?"),
        {2024, 3, QStringLiteral("LIOCZ")});
}

void Otworz(TdmKomunikacjaNFZ& dm) {
    TKvnOpenDataObject o;
    o.FieldByName(QStringLiteral("Typ"))->SetAsString(QStringLiteral("LIOCZ"));
    o.FieldByName(QStringLiteral("RokNFZ"))->SetAsInteger(2024);
    o.FieldByName(QStringLiteral("Miesiac"))->SetAsInteger(3);
    dm.WykazKomunikatowNFZOtworz(o);
}

int Nasze() {
    TdmKomunikacjaNFZ dm;
    Otworz(dm);
    return dm.WykazKomunikatowNFZ().RecordCount();
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QApplication>(argc, argv, [&] {
        FbTestDatabase database;
        Wypelnij(database.Connection());
        // The library's attachment first, then ours: the register reads no settings here.
        bench::BareAttachment bare(database.Options());
        bench::Session session(database.Database());
        const double przed = PeakMb();
        if (!session.LoggedIn())
            return 1;
        int surowe = 0;
        int nasze = 0;
        const bench::Alternated wykaz = bench::Alternate(
            5, [&] { surowe = Surowe(bare); }, [&] { nasze = Nasze(); });
        if (nasze != kWiersze || surowe != kWiersze) {
            std::fprintf(stderr, "Wierszy: nasze %d, biblioteki %d zamiast %d\n", nasze, surowe, kWiersze);
            return 1;
        }
        std::printf("NfzRegisterBench: %d komunikatów LIOCZ po %lld bajtów, mediana z 5 par\n", kWiersze,
                    static_cast<long long>(kRozmiar));
        bench::PrintRatio("waiting-list reports' list / library's select", wykaz, 1.5);
        std::printf("peak memory above the set-up: %.1f MB (texts %.1f MB together)\n", PeakMb() - przed,
                    double(kRozmiar) * kWiersze / 1048576.0);
        // A text asked for is read then, whole.
        TdmKomunikacjaNFZ dm;
        Otworz(dm);
        if (dm.WykazKomunikatowNFZXML().toUtf8().size() < kRozmiar) {
            std::fprintf(stderr, "Tekst komunikatu niepełny\n");
            return 1;
        }
        return 0;
    });
}
