#include "hospital/ward/DialogiDokumentow.h"

#include "reports/documents/dDokumenty.h"
#include "ui/forms/KvnArgs.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>

TKontekstDokumentow TKontekstDokumentow::ZArgumentow(const TKvnArgs&, QObject* AParam) {
    return {qobject_cast<TdmDokumenty*>(AParam)};
}

void PokazObrazDokumentu(QScrollArea& APrzewijanie, QLabel& AObraz, const QImage& AObrazDokumentu,
                         bool ADopasuj) {
    APrzewijanie.setWidgetResizable(ADopasuj);
    AObraz.setScaledContents(ADopasuj);
    AObraz.setPixmap(QPixmap::fromImage(AObrazDokumentu));
    if (!ADopasuj)
        AObraz.adjustSize();
}
