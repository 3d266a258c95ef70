#include "framework/program/KvnParamList.h"
#include "helpers/ewus/dmSAOAP_NFZ.h"
#include "p1/P1Wywolanie.h"
#include "p1/P1_Firma.h"
#include "p1/P1_LekarzPiel.h"
#include "p1/P1_zaklad.h"
#include "platform/core/KvnError.h"
#include "platform/crypto/KvnCertStore.h"
#include "programs/prgOddzial.h"
#include "programs/tests/DemoRoadTest.h"
#include "sickleave/dZUS_2020.h"
#include "testsupport/ZmiennaSrodowiska.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// The stand-ins started as scripts/run-standins.sh starts them, on the folder of the suite's demo
// database; ended by SIGTERM, as Ctrl+C or the system's stop ends them.
class UslugiZastepcze {
public:
    UslugiZastepcze(const QString& folder) : m_folder(folder) {
        m_proces.setProcessChannelMode(QProcess::SeparateChannels);
        m_proces.start(qEnvironmentVariable("KVN_BINARY_DIR") + QStringLiteral("/tools/kvn-standins"),
                       {folder});
    }
    ~UslugiZastepcze() {
        if (m_proces.state() != QProcess::NotRunning) {
            m_proces.kill();
            m_proces.waitForFinished(10000);
        }
    }
    UslugiZastepcze(const UslugiZastepcze&) = delete;
    UslugiZastepcze& operator=(const UslugiZastepcze&) = delete;

    // True once the stand-ins say they serve; their output so far in wypisane.
    bool Gotowe(QString& wypisane) {
        QElapsedTimer czas;
        czas.start();
        while (czas.elapsed() < 60000 && m_proces.state() != QProcess::NotRunning) {
            m_proces.waitForReadyRead(500);
            m_wyjscie += QString::fromUtf8(m_proces.readAllStandardOutput());
            if (m_wyjscie.contains(QStringLiteral("Usługi zastępcze działają")))
                break;
        }
        wypisane = m_wyjscie + QString::fromUtf8(m_proces.readAllStandardError());
        return m_wyjscie.contains(QStringLiteral("Usługi zastępcze działają"));
    }

    // SIGTERM; true when the process then ended by itself with status 0.
    bool Zakoncz() {
        ::kill(static_cast<pid_t>(m_proces.processId()), SIGTERM);
        return m_proces.waitForFinished(30000) && m_proces.exitStatus() == QProcess::NormalExit &&
               m_proces.exitCode() == 0;
    }

private:
    QString m_folder;
    QProcess m_proces;
    QString m_wyjscie;
};

class UslugiZastepczeTest : public DemoRoadTest<TprgOddzial> {
protected:
    void SetUp() override {
        DemoRoadTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        dane.Ustaw(demo.folder->path().toUtf8());
        QDir folder(demo.folder->path());
        QFile klucz(folder.filePath(QStringLiteral("kvn.key")));
        ASSERT_TRUE(klucz.open(QIODevice::WriteOnly));
        klucz.write(QByteArray(32, '\x5a').toHex());
        klucz.close();
        // What run.sh writes, with an option of the user's own that must survive.
        QFile ustawienia(folder.filePath(QStringLiteral("system.ini")));
        ASSERT_TRUE(ustawienia.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ustawienia.write(
            QStringLiteral("[DEMO]\nSERVER NAME=%1\n[OSOBA]\nUSERNAME=ADMINISTRATOR\n[INSTALACJA]\n"
                           "PlikKlucza=%2\n[EWUS]\nLimitCzasu=30\n")
                .arg(demo.base, klucz.fileName())
                .toUtf8());
    }

    ZmiennaSrodowiska dane{"XDG_DATA_HOME"};
};

QString Tekst(const QVariant& wartosc) {
    return wartosc.toString();
}

} // namespace

// The demo's road to the public services: the stand-ins prepare the demo for them (no password in
// the clear in the database, the certificates in the user's store), the demo doctor's program
// reaches each of them through its own clients, and the process ends on SIGTERM.
TEST_F(UslugiZastepczeTest, TheDoctorReachesEachServiceAndTheStandInsEndOnSigterm) {
    UslugiZastepcze uslugi(demo.folder->path());
    QString wypisane;
    ASSERT_TRUE(uslugi.Gotowe(wypisane)) << wypisane.toStdString();

    const QString hasloP1 = Tekst(Wartosc(QStringLiteral("SELECT P1_HASLO FROM SYSTEMU_POSWIADCZENIA")));
    EXPECT_TRUE(hasloP1.startsWith(QStringLiteral("kvn1:"))) << hasloP1.toStdString();
    const TKvnParamList zmienne(
        Tekst(Wartosc(QStringLiteral("SELECT ZMIENNE FROM SYSTEMU_DANE WHERE KLUCZ = 1"))));
    EXPECT_EQ(zmienne.ReadAsString(QStringLiteral("ZUS"), QStringLiteral("ZUS_Uzytkownik")),
              QStringLiteral("lekarz-demo"));
    EXPECT_TRUE(zmienne.ReadAsString(QStringLiteral("ZUS"), QStringLiteral("ZUS_Haslo"))
                    .startsWith(QStringLiteral("kvn1:")));
    // The demo's own firm setting and the user's own option stay.
    EXPECT_EQ(zmienne.ReadAsString(QStringLiteral("Firma"), QStringLiteral("Klucz")), QStringLiteral("1"));
    TKvnParamList ustawienia;
    ustawienia.ReadFromFile(demo.folder->filePath(QStringLiteral("system.ini")), aplmClear);
    EXPECT_EQ(ustawienia.ReadAsString(QStringLiteral("EWUS"), QStringLiteral("LimitCzasu")),
              QStringLiteral("30"));
    EXPECT_TRUE(ustawienia.ReadAsString(QStringLiteral("P1"), QStringLiteral("Serwer"))
                    .startsWith(QStringLiteral("https://127.0.0.1:")));
    KvnCertStore magazyn;
    magazyn.Load();
    EXPECT_EQ(magazyn.Count(), 2);
    for (const QString& plik : QDir(KvnCertStore::Folder()).entryList(QDir::Files))
        EXPECT_EQ(QFile::permissions(QDir(KvnCertStore::Folder()).filePath(plik)) &
                      (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                  QFileDevice::Permissions())
            << plik.toStdString();

    // The program keeps the settings the stand-ins wrote: the road test writes only its own.
    QString dodatkowe;
    for (const QString& sekcja : {QStringLiteral("INSTALACJA"), QStringLiteral("P1"), QStringLiteral("ZUS"),
                                  QStringLiteral("EWUS"), QStringLiteral("PodpisElektroniczny")})
        dodatkowe += u'[' + sekcja + QStringLiteral("]\n") + ustawienia.SectionText(sekcja);
    ustawieniaDodatkowe = dodatkowe;
    Uruchom(QStringLiteral("Roduroz"), QStringLiteral("TWISNIEWSKI"));
    ASSERT_TRUE(okno->IsConnected());
    program->SetOrgUnitKey(103);

    // The demo's provider, ward and doctor carry what the P1 documents need of them.
    {
        const TP1_Firma firma(0);
        EXPECT_FALSE(firma.SaBledy()) << firma.Bledy().join(u'\n').toStdString();
        const TP1_zaklad zaklad(&firma, 103);
        EXPECT_FALSE(zaklad.SaBledy()) << zaklad.Bledy().join(u'\n').toStdString();
        TP1_LekarzPiel lekarz;
        lekarz.PobierzDane(101, QStringLiteral("L"), false);
        EXPECT_FALSE(lekarz.SaBledy()) << lekarz.Bledy().join(u'\n').toStdString();
    }

    // P1: the system's WS-Security key opened by its sealed password, the TLS certificate of the
    // store named by its serial number, the platform's answer read.
    {
        TP1Wywolanie p1({QStringLiteral("/services/ObslugaSkierowaniaWS"),
                         QStringLiteral("/p1/eskierowanie/ws/v20180509"),
                         QStringLiteral("/p1/eskierowanie/mt/v20180509")});
        p1.Kontekst = {QStringLiteral("2.16.840.1.113883.3.4424.2.3.1"), QStringLiteral("000000012345"),
                       QStringLiteral("2.16.840.1.113883.3.4424.1.6.2"), QStringLiteral("3123456"),
                       QStringLiteral("2.16.840.1.113883.3.4424.2.3.2"), QString(),
                       QStringLiteral("LEKARZ_LEK_DENTYSTA_FELCZER")};
        try {
            p1.Wywolaj(QStringLiteral("rezygnacjaZRealizacjiSkierowania"), [](XmlNode body) {
                XmlNode r = body.AddElement(QStringLiteral("v20:RezygnacjaZRealizacjiSkierowaniaRequest"));
                r.AddElement(QStringLiteral("trescKomentarza"), {})
                    .AddElement(QStringLiteral("v202:trescKomentarza"))
                    .SetText(QStringLiteral("Pacjent zrezygnował"));
            });
        } catch (const EKvnError& blad) {
            ADD_FAILURE() << blad.Message().toStdString();
        }
        EXPECT_FALSE(p1.Blad) << p1.OstatniBlad.toStdString();
    }

    // ZUS e-ZLA: the user and the sealed password of the installation's variables, the service's
    // declaration handed out.
    {
        TdmZUS_2020 zus;
        zus.Inicjowanie();
        const QByteArray oswiadczenie = zus.OswiadczenieLogowania();
        EXPECT_TRUE(oswiadczenie.contains("Oswiadczenie")) << zus.LastError.toStdString();
    }

    // eWUŚ: login, one check and the logout at the NFZ broker.
    {
        QString rezultat;
        try {
            SprawdzUbezpieczenieEWUS(QStringLiteral("lekarz"), QStringLiteral("demo"), QStringLiteral("06"),
                                     {}, {}, {}, QStringLiteral("75041210114"), rezultat);
        } catch (const EKvnError& blad) {
            ADD_FAILURE() << blad.Message().toStdString();
        }
        EXPECT_FALSE(rezultat.isEmpty());
        EXPECT_NE(rezultat, QStringLiteral("?"));
    }

    Zakoncz();
    EXPECT_TRUE(uslugi.Zakoncz());
}
