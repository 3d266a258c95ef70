#pragma once

#include "ui/controls/KvnEdit.h"
#include "ui/controls/KvnOpenDataBinding.h"

#include <QRadioButton>

class QLabel;

// A radio button bound to named values of an open-data object, as a Boolean.
class TKvnRadioButton : public QRadioButton {
    Q_OBJECT

public:
    explicit TKvnRadioButton(const QString& text = {}, QWidget* parent = nullptr);

    void RegisterOpenDataObject(const QString& name, TKvnOpenDataObject* object, QLabel* label = nullptr);
    void UnRegisterOpenDataObject(const QString& name, TKvnOpenDataObject* object);

    TKvnNotify OnClick;

private:
    TKvnOpenDataBinding m_binding;
};
