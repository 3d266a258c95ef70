#include "platform/firebird/FbSqlTranslator.h"

#include <QRegularExpression>

namespace {

bool IsNameStart(QChar c) {
    return c.isLetter() || c == QLatin1Char('_');
}

bool IsNamePart(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

enum class Kind { Plain, Ddl, Block };

Kind StatementKind(const QString& sql) {
    static const QRegularExpression ddl(
        QStringLiteral("^(CREATE|ALTER|RECREATE|DROP|DECLARE|COMMENT|GRANT|REVOKE)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression block(QStringLiteral("^EXECUTE\\s+BLOCK\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    // Comments in front of the statement do not change its kind.
    static const QRegularExpression lead(QStringLiteral("^(\\s+|--[^\\n]*(\\n|$)|/\\*.*?\\*/)*"),
                                         QRegularExpression::DotMatchesEverythingOption);
    const QString body = sql.mid(lead.match(sql).capturedLength());
    if (ddl.match(body).hasMatch())
        return Kind::Ddl;
    if (block.match(body).hasMatch())
        return Kind::Block;
    return Kind::Plain;
}

// Copies quoted text or a comment starting at i to out; returns the index after it, or i when
// nothing of the kind starts there.
qsizetype SkipQuotedOrComment(const QString& sql, qsizetype i, QString& out) {
    const QChar c = sql[i];
    const QChar next = i + 1 < sql.size() ? sql[i + 1] : QChar();
    qsizetype end = i;
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        // A doubled quote inside is simply the next quoted piece right after this one.
        const qsizetype close = sql.indexOf(c, i + 1);
        end = close < 0 ? sql.size() : close + 1;
    } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
        const qsizetype eol = sql.indexOf(QLatin1Char('\n'), i);
        end = eol < 0 ? sql.size() : eol;
    } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
        const qsizetype close = sql.indexOf(QStringLiteral("*/"), i + 2);
        end = close < 0 ? sql.size() : close + 2;
    }
    out += QStringView(sql).mid(i, end - i);
    return end;
}

bool IsWordAt(const QString& sql, qsizetype i, QLatin1StringView word) {
    if (i > 0 && IsNamePart(sql[i - 1]))
        return false;
    if (QStringView(sql).mid(i, word.size()).compare(word, Qt::CaseInsensitive) != 0)
        return false;
    const qsizetype after = i + word.size();
    return after >= sql.size() || !IsNamePart(sql[after]);
}

} // namespace

FbTranslatedSql FbSqlTranslator::Translate(const QString& sql) {
    FbTranslatedSql result;
    const Kind kind = StatementKind(sql);
    if (kind == Kind::Ddl) {
        result.sql = sql;
        return result;
    }
    QString& out = result.sql;
    out.reserve(sql.size());
    int depth = 0;
    qsizetype i = 0;
    while (i < sql.size()) {
        const qsizetype skipped = SkipQuotedOrComment(sql, i, out);
        if (skipped != i) {
            i = skipped;
            continue;
        }
        const QChar c = sql[i];
        if (kind == Kind::Block && depth == 0 && IsWordAt(sql, i, QLatin1StringView("AS"))) {
            out += QStringView(sql).mid(i);
            break;
        }
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        if (c == QLatin1Char('?')) {
            result.names << QString();
        } else if (c == QLatin1Char(':') && i + 1 < sql.size() && IsNameStart(sql[i + 1])) {
            qsizetype end = i + 1;
            while (end < sql.size() && IsNamePart(sql[end]))
                ++end;
            result.names << sql.mid(i + 1, end - i - 1).toUpper();
            out += QLatin1Char('?');
            i = end;
            continue;
        }
        out += c;
        ++i;
    }
    return result;
}
