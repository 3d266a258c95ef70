#include "framework/dataset/KvnRecordField.h"

QString TKvnRecordField::AsString() const {
    const QVariant value = Value();
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    return value.toString();
}

int TKvnRecordField::AsInteger() const {
    const QVariant value = Value();
    if (value.typeId() == QMetaType::QString)
        return value.toString().trimmed().toInt();
    return value.isNull() ? 0 : value.toInt();
}

qint64 TKvnRecordField::AsLargeInt() const {
    const QVariant value = Value();
    if (value.typeId() == QMetaType::QString)
        return value.toString().trimmed().toLongLong();
    return value.isNull() ? 0 : value.toLongLong();
}

double TKvnRecordField::AsFloat() const {
    const QVariant value = Value();
    if (value.typeId() == QMetaType::QString)
        return value.toString().trimmed().toDouble();
    return value.isNull() ? 0.0 : value.toDouble();
}

QDateTime TKvnRecordField::AsDateTime() const {
    const QVariant value = Value();
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().startOfDay();
    return value.toDateTime();
}

bool TKvnRecordField::AsBoolean() const {
    const QVariant value = Value();
    if (value.isNull())
        return false;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::QString: {
        const QString text = value.toString().trimmed().toUpper();
        return text.startsWith(u'T') || text.startsWith(u'Y');
    }
    default:
        return value.toDouble() != 0.0;
    }
}
