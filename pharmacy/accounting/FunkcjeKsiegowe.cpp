#include "pharmacy/accounting/FunkcjeKsiegowe.h"

#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "helpers/finfunc/FinFuncAccounting.h"
#include "helpers/finfunc/PlanKont.h"
#include "platform/core/KvnError.h"

#include <QSet>

namespace {

const QString kNl = QStringLiteral("\n\r");

} // namespace

void SprawdzKontoKasyBanku(const QString& AKlucze, int ARok, int APodmiot, int ADotyczy) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    QStringList sql = {QStringLiteral("SELECT FIRST 1 1 FROM DefinicjeDokKsiegowych WHERE ") +
                           WarunekPodmiotuFinansowego(APodmiot, QString()),
                       QStringLiteral("  AND rok = :rok AND typ IN ('K', 'B') AND klucze = :klucze")};
    QVariantList params = {ARok, AKlucze};
    if (ADotyczy >= 1) {
        sql << QStringLiteral("  AND dotyczy = :dotyczy");
        params << ADotyczy;
    }
    if (db.IsRecord(*q, sql, params))
        throw EKvnError(QStringLiteral("Konto kasy/banku księgowane jest automatycznie") + kNl +
                        QStringLiteral("w raporcie kasowym / wyciągu bankowym"));
}

void PobierzSkladnikKonta(TOpisDefinicjiKonta& AOpis, int ARok, int AKlucz) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = {QStringLiteral("SELECT * FROM SkladnikiKont WHERE rok = :rok AND klucz = :klucz")};
    q->Params = {ARok, AKlucz};
    q->Open();
    if (q->IsEmpty()) {
        AOpis = TOpisDefinicjiKonta();
        return;
    }
    CzytajOpisDefinicjiKonta(*q, AOpis);
}

QString ProcentyVatRoku(int ARok) {
    TKvnProgram* program = TKvnProgram::Current();
    if (!program)
        return {};
    const QString group = QString::number(ARok);
    program->LoadGroup(group, false);
    return program->Params.SectionText(group + QStringLiteral(":ProcentyVat"));
}

QString WykazDefinicjiDokKsiegowych(const QStringList& ATypy, int APodmiot, int ARokOd, int ARokDo,
                                    bool AWszystkieTypy) {
    QStringList sql = {
        QStringLiteral("SELECT D.klucz, D.rok, D.nazwa, D.typ, D.rodzaj, Z.nazwa AS nazwa_zakladu"),
        QStringLiteral("FROM DefinicjeDokKsiegowych D LEFT JOIN Zaklady Z ON Z.klucz = D.zaklad"),
        QStringLiteral("WHERE")};
    QVariantList params;
    if (!ATypy.isEmpty()) {
        QStringList znaki;
        for (const QString& typ : ATypy) {
            if (typ.size() != 1 || !typ.at(0).isLetter())
                throw EKvnError(QStringLiteral("Niepoprawny typ definicji dokumentu: ") + typ);
            znaki << QStringLiteral(":typ") + QString::number(znaki.size());
            params << typ;
        }
        sql << QStringLiteral("  D.typ IN (") + znaki.join(QStringLiteral(", ")) + QStringLiteral(")");
    } else if (AWszystkieTypy) {
        sql << QStringLiteral("  D.typ IN ('F', 'Z', 'R', 'P', 'K', 'B', 'M', 'E', 'T', 'V', 'L', 'C')");
    } else {
        sql << QStringLiteral("  (D.typ IN ('F', 'Z', 'R') OR (D.typ = 'T' AND D.rodzaj = 'P' AND")
            << QStringLiteral("   UPPER(CAST(D.dane AS VARCHAR(8000))) CONTAINING 'DOTYCZY=T'))");
    }
    sql << QStringLiteral("  AND NOT (D.typ = 'C' AND D.rodzaj IN ('_BB', '_KB', '_KK'))")
        // Of the definitions equal in year, type, kind, subkind, entity and unit only the lowest key.
        << QStringLiteral("  AND NOT EXISTS (SELECT 1 FROM DefinicjeDokKsiegowych X WHERE X.klucz < D.klucz")
        << QStringLiteral(
               "    AND X.rok = D.rok AND X.typ = D.typ AND X.rodzaj IS NOT DISTINCT FROM D.rodzaj")
        << QStringLiteral("    AND X.podrodzaj IS NOT DISTINCT FROM D.podrodzaj")
        << QStringLiteral("    AND X.podmiot_finansowy IS NOT DISTINCT FROM D.podmiot_finansowy")
        << QStringLiteral("    AND COALESCE(X.zaklad, 0) = COALESCE(D.zaklad, 0))")
        << QStringLiteral("  AND ") + WarunekPodmiotuFinansowego(APodmiot, QStringLiteral("D"))
        << QStringLiteral("  AND D.rok BETWEEN :rokod AND :rokdo")
        << QStringLiteral("ORDER BY D.typ, D.nazwa, D.rok DESC, D.klucz");
    params << ARokOd << ARokDo;
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = sql;
    q->Params = params;
    q->Open();
    QStringList linie;
    QSet<int> klucze;
    for (; !q->Eof(); q->Next()) {
        const int klucz = q->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
        if (klucze.contains(klucz))
            continue;
        klucze.insert(klucz);
        QString opis = Tekst(*q, "NAZWA");
        if (Tekst(*q, "TYP") == u"C") {
            const QString rodzaj = Tekst(*q, "RODZAJ");
            if (rodzaj == u"_CZ")
                opis = QStringLiteral("Naliczenia czynszowe");
            else if (rodzaj == u"_SP")
                opis = QStringLiteral("Spółdzielcze");
            else
                opis.remove(QStringLiteral("Właściciel instalacji, "));
        }
        const QString zaklad = Tekst(*q, "NAZWA_ZAKLADU");
        if (!zaklad.isEmpty())
            opis += QStringLiteral(", ") + zaklad;
        linie << QString::number(klucz) + u'=' + opis;
    }
    return linie.isEmpty() ? QString() : linie.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

void SaveSystemData(const QString& AParams, const QString& AVariables, const QString& AFormats) {
    TdmDataBase::GlobalRequired().SaveSystemData(AParams, AVariables, AFormats);
}
