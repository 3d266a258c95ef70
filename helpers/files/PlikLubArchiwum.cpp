#include "helpers/files/PlikLubArchiwum.h"

#include "framework/text/KvnFuncPolish.h"
#include "platform/core/KvnError.h"
#include "platform/office/KvnZip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace {

QString ZaDuzy(const QString& plik) {
    return QStringLiteral("Plik jest zbyt duży do odczytu : ") + QDir::toNativeSeparators(plik);
}

struct Archiwum {
    zip* z = nullptr;
    ~Archiwum() {
        if (z)
            KvnZip::Api().zip_discard(z);
    }
};

// The one member of the archive, or nothing when the file is not an archive.
std::optional<QByteArray> CzlonekArchiwum(const QString& plik, qint64 maxBajtow) {
    int error = 0;
    Archiwum a;
    a.z = KvnZip::Api().zip_open(QFile::encodeName(plik).constData(), ZIP_RDONLY, &error);
    if (!a.z)
        return std::nullopt;
    // Folders stored in the archive are not files.
    const zip_int64_t liczba = KvnZip::Api().zip_get_num_entries(a.z, 0);
    zip_stat_t st;
    std::optional<zip_uint64_t> jedyny;
    for (zip_int64_t i = 0; i < liczba; ++i) {
        KvnZip::Api().zip_stat_init(&st);
        if (KvnZip::Api().zip_stat_index(a.z, zip_uint64_t(i), 0, &st) != 0)
            throw EKvnError(QStringLiteral("Niepoprawne archiwum : ") + QDir::toNativeSeparators(plik));
        if ((st.valid & ZIP_STAT_NAME) && QByteArray(st.name).endsWith('/'))
            continue;
        if (jedyny)
            throw EKvnError(QStringLiteral("Brak lub więcej niż 1 plików w archiwum"));
        jedyny = zip_uint64_t(i);
    }
    if (!jedyny)
        throw EKvnError(QStringLiteral("Brak lub więcej niż 1 plików w archiwum"));
    KvnZip::Api().zip_stat_init(&st);
    if (KvnZip::Api().zip_stat_index(a.z, *jedyny, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        throw EKvnError(QStringLiteral("Niepoprawne archiwum : ") + QDir::toNativeSeparators(plik));
    if (st.size > zip_uint64_t(maxBajtow))
        throw EKvnError(ZaDuzy(plik));
    zip_file_t* f = KvnZip::Api().zip_fopen_index(a.z, *jedyny, 0);
    if (!f)
        throw EKvnError(QStringLiteral("Niepoprawne archiwum : ") + QDir::toNativeSeparators(plik));
    QByteArray bytes(qsizetype(st.size), Qt::Uninitialized);
    const zip_int64_t read = KvnZip::Api().zip_fread(f, bytes.data(), st.size);
    KvnZip::Api().zip_fclose(f);
    if (read != zip_int64_t(st.size))
        throw EKvnError(QStringLiteral("Niepoprawne archiwum : ") + QDir::toNativeSeparators(plik));
    return bytes;
}

} // namespace

QByteArray OdczytajPlikLubArchiwum(const QString& APlik, bool AUsunRozpakowany, bool AUtf8,
                                   qint64 AMaxBajtow) {
    Q_UNUSED(AUsunRozpakowany)
    const QFileInfo info(APlik);
    if (!info.exists() || !info.isFile())
        return {};
    std::optional<QByteArray> bytes = CzlonekArchiwum(APlik, AMaxBajtow);
    if (!bytes) {
        if (info.size() > AMaxBajtow)
            throw EKvnError(ZaDuzy(APlik));
        QFile file(APlik);
        if (!file.open(QIODevice::ReadOnly))
            throw EKvnError(QStringLiteral("Nie można odczytać pliku : ") + QDir::toNativeSeparators(APlik));
        bytes = file.readAll();
    }
    if (AUtf8)
        return *bytes;
    return FromAnsi(*bytes).toUtf8();
}
