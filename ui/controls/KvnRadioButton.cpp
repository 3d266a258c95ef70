#include "ui/controls/KvnRadioButton.h"

#include <QLabel>

TKvnRadioButton::TKvnRadioButton(const QString& text, QWidget* parent)
    : QRadioButton(text, parent),
      m_binding(this, [this](TKvnOpenDataField& field) { setChecked(field.AsBoolean()); }) {
    connect(this, &QRadioButton::toggled, this, [this](bool checked) {
        m_binding.Send(checked);
        if (OnClick)
            OnClick(this);
    });
}

void TKvnRadioButton::RegisterOpenDataObject(const QString& name, TKvnOpenDataObject* object, QLabel* label) {
    m_binding.Register(name, {}, object, label);
    m_binding.Send(isChecked());
}

void TKvnRadioButton::UnRegisterOpenDataObject(const QString& name, TKvnOpenDataObject* object) {
    m_binding.UnRegister(name, object);
}
