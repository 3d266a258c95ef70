#pragma once

#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnControl.h"
#include "ui/controls/KvnDictionaryClient.h"
#include "ui/controls/KvnEdit.h"
#include "ui/controls/KvnOpenDataBinding.h"

#include <QListWidget>

class QLabel;

// A list of the dictionary's entries with a check mark each. Value is the checked keys joined by
// FieldValuesSeparator, or with ValueIsMemo one line key=T or key=F per entry.
class TKvnCheckListBox : public TKvnControlOf<QListWidget>, public TKvnDictionaryClient {
    Q_OBJECT

public:
    explicit TKvnCheckListBox(QWidget* parent = nullptr);
    ~TKvnCheckListBox() override;

    TKvnControlMode ActionMode = cmVorn;
    TKvnShowType ShowType = stName;
    QChar Separator = u':';
    QChar FieldValuesSeparator = u';';
    bool ValueIsMemo = false;
    TLBItemColor OnItemColor;

    bool ReadOnly() const override { return m_readOnly; }
    void SetReadOnly(bool value) override;
    TKvnNavGroup NavigationGroup() const override { return TKvnNavGroup::None; }
    TKvnAction* KvAction() const { return qobject_cast<TKvnAction*>(KvnAction()); }
    void SetKvAction(TKvnAction* action) { SetKvnAction(action); }

    QString Value() const;
    void SetValue(const QString& value);
    QString DictionaryValue() const;
    void SetDictionaryValue(const QString& value);
    QString Name() const;
    bool IsChecked(const QString& key) const;
    void ClearChecked();
    void AllCheck();
    void LocalRefresh();

    TKvnKeyEvent OnKeyDown;
    TKvnNotify OnEnter;
    TKvnNotify OnExit;
    TKvnNotify OnClickCheck;

    void RegisterOpenDataObject(const QString& name, const QString& keyName, TKvnOpenDataObject* object,
                                QLabel* label = nullptr);
    void UnRegisterOpenDataObject(const QString& name, TKvnOpenDataObject* object);

protected:
    // Called after Value was set and after the person changed a check; the data-aware box writes
    // its field here and builds and frees its field menu in the other two.
    virtual void ValueChanged(QObject* sender);
    virtual void CreatePopup(QObject* /*sender*/) {}
    virtual void FreePopup(QObject* /*sender*/) {}

    QObject* DictionaryOwner() override { return this; }
    void DictionaryChanged(const QString& text) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void LookRefresh() override;

private:
    void Rebuild();
    void SetChecks(const std::function<bool(int index)>& checked);
    void CheckChanged();
    void Send();

    bool m_readOnly = false;
    bool m_setByDictionaryValue = false;
    QString m_lastValue;
    bool m_applying = false;
    TKvnOpenDataBinding m_binding;
};
