#include "hospital/ward/ObrazDokumentu.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>

void PokazObrazDokumentu(QScrollArea& APrzewijanie, QLabel& AObraz, const QImage& AObrazDokumentu,
                         bool ADopasuj) {
    APrzewijanie.setWidgetResizable(ADopasuj);
    AObraz.setScaledContents(ADopasuj);
    AObraz.setPixmap(QPixmap::fromImage(AObrazDokumentu));
    if (!ADopasuj)
        AObraz.adjustSize();
}
