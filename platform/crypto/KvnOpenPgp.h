#pragma once

#include <QByteArray>

// Passphrase-only OpenPGP messages (binary packets, ZIP compression at level 9). librnp sits in
// the OpenPGP part (libkvn_openpgp.so), opened at the first message.
class KvnOpenPgp {
public:
    // Raise EKvnError with the library's reason, or when the part cannot be opened.
    static QByteArray Szyfruj(const QByteArray& tresc, const QByteArray& haslo);
    // The cipher the message names; a wrong passphrase or a damaged message raises EKvnError.
    static QByteArray Odszyfruj(const QByteArray& wiadomosc, const QByteArray& haslo);
};
