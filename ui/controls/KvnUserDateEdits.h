#pragma once

#include <QObject>

// Watches the application's date edits: before one is first shown its date is set to the user's
// short date format, whatever picture its window gave it (or Qt's own locale default), so that a
// date typed or picked reads as every other date of the programs. A time edit keeps its picture.
class TKvnUserDateEdits : public QObject {
    Q_OBJECT

public:
    // Once per application; later calls do nothing.
    static void Install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
