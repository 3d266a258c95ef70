#include "helpers/medfunc/MedFunc.h"

#include "framework/text/KvnFunc.h"

#include <QSet>
#include <QStringList>

namespace {

void StoreGs1(int identifier, const QString& value, TKodOpakowania& result) {
    switch (identifier) {
    case 1:
        result.Rodzaj = QStringLiteral("GTIN");
        result.Numer = value;
        break;
    case 10:
        result.Seria = value;
        break;
    case 17:
        result.DataWaznosci = value;
        break;
    case 21:
        result.NumerSeryjny = value;
        break;
    default:
        break;
    }
}

// (01)05909990000000(17)251231(10)ABC(21)XYZ
void ParseParenthesised(QString text, TKodOpakowania& result) {
    text = TextAfter(text, QStringLiteral("("));
    for (;;) {
        bool ok = false;
        const int identifier = CutToken(text, u')').toInt(&ok);
        if (!ok || identifier < 1)
            return;
        const QString value = CutToken(text, u'(');
        if (value.isEmpty())
            return;
        StoreGs1(identifier, value, result);
    }
}

// The national reimbursement numbers are of no use here and would end a batch or serial early.
void DropReimbursementNumber(QString& text) {
    for (const char* identifier : {"^710", "^711", "^712", "^713"}) {
        const qsizetype at = text.indexOf(QLatin1String(identifier));
        if (at < 0)
            continue;
        const qsizetype next = text.indexOf(u'^', at + 1);
        if (next < 0)
            text.truncate(at);
        else
            text.remove(at, next - at);
        return;
    }
}

// The identifier at the start of the text, removed with its separator; empty when none is known.
QString CutGs1Identifier(QString& text) {
    for (const char* start : {"^01", "01", "^10", "10", "^17", "17", "^21", "21"}) {
        const QLatin1String prefix(start);
        if (text.startsWith(prefix)) {
            text.remove(0, prefix.size());
            return QString(prefix).remove(u'^');
        }
    }
    return {};
}

// A variable-length value runs up to the nearest separator of an element that may still follow;
// a separator further on belongs to a later element, not to this value.
QString CutVariableValue(QString& text, const QStringList& followers, const QSet<QString>& seen) {
    qsizetype end = -1;
    for (const QString& follower : followers) {
        if (seen.contains(follower))
            continue;
        const qsizetype at = text.indexOf(u'^' + follower);
        if (at >= 0 && (end < 0 || at < end))
            end = at;
    }
    if (end <= 0) {
        const QString value = text;
        text.clear();
        return value;
    }
    const QString value = text.left(end);
    text.remove(0, end);
    return value;
}

// 0105909990000000172512311012345^21XYZ
void ParseRaw(QString text, TKodOpakowania& result) {
    DropReimbursementNumber(text);
    QSet<QString> seen;
    while (!text.isEmpty()) {
        const QString identifier = CutGs1Identifier(text);
        if (identifier.isEmpty())
            return;
        seen.insert(identifier);
        if (identifier == QStringLiteral("01")) {
            StoreGs1(1, text.left(14), result);
            text.remove(0, 14);
        } else if (identifier == QStringLiteral("17")) {
            const QString expiry = text.left(6);
            text.remove(0, 6);
            // Day 00 stands for the last day of the month.
            if (TextToDateYMD(expiry, false).isValid())
                result.DataWaznosci = expiry;
        } else if (identifier == QStringLiteral("10")) {
            result.Seria = CutVariableValue(
                text, {QStringLiteral("01"), QStringLiteral("17"), QStringLiteral("21")}, seen);
        } else {
            result.NumerSeryjny = CutVariableValue(
                text, {QStringLiteral("01"), QStringLiteral("10"), QStringLiteral("17")}, seen);
        }
    }
}

// 9N#11037528641#1T#ABC#D#251231#S#XYZ
void ParseIfa(QString text, TKodOpakowania& result) {
    for (;;) {
        const QString identifier = CutToken(text, u'#');
        const QString value = CutToken(text, u'#');
        if (identifier.isEmpty() || value.isEmpty())
            return;
        if (identifier == QStringLiteral("9N")) {
            result.Rodzaj = QStringLiteral("PPN");
            result.Numer = value;
        } else if (identifier == QStringLiteral("1T")) {
            result.Seria = value;
        } else if (identifier == QStringLiteral("D")) {
            result.DataWaznosci = value;
        } else if (identifier == QStringLiteral("S")) {
            result.NumerSeryjny = value;
        }
    }
}

} // namespace

bool RozbierzKodOpakowania(const QString& code, TKodOpakowania& result) {
    result = TKodOpakowania();
    const QString text = code.trimmed();
    if (text.startsWith(u'('))
        ParseParenthesised(text, result);
    else if (!text.contains(u'#'))
        ParseRaw(text, result);
    else
        ParseIfa(text, result);
    return !result.Rodzaj.isEmpty() && !result.Numer.isEmpty() && !result.Seria.isEmpty() &&
           !result.DataWaznosci.isEmpty() && !result.NumerSeryjny.isEmpty();
}
