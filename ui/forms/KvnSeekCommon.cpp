#include "ui/forms/KvnSeekCommon.h"

#include "platform/data/KvnField.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/forms/KvnDocking.h"
#include "ui/forms/tmpKvnForm.h"

#include <QHBoxLayout>
#include <QMenu>

namespace KvnSeekCommon {

bool IsIntegerField(const KvnField& field) {
    const KvnFieldType type = field.DataType();
    return type == KvnFieldType::SmallInt || type == KvnFieldType::Integer || type == KvnFieldType::LargeInt;
}

void AddButtons(QWidget* panel, QHBoxLayout* row, TKvnBitBtn*& pick, TKvnBitBtn*& cancel) {
    pick = new TKvnBitBtn(QStringLiteral("&Pobierz"), panel);
    cancel = new TKvnBitBtn(QStringLiteral("&Anuluj"), panel);
    row->addWidget(pick);
    row->addWidget(cancel);
}

QMenu* AddPopupMenu(QWidget& window) {
    auto* menu = new QMenu(&window);
    window.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&window, &QWidget::customContextMenuRequested, menu,
                     [menu, &window](const QPoint& point) { menu->popup(window.mapToGlobal(point)); });
    return menu;
}

TKvnAction* AddCancel(TKvnActionList* list, const QString& caption, TKvnBitBtn* button,
                      std::function<void()> execute) {
    auto* action = new TKvnAction(list, caption);
    action->OnExecute = [execute = std::move(execute)](QObject*) { execute(); };
    button->SetKvnAction(action);
    return action;
}

TKvnAction* AddDocking(TKvnActionList* list, QMenu* menu, std::function<void()> execute) {
    auto* action = new TKvnAction(list, QStringLiteral("Dokuj na formie wywołania"));
    action->SetActionStates(QStringLiteral("[FORM]\n!DOCKED\n!MODAL\n"));
    action->AlterEnabled = false;
    action->AlterVisible = true;
    action->OnExecute = [execute = std::move(execute)](QObject*) { execute(); };
    menu->addAction(action);
    return action;
}

void Cancel(TkvnForm& window, bool floatBack, const QRect& undockedRect) {
    if (window.ModalForm()) {
        window.SetModalResult(mrCancel);
        return;
    }
    if (floatBack)
        FloatForm(window, undockedRect.isValid() ? undockedRect : ScreenRect(window));
    window.close();
    if (window.OnNotModalCancel())
        window.OnNotModalCancel()(&window);
}

bool TestDocking(TkvnForm& window, TKvnBitBtn* cancel) {
    const bool docked = !IsFloatingForm(window);
    window.SetFormState(QStringLiteral("DOCKED"), docked);
    window.SetFormState(QStringLiteral("EDIT"), docked && window.MasterForm &&
                                                    window.MasterForm->GetFormState(QStringLiteral("EDIT")));
    cancel->setText(docked ? QStringLiteral("&Zamknij") : QStringLiteral("&Anuluj"));
    return docked;
}

} // namespace KvnSeekCommon
