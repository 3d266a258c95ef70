#include "nfz/jgp/ParametryJGP.h"

#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"

#include <algorithm>
#include <optional>

namespace {

QString Pole(const TKvnSqlQuery& query, const char* name) {
    return query.FieldByName(QString::fromLatin1(name)).AsString();
}

int Calkowita(const TKvnSqlQuery& query, const char* name) {
    return query.FieldByName(QString::fromLatin1(name)).AsInteger();
}

double Zmienna(const TKvnSqlQuery& query, const char* name) {
    return query.FieldByName(QString::fromLatin1(name)).AsFloat();
}

// A group code as the database compares it in a join: none for NULL, trailing blanks not counted.
std::optional<QString> KluczGrupy(const TKvnSqlQuery& query) {
    const auto field = query.FieldByName(QStringLiteral("GRUPA"));
    if (field.IsNull()) {
        return std::nullopt;
    }
    QString kod = field.AsString();
    while (kod.endsWith(u' ')) {
        kod.chop(1);
    }
    return kod;
}

int WartoscRangi(const QString& ranga) {
    const QString r = ranga.trimmed();
    bool ok = false;
    const int value = r.toInt(&ok);
    return r == u">2" ? 99 : (ok ? value : 0);
}

QString KluczListy(const QString& typListy, const QString& kodListy) {
    return typListy.toUpper() + u'\n' + kodListy;
}

// The rows of a vector sorted by code whose code equals the code or begins with it.
template <class Row>
TParametryJGP::Wiersze<Row> Zakres(const std::vector<Row>& rows, const QString& kod, bool prefiks) {
    const auto od = std::lower_bound(rows.begin(), rows.end(), kod,
                                     [](const Row& row, const QString& k) { return row.kod < k; });
    auto po = od;
    while (po != rows.end() && (prefiks ? po->kod.startsWith(kod) : po->kod == kod)) {
        ++po;
    }
    return {rows.data() + (od - rows.begin()), rows.data() + (po - rows.begin())};
}

// The rows of a code, which Zakres finds by halving, found at once for an exact code: a grouping
// run looks up every procedure and diagnosis of the stay.
template <class Row> void Indeks(const std::vector<Row>& rows, QHash<QString, std::pair<int, int>>& into) {
    for (int i = 0; i < int(rows.size());) {
        int ile = 1;
        while (i + ile < int(rows.size()) && rows[size_t(i + ile)].kod == rows[size_t(i)].kod)
            ++ile;
        into.insert(rows[size_t(i)].kod, {i, ile});
        i += ile;
    }
}

template <class Row>
TParametryJGP::Wiersze<Row> Dokladnie(const std::vector<Row>& rows,
                                      const QHash<QString, std::pair<int, int>>& indeks, const QString& kod) {
    const auto it = indeks.constFind(kod);
    if (it == indeks.constEnd()) {
        return {};
    }
    const Row* od = rows.data() + it->first;
    return {od, od + it->second};
}

void Sklady(const QHash<QString, QStringList>& listy,
            QHash<QString, std::shared_ptr<const TParametryJGP::SkladListy>>& into) {
    for (auto it = listy.cbegin(); it != listy.cend(); ++it) {
        TParametryJGP::SkladListy sklad;
        bool ascii = true;
        for (const QString& kod : *it) {
            const QString przyciety = kod.trimmed();
            ascii =
                std::all_of(przyciety.cbegin(), przyciety.cend(), [](QChar c) { return c.unicode() < 0x80; });
            if (!ascii) {
                break;
            }
            ++sklad.wgMalych[przyciety.toLower()];
            ++sklad.dokladnie[przyciety];
        }
        if (ascii) {
            into.insert(it.key(), std::make_shared<const TParametryJGP::SkladListy>(std::move(sklad)));
        }
    }
}

void WczytajOgraniczenia(TdmDataBase& db, TKvnSqlQuery& query, const char* tabela, int wersja,
                         QHash<QString, TParametryJGP::Ograniczenie>& into) {
    db.QuickExecSQL(query,
                    {QStringLiteral("SELECT kod, jednostka, ponizej, powyzej FROM %1 WHERE wersja = :w")
                         .arg(QString::fromLatin1(tabela))},
                    {wersja});
    for (; !query.Eof(); query.Next()) {
        // The first row of a code answers, as a look-up of one row does.
        const QString kod = Pole(query, "KOD");
        if (!into.contains(kod)) {
            into.insert(kod,
                        {Pole(query, "JEDNOSTKA"), Calkowita(query, "PONIZEJ"), Calkowita(query, "POWYZEJ")});
        }
    }
}

void WczytajTryby(TdmDataBase& db, TKvnSqlQuery& query, const char* tabela, int wersja,
                  QHash<QString, QList<int>>& into) {
    db.QuickExecSQL(
        query,
        {QStringLiteral("SELECT kod, tryb FROM %1 WHERE wersja = :w").arg(QString::fromLatin1(tabela))},
        {wersja});
    for (; !query.Eof(); query.Next()) {
        into[Pole(query, "KOD")] << Calkowita(query, "TRYB");
    }
}

} // namespace

QString TParametryJGP::Kolumny::value(const QString& nazwa) const {
    const qsizetype k = KolumnyRegul().indexOf(nazwa);
    return k < 0 ? QString() : wartosci[static_cast<std::size_t>(k)];
}

const QStringList& TParametryJGP::KolumnyRegul() {
    static const QStringList kolumny = {
        QStringLiteral("typ_listy"), QStringLiteral("kod_listy"), QStringLiteral("algor"),
        QStringLiteral("ogr_cpob"),  QStringLiteral("ogr_wieku"), QStringLiteral("lproc1"),
        QStringLiteral("mproc1"),    QStringLiteral("lproc2"),    QStringLiteral("mproc2"),
        QStringLiteral("lproc3"),    QStringLiteral("mproc3"),    QStringLiteral("rzas"),
        QStringLiteral("rwsp1"),     QStringLiteral("rwsp2"),     QStringLiteral("rwsp3"),
        QStringLiteral("plec"),      QStringLiteral("tprzyj"),    QStringLiteral("twyp"),
        QStringLiteral("nproc"),     QStringLiteral("nrzas")};
    return kolumny;
}

TParametryJGP TParametryJGP::Wczytaj(int wersja) {
    TParametryJGP p;
    p.wersja = wersja;
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();

    db.QuickExecSQL(
        *query, {QStringLiteral("SELECT kod_listy, kod_icd9, ranga_icd9 FROM Jgp_lproc WHERE wersja = :w")},
        {wersja});
    for (; !query->Eof(); query->Next()) {
        Procedura& wiersz = p.procedury.emplace_back();
        wiersz.kodListy = Pole(*query, "KOD_LISTY");
        wiersz.kod = Pole(*query, "KOD_ICD9");
        wiersz.ranga = Pole(*query, "RANGA_ICD9");
        wiersz.wartoscRangi = WartoscRangi(wiersz.ranga);
    }
    db.QuickExecSQL(*query, {QStringLiteral("SELECT kod_listy, kod_icd10 FROM Jgp_lrozp WHERE wersja = :w")},
                    {wersja});
    for (; !query->Eof(); query->Next()) {
        p.rozpoznania.push_back({Pole(*query, "KOD_LISTY"), Pole(*query, "KOD_ICD10")});
    }
    // Sorted here by the comparison the look-ups use, whatever the database's collation: an
    // ordered read would walk the code index row by row. Rows of one code stay in the order they
    // are stored, as the index keeps them.
    std::stable_sort(p.procedury.begin(), p.procedury.end(),
                     [](const Procedura& a, const Procedura& b) { return a.kod < b.kod; });
    std::stable_sort(p.rozpoznania.begin(), p.rozpoznania.end(),
                     [](const Rozpoznanie& a, const Rozpoznanie& b) { return a.kod < b.kod; });
    Indeks(p.procedury, p.procedurWgKodu);
    Indeks(p.rozpoznania, p.rozpoznanWgKodu);
    for (const Procedura& wiersz : p.procedury) {
        p.listyProcedur[wiersz.kodListy] << wiersz.kod;
    }
    for (const Rozpoznanie& wiersz : p.rozpoznania) {
        p.listyRozpoznan[wiersz.kodListy] << wiersz.kod;
    }

    // The rules are joined to their group and points rows here: the database would walk every
    // rule of the version for each group, as no index leads from a group to its rules.
    QHash<QString, QStringList> nazwy;
    db.QuickExecSQL(
        *query, {QStringLiteral("SELECT grupa, nazwa, kod_prod FROM Jgp_grupy WHERE wersja = :w")}, {wersja});
    for (; !query->Eof(); query->Next()) {
        if (const std::optional<QString> grupa = KluczGrupy(*query)) {
            nazwy[*grupa] << Pole(*query, "NAZWA");
        }
        // The first row of a group answers, as a look-up of one row does.
        if (!p.kodyProduktu.contains(Pole(*query, "GRUPA"))) {
            p.kodyProduktu.insert(Pole(*query, "GRUPA"), Pole(*query, "KOD_PROD"));
        }
    }
    // The points of the hospitalisation modes "1", "2" and "3".
    QHash<QString, QList<std::array<double, 3>>> punkty;
    db.QuickExecSQL(
        *query,
        {QStringLiteral("SELECT grupa, punkty_hosp, punkty_hplan, punkty_1dzien FROM Jgp_zakresy"),
         QStringLiteral("WHERE wersja = :w")},
        {wersja});
    for (; !query->Eof(); query->Next()) {
        if (const std::optional<QString> grupa = KluczGrupy(*query)) {
            punkty[*grupa].push_back({Zmienna(*query, "PUNKTY_HOSP"), Zmienna(*query, "PUNKTY_HPLAN"),
                                      Zmienna(*query, "PUNKTY_1DZIEN")});
        }
    }

    const QString kolumny = KolumnyRegul().join(QStringLiteral(", "));
    db.QuickExecSQL(*query,
                    {QStringLiteral("SELECT grupa, %1 FROM Jgp_param WHERE wersja = :w").arg(kolumny),
                     QStringLiteral("ORDER BY grupa, %1").arg(kolumny)},
                    {wersja});
    QHash<QString, std::vector<int>> listy;
    for (; !query->Eof(); query->Next()) {
        const std::optional<QString> grupa = KluczGrupy(*query);
        if (!grupa) {
            continue;
        }
        Regula r;
        r.grupa = Pole(*query, "GRUPA");
        for (int k = 0; k < Kolumny::Liczba; ++k) {
            r.kolumny.wartosci[static_cast<std::size_t>(k)] =
                query->FieldByName(KolumnyRegul()[k].toUpper()).AsString();
        }
        r.typListy = r.kolumny[Kolumny::typ_listy];
        r.kodListy = r.kolumny[Kolumny::kod_listy];
        const QString klucz = KluczListy(r.typListy, r.kodListy);
        // A rule once for every pair of its group's and points rows, as the join gives it.
        for (const QString& nazwa : nazwy.value(*grupa)) {
            for (const std::array<double, 3>& z : punkty.value(*grupa)) {
                Regula polaczona = r;
                polaczona.nazwa = nazwa;
                polaczona.punktyHosp = z[0];
                polaczona.punktyHplan = z[1];
                polaczona.punkty1Dzien = z[2];
                listy[klucz].push_back(static_cast<int>(p.reguly.size()));
                p.reguly.push_back(std::move(polaczona));
            }
        }
    }
    // Each list's rules side by side, so that a list row names them by where they start.
    for (auto it = listy.cbegin(); it != listy.cend(); ++it) {
        p.regulyListy.insert(it.key(),
                             {static_cast<int>(p.regulyWgList.size()), static_cast<int>(it->size())});
        p.regulyWgList.insert(p.regulyWgList.end(), it->begin(), it->end());
    }
    const auto regulyWiersza = [&p](auto& wiersz, const QString& typListy) {
        const std::pair<int, int> zakres = p.regulyListy.value(KluczListy(typListy, wiersz.kodListy));
        wiersz.regulyOd = zakres.first;
        wiersz.regulyIle = zakres.second;
    };
    for (Procedura& wiersz : p.procedury) {
        regulyWiersza(wiersz, QStringLiteral("ICD9"));
    }
    for (Rozpoznanie& wiersz : p.rozpoznania) {
        regulyWiersza(wiersz, QStringLiteral("ICD10"));
    }

    for (Regula& r : p.reguly) {
        r.kodProd = p.kodyProduktu.value(r.grupa);
    }
    WczytajOgraniczenia(db, *query, "Jgp_ogr_pob", wersja, p.ograniczeniaPobytu);
    WczytajOgraniczenia(db, *query, "Jgp_ogr_wieku", wersja, p.ograniczeniaWieku);
    WczytajTryby(db, *query, "Jgp_ogr_przyj", wersja, p.trybyPrzyjecia);
    WczytajTryby(db, *query, "Jgp_ogr_wypisu", wersja, p.trybyWypisu);
    db.QuickExecSQL(
        *query, {QStringLiteral("SELECT symbol, kod_swiad, kody_icd FROM Jgp_wyl_jedn WHERE wersja = :w")},
        {wersja});
    for (; !query->Eof(); query->Next()) {
        // A NULL service code is an empty one.
        p.wykluczenia[Pole(*query, "SYMBOL")].push_back(
            {Pole(*query, "KOD_SWIAD"), Calkowita(*query, "KODY_ICD")});
        p.wykluczoneOddzialy = p.wykluczoneOddzialy || Calkowita(*query, "KODY_ICD") == 0;
    }
    db.QuickExecSQL(
        *query,
        {QStringLiteral(
            "SELECT grupa, punkty_do_2dni, dni_fin, punkt_osbd FROM Jgp_osobodni WHERE wersja = :w")},
        {wersja});
    for (; !query->Eof(); query->Next()) {
        if (!p.osobodni.contains(Pole(*query, "GRUPA"))) {
            p.osobodni.insert(Pole(*query, "GRUPA"),
                              {Zmienna(*query, "PUNKTY_DO_2DNI"), Calkowita(*query, "DNI_FIN"),
                               Zmienna(*query, "PUNKT_OSBD")});
        }
    }
    p.UlozSklady();
    return p;
}

void TParametryJGP::UlozSklady() {
    skladyProcedur.clear();
    skladyRozpoznan.clear();
    Sklady(listyProcedur, skladyProcedur);
    Sklady(listyRozpoznan, skladyRozpoznan);
    // A list column's look-up is found by the column's code without blanks around it, as the rule
    // test finds it.
    using K = Kolumny;
    static constexpr K::Kolumna kProcedur[] = {K::lproc1, K::lproc2, K::lproc3, K::nproc};
    static constexpr K::Kolumna kRozpoznan[] = {K::rzas, K::rwsp1, K::rwsp2, K::rwsp3, K::nrzas};
    for (Regula& r : reguly) {
        K& k = r.kolumny;
        k.sklady = {};
        for (std::size_t c = 0; c < k.wartosci.size(); ++c)
            k.przyciete[c] = k.wartosci[c].trimmed();
        for (const K::Kolumna c : kProcedur)
            k.sklady[c] = skladyProcedur.value(k[c].trimmed());
        for (const K::Kolumna c : kRozpoznan)
            k.sklady[c] = skladyRozpoznan.value(k[c].trimmed());
        k.skladyUlozone = true;
    }
}

TParametryJGP::Wiersze<TParametryJGP::Procedura> TParametryJGP::Procedury(const QString& kod,
                                                                          bool prefiks) const {
    return prefiks ? Zakres(procedury, kod, true) : Dokladnie(procedury, procedurWgKodu, kod);
}

TParametryJGP::Wiersze<TParametryJGP::Rozpoznanie> TParametryJGP::Rozpoznania(const QString& kod,
                                                                              bool prefiks) const {
    return prefiks ? Zakres(rozpoznania, kod, true) : Dokladnie(rozpoznania, rozpoznanWgKodu, kod);
}

std::vector<const TParametryJGP::Regula*> TParametryJGP::Reguly(const QString& typListy,
                                                                const QString& kodListy) const {
    std::vector<const Regula*> found;
    const std::pair<int, int> zakres = regulyListy.value(KluczListy(typListy, kodListy));
    for (int n = zakres.first; n < zakres.first + zakres.second; ++n) {
        found.push_back(&RegulaListy(n));
    }
    return found;
}

bool TParametryJGP::NaLiscieProcedur(const QString& kodListy, const QString& kod) const {
    return listyProcedur.value(kodListy).contains(kod);
}

bool TParametryJGP::NaLiscieRozpoznan(const QString& kodListy, const QString& kod) const {
    return listyRozpoznan.value(kodListy).contains(kod);
}
