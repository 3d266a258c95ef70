#pragma once

#include <QDate>
#include <QString>
#include <memory>
#include <vector>

// One accommodation period of a chemotherapy or radiotherapy service: the place code ('1' the
// provider's rooms, '2' a hotel) and its first and last day.
class TDaneZakwaterowania {
public:
    QString vKod;
    QDate vPoczatek;
    QDate vKoniec;
};

// The caller's list: a text per entry (its index once the dialog wrote it) with the entry itself.
struct TPozycjaZakwaterowania {
    QString Tekst;
    std::unique_ptr<TDaneZakwaterowania> Dane;
};
using TListaZakwaterowania = std::vector<TPozycjaZakwaterowania>;
