#pragma once

#include "platform/data/KvnFieldDataLink.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnControl.h"
#include "ui/controls/KvnDictionaryClient.h"
#include "ui/controls/KvnEdit.h"

#include <QListWidget>
#include <QMenu>
#include <QPointer>

// A list of the dictionary's entries of one dataset field, which holds the chosen key.
class TKvnDBListBox : public QListWidget, public TKvnControl, public TKvnDictionaryClient {
    Q_OBJECT

public:
    explicit TKvnDBListBox(QWidget* parent = nullptr);
    ~TKvnDBListBox() override;
    QWidget* Widget() override { return this; }

    KvnDataSource* DataSource() const { return m_link.DataSource(); }
    void SetDataSource(KvnDataSource* source);
    QString DataField() const { return m_link.FieldName(); }
    void SetDataField(const QString& name);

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
    void ReadField();
    void Chosen();

    KvnFieldDataLink m_link;
    bool m_readOnly = false;
    bool m_reading = false;
    QPointer<QMenu> m_menu;
};
