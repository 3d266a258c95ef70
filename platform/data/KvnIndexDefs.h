#pragma once

#include "platform/data/KvnIndexDef.h"

#include <vector>

// The named indexes of a dataset; names compare without regard to case. The loaded order,
// DEFAULT_ORDER, is always there and is not listed.
class KvnIndexDefs {
public:
    // A second index of the same name replaces the first.
    KvnIndexDef& Add(const QString& name, const QString& fields, KvnIndexOptions options = {},
                     const QString& descFields = {}, const QString& caseInsFields = {});
    bool Remove(const QString& name);
    void Clear() { m_defs.clear(); }
    int Count() const { return int(m_defs.size()); }
    const KvnIndexDef& operator[](int index) const { return m_defs.at(size_t(index)); }
    int IndexOf(const QString& name) const;
    const KvnIndexDef* Find(const QString& name) const;

    auto begin() const { return m_defs.begin(); }
    auto end() const { return m_defs.end(); }

private:
    std::vector<KvnIndexDef> m_defs;
};
