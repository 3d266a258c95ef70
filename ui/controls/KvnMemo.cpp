#include "ui/controls/KvnMemo.h"

#include "framework/program/KvnProgram.h"
#include "ui/memo/KvnMemoPopupMenu.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>

TKvnMemo::TKvnMemo(QWidget* parent)
    : TKvnControlOf(parent),
      m_binding(this, [this](TKvnOpenDataField& field) { setPlainText(field.AsString()); }) {
    InitControl();
    JoinLookRegistry();
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        SendToDataOpenObject();
        if (OnChange)
            OnChange(this);
    });
}

TKvnMemo::~TKvnMemo() {
    DoneControl();
}

void TKvnMemo::SetReadOnly(bool value) {
    setReadOnly(value);
}

void TKvnMemo::LookRefresh() {
    TKvnProgram* program = TKvnProgram::Current();
    if (program && program->FontSizeShifted())
        SetShiftedFont();
    else if (hasFocus())
        LookActive();
    else
        LookPassive();
}

void TKvnMemo::keyPressEvent(QKeyEvent* event) {
    if (KeyAfterHandlers(this, *event, OnKeyDown) != 0)
        QPlainTextEdit::keyPressEvent(event);
}

void TKvnMemo::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    if (event->reason() != Qt::PopupFocusReason) {
        const auto chosen = [this](QAction* item) { HintChosen(item); };
        if (m_ownMenu) {
            BuildMemoPopupMenu(m_ownMenu, m_hints, PopupDataAdress, chosen, this);
        } else if (!m_menu) {
            m_menu = new QMenu(this);
            m_menu->setObjectName(QStringLiteral("DMenu"));
            m_menu->addSeparator();
            BuildMemoPopupMenu(m_menu, m_hints, PopupDataAdress, chosen, this);
        }
    }
    LookActive();
    if (OnEnter)
        OnEnter(this);
}

void TKvnMemo::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason) {
        delete m_menu;
        if (m_ownMenu) {
            // The hints and their separator carry a tag; the menu's own items do not.
            for (QAction* item : m_ownMenu->actions())
                if (item->data().toInt() != 0)
                    m_ownMenu->removeAction(item);
        }
    }
    LookPassive();
    if (OnExit)
        OnExit(this);
}

void TKvnMemo::contextMenuEvent(QContextMenuEvent* event) {
    if (QMenu* menu = CurrentMenu())
        menu->exec(event->globalPos());
    else
        QPlainTextEdit::contextMenuEvent(event);
}

void TKvnMemo::HintChosen(QAction* item) {
    if (!isEnabled() || isReadOnly())
        return;
    const int index = item->data().toInt() - 1;
    if (index < 0 || index >= m_hints.Count())
        return;
    const QString section = m_hints.SectionName(index);
    QString lines = m_hints.ReadAsMemo(section);
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    while (lines.endsWith(u'\n'))
        lines.chop(1);
    appendPlainText(lines);
}

void TKvnMemo::RegisterOpenDataObject(const QString& name, TKvnOpenDataObject* object, QLabel* label) {
    m_binding.Register(name, {}, object, label);
    SendToDataOpenObject();
}

void TKvnMemo::UnRegisterOpenDataObject(const QString& name, TKvnOpenDataObject* object) {
    m_binding.UnRegister(name, object);
}

void TKvnMemo::SendToDataOpenObject() {
    m_binding.Send(toPlainText());
}
