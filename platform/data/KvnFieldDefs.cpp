#include "platform/data/KvnFieldDefs.h"

KvnFieldDef& KvnFieldDefs::Add(const QString& name, KvnFieldType type, int size, bool required) {
    m_defs.push_back(KvnFieldDef{name, type, size, required});
    // A provider asks for each new column's name before adding it: a built index grows with the
    // columns instead of being made again for every one.
    if (m_namesBuilt)
        m_names.Add(name, int(m_defs.size() - 1));
    return m_defs.back();
}

int KvnFieldDefs::IndexOf(const QString& name) const {
    // A few columns are quicker walked than hashed.
    constexpr size_t kWalked = 16;
    if (m_defs.size() <= kWalked) {
        for (size_t i = 0; i < m_defs.size(); ++i)
            if (m_defs[i].Name.compare(name, Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    }
    if (!m_namesBuilt) {
        m_names.Clear();
        for (size_t i = 0; i < m_defs.size(); ++i)
            m_names.Add(m_defs[i].Name, int(i));
        m_namesBuilt = true;
    }
    return m_names.Find(name);
}

const KvnFieldDef* KvnFieldDefs::Find(const QString& name) const {
    const int index = IndexOf(name);
    return index < 0 ? nullptr : &m_defs[size_t(index)];
}

bool KvnFieldDefs::operator==(const KvnFieldDefs& other) const {
    if (m_defs.size() != other.m_defs.size())
        return false;
    for (size_t i = 0; i < m_defs.size(); ++i) {
        const KvnFieldDef& a = m_defs[i];
        const KvnFieldDef& b = other.m_defs[i];
        if (a.Name.compare(b.Name, Qt::CaseInsensitive) != 0 || a.DataType != b.DataType || a.Size != b.Size)
            return false;
    }
    return true;
}
