#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

// The reads of the prescription number pools window beyond the prescriptions module: the stored
// pools a range meets, and the doctor a file of numbers is issued to.
class TdmNumeryRecept {
public:
    // The ranges of the stored pools that meet the span from the first number to the last, by
    // branch (trimmed).
    static QHash<QString, std::vector<std::pair<double, double>>> PuleWZakresie(double AOd, double ADo);
    // Whether another stored pool of the branch (any other than the row of the number; all
    // when it has none) meets the range.
    static bool InnaPulaWZakresie(const QVariant& ALp, const QString& AKasa, double AStart, double AKoniec);
    // The person of the licence number; 0 for none.
    static int LekarzPoNumerzePrawa(const QString& ANrPrawa);
};
