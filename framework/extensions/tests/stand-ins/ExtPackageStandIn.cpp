// A small extension package for the tests. Built twice: with EXT_WITH_FORMS it also exports
// FormInstall, refuses the identifier "ODMOWA" and passes every event it receives back to the
// registering object's function "ZDARZENIE".
#include "framework/extensions/KvnAPIDefinitions.h"

#include <QObject>

#define EXT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
int g_installKey = 0;
int g_unInstallCalls = 0;
int g_unInstallProcCalls = 0;
} // namespace

EXT_EXPORT bool Install(IKvnDataBase* ADataBase) {
    g_installKey = ADataBase->KvnFetchKey(QStringLiteral("GET_UNIQUE_KEY_GEN"));
    return g_installKey > 0;
}

EXT_EXPORT void UnInstall() {
    ++g_unInstallCalls;
}

EXT_EXPORT int StandInInstallKey() {
    return g_installKey;
}

EXT_EXPORT int StandInUnInstallCalls() {
    return g_unInstallCalls;
}

EXT_EXPORT int StandInUnInstallProcCalls() {
    return g_unInstallProcCalls;
}

#ifdef EXT_WITH_FORMS
EXT_EXPORT bool FormInstall(const QString* AIdent, IKvnFormInterface* AFormInterface) {
    if (*AIdent == QStringLiteral("ODMOWA"))
        return false;
    AFormInterface->SetExtEventList(QStringLiteral("ZAPIS;ODCZYT"));
    AFormInterface->SetExtObject(new QObject);
    AFormInterface->SetUnInstallProc([](QObject*) { ++g_unInstallProcCalls; });
    AFormInterface->SetExtNotifyEvent(
        [AFormInterface](const QString& AEventIdent, const QVariantList& AParams) {
            AFormInterface->FormFunction(QStringLiteral("ZDARZENIE"), QVariantList{AEventIdent} + AParams);
        });
    return true;
}
#endif
