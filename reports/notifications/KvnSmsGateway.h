#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>

class HttpClient;

// The SMS gateways of the notifications: SMSAPI, PLAYSMS and PLUS over https, and CSV, which only
// collects the messages as lines of a file. The gateway's account comes from the caller; its
// addresses and the authority that issued their certificates from the installation settings,
// PLUS's own certificate and key from the system data.
class TKvnSmsGateway {
public:
    TKvnSmsGateway();
    ~TKvnSmsGateway();
    TKvnSmsGateway(const TKvnSmsGateway&) = delete;
    TKvnSmsGateway& operator=(const TKvnSmsGateway&) = delete;

    void Ustaw(const QString& ADostawca, const QString& AServiceID, const QString& ANadawca,
               const QString& AUser, const QString& AHaslo, bool ASsl);
    const QString& Dostawca() const { return m_dostawca; }
    const QString& User() const { return m_user; }
    const QString& Haslo() const { return m_haslo; }
    const QString& ServiceId() const { return m_serviceId; }
    bool MaCertyfikat() const { return !m_certPem.isEmpty(); }

    // Sends the message to the numbers (separated by commas); the answer lists "OK:ident:points:
    // number" for each number taken, separated by ';' (SMSAPI's own answer as it came). AZapasowy
    // sends through the backup address where the gateway has one.
    QString WyslijSMS(const QString& AGdzie, const QString& AKomunikat, bool AZapasowy);
    // The address a SMSAPI request goes to (raises for a refused address).
    QString AdresSMSAPI(bool AZapasowy) const;
    // A form posted to a page of the PLUS gateway with its own certificate; the answer's text.
    QString ZapytaniePlus(const QString& AStrona, const QList<QPair<QString, QString>>& APola);
    // The lines the CSV provider collected since they were last cleared.
    QStringList& Csv() { return m_csv; }
    static QString MD5(const QString& ASource);

private:
    QString m_dostawca;
    QString m_serviceId;
    QString m_nadawca;
    QString m_user;
    QString m_haslo;
    bool m_ssl = false;
    QString m_urlStand;
    QString m_urlBackup;
    QString m_urlSslStand;
    QString m_urlSslBackup;
    QString m_partnerId;
    bool m_polskieZnaki = false;
    QByteArray m_certPem;
    QByteArray m_keyPem;
    QString m_certHaslo;
    std::unique_ptr<HttpClient> m_http;
    QStringList m_csv;
};
