#include "ui/controls/KvnScrollBox.h"

#include <QContextMenuEvent>
#include <QScrollBar>

TKvnScrollBox::TKvnScrollBox(QWidget* parent) : TKvnControlOf(parent) {
    InitControl();
}

TKvnScrollBox::~TKvnScrollBox() {
    DoneControl();
}

QSize TKvnScrollBox::sizeHint() const {
    const QWidget* content = widget();
    if (!content)
        return QScrollArea::sizeHint();
    const int frame = 2 * frameWidth();
    QSize size = (widgetResizable() ? content->sizeHint() : content->size()) + QSize(frame, frame);
    if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        size.rwidth() += verticalScrollBar()->sizeHint().width();
    if (horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        size.rheight() += horizontalScrollBar()->sizeHint().height();
    return size;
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
