#include "ui/forms/KvnDockPanel.h"

#include <QChildEvent>
#include <QSplitter>
#include <QVBoxLayout>
#include <numeric>

TKvnDockPanel::TKvnDockPanel(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setMinimumHeight(0);
    if (QSplitter* splitter = Splitter())
        connect(splitter, &QSplitter::splitterMoved, this, [this] {
            const int index = Splitter()->indexOf(this);
            if (index >= 0)
                m_height = Splitter()->sizes().value(index, m_height);
        });
    SetPanelHeight(kStartHeight);
}

QWidget* TKvnDockPanel::DockedForm() const {
    const QList<QWidget*> children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    return children.isEmpty() ? nullptr : children.first();
}

QSplitter* TKvnDockPanel::Splitter() const {
    return qobject_cast<QSplitter*>(parentWidget());
}

int TKvnDockPanel::HolderHeight() const {
    if (QSplitter* splitter = Splitter()) {
        const QList<int> sizes = splitter->sizes();
        const int total = std::accumulate(sizes.begin(), sizes.end(), 0);
        if (total > 0)
            return total;
    }
    const QWidget* holder = parentWidget() ? parentWidget() : this;
    return holder->height();
}

void TKvnDockPanel::SetPanelHeight(int height) {
    m_height = height;
    QSplitter* splitter = Splitter();
    if (!splitter) {
        setFixedHeight(height);
        return;
    }
    const int index = splitter->indexOf(this);
    QList<int> sizes = splitter->sizes();
    if (index < 0 || sizes.size() < 2)
        return;
    const int total = std::accumulate(sizes.begin(), sizes.end(), 0);
    // Before the first layout the splitter has no sizes: the rest only has to be larger.
    const int rest = std::max(total - height, height + 1);
    sizes.fill(0);
    sizes[index] = height;
    sizes[index == 0 ? 1 : 0] = rest;
    splitter->setSizes(sizes);
}

void TKvnDockPanel::Expand() {
    if (m_lastHeight <= kStartHeight)
        m_lastHeight = std::max(HolderHeight() / 3, kStartHeight);
    SetPanelHeight(m_lastHeight);
}

void TKvnDockPanel::Shrink() {
    if (m_height > kStartHeight)
        m_lastHeight = m_height;
    SetPanelHeight(kStartHeight);
}

void TKvnDockPanel::childEvent(QChildEvent* event) {
    QWidget::childEvent(event);
    if (event->added() && event->child()->isWidgetType() && !m_docked) {
        m_docked = event->child();
        Expand();
    } else if (event->removed() && event->child() == m_docked) {
        m_docked = nullptr;
        Shrink();
    }
}
