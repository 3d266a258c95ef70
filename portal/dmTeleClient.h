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
    // A person's login for the program's current user ("symbol" of the user's row in Osoby).
    bool Logowanieosoby(const QString& ALogin, const QString& AHaslo);
    bool WylogujFirme();
    bool WylogujOsobe();

    // --- Firm and branches ---
    // Needs no login; AData gains the partner code as "partnermp".
    bool RejestracjaFirmy(QJsonObject AData);
    // With AFilia 0 (the firm itself) the module is logged out afterwards whatever the answer.
    bool WyrejestrowanieFirmy(int AFilia);
    bool PrzywrocenieFilii(int AFilia);
    bool ZmianaHasla(const QString& AStare, const QString& ANowe);
    bool PobierzDaneFirmy(QJsonObject& AData, int AFilia);
    bool NowaFiliaFirmy(int& AFilia);
    bool ZapiszDaneFirmy(const QJsonObject& AData, int AFilia);
    // The regulations travel as base64 of their UTF-8 text inside the request and the reply.
    bool PobierzRegulaminFirmy(QString& ADomyslny, QString& ARegulamin, int AFilia);
    bool ZapiszRegulaminFirmy(const QString& ARegulamin, int AFilia);

    // --- Organisational units and persons ---
    bool PobierzWykazZakladow(QJsonObject& AData, int AFilia);
    // The new unit's key; 0 when the call fails in any way.
    int DolaczZaklad(const QString& ANazwa, const QString& AIdent, const QString& AGrupa, int AFilia);
    bool AktualizacjaZakladow(const QJsonObject& AData, int AFilia);
    bool UsunZaklady(const QJsonObject& AData, int AFilia);
    bool PobierzWykazOsob(QJsonObject& AData, int AFilia);
    bool DopiszOsobe(const QJsonObject& AOsoba, QJsonObject& AWPortalu, bool& ANowa, int AFilia);
    bool AktualizacjaOsob(const QJsonObject& AData, int AFilia);
    bool UsunOsobe(const QJsonObject& AData, int AFilia);

    // --- Contracts and statistics ---
    bool PobierzWykazUmow(QJsonObject& AData, int AFilia);
    bool NowaWersjaUmowy(const QDateTime& APoczatek, int AFilia);
    bool PobierzPozycjeUmowy(int AWersja, QJsonObject& AData, int AFilia);
    bool DopiszPozycjeUmowy(int AWersja, const QJsonObject& AData, int AFilia);
    bool AktualizujPozycjeUmowy(int AWersja, const QJsonObject& AData, int AFilia);
    bool UsunPozycjeUmowy(int AWersja, const QString& AData, int AFilia);
    bool PobierzDaneStatystyczne(int ARok, int AMiesiac, QJsonArray& AData, int AFilia);

    // --- Actions, messages and opinions ---
    bool PobierzDzialaniaZSerwera(QJsonObject& AData);
    bool WykonaneDzialaniaZSerwera(const QJsonObject& AData);
    // Posts the history as a parcel, then reports the parcel's key as the action's outcome.
    bool DaneHistoriiPacjenta(const QString& ASesja, const QString& AWynik);
    bool OsobaDoPacjenta(const QJsonObject& AData);
    bool PobierzKomunikatyDoOsoby(QJsonObject& AData);
    bool OdebranoKomunikatyDoOsoby(const QString& AKomunikaty, const QJsonObject& AOdrzucone);
    bool PobierzOpinieOsoby(int AMaxKlucz, int& AIlosc, double& ASrednia, QJsonArray& AData);
    int KluczKomunikatu() const { return m_kluczKomunikatu; }
    int SesjaKomunikatu() const { return m_sesjaKomunikatu; }
    int LpKomunikatu() const { return m_lpKomunikatu; }
    // A new series of messages starts without a message session of the portal.
    void UstawSesjeKomunikatu(int ASesja, int ALp) {
        m_sesjaKomunikatu = ASesja;
        m_lpKomunikatu = ALp;
    }

    // --- Duties and absences ---
    bool RejestracjaDyzurow(const QJsonObject& AData, QJsonObject& AWynik);
    bool AktualizacjaDyzurow(const QJsonObject& AData);
    bool UsuniecieDyzurow(const QJsonObject& AData);
    bool PamietajNieobecnosc(const QJsonObject& AData, int& AKluczNieobecnosci);
    bool UsunNieobecnosc(const QJsonObject& AData);

    // --- Patient schedules ---
    bool HarmonogramPacDlaOsoby(const QString& ident, const QDateTime& pocz, const QDateTime& kon,
                                QJsonArray& AData);
    bool HarmonogramPacNowy(const QString& ident, const QDateTime& NaKiedy, const QDateTime& Powiadomic,
                            const QString& rodzaj, const QString& tytul, const QString& trescl,
                            const QString& wycofano, const QString& powzmian, const QString& powwykonania,
                            int& lp);
    bool HarmonogramPacZmianaOsoba(const QString& ident, const QDateTime& NaKiedy,
                                   const QDateTime& Powiadomic, const QString& rodzaj, const QString& tytul,
                                   const QString& trescl, const QString& wycofano, const QString& powzmian,
                                   const QString& powwykonania, int lp);
    bool HarmonogramPacUsunOsoba(const QString& ident, int lp);

    // --- Bookings of the firm's duties ---
    // AWynik is cleared before anything else and set to the reply's "wykaz_rezerwacji".
    bool DopisanieRezerwacji(const QJsonObject& AData, QJsonObject& AWynik);
    bool UsuniecieRezerwacji(const QJsonObject& AData, QJsonObject& AWynik);

    // --- Patient payments ---
    bool UtworzeniePlatnosciPacjenta(int AFilia, const QJsonObject& AData, int& AKluczPlatnosci);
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
    // Sends the JSON text as base64 and reads the reply: base64 of a JSON object, else an error.
    QJsonObject Wyslij(const QString& metoda, const QByteArray& json);
    // The request envelope: a live session, the session pairs and then the operation's own.
    bool Zadanie(const QString& metoda, const TelePary& pary, const Czytnik& czytaj = {});
    bool Zaloguj(const QString& ALogin, const QString& AHaslo, bool AOsoba);
    bool Wyloguj(bool AOsoba);
    // A direct post past the proxy: the answer's body and status are kept; a failed connection
    // raises.
    void PostujWprost(const QString& nazwa, const QByteArray& tresc);
    int WyslijPrzesylke(const QByteArray& przesylka);
    static TelePary Harmonogram(const QDateTime& NaKiedy, const QDateTime& Powiadomic, const QString& rodzaj,
                                const QString& tytul, const QString& trescl, const QString& wycofano,
                                const QString& powzmian, const QString& powwykonania);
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
    int m_kluczKomunikatu = 0;
    int m_sesjaKomunikatu = 0;
    int m_lpKomunikatu = 0;
};
