#pragma once

#include "ui/controls/KvnControl.h"
#include "ui/controls/KvnOpenDataBinding.h"

#include <QLineEdit>
#include <functional>

class QLabel;

// Designer handlers of the library's controls: the key may be changed or cleared (0).
using TKvnKeyEvent = std::function<void(QWidget* sender, int& key, Qt::KeyboardModifiers shift)>;
using TKvnNotify = std::function<void(QWidget* sender)>;

// A one-line edit; with NumberFormat set it holds a number, shown grouped while left and plain
// while edited.
class TKvnEdit : public TKvnControlOf<QLineEdit> {
    Q_OBJECT
    Q_PROPERTY(bool KeyPressedAfterEnter READ KeyPressedAfterEnter)

public:
    explicit TKvnEdit(QWidget* parent = nullptr);
    ~TKvnEdit() override;

    bool ReadOnly() const override { return isReadOnly(); }
    void SetReadOnly(bool value) override;
    TKvnNavGroup NavigationGroup() const override { return TKvnNavGroup::Edit; }

    QString NumberFormat;
    bool JumpOnReturn = true;
    const QString& LastText() const { return m_lastText; }
    void SetLastText(const QString& text) { m_lastText = text; }
    bool KeyPressedAfterEnter() const { return m_keyPressedAfterEnter; }
    // Only the characters "-+0123456789,." count; 0 when the rest does not convert.
    double AsFloat() const;
    void SetAsFloat(double value);
    int AsInteger() const;
    void SetAsInteger(int value);

    TKvnKeyEvent OnKeyDown;
    TKvnNotify OnEnter;
    TKvnNotify OnExit;

    void RegisterOpenDataObject(const QString& name, TKvnOpenDataObject* object, QLabel* label = nullptr);
    void UnRegisterOpenDataObject(const QString& name, TKvnOpenDataObject* object);
    void SendToDataOpenObject();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Changed();

    QString m_lastText;
    bool m_keyPressedAfterEnter = false;
    TKvnOpenDataBinding m_binding;
};
