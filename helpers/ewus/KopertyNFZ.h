#pragma once

#include "platform/net/SoapEnvelope.h"
#include "platform/net/SoapResponse.h"

#include <QString>

class TUstawieniaEWUS;

// The envelopes the NFZ ws-broker's services expect, as its clients (eWUS, the online queues)
// write them in place of the typed ones.
namespace KopertyNFZ {

// Who logs in: the NFZ branch, the provider's type and identifier, the physician's identifier
// (the last three left out when empty) and the person's login.
struct DaneLogowania {
    QString Id_ow;
    QString Type;
    QString IdntSwd;
    QString IdntLek;
    QString Login;
    QString Pass;
};

SoapEnvelope Login(const TUstawieniaEWUS& settings, const DaneLogowania& dane);
SoapEnvelope Logout(const TUstawieniaEWUS& settings, const QString& session, const QString& token);
// The broker's envelope up to its service's question: the session and token headers, the
// location of the service and the date; returns executeService for the rest.
XmlNode Broker(SoapEnvelope& envelope, const TUstawieniaEWUS& settings, const QString& session,
               const QString& token, const QString& serviceNamespace, const QString& localname,
               const QString& version);
// The session and token ids of a login answer (empty when missing).
void CzytajSesje(const SoapResponse& response, QString& session, QString& token);

} // namespace KopertyNFZ
