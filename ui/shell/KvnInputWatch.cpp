#include "ui/shell/KvnInputWatch.h"

#include "platform/os/KvnClock.h"

#include <QEvent>

bool TKvnInputWatch::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        KvnClock::Instance().NoteUserInput();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
