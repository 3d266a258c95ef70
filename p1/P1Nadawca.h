#pragma once

#include <QByteArray>
#include <QString>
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

// The user's stored signing certificate serves a whole operation; without one the first
// certificate picked is remembered for it. Forgotten when the operation ends, also by an error.
class TP1CertyfikatOperacji {
public:
    TP1CertyfikatOperacji();
    ~TP1CertyfikatOperacji();
    TP1CertyfikatOperacji(const TP1CertyfikatOperacji&) = delete;
    TP1CertyfikatOperacji& operator=(const TP1CertyfikatOperacji&) = delete;
};

// Signs a P1 document as the platform takes it (enveloped XAdES with the key value and the
// enveloped-signature transform, no time stamp): silently with the remembered certificate, else
// through the signing dialog of the title. Raises ABlad (followed by the signing service's
// message when AZPowodem) when it fails or is refused.
QByteArray PodpiszDokumentP1(const QByteArray& ADokument, const QString& ATytul, const QString& ABlad,
                             bool AZPowodem = false);
