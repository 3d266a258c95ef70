#include "prescriptions/window/tests/OknoReceptTestBed.h"

#include "platform/firebird/FbStatement.h"
#include "platform/os/KvnClock.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/grid/KvnDBGrid.h"

#include <QItemSelectionModel>

// The copies of the window over the bed's header of three positions (complete for P1): the
// positions marked in the grid, the prescription copied, the patient's order.
class KopieReceptTest : public OknoReceptTest {
protected:
    void SetUp() override {
        OknoReceptTest::SetUp();
        Db().Exec(QStringLiteral("UPDATE Recepty SET OPAK = '1 op.', POSTAC = 'tabletki', MATERIAL = 5"));
        Db().Exec(QStringLiteral("DELETE FROM BAZYL_KODY"));
        Wartosc("DataPrzyjecia").SetAsDateTime(QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    }

    // A further header of the patient with positions like the bed's.
    void Naglowek(int klucz, int pozycje, const char* typ = "8") {
        Db().Exec(QStringLiteral("INSERT INTO NaglowekRecepty (KLUCZ, PACJENT, ZAKLAD, LEKARZ, TYPRECEPTY, "
                                 "DATAWYSTAWIENIA, KASACHORYCH, P1_WERSJA) VALUES (:k, :p, 10, :l, :t, "
                                 "'2026-03-04 09:00', '07', 0)"),
                  {klucz, kPacjent, kLekarz, QLatin1String(typ)});
        for (int i = 1; i <= pozycje; ++i)
            Db().Exec(QStringLiteral(
                          "INSERT INTO Recepty (KLUCZ, RECEPTA, POZYCJA, PRODUKT, MATERIAL, KOD, "
                          "KOD_KRESKOWY, NAZWAIOPIS, NAZWA, DAWKA, POSTAC, OPAK, WOPAKOWANIU, ILOSC, JM, "
                          "ODPLATNOSC, DAWKOWANIE) VALUES (:k, :r, :p, 77, 5, '77', '5909990733828', :n, "
                          "'Lek', '500 mg', 'tabletki', '1 op.', '20 tabl.', '1', 'Opk', '50', "
                          "'1 x dziennie')"),
                      {klucz * 10 + i, klucz, i, QStringLiteral("Lek %1/%2").arg(klucz).arg(i)});
    }
    // The rows of the positions grid marked.
    void Zaznacz(const QList<int>& wiersze) {
        QItemSelectionModel& s = *okno->WykazPozycji->selectionModel();
        s.clearSelection();
        for (int w : wiersze)
            s.select(okno->WykazPozycji->model()->index(w, 0),
                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
        Stany();
    }
    // Only the bed's prescription again: the copies of an earlier case go.
    void Odswiez() {
        Db().Exec(QStringLiteral("DELETE FROM Recepty WHERE RECEPTA <> :k"), {kNaglowek});
        Db().Exec(QStringLiteral("DELETE FROM NaglowekRecepty WHERE KLUCZ <> :k"), {kNaglowek});
    }
    int Ile(const QString& sql) { return Db().Select(sql).toInt(); }
    int Naglowki() { return Ile(QStringLiteral("SELECT COUNT(*) FROM NaglowekRecepty")); }
    int Pozycje() { return Ile(QStringLiteral("SELECT COUNT(*) FROM Recepty")); }
    QList<int> Klucze() {
        QList<int> wynik;
        FbStatement z(Db().Connection(), QStringLiteral("SELECT KLUCZ FROM NaglowekRecepty ORDER BY KLUCZ"));
        z.Execute();
        while (z.Fetch())
            wynik << z.Value(0).toInt();
        return wynik;
    }
    // The headers made since the keys were read, in the order their keys were given.
    QList<int> Nowe(const QList<int>& przed) {
        QList<int> wynik;
        for (int k : Klucze())
            if (!przed.contains(k))
                wynik << k;
        return wynik;
    }
    // The number of positions of each of them.
    QList<int> NowePozycje(const QList<int>& przed) {
        QList<int> wynik;
        for (int k : Nowe(przed))
            wynik << Ile(QStringLiteral("SELECT COUNT(*) FROM Recepty WHERE RECEPTA = %1").arg(k));
        return wynik;
    }
    int OstatniNaglowek(const QList<int>& przed) { return Nowe(przed).value(0); }
};

TEST_F(KopieReceptTest, SevenMarkedPositionsGoIntoANewPrescriptionAndAFurtherOneOfTheSameType) {
    Naglowek(310, 4);
    TfrmRecepty& o = Okno();
    ASSERT_EQ(dm->Recepty()->RecordCount(), 7);
    Zaznacz({0, 1, 2, 3, 4, 5, 6});
    const QList<int> przed = Klucze();
    interakcja.Script().AnswerNext(true);
    Wykonaj(o.actKopiujDoNowej);
    EXPECT_EQ(Komunikaty(), QStringList{});
    EXPECT_EQ(NowePozycje(przed), (QList<int>{5, 2}));
    for (int k : Nowe(przed))
        EXPECT_EQ(Db().Select(QStringLiteral("SELECT TYPRECEPTY FROM NaglowekRecepty WHERE KLUCZ = :k"), {k})
                      .toString(),
                  QStringLiteral("8"));
    // The copies carry the position's drug, not its keys or audit.
    EXPECT_EQ(
        Ile(QStringLiteral("SELECT COUNT(*) FROM Recepty R JOIN NaglowekRecepty N ON N.KLUCZ = R.RECEPTA "
                           "WHERE N.KLUCZ IN (%1, %2) AND R.KOD_KRESKOWY STARTING WITH '590999073382' AND "
                           "R.MATERIAL = 5 AND R.ODPLATNOSC = '50' AND R.DAWKOWANIE = '1 x dziennie'")
                .arg(Nowe(przed).value(0))
                .arg(Nowe(przed).value(1))),
        7);
    EXPECT_FALSE(o.GetFormState(QStringLiteral("ZAZNACZONOPOZYCJE")));
}

TEST_F(KopieReceptTest, AWholeCopyIsRealisedThirtyOrSixtyDaysAfterItsIssueAndAPlainOneAsANewHeaderIs) {
    const struct {
        const char* opis;
        int dni;
        QDate realizacja;
    } przypadki[] = {{"30 dni", 30, QDate(2026, 3, 31)}, {"60 dni", 60, QDate(2026, 4, 30)}};
    const KvnClockScope zegar(QDateTime(QDate(2026, 3, 1), QTime(10, 0)));
    TfrmRecepty& o = Okno();
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const QList<int> przed = Klucze();
        ASSERT_TRUE(dm->NaglowekRecepty()->Locate(QStringLiteral("KLUCZ"), kNaglowek));
        Stany();
        EXPECT_FALSE(o.actKopiujRecepte->isEnabled()) << "the current context copies only later";
        interakcja.Script().AnswerNext(true);
        Wykonaj(p.dni == 30 ? o.actKopiujRecepte30 : o.actKopiujRecepte60);
        EXPECT_EQ(Komunikaty(), QStringList{});
        const int nowy = OstatniNaglowek(przed);
        EXPECT_EQ(Db().Select(QStringLiteral("SELECT DATAWYSTAWIENIA FROM NaglowekRecepty WHERE KLUCZ = :k"),
                              {nowy})
                      .toDateTime()
                      .date(),
                  QDate(2026, 3, 1));
        EXPECT_EQ(
            Db().Select(QStringLiteral("SELECT DATAREALIZACJI FROM NaglowekRecepty WHERE KLUCZ = :k"), {nowy})
                .toDateTime()
                .date(),
            p.realizacja);
        EXPECT_EQ(NowePozycje(przed), QList<int>{3});
    }

    // A prescription of another stay is copied unchanged; an Rpw one only so.
    Db().Exec(QStringLiteral("UPDATE NaglowekRecepty SET POBYT = 99, TYPRECEPTY = '9' WHERE KLUCZ = :k"),
              {kNaglowek});
    Wartosc("WarunkiReceptPacjenta").SetAsInteger(1);
    o.WarunkiReceptClick();
    ASSERT_TRUE(dm->NaglowekRecepty()->Locate(QStringLiteral("KLUCZ"), kNaglowek));
    Stany();
    EXPECT_FALSE(o.actKopiujRecepte30->isEnabled());
    const QList<int> przed = Klucze();
    interakcja.Script().AnswerNext(true);
    Wykonaj(o.actKopiujRecepte);
    EXPECT_EQ(Komunikaty(), QStringList{});
    EXPECT_EQ(NowePozycje(przed), QList<int>{3});
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT TYPRECEPTY FROM NaglowekRecepty WHERE KLUCZ = :k"),
                          {OstatniNaglowek(przed)})
                  .toString(),
              QStringLiteral("9"));
}

TEST_F(KopieReceptTest, APositionWithoutProductLosesItsKeysAndOneWithoutPackDataStopsTheCopy) {
    const struct {
        const char* opis;
        const char* sql;
        const char* komunikat;
    } przypadki[] = {
        {"PRODUKT 0", "UPDATE Recepty SET PRODUKT = 0 WHERE KLUCZ = 3002", nullptr},
        {"compounded", "UPDATE Recepty SET KOD_KRESKOWY = NULL, RECEPTURA = '[Dane]' WHERE KLUCZ = 3002",
         nullptr},
        {"store product without bar code or recipe",
         "UPDATE Recepty SET KOD_KRESKOWY = NULL WHERE KLUCZ = 3002",
         "Lek 2 A&B -> oryginał recepty nie zawiera kompletu danych potrzebnych do wysyłki do P1"},
        {"bar code without a form", "UPDATE Recepty SET POSTAC = NULL WHERE KLUCZ = 3002",
         "Lek 2 A&B -> oryginał recepty nie zawiera kompletu danych potrzebnych do wysyłki do P1"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Odswiez();
        Db().Exec(QStringLiteral("UPDATE Recepty SET PRODUKT = 77, KOD_KRESKOWY = '5909990733828', POSTAC = "
                                 "'tabletki', RECEPTURA = NULL"));
        Db().Exec(QString::fromUtf8(p.sql));
        TfrmRecepty& o = Okno();
        Zaznacz({0, 1});
        const int naglowki = Naglowki(), pozycje = Pozycje();
        const QList<int> przed = Klucze();
        interakcja.Script().Clear();
        interakcja.Script().AnswerNext(true);
        Wykonaj(o.actKopiujDoNowej);
        if (p.komunikat) {
            EXPECT_EQ(Komunikaty(), QStringList{QString::fromUtf8(p.komunikat)});
            EXPECT_EQ(Naglowki(), naglowki);
            EXPECT_EQ(Pozycje(), pozycje);
        } else {
            EXPECT_EQ(Komunikaty(), QStringList{});
            EXPECT_EQ(Pozycje(), pozycje + 2);
        }
        if (QByteArray(p.opis) == "PRODUKT 0") {
            EXPECT_EQ(
                Ile(QStringLiteral("SELECT COUNT(*) FROM Recepty WHERE RECEPTA = %1 AND PRODUKT IS NULL AND "
                                   "MATERIAL IS NULL")
                        .arg(OstatniNaglowek(przed))),
                1);
        }
        Zamknij();
    }
}

TEST_F(KopieReceptTest, ALevelOfTheMinistrysListIsCheckedAgainstTheListOfNow) {
    const struct {
        const char* opis;
        QStringList poziomy;
        const char* oczekiwany;
        const char* uwaga;
    } przypadki[] = {
        {"missing from the list",
         {},
         "100",
         "UWAGA\n\rLek 2 A&B --> Brak w aktualnym wykazie MZ, przyjęto 100%"},
        {"one level", {"30%"}, "30%", nullptr},
        {"two levels, the current among them",
         {"50", "R"},
         "50",
         "UWAGA\n\rLek MZ --> występują rózne zakresy wskazań"},
        {"two levels, the current absent",
         {"30%", "R"},
         "100",
         "UWAGA\n\rLek MZ --> występują rózne zakresy wskazań z innymi odpłatnościami, przyjęto 100%"},
    };
    Db().Exec(QStringLiteral("UPDATE Recepty SET TYPKODU = 'MZREF', KOD = 'MZ-7' WHERE KLUCZ = 3002"));
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Odswiez();
        Db().Exec(QStringLiteral("DELETE FROM BAZYL_KODY"));
        for (const QString& poziom : p.poziomy)
            Db().Exec(QStringLiteral(
                          "INSERT INTO BAZYL_KODY (TYP, BAZYL, NAZWA, ODPLATNOSC) VALUES ('MZREF', 'MZ-7', "
                          "'Lek MZ', :o)"),
                      {poziom});
        TfrmRecepty& o = Okno();
        Zaznacz({0, 1});
        const QList<int> przed = Klucze();
        interakcja.Script().Clear();
        interakcja.Script().AnswerNext(true);
        Wykonaj(o.actKopiujDoNowej);
        EXPECT_EQ(Komunikaty(), p.uwaga ? QStringList{QString::fromUtf8(p.uwaga)} : QStringList{});
        EXPECT_EQ(
            Db().Select(QStringLiteral("SELECT ODPLATNOSC FROM Recepty WHERE RECEPTA = :r AND KOD = 'MZ-7'"),
                        {OstatniNaglowek(przed)})
                .toString(),
            QString::fromUtf8(p.oczekiwany));
        // The position of another code keeps its level.
        EXPECT_EQ(
            Db().Select(QStringLiteral("SELECT ODPLATNOSC FROM Recepty WHERE RECEPTA = :r AND KOD = '77'"),
                        {OstatniNaglowek(przed)})
                .toString(),
            QStringLiteral("50"));
        Zamknij();
    }
}

TEST_F(KopieReceptTest, TwoPositionsIntoAPrescriptionOfFourRollBackAtTheLimit) {
    Db().Exec(QStringLiteral(
        "INSERT INTO Recepty (KLUCZ, RECEPTA, POZYCJA, PRODUKT, KOD, KOD_KRESKOWY, NAZWAIOPIS, "
        "NAZWA, DAWKA, POSTAC, OPAK, WOPAKOWANIU, ILOSC, JM, ODPLATNOSC, DAWKOWANIE) VALUES "
        "(3004, 300, 4, 77, '77', '5909990733824', 'Lek 4', 'Lek', '500 mg', 'tabletki', "
        "'1 op.', '20 tabl.', '1', 'Opk', '50', '1 x dziennie')"));
    TfrmRecepty& o = Okno();
    Zaznacz({0, 1});
    ASSERT_TRUE(o.actKopiujPozycje->isEnabled());
    const int pozycje = Pozycje();
    interakcja.Script().AnswerNext(true);
    Wykonaj(o.actKopiujPozycje);
    EXPECT_EQ(Komunikaty(), QStringList{QStringLiteral("Recepta może mieć maksymalnie 5 pozycji")});
    EXPECT_EQ(Pozycje(), pozycje);

    // One fits: it goes into the current prescription.
    Zaznacz({0, 3});
    interakcja.Script().Clear();
    interakcja.Script().AnswerNext(true);
    Wykonaj(o.actKopiujPozycje);
    EXPECT_EQ(Komunikaty(), QStringList{QStringLiteral("Recepta może mieć maksymalnie 5 pozycji")});
    EXPECT_EQ(Pozycje(), pozycje) << "the first of the two is taken back with the second";
}

TEST_F(KopieReceptTest, APatientsOrderMakesAnOrdinaryPrescriptionOrNothingWhenItIsNoArray) {
    TfrmRecepty& o = Okno();
    EXPECT_FALSE(o.actKopiujZamowienie->isEnabled()) << "no order in the context";
    const struct {
        const char* opis;
        const char* zamowienie;
        const char* komunikat;
        int pozycje;
    } przypadki[] = {
        {"an object, not an array", "{\"NAZWAIOPIS\": \"Lek\"}",
         "Zamówienie recept pacjenta nie jest tablicą JSON", -1},
        {"not JSON", "[{\"NAZWAIOPIS\": ", "Zamówienie recept pacjenta nie jest tablicą JSON", -1},
        {"an element not an object", "[1]", "Pozycja zamówienia recept pacjenta nie jest obiektem JSON", -1},
        {"zero positions", "[]", nullptr, 0},
        {"a compounded drug and a store product",
         "[{\"NAZWAIOPIS\": \"Maść\", \"ILOSC\": \"1\", \"DAWKOWANIE\": \"2 x dziennie\", \"RECEPTURA\": "
         "\"[Dane]\"},"
         " {\"NAZWAIOPIS\": \"Lek\", \"PRODUKT\": \"77\", \"KOD_KRESKOWY\": \"5909990733828\", \"OPAK\": \"1 "
         "op.\","
         " \"DAWKA\": \"5 mg\", \"POSTAC\": \"tabl.\", \"WOPAKOWANIU\": \"20\", \"ODPLATNOSC\": \"30%\"}]",
         nullptr, 2},
    };
    Db().Exec(
        QStringLiteral("UPDATE OR INSERT INTO Produkty (KLUCZ, MATERIAL) VALUES (77, 12) MATCHING (KLUCZ)"));
    Wartosc("Recepta_pacjent").SetAsInteger(kPacjent);
    QList<int> przed;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Wartosc("Recepta_pozycje").SetAsString(QString::fromUtf8(p.zamowienie));
        Stany();
        ASSERT_TRUE(o.actKopiujZamowienie->isEnabled());
        const int naglowki = Naglowki(), pozycje = Pozycje();
        przed = Klucze();
        interakcja.Script().Clear();
        interakcja.Script().AnswerNext(true);
        Wykonaj(o.actKopiujZamowienie);
        if (p.komunikat) {
            EXPECT_EQ(Komunikaty(), QStringList{QString::fromUtf8(p.komunikat)});
            EXPECT_EQ(Naglowki(), naglowki);
            continue;
        }
        EXPECT_EQ(Komunikaty(), QStringList{});
        EXPECT_EQ(Naglowki(), naglowki + 1);
        EXPECT_EQ(Pozycje(), pozycje + p.pozycje);
        EXPECT_EQ(Db().Select(QStringLiteral("SELECT TYPRECEPTY FROM NaglowekRecepty WHERE KLUCZ = :k"),
                              {OstatniNaglowek(przed)})
                      .toString(),
                  QStringLiteral("8"));
    }
    EXPECT_EQ(Ile(QStringLiteral("SELECT MATERIAL FROM Recepty WHERE RECEPTA = %1 AND PRODUKT = 77")
                      .arg(OstatniNaglowek(przed))),
              12);

    // An order of another patient is not offered.
    Wartosc("Recepta_pacjent").SetAsInteger(kPacjent + 1);
    Stany();
    EXPECT_FALSE(o.actKopiujZamowienie->isEnabled());
}
