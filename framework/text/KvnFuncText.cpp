#include "framework/text/KvnFuncText.h"

#include "framework/text/KvnLocale.h"

#include <algorithm>

namespace {

bool IsBlank(const QString& text) {
    return text.trimmed().isEmpty();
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
