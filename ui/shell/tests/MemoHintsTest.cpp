#include "ui/shell/KvnMemoHints.h"

#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/forms/KvnModal.h"
#include "ui/memo/frmPodpowiedziMemo.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

// The hints of one field address: everybody's, the unit's and the user's own.
class MemoHintsTest : public SysdbaSessionTest {
protected:
    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        user = database->AddUser({});
        const auto hint = [](int unit, int person, const QString& text) {
            database->Exec(QStringLiteral("INSERT INTO PodpowiedziMemo (ADRES, ZAKLAD, OSOBA, PODPOWIEDZI) "
                                          "VALUES ('Pobyt.Wywiad', :z, :o, :p)"),
                           {unit, person, text});
        };
        hint(0, 0, QStringLiteral("[Ogólna]"));
        hint(5, 0, QStringLiteral("[Oddziału]"));
        hint(0, user.key, QStringLiteral("[Moja]"));
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        program->UserKey = user.key;
        program->SetOrgUnitKey(5);
    }

    void TearDown() override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SysdbaSessionTest::TearDown();
    }

    static inline TestUser user;
    QObject context;
    TKvnMemoHints hints{&context};
    QMenu menu;
    TKvnParamList entries{QStringLiteral("[Z pliku]")};
};

TEST_F(MemoHintsTest, FieldWithoutAnAddressGetsNothing) {
    hints.MemoPopUp(&menu, entries, QString(), *program);
    EXPECT_TRUE(menu.isEmpty());
    EXPECT_EQ(entries.SectionNames(), QStringList{QStringLiteral("Z pliku")});
    EXPECT_TRUE(hints.Address().isEmpty());
}

TEST_F(MemoHintsTest, MenuOffersTheEditorAndTheMostPersonalHints) {
    hints.MemoPopUp(&menu, entries, QStringLiteral("Pobyt.Wywiad"), *program);
    const QList<QAction*> actions = menu.actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_TRUE(actions[0]->isSeparator());
    EXPECT_EQ(actions[0]->data().toInt(), -1);
    EXPECT_EQ(actions[1]->text(), QStringLiteral("Edycja podpowiedzi dla pola"));
    EXPECT_EQ(actions[1]->objectName(), QStringLiteral("DMenu0"));
    EXPECT_EQ(actions[1]->data().toInt(), -1);
    EXPECT_EQ(hints.Address(), QStringLiteral("Pobyt.Wywiad"));
    EXPECT_EQ(entries.SectionNames(), QStringList{QStringLiteral("Moja")});

    // Another person sees the unit's; a field without stored hints keeps what the menu had.
    program->UserKey = user.key + 1000;
    hints.MemoPopUp(&menu, entries, QStringLiteral("POBYT.WYWIAD"), *program);
    EXPECT_EQ(entries.SectionNames(), QStringList{QStringLiteral("Oddziału")});
    TKvnParamList own(QStringLiteral("[Z pliku]"));
    hints.MemoPopUp(&menu, own, QStringLiteral("Pobyt.Inne"), *program);
    EXPECT_EQ(own.SectionNames(), QStringList{QStringLiteral("Z pliku")});
}

TEST_F(MemoHintsTest, EditorOpensModallyWithTheAddressAndTheRightAtTheClick) {
    hints.MemoPopUp(&menu, entries, QStringLiteral("Pobyt.Wywiad"), *program);
    QAction* edit = menu.actions().at(1);
    for (const bool right : {false, true}) {
        hints.SetRight(right);
        KvnModalScope modal;
        modal.Next([right](QWidget& window) {
            auto& form = dynamic_cast<TfrmPodpowiedziMemo&>(window);
            const auto& kontekst = form.Kontekst<TKontekstPodpowiedziMemo>();
            EXPECT_EQ(kontekst.Adres, QStringLiteral("Pobyt.Wywiad"));
            EXPECT_EQ(kontekst.Prawa, right);
            EXPECT_EQ(form.lblAdres->text(), QStringLiteral("  Adres pola : Pobyt.Wywiad"));
            EXPECT_EQ(form.pnlSterowanie->isVisibleTo(&form), right);
            return false;
        });
        edit->trigger();
        EXPECT_EQ(modal.Runs(), 1);
    }
}

} // namespace
