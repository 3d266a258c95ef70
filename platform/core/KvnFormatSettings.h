#pragma once

#include <QLocale>
#include <QString>

// How the workstation writes and reads numbers, dates and times as text: the decimal separator
// comes from the locale (a comma on Polish workstations), dates and times follow format pictures
// in which '/' stands for the date separator and ':' for the time separator. One set holds for
// the whole process; the program shell sets it at start-up, tests through KvnFormatSettingsScope.
class KvnFormatSettings {
public:
    KvnFormatSettings();
    explicit KvnFormatSettings(const QLocale& locale);

    static const KvnFormatSettings& Current();
    static void SetCurrent(const KvnFormatSettings& settings);

    // Group separators are never written; reading accepts them where the locale puts them.
    const QLocale& Locale() const { return m_locale; }
    void SetLocale(const QLocale& locale);
    QChar DecimalSeparator() const;

    QString ShortDateFormat = QStringLiteral("yyyy/mm/dd");
    QString LongTimeFormat = QStringLiteral("hh:nn:ss");
    QChar DateSeparator = QLatin1Char('-');
    QChar TimeSeparator = QLatin1Char(':');

private:
    QLocale m_locale;
};

// RAII for tests: the given settings for the scope, the previous ones restored after it.
class KvnFormatSettingsScope {
public:
    explicit KvnFormatSettingsScope(const KvnFormatSettings& settings);
    ~KvnFormatSettingsScope();
    KvnFormatSettingsScope(const KvnFormatSettingsScope&) = delete;
    KvnFormatSettingsScope& operator=(const KvnFormatSettingsScope&) = delete;

private:
    KvnFormatSettings m_previous;
};
