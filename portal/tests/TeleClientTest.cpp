#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnSekrety.h"
#include "platform/core/KvnError.h"
#include "portal/TeleClientClasses.h"
#include "portal/dTeleSerwer.h"
#include "portal/dmTeleClient.h"
#include "testsupport/net/FakePortal.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The portal client against the fake portal on 127.0.0.1; the settings are those of a program.
class TeleClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        program = std::make_unique<TKvnProgram>();
        m_portal.Start();
        program->IniFile.ReadFromString(
            QStringLiteral("[PORTAL]\r\nSerwer=127.0.0.1\r\nPort=%1\r\nPlikCA=%2\r\n"
                           "KodPartnera=123456\r\n")
                .arg(m_portal.Port())
                .arg(m_portal.Bed().CaFile()),
            aplmOverWrite);
        ASSERT_TRUE(m_dir.isValid());
        const QString klucz = m_dir.filePath(QStringLiteral("klucz"));
        QFile plik(klucz);
        ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
        plik.write(QByteArray(32, '\x21').toHex());
        plik.close();
        program->IniFile.WriteAsString(QStringLiteral("INSTALACJA"), QStringLiteral("PlikKlucza"), klucz);
        UstawLogowanie(QStringLiteral("firma"), QStringLiteral("haslo-firmy"));
    }

    void UstawLogowanie(const QString& login, const QString& haslo) {
        program->Variables.ReadFromString(
            QStringLiteral("[Telemedycyna]\r\nLogin=%1\r\nHaslo=%2\r\n")
                .arg(login, haslo.isEmpty() ? QString() : KvnSekrety::Zabezpiecz(haslo)),
            aplmOverWrite);
    }

    // The request as sent, without its session pairs' values.
    QByteArray Tekst(const QString& metoda, int ktory = 0) const {
        const auto zadania = m_portal.Zadania(metoda);
        return ktory < zadania.size() ? zadania.at(ktory).Tekst : QByteArray();
    }

    std::unique_ptr<TKvnProgram> program;
    QTemporaryDir m_dir;
    FakePortal m_portal;
};

TEST_F(TeleClientTest, LoginSessionPairsAndLogoutTravelAsTheProtocolCarriesThem) {
    {
        TdmTeleClient client;
        EXPECT_FALSE(client.Zalogowany());
        EXPECT_EQ(client.OpisPolaczenia(), "Nie zalogowany");
        ASSERT_TRUE(client.LogowanieFirmy(QStringLiteral("firma"), QStringLiteral("haslo-firmy")))
            << client.OstatniBlad().toStdString();
        EXPECT_TRUE(client.Zalogowany());
        EXPECT_EQ(client.OstatniWynik(), "Poprawne działanie");
        EXPECT_EQ(client.OstZmHasla().toUTC(), QDateTime(QDate(2026, 1, 5), QTime(9, 30), Qt::UTC));
        QJsonObject wynik;
        ASSERT_TRUE(client.DopisanieRezerwacji(
            QJsonObject{{QStringLiteral("55"), QJsonObject{{QStringLiteral("ident"), QStringLiteral("9")}}}},
            wynik));
        EXPECT_EQ(wynik.value("55").toObject().value("rezerwacja").toString(), "7001");
        // The proxy prepares each method once and sends the protocol session it was given.
        ASSERT_TRUE(client.DopisanieRezerwacji(QJsonObject{{QStringLiteral("56"), QJsonObject{}}}, wynik));
        EXPECT_EQ(client.ServerMethodsClient().PrzygotowaneMetody(), 2);
        EXPECT_EQ(m_portal.Zadania("DopisanieRezerwacji").at(1).Pragma, "dssession=4242.17");
    }
    EXPECT_EQ(Tekst("LoginFirma"), R"({"login":"firma","haslo":"haslo-firmy","partnermp":"123456"})");
    EXPECT_EQ(Tekst("DopisanieRezerwacji"),
              R"({"sesja":"S1","kluczsesji":"K1","nowe_rezerwacje":{"55":{"ident":"9"}}})");
    // The module's end logs the firm out.
    EXPECT_EQ(Tekst("LogoutFirma"), R"({"sesja":"S1","kluczsesji":"K1"})");
    for (const FakeHttpRequest& r : m_portal.Bed().Server().Requests()) {
        EXPECT_TRUE(r.Path.startsWith("/datasnap/rest/TServerMethods/")) << r.Path.toStdString();
        EXPECT_EQ(r.Header("Accept"), "application/JSON");
        EXPECT_EQ(r.Header("Content-Type"), "text/plain;charset=UTF-8");
        EXPECT_EQ(r.Header("If-Modified-Since"), "Mon, 1 Oct 1990 05:00:00 GMT");
        EXPECT_EQ(r.Method, "GET");
        // base64's "+", "/" and "=" never split the argument's path segment.
        const QString argument = r.Target.section(u'/', 5, 5);
        EXPECT_FALSE(argument.contains(u'+') || argument.contains(u'=')) << r.Target.toStdString();
        EXPECT_TRUE(r.Target.endsWith(u'/'));
    }
}

TEST_F(TeleClientTest, SessionExpiryAndItsDescription) {
    const struct {
        const char* wygasa;
        qint64 poSekundach;
        bool zalogowany;
        const char* opis;
    } przypadki[] = {
        {"600", 0, true, "Wygaśnie za 9' 55''"}, {"70", 0, true, "Wygaśnie za 1' 5''"},
        {"40", 0, true, "Wygaśnie za 35''"},     {"70", 66, false, "Nie zalogowany"},
        {"5", 0, false, "Nie zalogowany"},       {"abc", 0, false, "Nie zalogowany"},
    };
    m_portal.Odpowiedz(QStringLiteral("CennikiPacjentaDlaFirmy"), [](const QJsonObject&) {
        return FakePortal::Poprawna({{"cenniki_pacjenta", QJsonArray{}}});
    });
    for (const auto& p : przypadki) {
        m_portal.UstawWygasanie(QString::fromLatin1(p.wygasa));
        TdmTeleClient client;
        const QDateTime start = QDateTime::currentDateTime();
        qint64 przesuniecie = 0;
        client.Zegar = [&] { return start.addSecs(przesuniecie); };
        ASSERT_TRUE(client.LogowanieFirmy(QStringLiteral("firma"), QStringLiteral("haslo-firmy")));
        przesuniecie = p.poSekundach;
        EXPECT_EQ(client.MinalCzasSesji(), !p.zalogowany) << p.wygasa;
        EXPECT_EQ(client.OpisPolaczenia(), QString::fromUtf8(p.opis)) << p.wygasa;
        EXPECT_EQ(client.Zalogowany(), p.zalogowany) << p.wygasa;
        // A request after the session ended sends nothing and names no error.
        const int przed = m_portal.Ile("CennikiPacjentaDlaFirmy");
        QJsonArray cenniki;
        EXPECT_EQ(client.CennikiPacjentaDlaFirmy(1, 0, cenniki), p.zalogowany);
        if (!p.zalogowany) {
            EXPECT_TRUE(client.OstatniBlad().isEmpty());
            EXPECT_EQ(m_portal.Ile("CennikiPacjentaDlaFirmy"), przed);
        }
    }
}

TEST_F(TeleClientTest, RefusalsAndFailuresGiveTheirTexts) {
    TdmTeleClient client;
    // A refused login leaves the module logged out, even after an earlier login.
    ASSERT_TRUE(client.LogowanieFirmy(QStringLiteral("firma"), QStringLiteral("haslo-firmy")));
    EXPECT_FALSE(client.LogowanieFirmy(QStringLiteral("firma"), QStringLiteral("zle")));
    EXPECT_FALSE(client.Zalogowany());
    EXPECT_EQ(client.OstatniBlad(), "Błędny login lub hasło");
    ASSERT_TRUE(client.LogowanieFirmy(QStringLiteral("firma"), QStringLiteral("haslo-firmy")));

    const struct {
        QJsonObject odpowiedz;
        bool wynik;
        const char* blad;
    } przypadki[] = {
        {FakePortal::Bledna(QStringLiteral("Brak cennika")), false, "Brak cennika"},
        {QJsonObject{{"poprawnosc", "N"}}, false, "Nierozpoznany błąd"},
        // Only "T" exactly is an acceptance.
        {QJsonObject{{"poprawnosc", "t"}}, false, "Nierozpoznany błąd"},
        {QJsonObject{{"opis_bledu", "x"}}, false, "Brak pola \"poprawnosc\" w odpowiedzi portalu"},
        {QJsonObject{{"poprawnosc", "T"}, {"cenniki_pacjenta", QJsonArray{}}}, false,
         "Brak pola \"wygasa_za_sekund\" w odpowiedzi portalu"},
        // Accepted, but its result pair is missing: true, and the error named.
        {FakePortal::Poprawna(), true, "Brak pola \"cenniki_pacjenta\" w odpowiedzi portalu"},
        {FakePortal::Poprawna({{"cenniki_pacjenta", QJsonArray{QJsonObject{{"id", "3"}}}}}), true, ""},
    };
    for (const auto& p : przypadki) {
        m_portal.Odpowiedz(QStringLiteral("CennikiPacjentaDlaFirmy"),
                           [&](const QJsonObject&) { return p.odpowiedz; });
        QJsonArray cenniki;
        EXPECT_EQ(client.CennikiPacjentaDlaFirmy(12, 0, cenniki), p.wynik) << p.blad;
        EXPECT_EQ(client.OstatniBlad(), QString::fromUtf8(p.blad));
    }
    m_portal.Blad(QStringLiteral("CennikiPacjentaDlaFirmy"), 500);
    QJsonArray cenniki;
    EXPECT_FALSE(client.CennikiPacjentaDlaFirmy(12, 0, cenniki));
    EXPECT_TRUE(client.OstatniBlad().contains("500")) << client.OstatniBlad().toStdString();
    // "filia" goes only for a branch above 0.
    EXPECT_EQ(Tekst("CennikiPacjentaDlaFirmy"), R"({"sesja":"S1","kluczsesji":"K1","ident":"12"})");
    m_portal.Blad(QStringLiteral("CennikiPacjentaDlaFirmy"), 0);
    m_portal.Odpowiedz(QStringLiteral("CennikiPacjentaDlaFirmy"), [](const QJsonObject&) {
        return FakePortal::Poprawna({{"cenniki_pacjenta", QJsonArray{}}});
    });
    EXPECT_TRUE(client.CennikiPacjentaDlaFirmy(12, 3, cenniki));
    EXPECT_TRUE(Tekst("CennikiPacjentaDlaFirmy", m_portal.Ile("CennikiPacjentaDlaFirmy") - 1)
                    .endsWith(R"("ident":"12","filia":"3"})"));
}

TEST_F(TeleClientTest, PaymentCallsPutTheirIdentBeforeTheSessionAndLetErrorsThrough) {
    TdmTeleClient client;
    double rabat = 5;
    // Without a session these raise instead of answering false.
    try {
        client.RabatPacjentaDlaFirmy(4, QJsonObject{}, rabat);
        ADD_FAILURE();
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), "Proszę się zalogować");
    }
    EXPECT_EQ(rabat, 0);
    ASSERT_TRUE(client.LogowanieFirmy(QStringLiteral("firma"), QStringLiteral("haslo-firmy")));
    m_portal.Odpowiedz(QStringLiteral("RabatPacjentaDlaFirmy"), [](const QJsonObject&) {
        return FakePortal::Poprawna({{"rabat", 12.5}});
    });
    m_portal.Odpowiedz(QStringLiteral("ZlecenieZaplatyPacjentaDlaFirmy"), [](const QJsonObject&) {
        return FakePortal::Poprawna({{"opis_zaplaty", QJsonObject{{"klucz", "81"}}}});
    });
    m_portal.Odpowiedz(QStringLiteral("AnulowanieZaplatyPacjentaDlaFirmy"), [](const QJsonObject&) {
        return FakePortal::Bledna(QStringLiteral("Zapłata rozliczona"));
    });
    const QJsonObject koszyk{{"pozycje", QJsonArray{QJsonObject{{"id_cena", "2"}}}}};
    EXPECT_TRUE(client.RabatPacjentaDlaFirmy(4, koszyk, rabat));
    EXPECT_EQ(rabat, 12.5);
    QJsonObject opis;
    EXPECT_TRUE(client.ZlecenieZaplatyPacjentaDlaFirmy(4, koszyk, opis));
    EXPECT_EQ(opis.value("klucz").toString(), "81");
    EXPECT_FALSE(client.AnulowanieZaplatyPacjentaDlaFirmy(4, 81));
    EXPECT_EQ(client.OstatniBlad(), "Zapłata rozliczona");
    EXPECT_EQ(Tekst("RabatPacjentaDlaFirmy"),
              R"({"ident":"4","sesja":"S1","kluczsesji":"K1","dane_zaplaty":{"pozycje":[{"id_cena":"2"}]}})");
    EXPECT_EQ(Tekst("ZlecenieZaplatyPacjentaDlaFirmy"),
              R"({"ident":"4","sesja":"S1","kluczsesji":"K1","dane_zaplaty":{"pozycje":[{"id_cena":"2"}]}})");
    EXPECT_EQ(Tekst("AnulowanieZaplatyPacjentaDlaFirmy"),
              R"({"ident":"4","klucz":"81","sesja":"S1","kluczsesji":"K1"})");
    // A discount that is not a number reads as 0; a transport error reaches the caller.
    m_portal.Odpowiedz(QStringLiteral("RabatPacjentaDlaFirmy"), [](const QJsonObject&) {
        return FakePortal::Poprawna({{"rabat", "7"}});
    });
    EXPECT_TRUE(client.RabatPacjentaDlaFirmy(4, koszyk, rabat));
    EXPECT_EQ(rabat, 0);
    m_portal.Blad(QStringLiteral("RabatPacjentaDlaFirmy"), 503);
    EXPECT_THROW(client.RabatPacjentaDlaFirmy(4, koszyk, rabat), EKvnError);
}

TEST_F(TeleClientTest, FirmLinkIsADirectPost) {
    const struct {
        int status;
        int numer;
        QByteArray surowa;
        int wynik;
        const char* blad;
    } przypadki[] = {
        {0, 314, {}, 314, ""},
        {0, 0, R"({"inne":"1"})", 0, "Nierozpoznany błąd"},
        {0, 0, "to nie json", 0, "Nierozpoznany błąd"},
        {404, 0, {}, 0, "404 : Brak firmy"},
    };
    for (const auto& p : przypadki) {
        m_portal.Blad(QStringLiteral("FirmaVorn"), p.status);
        m_portal.UstawFirmaVorn(p.numer, p.surowa);
        TdmTeleClient client;
        EXPECT_EQ(client.FirmaVorn(17, QStringLiteral("5260250274")), p.wynik);
        EXPECT_EQ(client.OstatniBlad(), QString::fromUtf8(p.blad));
    }
    EXPECT_EQ(Tekst("FirmaVorn"), R"({"dane_firmy":{"vorn":"17","nip":"5260250274"}})");
    const FakeHttpRequest post = m_portal.Bed().Server().Requests().front();
    EXPECT_EQ(post.Method, "POST");
    EXPECT_EQ(post.Header("Content-Type"), "application/json");
    // No login is needed and none made.
    EXPECT_EQ(m_portal.Ile("LoginFirma"), 0);
}

TEST_F(TeleClientTest, FirmLevelCallsLogInAndRaiseThePortalsText) {
    const QDateTime poczatek(QDate(2026, 12, 21), QTime(10, 0), Qt::UTC);
    {
        TdmTeleSerwer serwer;
        EXPECT_EQ(serwer.NowaRezerwacja(501, 9, 44, poczatek), 7001);
        m_portal.OdmowZlecenia(502);
        EXPECT_EQ(serwer.NowaRezerwacja(502, 9, 44, poczatek), 0);
        EXPECT_TRUE(serwer.UsunRezerwacje(501, 7001, poczatek));
        EXPECT_FALSE(serwer.UsunRezerwacje(502, 7009, poczatek));
        m_portal.Odpowiedz(QStringLiteral("DopisanieRezerwacji"), [](const QJsonObject&) {
            return FakePortal::Poprawna(
                {{"wykaz_rezerwacji",
                  QJsonObject{{"503", QJsonObject{{"poprawnosc", "T"}, {"rezerwacja", "x"}}}}}});
        });
        EXPECT_EQ(serwer.NowaRezerwacja(503, 9, 44, poczatek), 0);
        m_portal.Odpowiedz(QStringLiteral("DopisanieRezerwacji"), [](const QJsonObject&) {
            return FakePortal::Bledna(QStringLiteral("Dyżur usunięty"));
        });
        try {
            serwer.NowaRezerwacja(504, 9, 44, poczatek);
            ADD_FAILURE();
        } catch (const EKvnError& e) {
            EXPECT_EQ(e.Message(), "Dyżur usunięty");
        }
        m_portal.Odpowiedz(QStringLiteral("CennikiPacjentaDlaFirmy"), [](const QJsonObject&) {
            return FakePortal::Bledna(QStringLiteral("Pacjent nieznany"));
        });
        QJsonArray cenniki;
        try {
            serwer.CennikiPacjentaDlaFirmy(9, 0, cenniki);
            ADD_FAILURE();
        } catch (const EKvnError& e) {
            EXPECT_EQ(e.Message(), "Pacjent nieznany");
        }
    }
    EXPECT_EQ(m_portal.UsunieteRezerwacje(), QList<int>{7001});
    const QJsonObject dopisana = m_portal.Zadania("DopisanieRezerwacji").front().Obiekt;
    EXPECT_EQ(
        dopisana.value("nowe_rezerwacje").toObject().value("501").toObject(),
        (QJsonObject{{"kluczdyzuru", "44"}, {"ident", "9"}, {"poczatek", "2026-12-21T10:00:00+00:00"}}));
    EXPECT_EQ(m_portal.Zadania("UsuniecieRezerwacji")
                  .front()
                  .Obiekt.value("usuwane_rezerwacje")
                  .toObject()
                  .value("501")
                  .toObject(),
              (QJsonObject{{"rezerwacja", "7001"}, {"poczatek", "2026-12-21T10:00:00+00:00"}}));

    // A wrong stored password raises the portal's refusal.
    UstawLogowanie(QStringLiteral("firma"), QStringLiteral("inne"));
    TdmTeleSerwer zleHaslo;
    EXPECT_THROW(zleHaslo.NowaRezerwacja(505, 9, 44, poczatek), EKvnError);

    // Without a portal login the booking calls answer 0 and false, asking nothing, while the
    // payment calls raise.
    UstawLogowanie(QString(), QString());
    const int zadan = static_cast<int>(m_portal.Zadania().size());
    TdmTeleSerwer bezLoginu;
    EXPECT_EQ(bezLoginu.NowaRezerwacja(506, 9, 44, poczatek), 0);
    EXPECT_FALSE(bezLoginu.UsunRezerwacje(506, 7001, poczatek));
    QJsonObject dane;
    double rabat = 0;
    try {
        bezLoginu.RabatPacjentaDlaFirmy(9, dane, rabat);
        ADD_FAILURE();
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), "Brak danych logowania portalu");
    }
    EXPECT_THROW(bezLoginu.AnulowanieZaplatyPacjentaDlaFirmy(9, 1), EKvnError);
    EXPECT_EQ(m_portal.Zadania().size(), zadan);
}

} // namespace
