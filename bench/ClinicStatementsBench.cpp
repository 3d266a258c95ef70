// The clinic's statements over 200,000 visits of 20 clinics in two years, each with five entries
// of the medical record (1,000,000 Historia rows) and one NFZ service (small: 2,000 visits):
// (1) one clinic's year statement of procedures with the procedures done for the visits elsewhere,
// its NFZ part with status 1 (to send) and first visits only, opened through the module, against
// the plain select of the same visits fetched by the client library alone; (2) a month's visit list
// of every clinic (about 8,000 visits), against the same visits with the patient, unit, stay and
// receiving person the list shows, joined and ordered as a list is, fetched by the library alone.
// The two sides in turn, aim: at most 3 times. The list is also set beside the plain select of its
// visits (no aim: the joined rows cost the engine about four times the visits alone). Prints whether
// the engine's plan of (1) reads the visits by patient, unit and date and the record by stay, visit
// and unit, and the plan of (2).

#include "bench/BareFirebird.h"
#include "bench/BenchData.h"
#include "bench/BenchSupport.h"
#include "clinic/dmRuchPrzychodni.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbSchemaApplier.h"
#include "platform/firebird/FbStatement.h"
#include "platform/os/KvnClock.h"

#include <QApplication>
#include <cstdio>

namespace {

const int kWizyty = bench::Size(200000, 2000);
constexpr int kPoradnie = 20;
constexpr int kWpisy = 5;
const int kPacjenci = bench::Size(50000, 500);

void Generate(const FbConnectOptions& options) {
    std::fprintf(stderr, "Tworzenie bazy %s ...\n", qPrintable(options.database));
    FbConnection c;
    bench::CreateWithMainSchema(c, options);
    const QStringList sql = {
        QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                       "INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:I, 'Poradnia ' || :I, 'P'); "
                       "I = I + 1; END END")
            .arg(kPoradnie),
        QStringLiteral("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE) VALUES (1, 'Lekarz', 'Adam')"),
        QStringLiteral("INSERT INTO Procedury (KLUCZ, NAZWA, MKPM) VALUES (1, 'Porada', '89.00')"),
        QStringLiteral("INSERT INTO Swiadczenia (KLUCZ, SYMBOL) VALUES (1, 'W11')"),
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
            "INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, DATAURODZENIA) VALUES (:I, 'Nazwisko' || :I, "
            "'Imię', DATEADD(-MOD(:I, 30000) DAY TO DATE '2020-01-01')); I = I + 1; END END")
            .arg(kPacjenci),
        // Visit I of patient 1 + I mod P in clinic 1 + I mod 20, on one of the 730 days of 2025-2026:
        // a patient's visits 97 days apart from a day of its own, so that a tenth of the patients
        // come first in 2026.
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE J INTEGER; DECLARE P INTEGER; DECLARE Z "
            "INTEGER; "
            "DECLARE D TIMESTAMP; BEGIN WHILE (I <= %1) DO BEGIN "
            "P = 1 + MOD(I, %2); Z = 1 + MOD(I, %3); "
            "D = DATEADD(MOD(I, 600) MINUTE TO DATEADD(MOD(P * 13 + (I / %2) * 97, 730) DAY TO "
            "TIMESTAMP '2025-01-01 08:00')); "
            "INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ) VALUES (:I, :P, 'A'); "
            "INSERT INTO RuchPrzychodni (ID_NFZ, PACJENT, POBYT, ZAKLAD, WIZYTA, PRZ_DATA, PRZ_OSOBA, "
            "DOK_UBEZP_TYP_INSTYTUCJI) VALUES (:I, :P, :I, :Z, 1, :D, 1, 'N'); "
            "INSERT INTO Swiadczenia_pacjenta (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, SWIADCZENIE, DOKASY, "
            "ILOSC, DATA_DO) VALUES (:I, :P, :I, 1, :Z, 1, 'T', 1, :D); "
            "J = 0; WHILE (J < %4) DO BEGIN "
            "INSERT INTO Historia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, PROCEDURA, DATA, OSOBA) "
            "VALUES (:I * %4 + :J, :P, :I, 1, :Z, 1, :D, 1); J = J + 1; END "
            "I = I + 1; END END")
            .arg(kWizyty)
            .arg(kPacjenci)
            .arg(kPoradnie)
            .arg(kWpisy),
    };
    bench::ExecAll(c, sql);
    bench::UpdateIndexStatistics(c);
}

// The plain select of the visits a request lists: their rows and nothing computed or joined.
const QString kWizytyOkresu =
    QStringLiteral("SELECT RP.* FROM RuchPrzychodni RP WHERE RP.Prz_data >= ? AND RP.Prz_data < ?");

// The month's visits with what a visit list shows of their patient, unit, stay and receiving
// person, in the list's order: the work of the list's statement, written for the library alone.
const QString kWizytyZOpisami = QStringLiteral(
    "SELECT P.Nazwisko, P.Imie, P.Pesel, P.DrugieImie, P.plec, P.DataUrodzenia, P.dowod, P.TypDowodu, "
    "P.Ubezpieczyciel, P.MszKodTeryt, P.AdrKodTeryt, P.KasaChorych, P.AdrMiejscowosc, P.AdrUlica, P.AdrDom, "
    "P.AdrLokal, P.uprawnienie_po, P.dok_po_nazwa, P.dok_po_numer, P.Bledy_NFZ, P.dok_po_data_wyst, "
    "P.dok_po_data_do, Z.Nazwa, Z.NrJednostki, Z.kod_oddz_nfz, Z.Jednostka, Z.Symbol, Z.ZESTAW, Z.ZESTAWPAC, "
    "Z.POZ, Z.kolejki_ocz, O.Nazwisko, O.Imie, O.Pesel, O.Symbol, RP.*, B.ChorobaZas1, B.utworzono, "
    "B.zmieniano FROM RuchPrzychodni RP JOIN Pacjenci P ON P.Klucz = RP.Pacjent "
    "JOIN Zaklady Z ON Z.Klucz = RP.Zaklad JOIN Pobyty B ON B.Klucz = RP.Pobyt "
    "LEFT JOIN Osoby O ON O.Klucz = RP.Prz_osoba WHERE RP.Prz_data >= ? AND RP.Prz_data < ? "
    "ORDER BY RP.Prz_data, RP.Numer");

// The engine's plan of a statement, prepared by the library alone.
QString Plan(bench::BareAttachment& bare, const QString& sql) {
    bench::BareStatus status;
    Firebird::ITransaction* transaction = bare.Start();
    Firebird::IStatement* statement =
        bare.Handle()->prepare(&status, transaction, 0, sql.toUtf8().constData(), 3, 0);
    const QString plan = QString::fromUtf8(statement->getPlan(&status, false));
    statement->free(&status);
    bench::BareAttachment::Commit(transaction);
    return plan;
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QApplication>(argc, argv, bench::Screen::Offscreen, [&] {
        KvnClockScope zegar(QDateTime(QDate(2026, 12, 20), QTime(12, 0)));
        const FbConnectOptions options =
            bench::KeptDatabase(QStringLiteral("ClinicStatementsBench.fdb"), Generate);
        bench::BareAttachment bare(options);
        TKvnProgram program;
        bench::RequiredSession session(options.database, &program);
        constexpr int kPary = 5;
        TdmRuchPrzychodni dm;

        // (1) One clinic's year: procedures with those done elsewhere, NFZ status 1, first visits.
        TKvnOpenDataObject rok;
        rok.SetState(QStringLiteral("ZESTAWIENIAGABINETU"));
        rok.FieldByName(QStringLiteral("rok"))->SetAsInteger(2026);
        rok.FieldByName(QStringLiteral("zaklad"))->SetAsInteger(1);
        rok.FieldByName(QStringLiteral("UwzgledniacNFZ"))->SetAsBoolean(true);
        rok.FieldByName(QStringLiteral("NumerStatusuWizyty"))->SetAsInteger(1);
        rok.FieldByName(QStringLiteral("KtoraWizyta"))->SetAsInteger(1);
        rok.FieldByName(QStringLiteral("DolaczajProceduryZlecone"))->SetAsBoolean(true);
        rok.FieldByName(QStringLiteral("OkresWgWizyty"))->SetAsBoolean(true);
        const QVariantList okresRoku = {QDateTime(QDate(2026, 1, 1), QTime(0, 0)),
                                        QDateTime(QDate(2027, 1, 1), QTime(0, 0))};
        int wiersze = 0;
        int surowe = 0;
        const bench::Alternated procedury = bench::Alternate(
            kPary,
            [&] {
                surowe =
                    bench::BareRows(bare, kWizytyOkresu + QStringLiteral(" AND RP.Zaklad = 1"), okresRoku);
            },
            [&] {
                dm.RuchPrzychodniIProceduryOtworz(rok);
                wiersze = dm.RuchPrzychodniIProcedury()->RecordCount();
            });
        bench::PrintRatio("year statement of one clinic, status 1, first", procedury, 3);
        std::printf("  %d rows with their procedures; the plain select %d visits\n", wiersze, surowe);

        // The engine's plan of the same statement, as the module builds it.
        {
            const QString plan = Plan(
                bare, bench::Positional(dm.RuchPrzychodniIProcedury()->QuerySQL().join(u'\n'), {}).first);
            const bool ruch = plan.contains(QStringLiteral("RUCHPRZYCHODNI_PACJENT_DATA"));
            const bool historia = plan.contains(QStringLiteral("HISTORIA_POBYT_WIZYTA_ZAKLAD"));
            if (!ruch || !historia)
                std::printf("%s\n", qPrintable(plan));
            std::printf(
                "  plan: RUCHPRZYCHODNI(PACJENT, ZAKLAD, PRZ_DATA) %s, HISTORIA(POBYT, WIZYTA, ZAKLAD) %s\n",
                ruch ? "used" : "NOT USED", historia ? "used" : "NOT USED");
        }

        // (2) A month of every clinic.
        TKvnOpenDataObject miesiac;
        miesiac.SetState(QStringLiteral("ZESTAWIENIAGABINETU"));
        miesiac.FieldByName(QStringLiteral("rok"))->SetAsInteger(2026);
        miesiac.FieldByName(QStringLiteral("miesiac"))->SetAsInteger(3);
        const QVariantList okresMiesiaca = {QDateTime(QDate(2026, 3, 1), QTime(0, 0)),
                                            QDateTime(QDate(2026, 4, 1), QTime(0, 0))};
        const auto otworzMiesiac = [&] {
            dm.WykazRuchuPrzychodniOtworz(miesiac);
            wiersze = dm.WykazRuchuPrzychodni()->RecordCount();
        };
        const bench::Alternated lista = bench::Alternate(
            kPary, [&] { surowe = bench::BareRows(bare, kWizytyZOpisami, okresMiesiaca); }, otworzMiesiac);
        bench::PrintRatio("month's visit list of 20 clinics", lista, 3);
        std::printf("  %d visits; the library's joined select %d\n", wiersze, surowe);
        const bench::Alternated golaLista = bench::Alternate(
            kPary, [&] { surowe = bench::BareRows(bare, kWizytyOkresu, okresMiesiaca); }, otworzMiesiac);
        bench::PrintRatio("  the same beside the plain select of visits", golaLista);
        std::printf(
            "  plan: %s\n",
            qPrintable(
                Plan(bare, bench::Positional(dm.WykazRuchuPrzychodni()->QuerySQL().join(u'\n'), {}).first)
                    .trimmed()));
        return 0;
    });
}
