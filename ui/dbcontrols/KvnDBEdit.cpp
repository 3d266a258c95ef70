#include "ui/dbcontrols/KvnDBEdit.h"

#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnDataSource.h"
#include "ui/dbcontrols/KvnFieldMenu.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <vector>

namespace {

// The places of a Qt input mask: true for a separator, false for a place the person types into.
// The case switches and the reserved brackets take no place; a backslash makes the next character
// a separator.
std::vector<bool> MaskPlaces(const QString& mask) {
    std::vector<bool> places;
    bool escape = false;
    for (const QChar c : mask) {
        if (escape) {
            places.push_back(true);
            escape = false;
        } else if (c == u'\\') {
            escape = true;
        } else if (!QStringView(u"<>!{}[]").contains(c)) {
            places.push_back(!QStringView(u"AaNnXx90DdHhBb#").contains(c));
        }
    }
    return places;
}

} // namespace

QString TKvnDBEdit::FieldText() const {
    QString mask = inputMask();
    if (mask.isEmpty())
        return text();
    // The getter gives "mask;blank".
    QChar blank = u' ';
    if (const qsizetype semicolon = mask.lastIndexOf(u';');
        semicolon > 0 && mask.at(semicolon - 1) != u'\\') {
        if (semicolon + 1 < mask.size())
            blank = mask.at(semicolon + 1);
        mask.truncate(semicolon);
    }
    const std::vector<bool> places = MaskPlaces(mask);
    const QString shown = displayText();
    if (qsizetype(places.size()) != shown.size())
        return text();
    qsizetype last = -1;
    for (qsizetype i = 0; i < shown.size(); ++i)
        if (!places[size_t(i)] && shown.at(i) != blank)
            last = i;
    QString value;
    for (qsizetype i = 0; i <= last; ++i)
        if (places[size_t(i)] || shown.at(i) != blank)
            value += shown.at(i);
    return value;
}

TKvnDBEdit::TKvnDBEdit(QWidget* parent) : TKvnControlOf(parent) {
    InitControl();
    FollowField(true, [this] { UpdateReadOnly(); });
    connect(this, &QLineEdit::textEdited, this, &TKvnDBEdit::Edited);
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (LookMode() == cmVorn)
            LookRefresh();
    });
}

TKvnDBEdit::~TKvnDBEdit() {
    DoneControl();
}

void TKvnDBEdit::SetReadOnly(bool value) {
    m_readOnly = value;
    UpdateReadOnly();
    LookRefresh();
}

void TKvnDBEdit::UpdateReadOnly() {
    // The person may not type into a field that cannot be changed; the edit still takes the focus.
    setReadOnly(TypingBarred(m_readOnly));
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
    KvnField* field = WritableField();
    if (!field)
        return;
    if (const QString value = FieldText(); field->Text() != value)
        field->SetText(value);
}

void TKvnDBEdit::Edited() {
    if (m_reading)
        return;
    // Putting the dataset into edit must not read the field over what was just typed.
    if (!BeginTyping(m_readOnly))
        ReadField();
}

void TKvnDBEdit::CommitPending() {
    CommitTyping();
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
    m_lastText = FieldText();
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
