#include "ui/controls/KvnDictionaryTreeView.h"

#include <QLabel>

TKvnDictionaryTreeView::TKvnDictionaryTreeView(QWidget* parent)
    : TKvnCustomTreeView(parent),
      m_binding(this, [this](TKvnOpenDataField& field) { SetValue(field.AsString()); }) {}

void TKvnDictionaryTreeView::RegisterOpenDataObject(const QString& name, const QString& keyName,
                                                    TKvnOpenDataObject* object, QLabel* label) {
    m_binding.Register(name, keyName, object, label);
    Send();
}

void TKvnDictionaryTreeView::UnRegisterOpenDataObject(const QString& name, TKvnOpenDataObject* object) {
    m_binding.UnRegister(name, object);
}

void TKvnDictionaryTreeView::ValueChanged() {
    Send();
}

void TKvnDictionaryTreeView::Send() {
    const QString value = Value();
    if (value.isEmpty())
        m_binding.Send(QString(), QString());
    else
        m_binding.Send(Description(), value);
}

void TKvnDictionaryTreeView::DoDblClick() {
    const QString before = HeldValue();
    if (!ReadOnly() && ActionMode() == cmVorn)
        ChooseSelected(true);
    if (HeldValue() != before)
        ValueChanged();
    CallDblClickHandler();
}

void TKvnDictionaryTreeView::DoKeyDown(int& key, Qt::KeyboardModifiers shift) {
    const QString before = HeldValue();
    if (key == Qt::Key_Space && !ReadOnly() && ActionMode() == cmVorn)
        ChooseSelected(false);
    if (HeldValue() != before)
        ValueChanged();
    CallKeyDownHandler(key, shift);
}
