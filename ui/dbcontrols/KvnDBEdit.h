#pragma once

#include "ui/controls/KvnControl.h"
#include "ui/controls/KvnEdit.h"
#include "ui/dbcontrols/KvnFieldBound.h"

#include <QLineEdit>
#include <QMenu>
#include <QPointer>

class KvnDataSource;

// A one-line edit of one dataset field. Typing puts the dataset into edit; the text goes to the
// field when the edit is left or the record is posted, and only when it differs. A change made
// while the field or the edit is read-only is undone. With an input mask the field gets the text
// up to the last place typed, without the blanks of the places left empty: an emptied edit gives
// an empty field, not the mask's separators.
class TKvnDBEdit : public TKvnControlOf<QLineEdit>, public TKvnFieldBound {
    Q_OBJECT
    Q_PROPERTY(bool KeyPressedAfterEnter READ KeyPressedAfterEnter)

public:
    explicit TKvnDBEdit(QWidget* parent = nullptr);
    ~TKvnDBEdit() override;

    bool ReadOnly() const override { return m_readOnly; }
    void SetReadOnly(bool value) override;
    TKvnNavGroup NavigationGroup() const override { return TKvnNavGroup::Edit; }
    void CommitPending() override;

    const QString& LastText() const { return m_lastText; }
    // The text as the field gets it (see above for a masked edit).
    QString FieldText() const;
    bool KeyPressedAfterEnter() const { return m_keyPressedAfterEnter; }
    QMenu* FieldMenu() const { return m_menu; }

    TKvnKeyEvent OnKeyDown;
    TKvnNotify OnEnter;
    TKvnNotify OnExit;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void ReadField() override;
    void WriteField() override;
    void Edited();
    void UpdateReadOnly();

    bool m_readOnly = false;
    QString m_lastText;
    bool m_keyPressedAfterEnter = false;
    QPointer<QMenu> m_menu;
};
