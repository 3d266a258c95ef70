#pragma once

#include "framework/program/KvnParamList.h"
#include "framework/session/dmDataBase.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnStateSource.h"
#include "ui/forms/KvnArgs.h"

#include <QPointer>
#include <QWidget>
#include <any>
#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>

class KvnDataSet;
class QCloseEvent;
class QTabWidget;
class TkvnForm;

// How a look-up window hands its chosen row back to the caller.
using TKvnSetResultEvent = std::function<void(QObject* sender, KvnDataSet* dataSet)>;

enum TKvnModalResult { mrNone, mrOK, mrCancel };

// What OpenForm is given besides the form variable; in most calls only a few members are set.
struct TOpenFormParams {
    TVarRecsArray Args;
    QObject* ParamObject = nullptr;
    // The window family's context struct (see KvnKontekstOkna); empty for the argument order.
    std::any Kontekst;
    bool Modal = false;
    bool DeleteAfterClose = false;
    TkvnForm* MasterForm = nullptr;
    QWidget* DockSite = nullptr;
    TKvnNotifyEvent OnNotModalOK;
    TKvnNotifyEvent OnNotModalCancel;
    TKvnNotifyEvent OnCloseTest;
    TKvnSetResultEvent OnSetResult;
    int ZakladOrg = 0;
    QString NazwaZakladuOrg;
};

// The base of every window but the modal dialogs: the SYSTEM, FORM and USER states of its
// action list, the user's rights applied as USER states, opening through OpenForm, the close
// protocol and the per-user screen settings kept in Osoby.Ekran.
class TkvnForm : public QWidget, public TKvnStateSource, public TKvnArgs {
    Q_OBJECT

public:
    explicit TkvnForm(QWidget* parent = nullptr);
    ~TkvnForm() override;

    TKvnActionList* ActionList() const { return m_actionList; }

    // The program's main window reaches these two directly.
    QPointer<TkvnForm> MasterForm;
    bool FFreeFormsOnClose = true;

    // What the last OpenForm set.
    bool ModalForm() const { return m_modalForm; }
    bool DeleteAfterClose() const { return m_deleteAfterClose; }
    QObject* ParamObject() const { return m_paramObject.data(); }

    // The context the window was opened on. Without one, a family whose struct reads the
    // argument order has it read from the arguments and the parameter object (once per
    // opening, and again after SetArgs). Raises EKvnError naming the window and the expected context when the
    // caller gave another kind, or none to a family that has no argument order.
    template <KvnKontekstOkna K> const K& Kontekst() const { return KontekstOkna<K>(*this, ParamObject()); }
    int ZakladOrg() const { return m_zakladOrg; }
    const QString& NazwaZakladuOrg() const { return m_nazwaZakladuOrg; }
    const TKvnNotifyEvent& OnNotModalOK() const { return m_onNotModalOK; }
    const TKvnNotifyEvent& OnNotModalCancel() const { return m_onNotModalCancel; }
    const TKvnSetResultEvent& OnSetResult() const { return m_onSetResult; }
    const TKvnNotifyEvent& OnCloseTest() const { return m_onCloseTest; }
    void SetOnCloseTest(TKvnNotifyEvent onCloseTest) { m_onCloseTest = std::move(onCloseTest); }

    // Install has run at least once.
    bool Installed() const { return m_installed; }

    // The close was started by another window: the master's cascade or CloseFormIfVisible.
    bool ExternalClosing() const { return m_externalClosing; }
    void SetExternalClosing(bool externalClosing) { m_externalClosing = externalClosing; }

    bool TestEditOnClose() const { return m_testEditOnClose; }
    void SetTestEditOnClose(bool testEditOnClose) { m_testEditOnClose = testEditOnClose; }

    // The window most recently docked into this one; the edit and list windows note themselves
    // in their master when they dock there.
    QWidget* LastDocedForm() const { return m_lastDocedForm.data(); }
    void SetLastDocedForm(QWidget* form) { m_lastDocedForm = form; }

    bool ObslugaPamieciFormy() const { return m_obslugaPamieciFormy; }

    // The per-user screen settings while the form is open; nullptr when the form keeps none.
    TKvnParamList* PamiecFormy() const { return m_pamiecFormy.get(); }

    bool CloseButtonEnabled() const { return m_closeButtonEnabled; }
    void SetCloseButtonEnabled(bool enabled);

    // A result other than mrNone closes the window, as the OK and Cancel buttons of a modal
    // window do.
    TKvnModalResult ModalResult() const { return m_modalResult; }
    void SetModalResult(TKvnModalResult result);

    virtual void Install();
    // Refuses the close by raising.
    virtual void CloseTest();
    // Descendants close their data here and write their screen settings into PamiecFormy.
    virtual void FormCleanup() {}
    virtual void FreeForms();
    virtual void SetUserRights(const QString& AZakladka, const QString& APrawo, const QString& ARodzaj,
                               const QString& ATypDotyczy, int ADotyczy, const QString& APrefix,
                               const QString& ADomyslne);

    void SetSystemState(const QString& name, bool value) { m_actionList->SetSystemState(name, value); }
    bool GetSystemState(const QString& name) const { return m_actionList->GetSystemState(name); }
    void SetFormState(const QString& name, bool value) { m_actionList->SetFormState(name, value); }
    bool GetFormState(const QString& name) const { return m_actionList->GetFormState(name); }
    // Opened by OpenForm and not closed since.
    bool IsOpen() const { return m_open; }
    void SetUserState(const QString& name, bool value) { m_actionList->SetUserState(name, value); }
    bool GetUserState(const QString& name) const { return m_actionList->GetUserState(name); }
    void ClearSystemState();
    void ClearFormState();
    void ClearUserState();

    void ActionListRunTransaction(QObject* sender, const TKvnNotifyEvent& whenTransaction,
                                  const TKvnNotifyEvent& whenCommit, const TKvnNotifyEvent& whenRollback);

    // The close protocol: true when the close may go on. A refusal has already been handed to
    // the program-wide exception handler.
    bool FormCloseQuery();

    // OpenForm's steps on an existing window; clearVariable empties the caller's form variable.
    bool OpenSteps(std::function<void()> clearVariable, bool created, const TOpenFormParams& params);
    // A window made by OpenForm belongs to the application: it goes when the application ends.
    static void AdoptByApplication(TkvnForm& form);
    // Reparents the window into the dock site (the last page of a page control); the window
    // holding the site remembers it as LastDocedForm.
    void Dock(QWidget& dockSite);
    // The page control the window is docked in as a page; nullptr when it is not.
    QTabWidget* DockPages() const;

signals:
    // After an accepted close, before a window that deletes itself goes.
    void FormClosed();

protected:
    void closeEvent(QCloseEvent* event) override;

    // Descendants that keep per-user screen settings turn this on in their constructor.
    void SetObslugaPamieciFormy(bool obslugaPamieciFormy) { m_obslugaPamieciFormy = obslugaPamieciFormy; }

    // Look-up windows set it in their constructor.
    bool FSetPopUpParent = false;

private:
    void LoadScreenSettings();
    void SaveScreenSettings();
    QString ReadScreenText() const;
    bool ShowModalForm();
    QString ReadRightValue(const QString& zakladka, const QString& prawo, bool scoped, int dotyczy) const;

    TKvnActionList* m_actionList = nullptr;
    std::unique_ptr<TKvnParamList> m_pamiecFormy;
    std::function<void()> m_reference;
    bool m_closeButtonEnabled = true;
    // Opened by OpenForm and not closed since: what the close cascade of a master looks for.
    bool m_open = false;
    TKvnModalResult m_modalResult = mrNone;
    bool m_modalForm = false;
    bool m_installed = false;
    bool m_externalClosing = false;
    bool m_testEditOnClose = true;
    TKvnNotifyEvent m_onNotModalOK;
    TKvnNotifyEvent m_onNotModalCancel;
    TKvnNotifyEvent m_onCloseTest;
    TKvnSetResultEvent m_onSetResult;
    QPointer<QWidget> m_lastDocedForm;
    int m_zakladOrg = 0;
    QString m_nazwaZakladuOrg;
    bool m_obslugaPamieciFormy = false;
    bool m_deleteAfterClose = false;
    QPointer<QObject> m_paramObject;
    // The given context, or the one read from the arguments on the first reading.
};

// Opens a window of class F in the variable (made when empty, reused otherwise). Modal: true
// when it closed with OK; non-modal: true once shown. Raises EKvnError "Brak uprawnień" when the
// user holds none of SEEK, EDIT, NEW for it. The variable must outlive the window.
template <class F> bool OpenForm(QPointer<F>& formVariable, const TOpenFormParams& params = {}) {
    static_assert(std::is_base_of_v<TkvnForm, F>);
    bool created = false;
    if (!formVariable) {
        formVariable = new F();
        TkvnForm::AdoptByApplication(*formVariable);
        created = true;
    }
    return formVariable->OpenSteps([&formVariable] { formVariable = nullptr; }, created, params);
}

void SetFormVisible(QWidget* form, bool visible);
bool IsFormVisible(const QWidget* form);
// When visible: marks the close as external and closes the window.
void CloseFormIfVisible(TkvnForm* form);
// Closes the window if visible, frees it and empties the variable.
void ReleaseFormWindow(QWidget* form);
template <class F> void ReleaseForm(QPointer<F>& formVariable) {
    QWidget* form = formVariable.data();
    formVariable = nullptr;
    ReleaseFormWindow(form);
}
