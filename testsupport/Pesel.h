#pragma once

#include <QChar>
#include <QDate>
#include <QString>

// PESEL numbers for test and benchmark patients.
namespace KvnTestPesel {

// A PESEL with a correct check digit: the birth date (the month moved by 20 for the 2000s) and
// the four digits after it, of which the last tells the sex (odd for a man).
inline QString Pesel(const QDate& born, int serial) {
    const int month = born.month() + (born.year() >= 2000 ? 20 : 0);
    const QString digits = QStringLiteral("%1%2%3%4")
                               .arg(born.year() % 100, 2, 10, QChar(u'0'))
                               .arg(month, 2, 10, QChar(u'0'))
                               .arg(born.day(), 2, 10, QChar(u'0'))
                               .arg(serial, 4, 10, QChar(u'0'));
    static const int weights[] = {1, 3, 7, 9, 1, 3, 7, 9, 1, 3};
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += digits.at(i).digitValue() * weights[i];
    return digits + QString::number((10 - sum % 10) % 10);
}

} // namespace KvnTestPesel
