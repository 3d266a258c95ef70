#include "p1/P1Wywolanie.h"

#include "framework/program/KvnProgram.h"
#include "framework/program/KvnSekrety.h"
#include "framework/program/KvnServiceLimits.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncText.h"
#include "platform/core/KvnError.h"
#include "platform/crypto/KvnCertStore.h"
#include "platform/net/SoapClient.h"
#include "platform/xml/XmlDocument.h"
#include "signing/dXMLSecure.h"

#include <QDir>
#include <QFile>

const QString TP1Wywolanie::kSekcja = QStringLiteral("P1");
const QString TP1Wywolanie::kBrakCertyfikatu = QStringLiteral("Brak certyfikatu WS-Security lub hasła");
const QString TP1Wywolanie::kBrakNumeruTls = QStringLiteral("Brak numeru certyfikatu TLS");
const QString TP1Wywolanie::kBladPodpisu = QStringLiteral("Błąd podpisu WS-Security : ");
const QString TP1Wywolanie::kBrakSerwera = QStringLiteral("Brak adresu serwera platformy P1 w ustawieniach");

namespace {

// Answers of the platform are small; a downloaded referral with its signature fits many times.
constexpr int kMaksOdpowiedzMB = 8;
constexpr int kLimitCzasu = 60;

const QString kWeryfikacjaOstrzezenie = QStringLiteral("urn:csioz:p1:kodWynikuWeryfikacji:ostrzezenie");
const QString kWeryfikacjaPozytywna = QStringLiteral("urn:csioz:p1:kodWynikuWeryfikacji:pozytywny");

const TKvnParamList& Ustawienia() {
    static const TKvnParamList brak;
    const TKvnProgram* program = TKvnProgram::Current();
    return program != nullptr ? program->IniFile : brak;
}

// The serial number as the store's dialogs and the installer write it: hexadecimal with or
// without blanks and leading zeros, either case.
QString NumerSeryjny(const QString& numer) {
    QString hex = numer.simplified().remove(u' ').remove(u':').toUpper();
    while (hex.size() > 1 && hex.startsWith(u'0'))
        hex.remove(0, 1);
    return hex;
}

using P1Odpowiedz::Dziecko;

QString Tekst(const XmlNode& w, const QString& nazwa) {
    const XmlNode n = Dziecko(w, nazwa);
    return n.IsNull() ? QString() : n.Text();
}

} // namespace

XmlNode P1Odpowiedz::Dziecko(const XmlNode& w, const QString& nazwa) {
    if (w.IsNull())
        return {};
    for (XmlNode n = w.FirstChildElement(); n; n = n.NextSiblingElement())
        if (n.LocalName() == nazwa)
            return n;
    return {};
}

TP1Wywolanie::TP1Wywolanie(TP1Usluga usluga)
    : m_usluga(std::move(usluga)), m_klient(std::make_unique<SoapClient>()) {
    const TKvnParamList& ustawienia = Ustawienia();
    m_serwer = ustawienia.ReadAsString(kSekcja, QStringLiteral("Serwer")).trimmed();
    while (m_serwer.endsWith(u'/'))
        m_serwer.chop(1);
    m_baza = ustawienia.ReadAsString(kSekcja, QStringLiteral("PrzestrzenNazw")).trimmed();
    while (m_baza.endsWith(u'/'))
        m_baza.chop(1);
    m_plikCa = ustawienia.ReadAsString(kSekcja, QStringLiteral("PlikCA")).trimmed();
    m_katalog = ustawienia.ReadAsString(QStringLiteral("PROGRAM"), QStringLiteral("KATALOGP1")).trimmed();
    if (!m_katalog.isEmpty() && !m_katalog.endsWith(u'/'))
        m_katalog += u'/';
    if (!m_katalog.isEmpty() && !QDir(m_katalog).exists())
        m_katalog.clear();
    if (!m_serwer.isEmpty())
        m_klient->SetUrl(m_serwer + m_usluga.Sciezka);
    m_klient->Http().SetTimeout(KvnServiceLimits::TimeoutSeconds(ustawienia, kSekcja, kLimitCzasu) * 1000);
    KvnServiceLimits::Apply(ustawienia, kSekcja, *m_klient, kMaksOdpowiedzMB);
    if (!m_plikCa.isEmpty())
        m_klient->Http().SetCaFile(m_plikCa);
}

TP1Wywolanie::~TP1Wywolanie() = default;

void TP1Wywolanie::WyczyscStan() {
    Blad = false;
    OstatniBlad.clear();
    Ostrzezenie = false;
    BledySkierowania.clear();
    Response.clear();
}

void TP1Wywolanie::PobierzCertyfikaty() {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    const TKvnProgram* program = TKvnProgram::Current();
    // The credentials of the firm owning the unit the program works for (the system's when it has
    // none or no unit is chosen), kept where no user reads them: the server gives them only to a
    // user who holds a right on that unit.
    const int zaklad = program != nullptr ? program->OrgUnitKey() : 0;
    db.QuickExecSQL(
        *q, {QStringLiteral("SELECT P1_CERT_P1, P1_HASLO, P1_TLS_NUMER FROM POSWIADCZENIA_P1(?)")}, {zaklad});
    QByteArray certyfikat;
    QString haslo;
    QString numer;
    if (!q->IsEmpty()) {
        const QVariant wartosc = q->Fields(0).Value();
        certyfikat =
            wartosc.typeId() == QMetaType::QByteArray ? wartosc.toByteArray() : wartosc.toString().toUtf8();
        haslo = KvnSekrety::Odczytaj(q->Fields(1).AsString());
        numer = q->Fields(2).AsString().trimmed();
    }
    if (certyfikat.trimmed().isEmpty() || haslo.isEmpty())
        throw EKvnError(kBrakCertyfikatu);
    if (numer.isEmpty())
        throw EKvnError(kBrakNumeruTls);
    m_certyfikat = certyfikat;
    m_haslo = haslo.toUtf8();
    m_numerTls = numer;
    m_transport = false;
}

void TP1Wywolanie::PrzygotujTransport() {
    if (m_transport)
        return;
    // The store is read anew for a module: a certificate renewed on the workstation counts at the
    // next window.
    KvnCertStore magazyn;
    magazyn.Load();
    const QString szukany = NumerSeryjny(m_numerTls);
    const KvnCertificate* znaleziony = nullptr;
    for (int i = 0; i < magazyn.Count(); ++i) {
        const KvnCertificate* c = magazyn.At(i);
        if (NumerSeryjny(c->SerialText()) != szukany && c->SerialDecimal() != m_numerTls.trimmed())
            continue;
        // Serial numbers are unique only per issuer; two of them under one number would let the
        // store's order decide whose identity goes to the platform.
        if (znaleziony != nullptr)
            throw EKvnError(QStringLiteral("W magazynie certyfikatów są dwa certyfikaty TLS o numerze %1; "
                                           "usuń zbędny i spróbuj ponownie")
                                .arg(m_numerTls));
        znaleziony = c;
    }
    if (znaleziony == nullptr)
        throw EKvnError(QStringLiteral("Nie znaleziono certyfikatu TLS o numerze %1").arg(m_numerTls));
    if (!znaleziony->HasKey())
        throw EKvnError(QStringLiteral("Certyfikat TLS o numerze %1 nie ma dostępnego klucza prywatnego")
                            .arg(m_numerTls));
    m_klient->Http().SetClientCertificatePem(znaleziony->CertificatePem(), znaleziony->KeyPem());
    m_transport = true;
}

QByteArray TP1Wywolanie::Koperta(const std::function<void(XmlNode body)>& tresc) const {
    SoapEnvelope koperta(QStringLiteral("soapenv"));
    const QString kontekst = Przestrzen(m_usluga.PrzestrzenKontekstu);
    koperta.DeclareNamespace(QStringLiteral("v20"), Przestrzen(m_usluga.PrzestrzenWs));
    koperta.DeclareNamespace(QStringLiteral("v201"), kontekst);
    koperta.DeclareNamespace(QStringLiteral("v202"), Przestrzen(m_usluga.PrzestrzenMt));
    XmlNode naglowek = koperta.Header().AddElement(QStringLiteral("v201:kontekstWywolania"));
    const QString& prefiks = m_usluga.PrefiksKontekstu;
    const std::pair<const char*, const QString*> atrybuty[] = {
        {"idPodmiotuOidRoot", &Kontekst.PodmiotRoot},
        {"idPodmiotuOidExt", &Kontekst.PodmiotExt},
        {"idUzytkownikaOidRoot", &Kontekst.UzytkownikRoot},
        {"idUzytkownikaOidExt", &Kontekst.UzytkownikExt},
        {"idMiejscaPracyOidRoot", &Kontekst.MiejscePracyRoot},
        {"idMiejscaPracyOidExt", &Kontekst.MiejscePracyExt},
        {"rolaBiznesowa", &Kontekst.RolaBiznesowa},
    };
    for (const auto& [nazwa, wartosc] : atrybuty) {
        XmlNode atrybut = naglowek.AddElement(QStringLiteral("v201:atrybut"));
        atrybut.SetAttribute(QStringLiteral("nazwa"), prefiks + QLatin1String(nazwa));
        // An empty value still makes its element: the platform counts one value per attribute.
        atrybut.AddElement(QStringLiteral("v201:wartosc")).SetText(*wartosc);
    }
    if (tresc)
        tresc(koperta.Body());
    return koperta.ToUtf8();
}

const SoapResponse& TP1Wywolanie::Wywolaj(const QString& operacja,
                                          const std::function<void(XmlNode body)>& tresc, bool ASladZadania) {
    // A call that fails before its answer must not leave the previous answer to be read as its own.
    Response.clear();
    if (m_serwer.isEmpty())
        throw EKvnError(kBrakSerwera);
    if (!MaCertyfikaty())
        PobierzCertyfikaty();
    PrzygotujTransport();
    const QByteArray koperta = Koperta(tresc);
    if (!PodpiszWSS(koperta, m_certyfikat, m_haslo, QByteArrayLiteral("kontekstWywolania")))
        throw EKvnError(kBladPodpisu + BladPodpisu);
    const QByteArray podpisana = PodpisanyXML;
    const QString slad = m_usluga.SladyWgOperacji ? operacja : QString();
    if (ASladZadania)
        ZapiszSlad(slad + QStringLiteral("Request.xml"), podpisana);
    const bool wykonane = m_klient->Call(QStringLiteral("urn:") + operacja, podpisana, SoapVersion::Soap11);
    const SoapResponse& odpowiedz = m_klient->Response();
    Response = QString::fromUtf8(odpowiedz.RawBody);
    ZapiszSlad(slad + QStringLiteral("Response.xml"), odpowiedz.RawBody);
    if (!wykonane) {
        if (odpowiedz.IsFault()) {
            // The platform's own description of the refusal says more than the fault string.
            const XmlDocument szczegoly = odpowiedz.Fault().DetailXml.isEmpty()
                                              ? XmlDocument()
                                              : XmlDocument::Parse(odpowiedz.Fault().DetailXml.toUtf8());
            const XmlNode blad = szczegoly.Root().IsNull()
                                     ? XmlNode()
                                     : szczegoly.Root().FindDescendant(QStringLiteral("blad"));
            QString tekst = odpowiedz.Fault().String;
            if (!blad.IsNull()) {
                const QString opis = Tekst(blad, QStringLiteral("opis"));
                if (!opis.isEmpty() && !tekst.contains(opis))
                    AddText(tekst, QStringLiteral(" : "), opis);
            }
            if (tekst.trimmed().isEmpty())
                tekst = m_klient->LastError();
            throw EKvnError(tekst);
        }
        throw EKvnError(m_klient->LastError());
    }
    return odpowiedz;
}

const SoapResponse& TP1Wywolanie::Odpowiedz() const {
    return m_klient->Response();
}

bool TP1Wywolanie::SprawdzWynik(const XmlNode& wynik) {
    const QString major = Tekst(wynik, QStringLiteral("major"));
    if (major.toUpper().contains(QStringLiteral("SUKCES")))
        return true;
    QString tekst = major.trimmed();
    AddText(tekst, QStringLiteral(" : "), Tekst(wynik, QStringLiteral("minor")).trimmed());
    AddText(tekst, QStringLiteral(" -> "), Tekst(wynik, QStringLiteral("komunikat")).trimmed());
    if (wynik.IsNull() && tekst.isEmpty())
        tekst = QStringLiteral("Odpowiedź platformy P1 bez wyniku operacji");
    OstatniBlad = tekst;
    Blad = true;
    BledySkierowania << tekst << QString();
    return false;
}

QString TP1Wywolanie::TekstBledu(const QString& AKomunikat) const {
    if (Response.isEmpty())
        return AKomunikat;
    try {
        const XmlDocument odpowiedz = XmlDocument::Parse(Response.toUtf8());
        const QString opis = odpowiedz
                                 .XPathString(QStringLiteral(
                                     "string((//*[local-name()='blad'])[1]/*[local-name()='opis'][1])"))
                                 .trimmed();
        if (!opis.isEmpty())
            return opis;
    } catch (const EKvnError&) {
        // An answer that is no XML (a proxy's error page) has no description to offer.
    }
    return AKomunikat;
}

void TP1Wywolanie::CzytajWeryfikacje(const XmlNode& weryfikacja) {
    if (weryfikacja.IsNull())
        return;
    if (Tekst(weryfikacja, QStringLiteral("wynikWeryfikacji")) == kWeryfikacjaOstrzezenie)
        Ostrzezenie = true;
    for (XmlNode r = weryfikacja.FirstChildElement(); r; r = r.NextSiblingElement()) {
        if (r.LocalName() != QStringLiteral("wynikWeryfikacjiReguly"))
            continue;
        if (Tekst(r, QStringLiteral("wynikWeryfikacji")) == kWeryfikacjaPozytywna)
            continue;
        BledySkierowania << Tekst(r, QStringLiteral("kodRegulyWeryfikacji")) + QStringLiteral(" : ") +
                                Tekst(r, QStringLiteral("opisProblemu")) + QStringLiteral(" (") +
                                Tekst(r, QStringLiteral("miejsceWystapieniaBledu")) + u')';
    }
}

QByteArray TP1Wywolanie::DokumentZOdpowiedzi() const {
    const XmlNode koperta = m_klient->Response().Envelope();
    if (koperta.IsNull())
        return {};
    XmlNode tresc;
    XmlNode bezPrefiksu;
    std::function<void(const XmlNode&)> szukaj = [&](const XmlNode& w) {
        for (XmlNode n = w.FirstChildElement(); n && tresc.IsNull(); n = n.NextSiblingElement()) {
            if (n.LocalName() == QStringLiteral("tresc")) {
                if (n.Prefix() == QStringLiteral("ns2")) {
                    tresc = n;
                    return;
                }
                if (bezPrefiksu.IsNull() && n.Prefix().isEmpty())
                    bezPrefiksu = n;
            }
            szukaj(n);
        }
    };
    szukaj(koperta);
    if (tresc.IsNull())
        tresc = bezPrefiksu;
    if (tresc.IsNull())
        return {};
    return QByteArray::fromBase64(tresc.Text().trimmed().toLatin1());
}

void TP1Wywolanie::ZapiszSlad(const QString& plik, const QByteArray& tresc) const {
    if (m_katalog.isEmpty())
        return;
    QFile f(m_katalog + plik);
    // The traces hold patients' data: the owner alone reads them, from their first byte on.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return;
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(tresc);
}
