#include "ui/forms/KvnFloatingFit.h"

#include "ui/forms/KvnFitToScreen.h"

#include <QEvent>
#include <QWidget>

TKvnFloatingFit::TKvnFloatingFit(QWidget& form) : QObject(&form) {
    form.installEventFilter(this);
}

bool TKvnFloatingFit::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched == parent()) {
        auto& form = static_cast<QWidget&>(*watched);
        if (form.isWindow()) {
            ScrollWhenLargerThanScreen(form);
            KeepInsideScreen(form);
        }
    }
    return QObject::eventFilter(watched, event);
}
