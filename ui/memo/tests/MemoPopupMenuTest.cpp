#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/text/KvnFunc.h"
#include "ui/memo/KvnMemoPopupMenu.h"

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(MemoPopupMenu, HintFileSectionsBecomeTaggedEntries) {
    QTemporaryDir dir;
    const QString hints = dir.filePath("podpowiedzi.txt");
    SaveTextToFile(LinesToText({"[Bez zmian]", ".Stan ogólny dobry", "[Kontrola]", ".Kontrola za 7 dni"}),
                   hints);
    TKvnProgram program;
    program.IniFile.WriteAsString("PROGRAM", "WYWIAD", hints);

    QMenu menu;
    QObject memo;
    TKvnParamList entries;
    QStringList chosen;
    const auto clicked = [&](QAction* action) { chosen << entries.ReadAsMemo(action->text()); };
    EXPECT_FALSE(BuildMemoPopupMenu(&menu, entries, "", clicked, &memo));
    EXPECT_FALSE(BuildMemoPopupMenu(&menu, entries, "BRAK", clicked, &memo));
    EXPECT_TRUE(menu.actions().isEmpty());

    ASSERT_TRUE(BuildMemoPopupMenu(&menu, entries, "WYWIAD", clicked, &memo));
    const QList<QAction*> actions = menu.actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_TRUE(actions[0]->isSeparator());
    EXPECT_EQ(actions[0]->data().toInt(), -1);
    EXPECT_EQ(actions[2]->text(), "Kontrola");
    EXPECT_EQ(actions[2]->objectName(), "DMenu1");
    EXPECT_EQ(actions[2]->data().toInt(), 2);
    actions[2]->trigger();
    EXPECT_EQ(chosen, QStringList({"Kontrola za 7 dni\r\n"}));

    // The program's handler replaces the file's entries with its own.
    program.OnMemoPopUp = [](QMenu*, TKvnParamList& list, const QString& address) {
        list.SetParamText(LinesToText({"[Z bazy " + address + "]", ".tekst"}));
    };
    QMenu second;
    ASSERT_TRUE(BuildMemoPopupMenu(&second, entries, "WYWIAD", clicked, &memo));
    EXPECT_EQ(second.actions().size(), 2);
    EXPECT_EQ(second.actions()[1]->text(), "Z bazy WYWIAD");
}
