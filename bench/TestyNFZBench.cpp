// The NFZ tests of 10,000 visits and 1,000 stays on a seeded embedded database, with the look-up
// statements prepared once for the whole run: the time per record.

#include "bench/BenchSupport.h"
#include "framework/session/dmDataBase.h"
#include "helpers/nfztests/TestyNFZ.h"
#include "helpers/nfztests/TestyNFZZapytania.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbTransaction.h"
#include "testsupport/db/FbTestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

const int kPatients = bench::Size(1000, 50);
const int kVisits = bench::Size(10000, 200);
const int kStays = bench::Size(1000, 50);

// A row copied out of a query, so that a patient stays readable while other queries run.
class BenchRecord : public KvnRecordFields {
public:
    BenchRecord(std::shared_ptr<const QStringList> names, QVariantList values)
        : m_names(std::move(names)), m_values(std::move(values)) {}
    int FieldCount() const override { return static_cast<int>(m_names->size()); }
    int FieldIndex(const QString& name) const override {
        for (int i = 0; i < m_names->size(); ++i)
            if (m_names->at(i).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    QString FieldName(int index) const override { return m_names->at(index); }
    TKvnFieldKind FieldKind(int) const override { return TKvnFieldKind::Other; }
    bool IsDataField(int) const override { return true; }
    QVariant FieldData(int index) const override { return m_values.at(index); }

private:
    std::shared_ptr<const QStringList> m_names;
    QVariantList m_values;
};

void Seed(FbConnection& connection) {
    const QStringList blocks = {
        "INSERT INTO Zaklady (KLUCZ, NUMERKSIEGI, NRJEDNOSTKI, KOD_ODDZ_NFZ) VALUES (1, 1, '001', '4100')",
        "INSERT INTO Procedury (KLUCZ, NFZ, TYP) VALUES (1, 'T', 'L')",
        "INSERT INTO Swiadczenia (KLUCZ, SYMBOL) VALUES (1, '5.01')",
        "INSERT INTO Produkty_kontraktu (KLUCZ, ROK) VALUES (1, 2026)",
        "INSERT INTO Swiadczenia_icd_10 (SWIADCZENIE, ROZPOZNANIE) VALUES (1, 'A01')",
        "INSERT INTO Osoby (KLUCZ, NAZWISKO, SYMBOL, TYP_PERSONELU, GRUPA) VALUES (1000, 'Lekarz', "
        "'1234567', '11', 'L')",
        "INSERT INTO Firmy (KLUCZ, TYP_SWD) VALUES (1, '')",
        QString("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                "INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PESEL, PLEC, DATAURODZENIA, ADRKODTERYT, "
                "KASACHORYCH) "
                "VALUES (:I, 'Kowalski', 'Jan', '44051401359', 'M', '1944-05-14', '1465011', '07'); "
                "I = I + 1; END END")
            .arg(kPatients),
        QString(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
            "INSERT INTO RuchPrzychodni (KLUCZ, PACJENT, POBYT, ZAKLAD, PRZ_DATA, KODSWIADCZMZ, PODSTAWA, "
            "SKR_DATA, SKR_FIRMA, SKR_FIRMA_REGON, SKR_JEDN, SKR_JEDN_VIII, SKR_LEK_NR, SKR_LEK_TP, "
            "PRZ_OSOBA, "
            "CHOROBAZAS1, DOK_UBEZP_TYP_INSTYTUCJI, DOK_UBEZP_ODDZIAL_NFZ, DOK_UBEZP_TYTUL_UBEZP, "
            "DOK_UBEZP_TYP_DOKUM, DOK_UBEZP_NUMER) VALUES (:I, MOD(:I, %2) + 1, 0, 1, "
            "DATEADD(MOD(:I, 300) DAY TO TIMESTAMP '2026-01-01 09:00'), '01', 'S', '2025-12-20', 1, "
            "'123456789', '123', '1234', '1234567', 'L', 1000, 'A01', 'N', '07', 'U', 'K', 'K-1'); "
            "INSERT INTO Historia (KLUCZ, POBYT, WIZYTA, ZAKLAD, PROCEDURA, DOKASY) VALUES (:I, 0, :I, 1, 1, "
            "'T'); "
            "INSERT INTO Swiadczenia_pacjenta (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, SWIADCZENIE, DOKASY, "
            "PRODUKT, DATA_OD, DATA_DO, WYROZNIK, ILOSC, ILOSC_ROZL) VALUES (:I, MOD(:I, %2) + 1, 0, :I, 1, "
            "1, "
            "'T', 1, DATEADD(MOD(:I, 300) DAY TO DATE '2026-01-01'), DATEADD(MOD(:I, 300) DAY TO DATE "
            "'2026-01-01'), 1, 1, 1); "
            "I = I + 1; END END")
            .arg(kVisits)
            .arg(kPatients),
        QString(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE K INTEGER; BEGIN WHILE (I <= %1) DO BEGIN "
            "K = 100000 + I; "
            "INSERT INTO Pobyty (KLUCZ, PACJENT, ZGL_TRYB, ZGL_ZAKLAD, ZGL_OSOBA, PODSTAWA, SKR_DATA, "
            "SKR_FIRMA, "
            "SKR_FIRMA_REGON, SKR_JEDN, SKR_JEDN_VIII, SKR_LEK_NR, SKR_LEK_TP) VALUES (:K, MOD(:I, %2) + 1, "
            "'S', 1, 1000, 'S', '2025-12-20', 1, '123456789', '123', '1234', '1234567', 'L'); "
            "INSERT INTO DaneRuchuSzpitalnego (KLUCZ, PACJENT, POBYT, PRZ_DATA, WYP_DATA, WYP_TRYB) VALUES "
            "(:K, MOD(:I, %2) + 1, :K, DATEADD(MOD(:I, 300) DAY TO TIMESTAMP '2026-01-01 10:00'), "
            "DATEADD(MOD(:I, 300) + 5 DAY TO TIMESTAMP '2026-01-01 12:00'), '2'); "
            "INSERT INTO RuchOddzialowy (POBYT, WIZYTA, PACJENT, ROK, NUMER, POWROT, ZAKLAD, PRZ_DATA, "
            "KODSWIADCZMZ, "
            "CHOROBAZAS1) VALUES (:K, 1, 0, 2026, :K, 0, 1, DATEADD(MOD(:I, 300) DAY TO TIMESTAMP "
            "'2026-01-01 10:00'), '01', 'A01'); "
            "INSERT INTO Uprawnienia (KLUCZ, PACJENT, POBYT, WIZYTA, DOK_UBEZP_POCZATEK, "
            "DOK_UBEZP_TYP_INSTYTUCJI, DOK_UBEZP_ODDZIAL_NFZ, DOK_UBEZP_TYTUL_UBEZP, DOK_UBEZP_TYP_DOKUM, "
            "DOK_UBEZP_NUMER) VALUES (:K, MOD(:I, %2) + 1, :K, 0, DATEADD(MOD(:I, 300) DAY TO DATE "
            "'2026-01-01'), 'N', '07', 'U', 'K', 'K-1'); "
            "INSERT INTO Historia (KLUCZ, POBYT, WIZYTA, ZAKLAD, PROCEDURA, DOKASY, DATA, OSOBA) VALUES "
            "(:K, :K, 0, 1, 1, 'T', DATEADD(MOD(:I, 300) + 1 DAY TO TIMESTAMP '2026-01-01 10:00'), 1000); "
            "INSERT INTO Swiadczenia_pacjenta (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, SWIADCZENIE, DOKASY, "
            "PRODUKT, DATA_OD, DATA_DO, WYROZNIK, ILOSC, ILOSC_ROZL) VALUES (:K, MOD(:I, %2) + 1, :K, 0, 1, "
            "1, "
            "'T', 1, DATEADD(MOD(:I, 300) + 1 DAY TO DATE '2026-01-01'), DATEADD(MOD(:I, 300) + 1 DAY TO "
            "DATE '2026-01-01'), 1, 1, 1); "
            "I = I + 1; END END")
            .arg(kStays)
            .arg(kPatients),
    };
    for (const QString& sql : blocks) {
        FbTransaction transaction(connection);
        connection.ExecuteImmediate(sql, &transaction);
        transaction.Commit();
    }
}

// Every row of the result, copied.
std::vector<BenchRecord> Rows(const QStringList& sql) {
    const auto query = NewQuery();
    QuickExecSQL(*query, sql, {});
    auto names = std::make_shared<QStringList>();
    for (int i = 0; i < query->FieldCount(); ++i)
        *names << query->FieldName(i);
    std::vector<BenchRecord> rows;
    for (; !query->Eof(); query->Next()) {
        QVariantList values;
        for (int i = 0; i < query->FieldCount(); ++i)
            values << query->FieldData(i);
        rows.emplace_back(names, values);
    }
    return rows;
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QCoreApplication>(argc, argv, [&] {
        FbTestDatabase database;
        Seed(database.Connection());
        bench::RequiredSession session(database.Database(), nullptr, QStringLiteral("ODDZIAL"));
        TdmDataBase& module = session.Module();

        const std::vector<BenchRecord> patients =
            Rows({QStringLiteral("SELECT * FROM Pacjenci ORDER BY klucz")});
        const std::vector<BenchRecord> visits =
            Rows({QStringLiteral(
                      "SELECT V.*, '001' AS zKod_VII, '4100' AS zKod_NFZ, O.symbol AS Prz_osoba_symbol,"),
                  QStringLiteral("  O.typ_personelu AS Prz_osoba_typ_personelu, O.pesel AS Prz_osoba_pesel"),
                  QStringLiteral(
                      "FROM RuchPrzychodni V LEFT JOIN Osoby O ON O.klucz = V.prz_osoba ORDER BY V.klucz")});
        const std::vector<BenchRecord> stays = Rows(
            {QStringLiteral("SELECT S.*, O.symbol AS OsobySymbol, O.typ_personelu AS OsobyTypPersonelu,"),
             QStringLiteral("  O.pesel AS OsobyPesel"),
             QStringLiteral("FROM Pobyty S LEFT JOIN Osoby O ON O.klucz = S.zgl_osoba ORDER BY S.klucz")});
        const std::vector<BenchRecord> wards =
            Rows({QStringLiteral("SELECT * FROM RuchOddzialowy ORDER BY pobyt")});
        const std::vector<BenchRecord> movements =
            Rows({QStringLiteral("SELECT * FROM DaneRuchuSzpitalnego ORDER BY pobyt")});
        const auto patientOf = [&](const KvnRecordFields& row) -> const BenchRecord& {
            return patients.at(
                static_cast<std::size_t>(row.FieldData(row.FieldIndex("PACJENT")).toInt() - 1));
        };

        TTestyNFZZapytania statements;
        module.StartTransaction();
        int failed = 0;
        QString result;
        QElapsedTimer timer;
        timer.start();
        for (const BenchRecord& visit : visits) {
            TestyNFZWizyty(patientOf(visit), visit, result);
            failed += result.isEmpty() ? 0 : 1;
        }
        const qint64 visitNs = timer.nsecsElapsed();
        timer.restart();
        for (std::size_t i = 0; i < stays.size(); ++i) {
            TestyNFZPobytu(patientOf(stays[i]), stays[i], wards[i], result, movements[i]);
            failed += result.isEmpty() ? 0 : 1;
        }
        const qint64 stayNs = timer.nsecsElapsed();
        module.RollbackTransaction();

        std::printf("testy NFZ wizyty (%zu): %.3f ms na rekord\n", visits.size(),
                    static_cast<double>(visitNs) / 1e6 / static_cast<double>(visits.size()));
        std::printf("testy NFZ pobytu (%zu): %.3f ms na rekord\n", stays.size(),
                    static_cast<double>(stayNs) / 1e6 / static_cast<double>(stays.size()));
        std::printf("rekordy z błędami: %d (ostatni wynik: \"%s\")\n", failed, qPrintable(result));
        return 0;
    });
}
