#include "ui/memo/KvnMemoPopupMenu.h"

#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

bool BuildMemoPopupMenu(QMenu* menu, TKvnParamList& entries, const QString& key,
                        const std::function<void(QAction*)>& clicked, QObject* memo) {
    if (key.isEmpty())
        return false;
    entries.ClearAll();
    TKvnProgram* program = TKvnProgram::Current();
    if (program) {
        const QString file = program->IniFile.ReadAsString(QStringLiteral("PROGRAM"), key).trimmed();
        if (!file.isEmpty() && QFileInfo::exists(file))
            entries.ReadFromFile(file, aplmClear);
        if (program->OnMemoPopUp)
            program->OnMemoPopUp(menu, entries, key);
    }
    if (entries.Count() == 0)
        return false;
    menu->addSeparator()->setData(-1);
    for (int i = 0; i < entries.Count(); ++i) {
        QAction* action = menu->addAction(entries.SectionName(i));
        action->setObjectName(QStringLiteral("DMenu%1").arg(i));
        action->setData(i + 1);
        if (clicked)
            QObject::connect(action, &QAction::triggered, memo ? memo : action,
                             [clicked, action] { clicked(action); });
    }
    return true;
}
