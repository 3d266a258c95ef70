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

} // namespace
