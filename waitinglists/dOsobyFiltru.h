#pragma once

#include <QString>

// The names the waiting lists' filter shows for the person and the patient chosen in it.
class TdmOsobyFiltru {
public:
    // "Surname Name" of the staff member of the key; empty when there is no such person.
    static QString NazwiskoImieOsoby(int AOsoba);
    // "Surname Name" of the patient of the key; empty when there is no such patient.
    static QString NazwiskoImiePacjenta(int APacjent);
};
