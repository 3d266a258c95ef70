#include "sickleave/zus_2020.h"

#include "platform/core/KvnError.h"
#include "platform/net/SoapClient.h"

namespace zus_2020 {

const QString kKanal = QStringLiteral("http://zus.pl/b2b/zus/channel/gabinetowe");
const QString kPrefiksAkcji = QStringLiteral("zus_channel_zla_Binder_");
const QString kSciezka = QStringLiteral("/ws/zus.channel.gabinetoweV2:zla");

namespace {

const QString kXsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

const OperacjaUslugi kNiewywolywane[] = {
    {"pobierzDanePlatnika", "pobierzDanePlatnika", "pobierzDanePlatnikaResponse"},
    {"pobierzListePrzetworzonychZlaLekarza", "pobierzListePrzetworzonychZlaLekarza",
     "pobierzListePrzetworzonychZlaLekarzaResponse"},
    {"pobierzAdresyPlacowek", "pobierzAdresyPlacowek", "pobierzAdresyPlacowekResponse"},
    {"pobierzSlownikPrzyczynUniewaznienia", "pobierzSlownikPrzyczynUniewaznienia",
     "pobierzSlownikPrzyczynUniewaznieniaResponse"},
    {"pobierzStatusyDrukowZla", "pobierzStatusyDrukowZla", "pobierzStatusyDrukowZlaResponse"},
    {"pobierzDaneAsystentow", "pobierzDaneAsystentow", "pobierzDaneAsystentowResponse"},
    {"pobierzKodChoroby", "pobierzKodChoroby", "pobierzKodChorobyResponse"},
    {"usunUprawnienieAsystentaDoMiejsca", "usunUprawnienieAsystentaDoMiejsca",
     "usunUprawnienieAsystentaDoMiejscaResponse"},
    {"pobierzListePowiazanychZla", "pobierzListePowiazanychZla", "pobierzListePowiazanychZlaResponse"},
    {"przywrocUprawnienieAsystentaDoMiejsca", "przywrocUprawnienieAsystentaDoMiejsca",
     "przywrocUprawnienieAsystentaDoMiejscaResponse"},
    {"pobierzListeBiezacychZlaLekarza", "pobierzListeBiezacychZlaLekarza",
     "pobierzListeBiezacychZlaLekarzaResponse"},
    {"pobierzOpisChoroby", "pobierzOpisChoroby", "pobierzOpisChorobyResponse"},
    {"pobierzSzczegolyZlaPrzetworzone", "pobierzSzczegolyZlaPrzetworzone",
     "pobierzSzczegolyZlaPrzetworzoneResponse"},
    {"pobierzUprawnieniaAsystentaDoMiejsc", "pobierzUprawnieniaAsystentaDoMiejsc",
     "pobierzUprawnieniaAsystentaDoMiejscResponse"},
    {"pobierzDaneLekarza", "pobierzDaneLekarza", "pobierzDaneLekarzaResponse"},
    {"wyslijWniosek", "wyslijWniosek", "wyslijWniosekResponse"},
    {"pobierzSzczegolyZlaBiezace", "pobierzSzczegolyZlaBiezace", "pobierzSzczegolyZlaBiezaceResponse"},
    {"pobierzMiejsceWykonywaniaZawodu", "pobierzMiejsceWykonywaniaZawodu",
     "pobierzMiejsceWykonywaniaZawoduResponse"},
    {"walidujWniosek", "walidujWniosek", "walidujWniosekResponse"},
    {"pobierzListeLekarzyAsystenta", "pobierzListeLekarzyAsystenta", "pobierzListeLekarzyAsystentaResponse"},
    {"pobierzSlownikKodowPokrewienstwa", "pobierzSlownikKodowPokrewienstwa",
     "pobierzSlownikKodowPokrewienstwaResponse"},
    {"sprawdzProfilRehabilitacji", "sprawdzProfilRehabilitacji", "sprawdzProfilRehabilitacjiResponse"},
};

[[noreturn]] void Nieczytelne(const XmlNode& node) {
    throw EKvnError(QStringLiteral("Niepoprawna odpowiedź ZUS: element %1 ma wartość \"%2\"")
                        .arg(node.LocalName(), node.Text().trimmed().left(100)));
}

} // namespace

std::span<const OperacjaUslugi> OperacjeNiewywolywane() {
    return kNiewywolywane;
}

namespace wire {

QString Tekst(const QString& value) {
    return value;
}

QString Tekst(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString Tekst(qint64 value) {
    return QString::number(value);
}

QString Tekst(const QDate& value) {
    return value.toString(QStringLiteral("yyyy-MM-dd"));
}

void Wartosc(const XmlNode& node, QString& value) {
    value = node.Text();
}

void Wartosc(const XmlNode& node, bool& value) {
    const QString text = node.Text().trimmed();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        value = true;
    else if (text == QLatin1String("false") || text == QLatin1String("0"))
        value = false;
    else
        Nieczytelne(node);
}

void Wartosc(const XmlNode& node, qint64& value) {
    bool ok = false;
    value = node.Text().trimmed().toLongLong(&ok);
    if (!ok)
        Nieczytelne(node);
}

void Wartosc(const XmlNode& node, QDate& value) {
    // An XML Schema date may carry its time zone after the day.
    value = QDate::fromString(node.Text().trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
    if (!value.isValid())
        Nieczytelne(node);
}

int IndeksWyliczenia(const XmlNode& node, std::span<const char* const> names) {
    const QString text = node.Text().trimmed();
    for (size_t i = 0; i < names.size(); ++i) {
        if (text == QLatin1String(names[i]))
            return static_cast<int>(i);
    }
    Nieczytelne(node);
}

XmlNode Dziecko(XmlNode parent, const char* name) {
    // Children are unqualified: only the body element is in the channel namespace.
    return parent.AddElement(QString::fromLatin1(name), QString());
}

void UstawNil(XmlNode node) {
    node.SetAttribute(QStringLiteral("xsi:nil"), QStringLiteral("true"), kXsi);
}

bool JestNil(const XmlNode& node) {
    const QString nil = node.Attribute(QStringLiteral("nil"), kXsi).trimmed();
    return nil == QLatin1String("true") || nil == QLatin1String("1");
}

} // namespace wire

zla_PortType::zla_PortType(SoapClient& klient) : m_klient(&klient) {}

zla_PortType::zla_PortType(std::unique_ptr<SoapClient> klient)
    : m_wlasny(std::move(klient)), m_klient(m_wlasny.get()) {}

zla_PortType::~zla_PortType() = default;

XmlNode zla_PortType::Tresc(SoapEnvelope& koperta, const QString& operacja) {
    return koperta.Body().AddElement(QStringLiteral("zla:") + operacja, kKanal);
}

XmlNode zla_PortType::Wyslij(const QString& operacja, const SoapEnvelope& koperta) {
    if (!m_klient->Call(kPrefiksAkcji + operacja, koperta, m_naglowki))
        throw EKvnError(m_klient->LastError());
    const QString nazwa = operacja + QStringLiteral("Response");
    const XmlNode body = m_klient->Response().Body();
    const XmlNode odpowiedz = body.IsNull() ? XmlNode() : body.FirstChildElement();
    if (odpowiedz.IsNull() || odpowiedz.LocalName() != nazwa)
        throw EKvnError(QStringLiteral("Niepoprawna odpowiedź ZUS: brak elementu %1").arg(nazwa));
    return odpowiedz;
}

std::unique_ptr<zla_PortType> Getzla_PortType(const QString& Addr, SoapClient* HTTPRIO) {
    if (Addr.trimmed().isEmpty())
        throw EKvnError(QStringLiteral("Brak ustawień połączenia z systemem ZUS"));
    if (HTTPRIO != nullptr) {
        HTTPRIO->SetUrl(Addr);
        return std::make_unique<zla_PortType>(*HTTPRIO);
    }
    return std::make_unique<zla_PortType>(std::make_unique<SoapClient>(Addr));
}

} // namespace zus_2020
