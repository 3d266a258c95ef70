#include "ui/shell/KvnWidgetInteraction.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Presses a button of the next message box once it is shown, so the test never waits.
void PressWhenShown(const QString& caption) {
    QTimer::singleShot(0, [caption] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                for (QAbstractButton* b : box->buttons())
                    if (b->text() == caption) {
                        b->click();
                        return;
                    }
                box->reject();
            }
        }
    });
}

} // namespace

TEST(WidgetInteraction, QuestionAnswersTakNieAndCloseBox) {
    KvnWidgetInteraction point;
    PressWhenShown("&Tak");
    EXPECT_TRUE(point.AskQuestion("Czy zapisać?"));
    PressWhenShown("&Nie");
    EXPECT_FALSE(point.AskQuestion("Czy zapisać?"));
    PressWhenShown("(zamknij)"); // no such button: the box is closed with Escape semantics
    EXPECT_FALSE(point.AskQuestion("Czy zapisać?"));
}
