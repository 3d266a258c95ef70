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

namespace {

// The length of the picture's leading date part; 0 when it does not begin with a whole date.
qsizetype DatePartLength(const QString& picture) {
    qsizetype n = 0;
    bool day = false, month = false, year = false;
    for (; n < picture.size(); ++n) {
        const QChar c = picture.at(n).toLower();
        if (c == u'd')
            day = true;
        else if (c == u'm')
            month = true;
        else if (c == u'y')
            year = true;
        else if (c != u'-' && c != u'.' && c != u'/')
            break;
    }
    // A trailing separator belongs to what follows.
    while (n > 0 && !picture.at(n - 1).isLetter())
        --n;
    return day && month && year ? n : 0;
}

QString WithDate(const QString& picture, const QString& date) {
    const qsizetype n = DatePartLength(picture);
    return n == 0 ? picture : date + picture.mid(n);
}

} // namespace

QString UserPicture(const QString& picture, const KvnFormatSettings& settings) {
    return WithDate(picture, settings.ShortDateFormat);
}

QString UserEditPicture(const QString& picture, const KvnFormatSettings& settings) {
    return WithDate(picture, EditFormat(settings));
}

} // namespace KvnDateDisplay
