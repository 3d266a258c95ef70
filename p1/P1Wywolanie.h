#pragma once

#include "platform/net/SoapEnvelope.h"
#include "platform/xml/XmlNode.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class SoapClient;
class SoapResponse;

// One SOAP service of the P1 platform: where it listens and the namespaces of its messages (each
// a path after the installation's namespace base).
struct TP1Usluga {
    QString Sciezka;
    QString PrzestrzenWs;
    QString PrzestrzenMt;
    QString PrzestrzenKontekstu = QStringLiteral("/p1/kontekst/mt/v20180509");
    // The names of the call context's attributes begin with it.
    QString PrefiksKontekstu = QStringLiteral("urn:csioz:p1:kontekst:");
    // The trace files carry the operation's name in front ("<operation>Request.xml"), for a
    // service whose operations would otherwise overwrite each other's traces.
    bool SladyWgOperacji = false;
};

namespace P1Odpowiedz {
// The first child element of that local name in any namespace: the platform's answers qualify
// their parts as their types' namespaces say, and only the local names are fixed.
XmlNode Dziecko(const XmlNode& w, const QString& nazwa);
} // namespace P1Odpowiedz

// The call context every request carries, in the order it is written.
struct TP1Kontekst {
    QString PodmiotRoot;
    QString PodmiotExt;
    QString UzytkownikRoot;
    QString UzytkownikExt;
    QString MiejscePracyRoot;
    QString MiejscePracyExt;
    QString RolaBiznesowa;
};

// The call protocol shared by every P1 client: the provider's credentials, the envelope with the
// call context, its WS-Security signature, the HTTPS post with the TLS client certificate of the
// workstation's store, and the reading of the answer into the last-call state. The installation's
// settings are in section [P1]: Serwer (the service host, "https://host[:port]"; without it
// nothing is sent), PrzestrzenNazw (the namespace base), PlikCA (authorities trusted besides the
// system's), LimitCzasu and MaksRozmiarOdpowiedzi (the bounds of KvnServiceLimits). The trace
// folder is KATALOGP1 of section [PROGRAM].
class TP1Wywolanie {
public:
    static const QString kSekcja;
    static const QString kBrakCertyfikatu;
    static const QString kBrakNumeruTls;
    static const QString kBladPodpisu;
    static const QString kBrakSerwera;

    explicit TP1Wywolanie(TP1Usluga usluga);
    virtual ~TP1Wywolanie();
    TP1Wywolanie(const TP1Wywolanie&) = delete;
    TP1Wywolanie& operator=(const TP1Wywolanie&) = delete;

    // The full namespace of a path.
    QString Przestrzen(const QString& sciezka) const { return m_baza + sciezka; }
    const QString& KatalogP1() const { return m_katalog; }

    // The provider's credentials: the row of Firmy of the firm owning the program's
    // organisational unit when there is one, else SYSTEMU_DANE; raises on what is missing.
    void PobierzCertyfikaty();
    bool MaCertyfikaty() const { return !m_certyfikat.isEmpty(); }

    TP1Kontekst Kontekst;

    // Builds the envelope with the operation's body (filled by the callback), signs it, posts
    // it with the SOAP action "urn:<operation>" and parses the answer; the answer is valid until
    // the next call. Raises EKvnError on a failed signature, a failed exchange and a fault of the
    // platform (its text); nothing is sent when the signature fails. Without ASladZadania the
    // request is not traced (it carries a code the patient gave).
    const SoapResponse& Wywolaj(const QString& operacja, const std::function<void(XmlNode body)>& tresc,
                                bool ASladZadania = true);

    // The answer of the last call.
    const SoapResponse& Odpowiedz() const;

    // The last-call state, cleared at the start of each operation.
    bool Blad = false;
    QString OstatniBlad;
    bool Ostrzezenie = false;
    QStringList BledySkierowania;
    QString Response;
    void WyczyscStan();

    // The answer's result record: true when its major reports success; otherwise the error text
    // goes to the state (also to BledySkierowania, followed by an empty line).
    bool SprawdzWynik(const XmlNode& wynik);
    // The text of a failed call: the platform's own description ("opis" in the first "blad" of
    // the last answer, under whatever prefix the platform gives them), else the error's message.
    QString TekstBledu(const QString& AKomunikat) const;
    // The rule verification of an answer (null: none): warnings and one line per finding.
    void CzytajWeryfikacje(const XmlNode& weryfikacja);
    // The base64 document of the first "tresc" of the last answer (prefix "ns2" first), decoded;
    // empty when there is none.
    QByteArray DokumentZOdpowiedzi() const;

    // Writes a trace file into the trace folder (for the owner only); nothing without a folder.
    void ZapiszSlad(const QString& plik, const QByteArray& tresc) const;

private:
    void PrzygotujTransport();
    QByteArray Koperta(const std::function<void(XmlNode body)>& tresc) const;

    TP1Usluga m_usluga;
    QString m_serwer;
    QString m_baza;
    QString m_plikCa;
    QString m_katalog;
    QByteArray m_certyfikat;
    QByteArray m_haslo;
    QString m_numerTls;
    std::unique_ptr<SoapClient> m_klient;
    bool m_transport = false;
};
