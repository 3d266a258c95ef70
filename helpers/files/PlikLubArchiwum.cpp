#include "helpers/files/PlikLubArchiwum.h"

#include "platform/core/KvnError.h"
#include "platform/office/KvnZip.h"

#include <QFile>
#include <memory>

namespace {

EKvnError ZaDuzy(const QString& APlik) {
    return EKvnError(QStringLiteral("Plik %1 jest zbyt duży do odczytu").arg(APlik));
}

bool JestArchiwum(const QByteArray& ADane) { return ADane.startsWith(QByteArrayLiteral("PK\x03\x04")); }

QByteArray CzlonekArchiwum(const QByteArray& ADane, const QString& APlik, qint64 ALimit) {
    const KvnZip& z = KvnZip::Api();
    zip_error_t blad;
    z.zip_error_init(&blad);
    zip_source_t* zrodlo = z.zip_source_buffer_create(ADane.constData(), zip_uint64_t(ADane.size()), 0, &blad);
    zip_t* archiwum = zrodlo ? z.zip_open_from_source(zrodlo, ZIP_RDONLY, &blad) : nullptr;
    z.zip_error_fini(&blad);
    if (!archiwum) {
        if (zrodlo)
            z.zip_source_free(zrodlo);
        throw EKvnError(QStringLiteral("Niepoprawne archiwum ZIP: %1").arg(APlik));
    }
    std::unique_ptr<zip_t, void (*)(zip_t*)> wlasne(archiwum, [](zip_t* a) { KvnZip::Api().zip_discard(a); });
    if (z.zip_get_num_entries(archiwum, 0) != 1)
        throw EKvnError(QStringLiteral("Brak lub więcej niż 1 plików w archiwum"));
    zip_stat_t opis;
    z.zip_stat_init(&opis);
    if (z.zip_stat_index(archiwum, 0, 0, &opis) != 0 || !(opis.valid & ZIP_STAT_SIZE))
        throw EKvnError(QStringLiteral("Niepoprawne archiwum ZIP: %1").arg(APlik));
    if (opis.size > zip_uint64_t(ALimit))
        throw ZaDuzy(APlik);
    zip_file_t* plik = z.zip_fopen_index(archiwum, 0, 0);
    if (!plik)
        throw EKvnError(QStringLiteral("Niepoprawne archiwum ZIP: %1").arg(APlik));
    QByteArray wynik(qsizetype(opis.size), Qt::Uninitialized);
    const zip_int64_t przeczytane = z.zip_fread(plik, wynik.data(), opis.size);
    z.zip_fclose(plik);
    if (przeczytane < 0 || zip_uint64_t(przeczytane) != opis.size)
        throw EKvnError(QStringLiteral("Niepoprawne archiwum ZIP: %1").arg(APlik));
    return wynik;
}

} // namespace

QByteArray OdczytajPlikLubArchiwum(const QString& APlik, qint64 ALimit) {
    QFile plik(APlik);
    if (!plik.open(QIODevice::ReadOnly))
        throw EKvnError(QStringLiteral("Nie można odczytać pliku %1").arg(APlik));
    if (plik.size() > ALimit)
        throw ZaDuzy(APlik);
    const QByteArray dane = plik.readAll();
    return JestArchiwum(dane) ? CzlonekArchiwum(dane, APlik, ALimit) : dane;
}
