#pragma once

#include <QPointer>
#include <QString>
#include <array>
#include <functional>

class KvnDataSet;
class QTabWidget;
class QWidget;
class TKvnAction;
class TKvnDBAction;
class TkvnEditForm;
class TkvnForm;

// The commands a register window starts from: new, search, save, cancel, delete and clear of the
// window's current row, each with a button in the command column, an item in the window's own
// menu and one in its pop-up menu, in that order. The window hands in its data module's side of
// each command and the few texts and conditions in which registers differ; the actions remain
// the window's to extend, hide or give other conditions afterwards.
//
// The conditions use the window's FORM states EDIT (a row being edited), SEEKING (its look-up is
// open), ISDATA (there is a current row) and the user's rights EDIT and NEW; TestStates sets the
// first three the common way.
class TKvnRegisterActions {
public:
    // The data module's side of the commands. Search opens the window's look-up and gives it
    // back (nullptr when none opened); Save and Delete run inside the transaction, Delete under
    // the hourglass. The steps before a transaction (BeforeSave; BeforeDelete, after the
    // question), after its commit (AfterSave, AfterDelete) and CancelEndsModal may stay empty,
    // and so may the side of a command the window does not have.
    //
    // A new that writes at once is the second kind: NewInTransaction given instead of New makes
    // it a database command (DBNew). BeforeNew runs before its transaction opens (a question, a
    // choice; an abort stops there), AfterNew after the commit and AfterNewRollback after a
    // rollback; each may stay empty.
    struct Operations {
        std::function<void()> New;
        std::function<void()> BeforeNew;
        std::function<void()> NewInTransaction;
        std::function<void()> AfterNew;
        std::function<void()> AfterNewRollback;
        std::function<TkvnForm*()> Search;
        std::function<void()> BeforeSave;
        std::function<void()> Save;
        std::function<void()> AfterSave;
        std::function<void()> Cancel;
        // Whether a cancel in a modal window also ends it with Cancel; empty: it always does.
        std::function<bool()> CancelEndsModal;
        std::function<void()> BeforeDelete;
        std::function<void()> Delete;
        std::function<void()> AfterDelete;
        std::function<void()> Clear;
    };

    // A command's text in the window's menu and, when it differs, in the pop-up menu (UTF-8).
    struct MenuItem {
        const char* Menu = "";
        const char* Popup = nullptr;
    };

    // A command as a window of conditions of its own has it; what stays empty keeps the
    // register's. A command not Built is not there (its member stays nullptr).
    struct Command {
        const char* Caption = nullptr;
        const char* States = nullptr;
        bool Built = true;
    };

    // How one register's commands differ from another's; texts in UTF-8.
    struct Options {
        const char* NewCaption = "&Nowy";
        // New also needs the user's right to add rows, as delete always does.
        bool NewNeedsRight = false;
        // The FORM state save and cancel wait for.
        const char* EditState = "EDIT";
        // Further FORM state lines delete waits for, each ending in a new line ("!WPORTALU\n").
        const char* DeleteStates = "";
        // Asked before a delete; empty: the delete asks nothing.
        const char* DeleteQuestion = "";
        const char* MenuTitle = "";
        // New, search, save, cancel, delete and clear, in that order.
        std::array<MenuItem, 6> Items;
        std::array<Command, 6> Commands;
        // Whether the commands get their buttons in the command column and their items in the
        // window's menu and pop-up menu; a window that lays its commands out itself says false.
        bool Placed = true;
        // Whether the look-up search gives back becomes the window's seek form; a window whose
        // search sets its seek form itself, or opens no look-up to dock, says false.
        bool SearchDocks = true;
    };

    TKvnRegisterActions(TkvnEditForm& form, Operations operations, const Options& options);
    // A window that is no register form: its commands are always of its own placing.
    TKvnRegisterActions(TkvnForm& form, Operations operations, const Options& options);
    TKvnRegisterActions(const TKvnRegisterActions&) = delete;
    TKvnRegisterActions& operator=(const TKvnRegisterActions&) = delete;

    TKvnAction* New = nullptr;
    // The new of the second kind; New stays nullptr then.
    TKvnDBAction* DBNew = nullptr;
    TKvnAction* Search = nullptr;
    TKvnDBAction* Save = nullptr;
    TKvnAction* Cancel = nullptr;
    TKvnDBAction* Delete = nullptr;
    TKvnAction* Clear = nullptr;

    // Points the members under which the window publishes its commands at them.
    void Publish(TKvnAction*& newRow, TKvnAction*& search, TKvnDBAction*& save, TKvnAction*& cancel,
                 TKvnDBAction*& remove, TKvnAction*& clear) const;

    // After new the window shows this page and puts the cursor into the field where a row
    // begins; windows that build their pages after their commands set it then.
    void SetEntryField(QTabWidget* pages, QWidget* page, QWidget* field);

    // New, search and clear offered or not: a window over its caller's module, or opened
    // modally on one row, offers none of them.
    void SetBrowsingVisible(bool visible);

    // Sets SEEKING, CANEDIT (no floating look-up over the window), ISDATA and EDIT from whether
    // the look-up is open and from the rows of the window; gives whether there is a current row.
    bool TestStates(bool seeking, const KvnDataSet* rows);

private:
    void Build(const Options& options);
    void AddToMenus(const Options& options);
    void StartNew();
    void ShowEntry();
    void OpenSearch();
    void CancelChanges();

    TkvnForm& m_form;
    TkvnEditForm* m_register = nullptr;
    Operations m_operations;
    bool m_searchDocks = true;
    QPointer<QTabWidget> m_pages;
    QPointer<QWidget> m_entryPage;
    QPointer<QWidget> m_entryField;
};
