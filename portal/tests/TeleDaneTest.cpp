#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnProgram.h"
#include "framework/text/KvnFuncDates.h"
#include "platform/core/KvnError.h"
#include "platform/core/KvnPolishLocale.h"
#include "platform/data/KvnField.h"
#include "platform/os/KvnClock.h"
#include "portal/dTeleDane.h"
#include "portal/dmTeleClient.h"
#include "testsupport/db/SessionTestBed.h"
#include "testsupport/net/FakePortal.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <optional>

namespace {

QString DateTimeIso(const QDateTime& d) {
    return DateTimeToISO(QStringLiteral("+"), QStringLiteral(":"), d);
}

// The portal data module on a real database, its schedule sent to the fake portal on 127.0.0.1.
class TeleDaneTest : public SysdbaSessionTest {
protected:
    TeleDaneTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        m_portal.Start();
        program->IniFile.ReadFromString(
            QStringLiteral("[PORTAL]\r\nSerwer=127.0.0.1\r\nPort=%1\r\nPlikCA=%2\r\n")
                .arg(m_portal.Port())
                .arg(m_portal.Bed().CaFile()),
            aplmOverWrite);
        m_portal.Domyslnie({{"lpharmonogramu", "77"}});
        m_klient.emplace();
        ASSERT_TRUE(m_klient->LogowanieFirmy(QStringLiteral("firma"), QStringLiteral("haslo-firmy")));
        m_dane = std::make_unique<TdmTeleDane>();
        m_dane->SetdmTeleClient(&*m_klient);
        m_dane->UtworzHarmonogramPac(QStringLiteral("P1"), {});
    }

    void TearDown() override {
        m_dane.reset();
        m_klient.reset();
        SysdbaSessionTest::TearDown();
    }

    KvnField& Pole(const char* nazwa) { return m_dane->HarmonogramPac()->FieldByName(QLatin1String(nazwa)); }
    QDateTime Dzien(int dni) { return QDateTime(m_zegar.Clock().Now().date().addDays(dni), QTime(0, 0)); }

    KvnClockScope m_zegar{QDateTime(QDate(2026, 3, 10), QTime(10, 0))};
    FakePortal m_portal;
    std::optional<TdmTeleClient> m_klient;
    std::unique_ptr<TdmTeleDane> m_dane;
};

TEST_F(TeleDaneTest, ScheduleItemIsCheckedThenSentBeforeItIsSaved) {
    const struct {
        int naKiedy;
        const char* rodzaj;
        std::optional<int> powiadomic; // none: as the change rules left it
        const char* tytul;
        const char* blad; // empty: saved
    } przypadki[] = {
        {0, "BRAK", std::nullopt, "Wizyta", "Data realizacji do tyłu"},
        {1, "BRAK", std::nullopt, "Wizyta", ""},
        {2, "SMS", 2, "Wizyta", "Powiadomienie po realizacji"},
        {2, "SMS", 0, "Wizyta", "Data powiadomienia do tyłu"},
        {2, "SMS", 1, "Wizyta", ""},
        {3, "SMS", std::nullopt, "", "Brak tytułu/nagłówka pozycji terminarza"},
    };
    TKvnClientDataSet& h = *m_dane->HarmonogramPac();
    for (const auto& p : przypadki) {
        h.Append();
        Pole("Ident").SetAsString(QStringLiteral("P1"));
        Pole("RODZAJ").SetAsString(QString::fromLatin1(p.rodzaj));
        Pole("NAKIEDY").SetAsDateTime(Dzien(p.naKiedy));
        if (p.powiadomic)
            Pole("POWIADOMIC").SetAsDateTime(Dzien(*p.powiadomic));
        Pole("TYTUL").SetAsString(QString::fromUtf8(p.tytul));
        const int wyslanych = m_portal.Ile("HarmonogramPacNowy");
        try {
            h.Post();
            EXPECT_STREQ(p.blad, "") << p.naKiedy;
            EXPECT_EQ(Pole("LP").AsInteger(), 77);
            EXPECT_EQ(m_portal.Ile("HarmonogramPacNowy"), wyslanych + 1);
        } catch (const EKvnError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(p.blad)) << p.naKiedy;
            // Nothing reaches the portal and the item stays in its edit state.
            EXPECT_EQ(m_portal.Ile("HarmonogramPacNowy"), wyslanych);
            EXPECT_EQ(h.State(), KvnDataSetState::Insert);
            h.Cancel();
        }
    }
    const QJsonObject wyslana = m_portal.Zadania("HarmonogramPacNowy").back().Obiekt;
    EXPECT_EQ(wyslana.value("nakiedy").toString(), DateTimeIso(Dzien(2)));
    EXPECT_EQ(wyslana.value("powiadomic").toString(), DateTimeIso(Dzien(1)));

    // A change goes as a change with the item's number; a refusal keeps it unsaved.
    h.Edit();
    Pole("TYTUL").SetAsString(QStringLiteral("Kontrola"));
    h.Post();
    EXPECT_EQ(m_portal.Zadania("HarmonogramPacZmianaOsoba").back().Obiekt.value("lpharmonogramu").toString(),
              "77");
    m_portal.Odpowiedz(QStringLiteral("HarmonogramPacZmianaOsoba"), [](const QJsonObject&) {
        return FakePortal::Bledna(QStringLiteral("Termin zamknięty"));
    });
    h.Edit();
    Pole("TYTUL").SetAsString(QStringLiteral("Inna"));
    try {
        h.Post();
        ADD_FAILURE();
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), "Termin zamknięty");
    }
    EXPECT_EQ(h.State(), KvnDataSetState::Edit);
    h.Cancel();
    EXPECT_EQ(Pole("TYTUL").AsString(), "Kontrola");
    // A removal the portal refuses keeps the item.
    m_portal.Odpowiedz(QStringLiteral("HarmonogramPacUsunOsoba"),
                       [](const QJsonObject&) { return FakePortal::Bledna(QStringLiteral("Nie można")); });
    const int wierszy = h.RecordCount();
    EXPECT_THROW(h.Delete(), EKvnError);
    EXPECT_EQ(h.RecordCount(), wierszy);
}

TEST_F(TeleDaneTest, ChangeRulesFillAndClearTheNotification) {
    TKvnClientDataSet& h = *m_dane->HarmonogramPac();
    h.Append();
    Pole("RODZAJ").SetAsString(QStringLiteral("SMS"));
    Pole("NAKIEDY").SetAsDateTime(Dzien(5));
    EXPECT_EQ(Pole("POWIADOMIC").AsDateTime(), Dzien(4));
    Pole("RODZAJ").SetAsString(QStringLiteral("BRAK"));
    EXPECT_TRUE(Pole("POWIADOMIC").IsNull());
    Pole("NAKIEDY").SetAsDateTime(Dzien(6));
    EXPECT_TRUE(Pole("POWIADOMIC").IsNull());
    Pole("RODZAJ").SetAsString(QStringLiteral("SMS"));
    EXPECT_EQ(Pole("POWIADOMIC").AsDateTime(), Dzien(5));
    Pole("WYCOFANO").SetAsString(QStringLiteral("T"));
    EXPECT_EQ(Pole("KIEDYWYC").AsDateTime(), m_zegar.Clock().Now());
    Pole("WYCOFANO").SetAsString(QStringLiteral("N"));
    EXPECT_TRUE(Pole("KIEDYWYC").IsNull());
    h.Cancel();
}

TEST_F(TeleDaneTest, LoadingPastItemsAsksNothingAndDescribesTheirState) {
    // The dates of the description are the user's (a program installs the Polish settings).
    const KvnFormatSettingsScope polskie(KvnPolishLocale::FormatSettings());
    const QJsonArray pozycje{
        QJsonObject{{"lp", "1"},
                    {"nakiedy", "2025-01-05T09:00:00+00:00"},
                    {"rodzaj", "SMS"},
                    {"tytul", "Stara"},
                    {"wykonano", "T"},
                    {"kiedywyk", "2025-01-05T10:00:00+00:00"},
                    {"wycofano", "T"},
                    {"kiedywyc", "2025-01-06T10:00:00+00:00"}},
        QJsonObject{{"lp", "2"}, {"nakiedy", "2025-02-05T09:00:00+00:00"}, {"rodzaj", "BRAK"}, {"tytul", ""}},
    };
    const int zadan = static_cast<int>(m_portal.Zadania().size());
    m_dane->UtworzHarmonogramPac(QStringLiteral("P9"), pozycje);
    EXPECT_EQ(m_portal.Zadania().size(), zadan);
    TKvnClientDataSet& h = *m_dane->HarmonogramPac();
    ASSERT_EQ(h.RecordCount(), 2);
    h.First();
    EXPECT_EQ(Pole("Ident").AsString(), "P9");
    EXPECT_EQ(Pole("OpisStanu").AsString(), "Wykonano 05.01.2025, Wycofano 06.01.2025");
    h.Next();
    EXPECT_EQ(Pole("OpisStanu").AsString(), "Do realizacji");
    m_dane->InicjujHarmonogramPac();
    EXPECT_FALSE(h.Active());
}

TEST_F(TeleDaneTest, SeriesOpenByUserKindAndDaysAndOpinionsShowStars) {
    program->UserKey = 4100;
    Db().Exec(QStringLiteral("DELETE FROM KOMUNIKATY_PORTALU"));
    Db().Exec(QStringLiteral("DELETE FROM SERIE_KOM_PORTALU"));
    const struct {
        int dzien;
        const char* rodzaj;
        int pacjent;
        int osoba;
        const char* utworzony;
    } serie[] = {
        {46000, "CZAT", 1, 4100, "2026-03-01 08:00"}, {46001, "CZAT", 2, 4100, "2026-03-02 23:59"},
        {46002, "CZAT", 1, 4100, "2026-03-03 00:00"}, {46001, "RCP", 1, 4100, "2026-03-02 09:00"},
        {46001, "CZAT", 3, 4200, "2026-03-02 09:00"},
    };
    for (const auto& s : serie)
        Db().Exec(
            QStringLiteral("INSERT INTO SERIE_KOM_PORTALU (DZIEN, RODZAJ, PACJENT, OSOBA, OPISPACJENTA, "
                           "UTWORZONY) VALUES (?, ?, ?, ?, 'Pacjent', ?)"),
            {s.dzien, QString::fromLatin1(s.rodzaj), s.pacjent, s.osoba, QString::fromLatin1(s.utworzony)});
    Db().Exec(
        QStringLiteral("INSERT INTO KOMUNIKATY_PORTALU (KLUCZ, DZIEN, RODZAJ, DOTYCZY, TYPDOTYCZY, PACJENT, "
                       "OSOBA, ZAWARTOSC, UTWORZONY) VALUES (1, 46001, 'CZAT', 2, 'C', 2, 4100, 'T', "
                       "'2026-03-02 23:59')"));
    // From the first day's start to the end of the last day: the midnight after is out.
    m_dane->SerieKomPortaluOtwarcie(QStringLiteral("CZAT"), QDateTime(QDate(2026, 3, 1), QTime(12, 0)),
                                    QDateTime(QDate(2026, 3, 2), QTime(1, 0)), 0);
    TKvnClientDataSet& s = *m_dane->SerieKomPortalu();
    ASSERT_EQ(s.RecordCount(), 2);
    s.Last();
    EXPECT_EQ(s.FieldByName(QStringLiteral("OpisUtworzony")).AsString(), "02-03-2026");
    m_dane->PodlaczKomunikatySerii();
    ASSERT_EQ(m_dane->KomPortalu()->RecordCount(), 1);
    EXPECT_EQ(m_dane->KomPortalu()->FieldByName(QStringLiteral("OpisUtworzony")).AsString(), "23:59");
    m_dane->SerieKomPortaluOtwarcie(QStringLiteral("CZAT"), QDateTime(QDate(2026, 3, 1), QTime()),
                                    QDateTime(QDate(2026, 3, 3), QTime()), 1);
    EXPECT_EQ(m_dane->SerieKomPortalu()->RecordCount(), 2);

    TKvnClientDataSet& o = *m_dane->Opinie();
    o.CreateDataSet();
    for (const double punkty : {3.6, 0.0}) {
        o.Append();
        o.FieldByName(QStringLiteral("CZAS")).SetAsDateTime(m_zegar.Clock().Now());
        o.FieldByName(QStringLiteral("OSOBA")).SetAsInteger(4100);
        o.FieldByName(QStringLiteral("PUNKTY")).SetAsFloat(punkty);
        o.Post();
    }
    o.First();
    EXPECT_EQ(o.FieldByName(QStringLiteral("OpisPunktow")).AsString(), "****");
    o.Next();
    EXPECT_EQ(o.FieldByName(QStringLiteral("OpisPunktow")).AsString(), "");
}

TEST_F(TeleDaneTest, PersonLoginSendsTheUsersSymbol) {
    program->UserKey = 4101;
    Db().Exec(QStringLiteral("UPDATE OR INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, SYMBOL) "
                             "VALUES (4101, 'Kowal', 'Jan', 'KOWJ') MATCHING (KLUCZ)"));
    TdmTeleClient osoba;
    ASSERT_TRUE(osoba.Logowanieosoby(QStringLiteral("firma"), QStringLiteral("haslo-firmy")))
        << osoba.OstatniBlad().toStdString();
    EXPECT_EQ(m_portal.Zadania("LoginOsoba").back().Tekst,
              R"({"login":"firma","haslo":"haslo-firmy","partnermp":"","symbol":"KOWJ"})");
    EXPECT_TRUE(osoba.WylogujOsobe());
    EXPECT_EQ(m_portal.Ile("LogoutOsoba"), 1);
}

} // namespace
