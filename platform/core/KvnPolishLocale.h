#pragma once

#include "platform/core/KvnFormatSettings.h"

#include <QLocale>

// A Polish hospital system reads and shows numbers, dates and money the Polish way whatever the
// environment it was started in (a server's C locale, an English desktop), and Qt's own dialogs
// ("Zapisz jako", "Anuluj") speak Polish. The programs install it at start, before any window.
class KvnPolishLocale {
public:
    static QLocale Locale();
    // A decimal comma, dates as 19.12.2026, a colon between the parts of a time.
    static KvnFormatSettings FormatSettings();
    // The process default locale, the format settings and, once the application object exists,
    // Qt's Polish translations. A missing translation file leaves Qt's texts in English.
    static void Install();
};
