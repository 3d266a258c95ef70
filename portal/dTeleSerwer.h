#pragma once

#include "ui/shell/KvnTeleSerwer.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

class TdmTeleClient;

// The installation's side of the remote patient portal: the firm-level calls other subsystems
// make (bookings of visit orders, the patients' price lists, discounts and payment orders). The
// portal login and its password (kept sealed, see KvnSekrety) are read from section
// "Telemedycyna" of the system variables when the module is made; the clear password lives in
// memory only.
//
// The module exists only where the installation works with the portal (Systemu_dane.WPortalu).
// The run of the portal's action queue is not part of this module yet: WykonajDzialaniaZSerwera
// does nothing.
class TdmTeleSerwer : public IKvnTeleSerwer {
public:
    TdmTeleSerwer();
    ~TdmTeleSerwer() override;
    TdmTeleSerwer(const TdmTeleSerwer&) = delete;
    TdmTeleSerwer& operator=(const TdmTeleSerwer&) = delete;

    // The client of a run in progress, borrowed by the firm-level calls; nullptr between runs.
    TdmTeleClient* dmTeleClient() const { return m_dmTeleClient; }
    void SetDmTeleClient(TdmTeleClient* client) { m_dmTeleClient = client; }
    const QString& Login() const { return m_login; }
    const QString& OstatniBlad() const { return m_ostatniBlad; }

    void WykonajDzialaniaZSerwera(bool dzialania, bool uzgadnianieRezerwacji) override;

    // Books the visit of an order on the portal duty AWPortalu: the portal's booking key, 0 when
    // the portal refused it or the installation has no portal login. Raises the client's error
    // when the portal cannot be reached, the login fails or the request is rejected as a whole.
    int NowaRezerwacja(int AZlecenie, int APacjent, int AWPortalu, const QDateTime& APoczatek);
    // Removes the portal booking AWPortalu of an order: true when the portal removed it; false
    // when it refused or there is no portal login. Raises like NowaRezerwacja.
    bool UsunRezerwacje(int AZlecenie, int AWPortalu, const QDateTime& APoczatek) override;

    // Firm-level calls: false without a portal login, true when the portal accepted, else raise.
    bool DopisanieRezerwacji(const QJsonObject& AData, QJsonObject& AWynik);
    bool UsuniecieRezerwacji(const QJsonObject& AData, QJsonObject& AWynik);

    // The patient's price lists, discount and payment orders. Each makes a client of its own,
    // raises "Brak danych logowania portalu" without a portal login and the portal's text on
    // every failure.
    bool CennikiPacjentaDlaFirmy(int APacjent, int AFilia, QJsonArray& AOdpowiedz);
    bool RabatPacjentaDlaFirmy(int APacjent, QJsonObject& AData, double& ARabat);
    bool ZlecenieZaplatyPacjentaDlaFirmy(int APacjent, QJsonObject& AData, QJsonObject& AOdpowiedz);
    bool AnulowanieZaplatyPacjentaDlaFirmy(int APacjent, int AKlucz);

private:
    bool JestLogowanie() const { return !m_login.isEmpty() && !m_haslo.isEmpty(); }
    // Runs the call with the run's client or one of its own, logged in.
    template <typename Call> bool FirmowePolaczenie(Call&& call);
    template <typename Call> bool PlatnoscPacjenta(Call&& call);
    void Zaloguj(TdmTeleClient& client);

    TdmTeleClient* m_dmTeleClient = nullptr;
    QString m_login;
    QString m_haslo;
    QString m_ostatniBlad;
};
