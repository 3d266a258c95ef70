#pragma once

#include "framework/program/KvnParamList.h"
#include "ui/controls/KvnControl.h"
#include "ui/controls/KvnEdit.h"
#include "ui/controls/KvnOpenDataBinding.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>

class QLabel;

// Multi-line text with hints: the sections of a hint file named in the settings, offered in its
// context menu, whose lines a choice appends to the text.
class TKvnMemo : public TKvnControlOf<QPlainTextEdit> {
    Q_OBJECT

public:
    explicit TKvnMemo(QWidget* parent = nullptr);
    ~TKvnMemo() override;

    bool ReadOnly() const override { return isReadOnly(); }
    void SetReadOnly(bool value) override;
    TKvnNavGroup NavigationGroup() const override { return TKvnNavGroup::Memo; }
    void LookRefresh() override;

    // The settings key of the hint file.
    QString PopupDataAdress;
    // A context menu of the memo's own, which keeps its items; hints are added to it per visit.
    QMenu* PopupMenu() const { return m_ownMenu; }
    void SetPopupMenu(QMenu* menu) { m_ownMenu = menu; }
    // The menu shown now (the own one, or the one built for this visit).
    QMenu* CurrentMenu() const { return m_ownMenu ? m_ownMenu.data() : m_menu.data(); }
    const TKvnParamList& Hints() const { return m_hints; }

    TKvnKeyEvent OnKeyDown;
    TKvnNotify OnEnter;
    TKvnNotify OnExit;
    TKvnNotify OnChange;

    void RegisterOpenDataObject(const QString& name, TKvnOpenDataObject* object, QLabel* label = nullptr);
    void UnRegisterOpenDataObject(const QString& name, TKvnOpenDataObject* object);
    void SendToDataOpenObject();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void HintChosen(QAction* item);

    TKvnParamList m_hints;
    QPointer<QMenu> m_ownMenu;
    QPointer<QMenu> m_menu;
    TKvnOpenDataBinding m_binding;
};
