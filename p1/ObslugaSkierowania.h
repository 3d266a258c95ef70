#pragma once

#include "p1/P1Wywolanie.h"

#include <QString>

// The P1 e-referral service: its address and namespaces, and the request body of each of its
// fourteen operations as the platform expects them. Keys, codes and identifiers go in as they are,
// free texts as element text (escaped by the tree), signed documents as base64 without breaks.
namespace ObslugaSkierowania {

// "/services/ObslugaSkierowaniaWS" with the service's namespaces.
TP1Usluga Usluga();

// What the calling operation put in place for the body.
struct Dane {
    // zapisDokumentuSkierowania: the task identifier of an earlier attempt (may be empty) and
    // the signed referral.
    QString IdZadania;
    QByteArray PodpisaneSkierowanie;
    // zapisDokumentuAnulowaniaSkierowania: the signed cancellation and the cancelled number as
    // its builder gave it (root already with ".4.1").
    QByteArray PodpisaneAnulowanie;
    QString AnulowaneRoot;
    QString AnulowaneExt;
    // The number of the caller's own referral for the two readings: the provider's OID (".4.1"
    // is added) and the number.
    QString PodmiotOid;
    QString NumerSkierowania;
    // Download, refusal and acceptance.
    QString Klucz;
    QString Kod;
    QString Komentarz;
    bool Refundacja = false;
    // The referral in realisation: the issuer's OID without ".4.1" and the number.
    QString RealizacjaRoot;
    QString RealizacjaExt;
    // The finish's payer, sent only with both parts.
    QString PlatnikRoot;
    QString PlatnikExt;
};

// Writes the operation's request element into the Body; an operation it does not know gets an
// empty body. The namespaces are those of the client's protocol (prefixes v20 and v202 declared).
void Tresc(const TP1Wywolanie& wywolanie, const QString& operacja, const Dane& dane, XmlNode body);

} // namespace ObslugaSkierowania
