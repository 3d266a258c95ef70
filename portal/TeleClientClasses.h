#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <memory>

class HttpClient;

// Where the portal service listens and how it is reached; read from section [PORTAL] of the
// settings file (see README).
struct TeleSerwerPolaczenie {
    QString Host;
    int Port = 8080;
    bool Https = true;
    QString PlikCA;
    int CzasPolaczenia = 5000;
    int CzasOdczytu = 5000;

    // "{scheme}://{host}:{port}".
    QString Adres() const;
    static TeleSerwerPolaczenie ZUstawien();
};

// The server methods of the portal service over its REST protocol. Each method takes one text
// argument (the request, base64 text) and answers one text. Errors of the exchange (no
// connection, a time-out, an error status, an answer that is not the protocol's JSON) are raised
// as EKvnError; what the text means is the portal client's business.
class TServerMethodsClient {
public:
    explicit TServerMethodsClient(const TeleSerwerPolaczenie& polaczenie, bool AInstanceOwner = true);
    ~TServerMethodsClient();
    TServerMethodsClient(const TServerMethodsClient&) = delete;
    TServerMethodsClient& operator=(const TServerMethodsClient&) = delete;

    bool InstanceOwner() const { return m_instanceOwner; }
    void CzasOczekiwania(int milliseconds);

    // Sends AData to the server method (a GET with the argument as one path segment) and returns
    // the method's result.
    QString Wywolaj(const QString& metoda, const QString& AData);

    // The server methods the portal client sends; the service offers more, reached by Wywolaj.
#define KVN_TELE_METODA(nazwa)                                                                               \
    QString nazwa(const QString& AData) {                                                                    \
        return Wywolaj(QStringLiteral(#nazwa), AData);                                                       \
    }
    KVN_TELE_METODA(LoginFirma)
    KVN_TELE_METODA(LogoutFirma)
    KVN_TELE_METODA(DopisanieRezerwacji)
    KVN_TELE_METODA(UsuniecieRezerwacji)
    KVN_TELE_METODA(CennikiPacjentaDlaFirmy)
    KVN_TELE_METODA(RabatPacjentaDlaFirmy)
    KVN_TELE_METODA(ZlecenieZaplatyPacjentaDlaFirmy)
    KVN_TELE_METODA(AnulowanieZaplatyPacjentaDlaFirmy)
#undef KVN_TELE_METODA

    // How many methods have their address prepared: each once, on its first call.
    int PrzygotowaneMetody() const {
        return static_cast<int>(m_metody.size());
    }
    // The protocol session the service gave with its last answer; empty when none.
    const QByteArray& SesjaProtokolu() const {
        return m_sesja;
    }

private:
    QString Adres(const QString& metoda);

    TeleSerwerPolaczenie m_polaczenie;
    bool m_instanceOwner;
    std::unique_ptr<HttpClient> m_http;
    QSet<QString> m_metody;
    QByteArray m_sesja;
};
