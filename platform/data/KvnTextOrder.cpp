#include "platform/data/KvnTextOrder.h"

#include <QChar>
#include <QString>
#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace KvnTextOrder {

namespace {

struct Tables {
    std::array<quint32, 65536> weight{};
    std::array<char16_t, 65536> folded{};
    // The weights renumbered densely from 1, so that four fit in 64 bits.
    std::array<quint16, 65536> dense{};
};

// Polish letters follow their base letter as letters of their own; ż comes after ź.
int PolishRank(char16_t c) {
    switch (c) {
    case u'ą':
    case u'ć':
    case u'ę':
    case u'ł':
    case u'ń':
    case u'ó':
    case u'ś':
    case u'ź':
        return 1;
    case u'ż':
        return 2;
    default:
        return 0;
    }
}

char16_t BaseLetter(QChar c) {
    if (c.unicode() == u'ł')
        return u'l';
    QChar base = c;
    while (base.decompositionTag() == QChar::Canonical) {
        const QString parts = base.decomposition();
        if (parts.isEmpty())
            break;
        base = parts.front();
    }
    return base.toCaseFolded().unicode();
}

quint32 WeightOf(char16_t unit) {
    const QChar c(unit);
    if (c.isSurrogate())
        return unit;
    const QChar f = c.toCaseFolded();
    if (f.isDigit())
        return 0x10000u + quint32(std::max(0, f.digitValue()));
    if (!f.isLetter())
        return f.unicode();
    const char16_t base = BaseLetter(f);
    if (base >= u'a' && base <= u'z')
        return 0x20000u + quint32(base - u'a') * 4u + quint32(PolishRank(f.unicode()));
    return 0x30000u + f.unicode();
}

const Tables& Get() {
    static const std::unique_ptr<Tables> tables = [] {
        auto t = std::make_unique<Tables>();
        for (int u = 0; u < 65536; ++u) {
            const auto unit = char16_t(u);
            t->weight[size_t(u)] = WeightOf(unit);
            t->folded[size_t(u)] = QChar(unit).isSurrogate() ? unit : QChar(unit).toCaseFolded().unicode();
        }
        std::vector<quint32> distinct(t->weight.begin(), t->weight.end());
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        for (size_t u = 0; u < 65536; ++u)
            t->dense[u] = quint16(std::lower_bound(distinct.begin(), distinct.end(), t->weight[u]) -
                                  distinct.begin() + 1);
        return t;
    }();
    return *tables;
}

} // namespace

int ComparePrimary(QStringView a, QStringView b) {
    const Tables& t = Get();
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (a[i] == b[i])
            continue;
        const quint32 wa = t.weight[a[i].unicode()];
        const quint32 wb = t.weight[b[i].unicode()];
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int Compare(QStringView a, QStringView b, bool caseSensitive) {
    if (const int primary = ComparePrimary(a, b))
        return primary;
    const Tables& t = Get();
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t fa = t.folded[a[i].unicode()];
        const char16_t fb = t.folded[b[i].unicode()];
        if (fa != fb)
            return fa < fb ? -1 : 1;
    }
    if (!caseSensitive)
        return 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return a[i].isLower() ? -1 : 1;
    return 0;
}

PrimaryKey MakePrimaryKey(QStringView text) {
    const Tables& t = Get();
    PrimaryKey key;
    for (qsizetype i = 0; i < 12; ++i)
        key.Part[i / 4] = key.Part[i / 4] << 16 | (i < text.size() ? t.dense[text[i].unicode()] : 0u);
    return key;
}

int ComparePrefix(QStringView text, QStringView value) {
    return ComparePrimary(text.left(std::min(text.size(), value.size())), value);
}

bool Equals(QStringView text, QStringView value, bool caseInsensitive) {
    if (text.size() != value.size())
        return false;
    return StartsWith(text, value, caseInsensitive);
}

bool StartsWith(QStringView text, QStringView value, bool caseInsensitive) {
    if (text.size() < value.size())
        return false;
    if (!caseInsensitive)
        return text.left(value.size()) == value;
    const Tables& t = Get();
    for (qsizetype i = 0; i < value.size(); ++i)
        if (t.folded[text[i].unicode()] != t.folded[value[i].unicode()])
            return false;
    return true;
}

} // namespace KvnTextOrder
