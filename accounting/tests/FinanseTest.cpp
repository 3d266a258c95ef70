#include "accounting/dOdsetki.h"
#include "accounting/oFinanse.h"
#include "framework/program/KvnProgram.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "registers/firms/dmFirmy.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/persons/dmOsoby.h"
#include "registers/units/dmZaklady.h"
#include "testsupport//db/SessionTestBed.h"
#include "testsupport/QtPrinters.h"
#include "ui/forms/tmpKvnForm.h"

#include <QPointer>

namespace {

// Firm 5 is a financial entity, firm 6 is not; unit 40 of group "O"; a chart of 2025 and 2026.
class FinanseTest : public SysdbaSessionTest {
protected:
    FinanseTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        database->Exec("INSERT INTO Firmy (KLUCZ, NAZWA) VALUES (5, 'Szpital')");
        database->Exec("INSERT INTO Firmy (KLUCZ, NAZWA) VALUES (6, 'Hurtownia')");
        database->Exec("INSERT INTO Podmioty_finansowe (FIRMA) VALUES (5)");
        database->Exec("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (40, 'Oddział wewnętrzny', 'O')");
        for (const int rok : {2025, 2026})
            database->Exec("INSERT INTO SkladnikiKont (KLUCZ, ROK, TYP, RODZAJ, NADRZEDNY, NAZWA, SYMBOL, "
                           "PODMIOT_FINANSOWY) VALUES (:k, :r, 'P', 'S', 0, 'Plan', '', 5)",
                           {rok, rok});
    }
};

TEST_F(FinanseTest, TheYearlyDataAreMadeOncePerEntityAndYearAndGoWithAnotherEntity) {
    TobjFinanse finanse(nullptr, nullptr);
    TRoczneDaneFinansowe& dane = finanse.DaneRoczne(0, 2026);
    EXPECT_EQ(dane.objFinanse, &finanse);
    TRoczneDaneFinansowe* poprzedni = &finanse.DaneRoczne(0, 2025);
    EXPECT_EQ(finanse.BiezaceRoczneDaneFinansowe(), poprzedni);
    EXPECT_NE(poprzedni, &dane);
    EXPECT_EQ(&finanse.DaneRoczne(0, 2026), &dane);
    finanse.SetPodmiot(0);
    EXPECT_EQ(finanse.BiezaceRoczneDaneFinansowe(), &dane) << "the same entity keeps them";
    finanse.SetPodmiot(6);
    EXPECT_EQ(finanse.Podmiot(), 0) << "a firm that is no financial entity is none";
    EXPECT_EQ(finanse.BiezaceRoczneDaneFinansowe(), &dane);
    finanse.SetPodmiot(5);
    EXPECT_EQ(finanse.BiezaceRoczneDaneFinansowe(), nullptr);
    EXPECT_EQ(finanse.DaneRoczne(5, 2026).Podmiot(), 5);
}

TEST_F(FinanseTest, YearlyDataGoOneByOneOrAllAndTheNextChartFollowsTheLatestYear) {
    TobjFinanse finanse(nullptr, nullptr);
    TRoczneDaneFinansowe* r2025 = &finanse.DaneRoczne(5, 2025);
    TRoczneDaneFinansowe* r2026 = &finanse.DaneRoczne(5, 2026);
    finanse.UsunDaneRoczne(5, 2026);
    EXPECT_EQ(finanse.BiezaceRoczneDaneFinansowe(), nullptr) << "the current one went";
    EXPECT_EQ(&finanse.DaneRoczne(5, 2025), r2025) << "the other year stays";
    EXPECT_EQ(finanse.OstatniPlanKont(5), 2026);
    EXPECT_EQ(finanse.OstatniPlanKont(0), 0) << "no chart without an entity";
    finanse.DaneRoczne(5, 2027);
    finanse.UtworzNastepnyPlanKont(5);
    EXPECT_EQ(finanse.BiezaceRoczneDaneFinansowe()->Rok(), 2026) << "the latest chart copies itself";
    finanse.UsunDaneRoczne(5, 0);
    EXPECT_EQ(finanse.BiezaceRoczneDaneFinansowe(), nullptr);
    (void)r2026;
}

TEST_F(FinanseTest, EdycjaAsksTheRegisteredWindowsThatStillExist) {
    TobjFinanse finanse(nullptr, nullptr);
    EXPECT_FALSE(finanse.Edycja());
    TkvnForm edytowana;
    TkvnForm inna;
    QPointer<TkvnForm> usunieta = new TkvnForm();
    for (TkvnForm* f : {&inna, &edytowana, usunieta.data()})
        finanse.RejestrujForme(f);
    EXPECT_FALSE(finanse.Edycja());
    edytowana.SetFormState(QStringLiteral("EDIT"), true);
    delete usunieta.data();
    EXPECT_TRUE(finanse.Edycja());
    finanse.WyRejestrujForme(&edytowana);
    EXPECT_FALSE(finanse.Edycja());
}

TEST_F(FinanseTest, GivenModulesStayTheCreatorsAndTheOthersArePublishedByName) {
    QPointer<TdmPacjenci> pacjenci = new TdmPacjenci();
    QPointer<TdmOsoby> osoby = new TdmOsoby();
    QPointer<TdmFirmy> firmy;
    {
        TobjFinanse finanse(pacjenci, osoby);
        EXPECT_TRUE(finanse.ZewnetrzniPacjenci());
        EXPECT_TRUE(finanse.ZewnetrzneOsoby());
        EXPECT_EQ(finanse.GetKvnObject<TdmPacjenci>(QStringLiteral("dmPacjenci")), pacjenci.data());
        EXPECT_EQ(finanse.GetKvnObject<TdmOsoby>(QStringLiteral("dmOsoby")), osoby.data());
        firmy = finanse.GetKvnObject<TdmFirmy>(QStringLiteral("dmFirmy"));
        ASSERT_TRUE(firmy);
        EXPECT_EQ(finanse.GetKvnObject<QObject>(QStringLiteral("PlikDoWorda_F")), firmy->Firmy());
        EXPECT_EQ(finanse.GetKvnObject<QObject>(QStringLiteral("PlikDoWorda_P")), pacjenci->Pacjenci());
        ASSERT_NE(finanse.dmOdsetki(), nullptr);
    }
    EXPECT_TRUE(pacjenci) << "given, so not freed";
    EXPECT_TRUE(osoby);
    EXPECT_FALSE(firmy) << "the own firms module goes with the context";
    delete pacjenci.data();
    delete osoby.data();

    TobjFinanse wlasne(nullptr, nullptr);
    EXPECT_FALSE(wlasne.ZewnetrzniPacjenci());
    EXPECT_NE(wlasne.dmPacjenci(), nullptr);
    EXPECT_NE(wlasne.dmOsoby(), nullptr);
}

TEST_F(FinanseTest, ThePartySettersOpenTheirRowsAndTheNamedValuesFollow) {
    TobjFinanse finanse(nullptr, nullptr);
    finanse.SetPacjent(-1);
    const int nowy = finanse.Pacjent();
    EXPECT_GT(nowy, 0) << "a new patient's key";
    EXPECT_EQ(finanse.dmPacjenci()->KluczPacjenta(), nowy);
    EXPECT_EQ(finanse.FieldByName(QStringLiteral("pacjent"))->AsInteger(), nowy);
    finanse.SetPacjent(0);
    EXPECT_FALSE(finanse.dmPacjenci()->Pacjenci()->Active());

    finanse.SetFirma(6);
    EXPECT_EQ(finanse.dmFirmy()->KluczFirmy(), 6);
    EXPECT_EQ(finanse.FieldByName(QStringLiteral("firma"))->AsInteger(), 6);

    finanse.SetOsoba(-1);
    EXPECT_EQ(finanse.Osoba(), -1) << "stored as given";
    EXPECT_FALSE(finanse.dmOsoby()->Osoby()->Active()) << "and the persons closed";

    finanse.SetZaklad(40);
    EXPECT_EQ(program->OrgUnitKey(), 40);
    EXPECT_EQ(program->OrgUnitName, QStringLiteral("Oddział wewnętrzny"));
    EXPECT_EQ(program->OrgUnitGroup, QStringLiteral("O"));
    finanse.SetZaklad(0);
    EXPECT_EQ(program->OrgUnitName, QStringLiteral("Oddział wewnętrzny")) << "the name stays";
    EXPECT_FALSE(finanse.dmZaklady()->Zaklady()->Active());
}

} // namespace
