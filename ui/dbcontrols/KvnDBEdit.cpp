#include "ui/dbcontrols/KvnDBEdit.h"

#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnDataSource.h"
#include "ui/dbcontrols/KvnFieldMenu.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

TKvnDBEdit::TKvnDBEdit(QWidget* parent) : QLineEdit(parent) {
    InitControl();
    m_link.OnDataChange = [this] { ReadField(); };
    m_link.OnUpdateData = [this] { WriteField(); };
    m_link.OnEditingChange = [this] { UpdateReadOnly(); };
    m_link.OnActiveChange = [this] {
        ReadField();
        UpdateReadOnly();
    };
    connect(this, &QLineEdit::textEdited, this, &TKvnDBEdit::Edited);
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (LookMode() == cmVorn)
            LookRefresh();
    });
}

TKvnDBEdit::~TKvnDBEdit() {
    DoneControl();
}

void TKvnDBEdit::SetDataSource(KvnDataSource* source) {
    m_link.SetDataSource(source);
    ReadField();
}

void TKvnDBEdit::SetDataField(const QString& name) {
    m_link.SetFieldName(name);
    ReadField();
}

void TKvnDBEdit::SetReadOnly(bool value) {
    m_readOnly = value;
    UpdateReadOnly();
    LookRefresh();
}

void TKvnDBEdit::UpdateReadOnly() {
    // The person may not type into a field that cannot be changed; the edit still takes the focus.
    const bool fieldReadOnly = m_link.Field() && !m_link.Field()->CanModify();
    setReadOnly(m_readOnly || m_link.ReadOnly() || fieldReadOnly);
}

void TKvnDBEdit::ReadField() {
    if (m_reading)
        return;
    m_reading = true;
    KvnField* field = m_link.Field();
    setText(field ? (hasFocus() ? field->Text() : field->DisplayText()) : QString());
    m_reading = false;
}

void TKvnDBEdit::WriteField() {
    KvnField* field = m_link.Field();
    KvnDataSource* source = m_link.DataSource();
    if (!field || m_link.ReadOnly() || !source)
        return;
    const KvnDataSetState state = source->State();
    if (state != KvnDataSetState::Edit && state != KvnDataSetState::Insert)
        return;
    if (field->Text() != text())
        field->SetText(text());
}

void TKvnDBEdit::Edited() {
    if (m_reading)
        return;
    // Putting the dataset into edit must not read the field over what was just typed.
    m_reading = true;
    const bool editing = !m_readOnly && !m_link.ReadOnly() && m_link.Edit();
    m_reading = false;
    if (!editing) {
        m_link.Reset();
        ReadField();
        return;
    }
    m_link.Modify();
}

void TKvnDBEdit::CommitPending() {
    if (m_link.Modified())
        m_link.UpdateRecord();
}

void TKvnDBEdit::keyPressEvent(QKeyEvent* event) {
    const int pressed = event->key();
    int key = pressed;
    const Qt::KeyboardModifiers shift = event->modifiers() & ~Qt::KeypadModifier;
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
    if (pressed == Qt::Key_Backspace && shift == Qt::AltModifier && !m_lastText.isEmpty() &&
        m_link.DataSource() && !m_link.FieldName().isEmpty()) {
        if (m_link.Edit() && m_link.Field())
            m_link.Field()->SetText(m_lastText);
        key = 0;
    }
    if (key != 0)
        QLineEdit::keyPressEvent(event);
    // The movement acts on the key as pressed, whatever the designer's handler made of it.
    int copy = pressed;
    HandleNavigationKey(parentWidget(), this, copy, shift);
    m_keyPressedAfterEnter = true;
}

void TKvnDBEdit::focusInEvent(QFocusEvent* event) {
    m_keyPressedAfterEnter = false;
    QLineEdit::focusInEvent(event);
    if (contextMenuPolicy() == Qt::DefaultContextMenu && !m_menu)
        m_menu = TKvnFieldMenu::Build(this, m_link.Field(), true);
    if (!isReadOnly() && ControlState() == acsNormal)
        LookActive();
    if (m_link.Field() && m_link.Field()->DataType() == KvnFieldType::String)
        setCursorPosition(0);
    if (OnEnter)
        OnEnter(this);
}

void TKvnDBEdit::focusOutEvent(QFocusEvent* event) {
    CommitPending();
    QLineEdit::focusOutEvent(event);
    if (!isReadOnly())
        LookPassive();
    m_lastText = text();
    delete m_menu;
    ReadField();
    if (OnExit)
        OnExit(this);
}

void TKvnDBEdit::showEvent(QShowEvent* event) {
    QLineEdit::showEvent(event);
    JoinLookRegistry();
}

void TKvnDBEdit::contextMenuEvent(QContextMenuEvent* event) {
    if (m_menu)
        m_menu->exec(event->globalPos());
    else
        QLineEdit::contextMenuEvent(event);
}
