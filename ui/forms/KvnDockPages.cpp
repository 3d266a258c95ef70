#include "ui/forms/KvnDockPages.h"

TKvnDockPages::TKvnDockPages(QWidget* parent) : QTabWidget(parent) {
    connect(this, &QTabWidget::currentChanged, this, [this] { FollowCurrentPage(); });
}

void TKvnDockPages::paintEvent(QPaintEvent* event) {
    // Without a page there is nothing to frame: the dock area of a window before the login shows
    // the window's background. The empty frame's long lines were the first thing at the start that
    // Qt's painter spread over new threads of its own.
    if (count() == 0)
        return;
    QTabWidget::paintEvent(event);
}

void TKvnDockPages::tabInserted(int index) {
    QTabWidget::tabInserted(index);
    FollowCurrentPage();
}

void TKvnDockPages::tabRemoved(int index) {
    QTabWidget::tabRemoved(index);
    FollowCurrentPage();
}

void TKvnDockPages::FollowCurrentPage() {
    // A page taken out (floated) leaves with its own policy.
    for (const TakenPolicy& taken : m_taken)
        if (taken.page)
            taken.page->setSizePolicy(taken.own);
    m_taken.clear();
    // An ignored size policy keeps a page out of the room the page stack asks for.
    for (int i = 0; i < count(); ++i) {
        QWidget* page = widget(i);
        if (i == currentIndex() || !page)
            continue;
        m_taken.push_back({page, page->sizePolicy()});
        page->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    }
    // A splitter holding the pages takes in their new room but does not pass it on to its own
    // holder (the scroll area of the dock host), which would keep the room of the page before.
    if (QWidget* holder = parentWidget())
        holder->updateGeometry();
}
