#pragma once

#include <QByteArray>
#include <QString>

class TKvnParamList;

// The text OSOBY_CERTYFIKATY.HCERT keeps a person's certificate password in: an OpenPGP message encrypted
// with a passphrase only (the password compressed with ZIP at level 9, binary packets, no
// armour); its bytes read one by one as characters of code page 1250; that text in UTF-8, written
// as Base64. The passphrase is made from the person's key, so the text cannot be moved to another
// person; the two numbers it is made with are installation settings of section [INSTALACJA]:
//
//   HCertMnoznik=48271     the key is multiplied by it (32-bit arithmetic)
//   HCertDodatek=19937     then this is added
//
// Every workstation of an installation must hold the same pair, and changing it makes every
// stored password unreadable: choose it once, before the first certificate is saved.
class THCert {
public:
    struct Ustawienia {
        qint32 Mnoznik = 48271;
        qint32 Dodatek = 19937;
    };
    // Missing settings take the defaults; a setting that is not an integer is refused.
    static Ustawienia ZUstawien(const TKvnParamList& settings);
    // The running program's settings, or the defaults without a program.
    static Ustawienia Biezace();

    // The decimal text of key * Mnoznik + Dodatek, wrapped to 32 bits as the stored texts were
    // written.
    static QString Haslo(int AKlucz, const Ustawienia& AUstawienia);

    // The password as the code-page-1250 bytes stored in the message; a character the code page
    // cannot hold is refused with a message that names it.
    static QByteArray HasloNaBajty(const QString& AHaslo);
    static QString BajtyNaHaslo(const QByteArray& ABajty);

    // Layer 1: passphrase-only OpenPGP. Decryption takes the cipher the message names; a wrong
    // passphrase or a damaged message raises EKvnError.
    static QByteArray Szyfruj(const QByteArray& ATresc, const QString& AHaslo);
    static QByteArray Odszyfruj(const QByteArray& AWiadomosc, const QString& AHaslo);

    // Layers 2 and 3, both ways. Code page 1250 leaves five bytes unassigned (0x81, 0x83, 0x88,
    // 0x90, 0x98): they stand for the characters of the same value, so every byte comes back.
    static QString Zakoduj(const QByteArray& AWiadomosc);
    static QByteArray Odkoduj(const QString& AHCert);

    // The whole road: the HCERT text of a password for a key, and back.
    static QString Zapisz(const QString& AHaslo, int AKlucz, const Ustawienia& AUstawienia);
    static QString Odczytaj(const QString& AHCert, int AKlucz, const Ustawienia& AUstawienia);

    // The character code page 1250 gives a byte, with the five unassigned bytes as their own
    // values; and the byte of a character, -1 when the code page has none.
    static QChar ZnakCP1250(unsigned char ABajt);
    static int BajtCP1250(QChar AZnak);
};
