// Opening a ward stay through the hospital-stay object (the patient, the stay, the hospital
// movement with its book row, the ward row, the medical record and the passes) for a stay with
// 50 passes and 300 medical-record entries, against the selects of the same rows run by the client
// library alone, the two in turn. Prints the medians and the median of the pairs' ratios.

#include "bench/BareFirebird.h"
#include "bench/BenchData.h"
#include "bench/BenchSupport.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnProgram.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "hospital/stay/oSzpitala.h"
#include "platform/core/KvnError.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbStatement.h"
#include "registers/records/dmHistoria.h"
#include "testsupport/db/FbTestDatabase.h"

#include <QApplication>
#include <cstdio>

namespace {

const int kPasses = bench::Size(50, 2);
const int kEntries = bench::Size(300, 10);
constexpr int kPacjent = 10;
constexpr int kPobyt = 20;
constexpr int kZaklad = 30;

void Seed(FbConnection& c) {
    const QStringList sql = {
        "INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (30, 'Oddział', 'O')",
        "INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (10, 'Kowalski', 'Jan')",
        "INSERT INTO Procedury (KLUCZ, TYP, MKPM) VALUES (60, 'B', '89.00')",
        "INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA) VALUES (20, 10, 'S', 30, "
        "'2026-01-02 10:00')",
        "INSERT INTO DaneRuchuSzpitalnego (KLUCZ, PACJENT, POBYT, STAN, PRZ_DATA) VALUES (40, 10, 20, 'O', "
        "'2026-01-02 10:00')",
        "INSERT INTO NumeryRuchuSzpitalnego (ROK, ZAKLAD, NUMER, NOWORODEK, KLUCZDANYCH) VALUES (2026, 0, 1, "
        "0, 40)",
        "INSERT INTO RuchOddzialowy (ROK, ZAKLAD, NUMER, POWROT, POBYT, PACJENT, WIZYTA, STAN, PRZ_DATA) "
        "VALUES (2026, 30, 1, 0, 20, 10, 1, 'O', '2026-01-02 10:00')",
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
            "INSERT INTO PrzepustkiOddzialu (KLUCZ, POBYT, ZAKLAD, WIZYTA, DATA_OD, DO_KIEDY, DATA_DO) "
            "VALUES (1000 + :I, 20, 30, 1, DATEADD(:I * 6 HOUR TO TIMESTAMP '2026-01-03 08:00'), "
            "DATEADD(:I * 6 + 2 HOUR TO TIMESTAMP '2026-01-03 08:00'), "
            "DATEADD(:I * 6 + 1 HOUR TO TIMESTAMP '2026-01-03 08:00')); I = I + 1; END END")
            .arg(kPasses),
        QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                       "INSERT INTO Historia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, DATA, TYP, RODZAJ, "
                       "ILOSC, PROCEDURA) "
                       "VALUES (5000 + :I, 10, 20, 1, 30, DATEADD(:I HOUR TO TIMESTAMP '2026-01-02 11:00'), "
                       "'B', 'B', 1, 60); I = I + 1; END END")
            .arg(kEntries),
    };
    bench::ExecAll(c, sql);
}

// The same rows, read with nothing between the program and the engine.
int Bare(bench::BareAttachment& c) {
    int n = bench::BareRows(c, "SELECT * FROM Pacjenci WHERE klucz = ?", {kPacjent});
    n += bench::BareRows(c, "SELECT * FROM Pobyty WHERE klucz = ?", {kPobyt});
    n += bench::BareRows(c, "SELECT * FROM DaneRuchuSzpitalnego WHERE pobyt = ?", {kPobyt});
    n += bench::BareRows(c,
                         "SELECT N.* FROM NumeryRuchuSzpitalnego N WHERE N.KluczDanych = ? AND N.Rok = "
                         "(SELECT MAX(N1.Rok) FROM NumeryRuchuSzpitalnego N1 WHERE N1.KluczDanych = ?)",
                         {40, 40});
    n += bench::BareRows(c, "SELECT * FROM RuchOddzialowy WHERE pobyt = ? AND zaklad = ? AND wizyta = ?",
                         {kPobyt, kZaklad, 1});
    n += bench::BareRows(c,
                         "SELECT HP.* FROM Historia HP WHERE HP.pacjent = ? AND HP.pobyt = ? AND "
                         "EXISTS(SELECT 1 FROM Procedury R WHERE R.Klucz = HP.Procedura) ORDER BY HP.data",
                         {kPacjent, kPobyt});
    n += bench::BareRows(
        c, "SELECT * FROM PrzepustkiOddzialu WHERE pobyt = ? AND zaklad = ? AND wizyta = ? ORDER BY data_od",
        {kPobyt, kZaklad, 1});
    return n;
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QApplication>(argc, argv, bench::Screen::Offscreen, [&] {
        bench::Seeded bed(Seed, QStringLiteral("ODDZIAL"), nullptr, false);
        {
            TobjSzpitala obj;
            obj.SetState(QStringLiteral("ODDZIAL"));
            obj.SetTypInstalacji(QStringLiteral("S"));
            obj.FieldByName(QStringLiteral("OddzialSzpitala"))->SetAsInteger(kZaklad);
            constexpr int kPairs = 7;
            bench::BareAttachment bare(bed.Database().Options());
            int wiersze = 0;
            int historia = 0;
            int surowe = 0;
            const bench::Alternated stay = bench::Alternate(
                kPairs, [&] { surowe = Bare(bare); },
                [&] {
                    obj.OtwarciePobytuOddzialu(kPacjent, kPobyt, false, 1, kZaklad);
                    obj.dmRuchSzpitalny()->PrzepustkiOddzialuOtwarcie(kPobyt, kZaklad, 1, true);
                    wiersze = obj.dmRuchSzpitalny()->PrzepustkiOddzialu()->RecordCount();
                    historia = obj.dmHistoria()->Historia()->Active()
                                   ? obj.dmHistoria()->Historia()->RecordCount()
                                   : 0;
                });
            std::printf(
                "HospitalStayBench: pobyt z %d przepustkami i %d wpisami historii (przepustek %d, wpisów "
                "%d, wierszy %d), mediana z %d par\n",
                kPasses, kEntries, wiersze, historia, surowe, kPairs);
            bench::PrintRatio("OtwarciePobytuOddzialu with passes / rows", stay);
            obj.ZamknijWszystko();
        }
        bed.Session().Logout();
        return 0;
    });
}
