#include "framework/dataset/KvnMoneyRead.h"

#include "framework/dataset/KvnRecordField.h"
#include "framework/program/KvnParamList.h"

KvnCurrency TextAsCurrency(const QString& text) {
    const QString trimmed = text.trimmed();
    if (const auto value = KvnCurrency::Parse(trimmed, QLatin1Char('.')))
        return *value;
    return KvnCurrency::Parse(trimmed, QLatin1Char(',')).value_or(KvnCurrency());
}

KvnCurrency AsCurrency(const TKvnRecordField& field) {
    const QVariant value = field.Value();
    if (value.isNull())
        return {};
    if (value.metaType() == QMetaType::fromType<KvnCurrency>())
        return value.value<KvnCurrency>();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return KvnCurrency::FromInteger(value.toLongLong());
    case QMetaType::QString:
        return TextAsCurrency(value.toString());
    default:
        return KvnCurrency::FromDouble(value.toDouble());
    }
}

KvnCurrency ReadAsCurrency(const TKvnParamList& list, const QString& section, const QString& key) {
    return TextAsCurrency(list.ReadAsString(section, key));
}
