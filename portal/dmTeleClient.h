#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>

class TServerMethodsClient;
struct TeleSerwerPolaczenie;

// A request to the portal: its pairs in the order they are sent.
using TelePary = QList<QPair<QString, QJsonValue>>;
// The compact JSON text of the pairs, in their order.
QByteArray TeleJson(const TelePary& pary);

// The client of the remote patient portal: one REST connection, the session of one login and the
// texts of the last error and success. Instances are short-lived and private to their user, on
// the main thread. Every request and reply is one JSON object carried as base64 text; scalar
// values are JSON strings (integers as decimal text, flags "T", dates ISO 8601 in UTC).
//
// Request operations return false with the reason in OstatniBlad; a request made without a live
// session returns false with an empty OstatniBlad, for the caller to log in again. Out-parameters
// are set only when the portal accepted the request.
class TdmTeleClient {
public:
    TdmTeleClient();
    explicit TdmTeleClient(const TeleSerwerPolaczenie& polaczenie);
    // Logs the firm out when it is logged in; a failed logout does not stop the destruction.
    ~TdmTeleClient();
    TdmTeleClient(const TdmTeleClient&) = delete;
    TdmTeleClient& operator=(const TdmTeleClient&) = delete;

    // Whether the settings name the portal's server, so that the portal can be asked at all.
    static bool Skonfigurowany();

    void CzasOczekiwania(int ACzas);
    TServerMethodsClient& ServerMethodsClient();
    bool InstanceOwner() const { return m_instanceOwner; }

    const QString& OstatniBlad() const { return m_ostatniBlad; }
    const QString& OstatniWynik() const { return m_ostatniWynik; }
    // A session is live: the reading ends it 5 seconds before the portal does.
    bool Zalogowany();
    bool MinalCzasSesji() const;
    QString OpisPolaczenia();
    const QDateTime& OstZmHasla() const { return m_ostZmHasla; }
    bool DomyslneHaslo() const { return m_domyslneHaslo; }
    const QDateTime& WygasaKiedy() const { return m_wygasaKiedy; }
    int WygasaZa() const { return m_wygasaZa; }

    // The clock the session's expiry is measured on; tests set their own.
    std::function<QDateTime()> Zegar = [] { return QDateTime::currentDateTime(); };

    // --- Session ---
    bool LogowanieFirmy(const QString& ALogin, const QString& AHaslo);
    bool WylogujFirme();

    // --- Bookings of the firm's duties ---
    // AWynik is cleared before anything else and set to the reply's "wykaz_rezerwacji".
    bool DopisanieRezerwacji(const QJsonObject& AData, QJsonObject& AWynik);
    bool UsuniecieRezerwacji(const QJsonObject& AData, QJsonObject& AWynik);

    // --- Patient payments ---
    bool CennikiPacjentaDlaFirmy(int APacjent, int AFilia, QJsonArray& AOdpowiedz);
    // These three let every error through to the caller; without a live session they raise
    // "Proszę się zalogować".
    bool RabatPacjentaDlaFirmy(int APacjent, const QJsonObject& AData, double& ARabat);
    bool ZlecenieZaplatyPacjentaDlaFirmy(int APacjent, const QJsonObject& AData, QJsonObject& AOdpowiedz);
    bool AnulowanieZaplatyPacjentaDlaFirmy(int APacjent, int AKlucz);

    // --- Direct post ---
    // Links the firm of the local register (key and NIP) with the portal: the portal's firm
    // number, or 0 with the reason in OstatniBlad. A failed connection raises.
    int FirmaVorn(int AKlucz, const QString& ANip);
    const QByteArray& ResponseText() const { return m_responseText; }
    int ResponseCode() const { return m_responseCode; }

private:
    using Czytnik = std::function<void(const QJsonObject&)>;

    void Wyczysc();
    void DodajSesje(TelePary& zadanie);
    bool SprawdzOdpowiedz(const QJsonObject& odpowiedz);
    QJsonObject Wyslij(const QString& metoda, const TelePary& zadanie);
    // The request envelope: a live session, the session pairs and then the operation's own.
    bool Zadanie(const QString& metoda, const TelePary& pary, const Czytnik& czytaj = {});
    bool Zaloguj(const QString& ALogin, const QString& AHaslo);
    bool Wyloguj();
    bool PoSesji() const;

    std::unique_ptr<TeleSerwerPolaczenie> m_polaczenie;
    bool m_instanceOwner = true;
    std::unique_ptr<TServerMethodsClient> m_serverMethodsClient;
    QByteArray m_responseText;
    int m_responseCode = 0;
    QString m_sesja;
    QString m_kluczSesji;
    QString m_ostatniBlad;
    QString m_ostatniWynik;
    bool m_zalogowany = false;
    QDateTime m_ostZmHasla;
    bool m_domyslneHaslo = false;
    QDateTime m_wygasaKiedy;
    int m_wygasaZa = 0;
};
