#include "platform/firebird/FbStatementCache.h"

#include "platform/firebird/FbStatus.h"

FbPreparedStatement::FbPreparedStatement() = default;

FbPreparedStatement::~FbPreparedStatement() {
    Free();
}

void FbPreparedStatement::Free() noexcept {
    if (handle)
        FbStatus().End(handle, [](auto* statement, auto* s) { statement->free(s); });
}

FbStatementCache::FbStatementCache() = default;

FbStatementCache::~FbStatementCache() {
    Drop();
}

std::unique_ptr<FbPreparedStatement> FbStatementCache::Take(const QString& sql) {
    const auto found = m_byText.constFind(sql);
    if (found == m_byText.cend())
        return nullptr;
    // The entries of one text are found newest first, as they were added.
    const Idle::iterator at = found.value();
    m_byText.erase(found);
    std::unique_ptr<FbPreparedStatement> prepared = std::move(*at);
    m_idle.erase(at);
    return prepared;
}

void FbStatementCache::Give(std::unique_ptr<FbPreparedStatement> prepared) noexcept {
    if (!prepared || !prepared->handle || prepared->generation != m_generation || m_limit == 0)
        return;
    // Short of memory, the statement is simply freed, as if never kept.
    try {
        m_idle.push_front(std::move(prepared));
    } catch (...) {
        return;
    }
    try {
        m_byText.insert(m_idle.front()->sql, m_idle.begin());
    } catch (...) {
        m_idle.pop_front();
        return;
    }
    Trim();
}

void FbStatementCache::Drop() noexcept {
    ++m_generation;
    m_byText.clear();
    m_idle.clear();
}

void FbStatementCache::SetLimit(std::size_t limit) noexcept {
    m_limit = limit;
    Trim();
}

void FbStatementCache::Trim() noexcept {
    while (m_idle.size() > m_limit) {
        const Idle::iterator oldest = std::prev(m_idle.end());
        m_byText.remove((*oldest)->sql, oldest);
        m_idle.erase(oldest);
    }
}
