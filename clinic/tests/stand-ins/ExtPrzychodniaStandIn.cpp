// An extension package for the clinic tests: it takes a visit's creation and opening (not its
// save), records the identifier it was offered and every event that arrives, and on a new visit
// writes its own pregnancy week into the examination form.
#include "framework/extensions/KvnAPIDefinitions.h"

#include <QObject>
#include <QStringList>

#define EXT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
QString g_ident;
QStringList g_events;
} // namespace

EXT_EXPORT bool Install(IKvnDataBase*) {
    return true;
}

EXT_EXPORT void UnInstall() {}

EXT_EXPORT bool FormInstall(const QString* AIdent, IKvnFormInterface* AFormInterface) {
    g_ident = *AIdent;
    g_events.clear();
    AFormInterface->SetExtEventList(QStringLiteral("NOWAWIZYTA;POBRANIEWIZYTY"));
    AFormInterface->SetExtObject(new QObject);
    AFormInterface->SetExtNotifyEvent([AFormInterface](const QString& AEventIdent, const QVariantList&) {
        g_events << AEventIdent;
        if (AEventIdent == QStringLiteral("NOWAWIZYTA"))
            AFormInterface->FormFunction(
                QStringLiteral("POLEDANYCH"),
                {QStringLiteral("PlikDoWorda_D"), QStringLiteral("MEMDANE;CZ_TYDZ"), QStringLiteral("99")});
    });
    return true;
}

EXT_EXPORT const QString* StandInIdent() {
    return &g_ident;
}

EXT_EXPORT const QStringList* StandInEvents() {
    return &g_events;
}
