#pragma once

#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnRecordFields.h"
#include "framework/text/KvnFunc.h"
#include "platform/core/KvnDateTime.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

// How the NFZ tests read the fields of their datasets: a missing field reads as empty, a date as a
// day (an invalid QDate for null or 0, whether the field holds a date or a day number).
namespace NfzPola {

inline bool Has(const KvnRecordFields& row, const QString& column) {
    return row.FieldIndex(column) >= 0;
}

inline QVariant Value(const KvnRecordFields& row, const QString& column) {
    return WartoscKolumny(row, column);
}

inline QString Text(const KvnRecordFields& row, const QString& column) {
    return TekstKolumny(row, column);
}

inline QString Trimmed(const KvnRecordFields& row, const QString& column) {
    return Text(row, column).trimmed();
}

inline int Integer(const KvnRecordFields& row, const QString& column) {
    return LiczbaKolumny(row, column);
}

inline double Number(const KvnRecordFields& row, const QString& column) {
    return LiczbaRzeczywistaKolumny(row, column);
}

inline QDateTime Moment(const KvnRecordFields& row, const QString& column) {
    const QVariant value = Value(row, column);
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().startOfDay();
    case QMetaType::QDateTime:
        return value.toDateTime();
    case QMetaType::QString:
        return QDateTime::fromString(value.toString(), Qt::ISODate);
    default: {
        const double days = value.toDouble();
        return days == 0 ? QDateTime() : KvnDays::ToDateTime(days);
    }
    }
}

inline QDate Day(const KvnRecordFields& row, const QString& column) {
    return Moment(row, column).date();
}

// Whether `value` is one of the ";"-separated elements of `list` (an empty value never is).
inline bool InList(const QString& value, const QString& list) {
    if (value.isEmpty())
        return false;
    QString rest = list;
    while (true) {
        const QString token = CutToken(rest, u';');
        if (token.isEmpty())
            return false;
        if (token == value)
            return true;
    }
}

inline void Add(QString& result, const QString& code) {
    AddText(result, QStringLiteral(";"), code);
}

// Adds the codes of `codes` that `result` does not hold yet.
inline void AddNew(QString& result, const QString& codes) {
    QString rest = codes;
    while (true) {
        const QString code = CutToken(rest, u';');
        if (code.isEmpty())
            return;
        if (!InList(code, result))
            Add(result, code);
    }
}

// Appends a whole list, repeats included.
inline void AddAll(QString& result, const QString& codes) {
    if (!codes.isEmpty())
        AddText(result, QStringLiteral(";"), codes);
}

// Staff registration: no number and no PESEL, no staff type, or a doctor ("11") without a number
// gives `incomplete`; a PESEL given but not valid gives `badPesel`.
void TestOsoby(const QString& symbol, const QString& staffType, const QString& pesel,
               const QString& incomplete, const QString& badPesel, QString& result);

} // namespace NfzPola
