#include "ui/controls/KvnLabel.h"

TKvnLabel::TKvnLabel(const QString& text, QWidget* parent) : TKvnControlOf(text, parent) {
    InitControl();
    JoinLookRegistry();
}

TKvnLabel::~TKvnLabel() {
    DoneControl();
}
