#include "reports/notifications/tests/PowiadomieniaTestBed.h"

#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbError.h"
#include "platform/firebird/FbSchemaApplier.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"

#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "reports/notifications/dlgPowiadomieniaPacjenta.h"
#include "testsupport/db/FbTestDatabase.h"
#include "testsupport/net/FakeSmsGateway.h"
#include "ui/grid/KvnDBGrid.h"

#include <QFile>
#include <QLabel>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class OdczytSmsTest : public BramkaPlusTest {
protected:
    void SetUp() override {
        BramkaPlusTest::SetUp();
        Db().Exec(QStringLiteral("DELETE FROM Pacjenci WHERE Klucz BETWEEN 7001 AND 7003"));
        for (const auto& [k, n] : {std::pair{7001, "Kowalski"}, {7002, "Nowak"}, {7003, "Wiśniewska"}})
            Db().Exec(QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (:k, :n, 'Anna')"),
                      {k, QString::fromUtf8(n)});
    }

    void Telefon(int pacjent, const char* numer) {
        Db().Exec(QStringLiteral("INSERT INTO Telefony (DOTYCZY, TYPDOTYCZY, TELEFON) VALUES (:p, 'C', :t)"),
                  {pacjent, QString::fromLatin1(numer)});
    }

    // A list with one sent SMS to the patient, as a send run leaves it.
    void WyslanySms(int pacjent, const QString& tekst, const QString& wlasny) {
        TdmSMSMail dm;
        dm.UstawieniaSMS(QStringLiteral("CSV"), {}, {}, {}, {}, false);
        NowaLista(dm, QStringLiteral("S"), tekst);
        NowaWysylka(dm, pacjent, QStringLiteral("600100200"), {}, wlasny);
        dm.InicjowanieWysylki();
        ASSERT_TRUE(dm.CaloscDoWysylki());
        ASSERT_TRUE(dm.WyslijDoWysylki());
    }
};

TEST_F(OdczytSmsTest, ASenderOfOnePatientIsStoredWithThePatientAndTheLastSms) {
    Telefon(7001, "600100200");
    WyslanySms(7001, QStringLiteral("Wizyta jutro"), QStringLiteral("Gabinet 5"));
    m_bramka->QueueIncoming("0\r\nS-1\r\n48600100200\r\n\r\n1\r\nPotwierdzam+wizyt%C4%99\r\n");
    TdmSMSMail dm;
    Plus(dm);
    EXPECT_EQ(dm.OdczytSMS(), 1);
    EXPECT_EQ(Licz(QStringLiteral("SELECT Pacjent FROM Pobrane_sms WHERE Ident = 'S-1'")), 7001);
    EXPECT_EQ(Tekst(QStringLiteral("SELECT Sms FROM Pobrane_sms WHERE Ident = 'S-1'")),
              QStringLiteral("Potwierdzam wizytę"));
    const QString wysylka = Tekst(QStringLiteral("SELECT Wysylka FROM Pobrane_sms WHERE Ident = 'S-1'"));
    EXPECT_TRUE(wysylka.startsWith(QStringLiteral("Wysłano -> "))) << wysylka.toStdString();
    EXPECT_TRUE(wysylka.endsWith(QStringLiteral("\n\nWizyta jutro\n\nGabinet 5"))) << wysylka.toStdString();
    EXPECT_EQ(m_bramka->Confirmed(), QStringList{QStringLiteral("S-1")});
    const auto getsms = m_bramka->Forms(QStringLiteral("/plus/getsms.aspx"));
    ASSERT_FALSE(getsms.isEmpty());
    const QList<QPair<QString, QString>> expected{{"login", "jan"},
                                                  {"password", "tajne"},
                                                  {"serviceId", "S1"},
                                                  {"timeout", "3000"},
                                                  {"manualconfirm", "true"}};
    EXPECT_EQ(getsms.first(), expected);

    // Fetching again stores nothing once the gateway answers "-1".
    EXPECT_EQ(dm.OdczytSMS(), 0);
    EXPECT_EQ(Licz(QStringLiteral("SELECT COUNT(*) FROM Pobrane_sms")), 1);
}

TEST_F(OdczytSmsTest, ASenderOfTwoPatientsHasNoPatientAndTwoCandidates) {
    Telefon(7001, "600100300");
    Telefon(7002, "48600100300");
    // Hexadecimal coding: two digits per character.
    m_bramka->QueueIncoming("0\r\nS-2\r\n48600100300\r\n\r\n0\r\n54414B\r\n");
    TdmSMSMail dm;
    Plus(dm);
    EXPECT_EQ(dm.OdczytSMS(), 1);
    EXPECT_EQ(Tekst(QStringLiteral("SELECT Sms FROM Pobrane_sms WHERE Ident = 'S-2'")),
              QStringLiteral("TAK"));
    EXPECT_TRUE(Db().Select(QStringLiteral("SELECT Pacjent FROM Pobrane_sms WHERE Ident = 'S-2'")).isNull());
    const QStringList odKogo =
        Tekst(QStringLiteral("SELECT Od_kogo FROM Pobrane_sms WHERE Ident = 'S-2'")).split(QLatin1Char('\n'));
    ASSERT_EQ(odKogo.size(), 2);
    EXPECT_TRUE(odKogo[0].contains(QStringLiteral("Kowalski")) ||
                odKogo[1].contains(QStringLiteral("Kowalski")));
    EXPECT_TRUE(odKogo[0].contains(QStringLiteral("Nowak")) || odKogo[1].contains(QStringLiteral("Nowak")));
    KvnDataSet& pobrane = dm.Pobrane_sms();
    EXPECT_EQ(pobrane.FieldByName(QStringLiteral("OpisOdKogo")).AsString(),
              odKogo.join(QStringLiteral(", ")).left(200));
    EXPECT_EQ(pobrane.FieldByName(QStringLiteral("OpisPrzeczytania")).AsString(),
              QStringLiteral("Do odczytu"));
}

TEST_F(OdczytSmsTest, AStoredSmsOfferedAgainIsConfirmedAndTheLoopEnds) {
    Db().Exec(QStringLiteral(
        "INSERT INTO Pobrane_sms (KLUCZ, IDENT, ADRSMS, SMS) VALUES (GEN_ID(GET_UNIQUE_KEY_GEN, 1), "
        "'S-3', '48600100400', 'stary')"));
    m_bramka->OfferUntilConfirmed(QStringLiteral("S-3"), "0\r\nS-3\r\n48600100400\r\n\r\n1\r\nstary\r\n");
    TdmSMSMail dm;
    Plus(dm);
    EXPECT_EQ(dm.OdczytSMS(), 0);
    EXPECT_EQ(m_bramka->Confirmed(), QStringList{QStringLiteral("S-3")});
    EXPECT_EQ(Licz(QStringLiteral("SELECT COUNT(*) FROM Pobrane_sms")), 1);
    EXPECT_EQ(m_bramka->Count(QStringLiteral("/plus/getsms.aspx")), 2);
}

// Two workstations fetch the same SMS at once: the other one stores it between this fetch's look-up
// and its own store (its copy committed in a transaction of its own). The unique identifier refuses
// this copy, which is dropped without an error; the SMS is confirmed as kept, and the fetch goes on.
TEST_F(OdczytSmsTest, AnSmsTheOtherWorkstationStoredMeanwhileIsKeptOnceAndTheFetchGoesOn) {
    Db().Exec(QStringLiteral(
        "CREATE TRIGGER T_TEST_DRUGIE_STANOWISKO FOR POBRANE_SMS BEFORE INSERT AS BEGIN IF (NEW.IDENT = "
        "'S-9' AND NEW.ADRSMS <> 'drugie') THEN IN AUTONOMOUS TRANSACTION DO INSERT INTO POBRANE_SMS "
        "(KLUCZ, IDENT, ADRSMS, SMS) VALUES (GEN_ID(GET_UNIQUE_KEY_GEN, 1), NEW.IDENT, 'drugie', "
        "'z drugiego stanowiska'); END"));
    const auto sprzataj =
        qScopeGuard([this] { Db().Exec(QStringLiteral("DROP TRIGGER T_TEST_DRUGIE_STANOWISKO")); });
    m_bramka->QueueIncoming("0\r\nS-9\r\n48600100900\r\n\r\n1\r\npierwszy\r\n");
    m_bramka->QueueIncoming("0\r\nS-10\r\n48600100900\r\n\r\n1\r\ndrugi\r\n");
    TdmSMSMail dm;
    Plus(dm);
    EXPECT_EQ(dm.OdczytSMS(), 1) << "only the second is this fetch's";
    EXPECT_EQ(Licz(QStringLiteral("SELECT COUNT(*) FROM Pobrane_sms WHERE IDENT = 'S-9'")), 1);
    EXPECT_EQ(
        Licz(QStringLiteral("SELECT COUNT(*) FROM Pobrane_sms WHERE IDENT = 'S-9' AND ADRSMS = 'drugie'")),
        1);
    EXPECT_EQ(Licz(QStringLiteral("SELECT COUNT(*) FROM Pobrane_sms WHERE IDENT = 'S-10'")), 1);
    EXPECT_EQ(m_bramka->Confirmed(), (QStringList{QStringLiteral("S-9"), QStringLiteral("S-10")}));
    // A second fetch offered the same SMS again finds it kept and only confirms it.
    m_bramka->QueueIncoming("0\r\nS-10\r\n48600100900\r\n\r\n1\r\ndrugi\r\n");
    TdmSMSMail drugi;
    Plus(drugi);
    EXPECT_EQ(drugi.OdczytSMS(), 0);
    EXPECT_EQ(Licz(QStringLiteral("SELECT COUNT(*) FROM Pobrane_sms WHERE IDENT = 'S-10'")), 1);
    EXPECT_EQ(m_bramka->Confirmed().count(QStringLiteral("S-10")), 2);
}

// The other workstation's copy is not committed yet: this one is dropped and the SMS is not
// confirmed (should the other copy be rolled back, the gateway offers it again), and the next
// fetch after the other one's rollback keeps it.
TEST_F(OdczytSmsTest, AnSmsAnotherWorkstationIsStillStoringIsLeftToItsConfirmation) {
    std::unique_ptr<FbConnection> drugie = database->Database().Connect();
    FbTransaction transakcja(*drugie);
    FbStatement wstaw(*drugie,
                      QStringLiteral("INSERT INTO POBRANE_SMS (KLUCZ, IDENT, ADRSMS, SMS) VALUES "
                                     "(GEN_ID(GET_UNIQUE_KEY_GEN, 1), 'S-12', 'drugie', 'w toku')"),
                      &transakcja);
    wstaw.Execute(&transakcja);
    m_bramka->QueueIncoming("0\r\nS-12\r\n48600100900\r\n\r\n1\r\nw+toku\r\n");
    m_bramka->QueueIncoming("0\r\nS-13\r\n48600100900\r\n\r\n1\r\nnast%C4%99pny\r\n");
    {
        TdmSMSMail dm;
        Plus(dm);
        EXPECT_EQ(dm.OdczytSMS(), 1);
    }
    EXPECT_EQ(m_bramka->Confirmed(), QStringList{QStringLiteral("S-13")});
    wstaw.Close();
    transakcja.Rollback();
    EXPECT_EQ(Licz(QStringLiteral("SELECT COUNT(*) FROM Pobrane_sms WHERE IDENT = 'S-12'")), 0);
    m_bramka->QueueIncoming("0\r\nS-12\r\n48600100900\r\n\r\n1\r\nw+toku\r\n");
    TdmSMSMail ponownie;
    Plus(ponownie);
    EXPECT_EQ(ponownie.OdczytSMS(), 1);
    EXPECT_EQ(Licz(QStringLiteral("SELECT COUNT(*) FROM Pobrane_sms WHERE IDENT = 'S-12'")), 1);
    EXPECT_EQ(m_bramka->Confirmed(), (QStringList{QStringLiteral("S-13"), QStringLiteral("S-12")}));
}

// A store the database refuses for any other reason ends the fetch before the gateway hears of the
// SMS: the gateway keeps offering it, and nothing is lost.
TEST_F(OdczytSmsTest, AnSmsTheDatabaseRefusesIsNotConfirmed) {
    Db().Exec(QStringLiteral("CREATE EXCEPTION E_TEST_ODMOWA 'Odmowa zapisu'"));
    Db().Exec(QStringLiteral(
        "CREATE TRIGGER T_TEST_ODMOWA FOR POBRANE_SMS BEFORE INSERT AS BEGIN IF (NEW.IDENT = 'S-11') THEN "
        "EXCEPTION E_TEST_ODMOWA; END"));
    const auto sprzataj = qScopeGuard([this] {
        Db().Exec(QStringLiteral("DROP TRIGGER T_TEST_ODMOWA"));
        Db().Exec(QStringLiteral("DROP EXCEPTION E_TEST_ODMOWA"));
    });
    m_bramka->QueueIncoming("0\r\nS-11\r\n48600100900\r\n\r\n1\r\nodmowa\r\n");
    TdmSMSMail dm;
    Plus(dm);
    EXPECT_THROW(dm.OdczytSMS(), EKvnError);
    EXPECT_EQ(Licz(QStringLiteral("SELECT COUNT(*) FROM Pobrane_sms WHERE IDENT = 'S-11'")), 0);
    EXPECT_TRUE(m_bramka->Confirmed().isEmpty());
}

TEST_F(OdczytSmsTest, TheGatewayResultLineIsChecked) {
    m_bramka->QueueIncoming("3\r\n");
    TdmSMSMail dm;
    Plus(dm);
    try {
        dm.OdczytSMS();
        FAIL() << "a failed fetch passed";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Błąd odbioru SMS : 3"));
    }
    TdmSMSMail inny;
    inny.UstawieniaSMS(QStringLiteral("CSV"), {}, {}, {}, {}, false);
    try {
        inny.OdczytSMS();
        FAIL() << "a gateway without reception fetched";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("SMS - dostawca nie obsługuje odbioru SMS"));
    }
}

TEST_F(OdczytSmsTest, TheDialogListsSentMessagesAndReceivedSmsAndChangesNothing) {
    Telefon(7003, "600100200");
    WyslanySms(7003, QStringLiteral("Pierwszy"), {});
    WyslanySms(7003, QStringLiteral("Drugi"), {});
    {
        // A pending message and one of another patient are not listed.
        TdmSMSMail dm;
        NowaLista(dm, QStringLiteral("S"), QStringLiteral("Czeka"));
        NowaWysylka(dm, 7003, QStringLiteral("600100200"));
    }
    WyslanySms(7001, QStringLiteral("Inny pacjent"), {});
    m_bramka->QueueIncoming("0\r\nS-10\r\n48600100200\r\n\r\n1\r\nstarszy\r\n");
    m_bramka->QueueIncoming("0\r\nS-11\r\n48600100200\r\n\r\n1\r\nnowszy\r\n");
    {
        TdmSMSMail dm;
        Plus(dm);
        ASSERT_EQ(dm.OdczytSMS(), 2);
    }
    Db().Exec(QStringLiteral("UPDATE Pobrane_sms SET Przeczytane = 'N'"));

    TdlgPowiadomieniaPacjenta dlg;
    dlg.SetArgs({7003, QStringLiteral("Wiśniewska Anna, Kraków")});
    dlg.Install();
    EXPECT_EQ(dlg.Naglowek()->text(), QStringLiteral("  Wiśniewska Anna, Kraków"));
    EXPECT_EQ(dlg.Strony()->currentIndex(), 0);
    KvnDataSet& wykaz = dlg.dmSMSMail()->WykazWysylek();
    ASSERT_EQ(wykaz.RecordCount(), 2);
    EXPECT_EQ(wykaz.FieldByName(QStringLiteral("L_MAIL")).AsString(), QStringLiteral("Drugi"));
    KvnDataSet& pobrane = dlg.dmSMSMail()->Pobrane_sms();
    ASSERT_EQ(pobrane.RecordCount(), 2);
    EXPECT_EQ(pobrane.FieldByName(QStringLiteral("SMS")).AsString(), QStringLiteral("nowszy"));
    dlg.Install();
    EXPECT_EQ(Licz(QStringLiteral("SELECT COUNT(*) FROM Pobrane_sms WHERE Przeczytane = 'N'")), 2);

    TdlgPowiadomieniaPacjenta pusty;
    pusty.SetArgs({7002, QStringLiteral("Nowak Anna")});
    pusty.Install();
    EXPECT_EQ(pusty.dmSMSMail()->WykazWysylek().RecordCount(), 0);
    EXPECT_EQ(pusty.dmSMSMail()->Pobrane_sms().RecordCount(), 0);
}

TEST_F(OdczytSmsTest, TheListOfSentMessagesNeedsAPatientOrAStatus) {
    TdmSMSMail dm;
    TKvnOpenDataObject o;
    dm.WykazWysylekOtworz(o);
    EXPECT_FALSE(dm.WykazWysylek().Active());
    o.FieldByName(QStringLiteral("WysylkiStatusPacjenta"))->SetAsString(QStringLiteral("3"));
    dm.WykazWysylekOtworz(o);
    EXPECT_TRUE(dm.WykazWysylek().Active());
    EXPECT_EQ(dm.WykazWysylek().RecordCount(), 0);
}

} // namespace

namespace {

QString Wartosc(FbConnection& db, const char* sql) {
    FbStatement s(db, QString::fromLatin1(sql));
    s.Execute();
    return s.Fetch() ? s.Value(0).toString().trimmed() : QString();
}

// A database that already holds twins of a received SMS (two workstations stored one together
// before the identifier was unique) keeps the first of each, marked read when a twin was, and
// takes the unique identifier; the script runs again unchanged.
TEST(SchematPobranychSms, TwinsKeepTheirFirstRowAndTheIdentifierBecomesUnique) {
    FbTestDatabase database;
    FbConnection& db = database.Connection();
    db.ExecuteImmediate("ALTER TABLE POBRANE_SMS DROP CONSTRAINT POBRANE_SMS_IDENT");
    for (const char* wiersz :
         {"(11, 'A-1', NULL)", "(12, 'A-1', 'T')", "(13, 'A-1', NULL)", "(14, 'B-2', 'T')",
          "(15, 'B-2', NULL)", "(16, 'C-3', NULL)", "(17, NULL, NULL)", "(18, NULL, NULL)"})
        db.ExecuteImmediate(QStringLiteral("INSERT INTO POBRANE_SMS (KLUCZ, IDENT, PRZECZYTANE) VALUES %1")
                                .arg(QLatin1String(wiersz)));
    QTemporaryDir folder;
    const QString skrypt = FbSchemaApplier::SchemaFolder(QStringLiteral("main")) +
                           QStringLiteral("/2040_received_sms_ident.sql");
    ASSERT_TRUE(QFile::copy(skrypt, folder.filePath(QStringLiteral("9040_ponownie.sql"))));
    ASSERT_TRUE(QFile::copy(skrypt, folder.filePath(QStringLiteral("9041_jeszcze_raz.sql"))));
    FbSchemaApplier(db).Apply(folder.path());
    EXPECT_EQ(Wartosc(db, "SELECT LIST(KLUCZ || ':' || COALESCE(IDENT, '-') || ':' || COALESCE(PRZECZYTANE, "
                          "'N'), ',') FROM (SELECT * FROM POBRANE_SMS ORDER BY KLUCZ)"),
              QStringLiteral("11:A-1:T,14:B-2:T,16:C-3:N,17:-:N,18:-:N"));
    EXPECT_THROW(db.ExecuteImmediate("INSERT INTO POBRANE_SMS (KLUCZ, IDENT) VALUES (19, 'C-3')"), FbError);
}

} // namespace
