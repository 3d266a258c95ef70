#include "ui/dbcontrols/KvnFieldMenu.h"

#include <QMenu>

std::function<void(KvnField*, const QString&)> TKvnFieldMenu::ShowFieldInfo;
std::function<bool(KvnField*)> TKvnFieldMenu::FieldHasHistory;
std::function<void(KvnField*, const QString&)> TKvnFieldMenu::ShowFieldHistory;

QMenu* TKvnFieldMenu::Build(QWidget* control, KvnField* field, bool withHistory, const QString& dictionary,
                            const QString& dictionaryText) {
    auto* menu = new QMenu(control);
    menu->setObjectName(QStringLiteral("DMenu"));
    QAction* info = menu->addAction(QStringLiteral("Opis pola / utworzył / zmieniał"));
    info->setObjectName(QStringLiteral("DMenuKto"));
    QObject::connect(info, &QAction::triggered, menu, [field, dictionary] {
        if (ShowFieldInfo)
            ShowFieldInfo(field, dictionary);
    });
    if (withHistory && field && FieldHasHistory && FieldHasHistory(field)) {
        QAction* history = menu->addAction(QStringLiteral("Historia zmian"));
        history->setObjectName(QStringLiteral("DHistory"));
        QObject::connect(history, &QAction::triggered, menu, [field, dictionaryText] {
            if (ShowFieldHistory)
                ShowFieldHistory(field, dictionaryText);
        });
    }
    return menu;
}
