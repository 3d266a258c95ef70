#include "stores/MagFunc.h"

#include "framework/dataset/KvnFields.h"
#include "framework/dataset/KvnMoneyRead.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncNumbers.h"
#include "platform/data/KvnDataSet.h"

namespace {

// A dataset's or a query's field; missing or empty gives an empty text.
template <class D> QString Pole(const D& d, const char* name) {
    const auto f = d.FindField(QString::fromLatin1(name));
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

} // namespace

QString ZlozNumerDokumentuMagazynowego(const QString& AIdent, const QString& ATyp, const QString& ANumer,
                                       const QString& ATypDokum, const QString& APodtypDokum,
                                       const QString& AMiesiac, const QString& ARok,
                                       const QString& AKorekta) {
    const QString podtyp = APodtypDokum.trimmed();
    const QString typ =
        ATyp.trimmed() == u"L" && !podtyp.isEmpty() && podtyp != u"XXX" ? podtyp : ATypDokum.trimmed();
    QString numer =
        QStringList{ANumer.trimmed(), AIdent.trimmed(), typ, AMiesiac.trimmed(), ARok.trimmed()}.join(u'/');
    if (AKorekta.trimmed() == u"T")
        numer += QStringLiteral("/K");
    return numer;
}

namespace {

// A header keeps its material kind in TYP.
template <class D> QString NumerWiersza(const D& d, const QString& AIdent) {
    return ZlozNumerDokumentuMagazynowego(AIdent, Pole(d, "TYP"), Pole(d, "NR_DOKUM"), Pole(d, "TYP_DOKUM"),
                                          Pole(d, "PODTYP_DOKUM"), Pole(d, "MIESIAC"), Pole(d, "ROK"),
                                          Pole(d, "KOREKTA"));
}

QString IdentZakladu(int AZaklad) {
    if (AZaklad <= 0)
        return {};
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    const auto pole =
        db.QuickExecSQL(*q, QStringList{QStringLiteral("SELECT ident FROM Zaklady WHERE klucz = :k")},
                        QVariantList{AZaklad}, QStringLiteral("IDENT"));
    return pole && !pole->IsNull() ? pole->AsString() : QString();
}

} // namespace

QString NumerDokumentuMagazynowego(const KvnDataSet& ADokument, const QString& AIdent) {
    if (!AIdent.trimmed().isEmpty())
        return NumerWiersza(ADokument, AIdent);
    const KvnField* zaklad = ADokument.FindField(QStringLiteral("ZAKLAD"));
    return NumerWiersza(ADokument, IdentZakladu(zaklad && !zaklad->IsNull() ? zaklad->AsInteger() : 0));
}

QString NumerDokumentuMagazynowego(const TKvnFields& ADokument, const QString& AIdent) {
    if (!AIdent.trimmed().isEmpty())
        return NumerWiersza(ADokument, AIdent);
    const TKvnField* zaklad = ADokument.FindField(QStringLiteral("ZAKLAD"));
    return NumerWiersza(ADokument, IdentZakladu(zaklad && !zaklad->IsNull() ? zaklad->AsInteger() : 0));
}

QString NumerObrotuMagazynu(int AKlucz) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    // The unit's identifier comes with the header: one statement for the whole number.
    db.QuickExecSQL(
        *q,
        QStringList{QStringLiteral("SELECT O.Typ, O.Nr_dokum, O.Typ_dokum, O.Podtyp_dokum, "
                                   "O.Miesiac, O.Rok, O.Korekta, Z.Ident"),
                    QStringLiteral("FROM ObrotyMagazynu O LEFT JOIN Zaklady Z ON Z.Klucz = O.Zaklad"),
                    QStringLiteral("WHERE O.Klucz = :klucz")},
        QVariantList{AKlucz});
    if (q->IsEmpty())
        return ZlozNumerDokumentuMagazynowego({}, {}, {}, {}, {}, {}, {}, {});
    return NumerWiersza(*q, Pole(*q, "IDENT"));
}

QString ZlozNumerDokumentuMagazynowegoZakladu(int AZaklad, const QString& ATyp, const QString& ANumer,
                                              const QString& ATypDokum, const QString& APodtypDokum,
                                              const QString& AMiesiac, const QString& ARok,
                                              const QString& AKorekta) {
    return ZlozNumerDokumentuMagazynowego(IdentZakladu(AZaklad), ATyp, ANumer, ATypDokum, APodtypDokum,
                                          AMiesiac, ARok, AKorekta);
}

namespace {

QString NazwaZeSlownika(const QString& AKod, const QString& ATyp, const char* AMaterialow,
                        const char* ALekow) {
    if (AKod.trimmed().isEmpty())
        return {};
    return PodmiotParams(0).ReadAsString(QString::fromLatin1(ATyp.trimmed() == u"M" ? AMaterialow : ALekow),
                                         AKod.trimmed());
}

// The sums of a record's lines by direction: what a correction took back is taken off at once.
struct SumaKierunku {
    double ilosc = 0;
    KvnCurrency wartosc;
};

// The same from four columns of a row, from the given one: quantity, value, and what a correction
// took back of each.
SumaKierunku SumaZKolumn(TKvnSqlQuery& q, int od) {
    SumaKierunku s;
    s.ilosc = q.Fields(od).AsFloat() - q.Fields(od + 2).AsFloat();
    s.wartosc = AsCurrency(q.Fields(od + 1)) - AsCurrency(q.Fields(od + 3));
    return s;
}

template <class F> void SumyKierunkow(TKvnSqlQuery& q, F&& kierunek) {
    for (q.First(); !q.Eof(); q.Next()) {
        const QString k = q.FieldByName(QStringLiteral("PRZYCH_ROZCH")).AsString().trimmed();
        SumaKierunku s;
        s.ilosc = q.FieldByName(QStringLiteral("ILOSC")).AsFloat() -
                  q.FieldByName(QStringLiteral("ORYGILOSC")).AsFloat();
        s.wartosc = AsCurrency(q.FieldByName(QStringLiteral("WARTOSC"))) -
                    AsCurrency(q.FieldByName(QStringLiteral("ORYGWARTOSC")));
        kierunek(k, s);
    }
}

const QString kSumyKierunkow = QStringLiteral(
    "SELECT P.Przych_rozch, COALESCE(SUM(P.Ilosc), 0) AS Ilosc, COALESCE(SUM(P.Wartosc), 0) AS Wartosc, "
    "COALESCE(SUM(P.OrygIlosc), 0) AS OrygIlosc, COALESCE(SUM(P.OrygWartosc), 0) AS OrygWartosc");

const QString kLinieZNaglowkami =
    QStringLiteral("FROM PozycjaObrotu P JOIN ObrotyMagazynu O ON O.Klucz = P.ObrotyMagazynu");

double Zaokraglona(KvnCurrency AWartosc) {
    return AWartosc.Rounded(2).ToDouble();
}

} // namespace

QString NazwaGrupyMaterialu(const QString& AGrupa, const QString& ATyp) {
    return NazwaZeSlownika(AGrupa, ATyp, "GrupyMaterialow", "GrupyLeku");
}

QString NazwaJednostkiMiary(const QString& AJednostka, const QString& ATyp) {
    return NazwaZeSlownika(AJednostka, ATyp, "JednostkiMiaryMaterialow", "JednostkiMiaryLekow");
}

namespace {

// A record's stock from its sums by direction, in the order the rows come.
struct StanRekordu {
    double ilosc = 0;
    KvnCurrency wartosc;
    void Dodaj(const QString& k, const SumaKierunku& s) {
        if (k == u"+") {
            ilosc = RoundValue(ilosc + s.ilosc, 4);
            wartosc = (wartosc + s.wartosc).Rounded(2);
        } else if (k == u"-") {
            ilosc = RoundValue(ilosc - s.ilosc, 4);
            wartosc = (wartosc - s.wartosc).Rounded(2);
        } else if (k == u"/") {
            wartosc = (wartosc + s.wartosc).Rounded(2);
        }
    }
};

// A record's turnover from its sums of receipts and issues and its revaluations one by one.
struct ObrotyRekordu {
    double iloscPrzychodu = 0;
    double iloscRozchodu = 0;
    KvnCurrency przychod;
    KvnCurrency rozchod;
    void Dodaj(const QString& k, const SumaKierunku& s) {
        if (k == u"+") {
            iloscPrzychodu = RoundValue(s.ilosc, 4);
            przychod = (przychod + s.wartosc.Rounded(2)).Rounded(2);
        } else if (k == u"-") {
            iloscRozchodu = RoundValue(s.ilosc, 4);
            rozchod = (rozchod + s.wartosc.Rounded(2)).Rounded(2);
        } else if (k == u"/") {
            const KvnCurrency d = s.wartosc.Rounded(2);
            if (d > KvnCurrency())
                przychod = (przychod + d).Rounded(2);
            else if (d < KvnCurrency())
                rozchod = (rozchod - d).Rounded(2);
        }
    }
};

const QString kStanDnia = QStringLiteral("O.Miesiac > 0 AND O.Data_wyst < :dzien");
const QString kObrotyOkresu = QStringLiteral("O.Data_wyst >= :od AND O.Data_wyst < :do");

// The statement of the turnover: the revaluations come one line each beside the sums of receipts
// and issues, since each is rounded on its own before it joins a side. AKto: the records' condition
// (":wmagazynie" or ":zaklad"), AKolumna the record's column first in the row, or none.
QStringList ObrotySql(const QString& AKto, const QString& AKolumna, const QString& AZ) {
    const QString wybor =
        AKolumna.isEmpty() ? kSumyKierunkow
                           : kSumyKierunkow.left(7) + AKolumna + QStringLiteral(", ") + kSumyKierunkow.mid(7);
    const QString grupa = AKolumna.isEmpty() ? QString() : AKolumna + QStringLiteral(", ");
    return {wybor,
            kLinieZNaglowkami + AZ,
            QStringLiteral("WHERE ") + AKto + QStringLiteral(" AND ") + kObrotyOkresu +
                QStringLiteral(" AND P.Przych_rozch IN ('+', '-')"),
            QStringLiteral("GROUP BY ") + grupa + QStringLiteral("P.Przych_rozch"),
            QStringLiteral("UNION ALL"),
            QStringLiteral("SELECT ") + grupa +
                QStringLiteral("P.Przych_rozch, 0, COALESCE(P.Wartosc, 0), 0, COALESCE(P.OrygWartosc, 0)"),
            kLinieZNaglowkami + AZ,
            QStringLiteral("WHERE ") + AKto + QStringLiteral(" AND ") + kObrotyOkresu +
                QStringLiteral(" AND P.Przych_rozch = '/'")};
}

const QString kRekordyZakladu = QStringLiteral(" JOIN WMagazynie W ON W.Klucz = P.WMagazynie");

} // namespace

void StanWMagazynieNaDzien(int AWMagazynie, double& AIlosc, double& AWartosc, const QDate& ADzien) {
    StanWMagazynieNaDzien(TdmDataBase::GlobalRequired(), AWMagazynie, AIlosc, AWartosc, ADzien);
}

void StanWMagazynieNaDzien(TdmDataBase& db, int AWMagazynie, double& AIlosc, double& AWartosc,
                           const QDate& ADzien) {
    auto q = db.NewQuery();
    q->SQL = QStringList{kSumyKierunkow, kLinieZNaglowkami,
                         QStringLiteral("WHERE P.WMagazynie = :wmagazynie AND ") + kStanDnia,
                         QStringLiteral("GROUP BY P.Przych_rozch")};
    q->Params = QVariantList{AWMagazynie, QDateTime(ADzien, QTime(0, 0))};
    q->Open();
    StanRekordu stan;
    SumyKierunkow(*q, [&](const QString& k, const SumaKierunku& s) { stan.Dodaj(k, s); });
    AIlosc = stan.ilosc;
    AWartosc = Zaokraglona(stan.wartosc);
}

std::map<int, std::pair<double, double>> StanyZakladuNaDzien(int AZaklad, const QDate& ADzien) {
    return StanyZakladuNaDzien(TdmDataBase::GlobalRequired(), AZaklad, ADzien);
}

std::map<int, std::pair<double, double>> StanyZakladuNaDzien(TdmDataBase& db, int AZaklad,
                                                             const QDate& ADzien) {
    auto q = db.NewQuery();
    q->SQL = QStringList{kSumyKierunkow.left(7) + QStringLiteral("P.WMagazynie, ") + kSumyKierunkow.mid(7),
                         kLinieZNaglowkami + kRekordyZakladu,
                         QStringLiteral("WHERE W.Zaklad = :zaklad AND ") + kStanDnia,
                         QStringLiteral("GROUP BY P.WMagazynie, P.Przych_rozch"),
                         QStringLiteral("ORDER BY P.WMagazynie, P.Przych_rozch")};
    q->Params = QVariantList{AZaklad, QDateTime(ADzien, QTime(0, 0))};
    q->Open();
    std::map<int, StanRekordu> stany;
    SumyKierunkow(*q, [&](const QString& k, const SumaKierunku& s) {
        stany[q->FieldByName(QStringLiteral("WMAGAZYNIE")).AsInteger()].Dodaj(k, s);
    });
    std::map<int, std::pair<double, double>> wynik;
    for (const auto& [klucz, stan] : stany)
        wynik.emplace(klucz, std::pair{stan.ilosc, Zaokraglona(stan.wartosc)});
    return wynik;
}

std::map<int, std::pair<double, double>> StanyProduktowZakladuNaDzien(int AZaklad, const QDate& ADzien) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    q->SQL = QStringList{
        kSumyKierunkow.left(7) + QStringLiteral("W.Produkt, P.WMagazynie, ") + kSumyKierunkow.mid(7),
        QStringLiteral("FROM WMagazynie W JOIN PozycjaObrotu P ON P.WMagazynie = W.Klucz"),
        QStringLiteral("  JOIN ObrotyMagazynu O ON O.Klucz = P.ObrotyMagazynu"),
        QStringLiteral(
            "WHERE W.Zaklad = :zaklad AND W.Ilosc > 0.00001 AND (W.Pacjent IS NULL OR W.Pacjent = 0)"),
        QStringLiteral("  AND (W.Data_waznosci IS NULL OR W.Data_waznosci >= :waznosc) AND ") + kStanDnia,
        QStringLiteral("GROUP BY W.Produkt, P.WMagazynie, P.Przych_rozch"),
        QStringLiteral("ORDER BY W.Produkt, P.WMagazynie, P.Przych_rozch")};
    const QDateTime dzien(ADzien, QTime(0, 0));
    q->Params = QVariantList{AZaklad, dzien, dzien};
    q->Open();
    std::map<int, std::pair<int, StanRekordu>> stany;
    SumyKierunkow(*q, [&](const QString& k, const SumaKierunku& s) {
        auto& [produkt, stan] = stany[q->FieldByName(QStringLiteral("WMAGAZYNIE")).AsInteger()];
        produkt = q->FieldByName(QStringLiteral("PRODUKT")).AsInteger();
        stan.Dodaj(k, s);
    });
    std::map<int, std::pair<double, double>> wynik;
    for (const auto& [klucz, rekord] : stany) {
        const auto& [produkt, stan] = rekord;
        if (stan.ilosc <= 0)
            continue;
        auto& suma = wynik[produkt];
        suma.first = RoundValue(suma.first + stan.ilosc, 4);
        suma.second = RoundValue(suma.second + Zaokraglona(stan.wartosc), 2);
    }
    return wynik;
}

std::map<int, std::array<double, 4>> StanyZakladuNaDwaDni(int AZaklad, const QDate& APierwszy,
                                                          const QDate& ADrugi) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    // One pass over the lines up to the later day; the earlier day's sums are those of its lines.
    const QString wczesniej = QStringLiteral("IIF(O.Data_wyst < :d1, %1, 0)");
    q->SQL = QStringList{
        QStringLiteral("SELECT P.WMagazynie, P.Przych_rozch,"),
        QStringLiteral(
            "  COALESCE(SUM(%1), 0), COALESCE(SUM(%2), 0), COALESCE(SUM(%3), 0), COALESCE(SUM(%4), 0),")
            .arg(wczesniej.arg(QStringLiteral("P.Ilosc")), wczesniej.arg(QStringLiteral("P.Wartosc")),
                 wczesniej.arg(QStringLiteral("P.OrygIlosc")),
                 wczesniej.arg(QStringLiteral("P.OrygWartosc"))),
        QStringLiteral(
            "  COALESCE(SUM(P.Ilosc), 0), COALESCE(SUM(P.Wartosc), 0), COALESCE(SUM(P.OrygIlosc), 0),"),
        QStringLiteral("  COALESCE(SUM(P.OrygWartosc), 0)"),
        kLinieZNaglowkami + kRekordyZakladu,
        QStringLiteral("WHERE W.Zaklad = :zaklad AND O.Miesiac > 0 AND O.Data_wyst < :d2"),
        QStringLiteral("GROUP BY P.WMagazynie, P.Przych_rozch"),
        QStringLiteral("ORDER BY P.WMagazynie, P.Przych_rozch")};
    const QDateTime d1(APierwszy, QTime(0, 0));
    q->Params = QVariantList{d1, d1, d1, d1, AZaklad, QDateTime(ADrugi, QTime(0, 0))};
    q->Open();
    std::map<int, std::pair<StanRekordu, StanRekordu>> stany;
    for (q->First(); !q->Eof(); q->Next()) {
        auto& [pierwszy, drugi] = stany[q->Fields(0).AsInteger()];
        const QString k = q->Fields(1).AsString().trimmed();
        // Only the days that saw lines of the direction count for a day, as the one-day look-up
        // has no row for the others.
        pierwszy.Dodaj(k, SumaZKolumn(*q, 2));
        drugi.Dodaj(k, SumaZKolumn(*q, 6));
    }
    std::map<int, std::array<double, 4>> wynik;
    for (const auto& [klucz, para] : stany)
        wynik.emplace(klucz, std::array<double, 4>{para.first.ilosc, Zaokraglona(para.first.wartosc),
                                                   para.second.ilosc, Zaokraglona(para.second.wartosc)});
    return wynik;
}

void ObrotyWMagazynieWOkresie(int AWMagazynie, double& AIloscPrzychodu, double& AWartoscPrzychodu,
                              const QDate& AOd, const QDate& ADo, double& AIloscRozchodu,
                              double& AWartoscRozchodu) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    q->SQL = ObrotySql(QStringLiteral("P.WMagazynie = :wmagazynie"), {}, {});
    const QVariant od = QDateTime(AOd, QTime(0, 0));
    const QVariant po = QDateTime(ADo.addDays(1), QTime(0, 0));
    q->Params = QVariantList{AWMagazynie, od, po, AWMagazynie, od, po};
    q->Open();
    ObrotyRekordu obroty;
    SumyKierunkow(*q, [&](const QString& k, const SumaKierunku& s) { obroty.Dodaj(k, s); });
    AIloscPrzychodu = obroty.iloscPrzychodu;
    AIloscRozchodu = obroty.iloscRozchodu;
    AWartoscPrzychodu = Zaokraglona(obroty.przychod);
    AWartoscRozchodu = Zaokraglona(obroty.rozchod);
}

std::map<int, std::array<double, 4>> ObrotyZakladuWOkresie(int AZaklad, const QDate& AOd, const QDate& ADo) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    q->SQL = ObrotySql(QStringLiteral("W.Zaklad = :zaklad"), QStringLiteral("P.WMagazynie"), kRekordyZakladu);
    const QVariant od = QDateTime(AOd, QTime(0, 0));
    const QVariant po = QDateTime(ADo.addDays(1), QTime(0, 0));
    q->Params = QVariantList{AZaklad, od, po, AZaklad, od, po};
    q->Open();
    std::map<int, ObrotyRekordu> obroty;
    SumyKierunkow(*q, [&](const QString& k, const SumaKierunku& s) {
        obroty[q->FieldByName(QStringLiteral("WMAGAZYNIE")).AsInteger()].Dodaj(k, s);
    });
    std::map<int, std::array<double, 4>> wynik;
    for (const auto& [klucz, o] : obroty)
        wynik.emplace(klucz, std::array<double, 4>{o.iloscPrzychodu, Zaokraglona(o.przychod), o.iloscRozchodu,
                                                   Zaokraglona(o.rozchod)});
    return wynik;
}

std::map<int, std::array<double, 6>> StanyIObrotyZakladu(int AZaklad, const QDate& AOd, const QDate& ADo) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    // Each revaluation of the period is a group of its own, as it is rounded on its own; the lines
    // before the period count for the stock only where their document has a month. The headers are
    // joined outer so that the pass starts from the unit's records: no index leads with the date, and
    // started from the headers it reads every unit's lines (twice as slow on a two-unit ledger).
    const QString stan = QStringLiteral("IIF(O.Miesiac > 0 AND O.Data_wyst < :od, %1, 0)");
    const QString okres = QStringLiteral("IIF(O.Data_wyst >= :od, %1, 0)");
    QStringList sumy;
    for (const QString& warunek : {stan, okres})
        for (const char* kolumna : {"P.Ilosc", "P.Wartosc", "P.OrygIlosc", "P.OrygWartosc"})
            sumy << QStringLiteral("COALESCE(SUM(%1), 0)")
                        .arg(warunek.arg(QStringLiteral("COALESCE(%1, 0)").arg(QLatin1String(kolumna))));
    q->SQL = QStringList{
        QStringLiteral("SELECT P.WMagazynie, P.Przych_rozch,"),
        QStringLiteral("  IIF(P.Przych_rozch = '/' AND O.Data_wyst >= :od, P.Klucz, 0) AS Linia,"),
        QStringLiteral("  ") + sumy.join(QStringLiteral(", ")),
        QStringLiteral("FROM WMagazynie W JOIN PozycjaObrotu P ON P.WMagazynie = W.Klucz"),
        QStringLiteral("  LEFT JOIN ObrotyMagazynu O ON O.Klucz = P.ObrotyMagazynu"),
        QStringLiteral("WHERE W.Zaklad = :zaklad AND O.Data_wyst < :do"),
        QStringLiteral("GROUP BY 1, 2, 3")};
    const QVariant od = QDateTime(AOd, QTime(0, 0));
    QVariantList params{od};
    for (int i = 0; i < 8; ++i)
        params << od;
    params << AZaklad << QDateTime(ADo.addDays(1), QTime(0, 0));
    q->Params = params;
    q->Open();
    std::map<int, std::pair<StanRekordu, ObrotyRekordu>> figury;
    for (q->First(); !q->Eof(); q->Next()) {
        auto& [poczatek, obroty] = figury[q->Fields(0).AsInteger()];
        const QString k = q->Fields(1).AsString().trimmed();
        poczatek.Dodaj(k, SumaZKolumn(*q, 3));
        obroty.Dodaj(k, SumaZKolumn(*q, 7));
    }
    std::map<int, std::array<double, 6>> wynik;
    for (const auto& [klucz, para] : figury) {
        const auto& [s, o] = para;
        wynik.emplace(klucz, std::array<double, 6>{s.ilosc, Zaokraglona(s.wartosc), o.iloscPrzychodu,
                                                   Zaokraglona(o.przychod), o.iloscRozchodu,
                                                   Zaokraglona(o.rozchod)});
    }
    return wynik;
}

void TObrotyZLinii::Dodaj(int AWMagazynie, const QString& AKierunek, double AIlosc, double AOrygIlosc,
                          const KvnCurrency& AWartosc, const KvnCurrency& AOrygWartosc) {
    const QString k = AKierunek.trimmed();
    if (k != u"+" && k != u"-" && k != u"/")
        return;
    Rekord& r = m_rekordy[AWMagazynie];
    if (k == u"+") {
        r.iloscPrzychodu += AIlosc;
        r.orygIloscPrzychodu += AOrygIlosc;
        r.przychod += AWartosc - AOrygWartosc;
    } else if (k == u"-") {
        r.iloscRozchodu += AIlosc;
        r.orygIloscRozchodu += AOrygIlosc;
        r.rozchod += AWartosc - AOrygWartosc;
    } else {
        const KvnCurrency d = (AWartosc - AOrygWartosc).Rounded(2);
        if (d > KvnCurrency())
            r.przecenyWGore += d;
        else if (d < KvnCurrency())
            r.przecenyWDol -= d;
    }
}

std::map<int, std::array<double, 4>> TObrotyZLinii::Wynik() const {
    std::map<int, std::array<double, 4>> wynik;
    for (const auto& [klucz, r] : m_rekordy)
        wynik.emplace(klucz, std::array<double, 4>{RoundValue(r.iloscPrzychodu - r.orygIloscPrzychodu, 4),
                                                   Zaokraglona(r.przychod.Rounded(2) + r.przecenyWGore),
                                                   RoundValue(r.iloscRozchodu - r.orygIloscRozchodu, 4),
                                                   Zaokraglona(r.rozchod.Rounded(2) + r.przecenyWDol)});
    return wynik;
}
