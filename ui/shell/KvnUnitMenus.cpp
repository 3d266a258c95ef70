#include "ui/shell/KvnUnitMenus.h"

#include <QAction>
#include <QMenu>

bool TKvnUnitMenus::Fill(TdmDataBase& dataBase, const TKvnUnitList::Request& request, const OnClick& onClick,
                         bool append) {
    if (!append) {
        for (QMenu* menu : m_menus) {
            if (menu)
                menu->clear();
        }
    }
    const QList<TKvnUnitList::Unit> units = TKvnUnitList::Read(dataBase, request);
    if (!units.isEmpty() && append)
        Separate();
    for (const TKvnUnitList::Unit& unit : units)
        Add(unit, onClick);
    return !units.isEmpty();
}

void TKvnUnitMenus::Separate() {
    for (QMenu* menu : {m_menus.at(0), m_menus.at(1)}) {
        if (menu && !menu->isEmpty())
            menu->addSeparator();
    }
}

void TKvnUnitMenus::Add(const TKvnUnitList::Unit& unit, const OnClick& onClick) {
    for (int m = 0; m < m_menus.size(); ++m) {
        QMenu* menu = m_menus.at(m);
        if (!menu)
            continue;
        QAction* item = menu->addAction(unit.name);
        item->setObjectName((m == 0 ? QStringLiteral("menu") : QStringLiteral("smenu")) +
                            QString::number(menu->actions().size()));
        item->setData(unit.key);
        if (onClick)
            QObject::connect(item, &QAction::triggered, m_context,
                             [onClick, key = unit.key] { onClick(key); });
    }
}
