#include "ui/dbcontrols/KvnDBRadioGroup.h"

#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnDataSource.h"
#include "ui/dbcontrols/KvnFieldMenu.h"

#include <QContextMenuEvent>

TKvnDBRadioGroup::TKvnDBRadioGroup(const QString& title, QWidget* parent) : TKvnRadioGroup(title, parent) {
    m_link.OnDataChange = [this] { ReadField(); };
    m_link.OnActiveChange = [this] { ReadField(); };
    m_link.OnUpdateData = [this] { WriteField(); };
}

void TKvnDBRadioGroup::SetDataSource(KvnDataSource* source) {
    m_link.SetDataSource(source);
    ReadField();
}

void TKvnDBRadioGroup::SetDataField(const QString& name) {
    m_link.SetFieldName(name);
    ReadField();
}

void TKvnDBRadioGroup::ReadField() {
    if (m_writing)
        return;
    m_reading = true;
    SetValue(m_link.Field() ? m_link.Field()->AsString() : QString());
    m_reading = false;
}

void TKvnDBRadioGroup::WriteField() {
    KvnField* field = m_link.Field();
    KvnDataSource* source = m_link.DataSource();
    if (m_link.ReadOnly() || !field || !source)
        return;
    if (source->State() != KvnDataSetState::Edit && source->State() != KvnDataSetState::Insert)
        return;
    if (Value() != field->AsString())
        field->SetAsString(Value());
}

void TKvnDBRadioGroup::Clicked() {
    if (ReadOnly())
        RestoreSaved();
    Send();
    if (!m_reading) {
        KvnDataSet* data = m_link.DataSet();
        if (!m_link.Field() || !data || !data->Active()) {
            SetValue({});
        } else if (ReadOnly()) {
            RestoreSaved();
        } else {
            m_writing = true;
            if (m_link.ReadOnly() || !m_link.Edit()) {
                m_writing = false;
                ReadField();
            } else {
                WriteField();
                m_writing = false;
            }
        }
    }
    if (OnClick)
        OnClick(this);
}

void TKvnDBRadioGroup::focusInEvent(QFocusEvent* event) {
    m_savedIndex = ItemIndex();
    TKvnRadioGroup::focusInEvent(event);
    if (contextMenuPolicy() == Qt::DefaultContextMenu && !m_menu)
        m_menu = TKvnFieldMenu::Build(this, m_link.Field(), false);
    if (OnEnter)
        OnEnter(this);
}

void TKvnDBRadioGroup::focusOutEvent(QFocusEvent* event) {
    TKvnRadioGroup::focusOutEvent(event);
    delete m_menu;
    if (OnExit)
        OnExit(this);
}

void TKvnDBRadioGroup::contextMenuEvent(QContextMenuEvent* event) {
    if (m_menu)
        m_menu->exec(event->globalPos());
}
