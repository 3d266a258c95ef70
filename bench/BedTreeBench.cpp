// The ward's bed tree over 1,000 beds of 10 wards (half of them taken by patients lying on their
// ward, some on a pass): the first full load of one ward's tree (its query, the rows and the
// tree) against one keystroke of the patient filter (filter and tree rebuild), the slowest of
// the keystrokes of a typed name, in the same run, with the ratio; and the first load against the
// same query run by the client library alone, the two in turn. The database is made in a
// temporary file.

#include "bench/BareFirebird.h"
#include "bench/BenchData.h"
#include "bench/BenchSupport.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnProgram.h"
#include "hospital/stay/oSzpitala.h"
#include "hospital/ward/tSeekLozka.h"
#include "platform/data/KvnDataSet.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "testsupport/db/FbTestDatabase.h"
#include "ui/controls/KvnEdit.h"
#include "ui/controls/KvnTreeView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int kOddzialy = 10;
constexpr int kSale = 10;
constexpr int kLozkaSali = 10;
constexpr int kPierwszyOddzial = 901;

void Wypelnij(FbConnection& connection) {
    FbTransaction transaction(connection);
    transaction.Start();
    const auto wykonaj = [&](const QString& sql, const QVariantList& params) {
        FbStatement s(connection, sql);
        for (int i = 0; i < params.size(); ++i)
            s.SetParam(i, params.at(i));
        s.Execute(&transaction);
    };
    const QString sylaby[] = {QStringLiteral("Ło"),  QStringLiteral("Zie"),  QStringLiteral("bór"),
                              QStringLiteral("Ka"),  QStringLiteral("wola"), QStringLiteral("Ró"),
                              QStringLiteral("żan"), QStringLiteral("ka"),   QStringLiteral("Sta"),
                              QStringLiteral("ry")};
    FbStatement lozko(connection,
                      QStringLiteral("INSERT INTO Lozka (KLUCZ, BUDYNEK, LOKAL, NUMER, STAN, ZAKLAD, "
                                     "PACJENT, RODZAJ, PLEC) VALUES (?, ?, ?, ?, ?, ?, ?, 'O', ?)"));
    FbStatement pacjent(connection,
                        QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, ADRMIEJSCOWOSC, "
                                       "ADRULICA, ADRDOM) VALUES (?, ?, ?, 'Kraków', 'Długa', ?)"));
    FbStatement ruch(connection,
                     QStringLiteral("INSERT INTO RuchOddzialowy (POBYT, WIZYTA, ROK, ZAKLAD, NUMER, "
                                    "POWROT, PACJENT, STAN, PRZEPUSTKA) VALUES (?, 1, 2026, ?, ?, 0, ?, "
                                    "'O', ?)"));
    int klucz = 0;
    for (int o = 0; o < kOddzialy; ++o) {
        const int zaklad = kPierwszyOddzial + o;
        const QString budynek = QString(QChar(u'A' + o / 2));
        wykonaj(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, LOZKA) VALUES (?, ?, 'O', 'T')"),
                {zaklad, QStringLiteral("Oddział %1").arg(o + 1)});
        if (o % 2 == 0)
            wykonaj(QStringLiteral("INSERT INTO Budynki (IDENT, NAZWA) VALUES (?, ?)"),
                    {budynek, QStringLiteral("Pawilon ") + budynek});
        for (int s = 0; s < kSale; ++s) {
            const QString lokal = QStringLiteral("%1%2").arg(o + 1).arg(s, 2, 10, QChar(u'0'));
            wykonaj(QStringLiteral(
                        "INSERT INTO Lokale (BUDYNEK, IDENT, NAZWA, GRUPA, ZAKLAD) VALUES (?, ?, ?, 'O', ?)"),
                    {budynek, lokal, QStringLiteral("Sala ") + lokal, zaklad});
            for (int l = 0; l < kLozkaSali; ++l) {
                ++klucz;
                const bool zajete = l % 2 == 0;
                lozko.SetParam(0, klucz);
                lozko.SetParam(1, budynek);
                lozko.SetParam(2, lokal);
                lozko.SetParam(3, QString::number(l + 1));
                lozko.SetParam(4, zajete ? QStringLiteral("Z") : QStringLiteral("W"));
                lozko.SetParam(5, l == 9 ? QVariant() : QVariant(zaklad));
                lozko.SetParam(6, zajete ? QVariant(klucz) : QVariant());
                lozko.SetParam(7, l % 3 == 0 ? QStringLiteral("K") : QStringLiteral("M"));
                lozko.Execute(&transaction);
                if (!zajete)
                    continue;
                pacjent.SetParam(0, klucz);
                pacjent.SetParam(1, sylaby[klucz % 10] + sylaby[(klucz / 10) % 10].toLower() +
                                        sylaby[(klucz / 100) % 10].toLower() + QStringLiteral("ski"));
                pacjent.SetParam(2, sylaby[(klucz / 7) % 10] + QStringLiteral("nna"));
                pacjent.SetParam(3, QString::number(klucz));
                pacjent.Execute(&transaction);
                ruch.SetParam(0, klucz);
                ruch.SetParam(1, zaklad);
                ruch.SetParam(2, klucz);
                ruch.SetParam(3, klucz);
                ruch.SetParam(4, klucz % 10 == 4 ? QVariant(klucz) : QVariant());
                ruch.Execute(&transaction);
            }
        }
    }
    transaction.Commit();
}

// The tree's query by the library alone, every patient's name read.
int Surowe(bench::BareAttachment& bare) {
    qsizetype znaki = 0;
    const int wiersze = bench::BareRows(
        bare,
        QStringLiteral("SELECT B.Ident, B.Nazwa, K.Ident, K.Nazwa, L.Klucz, L.Numer, L.Stan, "
                       "L.Pacjent, P.Nazwisko, P.Imie, R.Przepustka, R.Zaklad "
                       "FROM Lozka L JOIN Lokale K ON K.Budynek = L.Budynek AND K.Ident = L.Lokal "
                       "JOIN Budynki B ON B.Ident = K.Budynek "
                       "LEFT JOIN Pacjenci P ON P.Klucz = L.Pacjent "
                       "LEFT JOIN RuchOddzialowy R ON R.Pacjent = L.Pacjent AND R.Stan = 'O' "
                       "WHERE (K.Zaklad = ? AND (L.Zaklad IS NULL OR L.Zaklad = 0 OR L.Zaklad = "
                       "K.Zaklad)) OR L.Zaklad = ? OR ((K.Zaklad IS NULL OR K.Zaklad = 0) AND "
                       "(L.Zaklad IS NULL OR L.Zaklad = 0)) ORDER BY B.Ident, K.Ident, L.Numer"),
        {kPierwszyOddzial, kPierwszyOddzial},
        [&](bench::BareStatement& row) { znaki += row.Text(8).size(); });
    if (znaki < 0)
        std::printf("?");
    return wiersze;
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QApplication>(argc, argv, bench::Screen::OffscreenUnlessChosen, [&] {
        bench::Seeded bed(
            Wypelnij, QString(),
            [](TKvnProgram& program) {
                program.Params.ReadFromString(
                    QStringLiteral("[StanyLozek]\r\nW=Wolne\r\nZ=Zajęte\r\nR=Remont\r\n"
                                   "[RodzajeLozek]\r\nO=Odziałowe\r\n"
                                   "[PlecLozka]\r\nM=Męskie\r\nK=Żeńskie\r\n"),
                    aplmOverWrite);
            },
            false);
        bed.Program().UserId = QStringLiteral("SYSDBA");

        int lozka = 0;
        double najwolniejszy = 0;
        int pozostalo = -1;
        int surowe = 0;
        {
            TobjSzpitala obj;
            obj.SetState(QStringLiteral("ODDZIAL"));
            obj.FieldByName(QStringLiteral("OddzialSzpitala"))->SetAsInteger(kPierwszyOddzial);
            QPointer<TtrSeekLozka> drzewo;
            bool otwarte = true;
            const auto otworz = [&] {
                drzewo = new TtrSeekLozka();
                TkvnForm::AdoptByApplication(*drzewo);
                drzewo->objSzpitala = &obj;
                drzewo->resize(700, 600);
                otwarte = OpenForm(drzewo, {.Args = {2}});
                if (otwarte)
                    drzewo->TreeView->viewport()->repaint();
            };
            bench::BareAttachment bare(bed.Database().Options());
            const bench::Alternated wczytanie = bench::Alternate(
                3, [&] { surowe = Surowe(bare); }, otworz,
                [&] {
                    if (drzewo)
                        ReleaseForm(drzewo);
                });
            if (!otwarte || !drzewo)
                return 1;
            lozka = drzewo->Dane->RecordCount();
            // The name of a patient of the tree typed letter by letter, then taken back: each letter
            // one keystroke.
            QString nazwisko;
            KvnDataSet& dane = *drzewo->Dane;
            for (dane.First(); !dane.Eof() && nazwisko.isEmpty(); dane.Next())
                nazwisko = dane.FieldByName(QStringLiteral("OpisPacjenta")).AsString().left(7);
            QString tekst;
            QElapsedTimer zegar;
            const auto klawisz = [&](const QString& nowy) {
                drzewo->ePacjent->setText(nowy);
                zegar.start();
                drzewo->FiltrZmieniony();
                drzewo->TreeView->viewport()->repaint();
                najwolniejszy = std::max(najwolniejszy, double(zegar.nsecsElapsed()) / 1e6);
            };
            for (const QChar litera : nazwisko) {
                tekst += litera;
                klawisz(tekst);
            }
            pozostalo = drzewo->Dane->RecordCount();
            while (!tekst.isEmpty()) {
                tekst.chop(1);
                klawisz(tekst);
            }
            ReleaseForm(drzewo);
            if (lozka != surowe || lozka == 0 || pozostalo <= 0 || pozostalo >= lozka) {
                std::fprintf(stderr, "Łóżek w drzewie %d, w zapytaniu %d, po filtrze %d\n", lozka, surowe,
                             pozostalo);
                return 1;
            }
            std::printf("BedTreeBench: %d łóżek %d oddziałów, drzewo oddziału: %d łóżek (po filtrze %d)\n",
                        kOddzialy * kSale * kLozkaSali, kOddzialy, lozka, pozostalo);
            bench::PrintRatio("first load of the tree / library's query", wczytanie);
            std::printf("  najwolniejszy klawisz filtra pacjenta:  %9.1f ms\n", najwolniejszy);
            std::printf("  stosunek klawisz / wczytanie (mediana): %.2f\n", najwolniejszy / wczytanie.oursMs);
        }
        return 0;
    });
}
