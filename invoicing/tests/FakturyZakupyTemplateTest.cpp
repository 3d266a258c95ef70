#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/oAutomaty.h"
#include "accounting/oFinanse.h"
#include "accounting/sDokumentyKsiegowe.h"
#include "accounting/sSymbolSalda.h"
#include "accounting/tests/KsiegiTestBed.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnMoneyRead.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnParamList.h"
#include "invoicing/dSprzedazZakupy.h"
#include "invoicing/tests/OknoFakturSprzedazy.h"
#include "invoicing/tests/OknoFakturTestSetup.h"
#include "invoicing/tmpFakturyZakupy.h"
#include "orders/record/tests/PakietRozszerzen.h"
#include "platform/core/KvnError.h"
#include "registers/firms/sFirmy.h"
#include "testsupport/ErrorText.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/forms/KvnModal.h"
#include "ui/forms/tmpKvnSeekForm.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumnDialog.h"

#include <QMenu>
#include <QPointer>

namespace {

using OknoFaktur = OknoFakturSprzedazy;

class FakturyZakupyTemplateTest : public KsiegiTest {
protected:
    static constexpr int Biezaca = 9101;
    static constexpr int Oryginal = 9102;
    static constexpr int Korekta = 9103;
    static constexpr int Skorygowany = 9104;
    static constexpr int Netto = 160;
    static constexpr int Ksiegowana = 9105;
    static constexpr int WDT = 161;
    static constexpr int IMP = 162;
    static constexpr int ZApteki = 163;
    static constexpr int Magazyn = 7700;
    static constexpr int CennikApteki = 7710;
    static constexpr int Wydanie = 7720;

    // A sales register whose one posting line takes the net amount of each invoice line.
    static void SetUpTestSuite() {
        KsiegiTest::SetUpTestSuite();
        database->Exec(
            "INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ, NAZWA) VALUES "
            "(:k, :r, 'F', 'F', 'XXX', 'Sprzedaż netto')",
            {Netto, Rok});
        database->Exec("INSERT INTO PozDefinicjiDokKsiegowych (DEFINICJA, ROK, LP, IDENT, OPERACJA, SZABLON, "
                       "STRONA, DANE) VALUES (:d, :r, 1, 'A', 'Ksg', '201-01', 'W', :dane)",
                       {Netto, Rok, QStringLiteral("[Dekretacja]\r\nKwota=N_\r\n")});
        // Registers of the subkinds with defaults of their own, and one with a store's price list.
        for (const auto& [klucz, podrodzaj] : {std::pair{WDT, "WDT"}, std::pair{IMP, "IMP"}})
            database->Exec(
                "INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ, NAZWA) VALUES "
                "(:k, :r, 'F', 'F', :p, :n)",
                {klucz, Rok, QString::fromLatin1(podrodzaj), QStringLiteral("Rejestr ") + podrodzaj});
        database->Exec("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, 'Apteka szpitalna', 'O')",
                       {Magazyn});
        database->Exec(
            "INSERT INTO CennikiSprzedazy (KLUCZ, NAZWA, TYP, ZAKLAD) VALUES (:k, 'Apteka', 'M', :z)",
            {CennikApteki, Magazyn});
        database->Exec(
            "INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ, NAZWA, DANE) VALUES "
            "(:k, :r, 'F', 'F', 'XXX', 'Sprzedaż z apteki', :d)",
            {ZApteki, Rok, QStringLiteral("[Cenniki]\r\n%1=T\r\n").arg(CennikApteki)});
        database->Exec("INSERT INTO Indeks (KLUCZ, NAZWA, JM) VALUES (7701, 'Paracetamolum', 'tabl')");
        database->Exec("INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA, PRODUCENT, VAT, ILOSC_W_OPAK) "
                       "VALUES (7702, 7701, 'Paracetamol', 'Polfa', 'B', 20)");
        database->Exec("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, CENA) VALUES "
                       "(7703, :z, 7702, 7701, 0, 2.5)",
                       {Magazyn});
        // A dispatch to a firm of two lines, one of them partly corrected already.
        database->Exec("INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, ROK, MIESIAC, PRZYCH_ROZCH, TYP_DOKUM, "
                       "PODTYP_DOKUM, TYP, NR_DOKUM, DATA_WYST, KOREKTA) VALUES (:k, :z, :r, 5, '-', 'WZ', "
                       "'XXX', 'L', '             77', :d, 'N')",
                       {Wydanie, Magazyn, Rok, QDate(Rok, 5, 10)});
        for (const auto& [klucz, pozycja, ilosc, oryg] :
             {std::tuple{7711, 1, 10.0, 0.0}, std::tuple{7712, 2, 6.0, 2.0}})
            database->Exec(
                "INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, MATERIAL, "
                "WMAGAZYNIE, ILOSC, ORYGILOSC, CENA, CENAOPAK, WARTOSC) VALUES (:k, :o, :p, '-', "
                "7701, 7703, :i, :oi, 2.5, 50, 25)",
                {klucz, Wydanie, pozycja, ilosc, oryg});
    }

    void SetUp() override {
        KsiegiTest::SetUp();
        UstawProgramFaktur(*program, *module, Rok);
        for (const char* t :
             {"DELETE FROM Zasoby", "DELETE FROM SpecyfikacjaFaktury", "DELETE FROM PozDokumentowKsiegowych",
              "DELETE FROM DokumentyKsiegowe", "DELETE FROM UmowyStale"})
            Db().Exec(QString::fromLatin1(t));
        Dokument(Biezaca, "[Ogolne]\r\nTypPlatnosci=G\r\nBonifikata=5\r\n", 0);
        Dokument(Oryginal, "[Ogolne]\r\nTypPlatnosci=P\r\n[VAT]\r\nKlasGTU=GTU_01\r\nTypDokum=FP\r\n", 0);
        Dokument(Korekta, "", Skorygowany);
        Dokument(Skorygowany, "", 0);
        Dokument(Ksiegowana, "", 0, Netto);
        OtworzOknoFaktur(okno, Rok, Biezaca);
    }

    void TearDown() override {
        delete okno.data();
        KsiegiTest::TearDown();
    }

    void Dokument(int klucz, const char* dane, int korygowany, int definicja = 101) {
        const QDate dzien(Rok, 5, 10);
        Db().Exec(
            "INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, TYP, DEFINICJA, NR_DOKUM, SYMBOL, "
            "DATA_REJ, DATA_WYST, DATA_SPRZ, DATA_OTRZ, DATA_PLAT, WINIEN, MA, TERMIN_PLAT, TYPDOTYCZY, "
            "DANE, VATORYGKLUCZ) VALUES (:k, :r, 5, 'F', :def, :n, :s, :d1, :d2, :d3, :d4, :d5, 0, 0, 7, "
            "'K', :dane, :kor)",
            {klucz, Rok, definicja, QString::number(klucz), QStringLiteral("FV/%1").arg(klucz), dzien, dzien,
             dzien, dzien, dzien, QString::fromLatin1(dane),
             korygowany > 0 ? QVariant(korygowany) : QVariant()});
    }

    KvnDataSet& Naglowek() { return *okno->dmDokumentyKsiegowe()->DokumentyKsiegowe(); }
    QString Ogolne(const char* klucz) {
        return TKvnParamList(Naglowek().FieldByName(QStringLiteral("DANE")).AsString())
            .ReadAsString(QStringLiteral("Ogolne"), QString::fromLatin1(klucz));
    }

    // A line stored as it is, none of its amounts worked out.
    void Linia(int dokument, int lp, double netto, double vat, int lpOryginalu = 0) {
        Db().Exec(
            "INSERT INTO SpecyfikacjaFaktury (DOKUMENT, LP, LPORYGINALU, ILOSC, CENA, NETTO, VAT, BRUTTO, "
            "TYPVAT, OPIS) VALUES (:d, :lp, :o, 1, :c, :n, :v, :b, 'A', 'Usługa')",
            {dokument, lp, lpOryginalu > 0 ? QVariant(lpOryginalu) : QVariant(), netto, netto, vat,
             netto + vat});
    }

    // The document opened as the window opens it, with the register's resources reserved.
    void Otworz(int definicja, int dokument) {
        okno->dmDokumentyKsiegowe()->TestyPoprawnosci = false;
        okno->WyczyscDane();
        okno->OtwarcieDokumentu(definicja, Rok, 5, dokument);
        // The register's view turns the module's checks on again; these documents post nothing.
        okno->dmDokumentyKsiegowe()->TestyPoprawnosci = false;
    }

    bool Aktywna(QAction* a) {
        okno->ActionList()->UpdateFormState(true, true);
        return a->isEnabled();
    }

    int Linii(int dokument, const char* warunek = "") {
        return Db().Count(QStringLiteral("SELECT COUNT(*) FROM SpecyfikacjaFaktury WHERE DOKUMENT = :d ") +
                              QString::fromLatin1(warunek),
                          {dokument});
    }

    KvnInteractionScope rozmowa;
    QPointer<OknoFaktur> okno;
};

// The document look-up answering with the given document of its list.
KvnModal::Runner WybierzDokument(int klucz) {
    return [klucz](QWidget& w) {
        auto& f = dynamic_cast<TskDokumentyKsiegowe&>(w);
        f.Seek(false);
        auto* modul = qobject_cast<TdmDokumentyKsiegowe*>(f.ParamObject());
        EXPECT_NE(modul, nullptr);
        if (!modul || !modul->WykazDokumentow()->Locate(QStringLiteral("KLUCZ"), klucz)) {
            ADD_FAILURE() << "document " << klucz << " not offered";
            return false;
        }
        f.actPobierzExecute();
        return true;
    };
}

// The price-list combo of a register offers its special lines in front, and only the basic
// lists when asked for them.
TEST_F(FakturyZakupyTemplateTest, TheRegistersPriceListsStartWithItsSpecialLines) {
    const struct {
        const char* podrodzaj;
        QString wszystkie;
    } cases[] = {{"XXX", {}},
                 {"ZAL", QStringLiteral("-1=Przedpłata")},
                 {"WNT", QStringLiteral("-10=Stat.k-ty transportu\n-12=Inne k-ty transportu")},
                 {"IMP", QStringLiteral("-10=Stat.k-ty transportu\n-12=Inne k-ty transportu\n-11=Cło")}};
    TOpisDefDokksiegowego* wlasny = okno->OpisDefDokksiegowego;
    for (const auto& c : cases) {
        TOpisDefDokksiegowego opis(101, Rok, {});
        opis.PodRodzaj = QString::fromLatin1(c.podrodzaj);
        okno->OpisDefDokksiegowego = &opis;
        EXPECT_EQ(okno->SlownikCennikow(false), c.wszystkie) << c.podrodzaj;
        EXPECT_EQ(okno->SlownikCennikow(true), QString()) << c.podrodzaj;
        EXPECT_FALSE(okno->SaCennikiPodstawowe());
    }
    okno->OpisDefDokksiegowego = nullptr;
    EXPECT_EQ(okno->SlownikCennikow(false), QString()) << "without a register nothing is offered";
    okno->OpisDefDokksiegowego = wlasny;
}

// Without a default register in the year's list the window takes the first register of the list.
TEST_F(FakturyZakupyTemplateTest, AYearWithoutTheDefaultRegisterTakesTheFirst) {
    okno->ZmianaRoku(Rok);
    ASSERT_FALSE(okno->SlownikRejestru().isEmpty());
    EXPECT_EQ(okno->Rejestr(), okno->SlownikRejestru().first().section(u'=', 0, 0).toInt());
    EXPECT_GT(okno->Rejestr(), 0);
}

TEST_F(FakturyZakupyTemplateTest, ThePostingViewFollowsWholeRightLevels) {
    const struct {
        const char* prawo;
        bool widok;
    } cases[] = {{"SEEK", true}, {"EDIT", true}, {"NEW", true}, {"", false}, {"???", false}, {"E", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(TfrmFakturyZakupyTemplate::WidokDekretacji(false, QString::fromLatin1(c.prawo)), c.widok)
            << c.prawo;
        EXPECT_FALSE(TfrmFakturyZakupyTemplate::WidokDekretacji(true, QString::fromLatin1(c.prawo)))
            << c.prawo;
    }
}

// A correction refuses itself and an invoice already corrected, and takes over only the VAT
// classification of the one it corrects: its own payment kind and discount stay.
TEST_F(FakturyZakupyTemplateTest, ChoosingTheCorrectedInvoiceKeepsTheCorrectionsOwnData) {
    EXPECT_EQ(Blad([&] { okno->WybranoDokumentKorygowany(Biezaca); }),
              QStringLiteral("Dokument nie może korygować siebie"));
    const QString juz = Blad([&] { okno->WybranoDokumentKorygowany(Skorygowany); });
    EXPECT_TRUE(juz.startsWith(QStringLiteral("Wybrany dokument był już korygowany w ")))
        << juz.toStdString();
    EXPECT_TRUE(juz.endsWith(QStringLiteral("/K"))) << juz.toStdString();
    EXPECT_TRUE(Naglowek().FieldByName(QStringLiteral("VATORYGKLUCZ")).IsNull()) << "the header stays";

    okno->WybranoDokumentKorygowany(Oryginal);
    EXPECT_EQ(Naglowek().FieldByName(QStringLiteral("VATORYGKLUCZ")).AsInteger(), Oryginal);
    EXPECT_EQ(Ogolne("TypPlatnosci"), QStringLiteral("G"));
    EXPECT_EQ(Ogolne("Bonifikata"), QStringLiteral("5"));
    const TKvnParamList dane(Naglowek().FieldByName(QStringLiteral("DANE")).AsString());
    EXPECT_EQ(dane.ReadAsString(QStringLiteral("VAT"), QStringLiteral("KlasGTU")), QStringLiteral("GTU_01"));
    EXPECT_EQ(dane.ReadAsString(QStringLiteral("VAT"), QStringLiteral("TypDokum")), QStringLiteral("FP"));
}

// A firm chosen for a sales invoice gives it the payment of its one standing contract valid on
// the issue date; two such contracts, or one without a term, change nothing.
TEST_F(FakturyZakupyTemplateTest, TheFirmsOnlyValidContractGivesThePayment) {
    const struct {
        int firma;
        std::vector<std::tuple<int, const char*, int>> umowy;
        QString typ;
        int termin;
    } cases[] = {{8101, {{1, "P", 14}, {2, "K", 30}}, QStringLiteral("G"), 7},
                 {8102, {{3, "P", 0}}, QStringLiteral("G"), 7},
                 {8103, {{4, "P", 21}}, QStringLiteral("P"), 21}};
    for (const auto& c : cases) {
        Db().Exec("INSERT INTO Firmy (KLUCZ, NAZWA) VALUES (:k, 'Firma')", {c.firma});
        for (const auto& [klucz, typ, termin] : c.umowy)
            Db().Exec("INSERT INTO UmowyStale (KLUCZ, WERSJA, FIRMA, DATA_POCZ, TYPPLATNOSCI, TERMIN_PLAT) "
                      "VALUES (:k, 1, :f, :d, :t, :term)",
                      {c.firma * 10 + klucz, c.firma, QDate(Rok, 1, 1), QString::fromLatin1(typ), termin});
        okno->WybranoKontrahenta(c.firma);
        EXPECT_EQ(Naglowek().FieldByName(QStringLiteral("FIRMA")).AsInteger(), c.firma);
        EXPECT_EQ(Ogolne("TypPlatnosci"), c.typ) << c.firma;
        EXPECT_EQ(Naglowek().FieldByName(QStringLiteral("TERMIN_PLAT")).AsInteger(), c.termin) << c.firma;
        Naglowek().Cancel();
    }
}

// The firm's own payment kind and term win; its price kinds, when it has none, come from its
// standing contract valid in the window's month.
TEST_F(FakturyZakupyTemplateTest, TheFirmsPaymentAndTheContractsPriceKinds) {
    Db().Exec("INSERT INTO Firmy (KLUCZ, NAZWA, DANE) VALUES (8201, 'Firma', :d)",
              {QStringLiteral("[Ogolne]\r\nTypPlatnosci=K\r\nTerminPlat=30\r\n")});
    Db().Exec(
        "INSERT INTO UmowyStale (KLUCZ, WERSJA, FIRMA, DATA_POCZ, DANE) VALUES (8211, 1, 8201, :d, :dane)",
        {QDate(Rok, 1, 1), QStringLiteral("[Ogolne]\r\nRodzajeCen=AB\r\n")});
    Db().Exec(
        "INSERT INTO UmowyStale (KLUCZ, WERSJA, FIRMA, DATA_POCZ, DATA_KON, DANE) VALUES (8212, 1, 8201, "
        ":d, :k, :dane)",
        {QDate(Rok - 1, 1, 1), QDate(Rok - 1, 12, 31), QStringLiteral("[Ogolne]\r\nRodzajeCen=X\r\n")});
    okno->WybranoKontrahenta(8201);
    EXPECT_EQ(Ogolne("TypPlatnosci"), QStringLiteral("K"));
    EXPECT_EQ(Naglowek().FieldByName(QStringLiteral("TERMIN_PLAT")).AsInteger(), 30);
    EXPECT_EQ(Ogolne("RodzajeCen"), QStringLiteral("AB"));
}

TEST_F(FakturyZakupyTemplateTest, ACopyOntoItselfIsRefused) {
    EXPECT_EQ(Blad([&] { okno->KopiaFaktury(Biezaca); }), QStringLiteral("Wybrano bieżący dokument"));
}

// Deleting an invoice takes every line before the header.
TEST_F(FakturyZakupyTemplateTest, DeletingAnInvoiceDeletesItsLinesFirst) {
    for (int lp : {1, 2})
        Db().Exec("INSERT INTO SpecyfikacjaFaktury (DOKUMENT, LP, ILOSC, CENA, NETTO, VAT, BRUTTO, TYPVAT) "
                  "VALUES (:d, :lp, 1, 0, 0, 0, 0, 'A')",
                  {Biezaca, lp});
    okno->SetBiezacyDokument(0);
    okno->SetBiezacyDokument(Biezaca);
    ASSERT_EQ(okno->dmSprzedazZakupy()->SpecyfikacjaFaktury()->RecordCount(), 2);
    okno->UsunFakture();
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM SpecyfikacjaFaktury WHERE DOKUMENT = :d", {Biezaca}), 0);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM DokumentyKsiegowe WHERE KLUCZ = :d", {Biezaca}), 0);
}

// A saved line posts what it changed: its old snapshot taken back and the new one added onto the
// definition's postings; a deleted line takes its own back.
TEST_F(FakturyZakupyTemplateTest, ALineSavePostsTheDifferenceItMade) {
    okno->SetBiezacyDokument(0);
    okno->SetDefinicjaDokKsiegowego(Netto);
    okno->SetBiezacyDokument(Ksiegowana);
    const auto winien = [&] {
        return Db()
            .Select("SELECT CAST(COALESCE(SUM(WINIEN), 0) AS VARCHAR(30)) FROM PozDokumentowKsiegowych "
                    "WHERE DOKUMENT = :d",
                    {Ksiegowana})
            .toString();
    };
    TKvnClientDataSet& s = *okno->dmSprzedazZakupy()->SpecyfikacjaFaktury();
    okno->NowaPozycja();
    s.FieldByName(QStringLiteral("TYPVAT")).SetAsString(QStringLiteral("A"));
    s.FieldByName(QStringLiteral("NETTO")).SetAsFloat(100);
    okno->ZapiszPozycje();
    EXPECT_EQ(winien(), QStringLiteral("100.0000"));

    s.Edit();
    s.FieldByName(QStringLiteral("NETTO")).SetAsFloat(40);
    okno->ZapiszPozycje();
    EXPECT_EQ(winien(), QStringLiteral("40.0000"));

    okno->UsunPozycje();
    EXPECT_EQ(winien(), QStringLiteral("0.0000"));
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM SpecyfikacjaFaktury WHERE DOKUMENT = :d", {Ksiegowana}), 0);
}

// The line actions carry their captions; saving and cancelling a line is offered only while one
// is being edited, a new line only while none is.
TEST_F(FakturyZakupyTemplateTest, TheLineActionsFollowTheLineEdit) {
    EXPECT_EQ(okno->actSpcNowa->text(), QStringLiteral("n&Owa pozycja specyfikacji"));
    EXPECT_EQ(okno->actSpcZapisz->text(), QStringLiteral("&Zapisz zmiany specyfikacji"));
    EXPECT_EQ(okno->actSpcAnuluj->text(), QStringLiteral("&Anuluj zmiany specyfikacji"));
    EXPECT_EQ(okno->actSpcUsun->text(), QStringLiteral("Usuń pozycję specyfikacji"));
    EXPECT_EQ(okno->actDekretacjaDokumentu->text(), QStringLiteral("Dekretuj dokument"));
    const auto stan = [&] {
        okno->ActionList()->UpdateFormState(true, true);
        return std::tuple{okno->actSpcNowa->isEnabled(), okno->actSpcZapisz->isEnabled(),
                          okno->actSpcAnuluj->isEnabled()};
    };
    EXPECT_FALSE(std::get<1>(stan()));
    okno->NowaPozycja();
    EXPECT_TRUE(okno->EdycjaZewnetrzna());
    const auto [nowa, zapisz, anuluj] = stan();
    EXPECT_TRUE(zapisz);
    EXPECT_TRUE(anuluj);
    EXPECT_FALSE(nowa);
    okno->actSpcAnuluj->Execute();
    EXPECT_FALSE(okno->EdycjaZewnetrzna());
    EXPECT_FALSE(std::get<1>(stan()));
}

// Opening a document brings its year, month and register into the window; a document chosen in
// the look-up of another month moves the window there, and a key of 0 only clears.
TEST_F(FakturyZakupyTemplateTest, OpeningADocumentTakesItsPeriodAndRegister) {
    Otworz(Netto, Ksiegowana);
    EXPECT_EQ(okno->DefinicjaDokKsiegowego(), Netto);
    EXPECT_EQ(okno->Rejestr(), Netto);
    EXPECT_EQ(okno->Miesiac(), 5);
    EXPECT_EQ(okno->BiezacyDokument(), Ksiegowana);
    EXPECT_FALSE(okno->TylkoDoOdczytu()) << "the register's resources are reserved";
    EXPECT_FALSE(okno->ZarezerwowaneZasoby().isEmpty());

    Db().Exec("UPDATE DokumentyKsiegowe SET MIESIAC = 6 WHERE KLUCZ = :k", {Oryginal});
    TKvnClientDataSet wiersz;
    for (const char* pole : {"klucz", "rok", "definicja", "Miesiac"})
        wiersz.AddField(QString::fromLatin1(pole), KvnFieldType::Integer, 0);
    wiersz.CreateDataSet();
    const auto wybierz = [&](int klucz, int miesiac) {
        wiersz.EmptyDataSet();
        wiersz.Append();
        wiersz.FieldByName(QStringLiteral("klucz")).SetAsInteger(klucz);
        wiersz.FieldByName(QStringLiteral("rok")).SetAsInteger(Rok);
        wiersz.FieldByName(QStringLiteral("definicja")).SetAsInteger(101);
        wiersz.FieldByName(QStringLiteral("Miesiac")).SetAsInteger(miesiac);
        wiersz.Post();
        okno->DokumentWybrany(&wiersz);
    };
    wybierz(Oryginal, 6);
    EXPECT_EQ(okno->DefinicjaDokKsiegowego(), 101);
    EXPECT_EQ(okno->Miesiac(), 6);
    EXPECT_EQ(okno->BiezacyDokument(), Oryginal);
    EXPECT_EQ(okno->OMiesiac->IValue(), 6);
    // Leaving the unposted document asks whether it stays so.
    rozmowa.Script().AnswerNext(true);
    wybierz(0, 6);
    EXPECT_EQ(rozmowa.Script().Questions().value(0), QStringLiteral("Brak dekretacji, czy tak ma zostać ?"));
    EXPECT_EQ(okno->BiezacyDokument(), 0);
    EXPECT_FALSE(okno->BezTestowDlaSprzedazy());
}

// A new header takes the defaults of its register's subkind: intra-EU supplies their delivery
// terms, imports their customs date, currency registers the zloty at rate 1.
TEST_F(FakturyZakupyTemplateTest, ANewHeaderTakesItsSubkindsDefaults) {
    const struct {
        int rejestr;
        const char* trojstronne;
        const char* warunki;
        bool dataCla;
        const char* waluta;
    } cases[] = {{101, "I", "", false, ""}, {WDT, "U", "EXW", false, "PLN"}, {IMP, "I", "", true, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rejestr);
        okno->WyczyscDane();
        okno->SetRejestr(c.rejestr);
        okno->PoZmianieRejestru();
        okno->SetBiezacyDokument(0);
        KvnDataSet& h = Naglowek();
        ASSERT_EQ(h.State(), KvnDataSetState::Insert);
        EXPECT_EQ(h.FieldByName(QStringLiteral("UE_TROJSTRONNE")).AsString(),
                  QString::fromLatin1(c.trojstronne));
        EXPECT_EQ(h.FieldByName(QStringLiteral("UE_KOD_WAR_DOSTAWY")).AsString(),
                  QString::fromLatin1(c.warunki));
        EXPECT_EQ(!h.FieldByName(QStringLiteral("UC_DATA")).IsNull(), c.dataCla);
        if (c.dataCla) {
            EXPECT_EQ(h.FieldByName(QStringLiteral("UC_DATA")).AsDateTime(),
                      h.FieldByName(QStringLiteral("DATA_WYST")).AsDateTime());
        }
        EXPECT_EQ(h.FieldByName(QStringLiteral("WLT_KRAJ")).AsString(), QString::fromLatin1(c.waluta));
        if (*c.waluta) {
            EXPECT_EQ(h.FieldByName(QStringLiteral("WLT_KURS")).AsFloat(), 1.0);
        }
        h.Cancel();
    }
}

// The register's store price lists give its stores and the price list of each store.
TEST_F(FakturyZakupyTemplateTest, TheRegistersStoresComeFromItsStorePriceLists) {
    EXPECT_EQ(okno->SlownikMagazynow(), QString());
    EXPECT_EQ(okno->CennikDlaMagazynu(Magazyn), 0);
    Otworz(ZApteki, Biezaca);
    ASSERT_EQ(okno->DefinicjaDokKsiegowego(), ZApteki);
    EXPECT_EQ(okno->SlownikMagazynow(), QStringLiteral("%1=Apteka szpitalna").arg(Magazyn));
    EXPECT_EQ(okno->CennikDlaMagazynu(Magazyn), CennikApteki);
    EXPECT_EQ(okno->CennikDlaMagazynu(Magazyn + 1), 0);
    EXPECT_EQ(okno->SlownikCennikow(false), QStringLiteral("%1=Apteka").arg(CennikApteki));
    EXPECT_EQ(okno->SlownikCennikow(true), QString()) << "a store's list is no basic one";
}

// While a receipt prints or the lines are being copied the document's work stops; the line
// states follow the current line.
TEST_F(FakturyZakupyTemplateTest, TheFormStatesFollowTheLineAndTheReceipt) {
    Linia(Biezaca, 1, 100, 23);
    Linia(Biezaca, 2, 40, 9.2, 1);
    okno->WyczyscDane();
    Otworz(101, Biezaca);
    TKvnClientDataSet& s = *okno->dmSprzedazZakupy()->SpecyfikacjaFaktury();
    ASSERT_EQ(s.RecordCount(), 2);
    EXPECT_TRUE(Aktywna(okno->actSpcNowa));
    EXPECT_TRUE(okno->GetFormState(QStringLiteral("JESTSPECYFIKACJA")));
    EXPECT_TRUE(okno->GetFormState(QStringLiteral("POZYCJAORYGINALU"))) << "opened on the last line";
    EXPECT_TRUE(okno->GetFormState(QStringLiteral("SAWARTOSCI")));
    s.First();
    Aktywna(okno->actSpcNowa);
    EXPECT_FALSE(okno->GetFormState(QStringLiteral("POZYCJAORYGINALU")));
    EXPECT_FALSE(Aktywna(okno->actKopiaFaktury)) << "an invoice with lines is no copy's target";
    for (QAction* a : {static_cast<QAction*>(okno->actSpcNowa), static_cast<QAction*>(okno->actDokNowy),
                       static_cast<QAction*>(okno->actSpcUsun), static_cast<QAction*>(okno->actKoniec),
                       static_cast<QAction*>(okno->actWyborKontrahenta)}) {
        okno->DrukowanieParagonu = true;
        EXPECT_FALSE(Aktywna(a)) << a->objectName().toStdString();
        okno->DrukowanieParagonu = false;
        EXPECT_EQ(Aktywna(a),
                  a != okno->actWyborKontrahenta || okno->GetFormState(QStringLiteral("JESTTYPKONTRAHENTA")))
            << a->objectName().toStdString();
    }
    okno->NowaPozycja();
    EXPECT_TRUE(Aktywna(okno->actSpcZapisz));
    EXPECT_TRUE(okno->GetFormState(QStringLiteral("NOWASPECYFIKACJA")));
    EXPECT_FALSE(Aktywna(okno->actWyborKontrahenta)) << "the party waits while a line is edited";
    EXPECT_TRUE(s.AutoCalcFields()) << "calculated fields are back on after the defaults";
    okno->actSpcAnuluj->Execute();
}

// Deleting an invoice whose second line refuses leaves the invoice and all its lines.
TEST_F(FakturyZakupyTemplateTest, ADeletionFailingMidwayLeavesTheInvoiceWhole) {
    struct OknoZOdmowa : OknoFakturSprzedazy {
        int usuwanych = 0;
        void PrzedUsunieciemPozycji() override {
            if (++usuwanych == 2)
                throw EKvnError(QStringLiteral("Pozycja zablokowana"));
        }
    };
    for (int lp : {1, 2, 3})
        Linia(Biezaca, lp, 10, 2.3);
    delete okno.data();
    QPointer<OknoZOdmowa> odmowa;
    OpenForm(odmowa);
    okno = odmowa.data();
    okno->dmDokumentyKsiegowe()->TestyPoprawnosci = false;
    Otworz(101, Biezaca);
    ASSERT_EQ(okno->dmSprzedazZakupy()->SpecyfikacjaFaktury()->RecordCount(), 3);
    rozmowa.Script().AnswerNext(true);
    EXPECT_EQ(Blad([&] { okno->actDokUsun->Execute(); }), QStringLiteral("Pozycja zablokowana"));
    EXPECT_EQ(Linii(Biezaca), 3);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM DokumentyKsiegowe WHERE KLUCZ = :d", {Biezaca}), 1);
    EXPECT_FALSE(okno->Przetwarzanie);
}

// A correction takes the corrected invoice's lines as its "was" side and, unless only that side
// is asked for, repeats them as its own lines to be changed.
TEST_F(FakturyZakupyTemplateTest, ACorrectionRepeatsTheCorrectedInvoicesLines) {
    Linia(Skorygowany, 1, 100, 23);
    Linia(Skorygowany, 2, 50, 11.5);
    Db().Exec("UPDATE DokumentyKsiegowe SET VATKOREKTA = 'T', FIRMA = :f WHERE KLUCZ = :k",
              {WlasnaFirma, Korekta});
    const struct {
        bool bylo;
        int linii;
    } cases[] = {{true, 2}, {false, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bylo);
        Db().Exec("DELETE FROM SpecyfikacjaFaktury WHERE DOKUMENT = :d", {Korekta});
        Otworz(101, Korekta);
        TKvnDBAction* a = c.bylo ? okno->actUtworzKorekteBylo : okno->actUtworzKorekte;
        EXPECT_TRUE(Aktywna(a));
        rozmowa.Script().AnswerNext(true);
        a->Execute();
        EXPECT_EQ(rozmowa.Script().Questions().last(),
                  QStringLiteral("Czy pobrać dane do korekty z oryginału ?"));
        EXPECT_EQ(Linii(Korekta), c.linii);
        EXPECT_EQ(Linii(Korekta, "AND LPORYGINALU IS NOT NULL"), 2);
        EXPECT_FALSE(okno->Kopiowanie());
    }
}

// A copy takes the lines of the invoice chosen in the look-up; choosing the invoice itself is
// refused before anything is written.
TEST_F(FakturyZakupyTemplateTest, ACopyTakesTheChosenInvoicesLines) {
    Linia(Oryginal, 1, 100, 23);
    Db().Exec("UPDATE DokumentyKsiegowe SET FIRMA = :f WHERE KLUCZ IN (:a, :b)",
              {WlasnaFirma, Biezaca, Oryginal});
    Otworz(101, Biezaca);
    ASSERT_TRUE(Aktywna(okno->actKopiaFaktury));
    KvnModalScope modal;
    modal.Next(WybierzDokument(Biezaca));
    EXPECT_EQ(Blad([&] { okno->actKopiaFaktury->Execute(); }), QStringLiteral("Wybrano bieżący dokument"));
    EXPECT_EQ(Linii(Biezaca), 0);
    modal.Next(WybierzDokument(Oryginal));
    okno->actKopiaFaktury->Execute();
    EXPECT_TRUE(modal.AllUsed());
    EXPECT_EQ(Linii(Biezaca, "AND LPORYGINALU IS NULL AND NETTO = 100"), 1);
    EXPECT_FALSE(okno->Kopiowanie());
}

// The VAT register of an invoice is rebuilt from its lines, a correction's "was" lines counted
// with the opposite sign.
TEST_F(FakturyZakupyTemplateTest, TheInvoicesVatRegisterComesFromItsLines) {
    Linia(Biezaca, 1, 100, 23);
    Linia(Biezaca, 2, 40, 9.2, 1);
    Otworz(101, Biezaca);
    rozmowa.Script().AnswerNext(true);
    okno->actAktualizacjaRejestruVAT->Execute();
    const auto suma = [&](const char* pole) {
        return Db()
            .Select(QStringLiteral(
                        "SELECT CAST(SUM(P.%1) AS VARCHAR(30)) FROM PozycjeRejestruVAT P JOIN RejestryVAT R "
                        "ON R.KLUCZ = P.REJESTR WHERE R.DOKUMENT = :d")
                        .arg(QString::fromLatin1(pole)),
                    {Biezaca})
            .toString();
    };
    EXPECT_EQ(suma("NETTO"), QStringLiteral("60.0000"));
    EXPECT_EQ(suma("VAT"), QStringLiteral("13.8000"));
    // Done twice, the register and the per-rate sums hold the same.
    rozmowa.Script().AnswerNext(true);
    okno->actAktualizacjaRejestruVAT->Execute();
    EXPECT_EQ(suma("NETTO"), QStringLiteral("60.0000"));
    const TKvnParamList dane(
        Db().Select("SELECT DANE FROM DokumentyKsiegowe WHERE KLUCZ = :k", {Biezaca}).toString());
    EXPECT_EQ(TextAsCurrency(dane.ReadAsString(QStringLiteral("Netto"), QStringLiteral("A"))),
              *KvnCurrency::Parse(u"60"));
}

// Costs spread by the value of the receipt lines, each share to the grosz, the remainder on the
// first line of the largest absolute base.
TEST_F(FakturyZakupyTemplateTest, CostsAreSpreadOntoTheReceiptLinesByValue) {
    const auto K = [](const char* t) { return *KvnCurrency::Parse(QString::fromLatin1(t)); };
    const struct {
        std::map<int, KvnCurrency> bazy;
        const char* koszty;
        std::map<int, KvnCurrency> udzialy;
    } cases[] = {
        {{{1, K("1.00")}, {2, K("1.00")}, {3, K("1.00")}},
         "100.00",
         {{1, K("33.34")}, {2, K("33.33")}, {3, K("33.33")}}},
        {{{1, K("2.00")}, {2, K("-1.00")}, {4, K("2.00")}},
         "10.00",
         {{1, K("6.66")}, {2, K("-3.33")}, {4, K("6.67")}}},
        {{{1, K("0.00")}, {2, K("5.00")}}, "7.00", {{2, K("7.00")}}},
    };
    for (const auto& c : cases) {
        const auto udzialy = TfrmFakturyZakupyTemplate::PodzialNarzutow(c.bazy, K(c.koszty));
        EXPECT_EQ(udzialy, c.udzialy) << c.koszty;
    }
}

// Costs cannot go onto receipts the invoice did not take into stock itself, nor onto an invoice
// without receipt or cost lines.
TEST_F(FakturyZakupyTemplateTest, CostsNeedTheInvoicesOwnReceiptsAndCosts) {
    Otworz(101, Biezaca);
    EXPECT_EQ(Blad([&] { okno->UtworzNarzutyDoPZ(); }), QStringLiteral("Brak pozycji PZ w fakturze"));
    Linia(Biezaca, 1, 20, 4.6);
    Db().Exec(
        "INSERT INTO SpecyfikacjaFaktury (DOKUMENT, LP, ILOSC, CENA, NETTO, VAT, BRUTTO, TYPVAT, WMAGAZYNIE, "
        "ZDJETOZESTANU) VALUES (:d, 2, 1, 10, 10, 2.3, 12.3, 'A', 7703, 'N')",
        {Biezaca});
    EXPECT_EQ(Blad([&] { okno->UtworzNarzutyDoPZ(); }),
              QStringLiteral(
                  "Faktura zawiera importowane dokumenty PZ\n\rDopisanie do nich narzutów nie jest możliwe"));
    Db().Exec("UPDATE SpecyfikacjaFaktury SET ZDJETOZESTANU = 'T' WHERE DOKUMENT = :d AND LP = 2", {Biezaca});
    Db().Exec("DELETE FROM SpecyfikacjaFaktury WHERE DOKUMENT = :d AND LP = 1", {Biezaca});
    EXPECT_EQ(Blad([&] { okno->UtworzNarzutyDoPZ(); }), QStringLiteral("Brak pozycji narzutów faktury"));
}

// What the spreading of costs reads: the invoice's own lines by LP with their amounts and store
// marks, never a mirrored line of a correction nor a line of another invoice.
TEST_F(FakturyZakupyTemplateTest, TheCostsSpreadReadsTheInvoicesOwnLines) {
    const auto K = [](const char* t) { return *KvnCurrency::Parse(QString::fromLatin1(t)); };
    Db().Exec(
        "INSERT INTO SpecyfikacjaFaktury (DOKUMENT, LP, ILOSC, CENA, NETTO, VAT, BRUTTO, VAT_KOSZTY, TYPVAT, "
        "WMAGAZYNIE, ZDJETOZESTANU) VALUES (:d, 2, 1, 10, 10, 2.3, 12.3, 1.15, 'A', 7703, 'T ')",
        {Biezaca});
    Linia(Biezaca, 1, 20, 4.6);
    Linia(Biezaca, 3, 5, 1.15, 1);
    Linia(Oryginal, 1, 7, 1.61);
    const auto pozycje = TdmSprzedazZakupy::PozycjeNarzutow(Biezaca);
    ASSERT_EQ(pozycje.size(), 2u);
    EXPECT_EQ(pozycje[0].Lp, 1);
    EXPECT_EQ(pozycje[0].Netto, K("20.00"));
    EXPECT_EQ(pozycje[0].WMagazynie, 0);
    EXPECT_EQ(pozycje[1].Lp, 2);
    EXPECT_EQ(pozycje[1].Netto, K("10.00"));
    EXPECT_EQ(pozycje[1].Brutto, K("12.30"));
    EXPECT_EQ(pozycje[1].VatKoszty, K("1.15"));
    EXPECT_EQ(pozycje[1].WMagazynie, 7703);
    EXPECT_EQ(pozycje[1].ZdjetoZeStanu.trimmed(), QStringLiteral("T"));
    EXPECT_TRUE(TdmSprzedazZakupy::PozycjeNarzutow(Korekta).empty());
}

// The lines of a dispatch note come onto the invoice once, each referring to its stock line with
// the quantity the dispatch still holds; taken again there is nothing left.
TEST_F(FakturyZakupyTemplateTest, ADispatchNoteIsTakenOnce) {
    Db().Exec("UPDATE DokumentyKsiegowe SET FIRMA = :f WHERE KLUCZ = :k", {WlasnaFirma, Biezaca});
    Otworz(101, Biezaca);
    EXPECT_EQ(Blad([&] { okno->actPobierzWZ->Execute(); }),
              QStringLiteral("W rejestrze brak obsługi magazynów"));
    Otworz(ZApteki, Biezaca);
    EXPECT_TRUE(Aktywna(okno->actPobierzWZ));
    module->StartTransaction();
    okno->PobierzDokumentMagazynowy(Wydanie, Magazyn);
    module->CommitTransaction();
    EXPECT_EQ(Linii(Biezaca, "AND OBROTYMAGAZYNU = 7720 AND WMAGAZYNIE = 7703 AND ZDJETOZESTANU = 'N'"), 2);
    EXPECT_EQ(Linii(Biezaca, "AND POZYCJAOBROTU = 7712 AND ILOSC_EWID = 4"), 1);
    EXPECT_EQ(Linii(Biezaca, "AND CENNIK = 7710 AND OPIS = 'Paracetamol, Polfa' AND TYPVAT = 'B'"), 2);
    EXPECT_EQ(Blad([&] { okno->PobierzDokumentMagazynowy(Wydanie, Magazyn); }),
              QStringLiteral("Brak pozycji obrotu lub zostały już pobrane"));
    EXPECT_FALSE(okno->Kopiowanie());
}

// The package's events become items of the window's menu, enabled as a new line is; an item
// raises its event, and the package's requests add a line or answer that they are unknown.
TEST_F(FakturyZakupyTemplateTest, TheExtensionPackagesEventsAndRequests) {
    const QStringList linia = {QStringLiteral("WYNIK"),
                               QStringLiteral("UTWORZSPECYFIKACJE"),
                               QStringLiteral("0"),
                               QStringLiteral("0"),
                               QStringLiteral("0"),
                               QStringLiteral("Badanie"),
                               QStringLiteral("A"),
                               QStringLiteral("86"),
                               QStringLiteral("szt"),
                               QStringLiteral("250000"),
                               QStringLiteral("1234567"),
                               QStringLiteral("krwi"),
                               QString(),
                               QStringLiteral("N"),
                               QStringLiteral("0"),
                               QStringLiteral("0"),
                               QStringLiteral("0"),
                               QStringLiteral("0")};
    PakietRozszerzen pakiet(QStringLiteral("LINIA=Dopisz linię;INNE=Inne zdarzenie"),
                            {linia, {QStringLiteral("WYNIK"), QStringLiteral("NIEZNANE")}});
    ASSERT_TRUE(pakiet.Gotowy());
    delete okno.data();
    OpenForm(okno);
    okno->dmDokumentyKsiegowe()->TestyPoprawnosci = false;
    EXPECT_EQ(okno->ExtEventList(),
              (QStringList{QStringLiteral("LINIA=Dopisz linię"), QStringLiteral("INNE=Inne zdarzenie")}));
    const QList<QAction*> menu = okno->MenuZdarzen();
    ASSERT_EQ(menu.size(), 2);
    EXPECT_EQ(menu.at(0)->objectName(), QStringLiteral("menu0"));
    EXPECT_EQ(menu.at(1)->text(), QStringLiteral("Inne zdarzenie"));
    EXPECT_TRUE(okno->frmPopupMenu->actions().contains(menu.at(0)));
    Aktywna(okno->actSpcNowa);
    EXPECT_FALSE(menu.at(0)->isEnabled()) << "without a document no line can be added";
    // Opened without clearing first: the stand-in makes its writes on every event, "WYCZYSC" too.
    okno->OtwarcieDokumentu(101, Rok, 5, Biezaca);
    okno->dmDokumentyKsiegowe()->TestyPoprawnosci = false;
    EXPECT_TRUE(Aktywna(okno->actSpcNowa));
    EXPECT_TRUE(menu.at(0)->isEnabled());

    menu.at(0)->trigger();
    const QStringList log = pakiet.Log();
    EXPECT_TRUE(log.contains(QStringLiteral("UTWORZSPECYFIKACJE=T"))) << log.join(u' ').toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("NIEZNANE=N"))) << log.join(u' ').toStdString();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const QString& l) { return l.contains(u"|LINIA|"); }));
    EXPECT_EQ(Linii(Biezaca, "AND OPIS = 'Badanie krwi' AND ILOSC = 2.5 AND SWW = '86' AND JM = 'szt'"), 1);
    EXPECT_EQ(Db().Select("SELECT CAST(CENA AS VARCHAR(30)) FROM SpecyfikacjaFaktury WHERE DOKUMENT = :d",
                          {Biezaca})
                  .toString()
                  .left(8),
              QStringLiteral("12.34567"));
    EXPECT_FALSE(okno->WywolanieZewnetrzne(QStringLiteral("cokolwiek"), {}));
    EXPECT_TRUE(okno->WywolanieZewnetrzne(QStringLiteral("blokujspecyfikacje"), {}));
    EXPECT_TRUE(okno->WywolanieZewnetrzne(QStringLiteral("ODBLOKUJSPECYFIKACJE"), {}));
}

// The party chosen in the firm look-up becomes the document's and the finance context's, its
// payment data coming with it; a cancelled look-up changes nothing.
TEST_F(FakturyZakupyTemplateTest, ThePartyIsChosenInTheFirmLookUp) {
    Db().Exec("INSERT INTO Firmy (KLUCZ, NAZWA, DANE) VALUES (8301, 'Hurtownia', :d)",
              {QStringLiteral("[Ogolne]\r\nTypPlatnosci=P\r\nTerminPlat=21\r\n")});
    Otworz(101, Biezaca);
    ASSERT_TRUE(Aktywna(okno->actWyborKontrahenta));
    KvnModalScope modal;
    modal.Next([](QWidget& w) {
        EXPECT_NE(dynamic_cast<TskFirmy*>(&w), nullptr);
        return false;
    });
    okno->actWyborKontrahenta->Execute();
    EXPECT_TRUE(Naglowek().FieldByName(QStringLiteral("FIRMA")).IsNull()) << "cancelled";
    modal.Next([](QWidget& w) {
        EXPECT_NE(dynamic_cast<TskFirmy*>(&w), nullptr);
        SeekResultKey = 8301;
        return true;
    });
    okno->actWyborKontrahenta->Execute();
    EXPECT_TRUE(modal.AllUsed());
    EXPECT_EQ(Naglowek().FieldByName(QStringLiteral("FIRMA")).AsInteger(), 8301);
    EXPECT_EQ(okno->objFinanse()->Firma(), 8301);
    EXPECT_EQ(Ogolne("TypPlatnosci"), QStringLiteral("P"));
    EXPECT_EQ(Naglowek().FieldByName(QStringLiteral("TERMIN_PLAT")).AsInteger(), 21);
    EXPECT_TRUE(Aktywna(okno->actWyborKontrahenta))
        << "another party may be chosen while the header is edited";
    Naglowek().Cancel();

    // The party's balances open on the firm of the saved document.
    Db().Exec("UPDATE DokumentyKsiegowe SET FIRMA = 8301 WHERE KLUCZ = :k", {Biezaca});
    Otworz(101, Biezaca);
    ASSERT_TRUE(Aktywna(okno->actSaldaKontrahenta));
    modal.Next([](QWidget& w) {
        EXPECT_NE(dynamic_cast<TskSymbolSalda*>(&w), nullptr);
        return false;
    });
    okno->actSaldaKontrahenta->Execute();
    EXPECT_TRUE(modal.AllUsed());
}

// A column title of the lines or of the VAT register opens the column's dialog for it.
TEST_F(FakturyZakupyTemplateTest, AColumnTitleOpensTheColumnDialog) {
    Linia(Biezaca, 1, 100, 23);
    Otworz(101, Biezaca);
    for (TKvnDBGrid* grid : {okno->grdSpecyfikacja, okno->grdRejestrVAT}) {
        ASSERT_NE(grid, nullptr);
        KvnModalScope modal;
        int dialogow = 0;
        modal.Next([&](QWidget& w) {
            dialogow += dynamic_cast<TdlgGridColumnDialog*>(&w) != nullptr;
            return false;
        });
        TKvnGridColumn* kolumna = grid->ColumnByFieldName(QStringLiteral("NETTO"));
        ASSERT_NE(kolumna, nullptr) << grid->objectName().toStdString();
        grid->TitleClick(kolumna);
        EXPECT_EQ(dialogow, 1) << grid->objectName().toStdString();
    }
}

// A line paid through the portal counts as a price-list payment only when its settlement kind is
// one whole element of the price-list kinds, never a part of one.
TEST_F(FakturyZakupyTemplateTest, APortalPaymentsKindIsComparedWhole) {
    const struct {
        int klucz;
        const char* dzialanie;
        bool cennik;
    } cases[] = {{8401, "CF_CNN", true},
                 {8402, "CF_IND", true},
                 {8403, "CF", false},
                 {8404, "CNN;CF", false},
                 {8405, "CF_PWT", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dzialanie);
        Db().Exec("INSERT INTO ERozliczenia (KLUCZ, DZIALANIE) VALUES (:k, :d)",
                  {c.klucz, QString::fromLatin1(c.dzialanie)});
        Db().Exec("DELETE FROM SpecyfikacjaFaktury WHERE DOKUMENT = :d", {Biezaca});
        Linia(Biezaca, 1, 10, 2.3);
        Db().Exec("UPDATE SpecyfikacjaFaktury SET EROZLICZENIE = :e WHERE DOKUMENT = :d", {c.klucz, Biezaca});
        okno->WyczyscDane();
        Otworz(101, Biezaca);
        Aktywna(okno->actSpcNowa);
        EXPECT_TRUE(okno->GetFormState(QStringLiteral("JESTEROZLICZENIE")));
        EXPECT_EQ(okno->GetFormState(QStringLiteral("JESTECENNIK")), c.cennik);
    }
}

// Carrying VAT forward is offered on purchase registers only; the batch rebuild of the register's
// VAT only without a current document.
TEST_F(FakturyZakupyTemplateTest, VatCarryForwardBelongsToPurchaseRegisters) {
    struct OknoFakturZakupu : TfrmFakturyZakupyTemplate {
        OknoFakturZakupu() {
            Typ = QStringLiteral("Z");
            TypZasobu = QStringLiteral("F");
            NazwaZasobu = QStringLiteral("FAKTURY");
        }
    };
    QPointer<OknoFakturZakupu> zakupy;
    OpenForm(zakupy);
    EXPECT_TRUE(zakupy->actPrzeksiegowanieVat->isVisible());
    EXPECT_FALSE(okno->actPrzeksiegowanieVat->isVisible());
    delete zakupy.data();
    okno->WyczyscDane();
    EXPECT_TRUE(Aktywna(okno->actAktualizacjaCalegoRejestruVAT));
    Otworz(101, Biezaca);
    EXPECT_FALSE(Aktywna(okno->actAktualizacjaCalegoRejestruVAT));
}

} // namespace

namespace {

// A header is saved only with the party of its kind: a firm's invoice without a firm and a
// person's without a person are refused before the transaction, with the kind named.
TEST_F(FakturyZakupyTemplateTest, AHeaderWithoutItsPartyIsRefusedBeforeTheSave) {
    Db().Exec("INSERT INTO Firmy (KLUCZ, NAZWA) VALUES (8401, 'Nabywca')");
    Db().Exec("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (8402, 'Nowak', 'Anna')");
    const struct {
        const char* typ;
        int firma;
        int pacjent;
        const char* blad;
    } przypadki[] = {
        {"K", 0, 0, "Brak nabywcy faktury : proszę wybrać firmę"},
        {"K", 0, 8402, "Brak nabywcy faktury : proszę wybrać firmę"},
        {"C", 0, 0, "Brak nabywcy faktury : proszę wybrać osobę"},
        {"C", 8401, 0, "Brak nabywcy faktury : proszę wybrać osobę"},
        {"K", 8401, 0, ""},
        {"C", 0, 8402, ""},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::string(p.typ) + " " + std::to_string(p.firma) + " " + std::to_string(p.pacjent));
        okno->WyczyscDane();
        okno->SetRejestr(101);
        okno->PoZmianieRejestru();
        okno->SetBiezacyDokument(0);
        KvnDataSet& h = Naglowek();
        ASSERT_EQ(h.State(), KvnDataSetState::Insert);
        h.FieldByName(QStringLiteral("TYPDOTYCZY")).SetAsString(QString::fromLatin1(p.typ));
        for (const auto& [pole, klucz] : {std::pair{"FIRMA", p.firma}, std::pair{"PACJENT", p.pacjent}})
            if (klucz > 0)
                h.FieldByName(QString::fromLatin1(pole)).SetAsInteger(klucz);
        EXPECT_EQ(Blad([&] { okno->actDokZapisz->BeforeTransaction(okno->actDokZapisz); }),
                  QString::fromUtf8(p.blad));
        h.Cancel();
    }
}

} // namespace
