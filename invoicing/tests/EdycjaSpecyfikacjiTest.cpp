#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/oAutomaty.h"
#include "accounting/oFinanse.h"
#include "accounting/tests/KsiegiTestBed.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/text/KvnFuncNumbers.h"
#include "invoicing/dSprzedazZakupy.h"
#include "invoicing/tests/OknoFakturSprzedazy.h"
#include "invoicing/tests/OknoFakturTestSetup.h"
#include "pharmacy/fStanyMagazynu.h"
#include "pharmacy/tmpProduktyMagazynu.h"
#include "registers/firms/dmCennikiSprzedazy.h"
#include "registers/firms/sWyborCeny.h"
#include "stores/oMagazynu.h"
#include "stores/sStanyMagazynowe.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnCustomAction.h"
#include "ui/controls/KvnCheckBox.h"
#include "ui/dbcontrols/KvnDBButtonedEdit.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/forms/KvnModal.h"
#include "ui/grid/KvnDBGrid.h"

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class EdycjaSpecyfikacjiTest : public KsiegiTest {
protected:
    static constexpr int Faktura = 9301;
    static constexpr int Cennik = 62001;
    static constexpr int CennikMagazynu = 62010;
    static constexpr int Pozycja = 62002;
    static constexpr int PozycjaDwochJednostek = 62003;
    static constexpr int PozycjaJednejJednostki = 62004;
    static constexpr int Magazyn = 62103;

    static void SetUpTestSuite() {
        KsiegiTest::SetUpTestSuite();
        const struct {
            int klucz;
            const char* grupa;
            const char* typ;
        } zaklady[] = {
            {62101, "A", ""}, {62102, "A", ""}, {Magazyn, "R", ""}, {62104, "G", "X"}, {62105, "A", ""}};
        for (const auto& z : zaklady)
            database->Exec(
                "INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, TYPODDZIALU) VALUES (:k, 'Jednostka', :g, :t)",
                {z.klucz, QString::fromLatin1(z.grupa), QString::fromLatin1(z.typ)});
        database->Exec(
            "INSERT INTO CennikiSprzedazy (KLUCZ, TYP, IDENT, NAZWA) VALUES (:k, 'O', 'KOM', 'Komercyjny')",
            {Cennik});
        const struct {
            int klucz, zaklad;
            const char* typ;
        } cenniki[] = {
            {CennikMagazynu, Magazyn, "M"}, {62011, 62104, "M"}, {62012, 62105, "M"}, {62013, 62101, "P"}};
        for (const auto& c : cenniki)
            database->Exec(
                "INSERT INTO CennikiSprzedazy (KLUCZ, TYP, IDENT, NAZWA, ZAKLAD) VALUES (:k, :t, :i, "
                "'Magazyn', :z)",
                {c.klucz, QString::fromLatin1(c.typ), QString::number(c.klucz % 100), c.zaklad});
        const char* cena =
            "INSERT INTO CenySprzedazy (KLUCZ, CENNIK, TYP, RODZAJ, IDENT, NAZWA, CENA, VAT, JM, SWW, "
            "DLAURZEDU, FRASPLITPAYMENT) VALUES (:k, :c, 'O', 'O', :i, :n, :cena, :vat, 'szt', "
            "'86.10', :u, :sp)";
        database->Exec(cena, {Pozycja, Cennik, "W1", "Wizyta", 123.45, "A", "O", "T"});
        database->Exec(cena, {PozycjaDwochJednostek, Cennik, "W2", "Badanie", 50, "", "", ""});
        database->Exec(cena, {PozycjaJednejJednostki, Cennik, "W3", "Porada", 80, "A", "", ""});
        for (const auto& [poz, zaklad] : {std::pair{PozycjaDwochJednostek, 62101},
                                          {PozycjaDwochJednostek, 62102},
                                          {PozycjaJednejJednostki, 62102}})
            database->Exec("INSERT INTO JednostkiWykonujace (CENASPRZEDAZY, ZAKLAD) VALUES (:c, :z)",
                           {poz, zaklad});
    }

    void SetUp() override {
        KsiegiTest::SetUp();
        UstawProgramFaktur(*program, *module, Rok);
        program->Params.SetSection(QStringLiteral("RodzajeCen"),
                                   QStringList{QStringLiteral("D1;Detal;0.125"), QStringLiteral("H;Hurt;10")},
                                   aplmClear);
        for (const char* t : {"DELETE FROM Zasoby", "DELETE FROM SpecyfikacjaFaktury WHERE DOKUMENT = 9301",
                              "DELETE FROM DokumentyKsiegowe WHERE KLUCZ = 9301"})
            Db().Exec(QString::fromLatin1(t));
        const QDate dzien(Rok, 5, 10);
        Db().Exec(
            "INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, TYP, DEFINICJA, NR_DOKUM, SYMBOL, DATA_REJ, "
            "DATA_WYST, DATA_SPRZ, DATA_OTRZ, DATA_PLAT, WINIEN, MA, TERMIN_PLAT, TYPDOTYCZY, DANE) VALUES "
            "(:k, :r, 5, 'F', 101, '1', 'FV/1', :d, :d2, :d3, :d4, :d5, 0, 0, 7, 'K', :dane)",
            {Faktura, Rok, dzien, dzien, dzien, dzien, dzien,
             QStringLiteral("[Ogolne]\r\nBonifikata=5\r\nRodzajeCen=D1\r\n")});
        OtworzOknoFaktur(okno, Rok, Faktura);
        // The register's resources held, as the window holds them for its document: writable.
        ASSERT_TRUE(okno->RezerwacjaZasobow(Rok, 5, QStringLiteral("F"), QString(), 0, Faktura));
    }

    void TearDown() override {
        delete okno.data();
        KsiegiTest::TearDown();
    }

    TKvnClientDataSet& Linia() { return *okno->dmSprzedazZakupy()->SpecyfikacjaFaktury(); }
    QString Pole(const char* name) {
        return Linia().FieldByName(QString::fromLatin1(name)).AsString().trimmed();
    }
    double Liczba(const char* name) { return Linia().FieldByName(QString::fromLatin1(name)).AsFloat(); }
    void Ustaw(const char* name, const QVariant& value) {
        Linia().FieldByName(QString::fromLatin1(name)).SetValue(value);
    }
    // The price module standing on one position, as the price picker leaves it.
    KvnDataSet& NaPozycji(int pozycja) {
        okno->dmCennikiSprzedazy()->CenyOtworz(pozycja);
        return *okno->dmCennikiSprzedazy()->CenySprzedazy();
    }
    void Odswiez() { okno->ActionList()->UpdateFormState(true, true); }
    // The register's default rate, as the window takes it when the register is chosen.
    void StawkaRejestru(const QString& stawka) {
        okno->OpisDefDokksiegowego->DomyslnaStawkaVAT = stawka;
        okno->SetRejestr(101);
        okno->PoZmianieRejestru();
    }

    QPointer<OknoFakturSprzedazy> okno;
};

// A price position fills the line: its list and key, its name unless the line has an e-payment,
// its VAT rate or the register's, the office kind, its one executing unit (two leave the line's),
// the discounted price rounded to five places, and the split-payment mark.
TEST_F(EdycjaSpecyfikacjiTest, APricePositionFillsTheLine) {
    const struct {
        int pozycja;
        int eRozliczenie;
        const char* opis;
        int zaklad;
        QString oczekiwanyOpis;
        const char* vat;
        const char* urzad;
        int oczekiwanyZaklad;
        const char* split;
    } cases[] = {
        {Pozycja, 0, "", 0, QStringLiteral("Wizyta"), "A", "FO", 0, "T"},
        {Pozycja, 0, "Stary opis", 0, QStringLiteral("Wizyta"), "A", "FO", 0, "T"},
        {Pozycja, 1, "Opis e-płatności", 0, QStringLiteral("Opis e-płatności"), "A", "FO", 0, "T"},
        {PozycjaDwochJednostek, 0, "", 62105, QStringLiteral("Badanie"), "B", "FP", 62105, ""},
        {PozycjaJednejJednostki, 0, "", 62105, QStringLiteral("Porada"), "A", "FP", 62102, ""},
    };
    StawkaRejestru(QStringLiteral("B"));
    for (const auto& c : cases) {
        okno->NowaPozycja();
        ASSERT_DOUBLE_EQ(Liczba("BONIFIKATA"), 5) << "the header's discount";
        Ustaw("EROZLICZENIE", c.eRozliczenie);
        Ustaw("OPIS", QString::fromUtf8(c.opis));
        if (c.zaklad > 0)
            Ustaw("ZAKLAD", c.zaklad);
        KvnDataSet& cena = NaPozycji(c.pozycja);
        const double biezaca = cena.FieldByName(QStringLiteral("BiezacaCena")).AsFloat();
        okno->WybranaCena();
        EXPECT_EQ(Linia().FieldByName(QStringLiteral("CENNIK")).AsInteger(), Cennik);
        EXPECT_EQ(Linia().FieldByName(QStringLiteral("POZYCJACENNIKA")).AsInteger(), c.pozycja);
        EXPECT_EQ(Pole("OPIS"), c.oczekiwanyOpis) << c.pozycja << " " << c.eRozliczenie;
        EXPECT_EQ(Pole("TYPVAT"), QString::fromLatin1(c.vat)) << c.pozycja;
        EXPECT_EQ(Pole("DLAURZEDU"), QString::fromLatin1(c.urzad)) << c.pozycja;
        EXPECT_EQ(Pole("JM"), QStringLiteral("szt"));
        EXPECT_EQ(Pole("SWW"), QStringLiteral("86.10"));
        EXPECT_EQ(Linia().FieldByName(QStringLiteral("ZAKLAD")).AsInteger(), c.oczekiwanyZaklad) << c.pozycja;
        EXPECT_DOUBLE_EQ(Liczba("CENA"), RoundValue(biezaca * 95 / 100, 5)) << c.pozycja;
        EXPECT_EQ(Pole("FRASPLITPAYMENT"), QString::fromLatin1(c.split)) << c.pozycja;
        okno->actSpcAnuluj->Execute();
    }
}

// The picker takes the document's margin in whole hundredths of a percent, halves to even.
TEST_F(EdycjaSpecyfikacjiTest, TheDocumentsMarginReachesThePickerInHundredths) {
    const struct {
        double marza;
        int setne;
    } cases[] = {{0.125, 12}, {0.375, 38}, {0, 0}, {10, 1000}, {-0.125, -12}};
    for (const auto& c : cases)
        EXPECT_EQ(TfrmFakturyZakupyTemplate::MarzaDlaWyboruCeny(c.marza), c.setne) << c.marza;

    ASSERT_DOUBLE_EQ(okno->MarzaDokumentu(), 0.125);
    okno->NowaPozycja();
    Ustaw("CENNIK", Cennik);
    KvnModalScope modal;
    int marza = -1;
    QString cenniki;
    modal.Next([&](QWidget& window) {
        auto& f = dynamic_cast<TSkWyborCeny&>(window);
        marza = f.ArgsAsInteger(6);
        cenniki = f.ArgsAsString(0);
        f.SetModalResult(mrCancel);
        return true;
    });
    okno->WyborPozycjiCennika();
    EXPECT_TRUE(modal.AllUsed());
    EXPECT_EQ(marza, 12);
    EXPECT_EQ(Linia().FieldByName(QStringLiteral("POZYCJACENNIKA")).AsInteger(), 0)
        << "a cancel changes nothing";
}

// A store's price list opens the stock look-up: on a sales register only items in stock, which the
// user cannot change; on a purchase register the user may, and the button offers the store commands.
TEST_F(EdycjaSpecyfikacjiTest, TheStockLookUpIsLimitedOnSalesOnly) {
    const struct {
        const char* typ;
        bool niezerowe;
        bool zmiana;
        bool polecenia;
    } cases[] = {{"F", true, false, false}, {"Z", false, true, true}};
    for (const auto& c : cases) {
        okno->Typ = QString::fromLatin1(c.typ);
        // The context was worked out for the other type of window.
        okno->FCennik = 0;
        okno->NowaPozycja();
        Ustaw("CENNIK", CennikMagazynu);
        KvnModalScope modal;
        bool niezerowe = false, zmiana = false;
        QString typ;
        int zaklad = 0;
        modal.Next([&](QWidget& window) {
            auto& f = dynamic_cast<TskStanyMagazynowe&>(window);
            niezerowe = f.TylkoNiezerowe->isChecked();
            zmiana = f.TylkoNiezerowe->isEnabled();
            typ = f.ArgsAsString(0);
            zaklad = f.ArgsAsInteger(1);
            f.SetModalResult(mrCancel);
            return true;
        });
        okno->WyborPozycjiCennika();
        EXPECT_TRUE(modal.AllUsed()) << c.typ;
        if (c.niezerowe) {
            EXPECT_TRUE(niezerowe) << c.typ;
        }
        EXPECT_EQ(zmiana, c.zmiana) << c.typ;
        EXPECT_EQ(typ, QStringLiteral("L")) << "a medical unit's store keeps drugs";
        EXPECT_EQ(zaklad, Magazyn);
        EXPECT_EQ(okno->SPozycjaCennika->DictMenu() != nullptr, c.polecenia) << c.typ;
        EXPECT_EQ(Linia().FieldByName(QStringLiteral("WMAGAZYNIE")).AsInteger(), 0)
            << "a cancel changes nothing";
        okno->actSpcAnuluj->Execute();
    }
}

// The price-list context: a store list gives its unit and the material type of the unit's group,
// the stock quantity and unit show and the labels name both; an ordinary list has none of it.
TEST_F(EdycjaSpecyfikacjiTest, ThePriceListContextFollowsTheLinesList) {
    const struct {
        int cennik;
        int zaklad;
        const char* typCennika;
        const char* typMaterialu;
        QString jmEwid;
    } cases[] = {{CennikMagazynu, Magazyn, "M", "L", QStringLiteral("JednostkiMiaryLekow")},
                 {62011, 62104, "M", "X", QStringLiteral("JednostkiMiaryMaterialow")},
                 {62012, 62105, "M", "M", QStringLiteral("JednostkiMiaryMaterialow")},
                 {62013, 62101, "P", "", QStringLiteral("JednostkiMiaryMaterialow")},
                 {Cennik, 0, "O", "", QStringLiteral("JednostkiMiaryMaterialow")}};
    okno->NowaPozycja();
    for (const auto& c : cases) {
        Ustaw("CENNIK", c.cennik);
        Odswiez();
        EXPECT_EQ(okno->FCennik, c.cennik);
        EXPECT_EQ(okno->FZakladCennika, c.zaklad) << c.cennik;
        EXPECT_EQ(okno->FTypCennika, QString::fromLatin1(c.typCennika)) << c.cennik;
        EXPECT_EQ(okno->FTypMaterialu, QString::fromLatin1(c.typMaterialu)) << c.cennik;
        const bool magazynowy = c.zaklad > 0 && QString::fromLatin1(c.typCennika) == u"M";
        EXPECT_EQ(!okno->SIlosc_ewid->isHidden(), magazynowy) << c.cennik;
        EXPECT_EQ(okno->lSIlosc->text(),
                  magazynowy ? QStringLiteral("&Ilość/Il.ewid") : QStringLiteral("&Ilość"));
        EXPECT_EQ(okno->lSJM->text(), magazynowy ? QStringLiteral("&JM/JM ewid") : QStringLiteral("&JM"));
        EXPECT_EQ(okno->SJMEwid->Dictionary(), c.jmEwid) << c.cennik;
    }
    EXPECT_EQ(okno->FRokVAT, Rok) << "the header gives no VAT year: the window's";
}

// Goods from a stock record or a product: the name joined with the producer, a package of at least
// one, the row's rate or the register's, and the price: the package price on a purchase, on a
// sale with the document's margin and the line's discount.
TEST_F(EdycjaSpecyfikacjiTest, GoodsFillTheLineWithTheirPrice) {
    TKvnClientDataSet wiersz;
    KvnFieldDefs& pola = wiersz.FieldDefs();
    pola.Add(QStringLiteral("Klucz"), KvnFieldType::Integer);
    pola.Add(QStringLiteral("produkt"), KvnFieldType::Integer);
    pola.Add(QStringLiteral("ILOSC_W_OPAK"), KvnFieldType::Float);
    for (const char* t : {"Nazwa_Handlowa", "Producent", "SWW", "JM", "JM_EWID", "Vat"})
        pola.Add(QString::fromLatin1(t), KvnFieldType::String, 40);
    pola.Add(QStringLiteral("cenaOpak"), KvnFieldType::Float);
    wiersz.CreateDataSet();
    wiersz.Append();
    const QVariantList wartosci = {71, 72, 0, "Paracetamol", "Polfa", "21.20", "op", "tabl", "", 20.0};
    for (int i = 0; i < wartosci.size(); ++i)
        wiersz.Fields().at(size_t(i))->SetValue(wartosci.at(i));
    wiersz.Post();

    const struct {
        const char* typ;
        const char* podrodzaj;
        const char* zeStanu;
        int wMagazynie, produkt;
        double cena;
    } cases[] = {// 20 x 1.00125 x 0.95 = 19.02375
                 {"F", "XXX", "T", 71, 0, 19.02375},
                 {"F", "ZAL", "N", 0, 72, 19.02375},
                 {"Z", "XXX", "T", 71, 0, 20}};
    StawkaRejestru(QStringLiteral("B"));
    TOpisDefDokksiegowego* wlasny = okno->OpisDefDokksiegowego;
    for (const auto& c : cases) {
        TOpisDefDokksiegowego opis(101, Rok, {});
        opis.PodRodzaj = QString::fromLatin1(c.podrodzaj);
        opis.DomyslnaStawkaVAT = QStringLiteral("B");
        okno->OpisDefDokksiegowego = &opis;
        okno->Typ = QString::fromLatin1(c.typ);
        okno->NowaPozycja();
        Ustaw("BONIFIKATA", 5);
        okno->WybranyStan(wiersz);
        EXPECT_EQ(Pole("ZDJETOZESTANU"), QString::fromLatin1(c.zeStanu)) << c.podrodzaj;
        EXPECT_EQ(Linia().FieldByName(QStringLiteral("WMAGAZYNIE")).AsInteger(), c.wMagazynie) << c.podrodzaj;
        EXPECT_EQ(Linia().FieldByName(QStringLiteral("PRODUKT")).AsInteger(), c.produkt) << c.podrodzaj;
        EXPECT_EQ(Pole("OPIS"), QStringLiteral("Paracetamol, Polfa"));
        EXPECT_DOUBLE_EQ(Liczba("ILOSC_W_OPAK"), 1);
        EXPECT_EQ(Pole("TYPVAT"), QStringLiteral("B")) << "the register's rate when the row has none";
        EXPECT_EQ(Pole("JM_EWID"), QStringLiteral("tabl"));
        EXPECT_DOUBLE_EQ(Liczba("CENA"), c.cena) << c.typ << c.podrodzaj;
        okno->actSpcAnuluj->Execute();
        okno->OpisDefDokksiegowego = wlasny;
    }
}

// A procedure: the margin on its price rounded to four places, then the discount to five.
TEST_F(EdycjaSpecyfikacjiTest, AProcedureTakesTheMarginThenTheDiscount) {
    okno->NowaPozycja();
    Ustaw("POZYCJACENNIKA", Pozycja);
    okno->WybranaProcedura(501, QStringLiteral("Zabieg"), 33.33);
    // 33.33 x 1.00125 = 33.3716625 -> 33.3717; x 0.95 = 31.703115
    EXPECT_DOUBLE_EQ(Liczba("CENA"), 31.70312);
    EXPECT_EQ(Linia().FieldByName(QStringLiteral("PROCEDURA")).AsInteger(), 501);
    EXPECT_TRUE(Linia().FieldByName(QStringLiteral("POZYCJACENNIKA")).IsNull());
    EXPECT_EQ(Pole("OPIS"), QStringLiteral("Zabieg"));
    EXPECT_EQ(Pole("TYPVAT"), QStringLiteral("Z"));
    EXPECT_EQ(Pole("SWW"), QStringLiteral("86"));
}

// The previous price repeats the last saved line's position while the price module still shows
// it, and does nothing once it shows another.
TEST_F(EdycjaSpecyfikacjiTest, ThePreviousPriceRepeatsTheLastSavedPosition) {
    okno->NowaPozycja();
    NaPozycji(Pozycja);
    okno->WybranaCena();
    Ustaw("ILOSC", 1);
    okno->ZapiszPozycje();
    ASSERT_EQ(okno->OstatniCennik(), Cennik);
    ASSERT_EQ(okno->OstatniaPozycjaCennika(), Pozycja);

    okno->NowaPozycja();
    Odswiez();
    EXPECT_TRUE(okno->actPoprzedniaCena->isEnabled());
    okno->actPoprzedniaCena->Execute();
    EXPECT_EQ(Linia().FieldByName(QStringLiteral("POZYCJACENNIKA")).AsInteger(), Pozycja);
    okno->actSpcAnuluj->Execute();

    okno->NowaPozycja();
    NaPozycji(PozycjaJednejJednostki);
    okno->PoprzedniaCena();
    EXPECT_EQ(Linia().FieldByName(QStringLiteral("POZYCJACENNIKA")).AsInteger(), 0);
    okno->actSpcAnuluj->Execute();
    Odswiez();
    EXPECT_FALSE(okno->actPoprzedniaCena->isEnabled()) << "only on a new line";
}

// The editor's actions: a mirror line of a correction keeps its editor closed but its price kind,
// original number and rate open; a sales line with a price position keeps its rate.
TEST_F(EdycjaSpecyfikacjiTest, TheEditorsActionsFollowTheLine) {
    const struct {
        int lpOryginalu;
        int pozycja;
        bool edycja, cennik, typCeny, lpOryg, stawka;
    } cases[] = {{0, 0, true, true, true, true, true},
                 {1, 0, false, false, true, true, true},
                 {0, Pozycja, true, true, true, true, false}};
    for (const auto& c : cases) {
        okno->NowaPozycja();
        Ustaw("CENNIK", 0);
        Ustaw("LPORYGINALU", c.lpOryginalu);
        if (c.pozycja > 0)
            Ustaw("POZYCJACENNIKA", c.pozycja);
        Odswiez();
        EXPECT_EQ(okno->actEdycjaSpecyfikacjiDostepna->isEnabled(), c.edycja) << c.lpOryginalu << c.pozycja;
        EXPECT_EQ(okno->SOpis->isEnabled(), c.edycja);
        EXPECT_EQ(okno->actEdycjaCennikaDostepna->isEnabled(), c.cennik) << c.lpOryginalu << c.pozycja;
        EXPECT_EQ(okno->actEdycjaTypuCenyDostepna->isEnabled(), c.typCeny) << c.lpOryginalu << c.pozycja;
        EXPECT_EQ(okno->actEdycjaLpOrygDostepna->isEnabled(), c.lpOryg) << c.lpOryginalu << c.pozycja;
        EXPECT_EQ(okno->actStawkaVatDostepna->isEnabled(), c.stawka) << c.lpOryginalu << c.pozycja;
        EXPECT_EQ(okno->SStawkaVAT->isEnabled(), c.stawka);
        okno->actSpcAnuluj->Execute();
    }
    Odswiez();
    EXPECT_FALSE(okno->actEdycjaSpecyfikacjiDostepna->isEnabled()) << "no line";
}

// "Nowy towar" opens the product card as a choice; the product it leaves fills the line. A double
// click on the position of a saved stock line opens the stock window on its record, not while the
// line is edited; clearing the window's data releases it.
TEST_F(EdycjaSpecyfikacjiTest, TheProductCardAndTheStockWindowOpenFromTheEditor) {
    Db().Exec("DELETE FROM SpecyfikacjaFaktury WHERE WMAGAZYNIE = 62302");
    Db().Exec("DELETE FROM WMagazynie WHERE KLUCZ = 62302");
    Db().Exec("DELETE FROM Produkty WHERE KLUCZ = 62301");
    Db().Exec("DELETE FROM Indeks WHERE KLUCZ = 62300");
    Db().Exec("INSERT INTO Indeks (KLUCZ, TYP, GRUPA, NAZWA, JM) VALUES (62300, 'L', 'T', 'Lek', 'op')");
    Db().Exec(
        "INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA, PRODUCENT, JM_EWID, ILOSC_W_OPAK) VALUES "
        "(62301, 62300, 'Apap', 'Polfa', 'tabl', 10)");
    Db().Exec("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, MATERIAL, PRODUKT) VALUES (62302, :z, 62300, 62301)",
              {Magazyn});

    okno->Typ = QStringLiteral("Z");
    okno->NowaPozycja();
    Ustaw("CENNIK", CennikMagazynu);
    KvnModalScope modal;
    QString okna;
    modal.Next([&](QWidget& window) {
        okna = QString::fromLatin1(window.metaObject()->className());
        TfrmProduktyMagazynuTemplate::WybranyProdukt = 62301;
        dynamic_cast<TkvnForm&>(window).SetModalResult(mrOK);
        return true;
    });
    okno->NowyTowar();
    EXPECT_EQ(okna, QStringLiteral("TfrmProduktyMagazynu"));
    EXPECT_EQ(Linia().FieldByName(QStringLiteral("PRODUKT")).AsInteger(), 62301);
    EXPECT_EQ(Pole("ZDJETOZESTANU"), QStringLiteral("T"));
    EXPECT_EQ(Pole("OPIS"), QStringLiteral("Apap, Polfa"));
    EXPECT_DOUBLE_EQ(Liczba("ILOSC_W_OPAK"), 10);
    okno->actSpcAnuluj->Execute();
    okno->Typ = QStringLiteral("F");

    Db().Exec(
        "INSERT INTO SpecyfikacjaFaktury (DOKUMENT, LP, ILOSC, CENA, NETTO, VAT, BRUTTO, TYPVAT, WMAGAZYNIE) "
        "VALUES (:d, 1, 1, 0, 0, 0, 0, 'A', 62302)",
        {Faktura});
    okno->SetBiezacyDokument(0);
    okno->SetBiezacyDokument(Faktura);
    ASSERT_EQ(Linia().FieldByName(QStringLiteral("WMAGAZYNIE")).AsInteger(), 62302);
    ASSERT_EQ(Linia().FieldByName(QStringLiteral("Magazyn")).AsInteger(), Magazyn);
    Linia().Edit();
    QTest::mouseDClick(okno->SPozycjaCennika, Qt::LeftButton);
    EXPECT_TRUE(okno->frmStanyMagazynu.isNull()) << "not while the line is edited";
    Linia().Cancel();
    auto* linie = okno->findChild<TKvnDBGrid*>(QStringLiteral("grdSpecyfikacja"));
    ASSERT_NE(linie, nullptr);
    emit linie->doubleClicked(linie->model()->index(0, 0));
    ASSERT_FALSE(okno->frmStanyMagazynu.isNull()) << "a double click on the lines grid";
    EXPECT_EQ(okno->frmStanyMagazynu->ArgsAsInteger(0), 62302);
    delete okno->frmStanyMagazynu.data();
    QTest::mouseDClick(okno->SPozycjaCennika, Qt::LeftButton);
    ASSERT_FALSE(okno->frmStanyMagazynu.isNull());
    EXPECT_EQ(okno->frmStanyMagazynu->ArgsAsInteger(0), 62302);
    EXPECT_EQ(okno->objMagazynu()->Magazyn(), Magazyn);
    EXPECT_EQ(okno->objFinanse()->Zaklad(), Magazyn);
    okno->PoWyczyszczeniuDanych();
    EXPECT_TRUE(okno->frmStanyMagazynu.isNull()) << "clearing the data releases the stock window";
}

} // namespace
