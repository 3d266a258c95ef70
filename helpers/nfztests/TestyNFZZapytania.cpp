#include "helpers/nfztests/TestyNFZZapytania.h"

#include "framework/session/dmDataBase.h"

namespace {
thread_local TTestyNFZZapytania* current = nullptr;
}

TTestyNFZZapytania::TTestyNFZZapytania() : m_previous(current) {
    current = this;
}

TTestyNFZZapytania::~TTestyNFZZapytania() {
    current = m_previous;
}

TTestyNFZZapytania* TTestyNFZZapytania::Current() {
    return current;
}

TKvnSqlQuery& TTestyNFZZapytania::Query(const QStringList& sql) {
    const QString text = sql.join(u'\n');
    auto found = m_queries.constFind(text);
    if (found != m_queries.constEnd())
        return **found;
    std::shared_ptr<TKvnSqlQuery> query(NewQuery().release());
    m_queries.insert(text, query);
    return *query;
}

TTestyNFZZapytanie::TTestyNFZZapytanie(const QStringList& sql) : m_sql(sql) {
    if (TTestyNFZZapytania* cache = TTestyNFZZapytania::Current()) {
        m_query = &cache->Query(sql);
        return;
    }
    m_owned = NewQuery();
    m_query = m_owned.get();
}

bool TTestyNFZZapytanie::Open(const QVariantList& params) {
    return IsRecord(*m_query, m_sql, params);
}
