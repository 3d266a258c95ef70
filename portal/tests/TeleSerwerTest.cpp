#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnSekrety.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncDates.h"
#include "platform/crypto/KvnPasswordHash.h"
#include "platform/firebird/FbStatement.h"
#include "platform/os/KvnClock.h"
#include "portal/dTeleDane.h"
#include "portal/dTeleSerwer.h"
#include "portal/dmTeleClient.h"
#include "registers/patients/HasloPortalu.h"
#include "testsupport/db/SessionTestBed.h"
#include "testsupport/net/FakePortal.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

// The run of the portal's queue against the fake portal on 127.0.0.1, on a real database.

namespace {

constexpr int kPacjent = 9611;
const QString kPesel = QStringLiteral("44051401359");

QJsonObject Dzialanie(const char* rodzaj, const QJsonObject& info) {
    return {{QStringLiteral("dzialanie"), QString::fromLatin1(rodzaj)}, {QStringLiteral("info"), info}};
}

QJsonObject Obiekt(const QString& json) {
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

QJsonObject Rejestracja(const QString& pesel, const char* teleKlucz) {
    return {{QStringLiteral("pesel"), pesel},
            {QStringLiteral("kluczpacjenta"), QString::fromLatin1(teleKlucz)},
            {QStringLiteral("nazwisko"), QStringLiteral("Zięba")},
            {QStringLiteral("imie"), QStringLiteral("Ewa")},
            {QStringLiteral("mail"), QStringLiteral("ewa@example.pl")},
            {QStringLiteral("adrtelefon"), QStringLiteral("600 100 200")}};
}

class TeleSerwerTest : public SysdbaSessionTest {
protected:
    TeleSerwerTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        for (const char* t :
             {"DELETE FROM DZIALANIA_PORTALU", "DELETE FROM Zasoby WHERE Zasob STARTING 'PORTAL'",
              "DELETE FROM Telefony WHERE UTWORZYL < 0", "DELETE FROM Pacjenci WHERE UTWORZYL < 0",
              "DELETE FROM Zlecenia WHERE KLUCZ BETWEEN 9620 AND 9629"})
            Db().Exec(QString::fromLatin1(t));
        Db().Exec(
            QStringLiteral("UPDATE OR INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PESEL, IHASLO) VALUES (?, "
                           "'Nowak', 'Anna', ?, NULL) MATCHING (KLUCZ)"),
            {kPacjent, kPesel});
        portal.Start();
        ASSERT_TRUE(dir.isValid());
        const QString klucz = dir.filePath(QStringLiteral("klucz"));
        QFile plik(klucz);
        ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
        plik.write(QByteArray(32, '\x23').toHex());
        plik.close();
        program->IniFile.ReadFromString(
            portal.Ustawienia(klucz) +
                QStringLiteral("[PROGRAM]\r\nLOG=%1\r\n").arg(dir.filePath(QStringLiteral("log.txt"))),
            aplmOverWrite);
        program->Variables.ReadFromString(QStringLiteral("[Telemedycyna]\r\nLogin=firma\r\nHaslo=%1\r\n")
                                              .arg(KvnSekrety::Zabezpiecz(QStringLiteral("haslo-firmy"))),
                                          aplmOverWrite);
        serwer = std::make_unique<TdmTeleSerwer>();
    }

    void TearDown() override {
        serwer.reset();
        SysdbaSessionTest::TearDown();
    }

    QString Log() {
        QFile plik(dir.filePath(QStringLiteral("log.txt")));
        return plik.open(QIODevice::ReadOnly) ? QString::fromUtf8(plik.readAll()) : QString();
    }

    QStringList Zgloszone() {
        QStringList wynik;
        for (const auto& [ident, odpowiedz] : portal.Raporty())
            wynik << ident + u'/' + odpowiedz.value(QStringLiteral("poprawnosc")).toString();
        return wynik;
    }

    QJsonObject Sprawdzenie(const QJsonObject& zadanie) {
        return Obiekt(serwer->PacjentDoPrzychodni(QString::fromUtf8(QJsonDocument(zadanie).toJson())));
    }

    FakePortal portal;
    QTemporaryDir dir;
    std::unique_ptr<TdmTeleSerwer> serwer;
};

TEST_F(TeleSerwerTest, ARunCarriesOutAndReportsEachActionInItsOwnTransaction) {
    // Both parts off: not even a login.
    serwer->WykonajDzialaniaZSerwera(false, false);
    EXPECT_TRUE(portal.Zadania().isEmpty());

    // An empty queue.
    portal.Kolejka({});
    serwer->WykonajDzialaniaZSerwera(true, false);
    EXPECT_FALSE(serwer->Blad()) << serwer->OstatniBlad().toStdString();
    EXPECT_EQ(serwer->IloscDzialan(), 0);

    // A registration, a registration of a known PESEL, then an unknown kind.
    portal.Kolejka(
        {{QStringLiteral("101"), Dzialanie("CS_RPP", Rejestracja({}, "555"))},
         {QStringLiteral("102"), Dzialanie("CS_RPP", Rejestracja(kPesel, "556"))},
         {QStringLiteral("103"), Dzialanie("XX_NIC", {{QStringLiteral("a"), QStringLiteral("b")}})}});
    const int pacjentow = Db().Count(QStringLiteral("SELECT COUNT(*) FROM Pacjenci"));
    serwer->WykonajDzialaniaZSerwera(true, false);
    EXPECT_TRUE(serwer->Blad());
    EXPECT_EQ(serwer->OstatniBlad(), QStringLiteral("Nierozpoznany błąd"));
    EXPECT_EQ(serwer->IloscDzialan(), 3);
    EXPECT_EQ(Zgloszone(), (QStringList{QStringLiteral("101/T"), QStringLiteral("102/N")}))
        << "the first two are kept and reported before the unknown one ends the run";
    EXPECT_TRUE(portal.KolejkaTeraz().contains(QStringLiteral("103")));
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d --> Nierozpoznany błąd"))
            .match(Log())
            .hasMatch())
        << Log().toStdString();
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Pacjenci")), pacjentow + 1)
        << "the known PESEL wrote nothing";
    EXPECT_EQ(portal.Raporty().at(1).second.value(QStringLiteral("opis_bledu")).toString(),
              QStringLiteral("Pacjent o podanym pesel jest juz pacjentem przychodni"));

    // The registered patient: its creator the negated key, a phone row, the default password.
    const QJsonObject nowy = portal.Raporty().at(0).second;
    const int klucz = nowy.value(QStringLiteral("ident")).toString().toInt();
    ASSERT_GT(klucz, 0);
    EXPECT_EQ(nowy.value(QStringLiteral("login")).toString(), EncodeNumber(klucz));
    EXPECT_EQ(nowy.value(QStringLiteral("haslo")).toString(), DomyslneHasloPortalu(klucz));
    EXPECT_EQ(nowy.value(QStringLiteral("domyslne_haslo")).toString(), QStringLiteral("T"));
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT UTWORZYL FROM Pacjenci WHERE KLUCZ = ? AND TELEKLUCZ = 555"),
                         {klucz}),
              -klucz);
    EXPECT_EQ(
        Db().Select(QStringLiteral("SELECT TELEFON FROM Telefony WHERE DOTYCZY = ? AND TYPDOTYCZY = 'C' AND "
                                   "UTWORZYL = ?"),
                    {klucz, -klucz})
            .toString(),
        QStringLiteral("600100200"));
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM DZIALANIA_PORTALU WHERE STAN = 'R'")), 2);
}

// Every kind the queue maps reaches its own handler: an action of each kind whose request names
// no patient is carried out, journalled under its kind and answered with that handler's refusal
// (the history gathers nothing and tells no error).
TEST_F(TeleSerwerTest, EveryKindOfTheQueueIsCarriedOutByItsOwnHandler) {
    const struct {
        const char* rodzaj;
        const char* odmowa;
    } rodzaje[] = {
        {"CS_RPP", "Brak kompletu danych"},
        {"CS_ZHP", "Brak kompletu danych"},
        {"CF_RWT", "Błedne dane pacjenta"},
        {"CF_ZPL", "Błędne dane zapłaty"},
        {"CF_AWT", "Błedne dane pacjenta"},
        {"CF_PMR", "Błedne dane pacjenta"},
        {"CF_ZDJ", "Błedne dane pacjenta"},
        {"CF_RCP", "Błedne dane pacjenta"},
        {"CF_HST", ""},
    };
    QJsonObject kolejka;
    int ident = 900;
    for (const auto& r : rodzaje)
        kolejka.insert(QString::number(++ident),
                       Dzialanie(r.rodzaj, {{QStringLiteral("x"), QStringLiteral("y")}}));
    portal.Kolejka(kolejka);
    serwer->WykonajDzialaniaZSerwera(true, false);
    EXPECT_EQ(serwer->IloscDzialan(), int(std::size(rodzaje)));
    ident = 900;
    for (const auto& r : rodzaje) {
        const QString id = QString::number(++ident);
        SCOPED_TRACE(r.rodzaj);
        EXPECT_EQ(Db().Select(QStringLiteral("SELECT RODZAJ FROM DZIALANIA_PORTALU WHERE IDENT = ?"), {id})
                      .toString()
                      .trimmed(),
                  QString::fromLatin1(r.rodzaj));
        const QJsonObject odpowiedz = Obiekt(
            Db().Select(QStringLiteral("SELECT ODPOWIEDZ FROM DZIALANIA_PORTALU WHERE IDENT = ?"), {id})
                .toString());
        EXPECT_EQ(odpowiedz.value(QStringLiteral("opis_bledu")).toString(), QString::fromUtf8(r.odmowa));
    }
}

TEST_F(TeleSerwerTest, AReportLostAfterTheCommitIsToldAgainWithoutCarryingTheActionOutTwice) {
    portal.Kolejka({{QStringLiteral("201"), Dzialanie("CS_RPP", Rejestracja({}, "601"))}});
    portal.OdrzucRaporty(1);
    serwer->WykonajDzialaniaZSerwera(true, false);
    EXPECT_TRUE(serwer->Blad());
    EXPECT_TRUE(portal.Raporty().isEmpty());
    EXPECT_EQ(
        Db().Select(QStringLiteral("SELECT STAN FROM DZIALANIA_PORTALU WHERE IDENT = '201'")).toString(),
        QStringLiteral("E"));
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Pacjenci WHERE TELEKLUCZ = 601")), 1);

    serwer->WykonajDzialaniaZSerwera(true, false);
    EXPECT_FALSE(serwer->Blad()) << serwer->OstatniBlad().toStdString();
    ASSERT_EQ(Zgloszone(), QStringList{QStringLiteral("201/T")});
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Pacjenci WHERE TELEKLUCZ = 601")), 1)
        << "carried out once";
    EXPECT_EQ(
        Db().Select(QStringLiteral("SELECT STAN FROM DZIALANIA_PORTALU WHERE IDENT = '201'")).toString(),
        QStringLiteral("R"));

    // Another workstation holding the queue's reservation: the run is skipped.
    Db().Exec(
        QStringLiteral("INSERT INTO Pracujacy (OSOBYKLUCZ, OTWARCIEBAZY, IDPOLACZENIA, ODSWIEZANO) VALUES "
                       "(0, CURRENT_TIMESTAMP, -7, CURRENT_TIMESTAMP)"));
    Db().Exec(QStringLiteral(
        "INSERT INTO Zasoby (IDPOLACZENIA, OSOBA, ZASOB, TRYB, ILOSC) VALUES (-7, 0, 'PORTAL', "
        "'1', 1)"));
    const qsizetype zadan = portal.Zadania().size();
    portal.Kolejka({{QStringLiteral("202"), Dzialanie("CS_RPP", Rejestracja({}, "602"))}});
    serwer->WykonajDzialaniaZSerwera(true, false);
    EXPECT_EQ(portal.Zadania().size(), zadan);
    Db().Exec(QStringLiteral("DELETE FROM Zasoby WHERE IDPOLACZENIA = -7"));
    Db().Exec(QStringLiteral("DELETE FROM Pracujacy WHERE IDPOLACZENIA = -7"));
    serwer->WykonajDzialaniaZSerwera(true, false);
    EXPECT_EQ(Zgloszone().last(), QStringLiteral("202/T")) << "the reservation is released after each run";
}

TEST_F(TeleSerwerTest, ThePatientCheckTakesTheDefaultPasswordAndTheOlderFormsAndRehashes) {
    const QString login = EncodeNumber(kPacjent);
    const QString stare = ScrambleText(QStringLiteral("Tajne123"), RotatedKey(0));
    const struct {
        const char* zapisane; // "": none; "S": the scrambled "Tajne123"
        QString haslo;
        const char* logowanie;
        const char* wynik; // "T"/"N" of domyslne_haslo, else the error
    } przypadki[] = {
        {"", DomyslneHasloPortalu(kPacjent, true), "T", "T"},
        {"", DomyslneHasloPortalu(kPacjent, false), "T", "T"},
        {"", QStringLiteral("zgadywane"), "T", "Błędne hasło"},
        {"S", QStringLiteral("Tajne123"), "T", "N"},
        {"S", QStringLiteral("Tajne124"), "T", "Błędne hasło"},
        {"", DomyslneHasloPortalu(kPacjent, true), "N", "Błędne dane rejestracyjne"},
    };
    for (const auto& p : przypadki) {
        const QString zapisane = QString::fromLatin1(p.zapisane) == u"S" ? stare : QString();
        Db().Exec(QStringLiteral("UPDATE Pacjenci SET IHASLO = ? WHERE KLUCZ = ?"),
                  {zapisane.isEmpty() ? QVariant() : QVariant(zapisane), kPacjent});
        const QJsonObject o = Sprawdzenie({{QStringLiteral("logowanie"), QString::fromLatin1(p.logowanie)},
                                           {QStringLiteral("login"), login},
                                           {QStringLiteral("haslo"), p.haslo}});
        const QString wynik = QString::fromUtf8(p.wynik);
        if (wynik.size() == 1) {
            EXPECT_EQ(o.value(QStringLiteral("poprawnosc")).toString(), QStringLiteral("T"))
                << p.haslo.toStdString();
            EXPECT_EQ(o.value(QStringLiteral("domyslne_haslo")).toString(), wynik);
            EXPECT_EQ(o.value(QStringLiteral("ident")).toString(), QString::number(kPacjent));
        } else {
            EXPECT_EQ(o.value(QStringLiteral("opis_bledu")).toString(), wynik) << p.haslo.toStdString();
        }
    }
    // The scrambled value that passed became a hash, and the hash lets the same password in.
    Db().Exec(QStringLiteral("UPDATE Pacjenci SET IHASLO = ? WHERE KLUCZ = ?"), {stare, kPacjent});
    Sprawdzenie({{QStringLiteral("logowanie"), QStringLiteral("T")},
                 {QStringLiteral("login"), login},
                 {QStringLiteral("haslo"), QStringLiteral("Tajne123")}});
    const QString teraz =
        Db().Select(QStringLiteral("SELECT IHASLO FROM Pacjenci WHERE KLUCZ = ?"), {kPacjent}).toString();
    EXPECT_TRUE(KvnPasswordHash::Verify(QStringLiteral("Tajne123"), teraz)) << teraz.toStdString();
    const QJsonObject znow = Sprawdzenie({{QStringLiteral("logowanie"), QStringLiteral("T")},
                                          {QStringLiteral("login"), login},
                                          {QStringLiteral("haslo"), QStringLiteral("Tajne123")}});
    EXPECT_EQ(znow.value(QStringLiteral("poprawnosc")).toString(), QStringLiteral("T"));
    const QJsonObject obcy = Sprawdzenie({{QStringLiteral("logowanie"), QStringLiteral("T")},
                                          {QStringLiteral("login"), QStringLiteral("nikt")},
                                          {QStringLiteral("haslo"), QStringLiteral("x")}});
    EXPECT_EQ(obcy.value(QStringLiteral("opis_bledu")).toString(), QStringLiteral("Błędny login"));
}

TEST_F(TeleSerwerTest, APasswordChangeNeedsTheLoginsOwnIdentAndStoresAHash) {
    const QString login = EncodeNumber(kPacjent);
    const auto zmiana = [&](const QString& ident, const QString& stare, const QString& nowe) {
        const QJsonObject z{{QStringLiteral("logowanie"), QStringLiteral("N")},
                            {QStringLiteral("login"), login},
                            {QStringLiteral("ident"), ident},
                            {QStringLiteral("stare_haslo"), stare},
                            {QStringLiteral("nowe_haslo"), nowe}};
        return Obiekt(serwer->ZmianaHaslaPacjenta(QString::fromUtf8(QJsonDocument(z).toJson())));
    };
    const QString domyslne = DomyslneHasloPortalu(kPacjent);
    const QString ident = QString::number(kPacjent);
    EXPECT_EQ(zmiana(QString::number(kPacjent + 1), domyslne, QStringLiteral("Nowe1"))
                  .value(QStringLiteral("opis_bledu")),
              QStringLiteral("Nie rozpoznano pacjenta"));
    EXPECT_EQ(zmiana(ident, domyslne, domyslne).value(QStringLiteral("opis_bledu")),
              QStringLiteral("Oba hasła są te same"));
    EXPECT_EQ(
        zmiana(ident, QStringLiteral("zle"), QStringLiteral("Nowe1")).value(QStringLiteral("opis_bledu")),
        QStringLiteral("Błędne stare hasło"));
    const QJsonObject o = zmiana(ident, domyslne, QStringLiteral("Nowe1"));
    EXPECT_EQ(o.value(QStringLiteral("opis_dzialania")).toString(),
              QStringLiteral("Hasło zostalo zmienione"));
    const QString zapisane =
        Db().Select(QStringLiteral("SELECT IHASLO FROM Pacjenci WHERE KLUCZ = ?"), {kPacjent}).toString();
    EXPECT_TRUE(KvnPasswordHash::Verify(QStringLiteral("Nowe1"), zapisane));
}

TEST_F(TeleSerwerTest, ReconciliationBooksPortalOrdersAndRemovesBookingsOfCancelledOnes) {
    const QDateTime jutro(KvnClock::Instance().Now().date().addDays(1), QTime(9, 30));
    Db().Exec(
        QStringLiteral("UPDATE OR INSERT INTO Dyzur (KLUCZ, WPORTALU) VALUES (9620, 55) MATCHING (KLUCZ)"));
    const struct {
        int klucz, utworzyl;
        const char* stan;
    } zlecenia[] = {{9621, -kPacjent, "D"}, {9622, 7, "D"}, {9623, -kPacjent, "R"}};
    for (const auto& z : zlecenia)
        Db().Exec(
            QStringLiteral("INSERT INTO Zlecenia (KLUCZ, PACJENT, DYZUR, NA_KIEDY, STAN, UTWORZYL, WPORTALU) "
                           "VALUES (?, ?, 9620, ?, ?, ?, ?)"),
            {z.klucz, kPacjent, jutro, QString::fromLatin1(z.stan), z.utworzyl,
             z.klucz == 9623 ? QVariant(6999) : QVariant()});
    portal.Kolejka({});
    serwer->WykonajDzialaniaZSerwera(false, true);
    ASSERT_FALSE(serwer->Blad()) << serwer->OstatniBlad().toStdString();
    EXPECT_EQ(serwer->IloscDzialan(), 0);
    EXPECT_TRUE(portal.Zadania(QStringLiteral("PobierzDzialania")).isEmpty());
    const auto wPortalu = [&](int klucz) {
        return Db().Select(QStringLiteral("SELECT WPORTALU FROM Zlecenia WHERE KLUCZ = ?"), {klucz});
    };
    EXPECT_EQ(wPortalu(9621).toInt(), 7001) << "a portal order gets its booking";
    EXPECT_TRUE(wPortalu(9622).isNull()) << "an order of the desk is left alone";
    EXPECT_TRUE(wPortalu(9623).isNull()) << "a cancelled portal order loses its booking";
    EXPECT_EQ(portal.UsunieteRezerwacje(), QList<int>{6999});
    const QJsonObject zadanie = portal.Zadania(QStringLiteral("DopisanieRezerwacji"))
                                    .first()
                                    .Obiekt.value(QStringLiteral("nowe_rezerwacje"))
                                    .toObject();
    EXPECT_EQ(
        zadanie.value(QStringLiteral("9621")).toObject().value(QStringLiteral("kluczdyzuru")).toString(),
        QStringLiteral("55"));
    Db().Exec(QStringLiteral("DELETE FROM Dyzur WHERE KLUCZ = 9620"));
}

// A patient's visit actions on duties of units of groups D, Z and another; duty 9644 is full.
class WizytyPortaluTest : public TeleSerwerTest {
protected:
    void SetUp() override {
        TeleSerwerTest::SetUp();
        if (HasFatalFailure())
            return;
        for (const char* t : {"DELETE FROM Zlecenia WHERE PACJENT IN (9611, 9612)",
                              "DELETE FROM Pobyty WHERE PACJENT IN (9611, 9612)", "DELETE FROM ERozliczenia"})
            Db().Exec(QString::fromLatin1(t));
        Db().Exec(QStringLiteral(
            "UPDATE OR INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (9612, 'Inny', 'Jan') "
            "MATCHING (KLUCZ)"));
        Db().Exec(QStringLiteral(
            "UPDATE OR INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, SYMBOL) VALUES (9631, 'Lekarz', "
            "'Adam', 'LEK7') MATCHING (KLUCZ)"));
        for (const auto& [zaklad, grupa] : {std::pair{9632, "D"}, std::pair{9633, "Z"}, std::pair{9634, "X"}})
            Db().Exec(QStringLiteral(
                          "UPDATE OR INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (?, 'Poradnia', ?) "
                          "MATCHING (KLUCZ)"),
                      {zaklad, QString::fromLatin1(grupa)});
        for (const auto& [dyzur, zaklad] :
             {std::pair{9641, 9632}, std::pair{9642, 9633}, std::pair{9643, 9634}, std::pair{9644, 9634}})
            Db().Exec(
                QStringLiteral("UPDATE OR INSERT INTO Dyzur (KLUCZ, ZAKLAD) VALUES (?, ?) MATCHING (KLUCZ)"),
                {dyzur, zaklad});
        Db().Exec(QStringLiteral(
                      "INSERT INTO Zlecenia (KLUCZ, PACJENT, DYZUR, NA_KIEDY, STAN, UTWORZYL) VALUES (9629, "
                      "9612, 9644, ?, 'D', 1)"),
                  {Termin()});
    }

    static QDateTime Termin() { return QDateTime(QDate(2026, 12, 28), QTime(10, 0)); }

    QJsonObject Wyslij(QString (TdmTeleSerwer::*handler)(const QString&), QJsonObject z,
                       const char* logowanie = "T") {
        z.insert(QStringLiteral("logowanie"), QString::fromLatin1(logowanie));
        z.insert(QStringLiteral("login"), EncodeNumber(kPacjent));
        z.insert(QStringLiteral("haslo"), DomyslneHasloPortalu(kPacjent));
        z.insert(QStringLiteral("ident"), QString::number(kPacjent));
        return Obiekt((serwer.get()->*handler)(QString::fromUtf8(QJsonDocument(z).toJson())));
    }

    QJsonObject Rezerwuj(int dyzur, const char* jednorazowo = "1", const char* logowanie = "T") {
        return Wyslij(
            &TdmTeleSerwer::RezerwacjaWizyty,
            {{QStringLiteral("kluczdyzuru"), QStringLiteral("55")},
             {QStringLiteral("lpdyzuru"), QStringLiteral("3")},
             {QStringLiteral("rezerwacja"), QStringLiteral("8123")},
             {QStringLiteral("dyzurwfirmie"), QString::number(dyzur)},
             {QStringLiteral("jednorazowo"), QString::fromLatin1(jednorazowo)},
             {QStringLiteral("na_kiedy"), DateTimeToISO(QStringLiteral("+"), QStringLiteral(":"), Termin())},
             {QStringLiteral("video"), QStringLiteral("T")},
             {QStringLiteral("link_video"), QStringLiteral("https://wideo.example/1")},
             {QStringLiteral("symbol"), QStringLiteral("LEK7")}},
            logowanie);
    }

    QJsonObject Anuluj(int zlecenie) {
        return Wyslij(&TdmTeleSerwer::AnulowanieWizyty,
                      {{QStringLiteral("rezerwacjawfirmie"), QString::number(zlecenie)}});
    }

    // The column's value as text, empty for NULL.
    QString Zlecenie(int klucz, const char* kolumna) {
        const QVariant v = Db().Select(
            QStringLiteral("SELECT %1 FROM Zlecenia WHERE KLUCZ = ?").arg(QString::fromLatin1(kolumna)),
            {klucz});
        return v.isNull() ? QString() : v.toString();
    }
};

TEST_F(WizytyPortaluTest, ABookingMakesTheOrderOfTheDutyOnceAndSharesTheDaysStay) {
    const struct {
        int dyzur;
        const char* jednorazowo;
        const char *typ, *lp;
    } przypadki[] = {{9641, "1", "G", "3"}, {9642, "2", "A", ""}, {9643, "1", "B", "3"}};
    QList<int> zlecenia;
    for (const auto& p : przypadki) {
        const QJsonObject o = Rezerwuj(p.dyzur, p.jednorazowo);
        ASSERT_EQ(o.value(QStringLiteral("poprawnosc")).toString(), QStringLiteral("T"))
            << o.value(QStringLiteral("opis_bledu")).toString().toStdString();
        const int klucz = o.value(QStringLiteral("rezerwacjawfirmie")).toString().toInt();
        zlecenia << klucz;
        EXPECT_EQ(Zlecenie(klucz, "TYP"), QString::fromLatin1(p.typ)) << p.dyzur;
        EXPECT_EQ(Zlecenie(klucz, "LP_DYZURU"), QString::fromLatin1(p.lp)) << p.dyzur;
        EXPECT_EQ(Zlecenie(klucz, "WPORTALU"), QStringLiteral("8123"));
        EXPECT_EQ(Zlecenie(klucz, "UTWORZYL"), QString::number(-kPacjent));
        EXPECT_EQ(Zlecenie(klucz, "STAN"), QStringLiteral("D"));
        EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Zlecenia WHERE DYZUR = ?"), {p.dyzur}), 1)
            << "the slot's holding row is gone";
    }
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(DISTINCT POBYT) FROM Zlecenia WHERE PACJENT = ?"),
                         {kPacjent}),
              1);
    EXPECT_EQ(
        Db().Count(
            QStringLiteral("SELECT COUNT(*) FROM Pobyty WHERE PACJENT = ? AND RODZAJ = 'T' AND UTWORZYL = ?"),
            {kPacjent, -kPacjent}),
        1);

    // A second booking on the duty waits until the first is cancelled.
    EXPECT_EQ(Rezerwuj(9641).value(QStringLiteral("opis_bledu")).toString(),
              QStringLiteral("Jest już rezerwacja wizyty dla Pana/Pani na wskazany dyżur"));
    EXPECT_EQ(Anuluj(zlecenia.first()).value(QStringLiteral("opis_dzialania")).toString(),
              QStringLiteral("Wizyta została anulowana"));
    EXPECT_EQ(Zlecenie(zlecenia.first(), "STAN"), QStringLiteral("R"));
    EXPECT_EQ(Zlecenie(zlecenia.first(), "PRZYCZYNA_REZYGNACJI"), QStringLiteral("2"));
    EXPECT_EQ(Rezerwuj(9641).value(QStringLiteral("poprawnosc")).toString(), QStringLiteral("T"));

    // A full slot, refused three times, still echoes the booking's pairs.
    const QJsonObject pelny = Rezerwuj(9644);
    EXPECT_EQ(pelny.value(QStringLiteral("opis_bledu")).toString(),
              QStringLiteral("Przepraszamy, termin został juz zarezerwowany przez kogoś innego"));
    for (const auto& [para, wartosc] :
         {std::pair{"kluczdyzuru", "55"}, std::pair{"lpdyzuru", "3"}, std::pair{"rezerwacja", "8123"},
          std::pair{"video", "T"}, std::pair{"link_video", "https://wideo.example/1"}})
        EXPECT_EQ(pelny.value(QLatin1String(para)).toString(), QString::fromLatin1(wartosc)) << para;
    // Without the patient's login nobody's visit is booked.
    EXPECT_EQ(Rezerwuj(9643, "1", "N").value(QStringLiteral("opis_bledu")).toString(),
              QStringLiteral("Błedne dane pacjenta"));
}

TEST_F(WizytyPortaluTest, ACancellationTouchesOnlyThePatientsVisitStillToCome) {
    const struct {
        int klucz, pacjent;
        const char *stan, *odpowiedz, *potem;
    } przypadki[] = {
        {9625, kPacjent, "W", "T", "R"}, // still to come
        {9626, kPacjent, "R", "T", "R"}, // cancelled already: done
        {9627, kPacjent, "Z", "N", "Z"}, // performed: left as it is
        {9628, 9612, "D", "T", "D"},     // another patient's: untouched
    };
    for (const auto& p : przypadki)
        Db().Exec(QStringLiteral("INSERT INTO Zlecenia (KLUCZ, PACJENT, STAN, UTWORZYL) VALUES (?, ?, ?, 1)"),
                  {p.klucz, p.pacjent, QString::fromLatin1(p.stan)});
    for (const auto& p : przypadki) {
        const QJsonObject o = Anuluj(p.klucz);
        EXPECT_EQ(o.value(QStringLiteral("poprawnosc")).toString(), QString::fromLatin1(p.odpowiedz))
            << p.klucz;
        EXPECT_EQ(Zlecenie(p.klucz, "STAN"), QString::fromLatin1(p.potem)) << p.klucz;
    }
    EXPECT_EQ(Anuluj(9627).value(QStringLiteral("opis_bledu")).toString(),
              QStringLiteral("Błędne dane rezerwacji"));
}

TEST_F(WizytyPortaluTest, APaymentTakesItsOwnPairsAndPrepaysOnlyThePatientsOrder) {
    for (const auto& [klucz, pacjent] : {std::pair{9625, kPacjent}, std::pair{9628, 9612}})
        Db().Exec(
            QStringLiteral("INSERT INTO Zlecenia (KLUCZ, PACJENT, STAN, UTWORZYL) VALUES (?, ?, 'D', 1)"),
            {klucz, pacjent});
    const auto zaplata = [&](int klucz, const QJsonValue& ma, int zlecenie) {
        const QJsonObject z{{QStringLiteral("klucz"), QString::number(klucz)},
                            {QStringLiteral("ident"), QString::number(kPacjent)},
                            {QStringLiteral("z_ident"), QStringLiteral("9632")},
                            {QStringLiteral("symbol"), QStringLiteral("LEK7")},
                            {QStringLiteral("ma"), ma},
                            {QStringLiteral("winien"), 80},
                            {QStringLiteral("dzialanie"), QStringLiteral("CF_PWT")},
                            {QStringLiteral("r_ident"), QString::number(zlecenie)},
                            {QStringLiteral("utworzyl"), QStringLiteral("5")},
                            {QStringLiteral("sposob"), QStringLiteral("A")}};
        return Obiekt(serwer->ZaplataPacjenta(QString::fromUtf8(QJsonDocument(z).toJson())));
    };
    EXPECT_EQ(zaplata(8801, 80, 9625).value(QStringLiteral("opis_dzialania")).toString(),
              QStringLiteral("Przedpłata została zarejestrowana"));
    const auto platnosc = [&](int klucz) {
        return Db()
            .Select(
                QStringLiteral(
                    "SELECT CAST(MA AS INTEGER) || '/' || CAST(WINIEN AS INTEGER) || '/' || SPOSOB || '/' "
                    "|| UTWORZYL || '/' || OSOBA || '/' || INNYKLUCZ FROM ERozliczenia WHERE KLUCZ = ?"),
                {klucz})
            .toString();
    };
    EXPECT_EQ(platnosc(8801), QStringLiteral("80/80/I/-9611/9631/9625"))
        << "no 'utworzyl' or 'sposob' of the portal";
    EXPECT_EQ(Zlecenie(9625, "PRZEDPLATA").toDouble(), 80);
    // A known payment changes only what was paid; "ma" as text is nothing paid.
    zaplata(8801, QStringLiteral("55"), 9625);
    EXPECT_EQ(platnosc(8801), QStringLiteral("0/80/I/-9611/9631/9625"));
    // Another patient's order is not prepaid.
    zaplata(8802, 30, 9628);
    EXPECT_TRUE(Zlecenie(9628, "PRZEDPLATA").isEmpty());
    EXPECT_EQ(Obiekt(serwer->ZaplataPacjenta(QStringLiteral("{\"klucz\":\"0\",\"ident\":\"9611\"}")))
                  .value(QStringLiteral("opis_bledu"))
                  .toString(),
              QStringLiteral("Błędne dane zapłaty"));
}

// Measurements, photos (into the documents database), prescription orders and declarations.
class DanePacjentaTest : public TeleSerwerTest {
protected:
    static void SetUpTestSuite() {
        TeleSerwerTest::SetUpTestSuite();
        documents = std::make_unique<FbTestDatabase>(QStringLiteral("documents"));
        database->SetSystemVariables(QStringLiteral("[Firma]\r\nBazaDokumentow=") + documents->Database() +
                                     QStringLiteral("\r\n"));
    }
    static void TearDownTestSuite() {
        documents.reset();
        TeleSerwerTest::TearDownTestSuite();
    }

    void SetUp() override {
        TeleSerwerTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(module->Dokumenty());
        for (const char* t :
             {"DELETE FROM Pomiary_pacjentow WHERE PACJENT = 9611",
              "DELETE FROM Dokumenty_teczki WHERE UTWORZYL = -9611",
              "DELETE FROM Teczki_dokumentow WHERE DOTYCZY = 9611", "DELETE FROM KOMUNIKATY_PORTALU",
              "DELETE FROM DeklaracjeNFZ WHERE PACJENT = 9611"})
            Db().Exec(QString::fromLatin1(t));
        Db().Exec(QStringLiteral(
            "UPDATE OR INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, SYMBOL) VALUES (9631, 'Lekarz', "
            "'Adam', 'LEK7') MATCHING (KLUCZ)"));
    }

    QJsonObject Wyslij(const std::function<QString(const QString&)>& handler, QJsonObject z) {
        z.insert(QStringLiteral("logowanie"), QStringLiteral("T"));
        z.insert(QStringLiteral("login"), EncodeNumber(kPacjent));
        z.insert(QStringLiteral("haslo"), DomyslneHasloPortalu(kPacjent));
        z.insert(QStringLiteral("ident"), QString::number(kPacjent));
        return Obiekt(handler(QString::fromUtf8(QJsonDocument(z).toJson())));
    }

    QJsonObject Zdjecie(const QJsonArray& bajty) {
        return Wyslij([&](const QString& d) { return serwer->ZdjecieDoFirmy(d, bajty); },
                      {{QStringLiteral("opiszdjecia"), QStringLiteral("Zmiana skórna")}});
    }

    int WDokumentach(const QString& sql) {
        FbStatement statement(documents->Connection(), sql);
        statement.Execute();
        const int wynik = statement.Fetch() ? statement.Value(0).toInt() : 0;
        statement.Close();
        return wynik;
    }

    static inline std::unique_ptr<FbTestDatabase> documents;
};

TEST_F(DanePacjentaTest, AMeasurementSentTwiceIsStoredOnceUnderOneKey) {
    const QJsonObject wykaz{
        {QStringLiteral("wykaz_pomiarow"),
         QJsonObject{
             {QStringLiteral("17"),
              QJsonObject{{QStringLiteral("czas"), QStringLiteral("2026-12-20T08:00:00Z")},
                          {QStringLiteral("rodzaj"), QStringLiteral("RR")},
                          {QStringLiteral("utworzyl"), QStringLiteral("3")},
                          {QStringLiteral("dane"), QJsonObject{{QStringLiteral("skurczowe"), 130}}}}}}}};
    const auto pomiary = [&] {
        return Wyslij([&](const QString& d) { return serwer->PomiaryDoFirmy(d); }, wykaz);
    };
    const QJsonObject pierwszy = pomiary();
    ASSERT_EQ(pierwszy.value(QStringLiteral("opis_dzialania")).toString(),
              QStringLiteral("Pomiary zostały zapisane"))
        << pierwszy.value(QStringLiteral("opis_bledu")).toString().toStdString();
    const QString klucz =
        pierwszy.value(QStringLiteral("zapisane_pomiary")).toObject().value(QStringLiteral("17")).toString();
    EXPECT_EQ(
        pomiary().value(QStringLiteral("zapisane_pomiary")).toObject().value(QStringLiteral("17")).toString(),
        klucz);
    EXPECT_EQ(
        Db().Count(QStringLiteral("SELECT COUNT(*) FROM Pomiary_pacjentow WHERE PACJENT = ?"), {kPacjent}),
        1);
    EXPECT_EQ(
        Db().Count(QStringLiteral("SELECT UTWORZYL FROM Pomiary_pacjentow WHERE KLUCZ = ?"), {klucz.toInt()}),
        -kPacjent);
    EXPECT_EQ(
        Db().Select(QStringLiteral("SELECT DANE FROM Pomiary_pacjentow WHERE KLUCZ = ?"), {klucz.toInt()})
            .toString(),
        QStringLiteral("{\"skurczowe\":130}"));
}

TEST_F(DanePacjentaTest, PhotosShareThePatientsFolderAndAnOversizedOneWritesNothing) {
    const QJsonArray bajty{0xFF, 0xD8, 0xFF, 0xE0, 0, 16};
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Zdjecie(bajty).value(QStringLiteral("opis_dzialania")).toString(),
                  QStringLiteral("Zdjęcie zostało zapisane"));
    EXPECT_EQ(Db().Count(
                  QStringLiteral("SELECT COUNT(*) FROM Teczki_dokumentow WHERE DOTYCZY = ? AND TYP = 'M' AND "
                                 "TYPDOTYCZY = 'C'"),
                  {kPacjent}),
              1);
    EXPECT_EQ(Db().Count(QStringLiteral(
                             "SELECT COUNT(*) FROM Dokumenty_teczki D JOIN Teczki_dokumentow T ON T.KLUCZ = "
                             "D.TECZKA WHERE T.DOTYCZY = ?"),
                         {kPacjent}),
              2);
    const int dane =
        WDokumentach(QStringLiteral("SELECT COUNT(*) FROM Dokumenty_teczki WHERE UTWORZYL = -9611"));
    EXPECT_GE(dane, 2);
    EXPECT_EQ(Zdjecie({1, 256}).value(QStringLiteral("opis_bledu")).toString(),
              QStringLiteral("Błędne dane zdjęcia"));
    program->IniFile.ReadFromString(QStringLiteral("[PORTAL]\r\nMaksRozmiarZdjecia=1\r\n"), aplmOverWrite);
    QJsonArray duze;
    for (int i = 0; i <= 1024 * 1024; ++i)
        duze.append(7);
    EXPECT_EQ(Zdjecie(duze).value(QStringLiteral("opis_bledu")).toString(),
              QStringLiteral("Zdjęcie jest za duże"));
    EXPECT_EQ(WDokumentach(QStringLiteral("SELECT COUNT(*) FROM Dokumenty_teczki WHERE UTWORZYL = -9611")),
              dane);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Dokumenty_teczki WHERE UTWORZYL = -9611")), 2);
}

TEST_F(DanePacjentaTest, APrescriptionOrderBecomesTheDoctorsMessageAndDeclarationsAreListed) {
    const auto zamowienie = [&](const char* symbol) {
        return Wyslij([&](const QString& d) { return serwer->ZamowienieRecepty(d); },
                      {{QStringLiteral("kluczsesji"), QStringLiteral("41")},
                       {QStringLiteral("lpsesji"), QStringLiteral("2")},
                       {QStringLiteral("komunikat"), QStringLiteral("9901")},
                       {QStringLiteral("symbol"), QString::fromLatin1(symbol)},
                       {QStringLiteral("utworzono"), QStringLiteral("2026-12-20T08:00:00Z")}});
    };
    EXPECT_EQ(zamowienie("NIKT").value(QStringLiteral("opis_bledu")).toString(),
              QStringLiteral("Brak danych lekarza"));
    EXPECT_EQ(zamowienie("").value(QStringLiteral("opis_bledu")).toString(),
              QStringLiteral("Błędne dane komunikatu zamówienia"));
    EXPECT_EQ(zamowienie("LEK7").value(QStringLiteral("opis_dzialania")).toString(),
              QStringLiteral("Zamówienie zostało odebrane"));
    EXPECT_EQ(Db().Select(QStringLiteral(
                              "SELECT RODZAJ || '/' || PODRODZAJ || '/' || OSOBA || '/' || PACJENT || '/' || "
                              "NAZWISKOIMIE FROM KOMUNIKATY_PORTALU WHERE KLUCZ = 9901"))
                  .toString(),
              QStringLiteral("RCP/PAC/9631/9611/Nowak Anna"));

    const QDate dzis = KvnClock::Instance().Now().date();
    const struct {
        int klucz;
        const char *numer, *lista;
        int od, doKiedy; // days from today; doKiedy 0: open-ended
    } deklaracje[] = {{9651, "11", "L", -30, 0},
                      {9652, "12", "P", -30, 1},
                      {9653, "13", "S", -30, 5},
                      {9654, "14", "L", 3, 0}};
    for (const auto& d : deklaracje)
        Db().Exec(
            QStringLiteral(
                "INSERT INTO DeklaracjeNFZ (KLUCZ, PACJENT, NUMER, WERSJA, LISTA, POCZATEK, KONIEC, OPIEKUN) "
                "VALUES (?, ?, ?, 1, ?, ?, ?, 9631)"),
            {d.klucz, kPacjent, QString::fromLatin1(d.numer), QString::fromLatin1(d.lista),
             QDateTime(dzis.addDays(d.od), QTime()),
             d.doKiedy ? QVariant(QDateTime(dzis.addDays(d.doKiedy), QTime())) : QVariant()});
    const QJsonObject o = Wyslij([&](const QString& t) { return serwer->DeklaracjePacjenta(t); }, {});
    const QJsonObject lista = o.value(QStringLiteral("deklaracje")).toObject();
    EXPECT_EQ(lista.keys(), (QStringList{QStringLiteral("11"), QStringLiteral("13")}))
        << "begun, and open or ending after tomorrow";
    EXPECT_EQ(lista.value(QStringLiteral("13")).toObject().value(QStringLiteral("nazwa_listy")).toString(),
              QStringLiteral("Medycyna szkolna"));
    EXPECT_EQ(lista.value(QStringLiteral("11")).toObject().value(QStringLiteral("nazwisko")).toString(),
              QStringLiteral("Lekarz"));
}

// An order brought by the portal's queue is a row of the portal data's prescription orders, which
// lists it for the doctor; the same order under another action of the queue stays one row.
TEST_F(DanePacjentaTest, AnOrderFromTheQueueIsTheDoctorsOrderInThePortalData) {
    const auto zamowienie = [](const char* utworzono) {
        return Dzialanie("CF_RCP", {{QStringLiteral("logowanie"), QStringLiteral("T")},
                                    {QStringLiteral("login"), EncodeNumber(kPacjent)},
                                    {QStringLiteral("haslo"), DomyslneHasloPortalu(kPacjent)},
                                    {QStringLiteral("ident"), QString::number(kPacjent)},
                                    {QStringLiteral("kluczsesji"), QStringLiteral("41")},
                                    {QStringLiteral("lpsesji"), QStringLiteral("3")},
                                    {QStringLiteral("komunikat"), QStringLiteral("9911")},
                                    {QStringLiteral("symbol"), QStringLiteral("LEK7")},
                                    {QStringLiteral("utworzono"), QString::fromLatin1(utworzono)}});
    };
    portal.Kolejka({{QStringLiteral("501"), zamowienie("2026-12-20T08:00:00")},
                    {QStringLiteral("502"), zamowienie("2026-12-20T08:05:00")}});
    serwer->WykonajDzialaniaZSerwera(true, false);
    EXPECT_FALSE(serwer->Blad()) << serwer->OstatniBlad().toStdString();
    EXPECT_EQ(Zgloszone(), (QStringList{QStringLiteral("501/T"), QStringLiteral("502/T")}));
    EXPECT_EQ(portal.Raporty().at(1).second.value(QStringLiteral("opis_dzialania")).toString(),
              QStringLiteral("Zamówienie zostało odebrane"));
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM KOMUNIKATY_PORTALU")), 1);
    EXPECT_EQ(
        Db().Select(QStringLiteral(
                        "SELECT STATUS || '/' || RODZAJ || '/' || PODRODZAJ || '/' || TYPDOTYCZY || '/' "
                        "|| DOTYCZY || '/' || SESJA || '/' || LP || '/' || ZAWARTOSC || '/' || ODCZYTANY "
                        "FROM KOMUNIKATY_PORTALU WHERE KLUCZ = 9911"))
            .toString(),
        QStringLiteral("N/RCP/PAC/P/9631/41/3/J/N"));

    // The doctor's list of orders shows it with its time, the time of the first sending.
    TdmTeleDane& dane = serwer->dmTeleDane();
    const int uzytkownik = program->UserKey;
    const auto przywroc = qScopeGuard([&] { program->UserKey = uzytkownik; });
    program->UserKey = 9631;
    dane.ZamowieniaReceptOtwarcie(QDateTime(QDate(2026, 12, 20), QTime()),
                                  QDateTime(QDate(2026, 12, 20), QTime()), kPacjent);
    KvnDataSet& z = *dane.Zamowienia();
    ASSERT_EQ(z.RecordCount(), 1);
    EXPECT_EQ(z.FieldByName(QStringLiteral("OpisUtworzony")).AsString(), QStringLiteral("20-12-2026 08:00"));
    EXPECT_EQ(z.FieldByName(QStringLiteral("UtworzonoRecepte")).AsString(), QString());
    const QJsonObject info = Obiekt(z.FieldByName(QStringLiteral("INFO")).AsString());
    EXPECT_EQ(info.value(QStringLiteral("symbol")).toString(), QStringLiteral("LEK7"));
    EXPECT_EQ(z.FieldByName(QStringLiteral("NAZWISKOIMIE")).AsString(), QStringLiteral("Nowak Anna"));
}

TEST_F(DanePacjentaTest, AHistoryHoldsOnlyTheAskedSectionsThatHaveRows) {
    const QDate dzis = KvnClock::Instance().Now().date();
    for (const char* t :
         {"DELETE FROM RuchPrzychodni WHERE PACJENT = 9611", "DELETE FROM Historia WHERE PACJENT = 9611"})
        Db().Exec(QString::fromLatin1(t));
    Db().Exec(QStringLiteral(
        "UPDATE OR INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (9635, 'Poradnia ogólna', 'P') "
        "MATCHING (KLUCZ)"));
    Db().Exec(QStringLiteral(
        "UPDATE OR INSERT INTO Procedury (KLUCZ, NAZWA) VALUES (9636, 'Morfologia') MATCHING (KLUCZ)"));
    // A visit today with a diagnosis and no treatment section, one tomorrow (past "koniec").
    for (const auto& [id, dni] : {std::pair{96101, 0}, std::pair{96102, 1}})
        Db().Exec(QStringLiteral(
                      "INSERT INTO RuchPrzychodni (ID_NFZ, PACJENT, POBYT, WIZYTA, ZAKLAD, PRZ_DATA, DANE) "
                      "VALUES (?, ?, 1, 1, 9635, ?, ?)"),
                  {id, kPacjent, QDateTime(dzis.addDays(dni), QTime(8, 0)),
                   QStringLiteral("[Inne.Rozpoznanie]\r\nGrypa\r\nsezonowa\r\n")});
    for (const auto& [klucz, typ] : {std::pair{96111, "L"}, std::pair{96112, "G"}})
        Db().Exec(
            QStringLiteral(
                "INSERT INTO Historia (KLUCZ, PACJENT, TYP, DATA, PROCEDURA, UWAGI) VALUES (?, ?, ?, ?, "
                "9636, 'Hb 14')"),
            {klucz, kPacjent, QString::fromLatin1(typ), QDateTime(dzis, QTime(7, 0))});
    const auto historia = [&](const char* rodzaje, const char* logowanie = "T") {
        QJsonObject z{{QStringLiteral("logowanie"), QString::fromLatin1(logowanie)},
                      {QStringLiteral("login"), EncodeNumber(kPacjent)},
                      {QStringLiteral("haslo"), DomyslneHasloPortalu(kPacjent)},
                      {QStringLiteral("ident"), QString::number(kPacjent)},
                      {QStringLiteral("warunki_importu"),
                       QJsonObject{{QStringLiteral("rodzaje_historii"), QString::fromLatin1(rodzaje)}}}};
        return Obiekt(serwer->ImportHistorii(QString::fromUtf8(QJsonDocument(z).toJson()), false));
    };
    const QJsonObject h = historia("AMB,LAB,RCP");
    EXPECT_EQ(h.keys(), (QStringList{QStringLiteral("AMB"), QStringLiteral("LAB")}))
        << "no prescriptions: no RCP";
    const QJsonObject amb = h.value(QStringLiteral("AMB")).toObject();
    ASSERT_EQ(amb.keys(), QStringList{QStringLiteral("AMB_96101")})
        << "no \"koniec\": up to the end of today";
    const QJsonObject wizyta = Obiekt(QString::fromUtf8(
        QByteArray::fromBase64(amb.value(QStringLiteral("AMB_96101")).toString().toLatin1())));
    EXPECT_EQ(wizyta.value(QStringLiteral("rozpoznanie")).toString(),
              QStringLiteral("Grypa\r\nsezonowa\r\n"));
    EXPECT_TRUE(wizyta.value(QStringLiteral("leczenie")).isString());
    EXPECT_TRUE(wizyta.value(QStringLiteral("leczenie")).toString().isEmpty());
    EXPECT_EQ(wizyta.value(QStringLiteral("z_ident")).toString(), QStringLiteral("9635"));
    EXPECT_FALSE(wizyta.contains(QStringLiteral("dane")));
    const QJsonObject lab = Obiekt(QString::fromUtf8(QByteArray::fromBase64(
        h.value(QStringLiteral("LAB")).toObject().value(QStringLiteral("LAB_96111")).toString().toLatin1())));
    EXPECT_EQ(QByteArray::fromBase64(lab.value(QStringLiteral("wyniki")).toString().toLatin1()),
              QByteArray("Hb 14"));
    EXPECT_EQ(lab.value(QStringLiteral("nazwaprocedury")).toString(), QStringLiteral("Morfologia"));
    EXPECT_TRUE(historia("AMB,LAB", "N").isEmpty()) << "a failed check gives an empty list";
}

TEST_F(TeleSerwerTest, APaymentForAnInvoiceLineIsWrittenOnlyUnderThePortalsKey) {
    Db().Exec(QStringLiteral("DELETE FROM ERozliczenia"));
    TKvnClientDataSet linia;
    for (const char* pole : {"cennik", "pozycjacennika"})
        linia.AddField(QString::fromLatin1(pole), KvnFieldType::Integer, 0);
    linia.AddField(QStringLiteral("NazwaPozCennika"), KvnFieldType::String, 60);
    for (const char* pole : {"ilosc", "brutto"})
        linia.AddField(QString::fromLatin1(pole), KvnFieldType::Float, 0);
    linia.CreateDataSet();
    linia.Append();
    linia.FieldByName(QStringLiteral("cennik")).SetAsInteger(4);
    linia.FieldByName(QStringLiteral("pozycjacennika")).SetAsInteger(41);
    linia.FieldByName(QStringLiteral("NazwaPozCennika")).SetAsString(QStringLiteral("Konsultacja"));
    linia.FieldByName(QStringLiteral("ilosc")).SetAsFloat(2);
    linia.FieldByName(QStringLiteral("brutto")).SetAsFloat(240.5);
    linia.Post();
    int klucz = 0;
    portal.Odpowiedz(QStringLiteral("UtworzeniePlatnosciPacjenta"), [&klucz](const QJsonObject&) {
        return FakePortal::Poprawna({{QStringLiteral("klucz_platnosci"), QString::number(klucz)}});
    });
    try {
        serwer->UtworzeniePlatnosciPacjenta(5, kPacjent, linia);
        ADD_FAILURE() << "key 0 taken";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Błędna odpowiedź portalu"));
    }
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM ERozliczenia")), 0);
    klucz = 8851;
    EXPECT_TRUE(serwer->UtworzeniePlatnosciPacjenta(5, kPacjent, linia));
    EXPECT_EQ(Db().Select(QStringLiteral(
                              "SELECT PACJENT || '/' || TRIM(ID_CENNIK) || '/' || TRIM(ID_CENA) || '/' || "
                              "NAZWA_CENY || '/' || TYP || '/' || DZIALANIE || '/' || CAST(WINIEN * 10 AS "
                              "INTEGER) || '/' || CAST(MA AS INTEGER) FROM ERozliczenia WHERE KLUCZ = 8851"))
                  .toString(),
              QStringLiteral("9611/4/41/Konsultacja/J/CF_IND/2405/0"));
    const QJsonObject dane = portal.Zadania(QStringLiteral("UtworzeniePlatnosciPacjenta"))
                                 .last()
                                 .Obiekt.value(QStringLiteral("dane_platnosci"))
                                 .toObject();
    EXPECT_EQ(dane.value(QStringLiteral("winien")).toDouble(), 240.5);
    EXPECT_EQ(dane.value(QStringLiteral("id_cena")).toString(), QStringLiteral("41"));

    // Without an active branch no choice is asked; with one, the firm itself comes first.
    Db().Exec(QStringLiteral("DELETE FROM FILIE_DLA_PORTALU"));
    EXPECT_EQ(WybierzFilieDlaPortalu(QStringLiteral("Wybierz filię dla której jest zapłata")), 0);
    Db().Exec(
        QStringLiteral("INSERT INTO FILIE_DLA_PORTALU (KLUCZ, NAZWA, AKTYWNA) VALUES (5, 'Filia', 'T')"));
    Db().Exec(
        QStringLiteral("INSERT INTO FILIE_DLA_PORTALU (KLUCZ, NAZWA, AKTYWNA) VALUES (6, 'Zamknięta', 'N')"));
    const auto filie = FilieFirmyDlaPortalu();
    ASSERT_EQ(filie.size(), 2);
    EXPECT_EQ(filie.at(0).first, 0);
    EXPECT_EQ(filie.at(1), (QPair<int, QString>{5, QStringLiteral("Filia")}));
    Db().Exec(QStringLiteral("DELETE FROM FILIE_DLA_PORTALU"));
}

TEST_F(TeleSerwerTest, MessagesOfADayKindAndPatientShareASeriesAndAFetchStoresEachOnce) {
    for (const char* t : {"DELETE FROM KOMUNIKATY_PORTALU", "DELETE FROM SERIE_KOM_PORTALU"})
        Db().Exec(QString::fromLatin1(t));
    int wyslane = 0;
    portal.Odpowiedz(QStringLiteral("OsobaDoPacjenta"), [&wyslane](const QJsonObject&) {
        ++wyslane;
        return FakePortal::Poprawna({{QStringLiteral("kluczkomunikatu"), QString::number(7700 + wyslane)},
                                     {QStringLiteral("kluczsesji"), QStringLiteral("41")},
                                     {QStringLiteral("lpsesji"), QString::number(wyslane)}});
    });
    TdmTeleClient klient;
    ASSERT_TRUE(klient.LogowanieFirmy(QStringLiteral("firma"), QStringLiteral("haslo-firmy")));
    serwer->SetDmTeleClient(&klient);
    const struct {
        const char* rodzaj;
        bool nowa;
    } wysylki[] = {{"CZAT", true}, {"CZAT", false}, {"RCP", true}};
    for (const auto& w : wysylki) {
        ASSERT_TRUE(serwer->WyslijKomunikat(kPacjent, QStringLiteral("Nowak Anna"),
                                            QString::fromLatin1(w.rodzaj), QStringLiteral("LEK"),
                                            QStringLiteral("J"), QStringLiteral("Dzień dobry"), false))
            << serwer->OstatniBlad().toStdString();
        EXPECT_EQ(serwer->NowaSeriaKomunikatow(), w.nowa) << w.rodzaj;
        // The message is the module's row of its portal data, with the portal's keys.
        KvnDataSet& k = *serwer->dmTeleDane().KomPortalu();
        EXPECT_EQ(k.FieldByName(QStringLiteral("KLUCZ")).AsInteger(), 7700 + wyslane) << w.rodzaj;
        EXPECT_EQ(k.FieldByName(QStringLiteral("LP")).AsInteger(), wyslane) << w.rodzaj;
        EXPECT_EQ(k.FieldByName(QStringLiteral("INFO")).AsString(), u"Dzień dobry");
    }
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM SERIE_KOM_PORTALU")), 2);
    EXPECT_EQ(Db().Count(QStringLiteral(
                             "SELECT COUNT(*) FROM KOMUNIKATY_PORTALU WHERE PACJENT = ? AND STATUS = 'D'"),
                         {kPacjent}),
              3);

    QString stan = QStringLiteral("W");
    portal.Odpowiedz(QStringLiteral("PobierzKomunikatyDoOsoby"), [&stan](const QJsonObject&) {
        const auto komunikat = [&stan](const QString& haslo) {
            return QJsonObject{{QStringLiteral("logowanie"), QStringLiteral("T")},
                               {QStringLiteral("login"), EncodeNumber(kPacjent)},
                               {QStringLiteral("haslo"), haslo},
                               {QStringLiteral("ident"), QString::number(kPacjent)},
                               {QStringLiteral("rodzaj"), QStringLiteral("CZAT")},
                               {QStringLiteral("nazwiskoimie"), QStringLiteral("Nowak Anna")},
                               {QStringLiteral("utworzony"), QStringLiteral("2026-12-20T08:00:00Z")},
                               {QStringLiteral("info"), QStringLiteral("Proszę o receptę")},
                               {QStringLiteral("status"), stan}};
        };
        return FakePortal::Poprawna(
            {{QStringLiteral("komunikaty"),
              QJsonObject{{QStringLiteral("8801"), komunikat(DomyslneHasloPortalu(kPacjent))},
                          {QStringLiteral("8802"), komunikat(QStringLiteral("zle"))}}}});
    });
    EXPECT_TRUE(serwer->PobierzKomunikaty()) << serwer->OstatniBlad().toStdString();
    EXPECT_FALSE(serwer->PobierzKomunikaty()) << "stored once";
    EXPECT_EQ(
        Db().Count(QStringLiteral("SELECT COUNT(*) FROM KOMUNIKATY_PORTALU WHERE KLUCZ IN (8801, 8802)")), 1);
    const QList<FakePortal::Zadanie> potwierdzenia =
        portal.Zadania(QStringLiteral("OdebranoKomunikatyDoOsoby"));
    ASSERT_EQ(potwierdzenia.size(), 2) << "confirmed both times";
    EXPECT_EQ(potwierdzenia.last().Obiekt.value(QStringLiteral("odebrane_komunikaty")).toString(),
              QStringLiteral("8801"));
    EXPECT_EQ(potwierdzenia.last()
                  .Obiekt.value(QStringLiteral("odrzucone_komunikaty"))
                  .toObject()
                  .value(QStringLiteral("8802"))
                  .toString(),
              QStringLiteral("Błędne hasło"));
    stan = QStringLiteral("E");
    serwer->PobierzKomunikaty();
    EXPECT_EQ(
        Db().Select(QStringLiteral("SELECT STATUS || '/' || BLAD FROM KOMUNIKATY_PORTALU WHERE KLUCZ = 8801"))
            .toString(),
        QStringLiteral("E/Nierozpoznany błąd"));
    serwer->SetDmTeleClient(nullptr);
}

// A fetched message is filled from the portal's pairs into the portal data's message row, and a
// first message of its day, kind and patient begins a series copied from it. What a message lacks
// takes its default; a message whose values are not of their columns' kinds is refused with the
// reason and stops no other.
TEST_F(TeleSerwerTest, AFetchedMessageIsARowOfThePortalDataAndBeginsItsSeries) {
    for (const char* t : {"DELETE FROM KOMUNIKATY_PORTALU", "DELETE FROM SERIE_KOM_PORTALU"})
        Db().Exec(QString::fromLatin1(t));
    KvnClockScope zegar(QDateTime(QDate(2026, 12, 22), QTime(10, 0)));
    const auto komunikat = [](const QJsonObject& pary) {
        QJsonObject m{{QStringLiteral("logowanie"), QStringLiteral("T")},
                      {QStringLiteral("login"), EncodeNumber(kPacjent)},
                      {QStringLiteral("haslo"), DomyslneHasloPortalu(kPacjent)},
                      {QStringLiteral("ident"), QString::number(kPacjent)}};
        for (auto it = pary.begin(); it != pary.end(); ++it)
            m.insert(it.key(), it.value());
        return m;
    };
    const QJsonObject czat{{QStringLiteral("rodzaj"), QStringLiteral("CZAT")},
                           {QStringLiteral("podrodzaj"), QStringLiteral("PAC")},
                           {QStringLiteral("nazwiskoimie"), QStringLiteral("Nowak Anna")},
                           {QStringLiteral("sesja"), QStringLiteral("52")},
                           {QStringLiteral("status"), QStringLiteral("W")},
                           {QStringLiteral("zawartosc"), QStringLiteral("J")}};
    const struct {
        const char* klucz;
        QJsonObject pary;
        const char* wiersz; // STATUS/RODZAJ/DZIEN/LP/ZAWARTOSC/INFO of the stored row; nullptr: refused
    } przypadki[] = {
        {"8821",
         [&] {
             QJsonObject m = czat;
             m.insert(QStringLiteral("lp"), QStringLiteral("1"));
             m.insert(QStringLiteral("utworzony"), QStringLiteral("2026-12-20T08:00:00"));
             m.insert(QStringLiteral("info"), QStringLiteral("Proszę o wynik"));
             return m;
         }(),
         "W/CZAT/46376/1/J/Proszę o wynik"},
        {"8822",
         [&] {
             QJsonObject m = czat;
             m.insert(QStringLiteral("lp"), QStringLiteral("2"));
             m.insert(QStringLiteral("utworzony"), QStringLiteral("2026-12-20T09:30:00"));
             m.insert(QStringLiteral("info"), QStringLiteral("Dziękuję"));
             return m;
         }(),
         "W/CZAT/46376/2/J/Dziękuję"},
        // No state, content kind nor time: "W", "J" and the time of the fetch.
        {"8823",
         {{QStringLiteral("rodzaj"), QStringLiteral("CZAT")},
          {QStringLiteral("nazwiskoimie"), QStringLiteral("Nowak Anna")},
          {QStringLiteral("info"), QStringLiteral("Bez daty")}},
         "W/CZAT/46378/0/J/Bez daty"},
        {"8824", {{QStringLiteral("rodzaj"), QStringLiteral("CZAT")}, {QStringLiteral("info"), 17}}, nullptr},
    };
    QJsonObject wszystkie;
    for (const auto& p : przypadki)
        wszystkie.insert(QString::fromLatin1(p.klucz), komunikat(p.pary));
    portal.Odpowiedz(QStringLiteral("PobierzKomunikatyDoOsoby"), [&wszystkie](const QJsonObject&) {
        return FakePortal::Poprawna({{QStringLiteral("komunikaty"), wszystkie}});
    });
    EXPECT_TRUE(serwer->PobierzKomunikaty()) << serwer->OstatniBlad().toStdString();
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.klucz);
        const QString wiersz =
            Db().Select(
                    QStringLiteral("SELECT STATUS || '/' || RODZAJ || '/' || DZIEN || '/' || COALESCE(LP, 0) "
                                   "|| '/' || ZAWARTOSC FROM KOMUNIKATY_PORTALU WHERE KLUCZ = ?"),
                    {QString::fromLatin1(p.klucz).toInt()})
                .toString() +
            u'/' +
            QString::fromUtf8(
                Db().Select(QStringLiteral("SELECT INFO FROM KOMUNIKATY_PORTALU WHERE KLUCZ = ?"),
                            {QString::fromLatin1(p.klucz).toInt()})
                    .toByteArray());
        EXPECT_EQ(wiersz, p.wiersz ? QString::fromUtf8(p.wiersz) : QStringLiteral("/"));
    }
    EXPECT_EQ(
        Db().Select(QStringLiteral("SELECT PACJENT || '/' || TYPDOTYCZY || '/' || OPISPACJENTA || '/' || "
                                   "ODCZYTANY FROM KOMUNIKATY_PORTALU WHERE KLUCZ = 8821"))
            .toString(),
        QStringLiteral("9611/P/Nowak Anna/N"));
    // The first two share the series of 20 December; the third begins today's.
    EXPECT_EQ(
        Db().Select(QStringLiteral("SELECT LIST(DZIEN || ':' || RODZAJ || ':' || COALESCE(PODRODZAJ, '') "
                                   "|| ':' || EXTRACT(HOUR FROM UTWORZONY), ';') FROM (SELECT * FROM "
                                   "SERIE_KOM_PORTALU WHERE PACJENT = ? ORDER BY DZIEN)"),
                    {kPacjent})
            .toString(),
        QStringLiteral("46376:CZAT:PAC:8;46378:CZAT::10"));
    // The module reads back what the fetch wrote: the user's series and the messages of one.
    TdmTeleDane& dane = serwer->dmTeleDane();
    dane.SerieKomPortaluOtwarcie(QStringLiteral("CZAT"), QDateTime(QDate(2026, 12, 20), QTime()),
                                 QDateTime(QDate(2026, 12, 22), QTime()), kPacjent);
    KvnDataSet& serie = *dane.SerieKomPortalu();
    ASSERT_EQ(serie.RecordCount(), 2);
    serie.First();
    EXPECT_EQ(serie.FieldByName(QStringLiteral("OpisUtworzony")).AsString(), QStringLiteral("20-12-2026"));
    dane.PodlaczKomunikatySerii();
    QStringList wiadomosci;
    KvnDataSet& k = *dane.KomPortalu();
    for (k.First(); !k.Eof(); k.Next())
        wiadomosci << k.FieldByName(QStringLiteral("OpisUtworzony")).AsString() + u' ' +
                          k.FieldByName(QStringLiteral("INFO")).AsString();
    EXPECT_EQ(wiadomosci,
              (QStringList{QStringLiteral("08:00 Proszę o wynik"), QStringLiteral("09:30 Dziękuję")}));
    const QList<FakePortal::Zadanie> potwierdzenia =
        portal.Zadania(QStringLiteral("OdebranoKomunikatyDoOsoby"));
    ASSERT_EQ(potwierdzenia.size(), 1);
    EXPECT_EQ(potwierdzenia.last().Obiekt.value(QStringLiteral("odebrane_komunikaty")).toString(),
              QStringLiteral("8821;8822;8823"));
    EXPECT_EQ(potwierdzenia.last()
                  .Obiekt.value(QStringLiteral("odrzucone_komunikaty"))
                  .toObject()
                  .value(QStringLiteral("8824"))
                  .toString(),
              QStringLiteral("Wartość 'info' nie jest tekstem"));
}

TEST_F(TeleSerwerTest, TheMainThreadRunsItsEventsWhileThePortalStallsAndALogoutEndsTheRun) {
    portal.Kolejka({{QStringLiteral("301"), Dzialanie("CS_RPP", Rejestracja({}, "701"))}});
    portal.Zwloka(150);
    int tykniecia = 0;
    bool wTransakcji = false;
    QTimer zegar;
    QObject::connect(&zegar, &QTimer::timeout, [&] {
        ++tykniecia;
        wTransakcji = wTransakcji || TdmDataBase::GlobalRequired().InTransaction();
    });
    zegar.start(10);
    serwer->WykonajDzialaniaZSerwera(true, false);
    EXPECT_FALSE(serwer->Blad()) << serwer->OstatniBlad().toStdString();
    EXPECT_GE(tykniecia, 20) << "four stalled exchanges of 150 ms, the events flowing meanwhile";
    EXPECT_FALSE(wTransakcji) << "no transaction is open while an exchange is waited for";

    // Freed while waiting (a logout): the run ends without touching it.
    portal.Kolejka({{QStringLiteral("302"), Dzialanie("CS_RPP", Rejestracja({}, "702"))}});
    TdmTeleSerwer* wolny = serwer.release();
    QTimer::singleShot(50, [wolny] { delete wolny; });
    wolny->WykonajDzialaniaZSerwera(true, false);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Pacjenci WHERE TELEKLUCZ = 702")), 0);
}

} // namespace
