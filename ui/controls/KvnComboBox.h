#pragma once

#include "ui/controls/KvnControl.h"
#include "ui/controls/KvnDictionaryClient.h"
#include "ui/controls/KvnEdit.h"
#include "ui/controls/KvnOpenDataBinding.h"

#include <QComboBox>
#include <QMenu>
#include <QPointer>

class QLabel;

// A combo box over a dictionary: it stores the key (Value) and shows the description, the key or
// both. With ActionMode cmStandard it is a plain combo box over its own items.
class TKvnComboBox : public TKvnControlOf<QComboBox>, public TKvnDictionaryClient {
    Q_OBJECT

public:
    explicit TKvnComboBox(QWidget* parent = nullptr);
    ~TKvnComboBox() override;

    TKvnControlMode ActionMode = cmVorn;
    TKvnShowType ShowType() const { return m_showType; }
    void SetShowType(TKvnShowType type);
    QChar Separator = u':';
    QStringList DictionaryColors;
    TOnValueColor OnValueColor;

    bool ReadOnly() const override { return m_readOnly; }
    void SetReadOnly(bool value) override;
    TKvnNavGroup NavigationGroup() const override { return TKvnNavGroup::List; }

    QString Value() const;
    void SetValue(const QString& value);
    int IValue() const { return Value().toInt(); }
    void SetIValue(int value) { SetValue(QString::number(value)); }
    QString Name() const;
    const QString& Init() const { return m_init; }
    void SetInit(const QString& key);
    void LocalRefresh();

    TKvnKeyEvent OnKeyDown;
    TKvnNotify OnEnter;
    TKvnNotify OnExit;
    TKvnNotify OnClick;
    TKvnNotify OnChange;

    void RegisterOpenDataObject(const QString& name, const QString& keyName, TKvnOpenDataObject* object,
                                QLabel* label = nullptr);
    void UnRegisterOpenDataObject(const QString& name, TKvnOpenDataObject* object);

protected:
    QObject* DictionaryOwner() override { return this; }
    void DictionaryChanged(const QString& text) override;
    void LookReadOnly() override;
    void LookPlain() override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Rebuild();
    void Clicked();
    void Send();
    void ToggleIdentifiers();

    TKvnShowType m_showType = stName;
    bool m_readOnly = false;
    int m_savedIndex = -1;
    QString m_init;
    bool m_created = false;
    QPointer<QMenu> m_menu;
    TKvnOpenDataBinding m_binding;
};
