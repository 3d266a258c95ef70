#include "ui/controls/KvnBitBtn.h"

#include <QKeyEvent>

TKvnBitBtn::TKvnBitBtn(const QString& text, QWidget* parent) : TKvnControlOf(text, parent) {
    InitControl();
    connect(this, &QPushButton::clicked, this, [this] { RunReported([this] { Clicked(); }); });
}

TKvnBitBtn::~TKvnBitBtn() {
    DoneControl();
}

QPoint TKvnBitBtn::MenuPoint() const {
    return parentWidget() ? parentWidget()->mapToGlobal(QPoint(x(), y() + height()))
                          : mapToGlobal(QPoint(0, height()));
}

void TKvnBitBtn::Clicked() {
    if (OnClick) {
        OnClick(this);
        return;
    }
    if (m_menu) {
        const QList<QAction*> items = m_menu->actions();
        if (items.size() == 1)
            items.first()->trigger();
        else if (!items.isEmpty())
            m_menu->popup(MenuPoint());
        return;
    }
    if (QAction* action = KvnAction())
        action->trigger();
}

void TKvnBitBtn::keyPressEvent(QKeyEvent* event) {
    int key = event->key();
    const Qt::KeyboardModifiers shift = event->modifiers() & ~Qt::KeypadModifier;
    HandleNavigationKey(parentWidget(), this, key, shift);
    if (key != 0)
        QPushButton::keyPressEvent(event);
}
