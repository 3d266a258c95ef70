#pragma once

#include "framework/program/KvnInteraction.h"
#include "platform/crypto/KvnCertStore.h"
#include "signing/dXMLSecure.h"
#include "signing/gPodpisHistoriiChoroby.h"
#include "signing/rXML.h"
#include "testsupport/ZmiennaSrodowiska.h"
#include "testsupport/net/TestCertificateAuthority.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/forms/KvnModal.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// The demo doctor's signing certificate as a site gives him one: issued by a throw-away authority
// of the test and kept in his personal certificate store (a folder of the test's own), with the
// authority and its revocation list in the file of trusted authorities the settings name.
class PodpisLekarza {
public:
    PodpisLekarza(const QString& AFolder, const QString& AImie, const QString& ANazwisko)
        : m_nazwa(AImie + u' ' + ANazwisko), m_ca(QStringLiteral("Testowe CA podpisu")) {
        const QDir folder(AFolder);
        m_dane.Ustaw(folder.filePath(QStringLiteral("dane-uzytkownika")).toUtf8());
        m_imie = AImie;
        m_nazwisko = ANazwisko;
        Certyfikat = Nowy();
        Zapisz(Magazyn(), Certyfikat.CertificatePem() + Certyfikat.KeyPem());
        // The authority's list names no certificate: revocation is checked and answered.
        PlikCA = folder.filePath(QStringLiteral("ca-podpisu.pem"));
        Zapisz(PlikCA, m_ca.Root().CertificatePem() + Pem("X509 CRL", m_ca.Crl({})));
    }

    // Another signing certificate of the doctor by the same authority, with a key of its own.
    TestCertificate Nowy() const {
        return m_ca.Issue({m_nazwa,
                           {},
                           QStringLiteral("critical,digitalSignature,nonRepudiation"),
                           true,
                           -3600,
                           2 * 24 * 3600,
                           {},
                           {{QStringLiteral("GN"), m_imie}, {QStringLiteral("SN"), m_nazwisko}}});
    }

    // The personal store left empty.
    static void OproznijMagazyn() { QFile::remove(Magazyn()); }

    // The settings file's section naming the trusted authorities.
    QString Ustawienia() const { return QStringLiteral("[PodpisElektroniczny]\nPlikCA=%1\n").arg(PlikCA); }

    // The history signing dialog the call opens, looked at by ASprawdz, then signed as a user
    // without a certificate signs: "Zwykły", "Podpisz" (offered: AKto may sign) and "yes".
    template <class Wywolaj, class Sprawdz>
    static void PodpiszZwyklym(KvnInteractionScope& AInterakcja, const char* AKto, Wywolaj AWywolaj,
                               Sprawdz ASprawdz) {
        KvnModalScope modal;
        modal.Next([&](QWidget& okno) {
            auto& d = dynamic_cast<TdlgPodpisHistoriiChoroby&>(okno);
            ASprawdz(d);
            d.ActionList()->UpdateFormState(true, true);
            EXPECT_TRUE(d.acnPodpisz->isEnabled()) << AKto << " may sign";
            d.rbZwykly->setChecked(true);
            AInterakcja.Script().AnswerNext(true);
            d.acnPodpisz->trigger();
            return d.result() == QDialog::Accepted;
        });
        AWywolaj();
        EXPECT_TRUE(modal.AllUsed());
    }

    // The doctor clicks the button, sees the history signing dialog of that title with the stay's
    // document, chooses "Kwalifikowany" ("Zwykły" is offered first while he keeps no certificate
    // with his person), "Podpisz" and "yes"; gives the document the dialog showed, empty when it
    // did not sign.
    static QByteArray Podpisz(QAbstractButton& APrzycisk, KvnInteractionScope& AInterakcja,
                              const QString& ATytul, bool AZapamietany = false) {
        QByteArray pokazany;
        bool podpisany = false;
        const qsizetype pytania = AInterakcja.Script()
                                      .Questions()
                                      .filter(QStringLiteral("Czy podpisać dane historii choroby ?"))
                                      .size();
        // A program's run starts with the kind not yet chosen; the tests after this one find the
        // kind as it was.
        const int rodzaj = RodzajPodpisuHistorii;
        const auto przywroc = qScopeGuard([rodzaj] { RodzajPodpisuHistorii = rodzaj; });
        RodzajPodpisuHistorii = -1;
        KvnModalScope modal;
        modal.Next([&](QWidget& okno) {
            auto* d = qobject_cast<TdlgPodpisHistoriiChoroby*>(&okno);
            EXPECT_NE(d, nullptr) << okno.metaObject()->className();
            if (!d)
                return false;
            EXPECT_EQ(d->windowTitle(), ATytul);
            EXPECT_TRUE((AZapamietany ? d->rbKwalifikowany : d->rbZwykly)->isChecked());
            EXPECT_TRUE(d->acnPodpisz->isEnabled()) << "the doctor may sign";
            pokazany = d->xmlBiezace->XML();
            d->rbKwalifikowany->setChecked(true);
            AInterakcja.Script().AnswerNext(true);
            d->acnPodpisz->trigger();
            podpisany = d->result() == QDialog::Accepted;
            return podpisany;
        });
        APrzycisk.click();
        EXPECT_TRUE(modal.AllUsed()) << "the button opens the signing dialog";
        EXPECT_EQ(AInterakcja.Script()
                      .Questions()
                      .filter(QStringLiteral("Czy podpisać dane historii choroby ?"))
                      .size(),
                  pytania + 1);
        return podpisany ? pokazany : QByteArray();
    }

    // What keeps the stored document from being the doctor's valid signature with the certificate:
    // empty when the signing layer's check finds the signature and its references right, the
    // certificate trusted and not revoked, and the certificate that signed it is that one.
    QStringList Bledy(const QByteArray& AXml, const TestCertificate& ACertyfikat) const {
        QStringList bledy;
        const QStringList raport = RaportPodpisuXML(AXml);
        const qsizetype wynik = raport.indexOf(QStringLiteral("WERYFIKACJA"));
        const QStringList werdykt = wynik < 0 ? raport : raport.mid(wynik + 3);
        if (werdykt !=
            QStringList{QStringLiteral("Sygnatura jest poprawna"), QStringLiteral("Referencje są poprawne")})
            bledy << QStringLiteral("raport: ") + raport.join(QStringLiteral(" | "));
        const QString wlasciciel = raport.filter(QStringLiteral("Właściciel : ")).value(0);
        if (!wlasciciel.contains(QStringLiteral("CN=") + m_nazwa))
            bledy << QStringLiteral("właściciel: ") + wlasciciel;
        static const QRegularExpression x509(QStringLiteral("<(?:\\w+:)?X509Certificate>([^<]*)</"));
        const QRegularExpressionMatch m = x509.match(QString::fromUtf8(AXml));
        QString wpisany = m.hasMatch() ? m.captured(1) : QString();
        wpisany.remove(QRegularExpression(QStringLiteral("\\s")));
        if (wpisany.toLatin1() != ACertyfikat.CertificateDer().toBase64())
            bledy << QStringLiteral("certyfikat podpisu nie jest certyfikatem lekarza");
        return bledy;
    }

    TestCertificate Certyfikat;
    QString PlikCA;

private:
    static QString Magazyn() { return QDir(KvnCertStore::Folder()).filePath(QStringLiteral("lekarz.pem")); }

    static QByteArray Pem(const char* ARodzaj, const QByteArray& ADer) {
        QByteArray pem = QByteArrayLiteral("-----BEGIN ") + ARodzaj + "-----\n";
        const QByteArray b64 = ADer.toBase64();
        for (qsizetype i = 0; i < b64.size(); i += 64)
            pem += b64.mid(i, 64) + '\n';
        return pem + "-----END " + ARodzaj + "-----\n";
    }

    static void Zapisz(const QString& APlik, const QByteArray& ATresc) {
        QFile plik(APlik);
        if (plik.open(QIODevice::WriteOnly | QIODevice::Truncate))
            plik.write(ATresc);
        plik.close();
        plik.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    QString m_nazwa;
    QString m_imie;
    QString m_nazwisko;
    ZmiennaSrodowiska m_dane{"XDG_DATA_HOME"};
    TestCertificateAuthority m_ca;
};
