#include "platform/net/SmtpClient.h"

#include "platform/net/KvnCurl.h"

#include <QFile>
#include <QUrl>
#include <cstring>
#include <memory>

namespace {

struct Upload {
    const QByteArray* data = nullptr;
    qsizetype offset = 0;

    static size_t Read(char* buffer, size_t size, size_t count, void* user) {
        auto* upload = static_cast<Upload*>(user);
        const qsizetype left = upload->data->size() - upload->offset;
        const qsizetype length = std::min<qsizetype>(left, static_cast<qsizetype>(size * count));
        if (length <= 0)
            return 0;
        std::memcpy(buffer, upload->data->constData() + upload->offset, static_cast<size_t>(length));
        upload->offset += length;
        return static_cast<size_t>(length);
    }
};

struct CurlDeleter {
    void operator()(CURL* curl) const { KvnCurl::Api().easy_cleanup(curl); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { KvnCurl::Api().slist_free_all(list); }
};

constexpr int kTlsPort = 465;

} // namespace

QString SmtpClient::Address() const {
    const int port = m_port > 0 ? m_port : 25;
    const QString scheme = port == kTlsPort ? QStringLiteral("smtps") : QStringLiteral("smtp");
    QString address = QStringLiteral("%1://%2:%3").arg(scheme, m_host).arg(port);
    if (!m_greeting.isEmpty())
        address += QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(m_greeting));
    return address;
}

bool SmtpClient::Send(const QString& from, const QStringList& recipients, const QByteArray& message) {
    m_lastError.clear();
    m_wasPlain = false;
    if (!KvnCurl::Open(m_lastError))
        return false;
    if (m_host.trimmed().isEmpty()) {
        m_lastError = QStringLiteral("Brak adresu serwera poczty");
        return false;
    }
    if (recipients.isEmpty()) {
        m_lastError = QStringLiteral("Brak adresata wiadomości");
        return false;
    }
    QString error;
    const int result = Perform(Tryb::Tls, from, recipients, message, error);
    if (result == CURLE_OK)
        return true;
    const bool bezTls = result == CURLE_USE_SSL_FAILED;
    if (bezTls && m_allowPlain) {
        if (Perform(Tryb::Plain, from, recipients, message, error) == CURLE_OK) {
            m_wasPlain = true;
            return true;
        }
    }
    m_lastError = bezTls && !m_allowPlain
                      ? QStringLiteral("Serwer poczty %1 nie oferuje połączenia szyfrowanego (TLS); "
                                       "wiadomość nie została wysłana")
                            .arg(m_host)
                      : error;
    return false;
}

int SmtpClient::Perform(Tryb tryb, const QString& from, const QStringList& recipients,
                        const QByteArray& message, QString& error) {
    std::unique_ptr<CURL, CurlDeleter> handle(KvnCurl::Api().easy_init());
    CURL* curl = handle.get();
    if (curl == nullptr) {
        error = QStringLiteral("Nie można przygotować połączenia z serwerem poczty");
        return CURLE_FAILED_INIT;
    }
    char errors[CURL_ERROR_SIZE] = {};
    const QByteArray address = Address().toUtf8();
    const QByteArray sender = QByteArray("<") + from.trimmed().toUtf8() + ">";
    std::unique_ptr<curl_slist, ListDeleter> to;
    for (const QString& recipient : recipients) {
        const QByteArray line = QByteArray("<") + recipient.trimmed().toUtf8() + ">";
        curl_slist* head = KvnCurl::Api().slist_append(to.get(), line.constData());
        if (head != nullptr) {
            static_cast<void>(to.release());
            to.reset(head);
        }
    }
    KvnCurl::Api().easy_setopt(curl, CURLOPT_URL, address.constData());
    KvnCurl::Api().easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    KvnCurl::Api().easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    KvnCurl::Api().easy_setopt(curl, CURLOPT_ERRORBUFFER, errors);
    KvnCurl::Api().easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(m_timeout));
    KvnCurl::Api().easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, 15000L);
    KvnCurl::Api().easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    KvnCurl::Api().easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!m_caFile.isEmpty())
        KvnCurl::Api().easy_setopt(curl, CURLOPT_CAINFO, QFile::encodeName(m_caFile).constData());
    if (tryb == Tryb::Tls) {
        KvnCurl::Api().easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
        if (!m_password.isEmpty()) {
            KvnCurl::Api().easy_setopt(curl, CURLOPT_USERNAME, m_user.toUtf8().constData());
            KvnCurl::Api().easy_setopt(curl, CURLOPT_PASSWORD, m_password.toUtf8().constData());
        }
    } else {
        KvnCurl::Api().easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_NONE));
    }
    KvnCurl::Api().easy_setopt(curl, CURLOPT_MAIL_FROM, sender.constData());
    KvnCurl::Api().easy_setopt(curl, CURLOPT_MAIL_RCPT, to.get());
    Upload upload{&message, 0};
    KvnCurl::Api().easy_setopt(curl, CURLOPT_READFUNCTION, Upload::Read);
    KvnCurl::Api().easy_setopt(curl, CURLOPT_READDATA, &upload);
    KvnCurl::Api().easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    KvnCurl::Api().easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(message.size()));
    const CURLcode result = KvnCurl::Api().easy_perform(curl);
    if (result != CURLE_OK) {
        const QString detail =
            QString::fromUtf8(errors[0] != 0 ? errors : KvnCurl::Api().easy_strerror(result)).trimmed();
        switch (result) {
        case CURLE_LOGIN_DENIED:
            error = QStringLiteral("Serwer poczty odrzucił użytkownika lub hasło: %1").arg(detail);
            break;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
            error = QStringLiteral("Niepoprawny certyfikat serwera poczty: %1").arg(detail);
            break;
        default:
            error = QStringLiteral("Błąd wysyłki poczty: %1").arg(detail);
        }
    }
    return result;
}
