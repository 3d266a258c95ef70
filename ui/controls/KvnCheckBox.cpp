#include "ui/controls/KvnCheckBox.h"

#include <QLabel>

TKvnCheckBox::TKvnCheckBox(const QString& text, QWidget* parent)
    : TKvnControlOf(text, parent),
      m_binding(this, [this](TKvnOpenDataField& field) { setChecked(field.AsBoolean()); }) {
    InitControl();
    // A change from a bound value counts as a click, as a person's click does.
    connect(this, &QCheckBox::toggled, this, [this](bool checked) {
        m_binding.Send(checked);
        if (OnClick)
            OnClick(this);
    });
}

TKvnCheckBox::~TKvnCheckBox() {
    DoneControl();
}

void TKvnCheckBox::RegisterOpenDataObject(const QString& name, TKvnOpenDataObject* object, QLabel* label) {
    m_binding.Register(name, {}, object, label);
    m_binding.Send(isChecked());
}

void TKvnCheckBox::UnRegisterOpenDataObject(const QString& name, TKvnOpenDataObject* object) {
    m_binding.UnRegister(name, object);
}
