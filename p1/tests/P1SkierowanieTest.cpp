#include "p1/tests/P1Blad.h"
#include "p1/tests/P1TestBed.h"

#include "platform/core/KvnError.h"
#include "testsupport/SourceTree.h"
#include "testsupport/xml/XsdCheck.h"

#include <QFile>

namespace {

const XmlNamespaces kNs{{QStringLiteral("h"), QStringLiteral("urn:hl7-org:v3")},
                        {QStringLiteral("extPL"), QStringLiteral("http://www.csioz.gov.pl/xsd/extPL/r2")}};

std::string S(const QString& text) {
    return text.toStdString();
}

QString X(const XmlDocument& dokument, const char* sciezka) {
    return dokument.XPathString(QLatin1String(sciezka), kNs);
}

int Ile(const XmlDocument& dokument, const char* sciezka) {
    return int(dokument.XPathNodes(QLatin1String(sciezka), kNs).size());
}

} // namespace

class P1SkierowanieTest : public P1Test {
protected:
    XmlDocument Zbuduj(Rodzaj rodzaj, const QMap<QString, QVariant>& zlecenie = {},
                       const QMap<QString, QVariant>& pacjent = {},
                       const QString& zas = QStringLiteral("I25.2"),
                       const QString& wsp = QStringLiteral("E11")) {
        const auto rozpoznania = Rozpoznania(zas, wsp);
        m_tekst = Dokument(rodzaj, *Zlecenie(zlecenie), *Pacjent(pacjent), rozpoznania.get());
        return XmlDocument::Parse(m_tekst);
    }

    QByteArray m_tekst;
};

// The golden files show only that the documents did not change unnoticed (the switch below
// rewrites them); that they are what the platform takes is held by the CDA schema test after it.
TEST_F(P1SkierowanieTest, EachKindMatchesItsGoldenFileByteForByte) {
    const struct {
        Rodzaj rodzaj;
        const char* plik;
    } rodzaje[] = {
        {Rodzaj::Specjalistyka, "skierowanie_poradnia.xml"},
        {Rodzaj::Badanie, "skierowanie_badanie.xml"},
        {Rodzaj::Szpital, "skierowanie_szpital.xml"},
        {Rodzaj::Anulowanie, "anulowanie.xml"},
    };
    for (const auto& r : rodzaje) {
        const QByteArray tekst = Dokument(r.rodzaj, *Zlecenie(), *Pacjent(), Rozpoznania().get());
        QFile plik(KvnSourceTree::Path(QStringLiteral("p1/tests/golden/") + QLatin1String(r.plik)));
        // After a deliberate change of the documents, KVN_P1_ZAPISZ_WZORCE=1 writes the files anew.
        if (qEnvironmentVariableIsSet("KVN_P1_ZAPISZ_WZORCE")) {
            ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
            plik.write(tekst);
            continue;
        }
        ASSERT_TRUE(plik.open(QIODevice::ReadOnly)) << r.plik;
        EXPECT_EQ(tekst.toStdString(), plik.readAll().toStdString()) << r.plik;
    }
}

// Every kind, also without a payer and with the order's own procedure and diagnoses, is valid by
// the platform's published CDA schema set with its extension (testsupport/reference/p1/cda-xsd).
TEST_F(P1SkierowanieTest, EachKindIsValidByThePlatformsCdaSchema) {
    const QString schemat =
        KvnSourceTree::Path(QStringLiteral("testsupport/reference/p1/cda-xsd/extPL_r2.xsd"));
    const QMap<QString, QVariant> bezPlatnika{{QStringLiteral("DOK_UBEZP_TYP_INSTYTUCJI"), QString()}};
    for (Rodzaj rodzaj : {Rodzaj::Specjalistyka, Rodzaj::Badanie, Rodzaj::Szpital, Rodzaj::Anulowanie}) {
        for (const auto& zmiany : {QMap<QString, QVariant>{}, bezPlatnika}) {
            const QByteArray tekst = Dokument(rodzaj, *Zlecenie(zmiany), *Pacjent(), Rozpoznania().get());
            EXPECT_EQ(XsdCheck::Errors(schemat, tekst).join(u'\n').toStdString(), "")
                << int(rodzaj) << " " << zmiany.size();
        }
    }
    // The check can fail: an element the schema does not know is refused.
    QByteArray obcy = Dokument(Rodzaj::Szpital, *Zlecenie(), *Pacjent(), Rozpoznania().get());
    obcy.replace("</recordTarget>", "<nieznany/></recordTarget>");
    EXPECT_FALSE(XsdCheck::Errors(schemat, obcy).isEmpty());
}

TEST_F(P1SkierowanieTest, TheTextAsItGoesToSigning) {
    Zbuduj(Rodzaj::Specjalistyka);
    EXPECT_TRUE(m_tekst.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                   "<?xml-stylesheet href=\"CDA_PL_IG_1.3.1.xsl\" type=\"text/xsl\"?>\r\n"
                                   "<ClinicalDocument xmlns=\"urn:hl7-org:v3\""));
    EXPECT_FALSE(m_tekst.contains("xmlns=\"\""));
    EXPECT_FALSE(m_tekst.contains("><"));
    EXPECT_EQ(m_tekst.count(">\r\n<"), m_tekst.count("\r\n"));
    EXPECT_TRUE(m_tekst.endsWith("</ClinicalDocument>"));
}

TEST_F(P1SkierowanieTest, TheHeaderOfAReferral) {
    const XmlDocument d = Zbuduj(Rodzaj::Specjalistyka);
    EXPECT_EQ(S(X(d, "string(/h:ClinicalDocument/h:id/@root)")), "2.16.840.1.113883.3.4424.2.7.321.4.1");
    EXPECT_EQ(S(X(d, "string(/h:ClinicalDocument/h:id/@extension)")), "S000000000000000001234");
    EXPECT_EQ(S(X(d, "string(/h:ClinicalDocument/h:title)")), "Skierowanie do poradni specjalistycznej");
    EXPECT_EQ(S(X(d, "string(/h:ClinicalDocument/h:effectiveTime/@value)")), "20260304");
    EXPECT_EQ(S(X(d, "string(/h:ClinicalDocument/h:author/h:assignedAuthor/h:code/@code)")), "07");
    EXPECT_EQ(S(X(d, "string(/h:ClinicalDocument/h:author/h:functionCode/@code)")), "LEK");
    EXPECT_EQ(S(X(d, "string(//h:participant/h:associatedEntity/h:id/@extension)")), "07");
    EXPECT_EQ(Ile(d, "//extPL:boundedBy"), 1);
}

TEST_F(P1SkierowanieTest, AConsultationIsOfItsClassForEveryKind) {
    const QMap<QString, QVariant> konsultacja{
        {QStringLiteral("DANE"),
         QStringLiteral("[Skierowanie]\nSpc_rodzaj=Prośba o KONSULTACJĘ\nSpc_poradnia_kod=1100\n"
                        "Spc_poradnia=P\nDgn_poradnia_kod=7910\nDgn_poradnia=D\n"
                        "Szp_oddzial_kod=4100\nSzp_oddzial=S\n[Skierowanie.Dgn_rodzaj]\nEcho\n"
                        "[Skierowanie.Szp_opis]\nDiagnostyka\n")}};
    for (const Rodzaj rodzaj : {Rodzaj::Specjalistyka, Rodzaj::Badanie, Rodzaj::Szpital}) {
        const XmlDocument d = Zbuduj(rodzaj, konsultacja);
        EXPECT_EQ(S(X(d, "string(/h:ClinicalDocument/h:code/h:translation/@code)")), "02.11");
        EXPECT_EQ(S(X(d, "string(/h:ClinicalDocument/h:code/h:translation/@displayName)")),
                  "Skierowanie na konsultację");
    }
    EXPECT_EQ(S(X(Zbuduj(Rodzaj::Szpital), "string(/h:ClinicalDocument/h:code/h:translation/@code)")),
              "02.10");
}

TEST_F(P1SkierowanieTest, Diagnoses) {
    const char* wpis2 = "string(//h:entry[h:templateId/@root='2.16.840.1.113883.3.4424.13.10.4.2']"
                        "//h:observation/h:code/@code)";
    // The order's own diagnosis equal to the principal one is not repeated.
    XmlDocument d = Zbuduj(Rodzaj::Specjalistyka, {{QStringLiteral("CHOROBA"), QStringLiteral("I25.2")}});
    EXPECT_EQ(Ile(d, "//h:section/h:text/h:paragraph/h:content"), 2);
    EXPECT_EQ(S(X(d, "string(//h:content[@ID='OBS_1'])")), "I25.2 Przebyty zawał serca");
    EXPECT_EQ(S(X(d, wpis2)), "E11");
    // D over principal Z without secondary: entry 1 codes D, entry 2 codes Z referring to OBS_2.
    d = Zbuduj(Rodzaj::Specjalistyka, {{QStringLiteral("CHOROBA"), QStringLiteral("D50")}}, {},
               QStringLiteral("Z00"), QString());
    EXPECT_EQ(S(X(d, "string(//h:entry[h:templateId/@root='2.16.840.1.113883.3.4424.13.10.4.1']"
                     "//h:observation/h:code/@code)")),
              "D50");
    EXPECT_EQ(S(X(d, wpis2)), "Z00");
    EXPECT_EQ(S(X(d, "string(//h:entry[h:templateId/@root='2.16.840.1.113883.3.4424.13.10.4.2']"
                     "//h:observation/h:text/h:reference/@value)")),
              "#OBS_2");
    // Principal alone: one entry.
    d = Zbuduj(Rodzaj::Specjalistyka, {{QStringLiteral("CHOROBA"), QString()}}, {}, QStringLiteral("Z00"),
               QString());
    EXPECT_EQ(Ile(d, "//h:section/h:entry/h:organizer"), 1);
}

TEST_F(P1SkierowanieTest, DiagnosisProblemsAreCollected) {
    const struct {
        const char* zlecenie;
        const char* zas;
        const char* wsp;
        const char* blad;
    } przypadki[] = {
        {"", "", "E11", "Brak rozpoznania zasadniczego"},
        {"", "", "", "Brak danych rozpoznania"},
        {"D50", "", "", nullptr},
        {"", "Z00", "", nullptr},
    };
    for (const auto& p : przypadki) {
        const auto zlecenie = Zlecenie({{QStringLiteral("CHOROBA"), QString::fromUtf8(p.zlecenie)}});
        const auto rozpoznania = Rozpoznania(QString::fromUtf8(p.zas), QString::fromUtf8(p.wsp));
        const TP1_Zlecenie dane(*zlecenie, rozpoznania.get());
        EXPECT_EQ(S(dane.Bledy().join(u'|')), p.blad ? p.blad : "") << p.zlecenie << p.zas << p.wsp;
    }
    // Without a diagnoses dataset only the order's own counts.
    const TP1_Zlecenie bez(*Zlecenie(), nullptr);
    EXPECT_FALSE(bez.SaBledy());
}

TEST_F(P1SkierowanieTest, NoPayerForAnUnknownOneOrAFullyPaidOrder) {
    EXPECT_EQ(Ile(Zbuduj(Rodzaj::Specjalistyka), "//h:participant"), 1);
    EXPECT_EQ(Ile(Zbuduj(Rodzaj::Specjalistyka, {}, {{QStringLiteral("KASACHORYCH"), QString()}}),
                  "//h:participant"),
              0);
    const XmlDocument pelnoplatne =
        Zbuduj(Rodzaj::Specjalistyka, {{QStringLiteral("DOK_UBEZP_TYP_INSTYTUCJI"), QStringLiteral("P")}});
    EXPECT_EQ(Ile(pelnoplatne, "//h:participant"), 0);
    EXPECT_EQ(Ile(pelnoplatne, "//extPL:boundedBy"), 0);
}

TEST_F(P1SkierowanieTest, WhereToAndTheDescriptionByKind) {
    const char* akapity =
        "//h:section[h:templateId/@root='2.16.840.1.113883.3.4424.13.10.3.6']/h:text/h:paragraph";
    XmlDocument d = Zbuduj(Rodzaj::Szpital);
    EXPECT_EQ(Ile(d, akapity), 1);
    EXPECT_EQ(S(X(d, "string(//h:encounter/h:code/@code)")), "4100");
    EXPECT_EQ(S(X(d, "string(//h:encounter/h:entryRelationship/h:procedure/h:code/@code)")), "88.721");
    d = Zbuduj(Rodzaj::Specjalistyka);
    EXPECT_EQ(Ile(d, akapity), 3);
    EXPECT_EQ(Ile(d, "//h:encounter/h:entryRelationship"), 0);
    EXPECT_EQ(S(X(d, "string(//h:paragraph[@ID='ENC_1'])").trimmed()), "Leczenie\nPILNE");
    EXPECT_EQ(Ile(d, "//h:paragraph[@ID='ENC_1']/h:br"), 1);
    d = Zbuduj(Rodzaj::Badanie);
    EXPECT_EQ(S(X(d, "string(//h:paragraph[@ID='ENC_1']/h:content[@ID='PROC_1'])")), "Echokardiografia");
    EXPECT_EQ(S(X(d, "string(//h:section[h:templateId/@root='2.16.840.1.113883.3.4424.13.10.3.6']"
                     "/h:text/h:paragraph[2])")
                    .trimmed()),
              "Cel badania / zabiegu (uzasadnienie): \nOcena frakcji");
    EXPECT_EQ(BladKroku([&] {
                  Zbuduj(Rodzaj::Szpital,
                         {{QStringLiteral("DANE"), QStringLiteral("[Skierowanie.Szp_opis]\nOpis\n")}});
              }),
              "Brak danych gdzie / do kogo jest skierowanie ");
    EXPECT_EQ(BladKroku([&] {
                  Zbuduj(Rodzaj::Szpital,
                         {{QStringLiteral("DANE"),
                           QStringLiteral("[Skierowanie]\nSzp_oddzial_kod=4100\nSzp_oddzial=S\n")}});
              }),
              "Brak rodzaju / opisu skierowania ");
}

// The urgency chosen in the referral window is a key of the order's section, as the orders module
// keeps it; a record that holds it as a section of its own is read as well, and the key wins.
TEST_F(P1SkierowanieTest, TheChosenUrgencyReachesTheDescriptionOfItsKind) {
    const QString specjalista = QStringLiteral("[Skierowanie]\nSpc_rodzaj=Leczenie\nSpc_poradnia_kod=1100\n"
                                               "Spc_poradnia=Poradnia kardiologiczna\n");
    const QString badanie = QStringLiteral("[Skierowanie]\nDgn_poradnia_kod=7910\nDgn_poradnia=Pracownia\n");
    const struct {
        const char* opis;
        Rodzaj rodzaj;
        QString dane;
        const char* akapit; // the description paragraph, its blanks simplified
        int linii;          // its line breaks
    } przypadki[] = {
        {"specialist, chosen", Rodzaj::Specjalistyka, specjalista + QStringLiteral("Spc_pilnosc=PILNE!\n"),
         "Leczenie PILNE!", 1},
        {"specialist, none chosen", Rodzaj::Specjalistyka, specjalista, "Leczenie", 0},
        {"specialist, a section of its own", Rodzaj::Specjalistyka,
         specjalista + QStringLiteral("[Skierowanie.Spc_pilnosc]\nRUTYNOWE\n"), "Leczenie RUTYNOWE", 1},
        {"specialist, the key over the section", Rodzaj::Specjalistyka,
         specjalista + QStringLiteral("Spc_pilnosc=PILNE!\n[Skierowanie.Spc_pilnosc]\nRUTYNOWE\n"),
         "Leczenie PILNE!", 1},
        {"examination, chosen", Rodzaj::Badanie,
         badanie + QStringLiteral(
                       "Dgn_pilnosc=RUTYNOWE\nSpc_pilnosc=PILNE!\n[Skierowanie.Dgn_rodzaj]\nEcho serca\n"),
         "Echo serca RUTYNOWE Echokardiografia", 1},
        {"examination, none chosen", Rodzaj::Badanie,
         badanie + QStringLiteral("Spc_pilnosc=PILNE!\n[Skierowanie.Dgn_rodzaj]\nEcho serca\n"),
         "Echo serca Echokardiografia", 0},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const XmlDocument d = Zbuduj(p.rodzaj, {{QStringLiteral("DANE"), p.dane}});
        EXPECT_EQ(S(X(d, "string(//h:paragraph[@ID='ENC_1'])").simplified()), p.akapit);
        EXPECT_EQ(Ile(d, "//h:paragraph[@ID='ENC_1']/h:br"), p.linii);
    }
}

TEST_F(P1SkierowanieTest, AUsersMarkupStaysTextAndTheDocumentWellFormed) {
    const QMap<QString, QVariant> opis{
        {QStringLiteral("DANE"),
         QStringLiteral("[Skierowanie]\nSzp_oddzial_kod=4100\nSzp_oddzial=Oddział \"A\" & <B>\n"
                        "[Skierowanie.Szp_opis]\nBól \"ostry\" <3 dni & gorączka<br/>Pilne\n")},
        {QStringLiteral("OPISPROCEDURY"), QStringLiteral("Echo <TTE> & \"Doppler\"")}};
    const XmlDocument d = Zbuduj(Rodzaj::Szpital, opis);
    EXPECT_EQ(S(X(d, "string(//h:paragraph[@ID='ENC_1']/text()[1])")), "Ból \"ostry\" <3 dni - gorączka");
    EXPECT_EQ(Ile(d, "//h:paragraph[@ID='ENC_1']/h:br"), 1);
    EXPECT_EQ(S(X(d, "string(//h:content[@ID='PROC_1'])")), "Echo <TTE> - \"Doppler\"");
    EXPECT_EQ(S(X(d, "string(//h:encounter/h:code/@displayName)")), "Oddział \"A\" - <B>");
    EXPECT_EQ(S(X(d, "string(//h:procedure/h:code/@displayName)")), "Echo <TTE> - \"Doppler\"");
    EXPECT_FALSE(m_tekst.contains('&' + QByteArray("amp;")));
}

TEST_F(P1SkierowanieTest, TheCancellingDocument) {
    const XmlDocument d = Zbuduj(Rodzaj::Anulowanie);
    EXPECT_EQ(Ile(d, "/h:ClinicalDocument/h:templateId"), 4);
    EXPECT_EQ(S(X(d, "string(/h:ClinicalDocument/h:templateId[2]/@extension)")), "1.3.1");
    EXPECT_EQ(S(X(d, "string(/h:ClinicalDocument/h:id/@root)")), "2.16.840.1.113883.3.4424.2.7.321.4.9");
    EXPECT_EQ(S(X(d, "string(/h:ClinicalDocument/h:versionNumber/@value)")), "2");
    EXPECT_EQ(S(X(d, "string(/h:ClinicalDocument/h:effectiveTime/@value)")), "20260305");
    EXPECT_EQ(S(X(d, "string(/h:ClinicalDocument/h:relatedDocument/@typeCode)")), "RPLC");
    EXPECT_EQ(S(X(d, "string(//h:relatedDocument/h:parentDocument/h:id/@root)")),
              "2.16.840.1.113883.3.4424.2.7.321.4.1");
    EXPECT_EQ(Ile(d, "//h:author/h:assignedAuthor/h:code"), 0);
    EXPECT_EQ(S(X(d, "string(//h:section/h:text/h:paragraph[3])").trimmed()), "Data wystawienia:04.03.2026");
    EXPECT_EQ(S(X(d, "string(//h:section/h:text/h:paragraph[2]/h:caption)")), "Tytuł:");
    EXPECT_EQ(S(anulowanyRoot), "2.16.840.1.113883.3.4424.2.7.321.4.1");
    EXPECT_EQ(S(anulowanyNumer), "S000000000000000001234");
}
