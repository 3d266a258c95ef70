#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "prescriptions/medicines/dBazyLekow.h"
#include "prescriptions/medicines/dPharmindex.h"
#include "prescriptions/medicines/tests/BazyLekowTestBed.h"

namespace {

// The values of a field over every row, joined with ",".
QString Kolumna(KvnDataSet& d, const char* name) {
    QStringList values;
    for (d.First(); !d.Eof(); d.Next())
        values << TekstSurowy(d, name).trimmed();
    d.First();
    return values.join(u',');
}

struct Szukanie {
    const char* tekst;
    int tryb;
    const char* atc;
    bool refundowane, senior, ciaza;
    const char* pakiety;
};

using MedicineDatabasesTest = BazyLekowTest;

TEST_F(MedicineDatabasesTest, APharmindexSearchWithoutAnyConditionLeavesTheListClosed) {
    TdmPharmindex dm;
    dm.OdczytSlownikow();
    TKvnOpenDataObject o;
    o.FieldByName(QStringLiteral("Nazwa_produktu"))->SetAsString(QStringLiteral("  "));
    dm.WykazLekowOtworz(o);
    EXPECT_FALSE(dm.WykazLekow()->Active());
}

TEST_F(MedicineDatabasesTest, ThePharmindexSearchFindsByNameSubstanceAtcAndMarksBoundAndCaseInsensitive) {
    const Szukanie przypadki[] = {
        {"ibu", 0, "", false, false, false, "300,200"},
        {"ibu", 1, "", false, false, false, "200"}, // Ibuflex's own substances hold no "ibu"
        {"ibu", 2, "", false, false, false, "300,200"},
        {"", 0, "A02", false, false, false, "100,101"}, // a prefix of the drug's code
        {"", 0, "a0", false, false, false, "300,100,101"},
        {"", 0, "M01AE01", true, false, false, "200,100"},
        {"", 0, "M01AE01", true, true, false, "200,100"},
        {"", 0, "M01AE01", true, true, true, "200"},
        {"", 0, "", false, false, true, "200,101"},
        {"O'Brien%", 0, "", false, false, false, "500"}, // bound: the quote and the % are text
        {"łuk", 0, "", false, false, false, "400"},
        {"MAŚĆ", 2, "", false, false, false, "400"}, // Polish letters in any case
        {"omeprazolum", 1, "", false, false, false, "300,100,101"},
        {"zzz", 1, "", false, false, false, ""},
        {"omeprazolum", 1, "A03", false, false, false, "300"},
    };
    TdmPharmindex dm;
    dm.OdczytSlownikow();
    for (const Szukanie& p : przypadki) {
        TKvnOpenDataObject o;
        o.FieldByName(QStringLiteral("Status_produktu"))->SetAsString(QStringLiteral("active"));
        o.FieldByName(QStringLiteral("Nazwa_produktu"))->SetAsString(QString::fromUtf8(p.tekst));
        o.FieldByName(QStringLiteral("TrybSzukania"))->SetAsInteger(p.tryb);
        o.FieldByName(QStringLiteral("ATC_produktu"))->SetAsString(QString::fromLatin1(p.atc));
        o.FieldByName(QStringLiteral("Refundowane"))->SetAsBoolean(p.refundowane);
        o.FieldByName(QStringLiteral("DlaSeniora"))->SetAsBoolean(p.senior);
        o.FieldByName(QStringLiteral("Ciaza"))->SetAsBoolean(p.ciaza);
        dm.WykazLekowOtworz(o);
        ASSERT_TRUE(dm.WykazLekow()->Active()) << p.tekst;
        EXPECT_EQ(Kolumna(*dm.WykazLekow(), "PACKAGEID"), QString::fromLatin1(p.pakiety))
            << p.tekst << " " << p.tryb << " " << p.atc;
    }
}

TEST_F(MedicineDatabasesTest, TheCalculatedFieldsOfAPackageDescribeItFromTheDictionariesAndItsDrug) {
    TdmPharmindex dm;
    dm.OdczytSlownikow();
    dm.WykazLekowOtworz(QStringLiteral("100"));
    const KvnDataSet& w = *dm.WykazLekow();
    ASSERT_EQ(w.RecordCount(), 1);
    const struct {
        const char* pole;
        const char* wartosc;
    } pola[] = {
        {"Skladniki", "1=Omeprazolum"},
        {"COMPANYNAME", "Polfa Warszawa SA"},
        {"COMPANYCITY", "Warszawa"},
        {"DrugProdName", "Polfa"},
        {"WskaznikRefundacji", "REF"},
        {"WskaznikSeniora", "S"},
        {"WskaznikCiazy", " "},
        {"WskaznikNarkotyku", ""},
        {"WskaznikiRazem", "REF, S"},
        {"OpisTypuRecepty", "Wydawany z przepisu lekarza"},
        {"OpisNarkotyku", "Lek nie znajduje się na liście leków narkotycznych lub psychotropowych"},
        {"OpisPojazdu", "Brak wpływu"},
        {"OpisCiazy", "Kategoria C"},
        {"OpisLaktacji", "Kategoria C"},
        {"OpisTrymestr1", ""}, // a category the dictionary lacks
        {"OpisDostepnosci", "Dostępny w aptekach"},
        {"DRUGFULLNAME_txt", "Omeprazol 20"},
        {"OpisProduktu", "Omeprazol 20, postać : kaps., dawka : 20 mg, opakowanie : 28 szt."},
        {"DoReceptyNazwa", "Omeprazol 20, kaps."},
        {"DoReceptyOpis", "Omeprazol 20, kaps., 20 mg"},
        {"DopDawkaDob", "20 mg"},
        {"OpisATC", "A02BC01 --> Przewód pokarmowy; Kwasowość; Wrzody; Inhibitory pompy; Omeprazol\n\n"
                    "M01AE01 --> Pochodne kwasu propionowego; Ibuprofen"},
    };
    for (const auto& p : pola)
        EXPECT_EQ(TekstSurowy(w, p.pole), QString::fromUtf8(p.wartosc)) << p.pole;
    EXPECT_EQ(TekstSurowy(*dm.PHI_Drugs(), "DRUGTHERCLASS"), u"Inhibitory pompy");

    // Without a prescription, a dose "-" and no safety or market row of its own.
    dm.WykazLekowOtworz(QStringLiteral("101"));
    EXPECT_EQ(TekstSurowy(w, "OpisTypuRecepty"), u"Produkt dostępny bez recepty");
    EXPECT_EQ(TekstSurowy(w, "DoReceptyOpis"), TekstSurowy(w, "DoReceptyNazwa"));
    EXPECT_EQ(TekstSurowy(w, "WskaznikiRazem"), u"C");
    EXPECT_TRUE(TekstSurowy(w, "OpisDostepnosci").isEmpty());
    EXPECT_TRUE(TekstSurowy(w, "OpisPojazdu").isEmpty());

    dm.WykazLekowOtworz(QStringLiteral("200"));
    EXPECT_EQ(TekstSurowy(w, "WskaznikiRazem"), u"REF, S, C, NAR");
    EXPECT_EQ(TekstSurowy(w, "OpisNarkotyku"),
              u"Lek ZNAJDUJE SIĘ na liście leków narkotycznych lub psychotropowych");
    EXPECT_TRUE(TekstSurowy(w, "COMPANYNAME").isEmpty());

    // Substitutes: the packages of the equivalence group.
    dm.WykazLekowOtworz(7);
    EXPECT_EQ(Kolumna(*dm.WykazLekow(), "PACKAGEID"), u"100,101");
    dm.WykazLekowOtworz(QStringLiteral("bez numeru"));
    EXPECT_TRUE(dm.WykazLekow()->IsEmpty());
}

TEST_F(MedicineDatabasesTest, TheAtcDescriptionEndsAtAMissingParentAndAtAChainThatComesBack) {
    TdmPharmindex dm;
    dm.OdczytSlownikow();
    const struct {
        QStringList kody;
        const char* opis;
    } przypadki[] = {
        {{QStringLiteral("M01AE01")}, "M01AE01 --> Pochodne kwasu propionowego; Ibuprofen"},
        {{QStringLiteral("X01")}, "X01 --> Drugi; Pierwszy"},
        {{QStringLiteral("Q99")}, "Q99 --> "},
        {{QStringLiteral("A02"), QStringLiteral("X02")},
         "A02 --> Przewód pokarmowy; Kwasowość\n\nX02 --> Pierwszy; Drugi"},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(dm.OpisATC(p.kody), QString::fromUtf8(p.opis));
    dm.WykazLekowOtworz(QStringLiteral("400"));
    EXPECT_EQ(TekstSurowy(*dm.WykazLekow(), "OpisATC"), u"X01 --> Drugi; Pierwszy");
}

TEST_F(MedicineDatabasesTest, TheReimbursementRowsComeFromTheLinesOfThePackage) {
    TdmPharmindex dm;
    dm.OdczytSlownikow();
    TKvnClientDataSet r;
    TdmPharmindex::PolaRefundacji(r);
    r.CreateDataSet();
    dm.WykazLekowOtworz(QStringLiteral("100"));
    dm.Refundacja(r);
    ASSERT_EQ(r.RecordCount(), 2);
    EXPECT_EQ(r.FieldByName(QStringLiteral("PaymentTypeId")).AsInteger(), 1);
    EXPECT_EQ(TekstSurowy(r, "KodOdplatnosci"), u"B");
    EXPECT_EQ(TekstSurowy(r, "OpisOdplatnosci"), u"Bezpłatnie");
    EXPECT_EQ(r.FieldByName(QStringLiteral("DiseaseId")).AsInteger(), 74);
    EXPECT_EQ(TekstSurowy(r, "Disease"), u"Wskazania leku");
    EXPECT_EQ(TekstSurowy(r, "DiseaseDesc"), u"Opis <i>wskazań</i>\n\nChoroba wrzodowa");
    EXPECT_DOUBLE_EQ(r.FieldByName(QStringLiteral("CenaPac")).AsFloat(), 3.20);
    EXPECT_EQ(TekstSurowy(r, "DiseaseTypeOpis"), u"Zakres wskazań objętych refundacją");
    EXPECT_EQ(r.FieldByName(QStringLiteral("Age")).AsInteger(), 1);
    r.Next();
    EXPECT_EQ(r.FieldByName(QStringLiteral("PaymentTypeId")).AsInteger(), 5);
    EXPECT_EQ(TekstSurowy(r, "DiseaseDesc"), u"Choroba refluksowa");
    EXPECT_DOUBLE_EQ(r.FieldByName(QStringLiteral("CenaPac")).AsFloat(), 0); // unreadable price
    EXPECT_EQ(r.FieldByName(QStringLiteral("Age")).AsInteger(), 0);

    dm.WykazLekowOtworz(QStringLiteral("101"));
    dm.Refundacja(r);
    EXPECT_TRUE(r.IsEmpty());
}

TEST_F(MedicineDatabasesTest, TheBazylSearchesKeepToTheirListAndTheMinistryListHasNoProducer) {
    const struct {
        int rodzaj;
        const char* tekst;
        bool otwarty;
        const char* kody;
        const char* producenci;
    } przypadki[] = {
        {0, "", true, "K1", "USP Zdrowie"},
        {1, "", true, "B1,B2", "US Pharmacia,"},
        {2, "apap", true, "5909990000001", ""},
        {5, "", false, "", ""},
        {5, "paracet", true, "5909990000001,K1,B1", ",USP Zdrowie,US Pharmacia"},
    };
    TdmBazyLekow dm;
    for (const auto& p : przypadki) {
        TKvnOpenDataObject o;
        o.FieldByName(QStringLiteral("RodzajBazy"))->SetAsInteger(p.rodzaj);
        o.FieldByName(QStringLiteral("Nazwa_produktu"))->SetAsString(QString::fromLatin1(p.tekst));
        o.FieldByName(QStringLiteral("order"))->SetAsString(QStringLiteral("BK.Nazwa, BK.Typ DESC"));
        dm.WykazLekowOtworz(o);
        ASSERT_EQ(dm.WykazLekow()->Active(), p.otwarty) << p.rodzaj << p.tekst;
        if (!p.otwarty)
            continue;
        EXPECT_EQ(Kolumna(*dm.WykazLekow(), "BAZYL"), QString::fromLatin1(p.kody)) << p.rodzaj;
        EXPECT_EQ(Kolumna(*dm.WykazLekow(), "PRODUCENT"), QString::fromLatin1(p.producenci)) << p.rodzaj;
    }
    dm.WykazLekowOtworz(QStringLiteral("KSBLOZ"), QStringLiteral("1000001"));
    EXPECT_EQ(Kolumna(*dm.WykazLekow(), "BAZYL"), u"K1");
    dm.WykazLekowOtworz(QStringLiteral("BAZYL"), QStringLiteral("B2"));
    EXPECT_EQ(Kolumna(*dm.WykazLekow(), "NAZWA"), u"Nurofen");

    TKvnOpenDataObject zly;
    zly.FieldByName(QStringLiteral("order"))->SetAsString(QStringLiteral("BK.Nazwa; DELETE FROM Bazyl_kody"));
    EXPECT_ANY_THROW(dm.WykazLekowOtworz(zly));
}

TEST_F(MedicineDatabasesTest, TheRegisterSearchAlwaysOpensItsTypeAndNamesItsProducts) {
    TdmBazyLekow dm;
    TKvnOpenDataObject o;
    dm.WykazProdLecz(o);
    TKvnClientDataSet& p = *dm.ProdLecz();
    EXPECT_EQ(Kolumna(p, "IDPROD"), u"P1,P2");
    EXPECT_EQ(TekstSurowy(p, "Nazwa"), u"Apap (Paracetamolum)");
    EXPECT_EQ(TekstSurowy(p, "Opakowanie"), u"10 tabl.");
    p.Next();
    EXPECT_EQ(TekstSurowy(p, "Nazwa"), u"Nurofen");
    o.FieldByName(QStringLiteral("Nazwa_produktu"))->SetAsString(QStringLiteral("paracetamol"));
    dm.WykazProdLecz(o);
    EXPECT_EQ(Kolumna(p, "IDPROD"), u"P1");
    o.FieldByName(QStringLiteral("Nazwa_produktu"))->SetAsString(QString());
    o.FieldByName(QStringLiteral("Rodzaj_produktu"))->SetAsString(QStringLiteral("W"));
    dm.WykazProdLecz(o);
    EXPECT_EQ(Kolumna(p, "IDPROD"), u"P3");
}

TEST_F(MedicineDatabasesTest, ARegisterRowPostedWithoutEanGetsThirteenZeros) {
    TdmBazyLekow dm;
    TKvnOpenDataObject o;
    dm.WykazProdLecz(o);
    TKvnClientDataSet& p = *dm.ProdLecz();
    p.SetLogChanges(false);
    p.Edit();
    p.FieldByName(QStringLiteral("EAN")).SetAsString(QString());
    p.Post();
    EXPECT_EQ(TekstSurowy(p, "EAN"), u"0000000000000");
}

TEST_F(MedicineDatabasesTest, SubstanceNamesTakeTheDrugDatabasesFullLength) {
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS RF JOIN "
                                        "RDB$FIELDS F ON F.RDB$FIELD_NAME = "
                                        "RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = 'PHI_SUBST' AND "
                                        "RF.RDB$FIELD_NAME = 'SUBSTNAME'")),
              255);
    const QString nazwa(255, u'ź');
    Db().Exec(QStringLiteral("INSERT INTO PHI_Subst (SUBSTID, SUBSTNAME, STATUS) VALUES (99, ?, 'old')"),
              {nazwa});
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT SUBSTNAME FROM PHI_Subst WHERE SUBSTID = 99")).toString(),
              nazwa);
}

TEST(UsunZnacznikiHTMLTest, TheMarksAndEntitiesOfTheDrugDatabaseGo) {
    const struct {
        const char* tekst;
        const char* wynik;
    } przypadki[] = {
        {"Apap<sup>&#174;</sup> Extra", "Apap Extra"},
        {"H<sub>2</sub>O", "H2O"},
        {"<b>Ibuprom</b>", "bIbupromb"},
        {"Aqua &amp; sol", "Aqua - sol"},
        {"Apap&lt;sup&gt;&amp;copy;&lt;/sup&gt;", "Apap"},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(UsunZnacznikiHTML(QString::fromUtf8(p.tekst)), QString::fromUtf8(p.wynik)) << p.tekst;
}

} // namespace
