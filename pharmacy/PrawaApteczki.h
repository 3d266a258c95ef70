#pragma once

#include <QString>

class TKvnParamList;

// The rights of the ward pharmacy's windows follow the kind of the store's unit: a ward's store
// is granted in the ward's tab, a treatment room's in its own, the hospital pharmacy's in the
// medical tab.

// The rights tab of a unit group: "R" REJESTRACJA, "I" WROTNII, "O" ODDZIALY, "B" BLOKOPERACYJNY,
// "P" GABINETY, "D" DIAGNOSTYKA, "Z" ZABIEGI, "T" and any other group MEDYCYNA.
QString ZakladkaGrupyZakladu(const QString& AGrupa);

// What a pharmacy window's rights step reads.
struct TPrawaOkna {
    QString zakladka;
    QString prawo;
    QString rodzaj;
    QString typDotyczy;
    QString domyslne;
    int dotyczy = 0;
};

// Rewrites ZAKLADKA and TYPDOTYCZY of the window's [USERRIGHTS] by the group of the program's
// current unit and gives the values of the rights step: for every group but "T" the unit is the
// program's current unit, otherwise AZakladOkna.
TPrawaOkna PrawaOknaApteczki(TKvnParamList& AParams, int AZakladOkna);
