#pragma once

#include "framework/program/KvnParamList.h"
#include "ui/controls/KvnControl.h"
#include "ui/controls/KvnEdit.h"
#include "ui/dbcontrols/KvnFieldBound.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>

// Multi-line text of one dataset field, with the field menu and the hints named after the field
// (settings key "table.field").
class TKvnDBMemo : public TKvnControlOf<QPlainTextEdit>, public TKvnFieldBound {
    Q_OBJECT

public:
    explicit TKvnDBMemo(QWidget* parent = nullptr);
    ~TKvnDBMemo() override;

    bool ReadOnly() const override { return m_readOnly; }
    void SetReadOnly(bool value) override;
    TKvnNavGroup NavigationGroup() const override { return TKvnNavGroup::Memo; }
    void CommitPending() override;
    bool BlokadaPopUp = false;
    QMenu* PopupMenu() const { return m_ownMenu; }
    void SetPopupMenu(QMenu* menu) { m_ownMenu = menu; }
    QMenu* CurrentMenu() const { return m_ownMenu ? m_ownMenu.data() : m_menu.data(); }
    // "table.field" of the field: the hint file's key and the name its history is kept under.
    QString FieldHistoryName() const;

    void ShowDesription(QObject* sender);
    void ShowHistory(QObject* sender);

    TKvnKeyEvent OnKeyDown;
    TKvnNotify OnEnter;
    TKvnNotify OnExit;

protected:
    void LookReadOnly() override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void ReadField() override;
    void WriteField() override;
    void Edited();
    void HintChosen(QAction* item);
    void UpdateReadOnly();

    bool m_readOnly = false;
    TKvnParamList m_hints;
    QPointer<QMenu> m_ownMenu;
    QPointer<QMenu> m_menu;
};
