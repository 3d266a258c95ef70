#include "ui/forms/KvnDocking.h"

#include "ui/forms/KvnDockHost.h"
#include "ui/forms/KvnDockPanel.h"
#include "ui/forms/tmpKvnEditForm.h"
#include "ui/forms/tmpKvnForm.h"

#include <QStackedWidget>
#include <QTabWidget>

bool IsFloatingForm(const QWidget& form) {
    return form.isWindow();
}

IKvnDockHost* MasterDockHost(const TkvnForm* master) {
    if (!master)
        return nullptr;
    auto* host = qobject_cast<IKvnDockHost*>(master->parentWidget());
    return host && host->MainForm() == master ? host : nullptr;
}

TKvnDockPanel* MasterDockPanel(const TkvnForm* master) {
    if (const auto* editForm = qobject_cast<const TkvnEditForm*>(master))
        return editForm->DockPanel;
    if (IKvnDockHost* host = MasterDockHost(master))
        return host->SeekDockSite();
    return nullptr;
}

QRect ScreenRect(const QWidget& form) {
    return QRect(form.mapToGlobal(QPoint(0, 0)), form.size());
}

QTabWidget* PageControlOf(const QWidget& form) {
    // A page of a page control sits in the control's stack.
    auto* stack = qobject_cast<QStackedWidget*>(form.parentWidget());
    return stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
}

void FloatForm(TkvnForm& form, const QRect& screenRect) {
    if (IsFloatingForm(form))
        return;
    if (QTabWidget* pages = PageControlOf(form))
        pages->removeTab(pages->indexOf(&form));
    form.setParent(nullptr, Qt::Window);
    form.setGeometry(screenRect);
    form.SetFormState(QStringLiteral("ISDOCKEDFORM"), false);
    form.SetFormState(QStringLiteral("FLOATING"), true);
    form.show();
}
