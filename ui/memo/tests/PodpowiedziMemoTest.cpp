#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnPodpowiedziMemo.h"
#include "platform/core/KvnError.h"
#include "ui/actions/KvnCustomAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/memo/frmPodpowiedziMemo.h"
#include "ui/tests/FormTestBed.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

class PodpowiedziMemoTest : public FormDatabaseTest {
protected:
    void SetUp() override {
        FormDatabaseTest::SetUp();
        Db().Exec("DELETE FROM PodpowiedziMemo");
        user = ActAs();
        program->SetOrgUnitKey(7);
        program->OrgUnitName = "Oddział";
        program->UserFirstName = "Łucja";
        program->UserLastName = "Kowalska";
    }
    void TearDown() override {
        if (form)
            ReleaseForm(form);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FormDatabaseTest::TearDown();
    }

    void Hint(const QString& adres, int zaklad, int osoba, const QString& text) {
        Db().Exec("INSERT INTO PodpowiedziMemo (ADRES, ZAKLAD, OSOBA, PODPOWIEDZI) VALUES (:a, :z, :o, :p)",
                  {adres, zaklad, osoba, text});
    }

    void Open(bool rights) {
        ASSERT_TRUE(OpenForm(form, {.Args = {"Pobyt.Wywiad", rights}}));
        form->ActionList()->UpdateFormState(true, true);
    }

    QString SaveError() {
        try {
            form->actZapisz->Execute();
        } catch (const EKvnError& error) {
            return error.Message();
        }
        return {};
    }

    TestUser user;
    QPointer<TfrmPodpowiedziMemo> form;
};

TEST_F(PodpowiedziMemoTest, MenuTakesThePersonalHintBeforeTheUnitsBeforeTheGeneral) {
    EXPECT_EQ(PodpowiedziPola("Pobyt.Wywiad", user.key, 7), QString());
    Hint("POBYT.WYWIAD", 0, 0, "[Ogólna]\nogólna");
    EXPECT_EQ(PodpowiedziPola("Pobyt.Wywiad", user.key, 7), "[Ogólna]\nogólna");
    Hint("Pobyt.Wywiad", 7, 0, "[Oddziału]\nx");
    Hint("Pobyt.Wywiad", 8, 0, "[Innego]\nx");
    EXPECT_EQ(PodpowiedziPola("Pobyt.Wywiad", user.key, 7), "[Oddziału]\nx");
    // Without a unit only the hints for any unit count.
    EXPECT_EQ(PodpowiedziPola("Pobyt.Wywiad", user.key, 0), "[Ogólna]\nogólna");
    Hint("Pobyt.Wywiad", 0, user.key, "[Moja]\nx");
    Hint("Pobyt.Wywiad", 0, user.key + 1, "[Cudza]\nx");
    EXPECT_EQ(PodpowiedziPola("Pobyt.Wywiad", user.key, 7), "[Moja]\nx");
    EXPECT_EQ(PodpowiedziPola("Pobyt.Wywiad", user.key + 2, 8), "[Innego]\nx");
}

TEST_F(PodpowiedziMemoTest, SecondGeneralHintIsRefusedAndTheEditStaysOpen) {
    Hint("pobyt.wywiad", 0, 0, "[A]\na");
    Open(true);
    TKvnClientDataSet& d = *form->Podpowiedzi();
    ASSERT_EQ(d.RecordCount(), 1);
    EXPECT_EQ(d.FieldByName("OpisZakladu").AsString(), "Dowolna jednostka");
    EXPECT_EQ(d.FieldByName("OpisOsoby").AsString(), "Dowolna osoba");
    EXPECT_TRUE(form->GetFormState("UTWORZ"));

    form->Nowa();
    d.FieldByName("ZAKLAD").SetAsInteger(0);
    d.FieldByName("OSOBA").SetAsInteger(0);
    d.FieldByName("PODPOWIEDZI").SetAsString("[B]\nb");
    EXPECT_EQ(SaveError(), "Istnieją już dane dla wskazanych parametrów");
    EXPECT_EQ(d.State(), KvnDataSetState::Insert);

    d.FieldByName("OSOBA").SetAsInteger(user.key);
    EXPECT_EQ(SaveError(), QString());
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM PodpowiedziMemo WHERE OSOBA = :o AND ZAKLAD = 0", {user.key}),
              1);
    EXPECT_EQ(PodpowiedziPola("Pobyt.Wywiad", user.key, 7), "[B]\nb");
}

TEST_F(PodpowiedziMemoTest, WithoutRightsOnlyThePersonalHintOfTheUnitIsShownAndMadeOnce) {
    Hint("Pobyt.Wywiad", 0, 0, "[Ogólna]\na");
    Open(false);
    EXPECT_TRUE(form->Podpowiedzi()->IsEmpty());
    EXPECT_TRUE(form->pnlSterowanie->isHidden());
    EXPECT_TRUE(form->actZPliku->isVisible() == false);
    EXPECT_TRUE(form->GetFormState("UTWORZ"));
    form->Nowa();
    form->Podpowiedzi()->FieldByName("PODPOWIEDZI").SetAsString("[Moja]\nm");
    EXPECT_EQ(SaveError(), QString());
    form->ActionList()->UpdateFormState(true, true);
    EXPECT_TRUE(form->GetFormState("JEST"));
    EXPECT_FALSE(form->GetFormState("UTWORZ"));
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM PodpowiedziMemo WHERE OSOBA = :o AND ZAKLAD = 7", {user.key}),
              1);
}

// Which stored hints the window lists for its address, as "unit/person" in the list's order.
TEST_F(PodpowiedziMemoTest, TheListHoldsTheAddresssHintsTheUserMayEditTheUnitsFirst) {
    Hint("Pobyt.Wywiad", 0, 0, "a");
    Hint("POBYT.WYWIAD", 7, 0, "b");
    Hint("pobyt.wywiad", 7, user.key, "c");
    Hint("Pobyt.Wywiad", 0, user.key, "d");
    Hint("Pobyt.Wywiad", 8, 0, "e");
    Hint("Pobyt.Wywiad", 8, user.key + 1, "f");
    Hint("Pobyt.Wywiad", 0, user.key + 1, "g");
    Hint("Inny.Adres", 7, user.key, "h");
    const QString own = QString::number(user.key);
    struct Case {
        const char* name;
        int zaklad;
        bool rights;
        QStringList rows;
    };
    const Case cases[] = {
        {"with rights in a unit: any unit's and the unit's, any person's and own",
         7,
         true,
         {"7/" + own, "7/0", "0/" + own, "0/0"}},
        {"with rights without a unit: every unit's, any person's and own",
         0,
         true,
         {"8/0", "7/" + own, "7/0", "0/" + own, "0/0"}},
        {"without rights: only the own one of the unit", 7, false, {"7/" + own}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        program->SetOrgUnitKey(c.zaklad);
        Open(c.rights);
        QStringList rows;
        TKvnClientDataSet& d = *form->Podpowiedzi();
        for (d.First(); !d.Eof(); d.Next())
            rows << d.FieldByName("ZAKLAD").AsString() + "/" + d.FieldByName("OSOBA").AsString();
        EXPECT_EQ(rows, c.rows);
        ReleaseForm(form);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
