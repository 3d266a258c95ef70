#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The e-mail of the notifications: messages through the configured SMTP server, headers in
// iso-8859-2, an attachment as a MIME part. A relay that speaks no TLS is allowed only by the
// installation setting SMTP_BEZ_TLS=T.
class TKvnMailSender {
public:
    void Ustaw(const QString& AHost, const QString& AAdres, const QString& AHaslo, int APowMailPort);
    // Sends to the addresses (separated by ',' or ';'); raises the server's error.
    void WyslijMail(const QString& AGdzie, const QString& ATemat, const QString& AKomunikat,
                    const QString& AZalacznik) const;
    // The SMTP address the next e-mail goes to.
    QString AdresSMTP() const;
    // The message handed to the server.
    static QByteArray ZbudujMail(const QString& ANadawca, const QStringList& AAdresaci, const QString& ATemat,
                                 const QString& ATresc, const QString& AZalacznik);

private:
    QString m_host;
    QString m_adres;
    QString m_haslo;
    int m_port = 0;
};
