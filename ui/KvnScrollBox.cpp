#include "ui/KvnScrollBox.h"

TKvnScrollBox::TKvnScrollBox(QWidget* parent) : QScrollArea(parent) {
    InitControl();
}

TKvnScrollBox::~TKvnScrollBox() {
    DoneControl();
}

void TKvnScrollBox::SetZmianyProjektu(bool value) {
    m_zmianyProjektu = value;
    if (value && GdyZmianyProjektu)
        GdyZmianyProjektu(this);
}
