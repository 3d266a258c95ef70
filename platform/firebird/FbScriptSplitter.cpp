#include "platform/firebird/FbScriptSplitter.h"

#include <QRegularExpression>

namespace {

// The index after quoted text or a comment starting at i, or i when none starts there.
qsizetype SkipQuotedOrComment(const QString& text, qsizetype i) {
    const QChar c = text[i];
    const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        const qsizetype close = text.indexOf(c, i + 1);
        return close < 0 ? text.size() : close + 1;
    }
    if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
        const qsizetype eol = text.indexOf(QLatin1Char('\n'), i);
        return eol < 0 ? text.size() : eol;
    }
    if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
        const qsizetype close = text.indexOf(QStringLiteral("*/"), i + 2);
        return close < 0 ? text.size() : close + 2;
    }
    return i;
}

// The length of the comments and blanks in front of a statement.
qsizetype LeadLength(const QString& statement) {
    static const QRegularExpression lead(QStringLiteral("^(\\s+|--[^\\n]*(\\n|$)|/\\*.*?\\*/)*"),
                                         QRegularExpression::DotMatchesEverythingOption);
    return lead.match(statement).capturedLength();
}

int LineAt(const QString& text, qsizetype index) {
    return 1 + static_cast<int>(QStringView(text).left(index).count(QLatin1Char('\n')));
}

} // namespace

QList<FbScriptStatement> FbScriptSplitter::Split(const QString& script) {
    static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QList<FbScriptStatement> statements;
    QString terminator = QStringLiteral(";");
    qsizetype start = 0;
    qsizetype i = 0;
    const auto take = [&](qsizetype end) {
        const QString raw = script.mid(start, end - start);
        const qsizetype lead = LeadLength(raw);
        const QString sql = raw.mid(lead).trimmed();
        if (sql.isEmpty())
            return;
        const auto term = setTerm.match(sql);
        if (term.hasMatch())
            terminator = term.captured(1);
        else
            statements << FbScriptStatement{sql, LineAt(script, start + lead)};
    };
    while (i < script.size()) {
        const qsizetype skipped = SkipQuotedOrComment(script, i);
        if (skipped != i) {
            i = skipped;
            continue;
        }
        if (QStringView(script).mid(i, terminator.size()) == terminator) {
            take(i);
            i += terminator.size();
            start = i;
            continue;
        }
        ++i;
    }
    take(script.size());
    return statements;
}
