#include "reports/export/RptZipWriter.h"

#include "platform/core/KvnError.h"
#include "platform/office/KvnZip.h"

#include <QFile>

namespace {

EKvnError WriteError(const QString& fileName) {
    return EKvnError(QStringLiteral("Nie można zapisać pliku %1").arg(fileName));
}

} // namespace

RptZipWriter::RptZipWriter(const QString& fileName)
    : m_fileName(fileName), m_partial(fileName + QStringLiteral(".part")) {
    int error = 0;
    m_archive =
        KvnZip::Api().zip_open(QFile::encodeName(m_partial).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!m_archive)
        throw WriteError(fileName);
}

RptZipWriter::~RptZipWriter() {
    if (!m_archive)
        return;
    KvnZip::Api().zip_discard(m_archive);
    QFile::remove(m_partial);
}

void RptZipWriter::Add(const QString& name, const QByteArray& data, bool stored) {
    m_data.push_back(data);
    zip_source_t* source = KvnZip::Api().zip_source_buffer(m_archive, m_data.back().constData(),
                                                           zip_uint64_t(m_data.back().size()), 0);
    if (!source)
        throw WriteError(m_fileName);
    const zip_int64_t index =
        KvnZip::Api().zip_file_add(m_archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        KvnZip::Api().zip_source_free(source);
        throw WriteError(m_fileName);
    }
    if (stored)
        KvnZip::Api().zip_set_file_compression(m_archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
}

void RptZipWriter::Commit() {
    zip* archive = m_archive;
    m_archive = nullptr;
    if (KvnZip::Api().zip_close(archive) != 0) {
        KvnZip::Api().zip_discard(archive);
        QFile::remove(m_partial);
        throw WriteError(m_fileName);
    }
    QFile::remove(m_fileName);
    if (!QFile::rename(m_partial, m_fileName)) {
        QFile::remove(m_partial);
        throw WriteError(m_fileName);
    }
}
