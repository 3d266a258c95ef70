// An extension package for the hospital-stay tests: it wants the stay's loading and saving
// events (not the patient's), records the identifier it was offered and every event that
// arrives, and before a stay is saved writes a diagnosis into the hospital movement.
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
    AFormInterface->SetExtEventList(QStringLiteral("POBRANIEPOBYTU;PRZEDZAPISEMPOBYTU"));
    AFormInterface->SetExtObject(new QObject);
    AFormInterface->SetExtNotifyEvent([AFormInterface](const QString& AEventIdent, const QVariantList&) {
        g_events << AEventIdent;
        if (AEventIdent == QStringLiteral("PRZEDZAPISEMPOBYTU"))
            AFormInterface->FormFunction(
                QStringLiteral("POLEDANYCH"),
                {QStringLiteral("PlikDoWorda_S"), QStringLiteral("CHOROBAZAS2"), QStringLiteral("W19")});
    });
    return true;
}

EXT_EXPORT const QString* StandInIdent() {
    return &g_ident;
}

EXT_EXPORT const QStringList* StandInEvents() {
    return &g_events;
}
