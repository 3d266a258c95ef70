#include "pharmacy/import/KvnTextDataSet.h"

#include "framework/program/KvnServiceLimits.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnField.h"
#include "platform/data/KvnRowLoader.h"
#include "platform/office/KvnCodePage.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstring>

namespace {

const QString BrakPliku = QStringLiteral("Brak podanego pliku");
const QString BrakDanych = QStringLiteral("Brak danych w pliku");

// Controls hear nothing while the records are filled, and again after a failure too.
class ControlsOff {
public:
    explicit ControlsOff(KvnDataSet& ds) : m_ds(ds) { m_ds.DisableControls(); }
    ~ControlsOff() { m_ds.EnableControls(); }
    ControlsOff(const ControlsOff&) = delete;
    ControlsOff& operator=(const ControlsOff&) = delete;

private:
    KvnDataSet& m_ds;
};

// Lines end with CR LF, LF or CR; a line end at the end of the text opens no further line.
std::vector<QStringView> SplitLines(QStringView text) {
    std::vector<QStringView> lines;
    lines.reserve(size_t(text.size() / 40 + 1));
    qsizetype start = 0;
    const qsizetype n = text.size();
    const char16_t* data = text.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = data[i];
        if (c != u'\n' && c != u'\r')
            continue;
        lines.push_back(text.sliced(start, i - start));
        if (c == u'\r' && i + 1 < n && data[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.push_back(text.sliced(start));
    return lines;
}

QString DecodeFile(const QByteArray& bytes, const QByteArray& codePage) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                                            : QStringConverter::Utf16BE);
        return decoder(QByteArrayView(bytes).sliced(2));
    }
    return KvnCodePage::Decode(bytes, codePage);
}

struct RulerColumn {
    QString name;
    int pos = 0;
    int width = 0;
};

// The runs of a ruler line after its first dash: each name, where it stands and its width (the
// name and the dashes after it up to the next name or the end of the line).
std::vector<RulerColumn> ReadRuler(const QString& ruler) {
    std::vector<RulerColumn> columns;
    int i = 1;
    const int n = int(ruler.size());
    while (i < n) {
        if (ruler.at(i) == u'-') {
            ++i;
            continue;
        }
        const int start = i;
        while (i < n && ruler.at(i) != u'-')
            ++i;
        const QString name = ruler.mid(start, i - start);
        while (i < n && ruler.at(i) == u'-')
            ++i;
        columns.push_back({name, start, i - start});
    }
    return columns;
}

bool IsRuler(const QString& line) {
    return !line.isEmpty() && line.at(0) == u'-';
}

} // namespace

TKvnTextDataSet::TKvnTextDataSet(QObject* parent) : TKvnClientDataSet(parent) {
    KvnTranslateMode = kvntrNone;
    KvnCalcMode = kvncmStandard;
    m_codePage = DomyslnaStronaKodowa();
}

TKvnTextDataSet::~TKvnTextDataSet() = default;

QByteArray TKvnTextDataSet::DomyslnaStronaKodowa() {
    const QString page = KvnServiceLimits::Settings()
                             .ReadAsString(QStringLiteral("IMPORT"), QStringLiteral("StronaKodowa"))
                             .trimmed();
    return page.isEmpty() ? QByteArrayLiteral("CP1250") : page.toLatin1();
}

void TKvnTextDataSet::LoadFile(const QString& AFile, bool asText) {
    if (AFile.isEmpty() || !QFileInfo(AFile).isFile())
        throw EKvnError(BrakPliku);
    QFile file(AFile);
    if (!file.open(QIODevice::ReadOnly))
        throw EKvnError(QStringLiteral("Nie można otworzyć pliku %1: %2").arg(AFile, file.errorString()));
    QByteArray bytes = file.readAll();
    const bool marked =
        bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    // Both raise for an unknown code page while the open file's data is still there.
    if (!asText && !marked && KvnCodePage::OneByteUtf8(m_codePage)) {
        m_text.clear();
        m_lines.clear();
        m_textMade = false;
        m_bytes = std::move(bytes);
        m_bytesPage = m_codePage;
    } else {
        QString text = DecodeFile(bytes, m_codePage);
        m_lines.clear();
        m_text = std::move(text);
        m_lines = SplitLines(m_text);
        m_textMade = true;
        m_bytes.clear();
        m_bytesPage.clear();
    }
    FTextData.clear();
    m_textDataMade = false;
}

void TKvnTextDataSet::MakeText() const {
    if (m_textMade)
        return;
    m_text = KvnCodePage::Decode(m_bytes, m_bytesPage);
    m_lines = SplitLines(m_text);
    m_textMade = true;
}

const QStringList& TKvnTextDataSet::TextData() const {
    if (!m_textDataMade) {
        MakeText();
        FTextData.clear();
        FTextData.reserve(qsizetype(m_lines.size()));
        for (const QStringView line : m_lines)
            FTextData << line.toString();
        m_textDataMade = true;
    }
    return FTextData;
}

QString TKvnTextDataSet::LineText(int n) const {
    if (n < 0 || n >= LineCount())
        return {};
    if (!FUTF8)
        return m_lines[size_t(n)].toString();
    return QString::fromUtf8(KvnCodePage::Encode(m_lines[size_t(n)].toString(), m_codePage));
}

void TKvnTextDataSet::KvnClose() {
    if (Active())
        Close();
    ClearFields();
    FieldDefs().Clear();
}

void TKvnTextDataSet::Build(const std::vector<Column>& columns,
                            const std::function<void(KvnRowLoader&)>& fill) {
    KvnClose();
    for (const Column& c : columns)
        SetFields(std::make_unique<KvnField>(KvnFieldType::String, c.name, c.width), c.name, c.label, c.width,
                  KvnFieldKind::Data);
    m_fill = fill;
    try {
        CreateDataSet();
    } catch (...) {
        m_fill = nullptr;
        throw;
    }
    m_fill = nullptr;
    SetLogChanges(false);
    First();
}

void TKvnTextDataSet::OpenData() {
    if (!m_fill) {
        TKvnClientDataSet::OpenData();
        return;
    }
    KvnRowLoader loader = BeginLoad();
    m_fill(loader);
}

void TKvnTextDataSet::KvnOpenTXT(const QString& AFile) {
    FFileType = QStringLiteral("TXT");
    LoadFile(AFile, true);
    ControlsOff off(*this);
    int width = 1;
    for (int i = 0; i < LineCount(); ++i)
        width = std::max(width, int(LineText(i).size()));
    const QString name = QStringLiteral("F1");
    Build({Column{name, name, width}}, [this](KvnRowLoader& loader) {
        loader.Reserve(LineCount());
        for (int i = 0; i < LineCount(); ++i) {
            loader.AppendRow();
            loader.SetText(0, LineText(i));
        }
    });
}

namespace {

// NextCSVField over views: the value is a slice of the line, and `joined` the length it takes
// with its continuation (0 when it takes none).
bool CsvField(QStringView line, int& pos, QChar delimiter, const QStringView* continuation,
              QStringView& value, int& joined) {
    value = {};
    joined = 0;
    const int n = int(line.size());
    if (pos < n && line[pos] == delimiter) {
        ++pos;
        return true;
    }
    if (pos >= n)
        return false;
    const bool quoted = line[pos] == u'"';
    if (quoted)
        ++pos;
    const char16_t stop = quoted ? u'"' : delimiter.unicode();
    const char16_t* data = line.utf16();
    int end = pos;
    while (end < n && data[end] != stop)
        ++end;
    if (end == n)
        end = -1;
    if (end >= 0) {
        value = line.sliced(pos, end - pos);
        pos = quoted ? std::min(n, end + 2) : end + 1;
        return true;
    }
    value = line.sliced(pos);
    pos = n;
    if (value.isEmpty())
        return false;
    if (quoted && continuation) {
        const qsizetype quote = continuation->indexOf(u'"');
        if (quote >= 1)
            joined = int(value.size() + 1 + quote);
    }
    return true;
}

// The CSV rows of a whole text in one pass, as NextCSVField splits each line: the records' values
// as slices of the text (a value joined with its continuation line is made apart) and each
// column's width, which grows as the values come. Units are bytes of a one-byte code page (one
// character each) or UTF-16 units. A record keeps a cell for every field up to its last, empty
// ones included, so that a cell's place in its record is its column.
template <typename Unit> class CsvRows {
public:
    struct Cell {
        quint32 offset;
        // The length, and flags: the value is one of the joined ones; it has a byte above 0x7F
        // that the fill turns into UTF-8.
        quint32 length;
    };
    static constexpr quint32 Joined = 1u << 31;
    static constexpr quint32 Converted = 1u << 30;
    static constexpr quint32 LengthMask = Converted - 1;

    explicit CsvRows(Unit delimiter) : m_delimiter(delimiter) {}

    void Read(const Unit* begin, const Unit* end) {
        // Offsets and lengths are 30 bits.
        if (quint64(end - begin) > LengthMask)
            throw EKvnError(QStringLiteral("Plik jest za duży do odczytu (ponad 1 GB)"));
        m_base = begin;
        m_cells.reserve(size_t((end - begin) / 10 + 16));
        m_rows.reserve(size_t((end - begin) / 48 + 16));
        const Unit* p = begin;
        while (p < end) {
            p = ReadLine(p, end);
            // Past the line end: CR LF, LF or CR.
            if (p < end)
                p += (*p == '\r' && p + 1 < end && p[1] == '\n') ? 2 : 1;
        }
    }

    // Whether any line gave a field (a delimiter alone gives an empty one).
    bool Any() const { return !m_widths.empty(); }
    const std::vector<int>& Widths() const { return m_widths; }
    size_t RowCount() const { return m_rows.size(); }
    // The cells of record r.
    const Cell* RowBegin(size_t r) const { return m_cells.data() + m_rows[r]; }
    const Cell* RowEnd(size_t r) const {
        return m_cells.data() + (r + 1 < m_rows.size() ? m_rows[r + 1] : m_cells.size());
    }
    const Unit* Data(const Cell& cell) const {
        return ((cell.length & Joined) ? m_joined.data() : m_base) + cell.offset;
    }

private:
    static bool LineEnd(Unit c) { return c == '\r' || c == '\n'; }

    // From p to the first `stop` (delimiter or quote) or line end, or to the end; `high` gathers
    // whether a byte above 0x7F was passed.
    static const Unit* Scan(const Unit* p, const Unit* end, Unit stop, bool& high) {
        if constexpr (sizeof(Unit) == 1) {
#if defined(__SSE2__)
            // Sixteen bytes a step: the fields are short, but the lines of a large file are many.
            const __m128i s = _mm_set1_epi8(stop);
            const __m128i cr = _mm_set1_epi8('\r');
            const __m128i lf = _mm_set1_epi8('\n');
            while (end - p >= 16) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
                const unsigned hits = unsigned(_mm_movemask_epi8(_mm_or_si128(
                    _mm_or_si128(_mm_cmpeq_epi8(v, s), _mm_cmpeq_epi8(v, cr)), _mm_cmpeq_epi8(v, lf))));
                const unsigned upper = unsigned(_mm_movemask_epi8(v));
                if (hits) {
                    const int k = __builtin_ctz(hits);
                    high |= (upper & ((1u << k) - 1)) != 0;
                    return p + k;
                }
                high |= upper != 0;
                p += 16;
            }
#endif
            for (; p < end && *p != stop && !LineEnd(*p); ++p)
                high |= static_cast<unsigned char>(*p) >= 0x80;
            return p;
        } else {
            while (p < end && *p != stop && !LineEnd(*p))
                ++p;
            return p;
        }
    }

    void Field(quint32 offset, size_t length, bool high, size_t column) {
        if (column >= m_widths.size())
            m_widths.push_back(1);
        m_widths[column] = std::max(m_widths[column], int(length));
        m_cells.push_back(Cell{offset, quint32(length) | (high ? Converted : 0)});
        if (length > 0)
            m_begun = true;
    }

    // One line from p; where it ends (its line end, or the end).
    const Unit* ReadLine(const Unit* p, const Unit* end) {
        const size_t first = m_cells.size();
        m_begun = false;
        const Unit* stop = ReadFields(p, end, first);
        if (m_begun)
            m_rows.push_back(quint32(first));
        else
            m_cells.resize(first); // a line of empty fields is no record
        return stop;
    }

    const Unit* ReadFields(const Unit* p, const Unit* end, size_t first) {
        for (;;) {
            const size_t column = m_cells.size() - first;
            if (p < end && *p == m_delimiter) {
                Field(0, 0, false, column);
                ++p;
                continue;
            }
            if (p >= end || LineEnd(*p))
                return p;
            const bool quoted = *p == '"';
            if (quoted)
                ++p;
            const Unit* value = p;
            bool high = false;
            p = Scan(p, end, quoted ? Unit('"') : m_delimiter, high);
            const size_t length = size_t(p - value);
            const auto offset = quint32(value - m_base);
            if (p < end && !LineEnd(*p)) {
                // Closed by its stop: a quoted field skips the quote and the unit after it.
                ++p;
                if (quoted && p < end && !LineEnd(*p))
                    ++p;
                Field(offset, length, high, column);
                continue;
            }
            if (length == 0)
                return p;
            if (!quoted) {
                Field(offset, length, high, column);
                return p;
            }
            // A quoted value open at the line end takes the next line's text before its first
            // double quote, after a space (the next line stays a record of its own).
            const Unit* next = p;
            if (next < end)
                next += (*next == '\r' && next + 1 < end && next[1] == '\n') ? 2 : 1;
            const Unit* quote = next;
            while (quote < end && *quote != '"' && !LineEnd(*quote))
                ++quote;
            if (next >= end || quote >= end || *quote != '"' || quote == next) {
                Field(offset, length, high, column);
                return p;
            }
            const size_t at = m_joined.size();
            m_joined.insert(m_joined.end(), value, value + length);
            m_joined.push_back(Unit(' '));
            m_joined.insert(m_joined.end(), next, quote);
            Scan(next, quote, Unit('"'), high);
            Field(quint32(at), m_joined.size() - at, high, column);
            m_cells.back().length |= Joined;
            return p;
        }
    }

    Unit m_delimiter;
    const Unit* m_base = nullptr;
    bool m_begun = false;
    std::vector<Cell> m_cells;
    std::vector<quint32> m_rows;
    std::vector<int> m_widths;
    std::vector<Unit> m_joined;
};

} // namespace

QStringList TKvnTextDataSet::HeaderLabels() const {
    QString header;
    if (m_textMade) {
        header = LineText(0);
    } else {
        const qsizetype n = m_bytes.size();
        qsizetype end = 0;
        while (end < n && m_bytes[end] != '\n' && m_bytes[end] != '\r')
            ++end;
        header = KvnCodePage::Decode(QByteArrayView(m_bytes).first(end), m_bytesPage);
    }
    QStringList labels;
    int pos = 0;
    QString piece;
    while (NextField(header, pos, FFieldDelimiter, piece))
        labels << piece;
    return labels;
}

void TKvnTextDataSet::KvnOpenCSV(const QString& AFile) {
    FFileType = QStringLiteral("CSV");
    // A one-byte page's bytes are read as they are, each byte one character: no text is made.
    const bool bytes = !FUTF8 && FFieldDelimiter.unicode() < 0x80;
    LoadFile(AFile, !bytes);
    ControlsOff off(*this);
    const QStringList labels = FFileHeader ? HeaderLabels() : QStringList();
    const auto columns = [&](const std::vector<int>& widths) {
        std::vector<Column> out;
        for (size_t col = 0; col < widths.size(); ++col) {
            const QString name = QStringLiteral("F%1").arg(col);
            const QString label = qsizetype(col) < labels.size() && !labels.at(qsizetype(col)).isEmpty()
                                      ? labels.at(qsizetype(col))
                                      : name;
            out.push_back({name, label, widths[col]});
        }
        return out;
    };

    if (!m_textMade) {
        const KvnCodePage::Utf8Table& utf8 = *KvnCodePage::OneByteUtf8(m_bytesPage);
        const char* begin = m_bytes.constData();
        const char* end = begin + m_bytes.size();
        if (FFileHeader) {
            while (begin < end && *begin != '\n' && *begin != '\r')
                ++begin;
            if (begin < end)
                begin += (*begin == '\r' && begin + 1 < end && begin[1] == '\n') ? 2 : 1;
        }
        CsvRows<char> rows(char(FFieldDelimiter.unicode()));
        rows.Read(begin, end);
        if (!rows.Any())
            throw EKvnError(BrakDanych);
        Build(columns(rows.Widths()), [&](KvnRowLoader& loader) {
            using Rows = CsvRows<char>;
            loader.Reserve(qint64(rows.RowCount()));
            std::vector<char> buffer;
            for (size_t r = 0; r < rows.RowCount(); ++r) {
                loader.AppendRow();
                int col = 0;
                for (auto* cell = rows.RowBegin(r); cell != rows.RowEnd(r); ++cell, ++col) {
                    const quint32 length = cell->length & Rows::LengthMask;
                    if (length == 0)
                        continue;
                    const char* data = rows.Data(*cell);
                    if (!(cell->length & Rows::Converted)) {
                        loader.SetUtf8(col, QByteArrayView(data, length));
                        continue;
                    }
                    // Three bytes a character at most, and the four each copy writes.
                    if (buffer.size() < size_t(length) * 3 + 4)
                        buffer.resize(size_t(length) * 3 + 4);
                    char* out = buffer.data();
                    for (quint32 i = 0; i < length; ++i) {
                        const auto b = static_cast<unsigned char>(data[i]);
                        std::memcpy(out, utf8.bytes[b], 4);
                        out += utf8.length[b];
                    }
                    loader.SetUtf8(col, QByteArrayView(buffer.data(), out - buffer.data()));
                }
            }
        });
        return;
    }

    // Any other text: the lines as the readers see them (UTF8 turns the whole text once).
    QString turned;
    if (FUTF8)
        turned = QString::fromUtf8(KvnCodePage::Encode(m_text, m_codePage));
    const QString& text = FUTF8 ? turned : m_text;
    const char16_t* begin = reinterpret_cast<const char16_t*>(text.utf16());
    const char16_t* end = begin + text.size();
    if (FFileHeader) {
        while (begin < end && *begin != u'\n' && *begin != u'\r')
            ++begin;
        if (begin < end)
            begin += (*begin == u'\r' && begin + 1 < end && begin[1] == u'\n') ? 2 : 1;
    }
    CsvRows<char16_t> rows(FFieldDelimiter.unicode());
    rows.Read(begin, end);
    if (!rows.Any())
        throw EKvnError(BrakDanych);
    Build(columns(rows.Widths()), [&](KvnRowLoader& loader) {
        using Rows = CsvRows<char16_t>;
        loader.Reserve(qint64(rows.RowCount()));
        for (size_t r = 0; r < rows.RowCount(); ++r) {
            loader.AppendRow();
            int col = 0;
            for (auto* cell = rows.RowBegin(r); cell != rows.RowEnd(r); ++cell, ++col)
                if (const quint32 length = cell->length & Rows::LengthMask; length > 0)
                    loader.SetText(col, QStringView(rows.Data(*cell), length));
        }
    });
}

void TKvnTextDataSet::KvnOpenKMS(const QString& AFile) {
    FFileType = QStringLiteral("KMS");
    LoadFile(AFile, true);
    ControlsOff off(*this);
    FPolaNaglowka.clear();
    FDaneNaglowka.clear();
    const int count = LineCount();
    int rulerLine = -1;
    for (int i = count - 1; i >= 0 && rulerLine < 0; --i)
        if (IsRuler(LineText(i)))
            rulerLine = i;
    const std::vector<RulerColumn> ruler =
        rulerLine >= 0 ? ReadRuler(LineText(rulerLine)) : std::vector<RulerColumn>{};
    if (ruler.empty())
        throw EKvnError(BrakDanych);

    for (int i = rulerLine - 1; i >= 0; --i) {
        const QString line = LineText(i);
        if (!IsRuler(line))
            continue;
        const QString values = LineText(i + 1);
        for (const RulerColumn& c : ReadRuler(line)) {
            FPolaNaglowka << c.name + u'=' + c.name;
            FDaneNaglowka << c.name + u'=' + values.mid(c.pos, c.width);
        }
    }

    std::vector<Column> columns;
    for (const RulerColumn& c : ruler)
        columns.push_back({c.name, c.name, std::max(1, c.width)});
    Build(columns, [&](KvnRowLoader& loader) {
        for (int i = rulerLine + 1; i < count; ++i) {
            const QString line = LineText(i);
            if (line.isEmpty() || line.at(0) != u' ')
                continue;
            loader.AppendRow();
            int col = 0;
            for (const RulerColumn& c : ruler)
                loader.SetText(col++, QStringView(line).mid(c.pos, c.width));
        }
    });
}

bool TKvnTextDataSet::NextField(const QString& line, int& pos, QChar delimiter, QString& value) {
    value.clear();
    const int n = int(line.size());
    if (pos >= n)
        return false;
    const int end = int(line.indexOf(delimiter, pos));
    if (end < 0) {
        value = line.mid(pos);
        pos = n;
        return !value.isEmpty();
    }
    value = line.mid(pos, end - pos);
    pos = end + 1;
    return true;
}

bool TKvnTextDataSet::NextCSVField(const QString& line, int& pos, QChar delimiter,
                                   const QString* continuation, QString& value) {
    const QStringView next = continuation ? QStringView(*continuation) : QStringView();
    QStringView slice;
    int joined = 0;
    const bool found = CsvField(line, pos, delimiter, continuation ? &next : nullptr, slice, joined);
    value = joined > 0 ? slice.toString() + u' ' + next.left(joined - slice.size() - 1).toString()
                       : slice.toString();
    return found;
}
