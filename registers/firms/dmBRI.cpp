#include "registers/firms/dmBRI.h"

#include "framework/program/KvnServiceLimits.h"
#include "helpers/finfunc/FinFunc.h"
#include "platform/core/KvnError.h"
#include "platform/net/SoapClient.h"
#include "platform/xml/XmlDocument.h"
#include "registers/firms/UslugiFirm.h"

namespace {

const QString kAdresowanie = QStringLiteral("http://www.w3.org/2005/08/addressing");
const QString kSciezkaUslugi = QStringLiteral("wsBIR/UslugaBIRzewnPubl.svc");
// The section of the settings file with the bounds of the service's answers.
const QString kSekcjaLimitow = QStringLiteral("BIR");

QString Katalog(const QString& root) {
    return root.endsWith(u'/') ? root : root + u'/';
}

// The elements a look-up answer carries for the service's own links, left out of the data.
void UsunPierwszy(XmlNode root, const QString& name) {
    if (XmlNode node = root.FindDescendant(name))
        node.Remove();
}

} // namespace

TdmBRI::TdmBRI() : m_adres(Katalog(UslugiFirm::Ustawienie(QStringLiteral("BIR_ADRES"))) + kSciezkaUslugi) {}

TdmBRI::~TdmBRI() = default;

QString TdmBRI::PrzestrzenUslugi() {
    return Katalog(UslugiFirm::Ustawienie(QStringLiteral("BIR_NAMESPACE"))) +
           QStringLiteral("BIR/PUBL/2014/07");
}

QString TdmBRI::PrzestrzenDanych() {
    return PrzestrzenUslugi() + QStringLiteral("/DataContract");
}

std::unique_ptr<SoapEnvelope> TdmBRI::Zapytanie(const QString& operacja) const {
    auto wynik = std::make_unique<SoapEnvelope>(QStringLiteral("soap"), SoapVersion::Soap12);
    SoapEnvelope& koperta = *wynik;
    const QString ns = PrzestrzenUslugi();
    koperta.DeclareNamespace(QStringLiteral("ns"), ns);
    const bool dane =
        operacja == QLatin1String("DaneSzukaj") || operacja == QLatin1String("DanePobierzPelnyRaport");
    if (dane)
        koperta.DeclareNamespace(QStringLiteral("dat"), PrzestrzenDanych());
    XmlNode naglowek = koperta.Header();
    naglowek.DeclareNamespace(QStringLiteral("wsa"), kAdresowanie);
    const QString akcja = ns + QStringLiteral("/IUslugaBIRzewnPubl/") + operacja;
    const auto dodajAkcje = [&] {
        naglowek.AddElement(QStringLiteral("wsa:Action"), kAdresowanie).SetText(akcja);
    };
    const auto dodajAdres = [&] {
        naglowek.AddElement(QStringLiteral("wsa:To"), kAdresowanie).SetText(m_adres);
    };
    if (operacja == QLatin1String("Zaloguj")) {
        dodajAkcje();
        dodajAdres();
    } else {
        dodajAdres();
        dodajAkcje();
    }
    XmlNode cialo = koperta.Body().AddElement(QStringLiteral("ns:") + operacja, ns);
    if (operacja == QLatin1String("Zaloguj")) {
        cialo.AddElement(QStringLiteral("ns:pKluczUzytkownika"), ns)
            .SetText(UslugiFirm::Ustawienie(QStringLiteral("BIR_KLUCZ")));
    } else if (operacja == QLatin1String("DaneSzukaj")) {
        cialo.AddElement(QStringLiteral("ns:pParametryWyszukiwania"), ns)
            .AddElement(QStringLiteral("dat:Nip"), PrzestrzenDanych())
            .SetText(m_nip);
    } else if (operacja == QLatin1String("DanePobierzPelnyRaport")) {
        cialo.AddElement(QStringLiteral("ns:pRegon"), ns).SetText(m_regon);
        cialo.AddElement(QStringLiteral("ns:pNazwaRaportu"), ns)
            .SetText(QStringLiteral("PublDaneRaportPrawna"));
    } else if (operacja == QLatin1String("Wyloguj")) {
        cialo.AddElement(QStringLiteral("ns:pIdentyfikatorSesji"), ns).SetText(m_sId);
    }
    return wynik;
}

QString TdmBRI::Wywolaj(const QString& operacja) {
    SoapClient klient(m_adres);
    UslugiFirm::Zaufaj(klient.Http());
    KvnServiceLimits::Apply(KvnServiceLimits::Settings(), kSekcjaLimitow, klient);
    HttpHeaders naglowki;
    if (!m_sId.isEmpty())
        naglowki << qMakePair(QByteArray("sid"), m_sId.toUtf8());
    if (!klient.Call({}, *Zapytanie(operacja), naglowki))
        throw EKvnError(klient.LastError());
    const XmlNode wynik = klient.Response().Body().FindDescendant(operacja + QStringLiteral("Result"));
    return wynik ? wynik.Text() : QString();
}

QString TdmBRI::DaneRegon(const QString& ANip) {
    m_sId.clear();
    m_daneRegon.clear();
    m_nip = BezKresekISpacji(ANip);
    m_regon.clear();
    const auto wyloguj = [this] {
        if (m_sId.isEmpty())
            return;
        Wywolaj(QStringLiteral("Wyloguj"));
        m_sId.clear();
    };
    try {
        m_sId = Wywolaj(QStringLiteral("Zaloguj")).trimmed();
        const QString wynik = Wywolaj(QStringLiteral("DaneSzukaj"));
        if (!wynik.trimmed().isEmpty()) {
            // The answer's data come as an XML text inside the element: read as XML, never
            // unescaped by hand.
            XmlDocument dane = XmlDocument::Parse(
                wynik.toUtf8(), KvnServiceLimits::Xml(KvnServiceLimits::Settings(), kSekcjaLimitow));
            for (const char* name : {"RegonLink", "Typ", "SilosID"})
                UsunPierwszy(dane.Root(), QString::fromLatin1(name));
            m_daneRegon = dane.ToString();
        }
    } catch (...) {
        try {
            wyloguj();
        } catch (...) {
            // The session ends on the server by itself; the first error is the one to show.
        }
        throw;
    }
    wyloguj();
    return m_daneRegon;
}

QString TdmBRI::PelneDaneRegon(const QString& ARegon) {
    m_sId.clear();
    m_daneRegon.clear();
    m_nip.clear();
    m_regon = ARegon;
    const auto wyloguj = [this] {
        if (m_sId.isEmpty())
            return;
        Wywolaj(QStringLiteral("Wyloguj"));
        m_sId.clear();
    };
    try {
        m_sId = Wywolaj(QStringLiteral("Zaloguj")).trimmed();
        m_daneRegon = Wywolaj(QStringLiteral("DanePobierzPelnyRaport"));
        // The report goes out as text, parsed by its readers: it keeps the bounds here.
        KvnServiceLimits::Xml(KvnServiceLimits::Settings(), kSekcjaLimitow).Check(m_daneRegon.toUtf8());
    } catch (...) {
        try {
            wyloguj();
        } catch (...) {
            // As above: the first error is the one to show.
        }
        throw;
    }
    wyloguj();
    return m_daneRegon;
}

QString DaneRegonWgNip(const QString& ANip) {
    TdmBRI bri;
    return bri.DaneRegon(ANip);
}

QString PelneDaneRegonWgRegon(const QString& ARegon) {
    TdmBRI bri;
    return bri.PelneDaneRegon(ARegon);
}
