#include "ui/dbcontrols/KvnDBMemo.h"

#include "framework/dataset/KvnFieldHistory.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnDataSource.h"
#include "ui/dbcontrols/KvnFieldMenu.h"
#include "ui/memo/KvnMemoPopupMenu.h"

#include <QContextMenuEvent>
#include <QKeyEvent>

TKvnDBMemo::TKvnDBMemo(QWidget* parent) : TKvnControlOf(parent) {
    InitControl();
    FollowField(true, [this] { UpdateReadOnly(); });
    connect(this, &QPlainTextEdit::textChanged, this, &TKvnDBMemo::Edited);
}

TKvnDBMemo::~TKvnDBMemo() {
    DoneControl();
}

void TKvnDBMemo::SetReadOnly(bool value) {
    m_readOnly = value;
    UpdateReadOnly();
    LookRefresh();
}

void TKvnDBMemo::UpdateReadOnly() {
    setReadOnly(TypingBarred(m_readOnly));
}

QString TKvnDBMemo::FieldHistoryName() const {
    return ::FieldHistoryName(m_link.Field());
}

void TKvnDBMemo::ReadField() {
    if (m_reading)
        return;
    m_reading = true;
    const QString text = m_link.Field() ? m_link.Field()->AsString() : QString();
    if (toPlainText() != text)
        setPlainText(text);
    m_reading = false;
}

void TKvnDBMemo::WriteField() {
    KvnField* field = WritableField();
    if (!field)
        return;
    if (field->AsString() != toPlainText())
        field->SetAsString(toPlainText());
}

void TKvnDBMemo::Edited() {
    if (m_reading)
        return;
    BeginTyping(m_readOnly);
}

void TKvnDBMemo::CommitPending() {
    CommitTyping();
}

void TKvnDBMemo::keyPressEvent(QKeyEvent* event) {
    if (KeyAfterHandlers(this, *event, OnKeyDown) != 0)
        QPlainTextEdit::keyPressEvent(event);
}

void TKvnDBMemo::ShowDesription(QObject*) {
    if (TKvnFieldMenu::ShowFieldInfo)
        TKvnFieldMenu::ShowFieldInfo(m_link.Field(), {});
}

void TKvnDBMemo::ShowHistory(QObject*) {
    if (TKvnFieldMenu::ShowFieldHistory)
        TKvnFieldMenu::ShowFieldHistory(m_link.Field(), {});
}

void TKvnDBMemo::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    if (event->reason() != Qt::PopupFocusReason) {
        if (!m_ownMenu && !m_menu)
            m_menu = TKvnFieldMenu::Build(this, m_link.Field(), true);
        if (!BlokadaPopUp)
            BuildMemoPopupMenu(
                CurrentMenu(), m_hints, FieldHistoryName(), [this](QAction* item) { HintChosen(item); },
                this);
    }
    LookRefresh();
    if (OnEnter)
        OnEnter(this);
}

void TKvnDBMemo::focusOutEvent(QFocusEvent* event) {
    CommitPending();
    QPlainTextEdit::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason) {
        if (m_ownMenu) {
            for (QAction* item : m_ownMenu->actions())
                if (item->data().toInt() != 0)
                    m_ownMenu->removeAction(item);
        }
        delete m_menu;
    }
    LookRefresh();
    if (OnExit)
        OnExit(this);
}

void TKvnDBMemo::contextMenuEvent(QContextMenuEvent* event) {
    if (QMenu* menu = CurrentMenu())
        menu->exec(event->globalPos());
    else
        QPlainTextEdit::contextMenuEvent(event);
}

void TKvnDBMemo::HintChosen(QAction* item) {
    KvnDataSet* data = m_link.DataSet();
    if (!m_link.Field() || !data || data->RecordCount() == 0 || !isEnabled() || isReadOnly())
        return;
    if (data->State() != KvnDataSetState::Edit && data->State() != KvnDataSetState::Insert)
        data->Edit();
    const int index = item->data().toInt() - 1;
    QString lines =
        index >= 0 && index < m_hints.Count() ? m_hints.ReadAsMemo(m_hints.SectionName(index)) : QString();
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    while (lines.endsWith(u'\n'))
        lines.chop(1);
    appendPlainText(lines.isEmpty() ? item->text().remove(u'&') : lines);
}

void TKvnDBMemo::LookReadOnly() {
    LookFontOnly();
}
