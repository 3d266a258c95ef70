#pragma once

#include <QByteArray>
#include <QString>

class SoapClient;
class TKvnParamList;

// Where and how the NFZ ws-broker is reached: read from section [EWUS] of the settings file, the
// exchange-log folder from KATALOGNFZ of section [PROGRAM]. The namespaces of the broker's messages
// are its published WSDL's; only their common beginning (DomenaXML) differs between brokers, and it
// has no default, because a wrong one is answered with faults that say nothing about the cause.
class TUstawieniaEWUS {
public:
    // Endpoint paths of the broker's services.
    static const QString SciezkaAuthEWUS;
    static const QString SciezkaAuthKolejki;
    static const QString SciezkaAuthRegionalna;
    static const QString SciezkaBrokerEWUS;
    static const QString SciezkaBrokerKolejki;

    QString Serwer;
    // The host of the online-queue services (AP-KOLCE); the eWUS host when not set.
    QString SerwerKolejek;
    QString AdresAuth;
    QString AdresBroker;
    QString DomenaXML;
    QString NazwaSystemu;
    QString PlikCA;
    int LimitCzasu = 60; // seconds
    // Bounds of an answer: its size, and what its XML may hold before it is parsed.
    qint64 MaksRozmiarOdpowiedzi = 64; // megabytes
    int MaksAtrybutowXML = 1000;
    int MaksZagniezdzeniaXML = 256;
    QString KatalogNFZ;

    static TUstawieniaEWUS FromParams(const TKvnParamList& settings);
    // The settings file of the program's application object; the defaults when there is none.
    static TUstawieniaEWUS Current();

    // Raises EKvnError naming the missing setting.
    void Sprawdz() const;

    // Trusted authorities, time limit, bounds of an answer, and the exchange log in KatalogNFZ
    // through MaskaDziennika.
    void PrzygotujKlienta(SoapClient& client) const;
    // An exchange as it may be logged: passwords, the session and token ids, the patient's PESEL
    // and names replaced by "*****".
    static QByteArray MaskaDziennika(const QByteArray& message);

    // Address choice of the authentication service: 0 eWUS, 1 online queues, 2 regional.
    QString AdresUslugiAuth(int wybor) const;
    QString AdresBrokeraKolejek() const { return SerwerKolejek + SciezkaBrokerKolejki; }

    QString NsLoginTypes() const { return DomenaXML + QStringLiteral("/ws/kaas/login_types"); }
    QString NsAuth() const { return DomenaXML + QStringLiteral("/ws/auth"); }
    QString NsCommon() const { return DomenaXML + QStringLiteral("/ws/common"); }
    QString NsBroker() const { return DomenaXML + QStringLiteral("/ws/broker"); }
    QString NsUslugiKolejek() const { return DomenaXML + QStringLiteral("/ws/broker/kolce"); }
    QString NsUslugiCWU() const { return DomenaXML + QStringLiteral("/ws/broker/cwu"); }
    QString NsStatusCWU(const QString& wersja) const {
        return DomenaXML + QStringLiteral("/ws/broker/ewus/status_cwu/") + wersja;
    }
};
