#pragma once

#include "helpers/ewus/AuthorizationNFZ.h"
#include "helpers/ewus/KopertyNFZ.h"
#include "helpers/ewus/ServiceBrokerNFZ.h"
#include "helpers/ewus/UstawieniaEWUS.h"

#include <QString>
#include <functional>
#include <memory>

// The password-expiry warning for the text of a login answer; empty when there is none.
QString KomunikatWygasnieciaHaslaEWUS(const QString& loginReturn);

// One session at the NFZ ws-broker as its clients (eWUS, the online queues) hold it: who logged
// in, the session and token ids of the login answer, the password-expiry warning of that answer,
// and the two SOAP clients whose connections stay open from the login to the logout, so that the
// exchanges of one session share them. The password lives here in memory only.
class TSesjaNFZ {
public:
    // addressChoice picks the authentication endpoint (see AuthorizationNFZ::GetAuth); an empty
    // brokerAddress is the eWUS broker's endpoint. Raises EKvnError when the settings cannot
    // build a request.
    TSesjaNFZ(const TUstawieniaEWUS& settings, int addressChoice, const QString& brokerAddress);
    ~TSesjaNFZ();
    TSesjaNFZ(const TSesjaNFZ&) = delete;
    TSesjaNFZ& operator=(const TSesjaNFZ&) = delete;

    SoapClient HTTPRIOAut;
    SoapClient HTTPRIOBroker;

    const TUstawieniaEWUS& Ustawienia() const { return m_ustawienia; }
    // The broker's typed service: its client sets the request and answer hooks of its messages.
    ServiceBrokerNFZ::ServiceBroker& Broker() const { return *m_broker; }

    // Do not evaluate the password-expiry note of the login answer.
    bool BlokadaKomWygasnieciaHasla = false;
    // Evaluate it into KomunikatHasla but do not show it.
    bool BezWyswietlaniaKomunikatuHasla = false;
    // Told on the window thread after every login answer, with its warning (empty when none).
    std::function<void(const QString& warning)> PoOdpowiedziLogowania;

    // The login with these data; the session is open when it returns.
    void Login(const KopertyNFZ::DaneLogowania& dane);
    // Closes the session; whatever the answer, it is not tried a second time.
    void Logout();
    // True between a successful login and the logout.
    bool Zalogowany() const { return m_zalogowany; }
    // The broker's executeService within the session.
    void Wykonaj(const ServiceBrokerNFZ::executeService& request);

    const KopertyNFZ::DaneLogowania& Dane() const { return m_dane; }
    const QString& SessionId() const { return m_sessionId; }
    const QString& AuthTokenId() const { return m_authTokenId; }
    // The password-expiry warning of the last login; empty when none.
    const QString& KomunikatHasla() const { return m_komunikatHasla; }

private:
    void CzytajOdpowiedzLogowania(const SoapResponse& response);

    TUstawieniaEWUS m_ustawienia;
    std::unique_ptr<AuthorizationNFZ::Auth> m_auth;
    std::unique_ptr<ServiceBrokerNFZ::ServiceBroker> m_broker;
    KopertyNFZ::DaneLogowania m_dane;
    bool m_zalogowany = false;
    QString m_loginReturn;
    QString m_sessionId;
    QString m_authTokenId;
    QString m_komunikatHasla;
};
