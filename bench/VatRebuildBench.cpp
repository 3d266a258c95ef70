// The VAT rebuild of a register-month: 2,000 sales invoices of 5 lines each (argument 1 changes
// the count) have their per-rate VAT and their VAT-register lines written again from the stored
// lines, in one transaction, as the batch window runs it, against the client library alone doing
// the same work: one read of the month's lines, then per invoice the register's lines deleted and
// its rows per rate written through one prepared statement, and the header's DANE written again.

#include "accounting/dDokumentyKsiegowe.h"
#include "bench/BareFirebird.h"
#include "bench/BenchData.h"
#include "bench/BenchSupport.h"
#include "framework/program/KvnProgram.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "invoicing/dSprzedazZakupy.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbSchemaApplier.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "platform/os/KvnClock.h"

#include <QApplication>
#include <cstdio>
#include <map>

namespace {

constexpr int kRok = 2026, kMiesiac = 5, kDefinicja = 101;
constexpr int kLinii = 5;
constexpr int kPairs = 3;

int Faktur() {
    return bench::CountArgument(bench::Size(2000, 20));
}

void Generate(const FbConnectOptions& options, int faktur) {
    bench::NewDatabase db(options, QStringLiteral("schemat i %1 faktur").arg(faktur));
    bench::InvoiceRegister(db, kDefinicja, kRok, QStringLiteral("XXX"), QStringLiteral("Faktury sprzedaży"));
    FbStatement naglowek(
        db.Connection(),
        QStringLiteral("INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, TYP, DEFINICJA, "
                       "PODMIOT_FINANSOWY, NR_DOKUM, DATA_REJ, VATROK, VATMIESIAC, WINIEN, MA, "
                       "DATA_WYST, DATA_SPRZ, DATA_OTRZ, DATA_PLAT) "
                       "VALUES (?, ?, ?, 'F', ?, 0, ?, ?, ?, ?, 0, 0, ?, ?, ?, ?)"));
    FbStatement linia(
        db.Connection(),
        QStringLiteral("INSERT INTO SpecyfikacjaFaktury (DOKUMENT, LP, ROK, MIESIAC, TYPVAT, VATTYP, "
                       "DLAURZEDU, DO_FRY, NETTO, VAT, BRUTTO, VAT_KOSZTY) VALUES (?, ?, ?, ?, ?, 'N', "
                       "'FP', 'T', ?, ?, ?, 0)"));
    for (int f = 1; f <= faktur; ++f) {
        const QDateTime dzien = QDate(kRok, kMiesiac, 1 + f % 28).startOfDay();
        const QVariantList n = {f,
                                kRok,
                                kMiesiac,
                                kDefinicja,
                                QString::number(f).rightJustified(15, u' '),
                                dzien,
                                kRok,
                                kMiesiac,
                                dzien,
                                dzien,
                                dzien,
                                dzien.addDays(14)};
        for (int p = 0; p < n.size(); ++p)
            naglowek.SetParam(p, n.at(p));
        naglowek.Execute(&db.Transaction());
        for (int lp = 1; lp <= kLinii; ++lp) {
            const bool a = lp % 2;
            const double netto = 10 + (f * 7 + lp) % 90;
            const double vat = std::round(netto * (a ? 23 : 8)) / 100;
            const QVariantList l = {f, lp, kRok, kMiesiac, a ? "A" : "B", netto, vat, netto + vat};
            for (int p = 0; p < l.size(); ++p)
                linia.SetParam(p, l.at(p));
            linia.Execute(&db.Transaction());
        }
    }
    naglowek.Close();
    linia.Close();
    db.Commit();
    db.Connection().ExecuteImmediate(
        QStringLiteral("ALTER SEQUENCE DAJ_DOKUMENTYKSIEGOWE_GEN RESTART WITH %1").arg(faktur + 1));
    bench::UpdateIndexStatistics(db.Connection());
}

// Ours: the module's rebuild of the register-month in one transaction.
void Nasze() {
    TRoczneDaneFinansowe dane(0, kRok);
    TdmDokumentyKsiegowe dk;
    dk.SetRoczneDaneFinansowe(&dane);
    dk.SetMiesiac(kMiesiac);
    dk.SetDefinicjaDokKsiegowego(kDefinicja);
    TdmSprzedazZakupy dm;
    dm.SetdmDokumentyKsiegowe(&dk);
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    db.StartTransaction();
    try {
        dm.AktualizujDaneVAT({}, {});
        db.CommitTransaction();
    } catch (...) {
        db.RollbackTransaction();
        throw;
    }
}

// The baseline: the same rows through the client library.
void Gole(const FbConnectOptions& options) {
    bench::BareAttachment a(options);
    Firebird::ITransaction* t = a.Start();
    bench::BareStatement linie(
        a.Handle(), t,
        "SELECT S.DOKUMENT, S.TYPVAT, CAST(S.NETTO * 10000 AS BIGINT), CAST(S.VAT * 10000 AS "
        "BIGINT), CAST(S.BRUTTO * 10000 AS BIGINT), COALESCE(S.LPORYGINALU, 0) FROM "
        "DokumentyKsiegowe D JOIN SpecyfikacjaFaktury S ON S.DOKUMENT = D.KLUCZ WHERE "
        "D.DEFINICJA = ? AND D.ROK = ? AND D.MIESIAC = ? ORDER BY D.NR_DOKUM, D.KLUCZ, S.LP");
    bench::BareStatement rejestr(a.Handle(), t,
                                 "SELECT KLUCZ FROM RejestryVAT WHERE DOKUMENT = ? AND WERSJA = 0");
    bench::BareStatement usun(a.Handle(), t, "DELETE FROM PozycjeRejestruVAT WHERE REJESTR = ?");
    bench::BareStatement wstaw(
        a.Handle(), t,
        "INSERT INTO PozycjeRejestruVAT (REJESTR, LP, VATROK, VATMIESIAC, ROKVAT, TYPVAT, "
        "VATTYP, DLAURZEDU, NETTO, VAT, BRUTTO, VAT_KOSZTY) VALUES (?, ?, ?, ?, ?, ?, 'N', "
        "'FP', ?, ?, ?, 0)");
    bench::BareStatement dane(a.Handle(), t,
                              "UPDATE DokumentyKsiegowe SET DANE = CAST(? AS VARCHAR(8000)) WHERE KLUCZ = ?");
    struct Suma {
        qint64 netto = 0, vat = 0, brutto = 0;
    };
    std::map<qint64, std::map<QByteArray, Suma>> dokumenty;
    std::vector<qint64> porzadek;
    linie.SetInt(0, kDefinicja);
    linie.SetInt(1, kRok);
    linie.SetInt(2, kMiesiac);
    linie.Execute(t);
    while (linie.Fetch()) {
        const qint64 d = linie.Int(0);
        if (porzadek.empty() || porzadek.back() != d)
            porzadek.push_back(d);
        const qint64 z = linie.Int(5) >= 1 ? -1 : 1;
        Suma& s = dokumenty[d][linie.Text(1)];
        s.netto += z * linie.Int(2);
        s.vat += z * linie.Int(3);
        s.brutto += z * linie.Int(4);
    }
    for (const qint64 d : porzadek) {
        rejestr.SetInt(0, d);
        rejestr.Execute(t);
        const qint64 r = rejestr.Fetch() ? rejestr.Int(0) : 0;
        while (rejestr.Fetch()) {
        }
        usun.SetInt(0, r);
        usun.Execute(t);
        int lp = 0;
        QByteArray tekst;
        for (const auto& [stawka, s] : dokumenty[d]) {
            wstaw.SetInt(0, r);
            wstaw.SetInt(1, ++lp);
            wstaw.SetInt(2, kRok);
            wstaw.SetInt(3, kMiesiac);
            wstaw.SetInt(4, kRok);
            wstaw.SetText(5, stawka);
            wstaw.SetDouble(6, s.netto / 10000.0);
            wstaw.SetDouble(7, s.vat / 10000.0);
            wstaw.SetDouble(8, s.brutto / 10000.0);
            wstaw.Execute(t);
            tekst += "[Netto]\r\n" + stawka + '=' + QByteArray::number(s.netto / 10000.0) + "\r\n";
        }
        dane.SetText(0, tekst);
        dane.SetInt(1, d);
        dane.Execute(t);
    }
    bench::BareAttachment::Commit(t);
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QApplication>(argc, argv, [] {
        const int faktur = Faktur();
        const FbConnectOptions options =
            bench::KeptDatabase(QStringLiteral("VatRebuildBench-%1.fdb").arg(faktur),
                                [faktur](const FbConnectOptions& o) { Generate(o, faktur); });
        TKvnProgram program;
        program.Params.WriteAsString(QString::number(kRok) + ":ProcentyVat", "A", "23");
        program.Params.WriteAsString(QString::number(kRok) + ":ProcentyVat", "B", "8");
        bench::RequiredSession session(options.database, &program);
        KvnClockScope zegar(QDateTime(QDate(kRok, 6, 17), QTime(9, 30)));
        // The first rebuild makes every invoice's register; the runs after it rewrite them.
        Nasze();
        const bench::Alternated przebudowa = bench::Alternate(
            kPairs, [&] { Gole(options); }, [] { Nasze(); }, {});
        std::printf("%d faktur po %d pozycji, rejestr-miesiąc\n", faktur, kLinii);
        bench::PrintRatio("Aktualizacja danych rejestru VAT", przebudowa, 3.0);
        return 0;
    });
}
