#include "reports/notifications/tests/PowiadomieniaTestBed.h"

#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"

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

TEST_F(WysylkiTest, AMessageShowsItsRecipientAndCollectsItForTheProgressTexts) {
    const QString dlugaNazwa = QStringLiteral(
        "Niepubliczny Zakład Opieki Zdrowotnej Przychodnia Rodzinna Zdrowie Spółka z ograniczoną "
        "odpowiedzialnością");
    Db().Exec(QStringLiteral("DELETE FROM Pacjenci WHERE Klucz BETWEEN 7101 AND 7103"));
    Db().Exec(QStringLiteral("DELETE FROM Firmy WHERE Klucz = 7101"));
    Db().Exec(
        QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PESEL, ADRKODPOCZTOWY, ADRMIEJSCOWOSC, "
                       "ADRULICA, ADRDOM, ADRLOKAL) VALUES (7101, 'Wiśniewski', 'Jan', '80010112345', "
                       "'00-950', 'Warszawa', 'Długa', '5', '3')"));
    Db().Exec(QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (7102, 'Nowak', 'Ewa')"));
    Db().Exec(
        QStringLiteral("INSERT INTO Firmy (KLUCZ, NAZWA, NIP, ADRKODPOCZTOWY, ADRMIEJSCOWOSC, ADRULICA, "
                       "ADRDOM) VALUES (7101, :n, '5260001122', '31-001', 'Kraków', 'Polna', '1')"),
        {dlugaNazwa});
    const QString firma = dlugaNazwa.left(80);
    struct Case {
        const char* what;
        int pacjent;
        QStringList pola; // NAZWISKO IMIE PESEL ADRMIEJSCOWOSC ADRULICA ADRDOM ADRLOKAL NAZWA NIP
        QString nazwImie;
        QString adres;
        QString nazwImieAdres;
    } cases[] = {
        {"a patient with a full address",
         7101,
         {"Wiśniewski", "Jan", "80010112345", "Warszawa", "Długa", "5", "3", "", ""},
         "Wiśniewski Jan",
         "00-950 Warszawa Długa 5 m. 3",
         "Wiśniewski Jan, 00-950 Warszawa Długa 5 m. 3"},
        {"a patient without an address",
         7102,
         {"Nowak", "Ewa", "", "", "", "", "", "", ""},
         "Nowak Ewa",
         "",
         "Nowak Ewa"},
        {"a firm by its negated key, its name cut to the field",
         -7101,
         {"", "", "", "Kraków", "Polna", "1", "", firma, "5260001122"},
         "",
         "31-001 Kraków Polna 1",
         firma + QStringLiteral(", 31-001 Kraków Polna 1")},
        {"a patient no longer in the register", 7103, {"", "", "", "", "", "", "", "", ""}, "", "", ""},
    };
    const char* nazwy[] = {"NAZWISKO", "IMIE",  "PESEL", "ADRMIEJSCOWOSC", "ADRULICA", "ADRDOM",
                           "ADRLOKAL", "NAZWA", "NIP"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TdmSMSMail dm;
        NowaLista(dm, QStringLiteral("S"), QStringLiteral("Zapraszamy"));
        NowaWysylka(dm, c.pacjent, QStringLiteral("600100200"));
        KvnDataSet& w = dm.Wysylki_pacjenta();
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(w.FieldByName(QString::fromLatin1(nazwy[i])).AsString(), c.pola[i]) << nazwy[i];
        EXPECT_EQ(w.FieldByName(QStringLiteral("NazwImie")).AsString(), c.nazwImie);
        EXPECT_EQ(w.FieldByName(QStringLiteral("Adres")).AsString(), c.adres);
        EXPECT_EQ(w.FieldByName(QStringLiteral("NazwImieAdres")).AsString(), c.nazwImieAdres);
        dm.InicjowanieWysylki();
        ASSERT_TRUE(dm.BiezaceDoWysylki());
        EXPECT_EQ(dm.DoWysylki().front().NazwaAdres, c.nazwImieAdres.left(100));
    }
}

TEST_F(WysylkiTest, DatesShowTheProgramsDateFormatWithTheTime) {
    KvnClockScope zegar(QDateTime(QDate(2026, 3, 9), QTime(8, 5)));
    program->Formats.SetParamText(QStringLiteral("[Display]\r\nDateFormat=dd.mm.yyyy\r\n"));
    TdmSMSMail dm;
    dm.UstawieniaSMS(QStringLiteral("CSV"), {}, {}, {}, {}, false);
    NowaLista(dm, QStringLiteral("S"), QStringLiteral("Zapraszamy"));
    NowaWysylka(dm, 10, QStringLiteral("600100200"));
    zegar.Clock().SetNow(QDateTime(QDate(2026, 3, 9), QTime(14, 47)));
    dm.InicjowanieWysylki();
    ASSERT_TRUE(dm.CaloscDoWysylki());
    ASSERT_TRUE(dm.WyslijDoWysylki());
    TKvnOpenDataObject o;
    o.FieldByName(QStringLiteral("WysylkiStatusPacjenta"))->SetAsString(QStringLiteral("2"));
    dm.WykazWysylekOtworz(o);
    ASSERT_EQ(dm.WykazWysylek().RecordCount(), 1);
    dm.Pobrane_SMSAppend();
    struct Case {
        KvnDataSet& zbior;
        const char* pole;
        const char* tekst;
    } cases[] = {
        {dm.Lista_wysylek(), "DATA", "09.03.2026 08:05"},
        {dm.Wysylki_pacjenta(), "DATA_WYSYLKI", "09.03.2026 14:47"},
        {dm.WykazWysylek(), "L_DATA", "09.03.2026 08:05"},
        {dm.WykazWysylek(), "DATA_WYSYLKI", "09.03.2026 14:47"},
        {dm.Pobrane_sms(), "DATA_OTRZYMANIA", "09.03.2026 14:47"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pole);
        EXPECT_EQ(c.zbior.FieldByName(QString::fromLatin1(c.pole)).DisplayText(), QString::fromUtf8(c.tekst));
    }
    dm.Pobrane_sms().Cancel();
}

} // namespace
