#pragma once

#include "framework/session/KvnSqlQuery.h"

#include <QString>
#include <QVariantList>
#include <memory>

// The reads the NFZ invoice dialog and its line builders make of the session's database: a
// SELECT with its values bound, and the current row's columns by name.
namespace OdczytNFZ {

std::unique_ptr<TKvnSqlQuery> Otworz(const QString& ASql, const QVariantList& AParams);

inline int Int(const TKvnSqlQuery& q, const char* name) {
    return q.FieldByName(QString::fromLatin1(name)).AsInteger();
}
inline double Num(const TKvnSqlQuery& q, const char* name) {
    return q.FieldByName(QString::fromLatin1(name)).AsFloat();
}
inline QString Str(const TKvnSqlQuery& q, const char* name) {
    return q.FieldByName(QString::fromLatin1(name)).AsString().trimmed();
}

} // namespace OdczytNFZ
