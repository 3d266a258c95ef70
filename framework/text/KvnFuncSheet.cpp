#include "framework/text/KvnFuncSheet.h"

#include "platform/core/KvnFormat.h"
#include "platform/data/KvnDataSet.h"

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
