#include "EReceptaTestBed.h"

#include "platform/core/KvnError.h"

#include <gtest/gtest.h>

using erecepta::Naglowek;
using erecepta::Pozycja;
using erecepta::Z;

namespace {

const QString kMaterial = QStringLiteral("//h:manufacturedMaterial");
const QString kSzablon = QStringLiteral("2.16.840.1.113883.3.4424.13.10.");

} // namespace

TEST_F(EReceptaDokumentTest, AnUnknownThirteenDigitCodeIsSentInItsFourteenDigitFormEverywhere) {
    const Wynik w = Buduj(Naglowek(), Z(Pozycja(), {{QStringLiteral("IDPROD"), QString()}}));
    const QString ean = QStringLiteral("05909990733828");
    EXPECT_EQ(w.dane->LekEAN, ean);
    EXPECT_EQ(w.Atrybut(kMaterial + QStringLiteral("/h:code/@code")), ean);
    EXPECT_EQ(w.Atrybut(kMaterial + QStringLiteral("/h:code/@codeSystem")), QStringLiteral("1.3.160"));
    EXPECT_EQ(w.Atrybut(kMaterial + QStringLiteral("//pharm:code/@code")), ean);
    EXPECT_EQ(w.Atrybut(QStringLiteral("//h:manufacturedLabeledDrug/h:code/@code")), ean);

    // A code the register knows gives its identifier and pack instead.
    Db().Exec(QStringLiteral("INSERT INTO Produkty_lecznicze (IDPROD, IDOPAK, EAN, WIELKOSC, JM) VALUES "
                             "('100099', '1', '5909990733828', '30', 'tabl. powl.')"));
    const Wynik znany = Buduj(Naglowek(), Z(Pozycja(), {{QStringLiteral("IDPROD"), QString()}}));
    EXPECT_EQ(znany.Atrybut(kMaterial + QStringLiteral("/h:code/@code")), QStringLiteral("100099"));
    EXPECT_EQ(znany.Atrybut(kMaterial + QStringLiteral("//pharm:capacityQuantity/@unit")),
              QStringLiteral("tabl._powl."));
    EXPECT_EQ(znany.dane->LekWOpakowaniu, QStringLiteral("30 tabl._powl."));
}

TEST_F(EReceptaDokumentTest, ThirteenZerosWithTheRegisterIdentifierWriteNoPackCodeAndNoProduct) {
    const Wynik w =
        Buduj(Naglowek(), Z(Pozycja(), {{QStringLiteral("KOD_KRESKOWY"), QStringLiteral("0000000000000")}}));
    EXPECT_EQ(w.Atrybut(kMaterial + QStringLiteral("/h:code/@code")), QStringLiteral("100012345"));
    EXPECT_EQ(w.Atrybut(kMaterial + QStringLiteral("/h:code/@codeSystem")),
              QStringLiteral("2.16.840.1.113883.3.4424.6.1"));
    EXPECT_EQ(w.Ile(kMaterial + QStringLiteral("//pharm:code")), 0);
    EXPECT_EQ(w.Ile(QStringLiteral("//h:supply/h:product")), 0);
}

TEST_F(EReceptaDokumentTest, KindsLevelsAndEntitlementsChooseCodesAndTemplates) {
    const struct {
        const char* opis;
        QMap<QString, QVariant> naglowek;
        QMap<QString, QVariant> pozycja;
        QMap<QString, QVariant> pacjent;
        const char* xpath;
        const char* oczekiwane;
    } przypadki[] = {
        {"type W is a ready-made drug",
         {},
         {{QStringLiteral("TYP_PRODUKTU"), QStringLiteral("W")}},
         {},
         "//h:qualifier[h:name/@code='RLEK']/h:value/@code",
         "G"},
        {"its name",
         {},
         {{QStringLiteral("TYP_PRODUKTU"), QStringLiteral("W")}},
         {},
         "//h:qualifier[h:name/@code='RLEK']/h:value/@displayName",
         "Lek gotowy"},
        {"type S is special food",
         {},
         {{QStringLiteral("TYP_PRODUKTU"), QStringLiteral("S")}},
         {},
         "//h:qualifier[h:name/@code='RLEK']/h:value/@displayName",
         "Środek spożywczy specjalnego przeznaczenia żywieniowego"},
        {"empty level is full price",
         {},
         {{QStringLiteral("ODPLATNOSC"), QString()}},
         {},
         "//h:qualifier[h:name/@code='RLPO']/h:value/@code",
         "100%"},
        {"full price document template",
         {},
         {{QStringLiteral("ODPLATNOSC"), QString()}},
         {},
         "/h:ClinicalDocument/h:templateId[3]/@root",
         "2.16.840.1.113883.3.4424.13.10.1.3"},
        {"full price author template",
         {},
         {{QStringLiteral("ODPLATNOSC"), QString()}},
         {},
         "/h:ClinicalDocument/h:author/h:templateId/@root",
         "2.16.840.1.113883.3.4424.13.10.2.82"},
        {"reduced level document template",
         {},
         {},
         {},
         "/h:ClinicalDocument/h:templateId[3]/@root",
         "2.16.840.1.113883.3.4424.13.10.1.26"},
        {"pneumonic level",
         {},
         {{QStringLiteral("ODPLATNOSC"), QStringLiteral("R")}},
         {},
         "//h:qualifier[h:name/@code='RLPO']/h:value/@displayName",
         "ryczałt"},
        {"Rpw category",
         {{QStringLiteral("TYPRECEPTY"), QStringLiteral("9")}},
         {{QStringLiteral("SUBST_CZ_ILOSC"), QStringLiteral("10")},
          {QStringLiteral("Opis_psycho"), QStringLiteral("Morphini hydrochloridum 10 mg)")}},
         {},
         "//h:qualifier[h:name/@code='KDLEK']/h:value/@code",
         "Rpw"},
        {"active substance unit",
         {{QStringLiteral("TYPRECEPTY"), QStringLiteral("9")}},
         {{QStringLiteral("SUBST_CZ_ILOSC"), QStringLiteral("10")},
          {QStringLiteral("Opis_psycho"), QStringLiteral("Morphini hydrochloridum 10 mg)")}},
         {},
         "//h:observation[h:code/@code='CDSC']/h:value/@unit",
         "mg"},
        {"cito title",
         {{QStringLiteral("CITO"), QStringLiteral("C")}},
         {},
         {},
         "(//h:section)[1]/h:title",
         "Rp. (cito)"},
        {"later realisation date",
         {{QStringLiteral("DATAREALIZACJI"), QDateTime(QDate(2026, 3, 9), QTime())}},
         {},
         {},
         "//h:content[@ID='p1_dataRealizacjiOd_wartosc']",
         "9 marca 2026 r."},
        {"earlier realisation date becomes the issue date",
         {{QStringLiteral("DATAREALIZACJI"), QDateTime(QDate(2026, 3, 1), QTime())}},
         {},
         {},
         "//h:substanceAdministration/h:effectiveTime/h:low/@value",
         "20260305"},
        {"365 days",
         {},
         {{QStringLiteral("R365"), QStringLiteral("T")}},
         {},
         "//h:supply/h:entryRelationship/h:supply/h:effectiveTime/h:high/@value",
         "20270305"},
    };
    for (const auto& p : przypadki) {
        const Wynik w = Buduj(Z(Naglowek(), p.naglowek), Z(Pozycja(), p.pozycja), p.pacjent);
        EXPECT_EQ(w.Atrybut(QString::fromUtf8(p.xpath)), QString::fromUtf8(p.oczekiwane)) << p.opis;
    }
}

TEST_F(EReceptaDokumentTest, SeniorWithPregnancyWritesOnlyTheSeniorEntitlement) {
    const Wynik w = Buduj(Naglowek(), Z(Pozycja(), {{QStringLiteral("SENIOR"), QStringLiteral("S")},
                                                    {QStringLiteral("CIAZA"), QStringLiteral("C")}}));
    EXPECT_EQ(w.Ile(QStringLiteral("//h:qualifier[h:name/@code='RLUD']")), 1);
    EXPECT_EQ(w.Atrybut(QStringLiteral("//h:qualifier[h:name/@code='RLUD']/h:value/@code")),
              QStringLiteral("S"));
    EXPECT_EQ(w.Atrybut(QStringLiteral("//h:qualifier[h:name/@code='RLUD']/h:name/@codeSystemName")),
              QString());
    EXPECT_EQ(w.Atrybut(QStringLiteral("//h:content[@ID='p1_uprawnieniaDodatkowe_wartosc_1']")),
              QStringLiteral("S"));
}

TEST_F(EReceptaDokumentTest, APatientWithoutPayerAndAFullyPaidDrugIsCoveredByNobody) {
    const Wynik w = Buduj(Z(Naglowek(), {{QStringLiteral("KASACHORYCH"), QString()}}),
                          Z(Pozycja(), {{QStringLiteral("ODPLATNOSC"), QStringLiteral("100")}}),
                          {{QStringLiteral("KASACHORYCH"), QString()}});
    EXPECT_TRUE(w.dane->Pelnoplatne);
    EXPECT_EQ(w.Atrybut(QStringLiteral("//h:content[@ID='p1_platnik_opis_1']")),
              QStringLiteral("Pełnopłatne"));
    const QString akt = QStringLiteral("(//h:section)[2]/h:entry/h:act/h:entryRelationship/h:act");
    EXPECT_EQ(w.Atrybut(akt + QStringLiteral("/h:templateId[2]/@root")), kSzablon + QStringLiteral("4.52"));
    EXPECT_EQ(w.Atrybut(akt + QStringLiteral("/h:performer/h:assignedEntity/h:id/@nullFlavor")),
              QStringLiteral("NA"));
    EXPECT_EQ(w.Ile(akt + QStringLiteral("//h:participant[@typeCode='COV']")), 2);
    EXPECT_EQ(w.Ile(QStringLiteral("/h:ClinicalDocument/h:participant")), 0);

    // A reduced level without a payer is refused with every other fault of the position at once.
    try {
        Buduj(Z(Naglowek(), {{QStringLiteral("KASACHORYCH"), QString()}}),
              Z(Pozycja(), {{QStringLiteral("DAWKOWANIE"), QString()}}),
              {{QStringLiteral("KASACHORYCH"), QString()}});
        ADD_FAILURE() << "no error";
    } catch (const EKvnError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Brak płatnika dla leku z obniżoną płatnością")))
            << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Brak opisu dawkowania")))
            << e.Message().toStdString();
    }
}

TEST_F(EReceptaDokumentTest, TheCancellingDocumentReplacesTheSameSetInVersionTwo) {
    const Wynik recepta = Buduj(Naglowek(), Pozycja());
    const Wynik anulowanie = Buduj(Naglowek(), Pozycja(), {}, true);
    const QString oid = QStringLiteral("2.16.840.1.113883.3.4424.2.7.321");
    EXPECT_EQ(anulowanie.Atrybut(QStringLiteral("/h:ClinicalDocument/h:setId/@root")),
              recepta.Atrybut(QStringLiteral("/h:ClinicalDocument/h:setId/@root")));
    EXPECT_EQ(anulowanie.Atrybut(QStringLiteral("/h:ClinicalDocument/h:setId/@extension")),
              QStringLiteral("0000000000000P1W0R300"));
    EXPECT_EQ(anulowanie.Atrybut(QStringLiteral("/h:ClinicalDocument/h:versionNumber/@value")),
              QStringLiteral("2"));
    EXPECT_EQ(anulowanie.Atrybut(QStringLiteral("/h:ClinicalDocument/h:id/@root")),
              oid + QStringLiteral(".2.9"));
    EXPECT_EQ(anulowanie.Atrybut(QStringLiteral("//h:parentDocument/h:id/@root")),
              recepta.Atrybut(QStringLiteral("/h:ClinicalDocument/h:id/@root")));
    EXPECT_EQ(anulowanie.Atrybut(QStringLiteral("//h:parentDocument/h:id/@extension")),
              recepta.Atrybut(QStringLiteral("/h:ClinicalDocument/h:id/@extension")));
    EXPECT_EQ(anulowanie.Atrybut(QStringLiteral("//h:associatedEntity/h:id/@extension")),
              QStringLiteral("07"));
    EXPECT_EQ(anulowanie.Ile(QStringLiteral("//h:section/h:text/h:paragraph/h:caption")), 3);
    EXPECT_EQ(anulowanie.Atrybut(QStringLiteral("normalize-space(//h:section/h:text/h:paragraph[3])")),
              QStringLiteral("Data wystawienia:05.03.2026"));
    // The texts as the platform's stylesheet expects them.
    EXPECT_TRUE(recepta.tekst.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<?xml-stylesheet "
                                         "href=\"CDA_PL_IG_1.3.1.xsl\" type=\"text/xsl\"?>"))
        << recepta.tekst.left(200).toStdString();
    EXPECT_FALSE(recepta.tekst.contains("xmlns=\"\""));
}

TEST_F(EReceptaDokumentTest, RecipesAndPackTextsAreSplitAsThePharmacistReadsThem) {
    const QString receptura = QStringLiteral("[Dane]\nWielkoscOpakowania=100\nJednostkaMiary=g\n[Skladniki]\n"
                                             "Aqua=ad 100=g\nMorphini hydrochloridum=0,1=g\nLanolinum=q.s.=\n"
                                             "[Podsumowanie]\nM.f. ung.\n[Info]\nPrzechowywać w lodówce\n");
    const Wynik w = Buduj(Naglowek(), Z(Pozycja(), {{QStringLiteral("PRODUKT"), 0},
                                                    {QStringLiteral("KOD"), QString()},
                                                    {QStringLiteral("KOD_KRESKOWY"), QString()},
                                                    {QStringLiteral("NAZWAIOPIS"), QStringLiteral("Maść")},
                                                    {QStringLiteral("RECEPTURA"), receptura}}));
    EXPECT_EQ(w.dane->RodzajLeku, QStringLiteral("R"));
    EXPECT_EQ(w.Atrybut(QStringLiteral("//h:content[@ID='p1_skladnikReceptury_1']")),
              QStringLiteral("Aqua ad"));
    EXPECT_EQ(w.Atrybut(QStringLiteral("//h:content[@ID='p1_iloscSkladnikaReceptury_1']")),
              QStringLiteral("100 g"));
    EXPECT_EQ(w.Atrybut(QStringLiteral("//h:content[@ID='p1_iloscSkladnikaReceptury_2']")),
              QStringLiteral("0.1 g"));
    EXPECT_EQ(w.Atrybut(QStringLiteral("//h:content[@ID='p1_skladnikReceptury_3']")),
              QStringLiteral("Lanolinum"));
    EXPECT_EQ(w.Atrybut(QStringLiteral("//h:content[@ID='p1_iloscSkladnikaReceptury_3']")),
              QStringLiteral("q.s."));
    const QString skladnik = QStringLiteral("//pharm:ingredient[@classCode='ACTI']");
    EXPECT_EQ(w.Ile(skladnik), 3);
    EXPECT_EQ(w.Atrybut(skladnik + QStringLiteral("[1]/pharm:quantity/h:numerator/@value")),
              QStringLiteral("100"));
    EXPECT_EQ(w.Atrybut(skladnik + QStringLiteral("[1]/pharm:quantity/h:numerator/@unit")),
              QStringLiteral("g"));
    EXPECT_EQ(w.Ile(skladnik + QStringLiteral("[3]/pharm:quantity")), 0) << "no number, no quantity";
    EXPECT_EQ(w.Atrybut(skladnik + QStringLiteral("[1]/pharm:ingredient/pharm:name")),
              QStringLiteral("Aqua ad"));
    EXPECT_EQ(w.Atrybut(QStringLiteral("//h:content[@ID='p1_edytuj_infoDlaWydajacego_wartosc_1']")),
              QStringLiteral("Przechowywać w lodówce"));
    EXPECT_EQ(w.Ile(QStringLiteral("//h:act[h:code/@code='FINSTRUCT']")), 1);

    const Wynik paczka = Buduj(
        Naglowek(), Z(Pozycja(), {{QStringLiteral("IDPROD"), QStringLiteral("100012345")},
                                  {QStringLiteral("WOPAKOWANIU"), QStringLiteral("30 tabl. (blister)")}}));
    EXPECT_EQ(paczka.dane->WOpakowaniu, 30);
    EXPECT_EQ(paczka.dane->WOpakowaniuJM, QStringLiteral("tabl."));
    EXPECT_EQ(paczka.dane->LekWOpakowaniu, QStringLiteral("30 tabl."));
    EXPECT_EQ(paczka.Atrybut(QStringLiteral("//h:content[@ID='p1_wielkoscOpakowania']")),
              QStringLiteral("30 tabl."));
}

TEST_F(EReceptaDokumentTest, MarkupInADrugNameStaysTextAndAnAmpersandBecomesAHyphen) {
    const QString nazwa = QStringLiteral("A&B <5 mg> \"x\"");
    const Wynik w =
        Buduj(Naglowek(), Z(Pozycja(), {{QStringLiteral("NAZWA"), nazwa},
                                        {QStringLiteral("DAWKA"), QString()},
                                        {QStringLiteral("NAZWAIOPIS"), nazwa},
                                        {QStringLiteral("DAWKOWANIE"), QStringLiteral("1 x <2>")}}));
    const QString oczekiwana = QStringLiteral("A-B <5 mg> \"x\"");
    EXPECT_EQ(w.Atrybut(kMaterial + QStringLiteral("/h:name")), oczekiwana);
    EXPECT_EQ(w.Atrybut(kMaterial + QStringLiteral("/h:code/@displayName")), oczekiwana);
    EXPECT_EQ(w.Atrybut(QStringLiteral("//h:content[@ID='p1_nazwaLeku']")), oczekiwana);
    EXPECT_EQ(w.Atrybut(QStringLiteral("//h:content[@ID='p1_edytuj_stosowanie_wartosc_1']")),
              QStringLiteral("1 x <2>"));
    EXPECT_EQ(w.Ile(QStringLiteral("//h:content[@ID='p1_nazwaLeku']/*")), 0) << "no markup made of the name";
    EXPECT_FALSE(w.tekst.contains("A&B"));
    EXPECT_TRUE(w.tekst.contains("&lt;5 mg&gt;"));
}
