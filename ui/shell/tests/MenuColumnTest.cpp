#include "ui/shell/KvnMenuColumn.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class MenuColumnTest : public ::testing::Test {
protected:
    QPushButton* Button(const QString& text) const {
        for (QPushButton* button : column.findChildren<QPushButton*>())
            if (button->text() == text)
                return button;
        return nullptr;
    }
    QWidget* Panel(const QString& title) const {
        for (QLabel* label : column.findChildren<QLabel*>())
            if (label->text() == title)
                return label->parentWidget();
        return nullptr;
    }

    QAction login{QStringLiteral("Logowanie do systemu")};
    QAction logout{QStringLiteral("Wylogowanie z systemu")};
    QAction koniec{QStringLiteral("Koniec pracy")};
    TKvnMenuColumn column{&login, &logout, &koniec, nullptr};
};

TEST_F(MenuColumnTest, PanelsFollowTheConnection) {
    struct Case {
        bool connected;
        bool closeLogin;
        bool loginPanel;
        bool filesPanel;
    };
    for (const Case& c : {Case{false, true, true, false}, Case{true, true, false, true},
                          Case{true, false, true, true}, Case{false, false, true, false}}) {
        column.ShowPanels(c.connected, c.closeLogin);
        EXPECT_EQ(!Panel(QStringLiteral("Logowanie"))->isHidden(), c.loginPanel)
            << c.connected << c.closeLogin;
        EXPECT_EQ(!column.Kartoteki()->isHidden(), c.filesPanel) << c.connected << c.closeLogin;
    }
    EXPECT_EQ(column.Kartoteki(), Panel(QStringLiteral("Kartoteki")));
}

// "Logowanie" folds to its caption and a click on the caption unfolds it; a button its action
// hides stays hidden when the panel unfolds.
TEST_F(MenuColumnTest, LoginPanelFoldsToItsCaptionAndUnfoldsOnAClick) {
    column.ShowPanels(true, false);
    column.SetLoginCollapsed(true);
    EXPECT_FALSE(Panel(QStringLiteral("Logowanie"))->isHidden());
    EXPECT_TRUE(Button(login.text())->isHidden());
    EXPECT_TRUE(Button(logout.text())->isHidden());
    login.setVisible(false);
    EXPECT_TRUE(Button(logout.text())->isHidden()) << "folded while its action changes";
    QMouseEvent klik(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    for (QLabel* label : column.findChildren<QLabel*>())
        if (label->text() == u"Logowanie")
            QCoreApplication::sendEvent(label, &klik);
    EXPECT_FALSE(column.LoginCollapsed());
    EXPECT_FALSE(Button(logout.text())->isHidden());
    EXPECT_TRUE(Button(login.text())->isHidden());
}

TEST_F(MenuColumnTest, FoldingKeepsOnlyTheFoldButtonAndUnfoldingTheWidthItHad) {
    // The column stands in the main window's layout, which gives it the width it asks for.
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    layout->addWidget(&column);
    const auto release = qScopeGuard([&] {
        layout->removeWidget(&column);
        column.setParent(nullptr);
    });
    column.ShowPanels(true, true);
    window.show();
    QCoreApplication::processEvents();
    layout->activate();
    // At least its designed width, wider when a caption needs it.
    const int unfolded = column.width();
    EXPECT_GE(unfolded, 151);
    EXPECT_GE(unfolded, column.sizeHint().width());
    auto* fold = column.findChild<QToolButton*>();
    ASSERT_NE(fold, nullptr);
    EXPECT_EQ(fold->text(), QStringLiteral("-"));
    const int folded = 2 * fold->mapTo(&column, QPoint(0, 0)).x() + fold->sizeHint().width();
    column.ToggleFold();
    column.ShowPanels(true, true);
    QCoreApplication::processEvents();
    layout->activate();
    EXPECT_FALSE(column.Unfolded());
    EXPECT_EQ(fold->text(), QStringLiteral("+"));
    EXPECT_EQ(column.width(), folded);
    EXPECT_TRUE(Button(QStringLiteral("Koniec pracy"))->isHidden());
    EXPECT_TRUE(column.findChild<QToolButton*>(QStringLiteral("A1"))->isHidden());
    EXPECT_TRUE(column.Kartoteki()->isHidden());
    column.ToggleFold();
    column.ShowPanels(true, true);
    QCoreApplication::processEvents();
    layout->activate();
    EXPECT_EQ(column.width(), unfolded);
    EXPECT_EQ(fold->text(), QStringLiteral("-"));
    EXPECT_FALSE(Button(QStringLiteral("Koniec pracy"))->isHidden());
    EXPECT_FALSE(column.Kartoteki()->isHidden());
}

TEST_F(MenuColumnTest, ButtonsTriggerTheirActionsAndSignals) {
    QSignalSpy fonts(&column, &TKvnMenuColumn::FontSizeClicked);
    column.findChild<QToolButton*>(QStringLiteral("A2"))->click();
    ASSERT_EQ(fonts.size(), 1);
    EXPECT_EQ(fonts.at(0).at(0).toInt(), 2);

    QSignalSpy ends(&koniec, &QAction::triggered);
    Button(QStringLiteral("Koniec pracy"))->click();
    EXPECT_EQ(ends.size(), 1);
    logout.setEnabled(false);
    EXPECT_FALSE(Button(logout.text())->isEnabled());
    QSignalSpy logins(&login, &QAction::triggered);
    Button(login.text())->click();
    EXPECT_EQ(logins.size(), 1);
}

TEST_F(MenuColumnTest, IndicatorLeadsToTheMessagesOnlyWhileShown) {
    column.show();
    QSignalSpy clicks(&column, &TKvnMenuColumn::InfoClicked);
    emit column.InfoLabel()->linkActivated(QStringLiteral("komunikaty"));
    EXPECT_EQ(clicks.size(), 0);
    column.InfoLabel()->show();
    emit column.InfoLabel()->linkActivated(QStringLiteral("komunikaty"));
    EXPECT_EQ(clicks.size(), 1);
    EXPECT_TRUE(column.CountdownLabel()->isHidden());
}

} // namespace
