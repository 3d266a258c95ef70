// The tariff list of a dictionary of 15,000 NFZ services with their points, 30 contract products of
// three contracts with two annexes each and an outpatient JGP version of 500 groups: the list of
// the version's groups with their qualification descriptions (TypJGP 1; the aim: at most 3 times
// the library) and the list without JGP groups (TypJGP 0), through the services dictionary module
// against the client library alone running the same statements and reading every row, each pair
// run in turn.

#include "bench/BareFirebird.h"
#include "bench/BenchData.h"
#include "bench/BenchSupport.h"
#include "clinic/dmSwiadczenia.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/session/KvnSqlQuery.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "testsupport/db/FbTestDatabase.h"

#include <QApplication>
#include <cstdio>

namespace {

const int kWpisy = bench::Size(15000, 300);
const int kGrupy = bench::Size(500, 20);
constexpr int kProdukty = 30;
constexpr int kWersja = 7;

QString Symbol(int i) {
    return QStringLiteral("5.30.00.%1").arg(i, 7, 10, QChar(u'0'));
}

void Wypelnij(FbConnection& connection) {
    FbTransaction transaction(connection);
    transaction.Start();
    const auto wykonaj = [&](const QString& sql, const std::function<void(FbStatement&, int)>& wiersz,
                             int ile) {
        FbStatement s(connection, sql);
        for (int i = 0; i < ile; ++i) {
            wiersz(s, i);
            s.Execute(&transaction);
        }
    };
    wykonaj(
        QStringLiteral("INSERT INTO Swiadczenia (KLUCZ, SYMBOL, NAZWA, AKTYWNE, SCHEM_KROTN) VALUES (?, ?, "
                       "?, 'T', 'K1')"),
        [](FbStatement& s, int i) {
            s.SetParam(0, i + 1);
            s.SetParam(1, Symbol(i));
            s.SetParam(2, QStringLiteral("Świadczenie zdrowotne nr %1\nw poradni specjalistycznej").arg(i));
        },
        kWpisy);
    wykonaj(
        QStringLiteral(
            "INSERT INTO Punkty_swiadczen (SWIADCZENIE, ROK, ID_PAKIETU, DATA_OD, STATUS_AKT, PUNKTY) "
            "VALUES (?, 2026, ?, '2026-01-01', 'A', ?)"),
        [](FbStatement& s, int i) {
            s.SetParam(0, i + 1);
            s.SetParam(1, i % 3 + 1);
            s.SetParam(2, double(i % 50 + 1));
        },
        kWpisy);
    wykonaj(
        QStringLiteral("INSERT INTO Swiadczenia_produktu (SWIADCZENIE, PRODUKT) VALUES (?, ?)"),
        [](FbStatement& s, int i) {
            s.SetParam(0, i + 1);
            s.SetParam(1, i % kProdukty + 1);
        },
        kWpisy);
    wykonaj(
        QStringLiteral(
            "INSERT INTO Produkty_kontraktu (KLUCZ, ROK, KOD_PROD, NAZWA_PROD) VALUES (?, 2026, ?, ?)"),
        [](FbStatement& s, int i) {
            s.SetParam(0, i + 1);
            s.SetParam(1, QStringLiteral("P%1").arg(i + 1, 2, 10, QChar(u'0')));
            s.SetParam(2, QStringLiteral("Produkt kontraktu %1").arg(i + 1));
        },
        kProdukty);
    // Every product in one of three contracts, in its first annex and in the second one.
    wykonaj(
        QStringLiteral(
            "INSERT INTO Produkty_umowy (KLUCZ, UMOWA, ANEKS, PRODUKT, MIESIAC, WYROZNIK, ID_PAKIETU) "
            "VALUES (?, ?, ?, ?, 3, '1', ?)"),
        [](FbStatement& s, int i) {
            const int produkt = i / 2 + 1;
            s.SetParam(0, i + 1);
            s.SetParam(1, produkt % 3 + 1);
            s.SetParam(2, i % 2);
            s.SetParam(3, produkt);
            s.SetParam(4, (produkt - 1) % 3 + 1);
        },
        kProdukty * 2);
    wykonaj(
        QStringLiteral(
            "INSERT INTO Jgp_aos_grupy (KOD_PROD, WERSJA, GRUPA, NAZWA, PUNKTY) VALUES (?, ?, ?, ?, 40)"),
        [](FbStatement& s, int i) {
            s.SetParam(0, Symbol(i));
            s.SetParam(1, kWersja);
            s.SetParam(2, QStringLiteral("G%1").arg(i, 3, 10, QChar(u'0')));
            s.SetParam(3, QStringLiteral("Grupa porad %1").arg(i));
        },
        kGrupy);
    const char* listy[][3] = {{"1", "ICD10", "A"}, {"1", "ICD9", "P"}, {"2", "ICD10", "B"}};
    wykonaj(
        QStringLiteral("INSERT INTO Jgp_aos_param (GRUPA, WERSJA, LP, TYP_LISTY, KOD_LISTY, ILOSC) "
                       "VALUES (?, ?, ?, ?, ?, 2)"),
        [&](FbStatement& s, int i) {
            const auto& l = listy[i % 3];
            s.SetParam(0, QStringLiteral("G%1").arg(i / 3, 3, 10, QChar(u'0')));
            s.SetParam(1, kWersja);
            s.SetParam(2, QString::fromLatin1(l[0]).toInt());
            s.SetParam(3, QString::fromLatin1(l[1]));
            s.SetParam(4, QString::fromLatin1(l[2]) + QString::number(i / 3 % 40));
        },
        kGrupy * 3);
    wykonaj(
        QStringLiteral("INSERT INTO Jgp_aos_lrozp (WERSJA, KOD_LISTY, KOD_ICD10) VALUES (?, ?, ?)"),
        [](FbStatement& s, int i) {
            s.SetParam(0, kWersja);
            s.SetParam(1, QStringLiteral("%1%2").arg(i % 2 ? u'B' : u'A').arg(i / 20 % 40));
            s.SetParam(2, QStringLiteral("I%1").arg(i % 100, 2, 10, QChar(u'0')));
        },
        1600);
    transaction.Commit();
}

// Every column of every row read as the list's grid would: texts decoded, numbers taken.
int Wiersze(bench::BareAttachment& bare, const QString& sql, const QVariantList& params) {
    const auto [tekst, wartosci] = bench::Positional(sql, params);
    qsizetype znaki = 0;
    const int wiersze = bench::BareRows(bare, tekst, wartosci, [&](bench::BareStatement& row) {
        for (unsigned i = 0; i < row.ColumnCount(); ++i)
            if (row.IsNull(i))
                continue;
            else if (row.Type(i) == SQL_VARYING || row.Type(i) == SQL_TEXT)
                znaki += QString::fromUtf8(row.Text(i)).size();
            else if (row.Type(i) != SQL_DOUBLE)
                znaki += row.Int(i) & 1;
    });
    return znaki < 0 ? -1 : wiersze;
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QApplication>(argc, argv, bench::Screen::Offscreen, [&] {
        bench::Seeded bed(Wypelnij, QString());
        for (const int typ : {1, 0}) {
            TKvnOpenDataObject o;
            o.FieldByName(QStringLiteral("StanNa"))->SetAsDateTime(QDateTime(QDate(2026, 3, 10), QTime()));
            o.FieldByName(QStringLiteral("Aktywne"))->SetAsString(QStringLiteral("T"));
            o.FieldByName(QStringLiteral("TypJGP"))->SetAsInteger(typ);
            o.FieldByName(QStringLiteral("WersjaJGP"))->SetAsInteger(kWersja);
            // The statement ours runs, so that the library runs exactly the same.
            QString sql;
            QVariantList params;
            {
                TdmSwiadczenia dm;
                dm.WykazSwiadczenOtworz(o);
                const TKvnSqlQuery& zapytanie = dm.WykazSwiadczen()->Provider()->DataSet();
                sql = zapytanie.SQL.join(u'\n');
                params = zapytanie.Params;
            }
            int nasze = 0;
            int biblioteki = 0;
            const bench::Alternated figure = bench::Alternate(
                3,
                [&] {
                    biblioteki = Wiersze(bed.Bare(), sql, params);
                    if (typ == 1)
                        for (const char* aos :
                             {"SELECT kod_prod, grupa, nazwa, punkty FROM Jgp_aos_grupy WHERE wersja = :w",
                              "SELECT kod_listy, kod_icd10 FROM Jgp_aos_lrozp WHERE wersja = :w ORDER BY "
                              "kod_listy, "
                              "kod_icd10",
                              "SELECT grupa, lp, typ_listy, kod_listy, ilosc, spec_kom FROM Jgp_aos_param "
                              "WHERE wersja "
                              "= :w ORDER BY grupa, lp, kod_listy"})
                            Wiersze(bed.Bare(), QString::fromLatin1(aos), {kWersja});
                },
                [&] {
                    TdmSwiadczenia dm;
                    dm.WykazSwiadczenOtworz(o);
                    TKvnClientDataSet& w = *dm.WykazSwiadczen();
                    qsizetype znaki = 0;
                    nasze = 0;
                    for (w.First(); !w.Eof(); w.Next(), ++nasze)
                        for (const char* pole : {"Nazwa", "OpisProduktu", "AOS_opis", "SYMBOLSWIADCZENIA"})
                            znaki += w.FieldByName(QString::fromLatin1(pole)).AsString().size();
                    if (znaki < 0)
                        nasze = -1;
                });
            if (nasze != biblioteki || nasze == 0) {
                std::fprintf(stderr, "Wierszy wykazu %d, biblioteki %d\n", nasze, biblioteki);
                return 1;
            }
            const QByteArray what =
                QStringLiteral("tariff list TypJGP %1 (%2 rows)").arg(typ).arg(nasze).toUtf8();
            bench::PrintRatio(what.constData(), figure, typ == 1 ? 3 : 0);
        }
        return 0;
    });
}
