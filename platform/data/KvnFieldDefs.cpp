#include "platform/data/KvnFieldDefs.h"

namespace {

// Up to this many columns a plain walk is as quick as the index.
constexpr size_t kUnindexed = 8;

} // namespace

KvnFieldDef& KvnFieldDefs::Add(const QString& name, KvnFieldType type, int size, bool required) {
    m_defs.push_back(KvnFieldDef{name, type, size, required});
    if (m_indexed)
        Remember(name, int(m_defs.size() - 1));
    return m_defs.back();
}

void KvnFieldDefs::Remember(const QString& name, int index) const {
    const QString key = name.toCaseFolded();
    if (!m_index.contains(key))
        m_index.insert(key, index);
}

void KvnFieldDefs::Index() const {
    m_index.clear();
    m_index.reserve(qsizetype(m_defs.size()));
    for (size_t i = 0; i < m_defs.size(); ++i)
        Remember(m_defs[i].Name, int(i));
    m_indexed = true;
}

int KvnFieldDefs::IndexOf(const QString& name) const {
    if (m_defs.size() <= kUnindexed) {
        for (size_t i = 0; i < m_defs.size(); ++i)
            if (m_defs[i].Name.compare(name, Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    }
    if (!m_indexed)
        Index();
    // Column names are plain ASCII words: folded on the stack, so that a look-up allocates
    // nothing; any other name is folded as the index was.
    constexpr qsizetype kShort = 64;
    char16_t folded[kShort];
    const qsizetype size = name.size();
    bool ascii = size <= kShort;
    for (qsizetype i = 0; ascii && i < size; ++i) {
        const char16_t c = name.at(i).unicode();
        ascii = c < 0x80;
        folded[i] = c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
    }
    if (!ascii)
        return m_index.value(name.toCaseFolded(), -1);
    return m_index.value(QString::fromRawData(reinterpret_cast<const QChar*>(folded), size), -1);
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
