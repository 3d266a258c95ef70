#include "platform/crypto/KvnOpenPgp.h"

#include "platform/core/KvnError.h"
#include "platform/os/KvnPartLibrary.h"

#include <QString>

namespace {

using Operation = QString (*)(const QByteArray& wejscie, const QByteArray& haslo, QByteArray& wyjscie);

QByteArray Wykonaj(const char* entry, const QByteArray& wejscie, const QByteArray& haslo) {
    const auto operation = reinterpret_cast<Operation>(
        KvnPartLibrary::Resolve(QStringLiteral("openpgp"), entry, QStringLiteral("szyfrowania OpenPGP")));
    QByteArray wyjscie;
    const QString blad = operation(wejscie, haslo, wyjscie);
    if (!blad.isEmpty())
        throw EKvnError(blad);
    return wyjscie;
}

} // namespace

QByteArray KvnOpenPgp::Szyfruj(const QByteArray& tresc, const QByteArray& haslo) {
    return Wykonaj("KvnOpenPgpSzyfruj", tresc, haslo);
}

QByteArray KvnOpenPgp::Odszyfruj(const QByteArray& wiadomosc, const QByteArray& haslo) {
    return Wykonaj("KvnOpenPgpOdszyfruj", wiadomosc, haslo);
}
