#pragma once

#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnRecordFields.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"

#include <QStringList>
#include <QVariantList>
#include <memory>

// What the helper routines share to run their look-ups: a query of the caller or one of their
// own, opened with bound values, and the raw values of a row by column name.
namespace FinSql {

// The caller's query, or a new one of the session module kept alive by `owned`.
inline TKvnSqlQuery& Use(TKvnSqlQuery* given, std::unique_ptr<TKvnSqlQuery>& owned) {
    if (given)
        return *given;
    owned = NewQuery();
    return *owned;
}

// Opens the SELECT with the values bound by position; true when it gave a row.
inline bool Open(TKvnSqlQuery& query, const QStringList& sql, const QVariantList& params = {}) {
    return IsRecord(query, sql, params);
}

inline QVariant Value(const KvnRecordFields& row, const QString& column) {
    return WartoscKolumny(row, column);
}

inline QString Text(const KvnRecordFields& row, const QString& column) {
    return TekstKolumny(row, column);
}

inline int Integer(const KvnRecordFields& row, const QString& column) {
    return LiczbaKolumny(row, column);
}

} // namespace FinSql
