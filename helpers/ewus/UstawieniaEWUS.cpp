#include "helpers/ewus/UstawieniaEWUS.h"

#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnServiceLimits.h"
#include "platform/core/KvnError.h"
#include "platform/net/SoapClient.h"

namespace {

const QString kSekcja = QStringLiteral("EWUS");
const QString kSerwerDomyslny = QStringLiteral("https://ewus.nfz.gov.pl");

// A trailing slash would double the one the paths and namespace suffixes begin with.
QString BezKoncowegoUkosnika(QString text) {
    text = text.trimmed();
    while (text.endsWith(u'/'))
        text.chop(1);
    return text;
}

} // namespace

const QString TUstawieniaEWUS::SciezkaAuthEWUS = QStringLiteral("/ws-broker-server-ewus/services/Auth");
const QString TUstawieniaEWUS::SciezkaAuthKolejki =
    QStringLiteral("/ws-broker-server-kolce-auth/services/Auth");
const QString TUstawieniaEWUS::SciezkaBrokerKolejki =
    QStringLiteral("/ws-broker-server-kolce/services/ServiceBroker");
const QString TUstawieniaEWUS::SciezkaAuthRegionalna = QStringLiteral("/kaas/services/Auth");
const QString TUstawieniaEWUS::SciezkaBrokerEWUS =
    QStringLiteral("/ws-broker-server-ewus/services/ServiceBroker");

TUstawieniaEWUS TUstawieniaEWUS::FromParams(const TKvnParamList& settings) {
    TUstawieniaEWUS result;
    result.Serwer =
        BezKoncowegoUkosnika(settings.ReadAsString(kSekcja, QStringLiteral("Serwer"), kSerwerDomyslny));
    if (result.Serwer.isEmpty())
        result.Serwer = kSerwerDomyslny;
    result.SerwerKolejek =
        BezKoncowegoUkosnika(settings.ReadAsString(kSekcja, QStringLiteral("SerwerKolejek")));
    if (result.SerwerKolejek.isEmpty())
        result.SerwerKolejek = result.Serwer;
    result.AdresAuth = settings.ReadAsString(kSekcja, QStringLiteral("AdresAuth")).trimmed();
    if (result.AdresAuth.isEmpty())
        result.AdresAuth = result.Serwer + SciezkaAuthEWUS;
    result.AdresBroker = settings.ReadAsString(kSekcja, QStringLiteral("AdresBroker")).trimmed();
    if (result.AdresBroker.isEmpty())
        result.AdresBroker = result.Serwer + SciezkaBrokerEWUS;
    result.DomenaXML = BezKoncowegoUkosnika(settings.ReadAsString(kSekcja, QStringLiteral("DomenaXML")));
    result.NazwaSystemu = settings.ReadAsString(kSekcja, QStringLiteral("NazwaSystemu")).trimmed();
    if (result.NazwaSystemu.isEmpty())
        result.NazwaSystemu = QStringLiteral("S.VORN");
    result.PlikCA = settings.ReadAsString(kSekcja, QStringLiteral("PlikCA")).trimmed();
    result.LimitCzasu = KvnServiceLimits::TimeoutSeconds(settings, kSekcja, result.LimitCzasu);
    result.MaksRozmiarOdpowiedzi = KvnServiceLimits::MaxResponseMegabytes(settings, kSekcja);
    const XmlLimits xml = KvnServiceLimits::Xml(settings, kSekcja);
    result.MaksAtrybutowXML = xml.MaxAttributes;
    result.MaksZagniezdzeniaXML = xml.MaxDepth;
    result.KatalogNFZ =
        settings.ReadAsString(QStringLiteral("PROGRAM"), QStringLiteral("KATALOGNFZ")).trimmed();
    return result;
}

TUstawieniaEWUS TUstawieniaEWUS::Current() {
    const TKvnProgram* program = TKvnProgram::Current();
    return FromParams(program != nullptr ? program->IniFile : TKvnParamList());
}

void TUstawieniaEWUS::Sprawdz() const {
    if (DomenaXML.isEmpty()) {
        throw EKvnError(QStringLiteral("Brak ustawienia DomenaXML w sekcji [EWUS] pliku ustawień: "
                                       "nie można zbudować zapytania do eWUS"));
    }
}

void TUstawieniaEWUS::PrzygotujKlienta(SoapClient& client) const {
    if (!PlikCA.isEmpty())
        client.Http().SetCaFile(PlikCA);
    client.Http().SetTimeout(LimitCzasu * 1000);
    client.Http().SetMaxResponseSize(MaksRozmiarOdpowiedzi * 1024 * 1024);
    XmlLimits limits;
    limits.MaxAttributes = MaksAtrybutowXML;
    limits.MaxDepth = MaksZagniezdzeniaXML;
    client.SetXmlLimits(limits);
    client.SetLogFolder(KatalogNFZ);
    client.SetMask(MaskaDziennika);
}

QByteArray TUstawieniaEWUS::MaskaDziennika(const QByteArray& message) {
    // Passwords, the session and its token would let anyone who reads the folder act as the
    // user; the patient's number and names are not what the folder is kept for.
    const QByteArray hidden = SoapClient::MaskElementTexts(
        message, {QStringLiteral("password"), QStringLiteral("oldPassword"), QStringLiteral("newPassword"),
                  QStringLiteral("newPasswordRepeat"), QStringLiteral("numer_pesel"),
                  QStringLiteral("nazwisko"), QStringLiteral("imie")});
    return SoapClient::MaskAttributeValues(hidden, {QStringLiteral("session"), QStringLiteral("authToken")},
                                           QStringLiteral("id"));
}

QString TUstawieniaEWUS::AdresUslugiAuth(int wybor) const {
    switch (wybor) {
    case 0:
        return AdresAuth;
    case 1:
        return SerwerKolejek + SciezkaAuthKolejki;
    case 2:
        return Serwer + SciezkaAuthRegionalna;
    default:
        throw EKvnError(QStringLiteral("Nieznany wybór adresu usługi uwierzytelniania NFZ: %1").arg(wybor));
    }
}
