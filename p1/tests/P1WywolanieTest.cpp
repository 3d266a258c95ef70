#include "p1/P1Wywolanie.h"
#include "P1Blad.h"
#include "P1UslugaTestBed.h"
#include "p1/ObslugaSkierowania.h"

#include "framework/program/KvnProgram.h"
#include "platform/crypto/KvnCertStore.h"
#include "platform/net/SoapResponse.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/net/FakeP1Service.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

using p1test::Base64;
using p1test::kHaslo;
using p1test::Skierowania;

class P1WywolanieTest : public P1UslugaTest {};

TEST_F(P1WywolanieTest, KopertaNiesieKontekstPodpisIEscapowanyKomentarz) {
    QTemporaryDir slady;
    // Without its trailing separator the folder still gets the files inside it.
    program->IniFile.WriteAsString(QStringLiteral("PROGRAM"), QStringLiteral("KATALOGP1"), slady.path());
    TP1Wywolanie w(Skierowania());
    Wywolaj(w);

    EXPECT_TRUE(p1->Bledy().isEmpty()) << p1->Bledy().join(u'\n').toStdString();
    ASSERT_EQ(p1->Operations(), QStringList{QStringLiteral("rezygnacjaZRealizacjiSkierowania")});
    const QByteArray wyslane = p1->Requests().value(0);
    EXPECT_TRUE(wyslane.contains("a &amp; b &lt; c 'd")) << wyslane.toStdString();

    const XmlDocument d = XmlDocument::Parse(wyslane);
    const XmlNamespaces ns = {
        {QStringLiteral("k"), FakeP1Service::Baza + QStringLiteral("/p1/kontekst/mt/v20180509")}};
    QStringList nazwy;
    for (const XmlNode& a : d.XPathNodes(QStringLiteral("//k:kontekstWywolania/k:atrybut"), ns)) {
        nazwy << a.Attribute(QStringLiteral("nazwa")).section(u':', -1);
        EXPECT_EQ(a.FindChildren(QStringLiteral("wartosc"), ns.value(QStringLiteral("k"))).size(), 1u);
    }
    EXPECT_EQ(nazwy, QStringList({"idPodmiotuOidRoot", "idPodmiotuOidExt", "idUzytkownikaOidRoot",
                                  "idUzytkownikaOidExt", "idMiejscaPracyOidRoot", "idMiejscaPracyOidExt",
                                  "rolaBiznesowa"}));

    QFile slad(slady.filePath(QStringLiteral("Request.xml")));
    ASSERT_TRUE(slad.open(QIODevice::ReadOnly));
    EXPECT_EQ(slad.readAll(), wyslane);
    EXPECT_EQ(slad.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());
    EXPECT_TRUE(QFile::exists(slady.filePath(QStringLiteral("Response.xml"))));

    QProcess xmlsec;
    xmlsec.start(QStringLiteral("xmlsec1"),
                 {QStringLiteral("--verify"), QStringLiteral("--pubkey-cert-pem"),
                  Plik(QStringLiteral("wss.pem"), wss.CertificatePem()), QStringLiteral("--id-attr:Id"),
                  QStringLiteral("Body"), QStringLiteral("--id-attr:Id"), QStringLiteral("kontekstWywolania"),
                  Plik(QStringLiteral("request.xml"), wyslane)});
    ASSERT_TRUE(xmlsec.waitForFinished(60000));
    EXPECT_EQ(xmlsec.exitCode(), 0) << xmlsec.readAllStandardError().toStdString();
    // Both the Body and the call context are under the signature.
    const XmlNamespaces dsig = {{QStringLiteral("ds"), QStringLiteral("http://www.w3.org/2000/09/xmldsig#")}};
    QStringList cele;
    for (const XmlNode& r : d.XPathNodes(QStringLiteral("//ds:SignedInfo/ds:Reference"), dsig))
        cele << r.Attribute(QStringLiteral("URI"));
    const QString body =
        d.XPathString(QStringLiteral("string(//*[local-name()='Body']/@*[local-name()='Id'])"));
    const QString kontekst =
        d.XPathString(QStringLiteral("string(//*[local-name()='kontekstWywolania']/@*[local-name()='Id'])"));
    cele.sort();
    QStringList oczekiwane = {u'#' + body, u'#' + kontekst};
    oczekiwane.sort();
    EXPECT_EQ(cele, oczekiwane);
}

TEST_F(P1WywolanieTest, PoswiadczeniaFirmyJednostkiMajaPierwszenstwo) {
    Db().Exec(QStringLiteral("UPDATE SYSTEMU_POSWIADCZENIA SET P1_CERT_P1 = 'śmieci', P1_HASLO = :h"),
              {Base64(QStringLiteral("inne"))});
    Db().Exec(QStringLiteral("UPDATE SYSTEMU_DANE SET P1_TLS_NUMER = '99'"));
    TP1Wywolanie w(Skierowania());
    Wywolaj(w);
    EXPECT_EQ(p1->Operations().size(), 1);

    program->SetOrgUnitKey(0);
    TP1Wywolanie systemu(Skierowania());
    EXPECT_EQ(BladKroku([&] { Wywolaj(systemu); }), "Nie znaleziono certyfikatu TLS o numerze 99");
    EXPECT_EQ(p1->Operations().size(), 1);
}

// A plain user's program reads the credentials of the unit it works for through the server's
// procedure: a unit he holds no right on gives him none and nothing is sent; with a right on it the
// call is signed with its firm's key.
TEST_F(P1WywolanieTest, UzytkownikDostajePoswiadczeniaTylkoSwojejJednostki) {
    const TestUser lekarz = Db().AddUser({"ODDZIAL"});
    TdmDataBase modul;
    const LoginResult r = LoginUser(modul, Db(), lekarz);
    ASSERT_TRUE(r.ok) << r.err.toStdString();
    TdmDataBase::SetGlobal(&modul);
    const auto przywroc = qScopeGuard([this] { TdmDataBase::SetGlobal(module.get()); });

    TP1Wywolanie obca(Skierowania());
    const std::string blad = BladKroku([&] { Wywolaj(obca); });
    EXPECT_NE(blad.find("Poświadczenia usług odczytuje tylko użytkownik"), std::string::npos) << blad;
    EXPECT_EQ(p1->Bed().Server().RequestCount(), 0);

    Db().Exec(QStringLiteral("INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, "
                             "WARTOSC) VALUES (:o, 'O', 'F', 'GABINETY', :z, 'WIZYTY', 'EDIT')"),
              {lekarz.key, kPoradnia});
    TP1Wywolanie swoja(Skierowania());
    Wywolaj(swoja);
    EXPECT_TRUE(p1->Bledy().isEmpty()) << p1->Bledy().join(u'\n').toStdString();
    EXPECT_EQ(p1->Operations().size(), 1);
    modul.LogoutDataBase(r.connectionId, r.userKey, false);
}

TEST_F(P1WywolanieTest, BrakiPoswiadczenNieWysylajaNic) {
    const struct {
        const char* opis;
        const char* zmiana;
        std::string blad;
    } przypadki[] = {
        {"bez certyfikatu", "UPDATE FIRMY_POSWIADCZENIA SET P1_CERT_P1 = NULL WHERE FIRMA = 1",
         "Brak certyfikatu WS-Security lub hasła"},
        {"bez hasła", "UPDATE FIRMY_POSWIADCZENIA SET P1_HASLO = '' WHERE FIRMA = 1",
         "Brak certyfikatu WS-Security lub hasła"},
        {"bez wiersza poświadczeń", "DELETE FROM FIRMY_POSWIADCZENIA WHERE FIRMA = 1",
         "Brak certyfikatu WS-Security lub hasła"},
        {"bez numeru TLS", "UPDATE Firmy SET P1_TLS_NUMER = '' WHERE KLUCZ = 1",
         "Brak numeru certyfikatu TLS"},
        {"złe hasło", "UPDATE FIRMY_POSWIADCZENIA SET P1_HASLO = 'ZmHFgmU=' WHERE FIRMA = 1",
         "Błąd podpisu WS-Security : "},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Poswiadczenia();
        Db().Exec(QString::fromUtf8(p.zmiana));
        TP1Wywolanie w(Skierowania());
        const std::string blad = BladKroku([&] { Wywolaj(w); });
        EXPECT_EQ(blad.substr(0, p.blad.size()), p.blad);
        EXPECT_EQ(p1->Bed().Server().RequestCount(), 0);
    }
}

TEST_F(P1WywolanieTest, DwaCertyfikatyTlsOJednymNumerzeSaOdrzucane) {
    const TestCertificate drugi = Tls(QStringLiteral("Obcy TLS"));
    DoMagazynu(QStringLiteral("zzz.pem"), drugi);
    TP1Wywolanie w(Skierowania());
    EXPECT_EQ(
        BladKroku([&] { Wywolaj(w); }).rfind("W magazynie certyfikatów są dwa certyfikaty TLS o numerze", 0),
        0u);
    EXPECT_EQ(p1->Bed().Server().RequestCount(), 0);
}

TEST_F(P1WywolanieTest, SerwerBezZaufanegoCertyfikatuNieDostajeZadania) {
    TestCertificateAuthority obcy;
    program->IniFile.WriteAsString(QStringLiteral("P1"), QStringLiteral("PlikCA"),
                                   obcy.Root().WriteCertificate(home.filePath(QStringLiteral("obcy.pem"))));
    TP1Wywolanie w(Skierowania());
    EXPECT_NE(BladKroku([&] { Wywolaj(w); }), "");
    EXPECT_TRUE(p1->Operations().isEmpty());

    program->IniFile.WriteAsString(QStringLiteral("P1"), QStringLiteral("Serwer"), {});
    TP1Wywolanie bezSerwera(Skierowania());
    EXPECT_EQ(BladKroku([&] { Wywolaj(bezSerwera); }), TP1Wywolanie::kBrakSerwera.toStdString());
}

TEST_F(P1WywolanieTest, OdmowaPlatformyIBladHttpSaWyjatkami) {
    p1->SetTryb(FakeP1Service::Tryb::BledyOperacji);
    p1->SetWynik(QStringLiteral("urn:csioz:p1:kodBleduMajor:bladAutoryzacji"), {},
                 QStringLiteral("Brak uprawnień pracownika"));
    TP1Wywolanie w(Skierowania());
    EXPECT_EQ(BladKroku([&] { Wywolaj(w); }), "Brak uprawnień pracownika");
    EXPECT_TRUE(w.Response.contains(QStringLiteral("bledyOperacji")));

    p1->SetTryb(FakeP1Service::Tryb::Http500);
    EXPECT_EQ(BladKroku([&] { Wywolaj(w); }), "Serwer odpowiedział kodem HTTP 500");
}

TEST_F(P1WywolanieTest, BrakujacyKatalogSladowNieDostajePlikow) {
    const QString brak = home.filePath(QStringLiteral("nie-ma"));
    program->IniFile.WriteAsString(QStringLiteral("PROGRAM"), QStringLiteral("KATALOGP1"), brak);
    TP1Wywolanie w(Skierowania());
    EXPECT_TRUE(w.KatalogP1().isEmpty());
    Wywolaj(w);
    EXPECT_FALSE(QFileInfo::exists(brak));
}

// A service whose operations share a folder names its traces by operation, and a request that
// carries the patient's code leaves no trace of itself.
TEST_F(P1WywolanieTest, SladyWgOperacjiIBezZadania) {
    const struct {
        bool wgOperacji;
        bool sladZadania;
        QStringList pliki;
    } przypadki[] = {
        {false, true, {QStringLiteral("Request.xml"), QStringLiteral("Response.xml")}},
        {true,
         true,
         {QStringLiteral("rezygnacjaZRealizacjiSkierowaniaRequest.xml"),
          QStringLiteral("rezygnacjaZRealizacjiSkierowaniaResponse.xml")}},
        {true, false, {QStringLiteral("rezygnacjaZRealizacjiSkierowaniaResponse.xml")}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.pliki.join(u' ').toStdString());
        QTemporaryDir slady;
        program->IniFile.WriteAsString(QStringLiteral("PROGRAM"), QStringLiteral("KATALOGP1"), slady.path());
        TP1Usluga usluga = Skierowania();
        usluga.SladyWgOperacji = p.wgOperacji;
        TP1Wywolanie w(usluga);
        w.Kontekst = Kontekst();
        w.Wywolaj(
            QStringLiteral("rezygnacjaZRealizacjiSkierowania"),
            [](XmlNode body) {
                body.AddElement(QStringLiteral("v20:RezygnacjaZRealizacjiSkierowaniaRequest"));
            },
            p.sladZadania);
        EXPECT_EQ(QDir(slady.path()).entryList(QDir::Files, QDir::Name), p.pliki);
    }
}

// The result record and the rule verification are read without a call.
TEST(P1WynikTest, WynikIWeryfikacja) {
    const struct {
        const char* wynik;
        bool sukces;
        const char* blad;
    } przypadki[] = {
        {"<major>urn:csioz:p1:kodMajor:sukces-czesciowy</major>", true, ""},
        {"<major>BLAD</major><minor>brakUprawnien</minor><komunikat>Odmowa</komunikat>", false,
         "BLAD : brakUprawnien -> Odmowa"},
        {"<major>BLAD</major><komunikat>Odmowa</komunikat>", false, "BLAD -> Odmowa"},
        {"<major> </major><minor>m</minor><komunikat>k</komunikat>", false, "m -> k"},
        {"<major>BLAD</major><minor>  </minor>", false, "BLAD"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.wynik);
        const XmlDocument d =
            XmlDocument::Parse(QByteArray("<wynik xmlns=\"urn:c\">") + p.wynik + QByteArray("</wynik>"));
        TP1Wywolanie w(Skierowania());
        EXPECT_EQ(w.SprawdzWynik(d.Root()), p.sukces);
        EXPECT_EQ(w.Blad, !p.sukces);
        EXPECT_EQ(w.OstatniBlad.toStdString(), p.blad);
        EXPECT_EQ(w.BledySkierowania,
                  p.sukces ? QStringList() : QStringList({QString::fromUtf8(p.blad), QString()}));
    }

    const XmlDocument weryfikacja = XmlDocument::Parse(
        "<w xmlns=\"urn:t\"><dataWeryfikacji>2026-03-05T10:00:00</dataWeryfikacji>"
        "<wynikWeryfikacji>urn:csioz:p1:kodWynikuWeryfikacji:ostrzezenie</wynikWeryfikacji>"
        "<wynikWeryfikacjiReguly><kodRegulyWeryfikacji>R1</kodRegulyWeryfikacji>"
        "<wynikWeryfikacji>urn:csioz:p1:kodWynikuWeryfikacji:pozytywny</wynikWeryfikacji></"
        "wynikWeryfikacjiReguly>"
        "<wynikWeryfikacjiReguly><kodRegulyWeryfikacji>R2</kodRegulyWeryfikacji>"
        "<wynikWeryfikacji>urn:csioz:p1:kodWynikuWeryfikacji:ostrzezenie</wynikWeryfikacji>"
        "<opisProblemu>Brak telefonu</opisProblemu><miejsceWystapieniaBledu>/a/b</miejsceWystapieniaBledu>"
        "</wynikWeryfikacjiReguly></w>");
    TP1Wywolanie w(Skierowania());
    w.CzytajWeryfikacje(weryfikacja.Root());
    EXPECT_TRUE(w.Ostrzezenie);
    EXPECT_FALSE(w.Blad);
    EXPECT_EQ(w.BledySkierowania, QStringList{QStringLiteral("R2 : Brak telefonu (/a/b)")});
}

// Each body as the platform receives it: the fake checks the action, the request element and the
// context; the XPath checks (prefixes w, t, c for the service, message and common types) hold on
// the received request element.
TEST_F(P1WywolanieTest, TresciOperacjiSkierowan) {
    using ObslugaSkierowania::Dane;
    Dane pelne;
    pelne.Klucz = QStringLiteral("KL-1");
    pelne.Kod = QStringLiteral("1234");
    pelne.RealizacjaRoot = QStringLiteral("2.16.840.1.113883.3.4424.2.7.321");
    pelne.RealizacjaExt = QStringLiteral("SK/1");
    pelne.Komentarz = QStringLiteral("Brak wyniku & opisu");
    Dane zPlatnikiem = pelne;
    zPlatnikiem.PlatnikRoot = QStringLiteral("2.16.840.1.113883.3.4424.3.1");
    zPlatnikiem.PlatnikExt = QStringLiteral("07");
    Dane polowaPlatnika = pelne;
    polowaPlatnika.PlatnikRoot = zPlatnikiem.PlatnikRoot;
    Dane tylkoKlucz;
    tylkoKlucz.Klucz = QStringLiteral("KL-1");
    Dane wysylka;
    wysylka.PodpisaneSkierowanie = "<ClinicalDocument/>";
    Dane ponowna = wysylka;
    ponowna.IdZadania = QStringLiteral("ZAD-7");
    Dane anulowanie;
    anulowanie.PodpisaneAnulowanie = "<ClinicalDocument/>";
    anulowanie.AnulowaneRoot = QStringLiteral("2.16.840.1.113883.3.4424.2.7.321.4.1");
    anulowanie.AnulowaneExt = QStringLiteral("SK/2");
    Dane odczyt;
    odczyt.PodmiotOid = QStringLiteral("2.16.840.1.113883.3.4424.2.7.321");
    odczyt.NumerSkierowania = QStringLiteral("SK/3");
    const QString root41 = QStringLiteral("2.16.840.1.113883.3.4424.2.7.321.4.1");

    const struct {
        const char* operacja;
        Dane dane;
        QStringList warunki;
    } przypadki[] = {
        {"odczytDokumentuSkierowaniaDoRealizacji",
         pelne,
         {"count(*) = 1", "kodSkierowania/t:kodSkierowania = '1234'"}},
        {"odczytDokumentuSkierowaniaDoRealizacji",
         tylkoKlucz,
         {"count(*) = 1", "kluczSkierowania/t:kluczSkierowania = 'KL-1'"}},
        {"odczytDokumentuSkierowaniaDoRealizacji", Dane(), {"count(node()) = 0"}},
        {"zakonczenieRealizacjiSkierowania",
         pelne,
         {"count(identyfikatorPlatnika) = 0", "numerSkierowania/t:numerSkierowania/c:root = '" + root41 + "'",
          "numerSkierowania/t:numerSkierowania/c:extension = 'SK/1'",
          "trescKomentarza/t:trescKomentarza = 'Brak wyniku & opisu'"}},
        {"zakonczenieRealizacjiSkierowania", polowaPlatnika, {"count(identyfikatorPlatnika) = 0"}},
        {"zakonczenieRealizacjiSkierowania",
         zPlatnikiem,
         {"identyfikatorPlatnika/t:identyfikarPlatnika/c:extension = '07'",
          "identyfikatorPlatnika/t:identyfikarPlatnika/c:root = '2.16.840.1.113883.3.4424.3.1'"}},
        {"rezygnacjaZRealizacjiSkierowania",
         pelne,
         {"numerSkierowania/t:numerSkierowania/c:root = '" + root41 + "'"}},
        {"przekazanieInformacjiOBrakachDokumentacjiSkierowania",
         pelne,
         {"numerSkierowania/t:numerSkierowania/c:root = '" + root41 + "'"}},
        {"zapisDokumentuAnulowaniaSkierowania",
         anulowanie,
         {"numerSkierowania/t:numerSkierowania/c:root = '" + root41 + "'",
          "dokumentAnulowaniaSkierowania/t:tresc = 'PENsaW5pY2FsRG9jdW1lbnQvPg=='"}},
        {"zapisDokumentuSkierowania",
         wysylka,
         {"count(*) = 1", "dokumentSkierowania/t:tresc = 'PENsaW5pY2FsRG9jdW1lbnQvPg=='"}},
        {"zapisDokumentuSkierowania",
         ponowna,
         {"count(*) = 2", "name(*[1]) = 'identyfikatorZadania'", "identyfikatorZadania/idZadania = 'ZAD-7'"}},
        {"odczytDanychDostepowychSkierowania",
         odczyt,
         {"numerSkierowania/t:numerSkierowania/c:root = '" + root41 + "'",
          "numerSkierowania/t:numerSkierowania/c:extension = 'SK/3'"}},
        {"odczytDokumentuSkierowania",
         odczyt,
         {"numerSkierowania/t:numerSkierowania/c:root = '" + root41 + "'"}},
        {"przyjecieDoRealizacjiSkierowania",
         pelne,
         {"kluczSkierowania/t:kluczSkierowania = 'KL-1'", "czyRealizacjaRefundowana = 'false'"}},
        {"odmowaPrzyjeciaDoRealizacjiSkierowania",
         pelne,
         {"count(*) = 2", "trescKomentarza/t:trescKomentarza = 'Brak wyniku & opisu'"}},
    };
    const XmlNamespaces ns = {
        {QStringLiteral("w"), FakeP1Service::Baza + QStringLiteral("/p1/eskierowanie/ws/v20180509")},
        {QStringLiteral("t"), FakeP1Service::Baza + QStringLiteral("/p1/eskierowanie/mt/v20180509")},
        {QStringLiteral("c"), FakeP1Service::Baza + QStringLiteral("/p1/wspolne/mt/v20180509")},
        {QStringLiteral("s"), QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/")}};
    // One module makes all the calls, as a window does: more of them than the server keeps on
    // one connection.
    TP1Wywolanie w(ObslugaSkierowania::Usluga());
    w.Kontekst = Kontekst();
    for (const auto& p : przypadki) {
        const QString operacja = QString::fromLatin1(p.operacja);
        SCOPED_TRACE(p.operacja);
        w.WyczyscStan();
        const std::string blad = BladKroku([&] {
            w.Wywolaj(operacja, [&](XmlNode body) { ObslugaSkierowania::Tresc(w, operacja, p.dane, body); });
        });
        ASSERT_EQ(blad, "");
        const SoapResponse& odpowiedz = w.Odpowiedz();
        EXPECT_TRUE(w.SprawdzWynik(odpowiedz.Body().FirstChildElement().FindChild(QStringLiteral("wynik"))));
        EXPECT_EQ(p1->Operations().last(), operacja);
        EXPECT_TRUE(p1->Bledy().isEmpty()) << p1->Bledy().join(u'\n').toStdString();
        const XmlDocument d = XmlDocument::Parse(p1->Requests().last());
        const XmlNode zadanie = d.XPathNode(QStringLiteral("/s:Envelope/s:Body/w:*"), ns);
        ASSERT_FALSE(zadanie.IsNull());
        for (const QString& warunek : p.warunki)
            EXPECT_EQ(
                zadanie.XPathString(QStringLiteral("string(boolean(") + warunek + QStringLiteral("))"), ns),
                QStringLiteral("true"))
                << warunek.toStdString() << "\n"
                << zadanie.ToString().toStdString();
    }
}

// The state after answers of each kind, read as the clients read them: the result record, the
// verification of the write result and the downloaded document.
TEST_F(P1WywolanieTest, StanPoOdpowiedziachPlatformy) {
    const QByteArray dokument = QStringLiteral("<ClinicalDocument>Zażółć</ClinicalDocument>").toUtf8();
    p1->SetDokument(dokument);
    const auto odczyt = [&](TP1Wywolanie& w, const QString& operacja) {
        w.WyczyscStan();
        w.Kontekst = Kontekst();
        ObslugaSkierowania::Dane dane;
        dane.Kod = QStringLiteral("1234");
        const SoapResponse& o =
            w.Wywolaj(operacja, [&](XmlNode body) { ObslugaSkierowania::Tresc(w, operacja, dane, body); });
        const XmlNode odpowiedz = o.Body().FirstChildElement();
        const bool sukces = w.SprawdzWynik(odpowiedz.FindChild(QStringLiteral("wynik")));
        if (sukces)
            w.CzytajWeryfikacje(odpowiedz.FindDescendant(
                QStringLiteral("wynikWeryfikacjiZbioruRegul"),
                FakeP1Service::Baza + QStringLiteral("/p1/eskierowanie/mt/v20180509")));
        return sukces;
    };
    const QString zapis = QStringLiteral("zapisDokumentuSkierowania");
    const QString pobranie = QStringLiteral("odczytDokumentuSkierowaniaDoRealizacji");

    TP1Wywolanie w(ObslugaSkierowania::Usluga());
    EXPECT_TRUE(odczyt(w, pobranie));
    EXPECT_EQ(w.DokumentZOdpowiedzi(), dokument);

    TP1Wywolanie bezTresci(ObslugaSkierowania::Usluga());
    p1->SetTryb(FakeP1Service::Tryb::BezTresci);
    EXPECT_TRUE(odczyt(bezTresci, pobranie));
    EXPECT_TRUE(bezTresci.DokumentZOdpowiedzi().isEmpty());

    TP1Wywolanie ostrzezenia(ObslugaSkierowania::Usluga());
    p1->SetTryb(FakeP1Service::Tryb::Ostrzezenia);
    EXPECT_TRUE(odczyt(ostrzezenia, zapis));
    EXPECT_TRUE(ostrzezenia.Ostrzezenie);
    EXPECT_FALSE(ostrzezenia.Blad);
    EXPECT_EQ(ostrzezenia.BledySkierowania,
              QStringList({QStringLiteral("REG.2 : Brak telefonu (/ClinicalDocument/recordTarget)"),
                           QStringLiteral("REG.3 : Kod pocztowy (/ClinicalDocument/author)")}));

    TP1Wywolanie blad(ObslugaSkierowania::Usluga());
    p1->SetTryb(FakeP1Service::Tryb::BladWyniku);
    p1->SetWynik(QStringLiteral("urn:csioz:p1:kodBleduMajor:bladWewnetrzny"), {},
                 QStringLiteral("Spróbuj później"));
    EXPECT_FALSE(odczyt(blad, zapis));
    EXPECT_EQ(blad.OstatniBlad,
              QStringLiteral("urn:csioz:p1:kodBleduMajor:bladWewnetrzny -> Spróbuj później"));
    EXPECT_TRUE(blad.Response.contains(QStringLiteral("Spróbuj później")));
}
