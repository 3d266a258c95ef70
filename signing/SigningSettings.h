#pragma once

#include <QString>

class HttpClient;

// The installation's settings of the signing service, section [PodpisElektroniczny] of the
// settings file.
class SigningSettings {
public:
    // PlikCA: a PEM file of the authorities trusted for signatures (the only ones) and for the
    // service's connections, with any CRLs of theirs; empty when not set.
    static QString CaFile();
    // ModulPKCS11: the PKCS#11 library of the installation's smart cards or USB keys; empty: none.
    static QString Pkcs11Module();
    // A client for a time-stamp server, a CRL or an OCSP responder: its answer bounded, 30 seconds
    // allowed, the installation's authorities trusted when set.
    static void PrepareHttp(HttpClient& http, qint64 maxAnswer);

    // The algorithms of SOAP and WS-Security signatures (URIs), keys WSSKanonizacja, WSSPodpis and
    // WSSSkrot: by default exclusive canonicalisation, SHA-256 digests and the key's own kind of
    // signature with SHA-256 (RSA-SHA256 for RSA keys), Signature left empty for that default.
    struct WssAlgorithms {
        QString Canonicalization;
        QString Signature;
        QString Digest;
    };
    static WssAlgorithms Wss();
};
