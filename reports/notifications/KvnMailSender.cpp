#include "reports/notifications/KvnMailSender.h"

#include "framework/program/KvnServiceLimits.h"
#include "framework/text/KvnFuncPolish.h"
#include "platform/core/KvnError.h"
#include "platform/net/SmtpClient.h"
#include "reports/notifications/KvnNotificationCommon.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

using namespace KvnPowiadomienia;

namespace {

QByteArray Latin2(const QString& text) {
    return ConvertPolishCodePage(ToAnsi(text), 1, 3);
}

QByteArray NaglowekLatin2(const QString& text) {
    return "=?iso-8859-2?B?" + Latin2(text).toBase64() + "?=";
}

QByteArray Base64Linie(const QByteArray& data) {
    const QByteArray b64 = data.toBase64();
    QByteArray out;
    for (qsizetype i = 0; i < b64.size(); i += 76)
        out += b64.mid(i, 76) + "\r\n";
    return out;
}

} // namespace

void TKvnMailSender::Ustaw(const QString& AHost, const QString& AAdres, const QString& AHaslo,
                           int APowMailPort) {
    m_host = AHost;
    m_adres = AAdres;
    m_haslo = AHaslo;
    m_port = APowMailPort;
}

QByteArray TKvnMailSender::ZbudujMail(const QString& ANadawca, const QStringList& AAdresaci,
                                      const QString& ATemat, const QString& ATresc,
                                      const QString& AZalacznik) {
    QByteArray m;
    m += "From: " + ANadawca.toUtf8() + "\r\n";
    m += "To: " + AAdresaci.join(QStringLiteral(", ")).toUtf8() + "\r\n";
    m += "Subject: " + NaglowekLatin2(ATemat) + "\r\n";
    m += "Date: " + QLocale::c().toString(Teraz(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss t")).toUtf8() +
         "\r\n";
    m += "MIME-Version: 1.0\r\n";
    QString tresc = ATresc;
    tresc.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const QByteArray cialo = Base64Linie(Latin2(tresc));
    const bool zZalacznikiem = !AZalacznik.isEmpty() && QFileInfo(AZalacznik).isFile();
    if (!zZalacznikiem) {
        m += "Content-Type: text/plain; charset=iso-8859-2\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
             cialo;
        return m;
    }
    QFile plik(AZalacznik);
    QByteArray dane;
    if (plik.open(QIODevice::ReadOnly))
        dane = plik.readAll();
    const QByteArray granica =
        "=_kvn_" + QCryptographicHash::hash(dane + cialo, QCryptographicHash::Md5).toHex();
    m += "Content-Type: multipart/mixed; boundary=\"" + granica + "\"\r\n\r\n";
    m += "--" + granica +
         "\r\nContent-Type: text/plain; charset=iso-8859-2\r\n"
         "Content-Transfer-Encoding: base64\r\n\r\n" +
         cialo;
    const QByteArray nazwa = NaglowekLatin2(QFileInfo(AZalacznik).fileName());
    m += "--" + granica + "\r\nContent-Type: application/octet-stream; name=\"" + nazwa +
         "\"\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment; filename=\"" + nazwa +
         "\"\r\n\r\n" + Base64Linie(dane);
    m += "--" + granica + "--\r\n";
    return m;
}

QString TKvnMailSender::AdresSMTP() const {
    SmtpClient smtp;
    smtp.SetHost(m_host);
    smtp.SetPort(m_port);
    smtp.SetGreetingName(m_adres);
    return smtp.Address();
}

void TKvnMailSender::WyslijMail(const QString& AGdzie, const QString& ATemat, const QString& AKomunikat,
                                const QString& AZalacznik) const {
    SmtpClient smtp;
    smtp.SetHost(m_host);
    smtp.SetPort(m_port);
    smtp.SetGreetingName(m_adres);
    if (!m_haslo.isEmpty())
        smtp.SetLogin(m_adres, m_haslo);
    smtp.SetAllowPlain(Ustawienie(QStringLiteral("SMTP_BEZ_TLS")).toUpper() == u"T");
    // An SMTP exchange brings no answer to bound, only its time.
    smtp.SetTimeout(
        KvnServiceLimits::TimeoutSeconds(KvnServiceLimits::Settings(), QStringLiteral("SMTP"), 60) * 1000);
    const QString ca = Ustawienie(QStringLiteral("CA_PLIK"));
    if (!ca.isEmpty())
        smtp.SetCaFile(ca);
    QStringList adresaci;
    for (const QString& a : AGdzie.split(QRegularExpression(QStringLiteral("[,;]")), Qt::SkipEmptyParts))
        adresaci << a.trimmed();
    if (!smtp.Send(m_adres, adresaci, ZbudujMail(m_adres, adresaci, ATemat, AKomunikat, AZalacznik)))
        throw EKvnError(smtp.LastError());
}
