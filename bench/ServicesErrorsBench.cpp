// The list of services NFZ answered with errors (status filter 3): 10,000 services confirmed in 20
// stored answers of 5 MB, each service's problem found in its answer, against the library alone
// reading the same list and each answer once and indexing its confirmations, the two in turn, with
// the median of the pairs' ratios. The database is made in a temporary file.

#include "bench/BareFirebird.h"
#include "bench/BenchData.h"
#include "bench/BenchSupport.h"
#include "clinic/dmSwiadczeniaPacjenta.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnProgram.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "testsupport/db/FbTestDatabase.h"

#include <QCoreApplication>
#include <QHash>
#include <cstdio>

namespace {

const int kOdpowiedzi = 20;
const int kSwiadczenia = bench::Size(10000, 200);
const int kNaOdpowiedz = kSwiadczenia / kOdpowiedzi;
const qsizetype kRozmiar = bench::Size(5 * 1024 * 1024, 20 * 1024);

QString Odpowiedz(int pierwszy) {
    QString xml = QStringLiteral("<nfz:komunikat><problem opis=\"Błąd komunikatu\"/>");
    const qsizetype element = kRozmiar / kNaOdpowiedz;
    for (int i = 0; i < kNaOdpowiedz; ++i) {
        QString potwierdzenie =
            QStringLiteral("<nfz:potw-pozycji-rozl id-swiad=\"%1\"><nfz:problem opis=\"Błąd "
                           "pozycji %1\"/>")
                .arg(pierwszy + i);
        potwierdzenie += QString(std::max<qsizetype>(0, element - potwierdzenie.size() - 30), u'x');
        xml += potwierdzenie + QStringLiteral("</nfz:potw-pozycji-rozl>");
    }
    return xml + QStringLiteral("</nfz:komunikat>");
}

void Wypelnij(FbConnection& connection) {
    FbTransaction transaction(connection);
    transaction.Start();
    for (const QString& sql :
         {QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (1, 'Nowak', 'Jan')"),
          QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (1, 'Poradnia', 'P')"),
          QStringLiteral("INSERT INTO Swiadczenia (KLUCZ, SYMBOL, SCHEM_KROTN) VALUES (1, 'S1', 'OB')"),
          QStringLiteral("INSERT INTO Produkty_kontraktu (KLUCZ, ROK, KOD_PROD) VALUES (1, 2026, 'P1')")}) {
        FbStatement s(connection, sql);
        s.Execute(&transaction);
    }
    FbStatement historia(connection,
                         QStringLiteral("INSERT INTO HistoriaXML (KLUCZ, PACJENT, POBYT, WIZYTA, TYP, "
                                        "STATUS_NFZ) VALUES (?, 1, ?, 1, 'A', 'PS')"));
    FbStatement pozycja(connection,
                        QStringLiteral("INSERT INTO PozycjeHistoriXML (HISTORIAXML, LP, RODZAJ, "
                                       "OPIS_KOMUNIKATU, POPRAWNOSC, XML) VALUES (?, 1, 'NFZ', 'PS', "
                                       "'N', ?)"));
    FbStatement swiadczenie(
        connection, QStringLiteral("INSERT INTO Swiadczenia_pacjenta (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, "
                                   "SWIADCZENIE, PRODUKT, DOKASY, STATUS_NFZ, HISTORIAXML, LP_AKTUALNE, "
                                   "ILOSC, PUNKTY, DATA_OD, DATA_DO) VALUES (?, 1, ?, 1, 1, 1, 1, 'T', 'PS', "
                                   "?, 1, 1, 10, '2026-04-02', '2026-04-02')"));
    for (int o = 0; o < kOdpowiedzi; ++o) {
        const int klucz = 1000 + o;
        historia.SetParam(0, klucz);
        historia.SetParam(1, klucz);
        historia.Execute(&transaction);
        pozycja.SetParam(0, klucz);
        pozycja.SetParam(1, Odpowiedz(100000 + o * kNaOdpowiedz));
        pozycja.Execute(&transaction);
        for (int i = 0; i < kNaOdpowiedz; ++i) {
            swiadczenie.SetParam(0, 100000 + o * kNaOdpowiedz + i);
            swiadczenie.SetParam(1, klucz);
            swiadczenie.SetParam(2, klucz);
            swiadczenie.Execute(&transaction);
        }
    }
    transaction.Commit();
}

// The list's rows and each of their answers read once, its confirmations indexed by the key
// they quote: the library alone. The count of problems found.
int Surowe(bench::BareAttachment& bare) {
    QHash<int, QHash<int, QString>> odpowiedzi;
    int znalezione = 0;
    bench::BareRows(
        bare,
        QStringLiteral(
            "SELECT SP.Klucz, SP.HistoriaXML, P.Nazwisko, P.Imie, P.Pesel, P.AdrMiejscowosc, P.AdrUlica, "
            "P.AdrDom, P.AdrLokal, Z.Nazwa AS NazwaZakladu, Z.Grupa AS GrupaZakladu, S.Symbol, "
            "(SELECT FIRST 1 PS.Nazwa FROM Punkty_swiadczen PS WHERE PS.Swiadczenie = SP.Swiadczenie AND "
            "PS.Rok = "
            "EXTRACT(YEAR FROM SP.Data_do) AND PS.Status_akt = 'A' ORDER BY PS.Id_pakietu DESC) AS "
            "NazwaSwiadczenia, "
            "PK.Kod_prod, PK.Nazwa_prod, SP.*, SP.Punkty * SP.Ilosc AS SumaPunktow, SP.Punkty * "
            "SP.Ilosc_rozl AS "
            "SumaPunktow_rozl FROM Swiadczenia_pacjenta SP JOIN Pacjenci P ON P.Klucz = SP.Pacjent "
            "JOIN Zaklady Z ON Z.Klucz = SP.Zaklad JOIN Swiadczenia S ON S.Klucz = SP.Swiadczenie "
            "JOIN Produkty_kontraktu PK ON PK.Klucz = SP.Produkt LEFT JOIN HistoriaXML H ON H.Klucz = "
            "SP.HistoriaXML "
            "LEFT JOIN PozycjeHistoriXML PX ON PX.HistoriaXML = SP.HistoriaXML AND PX.Lp = SP.Lp_aktualne "
            "WHERE SP.Dokasy = 'T' AND COALESCE(SP.Blokadanfz, '') <> 'T' AND SP.Data_do >= ? AND SP.Data_do "
            "< ? "
            "AND SP.Status_nfz IN ('PS', 'PR') AND PX.Poprawnosc = 'N' ORDER BY SP.Data_od"),
        {QDateTime(QDate(2026, 4, 1), QTime(0, 0)), QDateTime(QDate(2026, 5, 1), QTime(0, 0))},
        [&](bench::BareStatement& row) {
            const int klucz = int(row.Int(0));
            const int historia = int(row.Int(1));
            auto it = odpowiedzi.find(historia);
            if (it == odpowiedzi.end()) {
                QHash<int, QString> pozycje;
                bench::BareRows(
                    bare,
                    QStringLiteral("SELECT XML FROM PozycjeHistoriXML WHERE HistoriaXML = ? AND Lp = 1"),
                    {historia}, [&](bench::BareStatement& p) {
                        const QString xml = QString::fromUtf8(p.Blob(0));
                        const QString znacznik = QStringLiteral("<nfz:potw-pozycji-rozl");
                        for (qsizetype od = xml.indexOf(znacznik); od >= 0;
                             od = xml.indexOf(znacznik, od + 1)) {
                            const qsizetype q = xml.indexOf(u'"', od);
                            const qsizetype z = xml.indexOf(u'"', q + 1);
                            const qsizetype opis = xml.indexOf(QStringLiteral("opis=\""), z);
                            const qsizetype koniec = xml.indexOf(u'"', opis + 6);
                            pozycje.insert(xml.mid(q + 1, z - q - 1).toInt(),
                                           xml.mid(opis + 6, koniec - opis - 6));
                        }
                    });
                it = odpowiedzi.insert(historia, pozycje);
            }
            znalezione += it->contains(klucz) ? 1 : 0;
        });
    return znalezione;
}

int Nasze(TdmSwiadczeniaPacjenta& dm) {
    TKvnOpenDataObject o;
    o.SetState(QStringLiteral("MIESIAC"));
    o.FieldByName(QStringLiteral("rokNFZ"))->SetAsInteger(2026);
    o.FieldByName(QStringLiteral("miesiac"))->SetAsInteger(4);
    o.FieldByName(QStringLiteral("NumerStatusuSwiadczenia"))->SetAsInteger(3);
    dm.WykazSwiadczenPacjentaOtworz(o);
    KvnDataSet& d = *dm.WykazSwiadczenPacjenta();
    int znalezione = 0;
    for (d.First(); !d.Eof(); d.Next())
        znalezione += Tekst(d, "OpisBledu").startsWith(QStringLiteral("Błąd pozycji")) ? 1 : 0;
    return znalezione;
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QCoreApplication>(argc, argv, [&] {
        bench::Seeded bed(Wypelnij, QString(), nullptr, false);
        bed.Program().UserId = QStringLiteral("SYSDBA");

        bench::BareAttachment bare(bed.Database().Options());
        int surowe = 0;
        int nasze = 0;
        const bench::Alternated wykaz = bench::Alternate(
            3, [&] { surowe = Surowe(bare); },
            [&] {
                TdmSwiadczeniaPacjenta dm;
                nasze = Nasze(dm);
            });
        if (nasze != kSwiadczenia || surowe != kSwiadczenia) {
            std::fprintf(stderr, "Znalezionych błędów: nasze %d, biblioteki %d zamiast %d\n", nasze, surowe,
                         kSwiadczenia);
            return 1;
        }
        std::printf("ServicesErrorsBench: %d świadczeń w %d odpowiedziach po %lld znaków, mediana z 3 par\n",
                    kSwiadczenia, kOdpowiedzi, static_cast<long long>(kRozmiar));
        bench::PrintRatio("services answered with errors, their problems / library's reads", wykaz, 3);
        return 0;
    });
}
