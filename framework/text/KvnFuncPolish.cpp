#include "framework/text/KvnFuncPolish.h"

#include "framework/text/KvnFuncText.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <array>
#include <optional>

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

// A decimal character reference: digits and nothing else.
std::optional<int> ReferenceCode(QStringView reference) {
    if (reference.isEmpty() || !std::all_of(reference.begin(), reference.end(), IsDigitChar))
        return std::nullopt;
    return reference.toInt();
}

} // namespace

// --- Polish letters, code pages and names ------------------------------------------------------

bool IsPolishLetter(QChar c) {
    return IsLatinLetter(c) || kPolishLetters.contains(c);
}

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
        if (const std::optional<int> code = ReferenceCode(reference)) {
            for (const auto& [number, letter] : kPolishEntities) {
                if (number == *code)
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
