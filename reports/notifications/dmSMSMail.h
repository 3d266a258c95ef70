#pragma once

#include "reports/notifications/KvnMailSender.h"
#include "reports/notifications/KvnSmsGateway.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class KvnDataSet;
class QStatusBar;
class TKvnClientDataSet;
class TKvnDataSetProvider;
class TKvnOpenDataObject;
class TKvnReceivedSms;
class TKvnSqlQuery;

// A message collected for one send run.
struct TDoWysylki {
    int Paczka = 0;
    int Wysylka = 0;
    QString telefon;
    QString Typ;
    bool WlasnaTresc = false;
    QString Tresc;
    bool OK = false;
    QString Etap;
    QString Blad;
    QString NazwaAdres;
    // The run reached the message: it went to the gateway alone or in its package.
    bool Proba = false;
};

// The notification service: dispatch lists of messages to patients (and firms) by SMS and e-mail,
// grouped into packages of at most 100, the send run through the configured SMS gateway and the
// SMTP server with the record of every message's outcome, and the SMS received from patients.
// The gateways, the e-mail and the received SMS are units of their own; the module keeps their
// datasets and the names its callers use.
//
// The gateways' addresses and the authority that issued their certificates are installation
// settings of section [POWIADOMIENIA] of the settings file: SMSAPI_URL, SMSAPI_URL_ZAPASOWY,
// SMSAPI_URL_SSL, SMSAPI_URL_SSL_ZAPASOWY, PLAYSMS_URL, PLUS_URL (ending in '/'), CA_PLIK, and
// SMTP_BEZ_TLS=T for a relay that speaks no TLS. Every gateway address must be https://.
class TdmSMSMail : public QObject {
    Q_OBJECT

public:
    explicit TdmSMSMail(QObject* owner = nullptr);
    ~TdmSMSMail() override;

    TKvnClientDataSet& Lista_wysylek() const { return *m_lista; }
    TKvnClientDataSet& Paczki_wysylek() const { return *m_paczki; }
    TKvnClientDataSet& Wysylki_pacjenta() const { return *m_wysylki; }
    TKvnClientDataSet& Pobrane_sms() const { return *m_pobrane; }
    TKvnClientDataSet& WykazWysylek() const { return *m_wykaz; }
    const std::vector<TDoWysylki>& DoWysylki() const { return m_doWysylki; }

    const QString& DostawcaSMS() const { return m_bramka.Dostawca(); }
    bool UrlZapasowy = false;
    bool Synchronizacja = true;
    QString BladWysylkiSMS;
    QString AdresPlikuCSV;
    bool Przerwanie = false;

    // Settings.
    void UstawieniaSMS(const QString& ADostawca, const QString& AServiceID, const QString& ANadawca,
                       const QString& AUser, const QString& AHaslo, bool ASsl);
    void UstawieniaMail(const QString& AHost, const QString& AAdres, const QString& AHaslo, int APowMailPort);

    // Dispatch lists.
    void ListaWysylekOtwarciePustej(const QString& ARodzaj, int ANumer);
    void Lista_wysylekOtwarcie(const QString& ARodzaj, const QString& AStatus, const QDate& APocz,
                               const QDate& AKon, int ANumer);
    void Lista_wysylekAppend(const QString& ATyp);
    void Lista_wysylekZapisz();
    void Lista_wysylekAnuluj();
    void Lista_wysylekUsun();
    void Lista_wysylekWyczysc();
    void Synchronizuj();

    // Packages.
    void Paczki_wysylekOtwarcie(int ALista);
    void Paczki_wysylekAppend();
    void Paczki_wysylekZapisz();
    void Paczki_wysylekAnuluj();
    void Paczki_wysylekUsun();
    void DoliczDoPaczki(int APaczka, int AIlosc);

    // Messages.
    void Wysylki_pacjentaOtwarcie(int ALista);
    void Wysylki_pacjentaAppend();
    void Wysylki_pacjentaZapisz();
    void Wysylki_pacjentaAnuluj();
    void Wysylki_pacjentaUsun();

    // Sending.
    void InicjowanieWysylki();
    bool BiezaceDoWysylki();
    bool CaloscDoWysylki();
    bool WyslijDoWysylki(QStatusBar* AStatusBar = nullptr);

    // Received SMS and views.
    void Pobrane_SMSOtwarcie(const QDate& ADataOd, const QDate& ADataDo, bool ADoOdczytu);
    void Pobrane_SMSPacjentaOtwarcie(int APacjent);
    void Pobrane_SMSAppend();
    void Pobrane_SMSZapisz();
    int OdczytSMS();
    void WykazWysylekOtworz(TKvnOpenDataObject& AOpenDataObject);

    // Transports.
    QString WyslijSMS(const QString& AGdzie, const QString& AKomunikat);
    void WyslijMail(const QString& AGdzie, const QString& AKomunikat, const QString& AZalacznik);
    static QString MD5(const QString& ASource);

    // The gateway address a SMSAPI request goes to (raises for a refused address).
    QString AdresSMSAPI() const;
    // The SMTP address the next e-mail goes to.
    QString AdresSMTP() const;
    // The message WyslijMail hands to the server: headers in iso-8859-2 and MIME parts.
    static QByteArray ZbudujMail(const QString& ANadawca, const QStringList& AAdresaci, const QString& ATemat,
                                 const QString& ATresc, const QString& AZalacznik);
    static QString OpisStatusuWysylki(const QString& AStatus);
    // Progress texts of a send run go only to a status bar that shows nothing but its own message
    // line: one with panel widgets of its own keeps them.
    static bool ProstyPasekStanu(const QStatusBar& AStatusBar);

private:
    void UtworzZbiory();
    void UstawFormatyDat();
    void DaneOdbiorcy(KvnDataSet& AWysylka);
    void PrzedZapisemListy();
    void PrzedZapisemWysylki();
    void PrzedUsunieciemListy();
    void ZapiszListe();
    void ZapiszWysylke();
    bool PrzejdzDoWysylki(int AKlucz);
    void WysylkaWyslana(int AKlucz, const QString& AIdent, double APunkty);
    void WysylkaBledna(int AKlucz, const QString& ABlad, bool ANotatka);
    // How a message's outcome moves its list's counters.
    struct TLicznikiListy {
        int Bledne = 0;
        int DoWyslania = 0;
        int Wyslane = 0;
        double Punkty = 0;
    };
    // Moves the list's counters at once, or at the end of a send run while one goes.
    void DoliczDoListy(const TLicznikiListy& AZmiana);
    void ZmienLicznikiListy(const TLicznikiListy& AZmiana);
    void WyslijPaczkeSMS();
    void Pokaz(const QString& ATekst);
    QString NazwaAdresWysylki();
    void ZastosujZmiany();

    TKvnClientDataSet* m_lista = nullptr;
    TKvnClientDataSet* m_paczki = nullptr;
    TKvnClientDataSet* m_wysylki = nullptr;
    TKvnClientDataSet* m_pobrane = nullptr;
    TKvnClientDataSet* m_wykaz = nullptr;
    std::vector<TDoWysylki> m_doWysylki;
    // The display date format of the program at creation followed by the time.
    QString m_formatDatyCzasu;
    // Reads the recipients of the calculated fields, opened at the first one.
    std::unique_ptr<TKvnSqlQuery> m_odbiorca;
    // The recipients' names of the messages gathered for sending, by recipient.
    QHash<int, QString> m_nazwyOdbiorcow;

    QString m_rodzaj;
    int m_numer = 0;
    int m_listaPaczek = -1;
    bool m_rejestracjaBledu = false;
    bool m_wTrakcieWysylki = false;
    // The counters the running send has moved so far.
    TLicznikiListy m_licznikiWysylki;

    TKvnSmsGateway m_bramka;
    TKvnMailSender m_poczta;
    std::unique_ptr<TKvnReceivedSms> m_odebrane;

    // One send run.
    QStatusBar* m_statusBar = nullptr;
    QStringList m_odpowiedzi;
    QStringList m_telefony;
    int m_ilosc = 0;
    int m_biezacaPaczka = 0;
    bool m_wynik = true;
    QHash<int, int> m_pozycjeWysylek;
};
