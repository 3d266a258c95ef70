#pragma once

#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnControl.h"
#include "ui/controls/KvnDictionaryClient.h"
#include "ui/controls/KvnEdit.h"
#include "ui/dbcontrols/KvnFieldBound.h"

#include <QListWidget>
#include <QMenu>
#include <QPointer>

// A list of the dictionary's entries of one dataset field, which holds the chosen key.
class TKvnDBListBox : public TKvnControlOf<QListWidget>, public TKvnFieldBound, public TKvnDictionaryClient {
    Q_OBJECT

public:
    explicit TKvnDBListBox(QWidget* parent = nullptr);
    ~TKvnDBListBox() override;

    TKvnControlMode ActionMode = cmVorn;
    TKvnShowType ShowType = stName;
    QChar Separator = u':';
    TKvnCustomAction* KvAction() const { return KvnAction(); }
    void SetKvAction(TKvnCustomAction* action) { SetKvnAction(action); }

    bool ReadOnly() const override { return m_readOnly; }
    void SetReadOnly(bool value) override;
    TKvnNavGroup NavigationGroup() const override { return TKvnNavGroup::List; }

    QString Value() const;
    // A key that is not in the dictionary selects nothing.
    void SetValue(const QString& value);
    void LocalRefresh();

    TKvnKeyEvent OnKeyDown;
    TKvnNotify OnEnter;
    TKvnNotify OnExit;

protected:
    QObject* DictionaryOwner() override { return this; }
    void DictionaryChanged(const QString& text) override;
    void LookReadOnly() override;
    void LookPlain() override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Rebuild();
    void ReadField() override;
    void Chosen();

    bool m_readOnly = false;
    QPointer<QMenu> m_menu;
};
