// The local JGP grouper over a synthetic parameter version (about 600 groups, 2,500 rules, 40,000
// procedure-list and 30,000 diagnosis-list rows) and 100,000 synthetic stays of 1-3 wards, up to 20
// procedures and 8 diagnoses, some of which reach the simulated passes (small: a fortieth of the
// version and 200 stays). The rules set conditions besides their lists, as a real version's do, so
// that a stay is given a handful of groups. Every stay is grouped as a batch does it: its rows read through
// our layer, the input message written, the engine's run, the result written; against the client library
// alone reading the same rows, run in turn. Prints both, the ratio (aim: at most 3 times), the time by phase
// and the statements per stay; and one stay grouped by an engine that has not read the version yet (aim:
// under 2 s).

#include "bench/BareFirebird.h"
#include "bench/BenchData.h"
#include "bench/BenchSupport.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "nfz/bindings/jgp_wej_xbind.h"
#include "nfz/jgp/ZestawJGP.h"
#include "nfz/jgp/dJGP_Oddzial.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbCounters.h"
#include "platform/firebird/FbSchemaApplier.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "platform/xml/XmlDocument.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <cstdio>

namespace {

constexpr int kWersja = 901;
const int kGrupy = bench::Size(600, 15);
const int kReguly = bench::Size(2500, 60);
const int kListyProcedur = bench::Size(40000, 1000);
const int kListyRozpoznan = bench::Size(30000, 750);
const int kPobyty = bench::Size(100000, 200);
// The codes the lists and the stays draw from; a share of the stays' codes is on no list. As in a
// real version, a procedure code is on about ten lists, most of them at rank 1, and a diagnosis code
// on about three.
const int kKodyProcedur = bench::Size(4000, 200);
const int kKodyRozpoznan = bench::Size(10000, 250);
const int kOddzialy = 3;
const QDate kPoczatek(2020, 1, 1);

QString KodProcedury(int i) {
    return QStringLiteral("%1.%2").arg(10 + i / 100).arg(i % 100, 2, 10, QLatin1Char('0'));
}

QString KodRozpoznania(int i) {
    return QStringLiteral("%1%2.%3")
        .arg(QChar(u'A' + (i / 1000) % 26))
        .arg(i / 10 % 100, 2, 10, QLatin1Char('0'))
        .arg(i % 10);
}

void Generate(const FbConnectOptions& options) {
    bench::NewDatabase db(options);
    QRandomGenerator random(20261220);
    const auto wstaw = [&](const QString& sql) {
        auto statement = std::make_shared<FbStatement>(db.Connection(), sql);
        return [statement, &db](const QVariantList& values) { db.Put(*statement, values); };
    };
    const auto grupa =
        wstaw(QStringLiteral("INSERT INTO Jgp_grupy (GRUPA, WERSJA, NAZWA, KOD_PROD) VALUES (?, ?, ?, ?)"));
    const auto zakres = wstaw(QStringLiteral("INSERT INTO Jgp_zakresy (GRUPA, WERSJA, PUNKTY_HOSP, "
                                             "PUNKTY_HPLAN, PUNKTY_1DZIEN) VALUES (?, ?, ?, ?, ?)"));
    for (int g = 0; g < kGrupy; ++g) {
        const QString kod = QStringLiteral("G%1").arg(g, 3, 10, QLatin1Char('0'));
        grupa({kod, kWersja, QStringLiteral("Grupa %1").arg(g),
               QStringLiteral("5.51.01.%1").arg(g, 7, 10, QLatin1Char('0'))});
        zakres({kod, kWersja, 1000 + g, 900 + g, 300 + g});
    }
    const int listyProcedur = kReguly / 2;
    const int listyRozpoznan = kReguly - listyProcedur;
    const auto lproc = wstaw(QStringLiteral(
        "INSERT INTO Jgp_lproc (WERSJA, KOD_LISTY, KOD_ICD9, RANGA_ICD9) VALUES (?, ?, ?, ?)"));
    // Of twenty rows 14 at rank 1, 3 at rank 2, 2 at rank 3 and one at ">2".
    const char* const rangi[] = {"1", "1", "1", "1", "1", "1", "1", "1", "1", "1",
                                 "1", "1", "1", "1", "2", "2", "2", "3", "3", ">2"};
    for (int i = 0; i < kListyProcedur; ++i)
        lproc({kWersja, QStringLiteral("LP%1").arg(i % listyProcedur),
               KodProcedury(random.bounded(kKodyProcedur)), QString::fromLatin1(rangi[random.bounded(20)])});
    const auto lrozp =
        wstaw(QStringLiteral("INSERT INTO Jgp_lrozp (WERSJA, KOD_LISTY, KOD_ICD10) VALUES (?, ?, ?)"));
    for (int i = 0; i < kListyRozpoznan; ++i)
        lrozp({kWersja, QStringLiteral("LR%1").arg(i % listyRozpoznan),
               KodRozpoznania(random.bounded(kKodyRozpoznan))});
    // Limits of age (children, adults, the elderly) and of the length of stay (over two days, under
    // three).
    const auto wiek = wstaw(QStringLiteral(
        "INSERT INTO Jgp_ogr_wieku (WERSJA, KOD, JEDNOSTKA, PONIZEJ, POWYZEJ) VALUES (?, ?, 'R', ?, ?)"));
    wiek({kWersja, QStringLiteral("W1"), 18, 0});
    wiek({kWersja, QStringLiteral("W2"), 0, 17});
    wiek({kWersja, QStringLiteral("W3"), 0, 64});
    const auto czas = wstaw(QStringLiteral(
        "INSERT INTO Jgp_ogr_pob (WERSJA, KOD, JEDNOSTKA, PONIZEJ, POWYZEJ) VALUES (?, ?, 'D', ?, ?)"));
    czas({kWersja, QStringLiteral("C1"), 0, 2});
    czas({kWersja, QStringLiteral("C2"), 3, 0});
    // A rule sets conditions besides its list, as a real version's do: of the rules reached through
    // a procedure a fifth sets none, three tenths an age and half a main diagnosis from a list; of
    // those reached through a diagnosis a fifth none, three tenths a length of stay and half a
    // procedure from a list. A stay meets a handful of them.
    const auto regula = wstaw(
        QStringLiteral("INSERT INTO Jgp_param (GRUPA, WERSJA, TYP_LISTY, KOD_LISTY, OGR_WIEKU, OGR_CPOB, "
                       "RZAS, LPROC1) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int r = 0; r < kReguly; ++r) {
        const QString kod = QStringLiteral("G%1").arg(random.bounded(kGrupy), 3, 10, QLatin1Char('0'));
        const int warunek = random.bounded(10);
        const QVariant brak;
        if (r < listyProcedur) {
            const QVariant ogrWieku = warunek >= 2 && warunek < 5
                                          ? QVariant(QStringLiteral("W%1").arg(1 + random.bounded(3)))
                                          : brak;
            const QVariant rzas =
                warunek >= 5 ? QVariant(QStringLiteral("LR%1").arg(random.bounded(listyRozpoznan))) : brak;
            regula({kod, kWersja, QStringLiteral("ICD9"), QStringLiteral("LP%1").arg(r), ogrWieku, brak, rzas,
                    brak});
        } else {
            const QVariant ogrCpob = warunek >= 2 && warunek < 5
                                         ? QVariant(QStringLiteral("C%1").arg(1 + random.bounded(2)))
                                         : brak;
            const QVariant lproc1 =
                warunek >= 5 ? QVariant(QStringLiteral("LP%1").arg(random.bounded(listyProcedur))) : brak;
            regula({kod, kWersja, QStringLiteral("ICD10"), QStringLiteral("LR%1").arg(r - listyProcedur),
                    brak, ogrCpob, brak, lproc1});
        }
    }

    const auto zaklad =
        wstaw(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, SYMBOL) VALUES (?, ?, 'O', ?)"));
    for (int z = 1; z <= kOddzialy; ++z)
        zaklad({z, QStringLiteral("Oddział %1").arg(z), QStringLiteral("ODD%1").arg(z)});
    const auto procedura =
        wstaw(QStringLiteral("INSERT INTO Procedury (KLUCZ, NAZWA, MKPM) VALUES (?, ?, ?)"));
    for (int p = 0; p < kKodyProcedur * 5 / 4; ++p)
        procedura({p + 1, QStringLiteral("Procedura %1").arg(p), KodProcedury(p)});
    const auto pacjent = wstaw(QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PLEC, "
                                              "DATAURODZENIA) VALUES (?, 'Nowak', 'Jan', ?, ?)"));
    const int pacjenci = std::max(1, kPobyty / 10);
    for (int p = 1; p <= pacjenci; ++p)
        pacjent({p, p % 2 ? QStringLiteral("M") : QStringLiteral("K"),
                 QDate(1930 + p % 90, 1 + p % 12, 1 + p % 28)});
    const auto pobyt = wstaw(QStringLiteral(
        "INSERT INTO Pobyty (KLUCZ, PACJENT, ZGL_TRYB, WSK_ZGODY_PELNOLETNI) VALUES (?, ?, '1', '')"));
    const auto dane = wstaw(QStringLiteral(
        "INSERT INTO DaneRuchuSzpitalnego (KLUCZ, POBYT, PACJENT, PRZ_DATA, WYP_DATA, WYP_TRYB, CHOROBAZAS1, "
        "CHOROBAWSP1, CHOROBAWSP2, CHOROBAWSP3) VALUES (?, ?, ?, ?, ?, '2', ?, ?, ?, ?)"));
    const auto ruch = wstaw(QStringLiteral(
        "INSERT INTO RuchOddzialowy (POBYT, WIZYTA, PACJENT, ROK, NUMER, POWROT, ZAKLAD, PRZ_DATA, WYP_DATA, "
        "CHOROBAZAS1, CHOROBAWSP1, CHOROBAWSP2, CHOROBAWSP3, KODSWIADCZMZ) "
        "VALUES (?, ?, ?, 2020, ?, 0, ?, ?, ?, ?, ?, ?, ?, '4500')"));
    const auto historia = wstaw(QStringLiteral("INSERT INTO Historia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, "
                                               "PROCEDURA, DOKASY, DATA) VALUES (?, ?, ?, ?, ?, ?, 'T', ?)"));
    int wpis = 0;
    const auto rozpoznanie = [&] { return KodRozpoznania(random.bounded(kKodyRozpoznan * 5 / 4)); };
    for (int s = 1; s <= kPobyty; ++s) {
        const int p = 1 + s % pacjenci;
        const QDateTime przyjecie(kPoczatek.addDays(random.bounded(300)), QTime(8, 0));
        const int oddzialow = 1 + random.bounded(3);
        QDateTime od = przyjecie;
        pobyt({s, p});
        QVariantList wspolistniejace;
        for (int i = 0; i < 3; ++i)
            wspolistniejace << rozpoznanie();
        for (int w = 1; w <= oddzialow; ++w) {
            // A share of the stays stays a day only: rank-2 procedures group them.
            const QDateTime doo = od.addDays(random.bounded(6));
            ruch({s, w, p, s * 3 + w, w, od, doo, rozpoznanie(), rozpoznanie(), rozpoznanie(), QVariant()});
            const int procedur = random.bounded(21) / oddzialow;
            for (int i = 0; i < procedur; ++i)
                historia({++wpis, p, s, w, w, 1 + random.bounded(kKodyProcedur * 5 / 4),
                          od.addDays(random.bounded(std::max<qint64>(1, od.daysTo(doo))))});
            od = doo;
        }
        dane({s, s, p, przyjecie, od, rozpoznanie(), wspolistniejace[0], wspolistniejace[1],
              wspolistniejace[2]});
        if (s % 5000 == 0) {
            db.Commit();
            db.Begin();
        }
    }
    db.Commit();
}

const QString kSqlPobytu = QStringLiteral(
    "SELECT P.ZGL_TRYB, P.WSK_ZGODY_PELNOLETNI, C.PLEC, C.DATAURODZENIA, D.PRZ_DATA, D.WYP_DATA, D.WYP_TRYB, "
    "D.CHOROBAZAS1, D.CHOROBAWSP1, D.CHOROBAWSP2, D.CHOROBAWSP3 FROM Pobyty P "
    "JOIN Pacjenci C ON C.KLUCZ = P.PACJENT JOIN DaneRuchuSzpitalnego D ON D.POBYT = P.KLUCZ "
    "WHERE P.KLUCZ = ?");
const QString kSqlRuchow = QStringLiteral(
    "SELECT DISTINCT R.Pobyt, R.Wizyta, R.zaklad, R.prz_data, R.wyp_data, R.ChorobaZas1, R.ChorobaWsp1, "
    "R.ChorobaWsp2, R.ChorobaWsp3, Z.symbol, R.KodSwiadczMz FROM RuchOddzialowy R "
    "JOIN Zaklady Z ON Z.klucz = R.zaklad WHERE R.pobyt = ? ORDER BY R.prz_data");
const QString kSqlProcedur = QStringLiteral(
    "SELECT H.zaklad, H.wizyta, P.MKPM, H.data FROM Historia H JOIN Procedury P ON P.klucz = H.procedura "
    "WHERE H.pobyt = ? AND H.DoKasy = 'T' AND P.MKPM <> '' ORDER BY H.data, H.klucz");

// A batch's three statements, each prepared once for the whole run.
struct Zapytania {
    explicit Zapytania(TdmDataBase& db)
        : pobyt(db.NewQuery()), ruchy(db.NewQuery()), procedury(db.NewQuery()) {}
    std::unique_ptr<TKvnSqlQuery> pobyt;
    std::unique_ptr<TKvnSqlQuery> ruchy;
    std::unique_ptr<TKvnSqlQuery> procedury;
    // The texts with their parameter named, as our layer takes them; made once.
    static QStringList Nazwany(const QString& sql) {
        return {QString(sql).replace(u'?', QStringLiteral(":p"))};
    }
    const QStringList sqlPobytu = Nazwany(kSqlPobytu);
    const QStringList sqlRuchow = Nazwany(kSqlRuchow);
    const QStringList sqlProcedur = Nazwany(kSqlProcedur);

    // The statement of `query` run for the stay in the open transaction, its rows left to be
    // fetched: a batch reads each value once, in place, with no row kept.
    static FbStatement& Otworz(TKvnSqlQuery& query, const QStringList& sql, int klucz) {
        if (query.SQL != sql)
            query.SQL = sql;
        // The one value replaced in place: the list is not made again for every stay.
        if (query.Params.size() == 1)
            query.Params[0] = klucz;
        else
            query.Params = {klucz};
        FbStatement& statement = query.PreparedStatement();
        statement.Execute(query.OpenTransaction());
        return statement;
    }
};

// Reads the stay as a batch does, without a stay object: the rows through the statements' typed
// readers, by column, into the batch's one record of a stay. The record is reused from stay to
// stay, its movements and their procedure lists keeping what they hold, so that a stay of many
// procedures allocates nothing that an earlier one did not.
void Wczytaj(Zapytania& zapytania, int klucz, TPobytJGP& p) {
    p.pobyt = klucz;
    p.charakter = 1;
    p.tryb = 1;
    const FbStatement* st = nullptr;
    const auto tekst = [&](QString& cel, int i) {
        if (st->IsNull(i))
            cel = QString();
        else
            cel = st->AsText(i);
    };
    // The message takes a moment's day only: read without the local time zone, whose rules the
    // library would look up for every value.
    const auto chwila = [&](int i) {
        return st->IsNull(i) ? QDateTime() : QDateTime(st->AsDate(i), st->AsTime(i), Qt::UTC);
    };
    // The stay's discharge diagnoses and a movement's, four columns from `od`.
    const auto rozpoznania = [&](auto& cel, int od) {
        tekst(cel.chorobaZas1, od);
        tekst(cel.chorobaWsp1, od + 1);
        tekst(cel.chorobaWsp2, od + 2);
        tekst(cel.chorobaWsp3, od + 3);
    };
    FbStatement& pobyt = Zapytania::Otworz(*zapytania.pobyt, zapytania.sqlPobytu, klucz);
    st = &pobyt;
    if (!pobyt.Fetch())
        throw EKvnError(QStringLiteral("Nie ma pobytu %1").arg(klucz));
    tekst(p.trybPrzyjecia, 0);
    tekst(p.wskZgody, 1);
    tekst(p.plec, 2);
    p.urodzenie = pobyt.IsNull(3) ? QDate() : pobyt.AsDate(3);
    p.przyjecie = chwila(4);
    p.wypis = chwila(5);
    tekst(p.trybWypisu, 6);
    rozpoznania(p, 7);
    pobyt.Close();
    FbStatement& ruchy = Zapytania::Otworz(*zapytania.ruchy, zapytania.sqlRuchow, klucz);
    st = &ruchy;
    size_t n = 0;
    while (ruchy.Fetch()) {
        if (n == p.ruchy.size())
            p.ruchy.emplace_back();
        TPobytJGP::Ruch& r = p.ruchy[n++];
        r.pobyt = klucz;
        r.wizyta = static_cast<int>(ruchy.AsInteger(1));
        r.zaklad = static_cast<int>(ruchy.AsInteger(2));
        r.przyjecie = chwila(3);
        r.wypis = chwila(4);
        rozpoznania(r, 5);
        tekst(r.symbol, 9);
        tekst(r.kodSwiadczMz, 10);
        r.procedury.clear();
    }
    p.ruchy.resize(n);
    FbStatement& procedury = Zapytania::Otworz(*zapytania.procedury, zapytania.sqlProcedur, klucz);
    st = &procedury;
    while (procedury.Fetch()) {
        const auto zaklad = static_cast<int>(procedury.AsInteger(0));
        const auto wizyta = static_cast<int>(procedury.AsInteger(1));
        for (TPobytJGP::Ruch& r : p.ruchy)
            if (r.zaklad == zaklad && r.wizyta == wizyta) {
                TPobytJGP::Procedura& wpis = r.procedury.emplace_back();
                tekst(wpis.mkpm, 2);
                wpis.data = chwila(3);
            }
    }
}

struct Fazy {
    qint64 odczyt = 0;
    qint64 wejscie = 0;
    qint64 grupowanie = 0;
    qint64 wynik = 0;
    qint64 wybrane = 0;
    // The working-group list written as the dialog reads it, when asked.
    bool zWykazem = false;
    qint64 wykaz = 0;
};

// Groups the stay: its rows read, the input message written, the run, the result's text.
void Grupuj(TdmJGP_Oddzial& jgp, Zapytania& zapytania, int klucz, Fazy& fazy) {
    QElapsedTimer timer;
    timer.start();
    static TPobytJGP pobyt;
    Wczytaj(zapytania, klucz, pobyt);
    fazy.odczyt += timer.nsecsElapsed();
    timer.restart();
    XmlDocument wejscie;
    jgp_wej::TXMLKomunikatJGP root = jgp_wej::GetKomunikatJGP(wejscie);
    root.Set_Typ(QStringLiteral("JGP"));
    root.Set_Wersja(QStringLiteral("1.4"));
    const jgp_wej::TXMLZestawswiadczenJGP zestaw = root.Add();
    ZapiszZestawJGP(pobyt, zestaw, 1, false);
    fazy.wejscie += timer.nsecsElapsed();
    timer.restart();
    XmlDocument wyjscie = XmlDocument::Create(QStringLiteral("komunikat"));
    jgp.PrzygotujDaneJGP(zestaw.Node(), wyjscie.Root().AddElement(QStringLiteral("zestaw-swiadczen")));
    fazy.wybrane += jgp.PobierzJGP(klucz);
    fazy.grupowanie += timer.nsecsElapsed();
    timer.restart();
    // What a batch stores is the result; the working-group list is written only for its reader.
    const QByteArray tekst = wyjscie.ToUtf8();
    fazy.wynik += timer.nsecsElapsed() + (tekst.isEmpty() ? 1 : 0);
    if (fazy.zWykazem) {
        timer.restart();
        const QByteArray wykaz = jgp.XMLWykazGrup().ToUtf8();
        fazy.wykaz += timer.nsecsElapsed() + (wykaz.isEmpty() ? 1 : 0);
    }
}

// The library alone: the same three statements' rows of every stay.
qint64 Surowe(bench::BareAttachment& bare) {
    qint64 wiersze = 0;
    Firebird::ITransaction* transaction = bare.Start();
    {
        bench::BareStatement pobyt(bare.Handle(), transaction, kSqlPobytu.toUtf8().constData());
        bench::BareStatement ruchy(bare.Handle(), transaction, kSqlRuchow.toUtf8().constData());
        bench::BareStatement procedury(bare.Handle(), transaction, kSqlProcedur.toUtf8().constData());
        for (int s = 1; s <= kPobyty; ++s) {
            for (bench::BareStatement* statement : {&pobyt, &ruchy, &procedury}) {
                statement->SetInt(0, s);
                statement->Execute(transaction);
                wiersze += statement->FetchAll();
            }
        }
    }
    bench::BareAttachment::Commit(transaction);
    return wiersze;
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QApplication>(argc, argv, bench::Screen::Offscreen, [&] {
        const FbConnectOptions options = bench::KeptDatabase(QStringLiteral("JgpBench-2.fdb"), Generate);
        bench::BareAttachment bare(options);
        bench::RequiredSession session(options.database);
        TdmDataBase& db = session.Module();
        Zapytania zapytania(db);

        // One stay by an engine that has not read the version yet.
        QElapsedTimer zimny;
        zimny.start();
        {
            TdmJGP_Oddzial jgp;
            jgp.Wersja_parametrow = kWersja;
            Fazy fazy;
            Grupuj(jgp, zapytania, 1, fazy);
        }
        const double zimnyMs = double(zimny.nsecsElapsed()) / 1e6;
        std::printf("%-44s %9.2f ms  (aim < 2000 ms)%s\n", "one stay, version not yet read", zimnyMs,
                    zimnyMs < 2000 ? "" : "  MISSED");
        std::fflush(stdout);

        TdmJGP_Oddzial jgp;
        jgp.Wersja_parametrow = kWersja;
        jgp.Parametry();
        Fazy fazy;
        qint64 surowe = 0;
        constexpr int kPary = 3;
        const bench::Alternated figura = bench::Alternate(
            kPary, [&] { surowe = Surowe(bare); },
            [&] {
                fazy = Fazy();
                // A batch reads in one read-only transaction, as the library's read does.
                db.RunReadOnly([&] {
                    for (int s = 1; s <= kPobyty; ++s)
                        Grupuj(jgp, zapytania, s, fazy);
                });
            });
        std::printf(
            "JgpBench: %d grup, %d reguł, %d wierszy JGP_LPROC, %d JGP_LROZP; %d pobytów (%lld wierszy "
            "odczytu), mediana z %d par\n",
            kGrupy, kReguly, kListyProcedur, kListyRozpoznan, kPobyty, static_cast<long long>(surowe),
            bench::Small() ? 1 : kPary);
        bench::PrintRatio("group every stay / library's read of its rows", figura, 3);
        const double razem = double(fazy.odczyt + fazy.wejscie + fazy.grupowanie + fazy.wynik) / 1e6;
        std::printf(
            "phases (last run): read %.0f ms, input message %.0f ms, grouping %.0f ms, result %.0f ms "
            "(%.0f ms); groups chosen %lld (%.1f a stay)\n",
            double(fazy.odczyt) / 1e6, double(fazy.wejscie) / 1e6, double(fazy.grupowanie) / 1e6,
            double(fazy.wynik) / 1e6, razem, static_cast<long long>(fazy.wybrane),
            double(fazy.wybrane) / kPobyty);
        const FbCounts przed = FbCounters::Now();
        Fazy jeden;
        jeden.zWykazem = true;
        const int sto = std::min(100, kPobyty);
        db.RunReadOnly([&] {
            for (int s = 1; s <= sto; ++s)
                Grupuj(jgp, zapytania, s, jeden);
        });
        const FbCounts zuzyte = FbCounters::Now() - przed;
        std::printf("statements per stay (100 stays): %.2f prepared, %.2f transactions\n",
                    double(zuzyte.prepares) / sto, double(zuzyte.transactions) / sto);
        std::printf("working-group list written when read (100 stays): %.3f ms per stay, grouping %.3f ms\n",
                    double(jeden.wykaz) / 1e6 / sto, double(jeden.grupowanie) / 1e6 / sto);
        return 0;
    });
}
