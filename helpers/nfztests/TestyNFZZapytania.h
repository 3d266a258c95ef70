#pragma once

#include "framework/session/KvnSqlQuery.h"

#include <QHash>
#include <QStringList>
#include <memory>

// While one lives on a thread, the NFZ tests of that thread run their look-ups on its queries, one
// per statement text, prepared once; without one every look-up prepares a query of its own. Batch
// work over many visits or stays keeps one for the whole run.
class TTestyNFZZapytania {
public:
    TTestyNFZZapytania();
    ~TTestyNFZZapytania();
    TTestyNFZZapytania(const TTestyNFZZapytania&) = delete;
    TTestyNFZZapytania& operator=(const TTestyNFZZapytania&) = delete;

    static TTestyNFZZapytania* Current();
    TKvnSqlQuery& Query(const QStringList& sql);

private:
    QHash<QString, std::shared_ptr<TKvnSqlQuery>> m_queries;
    TTestyNFZZapytania* m_previous;
};

// The query for one look-up: the live cache's, or one of its own.
class TTestyNFZZapytanie {
public:
    explicit TTestyNFZZapytanie(const QStringList& sql);
    // Opens the SELECT with values bound by position; true when it gave a row.
    bool Open(const QVariantList& params);
    TKvnSqlQuery& operator*() { return *m_query; }
    TKvnSqlQuery* operator->() { return m_query; }

private:
    QStringList m_sql;
    std::unique_ptr<TKvnSqlQuery> m_owned;
    TKvnSqlQuery* m_query;
};
