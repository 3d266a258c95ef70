#include "framework/program/KvnProgram.h"
#include "orders/record/fAgfa.h"
#include "platform/core/KvnError.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// What the viewer's context server was asked, in order.
struct Zapis {
    QStringList wywolania;
    bool odmowLogowania = false;
    bool odmowPolaczenia = false;
};

class KontekstNagrywajacy : public IKontekstSerweraAgfa {
public:
    explicit KontekstNagrywajacy(Zapis& zapis) : m_zapis(zapis) {}
    void Polacz() override {
        m_zapis.wywolania << QStringLiteral("Polacz");
        if (m_zapis.odmowPolaczenia)
            throw EKvnError(QStringLiteral("serwer kontekstu nie odpowiada"));
    }
    void Zaloguj(const QString& user, const QString& encrypted) override {
        m_zapis.wywolania << QStringLiteral("Zaloguj ") + user + u' ' + encrypted;
        if (m_zapis.odmowLogowania)
            throw EKvnError(QStringLiteral("nieznany użytkownik"));
    }
    void Akcja(const QString& action, const QString& p1, const QString& p2, const QString& p3) override {
        m_zapis.wywolania << QStringList{action, p1, p2, p3}.join(u'|');
    }
    void ResetDisplayList() override { m_zapis.wywolania << QStringLiteral("ResetDisplayList"); }
    void ShowDisplayList() override { m_zapis.wywolania << QStringLiteral("ShowDisplayList"); }
    void FeedProperties(const QString& s, const QString& a, const QString& p) override {
        m_zapis.wywolania << QStringList{QStringLiteral("Feed"), s, a, p}.join(u'|');
    }

private:
    Zapis& m_zapis;
};

// A password library that reverses the text and reports the length the test sets.
class KryptoOdwracajace : public IKryptoAgfa {
public:
    explicit KryptoOdwracajace(int& dlugosc) : m_dlugosc(dlugosc) {}
    int Encrypt(const char16_t* input, char16_t* output, int length) override {
        for (int i = 0; i < length; ++i)
            output[i] = input[length - 1 - i];
        output[length] = u'\0';
        m_ostatniaDlugosc = length;
        return m_dlugosc < 0 ? length : m_dlugosc;
    }
    int Decrypt(const char16_t* input, char16_t* output, int length) override {
        return Encrypt(input, output, length);
    }
    static inline int m_ostatniaDlugosc = 0;

private:
    int& m_dlugosc;
};

class AgfaTest : public ::testing::Test {
protected:
    void SetUp() override { TfrmAgfa::NowyPrzebieg(); }
    void TearDown() override {
        TfrmAgfa::Kontekst() = nullptr;
        TfrmAgfa::Krypto() = nullptr;
        TfrmAgfa::NowyPrzebieg();
    }
    void Podlacz() {
        TfrmAgfa::Kontekst() = [this] { return std::make_unique<KontekstNagrywajacy>(m_zapis); };
        TfrmAgfa::Krypto() = [this] { return std::make_unique<KryptoOdwracajace>(m_dlugosc); };
    }

    TKvnProgram m_program;
    Zapis m_zapis;
    int m_dlugosc = -1;
};

TEST_F(AgfaTest, WithoutTheViewerTheFirstAttemptIsLoggedAndNeverRepeated) {
    EXPECT_FALSE(TfrmAgfa::PolaczZAgfa());
    EXPECT_FALSE(TfrmAgfa::PolaczZAgfa());
    const QStringList log = m_program.LogLines();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log.front().contains(QStringLiteral("Brak dostępu do serwera Agfa : ")));
    EXPECT_EQ(TfrmAgfa::Link(), nullptr);

    // A failing viewer is tried once a run as well; a missing password library fails the link.
    TfrmAgfa::NowyPrzebieg();
    Podlacz();
    m_zapis.odmowPolaczenia = true;
    EXPECT_FALSE(TfrmAgfa::PolaczZAgfa());
    EXPECT_FALSE(TfrmAgfa::PolaczZAgfa());
    EXPECT_EQ(m_zapis.wywolania, QStringList{QStringLiteral("Polacz")});
    TfrmAgfa::NowyPrzebieg();
    m_zapis.odmowPolaczenia = false;
    TfrmAgfa::Krypto() = nullptr;
    EXPECT_FALSE(TfrmAgfa::PolaczZAgfa());
    EXPECT_TRUE(m_program.LogLines().last().endsWith(
        QStringLiteral("Brak dostępu do serwera Agfa : Brak biblioteki mitra_crypto.dll")));
}

TEST_F(AgfaTest, AWorkingViewerLogsInAndReceivesTheStudy) {
    Podlacz();
    ASSERT_TRUE(TfrmAgfa::PolaczZAgfa());
    TfrmAgfa* link = TfrmAgfa::Link();
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->FActiveAgfa);
    ASSERT_TRUE(link->LoginAgfa(QStringLiteral("radiolog"), QStringLiteral("abc")));
    EXPECT_TRUE(link->FLoggedAgfa);
    link->AddToDisplayList(QString::number(101), QString::number(5001));
    link->LogoutAgfa();
    link->LogoutAgfa();
    EXPECT_EQ(
        m_zapis.wywolania,
        (QStringList{QStringLiteral("Polacz"), QStringLiteral("Zaloguj radiolog cba"),
                     QStringLiteral("ADD_TO_DISPLAY_LIST|101||5001"), QStringLiteral("LOGOUT|IMPAX||")}));

    m_zapis.odmowLogowania = true;
    EXPECT_FALSE(link->LoginAgfa(QStringLiteral("radiolog"), QStringLiteral("zle")));
    EXPECT_TRUE(m_program.LogLines().last().endsWith(QStringLiteral("nieznany użytkownik")));
}

TEST_F(AgfaTest, TheEncryptedPasswordFollowsTheLengthTheLibraryReports) {
    Podlacz();
    ASSERT_TRUE(TfrmAgfa::PolaczZAgfa());
    TfrmAgfa* link = TfrmAgfa::Link();
    const struct {
        const char* haslo;
        int dlugosc;
        const char* wynik;
    } przypadki[] = {
        {"", -1, ""},        // an empty password is not encrypted
        {"abc", 0, ""},      // the library gives no result
        {"abc", -1, "cba"},  // as long as it says
        {"abc", 5, "cba  "}, // shorter than it says: blanks
        {"abcd", 2, "dc"},   // longer: cut
    };
    for (const auto& p : przypadki) {
        m_dlugosc = p.dlugosc;
        EXPECT_EQ(link->EncryptPasswordAnsi(QString::fromLatin1(p.haslo)), QString::fromLatin1(p.wynik))
            << p.haslo;
    }
    m_dlugosc = -1;
    link->EncryptPasswordAnsi(QString(70, u'x'));
    EXPECT_EQ(KryptoOdwracajace::m_ostatniaDlugosc, 64);
    EXPECT_EQ(link->DecryptPasswordAnsi(QStringLiteral("cba")), QStringLiteral("abc"));
}

} // namespace
