#include "reports/notifications/tests/PowiadomieniaTestBed.h"

#include "platform/core/KvnError.h"

#include <gtest/gtest.h>

namespace {

using WysylkiTest = PowiadomieniaTest;

TEST_F(WysylkiTest, TheHundredAndFirstMessageOpensASecondPackageAndAnEmptiedPackageGoes) {
    TdmSMSMail dm;
    NowaLista(dm, QStringLiteral("S"), QStringLiteral("Zapraszamy"));
    const int lista = dm.Lista_wysylek().FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    for (int i = 0; i < 101; ++i)
        NowaWysylka(dm, 1000 + i, QStringLiteral("600100%1").arg(i, 3, 10, QChar(u'0')));
    EXPECT_EQ(Licz(QStringLiteral("SELECT COUNT(*) FROM Paczki_wysylek WHERE Lista = :l"), {lista}), 2);
    EXPECT_EQ(Licz(QStringLiteral("SELECT MIN(Ilosc) FROM Paczki_wysylek WHERE Lista = :l"), {lista}), 1);
    EXPECT_EQ(Licz(QStringLiteral("SELECT MAX(Ilosc) FROM Paczki_wysylek WHERE Lista = :l"), {lista}), 100);
    EXPECT_EQ(Licz(QStringLiteral("SELECT Dowyslania FROM Lista_wysylek WHERE Klucz = :l"), {lista}), 101);

    // The 101st message is the only one of its package.
    dm.Wysylki_pacjenta().Last();
    dm.Wysylki_pacjentaUsun();
    EXPECT_EQ(Licz(QStringLiteral("SELECT COUNT(*) FROM Paczki_wysylek WHERE Lista = :l"), {lista}), 1);
    EXPECT_EQ(Licz(QStringLiteral("SELECT COUNT(*) FROM Wysylki_pacjenta")), 100);
    EXPECT_EQ(Licz(QStringLiteral("SELECT Dowyslania FROM Lista_wysylek WHERE Klucz = :l"), {lista}), 100);

    // Deleting the list takes its packages and messages with it.
    dm.Lista_wysylekUsun();
    EXPECT_EQ(Licz(QStringLiteral("SELECT COUNT(*) FROM Paczki_wysylek")), 0);
    EXPECT_EQ(Licz(QStringLiteral("SELECT COUNT(*) FROM Wysylki_pacjenta")), 0);
}

TEST_F(WysylkiTest, AListWithoutHeadingIsNotSaved) {
    TdmSMSMail dm;
    dm.ListaWysylekOtwarciePustej(QStringLiteral("G"), 1);
    dm.Lista_wysylekAppend(QStringLiteral("S"));
    try {
        dm.Lista_wysylekZapisz();
        FAIL() << "saved without a heading";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Brak nagłówka / opisu listy"));
    }
    dm.Lista_wysylekAnuluj();
    EXPECT_EQ(Licz(QStringLiteral("SELECT COUNT(*) FROM Lista_wysylek")), 0);
}

TEST_F(WysylkiTest, RoutingAndChecksOfAMessage) {
    const QString t400(400, QChar(u'a'));
    const QString t401(401, QChar(u'a'));
    struct Case {
        const char* what;
        QString listType;
        QString text;
        QString sms;
        QString mail;
        QString typ;     // channel after saving
        bool collected;  // BiezaceDoWysylki
        QString telefon; // normalised phone when collected
        QString blad;    // BLAD after the check
    } cases[] = {
        {"'O' with only an e-mail goes by e-mail", "O", "Tekst", "", "jan@szpital.pl", "M", true, "", ""},
        {"'O' with both addresses and 400 characters goes by SMS", "O", t400, "600100200", "jan@szpital.pl",
         "S", true, "48600100200", ""},
        {"'O' with both addresses and 401 characters goes by e-mail", "O", t401, "600100200",
         "jan@szpital.pl", "M", true, "48600100200", ""},
        {"nine digits get 48", "S", "Tekst", "600100200", "", "S", true, "48600100200", ""},
        {"+48 and nine digits pass unchanged", "S", "Tekst", "+48600100200", "", "S", true, "+48600100200",
         ""},
        {"eleven digits fail", "S", "Tekst", "48600100200", "", "S", false, "", "Brak numeru telefonu"},
        {"no phone at all", "S", "Tekst", "", "", "S", false, "", "Brak numeru telefonu"},
        {"an empty text", "S", "", "600100200", "", "S", false, "", "Brak treści wiadomości"},
        {"a bad e-mail address", "M", "Tekst", "", "jan-szpital", "M", false, "", "Brak adresu e-mail"},
        {"an SMS over 400 characters", "S", t401, "600100200", "", "S", false, "",
         "Za długi komunikat dla SMS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TdmSMSMail dm;
        NowaLista(dm, c.listType, c.text);
        NowaWysylka(dm, 1, c.sms, c.mail);
        KvnDataSet& w = dm.Wysylki_pacjenta();
        EXPECT_EQ(w.FieldByName(QStringLiteral("TYP")).AsString().trimmed(), c.typ);
        dm.InicjowanieWysylki();
        EXPECT_EQ(dm.BiezaceDoWysylki(), c.collected);
        if (c.collected) {
            ASSERT_EQ(dm.DoWysylki().size(), 1u);
            EXPECT_EQ(dm.DoWysylki().front().telefon, c.telefon);
        } else {
            const int klucz = w.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
            EXPECT_EQ(Tekst(QStringLiteral("SELECT Blad FROM Wysylki_pacjenta WHERE Klucz = :k"), {klucz}),
                      c.blad);
            // A note only: the message stays to be sent.
            EXPECT_EQ(Tekst(QStringLiteral("SELECT Status FROM Wysylki_pacjenta WHERE Klucz = :k"), {klucz}),
                      QStringLiteral("0"));
            EXPECT_EQ(w.FieldByName(QStringLiteral("OpisStatusu")).AsString(), QStringLiteral("Do wysłania"));
            EXPECT_EQ(w.FieldByName(QStringLiteral("WskBledu")).AsString(), QStringLiteral("B"));
        }
    }
}

} // namespace
