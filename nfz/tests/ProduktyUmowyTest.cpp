#include "clinic/dmSwiadczenia.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnStatementCount.h"
#include "nfz/contracts/dProduktyUmowy.h"
#include "nfz/contracts/gWyborProduktuKontraktowego.h"
#include "nfz/contracts/sProduktyNFZ.h"
#include "platform/os/KvnClock.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/forms/KvnModal.h"

#include <QListWidget>
#include <gtest/gtest.h>

// The NFZ contract products: the product list and its editing, the monthly rows with their value,
// the settlement state of a product in a month, the look-ups of a year and the product choice.

namespace {

constexpr int kUmowa = 9501;
constexpr int kProdukt = 9510;
constexpr int kZakladA = 9521;
constexpr int kZakladB = 9522;

class ProduktyUmowyTest : public SysdbaSessionTest {
protected:
    ProduktyUmowyTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        SessionDatabase& d = *database;
        for (int z : {kZakladA, kZakladB})
            d.Exec(QStringLiteral(
                       "INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, SYMBOL) VALUES (:k, :n, 'O', 'OW01')"),
                   {z, QStringLiteral("Oddział %1").arg(z)});
        const struct {
            int klucz;
            const char* kod;
            const char* nazwa;
            int rok;
            QVariant status;
        } produkty[] = {
            {kProdukt, "03.4000.030.02", "Choroby wewnętrzne", 2026, {}},
            {kProdukt + 1, "03.4000.031.02", "Opieka a_b", 2026, QStringLiteral("A")},
            {kProdukt + 2, "03.4000.032.02", "Opieka axb", 2026, QStringLiteral("A")},
            {kProdukt + 3, "03.4000.033.02", "Nieczynny", 2026, QStringLiteral("N")},
            {kProdukt + 4, "03.4000.030.02", "Choroby wewnętrzne 2025", 2025, {}},
        };
        for (const auto& p : produkty)
            d.Exec(QStringLiteral(
                       "INSERT INTO Produkty_kontraktu (KLUCZ, KOD_PROD, NAZWA_PROD, ROK, STATUS_AKT) "
                       "VALUES (:k, :kod, :n, :r, :s)"),
                   {p.klucz, QString::fromLatin1(p.kod), QString::fromUtf8(p.nazwa), p.rok, p.status});
        d.Exec(QStringLiteral(
                   "INSERT INTO Umowy_nfz (KLUCZ, ANEKS, NUMER, ROK) VALUES (:k, 0, '07/OW/2026', 2026)"),
               {kUmowa});
        // The monthly rows of the product; March is carried out by two units.
        for (int m = 1; m <= 12; ++m) {
            d.Exec(QStringLiteral(
                       "INSERT INTO Produkty_umowy (KLUCZ, UMOWA, ANEKS, PRODUKT, MIESIAC, ILOSC, CENA, "
                       "WYROZNIK, ID_PAKIETU) VALUES (:k, :u, 0, :p, :m, 3, 10.005, 1, 1)"),
                   {9600 + m, kUmowa, kProdukt, m});
            d.Exec(QStringLiteral(
                       "INSERT INTO Komorki_produktu (PRODUKT_UMOWY, ZAKLAD, ILOSC) VALUES (:k, :z, 2)"),
                   {9600 + m, kZakladA});
        }
        d.Exec(QStringLiteral(
                   "INSERT INTO Komorki_produktu (PRODUKT_UMOWY, ZAKLAD, ILOSC) VALUES (9603, :z, 1)"),
               {kZakladB});
        // Services of the product: January, March, April and December.
        const struct {
            int klucz;
            QDate doDnia;
            double ilosc, punkty;
            const char* anulowano;
        } uslugi[] = {{9701, QDate(2026, 1, 15), 2, 10, "N"},   {9702, QDate(2026, 3, 20), 1, 5, nullptr},
                      {9703, QDate(2026, 4, 10), 1, 100, "N"},  {9704, QDate(2026, 12, 5), 1, 7, "N"},
                      {9705, QDate(2026, 3, 21), 1, 1000, "T"}, {9706, QDate(2025, 12, 30), 1, 1000, "N"}};
        for (const auto& u : uslugi)
            d.Exec(QStringLiteral(
                       "INSERT INTO Swiadczenia_pacjenta (KLUCZ, PACJENT, POBYT, ZAKLAD, PRODUKT, "
                       "UMOWA_NFZ, DOKASY, ANULOWANO, ILOSC, ILOSC_ROZL, PUNKTY, DATA_OD, DATA_DO) VALUES "
                       "(:k, 1, 1, :z, :p, :u, 'T', :a, :i, :ir, :pk, :od, :do)"),
                   {u.klucz, kZakladA, kProdukt, kUmowa,
                    u.anulowano ? QVariant(QString::fromLatin1(u.anulowano)) : QVariant(), u.ilosc, u.ilosc,
                    u.punkty, u.doDnia.startOfDay(), u.doDnia.startOfDay()});
        // Two simplified settlements of March with a bill, one of February without.
        const struct {
            int miesiac;
            double punkty, ilosc;
            QVariant szablon;
        } uproszczone[] = {{3, 3, 1, 1}, {3, 4, 1, 1}, {2, 50, 5, {}}};
        for (const auto& r : uproszczone)
            d.Exec(QStringLiteral(
                       "INSERT INTO Rozliczenia_SIMP (UMOWA_NFZ, PRODUKT, WYROZNIK, MIESIAC, "
                       "SZABLON_RACHUNKU, PUNKTY_ROZL, ILOSC_ROZL) VALUES (:u, :p, 1, :m, :s, :pk, :i)"),
                   {kUmowa, kProdukt, r.miesiac, r.szablon, r.punkty, r.ilosc});
        // The January service settled in February.
        d.Exec(QStringLiteral("INSERT INTO Rozliczenia_swiadczen (KLUCZ, SWIADCZENIE_PACJENTA, UMOWA_NFZ, "
                              "SZABLON_RACHUNKU, "
                              "PUNKTY_ROZL, ILOSC_ROZL, MIESIAC) VALUES (9801, 9701, :u, 1, 20, 2, 2)"),
               {kUmowa});
    }

    KvnInteractionScope interakcja;
    KvnClockScope zegar{QDateTime(QDate(2026, 5, 10), QTime(10, 0))};
    KvnModalScope modal;
};

using TStan = TdmProduktyUmowy::TStanRozliczenia;

TEST_F(ProduktyUmowyTest, TheSettlementStateSumsBothSourcesPerMonth) {
    const struct {
        const char* opis;
        int miesiac, zaklad;
        bool narastajaco;
        double wykPunkty, wykIlosc, wykPunktyNar, rozPunkty, rozPunktyNar, iloscNar;
    } przypadki[] = {
        // March: the March service and both March simplified rows (each once, whatever the units),
        // from January on also the January service and the February simplified row.
        {"March", 3, 0, false, 5 + 3 + 4, 1 + 2, 20 + 5 + 7 + 50, 7, 20 + 7, 2 + 2 + 3},
        {"March of the second unit", 3, kZakladB, false, 3 + 4, 2, 7, 7, 7, 2 + 2 + 3},
        // November has nothing of its own; December's service keeps the running figures on.
        {"November, cumulative", 11, 0, true, 0, 0, 20 + 5 + 100 + 7 + 50, 0, 0, 2 * 11 + 1},
        {"November", 11, 0, false, 0, 0, 0, 0, 0, 2 * 11 + 1},
        // Without a month no date counts: also the contract's service of December before.
        {"the whole contract", 0, 0, false, 0, 0, 20 + 5 + 100 + 7 + 1000 + 7 + 50, 0, 20 + 7, 0},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const TStan s = TdmProduktyUmowy::StanRozliczeniaOblicz(kProdukt, kUmowa, 0, 2026, p.miesiac,
                                                                p.zaklad, p.narastajaco);
        EXPECT_DOUBLE_EQ(s.WykonaniePunkty, p.wykPunkty);
        EXPECT_DOUBLE_EQ(s.WykonanieIlosc, p.wykIlosc);
        EXPECT_DOUBLE_EQ(s.WykonaniePunktyNarastajaco, p.wykPunktyNar);
        EXPECT_DOUBLE_EQ(s.RozliczonoPunkty, p.rozPunkty);
        EXPECT_DOUBLE_EQ(s.RozliczonoPunktyNarastajaco, p.rozPunktyNar);
        EXPECT_DOUBLE_EQ(s.IloscNarastajaco, p.iloscNar);
    }
}

TEST_F(ProduktyUmowyTest, MonthlyRowsShowTheirValueYearAndStateAndUnitsFollowThem) {
    TdmProduktyUmowy dm;
    TdmProduktyUmowy::UstawStanRozliczenia(*dm.ProduktyUmowy(), true);
    dm.OpisProduktowUmowyOtworz(kUmowa, 0);
    ASSERT_EQ(dm.OpisProduktowUmowy()->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(dm.OpisProduktowUmowy()->FieldByName(QStringLiteral("ILOSC")).AsFloat(), 36);
    dm.PodlaczProduktyUmowyDoOpisu();
    KvnDataSet& pu = *dm.ProduktyUmowy();
    ASSERT_EQ(pu.RecordCount(), 12);
    ASSERT_TRUE(pu.Locate(QStringLiteral("MIESIAC"), 3));
    // 3 × 10.005 = 30.015, half away from zero.
    EXPECT_DOUBLE_EQ(pu.FieldByName(QStringLiteral("WartoscUmowy")).AsFloat(), 30.02);
    EXPECT_EQ(Liczba(pu, "Rok"), 2026);
    EXPECT_FALSE(Tekst(pu, "OpisMiesiaca").isEmpty());
    EXPECT_DOUBLE_EQ(pu.FieldByName(QStringLiteral("WykonaniePunkty")).AsFloat(), 12);
    dm.PodlaczKomorkiProduktu();
    KvnDataSet& k = *dm.KomorkiProduktu();
    ASSERT_EQ(k.RecordCount(), 2);
    EXPECT_EQ(Tekst(k, "OpisZakladu"), QStringLiteral("Oddział %1").arg(kZakladA));
    EXPECT_DOUBLE_EQ(k.FieldByName(QStringLiteral("Cena")).AsFloat(), 10.005);
    EXPECT_EQ(Liczba(k, "Miesiac"), 3);
    // Without the state switched on the settlement fields stay empty.
    EXPECT_TRUE(k.FieldByName(QStringLiteral("WykonaniePunkty")).IsNull());
}

TEST_F(ProduktyUmowyTest, TheMonthsOfAProductAreReadOnceAndEachOpeningReadsAfresh) {
    TdmProduktyUmowy dm;
    TdmProduktyUmowy::UstawStanRozliczenia(*dm.ProduktyUmowy(), true);
    dm.WyliczNarastajaco = true;
    const auto przejdz = [&] {
        std::map<int, double> punkty;
        KvnDataSet& pu = *dm.ProduktyUmowy();
        for (pu.First(); !pu.Eof(); pu.Next())
            punkty[Liczba(pu, "MIESIAC")] =
                pu.FieldByName(QStringLiteral("WykonaniePunktyNarastajaco")).AsFloat();
        return punkty;
    };
    dm.ProduktyUmowyOtworz(kUmowa, 0, kProdukt, 1);
    const qint64 przed = KvnStatementCount();
    const std::map<int, double> punkty = przejdz();
    // Twelve months, the contract's year and the months' sums: two statements, not one a row.
    EXPECT_LE(KvnStatementCount() - przed, 2);
    ASSERT_EQ(punkty.size(), 12U);
    EXPECT_DOUBLE_EQ(punkty.at(1), 20);
    EXPECT_DOUBLE_EQ(punkty.at(3), 20 + 50 + 5 + 7);
    EXPECT_DOUBLE_EQ(punkty.at(12), 20 + 50 + 5 + 7 + 100 + 7);
    // Each month agrees with the state read for it alone.
    for (const auto& [m, pk] : punkty)
        EXPECT_DOUBLE_EQ(pk, TdmProduktyUmowy::StanRozliczeniaOblicz(kProdukt, kUmowa, 0, 2026, m, 0, true)
                                 .WykonaniePunktyNarastajaco)
            << m;

    // A service added meanwhile shows at the next opening.
    database->Exec(
        QStringLiteral(
            "INSERT INTO Swiadczenia_pacjenta (KLUCZ, PACJENT, POBYT, ZAKLAD, PRODUKT, UMOWA_NFZ, DOKASY, "
            "ILOSC, ILOSC_ROZL, PUNKTY, DATA_OD, DATA_DO) VALUES (9799, 1, 1, :z, :p, :u, 'T', 1, 1, "
            "0.5, :od, :do)"),
        {kZakladA, kProdukt, kUmowa, QDate(2026, 1, 2).startOfDay(), QDate(2026, 1, 2).startOfDay()});
    dm.ProduktyUmowyOtworz(kUmowa, 0, kProdukt, 1);
    EXPECT_DOUBLE_EQ(przejdz().at(1), 20.5);
    database->Exec(QStringLiteral("DELETE FROM Swiadczenia_pacjenta WHERE KLUCZ = 9799"));
}

TEST_F(ProduktyUmowyTest, ANewProductTakesAGeneratorKeyAndCancellingClosesIt) {
    TdmProduktyUmowy dm;
    dm.ProduktyKontraktuOtworz(0);
    EXPECT_EQ(dm.Produkty_kontraktu()->RecordCount(), 5);
    dm.ProduktyKontraktuOtworz(2025);
    EXPECT_EQ(dm.Produkty_kontraktu()->RecordCount(), 1);
    dm.SetKluczProdKontr(0);
    KvnDataSet& p = *dm.Produkty_kontraktu();
    EXPECT_EQ(p.State(), KvnDataSetState::Insert);
    EXPECT_GE(dm.KluczProdKontr(), 1000);
    EXPECT_EQ(Liczba(p, "KLUCZ"), dm.KluczProdKontr());
    dm.ProdKontrAnuluj();
    EXPECT_FALSE(p.Active());
    // Saved, read back by its key, deleted.
    dm.SetKluczProdKontr(0);
    const int klucz = dm.KluczProdKontr();
    p.FieldByName(QStringLiteral("KOD_PROD")).SetAsString(QStringLiteral("99.0000.000.00"));
    p.FieldByName(QStringLiteral("ROK")).SetAsInteger(2027);
    dm.ProdKontrZapisz();
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Produkty_kontraktu WHERE KLUCZ = :k"), {klucz}),
              1);
    dm.SetKluczProdKontr(klucz);
    dm.ProdKontrUsun();
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Produkty_kontraktu WHERE KLUCZ = :k"), {klucz}),
              0);
    // A new row is refused while products may not be added.
    dm.CanInsertProdukt = false;
    EXPECT_ANY_THROW(dm.SetKluczProdKontr(0));
}

TEST_F(ProduktyUmowyTest, SeekTextsAreContainedWithPercentAsTheOnlyWildcard) {
    const struct {
        const char* nazwa;
        QStringList kody;
    } przypadki[] = {
        {"a_b", {QStringLiteral("03.4000.031.02")}},
        {"opieka%b", {QStringLiteral("03.4000.031.02"), QStringLiteral("03.4000.032.02")}},
        {"'", {}},
    };
    TdmProduktyUmowy dm;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        TKvnOpenDataObject o;
        o.FieldByName(QStringLiteral("Aktywne"))->SetAsString(QStringLiteral("T"));
        o.FieldByName(QStringLiteral("Nazwa"))->SetAsString(QString::fromLatin1(p.nazwa));
        o.FieldByName(QStringLiteral("Rok"))->SetAsInteger(2026);
        dm.ProduktyKontraktuOtworz(o);
        QStringList kody;
        KvnDataSet& d = *dm.Produkty_kontraktu();
        for (d.First(); !d.Eof(); d.Next())
            kody << Tekst(d, "KOD_PROD").trimmed();
        EXPECT_EQ(kody, p.kody);
    }
}

TEST_F(ProduktyUmowyTest, TheProductLookupTakesEachYearTheServicesLookupKeepsItsFirst) {
    QPointer<TskProduktyNFZ> produkty;
    OpenForm(produkty, {.Args = {0}});
    ASSERT_TRUE(produkty);
    QStringList kody;
    KvnDataSet& d = *produkty->dmProduktyUmowy()->Produkty_kontraktu();
    for (d.First(); !d.Eof(); d.Next())
        kody << Tekst(d, "KOD_PROD").trimmed();
    // The current year's active products, by code.
    EXPECT_EQ(kody, (QStringList{QStringLiteral("03.4000.030.02"), QStringLiteral("03.4000.031.02"),
                                 QStringLiteral("03.4000.032.02")}));
    OpenForm(produkty, {.Args = {2025}});
    EXPECT_EQ(d.RecordCount(), 1);
    EXPECT_EQ(Liczba(d, "ROK"), 2025);
    ReleaseForm(produkty);

    QPointer<TskSwiadczeniaNFZ> uslugi;
    OpenForm(uslugi, {.Args = {2025}});
    ASSERT_TRUE(uslugi);
    EXPECT_EQ(uslugi->OpenDataObject()->FieldByName(QStringLiteral("Rok"))->AsInteger(), 2025);
    OpenForm(uslugi, {.Args = {2026}});
    EXPECT_EQ(uslugi->OpenDataObject()->FieldByName(QStringLiteral("Rok"))->AsInteger(), 2025);
    ReleaseForm(uslugi);
}

TEST_F(ProduktyUmowyTest, YearsAndMonthsComeFromTheProgramsDictionaries) {
    TKvnProgram& program = *TKvnProgram::Current();
    const TKvnParamList zachowane = program.Params;
    program.Params.SetSection(
        QStringLiteral("Lata"),
        QStringList{QStringLiteral("2024=2024"), QStringLiteral("2025=2025"), QStringLiteral("2026=2026")},
        aplmClear);
    program.Params.SetSection(QStringLiteral("Miesiace"), QStringList{QStringLiteral("3=Marzec (III)")},
                              aplmClear);
    const struct {
        int rok;
        int lat;
    } przypadki[] = {{2025, 3}, {2019, 4}};
    QPointer<TskProduktyNFZ> produkty;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.rok);
        OpenForm(produkty, {.Args = {p.rok}});
        ASSERT_TRUE(produkty);
        // The dictionary's years, with the year asked for when outside them.
        EXPECT_EQ(produkty->Rok->count(), p.lat);
        EXPECT_EQ(produkty->Rok->Value(), QString::number(p.rok));
    }
    ReleaseForm(produkty);

    TdmProduktyUmowy dm;
    dm.ProduktyUmowyOtworz(kUmowa, 0, kProdukt, 1);
    KvnDataSet& pu = *dm.ProduktyUmowy();
    ASSERT_TRUE(pu.Locate(QStringLiteral("MIESIAC"), 3));
    EXPECT_EQ(Tekst(pu, "OpisMiesiaca"), QStringLiteral("Marzec (III)"));
    // A month the dictionary lacks takes its Polish name.
    ASSERT_TRUE(pu.Locate(QStringLiteral("MIESIAC"), 5));
    EXPECT_EQ(Tekst(pu, "OpisMiesiaca"), QStringLiteral("maj"));
    program.Params = zachowane;
}

TEST_F(ProduktyUmowyTest, TheChoiceGivesTheKeyOfTheLineOrZero) {
    const QString lista =
        QStringLiteral("9510=03.4000.030.02 Choroby wewnętrzne\nxx=03.4000.031.02 Opieka\n");
    const struct {
        const char* opis;
        int wiersz;
        bool ok;
        int klucz;
    } przypadki[] = {
        {"a product", 0, true, 9510}, {"a key that is no number", 1, true, 0}, {"cancelled", 0, false, 0}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        modal.Next([&p](QWidget& w) {
            auto& d = dynamic_cast<TdlgWyborProduktuKontraktowego&>(w);
            EXPECT_EQ(d.Wykaz()->count(), 2);
            EXPECT_EQ(d.Wykaz()->item(0)->text(), QStringLiteral("03.4000.030.02 Choroby wewnętrzne"));
            d.ActionList()->UpdateFormState(true, true);
            EXPECT_FALSE(d.acnOK()->isEnabled());
            d.Wykaz()->setCurrentRow(p.wiersz);
            EXPECT_TRUE(d.acnOK()->isEnabled());
            if (!p.ok)
                return false;
            d.acnOK()->Execute();
            return d.result() == QDialog::Accepted;
        });
        EXPECT_EQ(WybierzProduktKontraktowy(lista), p.klucz);
    }
}

} // namespace
