#pragma once

#include "ui/shell/KvnTeleSerwer.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>

class KvnDataSet;
class TdmTeleClient;
class TdmTeleDane;

// The firm itself (key 0, the name of the installation's firm) followed by its active branches of
// the portal, by name.
QList<QPair<int, QString>> FilieFirmyDlaPortalu();
// The branch a payment is made for, chosen by the user (0: the firm itself); 0 without asking
// when the firm has no active branch. A cancelled choice ends the calling action (EKvnAbort).
int WybierzFilieDlaPortalu(const QString& ACaption);

// The installation's side of the remote patient portal: the firm-level calls other subsystems
// make (bookings of visit orders, the patients' price lists, discounts and payment orders). The
// portal login and its password (kept sealed, see KvnSekrety) are read from section
// "Telemedycyna" of the system variables when the module is made; the clear password lives in
// memory only.
//
// The module exists only where the installation works with the portal (Systemu_dane.WPortalu).
//
// The run (WykonajDzialaniaZSerwera) carries out the portal's queue of patients' actions and
// reconciles the portal bookings of visit orders. Every exchange with the portal runs on a worker
// thread while the main thread goes on running its events (the window never freezes); the
// database steps run on the main thread between exchanges, and no transaction is open while an
// exchange is waited for. Each action is carried out in a transaction of its own that also writes
// its row of the journal DZIALANIA_PORTALU (unique by the action's identifier); only after that
// commit is the action reported, and then marked reported. An action found in the journal is not
// carried out again: its stored reply is reported. One workstation at a time runs the queue: a
// run first reserves "PORTAL=1" and is skipped when another session holds it.
class TdmTeleSerwer : public IKvnTeleSerwer {
public:
    TdmTeleSerwer();
    ~TdmTeleSerwer() override;
    TdmTeleSerwer(const TdmTeleSerwer&) = delete;
    TdmTeleSerwer& operator=(const TdmTeleSerwer&) = delete;

    // The client of a run in progress, borrowed by the firm-level calls; nullptr between runs.
    TdmTeleClient* dmTeleClient() const { return m_dmTeleClient; }
    void SetDmTeleClient(TdmTeleClient* client);
    // The module's own portal data (messages, their series, orders, schedules), freed with it;
    // the messages are written through it. Made at the first use, on the session's connection,
    // so that the firm-level calls need no database.
    TdmTeleDane& dmTeleDane();
    const QString& Login() const { return m_login; }
    const QString& Haslo() const { return m_haslo; }
    const QString& OstatniBlad() const { return m_ostatniBlad; }
    // The last run: the actions taken from the queue and whether it ended with an error.
    int IloscDzialan() const { return m_iloscDzialan; }
    bool Blad() const { return m_blad; }
    // The last patient check: the patient it identified (0: none), and whether the patient still
    // has the default password.
    int KluczPacjenta() const { return m_kluczPacjenta; }
    bool DomyslneHaslo() const { return m_domyslneHaslo; }

    // Never raises: the outcome is in Blad, OstatniBlad, IloscDzialan and the program log.
    void WykonajDzialaniaZSerwera(bool dzialania, bool uzgadnianieRezerwacji) override;

    // Action handlers: the JSON text of the action's "info" in, the JSON text of the reply out.
    // A handler's failure is its reply ("poprawnosc" "N", "opis_bledu"); it raises nothing.
    QString PacjentDoPrzychodni(const QString& AData);
    QString ZmianaHaslaPacjenta(const QString& AData);
    QString LogowanieDoPrzychodni(const QString& AData);
    QString RezerwacjaWizyty(const QString& AData);
    QString AnulowanieWizyty(const QString& AData);
    QString ZaplataPacjenta(const QString& AData);
    QString PomiaryDoFirmy(const QString& AData);
    QString ZdjecieDoFirmy(const QString& AData, const QJsonArray& AZdjecie);
    QString ZamowienieRecepty(const QString& AData);
    QString DeklaracjePacjenta(const QString& AData);
    // The patient's history for the portal: with ASerwerAplikacji false the JSON text of the
    // history list alone (empty or partial after a failure), else the whole reply with it in
    // "wykaz_historii".
    QString ImportHistorii(const QString& AData, bool ASerwerAplikacji);

    // The patient check of a request: false with the reason in OstatniBlad. With "logowanie"
    // other than "T" it passes and identifies nobody.
    bool WeryfikacjaPacjenta(const QJsonObject& AZadanie);

    // The user's messages with patients. Sending works through the logged-in client the caller
    // set (SetDmTeleClient): true when the portal took the message, which is then kept with its
    // series; false with the reason in OstatniBlad. Fetching stores the messages waiting for the
    // user (each once) and confirms them; true when a new one was stored; it raises nothing.
    bool WyslijKomunikat(int APacjent, const QString& ANazwImie, const QString& ARodzaj,
                         const QString& APodrodzaj, const QString& AZawartosc, const QString& AInfo,
                         bool ASms);
    bool PobierzKomunikaty();
    bool NowaSeriaKomunikatow() const { return m_nowaSeriaKomunikatow; }

    static void OdpowiedzPoprawna(QJsonObject& AOdpowiedz, const QString& AOpis);
    static void OdpowiedzBledna(QJsonObject& AOdpowiedz, const QString& AOpis);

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
    bool RejestracjaDyzurow(const QJsonObject& AData, QJsonObject& AWynik);
    bool AktualizacjaDyzurow(const QJsonObject& AData);
    bool UsuniecieDyzurow(const QJsonObject& AData);
    bool PamietajNieobecnosc(const QJsonObject& AData, int& AKluczNieobecnosci);
    bool UsunNieobecnosc(const QJsonObject& AData);

    // The patient's price lists, discount and payment orders. Each makes a client of its own,
    // raises "Brak danych logowania portalu" without a portal login and the portal's text on
    // every failure.
    bool CennikiPacjentaDlaFirmy(int APacjent, int AFilia, QJsonArray& AOdpowiedz);
    bool RabatPacjentaDlaFirmy(int APacjent, QJsonObject& AData, double& ARabat);
    bool ZlecenieZaplatyPacjentaDlaFirmy(int APacjent, QJsonObject& AData, QJsonObject& AOdpowiedz);
    bool AnulowanieZaplatyPacjentaDlaFirmy(int APacjent, int AKlucz);
    // A patient's payment at the portal for the invoice line the dataset stands on (fields
    // "cennik", "pozycjacennika", "NazwaPozCennika", "ilosc", "brutto"), then its ERozliczenia row
    // under the portal's key. Raises on every failure; without a key from the portal nothing is
    // written.
    bool UtworzeniePlatnosciPacjenta(int AFilia, int APacjent, const KvnDataSet& ASpecyfikacjaFaktury);

private:
    struct Przebieg;
    using Krok = void (TdmTeleSerwer::*)(const QJsonObject& zadanie, QJsonObject& odpowiedz);

    bool JestLogowanie() const { return !m_login.isEmpty() && !m_haslo.isEmpty(); }
    // The common form of a handler: the steps, and their error as the reply's failure.
    QString Obsluz(const QString& AData, Krok krok);
    void KrokPacjentDoPrzychodni(const QJsonObject& z, QJsonObject& o);
    void KrokZmianaHaslaPacjenta(const QJsonObject& z, QJsonObject& o);
    void KrokLogowanieDoPrzychodni(const QJsonObject& z, QJsonObject& o);
    void KrokRezerwacjaWizyty(const QJsonObject& z, QJsonObject& o);
    void KrokAnulowanieWizyty(const QJsonObject& z, QJsonObject& o);
    void KrokZaplataPacjenta(const QJsonObject& z, QJsonObject& o);
    void KrokPomiaryDoFirmy(const QJsonObject& z, QJsonObject& o);
    // The photo's bytes are the array "zdjecie" of the request.
    void KrokZdjecieDoFirmy(const QJsonObject& z, QJsonObject& o);
    void KrokZamowienieRecepty(const QJsonObject& z, QJsonObject& o);
    void KrokDeklaracjePacjenta(const QJsonObject& z, QJsonObject& o);
    // The history sections into the list; the reply gets the outcome.
    void Historia(const QJsonObject& z, QJsonObject& o, QJsonObject& historia);
    // The history as the run reports it: the list alone, whatever failed.
    void KrokImportHistorii(const QJsonObject& z, QJsonObject& o);
    QString Obsluz(const QJsonObject& zadanie, Krok krok);
    // The patient check of a handler that acts for the patient "ident": it must name the patient
    // the check identified.
    void SprawdzPacjentaZadania(const QJsonObject& z);
    // The patient check that raises its reason.
    void SprawdzPacjenta(const QJsonObject& z);
    // Whether the password opens the patient's stored one (empty: the default password).
    bool HasloPasuje(int klucz, const QString& haslo, const QString& zapisane);
    // The portal exchange on a worker thread while the main thread runs its events.
    void Wymiana(Przebieg& p, const std::function<void()>& wymiana);
    void Wykonanie(Przebieg& p);
    void WykonajDzialanie(Przebieg& p, const QString& ident, const QJsonValue& dzialanie);
    void ZglosWykonanie(Przebieg& p, const QString& ident, const QString& rodzaj,
                        const QJsonObject& odpowiedz);
    void UzgodnienieRezerwacji(Przebieg& p);

    // Runs the call with the run's client or one of its own, logged in.
    template <typename Call> bool FirmowePolaczenie(Call&& call);
    template <typename Call> bool PlatnoscPacjenta(Call&& call);
    void Zaloguj(TdmTeleClient& client);

    TdmTeleClient* m_dmTeleClient = nullptr;
    std::unique_ptr<TdmTeleDane> m_dane;
    QString m_login;
    QString m_haslo;
    QString m_ostatniBlad;
    int m_iloscDzialan = 0;
    bool m_blad = false;
    int m_kluczPacjenta = 0;
    bool m_domyslneHaslo = false;
    bool m_nowaSeriaKomunikatow = false;
    // Set to false when the module is freed: a run waiting on an exchange (a logout during the
    // wait) then ends without touching it.
    std::shared_ptr<bool> m_zyje = std::make_shared<bool>(true);
};
