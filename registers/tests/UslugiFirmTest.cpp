#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "platform/core/KvnError.h"
#include "platform/xml/XmlDocument.h"
#include "registers/firms/dmBRI.h"
#include "registers/firms/dmFirmy.h"
#include "testsupport/db/SessionTestBed.h"
#include "testsupport/net/FakeRegonService.h"
#include "testsupport/net/HttpsTestBed.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

const char* kVatNs = "http://uslugi.test/uslugiBiznesowe/uslugiDomenowe/AP/WeryfikacjaVAT/2018/03/01";

std::string VatAnswer(const char* komunikat) {
    return std::string(
               "<?xml version=\"1.0\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\">"
               "<s:Body><WynikOperacji xmlns=\"") +
           kVatNs + "\"><Kod>C</Kod><Komunikat>" + komunikat +
           "</Komunikat></WynikOperacji></s:Body></s:Envelope>";
}

class UslugiFirmTest : public SysdbaSessionTest {
protected:
    UslugiFirmTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        program->UserKey = 7;
        bed = std::make_unique<HttpsTestBed>();
    }
    void TearDown() override {
        bed.reset();
        SysdbaSessionTest::TearDown();
    }

    void Start() {
        bed->Start();
        program->IniFile.SetParamText(
            QStringLiteral("[USLUGI]\r\nVAT_ADRES=%1\r\nVAT_NAMESPACE=http://uslugi.test/\r\n"
                           "BIALALISTA_ADRES=%2\r\nBIR_ADRES=%3\r\nBIR_NAMESPACE=http://CIS\r\n"
                           "BIR_KLUCZ=abcdef0123456789abcd\r\nCA_PLIK=%4\r\n")
                .arg(bed->Url(QStringLiteral("/vat")), bed->Url(QStringLiteral("/wl/")),
                     bed->Url(QStringLiteral("/")), bed->CaFile()));
    }

    int Testy(int firma) { return Db().Count("SELECT COUNT(*) FROM Testy_vat WHERE FIRMA = :f", {firma}); }

    std::unique_ptr<HttpsTestBed> bed;
};

TEST_F(UslugiFirmTest, VatStatusIsRecordedAndATimeoutRecordsNothing) {
    bed->Server().Post("/vat", [](const httplib::Request& request, httplib::Response& response) {
        if (request.body.find("5550001111") == std::string::npos)
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        response.set_content(VatAnswer("Podmiot zarejestrowany jako podatnik VAT czynny"), "text/xml");
    });
    Start();
    TdmFirmy dm;
    dm.FirmyOtworz(7001);
    EXPECT_EQ(dm.SprawdzenieNIPNaDzis(QStringLiteral("555-000-11-11")),
              QStringLiteral("Podmiot zarejestrowany jako podatnik VAT czynny"));
    const FakeHttpRequest zapytanie = bed->Server().LastRequest();
    EXPECT_EQ(zapytanie.Header("SOAPAction"), QByteArray("\"") + kVatNs + "/WeryfikacjaVAT/SprawdzNIP\"");
    EXPECT_TRUE(zapytanie.Body.contains(">5550001111<"));
    EXPECT_EQ(Testy(7001), 1);
    EXPECT_EQ(Db().Select("SELECT ODPOWIEDZ FROM Testy_vat WHERE FIRMA = 7001").toString(),
              QStringLiteral("Podmiot zarejestrowany jako podatnik VAT czynny"));

    EXPECT_TRUE(dm.SprawdzenieNIPNaDzien(QStringLiteral("5550001111"), QDate(2025, 3, 1))
                    .startsWith(QStringLiteral("Na dzień 01.03.2025 : ")));
    EXPECT_EQ(Testy(7001), 2);

    dm.LimitCzasuMs = 300;
    EXPECT_TRUE(dm.SprawdzenieNIPNaDzis(QStringLiteral("1110001111"))
                    .startsWith(QStringLiteral("Błąd wywołania : ")));
    EXPECT_EQ(Testy(7001), 2);
    EXPECT_THROW(dm.SprawdzenieNIPNaDzis(QStringLiteral(" - ")), EKvnError);
}

TEST_F(UslugiFirmTest, WhiteListAnswersAndErrors) {
    bed->Server().Get(R"(/wl/api/search/nip/(\d+))", [](const httplib::Request& request,
                                                        httplib::Response& response) {
        // The interface's error form: code and message at the top level.
        if (request.matches[1] == "1112223333") {
            response.status = 400;
            response.set_content(R"({"code":"WL-115","message":"Nieprawidłowy NIP."})",
                                 "application/json;charset=UTF-8");
            return;
        }
        response.set_content(R"({"result":{"subject":null,"requestId":"Ab12-cd34"}})", "application/json");
    });
    bed->Server().Get(R"(/wl/api/check/nip/(\d+)/bank-account/(\d+))",
                      [](const httplib::Request&, httplib::Response& response) {
                          response.set_content(R"({"result":{"accountAssigned":"TAK","requestId":"Zz-1"}})",
                                               "application/json");
                      });
    Start();
    TdmFirmy dm;
    dm.RP_NIP(7002, QStringLiteral("444-000-11-11"), QDate(2025, 5, 2));
    EXPECT_EQ(bed->Server().LastRequest().Path, QStringLiteral("/wl/api/search/nip/4440001111"));
    EXPECT_EQ(dm.RP_Dane().ReadAsString(QStringLiteral("Ogolne"), QStringLiteral("nazwa")),
              QStringLiteral("BRAK DANYCH"));
    EXPECT_EQ(dm.RP_ID, QStringLiteral("Ab12-cd34"));
    EXPECT_EQ(Db().Select("SELECT TYP FROM Testy_vat WHERE FIRMA = 7002").toString(), QStringLiteral("K"));

    dm.RP_NIPKonto(7003, QStringLiteral("4440001111"), QStringLiteral("61 1090 1014 0000 0712 1981 2874"),
                   QDate(2025, 5, 2));
    EXPECT_TRUE(bed->Server().LastRequest().Path.endsWith(
        QStringLiteral("/bank-account/61109010140000071219812874")));
    EXPECT_EQ(dm.RP_Dane().ReadAsString(QStringLiteral("Ogolne"), QStringLiteral("accountAssigned")),
              QStringLiteral("TAK"));
    EXPECT_EQ(Db().Select("SELECT ODPOWIEDZ FROM Testy_vat WHERE FIRMA = 7003").toString(),
              QStringLiteral("Sprawdzenie konta bankowego : 61 1090 1014 0000 0712 1981 2874"));

    try {
        dm.RP_NIP(7004, QStringLiteral("1112223333"), QDate(2025, 5, 2));
        ADD_FAILURE() << "no error";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("RP_Get(") +
                                   bed->Url(QStringLiteral("/wl/api/search/nip/1112223333?date=2025-05-02")) +
                                   QStringLiteral("): WL-115 : Nieprawidłowy NIP."));
    }
    EXPECT_EQ(dm.RP_ResponseCode, 400);
    const struct {
        const char* odpowiedz;
        const char* blad;
    } odpowiedzi[] = {
        {R"({"code":"WL-115","message":"Nieprawidłowy NIP."})", "WL-115 : Nieprawidłowy NIP."},
        {R"({"exception":{"code":"WL-113","message":"Pole 'nip' ma nieprawidłową długość."}})",
         "WL-113 : Pole 'nip' ma nieprawidłową długość."},
        {R"({"exception":{"code":"WL-190"},"message":"Niepoprawne żądanie."})",
         "WL-190 : Niepoprawne żądanie."},
        {R"({"result":{"subject":null,"requestId":"Ab12-cd34"},"code":"x"})", nullptr},
    };
    for (const auto& o : odpowiedzi) {
        SCOPED_TRACE(o.odpowiedz);
        if (o.blad == nullptr) {
            EXPECT_TRUE(dm.RP_UtworzDane(QString::fromUtf8(o.odpowiedz)));
            continue;
        }
        try {
            dm.RP_UtworzDane(QString::fromUtf8(o.odpowiedz));
            ADD_FAILURE() << "no error";
        } catch (const EKvnError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(o.blad));
        }
    }
    EXPECT_EQ(Testy(7004), 0);
}

TEST_F(UslugiFirmTest, RegonEnvelopesSessionAndLogoutAfterAFault) {
    FakeRegonService regon;
    regon.SetSearchResult(QStringLiteral("5260001246"),
                          {{{QStringLiteral("Regon"), QStringLiteral("01234567800012")},
                            {QStringLiteral("Nazwa"), QStringLiteral("ŁÓDZKA SPÓŁDZIELNIA „ŻAK” & SYN")},
                            {QStringLiteral("Miejscowosc"), QStringLiteral("Łódź")}}});
    regon.SetFullReport(QStringLiteral("012345678"),
                        {{QStringLiteral("praw_regon9"), QStringLiteral("012345678")},
                         {QStringLiteral("praw_nazwa"), QStringLiteral("Źródło <S.A.>")}});
    regon.Start();
    program->IniFile.SetParamText(QStringLiteral("[USLUGI]\r\n") + regon.SettingsText());

    const QString dane = DaneRegonWgNip(QStringLiteral("526-000-12-46"));
    const XmlDocument odczytane = XmlDocument::Parse(dane.toUtf8());
    EXPECT_EQ(odczytane.Root().FindDescendant(QStringLiteral("Nazwa")).Text(),
              QStringLiteral("ŁÓDZKA SPÓŁDZIELNIA „ŻAK” & SYN"));
    EXPECT_EQ(odczytane.Root().FindDescendant(QStringLiteral("Regon")).Text(),
              QStringLiteral("01234567800012"));
    EXPECT_EQ(odczytane.Root().FindDescendant(QStringLiteral("Miejscowosc")).Text(), QStringLiteral("Łódź"));
    EXPECT_FALSE(dane.contains(QStringLiteral("SilosID")));
    EXPECT_FALSE(dane.contains(QStringLiteral("RegonLink")));
    EXPECT_FALSE(dane.contains(QStringLiteral("<Typ>")));
    EXPECT_EQ(regon.Operations(), (QStringList{"Zaloguj", "DaneSzukaj", "Wyloguj"}));

    const std::vector<FakeHttpRequest> zapytania = regon.Bed().Server().Requests();
    ASSERT_EQ(zapytania.size(), 3u);
    const QString ns = QStringLiteral("http://CIS/BIR/PUBL/2014/07");
    const struct {
        const char* pierwszy;
        QString sid;
    } oczekiwane[] = {{"Action", {}}, {"To", FakeRegonService::Session}, {"To", FakeRegonService::Session}};
    for (size_t i = 0; i < zapytania.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(zapytania[i].Header("Content-Type"), QByteArray("application/soap+xml; charset=\"utf-8\""));
        EXPECT_EQ(zapytania[i].Header("sid"), oczekiwane[i].sid.toUtf8());
        const XmlDocument doc = XmlDocument::Parse(zapytania[i].Body);
        const XmlNode naglowek = doc.Root().FindChild(QStringLiteral("Header"));
        EXPECT_EQ(naglowek.FirstChildElement().LocalName(), QString::fromLatin1(oczekiwane[i].pierwszy));
        EXPECT_EQ(naglowek.FindChild(QStringLiteral("Action")).Text(),
                  ns + QStringLiteral("/IUslugaBIRzewnPubl/") + regon.Operations().at(int(i)));
        EXPECT_EQ(naglowek.FindChild(QStringLiteral("To")).Text(),
                  regon.Bed().Url(QStringLiteral("/wsBIR/UslugaBIRzewnPubl.svc")));
    }
    const XmlDocument zaloguj = XmlDocument::Parse(zapytania[0].Body);
    EXPECT_EQ(zaloguj.Root().FindDescendant(QStringLiteral("pKluczUzytkownika")).Text(),
              FakeRegonService::Key);
    const XmlDocument szukaj = XmlDocument::Parse(zapytania[1].Body);
    const XmlNode nip = szukaj.Root().FindDescendant(QStringLiteral("Nip"));
    EXPECT_EQ(nip.Text(), QStringLiteral("5260001246"));
    EXPECT_EQ(nip.NamespaceUri(), ns + QStringLiteral("/DataContract"));
    EXPECT_EQ(XmlDocument::Parse(zapytania[2].Body)
                  .Root()
                  .FindDescendant(QStringLiteral("pIdentyfikatorSesji"))
                  .Text(),
              FakeRegonService::Session);

    // The full report, and a NIP the register does not know.
    const XmlDocument raport =
        XmlDocument::Parse(PelneDaneRegonWgRegon(QStringLiteral("012345678")).toUtf8());
    EXPECT_EQ(raport.Root().FindDescendant(QStringLiteral("praw_nazwa")).Text(),
              QStringLiteral("Źródło <S.A.>"));
    EXPECT_TRUE(DaneRegonWgNip(QStringLiteral("1111111111")).isEmpty());

    // A fault of the search still closes the session.
    regon.SetFault(QStringLiteral("DaneSzukaj"), QStringLiteral("Awaria usługi"));
    try {
        DaneRegonWgNip(QStringLiteral("5260001246"));
        ADD_FAILURE() << "no error";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Awaria usługi"));
    }
    EXPECT_EQ(regon.Operations().mid(9), (QStringList{"Zaloguj", "DaneSzukaj", "Wyloguj"}));
}

// Each service keeps the bounds of its own section of the settings file, and only those.
TEST_F(UslugiFirmTest, EachServiceKeepsTheBoundsOfItsOwnSection) {
    const std::string duzy(1100 * 1024, 'x');
    FakeRegonService regon;
    regon.Bed().Server().Post("/vat", [&duzy](const httplib::Request&, httplib::Response& response) {
        response.set_content(VatAnswer(duzy.c_str()), "text/xml");
    });
    regon.Bed().Server().Get(
        R"(/wl/api/search/nip/(\d+))", [&duzy](const httplib::Request&, httplib::Response& response) {
            response.set_content(R"({"result":{"subject":null,"requestId":")" + duzy + R"("}})",
                                 "application/json");
        });
    regon.Start();
    const QString uslugi =
        QStringLiteral(
            "[USLUGI]\r\nVAT_ADRES=%1\r\nVAT_NAMESPACE=http://uslugi.test/\r\nBIALALISTA_ADRES=%2\r\n")
            .arg(regon.Bed().Url(QStringLiteral("/vat")), regon.Bed().Url(QStringLiteral("/wl/"))) +
        regon.SettingsText();
    const QString rozmiar =
        QStringLiteral("Odpowiedź serwera przekracza dopuszczalny rozmiar 1048576 bajtów");
    const QString zagniezdzenie = QStringLiteral("Niepoprawna odpowiedź serwera: Niepoprawny dokument XML: "
                                                 "zagnieżdżenie elementów przekracza dopuszczalne 3 "
                                                 "poziomów");
    TdmFirmy dm;
    dm.FirmyOtworz(7010);
    const struct {
        const char* sekcja;
        QString vat;
        QString bialaLista;
        QString bir;
    } przypadki[] = {
        {"", {}, {}, {}},
        {"[VAT]\r\nMaksRozmiarOdpowiedzi=1\r\n", rozmiar, {}, {}},
        {"[BIALALISTA]\r\nMaksRozmiarOdpowiedzi=1\r\n", {}, rozmiar, {}},
        {"[BIR]\r\nMaksZagniezdzeniaXML=3\r\n", {}, {}, zagniezdzenie},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.sekcja);
        program->IniFile.SetParamText(uslugi + QString::fromLatin1(p.sekcja));
        const QString vat = dm.SprawdzenieNIPNaDzis(QStringLiteral("5550001111"));
        EXPECT_EQ(vat.startsWith(QStringLiteral("Błąd wywołania : ")) ? vat.mid(17) : QString(), p.vat);
        QString blad;
        try {
            dm.RP_NIP(7010, QStringLiteral("4440001111"), QDate(2025, 5, 2));
        } catch (const EKvnError& e) {
            blad = e.Message().section(QStringLiteral("): "), 1);
        }
        EXPECT_EQ(blad, p.bialaLista);
        blad.clear();
        try {
            DaneRegonWgNip(QStringLiteral("5260001246"));
        } catch (const EKvnError& e) {
            blad = e.Message();
        }
        EXPECT_EQ(blad, p.bir);
    }
}

} // namespace
