#pragma once

#include "ui/memo/OpisPojecia.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

class TKvnScrollBox;

// One form of a set, shown as one tab of the editor's page control.
class TOpisStrony {
public:
    struct PolePojecia {
        QString ident;
        TOpisPojecia* pojecie = nullptr;
    };

    int klucz = 0;
    QString ident;
    QString nazwa;
    // The controls of the form: a parameter text with one section per control.
    QString opis;
    TOpisPojecia* BiezacePole = nullptr;
    // The concepts of the form in loading order; the set owns them.
    std::vector<PolePojecia> polaStrony;
    // The tab sheet (owned by the page control) and its scroll box (owned by the sheet).
    QPointer<QWidget> strona;
    QPointer<TKvnScrollBox> edycja;

    TOpisPojecia* Pojecie(int AKlucz) const;
    TOpisPojecia* PojecieWgIdent(const QString& AIdent) const;
    void DodajPojecie(TOpisPojecia* APojecie);
};
