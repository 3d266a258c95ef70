// Restoring 1000 archived stays (about 50 rows each over the 28 tables of a stay) through the
// restore window, one main transaction a stay, against the bare work underneath: the same rows
// read from the archive and written into a second main database with one prepared SELECT and one
// prepared INSERT per table through the client library alone (each row passed from the one to the
// other as the library's own message), one transaction a stay.

#include "bench/BareFirebird.h"
#include "bench/BenchSupport.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "platform/os/KvnClock.h"
#include "reports/wZArchiwumMed.h"
#include "testsupport/db/FbTestDatabase.h"
#include "ui/actions/KvnAction.h"

#include "ui/controls/KvnComboBox.h"
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

// The number of stays; the first argument may give another.
int kPobytow = bench::Size(1000, 5);

struct Wiersze {
    const char* tabela;
    const char* kolumny;
    int ile;
    // The values of row i of a stay whose keys start at k, of patient pac.
    std::function<QVariantList(int k, int pac, int i)> wartosci;
};

// Offsets of the keys inside a stay's block of 100.
std::vector<Wiersze> UkladPobytu(const QDate& data) {
    return {
        {"POBYTY", "KLUCZ, PACJENT, RODZAJ, ZGL_DATA, W_ARCHIWUM_OD", 1,
         [data](int k, int pac, int) {
             return QVariantList{k, pac, QStringLiteral("S"), QDateTime(data, QTime(9, 0)),
                                 QDate(2025, 1, 1)};
         }},
        {"RUCHLABORATORIUM", "KLUCZ, PACJENT, POBYT, ZLECENIE", 2,
         [](int k, int pac, int i) {
             return QVariantList{k + 1 + i, pac, k, k + 80 + i};
         }},
        {"PROBKILABOR", "KLUCZ, PACJENT, ZLECENIE", 2,
         [](int k, int pac, int i) {
             return QVariantList{k + 3 + i, pac, k + 80 + i};
         }},
        {"ZLECENIAPRACLAB", "KLUCZ, PACJENT, ZLECENIE", 2,
         [](int k, int pac, int i) {
             return QVariantList{k + 5 + i, pac, k + 80 + i};
         }},
        {"POMIARYLABOR", "KLUCZ, PACJENT, ZLECENIE", 4,
         [](int k, int pac, int i) {
             return QVariantList{k + 7 + i, pac, k + 80 + i % 2};
         }},
        {"DANERUCHUSZPITALNEGO", "KLUCZ, PACJENT, POBYT", 1,
         [](int k, int pac, int) {
             return QVariantList{k + 11, pac, k};
         }},
        // The book numbers are the stay's key: unique in the year's book of the one unit.
        {"NUMERYRUCHUSZPITALNEGO", "KLUCZ, KLUCZDANYCH, ROK, ZAKLAD, NUMER, NOWORODEK", 1,
         [data](int k, int, int) { return QVariantList{k + 12, k + 11, data.year(), 1, k, 0}; }},
        // A ward movement is keyed by its stay and visit, and entered once in the book.
        {"RUCHODDZIALOWY", "PACJENT, POBYT, ROK, ZAKLAD, NUMER, POWROT, WIZYTA", 2,
         [data](int k, int pac, int i) { return QVariantList{pac, k, data.year(), 1, k, i, i}; }},
        {"POZ_ZLEC_LEKOW", "KLUCZ, POBYT", 3,
         [](int k, int, int i) {
             return QVariantList{k + 15 + i, k};
         }},
        {"PRZEPUSTKIODDZIALU", "KLUCZ, POBYT, ZAKLAD, WIZYTA, DATA_OD", 1,
         [data](int k, int, int) {
             return QVariantList{k + 18, k, 1, 0, QDateTime(data, QTime(12, 0))};
         }},
        {"RUCHPRZYCHODNI", "KLUCZ, PACJENT, POBYT", 1,
         [](int k, int pac, int) {
             return QVariantList{k + 19, pac, k};
         }},
        {"HISTORIAXML", "KLUCZ, PACJENT, POBYT", 1,
         [](int k, int pac, int) {
             return QVariantList{k + 20, pac, k};
         }},
        {"POZYCJEHISTORIXML", "HISTORIAXML, LP", 4,
         [](int k, int, int i) {
             return QVariantList{k + 20, i + 1};
         }},
        {"SWIADCZENIA_PACJENTA", "KLUCZ, PACJENT, POBYT", 3,
         [](int k, int pac, int i) {
             return QVariantList{k + 21 + i, pac, k};
         }},
        {"ROZLICZENIA_SWIADCZEN", "KLUCZ, SWIADCZENIE_PACJENTA", 3,
         [](int k, int, int i) {
             return QVariantList{k + 24 + i, k + 21 + i};
         }},
        {"HISTORIA", "KLUCZ, PACJENT, POBYT", 6,
         [](int k, int pac, int i) {
             return QVariantList{k + 27 + i, pac, k};
         }},
        {"JGP_AOS_OBCE_PROCEDURY", "KLUCZ, PACJENT, POBYT", 1,
         [](int k, int pac, int) {
             return QVariantList{k + 33, pac, k};
         }},
        {"POZYCJAOBROTU", "KLUCZ, PACJENT, POBYT, HISTORIA", 2,
         [](int k, int pac, int i) {
             return QVariantList{k + 34 + i, pac, k, k + 27};
         }},
        {"ZLECENIA", "KLUCZ, PACJENT, POBYT", 2,
         [](int k, int pac, int i) {
             return QVariantList{k + 36 + i, pac, k};
         }},
        {"PROCEDURY_ZLECENIA", "KLUCZ, ZLECENIE", 2,
         [](int k, int, int i) {
             return QVariantList{k + 38 + i, k + 36 + i};
         }},
        {"REZERWACJE_APARATURY", "KLUCZ, ZLECENIE", 1,
         [](int k, int, int) {
             return QVariantList{k + 40, k + 36};
         }},
        {"ZWOLNIENIA", "NUMER, PACJENT, POBYT", 1,
         [](int k, int pac, int) {
             return QVariantList{k + 41, pac, k};
         }},
        {"PLATNICY_ZWOLNIENIA", "KLUCZ, NUMER", 1,
         [](int k, int, int) {
             return QVariantList{k + 42, k + 41};
         }},
        {"WYSYLKA_ZWOLNIENIA", "KLUCZ, NUMER", 1,
         [](int k, int, int) {
             return QVariantList{k + 43, k + 41};
         }},
        {"DOKUMENTY_ZWOLNIENIA", "KLUCZ, NUMER", 1,
         [](int k, int, int) {
             return QVariantList{k + 44, k + 41};
         }},
        {"NAGLOWEKRECEPTY", "KLUCZ, PACJENT, POBYT", 1,
         [](int k, int pac, int) {
             return QVariantList{k + 45, pac, k};
         }},
        {"RECEPTY", "KLUCZ, RECEPTA", 2,
         [](int k, int, int i) {
             return QVariantList{k + 46 + i, k + 45};
         }},
        {"UPRAWNIENIA", "KLUCZ, PACJENT, POBYT", 1,
         [](int k, int pac, int) {
             return QVariantList{k + 48, pac, k};
         }},
    };
}

int Klucz(int pobyt) {
    return 1000000 + pobyt * 100;
}

int Pacjent(int pobyt) {
    return 500000 + pobyt;
}

QString Znaki(int n) {
    QStringList marks;
    for (int i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(u',');
}

void Wykonaj(FbStatement& statement, const QVariantList& values, FbTransaction& transaction) {
    for (qsizetype i = 0; i < values.size(); ++i)
        statement.SetParam(int(i), values.at(i));
    statement.Execute(&transaction);
}

// The archive's stays, and in each main database the stock lines they took.
int Archiwizuj(FbConnection& archive, std::vector<FbConnection*> mains, const QDate& data) {
    int rows = 0;
    FbTransaction transaction(archive);
    for (const Wiersze& w : UkladPobytu(data)) {
        const int columns = int(QString::fromLatin1(w.kolumny).split(u',').size());
        FbStatement insert(archive,
                           QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(QLatin1String(w.tabela), QLatin1String(w.kolumny), Znaki(columns)));
        for (int s = 0; s < kPobytow; ++s)
            for (int i = 0; i < w.ile; ++i) {
                Wykonaj(insert, w.wartosci(Klucz(s), Pacjent(s), i), transaction);
                ++rows;
            }
    }
    transaction.Commit();
    for (FbConnection* main : mains) {
        FbTransaction mainTransaction(*main);
        FbStatement insert(*main, QStringLiteral("INSERT INTO POZYCJAOBROTU (KLUCZ, PACJENT) VALUES (?, ?)"));
        for (int s = 0; s < kPobytow; ++s)
            for (int i = 0; i < 2; ++i)
                Wykonaj(insert, {Klucz(s) + 34 + i, Pacjent(s)}, mainTransaction);
        mainTransaction.Commit();
    }
    return rows;
}

// The bare copy: per table one prepared SELECT on the archive and one prepared INSERT (for stock
// lines an UPDATE) on the main database. A child table is read by each key of its parent rows,
// as the window reads it by the list of those keys.
struct Krok {
    QString tabela;
    QString warunek;
    // The parent table and its column whose values the condition's :klucz takes; none for the
    // tables found by the stay itself.
    QString rodzic;
    QString kluczRodzica;
};

// A key of a copied row as the child statements take it: integers as numbers, the rest as text.
QVariant Klucz(bench::BareStatement& row, unsigned column) {
    if (row.IsNull(column))
        return {};
    const unsigned type = row.Type(column);
    if (type == SQL_SHORT || type == SQL_LONG || type == SQL_INT64)
        return row.Int(column);
    return QString::fromUtf8(row.Text(column)).trimmed();
}

// A statement's named parameters in the order of their places.
QStringList Nazwy(const QString& sql) {
    static const QRegularExpression nazwa(QStringLiteral(":([A-Za-z_][A-Za-z0-9_]*)"));
    QStringList nazwy;
    for (auto it = nazwa.globalMatch(sql); it.hasNext();)
        nazwy << it.next().captured(1);
    return nazwy;
}

void KopiujBezposrednio(bench::BareAttachment& archive, bench::BareAttachment& main) {
    const QString pp = QStringLiteral("PACJENT = :pacjent AND POBYT = :pobyt");
    const QString lab = QStringLiteral("PACJENT = :pacjent AND ZLECENIE = :klucz");
    const std::vector<Krok> kroki{
        {"POBYTY", "KLUCZ = :pobyt", {}, {}},
        {"RUCHLABORATORIUM", pp, {}, {}},
        {"PROBKILABOR", lab, "RUCHLABORATORIUM", "ZLECENIE"},
        {"ZLECENIAPRACLAB", lab, "RUCHLABORATORIUM", "ZLECENIE"},
        {"POMIARYLABOR", lab, "RUCHLABORATORIUM", "ZLECENIE"},
        {"DANERUCHUSZPITALNEGO", pp, {}, {}},
        {"NUMERYRUCHUSZPITALNEGO", "KLUCZDANYCH = :klucz", "DANERUCHUSZPITALNEGO", "KLUCZ"},
        {"RUCHODDZIALOWY", pp, {}, {}},
        {"POZ_ZLEC_LEKOW", "POBYT = :pobyt", {}, {}},
        {"PRZEPUSTKIODDZIALU", "POBYT = :pobyt", {}, {}},
        {"RUCHPRZYCHODNI", pp, {}, {}},
        {"HISTORIAXML", pp, {}, {}},
        {"POZYCJEHISTORIXML", "HISTORIAXML = :klucz", "HISTORIAXML", "KLUCZ"},
        {"SWIADCZENIA_PACJENTA", pp, {}, {}},
        {"ROZLICZENIA_SWIADCZEN", "SWIADCZENIE_PACJENTA = :klucz", "SWIADCZENIA_PACJENTA", "KLUCZ"},
        {"HISTORIA", pp, {}, {}},
        {"JGP_AOS_OBCE_PROCEDURY", pp, {}, {}},
        {"ZLECENIA", pp, {}, {}},
        {"PROCEDURY_ZLECENIA", "ZLECENIE = :klucz", "ZLECENIA", "KLUCZ"},
        {"REZERWACJE_APARATURY", "ZLECENIE = :klucz", "ZLECENIA", "KLUCZ"},
        {"ZWOLNIENIA", pp, {}, {}},
        {"PLATNICY_ZWOLNIENIA", "NUMER = :klucz", "ZWOLNIENIA", "NUMER"},
        {"WYSYLKA_ZWOLNIENIA", "NUMER = :klucz", "ZWOLNIENIA", "NUMER"},
        {"DOKUMENTY_ZWOLNIENIA", "NUMER = :klucz", "ZWOLNIENIA", "NUMER"},
        {"NAGLOWEKRECEPTY", pp, {}, {}},
        {"RECEPTY", "RECEPTA = :klucz", "NAGLOWEKRECEPTY", "KLUCZ"},
        {"UPRAWNIENIA", "POBYT = :pobyt", {}, {}},
    };
    Firebird::ITransaction* reading = archive.Start();
    {
        struct Odczyt {
            std::unique_ptr<bench::BareStatement> select;
            QStringList nazwy;
        };
        std::vector<Odczyt> selects;
        for (const Krok& krok : kroki) {
            const QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2").arg(krok.tabela, krok.warunek);
            selects.push_back(
                {std::make_unique<bench::BareStatement>(
                     archive.Handle(), reading, bench::Positional(sql, {}).first.toUtf8().constData()),
                 Nazwy(sql)});
        }
        std::map<QString, std::unique_ptr<bench::BareStatement>> inserts;
        bench::BareStatement pozycje(archive.Handle(), reading,
                                     "SELECT KLUCZ, POBYT, HISTORIA FROM POZYCJAOBROTU WHERE PACJENT = ? AND "
                                     "POBYT = ?");
        std::unique_ptr<bench::BareStatement> relink;
        for (int s = 0; s < kPobytow; ++s) {
            Firebird::ITransaction* transaction = main.Start();
            // Key values of the rows copied so far, by "TABLE.COLUMN".
            std::map<QString, QVariantList> klucze;
            const auto kopiuj = [&](const Krok& krok, bench::BareStatement& select) {
                select.Execute(reading);
                // The columns of this table its child tables are found by.
                QStringList kluczowe;
                for (const Krok& dziecko : kroki)
                    if (dziecko.rodzic == krok.tabela && !kluczowe.contains(dziecko.kluczRodzica))
                        kluczowe << dziecko.kluczRodzica;
                while (select.Fetch()) {
                    auto& insert = inserts[krok.tabela];
                    if (!insert) {
                        QStringList names;
                        for (unsigned c = 0; c < select.ColumnCount(); ++c)
                            names << QString::fromUtf8(select.Name(c));
                        insert = std::make_unique<bench::BareStatement>(
                            main.Handle(), transaction,
                            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(krok.tabela, names.join(u','), Znaki(int(names.size())))
                                .toUtf8()
                                .constData());
                    }
                    insert->ExecuteWith(transaction, select);
                    for (const QString& kolumna : kluczowe)
                        klucze[krok.tabela + u'.' + kolumna]
                            << Klucz(select, select.Column(kolumna.toLatin1().constData()));
                }
            };
            for (size_t t = 0; t < kroki.size(); ++t) {
                const Krok& krok = kroki.at(t);
                Odczyt& odczyt = selects.at(t);
                const auto ustaw = [&](const QVariant& klucz) {
                    QVariantList wartosci;
                    for (const QString& nazwa : odczyt.nazwy)
                        wartosci << (nazwa == u"pobyt"     ? QVariant(Klucz(s))
                                     : nazwa == u"pacjent" ? QVariant(Pacjent(s))
                                                           : klucz);
                    odczyt.select->SetParams(wartosci);
                };
                if (krok.rodzic.isEmpty()) {
                    ustaw({});
                    kopiuj(krok, *odczyt.select);
                    continue;
                }
                const QVariantList rodzice = klucze[krok.rodzic + u'.' + krok.kluczRodzica];
                for (const QVariant& klucz : rodzice) {
                    ustaw(klucz);
                    kopiuj(krok, *odczyt.select);
                }
            }
            if (!relink)
                relink = std::make_unique<bench::BareStatement>(
                    main.Handle(), transaction,
                    "UPDATE POZYCJAOBROTU SET POBYT = ?, HISTORIA = ? WHERE KLUCZ = ?");
            pozycje.SetParams({Pacjent(s), Klucz(s)});
            pozycje.Execute(reading);
            while (pozycje.Fetch()) {
                relink->SetParams({Klucz(pozycje, 1), Klucz(pozycje, 2), Klucz(pozycje, 0)});
                relink->Execute(transaction);
            }
            bench::BareAttachment::Commit(transaction);
        }
    }
    bench::BareAttachment::Commit(reading);
}

int Policz(FbConnection& connection) {
    FbStatement count(connection, QStringLiteral("SELECT COUNT(*) FROM HISTORIA"));
    count.Execute();
    const int n = count.Fetch() ? count.Value(0).toInt() : 0;
    count.Close();
    return n;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1)
        kPobytow = qMax(1, QString::fromLocal8Bit(argv[1]).toInt());
    return bench::Run([&] {
        FbTestDatabase archive;
        FbTestDatabase mainWindow;
        FbTestDatabase mainBare;
        const int rok = KvnClock::Instance().Now().date().year() - 2;
        const int rows = Archiwizuj(archive.Connection(), {&mainWindow.Connection(), &mainBare.Connection()},
                                    QDate(rok, 6, 1));

        TKvnProgram program;
        bench::RequiredSession session(mainWindow.Database());
        program.UserId = QStringLiteral("SYSDBA");
        program.Variables.WriteAsString(QStringLiteral("Firma"), QStringLiteral("BazaArchiwum"),
                                        archive.Database());
        QStringList lata;
        for (int y = rok - 5; y <= rok + 3; ++y)
            lata << QStringLiteral("%1=%1").arg(y);
        program.SetDictionary({}, QStringLiteral("Lata"), lata.join(u'\n'), aplmClear);
        TwrkZArchiwumMed form;
        form.SetArgs({0});
        form.Install();
        form.SetBezKomunikatow(true);
        form.RokOd->SetIValue(rok);
        form.RokDo->SetIValue(rok);

        // A restore is done once into each main database: one pair.
        bench::BareAttachment archiveReader(archive.Options());
        bench::BareAttachment bareMain(mainBare.Options());
        const bench::Alternated figure = bench::Alternate(
            1, [&] { KopiujBezposrednio(archiveReader, bareMain); }, [&] { form.actExecute->Execute(); });

        if (form.Przywrocono() != kPobytow ||
            Policz(mainWindow.Connection()) != Policz(mainBare.Connection())) {
            std::fprintf(stderr, "Przywrócono %d pobytów zamiast %d\n", form.Przywrocono(), kPobytow);
            return 1;
        }
        std::printf("przywracanie %d pobytów (%d wierszy, 28 tabel), transakcja na pobyt:\n", kPobytow, rows);
        bench::PrintRatio("restore window / library's prepared copy", figure);
        return 0;
    });
}
