#include "ui/shell/KvnEditWindows.h"

#include "platform/core/KvnError.h"
#include "ui/forms/KvnDocking.h"
#include "ui/forms/tmpKvnEditForm.h"
#include "ui/shell/KvnErrorKind.h"

#include <QApplication>
#include <QTabWidget>
#include <algorithm>

namespace {

const QString kEdit = QStringLiteral("EDIT");

QList<TkvnEditForm*> OpenEditForms() {
    QList<TkvnEditForm*> forms;
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* form = qobject_cast<TkvnEditForm*>(widget);
        if (form && form->IsOpen())
            forms << form;
    }
    return forms;
}

} // namespace

bool TKvnEditWindows::AnyEditing() {
    const QList<TkvnEditForm*> forms = OpenEditForms();
    return std::any_of(forms.begin(), forms.end(),
                       [](const TkvnEditForm* form) { return form->GetFormState(kEdit); });
}

void TKvnEditWindows::DockFloating(const TkvnForm* master) {
    for (TkvnEditForm* form : OpenEditForms()) {
        if (form->MasterForm != master || !IsFloatingForm(*form))
            continue;
        try {
            form->actDokowanieExecute();
        } catch (const std::exception&) {
            // A window that refuses to dock stays floating; the others still dock.
        }
    }
}

int TKvnEditWindows::PageOf(const QWidget* form) const {
    for (int i = 0; i < m_pages.count(); ++i) {
        const QWidget* page = m_pages.widget(i);
        if (page == form)
            return i;
        const QList<QWidget*> children = page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        if (!children.isEmpty() && children.first() == form)
            return i;
    }
    return -1;
}

void TKvnEditWindows::BringEditingForward() {
    for (TkvnEditForm* form : OpenEditForms()) {
        if (!form->GetFormState(kEdit))
            continue;
        try {
            if (form->isVisible() && form->isEnabled()) {
                form->window()->activateWindow();
                form->setFocus();
                return;
            }
            const int page = PageOf(form);
            if (page >= 0) {
                m_pages.setCurrentIndex(page);
                return;
            }
        } catch (const std::exception&) {
            // The next editing window may still be reachable.
        }
    }
}

void TKvnEditWindows::ClosePages() {
    while (m_pages.count() > 0) {
        QWidget* page = m_pages.widget(0);
        // A window a master's cascade has closed already frees itself soon: closing it again
        // would run its close query on a window that may go in the middle of it.
        const auto* form = qobject_cast<const TkvnForm*>(page);
        try {
            if ((!form || form->IsOpen()) && !page->close())
                throw EKvnError(QStringLiteral("Najpierw proszę zakończyć lub anulować edycję"));
        } catch (const std::exception& error) {
            if (TKvnErrorKind::StopsClosing(error))
                throw;
        }
        m_pages.removeTab(0);
        // Gone before the logout frees the session's objects the page's window borrows.
        delete page;
    }
}
