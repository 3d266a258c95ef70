#include "stores/MagFunc.h"

#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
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
