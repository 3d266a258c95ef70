// The ward's order printouts: the day's drug totals against the ward's stock, the diets by day and
// the laboratory list's conditions.

#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnInteraction.h"
#include "hospital/stay/tests/SzpitalTestBed.h"
#include "orders/data/dZlecenia.h"
#include "orders/printouts/prnZleceniaSzpitalne.h"

#include <QComboBox>
#include <QDateEdit>

namespace {

constexpr int kLekA = 7351; // 10 in stock, minimum 8
constexpr int kLekB = 7352; // 3 in stock
constexpr int kLekC = 7353; // 1 in stock

class ZleceniaSzpitalneTest : public SzpitalTest {
protected:
    static void SetUpTestSuite() {
        SzpitalTest::SetUpTestSuite();
        for (const auto& [klucz, nazwa, stan] :
             {std::tuple{kLekA, "Lek A", 10}, std::tuple{kLekB, "Lek B", 3}, std::tuple{kLekC, "Lek C", 1}}) {
            database->Exec(
                QStringLiteral("INSERT INTO Produkty (KLUCZ, NAZWA_HANDLOWA, JM, DAWKA) VALUES (:k, :n, "
                               "'tabl', 1)"),
                {klucz, QString::fromLatin1(nazwa)});
            database->Exec(
                QStringLiteral(
                    "INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, ILOSC) VALUES (:k, :z, :p, :i)"),
                {klucz, kOddzial, klucz, stan});
        }
        database->Exec(
            QStringLiteral("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, ILOSC, DATA_WAZNOSCI) VALUES "
                           "(7360, :z, :p, 50, '2026-01-01')"),
            {kOddzial, kLekC});
        database->Exec(
            QStringLiteral("INSERT INTO Zaklady_produktow (ZAKLAD, PRODUKT, MINIMUM) VALUES (:z, :p, 8)"),
            {kOddzial, kLekA});
    }

    void SetUp() override {
        SzpitalTest::SetUp();
        program->Params.ReadFromString(QStringLiteral("[RodzajeDiet]\r\n1=Podstawowa\r\n"), aplmOverWrite);
        for (const char* t :
             {"DELETE FROM Poz_zlec_lekow", "DELETE FROM Zlecenia", "DELETE FROM RuchOddzialowy",
              "DELETE FROM DaneRuchuSzpitalnego", "DELETE FROM NumeryRuchuSzpitalnego", "DELETE FROM Pobyty"})
            Db().Exec(QString::fromLatin1(t));
        program->UserId = QStringLiteral("LEKARZ1");
        Db().Exec(QStringLiteral("DELETE FROM Prawa_uzytkownikow WHERE OSOBA = 7"));
        Db().Exec(
            QStringLiteral("INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, "
                           "WARTOSC) VALUES (7, 'O', 'R', 'ODDZIALY', :z, 'ZESTODDZIAL', 'SEEK')"),
            {kOddzial});
        obj->SetZaklad(kOddzial);
        pobyt = NowyPobyt(Chwila(2026, 3, 1, 8));
        OpenForm(okno, {.Args = {QString(), kOddzial, QStringLiteral("Oddział")},
                        .ParamObject = obj.get(),
                        .ZakladOrg = kOddzial});
    }

    void TearDown() override {
        delete okno.data();
        SzpitalTest::TearDown();
    }

    int Zlecenie(const QDateTime& data, const QVariant& dieta = {}) {
        const int klucz =
            Db().Select(QStringLiteral("SELECT GEN_ID(DAJ_ZLECENIE_GEN, 1) FROM RDB$DATABASE")).toInt();
        Db().Exec(QStringLiteral(
                      "INSERT INTO Zlecenia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, ZLC_ZAKLAD, TYP, RODZAJ, "
                      "STAN, DATA, DIETA) VALUES (:k, :p, :o, 1, :z, :z2, 'F', 'S', 'D', :d, :di)"),
                  {klucz, kPacjent, pobyt, kOddzial, kOddzial, data, dieta});
        return klucz;
    }

    void Pozycja(int zlecenie, int nr, int produkt, double ilosc, const char* pora, const char* godziny) {
        Db().Exec(QStringLiteral(
                      "INSERT INTO Poz_zlec_lekow (KLUCZ, ZLECENIE, POZYCJA, POBYT, PRODUKT, NAZWAIOPIS, "
                      "ILOSC, JM, PORA_PODANIA, GODZ_PODANIA, DROGA_PODANIA, DATA_OD) VALUES "
                      "(GEN_ID(GET_UNIQUE_KEY_GEN, 1), :z, :n, :p, :pr, :na, :i, 'tabl', :po, :g, 'U', :d)"),
                  {zlecenie, nr, pobyt, produkt, QStringLiteral("Lek %1").arg(produkt), ilosc,
                   *pora ? QVariant(QString::fromLatin1(pora)) : QVariant(),
                   *godziny ? QVariant(QString::fromLatin1(godziny)) : QVariant(), Chwila(2026, 3, 9, 0)});
    }

    QString Sumy() {
        QStringList wynik;
        KvnDataSet& s = okno->SumyLekow();
        for (s.First(); !s.Eof(); s.Next())
            wynik << QStringLiteral("%1:%2/%3/%4")
                         .arg(s.FieldByName(QStringLiteral("PRODUKT")).AsInteger())
                         .arg(s.FieldByName(QStringLiteral("SIlosc")).AsFloat())
                         .arg(s.FieldByName(QStringLiteral("Zostanie")).AsFloat())
                         .arg(s.FieldByName(QStringLiteral("Brak")).AsString());
        wynik.sort();
        return wynik.join(u',');
    }

    int pobyt = 0;
    QPointer<TprnZleceniaSzpitalne> okno;
    KvnClockScope zegar{Chwila(2026, 3, 10, 12)};
    KvnInteractionScope interakcja;
};

// Over a whole day a position counts its hours, or its time of day ("P" once, "O" twice); the
// stock left shows what runs out. A chosen time counts every position once.
TEST_F(ZleceniaSzpitalneTest, DrugTotalsAgainstTheWardsStock) {
    const int z = Zlecenie(Chwila(2026, 3, 9, 0));
    Pozycja(z, 1, kLekA, 1, "O", "");
    Pozycja(z, 2, kLekB, 1, "", ";8;12;20");
    Pozycja(z, 3, kLekC, 2, "P", "");
    okno->dmZlecenia()->WykazZlecLekowOtworz(okno->Warunki());
    okno->SumujLeki();
    EXPECT_EQ(okno->WarunekInny, QStringLiteral("Wyliczono dla całego dnia"));
    EXPECT_EQ(Sumy(),
              QStringLiteral("7351:2/8/PONIŻEJ MINIMUM,7352:3/0/KONIEC ZAPASU,7353:2/0/BRAK NA STANIE"));

    okno->Warunki().FieldByName(QStringLiteral("ZlecLekowPoraPodania"))->SetAsString(QStringLiteral("O;P"));
    okno->dmZlecenia()->WykazZlecLekowOtworz(okno->Warunki());
    okno->SumujLeki();
    EXPECT_EQ(okno->WarunekInny, QStringLiteral("Wyliczono dla jednorazowego podania"));
    EXPECT_EQ(Sumy(), QStringLiteral("7351:1/9/,7353:2/0/BRAK NA STANIE"));
}

// Diets are summed for each day of the period; an order without a diet counts as "Brak danych".
TEST_F(ZleceniaSzpitalneTest, DietTotalsByDay) {
    Zlecenie(Chwila(2026, 3, 8, 0), QStringLiteral("1"));
    Zlecenie(Chwila(2026, 3, 10, 0));
    okno->eNaKiedy->setDate(QDate(2026, 3, 8));
    okno->eDoDnia->setDate(QDate(2026, 3, 10));
    okno->SumujDiety();
    QStringList razem;
    KvnDataSet& r = okno->SumyDietRazem();
    for (r.First(); !r.Eof(); r.Next())
        razem << r.FieldByName(QStringLiteral("NazwaDiety")).AsString() + u'=' +
                     QString::number(r.FieldByName(QStringLiteral("Ilosc")).AsFloat());
    razem.sort();
    // The diet order stands on the 8th and 9th; the order of the 10th closes nothing here and has
    // no diet.
    EXPECT_EQ(razem, (QStringList{QStringLiteral("Brak danych=1"), QStringLiteral("Podstawowa=3")}));
}

// The laboratory list is always of laboratory orders for today.
TEST_F(ZleceniaSzpitalneTest, TheLaboratoryListForcesItsKindAndDay) {
    okno->cbZlecenia->setCurrentIndex(1);
    okno->WybranoRaport(QStringLiteral("WLB"));
    EXPECT_EQ(okno->cbRodzaj->currentText(), QStringLiteral("Do laboratorium"));
    EXPECT_FALSE(okno->cbRodzaj->isEnabled());
    EXPECT_EQ(okno->cbZlecenia->currentText(), QStringLiteral("Na dzisiaj"));
    EXPECT_EQ(okno->Warunki().FieldByName(QStringLiteral("RodzajZlecenGabinetu"))->AsInteger(), 2);
    okno->WybranoRaport(QStringLiteral("WZL"));
    EXPECT_TRUE(okno->cbRodzaj->isEnabled());
}

// The report function names the bed of the stay's open ward row.
TEST_F(ZleceniaSzpitalneTest, TheBedOfTheStayForTheReports) {
    EXPECT_EQ(TprnZleceniaSzpitalne::OpisLozka(pobyt), QString()) << "no bed";
    Db().Exec(QStringLiteral("UPDATE RuchOddzialowy SET LOZKO = :l WHERE POBYT = :p"), {kLozkoA, pobyt});
    EXPECT_FALSE(TprnZleceniaSzpitalne::OpisLozka(pobyt).isEmpty());
    QVariant wynik;
    okno->ReportUserFunction(QStringLiteral("OpisLozka"), {pobyt}, wynik);
    EXPECT_EQ(wynik.toString(), TprnZleceniaSzpitalne::OpisLozka(pobyt));
}

} // namespace
