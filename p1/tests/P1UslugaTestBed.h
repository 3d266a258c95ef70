#pragma once

#include "P1TestBed.h"
#include "p1/P1Wywolanie.h"

#include "framework/program/KvnProgram.h"
#include "platform/crypto/KvnCertStore.h"
#include "registers/persons/HCert.h"
#include "testsupport/ZmiennaSrodowiska.h"
#include "testsupport/net/FakeP1Service.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

// The credentials' key password and the e-referral service as the fake serves it.
namespace p1test {

inline const QString kHaslo = QStringLiteral("klucz-wss");

inline TP1Usluga Skierowania() {
    return {FakeP1Service::Sciezka, QStringLiteral("/p1/eskierowanie/ws/v20180509"),
            QStringLiteral("/p1/eskierowanie/mt/v20180509")};
}

inline QString Base64(const QString& haslo) {
    return QString::fromLatin1(haslo.toUtf8().toBase64());
}

} // namespace p1test

// The provider's credentials are in the firm owning the program's unit (Firmy 1), the TLS
// certificate in the workstation's store, and the fake platform trusts the bed's authority.
// The tests' own service calls build on it.
class P1UslugaTest : public P1Test {
protected:
    void SetUp() override {
        P1Test::SetUp();
        ASSERT_TRUE(home.isValid());
        dane.Ustaw(home.path().toUtf8());
        p1 = std::make_unique<FakeP1Service>();
        p1->Start();
        const TestCertificateAuthority& ca = p1->Bed().Authority();
        wss = ca.Issue({QStringLiteral("Szpital Miejski WSS"),
                        {},
                        QStringLiteral("critical,digitalSignature,nonRepudiation"),
                        true});
        tls = Tls(QStringLiteral("Szpital Miejski TLS"));
        DoMagazynu(QStringLiteral("tls.pem"), tls);
        Poswiadczenia();
        Db().Exec(QStringLiteral("UPDATE SYSTEMU_POSWIADCZENIA SET P1_CERT_P1 = NULL, P1_HASLO = NULL"));
        Db().Exec(QStringLiteral("UPDATE SYSTEMU_DANE SET P1_TLS_NUMER = NULL"));
        program->IniFile.WriteAsString(QStringLiteral("P1"), QStringLiteral("Serwer"), p1->Serwer());
        program->IniFile.WriteAsString(QStringLiteral("P1"), QStringLiteral("PrzestrzenNazw"),
                                       FakeP1Service::Baza);
        program->IniFile.WriteAsString(QStringLiteral("P1"), QStringLiteral("PlikCA"), p1->Bed().CaFile());
    }

    // A TLS client certificate of the bed's authority under the serial the credentials name.
    TestCertificate Tls(const QString& nazwa) const {
        return p1->Bed().Authority().Issue({nazwa,
                                            {QStringLiteral("extendedKeyUsage=clientAuth")},
                                            QStringLiteral("critical,digitalSignature"),
                                            false,
                                            -3600,
                                            2 * 24 * 3600,
                                            QByteArray::fromHex("5A0B1C")});
    }

    // The key and its password in the table no role reads, the serial number with the firm.
    void Poswiadczenia() {
        Db().Exec(QStringLiteral("UPDATE OR INSERT INTO FIRMY_POSWIADCZENIA (FIRMA, P1_CERT_P1, P1_HASLO) "
                                 "VALUES (1, :c, :h) MATCHING (FIRMA)"),
                  {wss.CertificatePem() + wss.KeyPem(p1test::kHaslo), p1test::Base64(p1test::kHaslo)});
        Db().Exec(QStringLiteral("UPDATE Firmy SET P1_TLS_NUMER = :n WHERE KLUCZ = 1"),
                  {QStringLiteral("5A 0B 1C")});
    }

    void DoMagazynu(const QString& nazwa, const TestCertificate& c) {
        QFile plik(KvnCertStore::Folder() + u'/' + nazwa);
        ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
        plik.write(c.CertificatePem() + c.KeyPem());
    }

    // The logged-in doctor's own signing certificate, stored with his person so that documents are
    // signed without a dialog; valid on the bed's standing clock, as the signing service checks the
    // document's signer.
    TestCertificate OsobistyCertyfikat() {
        TestCertificate c =
            p1->Bed().Authority().Issue({QStringLiteral("Jan Kowalski"),
                                         {},
                                         QStringLiteral("critical,digitalSignature,nonRepudiation"),
                                         true,
                                         -400 * 24 * 3600,
                                         800 * 24 * 3600});
        Db().Exec(
            QStringLiteral("UPDATE OR INSERT INTO OSOBY_CERTYFIKATY (OSOBA, CERT, HCERT) VALUES (:o, :c, :h) "
                           "MATCHING (OSOBA)"),
            {kLekarz, c.CertificatePem() + c.KeyPem(p1test::kHaslo),
             THCert::Zapisz(p1test::kHaslo, kLekarz, THCert::Biezace())});
        return c;
    }

    TP1Kontekst Kontekst() const {
        return {QStringLiteral("2.16.840.1.113883.3.4424.2.3.1"), QStringLiteral("000000012345"),
                QStringLiteral("2.16.840.1.113883.3.4424.1.6.2"), QStringLiteral("1234567"),
                QStringLiteral("2.16.840.1.113883.3.4424.2.3.2"), QString(),
                QStringLiteral("LEKARZ_LEK_DENTYSTA_FELCZER")};
    }

    // A call with a free text in its body, as the messages on a referral carry one.
    void Wywolaj(TP1Wywolanie& w, const QString& komentarz = QStringLiteral("a & b < c 'd")) {
        w.Kontekst = Kontekst();
        w.Wywolaj(QStringLiteral("rezygnacjaZRealizacjiSkierowania"), [&](XmlNode body) {
            XmlNode r = body.AddElement(QStringLiteral("v20:RezygnacjaZRealizacjiSkierowaniaRequest"));
            r.AddElement(QStringLiteral("trescKomentarza"), {})
                .AddElement(QStringLiteral("v202:trescKomentarza"))
                .SetText(komentarz);
        });
    }

    QString Plik(const QString& nazwa, const QByteArray& tresc) {
        const QString sciezka = home.filePath(nazwa);
        QFile f(sciezka);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tresc);
        return sciezka;
    }

    ZmiennaSrodowiska dane{"XDG_DATA_HOME"};
    QTemporaryDir home;
    std::unique_ptr<FakeP1Service> p1;
    TestCertificate wss;
    TestCertificate tls;
};
