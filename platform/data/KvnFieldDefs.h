#pragma once

#include "platform/data/KvnFieldDef.h"

#include <QHash>
#include <vector>

// The column definitions of a dataset, in column order; names compare without regard to case.
// A wide table's columns are looked up by name for every field at every opening, so the names
// are indexed once they are asked for; a definition handed out for writing drops the index.
class KvnFieldDefs {
public:
    KvnFieldDef& Add(const QString& name, KvnFieldType type, int size = 0, bool required = false);
    void Clear() {
        m_defs.clear();
        m_index.clear();
        m_indexed = false;
    }
    int Count() const { return int(m_defs.size()); }
    bool IsEmpty() const { return m_defs.empty(); }
    const KvnFieldDef& operator[](int index) const { return m_defs.at(size_t(index)); }
    KvnFieldDef& operator[](int index) {
        m_indexed = false;
        return m_defs.at(size_t(index));
    }
    int IndexOf(const QString& name) const;
    const KvnFieldDef* Find(const QString& name) const;

    auto begin() const { return m_defs.begin(); }
    auto end() const { return m_defs.end(); }
    bool operator==(const KvnFieldDefs& other) const;

private:
    void Index() const;
    void Remember(const QString& name, int index) const;

    std::vector<KvnFieldDef> m_defs;
    // Case-folded name to the first column of that name.
    mutable QHash<QString, int> m_index;
    mutable bool m_indexed = false;
};
