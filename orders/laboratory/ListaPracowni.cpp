#include "orders/laboratory/ListaPracowni.h"

#include "orders/laboratory/dLaboratorium.h"

TListaPracowni::TListaPracowni(QWidget* parent) : QListWidget(parent) {}

void TListaPracowni::Wypelnij(TdmLaboratorium& ALaboratorium) {
    clear();
    for (const QString& linia : ALaboratorium.SlownikPracowni().split(u'\n', Qt::SkipEmptyParts)) {
        auto* item = new QListWidgetItem(linia.section(u'=', 1).trimmed(), this);
        item->setData(Qt::UserRole, linia.section(u'=', 0, 0).trimmed().toInt());
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

QList<int> TListaPracowni::Zaznaczone() const {
    QList<int> klucze;
    for (int i = 0; i < count(); ++i)
        if (item(i)->checkState() == Qt::Checked)
            klucze << item(i)->data(Qt::UserRole).toInt();
    return klucze;
}

QList<int> TListaPracowni::Wszystkie() const {
    QList<int> klucze;
    for (int i = 0; i < count(); ++i)
        klucze << item(i)->data(Qt::UserRole).toInt();
    return klucze;
}
