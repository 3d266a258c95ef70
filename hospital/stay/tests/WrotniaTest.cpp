#include "admission/gWyborZleceniaPrzyjecia.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "hospital/stay/oSzpitala.h"
#include "orders/data/dZlecenia.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/records/dmHistoria.h"
#include "registers/records/dmPobyty.h"
#include "testsupport/ErrorText.h"
#include "testsupport/Pesel.h"
#include "testsupport/db/SessionTestBed.h"
#include "testsupport/net/FakeNfzBroker.h"
#include "ui/forms/KvnModal.h"
#include "ui/grid/KvnDBGrid.h"

#include <QDateTime>
#include <QLabel>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

// The hospital-stay object of an admission-room workstation over two admission rooms, with the
// current-order module the admission-room program gives it.

namespace {

constexpr int kInstalacja = 851;
constexpr int kIzba = 852;
constexpr int kInnaIzba = 853;
constexpr int kOddzial = 854;
constexpr int kLekarz = 855;

const QDateTime kTeraz(QDate(2026, 3, 10), QTime(10, 0));

using KvnTestPesel::Pesel;

class WrotniaTest : public SysdbaSessionTest {
protected:
    WrotniaTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        database->Exec(
            QStringLiteral("INSERT INTO Instalacje_NFZ (KLUCZ, ODDZIAL, KOD_SWIADCZ) VALUES (:k, '07', '')"),
            {kInstalacja});
        database->Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, INSTALACJA_NFZ, ZESTAW) "
                                      "VALUES (:k, 'Izba Przyjęć', 'I', :i, 'IP1')"),
                       {kIzba, kInstalacja});
        database->Exec(
            QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, 'Izba dziecięca', 'I')"),
            {kInnaIzba});
        database->Exec(
            QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, 'Oddział', 'O')"),
            {kOddzial});
        database->Exec(QStringLiteral("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, GRUPA) VALUES (:k, 'Nowak', "
                                      "'Anna', 'L')"),
                       {kLekarz});
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        program->UserKey = 7;
        program->Variables.ClearAll();
        Db().Exec(QStringLiteral("UPDATE Zaklady SET DANE = NULL WHERE KLUCZ = :k"), {kIzba});
        NowyObiekt();
    }

    void TearDown() override {
        obj.reset();
        SysdbaSessionTest::TearDown();
    }

    void NowyObiekt() {
        obj.reset();
        obj = std::make_unique<TobjSzpitala>();
        obj->SetState(QStringLiteral("WROTNIA"));
        obj->UserKey = module->UserKey();
        obj->ConnectionId = module->ConnectionId();
        obj->SetZaklad(kIzba);
        obj->FieldByName(QStringLiteral("Wrotnia"))->SetAsInteger(kIzba);
        obj->FieldByName(QStringLiteral("OsobaPrzyjmujaca"))->SetAsInteger(kLekarz);
        obj->FDataPobytu = kTeraz;
        obj->SetdmZlecenieBiezace(new TdmZlecenia());
        obj->dmBadanie = new TdmHistoria();
        obj->dmBadanie->objDaneWizyty = obj.get();
    }

    // The admission room's settings, as its unit keeps them.
    void Ustawienia(const QString& tekst) {
        Db().Exec(QStringLiteral("UPDATE Zaklady SET DANE = :d WHERE KLUCZ = :k"),
                  {QStringLiteral("[Domyslne]\n") + tekst, kIzba});
        obj->SetZaklad(kIzba);
    }

    int NowyPacjent(const QString& pesel = {}, const QVariant& urodzony = {}, const QVariant& opiekun = {},
                    const QString& kasa = QStringLiteral("07")) {
        const int klucz = ++m_klucze;
        Db().Exec(
            QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PESEL, DATAURODZENIA, "
                           "UBEZPIECZYCIEL, KASACHORYCH) VALUES (:k, 'Łukasik', 'Jan', :p, :u, :o, :kasa)"),
            {klucz, pesel.isEmpty() ? QVariant() : QVariant(pesel), urodzony, opiekun,
             kasa.isEmpty() ? QVariant() : QVariant(kasa)});
        return klucz;
    }

    // A stored stay; with a movement state, its hospital movement too.
    int Pobyt(int pacjent, const char* rodzaj, const QDateTime& zgloszenie, int izba,
              const char* stanRuchu = nullptr, const QDateTime& wypis = {}) {
        const int klucz = ++m_klucze;
        Db().Exec(QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, ZGL_DATA, ZGL_ROK, ZGL_ZAKLAD) "
                                 "VALUES (:k, :p, :r, :d, :rok, :z)"),
                  {klucz, pacjent, QString::fromLatin1(rodzaj), zgloszenie, zgloszenie.date().year(), izba});
        if (stanRuchu)
            Db().Exec(
                QStringLiteral("INSERT INTO DaneRuchuSzpitalnego (KLUCZ, PACJENT, POBYT, PRZ_DATA, STAN, "
                               "WYP_DATA) VALUES (:k, :p, :b, :d, :s, :w)"),
                {++m_klucze, pacjent, klucz, zgloszenie, QString::fromLatin1(stanRuchu),
                 wypis.isValid() ? QVariant(wypis) : QVariant()});
        return klucz;
    }

    // A waiting admission order of the patient to the ward, with an admission basis.
    int Zlecenie(int pacjent, const QDateTime& naKiedy) {
        const int klucz = ++m_klucze;
        Db().Exec(
            QStringLiteral(
                "INSERT INTO Zlecenia (KLUCZ, PACJENT, TYP, PODTYP, STAN, DATA, NA_KIEDY, ZLC_ZAKLAD, "
                "ZLC_OSOBA, WYK_ZAKLAD, PODSTAWA, SKR_ZAKLAD, SKR_OSOBA, SKR_DATA, SKR_LEK_NR, CHOROBA, "
                "TYPWIZYTY, DOK_UBEZP_TYP_INSTYTUCJI, DOK_UBEZP_ODDZIAL_NFZ) "
                "VALUES (:k, :p, 'C', 0, 'D', :d, :n, :oddzial, :lekarz, :izba, 'S', :skrz, :skro, :skrd, "
                "'1234567', 'I10', 'S', 'N', '07')"),
            {klucz, pacjent, naKiedy.addDays(-7), naKiedy, kOddzial, kLekarz, kIzba, kOddzial, kLekarz,
             QDateTime(naKiedy.date().addDays(-7), QTime(0, 0))});
        return klucz;
    }

    QVariant Select(const QString& sql, const QVariantList& params = {}) { return Db().Select(sql, params); }
    QString Kolumna(const char* tabela, const char* kolumna, int klucz) {
        return Select(QStringLiteral("SELECT %1 FROM %2 WHERE KLUCZ = :k")
                          .arg(QLatin1String(kolumna), QLatin1String(tabela)),
                      {klucz})
            .toString()
            .trimmed();
    }

    TKvnClientDataSet& Pobyty() { return *obj->dmPobyty()->Pobyty(); }
    QString PolePobytu(const char* nazwa) {
        return Pobyty().FieldByName(QString::fromLatin1(nazwa)).AsString().trimmed();
    }

    void Zapisz(bool automat = false) {
        WTransakcji(nullptr, [&] { obj->ZapiszPobytWrotnii(automat); });
    }

    KvnInteractionScope interaction;
    KvnClockScope clock{kTeraz};
    std::unique_ptr<TobjSzpitala> obj;
    static inline int m_klucze = 20000;
};

TEST_F(WrotniaTest, TheCurrentStayIsTheOneTheRoomShouldContinue) {
    const QDateTime wczoraj = kTeraz.addDays(-1);
    struct Przypadek {
        const char* opis;
        const char* rodzaj;
        QDateTime zgloszenie;
        int izba;
        const char* stanRuchu;
        QDateTime wypis;
        std::vector<bool> odpowiedzi;
        // "pobyt", "0", "przerwano" or the message of the refusal.
        QString wynik;
        QStringList pytania;
    };
    const QString dzisWypisany =
        QStringLiteral("Pacjent został dzisiaj wypisany ze szpitala\n\rCzy kontynuować pracę ?");
    const QString danePobytu = QStringLiteral("Czy pobrać dane zakończonego pobytu ?");
    const QString oczekujacy = QStringLiteral("Pacjent był już dzisiaj przyjmowany\n\rZapisano go na listę "
                                              "oczekujących\n\r\n\rCzy pobrać dane wizyty ?");
    const QString porada =
        QStringLiteral("Pacjent był już dzisiaj przyjmowany\n\rUdzielono mu porady\n\r\n\rCzy "
                       "pobrać dane wizyty ?");
    const std::vector<Przypadek> przypadki = {
        {"still in this room since days", "I", kTeraz.addDays(-3), kIzba, nullptr, {}, {}, "pobyt", {}},
        {"in another room",
         "I",
         wczoraj,
         kInnaIzba,
         nullptr,
         {},
         {},
         "Pacjent jest przyjmowany w innej izbie przyjęć",
         {}},
        {"waiting for the ward", "S", wczoraj, kIzba, "P", {}, {}, "pobyt", {}},
        {"waiting for the ward from another room",
         "S",
         wczoraj,
         kInnaIzba,
         "P",
         {},
         {},
         "Pacjent leży w szpitalu (przyjęcie z innej izby)",
         {}},
        {"in hospital", "S", kTeraz.addDays(-5), kIzba, "O", {}, {}, "pobyt", {}},
        {"discharged tomorrow", "S", kTeraz.addDays(-5), kIzba, "Z", kTeraz.addDays(1), {}, "pobyt", {}},
        {"discharged today, no",
         "S",
         kTeraz.addDays(-5),
         kIzba,
         "Z",
         kTeraz.addSecs(-3600),
         {false},
         "przerwano",
         {dzisWypisany}},
        {"discharged today, the finished stay",
         "S",
         kTeraz.addDays(-5),
         kIzba,
         "Z",
         kTeraz.addSecs(-3600),
         {true, true},
         "pobyt",
         {dzisWypisany, danePobytu}},
        {"discharged today, a new stay",
         "S",
         kTeraz.addDays(-5),
         kIzba,
         "Z",
         kTeraz.addSecs(-3600),
         {true, false},
         "0",
         {dzisWypisany, danePobytu}},
        {"discharged yesterday", "S", kTeraz.addDays(-5), kIzba, "Z", wczoraj, {}, "0", {}},
        {"a hospital stay without movement", "S", wczoraj, kIzba, nullptr, {}, {}, "0", {}},
        {"waiting list today, taken",
         "O",
         kTeraz.addSecs(-7200),
         kIzba,
         nullptr,
         {},
         {true},
         "pobyt",
         {oczekujacy}},
        {"advice today, not taken", "D", kTeraz.addSecs(-7200), kIzba, nullptr, {}, {false}, "0", {porada}},
        {"waiting list yesterday", "O", wczoraj, kIzba, nullptr, {}, {}, "0", {}},
        {"only a stay after the stay's day", "I", kTeraz.addDays(1), kIzba, nullptr, {}, {}, "0", {}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        interaction.Script().Clear();
        for (bool odpowiedz : p.odpowiedzi)
            interaction.Script().AnswerNext(odpowiedz);
        const int pacjent = NowyPacjent();
        const int pobyt = Pobyt(pacjent, p.rodzaj, p.zgloszenie, p.izba, p.stanRuchu, p.wypis);
        QString wynik;
        try {
            const int biezacy = obj->BiezacyPobytWSzpitalu(pacjent);
            wynik = biezacy == pobyt ? QStringLiteral("pobyt") : QString::number(biezacy);
        } catch (const EKvnAbort&) {
            wynik = QStringLiteral("przerwano");
        } catch (const EKvnError& e) {
            wynik = e.Message();
        }
        EXPECT_EQ(wynik, p.wynik);
        EXPECT_EQ(interaction.Script().Questions(), p.pytania);
    }
}

TEST_F(WrotniaTest, APatientOfAnotherRoomIsClosedAgainAndAContinuedStayOpens) {
    const int obcy = NowyPacjent();
    Pobyt(obcy, "I", kTeraz.addSecs(-600), kInnaIzba);
    EXPECT_THROW(obj->PacjentWrotnii(obcy, 0), EKvnError);
    EXPECT_EQ(obj->Pacjent(), 0);
    EXPECT_FALSE(obj->dmPacjenci()->Pacjenci()->Active());

    // A stay of this room continues with its examination, its orders and no new stay.
    const int pacjent = NowyPacjent();
    const int pobyt = Pobyt(pacjent, "I", kTeraz.addDays(-1), kIzba);
    const int badanie = ++m_klucze;
    Db().Exec(QStringLiteral("INSERT INTO Historia (KLUCZ, PACJENT, POBYT, ZAKLAD, TYP, RODZAJ, DATA) "
                             "VALUES (:k, :p, :b, :z, 'B', 'B', :d)"),
              {badanie, pacjent, pobyt, kIzba, kTeraz.addDays(-1)});
    const int zlecenie = Zlecenie(pacjent, kTeraz.addDays(-1));
    Db().Exec(QStringLiteral("UPDATE Zlecenia SET STAN = 'W', INNYKLUCZ = :b WHERE KLUCZ = :k"),
              {pobyt, zlecenie});
    obj->PacjentWrotnii(pacjent, 0);
    EXPECT_EQ(obj->Pobyt(), pobyt);
    EXPECT_EQ(obj->dmBadanie->Historia()->FieldByName(QStringLiteral("KLUCZ")).AsInteger(), badanie);
    ASSERT_TRUE(obj->dmZlecenieBiezace()->Zlecenia()->Active());
    EXPECT_EQ(obj->dmZlecenieBiezace()->Zlecenia()->FieldByName(QStringLiteral("KLUCZ")).AsInteger(),
              zlecenie);
    EXPECT_EQ(obj->FieldByName(QStringLiteral("PoczatekPobytu"))->AsDateTime(), kTeraz.addDays(-1));
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Pobyty WHERE PACJENT = :p"), {pacjent}), 1);
}

TEST_F(WrotniaTest, ANewStayWithoutAnOrderComesUnplannedInTheRoomsMode) {
    for (const char* tryb : {"", "2"}) {
        SCOPED_TRACE(tryb);
        program->Variables.WriteAsString(QStringLiteral("Domyslne"), QStringLiteral("TrybZgloszeniaIP"),
                                         QString::fromLatin1(tryb));
        const int pacjent = NowyPacjent();
        obj->dmPacjenci()->SetKluczPacjenta(pacjent);
        obj->SetPacjent(pacjent);
        const int pobyt = obj->UtworzPobytWrotnii(pacjent, false, 0);
        EXPECT_EQ(obj->Pobyt(), pobyt);
        EXPECT_EQ(PolePobytu("RODZAJ"), QStringLiteral("I"));
        EXPECT_EQ(PolePobytu("ZGL_PLAN"), QStringLiteral("N"));
        EXPECT_EQ(PolePobytu("ZGL_TRYB"), *tryb ? QString::fromLatin1(tryb) : QStringLiteral("3"));
        EXPECT_EQ(Pobyty().FieldByName(QStringLiteral("ZGL_DATA")).AsDateTime(), kTeraz);
        EXPECT_EQ(Pobyty().FieldByName(QStringLiteral("ZGL_ZAKLAD")).AsInteger(), kIzba);
        EXPECT_EQ(Pobyty().FieldByName(QStringLiteral("ZGL_OSOBA")).AsInteger(), kLekarz);
        EXPECT_EQ(PolePobytu("PODSTAWA"), QStringLiteral("B"));
        EXPECT_EQ(PolePobytu("DOK_UBEZP_TYP_INSTYTUCJI"), QStringLiteral("N"));
        EXPECT_EQ(PolePobytu("DOK_UBEZP_ODDZIAL_NFZ"), QStringLiteral("07"));
        // Nothing is stored until the room saves it; then stay and examination are there.
        EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Pobyty WHERE KLUCZ = :k"), {pobyt}), 0);
        Zapisz();
        EXPECT_EQ(Kolumna("Pobyty", "ZGL_TRYB", pobyt),
                  *tryb ? QString::fromLatin1(tryb) : QStringLiteral("3"));
        EXPECT_EQ(
            Db().Count(QStringLiteral("SELECT COUNT(*) FROM Historia WHERE POBYT = :b AND TYP = 'B' AND "
                                      "RODZAJ = 'B' AND ZAKLAD = :z AND ZESTAW = 'IP1'"),
                       {pobyt, kIzba}),
            1);
        obj->ZamknijWszystko();
    }
}

TEST_F(WrotniaTest, AStayFromAnOrderExecutesItAndDeletingTheStayMakesItWaitAgain) {
    const int pacjent = NowyPacjent();
    const int zlecenie = Zlecenie(pacjent, kTeraz);
    obj->dmPacjenci()->SetKluczPacjenta(pacjent);
    obj->SetPacjent(pacjent);
    ASSERT_EQ(obj->ZleceniePrzyjecia(pacjent, 0, 0), zlecenie);
    const int pobyt = obj->UtworzPobytWrotnii(pacjent, false, zlecenie);
    EXPECT_EQ(PolePobytu("ZGL_PLAN"), QStringLiteral("T"));
    EXPECT_EQ(PolePobytu("ZGL_TRYB"), QStringLiteral("6"));
    EXPECT_EQ(PolePobytu("PODSTAWA"), QStringLiteral("S"));
    EXPECT_EQ(Pobyty().FieldByName(QStringLiteral("SKR_ZAKLAD")).AsInteger(), kOddzial);
    EXPECT_EQ(PolePobytu("SKR_LEK_NR"), QStringLiteral("1234567"));
    EXPECT_EQ(PolePobytu("TYPWIZYTY"), QStringLiteral("S"));
    EXPECT_EQ(PolePobytu("CHOROBASKR"), QStringLiteral("I10"));
    EXPECT_EQ(PolePobytu("CHOROBAZAS1"), QStringLiteral("I10"));

    Zapisz();
    EXPECT_EQ(Kolumna("Zlecenia", "STAN", zlecenie), QStringLiteral("W"));
    EXPECT_EQ(Kolumna("Zlecenia", "INNYKLUCZ", zlecenie), QString::number(pobyt));
    EXPECT_EQ(Kolumna("Zlecenia", "PRZYCZYNA_REZYGNACJI", zlecenie), QStringLiteral("1"));
    EXPECT_EQ(Kolumna("Zlecenia", "WYK_OSOBA", zlecenie), QString::number(kLekarz));
    EXPECT_EQ(
        Select(QStringLiteral("SELECT WYK_DATA FROM Zlecenia WHERE KLUCZ = :k"), {zlecenie}).toDateTime(),
        kTeraz);

    // Reopened later, the executed order belongs to the stay; deleting the stay returns it.
    NowyObiekt();
    obj->PacjentWrotnii(pacjent, 0);
    ASSERT_EQ(obj->Pobyt(), pobyt);
    obj->UsunPobytWrotnii();
    EXPECT_EQ(Kolumna("Zlecenia", "STAN", zlecenie), QStringLiteral("D"));
    for (const char* pole : {"INNYKLUCZ", "PRZYCZYNA_REZYGNACJI", "WYK_OSOBA", "WYK_DATA"})
        EXPECT_TRUE(
            Select(QStringLiteral("SELECT %1 FROM Zlecenia WHERE KLUCZ = :k").arg(QLatin1String(pole)),
                   {zlecenie})
                .isNull())
            << pole;
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Pobyty WHERE KLUCZ = :k"), {pobyt}), 0);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Historia WHERE POBYT = :k"), {pobyt}), 0);
    EXPECT_EQ(obj->Pacjent(), 0);
}

TEST_F(WrotniaTest, ThePendingOrderIsOfferedWhenThePatientArrives) {
    Ustawienia(QStringLiteral("AutomatyczneUtworzenieWizyty=T\n"));
    for (const bool akceptacja : {true, false}) {
        SCOPED_TRACE(akceptacja);
        const int pacjent = NowyPacjent();
        const int zlecenie = Zlecenie(pacjent, kTeraz);
        KvnModalScope modal;
        modal.Next([&](QWidget& okno) {
            auto& d = dynamic_cast<TdlgWyborZleceniaPrzyjecia&>(okno);
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Wybór zlecenia przyjęcia"));
            EXPECT_EQ(d.lOpis->text(), QStringLiteral("Pacjent oczekuje na przyjęcie do szpitala, akceptacja "
                                                      "oznacza  realizację zlecenia"));
            return akceptacja;
        });
        obj->PacjentWrotnii(pacjent, 0);
        EXPECT_EQ(modal.Runs(), 1);
        ASSERT_GT(obj->Pobyt(), 0);
        EXPECT_EQ(PolePobytu("ZGL_PLAN"), akceptacja ? QStringLiteral("T") : QStringLiteral("N"));
        const TKvnClientDataSet& biezace = *obj->dmZlecenieBiezace()->Zlecenia();
        EXPECT_EQ(biezace.Active(), akceptacja);
        if (akceptacja) {
            EXPECT_EQ(biezace.FieldByName(QStringLiteral("KLUCZ")).AsInteger(), zlecenie);
        }
    }
}

TEST_F(WrotniaTest, TheInsuranceDocumentComesFromTheDaysLastAnswer) {
    const auto odpowiedz = [this](int pacjent, const char* test, const QDateTime& kiedy) {
        Db().Exec(QStringLiteral(
                      "INSERT INTO Odpowiedzi_ewus (PACJENT, DATA_CWU, TEST_CWU, DANE, NR_OSW, "
                      "DOK_UBEZP_TYTUL_UBEZP, DOK_UBEZP_OSW_PDST) VALUES (:p, :d, :t, :x, 77, 'BU', '5')"),
                  {pacjent, kiedy, QString::fromLatin1(test),
                   QStringLiteral("<ns2:status_cwu_odp xmlns:ns2=\"http://xml.nfz.test/ws/broker/cwu\" "
                                  "id_operacji=\"L1234\" data_czas_operacji=\"2026-03-10T09:15:00\"/>")});
    };
    struct Przypadek {
        const char* test;
        const char* dokument;
        const char* numer;
        const char* tytul;
        const char* oswiadczenie;
    };
    for (const Przypadek& p :
         {Przypadek{"11", "W", "L1234", "EL", ""}, Przypadek{"OSW", "O", "77", "BU", "P"},
          Przypadek{"OSO", "O", "77", "BU", "O"}}) {
        SCOPED_TRACE(p.test);
        const int pacjent = NowyPacjent();
        // An answer of another day counts for nothing.
        odpowiedz(pacjent, "OSW", kTeraz.addDays(-2));
        odpowiedz(pacjent, p.test, kTeraz.addSecs(-1800));
        obj->dmPacjenci()->SetKluczPacjenta(pacjent);
        obj->SetPacjent(pacjent);
        const int pobyt = obj->UtworzPobytWrotnii(pacjent, false, 0);
        Zapisz();
        EXPECT_EQ(Kolumna("Pobyty", "DOK_UBEZP_TYP_DOKUM", pobyt), QString::fromLatin1(p.dokument));
        EXPECT_EQ(Kolumna("Pobyty", "DOK_UBEZP_NUMER", pobyt), QString::fromLatin1(p.numer));
        EXPECT_EQ(Kolumna("Pobyty", "DOK_UBEZP_TYTUL_UBEZP", pobyt), QString::fromLatin1(p.tytul));
        EXPECT_EQ(Kolumna("Pobyty", "DOK_UBEZP_OSW_TYP", pobyt), QString::fromLatin1(p.oswiadczenie));
        // Valid for the stay's day only.
        const QDateTime dzien(kTeraz.date(), QTime(0, 0));
        EXPECT_EQ(Select(QStringLiteral("SELECT DOK_UBEZP_POCZATEK FROM Pobyty WHERE KLUCZ = :k"), {pobyt})
                      .toDateTime(),
                  dzien);
        EXPECT_EQ(Select(QStringLiteral("SELECT DOK_UBEZP_KONIEC FROM Pobyty WHERE KLUCZ = :k"), {pobyt})
                      .toDateTime(),
                  dzien);
        obj->ZamknijWszystko();
    }
}

TEST_F(WrotniaTest, AReferralLaterThanTheVisitStopsTheSaveAndKeepsTheStayPending) {
    const int pacjent = NowyPacjent();
    obj->dmPacjenci()->SetKluczPacjenta(pacjent);
    obj->SetPacjent(pacjent);
    const int pobyt = obj->UtworzPobytWrotnii(pacjent, false, 0);
    Pobyty().FieldByName(QStringLiteral("SKR_DATA")).SetAsDateTime(kTeraz.addDays(1));
    EXPECT_EQ(Blad([&] { Zapisz(); }), QStringLiteral("Data skierowania późniejsza od daty wizyty"));
    EXPECT_EQ(Pobyty().State(), KvnDataSetState::Insert);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Pobyty WHERE KLUCZ = :k"), {pobyt}), 0);
    // A referral of the visit's day is accepted; the automatic save does not test it at all.
    Pobyty().FieldByName(QStringLiteral("SKR_DATA")).SetAsDateTime(QDateTime(kTeraz.date(), QTime(0, 0)));
    Zapisz();
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Pobyty WHERE KLUCZ = :k"), {pobyt}), 1);
}

TEST_F(WrotniaTest, AnAdmissionRoomProcedureStaysWithinTheVisitsDay) {
    const int pacjent = NowyPacjent();
    const int procedura = ++m_klucze;
    Db().Exec(QStringLiteral("INSERT INTO Procedury (KLUCZ, NAZWA, MKPM, TYP, NFZ, ZESTAW) "
                             "VALUES (:k, 'EKG', '89.52', 'D', 'T', 12)"),
              {procedura});
    obj->dmPacjenci()->SetKluczPacjenta(pacjent);
    obj->SetPacjent(pacjent);
    obj->UtworzPobytWrotnii(pacjent, false, 0);
    Zapisz();
    obj->UtworzProcedureWrotnii(procedura, 2);
    KvnDataSet& h = *obj->dmHistoria()->Historia();
    EXPECT_EQ(h.FieldByName(QStringLiteral("WIZYTA")).AsInteger(), 1);
    EXPECT_EQ(h.FieldByName(QStringLiteral("ZAKLAD")).AsInteger(), kIzba);
    EXPECT_EQ(h.FieldByName(QStringLiteral("DATA")).AsDateTime(), kTeraz);
    EXPECT_EQ(h.FieldByName(QStringLiteral("TYP")).AsString(), QStringLiteral("D"));
    EXPECT_EQ(h.FieldByName(QStringLiteral("ZESTAW")).AsString(), QStringLiteral("12"));
    EXPECT_EQ(h.FieldByName(QStringLiteral("DOKASY")).AsString(), QStringLiteral("T"));
    EXPECT_EQ(h.FieldByName(QStringLiteral("DOSTATYSTYKI")).AsString(), QStringLiteral("T"));
    const struct {
        QDateTime data;
        QString blad;
    } daty[] = {
        {QDateTime(kTeraz.date(), QTime(0, 0)).addSecs(-1),
         QStringLiteral("Data wykonania wcześniejsza od daty wizyty")},
        {QDateTime(kTeraz.date().addDays(1), QTime(0, 0)),
         QStringLiteral("Data wykonania późniejsza od wizyty")},
    };
    for (const auto& d : daty) {
        h.FieldByName(QStringLiteral("DATA")).SetAsDateTime(d.data);
        try {
            obj->ZapiszProcedureWrotnii();
            ADD_FAILURE() << d.blad.toStdString();
        } catch (const EKvnError& e) {
            EXPECT_EQ(e.Message(), d.blad);
        }
    }
    h.FieldByName(QStringLiteral("DATA")).SetAsDateTime(kTeraz.addSecs(3600));
    obj->ZapiszProcedureWrotnii();
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Historia WHERE PROCEDURA = :p AND ILOSC = 2"),
                         {procedura}),
              1);
}

class WrotniaEwusTest : public WrotniaTest {
protected:
    void SetUp() override {
        WrotniaTest::SetUp();
        if (HasFatalFailure())
            return;
        program->IniFile.ReadFromString(broker.SettingsText(), aplmAdd);
        program->eWUS_usr = QStringLiteral("jkowalski");
        program->eWUS_psw = QStringLiteral("tajne");
    }

    // A stay of the day for the patient, checked as the room's save checks it; the checks the
    // broker answered.
    int Sprawdz(int pacjent, const QDateTime& dzien = kTeraz) {
        const int przed = broker.Count(QStringLiteral("executeService"));
        obj->FDataPobytu = dzien;
        obj->dmPacjenci()->SetKluczPacjenta(pacjent);
        obj->SetPacjent(pacjent);
        obj->UtworzPobytWrotnii(pacjent, false, 0);
        obj->EWUS_WWrotniu();
        obj->ZamknijWszystko();
        return broker.Count(QStringLiteral("executeService")) - przed;
    }

    FakeNfzBroker broker;
};

TEST_F(WrotniaEwusTest, ANewbornIsCheckedThroughTheCarerOnlyWhileANewborn) {
    Ustawienia(QStringLiteral("AutomatycznyEWUS=T\n"));
    const QString peselMatki = Pesel(QDate(1990, 4, 5), 482);
    broker.SetAnswer(peselMatki, QStringLiteral("cwu_ubezpieczony"));
    const int matka = NowyPacjent(peselMatki, QDate(1990, 4, 5));
    for (const int dni : {180, 181}) {
        SCOPED_TRACE(dni);
        const int dziecko = NowyPacjent(QString(), kTeraz.date().addDays(-dni), matka);
        EXPECT_EQ(Sprawdz(dziecko), dni == 180 ? 1 : 0);
        if (dni == 180) {
            const QByteArrayList zapytania = broker.Requests(QStringLiteral("executeService"));
            ASSERT_FALSE(zapytania.isEmpty());
            EXPECT_TRUE(zapytania.last().contains(peselMatki.toLatin1()));
            EXPECT_EQ(Kolumna("Pacjenci", "TEST_CWU", dziecko), QStringLiteral("11"));
        }
    }
    // Checked once a day: a second stay of the day asks nobody.
    const int pacjent = NowyPacjent(Pesel(QDate(1970, 1, 2), 111), QDate(1970, 1, 2));
    EXPECT_EQ(Sprawdz(pacjent), 1);
    EXPECT_EQ(Sprawdz(pacjent), 0);
    // A stay of yesterday is not checked; neither is a private one.
    EXPECT_EQ(Sprawdz(NowyPacjent(Pesel(QDate(1971, 1, 2), 112), QDate(1971, 1, 2)), kTeraz.addDays(-1)), 0);
    EXPECT_EQ(Sprawdz(NowyPacjent(Pesel(QDate(1972, 1, 2), 113), QDate(1972, 1, 2), {}, QString())), 0);
    EXPECT_TRUE(interaction.Script().Questions().isEmpty());
    EXPECT_EQ(broker.Errors(), QStringList());
}

TEST_F(WrotniaEwusTest, WithoutTheAutomaticCheckTheQuestionDecides) {
    const QString pytanie = QStringLiteral(
        "Brak lub nieaktualne dane o ubezpieczeniu - eWUŚ\n\rCzy sprawdzić teraz uprawnienia pacjenta ?");
    interaction.Script().AnswerNext(false);
    EXPECT_EQ(Sprawdz(NowyPacjent(Pesel(QDate(1960, 2, 3), 221), QDate(1960, 2, 3))), 0);
    EXPECT_EQ(interaction.Script().Questions(), QStringList{pytanie});
    interaction.Script().AnswerNext(true);
    EXPECT_EQ(Sprawdz(NowyPacjent(Pesel(QDate(1961, 2, 3), 222), QDate(1961, 2, 3))), 1);
    EXPECT_EQ(interaction.Script().Questions().size(), 2);
    // Asked, the check shows what it found.
    EXPECT_FALSE(interaction.Script().Messages().isEmpty());
    // The carer's question for a child without PESEL.
    const int matka = NowyPacjent(Pesel(QDate(1992, 2, 3), 223), QDate(1992, 2, 3));
    interaction.Script().AnswerNext(false);
    EXPECT_EQ(Sprawdz(NowyPacjent(QString(), kTeraz.date().addDays(-10), matka)), 0);
    EXPECT_EQ(
        interaction.Script().Questions().last(),
        QStringLiteral("Brak lub nieaktualne dane o ubezpieczeniu - eWUŚ\n\rCzy sprawdzić teraz uprawnienia "
                       "opiekuna dziecka ?"));
}

} // namespace
