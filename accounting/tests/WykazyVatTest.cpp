#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/dRejestryVAT.h"
#include "accounting/tests/KsiegiTestBed.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"

namespace {

class WykazyVatTest : public ModulKsiegTest {
protected:
    void SetUp() override {
        ModulKsiegTest::SetUp();
        for (const char* t :
             {"SpecyfikacjaFaktury", "PozycjeRejestruVAT", "RejestryVAT", "DokumentyKsiegowe"})
            Db().Exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
    }

    void Dokument(int klucz, const char* typ, int definicja, int vatMiesiac, const char* vatTyp,
                  const char* netto, const char* vat, const char* dane) {
        Db().Exec(
            "INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, VATROK, VATMIESIAC, TYP, DEFINICJA, VATTYP, "
            "NR_DOKUM, NETTO, VAT, RAZEM, DANE, DATA_REJ, WINIEN, MA) VALUES (:k, :r, 5, :r2, :vm, :t, :d, "
            ":vt, "
            ":n, :netto, :vat, :netto2 + :vat2, :dane, '2026-05-10', 0, 0)",
            {klucz, Rok, Rok, vatMiesiac, typ, definicja, vatTyp, QString::number(klucz).rightJustified(15),
             netto, vat, netto, vat, QString::fromLatin1(dane)});
    }

    void Linia(int dokument, int lp, const char* typVat, const char* vatTyp, const char* netto,
               const char* vat, int lpOryginalu = 0) {
        Db().Exec(
            "INSERT INTO SpecyfikacjaFaktury (KLUCZ, DOKUMENT, LP, TYPVAT, VATTYP, NETTO, VAT, VAT_KOSZTY, "
            "BRUTTO, LPORYGINALU) VALUES (:k, :d, :lp, :t, :vt, :n, :v, 0, :n2 + :v2, :lo)",
            {dokument * 100 + lp, dokument, lp, typVat, vatTyp, netto, vat, netto, vat, lpOryginalu});
    }

    static void Pole(TKvnOpenDataObject& o, const char* nazwa, const QVariant& wartosc) {
        o.FieldByName(QString::fromLatin1(nazwa))->SetAsVariant(wartosc);
    }

    // The statement's rows: "key settlement" and the named columns.
    QStringList Zestawienie(const QStringList& kolumny) {
        TKvnOpenDataObject o;
        Pole(o, "Sql", QStringLiteral("DK.Rok = %1").arg(Rok));
        TdmRejestryVAT& r = *modul->dmRejestryVAT();
        r.WykazDokumentowVatOtworz(o);
        r.WykazDokumentowVat()->First();
        r.UtworzDokumentyVat(*dane);
        QStringList wynik;
        TKvnClientDataSet& v = *r.DokumentyVat();
        for (v.First(); !v.Eof(); v.Next()) {
            QString w = QString::number(Liczba(v, "Klucz")) + u' ' + Tekst(v, "VatTyp");
            for (const QString& k : kolumny)
                w += u' ' + k + u'=' + v.FieldByName(k).AsCurrency().ToFixed(2);
            wynik << w;
        }
        return wynik;
    }
};

TEST_F(WykazyVatTest, NothingIsOpenedWithoutACondition) {
    Dokument(1, "F", 101, 5, "N", "100", "23", "");
    TdmRejestryVAT& r = *modul->dmRejestryVAT();
    TKvnOpenDataObject pusty;
    r.WykazDokumentowVatOtworz(pusty);
    EXPECT_FALSE(r.WykazDokumentowVat()->Active());
    r.WykazDokumentowRejestrowOtworz(pusty);
    EXPECT_FALSE(r.WykazDokumentowRejestrow()->Active());
}

TEST_F(WykazyVatTest, AnInvoiceGivesARowPerSettlementWithCorrectedLinesSubtracted) {
    Dokument(10, "Z", 102, 5, "", "0", "0", "");
    Linia(10, 1, "A", "O", "100", "23");
    Linia(10, 2, "A", "P", "200", "46");
    Linia(10, 3, "A", "O", "40", "9.2", 1);
    Linia(10, 4, "B", "O", "10", "0.8");
    EXPECT_EQ(Zestawienie({"Netto", "Vat", "NettoA", "VatA", "NettoB", "Netto_bm", "Vat_odl_bm", "Netto_pr"}),
              (QStringList{"10 O Netto=70.00 Vat=14.60 NettoA=60.00 VatA=13.80 NettoB=10.00 Netto_bm=70.00 "
                           "Vat_odl_bm=14.60 Netto_pr=0.00",
                           "10 P Netto=200.00 Vat=46.00 NettoA=200.00 VatA=46.00 NettoB=0.00 Netto_bm=200.00 "
                           "Vat_odl_bm=46.00 Netto_pr=200.00"}));
}

TEST_F(WykazyVatTest, ALaterVatMonthAndExemptRatesFillTheirColumns) {
    // Section names in any letter case are one section; D with no VAT is exempt.
    Dokument(20, "F", 101, 6, "S", "150", "23", "[netto]\r\nA=100\r\nD=50\r\n[VAT]\r\nA=23\r\n");
    Dokument(21, "F", 101, 5, "B", "80", "18.4", "[Netto]\r\nA=80\r\n[Vat]\r\nA=18,4\r\n");
    EXPECT_EQ(
        Zestawienie({"NettoA", "NettoD", "Netto_zw", "Netto_zw_nm", "Netto_nm", "Vat_nm", "Netto_bm",
                     "Netto_bzv_bm", "Vat_bzv"}),
        (QStringList{"20 S NettoA=100.00 NettoD=50.00 Netto_zw=50.00 Netto_zw_nm=50.00 Netto_nm=100.00 "
                     "Vat_nm=23.00 Netto_bm=0.00 Netto_bzv_bm=0.00 Vat_bzv=0.00",
                     "21 B NettoA=80.00 NettoD=0.00 Netto_zw=0.00 Netto_zw_nm=0.00 Netto_nm=0.00 Vat_nm=0.00 "
                     "Netto_bm=0.00 Netto_bzv_bm=80.00 Vat_bzv=18.40"}));
}

TEST_F(WykazyVatTest, RegisterLinesListWithTheirDocumentAndTaxOfficeColumn) {
    Dokument(30, "F", 101, 5, "N", "100", "23", "");
    Db().Exec("INSERT INTO RejestryVAT (KLUCZ, DOKUMENT, WERSJA, ROK, MIESIAC) VALUES (31, 30, 0, :r, 5)",
              {Rok});
    const char* linia =
        "INSERT INTO PozycjeRejestruVAT (REJESTR, LP, ROKVAT, VATROK, VATMIESIAC, TYPVAT, VATTYP, "
        "DLAURZEDU, NETTO, VAT, BRUTTO) VALUES (31, :lp, :r, :r2, 5, 'A', 'N', :u, 100, 23, 123)";
    Db().Exec(linia, {1, Rok, Rok, "FP"});
    Db().Exec(linia, {2, Rok, Rok, "ZP"});
    TdmRejestryVAT& r = *modul->dmRejestryVAT();
    const struct {
        const char* rodzaj;
        QList<int> linie;
    } przypadki[] = {{"F", {1}}, {"Z", {2}}};
    for (const auto& c : przypadki) {
        TKvnOpenDataObject o;
        o.SetState(QStringLiteral("REJESTRYVAT"));
        Pole(o, "Sql", QStringLiteral("DK.Klucz = 30"));
        Pole(o, "WykazDokumentowKsiegowychRodzajVAT", QString::fromLatin1(c.rodzaj));
        r.WykazDokumentowRejestrowOtworz(o);
        TKvnClientDataSet& w = *r.WykazDokumentowRejestrow();
        QList<int> linie;
        for (w.First(); !w.Eof(); w.Next()) {
            linie << Liczba(w, "PR_VATROK") * 0 + (Tekst(w, "PR_DLAURZEDU") == u"FP" ? 1 : 2);
            EXPECT_EQ(Tekst(w, "NR_DOKUM_TRIM"), "30");
            EXPECT_EQ(Tekst(w, "DF_TYP"), "F");
            EXPECT_TRUE(Tekst(w, "OpisDokumentu").contains("30")) << Tekst(w, "OpisDokumentu").toStdString();
            EXPECT_EQ(Tekst(w, "VatOpis"), "A") << "no rate text: the letter alone";
        }
        EXPECT_EQ(linie, c.linie) << c.rodzaj;
    }
}

} // namespace
