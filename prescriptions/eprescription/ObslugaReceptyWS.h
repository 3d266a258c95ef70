#pragma once

#include "p1/P1Wywolanie.h"
#include "platform/core/KvnError.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class XmlNode;

// The P1 e-prescription service (message version 2017-05-10): its address and namespaces, the
// names of its 28 operations, the reading of the answers of the six the system calls into plain
// records, and their request bodies. Only the request bodies are written here; the answers are
// read by local names, so that the platform's prefixes do not matter.
namespace ObslugaReceptyWS {

inline const QString kSciezka = QStringLiteral("/services/ObslugaReceptyWS");
inline const QString kWs = QStringLiteral("/p1/erecepta/ws/v20170510");
inline const QString kMt = QStringLiteral("/p1/erecepta/mt/v20170510");
inline const QString kWspolne = QStringLiteral("/p1/wspolne/mt/v20170510");
inline const QString kKontekst = QStringLiteral("/p1/kontekst/mt/v20170510");
inline const QString kWyjatki = QStringLiteral("/p1/wyjatki/mt/v20170510");
inline const QString kPrefiksKontekstu = QStringLiteral("urn:csioz:p1:erecepta:kontekst:");
// The place-of-work root the service expects in every call context.
inline const QString kMiejscePracyRoot = QStringLiteral("2.16.840.1.113883.3.4424.2.3.2");

TP1Usluga Usluga();

// --- Operations ---------------------------------------------------------------------------------

struct Operacja {
    const char* Nazwa;
    bool Wywolywana;
};
// The 28 operations in the service's order; Wywolywana marks the six the system calls.
const QList<Operacja>& Operacje();
// "ZapisPakietuReceptRequest", "ZapisPakietuReceptResponse", "urn:zapisPakietuRecept".
QString ElementZadania(const QString& operacja);
QString ElementOdpowiedzi(const QString& operacja);
QString Akcja(const QString& operacja);

// --- Enumerations by wire value (the position in the type; -1 for a value not in it) --------------

const QStringList& StatusReceptyEnumMT();
const QStringList& PrzyczynaZablokowaniaReceptyEnumMT();
const QStringList& RodzajLekuEnumMT();
const QStringList& KodWynikuWeryfikacjiEnumMT();
const QStringList& RodzajRealizacjiEnumMT();
const QStringList& StatusDokumentuRealizacjiReceptyEnumMT();
const QStringList& KierunekSortowaniaEnumMT();
const QStringList& KodBleduMajorMT();
const QStringList& KodBleduMinorMT();
int Pozycja(const QStringList& wartosci, const QString& wartosc);

enum KodWynikuWeryfikacji { kPozytywny = 0, kBlad = 1, kOstrzezenie = 2 };

// --- Records of the answers -----------------------------------------------------------------------

struct WynikMT {
    QString major;
    QString minor;
    QString komunikat;
};

struct WynikWeryfikacjiRegulyMT {
    QString kodRegulyWeryfikacji;
    int wynikWeryfikacji = -1;
    QString opisProblemu;
    QString miejsceWystapieniaBledu;
};

struct WynikWeryfikacjiZbioruRegulMT {
    int wynikWeryfikacji = -1;
    QString identyfikatorZbioruRegul;
    QList<WynikWeryfikacjiRegulyMT> wynikWeryfikacjiReguly;
};

struct WeryfikowanaReceptaMT {
    int numerReceptyWPakiecie = 0;
    bool numerReceptyWPakiecieSpecified = false;
    QString kluczRecepty;
    WynikWeryfikacjiZbioruRegulMT wynikWeryfikacjiZbioruRegul;
};

struct IdentyfikatorOIDMT {
    QString extension;
    QString root;
};

struct ZapisPakietuReceptResponse {
    bool potwierdzenieOperacjiZapisuSpecified = false;
    QString idZadania;
    bool wynikZapisuPakietuReceptSpecified = false;
    QString kluczPakietuRecept;
    QString kodPakietuRecept;
    QList<WeryfikowanaReceptaMT> wynikWeryfikacji;
    WynikMT wynik;
};

struct ReceptaIWynikWeryfikacjiMT {
    int statusRecepty = -1;
    int przyczynaZablokowaniaRecepty = -1;
    WeryfikowanaReceptaMT weryfikowanyDokument;
    int identyfikatorDokumentuWPakiecie = 0;
};

struct OdczytPakietuReceptResponse {
    QList<ReceptaIWynikWeryfikacjiMT> pakietReceptIWynikowWeryfikacji;
    WynikMT wynik;
};

struct ZapisDokumentuAnulowaniaReceptyResponse {
    bool wynikiWeryfikacjiDokumentuAnulowaniaSpecified = false;
    WynikWeryfikacjiZbioruRegulMT wynikWeryfikacjiZbioruRegul;
    WynikMT wynik;
};

struct WynikWyszukiwaniaReceptMT {
    QString kluczRecepty;
    QString kluczPakietu;
    QDateTime dataWystawieniaRecepty;
    IdentyfikatorOIDMT numerRecepty;
    int statusRecepty = -1;
};

struct WyszukanieReceptWystawiajacegoResponse {
    QList<WynikWyszukiwaniaReceptMT> wynikiWyszukiwaniaRecept;
    WynikMT wynik;
};

struct KluczINumerReceptyMT {
    QString kluczRecepty;
    IdentyfikatorOIDMT numerRecepty;
};

struct OdczytDanychDostepowychPakietuReceptResponse {
    bool kodIKluczePakietuIReceptSpecified = false;
    QList<KluczINumerReceptyMT> kluczeINumeryRecept;
    QString kluczPakietuRecept;
    QString kodPakietuRecept;
    WynikMT wynik;
};

struct DaneDokumentuRealizacjiReceptyMT {
    QDateTime dataWystawieniaDokumentuRealizacji;
    double iloscLeku = 1;
    bool iloscLekuSpecified = false;
    QString nazwaWydanegoLeku;
    QString wielkoscOpakowania;
};

struct WynikRozszerzonegoWyszukiwaniaReceptUslugobiorcyMT {
    QDateTime dataWystawieniaRecepty;
    QDateTime dataRealizacjiOd;
    QDateTime dataRealizacjiDo;
    double iloscLeku = 1;
    bool iloscLekuSpecified = false;
    QString kluczRecepty;
    QString nazwaPrzepisanegoLeku;
    IdentyfikatorOIDMT numerRecepty;
    int rodzajLeku = -1;
    bool statusMozliwosciRealizacjiRecepty = false;
    int statusRecepty = -1;
    QString wielkoscOpakowania;
    QString poziomOdplatnosciRecepty;
    QList<DaneDokumentuRealizacjiReceptyMT> daneDokumentuRealizacjiRecepty;
};

struct RozszerzoneWyszukiwanieReceptUslugobiorcyResponse {
    bool wynikiSpecified = false;
    QList<WynikRozszerzonegoWyszukiwaniaReceptUslugobiorcyMT>
        wynikRozszerzonegoWyszukiwaniaReceptUslugobiorcy;
    int liczbaDokumentow = 0;
    bool liczbaDokumentowSpecified = false;
    WynikMT wynik;
};

// Readers of the response element (the Body's first child); a missing optional part leaves its
// record empty and its flag false.
ZapisPakietuReceptResponse CzytajZapisPakietuRecept(const XmlNode& odpowiedz);
OdczytPakietuReceptResponse CzytajOdczytPakietuRecept(const XmlNode& odpowiedz);
ZapisDokumentuAnulowaniaReceptyResponse CzytajZapisDokumentuAnulowaniaRecepty(const XmlNode& odpowiedz);
WyszukanieReceptWystawiajacegoResponse CzytajWyszukanieReceptWystawiajacego(const XmlNode& odpowiedz);
OdczytDanychDostepowychPakietuReceptResponse
CzytajOdczytDanychDostepowychPakietuRecept(const XmlNode& odpowiedz);
RozszerzoneWyszukiwanieReceptUslugobiorcyResponse
CzytajRozszerzoneWyszukiwanieReceptUslugobiorcy(const XmlNode& odpowiedz);

// --- The fault --------------------------------------------------------------------------------------

struct BladMT {
    int kodBleduMajor = -1;
    int kodBleduMinor = -1;
    QString major;
    QString minor;
    QString opis;
};

// A call that ended in the SOAP fault whose detail is "bledyOperacji"; the message is the run
// time's text of the fault.
class bledyOperacji : public EKvnError {
public:
    bledyOperacji(const QString& message, BladMT ABlad) : EKvnError(message), blad(std::move(ABlad)) {}
    BladMT blad;
};

// The record of the fault detail (the text of the "detail" element); false when it holds none.
bool CzytajBledyOperacji(const QString& detail, BladMT& blad);

// --- Request bodies ------------------------------------------------------------------------------------

struct PozycjaPakietu {
    int lp = 0;
    QString tresc;
};

struct KryteriaWyszukiwania {
    QDateTime DataOd;
    QDateTime DataDo;
    QString nazwaLeku;
    int Status = -1;
    int nrStrony = 0;
    int rozmiarStrony = 0;
    QString PacjentRoot;
    QString PacjentExtension;
};

struct Dane {
    QString IdZadania;
    QList<PozycjaPakietu> Recepty;
    QString KluczPakietu;
    QString KluczRecepty;
    QByteArray PodpisaneAnulowanie;
    QString NumerRoot;
    QString NumerExtension;
    KryteriaWyszukiwania Kryteria;
};

// Writes the request element of the operation into the Body (prefixes v20 and v202 declared on
// the envelope); any other operation leaves the Body empty.
void Tresc(const TP1Wywolanie& wywolanie, const QString& operacja, const Dane& dane, XmlNode body);

} // namespace ObslugaReceptyWS
