#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnTreeView.h"
#include "ui/forms/KvnDockPanel.h"
#include "ui/forms/KvnModal.h"
#include "ui/forms/tmpKvnTreeSeekForm.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/tests/TemplateTestBed.h"

#include <QLabel>
#include <QTest>
#include <QTreeWidgetItemIterator>

namespace {

struct Row {
    const char* key1;
    const char* key2;
    const char* key3;
    const char* result;
    const char* name1 = "";
};

const std::initializer_list<Row> kUnits = {{"A", "1", "x", "rx", "Szpital"},
                                           {"A", "1", "y", "ry", "Szpital"},
                                           {"A", "2", "", "r2", "Szpital"},
                                           {"B", "", "", "rB", "Przychodnia"}};

class UnitTree : public TkvnTreeSeekForm {
    Q_OBJECT

public:
    void Fill(std::initializer_list<Row> rows) {
        Dane->DisableControls();
        Dane->EmptyDataSet();
        for (const Row& row : rows) {
            Dane->Append();
            Dane->FieldByName("Key1").SetAsString(QString::fromUtf8(row.key1));
            Dane->FieldByName("Key2").SetAsString(QString::fromUtf8(row.key2));
            Dane->FieldByName("Key3").SetAsString(QString::fromUtf8(row.key3));
            Dane->FieldByName("Name1").SetAsString(QString::fromUtf8(row.name1));
            Dane->FieldByName("Result").SetAsString(QString::fromUtf8(row.result));
            Dane->Post();
        }
        Dane->EnableControls();
    }

    void Install() override {
        TkvnTreeSeekForm::Install();
        Fill(kUnits);
        UtworzDrzewo(true, true, true);
    }

    // The node by its key (the caption's part before the name).
    QTreeWidgetItem* Node(const QString& key) const {
        for (QTreeWidgetItemIterator it(TreeView); *it; ++it)
            if ((*it)->text(0).section(QStringLiteral(" : "), 0, 0) == key)
                return *it;
        return nullptr;
    }
};

// The tree as text: captions with their children in braces.
QString Shape(QTreeWidgetItem* node) {
    QString text = node->text(0);
    if (node->childCount() == 0)
        return text;
    QStringList children;
    for (int i = 0; i < node->childCount(); ++i)
        children << Shape(node->child(i));
    return text + u'{' + children.join(u',') + u'}';
}

QString Shape(const TKvnTreeView& tree) {
    QStringList top;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        top << Shape(tree.topLevelItem(i));
    return top.join(u',');
}

class TreeSeekFormTest : public TemplateTest {
protected:
    void SetUp() override {
        TemplateTest::SetUp();
        TreeSeekResult = QStringLiteral("stary");
        TreeSeekDataSet = nullptr;
    }
    void TearDown() override {
        ReleaseForm(tree);
        TemplateTest::TearDown();
    }

    QPointer<UnitTree> tree;
};

TEST_F(TreeSeekFormTest, ThreeKeyLevelsBuildNestedNodesStartingAtTheirFirstRow) {
    ASSERT_TRUE(OpenForm(tree));
    EXPECT_EQ(Shape(*tree->TreeView), QStringLiteral("A : Szpital{1{x,y},2},B : Przychodnia"));
    EXPECT_EQ(tree->Node("y")->data(0, Qt::UserRole).toInt(), 2);
    EXPECT_EQ(tree->Node("2")->data(0, Qt::UserRole).toInt(), 3);
    EXPECT_EQ(tree->Dane->RecNo(), 1);
    EXPECT_FALSE(tree->PodczasOdczytu);

    // Without a level above, a node goes to the top.
    tree->Fill({{"", "k", "", "r"}, {"C", "", "z", "rz"}});
    tree->UtworzDrzewo(true, true, true);
    EXPECT_EQ(Shape(*tree->TreeView), QStringLiteral("k,C,z"));
}

TEST_F(TreeSeekFormTest, CaptionsShowTheKeyBeforeItsBarAndTheName) {
    ASSERT_TRUE(OpenForm(tree));
    struct Case {
        const char* key;
        const char* name;
        bool keyShown;
        const char* caption;
    };
    for (const Case c : {Case{"12|ABC", "N", true, "12 : N"}, Case{"12|ABC", "N", false, "N"},
                         Case{"12|ABC", "", true, "12"}, Case{"7", "Oddział", true, "7 : Oddział"}}) {
        SCOPED_TRACE(c.caption);
        tree->Dane->EmptyDataSet();
        tree->Dane->Append();
        tree->Dane->FieldByName("Key1").SetAsString(QString::fromUtf8(c.key));
        tree->Dane->FieldByName("Name1").SetAsString(QString::fromUtf8(c.name));
        tree->Dane->Post();
        tree->UtworzDrzewo(c.keyShown, true, true);
        ASSERT_EQ(tree->TreeView->topLevelItemCount(), 1);
        EXPECT_EQ(tree->TreeView->topLevelItem(0)->text(0), QString::fromUtf8(c.caption));
    }
}

TEST_F(TreeSeekFormTest, OnlyALastNodeGivesAResultUnlessParentsMayBePicked) {
    ASSERT_TRUE(OpenForm(tree));
    tree->TreeView->setCurrentItem(tree->Node("A"));
    EXPECT_TRUE(tree->Result.isEmpty());
    Test(*tree);
    EXPECT_FALSE(tree->actPobierz->isEnabled());
    EXPECT_FALSE(tree->btnPobierz->isEnabled());

    tree->TreeView->setCurrentItem(tree->Node("y"));
    EXPECT_EQ(tree->Result, QStringLiteral("ry"));
    EXPECT_EQ(tree->Dane->RecNo(), 2);
    Test(*tree);
    EXPECT_TRUE(tree->actPobierz->isEnabled());

    tree->ResultOnlyLastNode = false;
    tree->TreeView->setCurrentItem(tree->Node("1"));
    EXPECT_EQ(tree->Result, QStringLiteral("rx"));
}

TEST_F(TreeSeekFormTest, AListRowSelectsItsNodeDescendingToTheFirstLeaf) {
    ASSERT_TRUE(OpenForm(tree));
    tree->Dane->SetRecNo(4);
    EXPECT_EQ(tree->Result, QStringLiteral("rB"));
    EXPECT_EQ(tree->TreeView->currentItem(), tree->Node("B"));
    EXPECT_EQ(tree->LOpis->text(), QStringLiteral("Przychodnia"));

    tree->Dane->SetRecNo(1);
    EXPECT_EQ(tree->TreeView->currentItem(), tree->Node("x"));
    EXPECT_EQ(tree->Result, QStringLiteral("rx"));

    tree->BlokadaRozwijania = true;
    tree->Dane->SetRecNo(3);
    tree->Dane->SetRecNo(1);
    EXPECT_EQ(tree->TreeView->currentItem(), tree->Node("A"));
    EXPECT_EQ(tree->Result, QStringLiteral("rx")) << "the row's own result stays";
}

TEST_F(TreeSeekFormTest, EnterInTheListPicksARowWithAResult) {
    int oks = 0;
    ASSERT_TRUE(OpenForm(tree, {.OnNotModalOK = [&](QObject*) { ++oks; }}));
    tree->Fill({{"A", "", "", ""}, {"B", "", "", "rB"}});
    tree->UtworzDrzewo(true, true, true);
    EXPECT_TRUE(tree->Result.isEmpty()) << "a new tree has no pick yet";
    oks = 0;
    QTest::keyClick(tree->Wykaz, Qt::Key_Return);
    EXPECT_TRUE(tree->isVisible());

    tree->Dane->SetRecNo(2);
    tree->Dane->SetRecNo(1);
    EXPECT_EQ(oks, 2) << "every branch change is told to the caller";
    QTest::keyClick(tree->Wykaz, Qt::Key_Return);
    EXPECT_TRUE(tree->isVisible());

    tree->Dane->SetRecNo(2);
    QTest::keyClick(tree->Wykaz, Qt::Key_Return);
    EXPECT_FALSE(tree->isVisible());
    EXPECT_EQ(TreeSeekResult, QStringLiteral("rB"));
    EXPECT_EQ(oks, 4);
}

TEST_F(TreeSeekFormTest, NameSeekMatchesAllWordsInAnyCase) {
    ASSERT_TRUE(OpenForm(tree));
    tree->Fill({{"1", "", "", "r1", "Oddział Chirurgii Ogólnej"},
                {"2", "", "", "r2", "Oddział Chorób Wewnętrznych"}});
    tree->UtworzDrzewo(false, false, false);
    EXPECT_TRUE(tree->NameSeek(QStringLiteral("wewn oddział")));
    EXPECT_EQ(tree->TreeView->currentItem()->text(0), QStringLiteral("Oddział Chorób Wewnętrznych"));
    EXPECT_EQ(tree->Result, QStringLiteral("r2"));
    EXPECT_FALSE(tree->NameSeek(QStringLiteral("chirurgii wewn")));
    EXPECT_EQ(tree->Result, QStringLiteral("r2"));
}

TEST_F(TreeSeekFormTest, SeekInTreeAnswersThePickOnlyAfterOk) {
    KvnModalScope modal;
    modal.Next([](QWidget& window) {
        auto& f = dynamic_cast<UnitTree&>(window);
        EXPECT_TRUE(f.NameSeek(QStringLiteral("Y")));
        f.TreeView->itemDoubleClicked(f.TreeView->currentItem(), 0);
        return f.ModalResult() == mrOK;
    });
    EXPECT_EQ(SeekInTree(tree), QStringLiteral("ry"));
    EXPECT_EQ(TreeSeekDataSet, tree->Dane);
    ASSERT_FALSE(tree.isNull()) << "kept after closing";

    modal.Next([](QWidget& window) {
        auto& f = dynamic_cast<UnitTree&>(window);
        f.NameSeek(QStringLiteral("x"));
        f.actAnuluj->Execute();
        return f.ModalResult() == mrOK;
    });
    EXPECT_EQ(SeekInTree(tree), QString());

    // Freed after closing: the variable empties and the result still arrives.
    ReleaseForm(tree);
    QString result = QStringLiteral("stary");
    modal.Next([](QWidget& window) {
        auto& f = dynamic_cast<UnitTree&>(window);
        EXPECT_EQ(f.ArgsAsString(0), QStringLiteral("filtr"));
        f.NameSeek(QStringLiteral("2"));
        f.actPobierz->Execute();
        return f.ModalResult() == mrOK;
    });
    EXPECT_TRUE(SeekInTreeWithArgs(tree, {QStringLiteral("filtr")}, nullptr, true, result));
    EXPECT_EQ(result, QStringLiteral("r2"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tree.isNull());
    EXPECT_TRUE(modal.AllUsed());
}

TEST_F(TreeSeekFormTest, TheResultMayBeSetAfterTheModalWindowClosed) {
    QStringList order;
    KvnModalScope modal;
    modal.Next([&order](QWidget& window) {
        auto& f = dynamic_cast<UnitTree&>(window);
        f.SetResultAfterClose = true;
        f.NameSeek(QStringLiteral("x"));
        QObject::connect(&f, &TkvnForm::FormClosed, &f, [&order] { order << QStringLiteral("zamknięte"); });
        f.actPobierz->Execute();
        return f.ModalResult() == mrOK;
    });
    ASSERT_TRUE(OpenForm(tree, {.Modal = true, .OnSetResult = [&order](QObject*, KvnDataSet*) {
                                    order << QStringLiteral("wynik");
                                }}));
    EXPECT_EQ(order, (QStringList{QStringLiteral("zamknięte"), QStringLiteral("wynik")}));
    EXPECT_EQ(TreeSeekResult, QStringLiteral("rx"));

    // A failing hand-over still closes the window, then reports.
    modal.Next([](QWidget& window) {
        auto& f = dynamic_cast<UnitTree&>(window);
        f.SetResultAfterClose = false;
        f.NameSeek(QStringLiteral("y"));
        EXPECT_THROW(f.actPobierz->Execute(), EKvnError);
        EXPECT_FALSE(f.isVisible());
        return f.ModalResult() == mrOK;
    });
    EXPECT_TRUE(OpenForm(tree, {.Modal = true, .OnSetResult = [](QObject*, KvnDataSet*) {
                                    throw EKvnError(QStringLiteral("Brak uprawnień do jednostki"));
                                }}));
}

TEST_F(TreeSeekFormTest, ADockedTreeReportsEveryBranchToItsCaller) {
    TkvnProg& main = MainWindow();
    int branches = 0;
    ASSERT_TRUE(OpenForm(
        tree, {.MasterForm = main.MainForm(), .OnSetResult = [&](QObject*, KvnDataSet*) { ++branches; }}));
    tree->TreeView->setCurrentItem(tree->Node("x"));
    EXPECT_EQ(branches, 0) << "a floating window reports only its pick";
    main.TreeSeekForm = tree.data();
    tree->actDokowanie->Execute();
    ASSERT_EQ(main.SeekDockSite()->DockedForm(), tree.data());
    tree->TreeView->setCurrentItem(tree->Node("y"));
    EXPECT_EQ(branches, 1);
    Test(*tree);
    EXPECT_FALSE(tree->actPobierz->isEnabled());
    EXPECT_EQ(tree->btnAnuluj->text(), QStringLiteral("&Zamknij"));
    tree->actAnuluj->Execute();
    EXPECT_TRUE(tree->isWindow());
    EXPECT_EQ(main.SeekDockSite()->DockedForm(), nullptr);
}

} // namespace

#include "TreeSeekFormTest.moc"
