#include "ui/controls/KvnGroupBox.h"

TKvnGroupBox::TKvnGroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {
    InitControl();
}

TKvnGroupBox::~TKvnGroupBox() {
    DoneControl();
}
