#pragma once

#include "ui/shell/data/KvnUnitList.h"

#include <functional>

class QMenu;
class QObject;

// Menus listing the organisational units a user may use (TKvnUnitList): one item per unit in
// each given menu, named "menu" (the first menu) or "smenu" (the others) after the menu's count
// of items, with the unit's key as its data; a click gives the handler that key.
class TKvnUnitMenus {
public:
    using OnClick = std::function<void(int unitKey)>;

    // The handlers live as long as the context object. A missing menu is skipped.
    TKvnUnitMenus(QObject* context, QMenu* menu, QMenu* subMenu, QMenu* subMenu1)
        : m_context(context), m_menus{menu, subMenu, subMenu1} {}

    // Empties the menus, unless appending, and adds the units; appended units come after a
    // separator in the first two menus when those hold items already. True when some unit was
    // found.
    bool Fill(TdmDataBase& dataBase, const TKvnUnitList::Request& request, const OnClick& onClick,
              bool append);

private:
    void Separate();
    void Add(const TKvnUnitList::Unit& unit, const OnClick& onClick);

    QObject* m_context;
    QList<QMenu*> m_menus;
};
