#include "ui/dialogs/dHistoriaZmian.h"

#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"

QList<TKopiaHistoriiZmian> TdmHistoriaZmian::Kopie(const QString& AKlucz) {
    auto query = NewQuery(true);
    query->SQL = {QStringLiteral("SELECT * FROM Historia_zmian"), QStringLiteral("WHERE klucz = :klucz"),
                  QStringLiteral("ORDER BY Kiedy")};
    query->Params = {AKlucz};
    query->Open();
    QList<TKopiaHistoriiZmian> kopie;
    for (; !query->Eof(); query->Next())
        kopie.append({query->FieldByName(QStringLiteral("KIEDY")).AsDateTime(),
                      query->FieldByName(QStringLiteral("KTO")).AsInteger(),
                      query->FieldByName(QStringLiteral("DANE")).AsString()});
    return kopie;
}
