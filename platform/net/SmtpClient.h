#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Sending one prepared message by SMTP over libcurl. The connection is encrypted: TLS from the
// start on port 465, STARTTLS on any other port, with the server's certificate and name verified
// against the system's authorities or the CA file set here. A server that offers no STARTTLS is
// refused, unless plain SMTP is allowed (a hospital's internal relay); even then the user name
// and password are never sent over the plain connection, so the message goes without login.
class SmtpClient {
public:
    SmtpClient() = default;

    void SetHost(const QString& host) { m_host = host; }
    // 0 or less: the standard port 25.
    void SetPort(int port) { m_port = port; }
    // The name the client greets the server with (EHLO).
    void SetGreetingName(const QString& name) { m_greeting = name; }
    // Without a password no authentication is tried.
    void SetLogin(const QString& user, const QString& password) {
        m_user = user;
        m_password = password;
    }
    void SetAllowPlain(bool allow) { m_allowPlain = allow; }
    void SetCaFile(const QString& path) { m_caFile = path; }
    void SetTimeout(int milliseconds) { m_timeout = milliseconds; }

    // The address the client connects to: "smtp://host:port/greeting", "smtps://" for port 465.
    QString Address() const;

    // Sends the message (headers and body, lines ended by CR LF) to the recipients. False with
    // the Polish reason in LastError when the exchange failed.
    bool Send(const QString& from, const QStringList& recipients, const QByteArray& message);
    const QString& LastError() const { return m_lastError; }
    // The last exchange went over a plain connection (allowed, without login).
    bool WasPlain() const { return m_wasPlain; }

private:
    enum class Tryb { Tls, Plain };
    int Perform(Tryb tryb, const QString& from, const QStringList& recipients, const QByteArray& message,
                QString& error);

    QString m_host;
    int m_port = 0;
    QString m_greeting;
    QString m_user;
    QString m_password;
    bool m_allowPlain = false;
    QString m_caFile;
    int m_timeout = 60000;
    QString m_lastError;
    bool m_wasPlain = false;
};
