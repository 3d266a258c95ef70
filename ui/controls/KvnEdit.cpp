#include "ui/controls/KvnEdit.h"

#include "platform/core/KvnFormat.h"

#include <QKeyEvent>
#include <QLabel>

using namespace KvnFormat;

namespace {

QString NumberChars(const QString& text) {
    QString result;
    for (const QChar c : text)
        if (QStringLiteral("-+0123456789,.").contains(c))
            result += c;
    return result;
}

QString WithoutBlanks(QString text) {
    text.remove(u' ');
    text.remove(QChar(0xA0));
    return text;
}

} // namespace

TKvnEdit::TKvnEdit(QWidget* parent)
    : TKvnControlOf(parent),
      m_binding(this, [this](TKvnOpenDataField& field) { setText(field.AsString()); }) {
    InitControl();
    connect(this, &QLineEdit::textChanged, this, &TKvnEdit::Changed);
}

TKvnEdit::~TKvnEdit() {
    DoneControl();
}

void TKvnEdit::SetReadOnly(bool value) {
    if (value != isReadOnly())
        setReadOnly(value);
    LookRefresh();
}

double TKvnEdit::AsFloat() const {
    return TextToFloat(NumberChars(text())).value_or(0.0);
}

void TKvnEdit::SetAsFloat(double value) {
    setText(NumberFormat.isEmpty() ? FloatToText(value) : FormatFloat(NumberFormat, value));
}

int TKvnEdit::AsInteger() const {
    return int(TextToInteger(NumberChars(text())).value_or(0));
}

void TKvnEdit::SetAsInteger(int value) {
    setText(QString::number(value));
}

void TKvnEdit::keyPressEvent(QKeyEvent* event) {
    int key = event->key();
    const Qt::KeyboardModifiers shift = event->modifiers() & ~Qt::KeypadModifier;
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
    if (key == Qt::Key_Backspace && shift == Qt::AltModifier && !m_lastText.isEmpty()) {
        setText(m_lastText);
        key = 0;
    }
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (key != 0 && (JumpOnReturn || !enter))
        HandleNavigationKey(parentWidget(), this, key, shift);
    m_keyPressedAfterEnter = true;
    if (key == 0)
        return;
    QLineEdit::keyPressEvent(event);
}

void TKvnEdit::focusInEvent(QFocusEvent* event) {
    m_keyPressedAfterEnter = false;
    QLineEdit::focusInEvent(event);
    if (!NumberFormat.isEmpty()) {
        setText(WithoutBlanks(FormatFloat(NumberFormat, AsFloat())));
        selectAll();
    }
    LookActive();
    if (OnEnter)
        OnEnter(this);
}

void TKvnEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (!isReadOnly())
        m_lastText = text();
    if (!NumberFormat.isEmpty())
        setText(FormatFloat(NumberFormat, AsFloat()));
    LookPassive();
    if (OnExit)
        OnExit(this);
    SendToDataOpenObject();
}

void TKvnEdit::showEvent(QShowEvent* event) {
    QLineEdit::showEvent(event);
    JoinLookRegistry();
}

void TKvnEdit::Changed() {
    if (LookMode() == cmVorn)
        LookRefresh();
    SendToDataOpenObject();
}

void TKvnEdit::RegisterOpenDataObject(const QString& name, TKvnOpenDataObject* object, QLabel* label) {
    m_binding.Register(name, {}, object, label);
    m_binding.Send(text());
}

void TKvnEdit::UnRegisterOpenDataObject(const QString& name, TKvnOpenDataObject* object) {
    m_binding.UnRegister(name, object);
}

void TKvnEdit::SendToDataOpenObject() {
    m_binding.Send(text());
}
