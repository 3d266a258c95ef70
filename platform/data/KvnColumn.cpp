#include "platform/data/KvnColumn.h"
#include "platform/data/KvnTextOrder.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringDecoder>
#include <type_traits>
#include <vector>

namespace {

constexpr qint64 MsPerDay = 86400000;

// Numbers and dates as one plain integer or double per row, with a null mark per row.
template <typename T, typename Traits> class ScalarColumn final : public KvnColumn {
public:
    explicit ScalarColumn(KvnFieldType type) : KvnColumn(type) {}

    qsizetype Size() const override { return qsizetype(m_values.size()); }
    void Reserve(qsizetype rows) override {
        m_values.reserve(size_t(rows));
        m_null.reserve(size_t(rows));
    }
    void Clear() override {
        m_values.clear();
        m_values.shrink_to_fit();
        m_null.clear();
        m_null.shrink_to_fit();
    }
    void Squeeze() override {
        m_values.shrink_to_fit();
        m_null.shrink_to_fit();
    }
    void AppendNull() override {
        m_values.push_back(T{});
        m_null.push_back(true);
    }
    bool IsNull(qsizetype row) const override { return m_null[size_t(row)]; }
    QVariant Get(qsizetype row) const override {
        return m_null[size_t(row)] ? QVariant() : Traits::ToVariant(m_values[size_t(row)]);
    }
    void Set(qsizetype row, const QVariant& value) override {
        const bool null = !value.isValid();
        m_null[size_t(row)] = null;
        m_values[size_t(row)] = null ? T{} : Traits::FromVariant(value);
    }
    int Compare(qsizetype a, qsizetype b, bool) const override {
        const bool nullA = m_null[size_t(a)];
        const bool nullB = m_null[size_t(b)];
        if (nullA || nullB)
            return nullA == nullB ? 0 : (nullA ? -1 : 1);
        return Order(m_values[size_t(a)], m_values[size_t(b)]);
    }
    int CompareValue(qsizetype row, const QVariant& value) const override {
        if (m_null[size_t(row)])
            return -1;
        return Order(m_values[size_t(row)], Traits::FromVariant(value));
    }
    size_t MemoryBytes() const override { return m_values.capacity() * sizeof(T) + m_null.capacity() / 8; }
    bool SetRaw(qsizetype row, qint64 value) override {
        if constexpr (std::is_integral_v<T>) {
            m_values[size_t(row)] = T(value);
            m_null[size_t(row)] = false;
            return true;
        }
        return false;
    }
    bool SetRawFloat(qsizetype row, double value) override {
        if constexpr (std::is_floating_point_v<T>) {
            m_values[size_t(row)] = value;
            m_null[size_t(row)] = false;
            return true;
        }
        return false;
    }

private:
    static int Order(const T& a, const T& b) { return a < b ? -1 : (b < a ? 1 : 0); }

    std::vector<T> m_values;
    std::vector<bool> m_null;
};

struct IntTraits {
    static QVariant ToVariant(qint32 v) { return QVariant(int(v)); }
    static qint32 FromVariant(const QVariant& v) { return v.toInt(); }
};
struct Int64Traits {
    static QVariant ToVariant(qint64 v) { return QVariant(qlonglong(v)); }
    static qint64 FromVariant(const QVariant& v) { return v.toLongLong(); }
};
struct FloatTraits {
    static QVariant ToVariant(double v) { return QVariant(v); }
    static double FromVariant(const QVariant& v) { return v.toDouble(); }
};
struct BoolTraits {
    static QVariant ToVariant(quint8 v) { return QVariant(v != 0); }
    static quint8 FromVariant(const QVariant& v) { return v.toBool() ? 1 : 0; }
};
struct DateTraits {
    static QVariant ToVariant(qint32 v) { return QVariant(QDate::fromJulianDay(v)); }
    static qint32 FromVariant(const QVariant& v) { return qint32(v.toDate().toJulianDay()); }
};
struct TimeTraits {
    static QVariant ToVariant(qint32 v) { return QVariant(QTime::fromMSecsSinceStartOfDay(v)); }
    static qint32 FromVariant(const QVariant& v) { return v.toTime().msecsSinceStartOfDay(); }
};
// Date and time of day as the database keeps them, with no time zone: a day and the
// milliseconds into it, so no conversion can move a value across a clock change.
struct DateTimeTraits {
    static QVariant ToVariant(qint64 v) {
        const qint64 day = v >= 0 ? v / MsPerDay : -((-v + MsPerDay - 1) / MsPerDay);
        const qint64 ms = v - day * MsPerDay;
        return QVariant(QDateTime(QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(int(ms))));
    }
    static qint64 FromVariant(const QVariant& v) {
        const QDateTime value = v.toDateTime();
        return value.date().toJulianDay() * MsPerDay + value.time().msecsSinceStartOfDay();
    }
};

// Texts in one growing character store; a row keeps where its text starts and how long it is
// (offset in the upper 40 bits, length in the lower 24), all ones for null. A text of 16M
// characters or more keeps its length in the four characters before it. A changed text is
// written anew at the end; the old characters stay until the column is cleared.
class TextColumn final : public KvnColumn {
public:
    explicit TextColumn(KvnFieldType type) : KvnColumn(type) {}

    qsizetype Size() const override { return qsizetype(m_refs.size()); }
    void Reserve(qsizetype rows) override { m_refs.reserve(size_t(rows)); }
    void Clear() override {
        m_refs.clear();
        m_refs.shrink_to_fit();
        m_chars.clear();
        m_chars.shrink_to_fit();
    }
    void Squeeze() override {
        m_refs.shrink_to_fit();
        m_chars.shrink_to_fit();
    }
    void AppendNull() override { m_refs.push_back(NullRef); }
    bool IsNull(qsizetype row) const override { return m_refs[size_t(row)] == NullRef; }
    QVariant Get(qsizetype row) const override {
        if (IsNull(row))
            return {};
        return QVariant(Text(row).toString());
    }
    void Set(qsizetype row, const QVariant& value) override {
        if (!value.isValid()) {
            m_refs[size_t(row)] = NullRef;
            return;
        }
        qsizetype length = 0;
        SetText(row, value.toString(), &length);
    }
    int Compare(qsizetype a, qsizetype b, bool caseSensitive) const override {
        const bool nullA = IsNull(a);
        const bool nullB = IsNull(b);
        if (nullA || nullB)
            return nullA == nullB ? 0 : (nullA ? -1 : 1);
        return KvnTextOrder::Compare(Text(a), Text(b), caseSensitive);
    }
    int CompareValue(qsizetype row, const QVariant& value) const override {
        if (IsNull(row))
            return -1;
        return KvnTextOrder::Compare(Text(row), value.toString(), true);
    }
    size_t MemoryBytes() const override {
        return m_refs.capacity() * sizeof(quint64) + m_chars.capacity() * sizeof(char16_t);
    }
    QStringView Text(qsizetype row) const override {
        const quint64 ref = m_refs[size_t(row)];
        if (ref == NullRef)
            return {};
        const quint64 offset = ref >> 24;
        quint64 length = ref & LengthMask;
        const char16_t* start = m_chars.data() + offset;
        if (length == LengthMask) {
            length = quint64(start[0]) | quint64(start[1]) << 16 | quint64(start[2]) << 32 |
                     quint64(start[3]) << 48;
            start += 4;
        }
        return QStringView(start, qsizetype(length));
    }
    QChar* SetText(qsizetype row, QStringView text, qsizetype* length) override {
        QChar* out = Allocate(row, text.size());
        std::copy(text.begin(), text.end(), out);
        *length = text.size();
        return out;
    }
    QChar* SetUtf8(qsizetype row, QByteArrayView bytes, QStringDecoder& decoder, qsizetype* length) override {
        // UTF-8 never needs more UTF-16 units than it has bytes.
        const size_t start = m_chars.size();
        m_chars.resize(start + size_t(bytes.size()) + 4);
        QChar* begin = reinterpret_cast<QChar*>(m_chars.data() + start + 4);
        QChar* end = decoder.appendToBuffer(begin, bytes);
        const qsizetype written = end - begin;
        // Short texts move back over the unused length slot.
        const quint64 ref = Place(start, written);
        if ((ref & LengthMask) != LengthMask)
            std::copy(begin, end, reinterpret_cast<QChar*>(m_chars.data() + start));
        const size_t used = start + size_t(written) + ((ref & LengthMask) == LengthMask ? 4 : 0);
        m_chars.resize(used);
        m_refs[size_t(row)] = ref;
        *length = written;
        return const_cast<QChar*>(reinterpret_cast<const QChar*>(Text(row).data()));
    }

private:
    static constexpr quint64 NullRef = ~quint64(0);
    static constexpr quint64 LengthMask = 0xFFFFFF;

    // Writes the length prefix of a long text at `start` and gives the row's reference.
    quint64 Place(size_t start, qsizetype length) {
        if (quint64(length) < LengthMask)
            return quint64(start) << 24 | quint64(length);
        const auto l = quint64(length);
        m_chars[start] = char16_t(l);
        m_chars[start + 1] = char16_t(l >> 16);
        m_chars[start + 2] = char16_t(l >> 32);
        m_chars[start + 3] = char16_t(l >> 48);
        return quint64(start) << 24 | LengthMask;
    }

    QChar* Allocate(qsizetype row, qsizetype length) {
        const size_t start = m_chars.size();
        const bool longText = quint64(length) >= LengthMask;
        m_chars.resize(start + size_t(length) + (longText ? 4 : 0));
        m_refs[size_t(row)] = Place(start, length);
        return reinterpret_cast<QChar*>(m_chars.data() + start + (longText ? 4 : 0));
    }

    std::vector<quint64> m_refs;
    std::vector<char16_t> m_chars;
};

class BlobColumn final : public KvnColumn {
public:
    BlobColumn() : KvnColumn(KvnFieldType::Blob) {}

    qsizetype Size() const override { return qsizetype(m_values.size()); }
    void Reserve(qsizetype rows) override { m_values.reserve(size_t(rows)); }
    void Clear() override {
        m_values.clear();
        m_values.shrink_to_fit();
    }
    void Squeeze() override { m_values.shrink_to_fit(); }
    void AppendNull() override { m_values.emplace_back(); }
    bool IsNull(qsizetype row) const override { return m_values[size_t(row)].isNull(); }
    QVariant Get(qsizetype row) const override {
        return IsNull(row) ? QVariant() : QVariant(m_values[size_t(row)]);
    }
    void Set(qsizetype row, const QVariant& value) override {
        QByteArray bytes = value.isValid() ? value.toByteArray() : QByteArray();
        if (value.isValid() && bytes.isNull())
            bytes = QByteArray("");
        m_values[size_t(row)] = bytes;
    }
    int Compare(qsizetype a, qsizetype b, bool) const override {
        const bool nullA = IsNull(a);
        const bool nullB = IsNull(b);
        if (nullA || nullB)
            return nullA == nullB ? 0 : (nullA ? -1 : 1);
        return m_values[size_t(a)].compare(m_values[size_t(b)]);
    }
    int CompareValue(qsizetype row, const QVariant& value) const override {
        return IsNull(row) ? -1 : m_values[size_t(row)].compare(value.toByteArray());
    }
    size_t MemoryBytes() const override {
        size_t bytes = m_values.capacity() * sizeof(QByteArray);
        for (const QByteArray& value : m_values)
            bytes += size_t(value.capacity());
        return bytes;
    }

private:
    std::vector<QByteArray> m_values;
};

} // namespace

std::unique_ptr<KvnColumn> KvnColumn::Create(KvnFieldType type) {
    switch (type) {
    case KvnFieldType::String:
    case KvnFieldType::Memo:
    case KvnFieldType::Unknown:
        return std::make_unique<TextColumn>(type);
    case KvnFieldType::SmallInt:
    case KvnFieldType::Integer:
        return std::make_unique<ScalarColumn<qint32, IntTraits>>(type);
    case KvnFieldType::LargeInt:
    case KvnFieldType::Currency:
    case KvnFieldType::Bcd:
        return std::make_unique<ScalarColumn<qint64, Int64Traits>>(type);
    case KvnFieldType::Boolean:
        return std::make_unique<ScalarColumn<quint8, BoolTraits>>(type);
    case KvnFieldType::Float:
        return std::make_unique<ScalarColumn<double, FloatTraits>>(type);
    case KvnFieldType::Date:
        return std::make_unique<ScalarColumn<qint32, DateTraits>>(type);
    case KvnFieldType::Time:
        return std::make_unique<ScalarColumn<qint32, TimeTraits>>(type);
    case KvnFieldType::DateTime:
        return std::make_unique<ScalarColumn<qint64, DateTimeTraits>>(type);
    case KvnFieldType::Blob:
        return std::make_unique<BlobColumn>();
    }
    return std::make_unique<TextColumn>(type);
}
