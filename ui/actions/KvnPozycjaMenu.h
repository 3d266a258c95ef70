#pragma once

#include <QAction>
#include <QMenu>
#include <QString>

// An item of a window's menu that runs the action and follows its availability and visibility;
// it carries the action's object name, so that the item can be found as the action is.
inline QAction* PozycjaMenuAkcji(QMenu& AMenu, QAction& AAkcja, const QString& ATekst) {
    QAction* pozycja = AMenu.addAction(ATekst);
    pozycja->setObjectName(AAkcja.objectName());
    QObject::connect(pozycja, &QAction::triggered, &AAkcja, &QAction::trigger);
    const auto stan = [pozycja, akcja = &AAkcja] {
        pozycja->setEnabled(akcja->isEnabled());
        pozycja->setVisible(akcja->isVisible());
    };
    QObject::connect(&AAkcja, &QAction::changed, pozycja, stan);
    stan();
    return pozycja;
}
