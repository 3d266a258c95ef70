#pragma once

#include <QList>
#include <QString>
#include <initializer_list>

class KvnDataSource;
class QMenu;
class QWidget;
class TKvnControl;
class TKvnCustomAction;

// The day and the hours and minutes of one date-time field, two pickers side by side named
// ANazwaDnia and ANazwaGodziny; with AEdycje both join that list, with ARozciagnij a stretch
// keeps them at the left.
QWidget* DzienIGodzinaPola(QWidget* AParent, KvnDataSource* ASource, const QString& AField,
                           const QString& ANazwaDnia, const QString& ANazwaGodziny,
                           QList<TKvnControl*>* AEdycje = nullptr, bool ARozciagnij = false);

// An action of a ward window with the caption of its menu item.
struct TPozycjaAkcji {
    TKvnCustomAction* Akcja = nullptr;
    const char* Menu = nullptr;
};

// A button of each action in the panel (in its layout) and an item under the action's menu
// caption in the menu, running the action.
void PrzyciskiIPozycjeAkcji(QWidget* APanel, QMenu* AMenu, std::initializer_list<TPozycjaAkcji> APozycje);
