#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "helpers/ewus/ServiceBrokerNFZ.h"
#include "nfz/kolce/AP_KOLCE.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/SourceTree.h"
#include "testsupport/net/FakeNfzBroker.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

const QByteArray kBom = "\xEF\xBB\xBF";

TDaneLogowaniaKolce Dane(const QString& id_ow = QStringLiteral("07"), const QString& type = {},
                         const QString& idntSwd = {}, const QString& idntLek = {},
                         const QString& login = QStringLiteral("jkowalski")) {
    return {id_ow, type, idntSwd, idntLek, login, QStringLiteral("tajne-Hasło&<1>")};
}

// The message of a schedule send as the operations build it: one element, its own namespace.
const QByteArray kWysylka =
    "<kol-pac xmlns=\"http://xml.nfz.test/ws/broker/kolce\">\n<pozycja id=\"7\"/>\n</kol-pac>";

// The files keep one element a line; the envelopes go out on one line.
QByteArray Flat(QByteArray text) {
    return text.replace("\n", "");
}

QByteArray Golden(const QString& name) {
    QFile file(KvnSourceTree::Path(QStringLiteral("nfz/kolce/tests/golden/") + name));
    if (!file.open(QIODevice::ReadOnly))
        return "brak pliku " + name.toUtf8();
    QByteArray text = file.readAll();
    text.replace("{DATA}", ServiceBrokerNFZ::XsdDateTime(KvnClock::Instance().Now()).toUtf8());
    return Flat(text);
}

} // namespace

// The client's friend, so that the transport can be driven without the operations above it.
class ApKolceTransportTest : public ::testing::Test {
protected:
    ApKolceTransportTest() {
        program.IniFile.ReadFromString(broker.SettingsText() + QStringLiteral("[PROGRAM]\nKATALOGNFZ=") +
                                           folder.path() + u'\n',
                                       aplmClear);
    }
    ~ApKolceTransportTest() override { EXPECT_EQ(broker.Errors(), QStringList()); }

    QByteArray Plik(const QString& name) const {
        QFile file(QDir(folder.path()).filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void Wyslij(TdmAP_KOLCE& kolce, const QString& akcja, const TDaneLogowaniaKolce& dane = Dane()) {
        kolce.Sesja(dane, [&] {
            kolce.WyczyscBufory();
            kolce.KOLCE_wysylka = kWysylka;
            kolce.Usluga(akcja);
        });
    }

    // A list action, with no message.
    static void Lista(TdmAP_KOLCE& kolce, const QString& akcja, const TDaneLogowaniaKolce& dane = Dane()) {
        kolce.Sesja(dane, [&] { kolce.Usluga(akcja); });
    }

    FakeNfzBroker broker;
    QTemporaryDir folder;
    TKvnProgram program;
    KvnInteractionScope interaction;
    KvnClockScope clock{QDateTime(QDate(2026, 1, 15), QTime(10, 0, 0, 250))};
};

namespace {

TEST_F(ApKolceTransportTest, EnvelopesAsTheServiceDescribesThem) {
    TdmAP_KOLCE kolce;
    Wyslij(kolce, QStringLiteral("dodHarmPac"),
           Dane(QStringLiteral("07"), {}, {}, QStringLiteral("1234567")));
    ASSERT_EQ(broker.Count(QStringLiteral("login")), 1);
    EXPECT_EQ(Flat(broker.Requests(QStringLiteral("login")).first()), Golden(QStringLiteral("login_07.xml")));
    EXPECT_EQ(Flat(broker.Requests(QStringLiteral("logout")).first()), Golden(QStringLiteral("logout.xml")));
    const QByteArray send = broker.Requests(QStringLiteral("executeService")).first();
    EXPECT_TRUE(send.startsWith(kBom));
    EXPECT_EQ(Flat(send), kBom + Golden(QStringLiteral("dodHarmPac.xml")));
    EXPECT_EQ(kolce.Request(), send);

    kolce.UstawPacjenta(QStringLiteral("P"), QStringLiteral("80010112345"), QStringLiteral("O"));
    kolce.UstawMiejsce({}, QStringLiteral("A&B"));
    broker.SetKolceAnswer(QStringLiteral("listHarmPac"), QStringLiteral("kolce_listpac"));
    Lista(kolce, QStringLiteral("listHarmPac"),
          Dane(QStringLiteral("01"), QStringLiteral("SWD"), QStringLiteral("SW<1>")));
    EXPECT_EQ(Flat(broker.Requests(QStringLiteral("login")).at(1)), Golden(QStringLiteral("login_01.xml")));
    EXPECT_EQ(Flat(broker.Requests(QStringLiteral("executeService")).at(1)),
              kBom + Golden(QStringLiteral("listHarmPac.xml")));
    EXPECT_EQ(kolce.KOLCE_status, "OK");
}

// A list answers about the patient it was asked for: AP-KOLCE names him when it holds his data
// and holds none of anyone else.
TEST_F(ApKolceTransportTest, AListAnswersAboutThePatientAskedFor) {
    broker.SetKolcePacjent(QStringLiteral("80010112345"));
    const struct {
        const char* pesel;
        const char* status;
    } cases[] = {{"80010112345", "OK"}, {"90020254321", "NODATA"}};
    for (const auto& c : cases) {
        TdmAP_KOLCE kolce;
        kolce.UstawPacjenta(QStringLiteral("P"), QLatin1String(c.pesel), QStringLiteral("O"));
        Lista(kolce, QStringLiteral("listPac"));
        EXPECT_EQ(kolce.KOLCE_status, QLatin1String(c.status)) << c.pesel;
        if (kolce.KOLCE_status == QStringLiteral("OK")) {
            const XmlDocument odpowiedz = XmlDocument::Parse(kolce.KOLCE_odpowiedz);
            const XmlNode pacjent = odpowiedz.Root().FindDescendant(QStringLiteral("pacjent"));
            EXPECT_EQ(pacjent.Attribute(QStringLiteral("id-osoby")), QLatin1String(c.pesel));
            EXPECT_EQ(pacjent.Attribute(QStringLiteral("typ-id")), QStringLiteral("P"));
        }
    }
    EXPECT_FALSE(broker.SessionOpen());
}

TEST_F(ApKolceTransportTest, PolishLoginArrivesAsUtf8) {
    TdmAP_KOLCE kolce;
    Wyslij(kolce, QStringLiteral("dodPac"),
           Dane(QStringLiteral("07"), {}, {}, {}, QStringLiteral("józef.żółć")));
    const QByteArray login = broker.Requests(QStringLiteral("login")).first();
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(login);
    EXPECT_FALSE(utf8.hasError());
    EXPECT_TRUE(text.contains(QStringLiteral("józef.żółć")));
    EXPECT_TRUE(text.contains(QStringLiteral("tajne-Hasło&amp;&lt;1&gt;")));
}

TEST_F(ApKolceTransportTest, ExchangeFilesHoldNoSecretAndOnlyTheirOwner) {
    TdmAP_KOLCE kolce;
    Wyslij(kolce, QStringLiteral("dodHarmPac"));
    const QStringList names = {"login_Request.xml",          "login_Response.xml",
                               "logout_Request.xml",         "logout_Response.xml",
                               "executeService_Request.xml", "executeService_Response.xml",
                               "executeService_wysylka.xml"};
    for (const QString& name : names) {
        const QByteArray text = Plik(name);
        ASSERT_FALSE(text.isEmpty()) << name.toStdString();
        EXPECT_FALSE(text.contains("tajne")) << name.toStdString();
        EXPECT_FALSE(text.contains("SESJA-7f3a0c")) << name.toStdString();
        EXPECT_FALSE(text.contains("TOKEN-91c2e4")) << name.toStdString();
        struct stat info {};
        ASSERT_EQ(::stat(QDir(folder.path()).filePath(name).toLocal8Bit().constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u) << name.toStdString();
    }
    EXPECT_EQ(Plik(QStringLiteral("executeService_wysylka.xml")), kWysylka);
    EXPECT_TRUE(Plik(QStringLiteral("executeService_Response.xml")).contains("KOLCE-0001"));
}

TEST_F(ApKolceTransportTest, NoFolderNoFilesAndTheSameExchange) {
    program.IniFile.ReadFromString(broker.SettingsText(), aplmClear);
    TdmAP_KOLCE kolce;
    Wyslij(kolce, QStringLiteral("dodHarmPac"));
    EXPECT_EQ(kolce.KOLCE_status, "OK");
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(ApKolceTransportTest, AnswersOfTheBroker) {
    TdmAP_KOLCE kolce;
    broker.SetKolceText(QStringLiteral("ID-ZE-&-ZNAKIEM"));
    Wyslij(kolce, QStringLiteral("aktHarmPac"));
    EXPECT_EQ(kolce.KOLCE_status, "OK");
    EXPECT_EQ(kolce.KOLCE_opis, "ID-ZE-&-ZNAKIEM");
    EXPECT_EQ(kolce.KOLCE_odpowiedz, kolce.Response());

    broker.SetKolceAnswer(QStringLiteral("dodPac"), QStringLiteral("kolce_nodata"));
    try {
        Wyslij(kolce, QStringLiteral("dodPac"));
        ADD_FAILURE() << "NODATA przyjęte";
    } catch (const EKvnError& error) {
        EXPECT_EQ(error.Message(), "Pozycja żądania nie została przyjęta & nie istnieje");
    }
    EXPECT_EQ(kolce.KOLCE_status, "NODATA");
    // The session is closed after a failed action too.
    EXPECT_EQ(broker.Count(QStringLiteral("logout")), 2);

    for (const auto& [answer, status] : std::vector<std::pair<QString, QString>>{
             {"kolce_listpac", "OK"}, {"kolce_listpac_nodata", "NODATA"}}) {
        broker.SetKolceAnswer(QStringLiteral("listPac"), answer);
        Lista(kolce, QStringLiteral("listPac"));
        EXPECT_EQ(kolce.KOLCE_status, status) << answer.toStdString();
    }

    broker.SetKolceAnswer(QStringLiteral("aktPac"), QStringLiteral("kolce_fault"));
    EXPECT_THROW(Wyslij(kolce, QStringLiteral("aktPac")), EKvnError);
    broker.SetKolceAnswer(QStringLiteral("aktPac"), QStringLiteral("zerwane"));
    EXPECT_THROW(Wyslij(kolce, QStringLiteral("aktPac")), EKvnError);
}

TEST_F(ApKolceTransportTest, AFailedLoginSendsNothingElse) {
    broker.RefuseLogin();
    TdmAP_KOLCE kolce;
    EXPECT_THROW(Wyslij(kolce, QStringLiteral("dodPac")), EKvnError);
    EXPECT_EQ(broker.Count(QStringLiteral("executeService")), 0);
    EXPECT_EQ(broker.Count(QStringLiteral("logout")), 0);
}

TEST(ApKolceLogin, CredentialChecksRaiseBeforeAnythingIsSent) {
    const std::vector<std::pair<TDaneLogowaniaKolce, QString>> cases = {
        {Dane(QString()), "Brak lub błędny oddział NFZ w danych instalacji"},
        {Dane(QStringLiteral("17")), "Brak lub błędny oddział NFZ w danych instalacji"},
        {Dane(QStringLiteral("7")), "Brak lub błędny oddział NFZ w danych instalacji"},
        {Dane(QStringLiteral("01")), "Brak typu świadczeniodawcy w danych instalacji"},
        {Dane(QStringLiteral("04"), QStringLiteral("XYZ")), "Brak typu świadczeniodawcy w danych instalacji"},
        {Dane(QStringLiteral("12"), QStringLiteral("SWD")),
         "Brak identyfikatora świadczeniodawcy w danych instalacji"},
        {Dane(QStringLiteral("07"), {}, {}, {}, {}), "Brak danych logowania"},
        {Dane(QStringLiteral("01"), QStringLiteral("LEK")), {}},
        {Dane(QStringLiteral("16")), {}},
    };
    for (const auto& [dane, message] : cases) {
        QString raised;
        try {
            dane.Sprawdz();
        } catch (const EKvnError& error) {
            raised = error.Message();
        }
        EXPECT_EQ(raised, message) << dane.Id_ow.toStdString() << " " << dane.Type.toStdString();
    }
}

TEST_F(ApKolceTransportTest, PasswordExpiryOfTheLoginAnswer) {
    const QString zmiana =
        QStringLiteral("\n\rProszę zmienić hasło po stronie właściwego systemu portalowego w OW NFZ");
    const std::vector<std::pair<QString, QString>> cases = {
        {"[001] Hasło wygaśnie za {5} dni", "Uwaga! Za 5dni hasło wygaśnie!" + zmiana},
        {"[002] Hasło wygaśnie jutro", "Uwaga! Za 1 dzień hasło wygaśnie!" + zmiana},
        {"[003] Hasło wygaśnie dziś", "Uwaga! Z końcem dnia dzisiejszego hasło wygaśnie!" + zmiana},
        {"[001]{", {}},
        {"[000] Użytkownik został prawidłowo zalogowany.", {}},
    };
    for (const auto& [answer, message] : cases) {
        interaction.Script().Clear();
        broker.SetLoginReturn(answer);
        TdmAP_KOLCE kolce;
        Wyslij(kolce, QStringLiteral("dodPac"));
        EXPECT_EQ(kolce.KomunikatHasla(), message) << answer.toStdString();
        EXPECT_EQ(interaction.Script().Messages(), message.isEmpty() ? QStringList() : QStringList{message});
    }
    broker.SetLoginReturn(QStringLiteral("[002] jutro"));
    TdmAP_KOLCE cichy;
    cichy.BezWyswietlaniaKomunikatuHasla = true;
    interaction.Script().Clear();
    Wyslij(cichy, QStringLiteral("dodPac"));
    EXPECT_FALSE(cichy.KomunikatHasla().isEmpty());
    EXPECT_TRUE(interaction.Script().Messages().isEmpty());
    TdmAP_KOLCE zablokowany;
    zablokowany.BlokadaKomWygasnieciaHasla = true;
    Wyslij(zablokowany, QStringLiteral("dodPac"));
    EXPECT_TRUE(zablokowany.KomunikatHasla().isEmpty());
    EXPECT_TRUE(interaction.Script().Messages().isEmpty());
}

} // namespace
