#include "ui/controls/KvnOpisOsoby.h"

#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFunc.h"

namespace {

QStringList Row(const QString& sql, int key) {
    if (key <= 0)
        return {};
    auto query = NewQuery();
    query->SQL = {sql};
    query->Params = {key};
    query->Open();
    if (query->IsEmpty())
        return {};
    QStringList values;
    for (int i = 0; i < query->FieldCount(); ++i)
        values << TranslatePolish(query->Fields(i).AsString(), false).trimmed();
    return values;
}

} // namespace

QString OpisOsobyKlucza(int key) {
    const QStringList row = Row(QStringLiteral("SELECT nazwisko, imie FROM Osoby WHERE klucz = :klucz"), key);
    return row.isEmpty() ? QString() : (row.at(0) + QLatin1Char(' ') + row.at(1)).trimmed();
}

QString OpisZakladuKlucza(int key) {
    const QStringList row = Row(QStringLiteral("SELECT nazwa FROM Zaklady WHERE klucz = :klucz"), key);
    return row.isEmpty() ? QString() : row.at(0);
}
