#pragma once

#include <QList>
#include <QListWidget>

class TdmLaboratorium;

// The laboratory's workshops a printout's conditions offer to tick: an order's components print
// for the workshops ticked, or for any workshop of the list when none is.
class TListaPracowni : public QListWidget {
    Q_OBJECT

public:
    explicit TListaPracowni(QWidget* parent = nullptr);

    // The laboratory's active workshops by name, none ticked.
    void Wypelnij(TdmLaboratorium& ALaboratorium);
    // The keys of the workshops ticked, and of all of the list, in the list's order.
    QList<int> Zaznaczone() const;
    QList<int> Wszystkie() const;
};
