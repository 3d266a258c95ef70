#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnProgram.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnDataSource.h"
#include "testsupport/QtPrinters.h"
#include "ui/controls/KvnDictionaryTreeView.h"
#include "ui/controls/KvnPanel.h"
#include "ui/dbcontrols/KvnDBDictionaryTreeView.h"
#include "ui/tests/RenderToPng.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Lines: 0 A, 1 A1, 2 A2, 3 A21, 4 A22, 5 B, 6 B1, 7 C (a top-level leaf), 8 D, 9 D1.
const QStringList kOddzialy{
    "x A=Oddziały;d1",    "  xx A1=Chirurgia", "",         "xx A2=Interna;dane;więcej",
    "xxx A21=Sala 1",     "xxx A22=Sala 2",    "   ",      "x B=Poradnie",
    "xx B1=Okulistyczna", "x C=Bez podziału",  "x D=Inne", "xx D1=Laboratorium",
};

enum Image { kUnSelected = 0, kSelected, kUnAvailable, kCheckUnAvailable, kParent };

template <class Tree> void UseImages(Tree& tree) {
    tree.SetImages(TKvnCustomTreeView::StandardImages());
    tree.SetKvnUnSelectedImageIndex(kUnSelected);
    tree.SetKvnSelectedImageIndex(kSelected);
    tree.SetKvnUnAvailableImageIndex(kUnAvailable);
    tree.SetKvnCheckUnAvailableImageIndex(kCheckUnAvailable);
    tree.SetKvnParentNodeImageIndex(kParent);
}

QTreeWidgetItem* Node(QTreeWidget& tree, std::initializer_list<int> path) {
    QTreeWidgetItem* node = nullptr;
    for (const int index : path)
        node = node ? node->child(index) : tree.topLevelItem(index);
    return node;
}

void DoubleClick(QTreeWidget& tree, QTreeWidgetItem* node) {
    tree.scrollToItem(node);
    tree.setCurrentItem(node);
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(node).center());
}

void Space(QTreeWidget& tree, QTreeWidgetItem* node) {
    tree.setCurrentItem(node);
    QTest::keyClick(&tree, Qt::Key_Space);
}

// A shown tree over the sample dictionary, with the standard images.
class TreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree.SetLocalDictionary(kOddzialy);
        UseImages(tree);
        tree.resize(300, 400);
        tree.show();
        tree.LoadTree();
        tree.expandAll();
    }

    TKvnCustomTreeView tree;
};

} // namespace

TEST_F(TreeTest, LinesBecomeNodesUnderTheirParentsWithTheirData) {
    ASSERT_EQ(tree.topLevelItemCount(), 4);
    QTreeWidgetItem* interna = Node(tree, {0, 1});
    ASSERT_NE(interna, nullptr);
    EXPECT_EQ(interna->text(0), "Interna");
    EXPECT_EQ(interna->childCount(), 2);
    EXPECT_EQ(Node(tree, {1})->childCount(), 1);
    EXPECT_EQ(Node(tree, {2})->childCount(), 0);

    // Blank lines do not count; the data is everything after the name's semicolon.
    const TTreeData* data = tree.NodeData(interna);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Number, 2);
    EXPECT_EQ(data->Ident, "A2");
    EXPECT_EQ(data->Data, "dane;więcej");
    EXPECT_EQ(tree.NodeData(Node(tree, {0}))->Data, "d1");
    EXPECT_EQ(tree.NodeData(Node(tree, {1, 0}))->Number, 6);
    EXPECT_EQ(tree.NodeData(Node(tree, {3, 0}))->Number, 9);
    EXPECT_EQ(tree.NodePath(Node(tree, {0, 1, 1})), "A;A2;A22");

    EXPECT_EQ(TKvnCustomTreeView::ImageIndex(Node(tree, {0})), kParent);
    EXPECT_EQ(TKvnCustomTreeView::SelectedImageIndex(interna), kParent);
    EXPECT_EQ(TKvnCustomTreeView::ImageIndex(Node(tree, {0, 0})), kUnSelected);
    EXPECT_EQ(TKvnCustomTreeView::ImageIndex(Node(tree, {2})), kUnSelected);
    EXPECT_FALSE(Node(tree, {0, 0})->icon(0).isNull());

    tree.ShowType = stBoth;
    tree.LoadTree();
    EXPECT_EQ(Node(tree, {0, 1})->text(0), "A2=Interna");
    tree.ShowType = stValue;
    tree.LoadTree();
    EXPECT_EQ(Node(tree, {0, 1})->text(0), "A2");
}

TEST(DictionaryTree, BadLinesStopTheBuildAndLeaveNoHalfTree) {
    const struct {
        QStringList lines;
        const char* message;
    } cases[] = {
        {{"x A=Oddziały", "A1=Chirurgia"}, "Wiersz 2 słownika drzewa nie określa poziomu"},
        {{"x A=Oddziały", "xxx A11=Za głęboko"}, "Wiersz 2 słownika drzewa pomija poziom"},
        {{"xx A=Bez rodzica"}, "Wiersz 1 słownika drzewa pomija poziom"},
    };
    for (const auto& c : cases) {
        TKvnCustomTreeView tree;
        tree.SetLocalDictionary(c.lines);
        try {
            tree.LoadTree();
            ADD_FAILURE() << c.message;
        } catch (const EKvnError& error) {
            EXPECT_TRUE(error.Message().startsWith(QString::fromUtf8(c.message)))
                << error.Message().toStdString();
        }
        EXPECT_EQ(tree.topLevelItemCount(), 0);
    }
}

TEST_F(TreeTest, ValueFollowsTheIdentifierPathAndMarksItsLeaf) {
    tree.collapseAll();
    tree.SetValue("a;a2;a22");
    EXPECT_EQ(tree.Value(), "A;A2;A22");
    QTreeWidgetItem* sala2 = Node(tree, {0, 1, 1});
    EXPECT_EQ(tree.ChosenNode(), sala2);
    EXPECT_EQ(tree.currentItem(), sala2);
    EXPECT_TRUE(Node(tree, {0, 1})->isExpanded());
    EXPECT_EQ(TKvnCustomTreeView::ImageIndex(sala2), kSelected);
    EXPECT_EQ(TKvnCustomTreeView::SelectedImageIndex(sala2), kSelected);
    EXPECT_EQ(tree.Description(), "Oddziały, Interna, Sala 2");

    // A path that ends too soon, names no node or starts at a top-level leaf chooses nothing and
    // the value stays as set.
    for (const QString value : {"A;A2", "A;A9", "C", "A;A1;X"}) {
        tree.SetValue("B;B1");
        tree.SetValue(value);
        EXPECT_EQ(tree.Value(), value == "A;A1;X" ? "A;A1" : value) << value.toStdString();
        EXPECT_EQ(tree.ChosenNode() != nullptr, value == "A;A1;X") << value.toStdString();
        EXPECT_EQ(TKvnCustomTreeView::ImageIndex(Node(tree, {1, 0})), kUnSelected);
    }
    tree.SetValue("A;A9");
    EXPECT_EQ(tree.Description(), "Oddziały");

    tree.SetValue("B;B1");
    tree.SetValue("");
    EXPECT_EQ(tree.Value(), "");
    EXPECT_EQ(tree.ChosenNode(), nullptr);
    EXPECT_EQ(tree.Description(), "");
}

TEST(DictionaryTree, ValueBuildsTheTreeWhenNeededAndConverts) {
    TKvnCustomTreeView tree;
    tree.SetLocalDictionary(kOddzialy);
    EXPECT_EQ(tree.topLevelItemCount(), 0);
    tree.OnKvnSetValue = [](QWidget*, QString& value) { value.replace(u'/', u';'); };
    tree.OnKvnGetValue = [](QWidget*, QString& value) { value.replace(u';', u'/'); };
    tree.SetValue("d/d1");
    EXPECT_EQ(tree.topLevelItemCount(), 4);
    EXPECT_EQ(tree.Value(), "D/D1");
    EXPECT_EQ(tree.Description(), "Inne, Laboratorium");

    // The separator changes only in an empty tree.
    tree.SetValueStringSeparator(u'|');
    EXPECT_EQ(tree.ValueStringSeparator(), u';');
    tree.ClearTreeView();
    EXPECT_EQ(tree.Value(), "");

    // A plain tree neither loads nor keeps a value.
    TKvnCustomTreeView plain;
    plain.SetActionMode(cmStandard);
    plain.SetLocalDictionary(kOddzialy);
    plain.LoadTree();
    plain.SetValue("D;D1");
    EXPECT_EQ(plain.topLevelItemCount(), 0);
    EXPECT_EQ(plain.Value(), "");
}

TEST(DictionaryTree, SeparatorChangeRewritesTheHeldValue) {
    TKvnCustomTreeView tree;
    tree.SetValue("d;d1");
    EXPECT_EQ(tree.Value(), "D;D1");
    tree.SetValueStringSeparator(u'|');
    EXPECT_EQ(tree.Value(), "D|D1");
    tree.SetLocalDictionary(kOddzialy);
    tree.SetValue("d|d1");
    EXPECT_EQ(tree.ChosenNode(), tree.topLevelItem(3)->child(0));
    EXPECT_EQ(tree.Description(), "Inne, Laboratorium");
}

TEST_F(TreeTest, DoubleClickAndSpaceChooseALeafAndMoveTheMark) {
    int doubleClicks = 0;
    QList<int> keys;
    tree.OnDblClick = [&](QWidget*) { ++doubleClicks; };
    tree.OnKeyDown = [&](QWidget*, int& key, Qt::KeyboardModifiers) { keys << key; };
    QTreeWidgetItem* chirurgia = Node(tree, {0, 0});
    QTreeWidgetItem* okulistyczna = Node(tree, {1, 0});

    DoubleClick(tree, chirurgia);
    EXPECT_EQ(tree.Value(), "A;A1");
    EXPECT_EQ(tree.ChosenNode(), chirurgia);
    EXPECT_EQ(TKvnCustomTreeView::ImageIndex(chirurgia), kSelected);
    EXPECT_EQ(doubleClicks, 1);

    Space(tree, okulistyczna);
    EXPECT_EQ(tree.Value(), "B;B1");
    EXPECT_EQ(tree.ChosenNode(), okulistyczna);
    EXPECT_EQ(TKvnCustomTreeView::ImageIndex(chirurgia), kUnSelected);
    EXPECT_EQ(TKvnCustomTreeView::SelectedImageIndex(chirurgia), kUnSelected);
    EXPECT_EQ(keys, QList<int>{Qt::Key_Space});

    // Selecting the chosen leaf keeps its mark visible.
    tree.setCurrentItem(chirurgia);
    tree.setCurrentItem(okulistyczna);
    EXPECT_EQ(TKvnCustomTreeView::SelectedImageIndex(okulistyczna), kSelected);

    // The window may refuse the new value.
    tree.OnKvnValueChange = [](QWidget*, const QString& value, bool& accept) {
        accept = value != "A;A2;A21";
    };
    DoubleClick(tree, Node(tree, {0, 1, 0}));
    EXPECT_EQ(tree.Value(), "B;B1");
    EXPECT_EQ(tree.ChosenNode(), okulistyczna);
    DoubleClick(tree, Node(tree, {0, 1, 1}));
    EXPECT_EQ(tree.Value(), "A;A2;A22");

    // A read-only tree takes no choice but still tells the window.
    tree.SetReadOnly(true);
    DoubleClick(tree, chirurgia);
    Space(tree, okulistyczna);
    EXPECT_EQ(tree.Value(), "A;A2;A22");
    EXPECT_EQ(doubleClicks, 4);
    EXPECT_EQ(keys.size(), 2);
}

TEST_F(TreeTest, DisabledLeafRefusesADoubleClickButNotTheSpaceKey) {
    QTreeWidgetItem* chirurgia = Node(tree, {0, 0});
    QTreeWidgetItem* okulistyczna = Node(tree, {1, 0});
    tree.SetValue("B;B1");
    tree.SetDisabledItem("a;a1", true);
    EXPECT_TRUE(tree.GetDisabledItem("A;A1"));
    EXPECT_FALSE(tree.GetDisabledItem("B;B1"));
    EXPECT_EQ(TKvnCustomTreeView::ImageIndex(chirurgia), kUnAvailable);

    DoubleClick(tree, chirurgia);
    EXPECT_EQ(tree.Value(), "B;B1");
    EXPECT_EQ(tree.ChosenNode(), okulistyczna);

    Space(tree, chirurgia);
    EXPECT_EQ(tree.Value(), "A;A1");
    EXPECT_EQ(TKvnCustomTreeView::ImageIndex(chirurgia), kCheckUnAvailable);
    EXPECT_EQ(TKvnCustomTreeView::ImageIndex(okulistyczna), kUnSelected);

    DoubleClick(tree, okulistyczna);
    EXPECT_EQ(TKvnCustomTreeView::ImageIndex(chirurgia), kUnAvailable);

    // Enabling again restores the ordinary marks.
    tree.SetDisabledItem("A;A1", false);
    EXPECT_FALSE(tree.GetDisabledItem("A;A1"));
    EXPECT_EQ(TKvnCustomTreeView::ImageIndex(chirurgia), kUnSelected);
    tree.SetDisabledItem("B;B1", true);
    EXPECT_EQ(TKvnCustomTreeView::ImageIndex(okulistyczna), kCheckUnAvailable);
    tree.SetDisabledItem("A;A2;A21", true);
    EXPECT_FALSE(RenderToPng(tree, "dictionary-tree").isEmpty());
}

TEST_F(TreeTest, WithoutGenerateValueAChoiceGivesNothing) {
    tree.GenerateValue = false;
    DoubleClick(tree, Node(tree, {0, 0}));
    EXPECT_EQ(tree.Value(), "");
    EXPECT_EQ(tree.ChosenNode(), nullptr);
    EXPECT_EQ(TKvnCustomTreeView::ImageIndex(Node(tree, {0, 0})), kUnSelected);
}

TEST_F(TreeTest, NodesCannotBeEditedInAPicker) {
    QTreeWidgetItem* node = Node(tree, {0, 0});
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    tree.editItem(node);
    EXPECT_EQ(tree.viewport()->findChild<QLineEdit*>(), nullptr);
    tree.SetActionMode(cmStandard);
    tree.editItem(node);
    EXPECT_NE(tree.viewport()->findChild<QLineEdit*>(), nullptr);
}

TEST_F(TreeTest, ImageIndexChangeRebuildsTheTree) {
    tree.SetValue("A;A1");
    tree.SetKvnParentNodeImageIndex(-1);
    EXPECT_EQ(tree.Value(), "");
    EXPECT_EQ(TKvnCustomTreeView::ImageIndex(Node(tree, {0})), -1);
    EXPECT_TRUE(Node(tree, {0})->icon(0).isNull());
}

TEST(DictionaryTree, ProgramDictionaryReloadEmptiesTheValueAndTellsTheBindings) {
    TKvnProgram program;
    program.SetDictionary("SZPITAL", "Oddzialy", kOddzialy.join(u'\n'), aplmClear);
    TKvnDictionaryTreeView tree;
    tree.SetGroup("SZPITAL");
    tree.SetDictionary("Oddzialy");
    EXPECT_EQ(tree.topLevelItemCount(), 4);

    TKvnOpenDataObject data;
    tree.SetValue("A;A2;A21");
    tree.RegisterOpenDataObject("ODDZIAL_OPIS", "ODDZIAL", &data);
    EXPECT_EQ(data.FieldByName("ODDZIAL")->AsString(), "A;A2;A21");
    EXPECT_EQ(data.FieldByName("ODDZIAL_OPIS")->AsString(), "Oddziały, Interna, Sala 1");

    // The key value sets the tree; the tree's own value reaches both.
    data.FieldByName("ODDZIAL")->SetAsString("b;b1");
    EXPECT_EQ(tree.Value(), "B;B1");
    tree.SetValue("D;D1");
    EXPECT_EQ(data.FieldByName("ODDZIAL")->AsString(), "D;D1");
    EXPECT_EQ(data.FieldByName("ODDZIAL_OPIS")->AsString(), "Inne, Laboratorium");

    program.SetDictionary("SZPITAL", "Oddzialy", "x E=Nowy\nxx E1=Oddział", aplmClear);
    EXPECT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_EQ(tree.Value(), "");
    EXPECT_EQ(data.FieldByName("ODDZIAL")->AsString(), "");
    EXPECT_EQ(data.FieldByName("ODDZIAL_OPIS")->AsString(), "");

    // A dictionary of another name is not ours; a group without a dictionary empties the lines.
    tree.DictionaryLoaded("SZPITAL", "x Z=Obcy\nxx Z1=Obcy", "Inny");
    EXPECT_EQ(tree.NodeData(tree.topLevelItem(0))->Ident, "E");
    tree.SetDictionary("");
    tree.SetGroup("INNA");
    EXPECT_TRUE(tree.LocalDictionary().IsEmpty());

    // A leaf the person chooses reaches the bound values.
    tree.resize(300, 300);
    tree.show();
    tree.expandAll();
    DoubleClick(tree, tree.topLevelItem(0)->child(0));
    EXPECT_EQ(data.FieldByName("ODDZIAL")->AsString(), "E;E1");
    EXPECT_EQ(data.FieldByName("ODDZIAL_OPIS")->AsString(), "Nowy, Oddział");

    tree.UnRegisterOpenDataObject("ODDZIAL_OPIS", &data);
    tree.SetLocalDictionary(kOddzialy);
    tree.LoadTree();
    tree.SetValue("B;B1");
    EXPECT_NE(data.FieldByName("ODDZIAL")->AsString(), "B;B1");
}

namespace {

class DBTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataSet.AddField("KLUCZ", KvnFieldType::Integer);
        dataSet.AddField("ODDZIAL", KvnFieldType::String, 40);
        dataSet.CreateDataSet();
        for (const auto& [key, path] : {std::pair{1, "A;A2;A21"}, std::pair{2, "B;B1"}, std::pair{3, ""}}) {
            dataSet.Append();
            dataSet.FieldByName("KLUCZ").SetAsInteger(key);
            dataSet.FieldByName("ODDZIAL").SetAsString(path);
            dataSet.Post();
        }
        dataSet.First();
        source.SetDataSet(&dataSet);
        tree.SetLocalDictionary(kOddzialy);
        UseImages(tree);
        tree.resize(300, 400);
        tree.show();
        tree.SetDataField("ODDZIAL");
        tree.SetDataSource(&source);
        tree.expandAll();
    }

    KvnDataSet dataSet;
    KvnDataSource source;
    TKvnDBDictionaryTreeView tree;
};

} // namespace

TEST_F(DBTreeTest, FollowsTheRowsAndWritesTheChosenLeaf) {
    EXPECT_EQ(tree.Value(), "A;A2;A21");
    dataSet.Next();
    EXPECT_EQ(tree.Value(), "B;B1");
    EXPECT_EQ(tree.ChosenNode(), Node(tree, {1, 0}));
    dataSet.Next();
    EXPECT_EQ(tree.Value(), "");
    EXPECT_EQ(tree.ChosenNode(), nullptr);

    dataSet.First();
    tree.expandAll();
    DoubleClick(tree, Node(tree, {3, 0}));
    EXPECT_EQ(dataSet.State(), KvnDataSetState::Edit);
    EXPECT_EQ(dataSet.FieldByName("ODDZIAL").AsString(), "D;D1");
    dataSet.Post();
    EXPECT_EQ(dataSet.FieldByName("ODDZIAL").AsString(), "D;D1");
    EXPECT_EQ(tree.Value(), "D;D1");

    // A parent node and the leaf already in the field change nothing.
    DoubleClick(tree, Node(tree, {0}));
    Space(tree, Node(tree, {3, 0}));
    EXPECT_EQ(dataSet.State(), KvnDataSetState::Browse);

    Space(tree, Node(tree, {0, 0}));
    EXPECT_EQ(dataSet.FieldByName("ODDZIAL").AsString(), "A;A1");
    dataSet.Cancel();
    EXPECT_EQ(tree.Value(), "D;D1");

    tree.SetDataSource(nullptr);
    EXPECT_EQ(tree.Value(), "");
}

TEST_F(DBTreeTest, RefusedChoicesLeaveTheFieldAlone) {
    tree.SetDisabledItem("B;B1", true);
    DoubleClick(tree, Node(tree, {1, 0}));
    EXPECT_EQ(dataSet.State(), KvnDataSetState::Browse);
    EXPECT_EQ(tree.Value(), "A;A2;A21");

    tree.SetReadOnly(true);
    Space(tree, Node(tree, {0, 0}));
    EXPECT_EQ(dataSet.State(), KvnDataSetState::Browse);
    tree.SetReadOnly(false);

    // A field that may not change keeps its value, and the tree shows it again.
    dataSet.FieldByName("ODDZIAL").SetReadOnly(true);
    Space(tree, Node(tree, {0, 0}));
    EXPECT_EQ(dataSet.State(), KvnDataSetState::Browse);
    EXPECT_EQ(dataSet.FieldByName("ODDZIAL").AsString(), "A;A2;A21");
    EXPECT_EQ(tree.Value(), "A;A2;A21");
    EXPECT_EQ(tree.ChosenNode(), Node(tree, {0, 1, 0}));
}

TEST(DictionaryTree, ContainerLockAndReadOnlyFollowLockable) {
    TKvnPanel panel;
    auto* locked = new TKvnDictionaryTreeView(&panel);
    auto* free = new TKvnDBDictionaryTreeView(&panel);
    free->SetLockable(false);
    panel.SetReadOnly(true);
    EXPECT_TRUE(locked->ReadOnly());
    EXPECT_FALSE(free->ReadOnly());
    panel.SetReadOnly(false);
    EXPECT_FALSE(locked->ReadOnly());
    SetControlReadOnly(free, true);
    EXPECT_TRUE(free->ReadOnly());
}

TEST(DictionaryTree, LookFollowsFocusUnlessReadOnlyAndTheFontShift) {
    TKvnProgram program;
    program.ColorActive = QColor(255, 251, 240);
    program.ColorPassive = QColor(240, 240, 250);
    QWidget window;
    auto* other = new QLineEdit(&window);
    auto* probe = new TKvnCustomTreeView(&window);
    const int initial = probe->font().pointSize();
    program.SetFontSizeShift(2);
    auto* tree = new TKvnCustomTreeView(&window);
    EXPECT_EQ(tree->font().pointSize(), initial + 2);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    int entered = 0;
    int left = 0;
    tree->OnEnter = [&](QWidget*) { ++entered; };
    tree->OnExit = [&](QWidget*) { ++left; };
    tree->setFocus();
    EXPECT_EQ(tree->palette().color(QPalette::Base), program.ColorActive);
    other->setFocus();
    EXPECT_EQ(tree->palette().color(QPalette::Base), program.ColorPassive);
    tree->SetReadOnly(true);
    tree->setFocus();
    EXPECT_EQ(tree->palette().color(QPalette::Base), program.ColorPassive);
    EXPECT_EQ(entered, 2);
    other->setFocus();
    EXPECT_EQ(left, 2);

    // The shown tree follows a later shift, from its size at creation.
    program.SetFontSizeShift(4);
    EXPECT_EQ(tree->font().pointSize(), initial + 4);
}

TEST_F(TreeTest, WindowMayRefuseASelectionChange) {
    QTreeWidgetItem* chirurgia = Node(tree, {0, 0});
    QTreeWidgetItem* interna = Node(tree, {0, 1});
    tree.setCurrentItem(chirurgia);
    QList<QTreeWidgetItem*> asked;
    tree.OnChanging = [&](QWidget*, QTreeWidgetItem* node, bool& allow) {
        asked << node;
        allow = node != interna;
    };
    tree.setCurrentItem(interna);
    EXPECT_EQ(tree.currentItem(), chirurgia);
    tree.setCurrentItem(Node(tree, {1}));
    EXPECT_EQ(tree.currentItem(), Node(tree, {1}));
    EXPECT_EQ(asked, (QList<QTreeWidgetItem*>{interna, Node(tree, {1})}));
}
