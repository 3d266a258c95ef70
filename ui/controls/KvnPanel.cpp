#include "ui/controls/KvnPanel.h"

TKvnPanel::TKvnPanel(QWidget* parent) : TKvnControlOf(parent) {
    setFrameShape(QFrame::StyledPanel);
    InitControl();
}

TKvnPanel::~TKvnPanel() {
    DoneControl();
}
