#include "pharmacy/wNaprawaDanych.h"

#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "platform/os/KvnClock.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/actions/KvnDBAction.h"

#include <QCheckBox>
#include <QScopeGuard>

namespace {

constexpr int kMagazyn = 7810;
constexpr int kIndeks = 7811;
constexpr int kProdukt = 7812;
const QDateTime kTeraz(QDate(2026, 3, 20), QTime(9, 0));

const QStringList kNaglowki = {
    "ZGODNOŚĆ PARTII Z ROZCHODAMI",
    "\"Wiszące\" dane o rozchodach partii przychodu",
    "",
    "ZGODNOŚĆ PARTII Z ROZCHODAMI",
    "Niezgodności powiązań rozchodów",
    "",
    "ZGODNOŚĆ ROZCHODOW Z DANYMI Z PARTII",
    "Niezgodności partii z rozchodami",
    "",
    "",
    "ANALIZA STANÓW MAGAZYNOWYCH",
    "Niezgodności stanów z dokumentami",
    "",
    "",
    "ANALIZA EWIDENCJI OBROTÓW MAGAZYNOWYCH",
    "Niezgodności obrotów miesięcznych z dokumentami",
    "",
    "",
    "ANALIZA DOKUMENTÓW OBROTOWYCH",
    "Niezgodności dokumentów z pozycjami",
    "",
};

// A ward store whose drug came in on 2 March (receipt 7830: 10 for 20.00, record 7841) and went
// out partly on 5 March (issue 7831: 4 for 8.00), every derived figure in step with the lines.
class NaprawaDanychTest : public SysdbaSessionTest {
protected:
    NaprawaDanychTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        database->Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, IDENT, GRUPA) VALUES (:k, "
                                      "'Apteczka chirurgii', 'CHIR', 'O')"),
                       {kMagazyn});
        database->Exec(
            QStringLiteral("INSERT INTO Indeks (KLUCZ, SYMBOL, NAZWA) VALUES (:k, ' L-01', 'Lek')"),
            {kIndeks});
        database->Exec(QStringLiteral("INSERT INTO Produkty (KLUCZ, NAZWA_HANDLOWA) VALUES (:k, 'Apap')"),
                       {kProdukt});
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        for (const char* t :
             {"DELETE FROM ListaPrzychodowDlaRozchodu", "DELETE FROM PozycjaObrotu",
              "DELETE FROM ObrotyMiesieczne", "DELETE FROM ObrotyMagazynu", "DELETE FROM WMagazynie"})
            Db().Exec(QString::fromLatin1(t));
        Dokument(7830, "+", "PZ", 1, QDate(2026, 3, 2), 20, 0);
        Dokument(7831, "-", "RW", 1, QDate(2026, 3, 5), 0, 8);
        Rekord(7841, 6, 12, QStringLiteral("B12"));
        Linia(7851, 7830, 7841, "+", 10, 20, 4, 8, "N");
        Linia(7852, 7831, 7841, "-", 4, 8);
        Powiazanie(7851, 7852, 4, 8);
        Db().Exec(QStringLiteral("INSERT INTO ObrotyMiesieczne (WMAGAZYNIE, ZAKLAD, MATERIAL, ROK, MIESIAC, "
                                 "PRZYCHOD, WPRZYCHOD, ROZCHOD, WROZCHOD) VALUES (7841, :z, :m, 2026, 3, "
                                 "10, 20, 4, 8)"),
                  {kMagazyn, kIndeks});
        okno = std::make_unique<TwrkNaprawaDanych>();
    }

    void TearDown() override {
        okno.reset();
        SysdbaSessionTest::TearDown();
    }

    void Dokument(int klucz, const char* kierunek, const char* typ, int numer, const QDate& dzien,
                  double przychod, double rozchod) {
        Db().Exec(
            QStringLiteral("INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, TYP, ROK, MIESIAC, PRZYCH_ROZCH, "
                           "TYP_DOKUM, PODTYP_DOKUM, NR_DOKUM, DATA_WYST, PRZYCHOD, ROZCHOD) VALUES (:k, "
                           ":z, 'M', :r, :m, :pr, :t, 'XXX', :n, :d, :p, :ro)"),
            {klucz, kMagazyn, dzien.year(), dzien.month(), QString::fromLatin1(kierunek),
             QString::fromLatin1(typ), QString::number(numer).rightJustified(15),
             QDateTime(dzien, QTime(0, 0)), przychod, rozchod});
    }

    void Rekord(int klucz, double ilosc, double wartosc, const QString& seria = {}) {
        Db().Exec(
            QStringLiteral("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, MATERIAL, PRODUKT, ILOSC, WARTOSC, CENA, "
                           "SERIA) VALUES (:k, :z, :m, :p, :i, :w, 2, :s)"),
            {klucz, kMagazyn, kIndeks, kProdukt, ilosc, wartosc, seria.isEmpty() ? QVariant() : seria});
    }

    void Linia(int klucz, int dokument, int rekord, const char* kierunek, double ilosc, double wartosc,
               const QVariant& zdjetoIlosci = {}, const QVariant& zdjetoWartosci = {},
               const char* zero = nullptr) {
        Db().Exec(QStringLiteral(
                      "INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, POZYCJA, WMAGAZYNIE, "
                      "PRZYCH_ROZCH, ILOSC, WARTOSC, ORYGILOSC, ORYGWARTOSC, ZDJETO_ILOSCI, "
                      "ZDJETO_WARTOSCI, JEST_ZERO) VALUES (:k, :d, :p, :w, :kr, :i, :v, 0, 0, :zi, :zw, :z)"),
                  {klucz, dokument, klucz, rekord, QString::fromLatin1(kierunek), ilosc, wartosc,
                   zdjetoIlosci, zdjetoWartosci, zero ? QVariant(QString::fromLatin1(zero)) : QVariant()});
    }

    void Powiazanie(int przychod, int rozchod, double ilosc, double wartosc) {
        Db().Exec(QStringLiteral("INSERT INTO ListaPrzychodowDlaRozchodu (PRZYCHOD, ROZCHOD, ILOSC, WARTOSC, "
                                 "KOREKTAWARTOSCI) VALUES (:p, :r, :i, :w, 0)"),
                  {przychod, rozchod, ilosc, wartosc});
    }

    // One run as the user starts it: the question answered yes, the closing message kept.
    QStringList Uruchom(bool naprawa) {
        okno->AutomatycznaNaprawa->setChecked(naprawa);
        KvnInteractionScope interaction;
        interaction.Script().AnswerNext(true);
        okno->actDBExecute->Execute();
        EXPECT_EQ(interaction.Script().Questions(), QStringList{"Czy rozpocząć testowanie ?"});
        komunikaty = interaction.Script().Messages();
        return okno->LinieUwag();
    }

    // The remarks less the headings.
    QStringList Bledy(const QStringList& uwagi) const {
        QStringList wynik;
        for (const QString& u : uwagi)
            if (!u.isEmpty() && !kNaglowki.contains(u))
                wynik << u;
        return wynik;
    }

    QVariant Pole(const char* sql) { return Db().Select(QString::fromLatin1(sql)); }

    KvnClockScope zegar{kTeraz};
    std::unique_ptr<TwrkNaprawaDanych> okno;
    QStringList komunikaty;
};

TEST_F(NaprawaDanychTest, ALedgerInStepGivesOnlyTheHeadingsAndBrakBledow) {
    EXPECT_EQ(okno->actDBExecute->text(), "Wyszukaj błędy");
    okno->AutomatycznaNaprawa->setChecked(true);
    EXPECT_EQ(okno->actDBExecute->text(), "Wyszukaj i napraw błędy");
    // A receipt dated 2000 days ahead is past every dated document: the record does not count it.
    Dokument(7832, "+", "PZ", 2, kTeraz.date().addDays(2000), 0, 0);
    Linia(7853, 7832, 7841, "+", 0, 0);
    Db().Exec(QStringLiteral("UPDATE PozycjaObrotu SET ILOSC = 5, WARTOSC = 0 WHERE KLUCZ = 7853"));
    EXPECT_EQ(Uruchom(true), kNaglowki);
    EXPECT_EQ(okno->IloscBledow(), 0);
    EXPECT_EQ(komunikaty, QStringList{"Brak błędów"});
}

TEST_F(NaprawaDanychTest, OrphanLinksCountOneEachAndGoInOneStatement) {
    for (int r : {7901, 7902, 7903})
        Powiazanie(7851, r, 0, 0);
    EXPECT_EQ(Bledy(Uruchom(false)),
              QStringList{"Wystąpiły \"wiszące\" pozycje rozchodów z partii bez właściwego rozchodu : 3"});
    EXPECT_EQ(okno->IloscBledow(), 3);
    EXPECT_EQ(komunikaty, QStringList{"Wystąpiły błędy"});
    EXPECT_EQ(Pole("SELECT COUNT(*) FROM ListaPrzychodowDlaRozchodu").toInt(), 4);

    EXPECT_EQ(
        Bledy(Uruchom(true)),
        QStringList{
            "Wystąpiły \"wiszące\" pozycje rozchodów z partii bez właściwego rozchodu : 3 --> usunięto"});
    EXPECT_EQ(Pole("SELECT COUNT(*) FROM ListaPrzychodowDlaRozchodu").toInt(), 1);
    EXPECT_EQ(Bledy(Uruchom(false)), QStringList{});
}

TEST_F(NaprawaDanychTest, ABatchIsReportedOnlyBeyondTheTolerance) {
    const struct {
        const char* zmiana;
        bool blad;
    } przypadki[] = {
        {"UPDATE PozycjaObrotu SET ZDJETO_ILOSCI = 4.000005 WHERE KLUCZ = 7851", false},
        {"UPDATE PozycjaObrotu SET ZDJETO_ILOSCI = 4.0001 WHERE KLUCZ = 7851", true},
        {"UPDATE PozycjaObrotu SET ZDJETO_WARTOSCI = 8.0001 WHERE KLUCZ = 7851", true},
        // An empty stored figure is not compared.
        {"UPDATE PozycjaObrotu SET ZDJETO_ILOSCI = NULL, ZDJETO_WARTOSCI = NULL WHERE KLUCZ = 7851", false},
    };
    for (const auto& p : przypadki) {
        Db().Exec(QStringLiteral(
            "UPDATE PozycjaObrotu SET ZDJETO_ILOSCI = 4, ZDJETO_WARTOSCI = 8 WHERE KLUCZ = 7851"));
        Db().Exec(QString::fromLatin1(p.zmiana));
        const QStringList bledy = Bledy(Uruchom(false));
        EXPECT_EQ(bledy,
                  p.blad ? QStringList{"przychód dla --> L-01 Apap, seria B12 (dokument : 1/CHIR/PZ/3/2026)"}
                         : QStringList{})
            << p.zmiana;
    }
}

TEST_F(NaprawaDanychTest, ABatchRepairedFromItsLinksIsExhaustedExactlyWhenNothingIsLeft) {
    // A second record, whose issue took by mistake from the first record's batch.
    Rekord(7842, -3, -6);
    Dokument(7833, "-", "RW", 2, QDate(2026, 3, 6), 0, 18);
    Linia(7854, 7833, 7841, "-", 6, 12);
    Linia(7855, 7833, 7842, "-", 3, 6);
    Powiazanie(7851, 7854, 6, 12);
    Powiazanie(7851, 7855, 3, 6);
    Db().Exec(QStringLiteral(
        "UPDATE PozycjaObrotu SET ZDJETO_ILOSCI = 13, ZDJETO_WARTOSCI = 26 WHERE KLUCZ = 7851"));
    Db().Exec(QStringLiteral("UPDATE WMagazynie SET ILOSC = 0, WARTOSC = 0 WHERE KLUCZ = 7841"));
    Db().Exec(
        QStringLiteral("UPDATE ObrotyMiesieczne SET ROZCHOD = 10, WROZCHOD = 20 WHERE WMAGAZYNIE = 7841"));
    const QStringList bledy = Bledy(Uruchom(true));
    ASSERT_FALSE(bledy.isEmpty());
    EXPECT_EQ(bledy.constFirst(),
              "z partii dla --> L-01 Apap, seria B12 --> zdjęto dla --> L-01 Apap --> poprawiono "
              "(usunięto błędne powiązanie) ");
    // 4 + 6 of 10 taken: the batch is spent, and stays spent.
    EXPECT_EQ(Pole("SELECT ZDJETO_ILOSCI FROM PozycjaObrotu WHERE KLUCZ = 7851").toDouble(), 10);
    EXPECT_EQ(Pole("SELECT ZDJETO_WARTOSCI FROM PozycjaObrotu WHERE KLUCZ = 7851").toDouble(), 20);
    EXPECT_EQ(Pole("SELECT JEST_ZERO FROM PozycjaObrotu WHERE KLUCZ = 7851").toString(), "T");

    // The only link gone: nothing withdrawn, the batch open.
    Db().Exec(QStringLiteral("DELETE FROM ListaPrzychodowDlaRozchodu WHERE ROZCHOD = 7854"));
    Db().Exec(QStringLiteral("UPDATE PozycjaObrotu SET WMAGAZYNIE = 7842 WHERE KLUCZ = 7852"));
    Uruchom(true);
    EXPECT_TRUE(Pole("SELECT ZDJETO_ILOSCI FROM PozycjaObrotu WHERE KLUCZ = 7851").isNull());
    EXPECT_TRUE(Pole("SELECT ZDJETO_WARTOSCI FROM PozycjaObrotu WHERE KLUCZ = 7851").isNull());
    EXPECT_EQ(Pole("SELECT JEST_ZERO FROM PozycjaObrotu WHERE KLUCZ = 7851").toString(), "N");
}

TEST_F(NaprawaDanychTest, UntickedTheSameErrorsComeEveryRunAndNothingIsWritten) {
    Db().Exec(QStringLiteral("UPDATE WMagazynie SET ILOSC = 5, WARTOSC = 12 WHERE KLUCZ = 7841"));
    Db().Exec(QStringLiteral("UPDATE ObrotyMiesieczne SET WPRZYCHOD = 19.99 WHERE WMAGAZYNIE = 7841"));
    Db().Exec(QStringLiteral("UPDATE ObrotyMagazynu SET ROZCHOD = 8.01 WHERE KLUCZ = 7831"));
    Db().Exec(QStringLiteral("UPDATE PozycjaObrotu SET ZDJETO_ILOSCI = 3 WHERE KLUCZ = 7851"));
    const QStringList oczekiwane = {
        "przychód dla --> L-01 Apap, seria B12 (dokument : 1/CHIR/PZ/3/2026)",
        "--> Apteczka chirurgii : L-01 Apap, seria B12",
        "--> Apteczka chirurgii : L-01 Apap, seria B12 (3.2026)",
        "--> Apteczka chirurgii : 1/CHIR/RW/3/2026",
    };
    EXPECT_EQ(Bledy(Uruchom(false)), oczekiwane);
    EXPECT_EQ(Bledy(Uruchom(false)), oczekiwane);
    EXPECT_EQ(okno->IloscBledow(), 4);
    EXPECT_EQ(Pole("SELECT ILOSC FROM WMagazynie WHERE KLUCZ = 7841").toDouble(), 5);
    EXPECT_EQ(Pole("SELECT ROZCHOD FROM ObrotyMagazynu WHERE KLUCZ = 7831").toDouble(), 8.01);

    // Repaired, the next run finds nothing.
    QStringList naprawione;
    for (const QString& o : oczekiwane)
        naprawione << o + (o.startsWith(u'p') ? " --> poprawiono partię przychodu" : " --> poprawiono");
    EXPECT_EQ(Bledy(Uruchom(true)), naprawione);
    EXPECT_EQ(Uruchom(false), kNaglowki);
    EXPECT_EQ(Pole("SELECT WPRZYCHOD FROM ObrotyMiesieczne WHERE WMAGAZYNIE = 7841").toDouble(), 20);
    EXPECT_EQ(Pole("SELECT ZDJETO_ILOSCI FROM PozycjaObrotu WHERE KLUCZ = 7851").toDouble(), 4);
    EXPECT_EQ(Pole("SELECT JEST_ZERO FROM PozycjaObrotu WHERE KLUCZ = 7851").toString(), "N");
}

TEST_F(NaprawaDanychTest, ARecordWithNothingLeftGetsPriceZero) {
    Linia(7856, 7831, 7841, "-", 6, 12);
    Db().Exec(QStringLiteral("UPDATE ObrotyMagazynu SET ROZCHOD = 20 WHERE KLUCZ = 7831"));
    Db().Exec(
        QStringLiteral("UPDATE ObrotyMiesieczne SET ROZCHOD = 10, WROZCHOD = 20 WHERE WMAGAZYNIE = 7841"));
    EXPECT_EQ(Bledy(Uruchom(true)),
              QStringList{"--> Apteczka chirurgii : L-01 Apap, seria B12 --> poprawiono"});
    EXPECT_EQ(Pole("SELECT ILOSC FROM WMagazynie WHERE KLUCZ = 7841").toDouble(), 0);
    EXPECT_EQ(Pole("SELECT WARTOSC FROM WMagazynie WHERE KLUCZ = 7841").toDouble(), 0);
    EXPECT_EQ(Pole("SELECT CENA FROM WMagazynie WHERE KLUCZ = 7841").toDouble(), 0);
}

TEST_F(NaprawaDanychTest, ARunThatFailsKeepsNoneOfItsRepairs) {
    Powiazanie(7851, 7901, 0, 0);
    Db().Exec(QStringLiteral("UPDATE WMagazynie SET ILOSC = 5 WHERE KLUCZ = 7841"));
    Db().Exec(QStringLiteral("UPDATE ObrotyMiesieczne SET WPRZYCHOD = 1 WHERE WMAGAZYNIE = 7841"));
    // The monthly turnover refuses every change: the run stops at its repair.
    Db().Exec(QStringLiteral("CREATE TRIGGER NAPRAWA_TEST_BLAD FOR OBROTYMIESIECZNE BEFORE UPDATE AS "
                             "BEGIN NEW.PRZYCHOD = 1 / 0; END"));
    const auto usun = qScopeGuard([this] { Db().Exec(QStringLiteral("DROP TRIGGER NAPRAWA_TEST_BLAD")); });
    okno->AutomatycznaNaprawa->setChecked(true);
    KvnInteractionScope interaction;
    interaction.Script().AnswerNext(true);
    EXPECT_ANY_THROW(okno->actDBExecute->Execute());
    EXPECT_TRUE(interaction.Script().Messages().isEmpty());
    EXPECT_EQ(Pole("SELECT COUNT(*) FROM ListaPrzychodowDlaRozchodu").toInt(), 2);
    EXPECT_EQ(Pole("SELECT ILOSC FROM WMagazynie WHERE KLUCZ = 7841").toDouble(), 5);
}

} // namespace
