#pragma once

#include "ui/memo/OpisPojecia.h"
#include "ui/memo/OpisStrony.h"

#include <QString>
#include <memory>
#include <vector>

// The forms of one set list as pages, with every concept of the set once. Pages and concepts
// keep their loading order; identifiers compare without regard to letter case.
class TZestawStron {
public:
    TZestawStron() = default;
    ~TZestawStron();
    TZestawStron(const TZestawStron&) = delete;
    TZestawStron& operator=(const TZestawStron&) = delete;

    std::vector<std::unique_ptr<TOpisStrony>> strony;
    TOpisStrony* BiezacaStrona = nullptr;
    std::vector<std::unique_ptr<TOpisPojecia>> PolaZestawu;

    // Makes the page of the form current, creating it when the set has none; true when the
    // current page changed or was made.
    bool PobierzStrone(int AKlucz, const QString& AIdent, const QString& ANazwa);
    // Makes the concept current on the current page, taking the set's concept of that
    // identifier or creating one; true when the current concept changed or was made.
    bool PobierzPole(int AKlucz, const QString& AIdent, const QString& ANazwa);

    TOpisStrony* Strona(const QString& AIdent) const;
    TOpisPojecia* Pojecie(const QString& AIdent) const;
    // The first concept whose field name (or identifier, with AWgIdent) is APole.
    TOpisPojecia* WyszukajOpisPojecia(const QString& APole, bool AWgIdent) const;
    // The description of the value in the range of the concept of that field.
    QString SlownikPola(const QString& APole, const QString& AWartosc) const;
    // With AEdycyjne also the pages' scroll boxes and tab sheets go.
    void UsunStrony(bool AEdycyjne);
};
