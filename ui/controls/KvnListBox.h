#pragma once

#include "ui/controls/KvnControl.h"
#include "ui/controls/KvnDictionaryClient.h"
#include "ui/controls/KvnEdit.h"
#include "ui/controls/KvnOpenDataBinding.h"

#include <QListWidget>

class QLabel;

// A list of the dictionary's entries for a single or (with MultiSelection) multiple choice;
// Value is the chosen key, or the chosen keys joined by ";".
class TKvnListBox : public TKvnControlOf<QListWidget>, public TKvnDictionaryClient {
    Q_OBJECT

public:
    explicit TKvnListBox(QWidget* parent = nullptr);
    ~TKvnListBox() override;

    TKvnControlMode ActionMode = cmVorn;
    TKvnShowType ShowType = stName;
    QChar Separator = u':';
    TLBItemColor OnItemColor;

    bool ReadOnly() const override { return m_readOnly; }
    // Taken only in cmVorn.
    void SetReadOnly(bool value) override;
    TKvnNavGroup NavigationGroup() const override { return TKvnNavGroup::List; }
    void LookRefresh() override;

    bool MultiSelect() const { return selectionMode() == QAbstractItemView::MultiSelection; }
    void SetMultiSelect(bool value);
    QString Value() const;
    void SetValue(const QString& value);
    QString Name() const;
    void UnSelectAll();
    void SelectAllItems();
    void SelectInvert();
    void LocalRefresh();

    TKvnKeyEvent OnKeyDown;
    TKvnNotify OnEnter;
    TKvnNotify OnExit;
    TKvnNotify OnClick;

    void RegisterOpenDataObject(const QString& name, const QString& keyName, TKvnOpenDataObject* object,
                                QLabel* label = nullptr);
    void UnRegisterOpenDataObject(const QString& name, TKvnOpenDataObject* object);

protected:
    QObject* DictionaryOwner() override { return this; }
    void DictionaryChanged(const QString& text) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Rebuild();
    void Clicked();
    QList<int> SelectedRows() const;
    void SelectRows(const QList<int>& rows);

    bool m_readOnly = false;
    QList<int> m_saved;
    TKvnOpenDataBinding m_binding;
};
