// The order of a list by surname and first name on 26,000 patients: the patients' list of the
// register in the Polish order (by the names' stored keys, to a filled dataset) against the same
// rows read by the client library alone in the engine's binary order of the names, the two in
// turn, with the median of the pairs' ratios. Beside it the order's own cost: the key order against
// the binary one, both by the library alone. The database is made in a temporary file.

#include "bench/BareFirebird.h"
#include "bench/BenchSupport.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "registers/patients/dmPacjenci.h"
#include "testsupport/db/FbTestDatabase.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

const int kPacjenci = bench::Size(26000, 500);

// Surnames and first names of Polish syllables, small and capital Polish letters among them.
void Wypelnij(FbConnection& connection) {
    const QString poczatki[] = {QStringLiteral("Łuk"), QStringLiteral("Lis"), QStringLiteral("Now"),
                                QStringLiteral("Śli"), QStringLiteral("Zaj"), QStringLiteral("Żak"),
                                QStringLiteral("Sow"), QStringLiteral("Ćwi"), QStringLiteral("Dąb"),
                                QStringLiteral("Kow"), QStringLiteral("zoo"), QStringLiteral("Źre")};
    const QString srodki[] = {QStringLiteral("a"), QStringLiteral("ą"), QStringLiteral("e"),
                              QStringLiteral("ę"), QStringLiteral("o"), QStringLiteral("ó"),
                              QStringLiteral("ł"), QStringLiteral("ń"), QStringLiteral("y")};
    const QString konce[] = {QStringLiteral("ski"), QStringLiteral("ska"),   QStringLiteral("wicz"),
                             QStringLiteral("k"),   QStringLiteral("ńczyk"), QStringLiteral("śnik")};
    const QString imiona[] = {QStringLiteral("Łucja"), QStringLiteral("Jan"),        QStringLiteral("Żaneta"),
                              QStringLiteral("Ewa"),   QStringLiteral("Światosław"), QStringLiteral("Adam")};
    FbTransaction transaction(connection);
    transaction.Start();
    FbStatement pacjent(
        connection,
        QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (?, ?, ?, ?)"));
    for (int i = 0; i < kPacjenci; ++i) {
        pacjent.SetParam(0, i + 1);
        pacjent.SetParam(1, poczatki[i % 12] + srodki[(i / 12) % 9] + srodki[(i / 108) % 9] +
                                konce[(i / 7) % 6]);
        pacjent.SetParam(2, imiona[(i / 5) % 6]);
        pacjent.SetParam(3, QStringLiteral("%1").arg(i, 11, 10, QChar(u'0')));
        pacjent.Execute(&transaction);
    }
    transaction.Commit();
}

// Every column of the list's rows by the library alone, every surname read.
int Surowe(bench::BareAttachment& bare, const char* porzadek) {
    qsizetype znaki = 0;
    const int wiersze = bench::BareRows(
        bare,
        QStringLiteral("SELECT P.* FROM Pacjenci P WHERE P.Klucz > 0 ORDER BY ") + QLatin1String(porzadek),
        {}, [&](bench::BareStatement& row) { znaki += row.Text(1).size(); });
    if (znaki < 0)
        std::printf("?");
    return wiersze;
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QCoreApplication>(argc, argv, [&] {
        FbTestDatabase database;
        Wypelnij(database.Connection());
        bench::RequiredSession session(database.Database());

        bench::BareAttachment bare(database.Options());
        const char* binarny = "P.Nazwisko, P.Imie";
        const char* polski = "P.Nazwisko_PL, P.Nazwisko, P.Imie_PL, P.Imie";
        int surowe = 0;
        int wiersze = 0;
        TdmPacjenci dm;
        const bench::Alternated lista = bench::Alternate(
            5, [&] { surowe = Surowe(bare, binarny); },
            [&] {
                TKvnOpenDataObject o;
                o.SetState(QStringLiteral("DRUKWYKAZUPACJENTOW"));
                dm.PacjenciOtworz(o);
                wiersze = dm.Pacjenci()->RecordCount();
            });
        int kluczem = 0;
        const bench::Alternated porzadek = bench::Alternate(
            5, [&] { surowe = Surowe(bare, binarny); }, [&] { kluczem = Surowe(bare, polski); });
        if (wiersze != kPacjenci || surowe != kPacjenci || kluczem != kPacjenci) {
            std::fprintf(stderr, "Wierszy listy %d, zapytania %d i %d zamiast %d\n", wiersze, surowe, kluczem,
                         kPacjenci);
            return 1;
        }
        std::printf("PolishOrderBench: %d pacjentów, mediana z 5 par\n", kPacjenci);
        bench::PrintRatio("patients' list in Polish order / library's binary order", lista, 1.5);
        bench::PrintRatio("Polish key order / binary order, library alone", porzadek, 1.2);
        return 0;
    });
}
