#include "ui/controls/KvnRadioGroup.h"

#include <QGridLayout>
#include <QLabel>
#include <algorithm>

TKvnRadioGroup::TKvnRadioGroup(const QString& title, QWidget* parent)
    : TKvnControlOf(title, parent), m_layout(new QGridLayout(this)), m_group(new QButtonGroup(this)),
      m_binding(this, [this](TKvnOpenDataField& field) { SetItemIndex(field.AsInteger()); }) {
    InitControl();
    connect(m_group, &QButtonGroup::buttonClicked, this, [this] { Clicked(); });
}

TKvnRadioGroup::~TKvnRadioGroup() {
    LeaveDictionary();
    DoneControl();
}

void TKvnRadioGroup::SetReadOnly(bool value) {
    if (value && !m_readOnly)
        m_savedIndex = ItemIndex();
    m_readOnly = value;
}

void TKvnRadioGroup::SetItems(const QStringList& captions) {
    for (QRadioButton* button : m_buttons)
        delete button;
    m_buttons.clear();
    for (const QString& caption : captions) {
        auto* button = new QRadioButton(caption, this);
        m_group->addButton(button, int(m_buttons.size()));
        m_buttons << button;
    }
    Arrange();
}

void TKvnRadioGroup::SetColumns(int value) {
    m_columns = std::max(value, 1);
    Arrange();
}

void TKvnRadioGroup::Arrange() {
    const int count = int(m_buttons.size());
    const int rows = std::max((count + m_columns - 1) / m_columns, 1);
    for (QRadioButton* button : m_buttons)
        m_layout->removeWidget(button);
    for (int i = 0; i < count; ++i)
        m_layout->addWidget(m_buttons.at(i), i % rows, i / rows);
}

int TKvnRadioGroup::ItemIndex() const {
    return m_group->checkedId();
}

void TKvnRadioGroup::SetItemIndex(int index) {
    if (index >= 0 && index < m_buttons.size()) {
        m_buttons.at(index)->setChecked(true);
        return;
    }
    if (QAbstractButton* checked = m_group->checkedButton()) {
        m_group->setExclusive(false);
        checked->setChecked(false);
        m_group->setExclusive(true);
    }
}

void TKvnRadioGroup::Rebuild() {
    if (m_lines.IsEmpty())
        return;
    QStringList captions;
    for (int i = 0; i < m_lines.Count(); ++i)
        captions << m_lines.Description(i);
    SetItems(captions);
}

QString TKvnRadioGroup::Value() const {
    const int index = ItemIndex();
    if (m_lines.IsEmpty() || index < 0 || index >= m_lines.Count())
        return {};
    return m_lines.Key(index);
}

void TKvnRadioGroup::SetValue(const QString& value) {
    if (m_lines.IsEmpty())
        return;
    if (value.isEmpty()) {
        SetItemIndex(-1);
    } else if (const int line = m_lines.IndexOfKey(value); line >= 0 && line != ItemIndex()) {
        SetItemIndex(line);
    }
    Send();
}

QString TKvnRadioGroup::Name() const {
    QAbstractButton* checked = m_group->checkedButton();
    return checked ? checked->text() : QString();
}

void TKvnRadioGroup::SetInit(const QString& key) {
    m_init = key;
    SetValue(key);
}

void TKvnRadioGroup::LocalRefresh() {
    const QString value = Value();
    Rebuild();
    SetValue(value.isEmpty() ? m_init : value);
    Send();
}

void TKvnRadioGroup::DictionaryChanged(const QString& text) {
    const QString value = Value();
    m_lines.SetText(text);
    Rebuild();
    SetValue(value.isEmpty() ? m_init : value);
}

void TKvnRadioGroup::Clicked() {
    if (m_readOnly)
        RestoreSaved();
    Send();
    if (OnClick)
        OnClick(this);
}

void TKvnRadioGroup::Send() {
    m_binding.Send(Name(), ItemIndex());
}

void TKvnRadioGroup::RegisterOpenDataObject(const QString& name, const QString& keyName,
                                            TKvnOpenDataObject* object, QLabel* label) {
    m_binding.Register(name, keyName, object, label);
    Send();
}

void TKvnRadioGroup::UnRegisterOpenDataObject(const QString& name, TKvnOpenDataObject* object) {
    m_binding.UnRegister(name, object, true);
}
