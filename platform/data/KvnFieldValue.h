#pragma once

#include "platform/core/KvnCurrency.h"
#include "platform/data/KvnDataTypes.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

// Conversions between the values code gives and reads and the stored form of a field's type
// (see KvnColumn). Texts follow the process-wide format settings; a value that does not convert
// raises EKvnError with a Polish message naming the value (and the field where it helps).
namespace KvnFieldValue {

// The decimal places of an exact type: 4 for Currency, the size (0 to 18) for Bcd, else 0.
int Scale(KvnFieldType type, int size);

// Any value into the stored form; an invalid QVariant (and an empty text for types other than
// texts) gives null.
QVariant ToStored(KvnFieldType type, int scale, const QVariant& value, const QString& fieldName);
QVariant TextToStored(KvnFieldType type, int scale, const QString& text, const QString& fieldName);

// The value code reads: the stored form, except Currency and Bcd, which read as double.
QVariant ToPublic(KvnFieldType type, int scale, const QVariant& stored);

// Null reads as the empty text, 0, false or an invalid date-time.
QString AsString(KvnFieldType type, int scale, const QVariant& stored);
qint64 AsLargeInt(KvnFieldType type, int scale, const QVariant& stored, const QString& fieldName);
double AsFloat(KvnFieldType type, int scale, const QVariant& stored, const QString& fieldName);
KvnCurrency AsCurrency(KvnFieldType type, int scale, const QVariant& stored, const QString& fieldName);
QDateTime AsDateTime(KvnFieldType type, int scale, const QVariant& stored, const QString& fieldName);
bool AsBoolean(KvnFieldType type, const QVariant& stored, const QString& fieldName);
QByteArray AsBytes(KvnFieldType type, int scale, const QVariant& stored);

// Exact decimal text of units of the given scale ("12.5" for 1250 at scale 2).
QString ScaledToText(qint64 units, int scale, QChar decimalSeparator);

} // namespace KvnFieldValue
