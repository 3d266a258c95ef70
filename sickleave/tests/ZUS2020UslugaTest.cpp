#include "framework/program/KvnParamList.h"
#include "framework/program/KvnSekrety.h"
#include "platform/data/KvnDataSet.h"
#include "platform/net/HttpClient.h"
#include "platform/net/SoapClient.h"
#include "platform/os/KvnClock.h"
#include "sickleave/dZUS_2020.h"
#include "sickleave/tests/PolaczenieZUS.h"
#include "signing/dXMLSecure.h"
#include "signing/tests/SigningTestBed.h"
#include "testsupport/InstallationKey.h"
#include "testsupport/db/SessionTestBed.h"
#include "testsupport/net/FakeZusService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace zus_2020;

namespace {

std::string S(const QString& text) {
    return text.toStdString();
}

docTypeRef_Dokument Dok(const QString& nrRef, const QByteArray& kedu) {
    docTypeRef_Dokument dokument;
    dokument.NrRef = nrRef;
    dokument.KEDU = std::make_unique<docTypeRef_KEDU>();
    dokument.KEDU->KEDU = QString::fromUtf8(kedu);
    return dokument;
}

std::unique_ptr<docTypeRef_IdentyfikacjaUbezpieczonego> Pesel(const QString& pesel) {
    auto wynik = std::make_unique<docTypeRef_IdentyfikacjaUbezpieczonego>();
    wynik->Pesel = pesel;
    return wynik;
}

std::unique_ptr<docTypeRef_SeriaNumerZla> SeriaNumer(const QString& seria, const QString& numer) {
    auto wynik = std::make_unique<docTypeRef_SeriaNumerZla>();
    wynik->Seria = seria;
    wynik->Numer = numer;
    return wynik;
}

std::unique_ptr<docTypeRef_Stronicowanie> Strona() {
    auto wynik = std::make_unique<docTypeRef_Stronicowanie>();
    wynik->LiczbaRekordow = 20;
    return wynik;
}

// The body element of a request as the service received it.
XmlDocument Odebrane(const QByteArray& tekst) {
    return tekst.isEmpty() ? XmlDocument::Create(QStringLiteral("brak")) : XmlDocument::Parse(tekst);
}

} // namespace

class ZUS2020UslugaTest : public SysdbaSessionTest {
protected:
    ZUS2020UslugaTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        podpisy = std::make_unique<SigningTestBed>();
    }

    static void TearDownTestSuite() {
        podpisy.reset();
        SysdbaSessionTest::TearDownTestSuite();
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        qputenv("XDG_DATA_HOME", podpisy->Path(QStringLiteral("pusty")).toUtf8());
        program->IniFile.WriteAsString(QStringLiteral("PodpisElektroniczny"), QStringLiteral("PlikCA"),
                                       podpisy->caFile);
        OdczytajCertyfikat(SigningTestBed::Pem(podpisy->signer), {});
        ASSERT_TRUE(JestZapamietanyCertyfikat());
        zus = std::make_unique<FakeZusService>(podpisy->caFile);
        zus->Start();
        UstawPolaczenie();
    }

    void TearDown() override {
        ZapomnijCertyfikat();
        zus.reset();
        SysdbaSessionTest::TearDown();
    }

    void UstawPolaczenie() { UstawPolaczenieZUS(*program, *zus); }

    QByteArray Podpisz(const QByteArray& dokument) {
        QList<QByteArray> podpisane;
        EXPECT_TRUE(PodpiszDokumentyXML({dokument}, podpisane, false, true, false, true, false, true))
            << S(BladPodpisu);
        return podpisane.value(0);
    }

    // The login as the window makes it: the declaration fetched, signed, sent back.
    bool Zaloguj(TdmZUS_2020& modul) {
        modul.Inicjowanie();
        const QByteArray oswiadczenie = modul.OswiadczenieLogowania();
        EXPECT_FALSE(oswiadczenie.isEmpty()) << S(modul.LastError);
        return modul.Logowanie(Podpisz(oswiadczenie), 0);
    }

    // A KEDU document of its own identifier, signed.
    QByteArray Kedu(int numer) {
        return Podpisz(
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<KEDU "
                           "xmlns=\"http://www.zus.pl/2015/KED_ZLA_1\">\r\n<ZUSZLA id_dokumentu=\"%1\">"
                           "\r\n<uwagi>Zażółć &amp; gęślą &lt;jaźń&gt;</uwagi>\r\n</ZUSZLA>\r\n</KEDU>")
                .arg(numer)
                .toUtf8());
    }

    // One request posted to the service as it stands, with its SOAPAction.
    HttpResponse Wyslij(const QString& akcja, const QString& tresc) {
        HttpClient http;
        zus->Bed().Trust(http);
        const QByteArray koperta =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope "
            "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>" +
            tresc.toUtf8() + "</soapenv:Body></soapenv:Envelope>";
        const HttpHeaders naglowki = {
            {"Content-Type", "text/xml; charset=utf-8"},
            {"SOAPAction", '"' + akcja.toUtf8() + '"'},
            {"Authorization",
             "Basic " + (FakeZusService::Uzytkownik + u':' + FakeZusService::Haslo).toUtf8().toBase64()}};
        EXPECT_TRUE(
            http.Post(zus->Bed().Url(QStringLiteral("/ws/zus.channel.gabinetoweV2:zla")), koperta, naglowki))
            << S(http.LastError());
        return http.Response();
    }

    KvnClockScope zegar{QDateTime::currentDateTime()};
    std::unique_ptr<FakeZusService> zus;
    static inline std::unique_ptr<SigningTestBed> podpisy;
};

// The whole exchange of a certificate's life against the service: every message passes the
// service's checks, and the session ends at the logout.
TEST_F(ZUS2020UslugaTest, LogsInCallsEveryOperationAndLogsOut) {
    zus->SetAnswer(
        QStringLiteral("pobierzUprawnieniaNaDzien"),
        QStringLiteral("<Rezultat><KodBledu>0</KodBledu><OpisBledu/></Rezultat>"
                       "<MozliwoscWystawianiaZaswiadczenia>true</MozliwoscWystawianiaZaswiadczenia>"));
    zus->SetAnswer(QStringLiteral("pobierzIdentyfikatorDokumentu"),
                   QStringLiteral("<IdDokumentu>1000000001</IdDokumentu><IdDokumentu>1000000002</IdDokumentu>"
                                  "<Rezultat><KodBledu>0</KodBledu><OpisBledu/></Rezultat>"));
    zus->SetAnswer(
        QStringLiteral("pobierzSeriaNumerZla"),
        QStringLiteral("<out><KolekcjaPaczekDokumentowZla><Oryginal><idDokumentu>1000000001</idDokumentu>"
                       "</Oryginal><Kopia><idDokumentu>1000000002</idDokumentu></Kopia><SeriaNumer>ZX1234567"
                       "</SeriaNumer></KolekcjaPaczekDokumentowZla><Rezultat><KodBledu>0</KodBledu>"
                       "<OpisBledu/></Rezultat><idSesji>x</idSesji></out>"));
    zus->SetAnswer(
        QStringLiteral("wyslijDokumenty"),
        QStringLiteral("<Rezultat><KodBledu>0</KodBledu><OpisBledu/></Rezultat><RezultatWalidacji><Rezultat>"
                       "POZYTYWNY</Rezultat></RezultatWalidacji><RezultatWysylki><NrRef>1</NrRef><NrRef>2"
                       "</NrRef><Wynik>POZYTYWNY</Wynik><UtworzoneUPP><UPP>&lt;upp&gt;1&lt;/upp&gt;</UPP>"
                       "</UtworzoneUPP><UtworzoneUPP><UPP>&lt;upp&gt;2&lt;/upp&gt;</UPP></UtworzoneUPP>"
                       "</RezultatWysylki>"));
    zus->SetAnswer(
        QStringLiteral("pobierzPlatnikowUbezpieczonego"),
        QStringLiteral("<Rezultat><KodBledu>0</KodBledu><OpisBledu/></Rezultat><Platnik><Nazwa>Huta</Nazwa>"
                       "<NIP>5260250274</NIP><ProfilPUE>true</ProfilPUE></Platnik>"));

    TdmZUS_2020 modul;
    ASSERT_TRUE(Zaloguj(modul)) << S(modul.LastError);
    EXPECT_TRUE(modul.Zalogowany());
    EXPECT_EQ(modul.IdSesjii, FakeZusService::Sesja);

    bool uprawniony = false;
    EXPECT_TRUE(modul.UprawnieniaLekarza(zegar.Clock().Now(), uprawniony)) << S(modul.LastError);
    EXPECT_TRUE(uprawniony);
    EXPECT_EQ(modul.SlownikPrzyczynyAnulowania(), QString());
    EXPECT_EQ(modul.LastError, QString());

    std::unique_ptr<pobierzPlatnikowUbezpieczonegoResponse> platnicy;
    ASSERT_TRUE(modul.PlatnicyUbezpieczonego(Pesel(QStringLiteral("85010112345")), platnicy))
        << S(modul.LastError);
    ASSERT_EQ(platnicy->Platnik.size(), 1u);
    EXPECT_EQ(platnicy->Platnik[0].NIP, QStringLiteral("5260250274"));
    EXPECT_TRUE(platnicy->Platnik[0].ProfilPUE);
    EXPECT_FALSE(platnicy->Platnik[0].Imie.has_value());

    std::unique_ptr<pobierzDaneUbezpieczonegoResponse> dane;
    EXPECT_TRUE(modul.DaneUbezpieczonego(KontekstDostepu::WystawienieZla,
                                         Pesel(QStringLiteral("85010112345")), dane));
    std::unique_ptr<pobierzCzlonkowRodzinyUbezpieczonegoResponse> rodzina;
    EXPECT_TRUE(modul.CzlonkowieRodziny(KontekstDostepu::WystawienieZla, Pesel(QStringLiteral("85010112345")),
                                        rodzina));
    bool kodA = true;
    bool kodD = true;
    EXPECT_TRUE(modul.LiteroweKodyChoroby(Pesel(QStringLiteral("85010112345")), zegar.Clock().Now(),
                                          QStringLiteral("J06"), kodA, kodD));
    EXPECT_FALSE(kodA);

    std::unique_ptr<pobierzIdentyfikatorDokumentuResponse> identyfikatory;
    ASSERT_TRUE(modul.IdentyfikatoryDokumentu(2, identyfikatory));
    EXPECT_EQ(identyfikatory->IdDokumentu, (std::vector<QString>{"1000000001", "1000000002"}));

    std::vector<KolekcjaPaczekDokumentowZla> paczki(1);
    paczki[0].Oryginal = std::make_unique<zus_2020::Dokument>();
    paczki[0].Oryginal->idDokumentu = identyfikatory->IdDokumentu[0];
    paczki[0].Kopia = std::make_unique<zus_2020::Dokument>();
    paczki[0].Kopia->idDokumentu = identyfikatory->IdDokumentu[1];
    std::unique_ptr<pobierzSeriaNumerZlaResponse> numery;
    ASSERT_TRUE(modul.PobierzSeriaINumerDokumentu(std::move(paczki), numery)) << S(modul.LastError);
    ASSERT_EQ(numery->out_->KolekcjaPaczekDokumentowZla.size(), 1u);
    EXPECT_EQ(numery->out_->KolekcjaPaczekDokumentowZla[0].SeriaNumer, QStringLiteral("ZX1234567"));

    std::unique_ptr<rezerwujSeriaNumerZlaResponse> rezerwacja;
    EXPECT_TRUE(modul.RezerwujNumeryZla(3, rezerwacja));
    const QByteArray oryginal = Kedu(1);
    const QByteArray kopia = Kedu(2);
    std::vector<docTypeRef_ParaDokumentowZla> pary(1);
    pary[0].NrRef = QStringLiteral("P1");
    pary[0].Oryginal = std::make_unique<docTypeRef_Dokument>(Dok(QStringLiteral("1"), oryginal));
    pary[0].Kopia = std::make_unique<docTypeRef_Dokument>(Dok(QStringLiteral("2"), kopia));
    std::unique_ptr<nadajSeriaNumerZlaResponse> nadane;
    EXPECT_TRUE(modul.SeriaINumerDokumentu(std::move(pary), nadane));

    std::unique_ptr<walidujDokumentyResponse> walidacja;
    docTypeRef_ListaDokumentow doWalidacji;
    doWalidacji.push_back(Dok(QStringLiteral("1"), oryginal));
    doWalidacji.push_back(Dok(QStringLiteral("2"), kopia));
    EXPECT_TRUE(
        modul.WalidacjaDokumentow(TrybWystawianiaEnumeracja::Biezacy, std::move(doWalidacji), walidacja));
    std::vector<docTypeRef_Dokument> wysylka;
    wysylka.push_back(Dok(QStringLiteral("1"), oryginal));
    wysylka.push_back(Dok(QStringLiteral("2"), kopia));
    std::unique_ptr<wyslijDokumentyResponse> wyslane;
    ASSERT_TRUE(modul.WysylkaDokumentow(TrybWystawianiaEnumeracja::Biezacy, std::move(wysylka), wyslane));
    ASSERT_EQ(wyslane->RezultatWysylki.size(), 1u);
    EXPECT_EQ(wyslane->RezultatWysylki[0].NrRef, (std::vector<QString>{"1", "2"}));
    ASSERT_EQ(wyslane->RezultatWysylki[0].UtworzoneUPP.size(), 2u);
    EXPECT_EQ(wyslane->RezultatWysylki[0].UtworzoneUPP[1].UPP, QStringLiteral("<upp>2</upp>"));
    EXPECT_EQ(wyslane->RezultatWalidacji->Rezultat, RezultatWalidacjiEnumeracja::POZYTYWNY);

    QString upp;
    EXPECT_TRUE(modul.UppDokumentu(RodzajDokumentuEnumeracja::ZLA, QStringLiteral("ZX"),
                                   QStringLiteral("1234567"), upp));
    std::unique_ptr<pobierzDokumentResponse> pobrany;
    EXPECT_TRUE(modul.PobranieDokumentu(KontekstDostepu::SzczegolyNowe, RodzajDokumentuEnumeracja::ZLA,
                                        SeriaNumer(QStringLiteral("ZX"), QStringLiteral("1234567")),
                                        pobrany));
    std::vector<docTypeRef_SeriaNumerZla> zla(1);
    zla[0].Seria = QStringLiteral("ZX");
    zla[0].Numer = QStringLiteral("1234567");
    std::unique_ptr<sprawdzMozliwoscAnulowaniaResponse> anulowanie;
    EXPECT_TRUE(modul.TestAnulowania(std::move(zla), anulowanie));
    std::unique_ptr<sprawdzMozliwoscElektronizacjiResponse> elektronizacja;
    EXPECT_TRUE(modul.TestElektronizacji({}, elektronizacja));
    std::unique_ptr<sprawdzMozliwoscUniewaznieniaResponse> uniewaznienie;
    EXPECT_TRUE(modul.TestUniewaznienia({}, uniewaznienie));
    auto notyfikacja = std::make_unique<docTypeRef_NotyfikujAnulowanieZlaIn>();
    notyfikacja->SeriaNumerZla.push_back(
        docTypeRef_SeriaNumerZla{QStringLiteral("ZX"), QStringLiteral("1234567")});
    notyfikacja->MiejsceWykonywaniaZawodu = QStringLiteral("Oddział wewnętrzny");
    std::unique_ptr<notyfikujAnulowanieZlaResponse> notyfikowane;
    EXPECT_TRUE(modul.AnulowanieZLA(std::move(notyfikacja), notyfikowane));
    std::unique_ptr<pobierzListeZlaUbezpieczonegoResponse> lista;
    EXPECT_TRUE(modul.ListaZla(KontekstDostepu::WyszukanieZla, Strona(), Pesel(QStringLiteral("85010112345")),
                               std::nullopt, std::nullopt, lista));
    std::unique_ptr<pobierzListePr4UbezpieczonegoResponse> pr4;
    EXPECT_TRUE(modul.ListaPr4(KontekstDostepu::WyszukanieZla, Strona(), Pesel(QStringLiteral("85010112345")),
                               zegar.Clock().Now().addDays(-30), zegar.Clock().Now(), pr4));

    EXPECT_TRUE(zus->SessionOpen());
    modul.Wylogowanie();
    EXPECT_FALSE(modul.Zalogowany());
    EXPECT_FALSE(zus->SessionOpen());

    EXPECT_EQ(zus->Bledy(), QStringList());
    const QStringList operacje = zus->Operations();
    EXPECT_EQ(QSet<QString>(operacje.cbegin(), operacje.cend()).size(), 23) << S(operacje.join(u' '));
    EXPECT_EQ(operacje.last(), QStringLiteral("usunSesje"));
}

// What the service reads of each message: the body element alone as it arrived.
TEST_F(ZUS2020UslugaTest, MessagesCarryTheirElementsAsTheServiceReadsThem) {
    TdmZUS_2020 modul;
    ASSERT_TRUE(Zaloguj(modul)) << S(modul.LastError);
    const XmlNamespaces ns{{QStringLiteral("z"), kKanal}};

    // The declaration is asked for with an empty body element.
    const XmlDocument oswiadczenie = Odebrane(zus->LastRequest(QStringLiteral("pobierzOswiadczenie")));
    EXPECT_EQ(oswiadczenie.XPathString(QStringLiteral("count(/z:pobierzOswiadczenie/node())"), ns),
              QStringLiteral("0"));

    // Three documents: three Dokument elements inline, each text arriving byte for byte and its
    // signature still verifying.
    const QList<QByteArray> dokumenty = {Kedu(11), Kedu(12), Kedu(13)};
    std::vector<docTypeRef_Dokument> wysylka;
    for (int i = 0; i < dokumenty.size(); ++i)
        wysylka.push_back(Dok(QString::number(i + 1), dokumenty[i]));
    std::unique_ptr<wyslijDokumentyResponse> wyslane;
    ASSERT_TRUE(modul.WysylkaDokumentow(TrybWystawianiaEnumeracja::Alternatywny, std::move(wysylka), wyslane))
        << S(modul.LastError);
    const XmlDocument wyslij = Odebrane(zus->LastRequest(QStringLiteral("wyslijDokumenty")));
    EXPECT_EQ(wyslij.XPathString(QStringLiteral("string(/z:wyslijDokumenty/Tryb)"), ns),
              QStringLiteral("Alternatywny"));
    const auto elementy = wyslij.XPathNodes(QStringLiteral("/z:wyslijDokumenty/Dokument"), ns);
    ASSERT_EQ(elementy.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(elementy[i].Attribute(QStringLiteral("NrRef")), QString::number(i + 1));
        const QByteArray tekst = elementy[i].XPathString(QStringLiteral("string(KEDU/KEDU)")).toUtf8();
        EXPECT_EQ(tekst, dokumenty[i]);
        const QString plik = podpisy->Path(QStringLiteral("odebrany%1.xml").arg(i));
        SigningTestBed::WriteFile(plik, tekst);
        QByteArray wynik;
        EXPECT_EQ(SigningTestBed::Run(QStringLiteral("xmlsec1"),
                                      {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"),
                                       podpisy->caFile, QStringLiteral("--enabled-key-data"),
                                       QStringLiteral("x509"), QStringLiteral("--id-attr:Id"),
                                       QStringLiteral("http://uri.etsi.org/01903/v1.3.2#:SignedProperties"),
                                       QStringLiteral("--id-attr:Id"),
                                       QStringLiteral("http://www.w3.org/2000/09/xmldsig#:Object"), plik},
                                      &wynik),
                  0)
            << wynik.toStdString();
    }

    // A list: one ListaDokumentow; one document: a bare Dokument.
    std::unique_ptr<walidujDokumentyResponse> walidacja;
    docTypeRef_ListaDokumentow lista;
    lista.push_back(Dok(QStringLiteral("1"), dokumenty[0]));
    lista.push_back(Dok(QStringLiteral("2"), dokumenty[1]));
    ASSERT_TRUE(modul.WalidacjaDokumentow(TrybWystawianiaEnumeracja::Biezacy, std::move(lista), walidacja));
    XmlDocument waliduj = Odebrane(zus->LastRequest(QStringLiteral("walidujDokumenty")));
    EXPECT_EQ(waliduj.XPathString(QStringLiteral("count(/z:walidujDokumenty/ListaDokumentow)"), ns),
              QStringLiteral("1"));
    EXPECT_EQ(waliduj.XPathString(
                  QStringLiteral("count(/z:walidujDokumenty/ListaDokumentow/Dokument[@NrRef])"), ns),
              QStringLiteral("2"));
    EXPECT_EQ(waliduj.XPathString(QStringLiteral("count(/z:walidujDokumenty/Dokument)"), ns),
              QStringLiteral("0"));
    ASSERT_TRUE(modul.WalidacjaDokumentow(TrybWystawianiaEnumeracja::Biezacy,
                                          Dok(QStringLiteral("7"), dokumenty[2]), walidacja));
    waliduj = Odebrane(zus->LastRequest(QStringLiteral("walidujDokumenty")));
    EXPECT_EQ(waliduj.XPathString(QStringLiteral("count(/z:walidujDokumenty/ListaDokumentow)"), ns),
              QStringLiteral("0"));
    EXPECT_EQ(waliduj.XPathString(QStringLiteral("string(/z:walidujDokumenty/Dokument/@NrRef)"), ns),
              QStringLiteral("7"));

    // The series and numbers travel inside "in" and come back inside "out".
    zus->SetAnswer(
        QStringLiteral("pobierzSeriaNumerZla"),
        QStringLiteral("<out><KolekcjaPaczekDokumentowZla><Oryginal><idDokumentu>1</idDokumentu></Oryginal>"
                       "<Kopia><idDokumentu>2</idDokumentu></Kopia><SeriaNumer>ZY7654321</SeriaNumer>"
                       "</KolekcjaPaczekDokumentowZla><Rezultat><KodBledu>0</KodBledu><OpisBledu/></Rezultat>"
                       "<idSesji xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:nil=\"true\"/>"
                       "</out>"));
    std::vector<KolekcjaPaczekDokumentowZla> paczki(1);
    paczki[0].Oryginal = std::make_unique<zus_2020::Dokument>();
    paczki[0].Oryginal->idDokumentu = QStringLiteral("1");
    paczki[0].Kopia = std::make_unique<zus_2020::Dokument>();
    paczki[0].Kopia->idDokumentu = QStringLiteral("2");
    std::unique_ptr<pobierzSeriaNumerZlaResponse> numery;
    ASSERT_TRUE(modul.PobierzSeriaINumerDokumentu(std::move(paczki), numery)) << S(modul.LastError);
    const XmlDocument pobierz = Odebrane(zus->LastRequest(QStringLiteral("pobierzSeriaNumerZla")));
    EXPECT_EQ(pobierz.XPathString(QStringLiteral("string(/z:pobierzSeriaNumerZla/in/idSesji)"), ns),
              FakeZusService::Sesja);
    EXPECT_EQ(
        pobierz.XPathString(QStringLiteral("count(/z:pobierzSeriaNumerZla/in/KolekcjaPaczekDokumentowZla/"
                                           "SeriaNumer[@*[local-name() = 'nil'] = 'true'])"),
                            ns),
        QStringLiteral("1"));
    ASSERT_TRUE(numery->out_);
    EXPECT_EQ(numery->out_->KolekcjaPaczekDokumentowZla.at(0).SeriaNumer, QStringLiteral("ZY7654321"));
    EXPECT_FALSE(numery->out_->idSesji.has_value());

    // Enumerations by their XML names (an optional text set to "" is an empty element: the wire
    // test below; the service takes no empty PESEL).
    docTypeRef_ZaswiadczenieLekarskieKsiFiltrowanie filtr;
    filtr.LogiczneZlaczenieWarunkow = OperatorAndOrEnum::OR_;
    filtr.WarunekFiltrowania.push_back({ZaswiadczenieLekarskieKsiKolumnyEnumeracja::NazwiskoUbezpieczonego,
                                        OperatorEnum::contains_, QStringLiteral("Kow")});
    docTypeRef_ZaswiadczenieLekarskieKsiSortowanie sortowanie{
        {ZaswiadczenieLekarskieKsiKolumnyEnumeracja::DataWystawieniaZla, SortowanieEnumeracja::DESC}};
    zus->SetAnswer(
        QStringLiteral("pobierzListeZlaUbezpieczonego"),
        QStringLiteral("<Rezultat><KodBledu>0</KodBledu><OpisBledu/></Rezultat><LiczbaWszystkichRekordow>3"
                       "</LiczbaWszystkichRekordow><ZaswiadczenieLekarskie><KodPokrewienstwa>1"
                       "</KodPokrewienstwa></ZaswiadczenieLekarskie><ZaswiadczenieLekarskie>"
                       "<KodPokrewienstwa>2</KodPokrewienstwa><SeriaZla></SeriaZla></ZaswiadczenieLekarskie>"
                       "<ZaswiadczenieLekarskie><KodPokrewienstwa>3</KodPokrewienstwa>"
                       "</ZaswiadczenieLekarskie>"));
    std::unique_ptr<pobierzListeZlaUbezpieczonegoResponse> zla;
    ASSERT_TRUE(modul.ListaZla(KontekstDostepu::WyszukanieZla, Strona(), Pesel(QStringLiteral("85010112345")),
                               sortowanie, filtr, zla))
        << S(modul.LastError);
    const XmlDocument listaZla = Odebrane(zus->LastRequest(QStringLiteral("pobierzListeZlaUbezpieczonego")));
    const QString z = QStringLiteral("/z:pobierzListeZlaUbezpieczonego/");
    for (const auto& [sciezka, oczekiwane] : std::vector<std::pair<QString, QString>>{
             {QStringLiteral("Filtrowanie/LogiczneZlaczenieWarunkow"), QStringLiteral("OR")},
             {QStringLiteral("Filtrowanie/WarunekFiltrowania/Operator"), QStringLiteral("contains")},
             {QStringLiteral("Filtrowanie/WarunekFiltrowania/Kolumna"),
              QStringLiteral("NazwiskoUbezpieczonego")},
             {QStringLiteral("Sortowanie/WarunekSortowania/Kierunek"), QStringLiteral("DESC")},
             {QStringLiteral("KontekstDostepu"), QStringLiteral("WyszukanieZla")},
             {QStringLiteral("Ubezpieczony/Pesel"), QStringLiteral("85010112345")},
             {QStringLiteral("count(Ubezpieczony/SeriaNumerPaszportu)"), QStringLiteral("0")},
         }) {
        const QString wyrazenie =
            sciezka.startsWith(QLatin1String("count(")) || sciezka.startsWith(QLatin1String("string-length("))
                ? QString(sciezka).insert(sciezka.indexOf(u'(') + 1, z)
                : QStringLiteral("string(") + z + sciezka + u')';
        EXPECT_EQ(listaZla.XPathString(wyrazenie, ns), oczekiwane) << S(wyrazenie);
    }
    ASSERT_EQ(zla->ZaswiadczenieLekarskie.size(), 3u);
    EXPECT_EQ(zla->LiczbaWszystkichRekordow, 3);
    const KodyPokrewienstwaEnumeracja kody[] = {
        KodyPokrewienstwaEnumeracja::_1, KodyPokrewienstwaEnumeracja::_2, KodyPokrewienstwaEnumeracja::_3};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(zla->ZaswiadczenieLekarskie[i].KodPokrewienstwa, kody[i]);
    EXPECT_EQ(zla->ZaswiadczenieLekarskie[1].SeriaZla, QString());
    EXPECT_FALSE(zla->ZaswiadczenieLekarskie[0].SeriaZla.has_value());
    EXPECT_EQ(zus->Bledy(), QStringList());
}

// The writer on its own, without the service: the forms of the fields a message can hold.
TEST(ZUS2020WireTest, FieldsAreWrittenByTheirForms) {
    pobierzListeZlaUbezpieczonego zadanie;
    zadanie.IdSesji = QStringLiteral("s<&>");
    zadanie.Stronicowanie = Strona();
    // Ubezpieczony left without an object: a nil element.
    docTypeRef_ZaswiadczenieLekarskieKsiFiltrowanie filtr;
    filtr.WarunekFiltrowania.push_back(
        {ZaswiadczenieLekarskieKsiKolumnyEnumeracja::SeriaZla, OperatorEnum::equalTo, QStringLiteral("ZX")});
    zadanie.Filtrowanie = std::move(filtr);
    XmlDocument dokument = XmlDocument::Create(QStringLiteral("z:pobierzListeZlaUbezpieczonego"), kKanal);
    wire::PiszPola(dokument.Root(), zadanie);
    const QString tekst = QString::fromUtf8(dokument.Root().ToUtf8());
    EXPECT_TRUE(tekst.contains(QStringLiteral("<IdSesji>s&lt;&amp;&gt;</IdSesji>"))) << S(tekst);
    EXPECT_TRUE(
        tekst.contains(QStringLiteral("<Ubezpieczony xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                      "xsi:nil=\"true\"/>")))
        << S(tekst);
    EXPECT_FALSE(tekst.contains(QStringLiteral("Sortowanie"))) << S(tekst);
    EXPECT_TRUE(tekst.contains(QStringLiteral("<LogiczneZlaczenieWarunkow>AND</LogiczneZlaczenieWarunkow>")))
        << S(tekst);
    EXPECT_TRUE(tekst.contains(QStringLiteral("<RekordyOd>0</RekordyOd><LiczbaRekordow>20</LiczbaRekordow>")))
        << S(tekst);

    // The family codes are the digits, both ways.
    for (const auto& [kod, xml] :
         {std::pair{KodyPokrewienstwaEnumeracja::_1, "1"}, std::pair{KodyPokrewienstwaEnumeracja::_2, "2"},
          std::pair{KodyPokrewienstwaEnumeracja::_3, "3"}}) {
        docTypeRef_ZaswiadczenieLekarskie zla;
        zla.KodPokrewienstwa = kod;
        zla.SeriaZla = QString();
        XmlDocument d = XmlDocument::Create(QStringLiteral("z"));
        wire::PiszPola(d.Root(), zla);
        EXPECT_EQ(d.Root().ToUtf8(),
                  QByteArray("<z><KodPokrewienstwa>") + xml + "</KodPokrewienstwa><SeriaZla></SeriaZla></z>");
        docTypeRef_ZaswiadczenieLekarskie przeczytane;
        wire::CzytajPola(d.Root(), przeczytane);
        EXPECT_EQ(przeczytane.KodPokrewienstwa, kod);
        EXPECT_EQ(przeczytane.SeriaZla, QString());
        EXPECT_FALSE(przeczytane.NumerZla.has_value());
    }

    // An unknown enumeration value or a number that is none cannot be read.
    for (const char* zle : {"<z><KodPokrewienstwa>4</KodPokrewienstwa></z>",
                            "<z><LiczbaDniPobytuWSzpitalu>dwa</LiczbaDniPobytuWSzpitalu></z>"}) {
        const XmlDocument d = XmlDocument::Parse(zle);
        docTypeRef_ZaswiadczenieLekarskie przeczytane;
        EXPECT_THROW(wire::CzytajPola(d.Root(), przeczytane), EKvnError) << zle;
    }
}

// The session's clock: activity within 1500 s keeps it; the getter never calls the service, and
// the next step ends the expired session first.
TEST_F(ZUS2020UslugaTest, TheSessionExpiresByTheClockAndTheNextStepEndsIt) {
    TdmZUS_2020 modul;
    ASSERT_TRUE(Zaloguj(modul)) << S(modul.LastError);
    const QDateTime start = modul.OstatniaAktywnosc;
    const int wywolania = zus->Bed().Server().RequestCount();

    zegar.Clock().SetNow(start.addSecs(1499));
    EXPECT_TRUE(modul.Zalogowany());
    zegar.Clock().SetNow(start.addSecs(1501));
    EXPECT_FALSE(modul.Zalogowany());
    EXPECT_FALSE(modul.Zalogowany());
    EXPECT_EQ(zus->Bed().Server().RequestCount(), wywolania);
    EXPECT_TRUE(zus->SessionOpen());

    bool uprawniony = true;
    EXPECT_FALSE(modul.UprawnieniaLekarza(zegar.Clock().Now(), uprawniony));
    EXPECT_FALSE(uprawniony);
    const QStringList operacje = zus->Operations();
    ASSERT_GE(operacje.size(), 2);
    EXPECT_EQ(operacje.mid(operacje.size() - 2),
              (QStringList{QStringLiteral("usunSesje"), QStringLiteral("pobierzUprawnieniaNaDzien")}));
    EXPECT_FALSE(zus->SessionOpen());
    EXPECT_TRUE(modul.LastError.startsWith(QLatin1String("-2 : "))) << S(modul.LastError);
}

TEST_F(ZUS2020UslugaTest, AFailingExpiryLogoutRaisesNothing) {
    zus->SetFault(QStringLiteral("usunSesje"), QStringLiteral("Usługa niedostępna"));
    {
        TdmZUS_2020 modul;
        ASSERT_TRUE(Zaloguj(modul)) << S(modul.LastError);
        zegar.Clock().SetNow(modul.OstatniaAktywnosc.addSecs(1600));
        EXPECT_FALSE(modul.Zalogowany());
        bool uprawniony = false;
        EXPECT_NO_THROW(modul.UprawnieniaLekarza(zegar.Clock().Now(), uprawniony));
        EXPECT_FALSE(modul.Zalogowany());
        // An explicit logout passes its failure on.
        ASSERT_TRUE(Zaloguj(modul)) << S(modul.LastError);
        EXPECT_THROW(modul.Wylogowanie(), EKvnError);
        EXPECT_FALSE(modul.Zalogowany());
        ASSERT_TRUE(Zaloguj(modul)) << S(modul.LastError);
    }
    // The destructor tried to end the last session and raised nothing.
    EXPECT_EQ(zus->Operations().last(), QStringLiteral("usunSesje"));
}

// The login's own success rule, apart from the results of every other operation.
TEST_F(ZUS2020UslugaTest, TheLoginSucceedsOnAnEmptyOrZeroCodeOnly) {
    const struct {
        const char* kod;
        bool zalogowany;
    } przypadki[] = {{"0", true}, {"00", true}, {"", true}, {"-1", false}, {"x", false}, {"1", false}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.kod);
        zus->SetLoginCode(QString::fromLatin1(p.kod));
        TdmZUS_2020 modul;
        EXPECT_EQ(Zaloguj(modul), p.zalogowany) << S(modul.LastError);
        EXPECT_EQ(modul.Zalogowany(), p.zalogowany);
        // A refused login keeps the identifier the service gave.
        EXPECT_EQ(modul.IdSesjii, FakeZusService::Sesja);
        if (!p.zalogowany) {
            EXPECT_EQ(modul.LastError, QString::fromLatin1(p.kod) + QStringLiteral(" : Odmowa logowania"));
        }
    }
    TdmZUS_2020 modul;
    docTypeRef_Rezultat rezultat{QStringLiteral("00"), QStringLiteral("Prawie dobrze")};
    EXPECT_FALSE(modul.ZUSRezultat(&rezultat));
    EXPECT_EQ(modul.LastError, QStringLiteral("00 : Prawie dobrze"));
    rezultat.KodBledu = QStringLiteral("0");
    EXPECT_TRUE(modul.ZUSRezultat(&rezultat));
    EXPECT_EQ(modul.LastError, QString());
}

TEST_F(ZUS2020UslugaTest, FailuresReturnFalseWithTheirReason) {
    {
        TdmZUS_2020 modul;
        ASSERT_TRUE(Zaloguj(modul)) << S(modul.LastError);
        // The answers below break the description on purpose: what the client does with them.
        zus->SetOdpowiedziZgodneZOpisem(false);
        zus->SetAnswer(QStringLiteral("pobierzIdentyfikatorDokumentu"),
                       QStringLiteral("<IdDokumentu>1</IdDokumentu>"));
        std::unique_ptr<pobierzIdentyfikatorDokumentuResponse> odpowiedz;
        EXPECT_FALSE(modul.IdentyfikatoryDokumentu(1, odpowiedz));
        EXPECT_EQ(modul.LastError, QStringLiteral("Odpowiedź systemu ZUS nie zawiera wyniku operacji"));
        // A fault is the service's reason.
        zus->SetFault(QStringLiteral("rezerwujSeriaNumerZla"), QStringLiteral("Błąd wewnętrzny usługi"));
        std::unique_ptr<rezerwujSeriaNumerZlaResponse> rezerwacja;
        EXPECT_FALSE(modul.RezerwujNumeryZla(1, rezerwacja));
        EXPECT_EQ(modul.LastError, QStringLiteral("Błąd wewnętrzny usługi"));
        EXPECT_FALSE(rezerwacja);
        // Elements the client does not know are passed over.
        zus->SetAnswer(
            QStringLiteral("pobierzSlownikPrzyczynAnulowania"),
            QStringLiteral(
                "<Przyczyna><Kod>1</Kod><Nazwa>A</Nazwa><Opis>A</Opis></Przyczyna><Rezultat><KodBledu>"
                "0</KodBledu><OpisBledu/></Rezultat><ZaswiadczenieLekarskie/>"));
        EXPECT_EQ(modul.SlownikPrzyczynyAnulowania(), QStringLiteral("1=A"));
    }
    {
        // A slow answer: the time limit of [ZUS] ends the call.
        program->IniFile.WriteAsString(QStringLiteral("ZUS"), QStringLiteral("LimitCzasu"),
                                       QStringLiteral("1"));
        zus->SetDelay(QStringLiteral("pobierzOswiadczenie"), 4000);
        TdmZUS_2020 modul;
        EXPECT_EQ(modul.OswiadczenieLogowania(), QByteArray());
        EXPECT_TRUE(modul.LastError.startsWith(
            QStringLiteral("Brak połączenia z systemem ZUS. Sprawdź połączenie internetowe - ")))
            << S(modul.LastError);
        EXPECT_GT(modul.LastError.size(), 70);
        // An operation past the limit returns false with the transport's reason.
        zus->SetDelay(QStringLiteral("pobierzOswiadczenie"), 0);
        ASSERT_TRUE(Zaloguj(modul)) << S(modul.LastError);
        zus->SetDelay(QStringLiteral("pobierzUprawnieniaNaDzien"), 4000);
        bool uprawniony = true;
        EXPECT_FALSE(modul.UprawnieniaLekarza(zegar.Clock().Now(), uprawniony));
        EXPECT_FALSE(uprawniony);
        EXPECT_FALSE(modul.LastError.isEmpty());
    }
    {
        // A wrong password is refused by the service before anything is read.
        UstawPolaczenie();
        program->Variables.WriteAsString(QStringLiteral("ZUS"), QStringLiteral("ZUS_Haslo"),
                                         QStringLiteral("zle"));
        TdmZUS_2020 modul;
        EXPECT_EQ(modul.OswiadczenieLogowania(), QByteArray());
        EXPECT_TRUE(modul.LastError.endsWith(QLatin1String("401"))) << S(modul.LastError);
    }
    // Without the host, the user or the password nothing is sent.
    const int wywolania = zus->Bed().Server().RequestCount();
    for (const auto& [sekcja, klucz, zmienna] :
         {std::tuple{"ZUS", "Serwer", false}, std::tuple{"ZUS", "ZUS_Uzytkownik", true},
          std::tuple{"ZUS", "ZUS_Haslo", true}}) {
        SCOPED_TRACE(klucz);
        UstawPolaczenie();
        (zmienna ? program->Variables : program->IniFile)
            .WriteAsString(QString::fromLatin1(sekcja), QString::fromLatin1(klucz), QString());
        TdmZUS_2020 modul;
        EXPECT_EQ(modul.OswiadczenieLogowania(), QByteArray());
        EXPECT_EQ(modul.LastError, QStringLiteral("Brak ustawień połączenia z systemem ZUS"));
        EXPECT_FALSE(modul.Logowanie("<a/>", 0));
        EXPECT_EQ(modul.LastError, QStringLiteral("Brak ustawień połączenia z systemem ZUS"));
        bool uprawniony = false;
        EXPECT_FALSE(modul.UprawnieniaLekarza(zegar.Clock().Now(), uprawniony));
        EXPECT_EQ(modul.LastError, QStringLiteral("Brak ustawień połączenia z systemem ZUS"));
    }
    EXPECT_EQ(zus->Bed().Server().RequestCount(), wywolania);
}

// The channel's password as an installation keeps it: sealed under the installation key.
TEST_F(ZUS2020UslugaTest, TheSealedPasswordOpensTheChannel) {
    const QTemporaryDir folder;
    program->IniFile.WriteAsString(QStringLiteral("INSTALACJA"), QStringLiteral("PlikKlucza"),
                                   WriteInstallationKey(folder));
    const QString sealed = KvnSekrety::Zabezpiecz(FakeZusService::Haslo);
    ASSERT_TRUE(KvnSekrety::Zabezpieczone(sealed));
    program->Variables.WriteAsString(QStringLiteral("ZUS"), QStringLiteral("ZUS_Haslo"), sealed);
    TdmZUS_2020 modul;
    EXPECT_TRUE(Zaloguj(modul)) << S(modul.LastError);
    EXPECT_EQ(zus->Bledy(), QStringList());
}

TEST_F(ZUS2020UslugaTest, TheReceiptIsStoredAsXml) {
    TdmZUS_2020 modul;
    ASSERT_TRUE(Zaloguj(modul)) << S(modul.LastError);
    const QString ok = QStringLiteral("<Rezultat><KodBledu>0</KodBledu><OpisBledu/></Rezultat>");
    const struct {
        const char* upp;
        const char* oczekiwane;
    } przypadki[] = {
        {"&lt;![CDATA[&lt;UPP&gt;potwierdzenie&lt;/UPP&gt;]]&gt;", "<UPP>potwierdzenie</UPP>"},
        {"&lt;UPP&gt;gotowe&lt;/UPP&gt;", "<UPP>gotowe</UPP>"},
        {"Przyjęto dokument ZX1234567",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<upp>Przyjęto dokument "
         "ZX1234567</upp>"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.upp);
        zus->SetAnswer(QStringLiteral("pobierzUppDlaDokumentu"),
                       ok + QStringLiteral("<UPP><UPP>%1</UPP></UPP>").arg(QString::fromUtf8(p.upp)));
        QString upp = QStringLiteral("stare");
        EXPECT_TRUE(modul.UppDokumentu(RodzajDokumentuEnumeracja::AZLA, QStringLiteral("ZX"),
                                       QStringLiteral("1234567"), upp));
        EXPECT_EQ(upp, QString::fromUtf8(p.oczekiwane));
    }
    const XmlDocument zadanie = Odebrane(zus->LastRequest(QStringLiteral("pobierzUppDlaDokumentu")));
    EXPECT_EQ(zadanie.XPathString(QStringLiteral("string(/*/RodzajDokumentu)")), QStringLiteral("AZLA"));
    zus->SetFault(QStringLiteral("pobierzUppDlaDokumentu"), QStringLiteral("Brak dokumentu"));
    QString upp = QStringLiteral("stare");
    EXPECT_FALSE(modul.UppDokumentu(RodzajDokumentuEnumeracja::ZLA, QStringLiteral("ZX"),
                                    QStringLiteral("1234567"), upp));
    EXPECT_EQ(upp, QString());
    EXPECT_EQ(modul.LastError, QString());
}

TEST_F(ZUS2020UslugaTest, TheCancellationReasonsAreOneLineEach) {
    TdmZUS_2020 modul;
    ASSERT_TRUE(Zaloguj(modul)) << S(modul.LastError);
    zus->SetAnswer(
        QStringLiteral("pobierzSlownikPrzyczynAnulowania"),
        QStringLiteral(
            "<Przyczyna><Kod>1</Kod><Nazwa>Błąd w dacie</Nazwa><Opis>Błąd w dacie</Opis></Przyczyna>"
            "<Przyczyna><Kod>2</Kod><Nazwa>Inny pacjent</Nazwa><Opis>Zaświadczenie wystawiono "
            "innej osobie</Opis></Przyczyna><Rezultat><KodBledu>0</KodBledu><OpisBledu/>"
            "</Rezultat>"));
    EXPECT_EQ(modul.SlownikPrzyczynyAnulowania(),
              QStringLiteral("1=Błąd w dacie\n2=Inny pacjent (Zaświadczenie wystawiono innej osobie)"));
    zus->SetAnswer(
        QStringLiteral("pobierzSlownikPrzyczynAnulowania"),
        QStringLiteral(
            "<Rezultat><KodBledu>12</KodBledu><OpisBledu>Słownik niedostępny</OpisBledu></Rezultat>"));
    EXPECT_EQ(modul.SlownikPrzyczynyAnulowania(), QString());
    EXPECT_EQ(modul.LastError, QStringLiteral("12 : Słownik niedostępny"));
}

TEST_F(ZUS2020UslugaTest, EveryExchangeIsLoggedInTheFolderWithoutTheSession) {
    const QString katalog = podpisy->Path(QStringLiteral("dziennik-zus"));
    QDir(katalog).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(katalog));
    program->IniFile.WriteAsString(QStringLiteral("PROGRAM"), QStringLiteral("KATALOGZUS"), katalog);
    {
        TdmZUS_2020 modul;
        ASSERT_TRUE(Zaloguj(modul)) << S(modul.LastError);
    }
    for (const QString& nazwa :
         {QStringLiteral("zalogujPodpisem_request.xml"), QStringLiteral("zalogujPodpisem_response.xml"),
          QStringLiteral("pobierzOswiadczenie_response.xml"), QStringLiteral("usunSesje_request.xml")}) {
        SCOPED_TRACE(S(nazwa));
        QFile plik(QDir(katalog).filePath(nazwa));
        ASSERT_TRUE(plik.open(QIODevice::ReadOnly));
        EXPECT_EQ(plik.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                        QFileDevice::WriteGroup | QFileDevice::WriteOther),
                  QFileDevice::Permissions());
        const QString tekst = QString::fromUtf8(plik.readAll());
        EXPECT_FALSE(tekst.contains(FakeZusService::Sesja)) << S(tekst);
        EXPECT_TRUE(tekst.contains(QStringLiteral("Envelope"))) << S(tekst);
    }
    QFile odpowiedz(QDir(katalog).filePath(QStringLiteral("pobierzOswiadczenie_response.xml")));
    ASSERT_TRUE(odpowiedz.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(odpowiedz.readAll()).contains(QStringLiteral("Oświadczam")));

    // Without the setting nothing is written.
    QDir(katalog).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(katalog));
    program->IniFile.WriteAsString(QStringLiteral("PROGRAM"), QStringLiteral("KATALOGZUS"), QString());
    {
        TdmZUS_2020 modul;
        ASSERT_TRUE(Zaloguj(modul)) << S(modul.LastError);
    }
    EXPECT_TRUE(QDir(katalog).isEmpty());
}

TEST_F(ZUS2020UslugaTest, TheInsuredPersonIsIdentifiedByPeselOrPassport) {
    auto zbior = std::make_unique<KvnDataSet>();
    for (const char* pole : {"PESEL", "DOWOD", "TYPDOWODU"})
        zbior->AddField(QString::fromLatin1(pole), KvnFieldType::String, 20);
    zbior->CreateDataSet();
    const struct {
        const char *pesel, *dowod, *typ;
        const char *oczekiwanyPesel, *oczekiwanyPaszport;
    } przypadki[] = {
        {"85010112345", "AB1234567", "2", "85010112345", nullptr},
        {"", "AB1234567", "2", nullptr, "AB1234567"},
        {"", "ABC123456", "1", nullptr, nullptr},
        {"", "", "2", nullptr, nullptr},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::string(p.pesel) + "/" + p.dowod + "/" + p.typ);
        zbior->Append();
        zbior->FieldByName(QStringLiteral("PESEL")).SetAsString(QString::fromLatin1(p.pesel));
        zbior->FieldByName(QStringLiteral("DOWOD")).SetAsString(QString::fromLatin1(p.dowod));
        zbior->FieldByName(QStringLiteral("TYPDOWODU")).SetAsString(QString::fromLatin1(p.typ));
        zbior->Post();
        const auto ubezpieczony = TdmZUS_2020::UtworzUbezpieczonego(*zbior);
        if (p.oczekiwanyPesel == nullptr && p.oczekiwanyPaszport == nullptr) {
            EXPECT_EQ(ubezpieczony, nullptr);
            continue;
        }
        ASSERT_NE(ubezpieczony, nullptr);
        EXPECT_EQ(ubezpieczony->Pesel,
                  p.oczekiwanyPesel ? std::optional(QString::fromLatin1(p.oczekiwanyPesel)) : std::nullopt);
        EXPECT_EQ(ubezpieczony->SeriaNumerPaszportu,
                  p.oczekiwanyPaszport ? std::optional(QString::fromLatin1(p.oczekiwanyPaszport))
                                       : std::nullopt);
    }
}

// The service refuses what its published description does not allow, with a bare SOAP fault of
// the client (the description declares no fault detail); what it allows goes through.
TEST_F(ZUS2020UslugaTest, TheServiceRefusesARequestItsDescriptionDoesNotAllow) {
    const QString ns = QStringLiteral(" xmlns:ns=\"http://zus.pl/b2b/zus/channel/gabinetowe\"");
    const struct {
        const char* opis;
        const char* operacja;
        QString tresc;
        bool odmowa;
    } przypadki[] = {
        {"a session identifier of letters and digits", "usunSesje",
         QStringLiteral("<ns:usunSesje%1><IdSesji>SES1</IdSesji></ns:usunSesje>"), false},
        {"a hyphen the identifier's type does not allow", "usunSesje",
         QStringLiteral("<ns:usunSesje%1><IdSesji>SES-1</IdSesji></ns:usunSesje>"), true},
        {"a required child missing", "pobierzIdentyfikatorDokumentu",
         QStringLiteral("<ns:pobierzIdentyfikatorDokumentu%1><IdSesji>SES1</IdSesji>"
                        "</ns:pobierzIdentyfikatorDokumentu>"),
         true},
        {"a negative count", "pobierzIdentyfikatorDokumentu",
         QStringLiteral("<ns:pobierzIdentyfikatorDokumentu%1><IdSesji>SES1</IdSesji><IloscIdentyfikatorow>-1"
                        "</IloscIdentyfikatorow></ns:pobierzIdentyfikatorDokumentu>"),
         true},
        {"a login method outside its enumeration", "zalogujPodpisem",
         QStringLiteral("<ns:zalogujPodpisem%1><PodpisaneOswiadczenie>x</PodpisaneOswiadczenie>"
                        "<MetodaWeryfikacji>haslo</MetodaWeryfikacji></ns:zalogujPodpisem>"),
         true},
        {"children out of the schema's order", "rezerwujSeriaNumerZla",
         QStringLiteral("<ns:rezerwujSeriaNumerZla%1><Liczba>1</Liczba><IdSesji>SES1</IdSesji>"
                        "</ns:rezerwujSeriaNumerZla>"),
         true},
        {"a child the description does not know", "wyslijDokumenty",
         QStringLiteral(
             "<ns:wyslijDokumenty%1><IdSesji>SES1</IdSesji><Tryb>Biezacy</Tryb><Dokument "
             "NrRef=\"1\"><KEDU><KEDU>k</KEDU></KEDU></Dokument><Pilne>T</Pilne></ns:wyslijDokumenty>"),
         true},
        {"a qualified child", "usunSesje",
         QStringLiteral("<ns:usunSesje%1><ns:IdSesji>SES1</ns:IdSesji></ns:usunSesje>"), true},
        {"an operation the description does not have", "pobierzCosNowego",
         QStringLiteral("<ns:pobierzCosNowego%1><IdSesji>SES1</IdSesji></ns:pobierzCosNowego>"), true},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const int bledy = int(zus->Bledy().size());
        const HttpResponse odpowiedz =
            Wyslij(QStringLiteral("zus_channel_zla_Binder_") + QLatin1String(p.operacja), p.tresc.arg(ns));
        const XmlDocument koperta = XmlDocument::Parse(odpowiedz.Body);
        const XmlNamespaces s = {
            {QStringLiteral("s"), QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/")}};
        if (!p.odmowa) {
            EXPECT_EQ(odpowiedz.StatusCode, 200);
            EXPECT_EQ(koperta.XPathString(QStringLiteral("local-name(/s:Envelope/s:Body/*)"), s),
                      QStringLiteral("usunSesjeResponse"));
            continue;
        }
        EXPECT_EQ(odpowiedz.StatusCode, 500);
        EXPECT_EQ(koperta.XPathString(QStringLiteral("string(/s:Envelope/s:Body/s:Fault/faultcode)"), s),
                  QStringLiteral("soapenv:Client"));
        EXPECT_TRUE(koperta.XPathString(QStringLiteral("string(/s:Envelope/s:Body/s:Fault/faultstring)"), s)
                        .startsWith(QStringLiteral("Niepoprawne zapytanie: ")));
        EXPECT_EQ(koperta.XPathString(QStringLiteral("count(/s:Envelope/s:Body/s:Fault/detail)"), s),
                  QStringLiteral("0"));
        ASSERT_EQ(zus->Bledy().size(), bledy + 1);
        EXPECT_TRUE(zus->Bledy().last().startsWith(QLatin1String(p.operacja) + QStringLiteral(": ")))
            << S(zus->Bledy().last());
    }
    // A wrong SOAPAction for a body the description allows is refused too.
    const HttpResponse zlaAkcja =
        Wyslij(QStringLiteral("zus_channel_zla_Binder_usunSesjeV2"),
               QStringLiteral("<ns:usunSesje%1><IdSesji>SES1</IdSesji></ns:usunSesje>").arg(ns));
    EXPECT_EQ(zlaAkcja.StatusCode, 500);
    EXPECT_TRUE(zus->Bledy().last().contains(QStringLiteral("SOAPAction"))) << S(zus->Bledy().last());
}

// An answer of the fake that its description does not allow fails the test that got it.
TEST_F(ZUS2020UslugaTest, TheFakesOwnAnswerIsHeldToTheDescription) {
    // Rezultat without its OpisBledu.
    zus->SetAnswer(QStringLiteral("usunSesje"),
                   QStringLiteral("<Rezultat><KodBledu>0</KodBledu></Rezultat>"));
    TdmZUS_2020 modul;
    ASSERT_TRUE(Zaloguj(modul)) << S(modul.LastError);
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(modul.Wylogowanie(),
                                           "the fake's answer breaks the service description");
    EXPECT_TRUE(
        zus->Bledy().last().startsWith(QStringLiteral("usunSesje: odpowiedź niezgodna z opisem usługi")))
        << S(zus->Bledy().join(u'\n'));
}
