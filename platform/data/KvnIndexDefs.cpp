#include "platform/data/KvnIndexDefs.h"

KvnIndexDef& KvnIndexDefs::Add(const QString& name, const QString& fields, KvnIndexOptions options,
                               const QString& descFields, const QString& caseInsFields) {
    KvnIndexDef def{name, fields, options, descFields, caseInsFields};
    const int index = IndexOf(name);
    if (index >= 0) {
        m_defs[size_t(index)] = def;
        return m_defs[size_t(index)];
    }
    m_defs.push_back(def);
    return m_defs.back();
}

bool KvnIndexDefs::Remove(const QString& name) {
    const int index = IndexOf(name);
    if (index < 0)
        return false;
    m_defs.erase(m_defs.begin() + index);
    return true;
}

int KvnIndexDefs::IndexOf(const QString& name) const {
    for (size_t i = 0; i < m_defs.size(); ++i)
        if (m_defs[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

const KvnIndexDef* KvnIndexDefs::Find(const QString& name) const {
    const int index = IndexOf(name);
    return index < 0 ? nullptr : &m_defs[size_t(index)];
}
