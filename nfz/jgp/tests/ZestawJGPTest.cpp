#include "nfz/jgp/ZestawJGP.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlStructureCheck.h"

#include <gtest/gtest.h>

namespace {

QDateTime Dzien(int dzien) {
    return QDateTime(QDate(2020, 3, dzien), QTime(9, 30));
}

TPobytJGP Pobyt() {
    TPobytJGP p;
    p.pobyt = 4711;
    p.charakter = 1;
    p.tryb = 1;
    p.trybPrzyjecia = QStringLiteral("2");
    p.przyjecie = Dzien(1);
    p.trybWypisu = QStringLiteral("x");
    p.wypis = Dzien(5);
    p.plec = QStringLiteral("N");
    p.chorobaZas1 = QStringLiteral("K35.8");
    p.chorobaWsp2 = QStringLiteral("E11");
    TPobytJGP::Ruch chirurgia;
    chirurgia.pobyt = 4711;
    chirurgia.wizyta = 2;
    chirurgia.zaklad = 30;
    chirurgia.przyjecie = Dzien(1);
    chirurgia.wypis = Dzien(3);
    chirurgia.chorobaZas1 = QStringLiteral("A09.0");
    chirurgia.chorobaWsp1 = QStringLiteral("S72.00");
    chirurgia.chorobaWsp2 = QStringLiteral("A");
    chirurgia.chorobaWsp3 = QStringLiteral("A09");
    chirurgia.symbol = QStringLiteral("CHIR");
    chirurgia.kodSwiadczMz = QStringLiteral("4580");
    chirurgia.procedury = {{QStringLiteral("47.01"), QStringLiteral("Appendektomia"), Dzien(2)}};
    TPobytJGP::Ruch bezRozpoznania = chirurgia;
    bezRozpoznania.wizyta = 3;
    bezRozpoznania.chorobaZas1 = QString();
    TPobytJGP::Ruch wewnetrzny = chirurgia;
    wewnetrzny.wizyta = 1234;
    wewnetrzny.wypis = QDateTime();
    wewnetrzny.procedury = {{QStringLiteral("89.00"), QString(), Dzien(4)}};
    p.ruchy = {chirurgia, bezRozpoznania, wewnetrzny};
    return p;
}

QByteArray Zapisz(const TPobytJGP& p, bool symulacja, bool* wynik = nullptr) {
    XmlDocument document;
    jgp_wej::TXMLKomunikatJGP root = jgp_wej::GetKomunikatJGP(document);
    root.Set_Typ(QStringLiteral("JGP"));
    root.Set_Wersja(QStringLiteral("1.4"));
    const bool zapisany = ZapiszZestawJGP(p, root.Add(), 7, symulacja);
    if (wynik != nullptr) {
        *wynik = zapisany;
    }
    EXPECT_EQ(XmlStructureFaults(document, jgp_wej::TXMLKomunikatJGP::RootTag(),
                                 jgp_wej::TXMLKomunikatJGP::Description()),
              QStringList());
    return document.Root().ToUtf8();
}

} // namespace

TEST(ZestawJGP, TheStayIsWrittenAsTheGrouperReadsIt) {
    bool zapisany = false;
    EXPECT_EQ(
        Zapisz(Pobyt(), false, &zapisany),
        QByteArray(
            "<komunikat typ=\"JGP\" wersja=\"1.4\"><zestaw-swiadczen id-zest-swiad=\"4711\" nr-wersji=\"7\">"
            "<dane-zestawu charakter=\"1\"><hospitalizacja tryb=\"1\"><przyjecie tryb=\"2\" "
            "data=\"2020-03-01\"/><wypis tryb=\"0\" data=\"2020-03-05\" przyczyna-glowna=\"K35.8\">"
            "<przyczyny-wsp przyczyna-wsp=\"E11\"/></wypis></hospitalizacja><pacjent wsk-zgoda=\"\">"
            "<pacjent-stat plec=\"9\"/></pacjent>"
            "<swiadczenie id-swiad=\"4711002\" kod_swiad=\"4580\" spec-kom=\"CHIR\" zaklad=\"30\" "
            "wizyta=\"2\" data-od=\"2020-03-01\" data-do=\"2020-03-03\"><przyczyna glowna=\"A09.0\" "
            "wsp1=\"S72\" wsp3=\"A09\"/><procedura typ-kodu=\"5\" kod=\"47.01\" "
            "nazwa-procedury=\"Appendektomia\" data-wyk=\"2020-03-02\"/></swiadczenie>"
            "<swiadczenie id-swiad=\"4711234\" kod_swiad=\"4580\" spec-kom=\"CHIR\" zaklad=\"30\" "
            "wizyta=\"1234\" data-od=\"2020-03-01\" data-do=\"\"><przyczyna glowna=\"A09.0\" "
            "wsp1=\"S72\" wsp3=\"A09\"/><procedura typ-kodu=\"5\" kod=\"89.00\" data-wyk=\"2020-03-04\"/>"
            "</swiadczenie></dane-zestawu></zestaw-swiadczen></komunikat>"));
    EXPECT_TRUE(zapisany);
}

TEST(ZestawJGP, AStayWithoutAMainWardDiagnosisIsWrittenOnlyForASimulation) {
    TPobytJGP p = Pobyt();
    for (TPobytJGP::Ruch& ruch : p.ruchy) {
        ruch.chorobaZas1 = QString();
    }
    bool zapisany = true;
    Zapisz(p, false, &zapisany);
    EXPECT_FALSE(zapisany);
    EXPECT_TRUE(Zapisz(p, true, &zapisany).contains("symulacja=\"Tak\""));
    EXPECT_TRUE(zapisany);
    p.tryb = 0;
    EXPECT_EQ(
        Zapisz(p, false, &zapisany),
        QByteArray("<komunikat typ=\"JGP\" wersja=\"1.4\"><zestaw-swiadczen id-zest-swiad=\"4711\" "
                   "nr-wersji=\"7\"><dane-zestawu charakter=\"1\"><hospitalizacja tryb=\"0\"/></dane-zestawu>"
                   "</zestaw-swiadczen></komunikat>"));
    EXPECT_FALSE(zapisany);
}

TEST(ZestawJGP, TheServiceIdentifierJoinsTheStayAndTheVisitInThreeDigits) {
    struct Case {
        int pobyt;
        int wizyta;
        qint64 id;
        int wizytaZId;
    } const cases[] = {{4711, 2, 4711002, 2},
                       {4711, 1234, 4711234, 234},
                       {5, 999, 5999, 999},
                       {0, 7, 7, 7},
                       {2147483647, 999, 2147483647999, 999}};
    for (const Case& c : cases) {
        EXPECT_EQ(IdSwiadczeniaJGP(c.pobyt, c.wizyta), c.id);
        EXPECT_EQ(WizytaZIdSwiadczenia(c.id), c.wizytaZId);
        EXPECT_EQ(PobytZIdSwiadczenia(c.id), c.pobyt);
    }
    EXPECT_EQ(PobytZIdSwiadczenia(12), 0);
}
