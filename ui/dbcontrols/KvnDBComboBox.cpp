#include "ui/dbcontrols/KvnDBComboBox.h"

#include "framework/program/KvnProgram.h"
#include "platform/data/KvnDataSource.h"
#include "platform/data/KvnField.h"
#include "ui/dbcontrols/KvnFieldMenu.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <algorithm>

namespace {

bool TypedCharacter(const QString& text) {
    if (text.size() != 1)
        return false;
    const QChar c = text.at(0);
    return c.isLetterOrNumber() || c == u' ';
}

} // namespace

TKvnDBComboBox::TKvnDBComboBox(QWidget* parent) : TKvnControlOf(parent) {
    InitControl();
    setToolTip({});
    FollowField(true);
    connect(this, &QComboBox::activated, this, [this] {
        if (m_listOpen || ActionMode != cmVorn || !CanWrite())
            return;
        if (m_link.Edit())
            WriteField();
        if (OnChange)
            OnChange(this);
    });
}

TKvnDBComboBox::~TKvnDBComboBox() {
    LeaveDictionary();
    DoneControl();
}

void TKvnDBComboBox::SetReadOnly(bool value) {
    m_readOnly = value;
    LookRefresh();
}

bool TKvnDBComboBox::CanWrite() const {
    return !m_readOnly && m_link.DataSource() && !m_link.FieldName().isEmpty() && m_link.CanModify();
}

QString TKvnDBComboBox::Value() const {
    return currentIndex() < 0 ? QString() : itemData(currentIndex()).toString();
}

void TKvnDBComboBox::SetValue(const QString& value) {
    int index = -1;
    for (int i = 0; i < count() && !value.isEmpty(); ++i)
        if (m_lines.Lines().at(i).contains(u'=') &&
            itemData(i).toString().compare(value, Qt::CaseInsensitive) == 0) {
            index = i;
            break;
        }
    setCurrentIndex(index);
    setToolTip(Name());
}

QString TKvnDBComboBox::Name() const {
    if (ActionMode != cmVorn || currentIndex() < 0)
        return {};
    const int line = m_lines.IndexOfKey(Value());
    return line < 0 ? QString() : m_lines.Description(line);
}

void TKvnDBComboBox::Rebuild() {
    const QSignalBlocker blocker(this);
    clear();
    for (int i = 0; i < m_lines.Count(); ++i)
        addItem(m_lines.Shown(i, ShowType, Separator), m_lines.Key(i));
}

void TKvnDBComboBox::LocalRefresh() {
    Rebuild();
    ReadField();
}

void TKvnDBComboBox::DictionaryChanged(const QString& text) {
    const QString value = Value();
    m_lines.SetText(text);
    m_allLines = m_lines;
    Rebuild();
    SetValue(value);
}

void TKvnDBComboBox::ReadField() {
    if (m_reading)
        return;
    m_reading = true;
    const QSignalBlocker blocker(this);
    SetValue(m_link.Field() ? m_link.Field()->AsString() : QString());
    m_reading = false;
}

void TKvnDBComboBox::WriteField() {
    KvnField* field = WritableField();
    if (!field)
        return;
    if (field->AsString() != Value()) {
        m_reading = true;
        field->SetAsString(Value());
        m_reading = false;
    }
}

void TKvnDBComboBox::Filter() {
    const QSignalBlocker blocker(this);
    const QString typed = m_buffer.trimmed().toUpper();
    if (typed.isEmpty()) {
        m_lines = m_allLines;
        Rebuild();
        return;
    }
    QStringList words;
    for (const QString& word : typed.split(u' ')) {
        if (word.isEmpty())
            break;
        words << word;
    }
    QStringList matching;
    for (const QString& line : m_allLines.Lines()) {
        const QString upper = line.toUpper();
        if (std::all_of(words.begin(), words.end(), [&](const QString& w) { return upper.contains(w); }))
            matching << upper;
    }
    m_lines.SetLines(matching);
    Rebuild();
    setCurrentIndex(count() > 0 ? 0 : -1);
}

QString TKvnDBComboBox::IdentifiersCaption() const {
    return ShowType == stName ? QStringLiteral("Pokaż identyfikatory słownikowe")
                              : QStringLiteral("Ukryj identyfikatory słownikowe");
}

void TKvnDBComboBox::ToggleIdentifiers() {
    ShowType = ShowType == stName ? stBoth : stName;
    if (m_identifiers)
        m_identifiers->setText(IdentifiersCaption());
    const QString value = Value();
    Rebuild();
    SetValue(value);
}

void TKvnDBComboBox::paintEvent(QPaintEvent*) {
    // While the person filters, the box shows what was typed instead of the entry.
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    if (m_focused && m_listOpen && !m_buffer.isEmpty())
        option.currentText = m_buffer;
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void TKvnDBComboBox::showPopup() {
    m_listOpen = true;
    QComboBox::showPopup();
}

void TKvnDBComboBox::hidePopup() {
    QComboBox::hidePopup();
    m_listOpen = false;
}

void TKvnDBComboBox::keyPressEvent(QKeyEvent* event) {
    int key = event->key();
    const Qt::KeyboardModifiers shift = event->modifiers() & ~Qt::KeypadModifier;
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
    const bool vorn = ActionMode == cmVorn;
    // Qt hands over each typed character once, so every one is taken.
    if (vorn && !m_readOnly && (shift & ~Qt::ShiftModifier) == Qt::NoModifier &&
        TypedCharacter(event->text())) {
        m_buffer += event->text();
        if (!m_listOpen)
            showPopup();
        Filter();
        return;
    }
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && shift == Qt::NoModifier && !m_listOpen) {
        showPopup();
        return;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && shift == Qt::NoModifier && vorn && CanWrite()) {
        if (m_listOpen)
            hidePopup();
        if (m_link.Edit())
            WriteField();
    }
    if (key == Qt::Key_Delete && shift == Qt::NoModifier) {
        if (CanWrite() && m_link.Edit()) {
            SetValue(Init);
            WriteField();
            if (OnChange)
                OnChange(this);
        }
        return;
    }
    if (key == Qt::Key_Backspace && shift == Qt::NoModifier && vorn) {
        m_buffer.chop(1);
        Filter();
        return;
    }
    if (key != 0)
        HandleNavigationKey(parentWidget(), this, key, shift);
    if (key == 0 || key == Qt::Key_Return || key == Qt::Key_Enter)
        return;
    QComboBox::keyPressEvent(event);
}

void TKvnDBComboBox::focusInEvent(QFocusEvent* event) {
    QComboBox::focusInEvent(event);
    if (m_focused)
        return; // back from its own list
    m_focused = true;
    m_buffer.clear();
    m_allLines = m_lines;
    if (contextMenuPolicy() == Qt::DefaultContextMenu && !m_menu) {
        m_menu = TKvnFieldMenu::Build(this, m_link.Field(), true, Dictionary(), m_lines.Text());
        if (ShowType != stValue && ActionMode == cmVorn && !m_lines.IsEmpty()) {
            m_identifiers = new QAction(IdentifiersCaption(), m_menu);
            m_identifiers->setObjectName(QStringLiteral("DMenuDict"));
            connect(m_identifiers, &QAction::triggered, this, &TKvnDBComboBox::ToggleIdentifiers);
            const QList<QAction*> items = m_menu->actions();
            m_menu->insertAction(items.size() > 1 ? items.at(1) : nullptr, m_identifiers);
        }
    }
    setToolTip(Name());
    if (OnEnter)
        OnEnter(this);
    LookRefresh();
}

void TKvnDBComboBox::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    if (event->reason() == Qt::PopupFocusReason || m_listOpen)
        return; // the list of this box took the focus
    m_focused = false;
    m_buffer.clear();
    const QString value = Value();
    m_lines = m_allLines;
    Rebuild();
    SetValue(value);
    if (m_menu && !m_menu->isVisible())
        delete m_menu;
    LookRefresh();
    if (OnExit)
        OnExit(this);
}

void TKvnDBComboBox::showEvent(QShowEvent* event) {
    QComboBox::showEvent(event);
    JoinLookRegistry();
    LookRefresh();
}

void TKvnDBComboBox::contextMenuEvent(QContextMenuEvent* event) {
    if (m_menu)
        m_menu->exec(event->globalPos());
}

void TKvnDBComboBox::LookReadOnly() {
    if (TKvnProgram* program = TKvnProgram::Current()) {
        SetColour(program->ColorReadOnly);
        SetShiftedFont();
        update();
    }
}
