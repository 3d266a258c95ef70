#pragma once

#include <memory>

class TP1_Firma;
class TP1_LekarzPiel;
class TP1_zaklad;
class TP1Wywolanie;

// Whom a P1 client speaks for: the provider, its unit and the logged-in medical worker, read
// once with the provider's credentials and kept for the client's life.
struct TP1Nadawca {
    TP1Nadawca();
    ~TP1Nadawca();
    TP1Nadawca(const TP1Nadawca&) = delete;
    TP1Nadawca& operator=(const TP1Nadawca&) = delete;

    bool Zaladowany() const { return Firma != nullptr; }
    // Reads the credentials and the three parties and fills the call context with them (the
    // workplace as the unit's shortened identifier); raises what they lack, "Brak telefonu
    // lekarza i zakładu" too unless any worker will do, and then keeps nothing, so the next call
    // tries again.
    void Wczytaj(TP1Wywolanie& AWywolanie, bool ADowolnyPrac);

    std::unique_ptr<TP1_Firma> Firma;
    std::unique_ptr<TP1_zaklad> Zaklad;
    std::unique_ptr<TP1_LekarzPiel> Lekarz;
};
