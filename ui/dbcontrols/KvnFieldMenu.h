#pragma once

#include <QString>
#include <functional>

class KvnField;
class QMenu;
class QWidget;

// The context menu of a data-aware control: "Opis pola / utworzył / zmieniał" and, when the
// field's changes are logged, "Historia zmian". The viewers belong to the program shell, which
// installs them here; until then the items do nothing.
class TKvnFieldMenu {
public:
    static std::function<void(KvnField* field, const QString& dictionary)> ShowFieldInfo;
    static std::function<bool(KvnField* field)> FieldHasHistory;
    static std::function<void(KvnField* field, const QString& dictionaryText)> ShowFieldHistory;

    // A menu named "DMenu", owned by the control.
    static QMenu* Build(QWidget* control, KvnField* field, bool withHistory, const QString& dictionary = {},
                        const QString& dictionaryText = {});
};
