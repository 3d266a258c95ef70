// kvn-standins: local stand-ins of the public services for trying the programs on one machine —
// the P1 platform (e-prescriptions, e-referrals, consents), the ZUS e-ZLA service and the NFZ
// broker (eWUŚ, AP-KOLCE) — the same fakes the tests run, on 127.0.0.1 only.
//
//   kvn-standins <data folder> [--lekarz LOGIN]
//
// The data folder is the one scripts/run.sh makes (demo.fdb, system.ini, kvn.key). Every start
// makes a throw-away certificate authority per service and, from it, the provider's WS-Security
// certificate, the workstation's TLS client certificate and the doctor's signing certificate; none
// of it is kept past the run that made it, nothing secret is committed or printed. It then writes
// what the programs need to reach the stand-ins:
//   - the authorities' files into <data folder>/uslugi/;
//   - the TLS and signing certificates with their keys into the user's certificate store
//     ($XDG_DATA_HOME/kvn/certyfikaty, the user's only), as a site installs them;
//   - into the database (embedded engine, which lets one process at a time open the file, so no
//     program may be running): the system's P1 WS-Security certificate, its key sealed by a fresh
//     password, that password sealed under the installation key, the TLS certificate's serial
//     number, and the e-ZLA user with a fresh password, sealed likewise;
//   - into system.ini the addresses of [P1], [ZUS] and [EWUS] and the signers' authority of
//     [PodpisElektroniczny] (other settings stay as they are).
// It then serves until SIGTERM or SIGINT (Ctrl+C) and ends with status 0.

#include "framework/program/KvnParamList.h"
#include "platform/core/KvnError.h"
#include "platform/crypto/KvnCertStore.h"
#include "platform/crypto/KvnSecretBox.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "platform/xml/XmlNode.h"
#include "testsupport/net/FakeNfzBroker.h"
#include "testsupport/net/FakeP1Service.h"
#include "testsupport/net/FakeZusService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <memory>
#include <openssl/rand.h>
#include <pthread.h>

namespace {

// The serial number of the workstation's TLS client certificate, as P1_TLS_NUMER names it.
const QByteArray kNumerTls = QByteArray::fromHex("4B564E0001");
const QString kNumerTlsTekst = QStringLiteral("4B 56 4E 00 01");
const QString kUzytkownikZus = QStringLiteral("lekarz-demo");
// Validity of the certificates issued for one run: a day before (clocks), thirty days after.
constexpr qint64 kOd = -24 * 3600;
constexpr qint64 kDo = 30 * 24 * 3600;

struct Blad {
    QString tekst;
    int kod;
};

void Wypisz(const QString& tekst) {
    QTextStream(stdout) << tekst << Qt::endl;
}

// A password nobody types: 24 random bytes as Base64 without padding.
QString NoweHaslo() {
    unsigned char bajty[24];
    if (RAND_bytes(bajty, sizeof bajty) != 1)
        throw Blad{QStringLiteral("Nie można wylosować hasła"), 1};
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bajty), sizeof bajty)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

void ZapiszPlik(const QString& sciezka, const QByteArray& tresc, bool tylkoWlasciciel) {
    QFile plik(sciezka);
    // Made for the owner first, so a key is never readable by others even for a moment.
    if (!plik.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Blad{QStringLiteral("Nie można zapisać pliku : ") + sciezka, 1};
    plik.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (plik.write(tresc) != tresc.size())
        throw Blad{QStringLiteral("Nie można zapisać pliku : ") + sciezka, 1};
    plik.close();
    if (!tylkoWlasciciel)
        plik.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                            QFileDevice::ReadOther);
}

QByteArray KluczInstalacji(const QString& sciezka) {
    QFile plik(sciezka);
    if (sciezka.isEmpty() || !plik.open(QIODevice::ReadOnly))
        throw Blad{QStringLiteral("Brak klucza instalacji : ") + sciezka, 2};
    const QByteArray klucz = QByteArray::fromHex(plik.readAll().trimmed());
    if (klucz.size() != KvnSecretBox::kKeySize)
        throw Blad{QStringLiteral("Niepoprawny klucz instalacji : ") + sciezka, 2};
    return klucz;
}

const QString kRezultatZus = QStringLiteral("<Rezultat><KodBledu>0</KodBledu><OpisBledu/></Rezultat>");

// What e-ZLA answers a doctor's day with (the tests set their own per case): the doctor may write
// certificates, two cancellation reasons, document identifiers and series numbers counted up,
// one payer of the insured person with a PUE profile, and every dispatch accepted with its receipt.
void OdpowiedziZus(FakeZusService& zus) {
    zus.SetAnswer(
        QStringLiteral("pobierzUprawnieniaNaDzien"),
        QStringLiteral("<MozliwoscWystawianiaZaswiadczenia>true</MozliwoscWystawianiaZaswiadczenia>") +
            kRezultatZus);
    zus.SetAnswer(QStringLiteral("pobierzSlownikPrzyczynAnulowania"),
                  QStringLiteral("<Przyczyna><Kod>1</Kod><Nazwa>Błąd w dacie</Nazwa><Opis>Błąd w dacie</Opis>"
                                 "</Przyczyna><Przyczyna><Kod>2</Kod><Nazwa>Inny pacjent</Nazwa><Opis>Inny "
                                 "pacjent</Opis></Przyczyna>") +
                      kRezultatZus);
    zus.SetAnswer(QStringLiteral("pobierzPlatnikowUbezpieczonego"),
                  kRezultatZus +
                      QStringLiteral("<Platnik><PlatnikIstnieje>true</PlatnikIstnieje><Nazwa>Zakład "
                                     "Pracy Demo</Nazwa><NIP>7251801126</NIP><ProfilPUE>true</ProfilPUE>"
                                     "</Platnik>"));
    const auto licznik = std::make_shared<int>(0);
    zus.SetHandler(QStringLiteral("pobierzIdentyfikatorDokumentu"), [licznik](const XmlNode& call) {
        QString wynik;
        const int ile = call.XPathString(QStringLiteral("string(IloscIdentyfikatorow)")).toInt();
        for (int i = 0; i < ile && i < 100; ++i)
            wynik += QStringLiteral("<IdDokumentu>%1</IdDokumentu>").arg(1000000000 + ++*licznik);
        return wynik + kRezultatZus;
    });
    zus.SetHandler(QStringLiteral("pobierzSeriaNumerZla"), [licznik](const XmlNode& call) {
        QString wynik = QStringLiteral("<out>");
        const int ile = call.XPathString(QStringLiteral("count(in/KolekcjaPaczekDokumentowZla)")).toInt();
        for (int i = 1; i <= ile; ++i) {
            const QString paczka = QStringLiteral("in/KolekcjaPaczekDokumentowZla[%1]/").arg(i);
            const auto id = [&](const char* dokument) {
                return call
                    .XPathString(
                        QStringLiteral("string(%1%2/idDokumentu)").arg(paczka, QLatin1String(dokument)))
                    .toHtmlEscaped();
            };
            wynik += QStringLiteral("<KolekcjaPaczekDokumentowZla><Oryginal><idDokumentu>%1</idDokumentu>"
                                    "</Oryginal><Kopia><idDokumentu>%2</idDokumentu></Kopia>"
                                    "<SeriaNumer>ZY%3</SeriaNumer></KolekcjaPaczekDokumentowZla>")
                         .arg(id("Oryginal"), id("Kopia"))
                         .arg(1000000 + ++*licznik);
        }
        return wynik + kRezultatZus + QStringLiteral("</out>");
    });
    zus.SetHandler(QStringLiteral("wyslijDokumenty"), [](const XmlNode& call) {
        QString tresc = kRezultatZus;
        const int ile = call.XPathString(QStringLiteral("count(Dokument)")).toInt();
        for (int i = 1; i <= ile; i += 2) {
            QString refy, upp;
            for (int k = i; k <= qMin(ile, i + 1); ++k) {
                const QString ref =
                    call.XPathString(QStringLiteral("string(Dokument[%1]/@NrRef)").arg(k)).toHtmlEscaped();
                refy += QStringLiteral("<NrRef>%1</NrRef>").arg(ref);
                upp += QStringLiteral("<UtworzoneUPP><UPP>&lt;upp&gt;UPP-%1&lt;/upp&gt;</UPP></UtworzoneUPP>")
                           .arg(ref);
            }
            tresc += QStringLiteral("<RezultatWysylki>%1<Wynik>POZYTYWNY</Wynik>%2</RezultatWysylki>")
                         .arg(refy, upp);
        }
        return tresc;
    });
}

struct Lekarz {
    QString imie;
    QString nazwisko;
    QString pesel;
};

// The credentials and the doctor's name from the demo database, as SYSDBA of the embedded engine.
Lekarz ZapiszWBazie(const QString& baza, const QString& login, const QByteArray& certyfikatWss,
                    const QString& hasloWss, const QString& hasloZus) {
    FbConnection polaczenie;
    FbConnectOptions opcje;
    opcje.database = baza;
    opcje.user = QStringLiteral("SYSDBA");
    polaczenie.Open(opcje);
    FbTransaction transakcja(polaczenie);
    transakcja.Start();

    Lekarz lekarz;
    {
        FbStatement osoba(
            polaczenie, QStringLiteral("SELECT IMIE, NAZWISKO, PESEL FROM Osoby WHERE UPPER(NAZWA) = :login"),
            &transakcja);
        osoba.SetParam(QStringLiteral("login"), login.toUpper());
        osoba.Execute(&transakcja);
        if (!osoba.Fetch())
            throw Blad{QStringLiteral("W bazie nie ma użytkownika ") + login, 2};
        lekarz = {osoba.Value(0).toString().trimmed(), osoba.Value(1).toString().trimmed(),
                  osoba.Value(2).toString().trimmed()};
        osoba.Close();
    }

    // The system's credentials are written whole: what is not P1's stays as it was.
    QList<QVariant> inne;
    {
        FbStatement odczyt(
            polaczenie,
            QStringLiteral("SELECT EPUAP_CERT_WLASNY, EPUAP_CERT_EPUAP, EPUAP_HASLO, JPK_CERT_JPK "
                           "FROM POSWIADCZENIA_SYSTEMU"),
            &transakcja);
        odczyt.Execute(&transakcja);
        const bool jest = odczyt.Fetch();
        for (int i = 0; i < 4; ++i)
            inne << (jest ? odczyt.Value(i) : QVariant());
        odczyt.Close();
    }
    FbStatement zapis(
        polaczenie,
        QStringLiteral("EXECUTE PROCEDURE ZAPIS_POSWIADCZEN_SYSTEMU(:cert, :haslo, :wlasny, :epuap, "
                       ":hepuap, :jpk)"),
        &transakcja);
    zapis.SetParam(QStringLiteral("cert"), certyfikatWss);
    zapis.SetParam(QStringLiteral("haslo"), hasloWss);
    zapis.SetParam(QStringLiteral("wlasny"), inne.value(0));
    zapis.SetParam(QStringLiteral("epuap"), inne.value(1));
    zapis.SetParam(QStringLiteral("hepuap"), inne.value(2));
    zapis.SetParam(QStringLiteral("jpk"), inne.value(3));
    zapis.Execute(&transakcja);

    FbStatement numer(polaczenie, QStringLiteral("UPDATE SYSTEMU_DANE SET P1_TLS_NUMER = :n WHERE KLUCZ = 1"),
                      &transakcja);
    numer.SetParam(QStringLiteral("n"), kNumerTlsTekst);
    numer.Execute(&transakcja);

    // The e-ZLA user is an installation variable of section ZUS (SYSTEMU_DANE.ZMIENNE).
    QString zmienne;
    {
        FbStatement odczyt(polaczenie, QStringLiteral("SELECT ZMIENNE FROM SYSTEMU_DANE WHERE KLUCZ = 1"),
                           &transakcja);
        odczyt.Execute(&transakcja);
        if (!odczyt.Fetch())
            throw Blad{QStringLiteral("W bazie nie ma danych systemu"), 2};
        zmienne = odczyt.Value(0).toString();
        odczyt.Close();
    }
    TKvnParamList lista(zmienne);
    lista.WriteAsString(QStringLiteral("ZUS"), QStringLiteral("ZUS_Uzytkownik"), kUzytkownikZus);
    lista.WriteAsString(QStringLiteral("ZUS"), QStringLiteral("ZUS_Haslo"), hasloZus);
    FbStatement zmiana(polaczenie, QStringLiteral("UPDATE SYSTEMU_DANE SET ZMIENNE = :z WHERE KLUCZ = 1"),
                       &transakcja);
    zmiana.SetParam(QStringLiteral("z"), lista.ParamText());
    zmiana.Execute(&transakcja);

    transakcja.Commit();
    polaczenie.Close();
    return lekarz;
}

void ZapiszUstawienia(const QString& plik, const FakeP1Service& p1, const FakeZusService& zus,
                      const FakeNfzBroker& nfz, const QString& caP1, const QString& caZus,
                      const QString& caNfz) {
    TKvnParamList ustawienia;
    ustawienia.ReadFromFile(plik, aplmClear);
    ustawienia.WriteAsString(QStringLiteral("P1"), QStringLiteral("Serwer"), p1.Serwer());
    ustawienia.WriteAsString(QStringLiteral("P1"), QStringLiteral("PrzestrzenNazw"), FakeP1Service::Baza);
    ustawienia.WriteAsString(QStringLiteral("P1"), QStringLiteral("PlikCA"), caP1);
    ustawienia.WriteAsString(QStringLiteral("ZUS"), QStringLiteral("Serwer"), QStringLiteral("127.0.0.1"));
    ustawienia.WriteAsInteger(QStringLiteral("ZUS"), QStringLiteral("Port"), zus.Port());
    ustawienia.WriteAsString(QStringLiteral("ZUS"), QStringLiteral("PlikCA"), caZus);
    const TKvnParamList ewus(nfz.SettingsText());
    for (const QString& klucz : {QStringLiteral("AdresAuth"), QStringLiteral("AdresBroker"),
                                 QStringLiteral("DomenaXML"), QStringLiteral("SerwerKolejek")})
        ustawienia.WriteAsString(QStringLiteral("EWUS"), klucz,
                                 ewus.ReadAsString(QStringLiteral("EWUS"), klucz));
    ustawienia.WriteAsString(QStringLiteral("EWUS"), QStringLiteral("PlikCA"), caNfz);
    // The doctor's signatures (documents, the ZUS declaration) are trusted by the P1 authority,
    // which issued his certificate.
    ustawienia.WriteAsString(QStringLiteral("PodpisElektroniczny"), QStringLiteral("PlikCA"), caP1);
    ustawienia.WriteToFile(plik);
}

int Uruchom(const QStringList& argumenty) {
    if (argumenty.isEmpty() || argumenty.size() == 2 || argumenty.size() > 3 ||
        (argumenty.size() == 3 && argumenty[1] != QStringLiteral("--lekarz")))
        throw Blad{QStringLiteral("Użycie: kvn-standins <folder danych> [--lekarz LOGIN]"), 2};
    const QDir dane(argumenty[0]);
    const QString login = argumenty.size() == 3 ? argumenty[2] : QStringLiteral("TWISNIEWSKI");
    const QString plikUstawien = dane.filePath(QStringLiteral("system.ini"));
    if (!QFileInfo::exists(plikUstawien))
        throw Blad{QStringLiteral("Brak pliku ustawień : ") + plikUstawien, 2};
    TKvnParamList ustawienia;
    ustawienia.ReadFromFile(plikUstawien, aplmClear);
    const QByteArray klucz = KluczInstalacji(
        ustawienia.ReadAsString(QStringLiteral("INSTALACJA"), QStringLiteral("PlikKlucza")).trimmed());
    // The database of the settings' first section that names one, as the login dialog offers it.
    QString baza;
    for (const QString& sekcja : ustawienia.SectionNames()) {
        baza = ustawienia.ReadAsString(sekcja, QStringLiteral("SERVER NAME")).trimmed();
        if (!baza.isEmpty())
            break;
    }
    if (baza.isEmpty() || !FbConnection::IsLocalAddress(baza) || !QFileInfo::exists(baza))
        throw Blad{
            QStringLiteral("Usługi zastępcze wymagają lokalnej bazy demonstracyjnej (SERVER NAME) : ") + baza,
            2};

    FakeP1Service p1;
    p1.Start();
    const QString folder = dane.filePath(QStringLiteral("uslugi"));
    QDir().mkpath(folder);
    const QString caP1 = QDir(folder).filePath(QStringLiteral("p1-ca.pem"));
    ZapiszPlik(caP1, p1.Bed().Authority().Root().CertificatePem(), false);
    FakeZusService zus(caP1);
    const QString hasloZus = NoweHaslo();
    zus.SetCredentials(kUzytkownikZus, hasloZus);
    OdpowiedziZus(zus);
    zus.Start();
    const QString caZus = QDir(folder).filePath(QStringLiteral("zus-ca.pem"));
    ZapiszPlik(caZus, zus.Bed().Authority().Root().CertificatePem(), false);
    FakeNfzBroker nfz;
    const QString caNfz = QDir(folder).filePath(QStringLiteral("nfz-ca.pem"));
    ZapiszPlik(caNfz, nfz.Bed().Authority().Root().CertificatePem(), false);

    const TestCertificateAuthority& ca = p1.Bed().Authority();
    const QString podpis = QStringLiteral("critical,digitalSignature,nonRepudiation");
    const TestCertificate wss =
        ca.Issue({QStringLiteral("Szpital Powiatowy WSS"), {}, podpis, true, kOd, kDo});
    const TestCertificate tls = ca.Issue({QStringLiteral("Szpital Powiatowy TLS"),
                                          {QStringLiteral("extendedKeyUsage=clientAuth")},
                                          QStringLiteral("critical,digitalSignature"),
                                          false,
                                          kOd,
                                          kDo,
                                          kNumerTls});
    const QString hasloWss = NoweHaslo();
    const Lekarz lekarz =
        ZapiszWBazie(baza, login, wss.CertificatePem() + wss.KeyPem(hasloWss),
                     KvnSecretBox::Seal(hasloWss, klucz), KvnSecretBox::Seal(hasloZus, klucz));
    const TestCertificate osobisty =
        ca.Issue({lekarz.imie + u' ' + lekarz.nazwisko,
                  {},
                  podpis,
                  true,
                  kOd,
                  kDo,
                  {},
                  {{QStringLiteral("GN"), lekarz.imie},
                   {QStringLiteral("SN"), lekarz.nazwisko},
                   {QStringLiteral("serialNumber"), QStringLiteral("PNOPL-") + lekarz.pesel}}});
    // The store's files of an earlier run are replaced, so no two certificates share the serial.
    const QDir magazyn(KvnCertStore::Folder());
    ZapiszPlik(magazyn.filePath(QStringLiteral("uslugi-zastepcze-tls.pem")),
               tls.CertificatePem() + tls.KeyPem(), true);
    ZapiszPlik(magazyn.filePath(QStringLiteral("uslugi-zastepcze-lekarz.pem")),
               osobisty.CertificatePem() + osobisty.KeyPem(), true);
    ZapiszUstawienia(plikUstawien, p1, zus, nfz, caP1, caZus, caNfz);

    Wypisz(QStringLiteral("P1: %1").arg(p1.Serwer()));
    Wypisz(QStringLiteral("ZUS e-ZLA: https://127.0.0.1:%1").arg(zus.Port()));
    Wypisz(QStringLiteral("NFZ (eWUŚ, AP-KOLCE): %1").arg(nfz.Bed().Url()));
    Wypisz(QStringLiteral("Usługi zastępcze działają (Ctrl+C kończy)"));

    sigset_t sygnaly;
    sigemptyset(&sygnaly);
    sigaddset(&sygnaly, SIGTERM);
    sigaddset(&sygnaly, SIGINT);
    int sygnal = 0;
    sigwait(&sygnaly, &sygnal);
    Wypisz(QStringLiteral("Usługi zastępcze zakończone"));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // SIGTERM and SIGINT are taken by sigwait alone: blocked here, before any thread starts, so
    // that every server thread (and the database client's) inherits the mask.
    sigset_t sygnaly;
    sigemptyset(&sygnaly);
    sigaddset(&sygnaly, SIGTERM);
    sigaddset(&sygnaly, SIGINT);
    pthread_sigmask(SIG_BLOCK, &sygnaly, nullptr);
    QCoreApplication aplikacja(argc, argv);
    QStringList argumenty = QCoreApplication::arguments();
    argumenty.removeFirst();
    try {
        return Uruchom(argumenty);
    } catch (const Blad& blad) {
        QTextStream(stderr) << blad.tekst << Qt::endl;
        return blad.kod;
    } catch (const EKvnError& blad) {
        QTextStream(stderr) << blad.Message() << Qt::endl;
        return 1;
    } catch (const std::exception& blad) {
        QTextStream(stderr) << QString::fromLocal8Bit(blad.what()) << Qt::endl;
        return 1;
    }
}
