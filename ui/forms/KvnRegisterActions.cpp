#include "ui/forms/KvnRegisterActions.h"

#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnWaitCursor.h"
#include "framework/text/KvnDbFunc.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/forms/tmpKvnEditForm.h"

#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <tuple>

namespace {

QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}

// A menu item that runs the action and follows its availability.
void AddMirror(QMenu* menu, const QString& text, QAction* action) {
    QAction* item = menu->addAction(text);
    QObject::connect(item, &QAction::triggered, action, &QAction::trigger);
    QObject::connect(action, &QAction::changed, item, [item, action] {
        item->setEnabled(action->isEnabled());
        item->setVisible(action->isVisible());
    });
}

} // namespace

TKvnRegisterActions::TKvnRegisterActions(TkvnEditForm& form, Operations operations, const Options& options)
    : m_form(form), m_operations(std::move(operations)) {
    Build(options);
    AddToMenus(options);
}

void TKvnRegisterActions::Build(const Options& options) {
    TKvnActionList* list = m_form.ActionList();
    const auto action = [list](const QString& caption, const QString& states) {
        auto* a = new TKvnAction(list, caption);
        a->SetActionStates(states);
        return a;
    };
    const QString edit = Utf8(options.EditState);
    New = action(Utf8(options.NewCaption),
                 QStringLiteral("[FORM]\n!EDIT\n!SEEKING\n") +
                     (options.NewNeedsRight ? QStringLiteral("[USER]\nNEW\n") : QString()));
    New->OnExecute = [this](QObject*) { StartNew(); };
    Search = action(QStringLiteral("&Szukaj"), QStringLiteral("[FORM]\n!EDIT\n!SEEKING\n"));
    Search->OnExecute = [this](QObject*) { OpenSearch(); };

    Save = new TKvnDBAction(list, QStringLiteral("&Zapisz"));
    Save->SetActionStates(QStringLiteral("[FORM]\n") + edit + QStringLiteral("\n[USER]\nEDIT\n"));
    Save->InsideTransaction = [this](QObject*) { m_operations.Save(); };
    if (m_operations.AfterSave)
        Save->AfterCommit = [this](QObject*) { m_operations.AfterSave(); };
    Cancel = action(QStringLiteral("&Anuluj"), QStringLiteral("[FORM]\n") + edit + u'\n');
    Cancel->OnExecute = [this](QObject*) { CancelChanges(); };

    Delete = new TKvnDBAction(list, QStringLiteral("Usuń"));
    Delete->SetActionStates(QStringLiteral("[FORM]\n!EDIT\nISDATA\n") + Utf8(options.DeleteStates) +
                            QStringLiteral("[USER]\nNEW\n"));
    Delete->BeforeTransaction = [question = Utf8(options.DeleteQuestion)](QObject*) {
        if (!Question(question))
            throw EKvnAbort();
    };
    Delete->InsideTransaction = [this](QObject*) {
        KvnWaitCursor hourglass;
        m_operations.Delete();
    };
    Clear = action(QStringLiteral("Wyczyść"), QStringLiteral("[FORM]\n!EDIT\n!SEEKING\nISDATA\n"));
    Clear->OnExecute = [this](QObject*) { m_operations.Clear(); };
}

void TKvnRegisterActions::AddToMenus(const Options& options) {
    auto* column = static_cast<QVBoxLayout*>(m_form.TopCategoryPanelGroup->layout());
    QMenu* menu = m_form.MainMenu->addMenu(Utf8(options.MenuTitle));
    const std::array<TKvnCustomAction*, 6> actions = {New, Search, Save, Cancel, Delete, Clear};
    for (size_t i = 0; i < actions.size(); ++i) {
        TKvnCustomAction* a = actions[i];
        const MenuItem& item = options.Items[i];
        auto* button = new TKvnBitBtn(a->text(), m_form.TopCategoryPanelGroup);
        button->SetKvnAction(a);
        column->addWidget(button);
        AddMirror(menu, Utf8(item.Menu), a);
        AddMirror(m_form.frmPopupMenu, Utf8(item.Popup ? item.Popup : item.Menu), a);
    }
}

void TKvnRegisterActions::Publish(TKvnAction*& newRow, TKvnAction*& search, TKvnDBAction*& save,
                                  TKvnAction*& cancel, TKvnDBAction*& remove, TKvnAction*& clear) const {
    std::tie(newRow, search, save, cancel, remove, clear) =
        std::tie(New, Search, Save, Cancel, Delete, Clear);
}

void TKvnRegisterActions::SetEntryField(QTabWidget* pages, QWidget* page, QWidget* field) {
    m_pages = pages;
    m_entryPage = page;
    m_entryField = field;
}

void TKvnRegisterActions::SetBrowsingVisible(bool visible) {
    for (TKvnAction* a : {New, Search, Clear})
        a->setVisible(visible);
}

bool TKvnRegisterActions::TestStates(bool seeking, const KvnDataSet* rows) {
    m_form.SetFormState(QStringLiteral("SEEKING"), seeking);
    m_form.SetFormState(QStringLiteral("CANEDIT"),
                        !seeking || m_form.GetFormState(QStringLiteral("ISDOCKEDFORM")));
    const bool active = rows && rows->Active();
    const bool data = active && !rows->IsEmpty();
    m_form.SetFormState(QStringLiteral("ISDATA"), data);
    m_form.SetFormState(QStringLiteral("EDIT"), active && Edytowany(*rows));
    return data;
}

void TKvnRegisterActions::StartNew() {
    m_operations.New();
    if (m_pages && m_entryPage)
        m_pages->setCurrentWidget(m_entryPage);
    if (m_entryField)
        m_entryField->setFocus();
}

void TKvnRegisterActions::OpenSearch() {
    m_form.SeekForm = nullptr;
    m_form.SeekForm = m_operations.Search();
}

void TKvnRegisterActions::CancelChanges() {
    m_operations.Cancel();
    if (m_form.ModalForm() && (!m_operations.CancelEndsModal || m_operations.CancelEndsModal()))
        m_form.SetModalResult(mrCancel);
}
