#include "platform/firebird/FbSqlGuard.h"

#include "platform/core/KvnError.h"

#include <QRegularExpression>

namespace {

// The text with its string literals and quoted names emptied and its comments turned into
// spaces, so that neither hides a call nor makes one up.
QString Code(const QString& sql) {
    QString code;
    code.reserve(sql.size());
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql.at(i);
        const QChar next = i + 1 < sql.size() ? sql.at(i + 1) : QChar();
        if (c == u'-' && next == u'-') {
            while (i < sql.size() && sql.at(i) != u'\n')
                ++i;
            code += u' ';
        } else if (c == u'/' && next == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? sql.size() : end + 2;
            code += u' ';
        } else if (c == u'\'' || c == u'"') {
            // A doubled quote inside stands for itself; the literal goes on past it.
            qsizetype j = i + 1;
            while (j < sql.size()) {
                if (sql.at(j) == c && j + 1 < sql.size() && sql.at(j + 1) == c)
                    j += 2;
                else if (sql.at(j) == c)
                    break;
                else
                    ++j;
            }
            i = j + 1;
            code += c;
            code += c;
        } else {
            code += c;
            ++i;
        }
    }
    return code;
}

} // namespace

bool FbSqlGuard::DrawsFromSequence(const QString& sql) {
    static const QRegularExpression call(
        QStringLiteral("(?<![\\w$])(GEN_ID\\s*\\(|NEXT\\s+VALUE\\s+FOR(?![\\w$]))"),
        QRegularExpression::CaseInsensitiveOption);
    return call.match(Code(sql)).hasMatch();
}

void FbSqlGuard::RefuseSequenceUse(const QString& sql) {
    if (DrawsFromSequence(sql))
        throw EKvnError(
            QStringLiteral("Zapytanie SQL nie może pobierać wartości generatora (GEN_ID, NEXT VALUE FOR)"));
}
