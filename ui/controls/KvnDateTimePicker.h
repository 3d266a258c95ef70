#pragma once

#include "ui/controls/KvnEdit.h"
#include "ui/controls/KvnOpenDataBinding.h"

#include <QDateTimeEdit>

class QLabel;

// A date-time picker bound to named values of an open-data object.
class TKvnDateTimePicker : public QDateTimeEdit {
    Q_OBJECT

public:
    explicit TKvnDateTimePicker(QWidget* parent = nullptr);

    void RegisterOpenDataObject(const QString& name, TKvnOpenDataObject* object, QLabel* label = nullptr);
    void UnRegisterOpenDataObject(const QString& name, TKvnOpenDataObject* object);
    void SendToDataOpenObject();

    TKvnNotify OnChange;

private:
    TKvnOpenDataBinding m_binding;
};
