#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// Reads the date texts the system writes into SQL: "5-Mar-2020" and "5-Mar-2020 7:5:9:3" (day,
// English month abbreviation, year; then hours, minutes, seconds and milliseconds, none with
// leading zeros). The server reads the part after the third colon as a fraction of a second
// (":3" as 0.3 s), so a statement binding such a text to a date or timestamp parameter gets the
// value read here instead, milliseconds as milliseconds.
class FbDateText {
public:
    static std::optional<QDateTime> Parse(const QString& text);
};
