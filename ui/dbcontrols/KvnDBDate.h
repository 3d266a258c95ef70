#pragma once

#include "ui/controls/KvnControl.h"
#include "ui/controls/KvnEdit.h"
#include "ui/dbcontrols/KvnFieldBound.h"

#include <QDateEdit>
#include <QMenu>
#include <QPointer>

class KvnDataSource;

// A date edit with a calendar pop-up bound to one date or date-time field. It writes the field
// only when its date differs, and a read-only edit (or link) undoes any change by reading the
// field again. A null field shows as date 0 (empty).
class TKvnDBDate : public TKvnControlOf<QDateEdit>, public TKvnFieldBound {
    Q_OBJECT

public:
    explicit TKvnDBDate(QWidget* parent = nullptr);
    ~TKvnDBDate() override;

    bool ReadOnly() const override { return isReadOnly(); }
    void SetReadOnly(bool value) override { setReadOnly(value); }

    TKvnNotify OnChange;
    TKvnNotify OnEnter;
    TKvnNotify OnExit;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void DateChanged();
    void ReadField() override;
    void ShowField();
    void WriteField() override;

    QPointer<QMenu> m_menu;
};
