#include "framework/text/KvnFunc.h"

#include "framework/text/KvnLocale.h"
#include "platform/core/KvnDateTime.h"
#include "platform/core/KvnError.h"
#include "platform/core/KvnFormat.h"
#include "platform/data/KvnDataSet.h"
#include "platform/os/KvnClock.h"
#include "platform/xml/XmlNode.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QUrl>
#include <array>
#include <cmath>

namespace {

// The 18 Polish letters in the order of every table below, and their Latin base letters.
const QString kPolishLetters = QStringLiteral("ĄĆĘŁŃÓŚŻŹąćęłńóśżź");
const QString kLatinLetters = QStringLiteral("ACELNOSZZacelnoszz");

// The character whose Windows-1250 code is the letter's code-page-852 byte: a connection that
// writes Windows-1250 thus stores the 852 byte in a "DOS" database. Same order as kPolishLetters.
const std::array<char16_t, 18> kDosCarriers = {0x00A4, 0x0179, 0x00A8, 0x0165, 0x0103, 0x0155,
                                               0x2014, 0x02DD, 0x0164, 0x0104, 0x2020, 0x00A9,
                                               0x0088, 0x00E4, 0x02D8, 0x0098, 0x013E, 0x00AB};

// Bytes of the letters ą ć ę ł ń ó ś ź ż Ą Ć Ę Ł Ń Ó Ś Ź Ż in the four code pages of the
// printers and files the system meets (row 1 Windows-1250, 2 code page 852, 3 ISO 8859-2, 4 Mazovia).
const std::array<std::array<unsigned char, 18>, 4> kCodePages = {{
    {0xB9, 0xE6, 0xEA, 0xB3, 0xF1, 0xF3, 0x9C, 0x9F, 0xBF, 0xA5, 0xC6, 0xCA, 0xA3, 0xD1, 0xD3, 0x8C, 0x8F,
     0xAF},
    {0xA5, 0x86, 0xA9, 0x88, 0xE4, 0xA2, 0x98, 0xAB, 0xBE, 0xA4, 0x8F, 0xA8, 0x9D, 0xE3, 0xE0, 0x97, 0x8D,
     0xBD},
    {0xB1, 0xE6, 0xEA, 0xB3, 0xF1, 0xF3, 0xB6, 0xBC, 0xBF, 0xA1, 0xC6, 0xCA, 0xA3, 0xD1, 0xD3, 0xA6, 0xAC,
     0xAF},
    {0x86, 0x8D, 0x91, 0x92, 0xA4, 0xA2, 0x9E, 0xA6, 0xA7, 0x8F, 0x95, 0x90, 0x9C, 0xA5, 0xA3, 0x98, 0xA0,
     0xA1},
}};

// Decimal character references that DecodePolishEntities turns into letters.
const std::array<std::pair<int, char16_t>, 18> kPolishEntities = {{
    {260, u'Ą'},
    {262, u'Ć'},
    {280, u'Ę'},
    {321, u'Ł'},
    {323, u'Ń'},
    {211, u'Ó'},
    {346, u'Ś'},
    {377, u'Ź'},
    {379, u'Ż'},
    {261, u'ą'},
    {263, u'ć'},
    {281, u'ę'},
    {322, u'ł'},
    {324, u'ń'},
    {243, u'ó'},
    {347, u'ś'},
    {378, u'ź'},
    {380, u'ż'},
}};

const char* const kAnsiCodePage = "windows-1250";

thread_local QString t_storedTextEncoding = QStringLiteral("ISO");

QChar LatinBase(QChar c) {
    const qsizetype at = kPolishLetters.indexOf(c);
    return at < 0 ? c : kLatinLetters.at(at);
}

bool IsBlank(const QString& text) {
    return text.trimmed().isEmpty();
}

// A date part: digits only, nothing else.
bool ReadNumber(QStringView text, int& value) {
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (!IsDigitChar(c))
            return false;
    }
    value = text.toInt();
    return true;
}

// Two-digit years, with the month coding of birth dates in the national identification number.
void ResolveTwoDigitYear(int yy, int& year, int& month) {
    if (month > 80) {
        year = 1800 + yy;
        month -= 80;
    } else if (month >= 21) {
        year = 2000 + yy;
        month -= 20;
    } else {
        const int pivot = KvnClock::Instance().Now().date().year() - 2000 + 50;
        year = yy <= pivot ? 2000 + yy : 1900 + yy;
    }
}

QDate MakeDate(int year, int month, int day) {
    const QDate date(year, month, day);
    return date.isValid() ? date : QDate();
}

QDate LastDayOf(int year, int month) {
    const QDate first(year, month, 1);
    return first.isValid() ? QDate(year, month, first.daysInMonth()) : QDate();
}

// Where the parts of a date stand in a text of fixed layout; a two-digit year carries the
// month coding of birth dates, so the month is read before the year is resolved.
struct DateLayout {
    qsizetype yearAt;
    qsizetype yearLength;
    qsizetype monthAt;
    qsizetype dayAt;
    bool lastDayWhenNoDay = false;
};

QDate ReadDateLayout(QStringView t, const DateLayout& layout) {
    int year = 0;
    int month = 0;
    int day = 0;
    if (!ReadNumber(t.mid(layout.yearAt, layout.yearLength), year) ||
        !ReadNumber(t.mid(layout.monthAt, 2), month))
        return {};
    if (layout.yearLength == 2)
        ResolveTwoDigitYear(year, year, month);
    if (!ReadNumber(t.mid(layout.dayAt, 2), day) || day == 0)
        return layout.lastDayWhenNoDay ? LastDayOf(year, month) : QDate();
    return MakeDate(year, month, day);
}

bool IsDateSeparator(QChar c) {
    return c == u'-' || c == u'/' || c == u'.';
}

QDate ParseYearFirst(const QString& text) {
    const QStringView t(text);
    switch (t.size()) {
    case 6:
        return ReadDateLayout(t, {0, 2, 2, 4, true});
    case 8:
        return IsDateSeparator(t.at(2)) ? ReadDateLayout(t, {0, 2, 3, 6})
                                        : ReadDateLayout(t, {0, 4, 4, 6});
    case 10:
        return ReadDateLayout(t, {0, 4, 5, 8});
    default:
        return {};
    }
}

QDate ParseLocaleShortDate(const QString& text) {
    const QLocale locale = KvnLocale::Workstation();
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    QDate date = locale.toDate(text, format);
    if (!date.isValid()) {
        // Typed dates often drop the leading zeros of day and month.
        QString relaxed = format;
        relaxed.replace(QStringLiteral("dd"), QStringLiteral("d"))
            .replace(QStringLiteral("MM"), QStringLiteral("M"));
        date = locale.toDate(text, relaxed);
    }
    return date;
}

const std::array<const char*, 12> kMonthAbbreviations = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

int MidNumber(QStringView text, qsizetype from, qsizetype length) {
    int value = 0;
    return ReadNumber(text.mid(std::min(from, text.size()), length), value) ? value : 0;
}

double PowerOfTen(int decimals) {
    return std::pow(10.0, std::max(decimals, 0));
}

void WriteFile(const QString& fileName, const QByteArray& bytes) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EKvnError(QStringLiteral("Nie można zapisać pliku %1: %2").arg(fileName, file.errorString()));
}

} // namespace

QStringList TextToLines(const QString& text) {
    if (text.isEmpty())
        return {};
    QString unified = text;
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QStringList lines = unified.split(u'\n');
    if (unified.endsWith(u'\n'))
        lines.removeLast();
    return lines;
}

QString LinesToText(const QStringList& lines) {
    QString text;
    for (const QString& line : lines)
        text += line + kvnCrLf;
    return text;
}

// --- Tokens, pairs and searching ---------------------------------------------------------------

QString CutToken(QString& source, QChar delimiter) {
    const qsizetype at = source.indexOf(delimiter);
    if (at < 0) {
        QString token = source;
        source.clear();
        return token;
    }
    QString token = source.left(at);
    source.remove(0, at + 1);
    return token;
}

QString FirstToken(const QString& text, QChar delimiter) {
    const qsizetype at = text.indexOf(delimiter);
    return at < 0 ? text : text.left(at);
}

QString PairName(const QString& line) {
    return FirstToken(line, u'=');
}

QString PairValue(const QString& line) {
    const qsizetype at = line.indexOf(u'=');
    return at < 0 ? QString() : line.mid(at + 1);
}

QString PairToText(const QString& line, QChar separator) {
    const QString name = PairName(line);
    const QString value = PairValue(line);
    if (name.isEmpty() || value.isEmpty())
        return name;
    return name + u' ' + separator + u' ' + value;
}

QString TextAfter(const QString& text, const QString& marker) {
    const qsizetype at = text.indexOf(marker);
    return at < 0 ? text : text.mid(at + marker.size());
}

bool ContainsAllWords(const QString& words, const QString& text) {
    QString rest = words.trimmed();
    const QString haystack = text.trimmed();
    while (!rest.isEmpty()) {
        const QString word = CutToken(rest, u' ');
        if (word.isEmpty())
            break;
        if (!haystack.contains(word))
            return false;
    }
    return true;
}

bool IsInDelimitedList(const QString& list, const QString& value, QChar delimiter) {
    if (list.isEmpty() || value.isEmpty())
        return false;
    QString rest = list;
    if (rest.startsWith(delimiter))
        rest.remove(0, 1);
    const QString enclosed = delimiter + value + delimiter;
    while (!rest.isEmpty()) {
        const QString element = CutToken(rest, delimiter);
        if (element.isEmpty())
            break;
        if (enclosed.contains(delimiter + element + delimiter))
            return true;
    }
    return false;
}

// --- Replacing and removing --------------------------------------------------------------------

QString RemoveText(const QString& text, const QString& part) {
    if (part.isEmpty())
        return text;
    return QString(text).remove(part);
}

QString ReplaceChar(const QString& text, const QString& search, const QString& replacement) {
    if (search.isEmpty())
        return text;
    return QString(text).replace(search.at(0), replacement);
}

QString ReplaceFirst(const QString& text, const QString& search, const QString& replacement) {
    const qsizetype at = search.isEmpty() ? -1 : text.indexOf(search);
    if (at < 0)
        return text;
    return QString(text).replace(at, search.size(), replacement);
}

QString ReplaceAll(const QString& text, const QString& search, const QString& replacement) {
    if (search.isEmpty())
        return text;
    // A replacement holding the search text would never end; it is replaced once instead.
    if (replacement.contains(search))
        return QString(text).replace(search, replacement);
    QString result = text;
    qsizetype at = result.indexOf(search);
    while (at >= 0) {
        result.replace(at, search.size(), replacement);
        // A new occurrence can only overlap the replaced part.
        at = result.indexOf(search, std::max<qsizetype>(0, at - search.size() + 1));
    }
    return result;
}

QByteArray ReplaceFirstAnsi(const QByteArray& text, const QByteArray& search, const QByteArray& replacement) {
    const qsizetype at = search.isEmpty() ? -1 : text.indexOf(search);
    if (at < 0)
        return text;
    return QByteArray(text).replace(at, search.size(), replacement);
}

QByteArray ReplaceAllAnsi(const QByteArray& text, const QByteArray& search, const QByteArray& replacement) {
    if (search.isEmpty())
        return text;
    if (replacement.contains(search))
        return QByteArray(text).replace(search, replacement);
    QByteArray result = text;
    qsizetype at = result.indexOf(search);
    while (at >= 0) {
        result.replace(at, search.size(), replacement);
        at = result.indexOf(search, std::max<qsizetype>(0, at - search.size() + 1));
    }
    return result;
}

QString RepeatText(const QString& text, int count) {
    return count <= 0 ? QString() : text.repeated(count);
}

QString StripAccelerator(const QString& caption) {
    const qsizetype at = caption.indexOf(u'&');
    return at < 0 ? caption : QString(caption).remove(at, 1);
}

// --- Building texts ----------------------------------------------------------------------------

void AddText(QString& text, const QString& separator, const QString& added, int maxLength) {
    const qsizetype accumulated = text.trimmed().size();
    const qsizetype length = accumulated + separator.trimmed().size() + added.trimmed().size();
    if (maxLength <= 0 || length <= maxLength) {
        if (accumulated > 0 && !IsBlank(added))
            text += separator;
        text += added;
        return;
    }
    static const QString mark = QStringLiteral(" ...");
    if (accumulated < maxLength - 3) {
        // Two overflows in a row mark the cut once.
        if (!text.trimmed().endsWith(mark.trimmed()))
            text += mark;
        return;
    }
    if (!text.contains(QStringLiteral("...")))
        text = text.left(std::max(maxLength - 4, 0)) + mark;
}

QString JoinStrings(const QStringList& lines, const QString& separator) {
    QString result;
    for (const QString& line : lines)
        AddText(result, separator, line.trimmed());
    return result.trimmed();
}

QString JoinLines(const QString& text, const QString& separator) {
    return JoinStrings(TextToLines(text), separator);
}

QString JoinSemicolon(const QStringList& texts) {
    QString result;
    for (const QString& text : texts)
        AddText(result, QStringLiteral(";"), text);
    return result;
}

QString ValuesOfNames(const QString& names, const QStringList& lines, QChar delimiter) {
    QString rest = names;
    QString result;
    while (!rest.isEmpty()) {
        const QString name = CutToken(rest, delimiter);
        if (name.isEmpty())
            break;
        for (const QString& line : lines) {
            if (PairName(line).compare(name, Qt::CaseInsensitive) == 0) {
                AddText(result, QStringLiteral(", "), PairValue(line));
                break;
            }
        }
    }
    return result;
}

QString PadLeft(const QString& text, int width, QChar fill) {
    const int w = std::clamp(width, 0, 255);
    if (text.size() >= w)
        return text.right(w);
    return QString(w - text.size(), fill) + text;
}

QString PadRight(const QString& text, int width, QChar fill) {
    const int w = std::clamp(width, 0, 255);
    if (text.size() >= w)
        return text.left(w);
    return text + QString(w - text.size(), fill);
}

QString CapitalizeFirst(const QString& text) {
    if (text.isEmpty())
        return text;
    return KvnLocale::Workstation().toUpper(text.left(1)) + text.mid(1);
}

// --- Character and text tests ------------------------------------------------------------------

bool IsLatinLetter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool IsPolishLetter(QChar c) {
    return IsLatinLetter(c) || kPolishLetters.contains(c);
}

bool IsDigitChar(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool IsDigitText(const QString& text, bool blankAllowed) {
    for (const QChar c : text) {
        if (!IsDigitChar(c) && !(blankAllowed && c == u' '))
            return false;
    }
    return true;
}

bool IsNumberText(const QString& text) {
    bool separatorSeen = false;
    for (const QChar c : text) {
        if (IsDigitChar(c))
            continue;
        if ((c == u',' || c == u'.') && !separatorSeen) {
            separatorSeen = true;
            continue;
        }
        return false;
    }
    return true;
}

bool IsPhoneNumber(const QString& text) {
    if (text.isEmpty())
        return false;
    const QString number = text.startsWith(u'+') ? text.mid(3) : text;
    return number.size() == 9 && IsDigitText(number, false);
}

bool IsEmail(const QString& text) {
    const qsizetype at = text.indexOf(u'@');
    const qsizetype position = at + 1;
    return at >= 0 && position > 1 && position < text.size() - 4 && text.indexOf(u'.', at + 1) >= 0;
}

QString NormalizePhone(const QString& text) {
    QString rest = text.trimmed();
    QString prefix;
    if (rest.startsWith(u'+')) {
        prefix = rest.left(3);
        rest = rest.mid(3);
    }
    QString digits;
    for (const QChar c : rest) {
        if (IsDigitChar(c))
            digits += c;
    }
    if (digits.startsWith(u'0'))
        digits.remove(0, 1);
    return digits.size() == 9 ? prefix + digits : QString();
}

// --- Polish letters, code pages and names ------------------------------------------------------

QString StoredTextEncoding() {
    return t_storedTextEncoding;
}

void SetStoredTextEncoding(const QString& encoding) {
    t_storedTextEncoding = encoding;
}

QString TranslatePolish(const QString& text, bool toStorage, bool force) {
    if (!force && t_storedTextEncoding.compare(QStringLiteral("DOS"), Qt::CaseInsensitive) != 0)
        return text;
    // One pass per character: the carrier of "ą" is "Ą", so a replace per letter would chain.
    QString result = text;
    for (QChar& c : result) {
        if (toStorage) {
            const qsizetype at = kPolishLetters.indexOf(c);
            if (at >= 0)
                c = QChar(kDosCarriers[at]);
            continue;
        }
        for (std::size_t i = 0; i < kDosCarriers.size(); ++i) {
            if (c.unicode() == kDosCarriers[i]) {
                c = kPolishLetters.at(qsizetype(i));
                break;
            }
        }
    }
    return result;
}

QByteArray ConvertPolishCodePage(const QByteArray& text, int fromIndex, int toIndex) {
    const auto inRange = [](int index) { return index >= 1 && index <= int(kCodePages.size()); };
    if (!inRange(fromIndex) || !inRange(toIndex) || fromIndex == toIndex)
        return text;
    const auto& from = kCodePages[fromIndex - 1];
    const auto& to = kCodePages[toIndex - 1];
    QByteArray result = text;
    for (char& byte : result) {
        for (std::size_t i = 0; i < from.size(); ++i) {
            if (static_cast<unsigned char>(byte) == from[i]) {
                byte = static_cast<char>(to[i]);
                break;
            }
        }
    }
    return result;
}

QString RemovePolishLetters(const QString& text) {
    QString result = text;
    for (QChar& c : result)
        c = LatinBase(c);
    return result;
}

QString PolishToLatin(const QString& text) {
    return RemovePolishLetters(text);
}

QString DecodePolishEntities(const QString& text) {
    QString result;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype start = text.indexOf(QStringLiteral("&#"), pos);
        if (start < 0) {
            result += text.mid(pos);
            break;
        }
        result += text.mid(pos, start - pos);
        const qsizetype end = text.indexOf(u';', start + 2);
        const QStringView reference = QStringView(text).mid(start + 2, end < 0 ? -1 : end - start - 2);
        int code = 0;
        if (ReadNumber(reference, code)) {
            for (const auto& [number, letter] : kPolishEntities) {
                if (number == code)
                    result += QChar(letter);
            }
        }
        pos = end < 0 ? text.size() : end + 1;
    }
    return result;
}

namespace {

const QString kNameCharacters = QStringLiteral("QWERTYUIOPASDFGHJKLZXCVBNM1234567890_-");

QChar ElementCharacter(QChar c, bool blanksAsHyphens) {
    if (c == u'-' || c == u'/' || c == u'\\')
        c = u'_';
    c = LatinBase(c);
    if (blanksAsHyphens && (c == u'_' || c == u' '))
        c = u'-';
    return c;
}

} // namespace

QString ToElementName(const QString& text, bool blanksAsHyphens) {
    QString result;
    for (const QChar original : text) {
        const QChar c = ElementCharacter(original, blanksAsHyphens);
        if (kNameCharacters.contains(c.toUpper()))
            result += c;
    }
    return result;
}

QString ToIdentifier(const QString& text) {
    QString result;
    for (const QChar original : text) {
        const QChar c = ElementCharacter(original, false);
        if (kNameCharacters.contains(c.toUpper()))
            result += c;
        else if (c == u'%')
            result += QStringLiteral("proc");
        else if (c == u'#')
            result += QStringLiteral("hash");
    }
    // An identifier starts with a letter: digits, "_" and an empty name get an "x" in front.
    if (result.isEmpty() || !IsLatinLetter(result.at(0)))
        result.prepend(u'x');
    return result;
}

QByteArray ToAnsi(const QString& text) {
    QStringEncoder encoder(kAnsiCodePage);
    return encoder.encode(text);
}

QString FromAnsi(const QByteArray& bytes) {
    QStringDecoder decoder(kAnsiCodePage);
    return decoder.decode(bytes);
}

// --- SQL texts ---------------------------------------------------------------------------------

QString SQLInList(const QString& list, bool numbers, QChar delimiter) {
    if (list.isEmpty() || list == QString(delimiter))
        return {};
    static const QRegularExpression number(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    QString rest = list;
    if (rest.startsWith(delimiter))
        rest.remove(0, 1);
    QStringList elements;
    while (!rest.isEmpty()) {
        const QString element = CutToken(rest, delimiter);
        if (element.isEmpty())
            break;
        if (!numbers) {
            elements << u'\'' + QString(element).replace(u'\'', QStringLiteral("''")) + u'\'';
            continue;
        }
        // A number goes into the statement as it stands, so nothing else may pass for one.
        if (!number.match(element.trimmed()).hasMatch())
            throw EKvnError(QStringLiteral("Niepoprawna liczba na liście: %1").arg(element));
        elements << element;
    }
    if (elements.isEmpty())
        return {};
    return u'(' + elements.join(QStringLiteral(", ")) + u')';
}

QString SQLLikeList(const QString& list, const QString& fieldName, QChar delimiter) {
    QString rest = list;
    QStringList conditions;
    while (!rest.isEmpty()) {
        const QString element = CutToken(rest, delimiter);
        if (element.isEmpty())
            break;
        conditions << fieldName + QStringLiteral(" LIKE '%") +
                          QString(element).replace(u'\'', QStringLiteral("''")) + QStringLiteral("%'");
    }
    if (conditions.isEmpty())
        return {};
    return u'(' + conditions.join(QStringLiteral(" OR ")) + u')';
}

// --- XML texts ---------------------------------------------------------------------------------

QString XMLTagText(const QString& xml, const QString& name) {
    const QString startTag = u'<' + name + u'>';
    const QString endTag = QStringLiteral("</") + name + u'>';
    qsizetype contentStart = -1;
    const qsizetype at = xml.indexOf(startTag);
    if (at >= 0) {
        contentStart = at + startTag.size();
    } else {
        const qsizetype open = xml.indexOf(u'<' + name + u' ');
        if (open < 0)
            return {};
        const qsizetype close = xml.indexOf(u'>', open);
        if (close < 0 || xml.at(close - 1) == u'/')
            return {};
        contentStart = close + 1;
    }
    const qsizetype end = xml.indexOf(endTag, contentStart);
    return end < 0 ? QString() : xml.mid(contentStart, end - contentStart);
}

QString XMLTagTextNS(const QString& xml, const QString& prefix, const QString& name) {
    const QString qualified = XMLTagText(xml, prefix + u':' + name);
    return qualified.isEmpty() ? XMLTagText(xml, name) : qualified;
}

QString XMLAttrText(const QString& text, const QString& marker, const QString& attribute) {
    const qsizetype at = text.indexOf(marker);
    if (at < 0)
        return {};
    const QString opening = attribute + QStringLiteral("=\"");
    const qsizetype attr = text.indexOf(opening, at + marker.size());
    if (attr < 0)
        return {};
    const qsizetype valueStart = attr + opening.size();
    const qsizetype quote = text.indexOf(u'"', valueStart);
    return quote < 0 ? QString() : text.mid(valueStart, quote - valueStart);
}

QString XMLAttrTextNS(const QString& text, const QString& prefix, const QString& marker,
                      const QString& attribute) {
    const QString qualified = XMLAttrText(text, prefix + u':' + marker, attribute);
    return qualified.isEmpty() ? XMLAttrText(text, marker, attribute) : qualified;
}

QString XMLBreakLines(const QString& text) {
    return QString(text).replace(QStringLiteral("><"), QStringLiteral(">\r\n<"));
}

QString RemoveXMLElement(const QString& text, const QString& name) {
    const qsizetype start = text.indexOf(u'<' + name + u'>');
    if (start < 0)
        return text;
    const QString endTag = QStringLiteral("</") + name + u'>';
    const qsizetype end = text.indexOf(endTag, start);
    if (end < 0)
        return text.left(start);
    return text.left(start) + text.mid(end + endTag.size());
}

QString StripCDATA(const QString& text) {
    return QString(text).remove(QStringLiteral("<![CDATA[")).remove(QStringLiteral("]]>"));
}

QString StripSupTags(const QString& text) {
    return QString(text).remove(QStringLiteral("<sup>")).remove(QStringLiteral("</sup>"));
}

QString XMLEscape(const QString& text) {
    return QString(text)
        .replace(u'&', QStringLiteral("&amp;"))
        .replace(u'<', QStringLiteral("&lt;"))
        .replace(u'>', QStringLiteral("&gt;"))
        .replace(u'"', QStringLiteral("&quot;"));
}

QString XMLUnescape(const QString& text) {
    return QString(text)
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"))
        .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .remove(QStringLiteral("&#xD;"))
        .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
        .replace(u'&', u'-');
}

void CopyXMLNode(const XmlNode& source, XmlNode target) {
    for (const XmlAttribute& attribute : source.Attributes()) {
        const QString& name = attribute.QualifiedName;
        if (name == QLatin1String("xmlns") || name == QLatin1String("xmlns:nfz"))
            continue;
        // A prefixed name set as a plain attribute would lose its namespace in this DOM, so every
        // namespaced attribute goes through the namespace-aware setter, "nfz:" ones included.
        if (name.startsWith(QLatin1String("nfz:")) || !attribute.NamespaceUri.isEmpty())
            target.SetAttribute(name, attribute.Value, attribute.NamespaceUri);
        else
            target.SetAttribute(name, attribute.Value);
    }
    const std::vector<XmlNode> children = source.ChildElements();
    for (const XmlNode& child : children) {
        const QString uri = child.NamespaceUri();
        CopyXMLNode(child, uri.isEmpty() ? target.AddElement(child.QualifiedName())
                                         : target.AddElement(child.QualifiedName(), uri));
    }
    if (!children.empty())
        return;
    const QString text = source.Text();
    if (!text.trimmed().isEmpty())
        target.AddText(text);
}

// --- Encodings, digests and files --------------------------------------------------------------

QString EncodeBase64(const QString& text) {
    return QString::fromLatin1(text.toUtf8().toBase64());
}

QString DecodeBase64(const QString& text) {
    return QString::fromUtf8(QByteArray::fromBase64(text.toLatin1()));
}

QString EncodeBase64Bytes(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toBase64());
}

QByteArray MD5Base64(const QByteArray& text) {
    return QCryptographicHash::hash(text, QCryptographicHash::Md5).toBase64();
}

QString HexToText(const QString& text) {
    QString result;
    for (qsizetype i = 0; i + 1 < text.size(); i += 2) {
        const QStringView pair = QStringView(text).mid(i, 2);
        bool ok = pair.at(0).isLetterOrNumber() && pair.at(1).isLetterOrNumber();
        const int code = ok ? pair.toInt(&ok, 16) : 0;
        if (!ok)
            throw EKvnError(QStringLiteral("Niepoprawna liczba szesnastkowa: %1").arg(pair));
        result += QChar(code);
    }
    return result;
}

QString URLDecodeText(const QString& text) {
    return QUrl::fromPercentEncoding(text.toUtf8()).replace(u'+', u' ');
}

void SaveTextToFile(const QString& text, const QString& fileName) {
    WriteFile(fileName, LinesToText(TextToLines(text)).toUtf8());
}

QString DecodeTextFileBytes(const QByteArray& bytes) {
    if (const auto bom = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*bom, QStringConverter::Flag::ConvertInitialBom);
        QString text = decoder.decode(bytes);
        if (text.startsWith(QChar::ByteOrderMark))
            text.remove(0, 1);
        return text;
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? FromAnsi(bytes) : text;
}

QString LoadTextFromFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EKvnError(QStringLiteral("Nie można odczytać pliku %1: %2").arg(fileName, file.errorString()));
    return DecodeTextFileBytes(file.readAll());
}

void SaveAnsiAsUTF8(const QByteArray& text, const QString& fileName) {
    WriteFile(fileName, FromAnsi(text).toUtf8());
}

bool RenameToCopy(QString& fileName) {
    try {
        const QFileInfo info(fileName);
        const QString extension = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
        const QString copyName =
            fileName.left(fileName.size() - extension.size()) + QStringLiteral("_kopia") + extension;
        if (!QFile::rename(fileName, copyName) || !QFileInfo::exists(copyName))
            return false;
        fileName = copyName;
        return true;
    } catch (...) {
        return false;
    }
}

// --- Spreadsheet and variant routines ----------------------------------------------------------

QString SheetColumnName(int column) {
    if (column <= 0)
        return QStringLiteral("A");
    QString name;
    for (int n = column; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

QVariant StringsToVarArray(const QStringList& lines) {
    if (lines.isEmpty())
        return QVariant(1);
    QVariantList values;
    for (const QString& line : lines)
        values << line;
    return values;
}

// --- Months and periods ------------------------------------------------------------------------

QDate FirstDayOfMonth(const QDate& date) {
    return date.isValid() ? QDate(date.year(), date.month(), 1) : QDate();
}

QDate LastDayOfMonth(const QDate& date) {
    return date.isValid() ? LastDayOf(date.year(), date.month()) : QDate();
}

QDate PeriodFirstDay(int year, int month) {
    if (month == 0)
        return MakeDate(year - 1, 12, 31);
    if (month == 13)
        return MakeDate(year, 12, 31);
    return MakeDate(year, month, 1);
}

QDate PeriodLastDay(int year, int month) {
    if (month == 0)
        return MakeDate(year - 1, 12, 31);
    if (month == 13)
        return MakeDate(year, 12, 31);
    return LastDayOf(year, month);
}

QString PeriodMonthName(int month) {
    static const QStringList names = {
        QStringLiteral("Bilans otwarcia"), QStringLiteral("Styczeń"),          QStringLiteral("Luty"),
        QStringLiteral("Marzec"),          QStringLiteral("Kwiecień"),         QStringLiteral("Maj"),
        QStringLiteral("Czerwiec"),        QStringLiteral("Lipiec"),           QStringLiteral("Sierpień"),
        QStringLiteral("Wrzesień"),        QStringLiteral("Październik"),      QStringLiteral("Listopad"),
        QStringLiteral("Grudzień"),        QStringLiteral("Bilans zamknięcia")};
    return month >= 0 && month < names.size() ? names.at(month) : QString();
}

void IncYearMonth(int& year, int& month, int count) {
    month += count;
    while (month > 12) {
        month -= 12;
        ++year;
    }
}

void DecYearMonth(int& year, int& month, int count) {
    while (month - count <= 0) {
        --year;
        count -= 12;
    }
    month -= count;
}

int MonthsBetween(int year1, int month1, int year2, int month2) {
    return (year2 * 12 + month2) - (year1 * 12 + month1);
}

void YearsAndDaysBetween(int& days, int& years, const QDate& from, const QDate& to) {
    const qint64 between = from.daysTo(to);
    days = int(between + 1);
    years = int(std::trunc(double(between) / 365.25));
}

QDateTime TruncMilliseconds(const QDateTime& value) {
    if (!value.isValid())
        return value;
    QDateTime result = value;
    const QTime t = value.time();
    result.setTime(QTime(t.hour(), t.minute(), t.second()));
    return result;
}

// --- Parsing dates -----------------------------------------------------------------------------

QDate TextToDate(const QString& text, int mode) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    switch (mode) {
    case 0: {
        const QDate date = ParseLocaleShortDate(t);
        if (date.isValid() && date != KvnDays::Epoch())
            return date;
        return TextToDateYMD(t, true);
    }
    case 1:
        return TextToDateYMD(t, false);
    case 2:
        return TextToDateDMY(t);
    default:
        return {};
    }
}

QDate TextToDateYMD(const QString& text, bool fallBackToDMY) {
    const QString t = text.trimmed();
    const QDate date = ParseYearFirst(t);
    if (date.isValid())
        return date;
    return fallBackToDMY && !t.isEmpty() ? TextToDateDMY(t) : QDate();
}

QDate TextToDateDMY(const QString& text) {
    const QString trimmed = text.trimmed();
    const QStringView t(trimmed);
    switch (t.size()) {
    case 6:
        return ReadDateLayout(t, {4, 2, 2, 0});
    case 8:
        return IsDateSeparator(t.at(2)) ? ReadDateLayout(t, {6, 2, 3, 0})
                                        : ReadDateLayout(t, {4, 4, 2, 0});
    case 10:
        return ReadDateLayout(t, {6, 4, 3, 0});
    default:
        return {};
    }
}

// --- Writing dates and times -------------------------------------------------------------------

QString DateToSQL(const QDate& date) {
    const QDate d = date.isValid() ? date : KvnDays::Epoch();
    return QStringLiteral("%1-%2-%3")
        .arg(d.day())
        .arg(QLatin1String(kMonthAbbreviations[std::size_t(d.month() - 1)]))
        .arg(d.year(), 4, 10, QChar(u'0'));
}

QString DateTimeToSQL(const QDateTime& value) {
    const QDate date = value.isValid() ? value.date() : QDate();
    const QTime time = value.isValid() ? value.time() : QTime(0, 0);
    return DateToSQL(date) + QStringLiteral(" %1:%2:%3:%4")
                                 .arg(time.hour())
                                 .arg(time.minute())
                                 .arg(time.second())
                                 .arg(time.msec());
}

QString DateTimeToISO(const QString& zoneSign, const QString& separator, const QDateTime& local) {
    const QDateTime utc = local.toUTC();
    const QTime t = utc.time();
    const auto two = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QChar(u'0')); };
    return utc.date().toString(QStringLiteral("yyyy-MM-dd")) + u'T' + two(t.hour()) + separator +
           two(t.minute()) + separator + two(t.second()) + zoneSign + QStringLiteral("00") + separator +
           QStringLiteral("00");
}

QDateTime ISOToDateTime(const QString& text, const QDateTime& defaultValue) {
    QString datePart = text;
    QString timePart;
    QString zonePart;
    int zoneSign = 0;
    const qsizetype t = text.indexOf(u'T');
    if (t >= 0) {
        datePart = text.left(t);
        const QString rest = text.mid(t + 1);
        qsizetype sign = rest.indexOf(u'+');
        zoneSign = 1;
        if (sign < 0) {
            sign = rest.indexOf(u'-');
            zoneSign = -1;
        }
        if (sign < 0) {
            timePart = rest;
            zoneSign = 0;
        } else {
            timePart = rest.left(sign);
            zonePart = rest.mid(sign + 1);
        }
    }
    const QStringView d(datePart);
    const QDate date(MidNumber(d, 0, 4), MidNumber(d, 5, 2), MidNumber(d, 8, 2));
    const QStringView tm(timePart);
    const QTime time(MidNumber(tm, 0, 2), MidNumber(tm, 3, 2), MidNumber(tm, 6, 2), MidNumber(tm, 9, 3));
    if (!date.isValid() || !time.isValid())
        return defaultValue;
    const QStringView z(zonePart);
    const qint64 offset = qint64(MidNumber(z, 0, 2)) * 3600 + qint64(MidNumber(z, 3, 2)) * 60;
    const QDateTime utc = QDateTime(date, time, Qt::UTC).addSecs(-zoneSign * offset);
    return utc.toLocalTime();
}

// --- Times and durations -----------------------------------------------------------------------

QString DurationText(qint64 seconds) {
    const qint64 hours = seconds / 3600;
    const qint64 minutes = (seconds / 60) % 60;
    QString text;
    if (hours > 0)
        AddText(text, QStringLiteral(" "), QStringLiteral("%1 godz").arg(hours));
    if (minutes > 0)
        AddText(text, QStringLiteral(" "), QStringLiteral("%1 min").arg(minutes));
    AddText(text, QStringLiteral(" "), QStringLiteral("%1 sek").arg(seconds % 60));
    return text;
}

namespace {

QTime TimeOfDay(qint64 seconds) {
    const qint64 day = 86400;
    return QTime(0, 0).addSecs(int(((seconds % day) + day) % day));
}

qint64 WholeMilliseconds(double hours) {
    return qint64(std::trunc(hours * 3600000.0));
}

} // namespace

QTime HoursToTime(double hours) {
    return TimeOfDay((WholeMilliseconds(hours) + 500) / 1000);
}

QTime HoursToTimeMinutes(double hours) {
    return TimeOfDay((WholeMilliseconds(hours) + 30000) / 60000 * 60);
}

double TimeToHours(const QTime& time) {
    return time.hour() + time.minute() / 60.0 + time.second() / 3600.0;
}

// --- Numbers -----------------------------------------------------------------------------------

double TextToFloat(const QString& text, double defaultValue) {
    if (text.isEmpty())
        return defaultValue;
    const QString decimal = KvnLocale::Workstation().decimalPoint();
    const QString unified = decimal == QStringLiteral(".") ? ReplaceChar(text, QStringLiteral(","), decimal)
                                                           : ReplaceChar(text, QStringLiteral("."), decimal);
    return KvnLocale::ParseFloat(unified).value_or(defaultValue);
}

QString FloatToPointText(double value) {
    QString text = QString::number(value, 'f', 4);
    while (text.endsWith(u'0') && text.at(text.size() - 2) != u'.')
        text.chop(1);
    return text == QStringLiteral("-0.0") ? QStringLiteral("0.0") : text;
}

double RoundValue(double value, int decimals) {
    const double scale = PowerOfTen(decimals);
    const auto round = [scale](double positive) {
        return std::nearbyint((positive + 0.00000001) * scale) / scale;
    };
    const double result = value > 0 ? round(value) : -round(-value);
    return result == 0.0 ? 0.0 : result;
}

double TruncValue(double value, int decimals) {
    const double scale = PowerOfTen(decimals);
    // 2.34 is 2.33999... in binary: a tiny allowance keeps the cut from losing the last digit.
    const double cut = std::trunc(std::fabs(value) * scale + 1e-9) / scale;
    return value < 0 ? -cut : cut;
}

bool ValueBetween(double low, double value, double high) {
    return low <= value && value <= high;
}

// ---------------------------------------------------------------------------------------------
// Dataset routines

QString SQLInListOfField(KvnDataSet& dataset, const QString& fieldName) {
    const KvnField& field = dataset.FieldByName(fieldName);
    const KvnFieldType type = field.DataType();
    if (type != KvnFieldType::SmallInt && type != KvnFieldType::Integer && type != KvnFieldType::LargeInt)
        throw EKvnError(QStringLiteral("Pole '%1' nie jest polem liczb całkowitych").arg(fieldName));
    QStringList values;
    for (; !dataset.Eof(); dataset.Next())
        if (!field.IsNull())
            values << QString::number(field.AsLargeInt());
    return u'(' + values.join(QStringLiteral(", ")) + u')';
}

QString FieldToSheetText(const KvnField& field) {
    switch (field.DataType()) {
    case KvnFieldType::String:
        return u'\'' + field.DisplayText();
    case KvnFieldType::Float:
        return u'\'' + KvnFormat::FormatFloat(QStringLiteral("#0.00##"), field.AsFloat());
    case KvnFieldType::Currency:
        return u'\'' + KvnFormat::FormatCurrency(QStringLiteral("#0.00##"), field.AsCurrency());
    default:
        return field.DisplayText();
    }
}
