#include "p1/tests/P1Blad.h"
#include "p1/tests/P1TestBed.h"

#include "platform/core/KvnError.h"

namespace {

const XmlNamespaces kNs{{QStringLiteral("h"), QStringLiteral("urn:hl7-org:v3")},
                        {QStringLiteral("extPL"), QStringLiteral("http://www.csioz.gov.pl/xsd/extPL/r2")},
                        {QStringLiteral("xsi"), QStringLiteral("http://www.w3.org/2001/XMLSchema-instance")}};

std::string S(const QString& text) {
    return text.toStdString();
}

} // namespace

class P1PodmiotyTest : public P1Test {
protected:
    // A document root to write parts into.
    XmlNode Korzen() {
        m_dokument = std::make_unique<TP1_ClinicalDocument>(m_xml, QStringLiteral("1.3.1"));
        return m_dokument->ClinicalDocument;
    }
    QString X(const QString& sciezka) const { return m_xml.XPathString(sciezka, kNs); }
    int Ile(const QString& sciezka) const { return int(m_xml.XPathNodes(sciezka, kNs).size()); }

    XmlDocument m_xml;
    std::unique_ptr<TP1_ClinicalDocument> m_dokument;
};

TEST_F(P1PodmiotyTest, TheProviderFromItsTableWithTheBranchOfTheSystemsVariables) {
    const TP1_Firma firma(0);
    EXPECT_FALSE(firma.SaBledy()) << S(firma.Bledy().join(u'|'));
    EXPECT_EQ(firma.Klucz, kFirma);
    EXPECT_EQ(S(firma.Typ_swd), "PL");
    EXPECT_EQ(S(firma.Id_podmiotu_root), "2.16.840.1.113883.3.4424.2.3.1");
    EXPECT_EQ(S(firma.Id_podmiotu_ext), "000000012345");
    EXPECT_EQ(S(firma.NFZOID), "2.16.840.1.113883.3.4424.8.6.1.7");
    EXPECT_EQ(S(firma.NFZIdent), "071234567");
    EXPECT_EQ(S(firma.Telefon), "221234567");
    EXPECT_EQ(S(firma.Ulica), "ul. Długa");
    EXPECT_EQ(S(firma.Regon14), "01234567800012");
}

TEST_F(P1PodmiotyTest, AProviderWithoutP1DataCollectsEveryProblem) {
    Db().Exec(QStringLiteral(
        "INSERT INTO Firmy (KLUCZ, NAZWA, ADRKODPOCZTOWY, ADRMIEJSCOWOSC, ADRDOM, TYP_SWD, REGON) "
        "VALUES (2, 'Praktyka', '90950', 'Łódź', '1', '', '') "));
    program->SetOrgUnitKey(0);
    program->Variables.WriteAsString(QStringLiteral("Firma"), QStringLiteral("Klucz"), QStringLiteral("2"));
    const TP1_Firma firma(0);
    EXPECT_EQ(firma.Bledy(),
              QStringList({QStringLiteral("Brak danych identyfikacyjnych/rejestracyjnych firmy dla P1"),
                           QStringLiteral("Brak/błedny numer telefonu firmy"),
                           QStringLiteral("Brak kodu pocztowego")}));
    // No street in the table: "ul. ", written trimmed; the five-character code is not written.
    firma.Adress(Korzen());
    EXPECT_EQ(S(X(QStringLiteral("string(/h:ClinicalDocument/h:addr/h:streetName)"))), "ul.");
    EXPECT_EQ(Ile(QStringLiteral("/h:ClinicalDocument/h:addr/h:postalCode")), 0);
    Db().Exec(QStringLiteral("DELETE FROM Firmy WHERE KLUCZ = 2"));
}

TEST_F(P1PodmiotyTest, TheReimbursementBindingOnlyForAReimbursedServiceOfABranch) {
    TP1_Firma firma(0);
    const TP1_zaklad zaklad(&firma, 0);
    const struct {
        const char* oddzial;
        bool pelnoplatne;
        bool zZakladem;
        const char* umowa; // nullptr: no binding
    } przypadki[] = {
        {"07", false, true, "07/123/2026"},
        {"07", false, false, "071234567"},
        {"07", true, true, nullptr},
        {"", false, true, nullptr},
    };
    for (const auto& p : przypadki) {
        firma.NFZOddzial = QLatin1String(p.oddzial);
        firma.NFZOID =
            firma.NFZOddzial.isEmpty() ? QString() : TP1_Firma::OidOddzialu(firma.Typ_swd, firma.NFZOddzial);
        XmlNode autor = Korzen().AddElement(QStringLiteral("assignedAuthor"));
        const XmlNode wiazanie = firma.boundedBy(autor, p.zZakladem ? &zaklad : nullptr, p.pelnoplatne);
        EXPECT_EQ(wiazanie.IsNull(), p.umowa == nullptr) << p.oddzial << p.pelnoplatne;
        EXPECT_EQ(autor.HasAttribute(QStringLiteral("xsi:type")) ||
                      !autor.Attribute(QStringLiteral("type"), QLatin1String(P1::kXsiNamespace)).isEmpty(),
                  p.umowa != nullptr);
        if (!p.umowa)
            continue;
        const QString umowa = QStringLiteral("//extPL:reimbursementRelatedContract/extPL:id/@");
        EXPECT_EQ(S(X(QStringLiteral("string(") + umowa + QStringLiteral("extension)"))), p.umowa);
        EXPECT_EQ(S(X(QStringLiteral("string(") + umowa + QStringLiteral("root)"))),
                  "2.16.840.1.113883.3.4424.8.6.1.7");
        EXPECT_EQ(S(X(QStringLiteral("string(//extPL:reimburser/extPL:id/@extension)"))), "07");
    }
}

TEST_F(P1PodmiotyTest, WorkersByGroup) {
    const struct {
        int klucz;
        const char* grupa;
        bool dowolny;
        const char *kod, *rola, *tytul, *root, *blad;
    } przypadki[] = {
        {kLekarz, "L", false, "LEK", "LEKARZ_LEK_DENTYSTA_FELCZER", "lek.", "2.16.840.1.113883.3.4424.1.6.2",
         nullptr},
        {kDentysta, "L", false, "LEKD", "LEKARZ_LEK_DENTYSTA_FELCZER", "lek.",
         "2.16.840.1.113883.3.4424.1.6.2", nullptr},
        {kPielegniarka, "P", false, "PIEL", "PIELEGNIARKA_POLOZNA", "piel.", "2.16.840.1.113883.3.4424.1.6.3",
         nullptr},
        {kPolozna, "O", false, "POL", "PIELEGNIARKA_POLOZNA", "poł.", "2.16.840.1.113883.3.4424.1.6.3",
         nullptr},
        {kPielegniarka, "", false, "", "", "", "", "Anna Nowak nie jest lekarzem/pielęgniarką/położną"},
        {kPielegniarka, "P;O", false, "", "", "", "", "Anna Nowak nie jest lekarzem/pielęgniarką/położną"},
        {kRejestratorka, "A", false, "", "", "", "", "Zofia Rejestr nie jest lekarzem/pielęgniarką/położną"},
        {kRejestratorka, "A", true, "", "PRACOWNIK_ADMINISTRACYJNY", "", "2.16.840.1.113883.3.4424.1.1.616",
         nullptr},
    };
    for (const auto& p : przypadki) {
        TP1_LekarzPiel osoba;
        osoba.PobierzDane(p.klucz, QString::fromUtf8(p.grupa), p.dowolny);
        const std::string opis = std::to_string(p.klucz) + "/" + p.grupa;
        EXPECT_EQ(S(osoba.Kod), p.kod) << opis;
        EXPECT_EQ(S(osoba.Id_rolabiznesowa), p.rola) << opis;
        EXPECT_EQ(S(osoba.Tytul), p.tytul) << opis;
        EXPECT_EQ(S(osoba.Id_uzytkownika_root), p.root) << opis;
        EXPECT_EQ(S(osoba.Bledy().value(0)), p.blad ? p.blad : "") << opis;
    }
    TP1_LekarzPiel administracja;
    administracja.PobierzDane(kRejestratorka, QStringLiteral("A"), true);
    EXPECT_EQ(S(administracja.Id_uzytkownika_ext), "70010112345");
    // Neither a medical worker nor allowed as an administrative one, and no licence number.
    TP1_LekarzPiel nikt;
    nikt.PobierzDane(kRejestratorka, QStringLiteral("A"), false);
    EXPECT_EQ(nikt.Bledy().size(), 2);
    EXPECT_EQ(S(nikt.Bledy().value(1)),
              "Brak numeru prawa wykonywania zawodu / pesel dla pracownika administracyjnego");
    TP1_LekarzPiel zalogowany;
    zalogowany.PobierzDane(0, QStringLiteral("P"), false);
    EXPECT_EQ(S(zalogowany.Kod), "LEK");
    EXPECT_EQ(S(zalogowany.Telefon), "600100200");
    EXPECT_EQ(S(zalogowany.KodSpecjalnosci), "07");
    EXPECT_EQ(S(zalogowany.NazwaSpecjalnosci), "kardiologia");
    TP1_LekarzPiel bezSpecjalnosci;
    bezSpecjalnosci.PobierzDane(kDentysta, QStringLiteral("L"), false);
    EXPECT_EQ(S(bezSpecjalnosci.KodSpecjalnosci + u'|' + bezSpecjalnosci.NazwaSpecjalnosci),
              "0000|Brak danych");
}

TEST_F(P1PodmiotyTest, PatientAndGuardianIdentifiers) {
    const QString brak;
    const struct {
        const char* opis;
        QMap<QString, QVariant> pacjent;
        const char* root;
        const char* extension;
        const char* rootOpiekuna; // nullptr: no guardian; "": a guardian without id
        const char* blad;
    } przypadki[] = {
        {"PESEL", {}, "2.16.840.1.113883.3.4424.1.1.616", "85061512345", nullptr, nullptr},
        {"paszport",
         {{"PESEL", brak}, {"TYPDOWODU", "2"}, {"DOWOD", "FN 987 65"}, {"ADRPANSTWO", "UA"}},
         "2.16.840.1.113883.4.330.804",
         "FN98765",
         nullptr,
         nullptr},
        {"koordynacja NL",
         {{"PESEL", brak}, {"TYPDOWODU", "3"}, {"DOWOD", "N1"}, {"ADRPANSTWO", "NL"}},
         "2.16.840.1.113883.2.4.6.3",
         "N1",
         nullptr,
         nullptr},
        {"koordynacja NO",
         {{"PESEL", brak}, {"TYPDOWODU", "3"}, {"DOWOD", "N2"}, {"ADRPANSTWO", "NO"}},
         "2.16.578.1.12.4.1.4.1",
         "N2",
         nullptr,
         nullptr},
        {"koordynacja DE",
         {{"PESEL", brak}, {"TYPDOWODU", "3"}, {"DOWOD", "D3"}, {"ADRPANSTWO", "DE"}},
         "2.16.840.1.113883.3.4424.1.1.276",
         "D3",
         nullptr,
         nullptr},
        {"opiekun z PESEL",
         {{"PESEL", brak}, {"UBEZPIECZYCIEL", kOpiekunPesel}},
         nullptr,
         nullptr,
         "2.16.840.1.113883.3.4424.1.1.616",
         nullptr},
        {"opiekun z paszportem",
         {{"PESEL", brak}, {"UBEZPIECZYCIEL", kOpiekunPaszport}},
         nullptr,
         nullptr,
         "2.16.840.1.113883.4.330.804",
         nullptr},
        {"opiekun z koordynacją",
         {{"PESEL", brak}, {"UBEZPIECZYCIEL", kOpiekunKoordynacja}},
         nullptr,
         nullptr,
         "2.16.840.1.113883.2.4.6.3",
         nullptr},
        {"nikt",
         {{"PESEL", brak}, {"UBEZPIECZYCIEL", kOpiekunBezId}},
         nullptr,
         nullptr,
         "",
         "Brak Pesel/paszport/koordynacja pacjenta i brak Pesel/paszport/koordynacja opiekuna"},
    };
    for (const auto& p : przypadki) {
        const auto wiersz = Pacjent(p.pacjent);
        const TP1_Pacjent pacjent(*wiersz, nullptr, nullptr);
        EXPECT_EQ(pacjent.Bledy(), p.blad ? QStringList{QString::fromUtf8(p.blad)} : QStringList()) << p.opis;
        const TP1_Firma firma(0);
        XmlNode cel = Korzen().AddElement(QStringLiteral("recordTarget"));
        if (p.blad) {
            EXPECT_EQ(BladKroku([&] { pacjent.PatientRole(cel, firma); }),
                      "Brak Pesel/paszport/koordynacja pacjenta oraz opiekuna")
                << p.opis;
            continue;
        }
        pacjent.PatientRole(cel, firma);
        const QString role = QStringLiteral("/h:ClinicalDocument/h:recordTarget/h:patientRole/");
        EXPECT_EQ(S(X(QStringLiteral("string(") + role + QStringLiteral("h:id[1]/@root)"))),
                  "2.16.840.1.113883.3.4424.2.3.1.17.1")
            << p.opis;
        EXPECT_EQ(S(X(QStringLiteral("string(") + role + QStringLiteral("h:id[2]/@root)"))),
                  p.root ? p.root : "")
            << p.opis;
        EXPECT_EQ(S(X(QStringLiteral("string(") + role + QStringLiteral("h:id[2]/@extension)"))),
                  p.extension ? p.extension : "")
            << p.opis;
        EXPECT_EQ(Ile(role + QStringLiteral("h:patient/h:guardian")), p.rootOpiekuna ? 1 : 0) << p.opis;
        if (p.rootOpiekuna) {
            EXPECT_EQ(
                S(X(QStringLiteral("string(") + role + QStringLiteral("h:patient/h:guardian/h:id/@root)"))),
                p.rootOpiekuna)
                << p.opis;
        }
    }
}

TEST_F(P1PodmiotyTest, APatientsDataProblemsAreCollectedTogether) {
    const auto wiersz = Pacjent({{QStringLiteral("DATAURODZENIA"), QDateTime()},
                                 {QStringLiteral("PESEL"), QString()},
                                 {QStringLiteral("TYPDOWODU"), QStringLiteral("2")},
                                 {QStringLiteral("DOWOD"), QStringLiteral("X1")},
                                 {QStringLiteral("ADRPANSTWO"), QStringLiteral("ZZ")},
                                 {QStringLiteral("MSZDOM"), QString()},
                                 {QStringLiteral("ADRDOM"), QString()}});
    const TP1_Pacjent pacjent(*wiersz, nullptr, nullptr);
    EXPECT_EQ(pacjent.Bledy(),
              QStringList({QStringLiteral("Brak daty urodzenia"),
                           QStringLiteral("Brak/błedny kod państwa dla paszportu / id. koordynacji pacjenta"),
                           QStringLiteral("Brak adresu pacjenta")}));
    // The registered address stands in for a residence address without a house.
    EXPECT_EQ(S(pacjent.Miejscowosc), "Pruszków");
}

TEST_F(P1PodmiotyTest, TheUnitAsAPlaceOfWork) {
    const TP1_Firma firma(0);
    TP1_zaklad zaklad(&firma, 0);
    EXPECT_FALSE(zaklad.SaBledy());
    EXPECT_EQ(S(zaklad.Id_miejscepracy_root), "2.16.840.1.113883.3.4424.2.3.3");
    EXPECT_EQ(S(zaklad.Id_miejscepracy_ext), "000000012345-021");
    EXPECT_EQ(S(zaklad.Id_miejscepracy_ext_skr), "021");
    EXPECT_EQ(S(zaklad.Nazwa_miejscepracy_VIII), "Poradnia kardiologiczna");
    EXPECT_EQ(S(zaklad.Id_nadrzedna_ext), "000000012345-01");
    EXPECT_EQ(S(zaklad.Ulica), "ul. Krótka");
    zaklad.KodyZakladu(QStringLiteral("03|"), &firma);
    EXPECT_EQ(S(zaklad.Id_miejscepracy_root_skr + u'|' + zaklad.Id_miejscepracy_ext_skr),
              "2.16.840.1.113883.3.4424.2.3.2|03");
    zaklad.KodyZakladu(QStringLiteral("|"), &firma);
    EXPECT_EQ(S(zaklad.Id_miejscepracy_ext_skr), "03");
}

TEST_F(P1PodmiotyTest, APractitionersPracticeAsTheAuthorsOrganisation) {
    TP1_Firma firma(0);
    firma.Typ_swd = QStringLiteral("PR");
    firma.Id_podmiotu_root = QStringLiteral("2.16.840.1.113883.3.4424.2.4.61");
    const TP1_zaklad zaklad(&firma, 0);
    EXPECT_EQ(S(zaklad.Id_miejscepracy_root_skr + u'|' + zaklad.Id_miejscepracy_ext_skr),
              "2.16.840.1.113883.3.4424.2.4.61.1|021");
    EXPECT_EQ(S(zaklad.Id_miejscepracy_ext), "000000012345-01");
    const struct {
        int klucz;
        const char* grupa;
        const char* kod;
    } przypadki[] = {{kLekarz, "L", "L"}, {kPolozna, "O", "P"}};
    for (const auto& p : przypadki) {
        TP1_LekarzPiel osoba;
        osoba.PobierzDane(p.klucz, QLatin1String(p.grupa), false);
        XmlNode autor =
            Korzen().AddElement(QStringLiteral("author")).AddElement(QStringLiteral("assignedAuthor"));
        zaklad.RepresentedOrganization(autor, &osoba);
        const QString org =
            QStringLiteral("/h:ClinicalDocument/h:author/h:assignedAuthor/h:representedOrganization/");
        EXPECT_EQ(S(X(QStringLiteral("string(") + org + QStringLiteral("h:templateId/@root)"))),
                  "2.16.840.1.113883.3.4424.13.10.2.15");
        EXPECT_EQ(S(X(QStringLiteral("string(") + org + QStringLiteral("h:id/@root)"))),
                  "2.16.840.1.113883.3.4424.2.4.61.1");
        EXPECT_EQ(
            S(X(QStringLiteral("string(") + org + QStringLiteral("h:asOrganizationPartOf/h:code/@code)"))),
            p.kod);
        EXPECT_EQ(S(X(QStringLiteral("string(") + org +
                      QStringLiteral("h:asOrganizationPartOf/h:wholeOrganization/h:id/@root)"))),
                  "2.16.840.1.113883.3.4424.2.2.1");
        // Read back, the practice's register root loses the ".1" of its place of work.
        const TP1_Firma odczytana(m_xml);
        EXPECT_EQ(S(odczytana.Typ_swd + u'|' + odczytana.Id_podmiotu_root + u'|' + odczytana.Id_podmiotu_ext),
                  "PR|2.16.840.1.113883.3.4424.2.4.61|000000012345");
        EXPECT_EQ(S(odczytana.Regon9), "012345678");
    }
}

TEST_F(P1PodmiotyTest, TheFirmsOwnP1DataAndAUnitWithoutAnAddressOfItsOwn) {
    Db().Exec(QStringLiteral(
                  "INSERT INTO Firmy (KLUCZ, NAZWA, ADRMIEJSCOWOSC, P1_OID, KSIEGA_REJESTROWA, REGON, DANE) "
                  "VALUES (3, 'Nazwa w rejestrze', 'Kraków', '1.2.3', '0001', '111111111', :dane)"),
              {QStringLiteral("[P1]\nP1_nazwa=Szpital dla P1\nP1_tel=+48 501 502 503\nP1_KodPoczt=30-001\n"
                              "P1_miejscowosc=Kraków\nP1_ulica=Rynek\nP1_dom=1\n")});
    Db().Exec(
        QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, FIRMA) VALUES (11, 'Oddział bez adresu', 3)"));
    program->SetOrgUnitKey(11);
    const TP1_Firma firma(0);
    EXPECT_FALSE(firma.SaBledy()) << S(firma.Bledy().join(u'|'));
    EXPECT_EQ(S(firma.Nazwa + u'|' + firma.Telefon + u'|' + firma.Ulica),
              "Szpital dla P1|+48501502503|ul. Rynek");
    EXPECT_EQ(S(firma.Regon14), "11111111100000");
    const TP1_zaklad zaklad(&firma, 0);
    EXPECT_EQ(S(zaklad.KodPoczt + u'|' + zaklad.Miejscowosc + u'|' + zaklad.Ulica + u'|' + zaklad.Dom),
              "30-001|Kraków|ul. Rynek|1");
    EXPECT_EQ(S(zaklad.Id_miejscepracy_root + u'|' + zaklad.Id_miejscepracy_ext),
              "2.16.840.1.113883.3.4424.2.3.2|0001-00");
    Db().Exec(QStringLiteral("DELETE FROM Zaklady WHERE KLUCZ = 11"));
    Db().Exec(QStringLiteral("DELETE FROM Firmy WHERE KLUCZ = 3"));
}
