#pragma once

#include <QDateTime>

// The remote patient-portal client as the main window sees it: made at login when the portal is
// on and the settings ask for its actions, freed at logout. The portal subsystem supplies the
// real client through TkvnProg::TeleSerwerFactory.
class IKvnTeleSerwer {
public:
    virtual ~IKvnTeleSerwer() = default;

    // Performs the actions waiting on the portal server and/or reconciles the bookings. Lets no
    // exception out: the client keeps its last error and writes it to the application log.
    virtual void WykonajDzialaniaZSerwera(bool dzialania, bool uzgadnianieRezerwacji) = 0;

    // Asks the portal to remove the booking of an order; true when the portal confirms. A booking
    // the portal no longer holds answers true as well, so that removing an order again after its
    // deletion was rolled back succeeds. The orders module makes a client for each call. A client
    // that cannot remove bookings refuses.
    virtual bool UsunRezerwacje(int zlecenie, int rezerwacjaPortalu, const QDateTime& poczatek) {
        (void)zlecenie;
        (void)rezerwacjaPortalu;
        (void)poczatek;
        return false;
    }
};
