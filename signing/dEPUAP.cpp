#include "signing/dEPUAP.h"

#include "framework/program/KvnProgram.h"
#include "framework/program/KvnSekrety.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "platform/core/KvnError.h"
#include "platform/net/HttpClient.h"
#include "platform/xml/XmlDocument.h"
#include "registers/lookups/tXML.h"
#include "signing/SigningSettings.h"
#include "signing/dXMLSecure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <unistd.h>

QByteArray PodpisanyEPUAP;
QString BladEPUAP;

const QString TdmEPUAP::kPrzerwano = QStringLiteral("Operacja przerwana");

namespace {

const QString kSoapEnv = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
// A signed document of a patient is large, but not without bound.
constexpr qint64 kMaxOdpowiedz = 32 * 1024 * 1024;

QString Ustawienie(const QString& klucz) {
    const TKvnProgram* program = TKvnProgram::Current();
    return program ? program->IniFile.ReadAsString(QStringLiteral("EPUAP"), klucz).trimmed() : QString();
}

QString Strona(bool sukces) {
    const QStringList linie = {
        QStringLiteral("<HTML>"),
        QStringLiteral("<HEAD>"),
        QStringLiteral("<TITLE>VORN - podpis elektroniczny dokumentu profilem zaufanym e-PUAP</TITLE>"),
        QStringLiteral("</HEAD>"),
        QStringLiteral("<BODY>"),
        QStringLiteral(
            "<TABLE BORDER=\"0\" CELLPADDING=\"0\" CELLSPACING=\"0\" ALIGN=\"center\" HEIGHT=\"100%\">"),
        QStringLiteral("  <TR>"),
        sukces ? QStringLiteral("    <TD style=\"color: green\">DOKUMENT ZOSTAŁ PODPISANY POMYŚLNIE</TD>")
               : QStringLiteral("    <TD style=\"color: red\">DOKUMENT NIE ZOSTAŁ PODPISANY</TD>"),
        QStringLiteral("  </TR>"),
        QStringLiteral("</TABLE>"),
        QStringLiteral("</BODY>"),
        QStringLiteral("</HTML>"),
    };
    return linie.join(u'\n') + u'\n';
}

void Zapisz(const QString& sciezka, const QByteArray& tresc, QFileDevice::Permissions prawa) {
    QFile plik(sciezka);
    if (!plik.open(QIODevice::WriteOnly | QIODevice::Truncate, prawa) || !plik.setPermissions(prawa) ||
        plik.write(tresc) != tresc.size() || !plik.flush())
        throw EKvnError(QStringLiteral("Nie można zapisać pliku ") + sciezka);
}

// The trace folder "Secure" of the work directory: the user's own, its files too, since the
// signed request holds the patient's document. A folder of that name that is not his (the work
// directory may be shared) gets no trace: the trace is for diagnosis, the document is not
// anybody's to read.
void ZapiszSlad(const QString& nazwa, const QByteArray& tresc) {
    const TKvnProgram* program = TKvnProgram::Current();
    if (program == nullptr)
        return;
    const QString folder = program->TempDirectory() + QStringLiteral("Secure");
    QDir().mkdir(folder);
    const QFileInfo info(folder);
    if (info.isSymLink() || !info.isDir() || info.ownerId() != geteuid())
        return;
    const auto wlasciciel = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (!QFile::setPermissions(folder, wlasciciel | QFileDevice::ExeOwner))
        return;
    Zapisz(folder + u'/' + nazwa, tresc, wlasciciel);
}

// The browser's last address names the success page by its path or as a file address; the
// platform may change the letter case.
bool TaSamaStrona(const QString& adres, const QString& strona) {
    if (adres.compare(strona, Qt::CaseInsensitive) == 0)
        return true;
    const QUrl url(adres);
    return url.isLocalFile() && url.toLocalFile().compare(strona, Qt::CaseInsensitive) == 0;
}

} // namespace

bool PodpiszEPUAP(const QByteArray& ASource, const QByteArray& AInfo) {
    BladEPUAP.clear();
    QString podpisany;
    bool ok = false;
    try {
        TdmEPUAP module;
        podpisany = module.dmPodpisEPUAP(ASource, AInfo);
        ok = true;
    } catch (const EKvnError& e) {
        BladEPUAP = e.Message();
    } catch (const EKvnAbort&) {
        BladEPUAP = TdmEPUAP::kPrzerwano;
    } catch (const std::exception& e) {
        BladEPUAP = QString::fromUtf8(e.what());
    }
    PodpisanyEPUAP = ok ? podpisany.toUtf8() : ASource;
    return ok;
}

TdmEPUAP::TdmEPUAP(QObject* owner)
    : QObject(owner), m_adres(Ustawienie(QStringLiteral("Adres"))),
      m_przestrzen(Ustawienie(QStringLiteral("PrzestrzenNazw"))),
      m_przestrzenWyjatku(Ustawienie(QStringLiteral("PrzestrzenNazwWyjatku"))) {}

// The result pages go with their folder.
TdmEPUAP::~TdmEPUAP() = default;

void TdmEPUAP::PobierzCertyfikaty() {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    db.QuickExecSQL(
        *q,
        {QStringLiteral("SELECT EPUAP_CERT_WLASNY, EPUAP_CERT_EPUAP, EPUAP_HASLO FROM POSWIADCZENIA_EPUAP")},
        {});
    if (!q->IsEmpty()) {
        FCertWlasny = q->Fields(0).AsString().toUtf8();
        FCertEPUAP = q->Fields(1).AsString().toUtf8();
        FCertHaslo = KvnSekrety::Odczytaj(q->Fields(2).AsString());
    }
    if (FCertWlasny.trimmed().isEmpty() || FCertEPUAP.trimmed().isEmpty() || FCertHaslo.isEmpty())
        throw EKvnError(QStringLiteral("Brak certyfikatów komunikacyjnych lub hasła"));
}

void TdmEPUAP::UtworzStrony() {
    const TKvnProgram* program = TKvnProgram::Current();
    const QString katalog = program ? program->TempDirectory() : QDir::tempPath() + u'/';
    // Made for the user alone (0700), and removed with the module.
    m_strony = std::make_unique<QTemporaryDir>(katalog + QStringLiteral("epuap-XXXXXX"));
    if (!m_strony->isValid())
        throw EKvnError(QStringLiteral("Nie można utworzyć katalogu tymczasowego w ") + katalog);
    const QString nazwa = program ? QFileInfo(program->TempFileName()).fileName() : QStringLiteral("podpis");
    FFileSuccess = m_strony->filePath(nazwa + QStringLiteral("_ok.html"));
    FFileFailure = m_strony->filePath(nazwa + QStringLiteral("_blad.html"));
    const auto wlasciciel = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    Zapisz(FFileSuccess, Strona(true).toUtf8(), wlasciciel);
    Zapisz(FFileFailure, Strona(false).toUtf8(), wlasciciel);
}

QByteArray TdmEPUAP::ZadanieDodania() const {
    XmlDocument koperta = XmlDocument::Create(QStringLiteral("SOAP-ENV:Envelope"), kSoapEnv);
    XmlNode envelope = koperta.Root();
    envelope.DeclareNamespace(QStringLiteral("xsd"), QStringLiteral("http://www.w3.org/2001/XMLSchema"));
    envelope.DeclareNamespace(QStringLiteral("xsi"),
                              QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"));
    envelope.DeclareNamespace(QStringLiteral("SOAP-ENC"),
                              QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/"));
    envelope.AddElement(QStringLiteral("SOAP-ENV:Header"), kSoapEnv);
    // Every value goes in through the tree, escaped: the description holds the patient's name.
    XmlNode operacja = envelope.AddElement(QStringLiteral("SOAP-ENV:Body"), kSoapEnv)
                           .AddElement(QStringLiteral("tps:addDocumentToSigning"), m_przestrzen);
    operacja.AddElement(QStringLiteral("doc"), QString()).SetText(QString::fromLatin1(Fb64Source));
    operacja.AddElement(QStringLiteral("successURL"), QString()).SetText(FFileSuccess);
    operacja.AddElement(QStringLiteral("failureURL"), QString()).SetText(FFileFailure);
    operacja.AddElement(QStringLiteral("additionalInfo"), QString()).SetText(FInfo);
    return QByteArrayLiteral("<?xml version=\"1.0\"?>\n") + envelope.ToUtf8();
}

QByteArray TdmEPUAP::ZadaniePobrania(const QString& id) const {
    XmlDocument koperta = XmlDocument::Create(QStringLiteral("SOAP-ENV:Envelope"), kSoapEnv);
    koperta.Root()
        .AddElement(QStringLiteral("SOAP-ENV:Body"), kSoapEnv)
        .AddElement(QStringLiteral("tps:getSignedDocument"), m_przestrzen)
        .AddElement(QStringLiteral("id"), QString())
        .SetText(id);
    return koperta.ToUtf8();
}

bool TdmEPUAP::Wywolaj(const QString& operacja, const QByteArray& koperta, QString& blad) {
    FLastResponse.clear();
    HttpClient http;
    SigningSettings::PrepareHttp(http, kMaxOdpowiedz);
    const bool wyslane = http.Post(
        m_adres, koperta,
        {{"Content-Type", "text/xml; charset=utf-8"}, {"SOAPAction", '"' + operacja.toUtf8() + '"'}});
    if (!wyslane) {
        blad = http.LastError();
        return false;
    }
    FLastResponse = http.Response().Body;
    XmlDocument odpowiedz;
    try {
        odpowiedz = XmlDocument::Parse(FLastResponse);
    } catch (const EKvnError& e) {
        blad = e.Message();
        return false;
    }
    const XmlNamespaces ns{{QStringLiteral("s"), kSoapEnv}};
    if (XmlNode fault = odpowiedz.XPathNode(QStringLiteral("/s:Envelope/s:Body/s:Fault"), ns)) {
        blad = fault.XPathString(QStringLiteral("string(faultstring)"));
        if (blad.isEmpty())
            blad = QStringLiteral("Błąd usługi podpisu e-PUAP");
        return false;
    }
    if (http.Response().StatusCode != 200) {
        blad = QStringLiteral("Usługa podpisu e-PUAP odpowiedziała kodem %1").arg(http.Response().StatusCode);
        return false;
    }
    if (operacja == QLatin1String("getSignedDocument")) {
        const QString wynik = odpowiedz.XPathString(
            QStringLiteral("string((/s:Envelope/s:Body//*[local-name()='getSignedDocumentReturn'])[1])"), ns);
        FPodpisany = QByteArray::fromBase64(wynik.trimmed().toLatin1());
    } else {
        FPodpisany = odpowiedz.XPathString(QStringLiteral("string((/s:Envelope/s:Body/*/*)[1])"), ns)
                         .trimmed()
                         .toUtf8();
    }
    return true;
}

void TdmEPUAP::PokazBlad(const QString& blad) const {
    QString errMessage;
    try {
        const XmlDocument odpowiedz = XmlDocument::Parse(FLastResponse);
        // The service's own exception first, where its namespace is set; else the first errMessage.
        if (!m_przestrzenWyjatku.isEmpty())
            errMessage =
                odpowiedz.XPathString(QStringLiteral("string((//w:WSSigningException/errMessage)[1])"),
                                      {{QStringLiteral("w"), m_przestrzenWyjatku}});
        if (errMessage.isEmpty())
            errMessage = odpowiedz.XPathString(QStringLiteral("string((//*[local-name()='errMessage'])[1])"));
    } catch (const EKvnError&) {
        // No answer to read: the transport's own error is all there is.
    }
    ShowMsg(QStringLiteral("Wystąpił błąd\n\r") + blad + QStringLiteral("\n\r") + errMessage);
}

QString TdmEPUAP::dmPodpisEPUAP(const QByteArray& ASource, const QByteArray& AInfo) {
    PobierzCertyfikaty();
    if (m_adres.isEmpty())
        throw EKvnError(
            QStringLiteral("Brak adresu usługi podpisu profilem zaufanym (ustawienie Adres w sekcji "
                           "[EPUAP] pliku ustawień)"));
    if (m_przestrzen.isEmpty())
        throw EKvnError(QStringLiteral("Brak przestrzeni nazw usługi podpisu profilem zaufanym (ustawienie "
                                       "PrzestrzenNazw w sekcji [EPUAP] pliku ustawień)"));
    UtworzStrony();
    Fb64Source = ASource.toBase64();
    FInfo = QString::fromUtf8(AInfo);

    if (!PodpiszSOAP(ZadanieDodania(), FCertWlasny, FCertHaslo.toUtf8()))
        throw EKvnError(QStringLiteral("Błąd podpisu : ") + BladPodpisu);
    const QByteArray zadanie = PodpisanyXML;
    ZapiszSlad(QStringLiteral("SignedData.xml"), zadanie);
    QString blad;
    if (!Wywolaj(QStringLiteral("addDocumentToSigning"), zadanie, blad)) {
        PokazBlad(blad);
        ZapiszSlad(QStringLiteral("Error.txt"), blad.toUtf8());
        throw EKvnAbort();
    }
    const QString adresPodpisu = QString::fromUtf8(FPodpisany);
    FPodpisany.clear();

    OstatniAdresPrzegladarki.clear();
    PokazWPrzegladarce(adresPodpisu + QStringLiteral("&tpOnly=true"), QString(), QString());
    if (!TaSamaStrona(OstatniAdresPrzegladarki, FFileSuccess))
        throw EKvnError(QStringLiteral("Podpis w systemie e-PUAP nie został zrealizowany"));

    if (!Wywolaj(QStringLiteral("getSignedDocument"), ZadaniePobrania(adresPodpisu), blad)) {
        PokazBlad(blad);
        throw EKvnAbort();
    }
    return QString::fromUtf8(FPodpisany);
}
