#pragma once

#include <QString>

class TKvnParamList;

// The one routine for stored secrets the system reads back (the P1 certificate passwords of
// firms and the like): sealed by platform/crypto/KvnSecretBox under the installation key, whose
// file is named by [INSTALACJA] PlikKlucza of the settings file (64 hexadecimal digits, readable by
// the system's users only; never in the database). Values stored before as the Base64 text of the
// password are still read, and sealed at their next save.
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
    // The stored form to write for a field being saved: a sealed value stays, the mask keeps the
    // old value, an unchanged older value is read and sealed again, typed text is sealed.
    static QString DoZapisu(const QString& nowa, const QString& stara);
};
