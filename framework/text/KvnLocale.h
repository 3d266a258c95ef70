#pragma once

#include <QLocale>
#include <QString>
#include <optional>

// "The workstation's locale": the decimal separator and short date form the user types and reads
// (a decimal comma on Polish workstations). Numbers and dates kept in settings and memo texts are
// written in this form, so every such conversion asks here instead of the process default.
// It is the process default locale (Polish once a program has started) unless a test or a tool
// installs another one.
class KvnLocale {
public:
    static QLocale Workstation();
    // std::nullopt restores the process default locale.
    static void Install(std::optional<QLocale> locale);

    // The shortest text that reads back to the same number, without thousands separators.
    static QString FloatText(double value);
    // A fixed number of decimals, without thousands separators.
    static QString FixedText(double value, int decimals);
    // Reads a number written with the workstation's decimal separator; thousands separators fail.
    static std::optional<double> ParseFloat(const QString& text);
};

// RAII for tests: the given locale for the scope, the previous one restored after it.
class KvnLocaleScope {
public:
    explicit KvnLocaleScope(const QLocale& locale);
    ~KvnLocaleScope();
    KvnLocaleScope(const KvnLocaleScope&) = delete;
    KvnLocaleScope& operator=(const KvnLocaleScope&) = delete;

private:
    std::optional<QLocale> m_previous;
};
