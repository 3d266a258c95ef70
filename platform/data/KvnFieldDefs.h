#pragma once

#include "platform/data/KvnFieldDef.h"
#include "platform/data/KvnNameIndex.h"

#include <vector>

// The column definitions of a dataset, in column order; names compare without regard to case.
class KvnFieldDefs {
public:
    KvnFieldDef& Add(const QString& name, KvnFieldType type, int size = 0, bool required = false);
    void Clear() {
        m_defs.clear();
        m_namesBuilt = false;
    }
    int Count() const { return int(m_defs.size()); }
    bool IsEmpty() const { return m_defs.empty(); }
    const KvnFieldDef& operator[](int index) const { return m_defs.at(size_t(index)); }
    KvnFieldDef& operator[](int index) {
        m_namesBuilt = false;
        return m_defs.at(size_t(index));
    }
    int IndexOf(const QString& name) const;
    const KvnFieldDef* Find(const QString& name) const;

    auto begin() const { return m_defs.begin(); }
    auto end() const { return m_defs.end(); }
    bool operator==(const KvnFieldDefs& other) const;

private:
    std::vector<KvnFieldDef> m_defs;
    // Wide results find their columns by name through it; made again after a change.
    mutable KvnNameIndex m_names;
    mutable bool m_namesBuilt = false;
};
