#include "platform/data/KvnNameIndex.h"
#include "platform/data/KvnNameCompare.h"

#include <QChar>
#include <algorithm>

size_t KvnNameIndex::Hash(QStringView name) {
    // Each letter as the case-insensitive comparison sees it. Surrogates add nothing: the
    // comparison folds them as pairs, and equal names still hash alike without them.
    size_t hash = 14695981039346656037ull;
    for (const QChar c : name) {
        char16_t unit = c.unicode();
        if (unit < 0x80) {
            if (unit >= u'A' && unit <= u'Z')
                unit = char16_t(unit + (u'a' - u'A'));
        } else if (c.isSurrogate()) {
            continue;
        } else {
            unit = QChar::toCaseFolded(unit);
        }
        hash = (hash ^ unit) * 1099511628211ull;
    }
    return hash;
}

bool KvnSameName(QStringView a, QStringView b) {
    if (a.size() != b.size())
        return false;
    // Field names are ASCII nearly always: the general comparison folds every letter through
    // the Unicode tables, a cost paid on every value read by name.
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x == y)
            continue;
        if (x >= 0x80 || y >= 0x80)
            return a.sliced(i).compare(b.sliced(i), Qt::CaseInsensitive) == 0;
        if (x >= u'A' && x <= u'Z')
            x = char16_t(x + (u'a' - u'A'));
        if (y >= u'A' && y <= u'Z')
            y = char16_t(y + (u'a' - u'A'));
        if (x != y)
            return false;
    }
    return true;
}

void KvnNameIndex::Clear() {
    m_slots.clear();
    m_count = 0;
}

void KvnNameIndex::Grow() {
    std::vector<Slot> old = std::move(m_slots);
    m_slots.assign(std::max<size_t>(32, old.size() * 2), Slot{});
    const size_t mask = m_slots.size() - 1;
    for (Slot& slot : old) {
        if (slot.position < 0)
            continue;
        size_t at = slot.hash & mask;
        while (m_slots[at].position >= 0)
            at = (at + 1) & mask;
        m_slots[at] = std::move(slot);
    }
}

void KvnNameIndex::Add(const QString& name, int position) {
    if ((m_count + 1) * 2 > m_slots.size())
        Grow();
    const size_t hash = Hash(name);
    const size_t mask = m_slots.size() - 1;
    size_t at = hash & mask;
    while (m_slots[at].position >= 0)
        at = (at + 1) & mask;
    m_slots[at] = Slot{name, position, hash};
    ++m_count;
}

int KvnNameIndex::Find(QStringView name) const {
    if (m_slots.empty())
        return -1;
    const size_t hash = Hash(name);
    const size_t mask = m_slots.size() - 1;
    // Equal names are all looked at, wherever growing put them: the first position wins.
    int found = -1;
    for (size_t at = hash & mask; m_slots[at].position >= 0; at = (at + 1) & mask) {
        const Slot& slot = m_slots[at];
        if (slot.hash == hash && KvnSameName(slot.name, name) && (found < 0 || slot.position < found))
            found = slot.position;
    }
    return found;
}
