#include "ui/controls/KvnPanel.h"

TKvnPanel::TKvnPanel(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::StyledPanel);
    InitControl();
}

TKvnPanel::~TKvnPanel() {
    DoneControl();
}
