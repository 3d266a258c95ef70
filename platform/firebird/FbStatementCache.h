#pragma once

#include "platform/firebird/FbColumn.h"
#include "platform/firebird/FbHandles.h"

#include <QHash>
#include <QString>
#include <cstddef>
#include <list>
#include <memory>
#include <vector>

namespace Firebird {
class IMessageMetadata;
class IStatement;
} // namespace Firebird

// What preparing one text gave: the server's handle and the layouts of its parameters and rows,
// shared by every execution of the text but by one statement at a time (the handle holds one
// cursor).
struct FbPreparedStatement {
    // The text the server got, the key of the cache.
    QString sql;
    unsigned type = 0;
    unsigned inputCount = 0;
    FbRef<Firebird::IStatement> handle;
    FbRef<Firebird::IMessageMetadata> input;
    // The declared type of each parameter.
    std::vector<unsigned> inputTypes;
    FbRef<Firebird::IMessageMetadata> output;
    std::vector<FbColumn> columns;
    // The schema the handle was prepared against (see FbStatementCache::Generation).
    int generation = 0;

    FbPreparedStatement();
    ~FbPreparedStatement();
    FbPreparedStatement(const FbPreparedStatement&) = delete;
    FbPreparedStatement& operator=(const FbPreparedStatement&) = delete;

    // Lets the server free the handle; a handle of a connection already gone is only let go.
    void Free() noexcept;
};

// The idle prepared statements of one connection, so that a text is prepared once and then only
// executed. A statement takes an idle one of its text or prepares its own, and gives it back
// when done; past the limit the least recently used idle ones are freed. Everything prepared
// before a change of the schema or a reconnection is freed instead of kept.
class FbStatementCache {
public:
    // Enough for the texts of a working session; each idle handle holds memory on the server.
    static constexpr std::size_t kDefaultLimit = 256;

    FbStatementCache();
    ~FbStatementCache();
    FbStatementCache(const FbStatementCache&) = delete;
    FbStatementCache& operator=(const FbStatementCache&) = delete;

    // An idle statement of the text (the most recently used one), or nullptr.
    std::unique_ptr<FbPreparedStatement> Take(const QString& sql);
    // Keeps the statement for the next one of its text, or frees it when it is of an older schema.
    void Give(std::unique_ptr<FbPreparedStatement> prepared) noexcept;
    // Frees every idle statement and makes those still in use be freed when given back.
    void Drop() noexcept;
    // Changes with every Drop.
    int Generation() const { return m_generation; }

    std::size_t IdleCount() const { return m_idle.size(); }
    std::size_t Limit() const { return m_limit; }
    // 0 keeps nothing.
    void SetLimit(std::size_t limit) noexcept;

private:
    using Idle = std::list<std::unique_ptr<FbPreparedStatement>>;

    void Trim() noexcept;

    // Most recently given back first.
    Idle m_idle;
    QMultiHash<QString, Idle::iterator> m_byText;
    std::size_t m_limit = kDefaultLimit;
    int m_generation = 0;
};
