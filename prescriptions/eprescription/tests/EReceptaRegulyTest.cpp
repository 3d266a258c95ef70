#include "EReceptaTestBed.h"

#include "testsupport/SourceTree.h"
#include "testsupport/xml/Schematron.h"
#include "testsupport/xml/XsdCheck.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// What the writer makes, held to the platform's published rules (testsupport/reference/p1): its
// Schematron rules for the prescription document and the CDA schema set with the platform's
// extension.

using erecepta::Naglowek;
using erecepta::Pozycja;
using erecepta::Z;

namespace {

QString Reference(const char* relative) {
    return KvnSourceTree::Path(QStringLiteral("testsupport/reference/p1/") + QString::fromUtf8(relative));
}

// The rules are turned into a stylesheet once for the run.
const QByteArray& Reguly() {
    static const QByteArray reguly =
        Schematron::Compile(Reference("schematron/plcda-plCdaDrugPrescription.sch"));
    return reguly;
}

const QString kDsig = QStringLiteral("http://www.w3.org/2000/09/xmldsig#");

// The rules are those of the full-price document (template ….13.10.1.3 with the author of
// ….13.10.2.82): a reimbursed one (….13.10.1.26) must miss exactly these two and break nothing else.
// The rules' value set of additional entitlements (version 1.2.1 of 2017) predates the later ones
// ("C" pregnancy, "DZ", "WE"): a document with one of those misses that set once, nothing else.
void OczekujZgodnosci(const QByteArray& dokument, const QList<Schematron::Finding>& wyniki, bool pelnoplatna,
                      bool nowszeUprawnienie, const std::string& opis) {
    QList<Schematron::Finding> bledy;
    int pozaZbiorem = 0;
    for (const Schematron::Finding& f : Schematron::OfRole(wyniki, QStringLiteral("error"))) {
        if (f.text.contains(QStringLiteral("(plCdaSpecialEntitlementPolicyEntry): element hl7:value")) &&
            f.text.contains(QStringLiteral("voc-2.16.840.1.113883.3.4424.13.11.15-DYNAMIC.xml")))
            ++pozaZbiorem;
        else
            bledy.append(f);
    }
    EXPECT_EQ(pozaZbiorem, nowszeUprawnienie ? 1 : 0) << opis;
    if (pelnoplatna) {
        EXPECT_TRUE(bledy.isEmpty()) << opis << "\n" << Schematron::Describe(bledy).toStdString();
        return;
    }
    ASSERT_EQ(bledy.size(), 2) << opis << "\n" << Schematron::Describe(bledy).toStdString();
    EXPECT_TRUE(
        bledy[0].text.contains(QStringLiteral("hl7:templateId[@root='2.16.840.1.113883.3.4424.13.10.1.3'] "
                                              "jest mandatory")))
        << opis << bledy[0].text.toStdString();
    EXPECT_TRUE(bledy[1].text.contains(QStringLiteral(
        "hl7:author[hl7:templateId/@root='2.16.840.1.113883.3.4424.13.10.2.82'] jest mandatory")))
        << opis << bledy[1].text.toStdString();
    EXPECT_TRUE(dokument.contains("2.16.840.1.113883.3.4424.13.10.1.26")) << opis;
}

// The document against the CDA schema; the enveloped signature, which this copy of the schema
// predates, against the XML signature schema on its own.
void OczekujSchematu(const QByteArray& dokument, const std::string& opis) {
    const XsdCheck::Split czesci = XsdCheck::Without(dokument, kDsig, QStringLiteral("Signature"));
    EXPECT_EQ(XsdCheck::Errors(Reference("cda-xsd/extPL_r2.xsd"), czesci.rest).join(u'\n').toStdString(), "")
        << opis;
    for (const QByteArray& podpis : czesci.parts)
        EXPECT_EQ(
            XsdCheck::Errors(Reference("cda-xsd/xmldsig-core-schema.xsd"), podpis).join(u'\n').toStdString(),
            "")
            << opis;
}

} // namespace

TEST_F(EReceptaDokumentTest, EveryKindOfPrescriptionKeepsThePlatformsRulesAndTheCdaSchema) {
    using M = QMap<QString, QVariant>;
    const M recepturowy = {
        {QStringLiteral("PRODUKT"), 0},
        {QStringLiteral("KOD"), QString()},
        {QStringLiteral("KOD_KRESKOWY"), QString()},
        {QStringLiteral("IDPROD"), QString()},
        {QStringLiteral("NAZWAIOPIS"), QStringLiteral("Maść salicylowa 2%")},
        {QStringLiteral("RECEPTURA"), QStringLiteral("Acidi salicylici 2,0\nVaselini albi ad 100,0")},
        {QStringLiteral("DAWKOWANIE"), QStringLiteral("Smarować zmiany 2 x dziennie")}};
    struct Przypadek {
        std::string opis;
        M naglowek;
        M pozycja;
        M pacjent;
        bool pelnoplatna;
        bool nowszeUprawnienie = false;
    };
    std::vector<Przypadek> przypadki = {
        {"full price, no level given", {}, {{QStringLiteral("ODPLATNOSC"), QString()}}, {}, true},
        {"level 100%", {}, {{QStringLiteral("ODPLATNOSC"), QStringLiteral("100")}}, {}, true},
        {"level B", {}, {{QStringLiteral("ODPLATNOSC"), QStringLiteral("B")}}, {}, false},
        {"level R", {}, {{QStringLiteral("ODPLATNOSC"), QStringLiteral("R")}}, {}, false},
        {"level 30%", {}, {{QStringLiteral("ODPLATNOSC"), QStringLiteral("30")}}, {}, false},
        {"level 50%", {}, {}, {}, false},
        {"compounded, full price",
         {},
         Z(recepturowy, {{QStringLiteral("ODPLATNOSC"), QStringLiteral("100")}}),
         {},
         true},
        {"compounded, reimbursed", {}, recepturowy, {}, false},
        {"compounded from the recipe dialog's ingredients",
         {},
         Z(recepturowy,
           {{QStringLiteral("RECEPTURA"),
             QStringLiteral("[Dane]\nWielkoscOpakowania=100\nJednostkaMiary=g\n[Skladniki]\n"
                            "Acidi salicylici=2,0=g\nVaselini albi=ad 100,0=g\n[Info]\nNie mrozić\n")}}),
         {},
         false},
        {"special food", {}, {{QStringLiteral("TYP_PRODUKTU"), QStringLiteral("S")}}, {}, false},
        {"senior",
         {},
         {{QStringLiteral("SENIOR"), QStringLiteral("S")},
          {QStringLiteral("ODPLATNOSC"), QStringLiteral("B")}},
         {},
         false},
        {"pregnancy",
         {},
         {{QStringLiteral("CIAZA"), QStringLiteral("C")},
          {QStringLiteral("ODPLATNOSC"), QStringLiteral("B")}},
         {},
         false,
         true},
        {"without a payer",
         {{QStringLiteral("KASACHORYCH"), QString()}},
         {{QStringLiteral("ODPLATNOSC"), QStringLiteral("100")}},
         {{QStringLiteral("KASACHORYCH"), QString()}},
         true},
        {"cito, 365 days",
         {{QStringLiteral("CITO"), QStringLiteral("C")}},
         {{QStringLiteral("R365"), QStringLiteral("T")}},
         {},
         false},
        {"Rpw",
         {{QStringLiteral("TYPRECEPTY"), QStringLiteral("9")}},
         {{QStringLiteral("SUBST_CZ_ILOSC"), QStringLiteral("10")},
          {QStringLiteral("Opis_psycho"), QStringLiteral("Morphini hydrochloridum 10 mg)")}},
         {},
         false},
    };
    // Every additional entitlement of the dictionary, on a reduced level and on full price.
    for (const char* upr : {"IB", "IW", "ZK", "AZ", "WP", "PO", "CN", "DN", "IN", "BW", "WE", "DZ"}) {
        const bool nowsze = qstrcmp(upr, "WE") == 0 || qstrcmp(upr, "DZ") == 0;
        przypadki.push_back({std::string("entitlement ") + upr,
                             {{QStringLiteral("UPRAWNIENIA"), QString::fromLatin1(upr)}},
                             {{QStringLiteral("ODPLATNOSC"), QStringLiteral("B")}},
                             {},
                             false,
                             nowsze});
        przypadki.push_back({std::string("entitlement ") + upr + " at full price",
                             {{QStringLiteral("UPRAWNIENIA"), QString::fromLatin1(upr)}},
                             {{QStringLiteral("ODPLATNOSC"), QStringLiteral("100")}},
                             {},
                             true,
                             nowsze});
    }

    QList<QByteArray> dokumenty;
    for (const Przypadek& p : przypadki)
        dokumenty.append(Buduj(Z(Naglowek(), p.naglowek), Z(Pozycja(), p.pozycja), p.pacjent).tekst);
    const QList<QList<Schematron::Finding>> wyniki = Schematron::Check(Reguly(), dokumenty);
    ASSERT_EQ(wyniki.size(), dokumenty.size());
    // The cancelling document is held by the schema (the rules are those of the prescription).
    OczekujSchematu(Buduj(Naglowek(), Pozycja(), {}, true).tekst, "cancelling document");
    for (size_t i = 0; i < przypadki.size(); ++i) {
        OczekujZgodnosci(dokumenty[int(i)], wyniki[int(i)], przypadki[i].pelnoplatna,
                         przypadki[i].nowszeUprawnienie, przypadki[i].opis);
        OczekujSchematu(dokumenty[int(i)], przypadki[i].opis);
    }
}

// The checks themselves can fail: a document the platform refuses is refused here too, with the
// rule's own text.
TEST_F(EReceptaDokumentTest, ThePlatformsRulesAndTheSchemaRefuseWhatThePlatformRefuses) {
    const QByteArray dobry =
        Buduj(Naglowek(), Z(Pozycja(), {{QStringLiteral("ODPLATNOSC"), QString()}})).tekst;
    QByteArray zlyKod = dobry;
    ASSERT_TRUE(zlyKod.contains("code=\"57833-6\""));
    zlyKod.replace("code=\"57833-6\"", "code=\"11488-4\"");
    QByteArray krotkiPesel = dobry;
    ASSERT_TRUE(krotkiPesel.contains("extension=\"85061512345\""));
    krotkiPesel.replace("extension=\"85061512345\"", "extension=\"8506151234\"");

    const auto wyniki = Schematron::Check(Reguly(), {zlyKod, krotkiPesel});
    const auto bledyKodu = Schematron::OfRole(wyniki[0], QStringLiteral("error"));
    const auto bledyPeselu = Schematron::OfRole(wyniki[1], QStringLiteral("error"));
    ASSERT_EQ(bledyKodu.size(), 1) << Schematron::Describe(bledyKodu).toStdString();
    EXPECT_EQ(bledyKodu[0].text,
              QStringLiteral("(plCdaDrugPrescription): element hl7:code[(@code='57833-6' and "
                             "@codeSystem='2.16.840.1.113883.6.1')] jest mandatory [min 1x]."));
    ASSERT_EQ(bledyPeselu.size(), 1) << Schematron::Describe(bledyPeselu).toStdString();
    EXPECT_EQ(bledyPeselu[0].text,
              QStringLiteral("(plCdaDrugPrescriptionRecordTarget): Jeżeli identyfikatorem jest "
                             "numer PESEL, to musi zawierać 11 cyfr."));
    EXPECT_EQ(bledyPeselu[0].location,
              QStringLiteral("/ClinicalDocument[1]/recordTarget[1]/patientRole[1]/id[2]"));

    QByteArray obcyElement = dobry;
    obcyElement.replace("</recordTarget>", "<nieznany/></recordTarget>");
    EXPECT_FALSE(XsdCheck::Errors(Reference("cda-xsd/extPL_r2.xsd"), obcyElement).isEmpty());
}

// What the module really sends, signed by the doctor: the three documents of a package.
TEST_F(EReceptaTest, TheSignedDocumentsSentKeepThePlatformsRulesAndTheSchemas) {
    TdmE_recepta& m = Modul();
    ASSERT_TRUE(m.WyslijRecepte()) << m.OstatniBlad().toStdString();
    const QList<QByteArray> dokumenty = p1->Dokumenty();
    ASSERT_EQ(dokumenty.size(), 3);
    const auto wyniki = Schematron::Check(Reguly(), dokumenty);
    for (int i = 0; i < dokumenty.size(); ++i) {
        const std::string opis = "document " + std::to_string(i);
        const bool pelnoplatna = !dokumenty[i].contains("2.16.840.1.113883.3.4424.13.10.1.26");
        OczekujZgodnosci(dokumenty[i], wyniki[i], pelnoplatna, false, opis);
        const XsdCheck::Split czesci = XsdCheck::Without(dokumenty[i], kDsig, QStringLiteral("Signature"));
        EXPECT_EQ(czesci.parts.size(), 1) << opis;
        OczekujSchematu(dokumenty[i], opis);
    }
}

// The fake platform refuses what the service refuses: a body its description does not allow, a
// signature that no longer verifies, a certificate of another authority.
TEST_F(EReceptaTest, TheFakePlatformRefusesWhatTheServicesDescriptionAndSignatureRefuse) {
    TdmE_recepta& m = Modul();
    ASSERT_TRUE(m.WyslijRecepte()) << m.OstatniBlad().toStdString();
    const QByteArray dobre = p1->Requests().value(0);
    const std::string sciezka = FakeP1Service::SciezkaRecept.toStdString();
    QString major;
    EXPECT_EQ(p1->SprawdzZadanie(sciezka, dobre, &major).toStdString(), "");

    QByteArray obce = dobre;
    const qsizetype zadanie = obce.indexOf("ZapisPakietuReceptRequest");
    ASSERT_GT(zadanie, 0);
    obce.insert(obce.indexOf('>', zadanie) + 1, "<nieznany/>");
    EXPECT_TRUE(
        p1->SprawdzZadanie(sciezka, obce).startsWith(QStringLiteral("żądanie niezgodne z opisem usługi")));

    QByteArray zmienione = dobre;
    const qsizetype tresc = zmienione.indexOf("tresc>");
    ASSERT_GT(tresc, 0);
    zmienione[tresc + 10] = zmienione[tresc + 10] == 'A' ? 'B' : 'A';
    EXPECT_TRUE(p1->SprawdzZadanie(sciezka, zmienione, &major)
                    .startsWith(QStringLiteral("podpis WS-Security nie "
                                               "weryfikuje się")));
    EXPECT_EQ(major, QStringLiteral("urn:csioz:p1:erecepta:kodBleduMajor:bladPodpisuKomunikatuWSS"));

    const XmlDocument koperta = XmlDocument::Parse(dobre);
    const QString token =
        koperta.XPathString(QStringLiteral("string(//*[local-name()='BinarySecurityToken'])")).trimmed();
    ASSERT_FALSE(token.isEmpty());
    const TestCertificateAuthority inny(QStringLiteral("Inne CA"));
    QByteArray pem = inny.IssueClient(QStringLiteral("Szpital Miejski WSS")).CertificatePem();
    pem.replace("-----BEGIN CERTIFICATE-----", "").replace("-----END CERTIFICATE-----", "").replace("\n", "");
    QByteArray podmieniony = dobre;
    podmieniony.replace(token.toLatin1(), pem);
    EXPECT_EQ(p1->SprawdzZadanie(sciezka, podmieniony).toStdString(),
              "certyfikat WS-Security nie jest wydany przez zaufany urząd");
}

// The turning of the rules into a stylesheet, on rules small enough to see: nested abstract rules,
// lets, value-of and name in the texts, the first matching rule of a pattern alone, every pattern
// over every node.
TEST(SchematronTest, RulesAreAppliedAsTheStandardSays) {
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("inc")));
    const auto zapisz = [&](const QString& nazwa, const QByteArray& tekst) {
        QFile f(dir.filePath(nazwa));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tekst);
    };
    zapisz(QStringLiteral("inc/abs.sch"),
           R"S(<rule xmlns="http://purl.oclc.org/dsdl/schematron" abstract="true" id="B">
  <extends rule="A"/>
  <assert role="error" test="@b">B: brak b w <name/></assert>
</rule>)S");
    zapisz(QStringLiteral("inc/a.sch"),
           R"S(<rule xmlns="http://purl.oclc.org/dsdl/schematron" abstract="true" id="A">
  <let name="v" value="string(@a)"/>
  <assert role="error" test="$v != ''">A: brak a</assert>
</rule>)S");
    zapisz(QStringLiteral("reguly.sch"),
           R"S(<schema xmlns="http://purl.oclc.org/dsdl/schematron" queryBinding="xslt2">
  <ns uri="urn:t" prefix="t"/>
  <let name="granica" value="2"/>
  <pattern><include href="inc/a.sch"/><include href="inc/abs.sch"/></pattern>
  <pattern>
    <rule context="t:x[@rodzaj='pierwszy']"><extends rule="B"/></rule>
    <rule context="t:x"><report role="warning" test="true()">drugi: <value-of select="@a"/></report></rule>
  </pattern>
  <pattern>
    <rule context="t:x/@a"><assert role="error" test="number(.) &lt;= $granica">za duże <value-of select="."/></assert></rule>
  </pattern>
</schema>)S");
    const QByteArray arkusz = Schematron::Compile(dir.filePath(QStringLiteral("reguly.sch")));
    const auto wyniki = Schematron::Check(
        arkusz,
        {QByteArray(
            "<r xmlns='urn:t'><x rodzaj='pierwszy' a='1' b='1'/><x rodzaj='pierwszy'/><x a='3'/></r>")});
    ASSERT_EQ(wyniki.size(), 1);
    EXPECT_EQ(Schematron::Describe(wyniki[0]).toStdString(), "error assert at /r[1]/x[2]: A: brak a\n"
                                                             "error assert at /r[1]/x[2]: B: brak b w x\n"
                                                             "warning report at /r[1]/x[3]: drugi: 3\n"
                                                             "error assert at /r[1]/x[3]/@a: za duże 3\n");
}
