#include "ui/controls/KvnControl.h"

#include "framework/program/KvnProgram.h"
#include "ui/actions/KvnCustomAction.h"

#include <QComboBox>
#include <QPalette>
#include <QWidget>

void TKvnControl::InitControl() {
    m_initialFont = Widget()->font();
    m_initialColour = Widget()->palette().color(QPalette::Base);
}

void TKvnControl::DoneControl() {
    try {
        SetKvnAction(nullptr);
        LeaveLookRegistry();
    } catch (const std::exception&) {
        // A control that cannot leave its action or the registry must not stop its window closing.
    }
}

void TKvnControl::SetKvnAction(TKvnCustomAction* action) {
    if (m_action == action)
        return;
    if (m_action)
        m_action->UnRegisterControl(Widget());
    m_action = action;
    if (action)
        action->RegisterControl(Widget());
}

void TKvnControl::JoinLookRegistry() {
    if (m_inRegistry || m_lookMode != cmVorn)
        return;
    m_inRegistry = true;
    RegisterLookControl(Widget(), [this](QObject*) { LookRefresh(); });
}

void TKvnControl::LeaveLookRegistry() {
    if (!m_inRegistry)
        return;
    m_inRegistry = false;
    UnRegisterLookControl(Widget());
}

void TKvnControl::SetLookMode(TKvnControlMode mode) {
    if (mode == m_lookMode)
        return;
    LeaveLookRegistry();
    m_lookMode = mode;
    if (mode == cmVorn)
        JoinLookRegistry();
    else
        LookRefresh();
}

void TKvnControl::LookRefresh() {
    TKvnProgram* program = TKvnProgram::Current();
    if (program && program->FontSizeShifted()) {
        SetShiftedFont();
        return;
    }
    if (m_lookMode == cmStandard) {
        LookPlain();
        return;
    }
    if (ControlState() == acsWarning)
        LookWarning();
    else if (ReadOnly())
        LookReadOnly();
    else if (Widget()->hasFocus())
        LookActive();
    else
        LookPassive();
}

void TKvnControl::SetColour(const QColor& colour) {
    if (!colour.isValid())
        return;
    QWidget* widget = Widget();
    QPalette palette = widget->palette();
    if (palette.color(QPalette::Base) == colour)
        return;
    palette.setColor(QPalette::Base, colour);
    // A combo box without an edit part paints its face with the button colour.
    if (qobject_cast<QComboBox*>(widget))
        palette.setColor(QPalette::Button, colour);
    widget->setPalette(palette);
}

void TKvnControl::SetShiftedFont() {
    TKvnProgram* program = TKvnProgram::Current();
    if (!program)
        return;
    QFont font = m_initialFont;
    if (m_initialFont.pointSizeF() > 0)
        font.setPointSizeF(m_initialFont.pointSizeF() + program->FontSizeShift());
    else if (m_initialFont.pixelSize() > 0)
        font.setPixelSize(m_initialFont.pixelSize() + program->FontSizeShift());
    if (Widget()->font() != font)
        Widget()->setFont(font);
}

void TKvnControl::LookPassive() {
    if (TKvnProgram* program = TKvnProgram::Current()) {
        SetColour(program->ColorPassive);
        SetShiftedFont();
        Widget()->update();
    }
}

void TKvnControl::LookActive() {
    if (TKvnProgram* program = TKvnProgram::Current()) {
        SetColour(program->ColorActive);
        SetShiftedFont();
        Widget()->update();
    }
}

void TKvnControl::LookWarning() {
    if (TKvnProgram* program = TKvnProgram::Current()) {
        SetColour(program->ColorWarning);
        SetShiftedFont();
        Widget()->update();
    }
}

void TKvnControl::LookReadOnly() {
    LookFontOnly();
}

void TKvnControl::LookFontOnly() {
    if (TKvnProgram::Current())
        SetShiftedFont();
}

void TKvnControl::LookPlain() {
    SetColour(m_initialColour);
    if (Widget()->font() != m_initialFont)
        Widget()->setFont(m_initialFont);
    Widget()->update();
}
