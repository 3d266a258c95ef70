#include "ui/dbcontrols/KvnDBCheckBox.h"

#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnDataSource.h"
#include "ui/dbcontrols/KvnFieldMenu.h"

#include <QContextMenuEvent>
#include <QKeyEvent>

TKvnDBCheckBox::TKvnDBCheckBox(const QString& text, QWidget* parent) : TKvnControlOf(text, parent) {
    InitControl();
    FollowField(false);
    connect(this, &QCheckBox::clicked, this, [this] {
        if (m_focused && OnCLick)
            OnCLick(this);
    });
}

TKvnDBCheckBox::~TKvnDBCheckBox() {
    DoneControl();
}

void TKvnDBCheckBox::ReadField() {
    m_reading = true;
    KvnField* field = m_link.Field();
    if (!field)
        setChecked(false);
    else if (field->DataType() == KvnFieldType::Boolean)
        setChecked(field->AsBoolean());
    else
        setChecked(field->AsString().compare(ValueChecked, Qt::CaseInsensitive) == 0);
    m_reading = false;
}

void TKvnDBCheckBox::nextCheckState() {
    // The person's toggle goes to the field; a box or field that cannot change keeps its state.
    if (m_readOnly || !m_link.Edit() || !m_link.Field())
        return;
    const bool value = !isChecked();
    KvnField* field = m_link.Field();
    if (field->DataType() == KvnFieldType::Boolean)
        field->SetAsBoolean(value);
    else
        field->SetAsString(value ? ValueChecked : ValueUnchecked);
    setChecked(value);
}

void TKvnDBCheckBox::keyPressEvent(QKeyEvent* event) {
    if (KeyAfterHandlers(this, *event, OnKeyDown) != 0)
        QCheckBox::keyPressEvent(event);
}

void TKvnDBCheckBox::focusInEvent(QFocusEvent* event) {
    QCheckBox::focusInEvent(event);
    m_focused = true;
    if (contextMenuPolicy() == Qt::DefaultContextMenu && !m_menu)
        m_menu = TKvnFieldMenu::Build(this, m_link.Field(), false);
    if (OnEnter)
        OnEnter(this);
}

void TKvnDBCheckBox::focusOutEvent(QFocusEvent* event) {
    QCheckBox::focusOutEvent(event);
    m_focused = false;
    delete m_menu;
    if (OnExit)
        OnExit(this);
}

void TKvnDBCheckBox::contextMenuEvent(QContextMenuEvent* event) {
    if (m_menu)
        m_menu->exec(event->globalPos());
}
