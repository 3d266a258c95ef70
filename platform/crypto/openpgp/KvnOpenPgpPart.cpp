#include "platform/core/KvnError.h"
#include "platform/os/KvnPartCall.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <rnp/rnp.h>
#include <rnp/rnp_err.h>

// The OpenPGP part (libkvn_openpgp.so) over librnp, which KvnOpenPgp opens at the first message.

namespace {

// Owners of the library's handles, so that every road out releases them.
struct Ffi {
    rnp_ffi_t handle = nullptr;
    Ffi() {
        if (rnp_ffi_create(&handle, "GPG", "GPG") != RNP_SUCCESS)
            throw EKvnError(QStringLiteral("Nie można uruchomić biblioteki OpenPGP"));
    }
    ~Ffi() { rnp_ffi_destroy(handle); }
    Ffi(const Ffi&) = delete;
    Ffi& operator=(const Ffi&) = delete;
};

struct Wejscie {
    rnp_input_t handle = nullptr;
    explicit Wejscie(const QByteArray& data) {
        rnp_input_from_memory(&handle, reinterpret_cast<const uint8_t*>(data.constData()),
                              size_t(data.size()), false);
    }
    ~Wejscie() { rnp_input_destroy(handle); }
    Wejscie(const Wejscie&) = delete;
    Wejscie& operator=(const Wejscie&) = delete;
};

struct Wyjscie {
    rnp_output_t handle = nullptr;
    Wyjscie() { rnp_output_to_memory(&handle, 0); }
    ~Wyjscie() { rnp_output_destroy(handle); }
    Wyjscie(const Wyjscie&) = delete;
    Wyjscie& operator=(const Wyjscie&) = delete;

    QByteArray Bajty() const {
        uint8_t* buf = nullptr;
        size_t len = 0;
        if (rnp_output_memory_get_buf(handle, &buf, &len, false) != RNP_SUCCESS)
            return {};
        return QByteArray(reinterpret_cast<const char*>(buf), qsizetype(len));
    }
};

void Sprawdz(rnp_result_t result, const QString& what) {
    if (result != RNP_SUCCESS)
        throw EKvnError(what + QStringLiteral(" : ") + QString::fromUtf8(rnp_result_to_string(result)));
}

// The reader asks for the passphrase once; a second request means the first did not open the
// message, and asking again would only repeat it.
struct Podawanie {
    QByteArray haslo;
    int proby = 0;
};

bool PodajHaslo(rnp_ffi_t, void* ctx, rnp_key_handle_t, const char*, char buf[], size_t buf_len) {
    auto* podawanie = static_cast<Podawanie*>(ctx);
    if (podawanie->proby++ > 0 || size_t(podawanie->haslo.size()) >= buf_len)
        return false;
    std::copy(podawanie->haslo.cbegin(), podawanie->haslo.cend(), buf);
    buf[podawanie->haslo.size()] = '\0';
    return true;
}

void Szyfruj(const QByteArray& ATresc, const QByteArray& haslo, QByteArray& wynik) {
    Ffi ffi;
    Wejscie wejscie(ATresc);
    Wyjscie wyjscie;
    rnp_op_encrypt_t op = nullptr;
    Sprawdz(rnp_op_encrypt_create(&op, ffi.handle, wejscie.handle, wyjscie.handle),
            QStringLiteral("Błąd szyfrowania hasła certyfikatu"));
    const std::unique_ptr<std::remove_pointer_t<rnp_op_encrypt_t>, rnp_result_t (*)(rnp_op_encrypt_t)>
        opOwner(op, rnp_op_encrypt_destroy);
    const QString blad = QStringLiteral("Błąd szyfrowania hasła certyfikatu");
    Sprawdz(rnp_op_encrypt_add_password(op, haslo.constData(), nullptr, 0, nullptr), blad);
    Sprawdz(rnp_op_encrypt_set_armor(op, false), blad);
    Sprawdz(rnp_op_encrypt_set_compression(op, "ZIP", 9), blad);
    Sprawdz(rnp_op_encrypt_execute(op), blad);
    wynik = wyjscie.Bajty();
}

void Odszyfruj(const QByteArray& AWiadomosc, const QByteArray& haslo, QByteArray& wynik) {
    Ffi ffi;
    Podawanie podawanie{haslo, 0};
    rnp_ffi_set_pass_provider(ffi.handle, PodajHaslo, &podawanie);
    Wejscie wejscie(AWiadomosc);
    Wyjscie wyjscie;
    Sprawdz(rnp_decrypt(ffi.handle, wejscie.handle, wyjscie.handle),
            QStringLiteral("Nie można odczytać hasła certyfikatu osoby"));
    wynik = wyjscie.Bajty();
}

} // namespace

extern "C" Q_DECL_EXPORT QString KvnOpenPgpSzyfruj(const QByteArray& tresc, const QByteArray& haslo,
                                                   QByteArray& wynik) {
    return KvnPartCall([&] { Szyfruj(tresc, haslo, wynik); });
}

extern "C" Q_DECL_EXPORT QString KvnOpenPgpOdszyfruj(const QByteArray& wiadomosc, const QByteArray& haslo,
                                                     QByteArray& wynik) {
    return KvnPartCall([&] { Odszyfruj(wiadomosc, haslo, wynik); });
}
