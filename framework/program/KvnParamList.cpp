#include "framework/program/KvnParamList.h"

#include "framework/text/KvnFunc.h"
#include "framework/text/KvnLocale.h"
#include "platform/core/KvnDateTime.h"
#include "platform/core/KvnError.h"

#include <QFile>
#include <QSet>
#include <iterator>

namespace {

QString IndexKey(const QString& name) {
    return name.toCaseFolded();
}

// The index key of a name to look up: a short ASCII name (nearly every section name) folded on
// the stack, without the allocation of a folded copy at every read of a value.
class LookupKey {
public:
    explicit LookupKey(QStringView name) {
        name = name.trimmed();
        if (name.size() <= qsizetype(std::size(m_buffer))) {
            bool ascii = true;
            for (qsizetype i = 0; i < name.size() && ascii; ++i) {
                const char16_t c = name[i].unicode();
                ascii = c < 0x80;
                m_buffer[i] = c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
            }
            if (ascii) {
                m_key = QString::fromRawData(reinterpret_cast<const QChar*>(m_buffer), name.size());
                return;
            }
        }
        m_key = name.toString().toCaseFolded();
    }
    LookupKey(const LookupKey&) = delete;
    LookupKey& operator=(const LookupKey&) = delete;
    const QString& Key() const { return m_key; }

private:
    char16_t m_buffer[48];
    QString m_key;
};

bool IsFreeLine(const QString& line) {
    return line.startsWith(u'.') || !line.contains(u'=');
}

// The name of a key line; free lines have none.
QStringView LineName(const QString& line) {
    if (line.startsWith(u'.'))
        return {};
    const qsizetype at = line.indexOf(u'=');
    return at < 0 ? QStringView() : QStringView(line).left(at);
}

bool NameMatches(const QString& line, const QString& key) {
    if (IsFreeLine(line))
        return false;
    return LineName(line).compare(key, Qt::CaseInsensitive) == 0;
}

qsizetype IndexOfKey(const QStringList& lines, const QString& key) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (NameMatches(lines.at(i), key))
            return i;
    }
    return -1;
}

// The position of each key's first line in a section, compared without regard to letter case.
class KeyIndex {
public:
    explicit KeyIndex(const QStringList& lines) {
        m_positions.reserve(lines.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QStringView name = LineName(lines.at(i));
            if (!name.isNull())
                Add(name, i);
        }
    }
    qsizetype Find(QStringView name) const { return m_positions.value(name.toString().toCaseFolded(), -1); }
    // The first line of a key stays the one found, as in a scan.
    void Add(QStringView name, qsizetype position) {
        const QString key = name.toString().toCaseFolded();
        if (!m_positions.contains(key))
            m_positions.insert(key, position);
    }

private:
    QHash<QString, qsizetype> m_positions;
};

bool InGroup(const QString& name, const QString& group) {
    return name.size() > group.size() && name.at(group.size()) == u':' &&
           QStringView(name).left(group.size()).compare(group, Qt::CaseInsensitive) == 0;
}

void DropTrailingBlankLines(QStringList& lines) {
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
}

QString BooleanText(bool value) {
    return value ? QStringLiteral("T") : QStringLiteral("F");
}

} // namespace

struct TKvnParamList::Pending {
    QSet<QString> names;
    std::function<void(TKvnParamList&)> fill;
};

TKvnParamList::TKvnParamList() = default;

TKvnParamList::TKvnParamList(const QString& text) {
    SetParamText(text);
}

TKvnParamList::TKvnParamList(const TKvnParamList& other) {
    *this = other;
}

TKvnParamList& TKvnParamList::operator=(const TKvnParamList& other) {
    if (this == &other)
        return *this;
    other.FillPending();
    m_pending.reset();
    m_sections.clear();
    for (const auto& section : other.m_sections)
        m_sections.push_back(std::make_unique<Section>(*section));
    Reindex();
    return *this;
}

TKvnParamList::TKvnParamList(TKvnParamList&&) noexcept = default;
TKvnParamList& TKvnParamList::operator=(TKvnParamList&&) noexcept = default;
TKvnParamList::~TKvnParamList() = default;

int TKvnParamList::Count() const {
    FillPending();
    return int(m_sections.size());
}

void TKvnParamList::SetPendingSections(const QStringList& names, std::function<void(TKvnParamList&)> fill) {
    auto pending = std::make_shared<Pending>();
    for (const QString& name : names)
        pending->names.insert(IndexKey(name.trimmed()));
    pending->fill = std::move(fill);
    m_pending = std::move(pending);
}

void TKvnParamList::FillPending() const {
    if (!m_pending)
        return;
    // Taken first: the fill's own writes come back here.
    std::shared_ptr<Pending> pending = std::move(m_pending);
    m_pending.reset();
    try {
        pending->fill(const_cast<TKvnParamList&>(*this));
    } catch (const std::exception&) {
        // Reads never raise: the sections stay as they are, and the next use tries again.
        if (!m_pending)
            m_pending = std::move(pending);
    }
}

void TKvnParamList::FillPending(const QString& name) const {
    if (m_pending && m_pending->names.contains(LookupKey(name).Key()))
        FillPending();
}

QString TKvnParamList::SectionName(int index) const {
    return index >= 0 && index < Count() ? m_sections[std::size_t(index)]->name : QString();
}

QStringList TKvnParamList::SectionNames() const {
    FillPending();
    QStringList names;
    for (const auto& section : m_sections)
        names << section->name;
    return names;
}

const TKvnParamList::Section* TKvnParamList::Find(const QString& name) const {
    FillPending(name);
    return m_index.value(LookupKey(name).Key(), nullptr);
}

TKvnParamList::Section* TKvnParamList::Find(const QString& name) {
    FillPending(name);
    return m_index.value(LookupKey(name).Key(), nullptr);
}

void TKvnParamList::Reindex() {
    m_index.clear();
    // The first of two sections that differ only in letter case is the one found, as in a scan.
    for (auto it = m_sections.rbegin(); it != m_sections.rend(); ++it)
        m_index.insert(IndexKey((*it)->name), it->get());
}

void TKvnParamList::Remove(const Section* section) {
    std::erase_if(m_sections, [section](const auto& s) { return s.get() == section; });
    Reindex();
}

void TKvnParamList::ClearAll(const QString& group) {
    const QString g = group.trimmed();
    if (g.isEmpty()) {
        m_sections.clear();
        m_index.clear();
        m_pending.reset();
        return;
    }
    std::erase_if(m_sections, [&g](const auto& s) { return InGroup(s->name, g); });
    Reindex();
}

void TKvnParamList::CopyGroup(const QString& source, const QString& dest) {
    const QString from = source.trimmed();
    const QString to = dest.trimmed();
    if (from.isEmpty() || to.isEmpty() || from.compare(to, Qt::CaseInsensitive) == 0)
        return;
    FillPending();
    std::vector<std::pair<QString, QStringList>> copies;
    for (const auto& section : m_sections) {
        if (InGroup(section->name, from))
            copies.emplace_back(to + section->name.mid(from.size()), section->lines);
    }
    for (const auto& [name, lines] : copies)
        SetSection(name, lines, aplmClear);
}

void TKvnParamList::ReadFromString(const QString& text, TKvnParamLoadMode mode, const QString& group) {
    ReadFromStrings(TextToLines(text), mode, group);
}

void TKvnParamList::ReadFromStrings(const QStringList& lines, TKvnParamLoadMode mode, const QString& group) {
    const QString g = group.trimmed();
    if (mode == aplmClear)
        ClearAll(g);
    QString open;
    bool isOpen = false;
    QStringList collected;
    const auto close = [&] {
        if (!isOpen)
            return;
        DropTrailingBlankLines(collected);
        SetSection(open, collected, mode);
    };
    for (const QString& line : lines) {
        const qsizetype length = line.trimmed().size();
        // A header has no leading blanks but may have trailing ones; "[]" is not a header.
        if (length > 2 && line.at(0) == u'[' && line.at(length - 1) == u']') {
            close();
            open = line.mid(1, length - 2).trimmed();
            if (!g.isEmpty())
                open = g + u':' + open;
            collected.clear();
            isOpen = true;
            continue;
        }
        if (!isOpen)
            continue;
        const qsizetype equals = line.indexOf(u'=');
        // A key line with no blanks around its name and value is already as it is kept.
        const auto blank = [&line](qsizetype i) { return i >= 0 && i < line.size() && line.at(i).isSpace(); };
        if (equals >= 0 && !line.startsWith(u'.') &&
            (blank(0) || blank(equals - 1) || blank(equals + 1) || blank(line.size() - 1)))
            collected << line.left(equals).trimmed() + u'=' + line.mid(equals + 1).trimmed();
        else
            collected << line;
    }
    close();
}

QStringList TKvnParamList::WriteToStrings(const QString& group) const {
    const QString g = group.trimmed();
    FillPending();
    QStringList lines;
    for (const auto& section : m_sections) {
        if (g.isEmpty()) {
            lines << u'[' + section->name + u']';
        } else if (InGroup(section->name, g)) {
            lines << u'[' + section->name.mid(g.size() + 1) + u']';
        } else {
            continue;
        }
        lines << section->lines;
    }
    return lines;
}

void TKvnParamList::ReadFromFile(const QString& fileName, TKvnParamLoadMode mode) {
    ReadFromString(LoadTextFromFile(fileName), mode);
}

void TKvnParamList::WriteToFile(const QString& fileName) const {
    SaveTextToFile(ParamText(), fileName);
}

bool TKvnParamList::IsSection(const QString& section) const {
    return Find(section) != nullptr;
}

bool TKvnParamList::IsKey(const QString& section, const QString& key) const {
    return FindValueLine(section, key) != nullptr;
}

QStringList& TKvnParamList::GetSection(const QString& section) {
    if (Section* found = Find(section))
        return found->lines;
    auto created = std::make_unique<Section>();
    created->name = section.trimmed();
    Section* raw = created.get();
    m_sections.push_back(std::move(created));
    if (!m_index.contains(LookupKey(raw->name).Key()))
        m_index.insert(IndexKey(raw->name), raw);
    return raw->lines;
}

QString TKvnParamList::SectionText(const QString& section) const {
    const Section* found = Find(section);
    return found ? LinesToText(found->lines) : QString();
}

void TKvnParamList::DelSection(const QString& section) {
    if (const Section* found = Find(section))
        Remove(found);
}

void TKvnParamList::DelKey(const QString& section, const QString& key) {
    Section* found = Find(section);
    if (!found)
        return;
    const qsizetype at = IndexOfKey(found->lines, key.trimmed());
    if (at >= 0)
        found->lines.removeAt(at);
}

void TKvnParamList::SetSection(const QString& section, const QStringList& lines, TKvnParamLoadMode mode) {
    QStringList& target = GetSection(section);
    if (mode == aplmClear) {
        target = lines;
        return;
    }
    // A scan of the section per incoming line made a merge of many keys quadratic.
    KeyIndex index(target);
    for (const QString& line : lines) {
        const QStringView name = LineName(line);
        const qsizetype at = name.isNull() ? -1 : index.Find(name);
        if (at < 0) {
            if (!name.isNull())
                index.Add(name, target.size());
            target << line;
        } else if (mode == aplmOverWrite) {
            target[at] = line;
        }
    }
}

void TKvnParamList::SetSection(const QString& section, const QString& text, TKvnParamLoadMode mode) {
    SetSection(section, TextToLines(text), mode);
}

const QString* TKvnParamList::FindValueLine(const QString& section, const QString& key) const {
    const Section* found = Find(section);
    if (!found)
        return nullptr;
    const qsizetype at = IndexOfKey(found->lines, key.trimmed());
    return at < 0 ? nullptr : &found->lines.at(at);
}

QString TKvnParamList::ReadAsString(const QString& section, const QString& key,
                                    const QString& defaultValue) const {
    const QString* line = FindValueLine(section, key);
    return line ? PairValue(*line) : defaultValue;
}

void TKvnParamList::WriteAsString(const QString& section, const QString& key, const QString& value) {
    if (value.trimmed().isEmpty()) {
        DelKey(section, key);
        return;
    }
    const QString k = key.trimmed();
    QStringList& lines = GetSection(section);
    const QString line = k + u'=' + value;
    const qsizetype at = IndexOfKey(lines, k);
    if (at >= 0)
        lines[at] = line;
    else
        lines << line;
}

QString TKvnParamList::ReadAsMemo(const QString& section) const {
    const Section* found = Find(section);
    if (!found)
        return {};
    QStringList lines = found->lines;
    const bool allMarked =
        std::all_of(lines.cbegin(), lines.cend(), [](const QString& l) { return l.startsWith(u'.'); });
    if (allMarked) {
        for (QString& line : lines)
            line.remove(0, 1);
    }
    DropTrailingBlankLines(lines);
    return LinesToText(lines);
}

void TKvnParamList::WriteAsMemo(const QString& section, const QString& text) {
    if (text.trimmed().isEmpty()) {
        DelSection(section);
        return;
    }
    QStringList lines = TextToLines(text);
    DropTrailingBlankLines(lines);
    for (QString& line : lines)
        line.prepend(u'.');
    GetSection(section) = lines;
}

bool TKvnParamList::ReadAsBoolean(const QString& section, const QString& key, bool defaultValue) const {
    const QString value = ReadAsString(section, key).trimmed().toUpper();
    if (value == u"TRUE" || value == u"T" || value == u"TAK")
        return true;
    if (value == u"FALSE" || value == u"F" || value == u"N" || value == u"NIE")
        return false;
    return defaultValue;
}

void TKvnParamList::WriteAsBoolean(const QString& section, const QString& key, bool value) {
    WriteAsString(section, key, BooleanText(value));
}

int TKvnParamList::ReadAsInteger(const QString& section, const QString& key, int defaultValue) const {
    bool ok = false;
    const int value = ReadAsString(section, key).trimmed().toInt(&ok);
    return ok ? value : defaultValue;
}

void TKvnParamList::WriteAsInteger(const QString& section, const QString& key, int value) {
    WriteAsString(section, key, QString::number(value));
}

double TKvnParamList::ReadAsFloat(const QString& section, const QString& key, double defaultValue) const {
    return TextToFloat(ReadAsString(section, key).trimmed(), defaultValue);
}

void TKvnParamList::WriteAsFloat(const QString& section, const QString& key, double value) {
    WriteAsString(section, key, KvnLocale::FloatText(value));
}

QDate TKvnParamList::ReadAsDate(const QString& section, const QString& key, const QDate& defaultValue) const {
    const QDate value = KvnDays::ToDate(ReadAsFloat(section, key, KvnDays::FromDate(defaultValue)));
    return value.isValid() ? value : defaultValue;
}

QTime TKvnParamList::ReadAsTime(const QString& section, const QString& key, const QTime& defaultValue) const {
    const double fallback = KvnDays::FromDateTime(
        QDateTime(KvnDays::Epoch(), defaultValue.isValid() ? defaultValue : QTime(0, 0)));
    const QDateTime value = KvnDays::ToDateTime(ReadAsFloat(section, key, fallback));
    return value.isValid() ? value.time() : defaultValue;
}

QDateTime TKvnParamList::ReadAsDateTime(const QString& section, const QString& key,
                                        const QDateTime& defaultValue) const {
    const double days = ReadAsFloat(section, key, 0.0);
    if (days != 0.0)
        return KvnDays::InRange(days) ? KvnDays::ToDateTime(days) : defaultValue;
    // Older texts hold "yyyy-mm-dd hh:nn:ss" instead of a day number.
    const QString text = ReadAsString(section, key);
    const auto part = [&text](qsizetype from, qsizetype length) {
        bool ok = false;
        const int value = text.mid(from, length).toInt(&ok);
        return ok ? value : 0;
    };
    const QDate date(part(0, 4), part(5, 2), part(8, 2));
    const QTime time(part(11, 2), part(14, 2), part(17, 2));
    if (!date.isValid() || !time.isValid())
        return defaultValue;
    const QDateTime result(date, time);
    return KvnDays::FromDateTime(result) == 0.0 ? defaultValue : result;
}

void TKvnParamList::WriteAsDate(const QString& section, const QString& key, const QDate& value) {
    WriteAsFloat(section, key, KvnDays::FromDate(value));
}

void TKvnParamList::WriteAsTime(const QString& section, const QString& key, const QTime& value) {
    WriteAsFloat(section, key, KvnDays::FromDateTime(QDateTime(KvnDays::Epoch(), value)));
}

void TKvnParamList::WriteAsDateTime(const QString& section, const QString& key, const QDateTime& value) {
    WriteAsFloat(section, key, KvnDays::FromDateTime(value));
}

QColor TKvnParamList::ReadAsColor(const QString& section, const QString& key,
                                  const QColor& defaultValue) const {
    return KvnStringToColor(ReadAsString(section, key)).value_or(defaultValue);
}

void TKvnParamList::WriteAsColor(const QString& section, const QString& key, const QColor& value) {
    WriteAsString(section, key, KvnColorToString(value));
}

void TKvnParamList::ReadAsFont(const QString& section, const QString& key, KvnFont& font) const {
    const QString k = key.trimmed();
    const QString name = ReadAsString(section, k + QStringLiteral(".Name"), font.Font.family());
    if (name != font.Font.family())
        font.Font.setFamily(name);
    const int size = ReadAsInteger(section, k + QStringLiteral(".Size"), font.Font.pointSize());
    if (size != font.Font.pointSize() && size > 0)
        font.Font.setPointSize(size);
    const QColor color = ReadAsColor(section, k + QStringLiteral(".Color"), font.Color);
    if (color != font.Color)
        font.Color = color;
    const bool bold = ReadAsBoolean(section, k + QStringLiteral(".Style.Bold"), font.Font.bold());
    const bool italic = ReadAsBoolean(section, k + QStringLiteral(".Style.Italic"), font.Font.italic());
    const bool underline =
        ReadAsBoolean(section, k + QStringLiteral(".Style.Underline"), font.Font.underline());
    const bool strikeout =
        ReadAsBoolean(section, k + QStringLiteral(".Style.Strikeout"), font.Font.strikeOut());
    if (bold != font.Font.bold() || italic != font.Font.italic() || underline != font.Font.underline() ||
        strikeout != font.Font.strikeOut()) {
        font.Font.setBold(bold);
        font.Font.setItalic(italic);
        font.Font.setUnderline(underline);
        font.Font.setStrikeOut(strikeout);
    }
}

void TKvnParamList::WriteAsFont(const QString& section, const QString& key, const KvnFont& font) {
    const QString k = key.trimmed();
    WriteAsString(section, k + QStringLiteral(".Name"), font.Font.family());
    WriteAsInteger(section, k + QStringLiteral(".Size"), font.Font.pointSize());
    WriteAsBoolean(section, k + QStringLiteral(".Style.Bold"), font.Font.bold());
    WriteAsBoolean(section, k + QStringLiteral(".Style.Italic"), font.Font.italic());
    WriteAsBoolean(section, k + QStringLiteral(".Style.Underline"), font.Font.underline());
    WriteAsBoolean(section, k + QStringLiteral(".Style.Strikeout"), font.Font.strikeOut());
    WriteAsColor(section, k + QStringLiteral(".Color"), font.Color);
}

QString TKvnParamList::ParamText() const {
    return LinesToText(WriteToStrings());
}

void TKvnParamList::SetParamText(const QString& text) {
    ReadFromString(text, aplmClear);
}
