#pragma once

#include "ui/controls/KvnControl.h"
#include "ui/controls/KvnEdit.h"

#include <QMenu>
#include <QPointer>
#include <QPushButton>

// A button that runs the designer's handler, else its menu (one item directly, several shown
// under the button), else its action.
class TKvnBitBtn : public TKvnControlOf<QPushButton> {
    Q_OBJECT

public:
    explicit TKvnBitBtn(const QString& text = {}, QWidget* parent = nullptr);
    ~TKvnBitBtn() override;
    bool ReadOnly() const override { return false; }
    void SetReadOnly(bool) override {}
    bool LockedByContainer() const override { return false; }
    void LookRefresh() override {}
    TKvnNavGroup NavigationGroup() const override { return TKvnNavGroup::Button; }

    QMenu* PopupMenu() const { return m_menu; }
    void SetPopupMenu(QMenu* menu) { m_menu = menu; }
    TKvnNotify OnClick;
    // The point under the button where its menu opens.
    QPoint MenuPoint() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Clicked();

    QPointer<QMenu> m_menu;
};
