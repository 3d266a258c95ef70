#include "admission/PolaDialogu.h"

#include "ui/dbcontrols/KvnDBDateTimePicker.h"
#include "ui/dbcontrols/KvnDBEdit.h"

#include <QHBoxLayout>
#include <QToolButton>

TKvnDBEdit* PoleOdczytu(QWidget* AParent, KvnDataSource* ASource, const QString& AField) {
    auto* e = new TKvnDBEdit(AParent);
    e->setObjectName(QStringLiteral("e") + AField);
    e->SetDataSource(ASource);
    e->SetDataField(AField);
    e->SetReadOnly(true);
    return e;
}

QWidget* PoleWyboru(QWidget* AParent, KvnDataSource* ASource, const QString& AField, QToolButton*& AButton) {
    auto* w = new QWidget(AParent);
    auto* uklad = new QHBoxLayout(w);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->addWidget(PoleOdczytu(w, ASource, AField), 1);
    AButton = new QToolButton(w);
    AButton->setText(QStringLiteral("..."));
    uklad->addWidget(AButton);
    return w;
}

QWidget* DzienIGodzina(QWidget* AParent, KvnDataSource* ASource, const QString& AField) {
    auto* w = new QWidget(AParent);
    auto* uklad = new QHBoxLayout(w);
    uklad->setContentsMargins(0, 0, 0, 0);
    for (const TKvnDateTimeKind rodzaj : {TKvnDateTimeKind::Date, TKvnDateTimeKind::Time}) {
        auto* p = new TKvnDBDateTimePicker(w);
        const bool czas = rodzaj == TKvnDateTimeKind::Time;
        p->setObjectName((czas ? QStringLiteral("t") : QStringLiteral("d")) + AField);
        p->SetKind(rodzaj);
        if (czas)
            p->SetFormat(QStringLiteral("HH:mm"));
        p->SetDataSource(ASource);
        p->SetDataField(AField);
        p->SetReadOnly(!czas);
        uklad->addWidget(p);
    }
    return w;
}
