#include "reports/notifications/tests/PowiadomieniaTestBed.h"

#include "platform/core/KvnError.h"
#include "testsupport/net/FakeSmsGateway.h"

#include <QLabel>
#include <QStatusBar>
#include <gtest/gtest.h>

namespace {

// Send runs through the PLUS gateway, which needs no outside library.
class WysylkaSmsTest : public BramkaPlusTest {
protected:
    int Lista(TdmSMSMail& dm) { return dm.Lista_wysylek().FieldByName(QStringLiteral("KLUCZ")).AsInteger(); }
};

TEST_F(WysylkaSmsTest, AllSentGivesStatusTwoAndASentMessageIsNotCollectedAgain) {
    TdmSMSMail dm;
    Plus(dm);
    NowaLista(dm, QStringLiteral("S"), QStringLiteral("Przypomnienie o wizycie"));
    for (int i = 0; i < 3; ++i)
        NowaWysylka(dm, 10 + i, QStringLiteral("60010020%1").arg(i));
    m_bramka->SetAnswer(QStringLiteral("/plus/package.aspx"), "0\r\nPK-7\r\n");
    dm.InicjowanieWysylki();
    ASSERT_TRUE(dm.CaloscDoWysylki());
    EXPECT_TRUE(dm.WyslijDoWysylki());
    const int l = Lista(dm);
    EXPECT_EQ(Tekst(QStringLiteral("SELECT Status FROM Lista_wysylek WHERE Klucz = :l"), {l}),
              QStringLiteral("2"));
    EXPECT_EQ(Licz(QStringLiteral("SELECT Wyslane FROM Lista_wysylek WHERE Klucz = :l"), {l}), 3);
    EXPECT_EQ(Licz(QStringLiteral("SELECT Dowyslania FROM Lista_wysylek WHERE Klucz = :l"), {l}), 0);
    EXPECT_EQ(Licz(QStringLiteral("SELECT Punkty FROM Lista_wysylek WHERE Klucz = :l"), {l}), 3);
    EXPECT_EQ(
        Licz(QStringLiteral("SELECT COUNT(*) FROM Wysylki_pacjenta WHERE Status = '2' AND Ident = 'PK-7' "
                            "AND Lp_wysylki = 1 AND Data_wysylki IS NOT NULL")),
        3);

    dm.InicjowanieWysylki();
    EXPECT_TRUE(dm.CaloscDoWysylki());
    EXPECT_TRUE(dm.DoWysylki().empty());
    dm.Wysylki_pacjenta().First();
    EXPECT_TRUE(dm.BiezaceDoWysylki());
    EXPECT_TRUE(dm.DoWysylki().empty());
}

TEST_F(WysylkaSmsTest, AFailedGatewayRequestRecordsEveryCollectedMessage) {
    TdmSMSMail dm;
    Plus(dm);
    NowaLista(dm, QStringLiteral("S"), QStringLiteral("Tekst"));
    NowaWysylka(dm, 10, QStringLiteral("600100200"));
    NowaWysylka(dm, 11, QStringLiteral("600100201"));
    m_bramka->SetAnswer(QStringLiteral("/plus/package.aspx"), "5\r\n");
    dm.InicjowanieWysylki();
    ASSERT_TRUE(dm.CaloscDoWysylki());
    EXPECT_FALSE(dm.WyslijDoWysylki());
    EXPECT_EQ(dm.BladWysylkiSMS, QStringLiteral("Błąd wysyłki SMS : 5"));
    EXPECT_EQ(
        Licz(QStringLiteral("SELECT COUNT(*) FROM Wysylki_pacjenta WHERE Status = '3' AND Lp_wysylki = 1")),
        2);
    const int l = Lista(dm);
    EXPECT_EQ(Licz(QStringLiteral("SELECT Bledne FROM Lista_wysylek WHERE Klucz = :l"), {l}), 2);
    EXPECT_EQ(Licz(QStringLiteral("SELECT Dowyslania FROM Lista_wysylek WHERE Klucz = :l"), {l}), 0);

    // A failed message is collected again and, once sent, leaves the failed count.
    m_bramka->SetAnswer(QStringLiteral("/plus/package.aspx"), "0\r\nB-2\r\n");
    dm.InicjowanieWysylki();
    ASSERT_TRUE(dm.CaloscDoWysylki());
    EXPECT_TRUE(dm.WyslijDoWysylki());
    EXPECT_EQ(Tekst(QStringLiteral("SELECT Status FROM Lista_wysylek WHERE Klucz = :l"), {l}),
              QStringLiteral("2"));
    EXPECT_EQ(Licz(QStringLiteral("SELECT Bledne FROM Lista_wysylek WHERE Klucz = :l"), {l}), 0);
    EXPECT_EQ(Licz(QStringLiteral("SELECT Lp_wysylki FROM Lista_wysylek WHERE Klucz = :l"), {l}), 2);
}

TEST_F(WysylkaSmsTest, PackagesAfterAFailedRequestStayPending) {
    TdmSMSMail dm;
    Plus(dm);
    NowaLista(dm, QStringLiteral("S"), QStringLiteral("Tekst"));
    for (int i = 0; i < 101; ++i)
        NowaWysylka(dm, 10 + i, QStringLiteral("600100%1").arg(i, 3, 10, QChar(u'0')));
    m_bramka->SetAnswer(QStringLiteral("/plus/package.aspx"), "5\r\n");
    dm.InicjowanieWysylki();
    ASSERT_TRUE(dm.CaloscDoWysylki());
    EXPECT_FALSE(dm.WyslijDoWysylki());
    EXPECT_EQ(m_bramka->Count(QStringLiteral("/plus/package.aspx")), 1);
    EXPECT_EQ(Licz(QStringLiteral("SELECT COUNT(*) FROM Wysylki_pacjenta WHERE Status = '3'")), 100);
    EXPECT_EQ(
        Licz(QStringLiteral("SELECT COUNT(*) FROM Wysylki_pacjenta WHERE Status = '0' AND Blad IS NULL")), 1);
    const int l = Lista(dm);
    EXPECT_EQ(Licz(QStringLiteral("SELECT Bledne FROM Lista_wysylek WHERE Klucz = :l"), {l}), 100);
    EXPECT_EQ(Licz(QStringLiteral("SELECT Dowyslania FROM Lista_wysylek WHERE Klucz = :l"), {l}), 1);
}

TEST_F(WysylkaSmsTest, NothingCollectedIsRefused) {
    TdmSMSMail dm;
    Plus(dm);
    NowaLista(dm, QStringLiteral("S"), QStringLiteral("Tekst"));
    dm.InicjowanieWysylki();
    try {
        dm.WyslijDoWysylki();
        FAIL() << "an empty run started";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Brak powiadomień do wysyłki"));
    }
}

TEST_F(WysylkaSmsTest, ProgressTextsGoOnlyToAPlainStatusBar) {
    Db().Exec(QStringLiteral("DELETE FROM Pacjenci WHERE Klucz BETWEEN 7201 AND 7202"));
    Db().Exec(QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, ADRMIEJSCOWOSC) VALUES "
                             "(7201, 'Kowalski', 'Jan', 'Łódź')"));
    Db().Exec(QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (7202, 'Nowak', 'Ewa')"));
    const QStringList wyslane{
        QStringLiteral("SMS-y zbiorczo"), QStringLiteral("Rejestracja potwierdzeń wysłania SMS-ów"),
        QStringLiteral("Wysłano SMS : Kowalski Jan, Łódź"), QStringLiteral("Wysłano SMS : Nowak Ewa")};
    const QStringList bledne{
        QStringLiteral("SMS-y zbiorczo"), QStringLiteral("Rejestracja potwierdzeń wysłania SMS-ów"),
        QStringLiteral("Błąd SMS : Kowalski Jan, Łódź"), QStringLiteral("Błąd SMS : Nowak Ewa")};
    struct Case {
        const char* what;
        int panele;
        bool uchwyt; // the bar's size grip
        QByteArray odpowiedz;
        QStringList teksty;
    } cases[] = {
        {"a plain bar", 0, false, "0\r\nPK-7\r\n", wyslane},
        {"a plain bar with its size grip", 0, true, "5\r\n", bledne},
        {"a bar with two panels of its own", 2, false, "0\r\nPK-7\r\n", {}},
        {"a bar with one panel of its own", 1, true, "5\r\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStatusBar pasek;
        pasek.setSizeGripEnabled(c.uchwyt);
        for (int i = 0; i < c.panele; ++i)
            pasek.addWidget(new QLabel(QStringLiteral("Panel %1").arg(i)));
        QStringList pokazane;
        QObject::connect(&pasek, &QStatusBar::messageChanged, [&pokazane](const QString& tekst) {
            if (!tekst.isEmpty())
                pokazane << tekst;
        });
        TdmSMSMail dm;
        Plus(dm);
        NowaLista(dm, QStringLiteral("S"), QStringLiteral("Przypomnienie o wizycie"));
        NowaWysylka(dm, 7201, QStringLiteral("600100201"));
        NowaWysylka(dm, 7202, QStringLiteral("600100202"));
        m_bramka->SetAnswer(QStringLiteral("/plus/package.aspx"), c.odpowiedz);
        dm.InicjowanieWysylki();
        ASSERT_TRUE(dm.CaloscDoWysylki());
        dm.WyslijDoWysylki(&pasek);
        EXPECT_EQ(pokazane, c.teksty);
        // Every panel is still there, none of them was written to.
        const auto panele = pasek.findChildren<QLabel*>();
        ASSERT_EQ(panele.size(), c.panele);
        for (int i = 0; i < c.panele; ++i)
            EXPECT_EQ(panele[i]->text(), QStringLiteral("Panel %1").arg(i));
    }
}

} // namespace
