#include "clinic/sJednFirm.h"
#include "clinic/sSkierowania.h"
#include "clinic/sUbezp_UE.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "platform/core/KvnError.h"
#include "registers/lookups/dKodyTerytorialne.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnEdit.h"
#include "ui/forms/KvnModal.h"
#include "ui/grid/KvnDBGrid.h"

#include <QLabel>
#include <QTest>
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

// "Wybór jednostki firmy kierującej" over the units of one firm, kept in its own grid.
class JednostkiFirmTest : public SysdbaSessionTest {
protected:
    JednostkiFirmTest() : SysdbaSessionTest(TestProgram::Bound) {}
    static constexpr int kFirma = 9401;

    int Jednostki(const char* vii, const char* viii) {
        return Db().Count(
            QStringLiteral("SELECT COUNT(*) FROM Zaklady_firm WHERE FIRMA = :f AND KOD_VII = :a AND "
                           "KOD_VIII = :b"),
            {kFirma, QString::fromLatin1(vii), QString::fromLatin1(viii)});
    }

    static void Wpisz(TKvnClientDataSet& d, const char* vii, const char* viii) {
        d.Append();
        if (vii)
            d.FieldByName(QStringLiteral("KOD_VII")).SetAsString(QString::fromLatin1(vii));
        if (viii)
            d.FieldByName(QStringLiteral("KOD_VIII")).SetAsString(QString::fromLatin1(viii));
    }
};

TEST_F(JednostkiFirmTest, AUnitNeedsBothCodesAndNoNameAndARowBeingTypedIsSavedBeforeItIsChosen) {
    KvnModalScope modal;
    modal.Next([this](QWidget& window) {
        auto& s = dynamic_cast<TskJednFirm&>(window);
        EXPECT_EQ(s.windowTitle(), QStringLiteral("Wybór jednostki firmy kierującej"));
        EXPECT_EQ(s.lblFirma->text(), QStringLiteral("Przychodnia Zdrowie"));
        TKvnClientDataSet& d = *s.JednostkiFirm();
        Wpisz(d, "001", nullptr);
        try {
            d.Post();
            ADD_FAILURE() << "a unit without its part VIII code was posted";
        } catch (const EKvnError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Brak kodów resortowych"));
        }
        d.Cancel();
        Wpisz(d, "001", "1010");
        d.Post();
        EXPECT_EQ(Jednostki("001", "1010"), 1) << "a posted unit is saved at once";
        EXPECT_EQ(Tekst(d, "FIRMA"), QString::number(kFirma));
        // The unit being typed is the one chosen.
        Wpisz(d, "002", "4100");
        s.actPobierz->Execute();
        return true;
    });
    ASSERT_TRUE(TskJednFirm::Wybierz(nullptr, kFirma, QStringLiteral("Przychodnia Zdrowie")));
    EXPECT_EQ(TskJednFirm::KodVII, QStringLiteral("002"));
    EXPECT_EQ(TskJednFirm::KodVIII, QStringLiteral("4100"));
    EXPECT_EQ(Jednostki("002", "4100"), 1);
    EXPECT_EQ(
        Db().Count(QStringLiteral("SELECT COUNT(*) FROM Zaklady_firm WHERE FIRMA = :f AND NAZWA IS NULL"),
                   {kFirma}),
        2);
}

TEST_F(JednostkiFirmTest, InEditModeTheListIsKeptAndEnterChoosesNothing) {
    Db().Exec(
        QStringLiteral("UPDATE OR INSERT INTO Zaklady_firm (FIRMA, KOD_VII, KOD_VIII, NAZWA) VALUES (:f, "
                       "'003', '1000', 'Poradnia') MATCHING (FIRMA, KOD_VII, KOD_VIII)"),
        {kFirma});
    const struct {
        bool edycja;
        bool wybrano;
    } cases[] = {{false, true}, {true, false}};
    for (const auto& c : cases) {
        KvnModalScope modal;
        modal.Next([&c](QWidget& window) {
            auto& s = dynamic_cast<TskJednFirm&>(window);
            EXPECT_EQ(s.windowTitle(), c.edycja ? QStringLiteral("Edycja wykazu jednostek firmy")
                                                : QStringLiteral("Wybór jednostki firmy kierującej"));
            EXPECT_TRUE(s.JednostkiFirm()->Locate(QStringLiteral("KOD_VII"), QStringLiteral("003")));
            QTest::keyClick(s.DataList, Qt::Key_Return);
            return s.ModalResult() == mrOK;
        });
        EXPECT_EQ(TskJednFirm::Wybierz(nullptr, kFirma, QString(), c.edycja), c.wybrano) << c.edycja;
        EXPECT_EQ(TskJednFirm::KodVII, c.wybrano ? QStringLiteral("003") : QString()) << c.edycja;
    }
}

} // namespace
