#include "accounting/oFinanse.h"
#include "framework/program/KvnInteraction.h"
#include "framework/session/dmDataBase.h"
#include "hospital/stay/tests/SzpitalTestBed.h"
#include "nursing/fFarmakoterapiaPielegniarki.h"
#include "nursing/gZlecenieLeku.h"
#include "orders/data/dZlecenia.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "platform/core/KvnError.h"
#include "prescriptions/medicines/dPharmindex.h"
#include "prescriptions/medicines/gPHI_OpisProduktu.h"
#include "registers/records/dmHistoria.h"
#include "stores/dProduktyMagazynu.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnCheckListBox.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/forms/KvnModal.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimeEdit>
#include <QToolButton>

namespace {

constexpr int kKetonal = 7581;
constexpr int kPyralgin = 7582;
// Ketonal on two records of the ward, the earlier to expire first; Pyralgin on one.
constexpr int kWczesniej = 7591;
constexpr int kPozniej = 7592;
constexpr int kPyralginStan = 7593;
constexpr int kZlecenie = 7599;

struct TPozycjaWykazu {
    int produkt;
    const char* nazwa;
    double ilosc;
    double dawka;
    double iloscJMiary;
};

// The nurse's drug administration over the stay object of a nurse station with the right to edit
// the ward's visits, the clock at noon of 20 March 2026, the patient on the ward since the 18th.
class FarmakoterapiaPielegniarkiTest : public SzpitalTest {
protected:
    static void SetUpTestSuite() {
        SzpitalTest::SetUpTestSuite();
        for (const auto& [klucz, nazwa] : {std::pair{kKetonal, "Ketonal"}, std::pair{kPyralgin, "Pyralgin"}})
            database->Exec(QStringLiteral("INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA, DAWKA, JM) "
                                          "VALUES (:k, :m, :n, 1, 'mg')"),
                           {klucz, klucz, QString::fromLatin1(nazwa)});
    }

    void SetUp() override {
        SzpitalTest::SetUp();
        program->UserId = QStringLiteral("PIEL1");
        program->UserName = QStringLiteral("PIEL1");
        for (const char* t :
             {"DELETE FROM RuchOddzialowy", "DELETE FROM NumeryRuchuSzpitalnego",
              "DELETE FROM DaneRuchuSzpitalnego", "DELETE FROM Pobyty", "DELETE FROM Historia",
              "DELETE FROM PozycjaObrotu", "DELETE FROM ObrotyMagazynu", "DELETE FROM WMagazynie",
              "DELETE FROM Zasoby", "DELETE FROM Prawa_uzytkownikow WHERE OSOBA = 7"})
            Db().Exec(QString::fromLatin1(t));
        PrawoDoOddzialu();
        const struct {
            int klucz;
            int produkt;
            double ilosc;
            const char* waznosc;
            const char* typ;
        } stany[] = {{kPozniej, kKetonal, 10, "2026-06-30", "B"},
                     {kWczesniej, kKetonal, 5, "2026-04-30", "A"},
                     {kPyralginStan, kPyralgin, 20, "2026-12-31", "A"}};
        for (const auto& s : stany)
            Db().Exec(QStringLiteral("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, CENA, "
                                     "DATA_WAZNOSCI, TYPWIZYTY, STATUS) VALUES (:k, :z, :p, :m, :i, 2, :d, "
                                     ":t, 'A')"),
                      {s.klucz, kOddzial, s.produkt, s.produkt, s.ilosc,
                       QDate::fromString(QString::fromLatin1(s.waznosc), Qt::ISODate),
                       QString::fromLatin1(s.typ)});
        for (const auto& s : stany)
            Db().AddOpeningBatch(s.klucz);
        pobyt = PobytNaOddzialeZMagazynem(Chwila(2026, 3, 18));
    }

    void TearDown() override {
        delete okno.data();
        SzpitalTest::TearDown();
    }

    // The window over the open stay with a new administration of now.
    TfrmFarmakoterapiaPielegniarki& Okno(bool ANowe = true) {
        Otworz(pobyt);
        obj->FCanEditOddzial = true;
        OpenForm(okno, {.ParamObject = obj->objFinanse(),
                        .ZakladOrg = kOddzial,
                        .NazwaZakladuOrg = QStringLiteral("Ward")});
        okno->OtwarcieDlaPacjenta();
        okno->ActionList()->UpdateFormState(true, true);
        if (ANowe)
            okno->actOMNowy->Execute();
        return *okno;
    }

    // The picking list of the physician's order, every position ticked.
    void Wykaz(std::initializer_list<TPozycjaWykazu> pozycje) {
        KvnDataSet& w = *okno->dmZleceniaLekow()->WykazPoz_zlec_lekow();
        if (!w.Active())
            w.CreateDataSet();
        int numer = 0;
        for (const TPozycjaWykazu& p : pozycje) {
            w.Append();
            w.FieldByName(QStringLiteral("ZLECENIE")).SetAsInteger(kZlecenie);
            w.FieldByName(QStringLiteral("POZYCJA")).SetAsInteger(++numer);
            w.FieldByName(QStringLiteral("PRODUKT")).SetAsInteger(p.produkt);
            w.FieldByName(QStringLiteral("NAZWAIOPIS")).SetAsString(QString::fromLatin1(p.nazwa));
            w.FieldByName(QStringLiteral("ILOSC")).SetAsFloat(p.ilosc);
            w.FieldByName(QStringLiteral("Dawka")).SetAsFloat(p.dawka);
            w.FieldByName(QStringLiteral("ILOSC_J_MIARY")).SetAsFloat(p.iloscJMiary);
            w.FieldByName(QStringLiteral("Wybrane")).SetAsBoolean(true);
            w.Post();
        }
    }

    // The lines written, as record:quantity:doses in the order of writing.
    QString Linie() {
        return Db()
            .Select(
                QStringLiteral("SELECT LIST(WMAGAZYNIE || ':' || CAST(ILOSC AS NUMERIC(9,2)) || ':' || "
                               "CAST(ILOSC_DAWEK AS NUMERIC(9,2)), ' ') FROM (SELECT * FROM PozycjaObrotu "
                               "WHERE PRZYCH_ROZCH = '-' ORDER BY KLUCZ)"))
            .toString();
    }
    QString Wpis() {
        return Db()
            .Select(QStringLiteral("SELECT COALESCE(ZLECENIE, 0) || '/' || CAST(KOSZT AS NUMERIC(9,2)) FROM "
                                   "Historia WHERE RODZAJ = 'L'"))
            .toString();
    }
    int Dokumenty() {
        return Db().Count(QStringLiteral("SELECT COUNT(*) FROM ObrotyMagazynu WHERE TYP_DOKUM <> 'BO'"));
    }

    int pobyt = 0;
    QPointer<TfrmFarmakoterapiaPielegniarki> okno;
    KvnClockScope zegar{Chwila(2026, 3, 20, 12)};
    KvnInteractionScope interakcja;
};

struct TBooking {
    const char* what;
    TPozycjaWykazu pozycja;
    const char* typWizyty;
    const char* linie;
    const char* wpis;
    int dokumenty;
    bool brak;
};

class BookingTest : public FarmakoterapiaPielegniarkiTest, public ::testing::WithParamInterface<TBooking> {};

TEST_P(BookingTest, TicksOfTheOrderAreBookedFromTheWardStock) {
    const TBooking& c = GetParam();
    TfrmFarmakoterapiaPielegniarki& o = Okno();
    Wykaz({c.pozycja});
    o.ZapisZlecenia(QString::fromLatin1(c.typWizyty));
    EXPECT_EQ(Linie(), QString::fromLatin1(c.linie));
    EXPECT_EQ(Wpis(), QString::fromLatin1(c.wpis).replace(QStringLiteral("%1"), QString::number(kZlecenie)));
    EXPECT_EQ(Dokumenty(), c.dokumenty);
    const QString uwagi =
        Db().Select(QStringLiteral("SELECT COALESCE(UWAGI, '') FROM Historia WHERE RODZAJ = 'L'")).toString();
    if (c.brak) {
        EXPECT_EQ(uwagi, QStringLiteral("Na stanie brakuje leków :\n\rKetonal"));
        EXPECT_EQ(interakcja.Script().Messages(),
                  QStringList{QStringLiteral("Na stanie brakuje leków :\n\r\n\rKetonal")});
    } else {
        EXPECT_EQ(uwagi, QString());
        EXPECT_EQ(interakcja.Script().Messages(), QStringList());
    }
    // Nothing stays held after the run.
    EXPECT_EQ(
        Db().Count(QStringLiteral("SELECT COUNT(*) FROM Zasoby WHERE ZASOB STARTING WITH 'WMAGAZYNIE'")), 0);
}

// Ketonal: 5 units expiring in April (7591, visit type A), 10 in June (7592, type B); price 2.
INSTANTIATE_TEST_SUITE_P(
    Orders, BookingTest,
    ::testing::Values(
        TBooking{"stock equal to the need",
                 {kKetonal, "Ketonal", 15, 1, 1},
                 "",
                 "7591:5.00:5.00 7592:10.00:10.00",
                 "%1/30.00",
                 1,
                 false},
        TBooking{"the earlier expiry whole, then the next",
                 {kKetonal, "Ketonal", 7, 1, 1},
                 "",
                 "7591:5.00:5.00 7592:2.00:2.00",
                 "%1/14.00",
                 1,
                 false},
        TBooking{"doses in order units",
                 {kKetonal, "Ketonal", 6, 4, 2},
                 "",
                 "7591:3.00:1.50",
                 "%1/6.00",
                 1,
                 false},
        TBooking{"dose 0", {kKetonal, "Ketonal", 2, 0, 1}, "", "", "%1/0.00", 1, false},
        TBooking{
            "no order units per stock unit", {kKetonal, "Ketonal", 2, 1, 0}, "", "", "%1/0.00", 1, false},
        TBooking{"short of stock", {kKetonal, "Ketonal", 16, 1, 1}, "", "", "0/0.00", 0, true},
        TBooking{"the visit type's stock only",
                 {kKetonal, "Ketonal", 7, 1, 1},
                 "B",
                 "7592:7.00:7.00",
                 "%1/14.00",
                 1,
                 false},
        TBooking{
            "short of the visit type's stock", {kKetonal, "Ketonal", 6, 1, 1}, "A", "", "0/0.00", 0, true}),
    [](const auto& info) {
        QString n = QString::fromLatin1(info.param.what);
        n.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")));
        return n.toStdString();
    });

TEST_F(FarmakoterapiaPielegniarkiTest, AHeldStockRecordEndsTheRunAndWhatWasBookedIsInTheEntry) {
    TfrmFarmakoterapiaPielegniarki& o = Okno();
    Wykaz({{kPyralgin, "Pyralgin", 3, 1, 1}, {kKetonal, "Ketonal", 2, 1, 1}});
    TdmDataBase inna;
    ASSERT_TRUE(LoginSysdba(inna, *database).ok);
    ASSERT_TRUE(inna.ResourceAssign(inna.UserKey(), inna.ConnectionId(),
                                    QStringLiteral("WMAGAZYNIE.%1*=1").arg(kWczesniej), false, false, {}, 0,
                                    {}));
    try {
        o.ZapisZlecenia({});
        ADD_FAILURE() << "booked a held record";
    } catch (const EKvnError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("Dane zajęte, proszę spróbować ponownie za chwilę"));
    }
    // The Pyralgin went out of the stock and its cost and the order are in the saved entry.
    EXPECT_EQ(Linie(), QStringLiteral("7593:3.00:3.00"));
    EXPECT_EQ(Wpis(), QStringLiteral("%1/6.00").arg(kZlecenie));
    EXPECT_EQ(
        Db().Select(QStringLiteral("SELECT ILOSC FROM WMagazynie WHERE KLUCZ = :k"), {kWczesniej}).toDouble(),
        5);
    // A cancel of what is left in the window loses none of it.
    o.actOMAnuluj->Execute();
    EXPECT_EQ(Wpis(), QStringLiteral("%1/6.00").arg(kZlecenie));
    inna.ResourceRelease(inna.UserKey(), inna.ConnectionId(),
                         QStringLiteral("WMAGAZYNIE.%1*=1").arg(kWczesniej), false, {}, 0);
}

// The picking dialog over a physician's order of the stay with Ketonal in the morning and
// Pyralgin in the evening, both given by the stock unit.
class ZlecenieLekuTest : public FarmakoterapiaPielegniarkiTest {
protected:
    void SetUp() override {
        FarmakoterapiaPielegniarkiTest::SetUp();
        Db().Exec(QStringLiteral("UPDATE Produkty SET ILOSC_J_MIARY = 1 WHERE KLUCZ IN (:a, :b)"),
                  {kKetonal, kPyralgin});
        Db().Exec(QStringLiteral("DELETE FROM Poz_zlec_lekow"));
        Db().Exec(QStringLiteral("DELETE FROM Zlecenia WHERE TYP = 'F'"));
        program->Params.SetSection(QStringLiteral("PoraPodaniaLeku"),
                                   QStringLiteral("R=Rano\r\nW=Wieczór\r\n"), aplmClear);
    }

    void Zlecenie() {
        Db().Exec(
            QStringLiteral("INSERT INTO Zlecenia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, ZLC_ZAKLAD, TYP, "
                           "RODZAJ, STAN, PILNOSC, DATA) VALUES (:k, :p, :o, 1, :z, :z2, 'F', 'S', 'D', 'R', "
                           ":d)"),
            {kZlecenie, kPacjent, pobyt, kOddzial, kOddzial, Chwila(2026, 3, 19)});
        int nr = 0;
        for (const auto& [produkt, nazwa, pora] :
             {std::tuple{kKetonal, "Ketonal", "R"}, std::tuple{kPyralgin, "Pyralgin", "W"}})
            Db().Exec(
                QStringLiteral("INSERT INTO Poz_zlec_lekow (KLUCZ, ZLECENIE, POZYCJA, POBYT, MATERIAL, "
                               "PRODUKT, NAZWAIOPIS, ILOSC, JM, PORA_PODANIA, DROGA_PODANIA, DATA_OD) VALUES "
                               "(GEN_ID(GET_UNIQUE_KEY_GEN, 1), :z, :n, :p, :m, :pr, :na, 1, 'tabl', :pora, "
                               "'D', :d)"),
                {kZlecenie, ++nr, pobyt, produkt, produkt, QString::fromLatin1(nazwa),
                 QString::fromLatin1(pora), Chwila(2026, 3, 19)});
    }

    // Runs "&Wg zlecenia" with the dialog worked by the step; whether it closed with OK.
    bool WgZlecenia(const std::function<bool(TdlgZlecenieLeku&)>& krok) {
        TfrmFarmakoterapiaPielegniarki& o = *okno;
        o.ActionList()->UpdateFormState(true, true);
        EXPECT_TRUE(o.actZeZlecenia1->isEnabled());
        bool ok = false;
        KvnModalScope modal;
        modal.Next([&](QWidget& w) {
            auto& d = dynamic_cast<TdlgZlecenieLeku&>(w);
            d.ActionList()->UpdateFormState(true, true);
            ok = krok(d);
            return ok;
        });
        o.actZeZlecenia1->Execute();
        EXPECT_TRUE(modal.AllUsed());
        return ok;
    }

    static int Wybrane(TdlgZlecenieLeku& d) { return d.dmZlecenia()->PL_wybrano; }
    static bool Pobierz(TdlgZlecenieLeku& d) {
        d.ActionList()->UpdateFormState(true, true);
        if (!d.acnOK()->isEnabled())
            return false;
        d.acnOK()->Execute();
        return d.result() == QDialog::Accepted;
    }
};

TEST_F(ZlecenieLekuTest, WithoutAnOrderTheLabelSaysSoInRedAndNothingCanBeTaken) {
    Okno();
    WgZlecenia([](TdlgZlecenieLeku& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Leki ze zlecenia"));
        EXPECT_EQ(d.lOpis->text(), QStringLiteral("BRAK ZLECENIA"));
        EXPECT_TRUE(d.lOpis->styleSheet().contains(QStringLiteral("red")));
        EXPECT_FALSE(d.acnOK()->isEnabled());
        EXPECT_EQ(d.btnOK()->text(), QStringLiteral("&Pobierz"));
        // The ward keeps no stock by visit type.
        EXPECT_FALSE(d.cbTypPobytu->isVisibleTo(&d));
        return false;
    });
    EXPECT_EQ(Linie(), QString());
}

// "Opis produktu z bazy Pharmindex" shows the drug database's package of the line's product.
TEST_F(ZlecenieLekuTest, TheDrugDatabaseDescribesTheLinesPackage) {
    Zlecenie();
    Db().Exec(QStringLiteral("INSERT INTO Kody_produktow (KLUCZ, PRODUKT, TYP, KOD) VALUES "
                             "(GEN_ID(GET_UNIQUE_KEY_GEN, 1), :p, 'PHI', '555')"),
              {kKetonal});
    Db().Exec(QStringLiteral("INSERT INTO PHI_DrugForms (PACKAGEID, DRUGID, DRUGSHORTNAME, STATUS) VALUES "
                             "(555, 55, 'Ketonal', 'active')"));
    TfrmFarmakoterapiaPielegniarki& o = Okno();
    o.ActionList()->UpdateFormState(true, true);
    bool wlaczona = false;
    QString pakiet;
    KvnModalScope modal;
    modal.Next([&](QWidget& w) {
        auto& d = dynamic_cast<TdlgZlecenieLeku&>(w);
        KvnDataSet& lista = *d.dmZlecenia()->WykazPoz_zlec_lekow();
        EXPECT_TRUE(lista.Locate(QStringLiteral("PRODUKT"), kKetonal));
        d.KvnTestForm();
        d.ActionList()->UpdateFormState(true, true);
        wlaczona = d.actPharmindex->isEnabled();
        if (wlaczona)
            d.actPharmindex->Execute();
        return false;
    });
    modal.Next([&](QWidget& w) {
        pakiet = dynamic_cast<TdlgPHI_OpisProduktu&>(w)
                     .dmPharmindex()
                     ->WykazLekow()
                     ->FieldByName(QStringLiteral("PACKAGEID"))
                     .AsString();
        return true;
    });
    o.actZeZlecenia1->Execute();
    EXPECT_TRUE(modal.AllUsed());
    EXPECT_TRUE(wlaczona);
    EXPECT_EQ(pakiet, QStringLiteral("555"));
}

TEST_F(ZlecenieLekuTest, AllTicksEverythingAndHiddenTicksAreNeitherCountedNorBooked) {
    Zlecenie();
    TfrmFarmakoterapiaPielegniarki& o = Okno();
    // The morning's drugs only, as the nurse set the bar.
    o.clPoraPodania->SetValue(QStringLiteral("R"));
    const bool ok = WgZlecenia([](TdlgZlecenieLeku& d) {
        EXPECT_TRUE(d.lOpis->text().startsWith(QStringLiteral("BRAK PODPISU : ")))
            << d.lOpis->text().toStdString();
        KvnDataSet& w = *d.dmZlecenia()->WykazPoz_zlec_lekow();
        EXPECT_EQ(w.RecordCount(), 1);
        d.rgFiltrowanie->button(1)->click();
        EXPECT_EQ(w.RecordCount(), 2);
        d.btnPlus->click();
        EXPECT_EQ(Wybrane(d), 2);
        d.btnMinus->click();
        EXPECT_EQ(Wybrane(d), 0);
        d.btnPlus->click();
        // Back to the conditions: the evening's tick stays, but neither counts nor is booked.
        d.rgFiltrowanie->button(0)->click();
        EXPECT_EQ(Wybrane(d), 1);
        d.rgFiltrowanie->button(1)->click();
        EXPECT_EQ(Wybrane(d), 2);
        d.rgFiltrowanie->button(0)->click();
        return Pobierz(d);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(Linie(), QStringLiteral("7591:1.00:1.00"));
    EXPECT_EQ(Wpis(), QStringLiteral("%1/2.00").arg(kZlecenie));
}

TEST_F(ZlecenieLekuTest, AWardKeepingItsStockByVisitTypeBooksTheChosenTypesStock) {
    Zlecenie();
    const QVariant dane =
        Db().Select(QStringLiteral("SELECT DANE FROM Zaklady WHERE KLUCZ = :z"), {kOddzial});
    const auto przywroc = qScopeGuard([&] {
        Db().Exec(QStringLiteral("UPDATE Zaklady SET DANE = :d WHERE KLUCZ = :z"), {dane, kOddzial});
    });
    Db().Exec(QStringLiteral("UPDATE Zaklady SET DANE = :d WHERE KLUCZ = :z"),
              {QStringLiteral("[Domyslne]\r\nDoraviziWgTypuWizyty=T\r\n"), kOddzial});
    program->Params.SetSection(QStringLiteral("TypyPobytowSzpitalnych"),
                               QStringLiteral("A;Planowy\r\nB;Nagły\r\n"), aplmClear);
    Db().Exec(QStringLiteral("UPDATE Pobyty SET TYPWIZYTY = 'B' WHERE KLUCZ = :p"), {pobyt});
    Okno();
    const bool ok = WgZlecenia([](TdlgZlecenieLeku& d) {
        EXPECT_TRUE(d.cbTypPobytu->isVisibleTo(&d));
        EXPECT_EQ(d.cbTypPobytu->Value(), QStringLiteral("B")) << "the stay's visit type";
        EXPECT_EQ(d.cbTypPobytu->count(), 2);
        KvnDataSet& w = *d.dmZlecenia()->WykazPoz_zlec_lekow();
        if (!w.Locate(QStringLiteral("PRODUKT"), kKetonal))
            return false;
        // Only the June batch is of the stay's type.
        EXPECT_DOUBLE_EQ(w.FieldByName(QStringLiteral("Stan")).AsFloat(), 10);
        w.Edit();
        w.FieldByName(QStringLiteral("Wybrane")).SetAsBoolean(true);
        w.Post();
        return Pobierz(d);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(Linie(), QStringLiteral("7592:1.00:1.00"));
}

TEST_F(ZlecenieLekuTest, AnErrorOfTheBookingClosesTheDialogAndPassesOn) {
    Zlecenie();
    Okno();
    TdmDataBase inna;
    ASSERT_TRUE(LoginSysdba(inna, *database).ok);
    const QString zasob = QStringLiteral("WMAGAZYNIE.%1*=1").arg(kWczesniej);
    ASSERT_TRUE(inna.ResourceAssign(inna.UserKey(), inna.ConnectionId(), zasob, false, false, {}, 0, {}));
    QDialog::DialogCode wynik = QDialog::Rejected;
    try {
        WgZlecenia([&wynik](TdlgZlecenieLeku& d) {
            d.rgFiltrowanie->button(1)->click();
            d.btnPlus->click();
            const auto koniec = qScopeGuard([&] { wynik = QDialog::DialogCode(d.result()); });
            return Pobierz(d);
        });
        ADD_FAILURE() << "booked a held record";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Dane zajęte, proszę spróbować ponownie za chwilę"));
    }
    EXPECT_EQ(wynik, QDialog::Accepted);
    inna.ResourceRelease(inna.UserKey(), inna.ConnectionId(), zasob, false, {}, 0);
}

TEST_F(ZlecenieLekuTest, AReplacedProductBringsItsFieldsAndItsRoundedStock) {
    Zlecenie();
    constexpr int kForte = 7583;
    Db().Exec(QStringLiteral(
                  "INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA, OPIS_1, DAWKA, JM, JM_EWID, "
                  "ILOSC_J_MIARY, ILOSC_W_OPAK, JM_OPAK) VALUES (:k, :m, 'Ketonal forte', 'tabl. 100 mg', "
                  "2, 'mg', 'tabl', 0.5, 3, 'op')"),
              {kForte, kForte});
    Db().Exec(QStringLiteral(
                  "INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, CENA, STATUS) VALUES "
                  "(7594, :z, :p, :p2, 1.23456, 2, 'A')"),
              {kOddzial, kForte, kForte});
    Db().AddOpeningBatch(7594);
    Okno();
    WgZlecenia([&](TdlgZlecenieLeku& d) {
        EXPECT_TRUE(d.btnProdukt->isVisibleTo(&d));
        TdmProduktyMagazynu produkty;
        produkty.WykazProduktowOtworz(QStringLiteral("forte"), kOddzial, true, 0, false);
        d.ZamienProdukt(*produkty.WykazProduktow());
        const KvnDataSet& w = *d.dmZlecenia()->WykazPoz_zlec_lekow();
        const auto pole = [&w](const char* name) {
            return w.FieldByName(QString::fromLatin1(name)).AsString();
        };
        EXPECT_EQ(pole("PRODUKT"), QString::number(kForte));
        EXPECT_EQ(pole("MATERIAL"), QString::number(kForte));
        EXPECT_EQ(pole("NAZWAIOPIS"), QStringLiteral("Ketonal forte, tabl. 100 mg"));
        EXPECT_DOUBLE_EQ(w.FieldByName(QStringLiteral("Dawka")).AsFloat(), 2);
        EXPECT_DOUBLE_EQ(w.FieldByName(QStringLiteral("ILOSC")).AsFloat(), 2);
        EXPECT_DOUBLE_EQ(w.FieldByName(QStringLiteral("ILOSC_J_MIARY")).AsFloat(), 0.5);
        EXPECT_EQ(pole("JM_ZUZYCIA"), QStringLiteral("tabl"));
        EXPECT_EQ(pole("JM_OPAK"), QStringLiteral("op"));
        EXPECT_DOUBLE_EQ(w.FieldByName(QStringLiteral("Stan")).AsFloat(), 1.2346);
        EXPECT_DOUBLE_EQ(w.FieldByName(QStringLiteral("StanOpak")).AsFloat(), 0.41);
        EXPECT_EQ(w.State(), KvnDataSetState::Browse);
        return false;
    });
}

TEST_F(FarmakoterapiaPielegniarkiTest, ANewEntryTakesTheBarsMomentOrAPassedDischarge) {
    const struct {
        const char* what;
        const char* wypis;
        QDateTime data;
    } cases[] = {{"on the ward", nullptr, Chwila(2026, 3, 20, 8, 30)},
                 {"discharged yesterday", "2026-03-19 15:00", Chwila(2026, 3, 19, 15)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        delete okno.data();
        Db().Exec(QStringLiteral("DELETE FROM Historia"));
        if (c.wypis)
            Db().Exec(
                QStringLiteral("UPDATE RuchOddzialowy SET STAN = 'Z', WYP_DATA = :w WHERE POBYT = :p"),
                {QDateTime::fromString(QString::fromLatin1(c.wypis), QStringLiteral("yyyy-MM-dd HH:mm")),
                 pobyt});
        TfrmFarmakoterapiaPielegniarki& o = Okno(false);
        EXPECT_EQ(o.tDomyslnyCzasPodania->time(), QTime(12, 0)) << "now, when the window came";
        o.tDomyslnyCzasPodania->setTime(QTime(8, 30));
        o.ActionList()->UpdateFormState(true, true);
        ASSERT_TRUE(o.actOMNowy->isEnabled());
        o.actOMNowy->Execute();
        EXPECT_EQ(Db().Select(QStringLiteral("SELECT DATA FROM Historia WHERE RODZAJ = 'L'")).toDateTime(),
                  c.data);
    }
}

TEST_F(FarmakoterapiaPielegniarkiTest, AStayDischargedLongerThanTheDelayIsReadOnlyButForSysdbaOrTheArchive) {
    // The clock stands on the 20th; a stay is current through the day after the discharge plus the
    // delay days.
    const struct {
        const char* wypis;
        int dni;
        const char* uzytkownik;
        bool archiwum;
        bool biezaca;
    } cases[] = {{"2026-03-19 15:00", 0, "PIEL1", false, true},
                 {"2026-03-18 15:00", 0, "PIEL1", false, false},
                 {"2026-03-18 15:00", 1, "PIEL1", false, true},
                 {"2026-03-18 15:00", 0, "SYSDBA", false, true},
                 {"2026-03-18 15:00", 0, "PIEL1", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.wypis) + " " + std::to_string(c.dni) + " " + c.uzytkownik);
        delete okno.data();
        Db().Exec(
            QStringLiteral("UPDATE RuchOddzialowy SET STAN = 'Z', WYP_DATA = :w WHERE POBYT = :p"),
            {QDateTime::fromString(QString::fromLatin1(c.wypis), QStringLiteral("yyyy-MM-dd HH:mm")), pobyt});
        program->Variables.WriteAsInteger(QStringLiteral("Firma"), QStringLiteral("DniOpoznienia"), c.dni);
        program->UserName = QString::fromLatin1(c.uzytkownik);
        obj->UprawnieniaArchiwum = c.archiwum;
        TfrmFarmakoterapiaPielegniarki& o = Okno(false);
        o.KvnTestForm();
        EXPECT_EQ(o.GetFormState(QStringLiteral("BIEZACAWIZYTA")), c.biezaca);
        EXPECT_EQ(o.actOMNowy->isEnabled(), c.biezaca);
    }
}

TEST_F(FarmakoterapiaPielegniarkiTest, BlokadaFollowsTheWardsFlagOverAnEntryWithLaterOnes) {
    const QVariant dane =
        Db().Select(QStringLiteral("SELECT DANE FROM Zaklady WHERE KLUCZ = :z"), {kOddzial});
    const auto przywroc = qScopeGuard([&] {
        Db().Exec(QStringLiteral("UPDATE Zaklady SET DANE = :d WHERE KLUCZ = :z"), {dane, kOddzial});
    });
    for (const bool flaga : {false, true}) {
        SCOPED_TRACE(flaga);
        delete okno.data();
        Db().Exec(QStringLiteral("DELETE FROM Historia"));
        Db().Exec(
            QStringLiteral("UPDATE Zaklady SET DANE = :d WHERE KLUCZ = :z"),
            {flaga ? QVariant(dane.toString() + QStringLiteral("\r\n[Domyslne]\r\nBlokPoprzednieLeki=T\r\n"))
                   : dane,
             kOddzial});
        TfrmFarmakoterapiaPielegniarki& o = Okno(false);
        o.NowePodanie(Chwila(2026, 3, 20, 8));
        const int pierwsze =
            o.dmHistoriaFarmakoterapii()->Historia()->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
        o.NowePodanie(Chwila(2026, 3, 20, 10));
        o.OtwarcieFarmakoterapii();
        ASSERT_TRUE(o.dmHistoriaFarmakoterapii()->Historia()->Locate(QStringLiteral("KLUCZ"), pierwsze));
        o.KvnTestForm();
        EXPECT_EQ(o.GetFormState(QStringLiteral("BLOKADA")), flaga);
        EXPECT_EQ(o.GetFormState(QStringLiteral("CANEDIT")), !flaga);
        EXPECT_EQ(o.actZeZlecenia1->isEnabled(), !flaga);
    }
}

} // namespace
