#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/oAutomaty.h"
#include "accounting/tests/KsiegiTestBed.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnParamList.h"
#include "invoicing/dSprzedazZakupy.h"
#include "invoicing/tests/OknoFakturSprzedazy.h"
#include "invoicing/tmpFakturyZakupy.h"
#include "platform/core/KvnError.h"
#include "testsupport/ErrorText.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"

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
    }

    void SetUp() override {
        KsiegiTest::SetUp();
        program->UserId = QStringLiteral("SYSDBA");
        program->UserKey = module->UserKey();
        program->SetProcessedYear(Rok);
        program->SetProcessedMonth(5);
        program->Params.WriteAsString(QString::number(Rok) + ":ProcentyVat", "A", "23");
        for (const char* t :
             {"DELETE FROM Zasoby", "DELETE FROM SpecyfikacjaFaktury", "DELETE FROM PozDokumentowKsiegowych",
              "DELETE FROM DokumentyKsiegowe", "DELETE FROM UmowyStale"})
            Db().Exec(QString::fromLatin1(t));
        Dokument(Biezaca, "[Ogolne]\r\nTypPlatnosci=G\r\nBonifikata=5\r\n", 0);
        Dokument(Oryginal, "[Ogolne]\r\nTypPlatnosci=P\r\n[VAT]\r\nKlasGTU=GTU_01\r\nTypDokum=FP\r\n", 0);
        Dokument(Korekta, "", Skorygowany);
        Dokument(Skorygowany, "", 0);
        Dokument(Ksiegowana, "", 0, Netto);
        OpenForm(okno);
        okno->dmDokumentyKsiegowe()->TestyPoprawnosci = false;
        okno->PobierzWykazDefinicji(Rok, QStringLiteral("F"), {});
        okno->SetMiesiac(5);
        okno->SetDefinicjaDokKsiegowego(101);
        okno->SetBiezacyDokument(Biezaca);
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

    QPointer<OknoFaktur> okno;
};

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

} // namespace
