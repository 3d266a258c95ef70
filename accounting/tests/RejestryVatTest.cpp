#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/dRejestryVAT.h"
#include "accounting/tests/KsiegiTestBed.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "platform/firebird/FbStatement.h"
#include "platform/os/KvnClock.h"

namespace {

KvnCurrency Kwota(const char* text) {
    return *KvnCurrency::Parse(QString::fromLatin1(text));
}

// The VAT amounts of invoices and purchases of May, kept in DANE, the header and the register.
class RejestryVatTest : public ModulKsiegTest {
protected:
    TKvnClientDataSet& Nowy(int definicja) {
        modul->SetMiesiac(5);
        modul->SetDefinicjaDokKsiegowego(definicja);
        modul->SetKluczDokumentu(0);
        return *modul->DokumentyKsiegowe();
    }

    // The stored lines of the document's register versions: version, lp, VAT period month,
    // tax-office column, settlement, net, VAT, cost VAT, gross.
    QList<QStringList> Linie(int dokument) {
        FbStatement s(
            Db().Connection(),
            "SELECT R.WERSJA, P.LP, P.VATMIESIAC, P.DLAURZEDU, P.VATTYP, CAST(P.NETTO AS VARCHAR(30)), "
            "CAST(P.VAT AS VARCHAR(30)), CAST(P.VAT_KOSZTY AS VARCHAR(30)), CAST(P.BRUTTO AS "
            "VARCHAR(30)) FROM PozycjeRejestruVAT P JOIN RejestryVAT R ON R.KLUCZ = P.REJESTR WHERE "
            "R.DOKUMENT = :d ORDER BY R.WERSJA, P.LP");
        s.SetParam(0, dokument);
        s.Execute();
        QList<QStringList> wynik;
        while (s.Fetch()) {
            QStringList w;
            for (int i = 0; i < 9; ++i) {
                QString t = s.Value(i).toString().trimmed();
                if (i >= 5)
                    t = KvnCurrency::Parse(t).value_or(KvnCurrency()).ToString();
                w << t;
            }
            wynik << w;
        }
        return wynik;
    }

    static KvnCurrency Dane(const TKvnClientDataSet& h, const char* sekcja, const char* stawka) {
        return KvnCurrency::Parse(TKvnParamList(Tekst(h, "DANE"))
                                      .ReadAsString(QString::fromLatin1(sekcja), QString::fromLatin1(stawka))
                                      .replace(u',', u'.'))
            .value_or(KvnCurrency());
    }

    KvnClockScope zegar{QDateTime(QDate(Rok, 6, 17), QTime(9, 30))};
};

TEST_F(RejestryVatTest, RateAmountsAddUpInDaneTheHeaderAndTheRegister) {
    TKvnClientDataSet& h = Nowy(101);
    const int klucz = modul->KluczDokumentu();
    modul->DoRozliczeniaVAT(Rok, "A", "N", {}, {}, Kwota("100"), Kwota("23"), Kwota("124"), {});
    modul->DoNaglowkaVAT(Kwota("100"), Kwota("23"), Kwota("123"), {}, {});
    modul->DoRozliczeniaVAT(Rok, "A", "N", {}, {}, Kwota("-20"), Kwota("-4.6"), Kwota("-24.6"), {});
    modul->DoNaglowkaVAT(Kwota("-20"), Kwota("-4.6"), Kwota("-24.6"), {}, {});
    EXPECT_EQ(Dane(h, "Netto", "A"), Kwota("80"));
    EXPECT_EQ(Dane(h, "Vat", "A"), Kwota("18.4"));
    EXPECT_EQ(Dane(h, "Brutto", "A"), Kwota("98.4")) << "the gross of a rate is its net and VAT";
    EXPECT_EQ(h.FieldByName("RAZEM").AsCurrency(), Kwota("98.4"));
    modul->DokumentyZapisz();
    // The register took the caller's gross of 124; a sales register's column is "FP".
    EXPECT_EQ(Linie(klucz), (QList<QStringList>{{"0", "1", "5", "FP", "N", "80", "18.4", "18.4", "99.4"}}));

    TKvnClientDataSet& zakup = Nowy(102);
    const int kz = modul->KluczDokumentu();
    modul->DoRozliczeniaVAT(Rok, "A", "O", {}, {}, Kwota("10"), Kwota("2.3"), Kwota("12.3"), {});
    modul->DokumentyZapisz();
    EXPECT_EQ(Linie(kz), (QList<QStringList>{{"0", "1", "5", "ZP", "O", "10", "2.3", "0", "12.3"}}));
    (void)zakup;
}

TEST_F(RejestryVatTest, ALineBackToZeroGoesAndTheNextIsNumberedOn) {
    Nowy(102);
    const int klucz = modul->KluczDokumentu();
    TdmRejestryVAT& r = *modul->dmRejestryVAT();
    r.DoRejestruVAT(Rok, 5, Rok, "A", "O", "ZP", "", Kwota("10"), Kwota("2.3"), Kwota("12.3"), {}, {});
    r.DoRejestruVAT(Rok, 5, Rok, "A", "O", "ZP", "", Kwota("-10"), Kwota("-2.3"), Kwota("-12.3"), {}, {});
    r.DoRejestruVAT(Rok, 5, Rok, "B", "O", "ZP", "", {}, {}, {}, {}, {});
    EXPECT_EQ(r.PozycjeRejestruVAT()->RecordCount(), 0) << "0/0/0 adds nothing";
    r.DoRejestruVAT(Rok, 5, Rok, "A", "O", "ZP", "", Kwota("5"), Kwota("1.15"), Kwota("6.15"), {}, {});
    modul->DokumentyZapisz();
    EXPECT_EQ(Linie(klucz), (QList<QStringList>{{"0", "2", "5", "ZP", "O", "5", "1.15", "0", "6.15"}}));
}

TEST_F(RejestryVatTest, TheCostVatFollowsTheSettlement) {
    Nowy(102);
    const int klucz = modul->KluczDokumentu();
    TdmRejestryVAT& r = *modul->dmRejestryVAT();
    // P with a cost amount takes it; without one the percent of the VAT given.
    r.DoRejestruVAT(Rok, 5, Rok, "A", "P", "ZP", "", Kwota("100"), Kwota("23"), Kwota("123"), Kwota("50"),
                    Kwota("7.77"));
    r.DoRejestruVAT(Rok, 5, Rok, "A", "P", "ZP", "", Kwota("100"), Kwota("23"), Kwota("123"), Kwota("50"),
                    {});
    r.DoRejestruVAT(Rok, 5, Rok, "B", "Z", "ZP", "", Kwota("10"), Kwota("0.8"), Kwota("10.8"), {}, {});
    modul->DokumentyZapisz();
    EXPECT_EQ(Linie(klucz), (QList<QStringList>{{"0", "1", "5", "ZP", "P", "200", "46", "19.27", "246"},
                                                {"0", "2", "5", "ZP", "Z", "10", "0.8", "0.8", "10.8"}}));

    // Another settlement for the whole register: P takes the header's own cost percent.
    DoEdycji(*modul->DokumentyKsiegowe());
    modul->DokumentyKsiegowe()->FieldByName("VATKOSZTOWY").SetAsCurrency(Kwota("50"));
    r.UzgodnijRozliczenie("P", true);
    modul->DokumentyZapisz();
    EXPECT_EQ(Linie(klucz), (QList<QStringList>{{"0", "1", "5", "ZP", "P", "200", "46", "23", "246"},
                                                {"0", "2", "5", "ZP", "P", "10", "0.8", "0.4", "10.8"}}));
}

TEST_F(RejestryVatTest, AnotherVatPeriodMovesTheWholeRegister) {
    TKvnClientDataSet& h = Nowy(102);
    const int klucz = modul->KluczDokumentu();
    modul->DoRozliczeniaVAT(Rok, "A", "O", {}, {}, Kwota("10"), Kwota("2.3"), Kwota("12.3"), {});
    modul->DoRozliczeniaVAT(Rok, "B", "O", {}, {}, Kwota("10"), Kwota("0.8"), Kwota("10.8"), {});
    modul->DokumentyZapisz();
    DoEdycji(h);
    h.FieldByName("VATMIESIAC").SetAsInteger(6);
    modul->DokumentyZapisz();
    for (const QStringList& l : Linie(klucz))
        EXPECT_EQ(l[2], "6");

    // A document opened again goes on from its last line.
    modul->SetKluczDokumentu(klucz);
    modul->DoRozliczeniaVAT(Rok, "C", "O", {}, {}, Kwota("1"), {}, Kwota("1"), {});
    modul->DokumentyZapisz();
    EXPECT_EQ(Linie(klucz).back().mid(0, 3), (QStringList{"0", "3", "6"}));
}

TEST_F(RejestryVatTest, CorrectionsReverseTheLastVersionInTurn) {
    Nowy(102);
    const int klucz = modul->KluczDokumentu();
    modul->DoRozliczeniaVAT(Rok, "A", "O", {}, {}, Kwota("100"), Kwota("23"), Kwota("123"), {});
    modul->DokumentyZapisz();
    TdmRejestryVAT& r = *modul->dmRejestryVAT();
    const int pierwsza = r.KorektaRejestru(klucz, Rok, 7, QDate(Rok, 7, 3).startOfDay());
    const int druga = r.KorektaRejestru(klucz, Rok, 8, QDate(Rok, 8, 3).startOfDay());
    EXPECT_NE(pierwsza, druga);
    EXPECT_EQ(Db().Count("SELECT DZIALANIE FROM RejestryVAT WHERE KLUCZ = :k", {pierwsza}), 1);
    EXPECT_EQ(Db().Count("SELECT DZIALANIE FROM RejestryVAT WHERE KLUCZ = :k", {druga}), 0);
    EXPECT_EQ(Db().Count("SELECT ORYGKLUCZ FROM RejestryVAT WHERE KLUCZ = :k", {druga}), pierwsza);
    EXPECT_EQ(Linie(klucz), (QList<QStringList>{{"0", "1", "5", "ZP", "O", "100", "23", "0", "123"},
                                                {"1", "1", "7", "ZP", "O", "-100", "-23", "0", "-123"},
                                                {"2", "1", "8", "ZP", "O", "100", "23", "0", "123"}}));
    EXPECT_EQ(Db().Count("SELECT LPORYGINALU FROM PozycjeRejestruVAT WHERE REJESTR = :k", {druga}), 1);
}

TEST_F(RejestryVatTest, ClearingTheRatesKeepsTheClassificationAndCancellingANewHeaderLeavesNoRegister) {
    TKvnClientDataSet& h = Nowy(102);
    h.FieldByName("DANE").SetAsString(
        "[Netto]\r\nA=10\r\n[VAT]\r\nA=2,3\r\nKlasGTU=GTU_01\r\n[Uwagi]\r\nx\r\n");
    modul->WyczyscDaneVAT();
    const TKvnParamList dane(Tekst(h, "DANE"));
    EXPECT_EQ(dane.ReadAsString("VAT", "KlasGTU"), "GTU_01");
    EXPECT_FALSE(dane.IsKey("Vat", "A"));
    EXPECT_FALSE(dane.IsSection("Netto"));
    EXPECT_TRUE(dane.IsSection("Uwagi"));

    const int klucz = modul->KluczDokumentu();
    modul->DoRozliczeniaVAT(Rok, "A", "O", {}, {}, Kwota("10"), Kwota("2.3"), Kwota("12.3"), {});
    modul->DokumentyAnuluj();
    EXPECT_FALSE(modul->dmRejestryVAT()->RejestryVAT()->Active());
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM RejestryVAT WHERE DOKUMENT = :d", {klucz}), 0);
}

TEST_F(RejestryVatTest, TheRateYearAndTheCostPercentOfADocument) {
    TKvnClientDataSet& h = Nowy(102);
    h.FieldByName("ROKVAT").SetAsInteger(0);
    h.FieldByName("VATROK").SetAsInteger(2021);
    EXPECT_EQ(modul->RokStawkiVatDokumentu(), 2021);
    h.FieldByName("VATROK").SetAsInteger(0);
    EXPECT_EQ(modul->RokStawkiVatDokumentu(), Rok);
    h.FieldByName("VATKOSZTOWY").SetAsCurrency(Kwota("50"));
    EXPECT_EQ(modul->ProcentKosztowVat(2019), Kwota("50"));
    h.FieldByName("VATKOSZTOWY").SetAsCurrency({});
    EXPECT_EQ(modul->ProcentKosztowVat(Rok), KvnCurrency()) << "the fixture's year has no cost percent";
}

} // namespace
