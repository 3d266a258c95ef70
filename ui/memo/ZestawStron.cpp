#include "ui/memo/ZestawStron.h"

#include "ui/controls/KvnScrollBox.h"

TZestawStron::~TZestawStron() {
    UsunStrony(false);
}

TOpisStrony* TZestawStron::Strona(const QString& AIdent) const {
    for (const auto& strona : strony)
        if (strona->ident.compare(AIdent, Qt::CaseInsensitive) == 0)
            return strona.get();
    return nullptr;
}

TOpisPojecia* TZestawStron::Pojecie(const QString& AIdent) const {
    for (const auto& pojecie : PolaZestawu)
        if (pojecie->ident.compare(AIdent, Qt::CaseInsensitive) == 0)
            return pojecie.get();
    return nullptr;
}

bool TZestawStron::PobierzStrone(int AKlucz, const QString& AIdent, const QString& ANazwa) {
    if (BiezacaStrona && BiezacaStrona->klucz == AKlucz)
        return false;
    TOpisStrony* const poprzednia = BiezacaStrona;
    if (TOpisStrony* znana = Strona(AIdent)) {
        BiezacaStrona = znana;
        return znana != poprzednia;
    }
    auto nowa = std::make_unique<TOpisStrony>();
    nowa->klucz = AKlucz;
    nowa->ident = AIdent;
    nowa->nazwa = ANazwa;
    BiezacaStrona = nowa.get();
    strony.push_back(std::move(nowa));
    return true;
}

bool TZestawStron::PobierzPole(int AKlucz, const QString& AIdent, const QString& ANazwa) {
    TOpisStrony* const strona = BiezacaStrona;
    if (!strona)
        return false;
    if (strona->BiezacePole && strona->BiezacePole->klucz == AKlucz)
        return false;
    TOpisPojecia* const poprzednie = strona->BiezacePole;
    if (TOpisPojecia* naStronie = strona->PojecieWgIdent(AIdent)) {
        strona->BiezacePole = naStronie;
        return naStronie != poprzednie;
    }
    if (TOpisPojecia* wZestawie = Pojecie(AIdent)) {
        strona->DodajPojecie(wZestawie);
        strona->BiezacePole = wZestawie;
        return true;
    }
    auto nowe = std::make_unique<TOpisPojecia>();
    nowe->klucz = AKlucz;
    nowe->ident = AIdent;
    nowe->nazwa = ANazwa;
    strona->DodajPojecie(nowe.get());
    strona->BiezacePole = nowe.get();
    PolaZestawu.push_back(std::move(nowe));
    return true;
}

TOpisPojecia* TZestawStron::WyszukajOpisPojecia(const QString& APole, bool AWgIdent) const {
    for (const auto& pojecie : PolaZestawu) {
        const QString& nazwa = AWgIdent ? pojecie->ident : pojecie->pole;
        if (nazwa.compare(APole, Qt::CaseInsensitive) == 0)
            return pojecie.get();
    }
    return nullptr;
}

QString TZestawStron::SlownikPola(const QString& APole, const QString& AWartosc) const {
    const TOpisPojecia* pojecie = WyszukajOpisPojecia(APole, false);
    if (!pojecie || AWartosc.isEmpty())
        return {};
    return pojecie->OpisWartosci(AWartosc);
}

void TZestawStron::UsunStrony(bool AEdycyjne) {
    if (AEdycyjne) {
        for (const auto& strona : strony) {
            // Deleted at once, so that the page control drops the tab before new pages come.
            delete strona->edycja.data();
            delete strona->strona.data();
        }
    }
    strony.clear();
    BiezacaStrona = nullptr;
    PolaZestawu.clear();
}
