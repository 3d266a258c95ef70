#include "ui/shell/KvnWidgetInteraction.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

void KvnWidgetInteraction::ShowMessage(const QString& text) {
    QMessageBox box(QMessageBox::Information, QApplication::applicationDisplayName(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

bool KvnWidgetInteraction::AskQuestion(const QString& text) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Pytanie"), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    QPushButton* yes = box.addButton(QStringLiteral("&Tak"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&Nie"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    const bool answer = box.clickedButton() == yes;
    QCoreApplication::processEvents();
    return answer;
}
