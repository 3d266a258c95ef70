#include "ui/controls/KvnContainer.h"

#include "ui/controls/KvnControlsFunc.h"

#include <QWidget>

void TKvnContainer::SetReadOnly(bool value) {
    if (value != m_readOnly)
        LockControls(Widget(), value);
    m_readOnly = value;
}

QWidget* TKvnContainer::FindNextControl(QWidget* current, bool goForward, bool checkTabStop,
                                        bool checkParent) {
    QWidget* container = Widget();
    QWidget* w = current;
    for (;;) {
        w = goForward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == current)
            return nullptr;
        if (checkParent && !container->isAncestorOf(w))
            continue;
        if (checkTabStop && !(w->focusPolicy() & Qt::TabFocus))
            continue;
        if (w->isEnabled() && w->isVisible())
            return w;
    }
}
