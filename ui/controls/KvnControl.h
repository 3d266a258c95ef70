#pragma once

#include "ui/actions/KvnCustomAction.h"
#include "ui/controls/KvnControlsFunc.h"

#include <QColor>
#include <QFont>
#include <QPointer>

class QWidget;
class TKvnProgram;

// Which keyboard movement a control takes part in.
enum class TKvnNavGroup { None, Edit, Memo, List, Button, Check };

// What every control of the library adds to its Qt widget: the look scheme of the application
// object, the read-only lock of its container or action, the link to one action of the window
// and its keyboard movement group. The widget class derives from its Qt widget and from this.
class TKvnControl {
public:
    TKvnControl() = default;
    virtual ~TKvnControl() = default;
    TKvnControl(const TKvnControl&) = delete;
    TKvnControl& operator=(const TKvnControl&) = delete;

    virtual QWidget* Widget() = 0;

    bool Lockable() const { return m_lockable; }
    void SetLockable(bool value) { m_lockable = value; }
    virtual bool ReadOnly() const = 0;
    virtual void SetReadOnly(bool value) = 0;
    // Nested containers and the controls a container never locks answer false.
    virtual bool LockedByContainer() const { return true; }

    TKvnCustomAction* KvnAction() const { return m_action; }
    void SetKvnAction(TKvnCustomAction* action);

    TKvnControlMode LookMode() const { return m_lookMode; }
    void SetLookMode(TKvnControlMode mode);
    virtual TKvnControlState ControlState() const { return acsNormal; }
    // Applies the scheme by the first rule that holds (shift, plain, warning, read-only, focused,
    // passive).
    virtual void LookRefresh();

    virtual TKvnNavGroup NavigationGroup() const { return TKvnNavGroup::None; }
    // Writes text typed but not yet handed on (to its field), before a database action runs.
    virtual void CommitPending() {}

protected:
    // Called by the derived constructor once the widget exists.
    void InitControl();
    // Called by the derived destructor, while the widget still exists.
    void DoneControl();
    void JoinLookRegistry();
    void LeaveLookRegistry();

    // The looks; each does nothing while there is no application object.
    void LookPassive();
    void LookActive();
    void LookWarning();
    virtual void LookReadOnly(); // edits: font size only
    virtual void LookPlain();    // initial colour and size
    void LookFontOnly();
    void SetColour(const QColor& colour);
    void SetShiftedFont();

    QFont m_initialFont;
    QColor m_initialColour;

private:
    TKvnControlMode m_lookMode = cmVorn;
    bool m_lockable = true;
    bool m_inRegistry = false;
    QPointer<TKvnCustomAction> m_action;
};

// A control's Qt widget W joined with the library's side C of it (TKvnControl or a kind of it):
// the base the control classes derive from, with the Qt widget's constructors.
template <class W, class C = TKvnControl> class TKvnControlOf : public W, public C {
public:
    using W::W;
    QWidget* Widget() override { return this; }
};
