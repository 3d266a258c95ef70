#include "clinic/sSkierowania.h"
#include "clinic/sUbezp_UE.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "registers/lookups/dKodyTerytorialne.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnEdit.h"
#include "ui/forms/KvnModal.h"

#include <gtest/gtest.h>

// The look-ups of the admission-basis frame: "Wybór ubezpieczyciela UE" over four institutions of
// two countries, and "Wybór skierowania" over a list it is given.
namespace {

class UbezpieczycieleUETest : public SysdbaSessionTest {
protected:
    UbezpieczycieleUETest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        const struct {
            int id;
            const char* kraj;
            const char* kod;
            const char* nazwa;
            const char* miasto;
        } wiersze[] = {{1, "DE", "DE-200", "AOK Bayern", "München"},
                       {2, "CZ", "CZ-111", "Všeobecná zdravotní pojišťovna", "Praha"},
                       {3, "DE", "DE-100", "AOK Bayern", "Augsburg"},
                       {4, "DE", "DE-300", "Barmer", "Berlin"}};
        for (const auto& w : wiersze)
            database->Exec(
                QStringLiteral("INSERT INTO Ubezpieczyciele_UE (ID, KRAJ, KOD_INST, NAZWA, MIASTO) "
                               "VALUES (:i, :k, :c, :n, :m)"),
                {w.id, QString::fromLatin1(w.kraj), QString::fromLatin1(w.kod), QString::fromUtf8(w.nazwa),
                 QString::fromUtf8(w.miasto)});
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        program->Params.SetParamText(QStringLiteral("[DokUbezp_Panstwa]\nCZ=Czechy\nDE=Niemcy\n"));
    }

    static QList<int> Klucze(TskUbezp_UE& s) {
        QList<int> klucze;
        KvnDataSet& d = *s.dmKodyTerytorialne()->Ubezp_UE();
        for (d.First(); !d.Eof(); d.Next())
            klucze << Liczba(d, "ID");
        d.First();
        return klucze;
    }
};

TEST_F(UbezpieczycieleUETest, FiltersNarrowTheListOrderedByCountryNameAndTown) {
    const struct {
        const char* kraj;
        const char* nazwa;
        const char* kod;
        QList<int> klucze;
    } cases[] = {
        {"", "", "", {2, 3, 1, 4}}, {"DE", "", "", {3, 1, 4}}, {"", "aok", "", {3, 1}},
        {"DE", "", "30", {4}},      {"CZ", "barmer", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kraj) + "/" + c.nazwa + "/" + c.kod);
        KvnModalScope modal;
        QList<int> klucze;
        modal.Next([&](QWidget& window) {
            auto& s = dynamic_cast<TskUbezp_UE&>(window);
            EXPECT_EQ(s.windowTitle(), QStringLiteral("Wybór ubezpieczyciela UE"));
            klucze = Klucze(s);
            s.actPobierz->Execute();
            return true;
        });
        TskUbezp_UE::Id.clear();
        const bool wybrano = TskUbezp_UE::Wybierz(nullptr, QString::fromLatin1(c.kraj),
                                                  QString::fromLatin1(c.nazwa), QString::fromLatin1(c.kod));
        EXPECT_EQ(klucze, c.klucze);
        EXPECT_EQ(wybrano, !c.klucze.isEmpty());
        EXPECT_EQ(TskUbezp_UE::Id, c.klucze.isEmpty() ? QString() : QString::number(c.klucze.first()))
            << "the first row is picked";
    }
}

TEST_F(UbezpieczycieleUETest, ThePickGivesTheInstitutionsIdCodeNameAndCountry) {
    KvnModalScope modal;
    modal.Next([](QWidget& window) {
        auto& s = dynamic_cast<TskUbezp_UE&>(window);
        EXPECT_TRUE(s.dmKodyTerytorialne()->Ubezp_UE()->Locate(QStringLiteral("ID"), 2));
        s.actPobierz->Execute();
        return true;
    });
    ASSERT_TRUE(TskUbezp_UE::Wybierz(nullptr, QString(), QString(), QString()));
    EXPECT_EQ(TskUbezp_UE::Id, QStringLiteral("2"));
    EXPECT_EQ(TskUbezp_UE::KodInst, QStringLiteral("CZ-111"));
    EXPECT_EQ(TskUbezp_UE::Nazwa, QStringLiteral("Všeobecná zdravotní pojišťovna"));
    EXPECT_EQ(TskUbezp_UE::Kraj, QStringLiteral("CZ"));
}

TEST_F(UbezpieczycieleUETest, TheReferralLookUpLeavesItsListOnTheChosenRow) {
    QObject wlasciciel;
    TKvnDataSetProvider* provider = nullptr;
    TKvnClientDataSet* lista = NowyZbiorRejestru(&wlasciciel, QStringLiteral("Skierowania"), provider);
    lista->QuickExecSQL({QStringLiteral("SELECT * FROM Ubezpieczyciele_UE ORDER BY ID")});
    KvnModalScope modal;
    modal.Next([](QWidget& window) {
        auto& s = dynamic_cast<TskSkierowania&>(window);
        EXPECT_EQ(s.windowTitle(), QStringLiteral("Wybór skierowania"));
        EXPECT_TRUE(s.DataSet()->Locate(QStringLiteral("ID"), 3));
        s.actPobierz->Execute();
        return true;
    });
    ASSERT_TRUE(TskSkierowania::Wybierz(nullptr, *lista));
    EXPECT_EQ(Liczba(*lista, "ID"), 3);
    modal.Next([](QWidget& window) {
        dynamic_cast<TskSkierowania&>(window).actAnuluj->Execute();
        return false;
    });
    EXPECT_FALSE(TskSkierowania::Wybierz(nullptr, *lista));
}

} // namespace
