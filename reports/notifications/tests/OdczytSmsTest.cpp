#include "reports/notifications/tests/PowiadomieniaTestBed.h"

#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "reports/notifications/dlgPowiadomieniaPacjenta.h"
#include "testsupport/net/FakeSmsGateway.h"
#include "ui/grid/KvnDBGrid.h"

#include <QLabel>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

class OdczytSmsTest : public PowiadomieniaTest {
protected:
    void SetUp() override {
        PowiadomieniaTest::SetUp();
        Db().Exec(QStringLiteral("DELETE FROM Pacjenci WHERE Klucz BETWEEN 7001 AND 7003"));
        for (const auto& [k, n] : {std::pair{7001, "Kowalski"}, {7002, "Nowak"}, {7003, "Wiśniewska"}})
            Db().Exec(QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (:k, :n, 'Anna')"),
                      {k, QString::fromUtf8(n)});
        m_bramka = std::make_unique<FakeSmsGateway>(true);
        m_bramka->Start();
        Ustawienia(QStringLiteral("PLUS_URL=%1\r\nCA_PLIK=%2\r\n")
                       .arg(m_bramka->Bed().Url(QStringLiteral("/plus/")), m_bramka->Bed().CaFile()));
        const TestCertificate klient = m_bramka->Bed().Authority().IssueClient(QStringLiteral("Szpital"));
        Db().Exec(QStringLiteral("UPDATE Systemu_dane SET SMS_CERT_WLASNY = :c"),
                  {QString::fromLatin1(klient.KeyPem() + klient.CertificatePem())});
        program->Variables.SetParamText(QString());
    }

    void Plus(TdmSMSMail& dm) {
        dm.UstawieniaSMS(QStringLiteral("PLUS"), QStringLiteral("S1"), {}, QStringLiteral("jan"),
                         QStringLiteral("tajne"), false);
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

    std::unique_ptr<FakeSmsGateway> m_bramka;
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
