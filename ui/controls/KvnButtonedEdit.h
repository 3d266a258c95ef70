#pragma once

#include "ui/controls/KvnControl.h"
#include "ui/controls/KvnEdit.h"

#include <QDateTime>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class TKvnClientDataSet;
class TKvnOpenDataObject;

enum TKvnButtonedEditMode { kvnBEdStandard, kvnBEdStringEdit, kvnBEdLookup, kvnBEdSqlCond };

// One saved SQL condition held in memory.
struct TBEConditionDesc {
    int klucz = 0;
    QString typ;
    QString podTyp;
    QString nazwa;
    QString warunek;
    QString opis;
    bool zmiany = false;
    QString utworzyl;
    QString zmienial;
    QDateTime utworzono;
    QDateTime zmieniano;
};

// An edit with a left and a right button that shows a text and keeps an integer key behind it.
// The left button opens the window's menu, into which the control puts dictionary entries or,
// in kvnBEdSqlCond, the SQL conditions users saved in WARUNKI_FR.
class TKvnButtonedEdit : public TKvnControlOf<QLineEdit> {
    Q_OBJECT

public:
    explicit TKvnButtonedEdit(QWidget* parent = nullptr);
    ~TKvnButtonedEdit() override;
    bool ReadOnly() const override { return isReadOnly(); }
    void SetReadOnly(bool value) override;
    TKvnNavGroup NavigationGroup() const override { return TKvnNavGroup::Edit; }

    TKvnButtonedEditMode KvnButtonedEditMode = kvnBEdStandard;
    QString CondType;
    QString CondSubType;
    QStringList SqlDescription;
    QPointer<TKvnClientDataSet> Warunki_FR;
    bool CheckDictMenuItem = true;
    TKvnKeyEvent OnKeyDown;
    TKvnNotify OnEnter;
    TKvnNotify OnExit;
    TKvnNotify OnChange;
    std::function<void(QAction* sender)> OnDictMenuItemClick;

    // The menu of the left button; the window owns it. Without one the menu operations do nothing.
    void SetDictMenu(QMenu* menu);
    QMenu* DictMenu() const { return m_menu; }
    QAction* LeftButton() const { return m_leftButton; }
    QAction* RightButton() const { return m_rightButton; }
    bool LeftButtonVisible() const;
    bool RightButtonVisible() const;

    int KeyValue() const { return m_keyValue; }
    void SetKeyValue(int value);
    const QString& SqlParams() const { return m_sqlParams; }
    void SetSqlParams(const QString& value);
    const std::vector<std::unique_ptr<TBEConditionDesc>>& CondList() const { return m_condList; }
    TBEConditionDesc* ConditionDesc() const { return m_condition; }
    bool IsCond() const { return m_condition != nullptr; }
    const QString& LastText() const { return m_lastText; }
    bool KeyPressedAfterEnter() const { return m_keyPressedAfterEnter; }

    virtual void SetData(int k, const QString& n);

    void RegisterOpenDataObject(const QString& AName, const QString& AKeyName,
                                TKvnOpenDataObject* AOpenDataObject, QObject* ALabel = nullptr);
    void UnRegisterOpenDataObject(const QString& AName, TKvnOpenDataObject* AOpenDataObject);
    void SendToDataOpenObject();

    QAction* NewDictMenuItem(int AKey, const QString& AName);
    void ClearDictMenu();
    void ClearDictData();
    // Runs the dictionary or condition entry's click as the menu would.
    void DictMenuItemClicked(QAction* item);

    void LoadCondData();
    // A condition typed on the spot is SQL run on the user's behalf: both need the user's SQL right.
    void NewCondData(const QString& ANazwa, const QString& AWarunek, const QString& AOpis);
    void UpdateCondData(const QString& ANazwa, const QString& AWarunek, const QString& AOpis);
    void SaveCondData();
    void ClearCondData();
    void DeleteCondData();
    bool CondToSave() const { return m_condition && (m_condition->klucz == 0 || m_condition->zmiany); }
    bool CondSaved() const { return m_condition && m_condition->klucz > 0; }

    // The condition's text as it travels to the bound objects: trimmed lines joined by blanks.
    static QString ConditionSql(const QString& warunek);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void LookReadOnly() override;
    // The text's change: look, bound objects, the window's handler.
    virtual void TextChanged();

    bool m_internalDataChange = false;
    bool m_workWithDataObjects = false;

private:
    struct Binding {
        QString name;
        QString keyName;
        TKvnOpenDataObject* object = nullptr;
    };

    void SendTo(const Binding& binding);
    void CheckUncheck(QAction* checked);
    void AddCondMenuItem(TBEConditionDesc* condition);
    TBEConditionDesc* ConditionOf(const QAction* item) const;
    void OpenCondRow(int key);

    QAction* m_leftButton = nullptr;
    QAction* m_rightButton = nullptr;
    QPointer<QMenu> m_menu;
    int m_keyValue = 0;
    QString m_sqlParams;
    QString m_lastText;
    bool m_keyPressedAfterEnter = false;
    std::vector<std::unique_ptr<TBEConditionDesc>> m_condList;
    TBEConditionDesc* m_condition = nullptr;
    std::vector<Binding> m_bindings;
};
