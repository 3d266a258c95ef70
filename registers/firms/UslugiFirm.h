#pragma once

#include <QString>

class HttpClient;

// The public services the firm register talks to are reached at the addresses an installation
// sets in section [USLUGI] of the settings file; nothing about them is built in:
//
//   VAT_ADRES        the VAT status service (its endpoint)
//   VAT_NAMESPACE    the root of the service's namespace URI (the path is the service's own)
//   BIALALISTA_ADRES the base address of the White List interface (ends with "/")
//   NIP_STRONA       the public NIP check page
//   BIR_ADRES        the root address of the REGON search service (the path is the service's own)
//   BIR_NAMESPACE    the root of the REGON service's namespace URIs
//   BIR_KLUCZ        the installation's user key of the REGON service
//   CA_PLIK          optional: a file of certificate authorities trusted besides the system's
//
// The bounds of each service's answers are set in a section of its own: [VAT], [BIALALISTA] and
// [BIR] (see KvnServiceLimits).
class UslugiFirm {
public:
    // The setting; EKvnError "Brak ustawienia [USLUGI] <key>" when it is not set.
    static QString Ustawienie(const QString& key);
    // The authorities of CA_PLIK, when set, for a client of these services.
    static void Zaufaj(HttpClient& client);
};
