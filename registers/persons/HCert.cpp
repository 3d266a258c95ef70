#include "registers/persons/HCert.h"

#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "platform/core/KvnError.h"
#include "platform/crypto/KvnOpenPgp.h"

#include <QStringDecoder>
#include <array>
#include <memory>

namespace {

const QString kSekcja = QStringLiteral("INSTALACJA");

// Code page 1250 from 0x80 on; the five bytes it leaves unassigned hold their own value.
constexpr std::array<char16_t, 128> kGorna = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x0160, 0x2039, 0x015A,
    0x0164, 0x017D, 0x0179, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
    0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA,
    0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4,
    0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

qint32 Liczba(const TKvnParamList& settings, const QString& key, qint32 defaultValue) {
    const QString text = settings.ReadAsString(kSekcja, key).trimmed();
    if (text.isEmpty())
        return defaultValue;
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        throw EKvnError(
            QStringLiteral("Błędne ustawienie [%1] %2: wymagana jest liczba całkowita.").arg(kSekcja, key));
    return value;
}

} // namespace

THCert::Ustawienia THCert::ZUstawien(const TKvnParamList& settings) {
    const Ustawienia defaults;
    Ustawienia result;
    result.Mnoznik = Liczba(settings, QStringLiteral("HCertMnoznik"), defaults.Mnoznik);
    result.Dodatek = Liczba(settings, QStringLiteral("HCertDodatek"), defaults.Dodatek);
    return result;
}

THCert::Ustawienia THCert::Biezace() {
    const TKvnProgram* program = TKvnProgram::Current();
    return ZUstawien(program ? program->IniFile : TKvnParamList());
}

QString THCert::Haslo(int AKlucz, const Ustawienia& AUstawienia) {
    const quint32 wynik = quint32(AKlucz) * quint32(AUstawienia.Mnoznik) + quint32(AUstawienia.Dodatek);
    return QString::number(qint32(wynik));
}

QChar THCert::ZnakCP1250(unsigned char ABajt) {
    return ABajt < 0x80 ? QChar(char16_t(ABajt)) : QChar(kGorna[ABajt - 0x80]);
}

int THCert::BajtCP1250(QChar AZnak) {
    const char16_t code = AZnak.unicode();
    if (code < 0x80)
        return code;
    for (std::size_t i = 0; i < kGorna.size(); ++i)
        if (kGorna[i] == code)
            return int(0x80 + i);
    return -1;
}

QByteArray THCert::HasloNaBajty(const QString& AHaslo) {
    QByteArray bytes;
    bytes.reserve(AHaslo.size());
    for (qsizetype i = 0; i < AHaslo.size(); ++i) {
        const int byte = BajtCP1250(AHaslo.at(i));
        if (byte < 0) {
            // A pair of surrogates is one character for the person who typed it.
            const bool para = AHaslo.at(i).isHighSurrogate() && i + 1 < AHaslo.size();
            const QString znak = para ? AHaslo.mid(i, 2) : QString(AHaslo.at(i));
            throw EKvnError(QStringLiteral("Hasło certyfikatu zawiera znak „%1”, którego nie można zapisać. "
                                           "Dozwolone są litery polskie i znaki strony kodowej Windows-1250.")
                                .arg(znak));
        }
        bytes.append(char(byte));
    }
    return bytes;
}

QString THCert::BajtyNaHaslo(const QByteArray& ABajty) {
    QString text;
    text.reserve(ABajty.size());
    for (const char byte : ABajty)
        text.append(ZnakCP1250(static_cast<unsigned char>(byte)));
    return text;
}

QByteArray THCert::Szyfruj(const QByteArray& ATresc, const QString& AHaslo) {
    return KvnOpenPgp::Szyfruj(ATresc, AHaslo.toUtf8());
}

QByteArray THCert::Odszyfruj(const QByteArray& AWiadomosc, const QString& AHaslo) {
    return KvnOpenPgp::Odszyfruj(AWiadomosc, AHaslo.toUtf8());
}

QString THCert::Zakoduj(const QByteArray& AWiadomosc) {
    return QString::fromLatin1(BajtyNaHaslo(AWiadomosc).toUtf8().toBase64());
}

QByteArray THCert::Odkoduj(const QString& AHCert) {
    const QString uszkodzony = QStringLiteral("Uszkodzone hasło certyfikatu osoby");
    const auto base64 =
        QByteArray::fromBase64Encoding(AHCert.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!base64)
        throw EKvnError(uszkodzony);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(*base64);
    if (utf8.hasError())
        throw EKvnError(uszkodzony);
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        const int byte = BajtCP1250(c);
        if (byte < 0)
            throw EKvnError(uszkodzony);
        bytes.append(char(byte));
    }
    return bytes;
}

QString THCert::Zapisz(const QString& AHaslo, int AKlucz, const Ustawienia& AUstawienia) {
    const QByteArray bytes = HasloNaBajty(AHaslo);
    const QString haslo = Haslo(AKlucz, AUstawienia);
    const QString text = Zakoduj(Szyfruj(bytes, haslo));
    // What is stored must be what the readers will get back; better refuse now than fail at the
    // first signature.
    if (Odszyfruj(Odkoduj(text), haslo) != bytes)
        throw EKvnError(
            QStringLiteral("Nie udało się zapisać hasła certyfikatu: odczytane hasło różni się od "
                           "podanego"));
    return text;
}

QString THCert::Odczytaj(const QString& AHCert, int AKlucz, const Ustawienia& AUstawienia) {
    if (AHCert.isEmpty())
        return {};
    return BajtyNaHaslo(Odszyfruj(Odkoduj(AHCert), Haslo(AKlucz, AUstawienia)));
}
