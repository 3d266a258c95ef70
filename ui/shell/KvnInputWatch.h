#pragma once

#include <QObject>

// Installed on the application: every keyboard or mouse input of this program is noted on the
// clock, from which the main window measures the idle time of the session.
class TKvnInputWatch : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
