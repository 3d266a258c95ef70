// Two workloads of a long hospital stay, each against the selects of the same rows run by the
// client library alone, the two in turn (aim: at most 3 times):
// 1. the ward stay's XML document of a 90-day stay with 1,500 drug-order positions, 400
//    observations and 400 nursing entries with memo pages of the ward's form sets, every row with
//    its author as the program writes it: its time and the peak memory;
// 2. the patient history browser of a long-stay patient with 300 office visits, 2,000 entries and
//    40 ward stays: the opening time and one synchronising move of the stay list.

#include "bench/BareFirebird.h"
#include "bench/BenchSupport.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnProgram.h"
#include "hospital/stay/oSzpitala.h"
#include "hospital/ward/fHistoriaPacjenta.h"
#include "platform/core/KvnError.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbStatement.h"
#include "platform/os/KvnGuid.h"
#include "platform/xml/XmlDocument.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/records/dmHistoria.h"
#include "registers/records/dmPobyty.h"
#include "testsupport/db/FbTestDatabase.h"

#include <QApplication>
#include <QFile>
#include <cstdio>

namespace {

constexpr int kPacjent = 10;
constexpr int kPobyt = 20;
constexpr int kZaklad = 30;
constexpr int kGabinet = 31;
const int kPozycji = bench::Size(1500, 30);
const int kObserwacji = bench::Size(400, 10);
const int kPielegniarki = bench::Size(400, 10);
const int kWizyt = bench::Size(300, 10);
const int kWpisow = bench::Size(2000, 30);
constexpr int kPobytow = 40;

void Exec(FbConnection& c, const QString& sql) {
    FbStatement st(c, sql);
    st.Execute();
}

void Seed(FbConnection& c) {
    for (const char* s :
         {"INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, ZESTAWOBS, ZESTAWPIEL) VALUES (30, 'Oddział', 'O', "
          "'901', '902')",
          // The ward's form sets: two pages for observations, one for nursing.
          "INSERT INTO Formatki (KLUCZ, IDENT, NAZWA, OPIS) VALUES (911, 'OBS', 'Obserwacja lekarska', '')",
          "INSERT INTO Formatki (KLUCZ, IDENT, NAZWA, OPIS) VALUES (912, 'PARAM', 'Parametry', '')",
          "INSERT INTO Formatki (KLUCZ, IDENT, NAZWA, OPIS) VALUES (913, 'PIEL', 'Pielęgnacja', '')",
          "INSERT INTO Zestawy (ZESTAW, FORMATKA) VALUES (901, 911)",
          "INSERT INTO Zestawy (ZESTAW, FORMATKA) VALUES (901, 912)",
          "INSERT INTO Zestawy (ZESTAW, FORMATKA) VALUES (902, 913)",
          "INSERT INTO Pojecia (KLUCZ, IDENT, NAZWA, TYPWARTOSCI) VALUES (921, 'STAN', 'Stan ogólny', 'C')",
          "INSERT INTO Pojecia (KLUCZ, IDENT, NAZWA, TYPWARTOSCI) VALUES (922, 'BOL', 'Ból', 'I')",
          "INSERT INTO Pojecia (KLUCZ, IDENT, NAZWA, TYPWARTOSCI) VALUES (923, 'SATURACJA', 'Saturacja', "
          "'N')",
          "INSERT INTO Pojecia (KLUCZ, IDENT, NAZWA, TYPWARTOSCI) VALUES (924, 'ODLEZYNY', 'Odleżyny', 'C')",
          "INSERT INTO Pojecia (KLUCZ, IDENT, NAZWA, TYPWARTOSCI) VALUES (925, 'NAWODNIENIE', 'Nawodnienie', "
          "'C')",
          "INSERT INTO Pola (FORMATKA, POJECIE) VALUES (911, 921)",
          "INSERT INTO Pola (FORMATKA, POJECIE) VALUES (911, 922)",
          "INSERT INTO Pola (FORMATKA, POJECIE) VALUES (912, 923)",
          "INSERT INTO Pola (FORMATKA, POJECIE) VALUES (913, 924)",
          "INSERT INTO Pola (FORMATKA, POJECIE) VALUES (913, 925)",
          "INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (31, 'Poradnia', 'G')",
          "INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (10, 'Kowalski', 'Jan')",
          "INSERT INTO Procedury (KLUCZ, TYP, MKPM, NAZWA) VALUES (60, 'Z', '89.00', 'Zabieg')",
          "INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA) VALUES (20, 10, 'S', 30, "
          "'2026-01-02 10:00')",
          "INSERT INTO DaneRuchuSzpitalnego (KLUCZ, PACJENT, POBYT, STAN, PRZ_DATA) VALUES (40, 10, 20, 'O', "
          "'2026-01-02 10:00')",
          "INSERT INTO NumeryRuchuSzpitalnego (ROK, ZAKLAD, NUMER, NOWORODEK, KLUCZDANYCH) VALUES (2026, 0, "
          "1, 0, 40)",
          "INSERT INTO RuchOddzialowy (ROK, ZAKLAD, NUMER, POWROT, POBYT, PACJENT, WIZYTA, STAN, PRZ_DATA) "
          "VALUES (2026, 30, 1, 0, 20, 10, 1, 'O', '2026-01-02 10:00')"})
        Exec(c, QString::fromUtf8(s));
    // The ward's doctors and nurses, who order, write and record.
    for (const char* o : {"(50, 'Nowak', 'Anna')", "(51, 'Wiśniewski', 'Piotr')", "(52, 'Zielińska', 'Ewa')",
                          "(53, 'Lewandowska', 'Maria')"})
        Exec(c, QStringLiteral("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE) VALUES ") + QString::fromUtf8(o));
    // 90 daily orders with their positions, each row with its author as the program writes it.
    Exec(c, QStringLiteral(
                "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 90) DO BEGIN "
                "INSERT INTO Zlecenia (KLUCZ, PACJENT, POBYT, ZAKLAD, TYP, DATA, ZLC_OSOBA, UTWORZYL, "
                "UTWORZONO) VALUES (100000 + :I, 10, 20, 30, 'F', DATEADD(:I DAY TO TIMESTAMP "
                "'2026-01-02 09:00'), 50 + MOD(:I, 2), 50 + MOD(:I, 2), DATEADD(:I DAY TO TIMESTAMP "
                "'2026-01-02 09:00')); I = I + 1; END END"));
    Exec(c,
         QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                        "INSERT INTO Poz_zlec_lekow (KLUCZ, ZLECENIE, POBYT, POZYCJA, NAZWAIOPIS, ILOSC, JM, "
                        "GODZ_PODANIA, DATA_OD, UTWORZYL, UTWORZONO) VALUES (200000 + :I, 100000 + MOD(:I, "
                        "90) + 1, 20, :I, 'Lek ' || :I, 2.5, 'mg', '08;20', DATEADD(MOD(:I, 90) + 1 DAY TO "
                        "TIMESTAMP '2026-01-02 09:00'), 50 + MOD(:I, 2), DATEADD(MOD(:I, 90) + 1 DAY TO "
                        "TIMESTAMP '2026-01-02 09:00')); I = I + 1; END END")
             .arg(kPozycji));
    // The entries with their memo pages: two of the observations' set, one of the nursing set.
    const QString crlf = QStringLiteral(" || ASCII_CHAR(13) || ASCII_CHAR(10) || ");
    Exec(c, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                           "INSERT INTO Historia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, DATA, TYP, RODZAJ, "
                           "OSOBA, UTWORZYL, UTWORZONO, UWAGI, DANE) VALUES (300000 + :I, 10, 20, 1, 30, "
                           "DATEADD(:I * 5 HOUR TO TIMESTAMP '2026-01-02 11:00'), 'S', 'S', 50 + MOD(:I, 2), "
                           "50 + MOD(:I, 2), DATEADD(:I * 5 HOUR TO TIMESTAMP '2026-01-02 11:00'), "
                           "'Obserwacja ' || :I, '[MEMDANE]'%2'STAN=dobry'%2'BOL=' || MOD(:I, 10)%2"
                           "'SATURACJA=97,5'); I = I + 1; END END")
                .arg(kObserwacji)
                .arg(crlf));
    Exec(c, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                           "INSERT INTO Historia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, DATA, TYP, RODZAJ, "
                           "OSOBA, UTWORZYL, UTWORZONO, UWAGI, DANE) VALUES (400000 + :I, 10, 20, 1, 30, "
                           "DATEADD(:I * 5 HOUR TO TIMESTAMP '2026-01-02 12:00'), 'C', 'C', 52 + MOD(:I, 2), "
                           "52 + MOD(:I, 2), DATEADD(:I * 5 HOUR TO TIMESTAMP '2026-01-02 12:00'), "
                           "'Pielęgnacja ' || :I, '[KartaGoraczkowa]'%2'CieplotaCiala=36,6'%2'Tetno=72'%2"
                           "'[MEMDANE]'%2'ODLEZYNY=brak'%2'NAWODNIENIE=dobre'); I = I + 1; END END")
                .arg(kPielegniarki)
                .arg(crlf));
}

// The long-stay patient of the history browser: clinic stays with office visits, entries over
// them and 40 ward stays.
void SeedHistoria(FbConnection& c) {
    Exec(c, QStringLiteral(
                "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                "INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA) VALUES (500000 + :I, "
                "10, 'A', 31, DATEADD(:I DAY TO TIMESTAMP '2024-01-01 08:00')); "
                "INSERT INTO RuchPrzychodni (ID_NFZ, PACJENT, POBYT, ZAKLAD, WIZYTA, PRZ_DATA, NUMER) "
                "VALUES (600000 + :I, 10, 500000 + :I, 31, 1, DATEADD(:I DAY TO TIMESTAMP "
                "'2024-01-01 08:00'), :I); I = I + 1; END END")
                .arg(kWizyt));
    Exec(c, QStringLiteral(
                "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                "INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA) VALUES (700000 + :I, "
                "10, 'S', 30, DATEADD(:I * 10 DAY TO TIMESTAMP '2023-01-01 08:00')); "
                "INSERT INTO RuchOddzialowy (ROK, ZAKLAD, NUMER, POWROT, POBYT, PACJENT, WIZYTA, STAN, "
                "PRZ_DATA, WYP_DATA) VALUES (2023, 30, 100 + :I, 0, 700000 + :I, 10, 1, 'Z', "
                "DATEADD(:I * 10 DAY TO TIMESTAMP '2023-01-01 08:00'), DATEADD(:I * 10 + 5 DAY TO "
                "TIMESTAMP '2023-01-01 08:00')); I = I + 1; END END")
                .arg(kPobytow));
    Exec(c,
         QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                        "INSERT INTO Historia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, DATA, TYP, RODZAJ, "
                        "PROCEDURA) VALUES (800000 + :I, 10, IIF(MOD(:I, 2) = 0, 500000 + MOD(:I, %2) + 1, "
                        "700000 + MOD(:I, %3) + 1), 1, 31, DATEADD(:I HOUR TO TIMESTAMP '2023-01-01 09:00'), "
                        "'B', 'B', 60); I = I + 1; END END")
             .arg(kWpisow)
             .arg(kWizyt)
             .arg(kPobytow));
}

int BareDokument(bench::BareAttachment& c) {
    int n =
        bench::BareRows(c, "SELECT * FROM PrzepustkiOddzialu WHERE pobyt = ? AND zaklad = ? AND wizyta = ?",
                        {kPobyt, kZaklad, 1});
    n += bench::BareRows(
        c,
        "SELECT * FROM Historia WHERE Typ = 'S' AND Pacjent = ? AND Zaklad = ? AND Pobyt = ? ORDER BY Data",
        {kPacjent, kZaklad, kPobyt});
    n += bench::BareRows(
        c,
        "SELECT * FROM Historia WHERE Typ = 'C' AND Pacjent = ? AND Zaklad = ? AND Pobyt = ? ORDER BY Data",
        {kPacjent, kZaklad, kPobyt});
    n += bench::BareRows(
        c, "SELECT * FROM Zlecenia WHERE Pacjent = ? AND Pobyt = ? AND Typ = 'F' AND Zaklad = ?",
        {kPacjent, kPobyt, kZaklad});
    // The document holds the drug positions of this ward's orders only.
    n += bench::BareRows(c,
                         "SELECT * FROM Poz_zlec_lekow PZL WHERE PZL.Pobyt = ? AND (SELECT Z.Zaklad FROM "
                         "Zlecenia Z WHERE Z.Klucz = PZL.Zlecenie) = ? ORDER BY PZL.Data_od, PZL.Zlecenie, "
                         "PZL.Pozycja",
                         {kPobyt, kZaklad});
    return n;
}

int BareHistoria(bench::BareAttachment& c) {
    int n = bench::BareRows(c, "SELECT * FROM Pobyty WHERE Pacjent = ?", {kPacjent});
    n += bench::BareRows(
        c,
        "SELECT * FROM Historia HP JOIN Procedury R ON R.Klucz = HP.Procedura WHERE HP.Pacjent = ? "
        "ORDER BY HP.Data, HP.Pobyt",
        {kPacjent});
    n += bench::BareRows(c, "SELECT * FROM RuchPrzychodni WHERE Pacjent = ?", {kPacjent});
    n += bench::BareRows(c, "SELECT * FROM RuchOddzialowy WHERE Pacjent = ?", {kPacjent});
    return n;
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QApplication>(argc, argv, bench::Screen::Offscreen, [&] {
        FbTestDatabase database;
        Seed(database.Connection());
        SeedHistoria(database.Connection());
        TKvnProgram program;
        bench::RequiredSession session(database.Database(), &program, QStringLiteral("ODDZIAL"));
        constexpr int kPairs = 5;
        bench::BareAttachment bare(database.Options());
        {
            KvnGuidScope guid;
            TobjSzpitala obj;
            obj.SetState(QStringLiteral("ODDZIAL"));
            obj.SetTypInstalacji(QStringLiteral("S"));
            obj.SetZaklad(kZaklad);
            obj.FieldByName(QStringLiteral("OddzialSzpitala"))->SetAsInteger(kZaklad);
            obj.OtwarciePobytuOddzialu(kPacjent, kPobyt, false, 1, kZaklad);
            const long przed = bench::PeakKb();
            qsizetype dlugosc = 0;
            int surowe = 0;
            const auto utworz = [&] {
                XmlDocument doc;
                dlugosc = obj.UtworzXMLOddzialu(doc).size();
            };
            const bench::Alternated dokument = bench::Alternate(
                kPairs, [&] { surowe = BareDokument(bare); }, utworz);
            const long szczyt = bench::PeakKb();
            std::printf(
                "StayDocumentsBench: dokument pobytu na oddziale (%d pozycji zleceń, %d obserwacji, %d "
                "wpisów pielęgniarki; %lld znaków, %d wierszy), mediana z %d par\n",
                kPozycji, kObserwacji, kPielegniarki, static_cast<long long>(dlugosc), surowe, kPairs);
            bench::PrintRatio("UtworzXMLOddzialu / its rows", dokument, 3);
            bench::PrintCounts("UtworzXMLOddzialu, one more run", utworz);
            std::printf("  szczyt pamięci procesu                %9ld kB (przed dokumentem %ld kB)\n", szczyt,
                        przed);
            obj.ZamknijWszystko();
        }
        {
            TobjSzpitala obj;
            obj.SetState(QStringLiteral("ODDZIAL"));
            obj.SetTypInstalacji(QStringLiteral("S"));
            obj.SetZaklad(kZaklad);
            obj.dmPacjenci()->SetKluczPacjenta(kPacjent);
            obj.SetPacjent(kPacjent);
            QPointer<TfrmHistoriaPacjenta> okno;
            int surowe = 0;
            const bench::Alternated otwarcie = bench::Alternate(
                kPairs, [&] { surowe = BareHistoria(bare); },
                [&] {
                    OpenForm(okno, {.Args = {0, QString()}, .ParamObject = &obj});
                },
                [&] { delete okno.data(); });
            okno->UstawAktywnaListe(1);
            KvnDataSet& wpisy = *okno->dmHistoria()->WykazHistorii();
            int cel = 0;
            const double ruch = bench::Best(
                kPairs,
                [&] {
                    wpisy.First();
                    cel = 800000 + 1 + (cel % 7);
                },
                [&] { wpisy.Locate(QStringLiteral("KLUCZ"), cel); });
            std::printf("StayDocumentsBench: historia pacjenta (%d wizyt, %d wpisów, %d pobytów; wpisów %d, "
                        "pobytów %d, "
                        "wierszy %d), mediana z %d par\n",
                        kWizyt, kWpisow, kPobytow, wpisy.RecordCount(),
                        okno->dmPobyty()->WykazPobytow()->RecordCount(), surowe, kPairs);
            bench::PrintRatio("patient history window opened / its rows", otwarcie, 3);
            delete okno.data();
            bench::PrintCounts("the window opened, one more run", [&] {
                OpenForm(okno, {.Args = {0, QString()}, .ParamObject = &obj});
            });
            std::printf("  ruch z synchronizacją listy pobytów   %9.2f ms (najlepszy)\n", ruch);
            delete okno.data();
        }
        session.Logout();
        return 0;
    });
}
