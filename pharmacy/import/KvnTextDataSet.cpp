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

void TKvnTextDataSet::LoadLines(const QString& AFile) {
    if (AFile.isEmpty() || !QFileInfo(AFile).isFile())
        throw EKvnError(BrakPliku);
    QFile file(AFile);
    if (!file.open(QIODevice::ReadOnly))
        throw EKvnError(QStringLiteral("Nie można otworzyć pliku %1: %2").arg(AFile, file.errorString()));
    QString text = DecodeFile(file.readAll(), m_codePage);
    m_lines.clear();
    FTextData.clear();
    m_textDataMade = false;
    m_text = std::move(text);
    m_lines = SplitLines(m_text);
}

const QStringList& TKvnTextDataSet::TextData() const {
    if (!m_textDataMade) {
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
    LoadLines(AFile);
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
    // A plain loop: fields are short, and the library's search costs more to set up than this.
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

} // namespace

void TKvnTextDataSet::KvnOpenCSV(const QString& AFile) {
    FFileType = QStringLiteral("CSV");
    LoadLines(AFile);
    ControlsOff off(*this);
    QStringList labels;
    int first = 0;
    if (FFileHeader) {
        const QString header = LineText(0);
        int pos = 0;
        QString piece;
        while (NextField(header, pos, FFieldDelimiter, piece))
            labels << piece;
        first = 1;
    }
    const int count = LineCount();
    // The lines as the readers see them (UTF8 turns them once, not at each pass).
    QStringList turned;
    std::vector<QStringView> views;
    if (FUTF8) {
        turned.reserve(count);
        views.reserve(size_t(count));
        for (int i = 0; i < count; ++i)
            turned << LineText(i);
        for (const QString& line : turned)
            views.push_back(line);
    }
    const std::vector<QStringView>& text = FUTF8 ? views : m_lines;
    // The widths: the longest value of each column, and a value joined with its continuation
    // widens its column rather than be cut.
    std::vector<int> widths;
    bool any = false;
    for (int i = first; i < count; ++i) {
        const QStringView line = text[size_t(i)];
        const QStringView next = i + 1 < count ? text[size_t(i + 1)] : QStringView();
        int pos = 0;
        QStringView value;
        int joined = 0;
        for (size_t col = 0;
             CsvField(line, pos, FFieldDelimiter, i + 1 < count ? &next : nullptr, value, joined); ++col) {
            if (col >= widths.size())
                widths.push_back(1);
            widths[col] = std::max({widths[col], int(value.size()), value.isEmpty() ? 0 : joined});
            any = true;
        }
    }
    if (!any)
        throw EKvnError(BrakDanych);

    std::vector<Column> columns;
    for (size_t col = 0; col < widths.size(); ++col) {
        const QString name = QStringLiteral("F%1").arg(col);
        const QString label = qsizetype(col) < labels.size() && !labels.at(qsizetype(col)).isEmpty()
                                  ? labels.at(qsizetype(col))
                                  : name;
        columns.push_back({name, label, widths[col]});
    }
    Build(columns, [&](KvnRowLoader& loader) {
        loader.Reserve(count - first);
        for (int i = first; i < count; ++i) {
            const QStringView line = text[size_t(i)];
            const QStringView next = i + 1 < count ? text[size_t(i + 1)] : QStringView();
            int pos = 0;
            QStringView value;
            int joined = 0;
            bool begun = false;
            for (int col = 0;
                 CsvField(line, pos, FFieldDelimiter, i + 1 < count ? &next : nullptr, value, joined);
                 ++col) {
                if (value.isEmpty())
                    continue;
                if (!begun) {
                    loader.AppendRow();
                    begun = true;
                }
                if (joined > 0)
                    loader.SetText(col,
                                   value.toString() + u' ' + next.left(joined - value.size() - 1).toString());
                else
                    loader.SetText(col, value);
            }
        }
    });
}

void TKvnTextDataSet::KvnOpenKMS(const QString& AFile) {
    FFileType = QStringLiteral("KMS");
    LoadLines(AFile);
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
