#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/dRejestryVAT.h"
#include "accounting/gPrzeksiegowanieVat.h"
#include "accounting/oAutomaty.h"
#include "accounting/tests/KsiegiTestBed.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "platform/core/KvnError.h"

namespace {

KvnCurrency Kwota(const char* text) {
    return *KvnCurrency::Parse(QString::fromLatin1(text));
}

constexpr int Korekty = 150;

class PrzeksiegowanieVatTest : public ModulKsiegTest {
protected:
    static void SetUpTestSuite() {
        ModulKsiegTest::SetUpTestSuite();
        SessionDatabase& db = *database;
        db.Exec(
            "INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, TYP, RODZAJ, NAZWA) VALUES (:k, :r, 'P', 'KV', "
            "'Korekty VAT')",
            {Korekty, Rok});
        // Three lines dividing the gross amount 30/30/40, one of the net of a later VAT month only,
        // and one for another register that never passes.
        const char* linia =
            "INSERT INTO PozDefinicjiDokKsiegowych (DEFINICJA, ROK, LP, IDENT, OPERACJA, KLUCZE, "
            "STRONA, DANE) VALUES (:d, :r, :lp, :i, 'Ksg', ';000090;', 'W', :dane)";
        const struct {
            int lp;
            const char* dane;
        } linie[] = {{1, "[Dekretacja]\r\nKwota=B_\r\nProcent=30\r\n"},
                     {2, "[Dekretacja]\r\nKwota=B_\r\nProcent=30\r\n"},
                     {3, "[Dekretacja]\r\nKwota=B_\r\nProcent=40\r\n"},
                     {4, "[Dekretacja]\r\nKwota=N_\r\nMiesiacVat=+\r\nZnak=-\r\n"},
                     {5, "[Dekretacja]\r\nKwota=V_\r\nRejestrVat=999\r\n"}};
        for (const auto& l : linie)
            db.Exec(linia,
                    {Korekty, Rok, l.lp, QStringLiteral("L%1").arg(l.lp), QString::fromLatin1(l.dane)});
    }

    void SetUp() override {
        ModulKsiegTest::SetUp();
        Wyczysc();
    }

    void Wyczysc() {
        Db().Exec("DELETE FROM PozycjeRejestruVAT");
        Db().Exec("DELETE FROM RejestryVAT");
    }

    // A register of one line of May with the amounts, open in the module's register module.
    void Linia(const char* netto, const char* vat, const char* koszty, const char* brutto, int miesiac = 5) {
        Db().Exec(
            "INSERT INTO RejestryVAT (KLUCZ, DOKUMENT, WERSJA, ROK, MIESIAC, DZIALANIE) VALUES (71, 7100, 0, "
            ":r, 5, 0)",
            {Rok});
        Db().Exec(
            "INSERT INTO PozycjeRejestruVAT (REJESTR, LP, ROKVAT, VATROK, VATMIESIAC, TYPVAT, VATTYP, "
            "DLAURZEDU, WIERSZVAT7, NETTO, VAT, VAT_KOSZTY, BRUTTO) VALUES (71, 1, :r, :r2, :m, 'A', 'Z', "
            "'ZP', '45', :n, :v, :k, :b)",
            {Rok, Rok, miesiac, netto, vat, koszty, brutto});
        modul->dmRejestryVAT()->RejestryVatOtworz(71);
    }

    void Ustaw(int rodzaj, int rok, int miesiac, int ilosc, const char* netto, bool bez = false) {
        PrzeksiegowanieRodzaj = rodzaj;
        PrzeksiegowanieRok = rok;
        PrzeksiegowanieMiesiac = miesiac;
        PrzeksiegowanieIloscMiesiecy = ilosc;
        PrzeksiegowanieNetto = Kwota(netto);
        PrzeksiegowanieBezWyksiegowania = bez;
    }

    // The added lines: "year/month net vat cost gross" each, by line number.
    QStringList Dodane() {
        QStringList wynik;
        const QString lista =
            Db().Select("SELECT LIST(VATROK || '/' || VATMIESIAC || ' ' || CAST(NETTO AS NUMERIC(18,2)) || ' "
                        "' || "
                        "CAST(VAT AS NUMERIC(18,2)) || ' ' || CAST(VAT_KOSZTY AS NUMERIC(18,2)) || ' ' || "
                        "CAST(BRUTTO AS NUMERIC(18,2)) || ' ' || TYPVAT || VATTYP || DLAURZEDU || "
                        "WIERSZVAT7, '|') "
                        "FROM (SELECT * FROM PozycjeRejestruVAT WHERE REJESTR = 71 AND LP > 1 ORDER BY LP)")
                .toString();
        return lista.isEmpty() ? wynik : lista.split(u'|');
    }

    QString Sumy() {
        return Db()
            .Select(
                "SELECT CAST(SUM(NETTO) AS NUMERIC(18,2)) || ' ' || CAST(SUM(VAT) AS NUMERIC(18,2)) || ' ' "
                "|| "
                "CAST(SUM(VAT_KOSZTY) AS NUMERIC(18,2)) || ' ' || CAST(SUM(BRUTTO) AS NUMERIC(18,2)) FROM "
                "PozycjeRejestruVAT WHERE REJESTR = 71 AND LP > 2")
            .toString();
    }
};

TEST_F(PrzeksiegowanieVatTest, SlicesOverMonthsAddUpToTheLineExactly) {
    Linia("1200", "276", "27.6", "1476");
    Ustaw(0, Rok, 6, 12, "0");
    modul->dmRejestryVAT()->PrzeksiegujVatDoPrzodu();
    const QStringList d = Dodane();
    ASSERT_EQ(d.size(), 13);
    EXPECT_EQ(d.front(), "2026/5 -1200.00 -276.00 -27.60 -1476.00 AZZP45");
    EXPECT_EQ(d.at(1), "2026/6 100.00 23.00 2.30 123.00 AZZP45");
    EXPECT_EQ(d.at(7), "2026/12 100.00 23.00 2.30 123.00 AZZP45");
    EXPECT_EQ(d.at(8), "2027/1 100.00 23.00 2.30 123.00 AZZP45");
    EXPECT_EQ(d.back(), "2027/5 100.00 23.00 2.30 123.00 AZZP45");
    EXPECT_EQ(Sumy(), "1200.00 276.00 27.60 1476.00");
}

TEST_F(PrzeksiegowanieVatTest, SlicesOfAGivenNetLeaveTheRestToTheLastLine) {
    const struct {
        int rodzaj;
        int ilosc;
        const char* netto;
        int linie;
        const char* ostatnia;
    } przypadki[] = {
        {0, 0, "300", 4, "2026/9 100.00 23.00 0.00 123.00 AZZP45"},
        {0, 0, "100", 10, "2027/3 100.00 23.00 0.00 123.00 AZZP45"},
        // Thirds of 1000 do not divide: the last slice takes the grosz left over.
        {0, 3, "0", 3, "2026/8 333.34 76.66 0.00 410.00 AZZP45"},
        // The next years keep the month.
        {1, 0, "300", 4, "2029/6 100.00 23.00 0.00 123.00 AZZP45"},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.netto);
        Wyczysc();
        Linia("1000", "230", "0", "1230");
        Ustaw(c.rodzaj, Rok, 6, c.ilosc, c.netto);
        modul->dmRejestryVAT()->PrzeksiegujVatDoPrzodu();
        const QStringList d = Dodane();
        ASSERT_EQ(d.size(), c.linie + 1);
        EXPECT_EQ(d.back(), c.ostatnia);
        EXPECT_EQ(Sumy(), "1000.00 230.00 0.00 1230.00");
    }
}

TEST_F(PrzeksiegowanieVatTest, AOneOffAmountMovesItsShareWithOrWithoutBookingItOut) {
    const struct {
        const char* netto;
        bool bez;
        QStringList dodane;
    } przypadki[] = {
        {"1000",
         false,
         {"2026/5 -1000.00 -230.00 -23.00 -1230.00 AZZP45", "2026/8 1000.00 230.00 23.00 1230.00 AZZP45"}},
        {"400",
         false,
         {"2026/5 -400.00 -92.00 -9.20 -492.00 AZZP45", "2026/8 400.00 92.00 9.20 492.00 AZZP45"}},
        {"400", true, {"2026/8 400.00 92.00 9.20 492.00 AZZP45"}},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(std::string(c.netto) + (c.bez ? " bez" : ""));
        Wyczysc();
        Linia("1000", "230", "23", "1230");
        Ustaw(2, Rok, 8, 0, c.netto, c.bez);
        modul->dmRejestryVAT()->PrzeksiegujVatDoPrzodu();
        EXPECT_EQ(Dodane(), c.dodane);
    }
}

TEST_F(PrzeksiegowanieVatTest, ALineOfNoPositiveNetIsRefusedBeforeAnythingIsWritten) {
    for (const char* netto : {"0", "-100"}) {
        Wyczysc();
        Linia(netto, "23", "0", "23");
        for (const int rodzaj : {0, 1, 2}) {
            Ustaw(rodzaj, Rok, 6, 12, rodzaj == 2 ? "50" : "0");
            try {
                modul->dmRejestryVAT()->PrzeksiegujVatDoPrzodu();
                FAIL() << netto << " " << rodzaj;
            } catch (const EKvnError& e) {
                EXPECT_EQ(e.Message(), "Przeksięgować można tylko pozycję o dodatniej kwocie netto");
            }
            EXPECT_TRUE(Dodane().isEmpty());
        }
    }
}

TEST_F(PrzeksiegowanieVatTest, TheDialogRefusesWhatCannotBeCarried) {
    const struct {
        int rok, miesiac, ilosc;
        const char* netto;
        int rodzaj;
        const char* blad;
    } przypadki[] = {
        {Rok, 4, 12, "0", 0, "Przeksięgowanie do tyłu nie jest możliwe"},
        {Rok - 1, 12, 12, "0", 0, "Przeksięgowanie do tyłu nie jest możliwe"},
        {Rok, 5, 12, "0", 0, ""},
        {Rok, 6, 0, "0", 2, "Brak kwoty jednorazowego księgowania"},
        {Rok, 6, 0, "-5", 2, ""},
        {Rok, 6, -1, "0", 0, "Ujemne wartości nie są dopuszczalne"},
        {Rok, 6, 0, "-5", 1, "Ujemne wartości nie są dopuszczalne"},
        {Rok, 6, 3, "100", 0, "Podajemy albo ilość miesięcy albo kwotę netto w miesiącu"},
        {Rok, 6, 0, "0", 1, "Brak ilości miesięcy lub kwoty netto w miesiącu"},
        {Rok, 6, 0, "100", 1, ""},
    };
    for (const auto& c : przypadki)
        EXPECT_EQ(BladPrzeksiegowaniaVat(Rok, 5, c.rok, c.miesiac, c.ilosc, Kwota(c.netto), c.rodzaj),
                  QString::fromUtf8(c.blad))
            << c.rok << "/" << c.miesiac << " " << c.ilosc << " " << c.netto << " " << c.rodzaj;
}

TEST_F(PrzeksiegowanieVatTest, ARegisterLineIsPostedSplitByPercentagesAndByItsVatMonth) {
    // The correction document of May posts the line; the corrected document is an invoice.
    TdmDokumentyKsiegowe korygowany;
    korygowany.SetRoczneDaneFinansowe(dane.get());
    Db().Exec("INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, TYP, DEFINICJA, TYPDOTYCZY, FIRMA) VALUES "
              "(7200, :r, 4, 'F', 101, 'K', :f)",
              {Rok, WlasnaFirma});
    korygowany.SetKluczDokumentu(7200);
    const struct {
        int miesiacVat;
        QStringList kwoty;
    } przypadki[] = {{5, {"30.00", "30.00", "40.01"}}, {6, {"30.00", "30.00", "40.01", "-81.31"}}};
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.miesiacVat);
        Wyczysc();
        modul->SetDefinicjaDokKsiegowego(Korekty);
        modul->SetKluczDokumentu(0);
        Linia("81.31", "18.70", "0", "100.01", c.miesiacVat);
        modul->dmRejestryVAT()->DekretujPozycjeRejestru(korygowany);
        QStringList kwoty;
        for (const auto& d : modul->OpisDefDokksiegowego()->DoKsiegowania) {
            ASSERT_EQ(d->Pozycje.size(), 1u);
            EXPECT_EQ(d->Opis, "Dekretacja korekt VAT");
            EXPECT_EQ(d->Pozycje.front()->Klucze, ";000090;");
            kwoty << d->Pozycje.front()->Kwota.ToFixed(2);
        }
        EXPECT_EQ(kwoty, c.kwoty);
        modul->OpisDefDokksiegowego()->WyczyscKsiegowania(true);
        modul->DokumentyAnuluj();
    }
}

} // namespace

#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnCheckBox.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnEdit.h"
#include "ui/controls/KvnRadioGroup.h"

#include "ui/forms/KvnModal.h"

namespace {

// The dialog proposes the month after the line's, keeps a December's next year, shows the
// booking-out switch for a one-off amount only, and keeps its answer only after OK.
TEST_F(PrzeksiegowanieVatTest, TheDialogProposesTheNextMonthAndHandsBackItsAnswer) {
    program->SetDictionary({}, QStringLiteral("Lata"), QStringLiteral("2026=2026\n2027=2027"), aplmClear);
    program->SetDictionary({}, QStringLiteral("Miesiace"),
                           QStringLiteral("1=Styczeń\n2=Luty\n3=Marzec\n12=Grudzień"), aplmClear);
    PrzeksiegowanieRok = 0;
    bool sprawdzone = false;
    KvnModalScope modal;
    modal.Next([&](QWidget& okno) {
        auto& dialog = dynamic_cast<TdlgPrzeksiegowanieVat&>(okno);
        EXPECT_EQ(dialog.Miesiac->IValue(), 1);
        EXPECT_EQ(dialog.Rok->IValue(), Rok + 1);
        EXPECT_FALSE(dialog.WskaznikWyksiegowania->isVisibleTo(&dialog));
        dialog.Rodzaj->SetItemIndex(2);
        EXPECT_TRUE(dialog.WskaznikWyksiegowania->isVisibleTo(&dialog));
        dialog.Netto->SetAsFloat(250);
        dialog.WskaznikWyksiegowania->setChecked(true);
        dialog.acnOK()->trigger();
        sprawdzone = true;
        return dialog.result() == QDialog::Accepted;
    });
    EXPECT_TRUE(ParametryPrzeksiegowaniaVat(Rok, 12));
    EXPECT_TRUE(sprawdzone);
    EXPECT_TRUE(modal.AllUsed());
    EXPECT_EQ(PrzeksiegowanieRok, Rok + 1);
    EXPECT_EQ(PrzeksiegowanieMiesiac, 1);
    EXPECT_EQ(PrzeksiegowanieRodzaj, 2);
    EXPECT_EQ(PrzeksiegowanieNetto, Kwota("250"));
    EXPECT_TRUE(PrzeksiegowanieBezWyksiegowania);
}

} // namespace
