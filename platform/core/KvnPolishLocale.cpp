#include "platform/core/KvnPolishLocale.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

QLocale KvnPolishLocale::Locale() {
    return QLocale(QLocale::Polish, QLocale::Poland);
}

KvnFormatSettings KvnPolishLocale::FormatSettings() {
    KvnFormatSettings settings(Locale());
    // Day first until the login reads the program's own date format.
    settings.ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    settings.DateSeparator = QLatin1Char('.');
    settings.TimeSeparator = QLatin1Char(':');
    return settings;
}

void KvnPolishLocale::Install() {
    const QLocale polish = Locale();
    QLocale::setDefault(polish);
    KvnFormatSettings::SetCurrent(FormatSettings());

    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(polish, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    // Owned by the application, so it lives as long as the texts it translates.
    translator->setParent(application);
    QCoreApplication::installTranslator(translator.release());
}
