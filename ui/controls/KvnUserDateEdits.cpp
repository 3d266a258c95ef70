#include "ui/controls/KvnUserDateEdits.h"

#include "platform/core/KvnDateDisplay.h"

#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QEvent>

void TKvnUserDateEdits::Install() {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || application->findChild<TKvnUserDateEdits*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    application->installEventFilter(new TKvnUserDateEdits(application));
}

bool TKvnUserDateEdits::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Polish) {
        if (auto* edit = qobject_cast<QDateTimeEdit*>(watched)) {
            const QString picture = KvnDateDisplay::UserEditPicture(edit->displayFormat());
            if (picture != edit->displayFormat())
                edit->setDisplayFormat(picture);
        }
    }
    return QObject::eventFilter(watched, event);
}
