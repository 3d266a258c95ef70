#include "ui/controls/KvnScrollBox.h"

#include <QContextMenuEvent>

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

void TKvnScrollBox::contextMenuEvent(QContextMenuEvent* event) {
    if (!m_popupMenu) {
        QScrollArea::contextMenuEvent(event);
        return;
    }
    m_popupMenu->popup(event->globalPos());
    event->accept();
}
