#include "ui/controls/KvnTreeView.h"

#include "framework/program/KvnProgram.h"

#include <QPalette>

TKvnTreeView::TKvnTreeView(QWidget* parent) : TKvnControlOf(parent) {
    InitControl();
    SetShiftedFont();
    // The selection stays visible without the focus.
    QPalette colours = palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight,
                     colours.color(QPalette::Active, QPalette::Highlight));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     colours.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(colours);
}

TKvnTreeView::~TKvnTreeView() {
    DoneControl();
}

void TKvnTreeView::LookRefresh() {
    if (TKvnProgram* program = TKvnProgram::Current(); program && program->FontSizeShifted())
        SetShiftedFont();
}

void TKvnTreeView::showEvent(QShowEvent* event) {
    QTreeWidget::showEvent(event);
    JoinLookRegistry();
}
