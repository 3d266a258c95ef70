#include "reports/notifications/tests/PowiadomieniaTestBed.h"

#include "framework/text/KvnFuncPolish.h"
#include "platform/core/KvnError.h"
#include "testsupport/net/FakeSmtpServer.h"
#include "testsupport/net/TestCertificateAuthority.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class PocztaTest : public PowiadomieniaTest {
protected:
    void SetUp() override {
        PowiadomieniaTest::SetUp();
        m_serwer = m_ca.IssueServer();
        m_caFile = m_dir.filePath(QStringLiteral("ca.pem"));
        m_ca.Root().WriteCertificate(m_caFile);
    }

    void Ustaw(bool bezTls) {
        Ustawienia(QStringLiteral("CA_PLIK=%1\r\nSMTP_BEZ_TLS=%2\r\n").arg(m_caFile, bezTls ? "T" : "N"));
    }

    // An e-mail list with one message, sent in a run; the result of the run.
    bool Wyslij(TdmSMSMail& dm, int port, const QString& haslo, const QString& zalacznik = {}) {
        dm.UstawieniaMail(QStringLiteral("127.0.0.1"), QStringLiteral("rejestracja@szpital.test"), haslo,
                          port);
        NowaLista(dm, QStringLiteral("M"),
                  QStringLiteral("Dzień dobry,\nw załączeniu wynik. Zażółć gęślą jaźń."));
        dm.Lista_wysylek().Edit();
        dm.Lista_wysylek()
            .FieldByName(QStringLiteral("OPIS"))
            .SetAsString(QStringLiteral("Wynik badania - Łódź"));
        dm.Lista_wysylek().FieldByName(QStringLiteral("ZALACZNIK")).SetAsString(zalacznik);
        dm.Lista_wysylekZapisz();
        NowaWysylka(dm, 1, {}, QStringLiteral("jan@pacjent.test"));
        dm.InicjowanieWysylki();
        EXPECT_TRUE(dm.CaloscDoWysylki());
        return dm.WyslijDoWysylki();
    }

    static QByteArray Czesc(const QByteArray& data, const QByteArray& naglowek) {
        const qsizetype p = data.indexOf(naglowek);
        if (p < 0)
            return {};
        const qsizetype start = data.indexOf("\r\n\r\n", p) + 4;
        const qsizetype end = data.indexOf("--", start);
        return QByteArray::fromBase64(data.mid(start, end < 0 ? -1 : end - start));
    }

    static QString Latin2(const QByteArray& bytes) { return FromAnsi(ConvertPolishCodePage(bytes, 3, 1)); }

    QTemporaryDir m_dir;
    TestCertificateAuthority m_ca;
    TestCertificate m_serwer;
    QString m_caFile;
};

TEST_F(PocztaTest, StartTlsComesBeforeTheLoginAndTheMessageArrivesWhole) {
    Ustaw(false);
    FakeSmtpServer smtp(&m_serwer);
    const QString plik = m_dir.filePath(QStringLiteral("wynik.pdf"));
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4 wynik");
    f.close();
    TdmSMSMail dm;
    ASSERT_TRUE(Wyslij(dm, smtp.Port(), QStringLiteral("tajne"), plik));
    const auto sesje = smtp.Sessions();
    ASSERT_EQ(sesje.size(), 1);
    const FakeSmtpMessage& s = sesje.first();
    EXPECT_TRUE(s.Tls);
    EXPECT_TRUE(s.AuthAfterTls);
    EXPECT_EQ(s.AuthUser, QStringLiteral("rejestracja@szpital.test"));
    EXPECT_EQ(s.AuthPassword, QStringLiteral("tajne"));
    EXPECT_EQ(s.Greeting, QStringLiteral("rejestracja@szpital.test"));
    EXPECT_EQ(s.MailFrom, QStringLiteral("rejestracja@szpital.test"));
    EXPECT_EQ(s.RcptTo, QStringList{QStringLiteral("jan@pacjent.test")});
    const qsizetype tematOd = s.Data.indexOf("Subject: =?iso-8859-2?B?") + 24;
    const QByteArray temat =
        QByteArray::fromBase64(s.Data.mid(tematOd, s.Data.indexOf("?=", tematOd) - tematOd));
    EXPECT_EQ(Latin2(temat), QStringLiteral("Wynik badania - Łódź"));
    EXPECT_EQ(Latin2(Czesc(s.Data, "Content-Type: text/plain; charset=iso-8859-2")),
              QStringLiteral("Dzień dobry,\r\nw załączeniu wynik. Zażółć gęślą jaźń."));
    EXPECT_EQ(Czesc(s.Data, "Content-Disposition: attachment"), QByteArray("%PDF-1.4 wynik"));
    EXPECT_EQ(Licz(QStringLiteral("SELECT COUNT(*) FROM Wysylki_pacjenta WHERE Status = '2' AND Typ = 'M'")),
              1);
}

TEST_F(PocztaTest, LoginAndTlsFollowTheSettings) {
    struct Case {
        const char* what;
        bool tls;    // the server offers STARTTLS
        bool bezTls; // the installation allows plain SMTP
        QString haslo;
        bool wyslano;
        bool auth;
    } cases[] = {
        {"no password: no login", true, false, {}, true, false},
        {"a server without TLS is refused", false, false, QStringLiteral("tajne"), false, false},
        {"plain SMTP allowed: sent without login", false, true, QStringLiteral("tajne"), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ustaw(c.bezTls);
        FakeSmtpServer smtp(c.tls ? &m_serwer : nullptr);
        TdmSMSMail dm;
        EXPECT_EQ(Wyslij(dm, smtp.Port(), c.haslo, m_dir.filePath(QStringLiteral("brak.pdf"))), c.wyslano);
        QStringList polecenia;
        for (const FakeSmtpMessage& s : smtp.Sessions())
            polecenia += s.Commands;
        EXPECT_EQ(polecenia.filter(QStringLiteral("AUTH")).isEmpty(), !c.auth);
        const QString status = Tekst(QStringLiteral("SELECT Status FROM Wysylki_pacjenta"));
        EXPECT_EQ(status, c.wyslano ? QStringLiteral("2") : QStringLiteral("3"));
        if (!c.wyslano) {
            EXPECT_TRUE(Tekst(QStringLiteral("SELECT Blad FROM Wysylki_pacjenta"))
                            .contains(QStringLiteral("nie oferuje połączenia szyfrowanego")));
            EXPECT_TRUE(smtp.Sessions().isEmpty() || smtp.Sessions().first().Data.isEmpty());
        } else {
            // A missing attachment file is no error: the message goes without it.
            ASSERT_FALSE(smtp.Sessions().isEmpty());
            EXPECT_FALSE(smtp.Sessions().last().Data.contains("Content-Disposition: attachment"));
        }
        Db().Exec(QStringLiteral("DELETE FROM Wysylki_pacjenta"));
    }
}

TEST_F(PocztaTest, PortZeroMeansTwentyFive) {
    TdmSMSMail dm;
    for (const auto& [port, adres] : {std::pair{0, "smtp://poczta.test:25/"},
                                      {-1, "smtp://poczta.test:25/"},
                                      {587, "smtp://poczta.test:587/"},
                                      {465, "smtps://poczta.test:465/"}}) {
        dm.UstawieniaMail(QStringLiteral("poczta.test"), QStringLiteral("a@b.pl"), {}, port);
        EXPECT_TRUE(dm.AdresSMTP().startsWith(QString::fromLatin1(adres))) << dm.AdresSMTP().toStdString();
    }
}

} // namespace
