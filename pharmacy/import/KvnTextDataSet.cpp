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

// The CSV lines of a whole text, as NextCSVField splits each: every field of a line goes to a
// sink with its column (empty ones too), a value joined with its continuation line as its two
// parts. Units are bytes of a one-byte code page (one character each) or UTF-16 units.
template <typename Unit> class CsvLines {
public:
    explicit CsvLines(Unit delimiter) : m_delimiter(delimiter) {}

    // Past the line end at p: CR LF, LF or CR.
    static const Unit* PastLineEnd(const Unit* p, const Unit* end) {
        if (p < end)
            p += (*p == '\r' && p + 1 < end && p[1] == '\n') ? 2 : 1;
        return p;
    }

    // The fields of the line at p to sink.Value(column, data, length, high) and, for a value
    // open at the line end that takes the next line's text before its first double quote,
    // sink.Joined(column, value, length, tail, tailLength, high); the line's end. `high`: the
    // field has a byte above 0x7F.
    template <typename Sink> const Unit* ReadLine(const Unit* p, const Unit* end, Sink& sink) const {
        for (size_t column = 0;; ++column) {
            if (p < end && *p == m_delimiter) {
                sink.Value(column, p, 0, false);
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
            if (p < end && !LineEnd(*p)) {
                // Closed by its stop: a quoted field skips the quote and the unit after it.
                ++p;
                if (quoted && p < end && !LineEnd(*p))
                    ++p;
                sink.Value(column, value, length, high);
                continue;
            }
            if (length == 0)
                return p;
            if (quoted) {
                // The next line stays a record of its own.
                const Unit* next = PastLineEnd(p, end);
                const Unit* quote = next;
                while (quote < end && *quote != '"' && !LineEnd(*quote))
                    ++quote;
                if (next < end && quote < end && *quote == '"' && quote != next) {
                    Scan(next, quote, Unit('"'), high);
                    sink.Joined(column, value, length, next, size_t(quote - next), high);
                    return p;
                }
            }
            sink.Value(column, value, length, high);
            return p;
        }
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

    Unit m_delimiter;
};

// Counts a line's fields.
template <typename Unit> struct CsvCount {
    size_t columns = 0;
    void Value(size_t column, const Unit*, size_t, bool) { columns = std::max(columns, column + 1); }
    void Joined(size_t column, const Unit*, size_t, const Unit*, size_t, bool) {
        columns = std::max(columns, column + 1);
    }
};

// Fills the records as the fields come: a line's first non-empty value begins its record, and a
// column's width grows to the longest of its values. A field past the columns made stops the fill
// (`overflow`): the file is then read again with all its columns.
template <typename Unit> class CsvFill {
public:
    CsvFill(KvnRowLoader& loader, size_t columns, const KvnCodePage::Utf8Table* utf8)
        : m_loader(loader), m_widths(columns, 1), m_utf8(utf8) {}

    void BeginLine() { m_begun = false; }
    bool Overflow() const { return m_overflow; }
    const std::vector<int>& Widths() const { return m_widths; }

    void Value(size_t column, const Unit* data, size_t length, bool high) {
        if (!Widen(column, length) || length == 0)
            return;
        Begin();
        if constexpr (sizeof(Unit) == 1) {
            if (!high) {
                m_loader.SetUtf8(int(column), QByteArrayView(data, qsizetype(length)));
                return;
            }
            Room(length);
            const char* out = Convert(data, length, m_buffer.data());
            m_loader.SetUtf8(int(column), QByteArrayView(m_buffer.data(), out - m_buffer.data()));
        } else {
            m_loader.SetText(int(column), QStringView(data, qsizetype(length)));
        }
    }

    void Joined(size_t column, const Unit* value, size_t length, const Unit* tail, size_t tailLength, bool) {
        if (!Widen(column, length + 1 + tailLength))
            return;
        Begin();
        if constexpr (sizeof(Unit) == 1) {
            Room(length + 1 + tailLength);
            char* out = Convert(value, length, m_buffer.data());
            *out++ = ' ';
            out = Convert(tail, tailLength, out);
            m_loader.SetUtf8(int(column), QByteArrayView(m_buffer.data(), out - m_buffer.data()));
        } else {
            QString joined = QStringView(value, qsizetype(length)).toString();
            joined += u' ';
            joined += QStringView(tail, qsizetype(tailLength));
            m_loader.SetText(int(column), joined);
        }
    }

private:
    bool Widen(size_t column, size_t length) {
        if (column >= m_widths.size()) {
            m_overflow = true;
            return false;
        }
        m_widths[column] = std::max(m_widths[column], int(length));
        return true;
    }
    void Begin() {
        if (!m_begun) {
            m_loader.AppendRow();
            m_begun = true;
        }
    }
    // Three bytes a character at most, and the four each copy writes.
    void Room(size_t length) {
        if (m_buffer.size() < length * 3 + 4)
            m_buffer.resize(length * 3 + 4);
    }
    char* Convert(const char* data, size_t length, char* out) const {
        for (size_t i = 0; i < length; ++i) {
            const auto b = static_cast<unsigned char>(data[i]);
            std::memcpy(out, m_utf8->bytes[b], 4);
            out += m_utf8->length[b];
        }
        return out;
    }

    KvnRowLoader& m_loader;
    std::vector<int> m_widths;
    const KvnCodePage::Utf8Table* m_utf8;
    std::vector<char> m_buffer;
    bool m_begun = false;
    bool m_overflow = false;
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
    QString label;
    while (NextField(header, pos, FFieldDelimiter, label))
        labels << label;
    return labels;
}

void TKvnTextDataSet::KvnOpenCSV(const QString& AFile) {
    FFileType = QStringLiteral("CSV");
    // A one-byte page's bytes are read as they are, each byte one character: no text is made.
    const bool bytes = !FUTF8 && FFieldDelimiter.unicode() < 0x80;
    LoadFile(AFile, !bytes);
    ControlsOff off(*this);
    const QStringList labels = FFileHeader ? HeaderLabels() : QStringList();
    if (!m_textMade) {
        const char* begin = m_bytes.constData();
        ReadCsv(begin, begin + m_bytes.size(), char(FFieldDelimiter.unicode()), labels,
                KvnCodePage::OneByteUtf8(m_bytesPage));
        return;
    }
    // Any other text: the lines as the readers see them (UTF8 turns the whole text once).
    QString turned;
    if (FUTF8)
        turned = QString::fromUtf8(KvnCodePage::Encode(m_text, m_codePage));
    const QString& text = FUTF8 ? turned : m_text;
    const auto* begin = reinterpret_cast<const char16_t*>(text.utf16());
    ReadCsv(begin, begin + text.size(), char16_t(FFieldDelimiter.unicode()), labels, nullptr);
}

template <typename Unit>
void TKvnTextDataSet::ReadCsv(const Unit* begin, const Unit* end, Unit delimiter, const QStringList& labels,
                              const KvnCodePage::Utf8Table* utf8) {
    const CsvLines<Unit> lines(delimiter);
    if (FFileHeader) {
        while (begin < end && *begin != '\n' && *begin != '\r')
            ++begin;
        begin = CsvLines<Unit>::PastLineEnd(begin, end);
    }
    // The columns of the first line that has a field, for a start; a file without any leaves
    // the open data as it was.
    CsvCount<Unit> first;
    const Unit* firstEnd = begin;
    while (firstEnd < end && first.columns == 0)
        firstEnd = CsvLines<Unit>::PastLineEnd(lines.ReadLine(firstEnd, end, first), end);
    if (first.columns == 0)
        throw EKvnError(BrakDanych);
    // The rows foreseen by the first line's length (the room left over goes after the load),
    // never room of more than the file's size, whatever a short first line promises.
    const qint64 size = qint64(end - begin);
    const qint64 byFirstLine = size / std::max<qint64>(16, firstEnd - begin);

    size_t count = first.columns;
    for (bool again = true; again;) {
        std::vector<Column> columns;
        for (size_t col = 0; col < count; ++col) {
            const QString name = QStringLiteral("F%1").arg(col);
            const QString label = qsizetype(col) < labels.size() && !labels.at(qsizetype(col)).isEmpty()
                                      ? labels.at(qsizetype(col))
                                      : name;
            columns.push_back({name, label, 1});
        }
        again = false;
        Build(columns, [&](KvnRowLoader& loader) {
            CsvFill<Unit> fill(loader, count, utf8);
            loader.Reserve(std::min(byFirstLine, size / qint64(8 * count)) + 1);
            for (const Unit* p = begin; p < end && !fill.Overflow();) {
                fill.BeginLine();
                p = CsvLines<Unit>::PastLineEnd(lines.ReadLine(p, end, fill), end);
            }
            if (fill.Overflow()) {
                // A later line has more fields than the first: every line counted, read again.
                CsvCount<Unit> all;
                for (const Unit* p = begin; p < end;)
                    p = CsvLines<Unit>::PastLineEnd(lines.ReadLine(p, end, all), end);
                count = all.columns;
                again = true;
                return;
            }
            // The widths as the values gave them, before the dataset opens.
            for (size_t col = 0; col < count; ++col) {
                Field(int(col))->SetSize(fill.Widths()[col]);
                FieldDefs()[int(col)].Size = fill.Widths()[col];
            }
        });
    }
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
