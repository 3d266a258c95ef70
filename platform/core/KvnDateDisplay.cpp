#include "platform/core/KvnDateDisplay.h"

#include "platform/core/KvnDateTime.h"
#include "platform/core/KvnFormat.h"

namespace KvnDateDisplay {

bool IsEmpty(const QDateTime& value) {
    return !value.isValid() || (value.date() == KvnDays::Epoch() && value.time().msecsSinceStartOfDay() == 0);
}

bool IsEmpty(const QDate& value) {
    return !value.isValid() || value == KvnDays::Epoch();
}

QString Text(const QString& picture, const QDateTime& value, const KvnFormatSettings& settings) {
    return IsEmpty(value) ? QString() : KvnFormat::FormatDateTime(picture, value, settings);
}

QString Text(const QString& picture, const QDate& value, const KvnFormatSettings& settings) {
    return IsEmpty(value) ? QString()
                          : KvnFormat::FormatDateTime(picture, QDateTime(value, QTime(0, 0)), settings);
}

QString EditFormat(const KvnFormatSettings& settings) {
    QString format;
    for (const QChar c : settings.ShortDateFormat) {
        const QChar lower = c.toLower();
        if (lower == u'd' || lower == u'y')
            format += lower;
        else if (lower == u'm')
            format += QLatin1Char('M');
        else if (c == u'/')
            format += settings.DateSeparator;
        else
            format += c;
    }
    return format;
}

} // namespace KvnDateDisplay
