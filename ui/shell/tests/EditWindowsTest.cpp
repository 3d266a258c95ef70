#include "ui/shell/KvnEditWindows.h"

#include "platform/core/KvnError.h"
#include "ui/forms/KvnModal.h"
#include "ui/forms/tmpKvnEditForm.h"
#include "ui/tests/TemplateTestBed.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QTabWidget>
#include <stdexcept>

namespace {

// A docked window that answers the close as told.
class Page : public QWidget {
public:
    enum class Close { Accept, Refuse, LibraryError, Abort };
    explicit Page(Close answer) : m_answer(answer) {}

protected:
    void closeEvent(QCloseEvent* event) override {
        switch (m_answer) {
        case Close::Accept:
            event->accept();
            return;
        case Close::Refuse:
            event->ignore();
            return;
        case Close::LibraryError:
            throw std::runtime_error("library");
        case Close::Abort:
            throw EKvnAbort();
        }
    }

private:
    Close m_answer;
};

class EditWindowsTest : public TemplateTest {
protected:
    QTabWidget pages;
    TKvnEditWindows windows{pages};
};

TEST_F(EditWindowsTest, PageIsTheWindowOrHoldsItFirst) {
    auto* alone = new QWidget;
    auto* holder = new QWidget;
    auto* first = new QWidget(holder);
    auto* second = new QWidget(holder);
    pages.addTab(alone, QStringLiteral("a"));
    pages.addTab(holder, QStringLiteral("b"));
    EXPECT_EQ(windows.PageOf(alone), 0);
    EXPECT_EQ(windows.PageOf(first), 1);
    EXPECT_EQ(windows.PageOf(holder), 1);
    EXPECT_EQ(windows.PageOf(second), -1);
    EXPECT_EQ(windows.PageOf(nullptr), -1);
}

TEST_F(EditWindowsTest, ClosingStopsAtAWindowThatRefusesOrAborts) {
    for (const Page::Close stop : {Page::Close::Refuse, Page::Close::Abort}) {
        pages.clear();
        pages.addTab(new Page(Page::Close::Accept), QStringLiteral("a"));
        pages.addTab(new Page(Page::Close::LibraryError), QStringLiteral("b"));
        auto* stopping = new Page(stop);
        pages.addTab(stopping, QStringLiteral("c"));
        pages.addTab(new Page(Page::Close::Accept), QStringLiteral("d"));
        if (stop == Page::Close::Refuse) {
            try {
                windows.ClosePages();
                ADD_FAILURE() << "the pages closed";
            } catch (const EKvnError& error) {
                EXPECT_EQ(error.Message(), QStringLiteral("Najpierw proszę zakończyć lub anulować edycję"));
            }
        } else {
            EXPECT_THROW(windows.ClosePages(), EKvnAbort);
        }
        ASSERT_EQ(pages.count(), 2);
        EXPECT_EQ(pages.widget(0), stopping);
    }
    pages.clear();
    pages.addTab(new Page(Page::Close::Accept), QStringLiteral("a"));
    windows.ClosePages();
    EXPECT_EQ(pages.count(), 0);
}

TEST_F(EditWindowsTest, FloatingEditWindowsDockAndTheEditingOneComesForward) {
    TkvnProg& main = MainWindow();
    QPointer<TkvnEditForm> first;
    QPointer<TkvnEditForm> second;
    ASSERT_TRUE(OpenForm(first, {.MasterForm = main.MainForm()}));
    ASSERT_TRUE(OpenForm(second, {.MasterForm = main.MainForm()}));
    EXPECT_FALSE(TKvnEditWindows::AnyEditing());
    second->SetFormState(QStringLiteral("EDIT"), true);
    EXPECT_TRUE(TKvnEditWindows::AnyEditing());

    TKvnEditWindows::DockFloating(main.MainForm());
    TKvnEditWindows docked(*main.PageDockSite());
    const int firstPage = docked.PageOf(first);
    const int secondPage = docked.PageOf(second);
    ASSERT_GE(firstPage, 0);
    ASSERT_GE(secondPage, 0);
    main.PageDockSite()->setCurrentIndex(firstPage);
    docked.BringEditingForward();
    EXPECT_EQ(main.PageDockSite()->currentIndex(), secondPage);
    second->SetFormState(QStringLiteral("EDIT"), false);
    EXPECT_FALSE(TKvnEditWindows::AnyEditing());
}

TEST_F(EditWindowsTest, AWindowClosedBeforeIsNotClosedAgain) {
    // A master's cascade closes its windows before the pages go; a window that frees itself may go
    // in the middle of a second close query, so a closed window's page is only taken away.
    TkvnProg& main = MainWindow();
    QPointer<TkvnEditForm> closed;
    QPointer<TkvnEditForm> open;
    int closedQueries = 0;
    int openQueries = 0;
    ASSERT_TRUE(OpenForm(closed, {.MasterForm = main.MainForm(),
                                  .DockSite = main.PageDockSite(),
                                  .OnCloseTest = [&](QObject*) { ++closedQueries; }}));
    ASSERT_TRUE(OpenForm(open, {.MasterForm = main.MainForm(),
                                .DockSite = main.PageDockSite(),
                                .OnCloseTest = [&](QObject*) { ++openQueries; }}));
    ASSERT_TRUE(closed->close());
    TKvnEditWindows docked(*main.PageDockSite());
    ASSERT_EQ(docked.PageOf(closed), 0) << "a closed window that keeps itself keeps its page";
    docked.ClosePages();
    EXPECT_EQ(main.PageDockSite()->count(), 0);
    EXPECT_EQ(closedQueries, 1);
    EXPECT_EQ(openQueries, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
    EXPECT_TRUE(open.isNull());
}

} // namespace
