#include "ui/controls/KvnCheckListBox.h"

#include "framework/program/KvnProgram.h"

#include <QKeyEvent>
#include <QLabel>

TKvnCheckListBox::TKvnCheckListBox(QWidget* parent)
    : TKvnControlOf(parent),
      m_binding(this, [this](TKvnOpenDataField& field) { SetValue(field.AsString()); }) {
    InitControl();
    connect(this, &QListWidget::itemChanged, this, &TKvnCheckListBox::CheckChanged);
}

TKvnCheckListBox::~TKvnCheckListBox() {
    LeaveDictionary();
    DoneControl();
}

void TKvnCheckListBox::SetReadOnly(bool value) {
    m_readOnly = value;
    LookRefresh();
}

void TKvnCheckListBox::Rebuild() {
    const QSignalBlocker blocker(this);
    clear();
    for (int i = 0; i < m_lines.Count(); ++i) {
        auto* item = new QListWidgetItem(
            ActionMode == cmVorn ? m_lines.Shown(i, ShowType, Separator) : m_lines.Key(i), this);
        item->setData(Qt::UserRole, m_lines.Key(i));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        if (OnItemColor) {
            QColor colour(Qt::black);
            OnItemColor(this, m_lines.Key(i), colour);
            item->setForeground(colour);
        }
    }
}

void TKvnCheckListBox::SetChecks(const std::function<bool(int)>& checked) {
    const QSignalBlocker blocker(this);
    for (int i = 0; i < count(); ++i)
        item(i)->setCheckState(checked(i) ? Qt::Checked : Qt::Unchecked);
}

QString TKvnCheckListBox::Value() const {
    QStringList parts;
    for (int i = 0; i < count(); ++i) {
        const bool on = item(i)->checkState() == Qt::Checked;
        const QString key = item(i)->data(Qt::UserRole).toString();
        if (ValueIsMemo)
            parts << key + (on ? QStringLiteral("=T") : QStringLiteral("=F"));
        else if (on)
            parts << key;
    }
    return parts.join(ValueIsMemo ? QString(u'\n') : QString(FieldValuesSeparator));
}

void TKvnCheckListBox::SetValue(const QString& value) {
    m_setByDictionaryValue = false;
    m_lastValue = value;
    QStringList checkedKeys;
    if (ValueIsMemo) {
        for (const QString& line : value.split(u'\n'))
            if (line.section(u'=', 1).trimmed().toUpper() == u"T")
                checkedKeys << line.section(u'=', 0, 0).trimmed();
    } else {
        checkedKeys = value.split(FieldValuesSeparator);
    }
    SetChecks([&](int i) {
        return checkedKeys.contains(item(i)->data(Qt::UserRole).toString(), Qt::CaseInsensitive);
    });
    ValueChanged(this);
    Send();
}

QString TKvnCheckListBox::DictionaryValue() const {
    QStringList lines;
    for (int i = 0; i < count() && i < m_lines.Count(); ++i)
        if (item(i)->checkState() == Qt::Checked)
            lines << m_lines.Lines().at(i);
    return lines.join(u'\n');
}

void TKvnCheckListBox::SetDictionaryValue(const QString& value) {
    m_setByDictionaryValue = true;
    m_lastValue = value;
    QStringList keys;
    for (const QString& line : value.split(u'\n'))
        keys << line.section(u'=', 0, 0);
    SetChecks([&](int i) { return keys.contains(item(i)->data(Qt::UserRole).toString()); });
}

QString TKvnCheckListBox::Name() const {
    QStringList names;
    for (int i = 0; i < count() && i < m_lines.Count(); ++i)
        if (item(i)->checkState() == Qt::Checked)
            names << m_lines.Description(i);
    return names.join(QStringLiteral(", "));
}

bool TKvnCheckListBox::IsChecked(const QString& key) const {
    const int line = m_lines.IndexOfKey(key);
    return line >= 0 && line < count() && item(line)->checkState() == Qt::Checked;
}

void TKvnCheckListBox::ClearChecked() {
    SetChecks([](int) { return false; });
    Send();
}

void TKvnCheckListBox::AllCheck() {
    SetChecks([](int) { return true; });
    Send();
}

void TKvnCheckListBox::LocalRefresh() {
    Rebuild();
    Send();
}

void TKvnCheckListBox::DictionaryChanged(const QString& text) {
    const QString value = Value();
    m_lines.SetText(text);
    Rebuild();
    // Only a single checked key survives a change of the dictionary.
    bool single = false;
    for (int i = 0; i < count(); ++i)
        single = single || item(i)->data(Qt::UserRole).toString() == value;
    if (single)
        SetValue(value);
}

void TKvnCheckListBox::CheckChanged() {
    if (m_applying)
        return;
    if (m_readOnly) {
        m_applying = true;
        if (m_setByDictionaryValue)
            SetDictionaryValue(m_lastValue);
        else
            SetValue(m_lastValue);
        m_applying = false;
        return;
    }
    ValueChanged(this);
    Send();
    if (OnClickCheck)
        OnClickCheck(this);
}

void TKvnCheckListBox::ValueChanged(QObject*) {}

void TKvnCheckListBox::Send() {
    m_binding.Send(Name(), Value());
}

void TKvnCheckListBox::keyPressEvent(QKeyEvent* event) {
    int key = event->key();
    if (OnKeyDown)
        OnKeyDown(this, key, event->modifiers());
    if (key == 0 || (m_readOnly && (key == Qt::Key_Space || key == Qt::Key_Select)))
        return;
    QListWidget::keyPressEvent(event);
}

void TKvnCheckListBox::mousePressEvent(QMouseEvent* event) {
    if (!m_readOnly)
        QListWidget::mousePressEvent(event);
}

void TKvnCheckListBox::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_readOnly)
        QListWidget::mouseReleaseEvent(event);
}

void TKvnCheckListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!m_readOnly)
        QListWidget::mouseDoubleClickEvent(event);
}

void TKvnCheckListBox::focusInEvent(QFocusEvent* event) {
    CreatePopup(this);
    QListWidget::focusInEvent(event);
    if (!m_readOnly)
        LookRefresh();
    if (OnEnter)
        OnEnter(this);
}

void TKvnCheckListBox::focusOutEvent(QFocusEvent* event) {
    FreePopup(this);
    QListWidget::focusOutEvent(event);
    if (!m_readOnly)
        LookRefresh();
    if (OnExit)
        OnExit(this);
}

void TKvnCheckListBox::showEvent(QShowEvent* event) {
    QListWidget::showEvent(event);
    JoinLookRegistry();
}

void TKvnCheckListBox::LookRefresh() {
    // The box keeps its own colour in every state; only the font follows the program.
    TKvnProgram* program = TKvnProgram::Current();
    if (program && program->FontSizeShifted()) {
        SetShiftedFont();
        return;
    }
    SetColour(m_initialColour);
    if (LookMode() == cmVorn)
        SetShiftedFont();
    update();
}

void TKvnCheckListBox::RegisterOpenDataObject(const QString& name, const QString& keyName,
                                              TKvnOpenDataObject* object, QLabel* label) {
    m_binding.Register(name, keyName, object, label);
    Send();
}

void TKvnCheckListBox::UnRegisterOpenDataObject(const QString& name, TKvnOpenDataObject* object) {
    m_binding.UnRegister(name, object);
}
