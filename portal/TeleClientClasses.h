#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <memory>

class HttpClient;

// Where the portal service listens and how it is reached; read from section [PORTAL] of the
// settings file (see doc/admin/settings.md).
struct TeleSerwerPolaczenie {
    QString Host;
    int Port = 8080;
    bool Https = true;
    QString PlikCA;
    int CzasPolaczenia = 5000;
    int CzasOdczytu = 5000;

    // "{scheme}://{host}:{port}". Plain http is honoured only for the local machine: the requests
    // carry the portal's passwords, so any other host is always asked over verified https.
    QString Adres() const;
    bool ProtokolHttps() const;
    static TeleSerwerPolaczenie ZUstawien();
};

// The text methods of the portal's server class, in the service's order of declaration, with the
// name of each one's input entry ("AData", or "Adata" where the service names it so).
#define KVN_TELE_METODY(X)                                                                                   \
    X(PobierzInformacje, "AData")                                                                            \
    X(PobierzRegulaminMP, "Adata")                                                                           \
    X(PobierzRegulaminPR, "Adata")                                                                           \
    X(RejestracjaFirmy, "AData")                                                                             \
    X(WyrejestrowanieFirmy, "AData")                                                                         \
    X(NowaFiliaFirmy, "AData")                                                                               \
    X(PrzywrocenieFilii, "AData")                                                                            \
    X(LoginFirma, "AData")                                                                                   \
    X(LogoutFirma, "AData")                                                                                  \
    X(ZmianaHaslaFirmy, "AData")                                                                             \
    X(PobierzDaneFirmy, "AData")                                                                             \
    X(ZapiszDaneFirmy, "AData")                                                                              \
    X(PobierzRegulaminFirmy, "AData")                                                                        \
    X(ZapiszRegulaminFirmy, "AData")                                                                         \
    X(PobierzZaklady, "AData")                                                                               \
    X(DolaczZaklad, "AData")                                                                                 \
    X(AktualizujZaklady, "AData")                                                                            \
    X(UsunZaklady, "AData")                                                                                  \
    X(PobierzOsoby, "AData")                                                                                 \
    X(DopiszOsobe, "AData")                                                                                  \
    X(AktualizujOsoby, "AData")                                                                              \
    X(UsunOsoby, "AData")                                                                                    \
    X(LoginOsoba, "AData")                                                                                   \
    X(LogoutOsoba, "AData")                                                                                  \
    X(FirmaVorn, "AData")                                                                                    \
    X(PobierzWykazUmow, "AData")                                                                             \
    X(NowaWersjaUmowy, "AData")                                                                              \
    X(PobierzPozycjeUmowy, "AData")                                                                          \
    X(DopiszPozycjeUmowy, "AData")                                                                           \
    X(AktualizujPozycjeUmowy, "AData")                                                                       \
    X(UsunPozycjeUmowy, "AData")                                                                             \
    X(PobierzDaneStatystyczne, "AData")                                                                      \
    X(RejestracjaPacjenta, "AData")                                                                          \
    X(WyrejestrowaniePacjenta, "AData")                                                                      \
    X(PacjentDoPrzychodni, "AData")                                                                          \
    X(ZmianaHaslaPacjentaDoPrzychodni, "AData")                                                              \
    X(PacjentZPrzychodni, "AData")                                                                           \
    X(PacjentaDolaczDoOsoby, "AData")                                                                        \
    X(PacjentaOdlaczOdOsoby, "AData")                                                                        \
    X(LoginPacjent, "AData")                                                                                 \
    X(LogoutPacjent, "AData")                                                                                \
    X(ZmianaHaslaPacjenta, "AData")                                                                          \
    X(AktualizacjaPacjenta, "AData")                                                                         \
    X(ZapomnialemHaslaPacjenta, "AData")                                                                     \
    X(NoweHasloPacjenta, "AData")                                                                            \
    X(ZasobyPortaluDlaPacjenta, "AData")                                                                     \
    X(FirmyPacjenta, "AData")                                                                                \
    X(OsobyPacjenta, "AData")                                                                                \
    X(RezerwacjePacjenta, "AData")                                                                           \
    X(WykazArchiwumPac, "AData")                                                                             \
    X(DoArchiwumPac, "AData")                                                                                \
    X(ZArchiwumPac, "AData")                                                                                 \
    X(PacjentDoOsoby, "Adata")                                                                               \
    X(OsobaDoPacjenta, "Adata")                                                                              \
    X(PobierzKomunikatyDoPacjenta, "AData")                                                                  \
    X(PobierzKomunikatyDoOsoby, "AData")                                                                     \
    X(OdebranoKomunikatyDoPacjenta, "AData")                                                                 \
    X(OdebranoKomunikatyDoOsoby, "AData")                                                                    \
    X(OpinieDlaPacjenta, "AData")                                                                            \
    X(OpinieDlaOsoby, "AData")                                                                               \
    X(NowaOpinia, "AData")                                                                                   \
    X(PomiaryDoFirmy, "Adata")                                                                               \
    X(ZdjecieDoFirmy, "Adata")                                                                               \
    X(ImportHistorii, "Adata")                                                                               \
    X(ZamowienieRecepty, "Adata")                                                                            \
    X(PobierzDzialania, "AData")                                                                             \
    X(WykonaneDzialania, "AData")                                                                            \
    X(WynikiDzialania, "AData")                                                                              \
    X(OdebraneWyniki, "AData")                                                                               \
    X(RejestracjaDyzurow, "AData")                                                                           \
    X(AktualizacjaDyzurow, "AData")                                                                          \
    X(UsuniecieDyzurow, "AData")                                                                             \
    X(PamietajNieobecnosc, "AData")                                                                          \
    X(UsunNieobecnosc, "AData")                                                                              \
    X(WykazDyzurow, "AData")                                                                                 \
    X(RezerwacjeDyzuru, "AData")                                                                             \
    X(RezerwacjaWizyty, "AData")                                                                             \
    X(AnulowanieWizyty, "AData")                                                                             \
    X(DopisanieRezerwacji, "AData")                                                                          \
    X(UsuniecieRezerwacji, "AData")                                                                          \
    X(ZlecenieZaplatyPacjenta, "AData")                                                                      \
    X(ZlecenieZaplatyPacjentaDlaFirmy, "AData")                                                              \
    X(RabatPacjenta, "AData")                                                                                \
    X(RabatPacjentaDlaFirmy, "AData")                                                                        \
    X(AnulowanieZaplatyPacjenta, "AData")                                                                    \
    X(AnulowanieZaplatyPacjentaDlaFirmy, "AData")                                                            \
    X(RozrachunkiPacjenta, "AData")                                                                          \
    X(CennikiPacjenta, "AData")                                                                              \
    X(CennikiPacjentaDlaFirmy, "AData")                                                                      \
    X(UtworzeniePlatnosciPacjenta, "AData")                                                                  \
    X(HarmonogramPacDlaOsoby, "Adata")                                                                       \
    X(HarmonogramPacDlaPacjenta, "Adata")                                                                    \
    X(HarmonogramPacNowy, "Adata")                                                                           \
    X(HarmonogramPacZmianaOsoba, "Adata")                                                                    \
    X(HarmonogramPacUsunOsoba, "Adata")                                                                      \
    X(HarmonogramPacZmianaPacjenta, "Adata")

// One parameter entry of a server method's description.
struct TDSRestParameter {
    QString Nazwa;
    enum Kierunek { Wejscie, Wynik } Kierunek;
    QString Typ;       // the protocol's value type: "WideString" or "JSONValue"
    QString NazwaTypu; // "string" or "TObject"
};

// A server method's command: prepared once from its constant description, reused afterwards.
struct TDSRestCommand {
    QString Tekst;      // "TServerMethods.<method>"
    QByteArray Zadanie; // "GET" or "POST"
    QString Sciezka;    // the address up to the argument
    QList<TDSRestParameter> Parametry;
};

// The server methods of the portal service over its REST protocol. Each text method takes one
// text argument (the request, base64 text) and answers one text. Errors of the exchange (no
// connection, a time-out, an error status, an answer that is not the protocol's JSON) are raised
// as EKvnError naming the method only, never the address or the argument, which carry passwords;
// what the text means is the portal client's business.
class TServerMethodsClient {
public:
    explicit TServerMethodsClient(const TeleSerwerPolaczenie& polaczenie, bool AInstanceOwner = true);
    ~TServerMethodsClient();
    TServerMethodsClient(const TServerMethodsClient&) = delete;
    TServerMethodsClient& operator=(const TServerMethodsClient&) = delete;

    bool InstanceOwner() const { return m_instanceOwner; }
    void CzasOczekiwania(int milliseconds);

    // Sends AData to the server method (a GET with the argument as one path segment) and returns
    // the method's result. The method must be one of the server class's text methods.
    QString Wywolaj(const QString& metoda, const QString& AData);

#define KVN_TELE_METODA(nazwa, wejscie)                                                                      \
    QString nazwa(const QString& AData, const QString& ARequestFilter = {}) {                                \
        Q_UNUSED(ARequestFilter);                                                                            \
        return Wywolaj(QStringLiteral(#nazwa), AData);                                                       \
    }
    KVN_TELE_METODY(KVN_TELE_METODA)
#undef KVN_TELE_METODA

    // The two object methods: a POST whose body is the JSON of Sender (null when none).
    void DSServerModuleCreate(const QJsonValue& Sender = QJsonValue::Null);
    void DSServerModuleDestroy(const QJsonValue& Sender = QJsonValue::Null);

    // The names of the 98 server methods in the order of declaration.
    static const QStringList& Metody();
    // The description of a method (its input entry and, for a text method, its result entry).
    static QList<TDSRestParameter> Opis(const QString& metoda);

    // How many methods have their command prepared: each once, on its first call.
    int PrzygotowaneMetody() const {
        return static_cast<int>(m_komendy.size());
    }
    // The protocol session the service gave with its last answer; empty when none.
    const QByteArray& SesjaProtokolu() const {
        return m_sesja;
    }

private:
    const TDSRestCommand& Komenda(const QString& metoda);
    QByteArray Wykonaj(const QString& metoda, const TDSRestCommand& komenda, const QString& adres,
                       const QByteArray* tresc);
    void WywolajObiektowa(const QString& metoda, const QJsonValue& Sender);

    TeleSerwerPolaczenie m_polaczenie;
    bool m_instanceOwner;
    std::unique_ptr<HttpClient> m_http;
    QMap<QString, TDSRestCommand> m_komendy;
    QByteArray m_sesja;
};
