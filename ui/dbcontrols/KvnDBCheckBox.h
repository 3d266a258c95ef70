#pragma once

#include "ui/controls/KvnControl.h"
#include "ui/controls/KvnEdit.h"
#include "ui/dbcontrols/KvnFieldBound.h"

#include <QCheckBox>
#include <QMenu>
#include <QPointer>

// A check box of one dataset field: a Boolean field, or a text field holding ValueChecked or
// ValueUnchecked. The designer's click handler runs only for the person's clicks.
class TKvnDBCheckBox : public TKvnControlOf<QCheckBox>, public TKvnFieldBound {
    Q_OBJECT

public:
    explicit TKvnDBCheckBox(const QString& text = {}, QWidget* parent = nullptr);
    ~TKvnDBCheckBox() override;

    QString ValueChecked = QStringLiteral("T");
    QString ValueUnchecked = QStringLiteral("F");

    bool ReadOnly() const override { return m_readOnly; }
    void SetReadOnly(bool value) override { m_readOnly = value; }
    void LookRefresh() override {}
    TKvnNavGroup NavigationGroup() const override { return TKvnNavGroup::Check; }

    TKvnKeyEvent OnKeyDown;
    TKvnNotify OnEnter;
    TKvnNotify OnExit;
    TKvnNotify OnCLick;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void nextCheckState() override;

private:
    void ReadField() override;

    bool m_readOnly = false;
    bool m_focused = false;
    QPointer<QMenu> m_menu;
};
