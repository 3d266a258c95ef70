// The VAT statement of a month: the statement list of 20,000 rows (sales documents and the
// invoice lines of purchase invoices, with each document's balance) and the statement
// built from it, against the same rows read by the client library alone with their net and VAT
// columns summed; the two in turn. Prints the medians and the median of the pairs' ratios.

#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/dRejestryVAT.h"
#include "bench/BareFirebird.h"
#include "bench/BenchData.h"
#include "bench/BenchSupport.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnProgram.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbStatement.h"
#include "testsupport/db/FbTestDatabase.h"

#include <QApplication>
#include <cstdio>

namespace {

constexpr int kRok = 2026;
const int kWiersze = bench::Size(20000, 400);

// Half the rows are sales documents, half the lines of purchase invoices of four lines each, two
// kinds of settlement, one in eight a corrected line.
void Seed(FbConnection& c) {
    const QStringList sql = {
        "INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, TYP, RODZAJ, NAZWA) VALUES (1, 2026, 'F', 'F', "
        "'Sprzedaż')",
        "INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, TYP, RODZAJ, NAZWA) VALUES (2, 2026, 'Z', 'Z', "
        "'Zakup')",
        "INSERT INTO Firmy (KLUCZ, NAZWA, NIP) VALUES (1, 'Hurtownia', '1234567890')",
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
            "INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, VATROK, VATMIESIAC, TYP, TYP_DOKUM, "
            "DEFINICJA, "
            "VATTYP, NR_DOKUM, NETTO, VAT, RAZEM, WINIEN, MA, FIRMA, DATA_REJ, DANE) VALUES (:I, 2026, 3, "
            "2026, "
            "IIF(MOD(:I, 5) = 0, 4, 3), 'F', 'F', 1, 'S', LPAD(:I, 15), 150, 23, 173, 0, 0, 1, "
            "DATEADD(MOD(:I, 28) DAY TO DATE '2026-03-01'), "
            "'[Netto]' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'A=100' || ASCII_CHAR(13) || ASCII_CHAR(10) || "
            "'D=50' || ASCII_CHAR(13) || ASCII_CHAR(10) || '[Vat]' || ASCII_CHAR(13) || ASCII_CHAR(10) || "
            "'A=23'); I = I + 1; END END")
            .arg(kWiersze / 2),
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE K INTEGER; DECLARE L INTEGER; BEGIN "
            "WHILE (I <= %1) DO BEGIN K = 1000000 + I; "
            "INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, VATROK, VATMIESIAC, TYP, TYP_DOKUM, "
            "DEFINICJA, "
            "VATTYP, NR_DOKUM, NETTO, VAT, RAZEM, WINIEN, MA, FIRMA, DATA_REJ) VALUES (:K, 2026, 3, 2026, 3, "
            "'Z', "
            "'Z', 2, 'O', LPAD(:I, 15), 0, 0, 0, 0, 0, 1, DATEADD(MOD(:I, 28) DAY TO DATE '2026-03-01')); "
            "L = 1; WHILE (L <= 4) DO BEGIN "
            "INSERT INTO SpecyfikacjaFaktury (KLUCZ, DOKUMENT, LP, TYPVAT, VATTYP, NETTO, VAT, VAT_KOSZTY, "
            "BRUTTO, "
            "LPORYGINALU) VALUES (:K * 10 + :L, :K, :L, IIF(:L = 3, 'B', 'A'), IIF(:L = 4, 'P', 'O'), 100, "
            "23, 0, "
            "123, IIF(MOD(:I, 2) = 0 AND :L = 2, 1, 0)); L = L + 1; END I = I + 1; END END")
            .arg(kWiersze / 8),
    };
    bench::ExecAll(c, sql);
}

const char* const kBare =
    "SELECT DK.*, TRIM(DK.Nr_dokum) AS NR_DOKUM_TRIM, DF.Typ, DF.Rodzaj, DF.Podrodzaj, DF.Nazwa, ZK.Ident, "
    "ZK.Nazwa, FR.Nazwa, FR.Grupa, FR.Nip, FR.Ue_kraj, FR.Ue_nip, PC.Nazwisko, PC.Imie, PC.Pesel, "
    "FR.AdrKodKraju, "
    "SF.Lp, SF.Cennik, SF.LpOryginalu, SF.RokVat, SF.TypVat, SF.KodGrupy, SF.VatTyp, SF.DlaUrzedu, "
    "SF.WierszVat7, "
    "SF.Netto, SF.Vat, SF.Vat_koszty, SF.Brutto, SF.WMagazynie, SF.Wnt, DS.Winien, DS.Ma, DS.Rozliczone, "
    "DS.Ilosc_sald FROM DokumentyKsiegowe DK "
    "JOIN DefinicjeDokKsiegowych DF ON DF.Klucz = DK.Definicja AND DF.Rok = DK.Rok "
    "LEFT JOIN Zaklady ZK ON ZK.Klucz = DK.Zaklad LEFT JOIN Firmy FR ON FR.Klucz = DK.Firma "
    "LEFT JOIN Pacjenci PC ON PC.Klucz = DK.Pacjent "
    "LEFT JOIN SpecyfikacjaFaktury SF ON SF.Dokument = DK.Klucz AND DK.Typ IN ('Z') "
    "LEFT JOIN DANE_SALDA_DOKUMENTU(DK.Klucz, DK.Firma, DK.Pacjent, DK.Rok) DS ON 1 = 1 "
    "WHERE (DK.Podmiot_finansowy IS NULL OR DK.Podmiot_finansowy = 0) AND DK.Rok = 2026 AND DK.Miesiac = 3 "
    "ORDER BY DK.Rok, DK.Miesiac, DK.Data_rej, DK.Nr_dokum, DK.Klucz, SF.VatTyp, SF.TypVat, SF.Lp";

// The same rows and the sums of their net and VAT, by the library alone.
qint64 Gole(bench::BareAttachment& c, int& wiersze) {
    Firebird::ITransaction* t = c.Start();
    qint64 suma = 0;
    {
        bench::BareStatement s(c.Handle(), t, kBare);
        s.Execute(t);
        const unsigned netto = s.Column("NETTO");
        const unsigned vat = s.Column("VAT");
        wiersze = 0;
        while (s.Fetch()) {
            ++wiersze;
            suma += s.Int(netto) + s.Int(vat);
        }
    }
    bench::BareAttachment::Commit(t);
    return suma;
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QApplication>(argc, argv, bench::Screen::Offscreen, [&] {
        FbTestDatabase database;
        Seed(database.Connection());
        bench::UpdateIndexStatistics(database.Connection());
        TKvnProgram program;
        bench::RequiredSession session(database.Database(), &program);
        bench::BareAttachment bare(database.Options());
        {
            TRoczneDaneFinansowe dane(0, kRok);
            TdmDokumentyKsiegowe modul;
            modul.SetRoczneDaneFinansowe(&dane);
            TdmRejestryVAT& rejestry = *modul.dmRejestryVAT();
            TKvnOpenDataObject filtr;
            filtr.FieldByName(QStringLiteral("Sql"))
                ->SetAsString(QStringLiteral("DK.Rok = 2026 AND DK.Miesiac = 3"));
            int wierszeGole = 0;
            const bench::Alternated czas = bench::Alternate(
                bench::Small() ? 2 : 5, [&] { Gole(bare, wierszeGole); },
                [&] {
                    rejestry.WykazDokumentowVatOtworz(filtr);
                    rejestry.WykazDokumentowVat()->First();
                    rejestry.UtworzDokumentyVat(dane);
                });
            std::printf(
                "VatStatementBench: zestawienie VAT miesiąca, %d wierszy wykazu (gołe: %d), %d wierszy "
                "zestawienia\n",
                rejestry.WykazDokumentowVat()->RecordCount(), wierszeGole,
                rejestry.DokumentyVat()->RecordCount());
            bench::PrintRatio("WykazDokumentowVat + UtworzDokumentyVat / bare rows and sums", czas, 3.0);
        }
        session.Logout();
        return 0;
    });
}
