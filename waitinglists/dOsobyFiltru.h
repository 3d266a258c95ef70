#pragma once

#include <QString>

#include <optional>

// The names the waiting lists' filter shows for the person and the patient chosen in it.
class TdmOsobyFiltru {
public:
    // "Surname Name" of the staff member of the key; none when there is no such person.
    static std::optional<QString> NazwiskoImieOsoby(int AOsoba);
    // "Surname Name" of the patient of the key; none when there is no such patient.
    static std::optional<QString> NazwiskoImiePacjenta(int APacjent);
};
