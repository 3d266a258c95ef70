#pragma once

#include <QString>
#include <functional>

// The one source of new identifiers of documents ("{8-4-4-4-12}", braces included). Programs take
// QUuid's random ones; tests install a fixed sequence, so that a document built twice from the same
// data gives the same text.
class KvnGuid {
public:
    using Source = std::function<QString()>;

    static QString New();
    // An empty source restores QUuid's.
    static void Install(Source source);
};

// RAII for tests: every identifier is the fixed text until the scope ends.
class KvnGuidScope {
public:
    explicit KvnGuidScope(const QString& fixed = QStringLiteral("{00000000-0000-4000-8000-000000000001}"));
    ~KvnGuidScope();
    KvnGuidScope(const KvnGuidScope&) = delete;
    KvnGuidScope& operator=(const KvnGuidScope&) = delete;
};
