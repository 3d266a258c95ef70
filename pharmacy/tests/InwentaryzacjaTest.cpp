#include "framework/dataset/KvnClientDataSet.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "pharmacy/dInwentaryzacja.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "pharmacy/tests/MagazynApteczki.h"
#include "pharmacy/wPrzeksiegowanieRoznicInwent.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "stores/oMagazynu.h"
#include "testsupport/ErrorText.h"
#include "testsupport/db/SessionTestBed.h"

#include <memory>

namespace {

constexpr int kMagazyn = 7900;
constexpr int kInny = 7901;
constexpr int kProdukt = 7902;
constexpr int kMaterial = 7903;
// Stock records of the drug: A and B with receipts, C empty.
constexpr int kStanA = 7910;
constexpr int kStanB = 7911;
constexpr int kStanC = 7912;

// A ward pharmacy ("APT") counting one drug of 10 units a package ("OP") on three stock records.
class InwentaryzacjaTest : public SysdbaSessionTest {
protected:
    InwentaryzacjaTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        WyczyscSpisy(Db(), kProdukt, {kMagazyn, kInny});
        Db().Exec(
            QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, IDENT, GRUPA) VALUES (:k, 'Apteczka', 'APT', "
                           "'O')"),
            {kMagazyn});
        Db().Exec(QStringLiteral(
                      "INSERT INTO Zaklady (KLUCZ, NAZWA, IDENT, GRUPA) VALUES (:k, 'Inna', 'INN', 'O')"),
                  {kInny});
        DodajKetonal(Db(), kProdukt, kMaterial);
        for (const auto& [stan, seria] : {std::pair{kStanA, "A1"}, {kStanB, "B1"}, {kStanC, "C1"}})
            DodajStanPusty(Db(), stan, kMagazyn, kProdukt, kMaterial, seria);
        magazyn = std::make_unique<TobjMagazynu>();
        magazyn->SetMagazyn(kMagazyn);
        magazyn->SetTypMaterialu(QStringLiteral("L"));
        magazyn->SetRok(2026);
        magazyn->SetMiesiac(3);
        dm = std::make_unique<TdmInwentaryzacja>();
        dm->SetobjMagazynu(magazyn.get());
    }

    void TearDown() override {
        dm.reset();
        magazyn.reset();
        SysdbaSessionTest::TearDown();
    }

    // A receipt of the record through the ledger, on a document of its own dated on the day.
    void Przyjecie(int stan, double ilosc, double wartosc, const QDate& dzien) {
        TdmDokumentyMagazynowe d;
        d.Magazyn = kMagazyn;
        d.Rok = dzien.year();
        d.Miesiac = dzien.month();
        d.Przych_rozch = QStringLiteral("+");
        d.Typ_dokum = QStringLiteral("PZ");
        d.PodTyp_dokum = QStringLiteral("XXX");
        d.TypMaterialu = QStringLiteral("L");
        TLiniaObrotu l;
        l.Obrot = d.ObrotyMagazynuAppend(dzien.startOfDay());
        l.Przych_rozch = QStringLiteral("+");
        l.WMagazynie = stan;
        l.Material = kMaterial;
        l.Ilosc = ilosc;
        l.Wartosc = KvnCurrency::FromDouble(wartosc);
        d.PozycjaObrotuZapisz(l);
    }

    // A new saved document of March 2026 dated on the day.
    int Dokument(const QDate& dzien = QDate(2026, 3, 20)) {
        KvnClockScope zegar{QDateTime(dzien, QTime(10, 0))};
        dm->InwentaryzacjaUtworz(dzien.year(), dzien.month());
        dm->InwentaryzacjaZapisz();
        return H("KLUCZ").AsInteger();
    }

    // A line of the record counted as given, its book stock recalculated, saved.
    void Linia(int stan, double spisano) {
        dm->PozycjaInwentAppend(0);
        L("MATERIAL").SetAsInteger(kMaterial);
        L("WMAGAZYNIE").SetAsInteger(stan);
        dm->PozycjaInwentPrzelicz();
        L("SPISANO").SetAsFloat(spisano);
        dm->PozycjaInwentZapisz();
    }

    // A: 4 units at 2.50 received on 2 March, B: 2 at 3.00 on 5 March, both counted in a new
    // document of 20 March; gives the document's key.
    int SpisAIB(double spisanoA, double spisanoB) {
        Przyjecie(kStanA, 4, 10, QDate(2026, 3, 2));
        Przyjecie(kStanB, 2, 6, QDate(2026, 3, 5));
        const int klucz = Dokument();
        Linia(kStanA, spisanoA);
        Linia(kStanB, spisanoB);
        return klucz;
    }

    KvnField& H(const char* n) { return dm->Inwentaryzacja()->FieldByName(QString::fromLatin1(n)); }
    KvnField& L(const char* n) { return dm->PozycjaInwent()->FieldByName(QString::fromLatin1(n)); }

    void Numer(const QString& numer, int miesiac = 3, int zaklad = kMagazyn) {
        static int klucz = 7950;
        Db().Exec(
            QStringLiteral("INSERT INTO Inwentaryzacja (KLUCZ, ZAKLAD, ROK, MIESIAC, NR_DOKUM, DATA_WYST) "
                           "VALUES (:k, :z, 2026, :m, :n, '2026-03-01')"),
            {++klucz, zaklad, miesiac, numer});
    }

    std::unique_ptr<TobjMagazynu> magazyn;
    std::unique_ptr<TdmInwentaryzacja> dm;
};

TEST_F(InwentaryzacjaTest, ANewDocumentIsNumberedAfterTheHighestNumericNumberOfItsStoreAndPeriod) {
    const struct {
        QStringList zapisane;
        const char* oczekiwany;
    } przypadki[] = {
        {{}, "1"},
        {{QStringLiteral("              7")}, "8"},
        {{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("A3")}, "3"},
    };
    for (const auto& p : przypadki) {
        Db().Exec(QStringLiteral("DELETE FROM Inwentaryzacja"));
        Db().Exec(QStringLiteral("DELETE FROM NUMERY_SERII"));
        for (const QString& n : p.zapisane)
            Numer(n.trimmed().rightJustified(15, u' '));
        // Another store's and another month's numbers do not count.
        Numer(QStringLiteral("40"), 3, kInny);
        Numer(QStringLiteral("50"), 4);
        KvnClockScope zegar{QDateTime(QDate(2026, 3, 20), QTime(10, 0))};
        dm->InwentaryzacjaUtworz(2026, 3);
        EXPECT_EQ(H("NR_DOKUM").AsString().toStdString(), p.oczekiwany);
        dm->InwentaryzacjaZapisz();
        EXPECT_EQ(Db().Select(QStringLiteral("SELECT NR_DOKUM FROM Inwentaryzacja WHERE KLUCZ = :k"),
                              {H("KLUCZ").AsInteger()})
                      .toString()
                      .toStdString(),
                  QString::fromLatin1(p.oczekiwany).rightJustified(15, u' ').toStdString());
        EXPECT_EQ(H("OpisInwent").AsString().toStdString(), std::string(p.oczekiwany) + "/APT/3/2026");
    }
}

TEST_F(InwentaryzacjaTest, TheHeaderIsCheckedForItsPeriodAndANumberUsedInTheStoreAndPeriod) {
    // Month 0 and 13 are dated 31 December, outside their own period.
    for (const auto& [miesiac, data] : {std::pair{0, QDate(2025, 12, 31)}, {13, QDate(2026, 12, 31)}}) {
        KvnClockScope zegar{QDateTime(QDate(2026, 6, 5), QTime(10, 0))};
        dm->InwentaryzacjaUtworz(2026, miesiac);
        EXPECT_EQ(H("DATA_WYST").AsDateTime().date(), data) << miesiac;
        EXPECT_EQ(Blad([&] { dm->InwentaryzacjaZapisz(); }),
                  "Data dokumentu niezgodna z okresem rozliczeniowym");
        dm->InwentaryzacjaAnuluj();
        EXPECT_FALSE(dm->JestDokument());
    }
    // Today clamped into a past and a future period.
    {
        KvnClockScope zegar{QDateTime(QDate(2026, 6, 5), QTime(10, 0))};
        dm->InwentaryzacjaUtworz(2026, 2);
        EXPECT_EQ(H("DATA_WYST").AsDateTime().date(), QDate(2026, 2, 28));
        dm->InwentaryzacjaAnuluj();
        dm->InwentaryzacjaUtworz(2026, 9);
        EXPECT_EQ(H("DATA_WYST").AsDateTime().date(), QDate(2026, 9, 1));
        dm->InwentaryzacjaAnuluj();
    }
    Numer(QStringLiteral("              5"));
    Dokument();
    dm->Inwentaryzacja()->Edit();
    H("NR_DOKUM").SetAsString(QStringLiteral("5"));
    EXPECT_EQ(Blad([&] { dm->InwentaryzacjaZapisz(); }), "Podany numer dokumentu już istnieje");
    dm->InwentaryzacjaAnuluj();
    // The same number in another month is accepted.
    KvnClockScope zegar{QDateTime(QDate(2026, 4, 2), QTime(10, 0))};
    dm->InwentaryzacjaUtworz(2026, 4);
    H("NR_DOKUM").SetAsString(QStringLiteral("5"));
    EXPECT_EQ(Blad([&] { dm->InwentaryzacjaZapisz(); }), "");
}

TEST_F(InwentaryzacjaTest, AStockRecordIsCountedOncePerDateAcrossDocuments) {
    Przyjecie(kStanA, 3, 7.5, QDate(2026, 3, 2));
    Dokument();
    Linia(kStanA, 3);
    // Twice in one document, and in another document of the same date.
    EXPECT_EQ(Blad([&] { Linia(kStanA, 1); }), "Pozycja została już spisana w dniu dzisiejszym");
    dm->PozycjaInwentAnuluj();
    Dokument();
    EXPECT_EQ(Blad([&] { Linia(kStanA, 1); }), "Pozycja została już spisana w dniu dzisiejszym");
    dm->PozycjaInwentAnuluj();
    // Another date is a count of its own; an existing line is edited without the check.
    Dokument(QDate(2026, 3, 21));
    Linia(kStanA, 2);
    dm->PozycjaInwent()->Edit();
    L("SPISANO").SetAsFloat(2.5);
    EXPECT_EQ(Blad([&] { dm->PozycjaInwentZapisz(); }), "");
    EXPECT_EQ(
        Db().Count(QStringLiteral("SELECT COUNT(*) FROM PozycjaInwent WHERE WMAGAZYNIE = :w"), {kStanA}), 2);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Zasoby")), 0);
}

TEST_F(InwentaryzacjaTest, ALinesBookStockIsTheEndOfTheDayWithTheLastReceiptsPriceWithoutStock) {
    Przyjecie(kStanA, 4, 10, QDate(2026, 3, 2));
    // A receipt of the day after the count does not count.
    Przyjecie(kStanA, 6, 18, QDate(2026, 3, 21));
    // B had 2 units at 3.00 and they went out on the day of the count.
    Przyjecie(kStanB, 2, 6, QDate(2026, 3, 5));
    {
        TdmDokumentyMagazynowe d;
        d.Magazyn = kMagazyn;
        d.Rok = 2026;
        d.Miesiac = 3;
        d.Przych_rozch = QStringLiteral("-");
        d.Typ_dokum = QStringLiteral("RW");
        d.PodTyp_dokum = QStringLiteral("XXX");
        d.TypMaterialu = QStringLiteral("L");
        TLiniaObrotu l;
        l.Obrot = d.ObrotyMagazynuAppend(QDateTime(QDate(2026, 3, 20), QTime(0, 0)));
        l.Przych_rozch = QStringLiteral("-");
        l.WMagazynie = kStanB;
        l.Ilosc = 2;
        d.PozycjaObrotuZapisz(l);
    }
    Dokument();
    const struct {
        int stan;
        double spisano;
        const char* oczekiwane; // ILOSC WARTOSC CENA NdbIlosc NdbWartosc NdwIlosc NdwWartosc IloscOpakowan
    } przypadki[] = {
        {kStanA, 0, "4 10 2.5 4 10 0 0 0.4"},
        {kStanA, 5, "4 10 2.5 0 0 1 2.5 0.4"},
        {kStanB, 1, "0 0 3 0 0 1 3 0"},
        {kStanC, 0, "0 0 0 0 0 0 0 0"},
    };
    for (const auto& p : przypadki) {
        dm->PozycjaInwentAppend(0);
        L("WMAGAZYNIE").SetAsInteger(p.stan);
        dm->PozycjaInwentPrzelicz();
        L("SPISANO").SetAsFloat(p.spisano);
        QStringList w;
        for (const char* n : {"ILOSC", "WARTOSC", "CENA", "NdbIlosc", "NdbWartosc", "NdwIlosc", "NdwWartosc",
                              "IloscOpakowan"})
            w << QString::number(L(n).AsFloat(), 'g', 8);
        EXPECT_EQ(w.join(u' ').toStdString(), p.oczekiwane) << p.stan << " " << p.spisano;
        dm->PozycjaInwentAnuluj();
    }
}

TEST_F(InwentaryzacjaTest, TheCountInPackagesAndInUnitsFollowEachOtherOnlyWithAPackageUnit) {
    Dokument();
    dm->PozycjaInwentAppend(0);
    L("WMAGAZYNIE").SetAsInteger(kStanA);
    L("SPISANO").SetAsFloat(25);
    EXPECT_DOUBLE_EQ(L("SPISANOOPAK").AsFloat(), 2.5);
    L("SPISANOOPAK").SetAsFloat(0.3);
    EXPECT_DOUBLE_EQ(L("SPISANO").AsFloat(), 3);
    dm->PozycjaInwentAnuluj();
    for (const char* zmiana :
         {"UPDATE Produkty SET JM_OPAK = NULL WHERE KLUCZ = 7902", "UPDATE Produkty SET JM_OPAK = 'OP', "
                                                                   "ILOSC_W_OPAK = 0 WHERE KLUCZ = 7902"}) {
        Db().Exec(QString::fromLatin1(zmiana));
        dm->InwentaryzacjaOtworz(H("KLUCZ").AsInteger());
        dm->PozycjaInwentAppend(0);
        L("WMAGAZYNIE").SetAsInteger(kStanB);
        L("SPISANO").SetAsFloat(25);
        EXPECT_TRUE(L("SPISANOOPAK").IsNull() || L("SPISANOOPAK").AsFloat() == 0) << zmiana;
        L("SPISANOOPAK").SetAsFloat(4);
        EXPECT_DOUBLE_EQ(L("SPISANO").AsFloat(), 25) << zmiana;
        dm->PozycjaInwentAnuluj();
    }
}

TEST_F(InwentaryzacjaTest, TheFillAddsTheUncountedRecordsWithStockAfterTheHighestLine) {
    Przyjecie(kStanA, 4, 10, QDate(2026, 3, 2));
    Przyjecie(kStanB, 2, 6, QDate(2026, 3, 5));
    // C received only after the day: not offered.
    Przyjecie(kStanC, 1, 1, QDate(2026, 3, 25));
    Dokument();
    dm->PozycjaInwentAppend(7);
    L("MATERIAL").SetAsInteger(kMaterial);
    L("WMAGAZYNIE").SetAsInteger(kStanB);
    dm->PozycjaInwentPrzelicz();
    dm->PozycjaInwentZapisz();
    EXPECT_EQ(dm->UzupelnijStany(), 1);
    dm->InwentaryzacjaOtworz(H("KLUCZ").AsInteger());
    QStringList linie;
    for (dm->PozycjaInwent()->First(); !dm->PozycjaInwent()->Eof(); dm->PozycjaInwent()->Next())
        linie << QStringLiteral("%1:%2:%3")
                     .arg(L("POZYCJA").AsInteger())
                     .arg(L("WMAGAZYNIE").AsInteger())
                     .arg(L("ILOSC").AsFloat());
    EXPECT_EQ(linie.join(u' ').toStdString(), "7:7911:2 8:7910:4");
    // Everything counted: a second fill adds nothing; a record without stock is left out too.
    EXPECT_EQ(dm->UzupelnijStany(), 0);
    Dokument(QDate(2026, 3, 26));
    Db().Exec(QStringLiteral("UPDATE PozycjaObrotu SET ILOSC = 0, WARTOSC = 0 WHERE WMAGAZYNIE = :w"),
              {kStanA});
    EXPECT_EQ(dm->UzupelnijStany(), 2);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM PozycjaInwent WHERE INWENTARYZACJA = :k AND "
                                        "WMAGAZYNIE = :w"),
                         {H("KLUCZ").AsInteger(), kStanA}),
              0);
}

TEST_F(InwentaryzacjaTest, ASavedDocumentsDateChangeRecalculatesEveryLineANewOnesDoesNot) {
    Przyjecie(kStanA, 4, 10, QDate(2026, 3, 2));
    Przyjecie(kStanA, 6, 18, QDate(2026, 3, 22));
    Dokument();
    Linia(kStanA, 4);
    dm->Inwentaryzacja()->Edit();
    H("DATA_WYST").SetAsDateTime(QDateTime(QDate(2026, 3, 25), QTime(0, 0)));
    dm->ZapiszDokument();
    dm->InwentaryzacjaOtworz(H("KLUCZ").AsInteger());
    EXPECT_DOUBLE_EQ(L("ILOSC").AsFloat(), 10);
    EXPECT_DOUBLE_EQ(L("WARTOSC").AsFloat(), 28);
    // A new document's date is only saved.
    KvnClockScope zegar{QDateTime(QDate(2026, 3, 20), QTime(10, 0))};
    dm->InwentaryzacjaUtworz(2026, 3);
    H("DATA_WYST").SetAsDateTime(QDateTime(QDate(2026, 3, 30), QTime(0, 0)));
    dm->ZapiszDokument();
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT DATA_WYST FROM Inwentaryzacja WHERE KLUCZ = :k"),
                          {H("KLUCZ").AsInteger()})
                  .toDateTime()
                  .date(),
              QDate(2026, 3, 30));
}

TEST_F(InwentaryzacjaTest, DeletingADocumentRemovesAllItsLines) {
    const int klucz = SpisAIB(4, 2);
    dm->InwentaryzacjaOtworz(klucz);
    dm->PozycjaInwent()->Close();
    dm->InwentaryzacjaUsun();
    EXPECT_EQ(
        Db().Count(QStringLiteral("SELECT COUNT(*) FROM PozycjaInwent WHERE INWENTARYZACJA = :k"), {klucz}),
        0);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Inwentaryzacja WHERE KLUCZ = :k"), {klucz}), 0);
    EXPECT_FALSE(dm->JestDokument());
}

// --- Posting of the differences ----------------------------------------------------------------

TEST_F(InwentaryzacjaTest, DifferencesOfTheMonthsLastDayArePostedOnTheFirstOfTheNextMonth) {
    // A: two batches, 4 at 2.50 then 4 at 3.00; 5 counted of 8: the shortage of 3 takes the
    // older batch first. B: 1 surplus at 3.00. C: a difference below the fourth decimal.
    Przyjecie(kStanA, 4, 10, QDate(2026, 3, 2));
    Przyjecie(kStanA, 4, 12, QDate(2026, 3, 3));
    Przyjecie(kStanB, 2, 6, QDate(2026, 3, 5));
    Przyjecie(kStanC, 1, 2, QDate(2026, 3, 5));
    const int inwent = Dokument(QDate(2026, 3, 31));
    Linia(kStanA, 5);
    Linia(kStanB, 3);
    Linia(kStanC, 1.00004);
    dm->InwentaryzacjaOtworz(inwent);
    QStringList uwagi;
    const TPrzeksiegowanieRoznic w =
        PrzeksiegujRozniceInwentaryzacji(*dm, [&](const QString& t) { uwagi << t; });
    ASSERT_GT(w.DokNiedobory, 0);
    ASSERT_GT(w.DokNadwyzki, 0);
    EXPECT_EQ(w.PozycjeNiedoborow, 1);
    EXPECT_EQ(w.PozycjeNadwyzek, 1);
    const auto naglowek = [&](int k) {
        return Db()
            .Select(
                QStringLiteral(
                    "SELECT TRIM(TYP_DOKUM) || ' ' || PRZYCH_ROZCH || ' ' || ROK || '/' || MIESIAC || "
                    "' ' || CAST(DATA_WYST AS DATE) || ' ' || INWENT FROM ObrotyMagazynu WHERE KLUCZ = :k"),
                {k})
            .toString()
            .toStdString();
    };
    EXPECT_EQ(naglowek(w.DokNiedobory), "IR - 2026/4 2026-04-01 " + std::to_string(inwent));
    EXPECT_EQ(naglowek(w.DokNadwyzki), "IP + 2026/4 2026-04-01 " + std::to_string(inwent));
    // The issue is worth the batches it took: 3 of the 2.50 batch; the receipt the surplus value.
    const auto linia = [&](int k) {
        const auto kolumna = [&](const char* c) {
            return QString::number(
                Db().Select(QStringLiteral("SELECT %1 FROM PozycjaObrotu WHERE OBROTYMAGAZYNU = :k")
                                .arg(QString::fromLatin1(c)),
                            {k})
                    .toDouble());
        };
        return (kolumna("POZYCJA") + u' ' + kolumna("WMAGAZYNIE") + u' ' + kolumna("ILOSC") + u' ' +
                kolumna("WARTOSC"))
            .toStdString();
    };
    EXPECT_EQ(linia(w.DokNiedobory), "1 7910 3 7.5");
    EXPECT_EQ(linia(w.DokNadwyzki), "1 7911 1 3");
    EXPECT_EQ(
        Db().Select(QStringLiteral("SELECT ILOSC FROM WMagazynie WHERE KLUCZ = :k"), {kStanA}).toDouble(), 5);
    // The stocktaking counts as posted and its remarks name both documents.
    EXPECT_TRUE(dm->Przeksiegowany());
    EXPECT_TRUE(dm->Nadwyzki());
    EXPECT_TRUE(dm->Niedobory());
    const QString opis = dm->InwentaryzacjaMemo()->FieldByName(QStringLiteral("Uwagi")).AsString();
    EXPECT_TRUE(opis.contains(QStringLiteral("Niedobory zaksięgowano w ") + w.OpisNiedobory))
        << opis.toStdString();
    EXPECT_TRUE(opis.contains(QStringLiteral("Nadwyżki zaksięgowano w ") + w.OpisNadwyzki))
        << opis.toStdString();
    EXPECT_EQ(uwagi.value(0), QStringLiteral("NIEDOBORY - ") + w.OpisNiedobory);
    const QString dane =
        Db().Select(QStringLiteral("SELECT DANE FROM ObrotyMagazynu WHERE KLUCZ = :k"), {w.DokNadwyzki})
            .toString();
    EXPECT_TRUE(
        dane.startsWith(QStringLiteral("Przeksięgowanie nadwyżek\n\rDokument inwentaryzacyjny 1/APT/3/2026 z "
                                       "dnia ")))
        << dane.toStdString();
}

TEST_F(InwentaryzacjaTest, WithoutDifferencesNothingIsPostedAndOnlySurplusesMakeOneReceipt) {
    const int inwent = SpisAIB(4, 2);
    dm->InwentaryzacjaOtworz(inwent);
    EXPECT_EQ(Blad([&] { PrzeksiegujRozniceInwentaryzacji(*dm); }), "Brak różnic inwentaryzacyjnych");
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM ObrotyMagazynu WHERE INWENT = :k"), {inwent}),
              0);
    dm->InwentaryzacjaOtworz(inwent);
    EXPECT_FALSE(dm->Przeksiegowany());

    dm->PozycjaInwent()->First();
    dm->PozycjaInwent()->Edit();
    L("SPISANO").SetAsFloat(6);
    dm->PozycjaInwentZapisz();
    const TPrzeksiegowanieRoznic w = PrzeksiegujRozniceInwentaryzacji(*dm);
    EXPECT_EQ(w.DokNiedobory, 0);
    EXPECT_GT(w.DokNadwyzki, 0);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM ObrotyMagazynu WHERE INWENT = :k"), {inwent}),
              1);
    EXPECT_TRUE(dm->Przeksiegowany());
    EXPECT_TRUE(dm->Nadwyzki());
    EXPECT_FALSE(dm->Niedobory());
}

TEST_F(InwentaryzacjaTest, EachDirectionsPostedDocumentIsFoundByItsStocktaking) {
    const int inwent = SpisAIB(3, 3);
    // Not posted yet: neither direction has a document.
    EXPECT_FALSE(dm->DokumentInwentaryzacji(inwent, true));
    EXPECT_FALSE(dm->DokumentInwentaryzacji(inwent, false));
    dm->InwentaryzacjaOtworz(inwent);
    const TPrzeksiegowanieRoznic w = PrzeksiegujRozniceInwentaryzacji(*dm);
    const struct {
        bool przychod;
        int dokument;
    } kierunki[] = {{true, w.DokNadwyzki}, {false, w.DokNiedobory}};
    for (const auto& k : kierunki) {
        const auto d = dm->DokumentInwentaryzacji(inwent, k.przychod);
        ASSERT_TRUE(d) << k.przychod;
        EXPECT_EQ(d->Klucz, k.dokument) << k.przychod;
        const QString okres =
            Db().Select(QStringLiteral("SELECT ROK || '/' || MIESIAC FROM ObrotyMagazynu WHERE KLUCZ = :k"),
                        {k.dokument})
                .toString();
        EXPECT_EQ(QStringLiteral("%1/%2").arg(d->Rok).arg(d->Miesiac), okres) << k.przychod;
    }
    // Another stocktaking's documents are not its own.
    EXPECT_FALSE(dm->DokumentInwentaryzacji(inwent + 1000, true));
}

TEST_F(InwentaryzacjaTest, AFailingLineRollsBackBothDocumentsAndTheRemark) {
    const int inwent = SpisAIB(3, 1);
    dm->InwentaryzacjaOtworz(inwent);
    // B's stock went elsewhere after the count: the issue of its shortage has nothing to take.
    Db().Exec(QStringLiteral("UPDATE WMagazynie SET ILOSC = 0 WHERE KLUCZ = :k"), {kStanB});
    EXPECT_THROW(PrzeksiegujRozniceInwentaryzacji(*dm), EKvnError);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM ObrotyMagazynu WHERE INWENT = :k"), {inwent}),
              0);
    EXPECT_EQ(
        Db().Select(QStringLiteral("SELECT ILOSC FROM WMagazynie WHERE KLUCZ = :k"), {kStanA}).toDouble(), 4);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Zasoby")), 0);
}

} // namespace
