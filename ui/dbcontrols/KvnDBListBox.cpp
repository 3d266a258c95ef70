#include "ui/dbcontrols/KvnDBListBox.h"

#include "framework/program/KvnProgram.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnDataSource.h"
#include "ui/dbcontrols/KvnFieldMenu.h"

#include <QContextMenuEvent>
#include <QKeyEvent>

TKvnDBListBox::TKvnDBListBox(QWidget* parent) : TKvnControlOf(parent) {
    InitControl();
    FollowField(false);
    connect(this, &QListWidget::currentRowChanged, this, &TKvnDBListBox::Chosen);
}

TKvnDBListBox::~TKvnDBListBox() {
    LeaveDictionary();
    DoneControl();
}

void TKvnDBListBox::SetReadOnly(bool value) {
    m_readOnly = value;
    LookRefresh();
}

QString TKvnDBListBox::Value() const {
    if (ActionMode != cmVorn || currentRow() < 0 || currentRow() >= count())
        return {};
    return item(currentRow())->data(Qt::UserRole).toString();
}

void TKvnDBListBox::SetValue(const QString& value) {
    const QSignalBlocker blocker(this);
    const int line = value.isEmpty() ? -1 : m_lines.IndexOfKey(value);
    setCurrentRow(line);
    if (line < 0)
        clearSelection();
}

void TKvnDBListBox::Rebuild() {
    const QSignalBlocker blocker(this);
    clear();
    for (int i = 0; i < m_lines.Count(); ++i) {
        auto* item = new QListWidgetItem(m_lines.Shown(i, ShowType, Separator), this);
        item->setData(Qt::UserRole, m_lines.Key(i));
    }
}

void TKvnDBListBox::LocalRefresh() {
    Rebuild();
    ReadField();
}

void TKvnDBListBox::DictionaryChanged(const QString& text) {
    const QString value = Value();
    m_lines.SetText(text);
    Rebuild();
    SetValue(value);
}

void TKvnDBListBox::ReadField() {
    m_reading = true;
    SetValue(m_link.Field() ? m_link.Field()->AsString() : QString());
    m_reading = false;
}

void TKvnDBListBox::Chosen() {
    if (m_reading)
        return;
    KvnField* field = m_link.Field();
    if (!field)
        return;
    if (m_readOnly || m_link.ReadOnly() || !m_link.Edit()) {
        ReadField();
        return;
    }
    if (field->AsString() != Value()) {
        m_reading = true;
        field->SetAsString(Value());
        m_reading = false;
    }
}

void TKvnDBListBox::keyPressEvent(QKeyEvent* event) {
    if (KeyAfterHandlers(this, *event, OnKeyDown) == 0 || m_readOnly)
        return;
    QListWidget::keyPressEvent(event);
}

void TKvnDBListBox::mousePressEvent(QMouseEvent* event) {
    if (!m_readOnly)
        QListWidget::mousePressEvent(event);
}

void TKvnDBListBox::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    if (contextMenuPolicy() == Qt::DefaultContextMenu && !m_menu)
        m_menu = TKvnFieldMenu::Build(this, m_link.Field(), false);
    LookRefresh();
    if (OnEnter)
        OnEnter(this);
}

void TKvnDBListBox::focusOutEvent(QFocusEvent* event) {
    QListWidget::focusOutEvent(event);
    delete m_menu;
    LookRefresh();
    if (OnExit)
        OnExit(this);
}

void TKvnDBListBox::showEvent(QShowEvent* event) {
    QListWidget::showEvent(event);
    JoinLookRegistry();
}

void TKvnDBListBox::contextMenuEvent(QContextMenuEvent* event) {
    if (m_menu)
        m_menu->exec(event->globalPos());
}

void TKvnDBListBox::LookReadOnly() {
    if (TKvnProgram* program = TKvnProgram::Current()) {
        SetColour(program->ColorReadOnly);
        SetShiftedFont();
        update();
    }
}

void TKvnDBListBox::LookPlain() {
    SetColour(m_initialColour);
    update();
}
