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

void StanWMagazynieNaDzien(int AWMagazynie, double& AIlosc, double& AWartosc, const QDate& ADzien) {
    AIlosc = 0;
    AWartosc = 0;
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    q->SQL = QStringList{
        kSumyKierunkow, kLinieZNaglowkami,
        QStringLiteral("WHERE P.WMagazynie = :wmagazynie AND O.Miesiac > 0 AND O.Data_wyst < :dzien"),
        QStringLiteral("GROUP BY P.Przych_rozch")};
    q->Params = QVariantList{AWMagazynie, QDateTime(ADzien, QTime(0, 0))};
    q->Open();
    double ilosc = 0;
    KvnCurrency wartosc;
    SumyKierunkow(*q, [&](const QString& k, const SumaKierunku& s) {
        if (k == u"+") {
            ilosc = RoundValue(ilosc + s.ilosc, 4);
            wartosc = (wartosc + s.wartosc).Rounded(2);
        } else if (k == u"-") {
            ilosc = RoundValue(ilosc - s.ilosc, 4);
            wartosc = (wartosc - s.wartosc).Rounded(2);
        } else if (k == u"/") {
            wartosc = (wartosc + s.wartosc).Rounded(2);
        }
    });
    AIlosc = ilosc;
    AWartosc = Zaokraglona(wartosc);
}

void ObrotyWMagazynieWOkresie(int AWMagazynie, double& AIloscPrzychodu, double& AWartoscPrzychodu,
                              const QDate& AOd, const QDate& ADo, double& AIloscRozchodu,
                              double& AWartoscRozchodu) {
    AIloscPrzychodu = 0;
    AWartoscPrzychodu = 0;
    AIloscRozchodu = 0;
    AWartoscRozchodu = 0;
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    // One statement: the revaluations come one line each beside the sums of receipts and issues,
    // since each is rounded on its own before it joins a side.
    q->SQL = QStringList{
        kSumyKierunkow,
        kLinieZNaglowkami,
        QStringLiteral("WHERE P.WMagazynie = :wmagazynie AND O.Data_wyst >= :od AND O.Data_wyst < :do "
                       "AND P.Przych_rozch IN ('+', '-')"),
        QStringLiteral("GROUP BY P.Przych_rozch"),
        QStringLiteral("UNION ALL"),
        QStringLiteral("SELECT P.Przych_rozch, 0, COALESCE(P.Wartosc, 0), 0, COALESCE(P.OrygWartosc, 0)"),
        kLinieZNaglowkami,
        QStringLiteral("WHERE P.WMagazynie = :wmagazynie AND O.Data_wyst >= :od AND O.Data_wyst < :do "
                       "AND P.Przych_rozch = '/'")};
    const QVariant od = QDateTime(AOd, QTime(0, 0));
    const QVariant po = QDateTime(ADo.addDays(1), QTime(0, 0));
    q->Params = QVariantList{AWMagazynie, od, po, AWMagazynie, od, po};
    q->Open();
    KvnCurrency przychod;
    KvnCurrency rozchod;
    SumyKierunkow(*q, [&](const QString& k, const SumaKierunku& s) {
        if (k == u"+") {
            AIloscPrzychodu = RoundValue(s.ilosc, 4);
            przychod = (przychod + s.wartosc.Rounded(2)).Rounded(2);
        } else if (k == u"-") {
            AIloscRozchodu = RoundValue(s.ilosc, 4);
            rozchod = (rozchod + s.wartosc.Rounded(2)).Rounded(2);
        } else if (k == u"/") {
            const KvnCurrency d = s.wartosc.Rounded(2);
            if (d > KvnCurrency())
                przychod = (przychod + d).Rounded(2);
            else if (d < KvnCurrency())
                rozchod = (rozchod - d).Rounded(2);
        }
    });
    AWartoscPrzychodu = Zaokraglona(przychod);
    AWartoscRozchodu = Zaokraglona(rozchod);
}
