#pragma once

#include <QString>
#include <functional>
#include <memory>

// The client of the remote patient portal, as the registers use it. The portal client fills the
// maker; until it does, there is no client and the windows hide their portal actions.
class TdmTeleClient {
public:
    virtual ~TdmTeleClient() = default;

    // Registers the firm on the portal: the portal's firm key, or 0 with the reason in OstatniBlad.
    virtual int FirmaVorn(int AKlucz, const QString& ANip) = 0;
    QString OstatniBlad;

    using Maker = std::function<std::unique_ptr<TdmTeleClient>()>;
    // Set once by the portal client at start-up.
    static Maker& Tworca();
    // A new client, or nullptr when there is none.
    static std::unique_ptr<TdmTeleClient> Utworz();
};
