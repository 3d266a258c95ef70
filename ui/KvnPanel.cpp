#include "ui/KvnPanel.h"

TKvnPanel::TKvnPanel(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::StyledPanel);
    InitControl();
}

TKvnPanel::~TKvnPanel() {
    DoneControl();
}
