#include "framework/program/KvnParamList.h"
#include "helpers/ewus/AuthorizationNFZ.h"
#include "helpers/ewus/NfzFault.h"
#include "helpers/ewus/ServiceBrokerNFZ.h"
#include "helpers/ewus/UstawieniaEWUS.h"
#include "helpers/medfunc/MedFunc.h"
#include "platform/core/KvnError.h"
#include "platform/net/SoapClient.h"
#include "platform/net/SoapEnvelope.h"
#include "platform/xml/XmlDocument.h"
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
    EXPECT_EQ(login.NamespaceUri(), settings.NsLoginTypes());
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
    // The header is the common namespace's authToken, as the broker's description names the part.
    const XmlNode header = question.Root().FindChild(QStringLiteral("Header"));
    EXPECT_EQ(
        header.FindChild(QStringLiteral("authToken"), settings.NsCommon()).Attribute(QStringLiteral("id")),
        token.id);
    EXPECT_TRUE(header.FindChild(QStringLiteral("token")).IsNull());
    EXPECT_EQ(broker.Errors(), QStringList());
}

// A stream travels with its name as the streamload's attribute, as the broker's description has it.
TEST(NfzBindings, AStreamCarriesItsNameAsTheDescriptionSays) {
    FakeNfzBroker broker;
    const TUstawieniaEWUS settings = Settings(broker.SettingsText());
    const auto auth = AuthorizationNFZ::GetAuth({}, nullptr, 0, settings);
    AuthorizationNFZ::login request;
    request.credentials.push_back({QStringLiteral("login"), {QStringLiteral("jkowalski"), std::nullopt}});
    request.password = QStringLiteral("tajne");
    AuthorizationNFZ::loginReturn answer;
    AuthorizationNFZ::session session;
    AuthorizationNFZ::authToken token;
    auth->login(request, answer, session, token);

    ServiceBrokerNFZ::executeService check;
    check.location.namespace_ = settings.NsUslugiCWU();
    check.location.localname = QStringLiteral("checkCWU");
    check.location.version = QStringLiteral("5.0");
    check.date = QDateTime(QDate(2026, 1, 15), QTime(10, 0), Qt::OffsetFromUTC, 3600);
    check.payload.textload = ServiceBrokerNFZ::textload{
        "<e:status_cwu_pyt xmlns:e=\"" + settings.NsStatusCWU(QStringLiteral("v5")).toUtf8() +
        "\"><e:numer_pesel>44051401458</e:numer_pesel></e:status_cwu_pyt>"};
    ServiceBrokerNFZ::streamload stream;
    stream.name_ = QStringLiteral("zalacznik.xml");
    stream.stream.bytes = "<a/>";
    check.payload.streamload = stream;
    ServiceBrokerNFZ::GetServiceBroker({}, nullptr, settings)
        ->executeService(check, {token.id}, {session.id});
    EXPECT_EQ(broker.Errors(), QStringList());
    const XmlDocument sent = XmlDocument::Parse(broker.Requests(QStringLiteral("executeService")).first());
    EXPECT_EQ(sent.Root().FindDescendant(QStringLiteral("streamload")).Attribute(QStringLiteral("name")),
              "zalacznik.xml");
}

// The broker keeps the session of each login: a check without it, with another token, or after
// the logout is refused with the description's session or token error, and the logout of a
// session that is no more with the server's error.
TEST(NfzBindings, ACallOutsideItsSessionIsRefused) {
    FakeNfzBroker broker;
    const TUstawieniaEWUS settings = Settings(broker.SettingsText());
    const auto auth = AuthorizationNFZ::GetAuth({}, nullptr, 0, settings);
    const auto login = [&](AuthorizationNFZ::session& session, AuthorizationNFZ::authToken& token) {
        AuthorizationNFZ::login request;
        request.credentials.push_back({QStringLiteral("login"), {QStringLiteral("jkowalski"), std::nullopt}});
        request.password = QStringLiteral("tajne");
        AuthorizationNFZ::loginReturn answer;
        auth->login(request, answer, session, token);
    };
    AuthorizationNFZ::session first, second;
    AuthorizationNFZ::authToken firstToken, secondToken;
    login(first, firstToken);
    login(second, secondToken);
    EXPECT_NE(first.id, second.id);
    EXPECT_NE(firstToken.id, secondToken.id);

    const auto brokerService = ServiceBrokerNFZ::GetServiceBroker({}, nullptr, settings);
    const auto check = [&](const QString& session, const QString& token) -> QString {
        ServiceBrokerNFZ::executeService request;
        request.location.namespace_ = settings.NsUslugiCWU();
        request.location.localname = QStringLiteral("checkCWU");
        request.location.version = QStringLiteral("5.0");
        request.date = QDateTime(QDate(2026, 1, 15), QTime(10, 0), Qt::OffsetFromUTC, 3600);
        request.payload.textload = ServiceBrokerNFZ::textload{
            "<e:status_cwu_pyt xmlns:e=\"" + settings.NsStatusCWU(QStringLiteral("v5")).toUtf8() +
            "\"><e:numer_pesel>44051401458</e:numer_pesel></e:status_cwu_pyt>"};
        try {
            brokerService->executeService(request, {token}, {session});
            return QStringLiteral("przyjęte");
        } catch (const ENfzFault& fault) {
            return fault.Rodzaj();
        }
    };
    const struct {
        const char* name;
        QString session;
        QString token;
        const char* answer;
    } cases[] = {
        {"its own session", first.id, firstToken.id, "przyjęte"},
        {"the other login's session", second.id, secondToken.id, "przyjęte"},
        {"no session", {}, firstToken.id, "sessionError"},
        {"a session never issued", QStringLiteral("SESJA-obca"), firstToken.id, "sessionError"},
        {"the other login's token", first.id, secondToken.id, "authTokenError"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(check(c.session, c.token), QString::fromUtf8(c.answer)) << c.name;

    auth->logout(first, firstToken, {});
    EXPECT_EQ(check(first.id, firstToken.id), "sessionError") << "after the logout";
    EXPECT_EQ(check(second.id, secondToken.id), "przyjęte") << "the other session lives on";
    try {
        auth->logout(first, firstToken, {});
        ADD_FAILURE() << "a second logout of one session";
    } catch (const ENfzFault& fault) {
        EXPECT_EQ(fault.Rodzaj(), "serverError");
    }
    auth->logout(second, secondToken, {});
    EXPECT_FALSE(broker.SessionOpen());
}

// The online queues log in at an authentication of their own: an eWUS session is no session of
// AP-KOLCE's broker, and the reverse.
TEST(NfzBindings, TheQueuesAndEwusKeepTheirSessionsApart) {
    FakeNfzBroker broker;
    const TUstawieniaEWUS settings = Settings(broker.SettingsText());
    const auto login = [&](int addressChoice) {
        const auto auth = AuthorizationNFZ::GetAuth({}, nullptr, addressChoice, settings);
        AuthorizationNFZ::login request;
        request.credentials.push_back({QStringLiteral("login"), {QStringLiteral("jkowalski"), std::nullopt}});
        request.password = QStringLiteral("tajne");
        AuthorizationNFZ::loginReturn answer;
        std::pair<AuthorizationNFZ::session, AuthorizationNFZ::authToken> ids;
        auth->login(request, answer, ids.first, ids.second);
        return ids;
    };
    const auto ewus = login(0);
    const auto kolejki = login(1);
    const auto send = [&](const QString& address, const auto& ids) -> QString {
        ServiceBrokerNFZ::executeService request;
        request.location.namespace_ = settings.NsUslugiKolejek();
        request.location.localname = QStringLiteral("dodHarmPac");
        request.location.version = QStringLiteral("4.1");
        request.date = QDateTime(QDate(2026, 1, 15), QTime(10, 0), Qt::OffsetFromUTC, 3600);
        request.payload.textload =
            ServiceBrokerNFZ::textload{"<kol-pac xmlns=\"" + settings.NsUslugiKolejek().toUtf8() + "\"/>"};
        try {
            ServiceBrokerNFZ::GetServiceBroker(address, nullptr, settings)
                ->executeService(request, {ids.second.id}, {ids.first.id});
            return QStringLiteral("przyjęte");
        } catch (const ENfzFault& fault) {
            return fault.Rodzaj();
        }
    };
    EXPECT_EQ(send(broker.KolceBrokerUrl(), kolejki), QStringLiteral("przyjęte"));
    EXPECT_EQ(send(broker.KolceBrokerUrl(), ewus), QStringLiteral("sessionError"));
    EXPECT_EQ(broker.Refusals(), QStringList{QStringLiteral("ServiceBrokerKolce: executeService")});
    EXPECT_EQ(broker.Errors(), QStringList());
}

// What the descriptions refuse is refused: a login without its password, a check without its
// location; what they allow passes (a login of the KS-Gliwice doctor form).
TEST(NfzBindings, RequestsAreHeldToTheServiceDescriptions) {
    FakeNfzBroker broker;
    const TUstawieniaEWUS settings = Settings(broker.SettingsText());
    SoapClient client;
    settings.PrzygotujKlienta(client);
    client.SetUrl(broker.AuthUrl());
    const QString ns = settings.NsLoginTypes();
    const auto post = [&](const QString& url, const QString& action, const QString& body) {
        client.SetUrl(url);
        SoapEnvelope envelope;
        envelope.DeclareNamespace(QStringLiteral("l"), ns);
        envelope.DeclareNamespace(QStringLiteral("b"), settings.NsBroker());
        envelope.DeclareNamespace(QStringLiteral("c"), settings.NsCommon());
        envelope.Body().AppendCopy(XmlDocument::Parse(body.toUtf8()).Root());
        try {
            client.Call(action, envelope);
        } catch (const EKvnError&) {
            // The refusal itself is read from the broker's list below.
        }
    };
    const QString item =
        QStringLiteral("<l:item><l:name>%1</l:name><l:value><l:stringValue>%2</l:stringValue>"
                       "</l:value></l:item>");
    const struct {
        const char* name;
        QString url;
        const char* action;
        QString body;
        bool refused;
    } cases[] = {
        {"a login with its password", broker.AuthUrl(), "login",
         QStringLiteral(
             "<l:login xmlns:l=\"%1\"><l:credentials>%2%3%4</l:credentials><l:password>x</l:password>"
             "</l:login>")
             .arg(ns, item.arg(QStringLiteral("domain"), QStringLiteral("07")),
                  item.arg(QStringLiteral("type"), QStringLiteral("LEK")),
                  item.arg(QStringLiteral("login"), QStringLiteral("jkowalski"))),
         false},
        {"a login without its password", broker.AuthUrl(), "login",
         QStringLiteral("<l:login xmlns:l=\"%1\"><l:credentials>%2</l:credentials></l:login>")
             .arg(ns, item.arg(QStringLiteral("login"), QStringLiteral("jkowalski"))),
         true},
        {"a login without credentials", broker.AuthUrl(), "login",
         QStringLiteral("<l:login xmlns:l=\"%1\"><l:credentials/><l:password>x</l:password></l:login>")
             .arg(ns),
         true},
        {"a check without its location", broker.BrokerUrl(), "executeService",
         QStringLiteral(
             "<b:executeService xmlns:b=\"%1\"><b:date>2026-01-15T10:00:00.000+01:00</b:date>"
             "<b:payload><b:textload><e:status_cwu_pyt xmlns:e=\"urn:e\"><e:numer_pesel>44051401458"
             "</e:numer_pesel></e:status_cwu_pyt></b:textload></b:payload></b:executeService>")
             .arg(settings.NsBroker()),
         true},
    };
    for (const auto& c : cases) {
        const qsizetype before = broker.Errors().size();
        post(c.url, QLatin1String(c.action), c.body);
        const QStringList errors = broker.Errors().mid(before);
        EXPECT_EQ(!errors.isEmpty() && errors.first().contains(QStringLiteral("niezgodne z opisem usługi")),
                  c.refused)
            << c.name << ": " << errors.join(u'\n').toStdString();
    }
}

} // namespace
