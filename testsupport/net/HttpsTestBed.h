#pragma once

#include "testsupport/net/FakeHttpsServer.h"
#include "testsupport/net/TestCertificateAuthority.h"

#include <QTemporaryDir>

class HttpClient;

// Everything a test of an HTTPS client needs: a fresh authority, a server certificate for
// 127.0.0.1 and localhost, the authority's PEM file in a temporary folder and a fake server
// using the certificate. Register handlers on Server(), then Start().
class HttpsTestBed {
public:
    // With requireClientCertificate the server accepts only clients holding a certificate of
    // this bed's authority (see IssueClientFiles).
    explicit HttpsTestBed(bool requireClientCertificate = false);

    const TestCertificateAuthority& Authority() const { return m_authority; }
    FakeHttpsServer& Server() { return *m_server; }
    void Start() { m_server->Start(); }
    QString Url(const QString& path = QStringLiteral("/")) const { return m_server->Url(path); }

    // The authority's certificate as a PEM file.
    const QString& CaFile() const { return m_caFile; }
    // The authority's certificate in a folder laid out for OpenSSL's look-up by subject hash.
    QString CaFolder() const;
    // A temporary folder that lives as long as the bed.
    QString FilePath(const QString& name) const { return m_folder.filePath(name); }
    // Sets the CA file on the client, as an installation would for a private authority.
    void Trust(HttpClient& client) const;
    // Writes a client certificate and its key (encrypted with the password when given);
    // gives the two paths.
    QPair<QString, QString> IssueClientFiles(const QString& commonName, const QString& password = {}) const;

private:
    QTemporaryDir m_folder;
    TestCertificateAuthority m_authority;
    QString m_caFile;
    std::unique_ptr<FakeHttpsServer> m_server;
};
