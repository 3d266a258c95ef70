#include "ui/controls/KvnListBox.h"

#include "framework/program/KvnProgram.h"

#include <QKeyEvent>
#include <QLabel>

TKvnListBox::TKvnListBox(QWidget* parent)
    : TKvnControlOf(parent),
      m_binding(this, [this](TKvnOpenDataField& field) { SetValue(field.AsString()); }) {
    InitControl();
    SetShiftedFont();
    connect(this, &QListWidget::itemClicked, this, &TKvnListBox::Clicked);
}

TKvnListBox::~TKvnListBox() {
    LeaveDictionary();
    DoneControl();
}

void TKvnListBox::SetReadOnly(bool value) {
    if (ActionMode != cmVorn)
        return;
    if (value && !m_readOnly)
        m_saved = SelectedRows();
    m_readOnly = value;
    for (QAction* item : actions())
        item->setEnabled(!value);
}

void TKvnListBox::LookRefresh() {
    if (TKvnProgram* program = TKvnProgram::Current(); program && program->FontSizeShifted()) {
        SetShiftedFont();
        update();
    }
}

void TKvnListBox::SetMultiSelect(bool value) {
    setSelectionMode(value ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
}

void TKvnListBox::Rebuild() {
    const QSignalBlocker blocker(this);
    clear();
    for (int i = 0; i < m_lines.Count(); ++i) {
        auto* item = new QListWidgetItem(m_lines.Shown(i, ShowType, Separator), this);
        item->setData(Qt::UserRole, m_lines.Key(i));
        if (OnItemColor) {
            QColor colour(Qt::black);
            OnItemColor(this, m_lines.Key(i), colour);
            item->setForeground(colour);
        }
    }
}

QList<int> TKvnListBox::SelectedRows() const {
    QList<int> rows;
    for (int i = 0; i < count(); ++i)
        if (item(i)->isSelected())
            rows << i;
    return rows;
}

void TKvnListBox::SelectRows(const QList<int>& rows) {
    const QSignalBlocker blocker(this);
    clearSelection();
    for (int row : rows)
        if (row >= 0 && row < count())
            item(row)->setSelected(true);
    if (!MultiSelect())
        setCurrentRow(rows.isEmpty() ? -1 : rows.first());
}

QString TKvnListBox::Value() const {
    if (ActionMode != cmVorn)
        return {};
    QStringList keys;
    for (int row : SelectedRows())
        keys << item(row)->data(Qt::UserRole).toString();
    if (!MultiSelect())
        return keys.isEmpty() ? QString() : keys.first();
    return keys.join(u';');
}

void TKvnListBox::SetValue(const QString& value) {
    if (ActionMode != cmVorn)
        return;
    QList<int> rows;
    if (MultiSelect()) {
        for (const QString& part : value.trimmed().split(u';'))
            if (const int line = m_lines.IndexOfKey(part.trimmed()); line >= 0)
                rows << line;
    } else if (const int line = m_lines.IndexOfKey(value); line >= 0) {
        rows << line;
    }
    SelectRows(rows);
}

QString TKvnListBox::Name() const {
    QStringList names;
    for (int row : SelectedRows())
        if (row < m_lines.Count())
            names << m_lines.Description(row);
    return names.join(QStringLiteral(", "));
}

void TKvnListBox::UnSelectAll() {
    if (MultiSelect())
        SelectRows({});
}

void TKvnListBox::SelectAllItems() {
    if (!MultiSelect())
        return;
    QList<int> rows;
    for (int i = 0; i < count(); ++i)
        rows << i;
    SelectRows(rows);
}

void TKvnListBox::SelectInvert() {
    if (!MultiSelect())
        return;
    QList<int> rows;
    const QList<int> selected = SelectedRows();
    for (int i = 0; i < count(); ++i)
        if (!selected.contains(i))
            rows << i;
    SelectRows(rows);
}

void TKvnListBox::LocalRefresh() {
    Rebuild();
}

void TKvnListBox::DictionaryChanged(const QString& text) {
    if (ActionMode != cmVorn)
        return;
    const QString value = Value();
    m_lines.SetText(text);
    Rebuild();
    SetValue(value);
}

void TKvnListBox::Clicked() {
    if (m_readOnly)
        SelectRows(m_saved);
    m_binding.Send(Name(), Value());
    if (OnClick)
        OnClick(this);
}

void TKvnListBox::keyPressEvent(QKeyEvent* event) {
    if (KeyAfterHandlers(this, *event, OnKeyDown) == 0 || m_readOnly)
        return;
    QListWidget::keyPressEvent(event);
}

void TKvnListBox::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    if (OnEnter)
        OnEnter(this);
}

void TKvnListBox::focusOutEvent(QFocusEvent* event) {
    QListWidget::focusOutEvent(event);
    if (OnExit)
        OnExit(this);
}

void TKvnListBox::showEvent(QShowEvent* event) {
    QListWidget::showEvent(event);
    JoinLookRegistry();
}

void TKvnListBox::RegisterOpenDataObject(const QString& name, const QString& keyName,
                                         TKvnOpenDataObject* object, QLabel* label) {
    m_binding.Register(name, keyName, object, label);
    m_binding.Send(Name(), Value());
}

void TKvnListBox::UnRegisterOpenDataObject(const QString& name, TKvnOpenDataObject* object) {
    m_binding.UnRegister(name, object);
}
