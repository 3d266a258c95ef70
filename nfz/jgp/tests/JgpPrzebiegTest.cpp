#include "framework/text/KvnLocale.h"
#include "nfz/bindings/jgp_wej_xbind.h"
#include "nfz/bindings/jgp_wyn_xbind.h"
#include "nfz/jgp/dJGP_Oddzial.h"
#include "nfz/jgp/tests/JgpFixture.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlStructureCheck.h"

#include <gtest/gtest.h>

namespace {

constexpr int kWersja = 930;
constexpr int kPobyt = 9301;

// An input set of one ward service with one procedure, admitted on 1 March 2020.
QByteArray Wejscie(const char* wypis, int trybWypisu, const char* procedura, const char* oddzial = "CHIR") {
    return QByteArray("<komunikat typ=\"JGP\" wersja=\"1.4\"><zestaw-swiadczen id-zest-swiad=\"9301\" "
                      "nr-wersji=\"1\"><dane-zestawu charakter=\"0\"><hospitalizacja tryb=\"1\"><przyjecie "
                      "tryb=\"1\" data=\"2020-03-01\"/><wypis tryb=\"") +
           QByteArray::number(trybWypisu) + "\" data=\"" + wypis +
           "\" przyczyna-glowna=\"K35.8\"/></hospitalizacja><pacjent><pacjent-stat plec=\"1\" "
           "data-urodz=\"1980-01-01\"/></pacjent><swiadczenie id-swiad=\"9301001\" spec-kom=\"" +
           oddzial + "\" kod_swiad=\"4580\"><przyczyna glowna=\"K35.8\"/><procedura typ-kodu=\"5\" kod=\"" +
           procedura +
           "\" data-wyk=\"2020-03-01\"/></swiadczenie></dane-zestawu></zestaw-swiadczen></komunikat>";
}

// An input set of one service without procedures: the ward's main diagnosis, the discharge's
// main and co-morbid diagnoses and the character of the stay.
QByteArray WejscieRozpoznan(const char* oddzialu, const char* glowna, const QStringList& wspolistniejace,
                            int charakter) {
    QByteArray wsp;
    for (const QString& kod : wspolistniejace) {
        wsp += "<przyczyny-wsp przyczyna-wsp=\"" + kod.toUtf8() + "\"/>";
    }
    return "<komunikat><zestaw-swiadczen id-zest-swiad=\"9301\" nr-wersji=\"2\" "
           "symulacja=\"Tak\"><dane-zestawu "
           "charakter=\"" +
           QByteArray::number(charakter) +
           "\"><hospitalizacja tryb=\"1\"><przyjecie tryb=\"1\" data=\"2020-03-01\"/><wypis tryb=\"2\" "
           "data=\"2020-03-04\" przyczyna-glowna=\"" +
           glowna + "\">" + wsp +
           "</wypis></hospitalizacja><pacjent><pacjent-stat plec=\"2\" data-urodz=\"1980-01-01\"/></pacjent>"
           "<swiadczenie id-swiad=\"9301001\"><przyczyna glowna=\"" +
           oddzialu + "\"/></swiadczenie></dane-zestawu></zestaw-swiadczen></komunikat>";
}

struct Przebieg {
    int wybrane;
    XmlDocument lista;
    XmlDocument wynik;
};

Przebieg Grupuj(const QByteArray& wejscie, int umowa = 0) {
    const XmlDocument input = XmlDocument::Parse(wejscie);
    XmlDocument output = XmlDocument::Parse("<komunikat><zestaw-swiadczen/></komunikat>");
    TdmJGP_Oddzial jgp;
    jgp.Wersja_parametrow = kWersja;
    jgp.Umowa = umowa;
    jgp.PrzygotujDaneJGP(input.Root().FirstChildElement(), output.Root().FirstChildElement());
    const int wybrane = jgp.PobierzJGP(kPobyt);
    return {wybrane, XmlDocument::FromCopy(jgp.XMLWGListaGrup()), std::move(output)};
}

QStringList Atrybuty(const XmlNode& node) {
    QStringList names;
    for (const XmlAttribute& a : node.Attributes()) {
        names << a.QualifiedName + u'=' + a.Value;
    }
    return names;
}

class JgpPrzebiegTest : public SysdbaSessionTest {
protected:
    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        Jgp(*database, kWersja)
            .grupa("A01", "5.51.01.0001", 5000.5, "Zabieg A")
            .grupa("A02", "5.51.01.0002", 4000, "Zabieg B")
            .lproc("L1", "47.01", "2")
            .lproc("L2", "47.09", ">2")
            .regula("A01", "ICD9", "L1")
            .regula("A02", "ICD9", "L2")
            .osobodni("A01", 3000, 0, 0)
            .grupa("D01", "5.51.01.0101", 700, "Urazy")
            .lrozp("R9", "A09.1")
            .lrozp("R8", "T04.7")
            .regula("D01", "ICD10", "R9")
            .regula("D01", "ICD10", "R8");
        // Contract 9302 holds A01's product in March; contract 9303 in April only.
        database->Exec(
            QStringLiteral("INSERT INTO Swiadczenia (KLUCZ, SYMBOL) VALUES (9301, '5.51.01.0001')"));
        database->Exec(QStringLiteral("INSERT INTO Punkty_swiadczen (SWIADCZENIE, PUNKTY, ID_PAKIETU) VALUES "
                                      "(9301, 1, 77)"));
        database->Exec(
            QStringLiteral("INSERT INTO Swiadczenia_produktu (SWIADCZENIE, PRODUKT) VALUES (9301, 9305)"));
        // The surgical ward may give it.
        database->Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, SYMBOL) VALUES (9311, 'CHIR')"));
        database->Exec(
            QStringLiteral("INSERT INTO Swiadczenia_zakladu (SWIADCZENIE, ZAKLAD) VALUES (9301, 9311)"));
        for (auto [umowa, miesiac] : {std::pair{9302, 3}, std::pair{9303, 4}}) {
            database->Exec(
                QStringLiteral("INSERT INTO Produkty_umowy (UMOWA, ANEKS, PRODUKT, MIESIAC, ID_PAKIETU) "
                               "VALUES (?, 0, 9305, ?, 77)"),
                {umowa, miesiac});
        }
    }
};

// The working-group entry of a one-day stay found through a rank-2 procedure: its attributes in
// the order they are stored, the same whatever the workstation's number format.
TEST_F(JgpPrzebiegTest, AOneDayStayFindsItsGroupThroughARankTwoProcedure) {
    QStringList kolumny;
    for (const char* k :
         {"typ_listy=ICD9", "kod_listy=L1", "algor=",  "ogr_cpob=", "ogr_wieku=", "lproc1=", "mproc1=",
          "lproc2=",        "mproc2=",      "lproc3=", "mproc3=",   "rzas=",      "rwsp1=",  "rwsp2=",
          "rwsp3=",         "plec=",        "tprzyj=", "twyp=",     "nproc=",     "nrzas="}) {
        kolumny << QString::fromLatin1(k);
    }
    const QStringList oczekiwane =
        QStringList{QStringLiteral("iswiadczen=0"), QStringLiteral("iprocedur=0"),
                    QStringLiteral("grupa=A01"), QStringLiteral("nazwa= wg 47.01 : Zabieg A"),
                    QStringLiteral("kod_prod=5.51.01.0001")} +
        kolumny + QStringList{QStringLiteral("punkty=5000.5"),      QStringLiteral("kod-icd9=47.01"),
                              QStringLiteral("spec-kom=CHIR"),      QStringLiteral("poprawna=true"),
                              QStringLiteral("taryfa_dod=-2000.5"), QStringLiteral("wybrana=true")};
    for (const char* locale : {"pl_PL", "C"}) {
        const KvnLocaleScope scope{QLocale(QString::fromLatin1(locale))};
        const Przebieg p = Grupuj(Wejscie("2020-03-01", 2, "47.01"));
        EXPECT_EQ(p.wybrane, 1) << locale;
        const std::vector<XmlNode> wpisy = p.lista.Root().ChildElements();
        ASSERT_EQ(wpisy.size(), 1u) << locale;
        EXPECT_EQ(Atrybuty(wpisy[0]), oczekiwane) << locale;
        EXPECT_EQ(
            p.wynik.Root().ToUtf8(),
            QByteArray("<komunikat><zestaw-swiadczen id-inst=\"\" id-zest-swiad=\"9301\" nr-wersji=\"1\">"
                       "<dane-zestawu><swiadczenie id-swiad=\"9301001\"><jgp nr-wersji-grupera=\"5.16.50\" "
                       "kod-grupy=\"A01\" prod-jedn=\"5.51.01.0001\" nazwa=\" wg 47.01 : Zabieg A\" "
                       "kod-icd9=\"47.01\" taryfa=\"5000.5\" taryfa-dod=\"-2000.5\"/></swiadczenie>"
                       "</dane-zestawu></zestaw-swiadczen></komunikat>"))
            << locale;
    }
}

TEST_F(JgpPrzebiegTest, TheMessagesPassTheirValidators) {
    const QByteArray wejscie = Wejscie("2020-03-01", 2, "47.01");
    EXPECT_EQ(XmlStructureFaults(XmlDocument::Parse(wejscie), jgp_wej::TXMLKomunikatJGP::RootTag(),
                                 jgp_wej::TXMLKomunikatJGP::Description()),
              QStringList());
    Przebieg p = Grupuj(wejscie);
    EXPECT_EQ(XmlStructureFaults(p.wynik, jgp_wyn::TXMLKomunikatPotwJGP::RootTag(),
                                 jgp_wyn::TXMLKomunikatPotwJGP::Description()),
              QStringList());
    const jgp_wyn::TXMLKomunikatPotwJGP wynik = jgp_wyn::GetKomunikatPotwJGP(p.wynik);
    const jgp_wyn::TXMLSwiadczeniePotwJGP swiadczenie =
        wynik.Get_Zestawswiadczen(0).Get_Danezestawu().Get_Swiadczenie(0);
    EXPECT_EQ(swiadczenie.Get_Idswiad(), 9301001);
    EXPECT_EQ(swiadczenie.Get_Jgp(0).Get_Kodgrupy(), u"A01");
}

TEST_F(JgpPrzebiegTest, AValidGroupIsChosenOnlyWhenTheContractHoldsItsProductThatMonth) {
    struct Case {
        int umowa;
        const char* oddzial;
        const char* wybrana;
        const char* umowaText;
    } const cases[] = {
        {0, "INNY", "true", nullptr},
        {9302, "CHIR", "true", nullptr},
        {9302, "INNY", "false", "Brak grupy w umowie z NFZ dla oddziału"},
        {9303, "CHIR", "false", "Brak grupy w umowie z NFZ lub zerowe punkty bazowe za miesiąc rozliczenia"},
    };
    for (const Case& c : cases) {
        const Przebieg p = Grupuj(Wejscie("2020-03-01", 2, "47.01", c.oddzial), c.umowa);
        const XmlNode wpis = p.lista.Root().FirstChildElement();
        EXPECT_EQ(wpis.Attribute(QStringLiteral("wybrana")), QString::fromLatin1(c.wybrana)) << c.umowa;
        EXPECT_EQ(wpis.HasAttribute(QStringLiteral("UMOWA")), c.umowaText != nullptr) << c.umowa;
        if (c.umowaText != nullptr) {
            EXPECT_EQ(wpis.Attribute(QStringLiteral("UMOWA")), QString::fromUtf8(c.umowaText));
            EXPECT_EQ(p.wybrane, 0);
        }
        EXPECT_EQ(wpis.Attribute(QStringLiteral("taryfa_dod")), u"-2000.5") << c.umowa;
    }
}

TEST_F(JgpPrzebiegTest, ADischargeByDeathTakesNoShortStayTariff) {
    const Przebieg p = Grupuj(Wejscie("2020-03-01", 9, "47.01"));
    ASSERT_EQ(p.lista.Root().ChildElements().size(), 1u);
    EXPECT_EQ(p.lista.Root().FirstChildElement().Attribute(QStringLiteral("taryfa_dod")), u"0");
}

TEST_F(JgpPrzebiegTest, ALongerStayFindsNothingThroughRankTwoAndTheSimulatedPassRuns) {
    const Przebieg p = Grupuj(Wejscie("2020-03-03", 2, "47.01"));
    EXPECT_EQ(p.wybrane, 1);
    const std::vector<XmlNode> wpisy = p.lista.Root().ChildElements();
    ASSERT_EQ(wpisy.size(), 1u);
    const XmlNode& wpis = wpisy[0];
    EXPECT_EQ(wpis.Attribute(QStringLiteral("grupa")), u"A02");
    EXPECT_EQ(wpis.Attribute(QStringLiteral("Symulacja")), u"Tak");
    EXPECT_EQ(
        wpis.Attribute(QStringLiteral("UWAGA")),
        u"Grupa została wybrana na podstawie procedury : 47.09 (?), której nie wykazano w danych pacjenta");
    EXPECT_EQ(wpis.Attribute(QStringLiteral("nazwa")), u" wg 47.09 (?) : Zabieg B");
    EXPECT_EQ(wpis.Attribute(QStringLiteral("taryfa_dod")), u"0");
}

// The simulated entries of both passes in their stored order: the note comes before the rule's
// columns in the procedure pass and after "spec-kom" in the diagnosis pass.
TEST_F(JgpPrzebiegTest, SimulatedEntriesKeepTheStoredAttributeOrder) {
    QStringList kolumny;
    for (const char* k : {"typ_listy", "kod_listy", "algor",  "ogr_cpob", "ogr_wieku", "lproc1", "mproc1",
                          "lproc2",    "mproc2",    "lproc3", "mproc3",   "rzas",      "rwsp1",  "rwsp2",
                          "rwsp3",     "plec",      "tprzyj", "twyp",     "nproc",     "nrzas"}) {
        kolumny << QString::fromLatin1(k);
    }
    const QStringList naglowek = {QStringLiteral("iswiadczen"), QStringLiteral("iprocedur")};
    const QStringList opis =
        QStringList{QStringLiteral("grupa"), QStringLiteral("nazwa"), QStringLiteral("kod_prod")} + kolumny +
        QStringList{QStringLiteral("punkty")};
    const QStringList uwaga = {QStringLiteral("Symulacja"), QStringLiteral("UWAGA")};
    const QStringList koniec = {QStringLiteral("poprawna"), QStringLiteral("taryfa_dod"),
                                QStringLiteral("wybrana")};
    struct Case {
        const char* name;
        QByteArray wejscie;
        QStringList atrybuty;
    } const cases[] = {
        {"procedure pass", Wejscie("2020-03-03", 2, "47.01"),
         naglowek + uwaga + opis + QStringList{QStringLiteral("kod-icd9"), QStringLiteral("spec-kom")} +
             koniec},
        {"diagnosis pass", WejscieRozpoznan("A09.0", "A09.0", {}, 0), naglowek + opis + uwaga + koniec},
    };
    for (const Case& c : cases) {
        const Przebieg p = Grupuj(c.wejscie);
        const XmlNode wpis = p.lista.Root().FirstChildElement();
        QStringList atrybuty;
        for (const XmlAttribute& a : wpis.Attributes()) {
            atrybuty << a.QualifiedName;
        }
        EXPECT_EQ(atrybuty, c.atrybuty) << c.name;
    }
}

TEST_F(JgpPrzebiegTest, NoCandidateLeavesTheResultWithItsIdentifyingAttributes) {
    const Przebieg p = Grupuj(Wejscie("2020-03-03", 2, "88.88"));
    EXPECT_EQ(p.wybrane, 0);
    EXPECT_TRUE(p.lista.Root().ChildElements().empty());
    EXPECT_EQ(p.wynik.Root().ToUtf8(),
              QByteArray("<komunikat><zestaw-swiadczen id-inst=\"\" id-zest-swiad=\"9301\" "
                         "nr-wersji=\"1\"/></komunikat>"));
}

TEST_F(JgpPrzebiegTest, TheGravestMultiOrganTraumaOfTheDiagnosesCounts) {
    struct Case {
        const char* glowna;
        QStringList wspolistniejace;
        int uraz;
    } const cases[] = {
        {"S06.0", {QStringLiteral("T02.1")}, 3},
        {"T04.7", {}, 5},
        {"K35.8", {QStringLiteral("T07")}, 2},
        {"T02.9", {}, 2},
        {"K35.8", {}, 0},
    };
    for (const Case& c : cases) {
        const XmlDocument input =
            XmlDocument::Parse(WejscieRozpoznan("K35.8", c.glowna, c.wspolistniejace, 1));
        XmlDocument output = XmlDocument::Parse("<komunikat><zestaw-swiadczen/></komunikat>");
        TdmJGP_Oddzial jgp;
        jgp.Wersja_parametrow = kWersja;
        jgp.PrzygotujDaneJGP(input.Root().FirstChildElement(), output.Root().FirstChildElement());
        EXPECT_EQ(jgp.uraz_wielonarzadowy, c.uraz) << c.glowna;
    }
}

TEST_F(JgpPrzebiegTest, TheSettlementCodeOfTheTraumaNeedsTheStaysCharacter) {
    for (const auto& [charakter, kod] : {std::pair{1, "UJ3"}, std::pair{0, ""}}) {
        const Przebieg p = Grupuj(WejscieRozpoznan("T04.7", "T04.7", {}, charakter));
        ASSERT_EQ(p.wybrane, 1) << charakter;
        const XmlNode zestaw = p.wynik.Root().FirstChildElement();
        EXPECT_EQ(zestaw.Attribute(QStringLiteral("symulacja")), u"Tak");
        EXPECT_EQ(zestaw.FirstChildElement().Attribute(QStringLiteral("specj_rozlicz")),
                  QString::fromLatin1(kod))
            << charakter;
    }
}

// A ward's main diagnosis off every list: the real diagnosis pass finds nothing and the simulated
// one looks for the codes that begin with its first four characters.
TEST_F(JgpPrzebiegTest, TheSimulatedDiagnosisPassSearchesByTheShortenedCode) {
    const Przebieg p = Grupuj(WejscieRozpoznan("A09.0", "A09.0", {}, 0));
    const std::vector<XmlNode> wpisy = p.lista.Root().ChildElements();
    ASSERT_EQ(wpisy.size(), 1u);
    EXPECT_EQ(wpisy[0].Attribute(QStringLiteral("iprocedur")), u"-1");
    EXPECT_EQ(wpisy[0].Attribute(QStringLiteral("nazwa")), u" wg A09.1 (?) : Urazy");
    EXPECT_EQ(wpisy[0].Attribute(QStringLiteral("UWAGA")),
              u"Grupa została wybrana na podstawie rozpoznania : A09.1 (?), którego nie wykazano w danych "
              u"pacjenta");
    EXPECT_FALSE(wpisy[0].HasAttribute(QStringLiteral("kod-icd9")));
}

} // namespace
