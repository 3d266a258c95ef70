#include "invoicing/dSprzedazZakupy.h"

#include "accounting/PolaZbioru.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "helpers/finfunc/FinFuncAccounting.h"
#include "platform/core/KvnError.h"

// The sales and purchase listing: headers with their definition, unit, firm and patient, joined
// with their lines. Every value of the filter enters as a parameter.

namespace {

struct TWarunki {
    QStringList czesci;
    QVariantList params;
    // Each ? of the condition becomes a named parameter of its own, bound by position.
    void Dodaj(QString c, const QVariantList& p = {}) {
        for (qsizetype i = c.indexOf(u'?'); i >= 0; i = c.indexOf(u'?'))
            c.replace(i, 1, QStringLiteral(":w%1").arg(++numer));
        czesci << c;
        params << p;
    }
    int numer = 0;
};

// The columns of the lines, those the header has too under the suffix _1.
QStringList KolumnyLinii() {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    q->SQL = {
        QStringLiteral("SELECT TRIM(F.RDB$FIELD_NAME) AS NAZWA, (SELECT COUNT(*) FROM RDB$RELATION_FIELDS H"),
        QStringLiteral(
            "  WHERE H.RDB$RELATION_NAME = 'DOKUMENTYKSIEGOWE' AND H.RDB$FIELD_NAME = F.RDB$FIELD_NAME)"),
        QStringLiteral(
            "  AS W_NAGLOWKU FROM RDB$RELATION_FIELDS F WHERE F.RDB$RELATION_NAME = 'SPECYFIKACJAFAKTURY'"),
        QStringLiteral("ORDER BY F.RDB$FIELD_POSITION")};
    q->Open();
    QStringList kolumny;
    for (; !q->Eof(); q->Next()) {
        const QString nazwa = q->FieldByName(QStringLiteral("NAZWA")).AsString().trimmed();
        kolumny << (q->FieldByName(QStringLiteral("W_NAGLOWKU")).AsInteger() > 0
                        ? QStringLiteral("SF.%1 AS %1_1").arg(nazwa)
                        : QStringLiteral("SF.%1").arg(nazwa));
    }
    return kolumny;
}

int LiczbaTekstu(const TKvnOpenDataObject& o, const char* name) {
    return Tekst(o, name).trimmed().toInt();
}

} // namespace

void TdmSprzedazZakupy::WykazDokumentowOtworz(TKvnOpenDataObject& o) {
    TKvnClientDataSet& w = *m_wykaz;
    w.Close();
    TWarunki war;
    if (const int klucz = LiczbaTekstu(o, "WykazDokumentowKsiegowychKlucz"); klucz > 0) {
        war.Dodaj(QStringLiteral("DK.Klucz = ?"), {klucz});
    } else {
        if (const int v = LiczbaTekstu(o, "WykazDokumentowKsiegowychRok"); v > 0)
            war.Dodaj(QStringLiteral("DK.Rok = ?"), {v});
        if (const int v = LiczbaTekstu(o, "WykazDokumentowKsiegowychMiesiac"); v > 0)
            war.Dodaj(QStringLiteral("DK.Miesiac = ?"), {v});
        if (const int v = LiczbaTekstu(o, "WykazDokumentowKsiegowychDefinicja"); v > 0)
            war.Dodaj(QStringLiteral("DK.Definicja = ?"), {v});
        const QString typ = Tekst(o, "WykazDokumentowKsiegowychTypDotyczy");
        if (!typ.isEmpty()) {
            war.Dodaj(QStringLiteral("DK.TypDotyczy = ?"), {typ});
            if (const int v = Liczba(o, "WykazDokumentowKsiegowychDotyczy"); v > 0) {
                if (typ == u"K")
                    war.Dodaj(QStringLiteral("DK.Firma = ?"), {v});
                else if (typ == u"C")
                    war.Dodaj(QStringLiteral("DK.Pacjent = ?"), {v});
            }
        }
        if (const QDateTime od = Data(o, "WykazDokumentowKsiegowychDataPocz"); ksiegi::JestData(od))
            war.Dodaj(QStringLiteral("DK.Data_rej >= ? AND DK.Rok >= ?"),
                      {QDateTime(od.date(), QTime(0, 0)), od.date().year()});
        if (const QDateTime kon = Data(o, "WykazDokumentowKsiegowychDataKon"); ksiegi::JestData(kon))
            war.Dodaj(QStringLiteral("DK.Data_rej < ? AND DK.Rok <= ?"),
                      {QDateTime(kon.date().addDays(1), QTime(0, 0)), kon.date().year()});
    }
    if (o.State() == u"ZESTAWIENIASPRZEDAZYZAKUPU") {
        const int rodzaj = Liczba(o, "RodzajSprzedazyZakupu");
        war.Dodaj(QStringLiteral("DK.Typ = ?"), {rodzaj == 0   ? QStringLiteral("F")
                                                 : rodzaj == 1 ? QStringLiteral("Z")
                                                               : QStringLiteral("R")});
        if (rodzaj == 0) {
            if (const int p = Liczba(o, "RodzajSprzedazyParagony"); p == 1)
                war.Dodaj(QStringLiteral("COALESCE(DK.Paragon, 0) <> 0"));
            else if (p == 2)
                war.Dodaj(QStringLiteral("COALESCE(DK.Paragon, 0) = 0"));
        }
        if (const QString rejestry = Tekst(o, "RejestrySprzedazyZakupu"); !rejestry.isEmpty()) {
            QStringList znaki;
            QVariantList klucze;
            for (const QString& r : rejestry.split(u';', Qt::SkipEmptyParts))
                if (const int k = r.trimmed().toInt(); k > 0) {
                    znaki << QStringLiteral("?");
                    klucze << k;
                }
            if (!znaki.isEmpty())
                war.Dodaj(QStringLiteral("DK.Definicja IN (%1)").arg(znaki.join(u',')), klucze);
        }
        if (const int v = Liczba(o, "FirmaSprzedazyZakupu"); v > 0)
            war.Dodaj(QStringLiteral("DK.Firma = ?"), {v});
        if (const int v = Liczba(o, "PacjentSprzedazyZakupu"); v > 0)
            war.Dodaj(QStringLiteral("DK.Pacjent = ?"), {v});
        if (const int v = Liczba(o, "ZakladSprzedazyZakupu"); v > 0)
            war.Dodaj(QStringLiteral("COALESCE(SF.Zaklad, DK.Zaklad) = ?"), {v});
        if (rodzaj == 0 || rodzaj == 1) {
            if (const int v = Liczba(o, "CennikSprzedazyZakupu"); v != 0)
                war.Dodaj(QStringLiteral("SF.Cennik = ?"), {v});
            if (const int v = Liczba(o, "CenaSprzedazyZakupu"); v > 0)
                war.Dodaj(QStringLiteral("SF.PozycjaCennika = ?"), {v});
        }
        if (const QString t = Tekst(o, "TypPlatnosciSprzedazyZakupu"); !t.isEmpty())
            war.Dodaj(QStringLiteral("UPPER(CAST(DK.Dane AS VARCHAR(8000))) CONTAINING ?"),
                      {QStringLiteral("TYPPLATNOSCI=") + t.toUpper()});
        if (Logiczne(o, "BezProForma"))
            war.Dodaj(QStringLiteral("COALESCE(DF.PodRodzaj, '') <> 'PRF'"));
    }
    const QString sql = Tekst(o, "Sql");
    if (!sql.isEmpty()) {
        war.czesci << u'(' + sql + u')';
        war.params << ksiegi::ParametrySql(o);
    }
    if (war.czesci.isEmpty())
        return;
    // The sort is accepted only as column names with their directions.
    const QString order = Tekst(o, "order").trimmed();
    if (!order.isEmpty() && !ksiegi::PorzadekKolumn(order))
        throw EKvnError(QStringLiteral("Niepoprawny porządek wykazu: %1").arg(order));
    QStringList tekst{
        QStringLiteral("SELECT DK.*, TRIM(DK.Nr_dokum) AS Nr_dokum_trim,"),
        QStringLiteral("  DF.Typ AS DF_Typ, DF.Rodzaj AS DF_Rodzaj, DF.PodRodzaj AS DF_PodRodzaj,"),
        QStringLiteral("  DF.Nazwa AS DF_nazwa, ZK.Ident AS ZK_Ident, ZK.Nazwa AS ZK_Nazwa,"),
        QStringLiteral("  FR.Nazwa AS FR_Nazwa, FR.Grupa AS FR_Grupa, FR.Centrala AS FR_Centrala,"),
        QStringLiteral("  FR.NIP AS FR_NIP, FR.UE_KRAJ AS FR_UE_Kraj, FR.UE_NIP AS FR_UE_NIP,"),
        QStringLiteral("  PA.Nazwisko, PA.Imie, PA.Pesel, PA.AdrMiejscowosc, PA.AdrUlica, PA.AdrDom,"),
        QStringLiteral("  PA.AdrLokal, ") + KolumnyLinii().join(QStringLiteral(", ")),
        QStringLiteral("FROM DokumentyKsiegowe DK"),
        QStringLiteral("  JOIN DefinicjeDokKsiegowych DF ON DF.Klucz = DK.Definicja AND DF.Rok = DK.Rok"),
        QStringLiteral("  LEFT JOIN SpecyfikacjaFaktury SF ON SF.Dokument = DK.Klucz"),
        QStringLiteral("  LEFT JOIN Zaklady ZK ON ZK.Klucz = DK.Zaklad"),
        QStringLiteral("  LEFT JOIN Firmy FR ON FR.Klucz = DK.Firma"),
        QStringLiteral("  LEFT JOIN Pacjenci PA ON PA.Klucz = DK.Pacjent"),
        QStringLiteral("WHERE ") + WarunekPodmiotuFinansowego(Podmiot, QStringLiteral("DK")) +
            QStringLiteral(" AND ") + war.czesci.join(QStringLiteral(" AND ")),
        QStringLiteral("ORDER BY ") +
            (order.isEmpty() ? QStringLiteral("DK.Rok, DK.Miesiac, DK.Nr_dokum, DK.Klucz, SF.Lp") : order)};
    if (sql.isEmpty()) {
        w.QuickExecSQL(tekst, war.params);
        return;
    }
    // A condition that came with the filter may be any text: it is read in a transaction that
    // cannot write.
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    if (db.InTransaction())
        w.QuickExecSQL(tekst, war.params);
    else
        db.RunReadOnly([&] { w.QuickExecSQL(tekst, war.params); });
}
