#include "hospital/ward/PolaOddzialu.h"

#include "ui/actions/KvnCustomAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/dbcontrols/KvnDBDateTimePicker.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QWidget>

QWidget* DzienIGodzinaPola(QWidget* AParent, KvnDataSource* ASource, const QString& AField,
                           const QString& ANazwaDnia, const QString& ANazwaGodziny,
                           QList<TKvnControl*>* AEdycje, bool ARozciagnij) {
    auto* w = new QWidget(AParent);
    auto* uklad = new QHBoxLayout(w);
    uklad->setContentsMargins(0, 0, 0, 0);
    for (const TKvnDateTimeKind rodzaj : {TKvnDateTimeKind::Date, TKvnDateTimeKind::Time}) {
        auto* p = new TKvnDBDateTimePicker(w);
        p->setObjectName(rodzaj == TKvnDateTimeKind::Date ? ANazwaDnia : ANazwaGodziny);
        p->SetKind(rodzaj);
        if (rodzaj == TKvnDateTimeKind::Time)
            p->SetFormat(QStringLiteral("HH:mm"));
        p->SetDataSource(ASource);
        p->SetDataField(AField);
        if (AEdycje)
            *AEdycje << p;
        uklad->addWidget(p);
    }
    if (ARozciagnij)
        uklad->addStretch(1);
    return w;
}

void PrzyciskiIPozycjeAkcji(QWidget* APanel, QMenu* AMenu, std::initializer_list<TPozycjaAkcji> APozycje) {
    QLayout* uklad = APanel->layout();
    for (const TPozycjaAkcji& p : APozycje) {
        auto* przycisk = new TKvnBitBtn(p.Akcja->text(), APanel);
        przycisk->SetKvnAction(p.Akcja);
        uklad->addWidget(przycisk);
        QAction* pozycja = AMenu->addAction(QString::fromUtf8(p.Menu));
        QObject::connect(pozycja, &QAction::triggered, p.Akcja, &QAction::trigger);
    }
}
