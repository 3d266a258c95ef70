#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/oAutomaty.h"
#include "accounting/tests/KsiegiTestBed.h"
#include "clinic/dRozliczaniePacjenta.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnParamList.h"
#include "invoicing/dSprzedazZakupy.h"
#include "invoicing/fRozliczaniePacjenta.h"
#include "invoicing/tests/OknoFakturTestSetup.h"
#include "platform/data/KvnField.h"
#include "platform/os/KvnClock.h"
#include "registers/firms/dmCennikiSprzedazy.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnButtonedEdit.h"
#include "ui/controls/KvnComboBox.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace {

// The settlement window on register 101 of the seeded ledger, on 20 May: a patient, two firms
// (one with a package of its standing contract held by the patient only in the package case), a
// net "D" price list with a flat price and a price per component executed by one unit.
class RozliczaniePacjentaOknoTest : public KsiegiTest {
protected:
    static constexpr int Pacjent = 9650;
    static constexpr int FirmaA = 9660, FirmaB = 9661, UmowaB = 9662;
    static constexpr int Cennik = 9670;
    static constexpr int Ryczalt = 9671, ZaSkladnik = 9672;
    static constexpr int U1 = 9681, U2 = 9682;
    static constexpr int Procedura = 9683, H1 = 9684, H2 = 9685, H3 = 9686;

    static void SetUpTestSuite() {
        KsiegiTest::SetUpTestSuite();
        SessionDatabase& db = *database;
        db.Exec("UPDATE OR INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (:k, 'Kowalska', 'Ewa') "
                "MATCHING (KLUCZ)",
                {Pacjent});
        for (const auto& [k, n] : {std::pair{FirmaA, "Firma A"}, std::pair{FirmaB, "Firma B"}})
            db.Exec("INSERT INTO Firmy (KLUCZ, NAZWA, NAZWA1) VALUES (:k, :n, :n2)", {k, n, n});
        for (const int z : {U1, U2})
            db.Exec("INSERT INTO Zaklady (KLUCZ, NAZWA) VALUES (:k, 'Pracownia')", {z});
        db.Exec("INSERT INTO UmowyStale (KLUCZ, WERSJA, FIRMA, DATA_POCZ, ZDNIA, ROK) VALUES (:k, 1, :f, "
                "'2026-01-01', '2026-01-01', 2026)",
                {UmowaB, FirmaB});
        db.Exec("INSERT INTO PakietyUmowy (UMOWA, WERSJA, IDENT, NAZWA) VALUES (:u, 1, 'P1', 'Pakiet złoty')",
                {UmowaB});
        db.Exec("INSERT INTO CennikiSprzedazy (KLUCZ, TYP, IDENT, NAZWA, TYPCENY) VALUES (:k, 'D', 'KOM', "
                "'Komercyjny', 'N')",
                {Cennik});
        for (const auto& [k, rozl] : {std::pair{Ryczalt, "W"}, std::pair{ZaSkladnik, "S"}})
            db.Exec(
                "INSERT INTO CenySprzedazy (KLUCZ, CENNIK, RODZAJ, ROZLICZENIE, PUNKTY_ZL, NAZWA, CENA, VAT, "
                "JM, AKTUALNE) VALUES (:k, :c, 'R', :r, 'Z', 'Badanie', 100, 'A', 'usł', 'T')",
                {k, Cennik, QString::fromLatin1(rozl)});
        db.Exec("INSERT INTO JednostkiWykonujace (CENASPRZEDAZY, ZAKLAD) VALUES (:c, :z)", {ZaSkladnik, U2});
        db.Exec("INSERT INTO Procedury (KLUCZ, MKPM, NAZWA) VALUES (:k, 'B02', 'Morfologia')", {Procedura});
        for (const auto& [h, z] : {std::pair{H1, U1}, std::pair{H2, U2}, std::pair{H3, U1}})
            db.Exec("INSERT INTO Historia (KLUCZ, PACJENT, ZAKLAD, PROCEDURA, DATA, ILOSC) VALUES (:k, :p, "
                    ":z, :pr, "
                    "'2026-05-18', 1)",
                    {h, Pacjent, z, Procedura});
    }

    void SetUp() override {
        KsiegiTest::SetUp();
        UstawProgramFaktur(*program, *module, Rok);
        for (const char* t : {"DELETE FROM Skl_wyk_prod_med", "DELETE FROM Wykonania_prod_med",
                              "DELETE FROM PakietyPacjentow", "DELETE FROM Zasoby"})
            Db().Exec(QString::fromLatin1(t));
    }
    void TearDown() override {
        delete okno.data();
        KsiegiTest::TearDown();
    }

    void Otworz(int firma) {
        OpenForm(okno,
                 {.Args = {int(QDate(1899, 12, 30).daysTo(QDate(Rok, 5, 20))), Pacjent, firma, 101, true}});
        okno->dmDokumentyKsiegowe()->TestyPoprawnosci = false;
        okno->ActionList()->UpdateFormState(true, true);
    }
    int Dokumenty() { return Db().Count("SELECT COUNT(*) FROM DokumentyKsiegowe WHERE DEFINICJA = 101"); }

    KvnClockScope zegar{QDateTime(QDate(Rok, 5, 20), QTime(9, 0))};
    KvnInteractionScope rozmowa;
    QPointer<TfrmRozliczaniePacjenta> okno;
};

// The packages the patient holds and the firm the window was opened for choose the buyer; the
// firm buttons show only without a package, the clearing one only with a firm shown.
TEST_F(RozliczaniePacjentaOknoTest, PackagesAndTheCallingFirmChooseTheBuyer) {
    const struct {
        const char* opis;
        int firma;
        bool pakiet;
        QString wybrany;
        int pokazana;
        bool wybor, czyszczenie;
    } przypadki[] = {
        {"no package, no firm", 0, false, {}, 0, true, false},
        {"no package, a calling firm", FirmaA, false, {}, FirmaA, true, true},
        {"another firm's package only", FirmaA, true, {}, FirmaA, true, true},
        {"the calling firm's package", FirmaB, true, QStringLiteral("P1|%1").arg(FirmaB), FirmaB, false,
         false},
        {"a package, no calling firm", 0, true, QStringLiteral("P1|%1").arg(FirmaB), FirmaB, false, false},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        Db().Exec("DELETE FROM PakietyPacjentow");
        if (c.pakiet)
            Db().Exec("INSERT INTO PakietyPacjentow (PACJENT, FIRMA, PAKIET, DATA_OD) VALUES (:p, :f, 'P1', "
                      "'2026-01-01')",
                      {Pacjent, FirmaB});
        Otworz(c.firma);
        EXPECT_EQ(okno->Pakiety->Value(), c.wybrany);
        EXPECT_EQ(okno->DaneFirmy->KeyValue(), c.pokazana);
        EXPECT_EQ(okno->Firma(), c.pokazana);
        EXPECT_EQ(okno->DaneFirmy->text().isEmpty(), c.pokazana == 0);
        EXPECT_EQ(okno->DaneFirmy->LeftButton()->isVisible(), c.wybor);
        EXPECT_EQ(okno->DaneFirmy->RightButton()->isVisible(), c.czyszczenie);
        delete okno.data();
    }
}

// A product chosen from the price list without a firm gets none; "Do faktury" makes the invoice
// first when there is none, then only the line; two components of different units leave the
// quantity 1 and take the price's one executing unit; deleting the line shows the product not
// invoiced again.
TEST_F(RozliczaniePacjentaOknoTest, ToTheInvoiceMakesTheInvoiceOnlyWhenThereIsNone) {
    Otworz(0);
    okno->OpisDefDokksiegowego->Dane.WriteAsBoolean(QStringLiteral("Cenniki"), QString::number(Cennik), true);
    TdmRozliczaniePacjenta& dm = *okno->dmRozliczaniePacjenta();
    for (const int cena : {ZaSkladnik, Ryczalt}) {
        okno->dmCennikiSprzedazy()->CenyOtworz(cena);
        okno->NowyProduktZCeny();
    }
    EXPECT_EQ(
        Db().Count("SELECT COUNT(*) FROM Wykonania_prod_med WHERE PACJENT = :p AND ETAP = 'Z' AND FIRMA IS "
                   "NULL AND DATA = '2026-05-20'",
                   {Pacjent}),
        2);
    const int produkt =
        Db().Count("SELECT KLUCZ FROM Wykonania_prod_med WHERE CENASPRZEDAZY = :c", {ZaSkladnik});
    for (const auto& [h, zaklad] : {std::pair{H1, U1}, std::pair{H2, U2}})
        Db().Exec("INSERT INTO Skl_wyk_prod_med (WYK_PROD_MED, SKLADNIK, TYP, ZAKLAD, CENASPRZEDAZY) VALUES "
                  "(:k, :h, "
                  "'R', :z, :c)",
                  {produkt, h, zaklad, ZaSkladnik});
    okno->OdswiezProdukty();
    ASSERT_TRUE(dm.WykonaniaProdMed()->Locate(QStringLiteral("KLUCZ"), produkt));
    okno->ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(okno->actRDoFaktury->isEnabled());

    const int przed = Dokumenty();
    rozmowa.Script().AnswerNext(true);
    okno->actRDoFaktury->Execute();
    EXPECT_EQ(rozmowa.Script().Questions().value(0),
              QStringLiteral("Czy utworzyć fakturę i dopisać do niej bieżącą pozycję ?"));
    EXPECT_EQ(Dokumenty(), przed + 1);
    const int faktura = okno->BiezacyDokument();
    ASSERT_GT(faktura, 0);
    EXPECT_EQ(
        Db().Count("SELECT COUNT(*) FROM SpecyfikacjaFaktury WHERE DOKUMENT = :d AND ILOSC = 1 AND ZAKLAD = "
                   ":z AND POZYCJACENNIKA = :c AND CENNIK = :l AND NETTO = 200 AND JM = 'usł'",
                   {faktura, U2, ZaSkladnik, Cennik}),
        1);
    EXPECT_EQ(
        Db().Count("SELECT COUNT(*) FROM Wykonania_prod_med WHERE KLUCZ = :k AND FAKTURA = :f AND LP = 1 AND "
                   "ROZLICZONO = 'I'",
                   {produkt, faktura}),
        1);

    // The flat product on the same invoice: no new document; its value is the flat price.
    rozmowa.Script().Clear();
    const int ryczalt =
        Db().Count("SELECT KLUCZ FROM Wykonania_prod_med WHERE CENASPRZEDAZY = :c", {Ryczalt});
    Db().Exec(
        "INSERT INTO Skl_wyk_prod_med (WYK_PROD_MED, SKLADNIK, TYP, ZAKLAD, CENASPRZEDAZY) VALUES (:k, :h, "
        "'R', :z, :c)",
        {ryczalt, H3, U1, Ryczalt});
    okno->OdswiezProdukty();
    ASSERT_TRUE(dm.WykonaniaProdMed()->Locate(QStringLiteral("KLUCZ"), ryczalt));
    rozmowa.Script().AnswerNext(true);
    okno->actRDoFaktury->Execute();
    EXPECT_EQ(rozmowa.Script().Questions().value(0),
              QStringLiteral("Czy dopisać do faktury bieżącą pozycję ?"));
    EXPECT_EQ(Dokumenty(), przed + 1);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM SpecyfikacjaFaktury WHERE DOKUMENT = :d", {faktura}), 2);
    EXPECT_EQ(
        Db().Count("SELECT COUNT(*) FROM SpecyfikacjaFaktury WHERE DOKUMENT = :d AND LP = 2 AND NETTO = 100 "
                   "AND ZAKLAD = :z",
                   {faktura, U1}),
        1);

    // The line of the first product deleted: the product is not invoiced any more.
    TKvnClientDataSet& linie = *okno->dmSprzedazZakupy()->SpecyfikacjaFaktury();
    ASSERT_TRUE(linie.Locate(QStringLiteral("LP"), 1));
    rozmowa.Script().AnswerNext(true);
    okno->actSpcUsun->Execute();
    ASSERT_TRUE(dm.WykonaniaProdMed()->Locate(QStringLiteral("KLUCZ"), produkt));
    EXPECT_EQ(Liczba(*dm.WykonaniaProdMed(), "FAKTURA"), 0);
}

// A flat product's line is its value times the margin factor of the document's price kind.
TEST_F(RozliczaniePacjentaOknoTest, AFlatProductTakesTheMarginOfTheDocumentsPriceKind) {
    program->Params.SetSection(QStringLiteral("RodzajeCen"), QStringList{QStringLiteral("H;Hurt;10")},
                               aplmClear);
    const struct {
        const char* rodzaj;
        double netto;
    } przypadki[] = {{"H", 110}, {"", 100}};
    int dokument = 9740;
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.rodzaj);
        ++dokument;
        const QDateTime dzien = QDate(Rok, 5, 20).startOfDay();
        Db().Exec(
            "INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, TYP, DEFINICJA, NR_DOKUM, SYMBOL, DATA_REJ, "
            "DATA_WYST, DATA_SPRZ, DATA_OTRZ, DATA_PLAT, WINIEN, MA, TERMIN_PLAT, TYPDOTYCZY, DANE) VALUES "
            "(:k, :r, 5, 'F', 101, :n, :s, :d, :d2, :d3, :d4, :d5, 0, 0, 7, 'K', :dane)",
            {dokument, Rok, QString::number(dokument), QStringLiteral("FV/%1").arg(dokument), dzien, dzien,
             dzien, dzien, dzien,
             QStringLiteral("[Ogolne]\r\nRodzajeCen=") + QString::fromLatin1(c.rodzaj) +
                 QStringLiteral("\r\n")});
        Db().Exec(
            "INSERT INTO Wykonania_prod_med (KLUCZ, PACJENT, DATA, ETAP, CENASPRZEDAZY) VALUES (:k, :p, "
            "'2026-05-20', 'Z', :c)",
            {dokument, Pacjent, Ryczalt});
        Db().Exec("INSERT INTO Skl_wyk_prod_med (WYK_PROD_MED, SKLADNIK, TYP, ZAKLAD, CENASPRZEDAZY) VALUES "
                  "(:k, :h, "
                  "'R', :z, :c)",
                  {dokument, H3, U1, Ryczalt});
        OpenForm(okno, {.Args = {int(QDate(1899, 12, 30).daysTo(QDate(Rok, 5, 20))), Pacjent, 0, 101, true,
                                 101, Rok, 5, dokument}});
        okno->dmDokumentyKsiegowe()->TestyPoprawnosci = false;
        okno->OpisDefDokksiegowego->Dane.WriteAsBoolean(QStringLiteral("Cenniki"), QString::number(Cennik),
                                                        true);
        ASSERT_EQ(okno->BiezacyDokument(), dokument);
        okno->OdswiezProdukty();
        ASSERT_TRUE(
            okno->dmRozliczaniePacjenta()->WykonaniaProdMed()->Locate(QStringLiteral("KLUCZ"), dokument));
        rozmowa.Script().AnswerNext(true);
        okno->actRDoFaktury->Execute();
        EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM SpecyfikacjaFaktury WHERE DOKUMENT = :d AND NETTO = :n",
                             {dokument, c.netto}),
                  1);
        delete okno.data();
        rozmowa.Script().Clear();
    }
}

// Closing an order needs a paying firm and a component; a closed product is settled in the
// window's stay on its day.
TEST_F(RozliczaniePacjentaOknoTest, ClosingNeedsAFirmAndAComponent) {
    Otworz(FirmaA);
    TdmRozliczaniePacjenta& dm = *okno->dmRozliczaniePacjenta();
    const struct {
        int firma;
        bool skladnik, zamknij;
    } przypadki[] = {{0, true, false}, {FirmaA, false, false}, {FirmaA, true, true}};
    int klucz = 9690;
    for (const auto& c : przypadki) {
        SCOPED_TRACE(++klucz);
        Db().Exec("INSERT INTO Wykonania_prod_med (KLUCZ, PACJENT, DATA, ETAP, CENASPRZEDAZY, FIRMA) VALUES "
                  "(:k, :p, "
                  "'2026-05-20', 'Z', :c, :f)",
                  {klucz, Pacjent, ZaSkladnik, c.firma > 0 ? QVariant(c.firma) : QVariant()});
        if (c.skladnik)
            Db().Exec(
                "INSERT INTO Skl_wyk_prod_med (WYK_PROD_MED, SKLADNIK, TYP, CENASPRZEDAZY) VALUES (:k, 1, "
                "'R', :c)",
                {klucz, ZaSkladnik});
        okno->OdswiezProdukty();
        ASSERT_TRUE(dm.WykonaniaProdMed()->Locate(QStringLiteral("KLUCZ"), klucz));
        dm.SklWykProdMedOtworz(klucz);
        okno->ActionList()->UpdateFormState(true, true);
        EXPECT_EQ(okno->actRZamknijZlecenie->isEnabled(), c.zamknij);
        EXPECT_EQ(okno->actRUsunZlecenie->isEnabled(), !c.skladnik);
        if (c.zamknij) {
            rozmowa.Script().AnswerNext(true);
            okno->actRZamknijZlecenie->Execute();
            EXPECT_EQ(
                Db().Count("SELECT COUNT(*) FROM Wykonania_prod_med WHERE KLUCZ = :k AND ETAP = 'W' AND "
                           "DATA_R = '2026-05-20'",
                           {klucz}),
                1);
        }
    }
}

} // namespace
