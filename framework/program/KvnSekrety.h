#pragma once

#include <QString>

class TKvnParamList;

// The one routine for stored secrets the system reads back (the P1 certificate passwords of
// firms and the like): sealed by platform/crypto/KvnSecretBox under the installation key, whose
// file is named by [INSTALACJA] PlikKlucza of the settings file (64 hexadecimal digits, readable by
// the system's users only; never in the database). The sealed form carries its mark ("kvn1:"),
// and it is the only form written. A value without the mark is older, and its text alone cannot
// say which older form it is (a typed password may well be valid Base64): each setting is read in
// the older form its earlier writers gave it, the Base64 text of the password or the password as
// typed, and sealed at its next save from what that reading gives.
class KvnSekrety {
public:
    // What a screen shows for a stored secret.
    static const QString kMaska;

    // Whether the settings file names an installation key file (not whether it can be read).
    static bool JestKluczInstalacji();
    static QString Zabezpiecz(const QString& haslo);
    // The password of a stored value: sealed, or the older Base64 form; empty for empty.
    static QString Odczytaj(const QString& zapisane);
    static bool Zabezpieczone(const QString& zapisane);
    // The password of a stored setting as the readers of service passwords take it: sealed, the
    // older Base64 form, or else the value as stored; a sealed value that cannot be opened on this
    // workstation (no installation key) gives no password.
    static QString OdczytajZapisane(const QString& zapisane);
    // The same for a setting whose older values are the password as typed: sealed, or else the
    // value as stored, never decoded.
    static QString OdczytajJawne(const QString& zapisane);
    // The stored form to write for a field being saved: a sealed value stays, the mask keeps the
    // old value, an unchanged older value is read as its setting's readers read it (by default the
    // Base64 form) and sealed, typed text is sealed.
    static QString DoZapisu(const QString& nowa, const QString& stara,
                            QString (*odczytStarej)(const QString&) = &Odczytaj);
};
