#include "framework/program/KvnParamList.h"
#include "helpers/ewus/AuthorizationNFZ.h"
#include "helpers/ewus/ServiceBrokerNFZ.h"
#include "helpers/ewus/UstawieniaEWUS.h"
#include "helpers/medfunc/MedFunc.h"
#include "platform/core/KvnError.h"
#include "platform/net/SoapClient.h"
#include "testsupport/QtPrinters.h"
#include "testsupport/net/FakeNfzBroker.h"

#include <gtest/gtest.h>
#include <tuple>

namespace {

TUstawieniaEWUS Settings(const QString& text) {
    return TUstawieniaEWUS::FromParams(TKvnParamList(text));
}

TEST(EwusSettings, DefaultsAndOverrides) {
    const TUstawieniaEWUS defaults = Settings({});
    EXPECT_EQ(defaults.AdresAuth, "https://ewus.nfz.gov.pl/ws-broker-server-ewus/services/Auth");
    EXPECT_EQ(defaults.AdresBroker, "https://ewus.nfz.gov.pl/ws-broker-server-ewus/services/ServiceBroker");
    EXPECT_EQ(defaults.AdresUslugiAuth(1),
              "https://ewus.nfz.gov.pl/ws-broker-server-kolce-auth/services/Auth");
    EXPECT_EQ(defaults.AdresUslugiAuth(2), "https://ewus.nfz.gov.pl/kaas/services/Auth");
    EXPECT_THROW(defaults.AdresUslugiAuth(3), EKvnError);
    EXPECT_EQ(defaults.NazwaSystemu, "S.VORN");
    EXPECT_EQ(defaults.LimitCzasu, 60);
    EXPECT_EQ(defaults.MaksRozmiarOdpowiedzi, 64);
    EXPECT_EQ(defaults.MaksAtrybutowXML, 1000);
    EXPECT_EQ(defaults.MaksZagniezdzeniaXML, 256);
    EXPECT_TRUE(defaults.KatalogNFZ.isEmpty());
    EXPECT_THROW(defaults.Sprawdz(), EKvnError);

    const TUstawieniaEWUS set = Settings(QStringLiteral("[EWUS]\nSerwer=https://broker.oddzial.test/\n"
                                                        "DomenaXML=http://xml.broker.test/\nLimitCzasu=5\n"
                                                        "MaksRozmiarOdpowiedzi=2\nMaksAtrybutowXML=10\n"
                                                        "MaksZagniezdzeniaXML=20\n"
                                                        "[PROGRAM]\nKATALOGNFZ=/var/nfz\n"));
    EXPECT_EQ(set.AdresAuth, "https://broker.oddzial.test/ws-broker-server-ewus/services/Auth");
    EXPECT_EQ(set.NsLoginTypes(), "http://xml.broker.test/ws/kaas/login_types");
    EXPECT_EQ(set.NsStatusCWU(QStringLiteral("v5")), "http://xml.broker.test/ws/broker/ewus/status_cwu/v5");
    EXPECT_EQ(set.LimitCzasu, 5);
    SoapClient client;
    set.PrzygotujKlienta(client);
    EXPECT_EQ(client.Http().MaxResponseSize(), 2 * 1024 * 1024);
    EXPECT_EQ(client.Limits().MaxAttributes, 10);
    EXPECT_EQ(client.Limits().MaxDepth, 20);
    EXPECT_EQ(set.KatalogNFZ, "/var/nfz");
    EXPECT_NO_THROW(set.Sprawdz());
    // The online queues follow the eWUS host until they get one of their own.
    EXPECT_EQ(set.AdresBrokeraKolejek(),
              "https://broker.oddzial.test/ws-broker-server-kolce/services/ServiceBroker");
    EXPECT_EQ(set.NsUslugiKolejek(), "http://xml.broker.test/ws/broker/kolce");
    const TUstawieniaEWUS kolejki = Settings(QStringLiteral("[EWUS]\nSerwerKolejek=https://kolejki.test/\n"));
    EXPECT_EQ(kolejki.AdresUslugiAuth(1), "https://kolejki.test/ws-broker-server-kolce-auth/services/Auth");
    EXPECT_EQ(kolejki.AdresBrokeraKolejek(),
              "https://kolejki.test/ws-broker-server-kolce/services/ServiceBroker");
    EXPECT_EQ(kolejki.AdresAuth, "https://ewus.nfz.gov.pl/ws-broker-server-ewus/services/Auth");
}

TEST(EwusStatusText, EveryStatusOfTheList) {
    const std::vector<std::tuple<QString, QString, QString>> cases = {
        {"11", "7", "ubezpieczenie potwierdzone"},
        {"10", "", "brak ubezpieczenia"},
        {"0", "", "brak w wykazie ubezpieczonych"},
        {"-1", "", "nieaktualny PESEL"},
        {"OSW", "12/2026", "oświadczenie pacjenta nr 12/2026"},
        {"OSW", "", "oświadczenie pacjenta"},
        {"OSO", "3", "oświadczenie opiekuna nr 3"},
        {"", "", "nieokreślony błąd"},
        {"01", "", "nieokreślony błąd"},
    };
    for (const auto& [status, numer, text] : cases)
        EXPECT_EQ(OpisStatusuEWUS(status, numer), text) << status.toStdString();
}

// The services on their own, without the eWUS hooks: the envelopes the typed requests make and
// the typed answers.
TEST(NfzBindings, TypedCallsWithoutHooks) {
    FakeNfzBroker broker;
    const TUstawieniaEWUS settings = Settings(broker.SettingsText());

    const auto auth = AuthorizationNFZ::GetAuth({}, nullptr, 0, settings);
    EXPECT_EQ(auth->Client().Url(), broker.AuthUrl());
    AuthorizationNFZ::login request;
    request.credentials.push_back({QStringLiteral("login"), {QStringLiteral("jkowalski"), std::nullopt}});
    request.password = QStringLiteral("tajne");
    AuthorizationNFZ::loginReturn answer;
    AuthorizationNFZ::session session;
    AuthorizationNFZ::authToken token;
    auth->login(request, answer, session, token);
    EXPECT_EQ(answer, "[000] Użytkownik został prawidłowo zalogowany.");
    EXPECT_EQ(session.id, "SESJA-7f3a0c");
    EXPECT_EQ(token.id, "TOKEN-91c2e4");
    const XmlDocument sent = XmlDocument::Parse(broker.Requests(QStringLiteral("login")).first());
    const XmlNode login = sent.Root().FindDescendant(QStringLiteral("login"));
    EXPECT_EQ(login.NamespaceUri(), settings.NsAuth());
    EXPECT_EQ(login.FindDescendant(QStringLiteral("stringValue")).Text(), "jkowalski");
    EXPECT_TRUE(login.FindDescendant(QStringLiteral("anyValue")).IsNull());

    const auto broker2 = ServiceBrokerNFZ::GetServiceBroker({}, nullptr, settings);
    broker.SetAnswer(QStringLiteral("44051401458"), QStringLiteral("cwu_ubezpieczony"));
    ServiceBrokerNFZ::executeService check;
    check.location.namespace_ = settings.NsUslugiCWU();
    check.location.localname = QStringLiteral("checkCWU");
    check.location.version = QStringLiteral("5.0");
    check.date = QDateTime(QDate(2026, 1, 15), QTime(10, 0), Qt::OffsetFromUTC, 3600);
    check.payload.textload = ServiceBrokerNFZ::textload{
        "<e:status_cwu_pyt xmlns:e=\"" + settings.NsStatusCWU(QStringLiteral("v5")).toUtf8() +
        "\"><e:numer_pesel>44051401458</e:numer_pesel></e:status_cwu_pyt>"};
    const ServiceBrokerNFZ::executeServiceReturn result =
        broker2->executeService(check, {token.id}, {session.id});
    EXPECT_EQ(result.location.localname, "checkCWU");
    EXPECT_EQ(result.location.version, "5.0");
    EXPECT_EQ(result.date, QDateTime(QDate(2026, 1, 15), QTime(10, 0, 1), Qt::OffsetFromUTC, 3600));
    ASSERT_TRUE(result.payload.textload.has_value());
    EXPECT_TRUE(result.payload.textload->xml.contains("ŻÓŁTOWSKA-ŚLĄSKA"));
    EXPECT_FALSE(result.payload.streamload.has_value());
    const XmlDocument question =
        XmlDocument::Parse(broker.Requests(QStringLiteral("executeService")).first());
    EXPECT_EQ(question.Root().FindDescendant(QStringLiteral("date")).Text(), "2026-01-15T10:00:00.000+01:00");
    EXPECT_EQ(question.Root().FindDescendant(QStringLiteral("token")).Attribute(QStringLiteral("id")),
              token.id);
    EXPECT_EQ(broker.Errors(), QStringList());
}

} // namespace
