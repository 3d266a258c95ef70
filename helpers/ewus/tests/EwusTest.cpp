#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "framework/text/KvnLocale.h"
#include "helpers/ewus/NfzFault.h"
#include "helpers/ewus/dmSAOAP_NFZ.h"
#include "platform/data/KvnDataSet.h"
#include "platform/net/KvnTransferCancel.h"
#include "platform/os/KvnClock.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/QtPrinters.h"
#include "testsupport/net/FakeNfzBroker.h"
#include "ui/dialogs/KvnCallRunner.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

const QString kLoginTypes = FakeNfzBroker::Domena + QStringLiteral("/ws/kaas/login_types");
const QString kCommon = FakeNfzBroker::Domena + QStringLiteral("/ws/common");
const QString kBroker = FakeNfzBroker::Domena + QStringLiteral("/ws/broker");
const QString kPesel = QStringLiteral("44051401458");
const QString kPeselFault = QStringLiteral("02070803628");
const QString kPeselSlow = QStringLiteral("80010112345");
const QString kChangePassword =
    QStringLiteral("\n\rProszę zmienić hasło po stronie właściwego systemu portalowego w OW NFZ");

using Items = std::vector<std::pair<QString, QString>>;

// name -> stringValue of the login's credential items, in the order sent.
Items LoginItems(const XmlDocument& request) {
    Items result;
    const XmlNode credentials = request.Root().FindDescendant(QStringLiteral("credentials"), kLoginTypes);
    for (const XmlNode& item : credentials.FindChildren(QStringLiteral("item"), kLoginTypes)) {
        result.emplace_back(item.FindChild(QStringLiteral("name"), kLoginTypes).Text(),
                            item.FindDescendant(QStringLiteral("stringValue"), kLoginTypes).Text());
    }
    return result;
}

QString HeaderId(const XmlDocument& request, const QString& name) {
    const XmlNode header = request.Root().FindChild(QStringLiteral("Header"));
    return header.FindChild(name, kCommon).Attribute(QStringLiteral("id"));
}

QStringList HeaderNames(const XmlDocument& request) {
    QStringList names;
    for (const XmlNode& node : request.Root().FindChild(QStringLiteral("Header")).ChildElements())
        names.append(node.LocalName());
    return names;
}

void ClearResults() {
    for (QString* text :
         {&EWUSNazwisko, &EWUSImie, &EWUSOznRec, &EWUSOdpowiedz, &EWUSInformacje, &EWUSKomunikatHasla})
        text->clear();
}

class EwusTest : public ::testing::Test {
protected:
    EwusTest() {
        program.IniFile.ReadFromString(broker.SettingsText(), aplmClear);
        program.DataBaseVersion = 12.5;
        ClearResults();
    }
    ~EwusTest() override { EXPECT_EQ(broker.Errors(), QStringList()); }

    // The single check with the given credentials; the result whatever happens.
    QString Check(const QString& pesel, const QString& login = QStringLiteral("jkowalski"),
                  const QString& password = QStringLiteral("tajne"),
                  const QString& type = QStringLiteral("LEK"), const QString& idntSwd = {},
                  const QString& idntLek = {}) {
        QString result = QStringLiteral("nie zmieniony");
        try {
            SprawdzUbezpieczenieEWUS(login, password, QStringLiteral("07"), type, idntSwd, idntLek, pesel,
                                     result);
        } catch (const EKvnError& error) {
            lastError = error.Message();
        }
        return result;
    }

    XmlDocument Request(const QString& operation, int index = 0) const {
        const QByteArrayList requests = broker.Requests(operation);
        return index < requests.size() ? XmlDocument::Parse(requests.at(index)) : XmlDocument();
    }

    FakeNfzBroker broker;
    TKvnProgram program;
    KvnInteractionScope interaction;
    KvnClockScope clock{QDateTime(QDate(2026, 1, 15), QTime(10, 0, 0))};
    KvnLocaleScope locale{QLocale(QLocale::Polish, QLocale::Poland)};
    QString lastError;
};

TEST_F(EwusTest, LoginSendsItemsInOrderWithOptionalOnesOnlyWhenSet) {
    struct Case {
        QString type, idntSwd, idntLek;
        Items expected;
    };
    const std::vector<Case> cases = {
        {{}, {}, {}, {{"domain", "07"}, {"login", "jkowalski"}}},
        {"LEK",
         "123456789",
         "2345678",
         {{"domain", "07"},
          {"type", "LEK"},
          {"idntSwd", "123456789"},
          {"idntLek", "2345678"},
          {"login", "jkowalski"}}},
        {{}, {}, "2345678", {{"domain", "07"}, {"idntLek", "2345678"}, {"login", "jkowalski"}}},
        {"SWD",
         "123456789",
         {},
         {{"domain", "07"}, {"type", "SWD"}, {"idntSwd", "123456789"}, {"login", "jkowalski"}}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(
            Check(kPesel, QStringLiteral("jkowalski"), QStringLiteral("tajne"), c.type, c.idntSwd, c.idntLek),
            "0");
        const XmlDocument login = Request(QStringLiteral("login"), int(i));
        EXPECT_EQ(LoginItems(login), c.expected) << "case " << i;
        const XmlNode body = login.Root().FindChild(QStringLiteral("Body")).FirstChildElement();
        EXPECT_EQ(body.NamespaceUri(), kLoginTypes);
        // credentials, then the password, and nothing else
        ASSERT_EQ(body.ChildElements().size(), 2u);
        EXPECT_EQ(body.ChildElements()[1].LocalName(), "password");
        EXPECT_EQ(body.ChildElements()[1].Text(), "tajne");
        EXPECT_TRUE(HeaderNames(login).isEmpty());
    }
}

TEST_F(EwusTest, SessionAndTokenOfTheLoginReturnInTheHeaders) {
    EXPECT_EQ(Check(kPesel), "0");
    ASSERT_EQ(broker.Count(QStringLiteral("executeService")), 1);
    ASSERT_EQ(broker.Count(QStringLiteral("logout")), 1);

    const XmlDocument check = Request(QStringLiteral("executeService"));
    EXPECT_EQ(HeaderNames(check), QStringList({"session", "authToken"}));
    EXPECT_EQ(HeaderId(check, QStringLiteral("session")), "SESJA-7f3a0c");
    EXPECT_EQ(HeaderId(check, QStringLiteral("authToken")), "TOKEN-91c2e4");

    const XmlDocument logout = Request(QStringLiteral("logout"));
    EXPECT_EQ(HeaderNames(logout), QStringList({"authToken", "session"}));
    EXPECT_EQ(HeaderId(logout, QStringLiteral("session")), "SESJA-7f3a0c");
    EXPECT_EQ(HeaderId(logout, QStringLiteral("authToken")), "TOKEN-91c2e4");
    const XmlNode body = logout.Root().FindChild(QStringLiteral("Body")).FirstChildElement();
    EXPECT_EQ(body.LocalName(), "logout");
    EXPECT_EQ(body.NamespaceUri(), kLoginTypes);
    EXPECT_TRUE(broker.Requests(QStringLiteral("logout")).first().contains("></auth:logout>"));
}

TEST_F(EwusTest, CheckCarriesVersionNamespacesPeselAndSystem) {
    EXPECT_EQ(Check(kPesel), "0");
    const XmlDocument check = Request(QStringLiteral("executeService"));
    const XmlNode execute = check.Root().FindChild(QStringLiteral("Body")).FirstChildElement();
    EXPECT_EQ(execute.LocalName(), "executeService");
    EXPECT_EQ(execute.NamespaceUri(), kBroker);

    const XmlNode location = execute.FindChild(QStringLiteral("location"), kCommon);
    EXPECT_EQ(location.FindChild(QStringLiteral("namespace"), kCommon).Text(),
              FakeNfzBroker::Domena + "/ws/broker/cwu");
    EXPECT_EQ(location.FindChild(QStringLiteral("localname"), kCommon).Text(), "checkCWU");
    EXPECT_EQ(location.FindChild(QStringLiteral("version"), kCommon).Text(), "5.0");

    const QString date = execute.FindChild(QStringLiteral("date"), kBroker).Text();
    EXPECT_TRUE(date.startsWith(QStringLiteral("2026-01-15T10:00:00.000"))) << date.toStdString();
    EXPECT_EQ(QDateTime::fromString(date, Qt::ISODateWithMs), clock.Clock().Now()) << date.toStdString();

    const QString statusNs = FakeNfzBroker::Domena + "/ws/broker/ewus/status_cwu/v5";
    const XmlNode question = execute.FindChild(QStringLiteral("payload"), kBroker)
                                 .FindChild(QStringLiteral("textload"), kBroker)
                                 .FirstChildElement();
    EXPECT_EQ(question.LocalName(), "status_cwu_pyt");
    EXPECT_EQ(question.NamespaceUri(), statusNs);
    EXPECT_EQ(question.FindChild(QStringLiteral("numer_pesel"), statusNs).Text(), kPesel);
    const XmlNode system = question.FindChild(QStringLiteral("system_swiad"), statusNs);
    EXPECT_EQ(system.Attribute(QStringLiteral("nazwa")), "S.VORN");
    EXPECT_EQ(system.Attribute(QStringLiteral("wersja")), "12,50");
}

TEST_F(EwusTest, SystemNameAndAddressesAreSettings) {
    program.IniFile.WriteAsString(QStringLiteral("EWUS"), QStringLiteral("NazwaSystemu"),
                                  QStringLiteral("S.TEST"));
    program.IniFile.WriteAsString(QStringLiteral("EWUS"), QStringLiteral("AdresBroker"),
                                  broker.Bed().Url(QStringLiteral("/inny/ServiceBroker")));
    EXPECT_EQ(Check(kPesel), "0");
    // Only the configured address was asked; the fake has no handler there.
    EXPECT_EQ(broker.Count(QStringLiteral("executeService")), 0);
    EXPECT_FALSE(lastError.isEmpty());
    EXPECT_EQ(broker.Count(QStringLiteral("logout")), 1);

    program.IniFile.WriteAsString(QStringLiteral("EWUS"), QStringLiteral("AdresBroker"), broker.BrokerUrl());
    EXPECT_EQ(Check(kPesel), "0");
    const XmlDocument check = Request(QStringLiteral("executeService"));
    EXPECT_EQ(check.Root().FindDescendant(QStringLiteral("system_swiad")).Attribute(QStringLiteral("nazwa")),
              "S.TEST");
}

TEST_F(EwusTest, WithoutTheNamespaceDomainNothingIsSent) {
    program.IniFile.DelKey(QStringLiteral("EWUS"), QStringLiteral("DomenaXML"));
    EXPECT_EQ(Check(kPesel), "?");
    EXPECT_TRUE(lastError.contains(QStringLiteral("DomenaXML"))) << lastError.toStdString();
    EXPECT_EQ(broker.Bed().Server().RequestCount(), 0);
}

TEST_F(EwusTest, PasswordWithMarkupCharactersGoesOutWellFormedAndMaskedInTheLog) {
    QTemporaryDir logFolder;
    ASSERT_TRUE(logFolder.isValid());
    program.IniFile.WriteAsString(QStringLiteral("PROGRAM"), QStringLiteral("KATALOGNFZ"), logFolder.path());
    const QString password = QStringLiteral("p&ss<ł>");
    const QString login = QStringLiteral("Łucja&<Żak>");

    EXPECT_EQ(Check(kPesel, login, password), "0");
    const XmlDocument sent = Request(QStringLiteral("login"));
    EXPECT_EQ(sent.Root().FindDescendant(QStringLiteral("password"), kLoginTypes).Text(), password);
    EXPECT_EQ(LoginItems(sent).back(), std::make_pair(QStringLiteral("login"), login));

    // Request and answer of each of the three calls, the password hidden in every file.
    const QStringList files = QDir(logFolder.path()).entryList(QDir::Files);
    EXPECT_EQ(files.size(), 6) << files.join(' ').toStdString();
    for (const QString& name : files) {
        QFile file(QDir(logFolder.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        EXPECT_FALSE(content.contains("p&amp;ss")) << name.toStdString();
        EXPECT_FALSE(content.contains("tajne")) << name.toStdString();
    }
    EXPECT_TRUE(files.filter(QStringLiteral("login_zapytanie")).size() == 1);
}

TEST_F(EwusTest, ExchangeFilesHoldNoSecretOrIdentifierAndOnlyTheirOwnerReadsThem) {
    QTemporaryDir logFolder;
    ASSERT_TRUE(logFolder.isValid());
    program.IniFile.WriteAsString(QStringLiteral("PROGRAM"), QStringLiteral("KATALOGNFZ"), logFolder.path());
    broker.SetAnswer(kPesel, QStringLiteral("cwu_ubezpieczony"));
    EXPECT_EQ(Check(kPesel), "11");
    // The session really was used: the check carried the ids the login gave.
    EXPECT_TRUE(broker.Requests(QStringLiteral("executeService")).value(0).contains("SESJA-7f3a0c"));

    const QDir folder(logFolder.path());
    const QStringList files = folder.entryList(QDir::Files);
    EXPECT_EQ(files.size(), 6) << files.join(' ').toStdString();
    const QByteArray secrets[] = {"SESJA-7f3a0c", "TOKEN-91c2e4", "tajne", kPesel.toUtf8(), "ŻÓŁTOWSKA"};
    for (const QString& name : files) {
        QFile file(folder.filePath(name));
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(file.fileName()).constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0600u) << name.toStdString();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        for (const QByteArray& secret : secrets)
            EXPECT_FALSE(content.contains(secret)) << name.toStdString() << ' ' << secret.constData();
    }
    EXPECT_EQ(files.filter(QStringLiteral("executeService_zapytanie")).size(), 1);
}

TEST_F(EwusTest, ServerOfAnUnknownAuthorityIsRefusedBeforeAnyRequest) {
    const TestCertificateAuthority other(QStringLiteral("Obce CA"));
    const QString otherCa =
        other.Root().WriteCertificate(broker.Bed().FilePath(QStringLiteral("obce-ca.pem")));
    program.IniFile.WriteAsString(QStringLiteral("EWUS"), QStringLiteral("PlikCA"), otherCa);

    EXPECT_EQ(Check(kPesel), "?");
    EXPECT_FALSE(lastError.isEmpty());
    EXPECT_EQ(broker.Bed().Server().RequestCount(), 0);
}

TEST_F(EwusTest, PasswordExpiryWarningsOfTheLoginAnswer) {
    struct Case {
        QString loginReturn;
        QString warning;
    };
    const std::vector<Case> cases = {
        {"[001] Hasło wygaśnie za {5} dni", "Uwaga! Za 5dni hasło wygaśnie!" + kChangePassword},
        {"[001] Hasło wygaśnie wkrótce", {}},
        {"[001] Hasło wygaśnie za {} dni", {}},
        {"[002] Hasło wygaśnie jutro", "Uwaga! Za 1 dzień hasło wygaśnie!" + kChangePassword},
        {"[003] Hasło wygaśnie dziś", "Uwaga! Z końcem dnia dzisiejszego hasło wygaśnie!" + kChangePassword},
        {"[000] Użytkownik został prawidłowo zalogowany.", {}},
        {"[002]!", {}}, // six characters are too short to be examined
        {"[004] Inna uwaga", {}},
    };
    for (const Case& c : cases) {
        interaction.Script().Clear();
        broker.SetLoginReturn(c.loginReturn);
        EXPECT_EQ(Check(kPesel), "0");
        EXPECT_EQ(EWUSKomunikatHasla, c.warning) << c.loginReturn.toStdString();
        EXPECT_EQ(interaction.Script().Messages(),
                  c.warning.isEmpty() ? QStringList() : QStringList{c.warning});
    }
}

TEST_F(EwusTest, BlockAndSilenceOfThePasswordWarning) {
    broker.SetLoginReturn(QStringLiteral("[001] Hasło wygaśnie za {5} dni"));
    {
        TdmSAOAP_NFZ module;
        module.BlokadaKomWygasnieciaHasla = true;
        module.LoginNFZ(QStringLiteral("jkowalski"), QStringLiteral("tajne"), QStringLiteral("07"), {}, {},
                        {});
        EXPECT_TRUE(EWUSKomunikatHasla.isEmpty());
        module.LogoutNFZ();
    }
    {
        TdmSAOAP_NFZ module;
        module.BezWyswietlaniaKomunikatuHasla = true;
        module.LoginNFZ(QStringLiteral("jkowalski"), QStringLiteral("tajne"), QStringLiteral("07"), {}, {},
                        {});
        EXPECT_TRUE(EWUSKomunikatHasla.startsWith(QStringLiteral("Uwaga! Za 5dni")));
        module.LogoutNFZ();
    }
    EXPECT_TRUE(interaction.Script().Messages().isEmpty());
}

TEST_F(EwusTest, InsuredPatientGivesElevenWithDecodedNames) {
    broker.SetAnswer(kPesel, QStringLiteral("cwu_ubezpieczony"));
    EXPECT_EQ(Check(kPesel), "11");
    EXPECT_EQ(EWUSNazwisko, "ŻÓŁTOWSKA-ŚLĄSKA");
    EXPECT_EQ(EWUSImie, "ŁUCJA");
    EXPECT_EQ(EWUSOznRec, "DN");
    EXPECT_EQ(EWUSInformacje, "I - Pacjent posiada ważne ubezpieczenie; W - Dane z deklaracji & zgłoszenia");
    EXPECT_TRUE(EWUSOdpowiedz.contains(QStringLiteral("<ns2:imie>ŁUCJA</ns2:imie>")));
    EXPECT_TRUE(EWUSOdpowiedz.contains(kPesel));
    EXPECT_EQ(broker.Count(QStringLiteral("logout")), 1);
    EXPECT_EQ(dmSAOAP_NFZ, nullptr);
}

TEST_F(EwusTest, PatientOutsideTheRegisterGivesZero) {
    EWUSNazwisko = QStringLiteral("poprzedni");
    EXPECT_EQ(Check(kPesel), "0");
    EXPECT_TRUE(lastError.isEmpty());
    EXPECT_TRUE(EWUSNazwisko.isEmpty());
    EXPECT_TRUE(EWUSInformacje.isEmpty());
    EXPECT_EQ(broker.Count(QStringLiteral("logout")), 1);
}

TEST_F(EwusTest, FailedCheckRaisesAndStillLogsOut) {
    broker.SetAnswer(kPeselFault, QStringLiteral("cwu_fault"));
    QString result = QStringLiteral("nie zmieniony");
    try {
        SprawdzUbezpieczenieEWUS(QStringLiteral("jkowalski"), QStringLiteral("tajne"), QStringLiteral("07"),
                                 {}, {}, {}, kPeselFault, result);
        ADD_FAILURE() << "no error";
    } catch (const ENfzFault& fault) {
        EXPECT_EQ(fault.Message(), "Błąd usługi: nieprawidłowy numer PESEL");
        EXPECT_EQ(fault.Rodzaj(), "serviceError");
    }
    EXPECT_EQ(result, "0");
    EXPECT_EQ(broker.Count(QStringLiteral("logout")), 1);
    EXPECT_EQ(dmSAOAP_NFZ, nullptr);
}

TEST_F(EwusTest, SlowCheckEndsAtTheTimeLimitAndLogsOut) {
    program.IniFile.WriteAsInteger(QStringLiteral("EWUS"), QStringLiteral("LimitCzasu"), 1);
    broker.SetAnswer(kPeselSlow, QStringLiteral("wolna"));
    EXPECT_EQ(Check(kPeselSlow), "0");
    EXPECT_FALSE(lastError.isEmpty());
    EXPECT_EQ(broker.Count(QStringLiteral("logout")), 1);
}

TEST_F(EwusTest, RefusedLoginGivesQuestionMarkAndNoFurtherCalls) {
    broker.RefuseLogin();
    QString result;
    try {
        SprawdzUbezpieczenieEWUS(QStringLiteral("jkowalski"), QStringLiteral("złe"), QStringLiteral("07"), {},
                                 {}, {}, kPesel, result);
        ADD_FAILURE() << "no error";
    } catch (const ENfzFault& fault) {
        EXPECT_EQ(fault.Message(), "Nieprawidłowy login lub hasło");
        EXPECT_EQ(fault.Rodzaj(), "authenticationError");
        EXPECT_EQ(fault.Messages(), QStringList{"Użytkownik nie został zalogowany"});
    }
    EXPECT_EQ(result, "?");
    EXPECT_EQ(broker.Count(QStringLiteral("login")), 1);
    EXPECT_EQ(broker.Count(QStringLiteral("executeService")), 0);
    EXPECT_EQ(broker.Count(QStringLiteral("logout")), 0);
}

// The patient list of the batch check, with the columns it reads and writes.
class PatientList : public KvnDataSet {
public:
    PatientList() {
        for (const char* name :
             {"Pesel", "Status", "OpisStatusu", "blad", "Uwagi", "NazwImieEWUS", "ozn_rec"})
            FieldDefs().Add(QString::fromLatin1(name), KvnFieldType::String, 500);
        FieldDefs().Add(QStringLiteral("Dane"), KvnFieldType::Memo);
        CreateDataSet();
    }

    void AddRow(const QString& pesel, const QString& status = {}, const QString& uwagi = {}) {
        Append();
        Set("Pesel", pesel);
        Set("Status", status);
        Set("Uwagi", uwagi);
        Post();
    }

    QString Get(int recNo, const char* name) {
        SetRecNo(recNo);
        return FieldByName(QString::fromLatin1(name)).AsString();
    }

private:
    void Set(const char* name, const QString& value) {
        FieldByName(QString::fromLatin1(name)).SetAsString(value);
    }
};

void CheckList(PatientList& list, bool block = false, bool silent = false) {
    SprawdzUbezpieczeniaGrupowo(QStringLiteral("jkowalski"), QStringLiteral("tajne"), QStringLiteral("07"),
                                QStringLiteral("LEK"), {}, {}, list, block, silent);
}

TEST_F(EwusTest, ListCheckWritesEachRowAndKeepsErrorsInTheirRows) {
    const QString peselKw = QStringLiteral("65021503711");
    broker.SetAnswer(kPesel, QStringLiteral("cwu_ubezpieczony"));
    broker.SetAnswer(kPeselFault, QStringLiteral("cwu_fault"));
    broker.SetAnswer(peselKw, QStringLiteral("cwu_nieubezpieczony"));
    broker.SetLoginReturn(QStringLiteral("[002] Hasło wygaśnie jutro"));
    PatientList list;
    list.AddRow(kPesel);
    list.AddRow(QStringLiteral("90010100000"));
    list.AddRow({}, QStringLiteral("stary"), QStringLiteral("bez zmian"));
    list.AddRow(kPeselFault);
    list.AddRow(peselKw);

    CheckList(list, false, true);

    struct Row {
        const char *status, *opis, *blad, *uwagi, *nazwImie, *oznRec;
    };
    const std::vector<Row> expected = {
        {"11", "ubezpieczenie potwierdzone", "",
         "I - Pacjent posiada ważne ubezpieczenie; W - Dane z deklaracji & zgłoszenia",
         "ŻÓŁTOWSKA-ŚLĄSKA ŁUCJA", "DN"},
        {"0", "brak w wykazie ubezpieczonych", "?", "", " ", ""},
        {"stary", "", "", "bez zmian", "", ""},
        {"", "Błąd usługi: nieprawidłowy numer PESEL", "", "", "", ""},
        {"10", "brak ubezpieczenia", "?", "KW12345", "NOWAK JAN", ""},
    };
    for (int i = 0; i < int(expected.size()); ++i) {
        const Row& row = expected[size_t(i)];
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(list.Get(i + 1, "Status"), QString::fromUtf8(row.status));
        EXPECT_EQ(list.Get(i + 1, "OpisStatusu"), QString::fromUtf8(row.opis));
        EXPECT_EQ(list.Get(i + 1, "blad"), QString::fromUtf8(row.blad));
        EXPECT_EQ(list.Get(i + 1, "Uwagi"), QString::fromUtf8(row.uwagi));
        EXPECT_EQ(list.Get(i + 1, "NazwImieEWUS"), QString::fromUtf8(row.nazwImie));
        EXPECT_EQ(list.Get(i + 1, "ozn_rec"), QString::fromUtf8(row.oznRec));
    }
    EXPECT_TRUE(
        list.Get(1, "Dane").contains(QStringLiteral("<ns2:nazwisko>ŻÓŁTOWSKA-ŚLĄSKA</ns2:nazwisko>")));
    EXPECT_TRUE(list.Get(3, "Dane").isEmpty());
    EXPECT_TRUE(list.Get(4, "Dane").isEmpty());

    EXPECT_EQ(broker.Count(QStringLiteral("executeService")), 4);
    EXPECT_EQ(broker.Count(QStringLiteral("logout")), 1);
    // The warning was evaluated but not shown.
    EXPECT_TRUE(EWUSKomunikatHasla.startsWith(QStringLiteral("Uwaga! Za 1 dzień")));
    EXPECT_TRUE(interaction.Script().Messages().isEmpty());
    EXPECT_EQ(dmSAOAP_NFZ, nullptr);
}

// The caller sees each row before its check and may end the checks there: the rows checked keep
// their answers, the session is closed.
TEST_F(EwusTest, ListCheckAsksBeforeEachRowAndEndsWhereTheCallerSays) {
    broker.SetAnswer(kPesel, QStringLiteral("cwu_ubezpieczony"));
    PatientList list;
    list.AddRow(kPesel);
    list.AddRow(kPesel);
    list.AddRow(kPesel);
    QList<int> seen;
    SprawdzUbezpieczeniaGrupowo(QStringLiteral("jkowalski"), QStringLiteral("tajne"), QStringLiteral("07"),
                                QStringLiteral("LEK"), {}, {}, list, false, true, [&seen](int row) {
                                    seen << row;
                                    return row < 2;
                                });
    EXPECT_EQ(seen, (QList<int>{1, 2}));
    EXPECT_EQ(broker.Count(QStringLiteral("executeService")), 1);
    EXPECT_EQ(broker.Count(QStringLiteral("logout")), 1);
    EXPECT_EQ(list.Get(1, "Status"), "11");
    EXPECT_EQ(list.Get(2, "Status"), "");
}

TEST_F(EwusTest, ListCheckStopsOnAnErrorOfAnotherKindAndStillLogsOut) {
    PatientList list;
    list.AddRow(kPesel);
    list.AddRow(QStringLiteral("90010100000"));
    list.BeforePost = [](KvnDataSet&) { throw std::runtime_error("brak pamięci"); };

    EXPECT_THROW(CheckList(list), std::runtime_error);
    EXPECT_EQ(broker.Count(QStringLiteral("executeService")), 1);
    EXPECT_EQ(broker.Count(QStringLiteral("logout")), 1);
    EXPECT_EQ(dmSAOAP_NFZ, nullptr);
}

TEST_F(EwusTest, ListCheckWithRefusedLoginLeavesTheRows) {
    broker.RefuseLogin();
    PatientList list;
    list.AddRow(kPesel, QStringLiteral("stary"));
    EXPECT_THROW(CheckList(list), ENfzFault);
    EXPECT_EQ(list.Get(1, "Status"), "stary");
    EXPECT_EQ(broker.Count(QStringLiteral("executeService")), 0);
    EXPECT_EQ(broker.Count(QStringLiteral("logout")), 0);
}

// The checks as the programs run them: through the runner of the windows.
class EwusWindowTest : public EwusTest {
protected:
    EwusWindowTest() { KvnOutsideCall::Install(std::make_unique<KvnCallRunner>(0)); }
    ~EwusWindowTest() override { KvnOutsideCall::Install(nullptr); }

    // Presses "Przerwij" once the call's dialog is up and the broker holds the given number of
    // requests.
    void StopAfterRequests(int requests) {
        QObject::connect(&watch, &QTimer::timeout, [this, requests] {
            if (broker.Bed().Server().RequestCount() < requests)
                return;
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* button = widget->findChild<QPushButton*>(QStringLiteral("btnPrzerwij"));
                if (widget->objectName() == QStringLiteral("dlgWywolanie") && widget->isVisible() && button) {
                    watch.stop();
                    button->click();
                }
            }
        });
        watch.start(5);
    }

    QTimer watch;
};

TEST_F(EwusWindowTest, PrzerwijEndsAHeldCheckWithItsMessageAndSendsNothingMore) {
    broker.SetAnswer(kPeselSlow, QStringLiteral("wolna"));
    StopAfterRequests(2);
    EXPECT_EQ(Check(kPeselSlow), "0");
    EXPECT_EQ(lastError, KvnTransferCancel::Message());
    EXPECT_EQ(broker.Count(QStringLiteral("executeService")), 1);
    // The stop holds for the logout after the error too: the session expires at the broker.
    EXPECT_EQ(broker.Count(QStringLiteral("logout")), 0);
    EXPECT_EQ(dmSAOAP_NFZ, nullptr);
}

TEST_F(EwusWindowTest, ListRowsAndTheWarningAreWrittenOnTheWindowThread) {
    broker.SetAnswer(kPesel, QStringLiteral("cwu_ubezpieczony"));
    broker.SetAnswer(kPeselFault, QStringLiteral("cwu_fault"));
    broker.SetLoginReturn(QStringLiteral("[002] Hasło wygaśnie jutro"));
    PatientList list;
    list.AddRow(kPesel);
    list.AddRow(kPeselFault);
    QList<QThread*> writers;
    list.BeforePost = [&writers](KvnDataSet&) { writers << QThread::currentThread(); };

    CheckList(list);

    EXPECT_EQ(writers, QList<QThread*>({QThread::currentThread(), QThread::currentThread()}));
    EXPECT_EQ(list.Get(1, "Status"), "11");
    EXPECT_EQ(list.Get(1, "NazwImieEWUS"), "ŻÓŁTOWSKA-ŚLĄSKA ŁUCJA");
    EXPECT_EQ(list.Get(2, "OpisStatusu"), "Błąd usługi: nieprawidłowy numer PESEL");
    EXPECT_EQ(interaction.Script().Messages().size(), 1);
    EXPECT_TRUE(EWUSKomunikatHasla.startsWith(QStringLiteral("Uwaga! Za 1 dzień")));
    EXPECT_EQ(broker.Count(QStringLiteral("logout")), 1);
}

TEST_F(EwusWindowTest, AStoppedListCheckLeavesTheRowsAfterTheStopUntouched) {
    broker.SetAnswer(kPesel, QStringLiteral("cwu_ubezpieczony"));
    broker.SetAnswer(kPeselSlow, QStringLiteral("wolna"));
    PatientList list;
    list.AddRow(kPesel);
    list.AddRow(kPeselSlow);
    list.AddRow(kPesel, QStringLiteral("stary"));
    StopAfterRequests(3);

    try {
        CheckList(list);
        ADD_FAILURE() << "a stopped check was reported as done";
    } catch (const EKvnError& error) {
        EXPECT_EQ(error.Message(), KvnTransferCancel::Message());
    }
    EXPECT_EQ(list.Get(1, "Status"), "11");
    EXPECT_EQ(list.Get(2, "OpisStatusu"), "");
    EXPECT_EQ(list.Get(3, "Status"), "stary");
    EXPECT_EQ(broker.Count(QStringLiteral("executeService")), 2);
}

} // namespace
