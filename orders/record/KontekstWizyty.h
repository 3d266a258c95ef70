#pragma once

class QObject;
class TKvnArgs;
class TobjDaneWizyty;

// What the dialogs over one patient's visit are opened on: the visit-data object (the hospital-stay
// object in the ward and the admission room) whose patient and modules they borrow.
struct TKontekstWizyty {
    static constexpr const char* Opis = "dane wizyty pacjenta";
    TobjDaneWizyty* Wizyta = nullptr;
    // The parameter object is the visit-data object.
    static TKontekstWizyty ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};
