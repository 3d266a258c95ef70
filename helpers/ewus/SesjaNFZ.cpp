#include "helpers/ewus/SesjaNFZ.h"

#include "framework/program/KvnOutsideCall.h"
#include "framework/text/KvnDbFunc.h"

namespace {

const QString kLogin = QStringLiteral("login");
const QString kLogout = QStringLiteral("logout");

} // namespace

QString KomunikatWygasnieciaHaslaEWUS(const QString& loginReturn) {
    if (loginReturn.size() <= 6)
        return {};
    const QString zmiana =
        QStringLiteral("\n\rProszę zmienić hasło po stronie właściwego systemu portalowego w OW NFZ");
    const QString prefix = loginReturn.left(5);
    if (prefix == QStringLiteral("[001]")) {
        const qsizetype open = loginReturn.indexOf(u'{');
        if (open < 1)
            return {};
        const qsizetype close = loginReturn.indexOf(u'}', open + 1);
        if (close < open + 2)
            return {};
        return QStringLiteral("Uwaga! Za ") + loginReturn.mid(open + 1, close - open - 1) +
               QStringLiteral("dni hasło wygaśnie!") + zmiana;
    }
    if (prefix == QStringLiteral("[002]"))
        return QStringLiteral("Uwaga! Za 1 dzień hasło wygaśnie!") + zmiana;
    if (prefix == QStringLiteral("[003]"))
        return QStringLiteral("Uwaga! Z końcem dnia dzisiejszego hasło wygaśnie!") + zmiana;
    return {};
}

TSesjaNFZ::TSesjaNFZ(const TUstawieniaEWUS& settings, int addressChoice, const QString& brokerAddress)
    : m_ustawienia(settings) {
    m_ustawienia.Sprawdz();
    m_auth = AuthorizationNFZ::GetAuth({}, &HTTPRIOAut, addressChoice, m_ustawienia);
    // The typed login and logout are written in the broker's own form.
    m_auth->OnBeforeExecute = [this](const QString& method, SoapEnvelope& request) {
        if (method == kLogin)
            request = KopertyNFZ::Login(m_ustawienia, m_dane);
        else if (method == kLogout)
            request = KopertyNFZ::Logout(m_ustawienia, m_sessionId, m_authTokenId);
    };
    m_auth->OnAfterExecute = [this](const QString& method, const SoapResponse& response) {
        if (method == kLogin)
            CzytajOdpowiedzLogowania(response);
    };
    m_broker = ServiceBrokerNFZ::GetServiceBroker(brokerAddress, &HTTPRIOBroker, m_ustawienia);
}

TSesjaNFZ::~TSesjaNFZ() = default;

void TSesjaNFZ::Login(const KopertyNFZ::DaneLogowania& dane) {
    m_dane = dane;
    m_loginReturn.clear();
    m_komunikatHasla.clear();
    AuthorizationNFZ::login request;
    request.password = dane.Pass;
    AuthorizationNFZ::session session;
    AuthorizationNFZ::authToken token;
    m_auth->login(request, m_loginReturn, session, token);
    m_zalogowany = true;
}

void TSesjaNFZ::Logout() {
    m_zalogowany = false;
    m_auth->logout({m_sessionId}, {m_authTokenId}, {});
}

void TSesjaNFZ::Wykonaj(const ServiceBrokerNFZ::executeService& request) {
    // The session's owner reads every answer in the broker's after-execute hook.
    m_broker->Send(request, {m_authTokenId}, {m_sessionId});
}

void TSesjaNFZ::CzytajOdpowiedzLogowania(const SoapResponse& response) {
    KopertyNFZ::CzytajSesje(response, m_sessionId, m_authTokenId);
    if (!BlokadaKomWygasnieciaHasla) {
        const XmlNode text = response.Envelope().FindDescendant(QStringLiteral("loginReturn"));
        m_komunikatHasla = KomunikatWygasnieciaHaslaEWUS(text ? text.Text() : QString());
    }
    const bool show = !m_komunikatHasla.isEmpty() && !BezWyswietlaniaKomunikatuHasla;
    if (!show && !PoOdpowiedziLogowania)
        return;
    // The exchange may run on a worker thread; what the person sees changes on the window thread.
    KvnOutsideCall::OnWindowThread([this, show] {
        if (PoOdpowiedziLogowania)
            PoOdpowiedziLogowania(m_komunikatHasla);
        if (show)
            ShowMsg(m_komunikatHasla);
    });
}
