#include "stores/dmStanyMagazynowe.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "platform/core/KvnError.h"

namespace {

// A dataset of the module over the module's own session, texts translated as the registers
// store them.
TKvnClientDataSet* Zbior(QObject* owner, TdmDataBase& session, const QString& name) {
    auto* provider = new TKvnDataSetProvider(session.NewQuery(), owner);
    provider->setObjectName(QStringLiteral("prv") + name);
    auto* dataSet = new TKvnClientDataSet(owner);
    dataSet->setObjectName(name);
    dataSet->SetProvider(provider);
    dataSet->KvnTranslateMode = kvntrDOS852;
    return dataSet;
}

} // namespace

TdmStanyMagazynowe::TdmStanyMagazynowe(TdmDataBase* session, QObject* parent)
    : QObject(parent), m_session(session), m_wMagazynie(Session().NewQuery()) {
    m_wykazStanow = Zbior(this, Session(), QStringLiteral("WykazStanow"));
}

TdmStanyMagazynowe::~TdmStanyMagazynowe() = default;

TdmDataBase& TdmStanyMagazynowe::Session() const {
    return m_session ? *m_session : TdmDataBase::GlobalRequired();
}

void TdmStanyMagazynowe::WykazStanowOtworz(int AZaklad, int APacjent, const QDate& AData,
                                           const QString& ASeria, const QString& AKodKreskowy, int APobyt) {
    const QString kod = AKodKreskowy.trimmed();
    if (kod.isEmpty())
        throw EKvnError(QStringLiteral("Brak kodu kreskowego"));
    if (kod.length() != 13 && kod.length() != 14)
        throw EKvnError(QStringLiteral("Błedny kod kreskowy"));
    // Packs carry the 14-digit GTIN, the product register often the 13-digit EAN inside it.
    QString drugi = kod;
    if (kod.length() == 14 && kod.startsWith(u'0'))
        drugi = kod.mid(1);
    else if (kod.length() == 13)
        drugi = u'0' + kod;
    TKvnSqlQuery& q = *m_wMagazynie;
    q.Close();
    q.SQL = {
        QStringLiteral("SELECT W.KLUCZ, W.MATERIAL, W.PRODUKT, W.ILOSC, W.CENA, W.SERIA, W.DATA_WAZNOSCI"),
        QStringLiteral("FROM WMagazynie W JOIN Produkty P ON P.KLUCZ = W.PRODUKT"),
        QStringLiteral("WHERE W.ZAKLAD = :z AND W.ILOSC > 0.00001 AND COALESCE(W.STATUS, '') IN ('', 'A')"),
        QStringLiteral("  AND (COALESCE(W.PACJENT, 0) = 0 OR W.PACJENT = :p)"),
        QStringLiteral("  AND (COALESCE(W.POBYT, 0) = 0 OR W.POBYT = :pb)"),
        QStringLiteral("  AND (W.DATA_WAZNOSCI IS NULL OR W.DATA_WAZNOSCI >= :d)"),
        QStringLiteral("  AND (P.KOD_KRESKOWY = :k1 OR P.KOD_KRESKOWY = :k2)"),
        QStringLiteral("ORDER BY W.DATA_WAZNOSCI NULLS LAST, W.KLUCZ")};
    q.Params = {AZaklad, APacjent, APobyt, AData, kod, drugi};
    const QString seria = ASeria.trimmed();
    if (!seria.isEmpty()) {
        q.SQL.insert(q.SQL.size() - 1, QStringLiteral("  AND W.SERIA = :s"));
        q.Params.append(seria);
    }
    q.Open();
}

void TdmStanyMagazynowe::WykazStanowOtworz(int AZaklad, int APacjent, const QString& ATypWizyty,
                                           const QString& AStatus, const QDate& AData, int AProdukt) {
    TKvnSqlQuery& q = *m_wMagazynie;
    q.Close();
    q.SQL = {
        QStringLiteral("SELECT W.KLUCZ, W.MATERIAL, W.PRODUKT, W.ILOSC, W.CENA, W.SERIA, W.DATA_WAZNOSCI"),
        QStringLiteral("FROM WMagazynie W"),
        QStringLiteral("WHERE W.ZAKLAD = :z AND W.PRODUKT = :pr AND W.ILOSC > 0.00001"),
        QStringLiteral("  AND (COALESCE(W.PACJENT, 0) = 0 OR W.PACJENT = :p)"),
        QStringLiteral("  AND (W.DATA_WAZNOSCI IS NULL OR W.DATA_WAZNOSCI >= :d)")};
    q.Params = {AZaklad, AProdukt, APacjent, AData};
    if (!ATypWizyty.trimmed().isEmpty()) {
        q.SQL.append(QStringLiteral("  AND W.TYPWIZYTY = :t"));
        q.Params.append(ATypWizyty.trimmed());
    }
    if (!AStatus.trimmed().isEmpty()) {
        q.SQL.append(QStringLiteral("  AND W.STATUS = :s"));
        q.Params.append(AStatus.trimmed());
    }
    q.SQL.append(QStringLiteral("ORDER BY W.DATA_WAZNOSCI NULLS FIRST, W.KLUCZ"));
    q.Open();
}

void TdmStanyMagazynowe::WykazStanowOtworz(TKvnOpenDataObject& AWarunki) {
    QStringList sql = {
        QStringLiteral("SELECT W.KLUCZ, W.MATERIAL, W.PRODUKT, W.ILOSC, W.CENA, W.WARTOSC, W.SERIA,"),
        QStringLiteral("  W.DATA_WAZNOSCI, W.TYPWIZYTY, W.PACJENT, P.NAZWA_HANDLOWA, P.OPIS_1 AS POSTAC,"),
        QStringLiteral("  P.JM_EWID AS OpisJM_ewid, P.KOD_KRESKOWY,"),
        QStringLiteral("  TRIM(COALESCE(PC.NAZWISKO, '') || ' ' || COALESCE(PC.IMIE, '')) AS NazwImie"),
        QStringLiteral("FROM WMagazynie W JOIN Produkty P ON P.KLUCZ = W.PRODUKT"),
        QStringLiteral("  LEFT JOIN Pacjenci PC ON PC.KLUCZ = W.PACJENT"),
        QStringLiteral("WHERE W.ZAKLAD = :z AND COALESCE(W.STATUS, '') IN ('', 'A')"),
        QStringLiteral("  AND (COALESCE(W.PACJENT, 0) = 0 OR W.PACJENT = :p)"),
        QStringLiteral("  AND (COALESCE(W.POBYT, 0) = 0 OR W.POBYT = :pb)")};
    QVariantList params = {Liczba(AWarunki, "ZakladWykazuStanow"), Liczba(AWarunki, "PacjentWykazuStanow"),
                           Liczba(AWarunki, "PobytWykazuStanow")};
    if (Logiczne(AWarunki, "NiezeroweWykazuStanow"))
        sql << QStringLiteral("  AND W.ILOSC > 0.00001");
    if (const QString nazwa = Tekst(AWarunki, "NazwaWykazuStanow"); !nazwa.isEmpty()) {
        sql << QStringLiteral("  AND UPPER(P.NAZWA_HANDLOWA) CONTAINING :n");
        params << nazwa.toUpper();
    }
    if (const QString typ = Tekst(AWarunki, "TypWizyty"); !typ.isEmpty()) {
        sql << QStringLiteral("  AND W.TYPWIZYTY = :t");
        params << typ;
    }
    sql << QStringLiteral(
        "ORDER BY W.DATA_WAZNOSCI NULLS LAST, P.NAZWA_HANDLOWA_PL, P.NAZWA_HANDLOWA, W.KLUCZ");
    m_wykazStanow->Close();
    m_wykazStanow->QuickExecSQL(sql, params);
}
