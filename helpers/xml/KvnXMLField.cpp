#include "helpers/xml/KvnXMLField.h"

#include "platform/core/KvnDateTime.h"

QString TKvnXMLField::AsString() const {
    return FValue.isNull() ? QString() : FValue.toString();
}

qint64 TKvnXMLField::AsInteger() const {
    bool ok = false;
    const qint64 value = FValue.toLongLong(&ok);
    return ok ? value : 0;
}

double TKvnXMLField::AsFloat() const {
    bool ok = false;
    const double value = FValue.toDouble(&ok);
    return ok ? value : 0;
}

QDateTime TKvnXMLField::AsDateTime() const {
    if (FValue.typeId() == QMetaType::QDateTime)
        return FValue.toDateTime();
    if (FValue.typeId() == QMetaType::QDate)
        return QDateTime(FValue.toDate(), QTime(0, 0));
    bool ok = false;
    const double days = FValue.toDouble(&ok);
    return KvnDays::ToDateTime(ok ? days : 0);
}
