#include "helpers/xml/KvnXMLField.h"

#include "platform/core/KvnDateTime.h"

const QString& TKvnXMLField::EmptyText() {
    static const QString empty;
    return empty;
}

QVariant TKvnXMLField::AsVariant() const {
    switch (FDataType.unicode()) {
    case u'S':
    case u'M':
        return FText;
    case u'I':
        return FInteger;
    case u'F':
        return FNumber;
    case u'T':
        return FDateTime;
    case u'D':
        return QDateTime(Day(), QTime(0, 0));
    default:
        return FVariant ? *FVariant : QVariant();
    }
}

QString TKvnXMLField::AsString() const {
    if (HoldsText())
        return FText;
    const QVariant value = AsVariant();
    return value.isNull() ? QString() : value.toString();
}

qint64 TKvnXMLField::AsInteger() const {
    if (FDataType == u'I')
        return FInteger;
    bool ok = false;
    const qint64 value = AsVariant().toLongLong(&ok);
    return ok ? value : 0;
}

double TKvnXMLField::AsFloat() const {
    if (FDataType == u'F')
        return FNumber;
    bool ok = false;
    const double value = AsVariant().toDouble(&ok);
    return ok ? value : 0;
}

QDateTime TKvnXMLField::AsDateTime() const {
    if (FDataType == u'T')
        return FDateTime;
    if (FDataType == u'D')
        return QDateTime(Day(), QTime(0, 0));
    const QVariant value = AsVariant();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() == QMetaType::QDate)
        return QDateTime(value.toDate(), QTime(0, 0));
    bool ok = false;
    const double days = value.toDouble(&ok);
    return KvnDays::ToDateTime(ok ? days : 0);
}
