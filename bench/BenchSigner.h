#pragma once

// A doctor's signing key of a test authority made for the run: the authority's certificate, the
// doctor's certificate and key written to a folder of the run's own, and the program told to trust
// the authority (the signing benchmarks link the network test bed for it).

#include "framework/program/KvnProgram.h"
#include "testsupport/net/TestCertificateAuthority.h"

#include <QString>
#include <QTemporaryDir>

namespace bench {

struct Signer {
    explicit Signer(TKvnProgram& program)
        : certificate(ca.Issue({QStringLiteral("Lekarz Podpisujący"),
                                {},
                                QStringLiteral("critical,digitalSignature,nonRepudiation"),
                                true})),
          caFile(ca.Root().WriteCertificate(dir.filePath(QStringLiteral("ca.pem")))),
          certFile(certificate.WriteCertificate(dir.filePath(QStringLiteral("cert.pem")))),
          keyFile(certificate.WriteKey(dir.filePath(QStringLiteral("key.pem")))) {
        program.IniFile.WriteAsString(QStringLiteral("PodpisElektroniczny"), QStringLiteral("PlikCA"),
                                      caFile);
    }

    QTemporaryDir dir;
    TestCertificateAuthority ca;
    TestCertificate certificate;
    QString caFile;
    QString certFile;
    QString keyFile;
};

} // namespace bench
