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

// The answer of the fake for every operation it has no rule of its own for: each result pair
// any operation reads, so that each reads what it should.
QJsonObject WszystkieWyniki() {
    return {{"dane_firmy", QJsonObject{{"nazwa", "Szpital"}}},
            {"filia", "4"},
            {"regulamin", QString::fromLatin1(QStringLiteral("Regulamin żółty").toUtf8().toBase64())},
            {"domyslny", "N"},
            {"lista_zakladow", QJsonObject{{"1", "a"}}},
            {"kluczzakladu", "12"},
            {"lista_osob", QJsonObject{{"2", "b"}}},
            {"osoba", QJsonObject{{"klucz", "3"}}},
            {"nowa", "T"},
            {"wykaz_umow", QJsonObject{{"u", "1"}}},
            {"pozycje_umowy", QJsonObject{{"p", "1"}}},
            {"statystyka", QJsonArray{"s"}},
            {"dzialania_do_realizacji", QJsonObject{{"d1", "x"}}},
            {"kluczkomunikatu", "5"},
            {"kluczsesji", "6"},
            {"lpsesji", "7"},
            {"komunikaty", QJsonObject{{"k", "1"}}},
            {"ilosc_opinii", "2"},
            {"srednia_punktow", 4.5},
            {"wykaz_opinii", QJsonArray{"o"}},
            {"utworzone_dyzury", QJsonObject{{"44", "1"}}},
            {"klucznieobecnosci", "8"},
            {"klucz_platnosci", "9"},
            {"cenniki_pacjenta", QJsonArray{"c"}},
            {"rabat", 1.5},
            {"opis_zaplaty", QJsonObject{{"z", "1"}}},
            {"harmonogram", QJsonArray{"h"}},
            {"lpharmonogramu", "10"}};
}

TEST_F(TeleClientTest, EveryRequestSendsItsPairsInOrderToItsMethod) {
    m_portal.Domyslnie(WszystkieWyniki());
    TdmTeleClient c;
    ASSERT_TRUE(c.LogowanieFirmy(QStringLiteral("firma"), QStringLiteral("haslo-firmy")));
    const QDateTime dzien(QDate(2026, 12, 21), QTime(10, 0), Qt::UTC);
    const QDateTime dzien2(QDate(2026, 12, 22), QTime(8, 30), Qt::UTC);
    const QJsonObject obj{{"a", "1"}};
    QJsonObject o;
    QJsonArray t;
    QString domyslny = QStringLiteral("T"), regulamin;
    int n = 0, ilosc = 0, lp = 0;
    bool nowa = false;
    double srednia = 0, rabat = 0;
    const QString s = QStringLiteral(R"("sesja":"S1","kluczsesji":"K1")");
    const struct {
        const char* metoda;
        QString tekst; // the request as sent
        std::function<bool()> wywolaj;
    } przypadki[] = {
        {"PrzywrocenieFilii", s + R"(,"filia":"0")", [&] { return c.PrzywrocenieFilii(0); }},
        {"WyrejestrowanieFirmy", s + R"(,"filia":"3")", [&] { return c.WyrejestrowanieFirmy(3); }},
        {"ZmianaHaslaFirmy", s + R"(,"stare_haslo":"x","nowe_haslo":"y")",
         [&] { return c.ZmianaHasla(QStringLiteral("x"), QStringLiteral("y")); }},
        {"PobierzDaneFirmy", s + R"(,"filia":"0")", [&] { return c.PobierzDaneFirmy(o, 0); }},
        {"NowaFiliaFirmy", s, [&] { return c.NowaFiliaFirmy(n); }},
        {"ZapiszDaneFirmy", s + R"(,"dane_firmy":{"a":"1"},"filia":"2")",
         [&] { return c.ZapiszDaneFirmy(obj, 2); }},
        {"PobierzRegulaminFirmy", s + R"(,"domyslny":"T","filia":"1")",
         [&] { return c.PobierzRegulaminFirmy(domyslny, regulamin, 1); }},
        {"ZapiszRegulaminFirmy", s + R"(,"regulamin":"UmVndWxhbWluIMW8w7PFgnR5","filia":"0")",
         [&] { return c.ZapiszRegulaminFirmy(QStringLiteral("Regulamin żółty"), 0); }},
        {"PobierzZaklady", s + R"(,"filia":"0")", [&] { return c.PobierzWykazZakladow(o, 0); }},
        {"DolaczZaklad", s + R"(,"filia":"0","nazwa":"N","ident":"I","grupa":"G")",
         [&] {
             return c.DolaczZaklad(QStringLiteral("N"), QStringLiteral("I"), QStringLiteral("G"), 0) == 12;
         }},
        {"AktualizujZaklady", s + R"(,"filia":"0","lista_zakladow":{"a":"1"})",
         [&] { return c.AktualizacjaZakladow(obj, 0); }},
        {"UsunZaklady", s + R"(,"filia":"0","lista_zakladow":{"a":"1"})",
         [&] { return c.UsunZaklady(obj, 0); }},
        {"PobierzOsoby", s + R"(,"filia":"0")", [&] { return c.PobierzWykazOsob(o, 0); }},
        {"DopiszOsobe", s + R"(,"filia":"0","osoba":{"a":"1"})",
         [&] { return c.DopiszOsobe(obj, o, nowa, 0); }},
        {"AktualizujOsoby", s + R"(,"filia":"0","lista_osob":{"a":"1"})",
         [&] { return c.AktualizacjaOsob(obj, 0); }},
        {"UsunOsoby", s + R"(,"filia":"0","lista_osob":{"a":"1"})", [&] { return c.UsunOsobe(obj, 0); }},
        {"PobierzWykazUmow", s + R"(,"filia":"0")", [&] { return c.PobierzWykazUmow(o, 0); }},
        {"NowaWersjaUmowy", s + R"(,"filia":"0","poczatekumowy":"2026-12-21T10:00:00+00:00")",
         [&] { return c.NowaWersjaUmowy(dzien, 0); }},
        {"PobierzPozycjeUmowy", s + R"(,"filia":"0","wersjaumowy":"3")",
         [&] { return c.PobierzPozycjeUmowy(3, o, 0); }},
        {"DopiszPozycjeUmowy", s + R"(,"filia":"0","wersjaumowy":"3","pozycje_umowy":{"a":"1"})",
         [&] { return c.DopiszPozycjeUmowy(3, obj, 0); }},
        {"AktualizujPozycjeUmowy", s + R"(,"filia":"0","wersjaumowy":"3","pozycje_umowy":{"a":"1"})",
         [&] { return c.AktualizujPozycjeUmowy(3, obj, 0); }},
        {"UsunPozycjeUmowy", s + R"(,"filia":"0","wersjaumowy":"3","pozycje_umowy":"1,2")",
         [&] { return c.UsunPozycjeUmowy(3, QStringLiteral("1,2"), 0); }},
        {"PobierzDaneStatystyczne", s + R"(,"filia":"0","rok":"2026","miesiac":"12")",
         [&] { return c.PobierzDaneStatystyczne(2026, 12, t, 0); }},
        {"PobierzDzialania", s, [&] { return c.PobierzDzialaniaZSerwera(o); }},
        {"WykonaneDzialania", s + R"(,"dzialania_wykonane":{"a":"1"})",
         [&] { return c.WykonaneDzialaniaZSerwera(obj); }},
        {"OsobaDoPacjenta", s + R"(,"komunikat":{"a":"1"})", [&] { return c.OsobaDoPacjenta(obj); }},
        {"PobierzKomunikatyDoOsoby", s, [&] { return c.PobierzKomunikatyDoOsoby(o); }},
        {"OdebranoKomunikatyDoOsoby", s + R"(,"odebrane_komunikaty":"5,6","odrzucone_komunikaty":{"a":"1"})",
         [&] { return c.OdebranoKomunikatyDoOsoby(QStringLiteral("5,6"), obj); }},
        {"OpinieDlaOsoby", s + R"(,"maxklucz":"40")",
         [&] { return c.PobierzOpinieOsoby(40, ilosc, srednia, t); }},
        {"RejestracjaDyzurow", s + R"(,"nowe_dyzury":{"a":"1"})",
         [&] { return c.RejestracjaDyzurow(obj, o); }},
        {"AktualizacjaDyzurow", s + R"(,"aktualizowane_dyzury":{"a":"1"})",
         [&] { return c.AktualizacjaDyzurow(obj); }},
        {"UsuniecieDyzurow", s + R"(,"usuwane_dyzury":{"a":"1"})", [&] { return c.UsuniecieDyzurow(obj); }},
        {"PamietajNieobecnosc", s + R"(,"nowa_nieobecnosc":{"a":"1"})",
         [&] { return c.PamietajNieobecnosc(obj, n) && n == 8; }},
        {"UsunNieobecnosc", s + R"(,"usuwana_nieobecnosc":{"a":"1"})",
         [&] { return c.UsunNieobecnosc(obj); }},
        {"DopisanieRezerwacji", s + R"(,"nowe_rezerwacje":{"a":"1"})",
         [&] { return c.DopisanieRezerwacji(obj, o); }},
        {"UsuniecieRezerwacji", s + R"(,"usuwane_rezerwacje":{"a":"1"})",
         [&] { return c.UsuniecieRezerwacji(obj, o); }},
        // Branch 0 or below is not sent by these two; all the others send it.
        {"UtworzeniePlatnosciPacjenta", s + R"(,"dane_platnosci":{"a":"1"})",
         [&] { return c.UtworzeniePlatnosciPacjenta(0, obj, n) && n == 9; }},
        {"UtworzeniePlatnosciPacjenta", s + R"(,"filia":"2","dane_platnosci":{"a":"1"})",
         [&] { return c.UtworzeniePlatnosciPacjenta(2, obj, n); }},
        {"CennikiPacjentaDlaFirmy", s + R"(,"ident":"7")",
         [&] { return c.CennikiPacjentaDlaFirmy(7, -1, t); }},
        {"RabatPacjentaDlaFirmy", R"("ident":"7",)" + s + R"(,"dane_zaplaty":{"a":"1"})",
         [&] { return c.RabatPacjentaDlaFirmy(7, obj, rabat) && rabat == 1.5; }},
        {"ZlecenieZaplatyPacjentaDlaFirmy", R"("ident":"7",)" + s + R"(,"dane_zaplaty":{"a":"1"})",
         [&] { return c.ZlecenieZaplatyPacjentaDlaFirmy(7, obj, o); }},
        {"AnulowanieZaplatyPacjentaDlaFirmy", R"("ident":"7","klucz":"3",)" + s,
         [&] { return c.AnulowanieZaplatyPacjentaDlaFirmy(7, 3); }},
        {"HarmonogramPacDlaOsoby",
         s + R"(,"ident":"P1","poczatek":"2026-12-21T10:00:00+00:00","koniec":"2026-12-22T08:30:00+00:00")",
         [&] { return c.HarmonogramPacDlaOsoby(QStringLiteral("P1"), dzien, dzien2, t); }},
        {"HarmonogramPacNowy",
         s + R"(,"ident":"P1","nakiedy":"2026-12-22T08:30:00+00:00","powiadomic":"2026-12-21T10:00:00+00:00",)"
             R"("rodzaj":"SMS","powzmian":"T","powwykonania":"N","tytul":"Ty","trescl":"Tr","wycofano":"N")",
         [&] {
             return c.HarmonogramPacNowy(QStringLiteral("P1"), dzien2, dzien, QStringLiteral("SMS"),
                                         QStringLiteral("Ty"), QStringLiteral("Tr"), QStringLiteral("N"),
                                         QStringLiteral("T"), QStringLiteral("N"), lp) &&
                    lp == 10;
         }},
        {"HarmonogramPacZmianaOsoba",
         s + R"(,"ident":"P1","lpharmonogramu":"10","nakiedy":"2026-12-22T08:30:00+00:00",)"
             R"("powiadomic":"2026-12-21T10:00:00+00:00","rodzaj":"SMS","powzmian":"T","powwykonania":"N",)"
             R"("tytul":"Ty","trescl":"Tr","wycofano":"T")",
         [&] {
             return c.HarmonogramPacZmianaOsoba(
                 QStringLiteral("P1"), dzien2, dzien, QStringLiteral("SMS"), QStringLiteral("Ty"),
                 QStringLiteral("Tr"), QStringLiteral("T"), QStringLiteral("T"), QStringLiteral("N"), 10);
         }},
        {"HarmonogramPacUsunOsoba", s + R"(,"ident":"P1","lpharmonogramu":"10")",
         [&] { return c.HarmonogramPacUsunOsoba(QStringLiteral("P1"), 10); }},
    };
    for (const auto& p : przypadki) {
        const QString metoda = QString::fromLatin1(p.metoda);
        EXPECT_TRUE(p.wywolaj()) << p.metoda << " " << c.OstatniBlad().toStdString();
        EXPECT_EQ(QString::fromUtf8(Tekst(metoda, m_portal.Ile(metoda) - 1)), u'{' + p.tekst + u'}')
            << p.metoda;
    }
    // What the replies carried reached the out values.
    EXPECT_EQ(regulamin, QStringLiteral("Regulamin żółty"));
    EXPECT_EQ(domyslny, "N");
    EXPECT_TRUE(nowa);
    EXPECT_EQ(ilosc, 2);
    EXPECT_EQ(srednia, 4.5);
    EXPECT_EQ(std::make_tuple(c.KluczKomunikatu(), c.SesjaKomunikatu(), c.LpKomunikatu()),
              std::make_tuple(5, 6, 7));
    EXPECT_TRUE(c.Zalogowany());
    // Unregistering the firm itself ends the session, whatever the portal answers.
    m_portal.Odpowiedz(QStringLiteral("WyrejestrowanieFirmy"),
                       [](const QJsonObject&) { return FakePortal::Bledna(QStringLiteral("Nie")); });
    EXPECT_FALSE(c.WyrejestrowanieFirmy(0));
    EXPECT_FALSE(c.Zalogowany());
}

TEST_F(TeleClientTest, GuardedValuesFailedReadingsAndBookingResults) {
    TdmTeleClient c;
    ASSERT_TRUE(c.LogowanieFirmy(QStringLiteral("firma"), QStringLiteral("haslo-firmy")));
    QJsonObject wyniki = WszystkieWyniki();
    wyniki.insert("srednia_punktow", "4.5");
    wyniki.insert("klucz_platnosci", 9);
    wyniki.remove("lpharmonogramu");
    wyniki.remove("kluczzakladu");
    m_portal.Domyslnie(wyniki);
    // A mean as text fails the reading: true, the values after it unset, the error named.
    int ilosc = -1;
    double srednia = -1;
    QJsonArray opinie{"stare"};
    EXPECT_TRUE(c.PobierzOpinieOsoby(0, ilosc, srednia, opinie));
    EXPECT_EQ(ilosc, 2);
    EXPECT_EQ(srednia, -1);
    EXPECT_EQ(opinie, QJsonArray{"stare"});
    EXPECT_EQ(c.OstatniBlad(), "Brak pola \"srednia_punktow\" w odpowiedzi portalu");
    // Single values under their own guard become 0 and the call stays accepted.
    int klucz = -1, lp = -1;
    EXPECT_TRUE(c.UtworzeniePlatnosciPacjenta(0, QJsonObject{}, klucz));
    EXPECT_EQ(klucz, 0);
    EXPECT_TRUE(c.HarmonogramPacNowy("P", {}, {}, "", "", "", "", "", "", lp));
    EXPECT_EQ(lp, 0);
    EXPECT_TRUE(c.OstatniBlad().isEmpty());
    // A unit's key is 0 on every failure, also an accepted reply without it.
    EXPECT_EQ(c.DolaczZaklad("N", "I", "G", 0), 0);

    // A booking's result is emptied on failure; a removal's is kept.
    m_portal.Odpowiedz(QStringLiteral("DopisanieRezerwacji"),
                       [](const QJsonObject&) { return FakePortal::Bledna(QStringLiteral("Zajęte")); });
    m_portal.Odpowiedz(QStringLiteral("UsuniecieRezerwacji"),
                       [](const QJsonObject&) { return FakePortal::Bledna(QStringLiteral("Zajęte")); });
    QJsonObject wynik{{"poprzedni", "1"}};
    EXPECT_FALSE(c.DopisanieRezerwacji(QJsonObject{}, wynik));
    EXPECT_TRUE(wynik.isEmpty());
    wynik = QJsonObject{{"poprzedni", "1"}};
    EXPECT_FALSE(c.UsuniecieRezerwacji(QJsonObject{}, wynik));
    EXPECT_EQ(wynik, (QJsonObject{{"poprzedni", "1"}}));

    // A reply that is not base64 of a JSON object fails the operation.
    for (const char* surowa : {"%%%", "bm90IGpzb24=", "WzEsMl0="}) {
        m_portal.Surowa(QStringLiteral("PobierzDzialania"), surowa);
        QJsonObject dane;
        EXPECT_FALSE(c.PobierzDzialaniaZSerwera(dane)) << surowa;
        EXPECT_EQ(c.OstatniBlad(), "Odpowiedź portalu nie jest obiektem JSON") << surowa;
    }
}

TEST_F(TeleClientTest, SessionEdges) {
    // An accepted login without a session identifier: the next request names the lack.
    m_portal.Odpowiedz(QStringLiteral("LoginFirma"),
                       [](const QJsonObject&) { return FakePortal::Poprawna(); });
    {
        TdmTeleClient c;
        ASSERT_TRUE(c.LogowanieFirmy(QStringLiteral("firma"), QStringLiteral("haslo-firmy")));
        EXPECT_TRUE(c.Zalogowany());
        QJsonObject o;
        EXPECT_FALSE(c.PobierzDaneFirmy(o, 0));
        EXPECT_EQ(c.OstatniBlad(), "Brak identyfikatora sesji");
        EXPECT_EQ(m_portal.Ile("PobierzDaneFirmy"), 0);
    }
    // A logout the portal refuses still ends the session; a module never logged in sends none.
    m_portal.Odpowiedz(QStringLiteral("LoginFirma"), [](const QJsonObject&) {
        return FakePortal::Poprawna({{"sesja", "S1"}, {"kluczsesji", "K1"}});
    });
    m_portal.Odpowiedz(QStringLiteral("LogoutFirma"), [](const QJsonObject&) {
        return FakePortal::Bledna(QStringLiteral("Sesja nieznana"));
    });
    TdmTeleClient c;
    const int wylogowan = m_portal.Ile("LogoutFirma");
    EXPECT_FALSE(c.WylogujFirme());
    EXPECT_EQ(m_portal.Ile("LogoutFirma"), wylogowan);
    ASSERT_TRUE(c.LogowanieFirmy(QStringLiteral("firma"), QStringLiteral("haslo-firmy")));
    EXPECT_FALSE(c.WylogujFirme());
    EXPECT_EQ(c.OstatniBlad(), "Sesja nieznana");
    EXPECT_FALSE(c.Zalogowany());
    // Firm registration needs no login and adds the partner code after the caller's pairs.
    m_portal.Domyslnie({});
    EXPECT_TRUE(c.RejestracjaFirmy(QJsonObject{{"nazwa", "Szpital"}, {"nip", "1"}}))
        << c.OstatniBlad().toStdString();
    EXPECT_EQ(Tekst("RejestracjaFirmy"),
              R"({"dane_firmy":{"nazwa":"Szpital","nip":"1","partnermp":"123456"}})");
}

TEST_F(TeleClientTest, ProxyAddressesSessionAndObjectMethods) {
    EXPECT_EQ(TServerMethodsClient::Metody().size(), 98);
    int adata = 0;
    for (const QString& m : TServerMethodsClient::Metody())
        adata += TServerMethodsClient::Opis(m).front().Nazwa == u"Adata";
    EXPECT_EQ(adata, 14);
    // Plain http only for the local machine: anything else is asked over https.
    TeleSerwerPolaczenie daleki{QStringLiteral("portal.szpital.pl"), 8080, false};
    EXPECT_EQ(daleki.Adres(), "https://portal.szpital.pl:8080");
    TeleSerwerPolaczenie lokalny{QStringLiteral("127.0.0.1"), 8080, false};
    EXPECT_EQ(lokalny.Adres(), "http://127.0.0.1:8080");

    TdmTeleClient c;
    TServerMethodsClient& proxy = c.ServerMethodsClient();
    m_portal.Domyslnie({});
    // Base64's "+", "/" and "=" stay in one segment and arrive byte-equal.
    const QString argument = QStringLiteral("a+b/c==?&$,:;@%");
    EXPECT_NO_THROW(proxy.PobierzInformacje(argument));
    EXPECT_NO_THROW(proxy.PobierzInformacje(argument));
    EXPECT_EQ(proxy.PrzygotowaneMetody(), 1);
    const QByteArray cel = m_portal.Adresy().back();
    EXPECT_TRUE(cel.startsWith("/datasnap/rest/TServerMethods/PobierzInformacje/")) << cel.toStdString();
    EXPECT_EQ(QByteArray::fromPercentEncoding(cel.mid(48).chopped(1)), argument.toLatin1())
        << cel.toStdString();
    EXPECT_EQ(cel.count('/'), 6);
    // The protocol session is sent once given, and dropped once the service says it expired.
    EXPECT_EQ(m_portal.Zadania().back().Pragma, "dssession=4242.17");
    m_portal.WygasSesjeProtokolu();
    EXPECT_THROW(proxy.PobierzInformacje(argument), EKvnError);
    EXPECT_TRUE(proxy.SesjaProtokolu().isEmpty());
    EXPECT_NO_THROW(proxy.PobierzInformacje(argument));
    EXPECT_TRUE(m_portal.Zadania().back().Pragma.isEmpty());
    // The object methods post their quoted name.
    proxy.DSServerModuleCreate(QJsonObject{{"a", "1"}});
    EXPECT_EQ(m_portal.Adresy().back(), "/datasnap/rest/TServerMethods/%22DSServerModuleCreate%22");
    EXPECT_EQ(m_portal.Zadania().back().Tekst, R"({"a":"1"})");
    EXPECT_EQ(m_portal.Bed().Server().Requests().back().Method, "POST");
    // No argument of a login (its password) goes into an error.
    m_portal.Blad(QStringLiteral("LoginFirma"), 500);
    EXPECT_FALSE(c.LogowanieFirmy(QStringLiteral("firma"), QStringLiteral("tajne-haslo")));
    EXPECT_FALSE(c.OstatniBlad().contains(QString::fromLatin1(QByteArray("tajne").toBase64().left(4))));
    EXPECT_FALSE(c.OstatniBlad().contains(u"/datasnap")) << c.OstatniBlad().toStdString();
}

TEST_F(TeleClientTest, DirectPostsOfHistoryAndStalls) {
    TdmTeleClient c;
    ASSERT_TRUE(c.LogowanieFirmy(QStringLiteral("firma"), QStringLiteral("haslo-firmy")));
    m_portal.Domyslnie({});
    const struct {
        int klucz;
        int status;
        bool wynik;
        const char* blad;
    } przypadki[] = {
        {31, 200, true, ""},
        {0, 200, false, "Odpowiedź serwera : 200 {}"},
        {0, 500, false, "Odpowiedź serwera : 500 Przesylka odrzucona"},
    };
    for (const auto& p : przypadki) {
        m_portal.UstawPrzesylke(p.klucz, p.status);
        EXPECT_EQ(c.DaneHistoriiPacjenta(QStringLiteral("H17"), QStringLiteral("Historia żółta")), p.wynik);
        EXPECT_EQ(c.OstatniBlad(), QString::fromUtf8(p.blad));
    }
    const auto przesylka = m_portal.Zadania("Przesylka").front();
    EXPECT_EQ(przesylka.Pragma, "application/json");
    EXPECT_EQ(przesylka.Obiekt.value("kluczsesji").toString(), "K1");
    EXPECT_FALSE(przesylka.Obiekt.contains("sesja"));
    EXPECT_EQ(
        QByteArray::fromBase64(przesylka.Obiekt.value("przesylka").toString().toLatin1()),
        QStringLiteral(R"({"H17":{"poprawnosc":"T","historia":"Historia żółta","koniec":"T"}})").toUtf8());
    EXPECT_EQ(Tekst("WykonaneDzialania"), R"({"sesja":"S1","kluczsesji":"K1","kluczprzesylki":"31"})");
    EXPECT_EQ(m_portal.Ile("WykonaneDzialania"), 1);

    // A portal that stalls beyond the time-outs ends the call with an error.
    c.CzasOczekiwania(200);
    m_portal.Zwloka(1500);
    QJsonObject o;
    EXPECT_FALSE(c.PobierzDzialaniaZSerwera(o));
    EXPECT_TRUE(c.OstatniBlad().contains(u"PobierzDzialania")) << c.OstatniBlad().toStdString();
    EXPECT_THROW(c.FirmaVorn(1, QStringLiteral("1")), EKvnError);
    m_portal.Zwloka(0);
}

} // namespace
