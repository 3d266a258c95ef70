// The NFZ invoice of one services template: a month of 100,000 settled services (150,000
// settlement rows, argument 1 changes the count of services) in 400 groups of product,
// distinguisher, unit and price, made by the NFZ invoice dialog as "Utwórz" makes it: the header,
// the grouped read, one saved line per group and the posting of the whole document into a
// register definition of 20 lines. The baseline is the client library alone doing the one grouped
// read of the same rows.

#include "accounting/dDokumentyKsiegowe.h"
#include "bench/BareFirebird.h"
#include "bench/BenchData.h"
#include "bench/BenchSupport.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "invoicing/dSprzedazZakupy.h"
#include "invoicing/nfz/gFakturyNFZ.h"
#include "invoicing/tests/OknoFakturNFZ.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbSchemaApplier.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "platform/os/KvnClock.h"
#include "ui/actions/KvnDBAction.h"

#include <QApplication>
#include <QComboBox>
#include <cstdio>

namespace {

constexpr int kRok = 2026, kMiesiac = 5, kDefinicja = 101, kUmowa = 900, kSzablon = 120;
constexpr int kProduktow = 100, kWyroznikow = 2, kZakladow = 2;
constexpr int kPairs = 3;

int Swiadczen() {
    return bench::CountArgument(bench::Size(100000, 1000));
}

void Generate(const FbConnectOptions& options, int swiadczen) {
    bench::NewDatabase db(options, QStringLiteral("schemat i %1 świadczeń").arg(swiadczen));
    bench::InvoiceRegister(db, kDefinicja, kRok, QStringLiteral("NFZ"), QStringLiteral("Faktury NFZ"));
    const char* kwoty[] = {"N_", "V_", "B_", "NA", "VA"};
    for (int lp = 1; lp <= 20; ++lp)
        db.Exec(QStringLiteral(
                    "INSERT INTO PozDefinicjiDokKsiegowych (DEFINICJA, ROK, LP, IDENT, OPERACJA, SZABLON, "
                    "STRONA, DANE) VALUES (?, ?, ?, ?, 'Ksg', '201-01', 'W', ?)"),
                {kDefinicja, kRok, lp, QStringLiteral("P%1").arg(lp),
                 QStringLiteral("[Dekretacja]\r\nKwota=%1\r\nProcent=%2\r\n")
                     .arg(QString::fromLatin1(kwoty[lp % 5]))
                     .arg(lp % 2 ? 40 : 60)});
    db.Exec(
        QStringLiteral(
            "INSERT INTO UMOWY_NFZ (KLUCZ, ANEKS, NUMER, ROK, RODZAJ_SWIADCZENIA, KOD_PLATNIKA) VALUES (?, "
            "1, '06-26-00001-01-01', ?, '01', '6')"),
        {kUmowa, kRok});
    for (int z = 0; z < kZakladow; ++z)
        db.Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, SYMBOL) VALUES (?, ?, 'O', ?)"),
                {7700 + z, QStringLiteral("Poradnia %1").arg(z), QStringLiteral("P%1").arg(z)});
    int pu = 1;
    for (int p = 1; p <= kProduktow; ++p) {
        db.Exec(
            QStringLiteral(
                "INSERT INTO PRODUKTY_KONTRAKTU (KLUCZ, KOD_PROD, NAZWA_PROD, ROK, WYROZNIK) VALUES (?, ?, "
                "?, ?, 1)"),
            {p, QStringLiteral("5.01.00.%1").arg(p, 7, 10, QChar(u'0')), QStringLiteral("Porada %1").arg(p),
             kRok});
        for (int w = 1; w <= kWyroznikow; ++w)
            db.Exec(QStringLiteral(
                        "INSERT INTO PRODUKTY_UMOWY (KLUCZ, UMOWA, ANEKS, PRODUKT, MIESIAC, WYROZNIK, CENA, "
                        "ILOSC, ID_PAKIETU) VALUES (?, ?, 1, ?, ?, ?, ?, 100000, 1)"),
                    {pu++, kUmowa, p, kMiesiac, w, 1 + (p % 7) * 0.25});
    }
    FbStatement swiadczenie(db.Connection(),
                            QStringLiteral("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, WYROZNIK, ZAKLAD, "
                                           "PUNKTY, OPLATA_PACJENTA) VALUES (?, ?, ?, ?, 0)"));
    FbStatement rozliczenie(
        db.Connection(),
        QStringLiteral("INSERT INTO ROZLICZENIA_SWIADCZEN (KLUCZ, SWIADCZENIE_PACJENTA, UMOWA_NFZ, "
                       "SZABLON_RACHUNKU, SZABLON_KOR, TYP_RACH_NFZ, PRODUKT, ILOSC_ROZL, "
                       "PUNKTY_ROZL, MIESIAC, TYP_DOKUMENTU) VALUES (?, ?, ?, ?, 0, '1', ?, 1, "
                       "?, ?, 1)"));
    const auto produkt = [](int s) { return 1 + s % kProduktow; };
    int r = 0;
    for (int s = 1; s <= swiadczen; ++s) {
        const QVariantList v = {s, 1 + (s / kProduktow) % kWyroznikow,
                                7700 + (s / (kProduktow * kWyroznikow)) % kZakladow, 5 + s % 11};
        for (int i = 0; i < v.size(); ++i)
            swiadczenie.SetParam(i, v.at(i));
        swiadczenie.Execute(&db.Transaction());
        // Every second service is settled twice (a first and a corrected settlement).
        for (int k = 0; k < (s % 2 ? 2 : 1); ++k) {
            const QVariantList w = {++r, s, kUmowa, kSzablon, produkt(s), 5 + (s + k) % 11, kMiesiac};
            for (int i = 0; i < w.size(); ++i)
                rozliczenie.SetParam(i, w.at(i));
            rozliczenie.Execute(&db.Transaction());
        }
    }
    swiadczenie.Close();
    rozliczenie.Close();
    db.Commit();
    bench::UpdateIndexStatistics(db.Connection());
}

// Leaves the database without the document the last run of ours made.
void Wyczysc(const FbConnectOptions& options) {
    bench::BareAttachment a(options);
    Firebird::ITransaction* t = a.Start();
    for (const char* sql : {"DELETE FROM SpecyfikacjaFaktury", "DELETE FROM PozycjeRejestruVAT",
                            "DELETE FROM RejestryVAT", "DELETE FROM DokumentyKsiegowe"}) {
        bench::BareStatement s(a.Handle(), t, sql);
        s.Execute(t);
    }
    bench::BareAttachment::Commit(t);
}

// Ours: the dialog over the template, "Utwórz" answered yes.
double Nasze(const FbConnectOptions& options) {
    Wyczysc(options);
    TRoczneDaneFinansowe dane(0, kRok);
    TdmDokumentyKsiegowe dk;
    dk.SetRoczneDaneFinansowe(&dane);
    dk.SetMiesiac(kMiesiac);
    dk.SetDefinicjaDokKsiegowego(kDefinicja);
    TdmSprzedazZakupy dm;
    dm.SetdmDokumentyKsiegowe(&dk);
    OknoFaktur okno(dk, dm);
    TdlgFakturyNFZ dialog;
    dialog.SetArgs({kRok, kMiesiac, 1});
    dialog.ParamObject = &okno;
    dialog.Install();
    dialog.StawkaVat->setCurrentIndex(dialog.StawkaVat->findData(QStringLiteral("A")));
    KvnInteractionScope rozmowa;
    rozmowa.Script().AnswerNext(true);
    const double ms = bench::Timed([&] { dialog.acnUtworz->Execute(); });
    if (dm.SpecyfikacjaFaktury()->RecordCount() != kProduktow * kWyroznikow * kZakladow)
        std::fprintf(stderr, "Linii: %d\n", dm.SpecyfikacjaFaktury()->RecordCount());
    return ms;
}

// The baseline: the one grouped read of the template's rows.
double Gole(const FbConnectOptions& options) {
    return bench::Timed([&] {
        bench::BareAttachment a(options);
        Firebird::ITransaction* t = a.Start();
        bench::BareStatement q(
            a.Handle(), t,
            "SELECT U.PRODUKT, P.KOD_PROD, P.NAZWA_PROD, S.WYROZNIK, S.ZAKLAD, CAST(U.CENA * 10000 AS "
            "BIGINT), "
            "CAST(SUM(R.PUNKTY_ROZL) * 10000 AS BIGINT), CAST(SUM(S.OPLATA_PACJENTA) * 10000 AS BIGINT) "
            "FROM ROZLICZENIA_SWIADCZEN R JOIN SWIADCZENIA_PACJENTA S ON S.KLUCZ = R.SWIADCZENIE_PACJENTA "
            "JOIN PRODUKTY_KONTRAKTU P ON P.KLUCZ = R.PRODUKT JOIN PRODUKTY_UMOWY U ON U.PRODUKT = R.PRODUKT "
            "AND "
            "U.UMOWA = ? AND U.ANEKS = 1 AND U.WYROZNIK = S.WYROZNIK AND U.MIESIAC = ? WHERE "
            "R.SZABLON_RACHUNKU IN (?) "
            "GROUP BY U.PRODUKT, P.KOD_PROD, P.NAZWA_PROD, S.WYROZNIK, S.ZAKLAD, U.CENA "
            "ORDER BY U.PRODUKT, P.KOD_PROD, P.NAZWA_PROD, S.WYROZNIK, S.ZAKLAD, U.CENA");
        q.SetInt(0, kUmowa);
        q.SetInt(1, kMiesiac);
        q.SetInt(2, kSzablon);
        q.Execute(t);
        qint64 suma = 0;
        int wierszy = 0;
        while (q.Fetch()) {
            suma += q.Int(6);
            ++wierszy;
        }
        if (wierszy != kProduktow * kWyroznikow * kZakladow)
            std::fprintf(stderr, "Grup: %d (%lld)\n", wierszy, static_cast<long long>(suma));
        bench::BareAttachment::Commit(t);
    });
}

} // namespace

int NfzInvoiceExportBench();

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int rc = bench::Run([] {
        const int swiadczen = Swiadczen();
        const FbConnectOptions options =
            bench::KeptDatabase(QStringLiteral("NfzInvoiceBench-%1.fdb").arg(swiadczen),
                                [swiadczen](const FbConnectOptions& o) { Generate(o, swiadczen); });
        TKvnProgram program;
        program.Params.WriteAsString(QString::number(kRok) + ":ProcentyVat", "A", "8");
        bench::RequiredSession session(options.database, &program);
        KvnClockScope zegar(QDateTime(QDate(kRok, kMiesiac, 31), QTime(9, 30)));
        const bench::Alternated faktura = bench::AlternateTimed(
            kPairs, [&] { return Gole(options); }, [&] { return Nasze(options); });
        std::printf("%d świadczeń w szablonie, %d grup, dekretacja 20 pozycji\n", swiadczen,
                    kProduktow * kWyroznikow * kZakladow);
        bench::PrintRatio("Faktura NFZ z szablonu rozliczenia", faktura, 2.0);
        return 0;
    });
    return rc != 0 ? rc : NfzInvoiceExportBench();
}
