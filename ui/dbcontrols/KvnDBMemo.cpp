#include "ui/dbcontrols/KvnDBMemo.h"

#include "framework/dataset/KvnFieldHistory.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnDataSource.h"
#include "ui/dbcontrols/KvnFieldMenu.h"
#include "ui/memo/KvnMemoPopupMenu.h"

#include <QContextMenuEvent>
#include <QKeyEvent>

TKvnDBMemo::TKvnDBMemo(QWidget* parent) : QPlainTextEdit(parent) {
    InitControl();
    m_link.OnDataChange = [this] { ReadField(); };
    m_link.OnUpdateData = [this] { WriteField(); };
    m_link.OnEditingChange = [this] { UpdateReadOnly(); };
    m_link.OnActiveChange = [this] {
        ReadField();
        UpdateReadOnly();
    };
    connect(this, &QPlainTextEdit::textChanged, this, &TKvnDBMemo::Edited);
}

TKvnDBMemo::~TKvnDBMemo() {
    DoneControl();
}

void TKvnDBMemo::SetDataSource(KvnDataSource* source) {
    m_link.SetDataSource(source);
    ReadField();
}

void TKvnDBMemo::SetDataField(const QString& name) {
    m_link.SetFieldName(name);
    ReadField();
}

void TKvnDBMemo::SetReadOnly(bool value) {
    m_readOnly = value;
    UpdateReadOnly();
    LookRefresh();
}

void TKvnDBMemo::UpdateReadOnly() {
    const bool fieldReadOnly = m_link.Field() && !m_link.Field()->CanModify();
    setReadOnly(m_readOnly || m_link.ReadOnly() || fieldReadOnly);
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
    KvnField* field = m_link.Field();
    KvnDataSource* source = m_link.DataSource();
    if (!field || m_link.ReadOnly() || !source)
        return;
    if (source->State() != KvnDataSetState::Edit && source->State() != KvnDataSetState::Insert)
        return;
    if (field->AsString() != toPlainText())
        field->SetAsString(toPlainText());
}

void TKvnDBMemo::Edited() {
    if (m_reading)
        return;
    m_reading = true;
    const bool editing = !m_readOnly && !m_link.ReadOnly() && m_link.Edit();
    m_reading = false;
    if (!editing) {
        m_link.Reset();
        return;
    }
    m_link.Modify();
}

void TKvnDBMemo::CommitPending() {
    if (m_link.Modified())
        m_link.UpdateRecord();
}

void TKvnDBMemo::keyPressEvent(QKeyEvent* event) {
    int key = event->key();
    const Qt::KeyboardModifiers shift = event->modifiers() & ~Qt::KeypadModifier;
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
    if (key != 0)
        HandleNavigationKey(parentWidget(), this, key, shift);
    if (key != 0)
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
