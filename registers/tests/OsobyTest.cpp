#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "platform/core/KvnError.h"
#include "platform/crypto/KvnPasswordHash.h"
#include "registers/persons/dmOsoby.h"
#include "testsupport/db/SessionTestBed.h"

#include <gtest/gtest.h>

class OsobyTest : public SysdbaSessionTest {
protected:
    OsobyTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        program->UserKey = 7;
    }
};

TEST_F(OsobyTest, SavesTheEditedPersonWithAHashedPassword) {
    const TestUser user = database->AddUser({});
    TdmOsoby osoby;
    osoby.SetKluczOsoby(user.key);
    EXPECT_EQ(osoby.OsobyIMIE().AsString(), QStringLiteral("Łucja"));
    EXPECT_EQ(osoby.OsobyNAZWISKO().AsString(), QStringLiteral("Kowalska-Żółć"));

    const QDateTime changed(QDate(2026, 3, 1), QTime(10, 0));
    osoby.ZmianaHasla = true;
    osoby.Osoby()->Edit();
    osoby.OsobyHASLO().SetAsString(KvnPasswordHash::Hash(QStringLiteral("NoweHaslo1"), 1000));
    osoby.OsobyOSTATNIAZMHASLA().SetAsDateTime(changed);
    osoby.OsobyDRUGIEIMIE().SetAsString(QStringLiteral("Maria"));
    osoby.OsobyZapisz();
    osoby.ZmianaHasla = false;

    const QString stored =
        database->Select("SELECT HASLO FROM Osoby WHERE KLUCZ = :k", {user.key}).toString();
    EXPECT_TRUE(KvnPasswordHash::Verify(QStringLiteral("NoweHaslo1"), stored));
    EXPECT_EQ(database->Select("SELECT OSTATNIAZMHASLA FROM Osoby WHERE KLUCZ = :k", {user.key}).toDateTime(),
              changed);
    EXPECT_EQ(database->Select("SELECT DRUGIEIMIE FROM Osoby WHERE KLUCZ = :k", {user.key}).toString(),
              QStringLiteral("Maria"));

    // Nothing pending: nothing happens.
    EXPECT_NO_THROW(osoby.OsobyZapisz());
}

TEST_F(OsobyTest, KeyZeroAppendsANewPersonAndAPostedRowIsSavedToo) {
    TdmOsoby osoby;
    osoby.SetKluczOsoby(0);
    const int key = osoby.KluczOsoby();
    EXPECT_GT(key, 0);
    osoby.OsobyNAZWISKO().SetAsString(QStringLiteral("Nowak"));
    // A natural person needs a first name and a sex, and some identification.
    osoby.Osoby()->FieldByName(QStringLiteral("IMIE")).SetAsString(QStringLiteral("Jerzy"));
    osoby.Osoby()->FieldByName(QStringLiteral("PLEC")).SetAsString(QStringLiteral("M"));
    osoby.Osoby()->FieldByName(QStringLiteral("NUMER")).SetAsString(QStringLiteral("K%1").arg(key));
    osoby.OsobyZapisz();
    EXPECT_EQ(database->Select("SELECT NAZWISKO FROM Osoby WHERE KLUCZ = :k", {key}).toString(),
              QStringLiteral("Nowak"));

    osoby.SetKluczOsoby(key);
    osoby.Osoby()->Edit();
    osoby.OsobyIMIE().SetAsString(QStringLiteral("Jan"));
    osoby.Osoby()->Post();
    osoby.OsobyZapisz();
    EXPECT_EQ(database->Select("SELECT IMIE FROM Osoby WHERE KLUCZ = :k", {key}).toString(),
              QStringLiteral("Jan"));
}

// The sealed password and the section land as lines of the rights text: the module refuses what
// would add lines, before the server's procedure (which refuses them too) is asked.
TEST_F(OsobyTest, AServicePasswordThatWouldAddLinesOfRightsIsRefused) {
    const TestUser user = database->AddUser({});
    const QString przed = QStringLiteral("[EWUS]\r\nUSR=jan\r\n");
    database->Exec("UPDATE Osoby SET PRAWA = :p WHERE KLUCZ = :k", {przed, user.key});
    const struct {
        const char* sekcja;
        const char* haslo;
    } przypadki[] = {
        {"EWUS", "x\r\nOgolny=T"}, {"EWUS", "x\n[ADMINISTRACYJNE]"}, {"EWUS]\r\n[OGOLNE", "x"},
        {"OGOLNE][EWUS", "x"},     {"EWUS\rOgolny=T", "x"},          {" ", "x"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::string(p.sekcja) + " / " + p.haslo);
        try {
            TdmOsoby::ZapiszHasloUslugi(user.key, QString::fromUtf8(p.sekcja), QString::fromUtf8(p.haslo));
            ADD_FAILURE() << "written";
        } catch (const EKvnError& e) {
            EXPECT_EQ(e.Message(),
                      QStringLiteral("Hasło usługi nie może zawierać końca wiersza, a nazwa sekcji "
                                     "także nawiasów kwadratowych"));
        }
        EXPECT_EQ(database->Select("SELECT PRAWA FROM Osoby WHERE KLUCZ = :k", {user.key}).toString(), przed);
    }
    TdmOsoby::ZapiszHasloUslugi(user.key, QStringLiteral("EWUS.2"), QStringLiteral("c2VhbGVk"));
    EXPECT_EQ(database->Select("SELECT PRAWA FROM Osoby WHERE KLUCZ = :k", {user.key}).toString(),
              przed + QStringLiteral("[EWUS.2]\r\nPSW=c2VhbGVk\r\n"));
}
