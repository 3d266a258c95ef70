#pragma once

#include "framework/program/KvnProgram.h"
#include "platform/crypto/KvnCertStore.h"
#include "registers/persons/HCert.h"
#include "testsupport/ZmiennaSrodowiska.h"
#include "testsupport/db/SessionTestBed.h"
#include "testsupport/net/FakeP1Service.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// The P1 side of a workstation for the tests of windows that call the platform: the fake
// e-referral service, the provider's credentials on its firm, the TLS certificate in the
// workstation's store, the user's own signing certificate (so documents are signed without the
// dialog), the P1 data of the firm, the unit, the user and the patient, and the [P1] settings.
// The certificates are valid a year either side of now, for tests that hold the clock.
class P1Srodowisko {
public:
    static inline const QString kHaslo = QStringLiteral("klucz-p1");
    static inline const QString kOidFirmy = QStringLiteral("2.16.840.1.113883.3.4424.2.7.321");

    P1Srodowisko(SessionDatabase& db, TKvnProgram& program, int firma, int zaklad, int osoba, int pacjent)
        : m_db(db), m_osoba(osoba) {
        EXPECT_TRUE(m_home.isValid());
        m_dane.Ustaw(m_home.path().toUtf8());
        m_p1 = std::make_unique<FakeP1Service>();
        m_p1->Start();
        const TestCertificateAuthority& ca = m_p1->Bed().Authority();
        const auto wystaw = [&ca](const QString& nazwa, const QStringList& rozszerzenia,
                                  const QByteArray& numer) {
            return ca.Issue({nazwa, rozszerzenia, QStringLiteral("critical,digitalSignature,nonRepudiation"),
                             true, -400 * 24 * 3600, 400 * 24 * 3600, numer});
        };
        const TestCertificate wss = wystaw(QStringLiteral("Szpital WSS"), {}, {});
        const TestCertificate tls =
            wystaw(QStringLiteral("Szpital TLS"), {QStringLiteral("extendedKeyUsage=clientAuth")},
                   QByteArray::fromHex("5A0B1C"));
        Osobisty = wystaw(QStringLiteral("Lekarz P1"), {}, {});
        EXPECT_TRUE(QDir().mkpath(KvnCertStore::Folder()));
        QFile plik(KvnCertStore::Folder() + QStringLiteral("/tls.pem"));
        EXPECT_TRUE(plik.open(QIODevice::WriteOnly));
        plik.write(tls.CertificatePem() + tls.KeyPem());
        plik.close();

        db.Exec(QStringLiteral(
                    "UPDATE OR INSERT INTO Firmy (KLUCZ, NAZWA, ADRKODPOCZTOWY, ADRMIEJSCOWOSC, ADRULICA, "
                    "ADRDOM, "
                    "ADRTELEFON, TYP_SWD, KOD_SWIADCZ, KSIEGA_REJESTROWA, P1_OID, REGON, REGON14, "
                    "P1_TLS_NUMER) VALUES (:k, 'Szpital Miejski', '00-950', 'Warszawa', 'UL. Długa', "
                    "'5', "
                    "'22 123 45 67', 'PL', '071234567', '000000012345', :oid, '012345678', '01234567800012', "
                    "'5A 0B 1C') MATCHING (KLUCZ)"),
                {firma, kOidFirmy});
        db.Exec(QStringLiteral("EXECUTE PROCEDURE ZAPIS_POSWIADCZEN_FIRMY(:k, :c, :h, NULL, NULL)"),
                {firma, wss.CertificatePem() + wss.KeyPem(kHaslo),
                 QString::fromLatin1(kHaslo.toUtf8().toBase64())});
        db.Exec(QStringLiteral(
                    "UPDATE Zaklady SET FIRMA = :f, JEDNOSTKA = '01', NRJEDNOSTKI = '021', SYMBOL = '4100', "
                    "TELEFON = '221234568', ADRKODPOCZTOWY = '00-951', ADRMIEJSCOWOSC = 'Warszawa', "
                    "ADRULICA = 'Krótka', ADRDOM = '7' WHERE KLUCZ = :z"),
                {firma, zaklad});
        db.Exec(QStringLiteral(
                    "UPDATE OR INSERT INTO Osoby (KLUCZ, GRUPA, TYP_PERSONELU, SYMBOL, IMIE, NAZWISKO, "
                    "SLBTELEFON, PESEL) VALUES (:o, 'L', '11', '1234567', 'Jan', 'Kowalski', '600 100 200', "
                    "'70010112345') MATCHING (KLUCZ)"),
                {osoba});
        program.UserGroup = QStringLiteral("L");
        db.Exec(
            QStringLiteral("UPDATE OR INSERT INTO OSOBY_CERTYFIKATY (OSOBA, CERT, HCERT) VALUES (:o, :c, :h) "
                           "MATCHING (OSOBA)"),
            {osoba, Osobisty.CertificatePem() + Osobisty.KeyPem(kHaslo),
             THCert::Zapisz(kHaslo, osoba, THCert::Biezace())});
        db.Exec(QStringLiteral(
                    "UPDATE Pacjenci SET PESEL = '85061512345', PLEC = 'M', DATAURODZENIA = '1985-06-15', "
                    "ADRPANSTWO = 'PL', MSZKODPOCZTOWY = '02-001', MSZMIEJSCOWOSC = 'Warszawa', "
                    "MSZULICA = 'ul. Polna', MSZDOM = '12' WHERE KLUCZ = :p"),
                {pacjent});
        program.Variables.WriteAsString(QStringLiteral("Firma"), QStringLiteral("Klucz"),
                                        QString::number(firma));
        program.SetOrgUnitKey(zaklad);
        program.IniFile.WriteAsString(QStringLiteral("P1"), QStringLiteral("Serwer"), m_p1->Serwer());
        program.IniFile.WriteAsString(QStringLiteral("P1"), QStringLiteral("PrzestrzenNazw"),
                                      FakeP1Service::Baza);
        program.IniFile.WriteAsString(QStringLiteral("P1"), QStringLiteral("PlikCA"), m_p1->Bed().CaFile());
    }

    ~P1Srodowisko() {
        m_db.Exec(QStringLiteral("DELETE FROM OSOBY_CERTYFIKATY WHERE OSOBA = :o"), {m_osoba});
    }

    P1Srodowisko(const P1Srodowisko&) = delete;
    P1Srodowisko& operator=(const P1Srodowisko&) = delete;

    FakeP1Service& Serwis() { return *m_p1; }

    // Answers of the e-referral service: a sending's confirmation (a part left empty is left
    // out), the access data and the status of a referral.
    static QString Zapis(const QString& zadanie, const QString& klucz, const QString& kod) {
        QString tekst = QStringLiteral("<potwierdzenieOperacjiZapisu>");
        if (!zadanie.isEmpty())
            tekst += QStringLiteral("<ns2:identyfikatorZadania idZadania=\"%1\"/>").arg(zadanie);
        tekst += QStringLiteral("<ns2:wynikZapisuSkierowania>") +
                 Wartosc(QStringLiteral("kluczSkierowania"), klucz) +
                 Wartosc(QStringLiteral("kodSkierowania"), kod) +
                 QStringLiteral("</ns2:wynikZapisuSkierowania>");
        return tekst + QStringLiteral("</potwierdzenieOperacjiZapisu>");
    }
    static QString DaneDostepowe(const QString& klucz, const QString& kod) {
        return QStringLiteral("<daneDostepoweSkierowania>") +
               Wartosc(QStringLiteral("kluczSkierowania"), klucz) +
               Wartosc(QStringLiteral("kodSkierowania"), kod) + QStringLiteral("</daneDostepoweSkierowania>");
    }
    static QString Odczyt(const QString& status) {
        return QStringLiteral("<skierowanieIWynikWeryfikacjiDoOdczytu><ns2:statusSkierowania>%1"
                              "</ns2:statusSkierowania></skierowanieIWynikWeryfikacjiDoOdczytu>")
            .arg(status);
    }

    // The task id an e-referral sending carried ("" without one), per sending in order.
    QStringList ZadaniaWyslane() const {
        QStringList zadania;
        const QList<QByteArray> zadaniaP1 = m_p1->Requests();
        const QStringList operacje = m_p1->Operations();
        for (int i = 0; i < zadaniaP1.size(); ++i) {
            if (operacje.value(i) != QStringLiteral("zapisDokumentuSkierowania"))
                continue;
            const QByteArray& r = zadaniaP1[i];
            const int od = r.indexOf("<idZadania>");
            zadania << (od < 0 ? QString()
                               : QString::fromUtf8(r.mid(od + 11, r.indexOf("</idZadania>") - od - 11)));
        }
        return zadania;
    }

    TestCertificate Osobisty;

private:
    static QString Wartosc(const QString& nazwa, const QString& wartosc) {
        if (wartosc.isEmpty())
            return {};
        return QStringLiteral("<ns2:%1><ns2:%1>%2</ns2:%1></ns2:%1>").arg(nazwa, wartosc);
    }

    SessionDatabase& m_db;
    int m_osoba;
    ZmiennaSrodowiska m_dane{"XDG_DATA_HOME"};
    QTemporaryDir m_home;
    std::unique_ptr<FakeP1Service> m_p1;
};
