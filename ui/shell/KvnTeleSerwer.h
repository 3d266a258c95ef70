#pragma once

// The remote patient-portal client as the main window sees it: made at login when the portal is
// on and the settings ask for its actions, freed at logout. The portal subsystem supplies the
// real client through TkvnProg::TeleSerwerFactory.
class IKvnTeleSerwer {
public:
    virtual ~IKvnTeleSerwer() = default;

    // Performs the actions waiting on the portal server and/or reconciles the bookings. Lets no
    // exception out: the client keeps its last error and writes it to the application log.
    virtual void WykonajDzialaniaZSerwera(bool dzialania, bool uzgadnianieRezerwacji) = 0;
};
