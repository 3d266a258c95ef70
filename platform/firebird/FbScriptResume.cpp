#include "platform/firebird/FbScriptResume.h"

#include "platform/firebird/FbStatement.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <optional>

namespace {

const QString kName = QStringLiteral(R"(("[^"]+"|[A-Za-z][A-Za-z0-9_$]*))");

QRegularExpression Pattern(const QString& text) {
    return QRegularExpression(text.arg(kName), QRegularExpression::CaseInsensitiveOption |
                                                   QRegularExpression::DotMatchesEverythingOption);
}

// The name as the metadata keeps it: a quoted name as written, any other upper-cased.
QString MetadataName(const QString& written) {
    if (written.startsWith(u'"'))
        return written.mid(1, written.size() - 2);
    return written.toUpper();
}

// The statement without its comments, quoted text kept.
QString WithoutComments(const QString& sql) {
    QString result;
    result.reserve(sql.size());
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == u'\'' || c == u'"') {
            const qsizetype end = sql.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? sql.size() : end + 1;
            result += sql.mid(i, stop - i);
            i = stop - 1;
        } else if (sql.mid(i, 2) == QStringLiteral("--")) {
            const qsizetype end = sql.indexOf(u'\n', i);
            i = end < 0 ? sql.size() : end - 1;
            result += u' ';
        } else if (sql.mid(i, 2) == QStringLiteral("/*")) {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? sql.size() : end + 1;
            result += u' ';
        } else {
            result += c;
        }
    }
    return result;
}

// The column names of a table's definition list (the text between its outer brackets).
QSet<QString> DefinedColumns(const QString& list) {
    static const QRegularExpression constraint(
        QStringLiteral("^(CONSTRAINT|PRIMARY|UNIQUE|FOREIGN|CHECK)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression name(QStringLiteral("^") + kName);
    QSet<QString> columns;
    QStringList items{QString()};
    int depth = 0;
    bool quoted = false;
    for (const QChar c : list) {
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && c == u'(')
            ++depth;
        else if (!quoted && c == u')')
            --depth;
        if (!quoted && depth == 0 && c == u',')
            items.append(QString());
        else
            items.last() += c;
    }
    for (const QString& item : items) {
        const QString text = item.trimmed();
        if (text.isEmpty() || constraint.match(text).hasMatch())
            continue;
        const QRegularExpressionMatch match = name.match(text);
        if (match.hasMatch())
            columns.insert(MetadataName(match.captured(1)));
    }
    return columns;
}

QString Simplified(const QString& text) {
    return text.simplified();
}

class Metadata {
public:
    explicit Metadata(FbConnection& connection) : m_connection(connection) {}

    int Count(const QString& sql, const QVariantList& values) {
        FbStatement select(m_connection, sql);
        for (int i = 0; i < values.size(); ++i)
            select.SetParam(i, values.at(i));
        select.Execute();
        return select.Fetch() ? select.Value(0).toInt() : 0;
    }

    std::optional<QString> Text(const QString& sql, const QString& name) {
        FbStatement select(m_connection, sql);
        select.SetParam(0, name);
        select.Execute();
        if (!select.Fetch())
            return std::nullopt;
        return select.Value(0).toString();
    }

    QSet<QString> Columns(const QString& table) {
        FbStatement select(m_connection,
                           QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
                                          "WHERE RDB$RELATION_NAME = ?"));
        select.SetParam(0, table);
        select.Execute();
        QSet<QString> columns;
        while (select.Fetch())
            columns.insert(select.Value(0).toString());
        return columns;
    }

private:
    FbConnection& m_connection;
};

// What the metadata tell of one statement: done, not done, or nothing (a statement it cannot show).
class StatementCheck {
public:
    StatementCheck(FbConnection& connection, const QList<FbScriptStatement>& statements)
        : m_metadata(connection) {
        static const QRegularExpression addColumn =
            Pattern(QStringLiteral("^ALTER\\s+TABLE\\s+%1\\s+ADD\\s+%1\\s"));
        for (const FbScriptStatement& statement : statements) {
            const QRegularExpressionMatch match = addColumn.match(statement.sql);
            if (match.hasMatch() &&
                match.captured(2).compare(QStringLiteral("CONSTRAINT"), Qt::CaseInsensitive))
                m_addedLater[MetadataName(match.captured(1))].insert(MetadataName(match.captured(2)));
        }
    }

    std::optional<bool> Done(const FbScriptStatement& statement) {
        const QString sql = WithoutComments(statement.sql).trimmed();
        static const QRegularExpression table =
            Pattern(QStringLiteral("^CREATE\\s+TABLE\\s+%1\\s*\\((.*)\\)$"));
        static const QRegularExpression sequence =
            Pattern(QStringLiteral("^CREATE\\s+(?:SEQUENCE|GENERATOR)\\s+%1\\s*$"));
        static const QRegularExpression exception =
            Pattern(QStringLiteral("^CREATE\\s+EXCEPTION\\s+%1\\s+'((?:[^']|'')*)'$"));
        static const QRegularExpression index = Pattern(QStringLiteral(
            "^CREATE\\s+(?:UNIQUE\\s+)?(?:(?:ASC|DESC)(?:ENDING)?\\s+)?INDEX\\s+%1\\s+ON\\s+%1"));
        static const QRegularExpression withSource =
            Pattern(QStringLiteral("^CREATE\\s+(VIEW|PROCEDURE|TRIGGER|FUNCTION)\\s+%1"));
        static const QRegularExpression simple = Pattern(QStringLiteral("^CREATE\\s+(DOMAIN|ROLE)\\s+%1"));
        static const QRegularExpression addConstraint =
            Pattern(QStringLiteral("^ALTER\\s+TABLE\\s+%1\\s+ADD\\s+CONSTRAINT\\s+%1"));
        static const QRegularExpression addColumn =
            Pattern(QStringLiteral("^ALTER\\s+TABLE\\s+%1\\s+ADD\\s+%1\\s"));

        if (const auto m = table.match(sql); m.hasMatch())
            return TableAsDefined(MetadataName(m.captured(1)), m.captured(2));
        if (const auto m = sequence.match(sql); m.hasMatch())
            return Has(QStringLiteral("RDB$GENERATORS WHERE RDB$GENERATOR_NAME = ?"),
                       {MetadataName(m.captured(1))});
        if (const auto m = exception.match(sql); m.hasMatch())
            return Has(QStringLiteral("RDB$EXCEPTIONS WHERE RDB$EXCEPTION_NAME = ? AND RDB$MESSAGE = ?"),
                       {MetadataName(m.captured(1)),
                        m.captured(2).replace(QStringLiteral("''"), QStringLiteral("'"))});
        if (const auto m = index.match(sql); m.hasMatch())
            return Has(QStringLiteral("RDB$INDICES WHERE RDB$INDEX_NAME = ? AND RDB$RELATION_NAME = ?"),
                       {MetadataName(m.captured(1)), MetadataName(m.captured(2))});
        if (const auto m = withSource.match(statement.sql.trimmed()); m.hasMatch())
            return SourceAsWritten(m.captured(1).toUpper(), MetadataName(m.captured(2)), statement.sql);
        if (const auto m = simple.match(sql); m.hasMatch()) {
            const bool domain = m.captured(1).compare(QStringLiteral("DOMAIN"), Qt::CaseInsensitive) == 0;
            return Has(domain ? QStringLiteral("RDB$FIELDS WHERE RDB$FIELD_NAME = ?")
                              : QStringLiteral("RDB$ROLES WHERE RDB$ROLE_NAME = ?"),
                       {MetadataName(m.captured(2))});
        }
        if (const auto m = addConstraint.match(sql); m.hasMatch())
            return Has(
                QStringLiteral(
                    "RDB$RELATION_CONSTRAINTS WHERE RDB$RELATION_NAME = ? AND RDB$CONSTRAINT_NAME = ?"),
                {MetadataName(m.captured(1)), MetadataName(m.captured(2))});
        if (const auto m = addColumn.match(sql); m.hasMatch())
            return Has(
                QStringLiteral("RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ? AND RDB$FIELD_NAME = ?"),
                {MetadataName(m.captured(1)), MetadataName(m.captured(2))});
        return std::nullopt;
    }

private:
    bool Has(const QString& from, const QVariantList& values) {
        return m_metadata.Count(QStringLiteral("SELECT COUNT(*) FROM ") + from, values) > 0;
    }

    // The table with the statement's columns, and besides them only columns that later statements
    // of the script add.
    bool TableAsDefined(const QString& name, const QString& list) {
        if (!Has(QStringLiteral("RDB$RELATIONS WHERE RDB$RELATION_NAME = ? AND RDB$VIEW_BLR IS NULL"),
                 {name}))
            return false;
        const QSet<QString> defined = DefinedColumns(list);
        const QSet<QString> present = m_metadata.Columns(name);
        if (!present.contains(defined))
            return false;
        return (present - defined).subtract(m_addedLater.value(name)).isEmpty();
    }

    // The engine keeps the text of a view, procedure, trigger or function from its body on; the
    // statement must end with that text (blanks aside).
    bool SourceAsWritten(const QString& kind, const QString& name, const QString& sql) {
        static const QHash<QString, QString> sources = {
            {QStringLiteral("VIEW"),
             QStringLiteral("SELECT RDB$VIEW_SOURCE FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?")},
            {QStringLiteral("PROCEDURE"),
             QStringLiteral("SELECT RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES "
                            "WHERE RDB$PROCEDURE_NAME = ? AND RDB$PACKAGE_NAME IS NULL")},
            {QStringLiteral("TRIGGER"),
             QStringLiteral("SELECT RDB$TRIGGER_SOURCE FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = ?")},
            {QStringLiteral("FUNCTION"),
             QStringLiteral("SELECT RDB$FUNCTION_SOURCE FROM RDB$FUNCTIONS "
                            "WHERE RDB$FUNCTION_NAME = ? AND RDB$PACKAGE_NAME IS NULL")},
        };
        const std::optional<QString> source = m_metadata.Text(sources.value(kind), name);
        if (!source)
            return false;
        const QString stored = Simplified(*source);
        return !stored.isEmpty() && Simplified(sql).endsWith(stored);
    }

    Metadata m_metadata;
    QHash<QString, QSet<QString>> m_addedLater;
};

} // namespace

int FbScriptResume::StatementsFound(FbConnection& connection, const QList<FbScriptStatement>& statements) {
    StatementCheck check(connection, statements);
    int found = 0;
    bool missing = false;
    for (qsizetype i = 0; i < statements.size(); ++i) {
        const std::optional<bool> done = check.Done(statements.at(i));
        if (!done)
            continue;
        if (*done) {
            if (missing)
                return 0;
            found = int(i + 1);
        } else if (found == 0) {
            // Nothing of the script is there: the usual case of a script not begun.
            return 0;
        } else {
            missing = true;
        }
    }
    return found;
}
