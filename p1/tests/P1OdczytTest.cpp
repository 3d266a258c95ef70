#include "p1/tests/P1TestBed.h"

#include "signing/dXMLSecure.h"
#include "signing/tests/SigningTestBed.h"

#include <QFile>
#include <iostream>

namespace {

std::string S(const QString& text) {
    return text.toStdString();
}

} // namespace

// A referral built here, signed by the signing service, is what a receiving system reads back.
class P1OdczytTest : public P1Test {
protected:
    static void SetUpTestSuite() {
        P1Test::SetUpTestSuite();
        bed = std::make_unique<SigningTestBed>();
    }
    static void TearDownTestSuite() {
        bed.reset();
        P1Test::TearDownTestSuite();
    }

    void SetUp() override {
        P1Test::SetUp();
        qputenv("XDG_DATA_HOME", bed->Path(QStringLiteral("pusty")).toUtf8());
        program->IniFile.WriteAsString(QStringLiteral("PodpisElektroniczny"), QStringLiteral("PlikCA"),
                                       bed->caFile);
        OdczytajCertyfikat(SigningTestBed::Pem(bed->signer), {});
        ASSERT_TRUE(JestZapamietanyCertyfikat());
    }
    void TearDown() override {
        ZapomnijCertyfikat();
        P1Test::TearDown();
    }

    // The signed document, checked by xmlsec1 on its own against the test authority.
    QByteArray Podpisany(const QByteArray& dokument) {
        // The test authority's certificates are valid now, not on the documents' fixed day.
        m_zegar.Clock().SetNow(QDateTime::currentDateTime());
        if (!PodpiszXML(dokument, false, true, false, true, false, {}, true)) {
            ADD_FAILURE() << BladPodpisu.toStdString();
            return {};
        }
        const QString plik = bed->Path(QStringLiteral("skierowanie.sig.xml"));
        QFile zapis(plik);
        EXPECT_TRUE(zapis.open(QIODevice::WriteOnly));
        zapis.write(PodpisanyXML);
        zapis.close();
        QByteArray wynik;
        const int kod = SigningTestBed::Run(
            QStringLiteral("xmlsec1"),
            {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"), bed->caFile,
             QStringLiteral("--enabled-key-data"), QStringLiteral("x509"), QStringLiteral("--id-attr:Id"),
             QStringLiteral("http://uri.etsi.org/01903/v1.3.2#:SignedProperties"), plik},
            &wynik);
        EXPECT_EQ(kod, 0) << wynik.toStdString();
        return PodpisanyXML;
    }

    static inline std::unique_ptr<SigningTestBed> bed;
};

TEST_F(P1OdczytTest, ASignedReferralReadsBackIntoThePartiesAndTheOrder) {
    const auto zlecenie = Zlecenie();
    const auto wiersz = Pacjent({{QStringLiteral("PESEL"), QString()},
                                 {QStringLiteral("TYPDOWODU"), QStringLiteral("2")},
                                 {QStringLiteral("DOWOD"), QStringLiteral("FN 987")},
                                 {QStringLiteral("ADRPANSTWO"), QStringLiteral("UA")}});
    const auto rozpoznania = Rozpoznania();
    const QByteArray podpisany = Podpisany(Dokument(Rodzaj::Badanie, *zlecenie, *wiersz, rozpoznania.get()));
    ASSERT_FALSE(podpisany.isEmpty());
    const XmlDocument dokument = XmlDocument::Parse(podpisany);

    const Strony wystawione(*wiersz);
    const TP1_Firma firma(dokument);
    EXPECT_EQ(S(firma.Typ_swd), "PL");
    EXPECT_TRUE(firma.Komorka);
    EXPECT_EQ(S(firma.Id_podmiotu_root), "2.16.840.1.113883.3.4424.2.3.1");
    EXPECT_EQ(S(firma.Id_podmiotu_ext), S(wystawione.firma.Id_podmiotu_ext));
    EXPECT_EQ(S(firma.NFZOddzial), "07");
    EXPECT_EQ(S(firma.NFZOID), "2.16.840.1.113883.3.4424.8.6.1.7");
    EXPECT_EQ(S(firma.NFZIdent), "123"); // the middle of the unit's contract "07/123/2026"
    // An organisational cell: its own name, the worker's telephone after "Tel:" and its address.
    EXPECT_EQ(S(firma.Nazwa), "Poradnia Kardiologiczna");
    EXPECT_EQ(S(firma.Telefon), "600100200");
    EXPECT_EQ(S(firma.Ulica), "ul. Krótka");
    EXPECT_EQ(S(firma.Kraj), "Polska");

    const TP1_zaklad zaklad(dokument, &firma);
    EXPECT_EQ(S(zaklad.Id_miejscepracy_root), "2.16.840.1.113883.3.4424.2.3.3");
    EXPECT_EQ(S(zaklad.Id_miejscepracy_ext), S(wystawione.zaklad.Id_miejscepracy_ext));
    EXPECT_EQ(S(zaklad.Id_miejscepracy_VII), "021");
    EXPECT_EQ(S(zaklad.Id_miejscepracy_VIII), "1100");
    EXPECT_EQ(S(zaklad.Dom), "7");

    const TP1_LekarzPiel autor(dokument);
    EXPECT_EQ(S(autor.Id_uzytkownika_root), "2.16.840.1.113883.3.4424.1.6.2");
    EXPECT_EQ(S(autor.Id_uzytkownika_ext), "1234567");
    EXPECT_EQ(S(autor.Id_rolabiznesowa), "LEKARZ_LEK_DENTYSTA_FELCZER");
    EXPECT_EQ(S(autor.Imie + u'|' + autor.Nazwisko + u'|' + autor.Tytul), "Jan|Kowalski|lek.");
    EXPECT_EQ(S(autor.KodSpecjalnosci + u'|' + autor.NazwaSpecjalnosci), "07|kardiologia");

    const TP1_Pacjent pacjent(dokument);
    EXPECT_EQ(S(pacjent.TypIdent + u'|' + pacjent.Ident + u'|' + pacjent.Panstwo + u'|' + pacjent.PanstwoKod),
              "2|FN987|804|UA");
    EXPECT_EQ(S(pacjent.Imie1 + u'|' + pacjent.Imie2 + u'|' + pacjent.Nazwisko),
              "Barbara|Maria|Pacjentowska");
    EXPECT_EQ(pacjent.DataUr.date(), QDate(1985, 6, 15));
    EXPECT_EQ(S(pacjent.Plec), "F");
    EXPECT_EQ(S(pacjent.Miejscowosc + u'|' + pacjent.KodPoczt + u'|' + pacjent.Teryt),
              "Warszawa|02-001|0918123");

    const TP1_Zlecenie odczytane(dokument);
    EXPECT_EQ(S(odczytane.NrSkierowaniaRoot), S(wystawione.firma.Id_podmiot));
    EXPECT_EQ(S(odczytane.NrSkierowania), "S000000000000000001234");
    EXPECT_EQ(S(odczytane.Tytul), "Skierowanie na badanie diagnostyczne");
    EXPECT_EQ(odczytane.Data.date(), QDate(2026, 3, 4));
    EXPECT_EQ(S(odczytane.RodzajKod), "02.10");
    EXPECT_EQ(S(odczytane.Ubezp), "07");
    EXPECT_EQ(S(odczytane.Zas1 + u'|' + odczytane.Wsp1), "I20.0|I25.2");
    EXPECT_EQ(S(odczytane.Rozpoznania), "I20.0, I25.2");
    EXPECT_EQ(S(odczytane.OpisyRozpoznan), "Dusznica niestabilna, Przebyty zawał serca");
    EXPECT_EQ(S(odczytane.VIII + u'|' + odczytane.VIII_nazwa), "7910|Pracownia echokardiografii");
    EXPECT_EQ(S(odczytane.Proc + u'|' + odczytane.OpisProc), "88.721|Echokardiografia");
    EXPECT_TRUE(odczytane.Opis.startsWith(QStringLiteral("Echo serca"))) << S(odczytane.Opis);
    EXPECT_TRUE(odczytane.CelWykonano.contains(QStringLiteral("Ocena frakcji"))) << S(odczytane.CelWykonano);
}

TEST_F(P1OdczytTest, AGuardianAndAPracticeReadFromTheirOwnElements) {
    const QByteArray tekst =
        "<ClinicalDocument xmlns=\"urn:hl7-org:v3\"><author><assignedAuthor>"
        "<id root=\"2.16.840.1.113883.3.4424.1.6.3\" extension=\"0012345P\"/>"
        "<representedOrganization><templateId root=\"2.16.840.1.113883.3.4424.13.10.2.15\"/>"
        "<id root=\"2.16.840.1.113883.3.4424.2.4.61.1\" extension=\"000777\"/>"
        "<asOrganizationPartOf><wholeOrganization>"
        "<id root=\"2.16.840.1.113883.3.4424.2.2.1\" extension=\"123456785\"/>"
        "<name>Praktyka Pielęgniarska</name><telecom value=\"tel:221112233\"/>"
        "<addr><country>Ukraina</country><city>Lwów</city></addr>"
        "</wholeOrganization></asOrganizationPartOf></representedOrganization>"
        "</assignedAuthor></author><recordTarget><patientRole>"
        "<patient><name><given> Jaś </given><family>Mały</family></name><guardian>"
        "<id root=\"2.16.840.1.113883.2.4.6.3\" extension=\" NL77 \"/>"
        "<guardianPerson><name><given>Halina</given><family>Opiekuńska</family></name>"
        "</guardianPerson></guardian></patient></patientRole></recordTarget></ClinicalDocument>";
    const XmlDocument dokument = XmlDocument::Parse(tekst);
    program->Params.SetSection(QStringLiteral("NazwyPanstwISO"), QStringLiteral("Ukraina=Ukraina"), aplmAdd);
    const TP1_Firma firma(dokument);
    EXPECT_EQ(S(firma.Typ_swd), "PR");
    EXPECT_EQ(S(firma.Id_podmiotu_root), "2.16.840.1.113883.3.4424.2.4.61");
    EXPECT_EQ(S(firma.Regon9 + u'|' + firma.Regon14), "123456785|12345678500000");
    EXPECT_EQ(S(firma.Nazwa + u'|' + firma.Telefon), "Praktyka Pielęgniarska|221112233");
    const TP1_LekarzPiel autor(dokument);
    EXPECT_EQ(S(autor.Id_rolabiznesowa), "PIELEGNIARKA_POLOZNA");
    const TP1_Pacjent pacjent(dokument);
    EXPECT_EQ(S(pacjent.Imie1), "Jaś");
    EXPECT_TRUE(pacjent.TypIdent.isEmpty());
    EXPECT_EQ(S(pacjent.OpNazwisko + u'|' + pacjent.OpTypIdent + u'|' + pacjent.OpIdent + u'|' +
                pacjent.OpPanstwo + u'|' + pacjent.OpPanstwoKod),
              "Opiekuńska|3|NL77|528|NL");
    // Something else than a clinical document gives empty objects.
    const XmlDocument inny = XmlDocument::Parse("<inny/>");
    EXPECT_TRUE(TP1_Zlecenie(inny).NrSkierowania.isEmpty());
    EXPECT_TRUE(TP1_Pacjent(inny).Nazwisko.isEmpty());
}
