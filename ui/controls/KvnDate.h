#pragma once

#include "ui/controls/KvnControl.h"
#include "ui/controls/KvnEdit.h"
#include "ui/controls/KvnOpenDataBinding.h"

#include <QDateEdit>

class QLabel;

// A date edit with a calendar pop-up bound to named values of an open-data object: the date goes
// to every bound value as a date-time, and a change of a bound value sets the date.
class TKvnDate : public TKvnControlOf<QDateEdit> {
    Q_OBJECT

public:
    explicit TKvnDate(QWidget* parent = nullptr);
    ~TKvnDate() override;

    bool ReadOnly() const override { return isReadOnly(); }
    void SetReadOnly(bool value) override { setReadOnly(value); }

    void RegisterOpenDataObject(const QString& name, TKvnOpenDataObject* object, QLabel* label = nullptr);
    void UnRegisterOpenDataObject(const QString& name, TKvnOpenDataObject* object);
    void SendToDataOpenObject();

    TKvnNotify OnChange;
    TKvnNotify OnEnter;
    TKvnNotify OnExit;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    TKvnOpenDataBinding m_binding;
};
