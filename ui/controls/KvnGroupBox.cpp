#include "ui/controls/KvnGroupBox.h"

TKvnGroupBox::TKvnGroupBox(const QString& title, QWidget* parent) : TKvnControlOf(title, parent) {
    InitControl();
}

TKvnGroupBox::~TKvnGroupBox() {
    DoneControl();
}
