#include "platform/data/KvnColumn.h"
#include "platform/data/KvnTextOrder.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringDecoder>
#include <algorithm>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

namespace {

constexpr qint64 MsPerDay = 86400000;

// Every stored date-time read becomes a local QDateTime, and with TZ unset the C library looks at
// /etc/localtime again at each local-time conversion (a file-system call every time, the largest
// cost of reading dates). Naming that same default zone in TZ, while the process is still
// starting, before any thread, has it read once, in every program, tool and test that reads
// data; a zone the user named is left alone.
[[maybe_unused]] const bool kLocalZoneNamed = [] {
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
    return true;
}();

// Per-row values in chunks of a fixed count, so that growing never copies what is held: a
// doubling vector copies all of it each time and, inside the heap, leaves the old block behind as
// a hole as large as the rows. The last chunk grows by doubling up to the chunk size, so a small
// dataset stays small; Squeeze cuts it to what it is to hold. The first chunk's least size is kept
// through a squeeze and a clear: a dataset of a row or two, opened again and again (a record
// read by its key), would otherwise allocate, cut and free it per column on every opening.
template <typename T> class RowChunks {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    static constexpr size_t Shift = 14;
    static constexpr size_t ChunkSize = size_t(1) << Shift;
    static constexpr size_t Mask = ChunkSize - 1;
    static constexpr size_t FirstSize = 16;

    size_t Size() const { return m_size; }
    T& operator[](size_t i) { return m_chunks[i >> Shift][i & Mask]; }
    const T& operator[](size_t i) const { return m_chunks[i >> Shift][i & Mask]; }
    void PushBack(const T& value) {
        if (m_size == m_capacity)
            Grow(m_size + 1);
        (*this)[m_size++] = value;
    }
    // `count` copies of value at the end, a chunk's run at a time: the stores take their null
    // rows in blocks of thousands.
    void Append(size_t count, const T& value) {
        Reserve(m_size + count);
        while (count > 0) {
            const size_t offset = m_size & Mask;
            const size_t run = std::min(count, ChunkSize - offset);
            std::fill_n(m_chunks[m_size >> Shift].get() + offset, run, value);
            m_size += run;
            count -= run;
        }
    }
    void Reserve(size_t count) {
        if (count > m_capacity)
            Grow(count);
    }
    void Clear() {
        m_size = 0;
        if (m_chunks.size() == 1 && m_lastCapacity <= FirstSize)
            return;
        m_chunks.clear();
        m_chunks.shrink_to_fit();
        m_lastCapacity = 0;
        m_capacity = 0;
    }
    void Squeeze(size_t count) {
        m_size = std::min(m_size, count);
        // Every chunk but the last is full, so the ones left after the drop are.
        while (m_chunks.size() > 1 && LastStart() >= m_size) {
            m_chunks.pop_back();
            m_lastCapacity = ChunkSize;
        }
        if (!m_chunks.empty() && m_size == 0 && m_lastCapacity > FirstSize) {
            Clear();
            return;
        }
        if (m_chunks.empty())
            return;
        m_capacity = LastStart() + m_lastCapacity;
        if (m_size - LastStart() < m_lastCapacity && m_lastCapacity > FirstSize)
            ResizeLast(std::max(m_size - LastStart(), m_chunks.size() == 1 ? FirstSize : size_t(1)));
    }
    size_t MemoryBytes() const { return m_capacity * sizeof(T) + m_chunks.capacity() * sizeof(void*); }

private:
    size_t LastStart() const { return (m_chunks.size() - 1) << Shift; }
    void ResizeLast(size_t capacity) {
        auto chunk = std::make_unique_for_overwrite<T[]>(capacity);
        std::copy_n(m_chunks.back().get(), std::min(m_size - LastStart(), capacity), chunk.get());
        m_chunks.back() = std::move(chunk);
        m_lastCapacity = capacity;
        m_capacity = LastStart() + capacity;
    }
    void Grow(size_t count) {
        while (m_capacity < count) {
            if (!m_chunks.empty() && m_lastCapacity < ChunkSize) {
                const size_t wanted = std::max({count - LastStart(), m_lastCapacity * 2, FirstSize});
                ResizeLast(std::min(ChunkSize, wanted));
                continue;
            }
            const size_t capacity =
                m_chunks.empty() ? std::min(ChunkSize, std::max(count, FirstSize)) : ChunkSize;
            m_chunks.push_back(std::make_unique_for_overwrite<T[]>(capacity));
            m_lastCapacity = capacity;
            m_capacity = LastStart() + capacity;
        }
    }

    std::vector<std::unique_ptr<T[]>> m_chunks;
    size_t m_size = 0;
    size_t m_lastCapacity = 0;
    size_t m_capacity = 0;
};

// One bit per row.
class RowBits {
public:
    bool Get(size_t row) const { return (m_words[row >> 6] >> (row & 63)) & 1; }
    void Set(size_t row, bool value) {
        const quint64 bit = quint64(1) << (row & 63);
        m_words[row >> 6] = value ? m_words[row >> 6] | bit : m_words[row >> 6] & ~bit;
    }
    void PushBack(bool value) {
        if ((m_count & 63) == 0)
            m_words.PushBack(0);
        Set(m_count++, value);
    }
    void Reserve(size_t count) { m_words.Reserve((count + 63) / 64); }
    void Clear() {
        m_words.Clear();
        m_count = 0;
    }
    void Squeeze(size_t count) {
        m_count = std::min(m_count, count);
        m_words.Squeeze((m_count + 63) / 64);
    }
    size_t MemoryBytes() const { return m_words.MemoryBytes(); }

private:
    RowChunks<quint64> m_words;
    size_t m_count = 0;
};

// Numbers and dates as one plain integer or double per row, with a null mark per row.
template <typename T, typename Traits> class ScalarColumn final : public KvnColumn {
public:
    explicit ScalarColumn(KvnFieldType type) : KvnColumn(type) {}

    qsizetype Size() const override { return qsizetype(m_values.Size()); }
    void Reserve(qsizetype rows) override {
        m_values.Reserve(size_t(rows));
        m_null.Reserve(size_t(rows));
    }
    void Clear() override {
        m_values.Clear();
        m_null.Clear();
    }
    void Squeeze(qsizetype rows) override {
        m_values.Squeeze(size_t(rows));
        m_null.Squeeze(size_t(rows));
    }
    void AppendNulls(qsizetype count) override {
        m_values.Append(size_t(count), T{});
        for (qsizetype i = 0; i < count; ++i)
            m_null.PushBack(true);
    }
    bool IsNull(qsizetype row) const override { return m_null.Get(size_t(row)); }
    QVariant Get(qsizetype row) const override {
        return IsNull(row) ? QVariant() : Traits::ToVariant(m_values[size_t(row)]);
    }
    void Set(qsizetype row, const QVariant& value) override {
        const bool null = !value.isValid();
        m_null.Set(size_t(row), null);
        m_values[size_t(row)] = null ? T{} : Traits::FromVariant(value);
    }
    int Compare(qsizetype a, qsizetype b, bool) const override {
        const bool nullA = IsNull(a);
        const bool nullB = IsNull(b);
        if (nullA || nullB)
            return nullA == nullB ? 0 : (nullA ? -1 : 1);
        return Order(m_values[size_t(a)], m_values[size_t(b)]);
    }
    int CompareValue(qsizetype row, const QVariant& value) const override {
        if (IsNull(row))
            return -1;
        return Order(m_values[size_t(row)], Traits::FromVariant(value));
    }
    bool Equals(qsizetype row, const QVariant& value) const override {
        if (IsNull(row) || !value.isValid())
            return IsNull(row) && !value.isValid();
        return m_values[size_t(row)] == Traits::FromVariant(value);
    }
    size_t MemoryBytes() const override { return m_values.MemoryBytes() + m_null.MemoryBytes(); }
    bool SetRaw(qsizetype row, qint64 value) override {
        if constexpr (std::is_integral_v<T>) {
            m_values[size_t(row)] = T(value);
            m_null.Set(size_t(row), false);
            return true;
        }
        return false;
    }
    bool GetRaw(qsizetype row, qint64& value) const override {
        if constexpr (std::is_integral_v<T>) {
            if (IsNull(row))
                return false;
            value = qint64(m_values[size_t(row)]);
            return true;
        }
        return false;
    }
    bool SetRawFloat(qsizetype row, double value) override {
        if constexpr (std::is_floating_point_v<T>) {
            m_values[size_t(row)] = value;
            m_null.Set(size_t(row), false);
            return true;
        }
        return false;
    }

private:
    static int Order(const T& a, const T& b) { return a < b ? -1 : (b < a ? 1 : 0); }

    RowChunks<T> m_values;
    RowBits m_null;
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
    static QVariant ToVariant(qint64 v) { return QVariant(KvnColumn::DateTimeFromRaw(v)); }
    static qint64 FromVariant(const QVariant& v) {
        const QDateTime value = v.toDateTime();
        return value.date().toJulianDay() * MsPerDay + value.time().msecsSinceStartOfDay();
    }
};

// Texts as their UTF-8 bytes in shared chunks; a row keeps its text's chunk, offset and length
// (24, 20 and 20 bits), all ones for null. A text too long to share a chunk gets one of its own,
// which it fills whole. A changed text is written anew; the old bytes stay until the column is
// cleared.
class TextColumn final : public KvnColumn {
public:
    explicit TextColumn(KvnFieldType type) : KvnColumn(type) {}

    qsizetype Size() const override { return qsizetype(m_refs.Size()); }
    void Reserve(qsizetype rows) override { m_refs.Reserve(size_t(rows)); }
    // A first chunk of the least size is kept, as the row chunks keep theirs.
    void Clear() override {
        m_refs.Clear();
        if (m_chunks.size() == 1 && m_open == 0 && m_chunks[0].shared.isNull() &&
            m_chunks[0].capacity <= FirstChunkBytes) {
            m_chunks[0].used = 0;
            return;
        }
        m_chunks.clear();
        m_chunks.shrink_to_fit();
        m_open = NoChunk;
    }
    void Squeeze(qsizetype rows) override {
        m_refs.Squeeze(size_t(rows));
        if (m_open != NoChunk && m_chunks[m_open].used < m_chunks[m_open].capacity &&
            m_chunks[m_open].capacity > FirstChunkBytes)
            Resize(m_chunks[m_open], std::max(m_chunks[m_open].used, FirstChunkBytes));
    }
    void AppendNulls(qsizetype count) override { m_refs.Append(size_t(count), NullRef); }
    bool IsNull(qsizetype row) const override { return m_refs[size_t(row)] == NullRef; }
    QVariant Get(qsizetype row) const override {
        if (IsNull(row))
            return {};
        return QVariant(QString::fromUtf8(Utf8(row)));
    }
    void Set(qsizetype row, const QVariant& value) override {
        if (!value.isValid())
            m_refs[size_t(row)] = NullRef;
        else
            SetText(row, value.toString());
    }
    bool Equals(qsizetype row, const QVariant& value) const override {
        if (IsNull(row) || value.typeId() != QMetaType::QString)
            return KvnColumn::Equals(row, value);
        TextBuffer buffer;
        return Text(row, buffer) == *static_cast<const QString*>(value.constData());
    }
    int Compare(qsizetype a, qsizetype b, bool caseSensitive) const override {
        const bool nullA = IsNull(a);
        const bool nullB = IsNull(b);
        if (nullA || nullB)
            return nullA == nullB ? 0 : (nullA ? -1 : 1);
        if (Utf8(a) == Utf8(b))
            return 0;
        TextBuffer bufferA;
        TextBuffer bufferB;
        return KvnTextOrder::Compare(Text(a, bufferA), Text(b, bufferB), caseSensitive);
    }
    int CompareValue(qsizetype row, const QVariant& value) const override {
        if (IsNull(row))
            return -1;
        TextBuffer buffer;
        return KvnTextOrder::Compare(Text(row, buffer), value.toString(), true);
    }
    size_t MemoryBytes() const override {
        size_t bytes = m_refs.MemoryBytes() + m_chunks.capacity() * sizeof(Chunk);
        for (const Chunk& chunk : m_chunks)
            bytes += chunk.capacity;
        return bytes;
    }
    QByteArrayView Utf8(qsizetype row) const override {
        const quint64 ref = m_refs[size_t(row)];
        if (ref == NullRef)
            return {};
        const quint64 length = ref & FieldMask;
        if (length == 0)
            return QByteArrayView("", 0);
        const Chunk& chunk = m_chunks[size_t(ref >> (2 * FieldBits))];
        if (length == WholeChunk)
            return QByteArrayView(chunk.Data(), chunk.used);
        return QByteArrayView(chunk.bytes.get() + ((ref >> FieldBits) & FieldMask), qsizetype(length));
    }
    QByteArray SharedUtf8(qsizetype row) const override {
        const quint64 ref = m_refs[size_t(row)];
        if (ref != NullRef && (ref & FieldMask) == WholeChunk) {
            const Chunk& chunk = m_chunks[size_t(ref >> (2 * FieldBits))];
            if (!chunk.shared.isNull())
                return chunk.shared;
        }
        return Utf8(row).toByteArray();
    }
    // Encoded straight into the open chunk: a loader's texts come by the hundred thousand, and a
    // QByteArray for each was most of their cost.
    void SetText(qsizetype row, QStringView text) override {
        const auto most = size_t(text.size()) * 3;
        if (most == 0 || most >= OwnChunkBytes) {
            ShareUtf8(row, text.toUtf8());
            return;
        }
        Chunk& chunk = OpenChunk(most);
        const qsizetype length = EncodeUtf8(text, chunk.bytes.get() + chunk.used);
        if (length < 0) {
            ShareUtf8(row, text.toUtf8());
            return;
        }
        m_refs[size_t(row)] =
            quint64(m_open) << (2 * FieldBits) | quint64(chunk.used) << FieldBits | quint64(length);
        chunk.used += size_t(length);
    }
    void ShareUtf8(qsizetype row, const QByteArray& bytes) override {
        // A long text, a document most often, keeps the bytes it came in rather than a copy.
        if (size_t(bytes.size()) < OwnChunkBytes) {
            SetUtf8(row, bytes);
            return;
        }
        m_chunks.push_back(Chunk{});
        m_chunks.back().shared = bytes;
        m_chunks.back().used = size_t(bytes.size());
        m_chunks.back().capacity = size_t(bytes.capacity());
        m_refs[size_t(row)] = quint64(m_chunks.size() - 1) << (2 * FieldBits) | WholeChunk;
    }
    void SetUtf8(qsizetype row, QByteArrayView bytes) override {
        const auto length = size_t(bytes.size());
        if (length == 0) {
            m_refs[size_t(row)] = 0;
            return;
        }
        if (length >= OwnChunkBytes) {
            m_chunks.push_back(Chunk{});
            Resize(m_chunks.back(), length);
            std::memcpy(m_chunks.back().bytes.get(), bytes.data(), length);
            m_chunks.back().used = length;
            m_refs[size_t(row)] = quint64(m_chunks.size() - 1) << (2 * FieldBits) | WholeChunk;
            return;
        }
        Chunk& chunk = OpenChunk(length);
        std::memcpy(chunk.bytes.get() + chunk.used, bytes.data(), length);
        m_refs[size_t(row)] =
            quint64(m_open) << (2 * FieldBits) | quint64(chunk.used) << FieldBits | quint64(length);
        chunk.used += length;
    }

private:
    struct Chunk {
        std::unique_ptr<char[]> bytes;
        // A long text's own bytes, shared with where they came from, in place of `bytes`.
        QByteArray shared;
        size_t used = 0;
        size_t capacity = 0;
        const char* Data() const { return shared.isNull() ? bytes.get() : shared.constData(); }
    };

    static constexpr quint64 NullRef = ~quint64(0);
    static constexpr int FieldBits = 20;
    static constexpr quint64 FieldMask = (quint64(1) << FieldBits) - 1;
    static constexpr quint64 WholeChunk = FieldMask;
    // A shared chunk doubles from a small start up to this size, then the next one begins.
    static constexpr size_t ChunkBytes = size_t(1) << 18;
    static constexpr size_t FirstChunkBytes = 1024;
    static constexpr size_t OwnChunkBytes = ChunkBytes / 4;
    static constexpr size_t NoChunk = ~size_t(0);

    // UTF-8 of the text into out (room for three bytes a character); -1 at a lone surrogate,
    // left to Qt's own encoder and its replacement.
    static qsizetype EncodeUtf8(QStringView text, char* out) {
        char* p = out;
        const char16_t* c = text.utf16();
        const char16_t* end = c + text.size();
        while (c < end) {
            const char16_t u = *c++;
            if (u < 0x80) {
                *p++ = char(u);
            } else if (u < 0x800) {
                *p++ = char(0xC0 | (u >> 6));
                *p++ = char(0x80 | (u & 0x3F));
            } else if (u < 0xD800 || u > 0xDFFF) {
                *p++ = char(0xE0 | (u >> 12));
                *p++ = char(0x80 | ((u >> 6) & 0x3F));
                *p++ = char(0x80 | (u & 0x3F));
            } else if (u < 0xDC00 && c < end && *c >= 0xDC00 && *c <= 0xDFFF) {
                const char32_t v = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(*c++) - 0xDC00);
                *p++ = char(0xF0 | (v >> 18));
                *p++ = char(0x80 | ((v >> 12) & 0x3F));
                *p++ = char(0x80 | ((v >> 6) & 0x3F));
                *p++ = char(0x80 | (v & 0x3F));
            } else {
                return -1;
            }
        }
        return p - out;
    }

    static void Resize(Chunk& chunk, size_t capacity) {
        auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
        if (chunk.used > 0)
            std::memcpy(bytes.get(), chunk.bytes.get(), chunk.used);
        chunk.bytes = std::move(bytes);
        chunk.capacity = capacity;
    }

    // The shared chunk with room for `length` more bytes.
    Chunk& OpenChunk(size_t length) {
        if (m_open != NoChunk) {
            Chunk& chunk = m_chunks[m_open];
            if (chunk.capacity - chunk.used >= length)
                return chunk;
            if (chunk.used + length <= ChunkBytes) {
                Resize(chunk, std::min(ChunkBytes, std::max(chunk.capacity * 2, chunk.used + length)));
                return chunk;
            }
        }
        const bool first = m_open == NoChunk;
        m_chunks.push_back(Chunk{});
        m_open = m_chunks.size() - 1;
        Resize(m_chunks.back(), first ? std::max(FirstChunkBytes, length) : ChunkBytes);
        return m_chunks.back();
    }

    RowChunks<quint64> m_refs;
    std::vector<Chunk> m_chunks;
    size_t m_open = NoChunk;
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
    void Squeeze(qsizetype rows) override {
        m_values.resize(std::min(m_values.size(), size_t(rows)));
        m_values.shrink_to_fit();
    }
    void AppendNulls(qsizetype count) override { m_values.resize(m_values.size() + size_t(count)); }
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

QDateTime KvnColumn::DateTimeFromRaw(qint64 value) {
    const qint64 day = value >= 0 ? value / MsPerDay : -((-value + MsPerDay - 1) / MsPerDay);
    const qint64 ms = value - day * MsPerDay;
    return QDateTime(QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

QStringView KvnColumn::Text(qsizetype row, TextBuffer& buffer) const {
    const QByteArrayView bytes = Utf8(row);
    // UTF-8 never needs more UTF-16 units than it has bytes. Plain ASCII, the most of what the
    // tables hold, is widened as it is; the decoder takes over at the first other byte.
    buffer.resize(bytes.size());
    qsizetype length = 0;
    while (length < bytes.size() && uchar(bytes[length]) < 0x80) {
        buffer[length] = QLatin1Char(bytes[length]);
        ++length;
    }
    if (length < bytes.size()) {
        QStringDecoder decoder(QStringDecoder::Utf8);
        length = decoder.appendToBuffer(buffer.data() + length, bytes.sliced(length)) - buffer.data();
    }
    return QStringView(buffer.data(), length);
}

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
