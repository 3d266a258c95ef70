#include "testsupport/net/HttpsTestBed.h"

#include "platform/net/HttpClient.h"

#include <QDir>
#include <openssl/x509.h>
#include <stdexcept>

HttpsTestBed::HttpsTestBed(bool requireClientCertificate) {
    if (!m_folder.isValid()) {
        throw std::runtime_error("https test bed: no temporary folder");
    }
    m_caFile = m_authority.Root().WriteCertificate(FilePath(QStringLiteral("test-ca.pem")));
    m_server = std::make_unique<FakeHttpsServer>(m_authority.IssueServer(),
                                                 requireClientCertificate ? &m_authority : nullptr);
}

void HttpsTestBed::Trust(HttpClient& client) const {
    client.SetCaFile(m_caFile);
}

QPair<QString, QString> HttpsTestBed::IssueClientFiles(const QString& commonName,
                                                       const QString& password) const {
    const TestCertificate client = m_authority.IssueClient(commonName);
    const QString stem = FilePath(QStringLiteral("client-") + commonName);
    return {client.WriteCertificate(stem + QStringLiteral(".crt")),
            client.WriteKey(stem + QStringLiteral(".key"), password)};
}

QString HttpsTestBed::CaFolder() const {
    const QString folder = FilePath(QStringLiteral("ca-dir"));
    QDir().mkpath(folder);
    const unsigned long hash = X509_subject_name_hash(m_authority.Root().Certificate.get());
    m_authority.Root().WriteCertificate(
        QDir(folder).filePath(QStringLiteral("%1.0").arg(hash, 8, 16, QLatin1Char('0'))));
    return folder;
}
