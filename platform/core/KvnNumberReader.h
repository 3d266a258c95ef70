#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>
#include <optional>

// Reads a number written at a workstation. The workstation's texts of values
// (KvnFormat::TextToFloat, TextToCurrency) and the framework's tolerant TextToFloat both read
// through it; each chooses whether the other decimal mark and group separators may appear.
// Blanks around the text are ignored; an exponent ("1e3") is read.
class KvnNumberReader {
public:
    explicit KvnNumberReader(const QLocale& locale);

    // ',' and '.' both stand for the decimal separator, as texts written under either locale
    // and typed on any keyboard have it. Off without a call.
    KvnNumberReader& SetEitherDecimalMark(bool on);
    // Group separators where the locale puts them; a locale that groups with a blank lets blanks
    // of any kind stand anywhere, as people type them. On without a call.
    KvnNumberReader& SetGroupsAllowed(bool on);

    // The text as the locale reads it: trimmed, blank groups dropped, the decimal mark unified.
    QString Normalized(QStringView text) const;
    std::optional<double> Read(QStringView text) const;

private:
    QLocale m_locale;
    bool m_eitherDecimalMark = false;
    bool m_groupsAllowed = true;
};
