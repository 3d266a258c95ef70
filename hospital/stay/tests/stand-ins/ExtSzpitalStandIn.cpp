// An extension package for the hospital-stay tests: it wants the stay's loading and saving
// events (not the patient's), records the identifier it was offered and every event that
// arrives, and before a stay is saved writes a diagnosis into the hospital movement. Built for the
// clinic tests (KVN_STAND_IN_CLINIC) it takes a visit's creation and opening instead and on a new
// visit writes its own pregnancy week into the examination form. A test may name the events the
// next registration asks for instead (StandInListen).
#include "framework/extensions/KvnAPIDefinitions.h"

#include <QObject>
#include <QStringList>

#define EXT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
QString g_ident;
QStringList g_events;
QString g_listen;
} // namespace

EXT_EXPORT bool Install(IKvnDataBase*) {
    return true;
}

EXT_EXPORT void UnInstall() {}

EXT_EXPORT bool FormInstall(const QString* AIdent, IKvnFormInterface* AFormInterface) {
    g_ident = *AIdent;
    g_events.clear();
#ifdef KVN_STAND_IN_CLINIC
    const QString piszePrzy = QStringLiteral("NOWAWIZYTA");
    const QVariantList pole{QStringLiteral("PlikDoWorda_D"), QStringLiteral("MEMDANE;CZ_TYDZ"),
                            QStringLiteral("99")};
    AFormInterface->SetExtEventList(QStringLiteral("NOWAWIZYTA;POBRANIEWIZYTY"));
#else
    const QString piszePrzy = QStringLiteral("PRZEDZAPISEMPOBYTU");
    const QVariantList pole{QStringLiteral("PlikDoWorda_S"), QStringLiteral("CHOROBAZAS2"),
                            QStringLiteral("W19")};
    AFormInterface->SetExtEventList(QStringLiteral("POBRANIEPOBYTU;PRZEDZAPISEMPOBYTU"));
#endif
    if (!g_listen.isEmpty())
        AFormInterface->SetExtEventList(g_listen);
    AFormInterface->SetExtObject(new QObject);
    AFormInterface->SetExtNotifyEvent(
        [AFormInterface, piszePrzy, pole](const QString& AEventIdent, const QVariantList&) {
            g_events << AEventIdent;
            if (AEventIdent == piszePrzy)
                AFormInterface->FormFunction(QStringLiteral("POLEDANYCH"), pole);
        });
    return true;
}

EXT_EXPORT const QString* StandInIdent() {
    return &g_ident;
}

EXT_EXPORT const QStringList* StandInEvents() {
    return &g_events;
}

// An empty list returns to the built-in choice.
EXT_EXPORT void StandInListen(const QString* AEvents) {
    g_listen = *AEvents;
}
