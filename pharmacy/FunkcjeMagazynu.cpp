#include "pharmacy/FunkcjeMagazynu.h"

#include "framework/program/KvnParamList.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncNumbers.h"
#include "stores/MagFunc.h"

QString OpisTypuDokumentu(const QString& APrzych_rozch, const QString& ATyp, const QString& APodtyp,
                          const QString& ATypMaterialu) {
    if (APrzych_rozch == u"/")
        return QStringLiteral("Przeszacowanie");
    if (APrzych_rozch == u"*")
        return QStringLiteral("Sporządzenie leku");
    const bool materialy = ATypMaterialu == u"M";
    QString sekcja;
    if (APrzych_rozch == u"+")
        sekcja = materialy ? QStringLiteral("TypyDokumentowPrzychodu") : QStringLiteral("PrzychodyApteczki");
    else if (APrzych_rozch == u"-")
        sekcja = materialy ? QStringLiteral("TypyDokumentowRozchodu") : QStringLiteral("RozchodyApteczki");
    else
        return {};
    return PodmiotParams(0).ReadAsString(sekcja, materialy ? ATyp : ATyp + u';' + APodtyp);
}

void StanProduktuNaDzien(int AMagazyn, int AProdukt, QString& AKlucze, const QDate& ADzien, double& AIlosc,
                         double& AWartosc) {
    AKlucze.clear();
    AIlosc = 0;
    AWartosc = 0;
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    q->SQL = {
        QStringLiteral("SELECT KLUCZ FROM WMagazynie WHERE ZAKLAD = :z AND PRODUKT = :p AND ILOSC > 0.00001"),
        QStringLiteral("  AND (PACJENT IS NULL OR PACJENT = 0)"),
        QStringLiteral("  AND (DATA_WAZNOSCI IS NULL OR DATA_WAZNOSCI >= :d)"),
        QStringLiteral("ORDER BY DATA_WAZNOSCI NULLS LAST, KLUCZ")};
    q->Params = {AMagazyn, AProdukt, QDateTime(ADzien, QTime(0, 0))};
    q->Open();
    QStringList klucze;
    for (; !q->Eof(); q->Next()) {
        const int klucz = q->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
        double ilosc = 0;
        double wartosc = 0;
        StanWMagazynieNaDzien(klucz, ilosc, wartosc, ADzien);
        if (ilosc <= 0)
            continue;
        klucze << QString::number(klucz);
        AIlosc = RoundValue(AIlosc + ilosc, 4);
        AWartosc = RoundValue(AWartosc + wartosc, 2);
    }
    AKlucze = klucze.join(u';');
}

int SzukajStanuMagazynowego(TKvnSqlQuery& q, int AMagazyn, int AProdukt, int APomin, const QString& ASeria,
                            const QString& AKodKreskowy, int APacjent, const QString& ATypWizyty) {
    QStringList sql = {QStringLiteral("SELECT FIRST 1 KLUCZ FROM WMagazynie"),
                       QStringLiteral("WHERE ZAKLAD = :z AND KLUCZ <> :pomin AND PRODUKT = :p")};
    QVariantList params = {AMagazyn, APomin, AProdukt};
    if (!ASeria.trimmed().isEmpty()) {
        sql << QStringLiteral("  AND SERIA = :s");
        params << ASeria.trimmed();
    } else {
        sql << QStringLiteral("  AND (SERIA IS NULL OR SERIA = '')");
        if (!AKodKreskowy.trimmed().isEmpty()) {
            sql << QStringLiteral("  AND KOD_KRESKOWY = :kk");
            params << AKodKreskowy.trimmed();
        } else {
            sql << QStringLiteral("  AND (KOD_KRESKOWY IS NULL OR KOD_KRESKOWY = '')");
        }
    }
    if (APacjent > 0) {
        sql << QStringLiteral("  AND PACJENT = :pac");
        params << APacjent;
    } else {
        sql << QStringLiteral("  AND (PACJENT IS NULL OR PACJENT = 0)");
    }
    if (!ATypWizyty.trimmed().isEmpty()) {
        sql << QStringLiteral("  AND TYPWIZYTY = :tw");
        params << ATypWizyty.trimmed();
    }
    sql << QStringLiteral("ORDER BY KLUCZ");
    q.SQL = sql;
    q.Params = params;
    q.Open();
    const int klucz = q.IsEmpty() ? 0 : q.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    q.Close();
    return klucz;
}

int SzukajStanuMagazynowego(int AMagazyn, int AProdukt, int APomin, const QString& ASeria,
                            const QString& AKodKreskowy, int APacjent, const QString& ATypWizyty) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    return SzukajStanuMagazynowego(*q, AMagazyn, AProdukt, APomin, ASeria, AKodKreskowy, APacjent,
                                   ATypWizyty);
}
