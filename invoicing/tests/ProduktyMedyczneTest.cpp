#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/tests/KsiegiTestBed.h"
#include "clinic/dRozliczaniePacjenta.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnInteraction.h"
#include "invoicing/gPropProdMed.h"
#include "invoicing/gRozlProdMed.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnField.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnCheckListBox.h"

#include <QListWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// One patient with two stays, each with a procedure and a ward stay of visit number 1 on ward
// W1, and two paid clinic visits (wards W1 and W2). Prices of the "D" list: a procedure price
// open to all, one restricted to another doctor, a composite including the first, a ward-stay
// price and visit prices; the firm's standing contract has a firm price for the first only.
class ProduktyMedyczneTest : public KsiegiTest {
protected:
    static constexpr int Pacjent = 9600;
    static constexpr int Pobyt1 = 9601, Pobyt2 = 9602;
    static constexpr int W1 = 9501, W2 = 9502;
    static constexpr int Procedura = 9511;
    static constexpr int H1 = 9611, H2 = 9612;
    static constexpr int Cennik = 9621;
    static constexpr int CenaR = 9631, CenaInnegoLekarza = 9632, CenaZlozona = 9633, CenaPobytu = 9634,
                         CenaWizyty = 9635, ZlozonaZWizyta = 9636, CenaBezSkladnika = 9637,
                         WizytaBezJednostek = 9638;
    static constexpr int Firma = 9700, Umowa = 9701;
    static constexpr int Lekarz = 77, InnyLekarz = 78;
    static constexpr int Wizyta1 = 96001, Wizyta2 = 96002;

    static void SetUpTestSuite() {
        KsiegiTest::SetUpTestSuite();
        SessionDatabase& db = *database;
        for (const auto& [k, n] : {std::pair{W1, "Oddział wewnętrzny"}, std::pair{W2, "Poradnia"}})
            db.Exec("INSERT INTO Zaklady (KLUCZ, NAZWA) VALUES (:k, :n)", {k, QString::fromUtf8(n)});
        db.Exec("INSERT INTO Procedury (KLUCZ, MKPM, NAZWA) VALUES (:k, 'A01', 'Badanie krwi')", {Procedura});
        db.Exec("UPDATE OR INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (:k, 'Nowak', 'Anna') "
                "MATCHING (KLUCZ)",
                {Pacjent});
        for (const int p : {Pobyt1, Pobyt2})
            db.Exec("INSERT INTO Pobyty (KLUCZ, PACJENT, DOK_UBEZP_TYP_INSTYTUCJI) VALUES (:k, :p, 'P')",
                    {p, Pacjent});
        const struct {
            int klucz, pobyt;
            QDate dzien;
        } historia[] = {{H1, Pobyt1, QDate(Rok, 5, 3)}, {H2, Pobyt2, QDate(Rok, 5, 20)}};
        for (const auto& h : historia)
            db.Exec(
                "INSERT INTO Historia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, PROCEDURA, DATA) VALUES (:k, "
                ":pc, :pb, 1, :z, :pr, :d)",
                {h.klucz, Pacjent, h.pobyt, W1, Procedura, h.dzien.startOfDay()});
        for (const auto& [pobyt, dzien] :
             {std::pair{Pobyt1, QDate(Rok, 5, 2)}, std::pair{Pobyt2, QDate(Rok, 5, 19)}})
            db.Exec(
                "INSERT INTO RuchOddzialowy (PACJENT, ROK, NUMER, POWROT, POBYT, WIZYTA, ZAKLAD, PRZ_DATA, "
                "WYP_DATA) VALUES (:pc, :r, :n, 0, :pb, 1, :z, :d, :w)",
                {Pacjent, Rok, pobyt, pobyt, W1, dzien.startOfDay(), dzien.addDays(4).startOfDay()});
        for (const auto& [id, zaklad] : {std::pair{Wizyta1, W1}, std::pair{Wizyta2, W2}})
            db.Exec("INSERT INTO RuchPrzychodni (ID_NFZ, PACJENT, POBYT, ZAKLAD, PRZ_DATA, "
                    "DOK_UBEZP_TYP_INSTYTUCJI) VALUES (:i, :pc, :pb, :z, :d, 'P')",
                    {id, Pacjent, Pobyt2, zaklad, QDate(Rok, 5, 21).startOfDay()});
        db.Exec("INSERT INTO CennikiSprzedazy (KLUCZ, TYP, IDENT, NAZWA, TYPCENY) VALUES (:k, 'D', 'KOM', "
                "'Komercyjny', 'N')",
                {Cennik});
        const struct {
            int klucz;
            const char *rodzaj, *nazwa;
        } ceny[] = {{CenaR, "R", "Badanie"},
                    {CenaInnegoLekarza, "R", "Badanie u ordynatora"},
                    {CenaZlozona, "W", "Pakiet badań"},
                    {CenaPobytu, "O", "Pobyt"},
                    {CenaWizyty, "P", "Porada"},
                    {ZlozonaZWizyta, "W", "Pakiet porad"},
                    {CenaBezSkladnika, "R", "Każda procedura"},
                    {WizytaBezJednostek, "Z", "Porada zabiegowa"}};
        for (const auto& c : ceny)
            db.Exec("INSERT INTO CenySprzedazy (KLUCZ, CENNIK, RODZAJ, ROZLICZENIE, PUNKTY_ZL, NAZWA, CENA, "
                    "AKTUALNE) VALUES (:k, :c, :r, 'S', 'Z', :n, 10, 'T')",
                    {c.klucz, Cennik, QString::fromLatin1(c.rodzaj), QString::fromUtf8(c.nazwa)});
        const struct {
            int cena;
            const char* typ;
            int skladnik;
        } skladniki[] = {{CenaR, "R", Procedura},
                         {CenaInnegoLekarza, "R", Procedura},
                         {CenaZlozona, "I", CenaR},
                         {ZlozonaZWizyta, "I", CenaWizyty}};
        for (const auto& s : skladniki)
            db.Exec("INSERT INTO SkladnikiCen (CENASPRZEDAZY, TYP, SKLADNIK) VALUES (:c, :t, :s)",
                    {s.cena, QString::fromLatin1(s.typ), s.skladnik});
        db.Exec("INSERT INTO OsobyWykonujace (CENASPRZEDAZY, OSOBA) VALUES (:c, :o)",
                {CenaInnegoLekarza, InnyLekarz});
        for (const int c : {CenaPobytu, CenaWizyty})
            db.Exec("INSERT INTO JednostkiWykonujace (CENASPRZEDAZY, ZAKLAD) VALUES (:c, :z)", {c, W1});
        db.Exec("INSERT INTO UmowyStale (KLUCZ, WERSJA, FIRMA, DATA_POCZ, ZDNIA, ROK) VALUES (:k, 1, :f, "
                "'2026-01-01', '2026-01-01', 2026)",
                {Umowa, Firma});
        db.Exec("INSERT INTO CenyFirmowe (UMOWA, WERSJA, CENASPRZEDAZY, CENA) VALUES (:u, 1, :c, 8)",
                {Umowa, CenaR});
    }

    void SetUp() override {
        KsiegiTest::SetUp();
        program->Formats.WriteAsString(QStringLiteral("Display"), QStringLiteral("DateFormat"),
                                       QStringLiteral("yyyy-MM-dd"));
        for (const char* t : {"DELETE FROM Skl_wyk_prod_med", "DELETE FROM Wykonania_prod_med"})
            Db().Exec(QString::fromLatin1(t));
        dm = std::make_unique<TdmRozliczaniePacjenta>();
    }
    void TearDown() override {
        dm.reset();
        KsiegiTest::TearDown();
    }

    static int Dzien(const QDate& d) { return int(QDate(1899, 12, 30).daysTo(d)); }

    // The proposals' descriptions of the dialog installed with the arguments.
    QStringList Propozycje(TdlgPropProdMed& d, int pobyt = 0, int firma = 0, int lekarz = 0) {
        d.ParamObject = dm.get();
        d.SetArgs({Pacjent, pobyt, firma, QString(), Dzien(QDate(Rok, 5, 31)), lekarz});
        d.Install();
        QStringList wynik;
        for (int i = 0; i < d.Wykaz()->count(); ++i)
            wynik << d.Wykaz()->item(i)->text();
        return wynik;
    }
    // A settled product of the price holding a component of the event.
    int Rozliczony(int cena, const char* typ, int skladnik, int pobyt = 0, int zaklad = 0,
                   const char* korekta = "") {
        static int klucz = 1;
        ++klucz;
        Db().Exec(
            "INSERT INTO Wykonania_prod_med (KLUCZ, PACJENT, DATA, ETAP, CENASPRZEDAZY, KOREKTA) VALUES "
            "(:k, :p, '2026-05-30', 'W', :c, :kor)",
            {klucz, Pacjent, cena, *korekta ? QVariant(QString::fromLatin1(korekta)) : QVariant()});
        Db().Exec("INSERT INTO Skl_wyk_prod_med (WYK_PROD_MED, SKLADNIK, TYP, POBYT, WIZYTA, ZAKLAD, "
                  "CENASPRZEDAZY) "
                  "VALUES (:k, :s, :t, :pb, 1, :z, :c)",
                  {klucz, skladnik, QString::fromLatin1(typ), pobyt > 0 ? QVariant(pobyt) : QVariant(),
                   zaklad > 0 ? QVariant(zaklad) : QVariant(), cena});
        return klucz;
    }
    int Zaznacz(TKvnCheckListBox& w, const QString& poczatek, bool tak = true) {
        for (int i = 0; i < w.count(); ++i)
            if (w.item(i)->text().contains(poczatek)) {
                w.item(i)->setCheckState(tak ? Qt::Checked : Qt::Unchecked);
                return i;
            }
        ADD_FAILURE() << poczatek.toStdString();
        return -1;
    }

    KvnInteractionScope rozmowa;
    std::unique_ptr<TdmRozliczaniePacjenta> dm;
};

int Ile(const QStringList& l, const QString& tekst) {
    return int(std::count_if(l.begin(), l.end(), [&](const QString& s) { return s.contains(tekst); }));
}

// A procedure settled once drops out, comes back after its product is corrected and drops out
// again after a second settlement.
TEST_F(ProduktyMedyczneTest, ASettledEventComesBackOnlyAfterItsCorrection) {
    const struct {
        const char* krok;
        const char* korekta;
        int propozycje; // proposals of procedure H1 under the plain procedure price
    } kroki[] = {{"przed rozliczeniem", nullptr, 1},
                 {"rozliczona", "", 0},
                 {"skorygowana", "K", 1},
                 {"rozliczona ponownie", "", 0}};
    for (const auto& k : kroki) {
        SCOPED_TRACE(k.krok);
        if (k.korekta)
            Rozliczony(CenaR, "R", H1, 0, 0, k.korekta);
        TdlgPropProdMed d;
        const QStringList p = Propozycje(d, Pobyt1);
        const QString h1 = QStringLiteral("2026-05-03 Oddział wewnętrzny : A01 Badanie krwi");
        EXPECT_EQ(Ile(p, QStringLiteral("Pakiet badań --> ") + h1), k.propozycje);
        EXPECT_EQ(Ile(p, h1) - Ile(p, QStringLiteral("--> ") + h1),
                  // under the plain price and the other doctor's
                  k.propozycje * 2);
    }
}

// Ward stays are told apart by stay and ward, not by the visit number alone: visit 1 of the
// first stay settled leaves visit 1 of the second one proposed.
TEST_F(ProduktyMedyczneTest, AWardStaySettledInOneStayLeavesTheSameVisitNumberOfAnother) {
    Rozliczony(CenaPobytu, "O", 1, Pobyt1, W1);
    TdlgPropProdMed d;
    const QStringList p = Propozycje(d);
    EXPECT_EQ(Ile(p, QStringLiteral("2026-05-02 > 06-05-2026 : Oddział wewnętrzny")), 0);
    EXPECT_EQ(Ile(p, QStringLiteral("2026-05-19 > 23-05-2026 : Oddział wewnętrzny")), 1);
}

// The stay, the firm and the doctor narrow the proposals; the composite prices follow the
// proposals they include whatever the firm or doctor.
TEST_F(ProduktyMedyczneTest, StayFirmAndDoctorNarrowTheProposals) {
    const struct {
        const char* opis;
        int pobyt, firma, lekarz;
        int h1, h2; // proposals of each procedure under plain prices
    } przypadki[] = {
        {"every stay", 0, 0, 0, 2, 2},
        {"the second stay on", Pobyt2, 0, 0, 0, 2},
        {"a firm with a firm price of one price", 0, Firma, 0, 1, 1},
        {"a doctor not among the other price's", 0, 0, Lekarz, 1, 1},
        {"that price's doctor", 0, 0, InnyLekarz, 2, 2},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        TdlgPropProdMed d;
        const QStringList p = Propozycje(d, c.pobyt, c.firma, c.lekarz);
        const auto zwykle = [&](const char* dzien) {
            const QString t = QString::fromLatin1(dzien) + QStringLiteral(" Oddział wewnętrzny : A01");
            return Ile(p, t) - Ile(p, QStringLiteral("--> ") + t);
        };
        EXPECT_EQ(zwykle("2026-05-03"), c.h1);
        EXPECT_EQ(zwykle("2026-05-20"), c.h2);
        // Each procedure under the plain price once more within the composite one.
        EXPECT_EQ(Ile(p, QStringLiteral("Pakiet badań --> ")), c.pobyt == 0 ? 2 : 1);
    }
}

// The order is by date and key, the same at every opening; ticking a proposal locks the same
// event under another price, unticking frees it.
TEST_F(ProduktyMedyczneTest, TickingAProposalLocksItsEventUnderOtherPrices) {
    TdlgPropProdMed d;
    const QStringList p = Propozycje(d, Pobyt1);
    TdlgPropProdMed d2;
    EXPECT_EQ(Propozycje(d2, Pobyt1), p);
    TKvnCheckListBox& w = *d.Wykaz();
    d.ActionList()->UpdateFormState(true, true);
    EXPECT_FALSE(d.acnZapisz->isEnabled());
    const int zlozona = Zaznacz(w, QStringLiteral("Pakiet badań --> 2026-05-03"));
    ASSERT_GE(zlozona, 0);
    EXPECT_TRUE(d.acnZapisz->isEnabled());
    for (int i = 0; i < w.count(); ++i) {
        if (i != zlozona && d.Zdarzenia().at(i) == d.Zdarzenia().at(zlozona)) {
            EXPECT_FALSE(w.item(i)->flags() & Qt::ItemIsEnabled) << i;
        }
    }
    Zaznacz(w, QStringLiteral("Pakiet badań --> 2026-05-03"), false);
    for (int i = 0; i < w.count(); ++i)
        EXPECT_TRUE(w.item(i)->flags() & Qt::ItemIsEnabled) << i;
}

// Ticked events of one composite price make one product with a component each; events of an
// ordinary price a product each. "Nie" writes nothing.
TEST_F(ProduktyMedyczneTest, SavingGroupsTheEventsOfACompositePrice) {
    for (const bool zlozona : {true, false}) {
        SCOPED_TRACE(zlozona);
        Db().Exec("DELETE FROM Skl_wyk_prod_med");
        Db().Exec("DELETE FROM Wykonania_prod_med");
        TdlgPropProdMed d;
        const QStringList p = Propozycje(d, 0, Firma);
        const QString przed = zlozona ? QStringLiteral("Pakiet badań --> ") : QString();
        for (const char* dzien : {"2026-05-03", "2026-05-20"})
            for (int i = 0; i < d.Wykaz()->count(); ++i)
                if (p.at(i).startsWith(przed + QString::fromLatin1(dzien)))
                    d.Wykaz()->item(i)->setCheckState(Qt::Checked);
        rozmowa.Script().AnswerNext(false);
        EXPECT_THROW(d.acnZapisz->Execute(), EKvnAbort);
        EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Wykonania_prod_med"), 0);
        rozmowa.Script().AnswerNext(true);
        d.acnZapisz->Execute();
        EXPECT_EQ(rozmowa.Script().Questions().last(), QStringLiteral("Czy zapamiętać wskazane dane ?"));
        const int cena = zlozona ? CenaZlozona : CenaR;
        EXPECT_EQ(
            Db().Count("SELECT COUNT(*) FROM Wykonania_prod_med WHERE CENASPRZEDAZY = :c AND ETAP = 'Z' "
                       "AND PACJENT = :p AND FIRMA = :f",
                       {cena, Pacjent, Firma}),
            zlozona ? 1 : 2);
        // The firm price of the plain one stands under the firm's contract.
        EXPECT_EQ(
            Db().Count("SELECT COUNT(*) FROM Wykonania_prod_med WHERE UMOWA = :u AND WERSJA = 1", {Umowa}),
            zlozona ? 0 : 2);
        // Each component is counted under the procedure's own price, with the record's stay, visit
        // and ward.
        EXPECT_EQ(
            Db().Count("SELECT COUNT(*) FROM Skl_wyk_prod_med WHERE TYP = 'R' AND CENASPRZEDAZY = :c AND "
                       "ZAKLAD = :z AND WIZYTA = 1 AND ((SKLADNIK = :h1 AND POBYT = :p1) OR (SKLADNIK = "
                       ":h2 AND POBYT = :p2))",
                       {CenaR, W1, H1, Pobyt1, H2, Pobyt2}),
            2);
        rozmowa.Script().Clear();
    }
}

// One product's events: the unit restriction, the one-visit and one-stay checks, a composite's
// included visit price, and nothing for a product without a price.
TEST_F(ProduktyMedyczneTest, SettlingOneProductListsWhatItsPriceCovers) {
    const auto produkt = [&](int cena) {
        dm->NoweWykonaniaProdMed();
        TKvnClientDataSet& p = *dm->WykonaniaProdMed();
        p.FieldByName(QStringLiteral("PACJENT")).SetAsInteger(Pacjent);
        p.FieldByName(QStringLiteral("POBYT")).SetAsInteger(Pobyt1);
        p.FieldByName(QStringLiteral("DATA")).SetAsDateTime(QDate(Rok, 5, 31).startOfDay());
        if (cena > 0)
            p.FieldByName(QStringLiteral("CENASPRZEDAZY")).SetAsInteger(cena);
        WTransakcji(dm.get(), [&] { dm->WykonaniaProdMedZapisz(); });
    };
    TKvnOpenDataObject o;
    o.FieldByName(QStringLiteral("WykonaniaProdMedPacjent"))->SetAsInteger(Pacjent);
    dm->WykonaniaProdMedOtworz(o);
    const struct {
        int cena;
        QStringList wykaz;
    } przypadki[] = {
        // The visit price executes on W1 only: W2's visit is left out.
        {CenaWizyty, {QStringLiteral("2026-05-21 : Oddział wewnętrzny")}},
        {ZlozonaZWizyta, {QStringLiteral("2026-05-21 : Oddział wewnętrzny")}},
        {CenaPobytu,
         {QStringLiteral("2026-05-02 > 06-05-2026 : Oddział wewnętrzny"),
          QStringLiteral("2026-05-19 > 23-05-2026 : Oddział wewnętrzny")}},
        // Without a procedure component every procedure of the stays from the product's on.
        {CenaBezSkladnika,
         {QStringLiteral("2026-05-03 Oddział wewnętrzny --> A01 Badanie krwi"),
          QStringLiteral("2026-05-20 Oddział wewnętrzny --> A01 Badanie krwi")}},
        {0, {}},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.cena);
        produkt(c.cena);
        TdlgRozlProdMed d;
        d.ParamObject = dm.get();
        d.Install();
        QStringList wykaz;
        for (int i = 0; i < d.Wykaz()->count(); ++i)
            wykaz << d.Wykaz()->item(i)->text();
        EXPECT_EQ(wykaz, c.wykaz);
        if (c.cena == ZlozonaZWizyta) {
            // The component of the ticked visit carries the included visit price.
            d.Wykaz()->item(0)->setCheckState(Qt::Checked);
            rozmowa.Script().AnswerNext(true);
            d.acnZapisz->Execute();
            EXPECT_EQ(
                Db().Count("SELECT COUNT(*) FROM Skl_wyk_prod_med WHERE WYK_PROD_MED = :k AND TYP = 'P' "
                           "AND SKLADNIK = :w AND CENASPRZEDAZY = :c AND ZAKLAD = :z AND POBYT = :p",
                           {Liczba(*dm->WykonaniaProdMed(), "KLUCZ"), Wizyta1, CenaWizyty, W1, Pobyt2}),
                1);
        }
        if (c.cena == CenaPobytu) {
            for (int i = 0; i < 2; ++i)
                d.Wykaz()->item(i)->setCheckState(Qt::Checked);
            EXPECT_THROW(d.acnZapisz->Execute(), EKvnError);
        }
    }
}

// A visit price takes one visit and a ward-stay price one stay: more ticked is refused before
// anything is asked or written.
TEST_F(ProduktyMedyczneTest, OneVisitOrOneStayPerProduct) {
    const struct {
        int cena;
        const char* blad;
    } przypadki[] = {{WizytaBezJednostek, "Można zaznaczyć tylko jedną wizytę"},
                     {CenaPobytu, "Można zaznaczyć tylko jeden pobyt na oddziale"}};
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.blad);
        Db().Exec(
            "INSERT INTO Wykonania_prod_med (KLUCZ, PACJENT, POBYT, DATA, ETAP, CENASPRZEDAZY) VALUES (:k, "
            ":p, 0, '2026-05-31', 'Z', :c)",
            {c.cena, Pacjent, c.cena});
        TKvnOpenDataObject o;
        o.FieldByName(QStringLiteral("WykonaniaProdMedPacjent"))->SetAsInteger(Pacjent);
        dm->WykonaniaProdMedOtworz(o);
        ASSERT_TRUE(dm->WykonaniaProdMed()->Locate(QStringLiteral("KLUCZ"), c.cena));
        TdlgRozlProdMed d;
        d.ParamObject = dm.get();
        d.Install();
        ASSERT_EQ(d.Wykaz()->count(), 2);
        for (int i = 0; i < 2; ++i)
            d.Wykaz()->item(i)->setCheckState(Qt::Checked);
        try {
            d.acnZapisz->Execute();
            ADD_FAILURE() << "saved";
        } catch (const EKvnError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.blad));
        }
        EXPECT_TRUE(rozmowa.Script().Questions().isEmpty());
        EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Skl_wyk_prod_med"), 0);
    }
}

} // namespace
