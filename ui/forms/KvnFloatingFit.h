#pragma once

#include <QObject>

// Watches a form: each time it is shown as a window of its own (floating, not docked) it is
// held within the screen, its content scrolling when it needs more room than the screen has.
class TKvnFloatingFit : public QObject {
    Q_OBJECT

public:
    explicit TKvnFloatingFit(QWidget& form);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
