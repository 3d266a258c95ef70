#pragma once

#include <QString>
#include <QtGlobal>

// The received SMS fetched on the program's timer. A workstation fetches when the notification
// provider of the system variables is the gateway that delivers received messages ("PLUS") and
// its own settings file gives that gateway's address ([POWIADOMIENIA] PLUS_URL), so an
// installation chooses the workstations that ask. It asks once a minute counted from the end of
// the previous fetch, only while connected, between units of work (no transaction open, no modal
// window waiting for the user), so that what it stores is committed on its own. A failed fetch is
// logged and tried again at the next minute; the SMS stored before the failure stay stored.
class TKvnOdbiorSms {
public:
    static constexpr qint64 kOdstepMs = 60000;

    TKvnOdbiorSms();

    // One tick of the program's timer: fetches when a fetch is due; the number of SMS stored.
    int Tick();
    // The workstation and the system are set to fetch.
    static bool Wlaczony();
    // The error of the last fetch, empty after one that went well.
    const QString& OstatniBlad() const { return m_blad; }

private:
    int Odbierz();

    qint64 m_koniec = 0;
    bool m_wTrakcie = false;
    QString m_blad;
};
