// The price choice: 2,000 items of a list opened through CenyOtworz with a firm, a day, a
// promotion and a margin (the firm-price, procedure-price and promotion queries of every item)
// against the same items opened without that context, and against the fetch of the same rows by
// the client library alone, each pair run in turn. Then the first snapshot of 20,000 firms written into the
// change history (FirmyDoHistorii): firms per second. The databases are made in temporary files.

#include "bench/BareFirebird.h"
#include "bench/BenchSupport.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnProgram.h"
#include "platform/core/KvnError.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "registers/firms/dmCennikiSprzedazy.h"
#include "registers/firms/dmFirmy.h"
#include "testsupport/db/FbTestDatabase.h"

#include <QApplication>
#include <cstdio>

namespace {

const int kPozycje = bench::Size(2000, 50);
const int kFirmy = bench::Size(20000, 200);
const int kFirma = bench::Size(5000, 100);

void Wypelnij(FbConnection& connection) {
    FbTransaction transaction(connection);
    transaction.Start();
    const auto exec = [&](const QString& sql) {
        FbStatement s(connection, sql);
        s.Execute(&transaction);
    };
    exec(QStringLiteral("INSERT INTO Firmy (KLUCZ, NAZWA) VALUES (5000, 'Płatnik')"));
    exec(QStringLiteral(
        "INSERT INTO CennikiSprzedazy (KLUCZ, TYP, IDENT, NAZWA) VALUES (1, 'D', 'KOM', 'Cennik')"));
    exec(QStringLiteral(
        "INSERT INTO UmowyStale (KLUCZ, WERSJA, FIRMA, DATA_POCZ) VALUES (1, 1, 5000, '2020-01-01')"));
    exec(QStringLiteral("INSERT INTO GrupyProwizyjne (KLUCZ, TYP, NAZWA) VALUES (1, 'P', 'Promocja')"));
    exec(QStringLiteral("INSERT INTO Prowizje (KLUCZ, GRUPA, DATA_OD, DOTYCZY, PROCENT) VALUES (1, 1, "
                        "'2020-01-01', '5', 10)"));
    exec(QStringLiteral("INSERT INTO Procedury (KLUCZ, CENA) VALUES (1, 40)"));
    FbStatement pozycja(
        connection,
        QStringLiteral("INSERT INTO CenySprzedazy (KLUCZ, CENNIK, TYP, RODZAJ, IDENT, NAZWA, CENA, VAT) "
                       "VALUES (?, 1, 'D', 'R', ?, ?, ?, 'A')"));
    FbStatement firmowa(connection,
                        QStringLiteral("INSERT INTO CenyFirmowe (UMOWA, WERSJA, CENASPRZEDAZY, CENA, PAKIET, "
                                       "PAKIETY) VALUES (1, 1, ?, ?, ' ', ' ')"));
    FbStatement skladnik(
        connection,
        QStringLiteral("INSERT INTO SkladnikiCen (CENASPRZEDAZY, SKLADNIK, TYP) VALUES (?, 1, 'R')"));
    for (int i = 1; i <= kPozycje; ++i) {
        const int klucz = 100 + i;
        pozycja.SetParam(0, klucz);
        pozycja.SetParam(1, QStringLiteral("P%1").arg(i));
        pozycja.SetParam(2, QStringLiteral("Pozycja cennika %1").arg(i));
        pozycja.SetParam(3, i % 3 == 0 ? 0.0 : 10.0 + i % 50);
        pozycja.Execute(&transaction);
        if (i % 2 == 0) {
            firmowa.SetParam(0, klucz);
            firmowa.SetParam(1, 8.0 + i % 7);
            firmowa.Execute(&transaction);
        }
        skladnik.SetParam(0, klucz);
        skladnik.Execute(&transaction);
    }
    FbStatement firma(connection,
                      QStringLiteral("INSERT INTO Firmy (KLUCZ, NAZWA, NIP, ADRMIEJSCOWOSC, UTWORZYL, "
                                     "UTWORZONO) VALUES (?, ?, ?, 'Kraków', 1, CURRENT_TIMESTAMP)"));
    for (int i = 1; i <= kFirmy; ++i) {
        firma.SetParam(0, 10000 + i);
        firma.SetParam(1, QStringLiteral("Firma %1").arg(i));
        firma.SetParam(2, QStringLiteral("%1").arg(1000000000 + i));
        firma.Execute(&transaction);
    }
    transaction.Commit();
}

void Ceny(TdmCennikiSprzedazy& dm, bool kontekst, int& wiersze) {
    {
        TKvnOpenDataObject o;
        o.FieldByName(QStringLiteral("CSCennik"))->SetAsInteger(1);
        if (kontekst) {
            o.FieldByName(QStringLiteral("CSFirma"))->SetAsInteger(kFirma);
            o.FieldByName(QStringLiteral("CSData"))->SetAsDateTime(QDateTime(QDate(2025, 6, 2), QTime()));
            o.FieldByName(QStringLiteral("CSMarza"))->SetAsFloat(12.5);
        } else {
            dm.CenySprzedazy()->KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("CALCULATE"),
                                                                       QStringLiteral("BEZPROMOCJI"), true);
        }
        dm.CenyOtworz(o);
        double suma = 0;
        wiersze = 0;
        for (dm.CenySprzedazy()->First(); !dm.CenySprzedazy()->Eof(); dm.CenySprzedazy()->Next()) {
            suma += dm.CenySprzedazy()->FieldByName(QStringLiteral("BiezacaCena")).AsFloat();
            ++wiersze;
        }
        dm.CenySprzedazy()->KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("CALCULATE"),
                                                                   QStringLiteral("BEZPROMOCJI"), false);
        if (suma < 0)
            std::printf("?");
    }
}

// The list's rows fetched by the library alone.
void Surowe(bench::BareAttachment& bare) {
    if (bench::BareRows(
            bare, QStringLiteral("SELECT * FROM CenySprzedazy WHERE Cennik = 1 ORDER BY Ident, Nazwa")) !=
        kPozycje)
        std::printf("?");
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QApplication>(argc, argv, bench::Screen::Offscreen, [&] {
        FbTestDatabase main;
        FbTestDatabase documents(QStringLiteral("documents"));
        Wypelnij(main.Connection());
        main.Connection().ExecuteImmediate(
            QStringLiteral(
                "UPDATE Systemu_dane SET ZMIENNE = '[Firma]' || ASCII_CHAR(13) || ASCII_CHAR(10) || "
                "'BazaDokumentow=%1'")
                .arg(documents.Database()));
        TKvnProgram program;
        bench::RequiredSession session(main.Database(), &program);
        program.UserKey = 1;
        bench::BareAttachment bare(main.Options());
        int wiersze = 0;
        {
            TdmCennikiSprzedazy dm;
            const bench::Alternated kontekst = bench::Alternate(
                3, [&] { Ceny(dm, false, wiersze); }, [&] { Ceny(dm, true, wiersze); });
            const bench::Alternated bezKontekstu = bench::Alternate(
                3, [&] { Surowe(bare); }, [&] { Ceny(dm, false, wiersze); });
            std::printf("Wybór ceny: %d pozycji, mediana z 3 par; z kontekstem %.1f ms na pozycję\n", wiersze,
                        kontekst.oursMs / std::max(1, wiersze));
            bench::PrintRatio("CenyOtworz with firm, day, margin / without", kontekst);
            bench::PrintRatio("CenyOtworz without / library's select", bezKontekstu);
        }
        {
            TdmFirmy dm;
            const double ms = bench::Best(1, nullptr, [&] { dm.FirmyDoHistorii(nullptr); });
            std::printf("FirmyDoHistorii: %d firm w %.1f ms, %.0f firm na sekundę\n", kFirmy + 1, ms,
                        (kFirmy + 1) / (ms / 1000.0));
        }
        session.Logout();
        return 0;
    });
}
