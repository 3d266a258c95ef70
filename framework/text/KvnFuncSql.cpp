#include "framework/text/KvnFuncSql.h"

#include "framework/text/KvnFuncText.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"

#include <QRegularExpression>
#include <QStringList>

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
