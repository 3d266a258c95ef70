#pragma once

#include "framework/session/dmDataBase.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnStateSource.h"
#include "ui/forms/KvnArgs.h"

#include <QDialog>
#include <QPointer>
#include <memory>
#include <type_traits>

class QVBoxLayout;
class TKvnAction;
class TKvnBitBtn;
class TKvnPanel;
class TKvnScrollBox;

// The base of every modal dialog: the state sets and transaction runner of a window, an
// argument array, a parameter object and the OK/Cancel strip. Opened through ExecuteDialog.
class TdlgDialogs : public QDialog, public TKvnStateSource, public TKvnArgs {
    Q_OBJECT

public:
    explicit TdlgDialogs(QWidget* parent = nullptr);
    ~TdlgDialogs() override;

    QPointer<QWidget> MasterForm;
    bool Installed = false;
    QPointer<QObject> ParamObject;

    TKvnActionList* ActionList() const { return m_actionList; }
    TKvnAction* acnOK() const { return m_acnOK; }
    TKvnAction* acnCancel() const { return m_acnCancel; }
    TKvnPanel* pnlButtons() const { return m_pnlButtons; }
    TKvnBitBtn* btnOK() const { return m_btnOK; }
    TKvnBitBtn* btnCancel() const { return m_btnCancel; }
    TKvnScrollBox* sbxData() const { return m_sbxData; }
    // Where descendants put their controls: the content of sbxData.
    QVBoxLayout* DataLayout() const { return m_dataLayout; }

    // Prepares the dialog after ExecuteDialog set its arguments; runs on every execution.
    virtual void Install();

    void SetSystemState(const QString& name, bool value) { m_actionList->SetSystemState(name, value); }
    bool GetSystemState(const QString& name) const { return m_actionList->GetSystemState(name); }
    void SetFormState(const QString& name, bool value) { m_actionList->SetFormState(name, value); }
    bool GetFormState(const QString& name) const { return m_actionList->GetFormState(name); }
    void SetUserState(const QString& name, bool value) { m_actionList->SetUserState(name, value); }
    bool GetUserState(const QString& name) const { return m_actionList->GetUserState(name); }

    // The context this execution was given, or read from the arguments and ParamObject as
    // TkvnForm::Kontekst does; raises EKvnError naming the dialog when it is of another kind.
    template <KvnKontekstOkna K> const K& Kontekst() const {
        return KontekstOkna<K>(*this, ParamObject.data());
    }

    // The floating value of argument i; 0 when missing.
    double ArgsAsFloat(int index) const { return ArgsAsFloatValue(index); }

    void ActionListRunTransaction(QObject* sender, const TKvnNotifyEvent& whenTransaction,
                                  const TKvnNotifyEvent& whenCommit, const TKvnNotifyEvent& whenRollback);

    // Sets the arguments (or the context), runs Install and the dialog modally; true when it
    // closed with OK.
    bool ExecuteSteps(const TVarRecsArray& args, QObject* paramObject, QWidget* masterForm,
                      std::any kontekst = {});

protected:
    // The OK action's work; the base closes the dialog with OK.
    virtual void OkExecute();

private:
    TKvnActionList* m_actionList = nullptr;
    TKvnAction* m_acnOK = nullptr;
    TKvnAction* m_acnCancel = nullptr;
    TKvnPanel* m_pnlButtons = nullptr;
    TKvnBitBtn* m_btnOK = nullptr;
    TKvnBitBtn* m_btnCancel = nullptr;
    TKvnScrollBox* m_sbxData = nullptr;
    QVBoxLayout* m_dataLayout = nullptr;
};

// The context of a dialog that reads its values from an exchange object of its caller's and writes
// them back there; the exchange's class names itself in OpisWymiany.
template <class T> struct TKontekstWymiany {
    static constexpr const char* Opis = T::OpisWymiany;
    QPointer<T> Wymiana;
    // The parameter object the exchange.
    static TKontekstWymiany ZArgumentow(const TKvnArgs&, QObject* AParam) {
        return {qobject_cast<T*>(AParam)};
    }
};

namespace kvn_detail {
template <class D>
bool ExecuteDialogSteps(QPointer<D>& dialogVariable, const TVarRecsArray& args, QObject* paramObject,
                        bool freeAfterUse, QWidget* masterForm, std::any kontekst) {
    static_assert(std::is_base_of_v<TdlgDialogs, D>);
    if (!dialogVariable)
        dialogVariable = new D();
    struct Release {
        QPointer<D>& variable;
        bool active;
        ~Release() {
            if (!active)
                return;
            std::unique_ptr<D> dialog(variable.data());
            variable = nullptr;
        }
    } release{dialogVariable, freeAfterUse};
    return dialogVariable->ExecuteSteps(args, paramObject, masterForm, std::move(kontekst));
}

} // namespace kvn_detail

// Runs a dialog of class D in the variable (made when empty, reused otherwise); true when it
// closed with OK. With freeAfterUse the dialog goes and the variable is emptied afterwards,
// also when an error was raised.
template <class D>
bool ExecuteDialog(QPointer<D>& dialogVariable, const TVarRecsArray& args = {},
                   QObject* paramObject = nullptr, bool freeAfterUse = true, QWidget* masterForm = nullptr) {
    return kvn_detail::ExecuteDialogSteps(dialogVariable, args, paramObject, freeAfterUse, masterForm, {});
}

// The same, the dialog opened on its family's context instead of the argument order.
template <class D, KvnKontekstOkna K>
bool ExecuteDialog(QPointer<D>& dialogVariable, const K& kontekst, bool freeAfterUse = true,
                   QWidget* masterForm = nullptr) {
    return kvn_detail::ExecuteDialogSteps(dialogVariable, {}, nullptr, freeAfterUse, masterForm, kontekst);
}

bool IsDialogVisible(const QWidget* dialog);
