#pragma once

#include "platform/crypto/KvnCertificate.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

// The certificates of the PKCS#11 tokens (smart cards, USB keys) of one module, through libp11.
// A token is logged into with its PIN once per program run; its keys stay on the token and sign
// there. The module stays loaded until the program ends, since the keys handed out live in it.
class KvnPkcs11Tokens {
public:
    // Asks the PIN of the token named; false when the user gives none.
    using PinPrompt = std::function<bool(const QString& tokenLabel, QString& pin)>;

    // Appends the token certificates that have a key; raises EKvnError when the module cannot be
    // loaded. A token whose PIN is not given, or wrong, adds its certificates without keys.
    static void Append(const QString& module, const PinPrompt& prompt,
                       std::vector<std::unique_ptr<KvnCertificate>>& certificates);
};
