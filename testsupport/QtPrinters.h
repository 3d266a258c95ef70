#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTime>
#include <ostream>

// Readable failure messages for Qt values.
inline void PrintTo(const QString& value, std::ostream* os) {
    *os << '"' << value.toStdString() << '"';
}
inline void PrintTo(const QStringList& value, std::ostream* os) {
    *os << '{' << value.join(QStringLiteral(" | ")).toStdString() << '}';
}
inline void PrintTo(const QDate& value, std::ostream* os) {
    *os << value.toString(Qt::ISODate).toStdString();
}
inline void PrintTo(const QTime& value, std::ostream* os) {
    *os << value.toString(Qt::ISODateWithMs).toStdString();
}
inline void PrintTo(const QDateTime& value, std::ostream* os) {
    *os << value.toString(Qt::ISODateWithMs).toStdString();
}
inline void PrintTo(const QLocale& value, std::ostream* os) {
    *os << value.name().toStdString();
}
