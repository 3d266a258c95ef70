// An extension package for the ward record windows' tests: it asks for the events the test names,
// logs every registration and event with the unit and the remarks it reads then, and on an event
// makes the writes the test gave it (a write to source "BLAD" raises its value as an error, one to
// "DANE" logs the window's answer to the name, one to "FUNKCJA" calls the window's function with
// the values that follow, one to "WYNIK" does the same and logs the function's answer).
#include "framework/extensions/KvnAPIDefinitions.h"

#include <QObject>
#include <QStringList>
#include <stdexcept>

#define EXT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
QString g_events;
QList<QStringList> g_writes;
QStringList g_log;
} // namespace

EXT_EXPORT bool Install(IKvnDataBase*) {
    return true;
}

EXT_EXPORT void UnInstall() {}

EXT_EXPORT bool FormInstall(const QString* AIdent, IKvnFormInterface* AFormInterface) {
    const QString ident = *AIdent;
    g_log << QStringLiteral("FormInstall ") + ident;
    AFormInterface->SetExtEventList(g_events);
    AFormInterface->SetExtObject(new QObject);
    AFormInterface->SetUnInstallProc([ident](QObject*) { g_log << QStringLiteral("UnInstall ") + ident; });
    AFormInterface->SetExtNotifyEvent([AFormInterface, ident](const QString& AEventIdent,
                                                              const QVariantList&) {
        const QVariant uwagi = AFormInterface->FormData(
            QStringLiteral("POLEDANYCH"), {QStringLiteral("HISTORIA"), QStringLiteral("UWAGI")});
        g_log << QStringList{ident, AEventIdent,
                             AFormInterface->FormData(QStringLiteral("ZAKLAD"), {}).toString(),
                             uwagi.toString()}
                     .join(u'|');
        for (const QStringList& w : g_writes) {
            if (w.value(0) == u"BLAD")
                throw std::runtime_error(w.value(1).toStdString());
            // "DANE": logs what the window answers under the name; "FUNKCJA": calls the window's
            // function of that name with the value.
            if (w.value(0) == u"DANE") {
                g_log << w.value(1) + u'=' + AFormInterface->FormData(w.value(1), {}).toString();
                continue;
            }
            if (w.value(0) == u"FUNKCJA" || w.value(0) == u"WYNIK") {
                QVariantList wartosci;
                for (const QString& v : w.mid(2))
                    wartosci << QVariant(v);
                const bool wynik = AFormInterface->FormFunction(w.value(1), wartosci);
                if (w.value(0) == u"WYNIK")
                    g_log << w.value(1) + (wynik ? QStringLiteral("=T") : QStringLiteral("=N"));
                continue;
            }
            AFormInterface->FormFunction(QStringLiteral("POLEDANYCH"), {w.value(0), w.value(1), w.value(2)});
        }
    });
    return true;
}

// The events asked for and the writes made on each event, as ';'-list and (source, field, value).
EXT_EXPORT void StandInConfigure(const QString* AEvents, const QList<QStringList>* AWrites) {
    g_events = *AEvents;
    g_writes = *AWrites;
    g_log.clear();
}

EXT_EXPORT const QStringList* StandInLog() {
    return &g_log;
}
