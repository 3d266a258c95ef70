#include "platform/firebird/FbDateText.h"

#include <QRegularExpression>

std::optional<QDateTime> FbDateText::Parse(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{1,2})-([A-Za-z]{3})-(\\d{1,4})"
                       "(?:\\s+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2})(?::(\\d{1,3}))?)?)?\\s*$"));
    static const QStringList months = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                       "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const auto month = months.indexOf(match.captured(2).toUpper());
    if (month < 0)
        return std::nullopt;
    const QDate date(match.captured(3).toInt(), static_cast<int>(month) + 1, match.captured(1).toInt());
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt(),
                     match.captured(7).toInt());
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}
