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
    : m_form(form), m_register(&form), m_operations(std::move(operations)),
      m_searchDocks(options.SearchDocks) {
    Build(options);
    if (options.Placed)
        AddToMenus(options);
}

TKvnRegisterActions::TKvnRegisterActions(TkvnForm& form, Operations operations, const Options& options)
    : m_form(form), m_operations(std::move(operations)), m_searchDocks(false) {
    Build(options);
}

void TKvnRegisterActions::Build(const Options& options) {
    TKvnActionList* list = m_form.ActionList();
    // The command's own caption and conditions where the window gives them.
    const auto text = [&options](size_t command, const char* caption, const QString& states) {
        const Command& own = options.Commands[command];
        return std::pair{own.Caption ? Utf8(own.Caption) : Utf8(caption),
                         own.States ? Utf8(own.States) : states};
    };
    const auto action = [&](size_t command, const char* caption, const QString& states) -> TKvnAction* {
        if (!options.Commands[command].Built)
            return nullptr;
        const auto [c, s] = text(command, caption, states);
        auto* a = new TKvnAction(list, c);
        a->SetActionStates(s);
        return a;
    };
    const auto dbAction = [&](size_t command, const char* caption, const QString& states) -> TKvnDBAction* {
        if (!options.Commands[command].Built)
            return nullptr;
        const auto [c, s] = text(command, caption, states);
        auto* a = new TKvnDBAction(list, c);
        a->SetActionStates(s);
        return a;
    };
    const QString edit = Utf8(options.EditState);
    const QString newStates = QStringLiteral("[FORM]\n!EDIT\n!SEEKING\n") +
                              (options.NewNeedsRight ? QStringLiteral("[USER]\nNEW\n") : QString());
    if (!m_operations.NewInTransaction) {
        New = action(0, options.NewCaption, newStates);
        if (New)
            New->OnExecute = [this](QObject*) { StartNew(); };
    } else {
        DBNew = dbAction(0, options.NewCaption, newStates);
    }
    if (DBNew) {
        if (m_operations.BeforeNew)
            DBNew->BeforeTransaction = [this](QObject*) { m_operations.BeforeNew(); };
        DBNew->InsideTransaction = [this](QObject*) { m_operations.NewInTransaction(); };
        DBNew->AfterCommit = [this](QObject*) {
            if (m_operations.AfterNew)
                m_operations.AfterNew();
            ShowEntry();
        };
        if (m_operations.AfterNewRollback)
            DBNew->AfterRollback = [this](QObject*) { m_operations.AfterNewRollback(); };
    }
    Search = action(1, "&Szukaj", QStringLiteral("[FORM]\n!EDIT\n!SEEKING\n"));
    if (Search)
        Search->OnExecute = [this](QObject*) { OpenSearch(); };

    Save = dbAction(2, "&Zapisz", QStringLiteral("[FORM]\n") + edit + QStringLiteral("\n[USER]\nEDIT\n"));
    if (Save) {
        if (m_operations.BeforeSave)
            Save->BeforeTransaction = [this](QObject*) { m_operations.BeforeSave(); };
        Save->InsideTransaction = [this](QObject*) { m_operations.Save(); };
        if (m_operations.AfterSave)
            Save->AfterCommit = [this](QObject*) { m_operations.AfterSave(); };
    }
    Cancel = action(3, "&Anuluj", QStringLiteral("[FORM]\n") + edit + u'\n');
    if (Cancel)
        Cancel->OnExecute = [this](QObject*) { CancelChanges(); };

    Delete = dbAction(4, "Usuń",
                      QStringLiteral("[FORM]\n!EDIT\nISDATA\n") + Utf8(options.DeleteStates) +
                          QStringLiteral("[USER]\nNEW\n"));
    if (Delete) {
        const QString question = Utf8(options.DeleteQuestion);
        if (!question.isEmpty() || m_operations.BeforeDelete)
            Delete->BeforeTransaction = [this, question](QObject*) {
                if (!question.isEmpty() && !Question(question))
                    throw EKvnAbort();
                if (m_operations.BeforeDelete)
                    m_operations.BeforeDelete();
            };
        Delete->InsideTransaction = [this](QObject*) {
            KvnWaitCursor hourglass;
            m_operations.Delete();
        };
        if (m_operations.AfterDelete)
            Delete->AfterCommit = [this](QObject*) { m_operations.AfterDelete(); };
    }
    Clear = action(5, "Wyczyść", QStringLiteral("[FORM]\n!EDIT\n!SEEKING\nISDATA\n"));
    if (Clear)
        Clear->OnExecute = [this](QObject*) { m_operations.Clear(); };
}

void TKvnRegisterActions::AddToMenus(const Options& options) {
    TkvnEditForm& form = *m_register;
    auto* column = static_cast<QVBoxLayout*>(form.TopCategoryPanelGroup->layout());
    QMenu* menu = form.MainMenu->addMenu(Utf8(options.MenuTitle));
    const std::array<TKvnCustomAction*, 6> actions = {
        New ? static_cast<TKvnCustomAction*>(New) : DBNew, Search, Save, Cancel, Delete, Clear};
    for (size_t i = 0; i < actions.size(); ++i) {
        TKvnCustomAction* a = actions[i];
        if (!a)
            continue;
        const MenuItem& item = options.Items[i];
        auto* button = new TKvnBitBtn(a->text(), form.TopCategoryPanelGroup);
        button->SetKvnAction(a);
        column->addWidget(button);
        AddMirror(menu, Utf8(item.Menu), a);
        AddMirror(form.frmPopupMenu, Utf8(item.Popup ? item.Popup : item.Menu), a);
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
    for (TKvnCustomAction* a : std::initializer_list<TKvnCustomAction*>{New, DBNew, Search, Clear})
        if (a)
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
    ShowEntry();
}

void TKvnRegisterActions::ShowEntry() {
    if (m_pages && m_entryPage)
        m_pages->setCurrentWidget(m_entryPage);
    if (m_entryField)
        m_entryField->setFocus();
}

void TKvnRegisterActions::OpenSearch() {
    if (!m_searchDocks) {
        m_operations.Search();
        return;
    }
    m_register->SeekForm = nullptr;
    m_register->SeekForm = m_operations.Search();
}

void TKvnRegisterActions::CancelChanges() {
    m_operations.Cancel();
    if (m_form.ModalForm() && (!m_operations.CancelEndsModal || m_operations.CancelEndsModal()))
        m_form.SetModalResult(mrCancel);
}
