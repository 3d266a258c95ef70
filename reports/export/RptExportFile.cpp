#include "reports/export/RptExportFile.h"

#include "platform/core/KvnError.h"

namespace {

EKvnError WriteError(const QString& fileName) {
    return EKvnError(QStringLiteral("Nie można zapisać pliku %1").arg(fileName));
}

} // namespace

RptExportFile::RptExportFile(const QString& fileName) : m_file(fileName) {
    if (!m_file.open(QIODevice::WriteOnly))
        throw WriteError(fileName);
}

void RptExportFile::Write(const QByteArray& bytes) {
    if (m_file.write(bytes) != bytes.size())
        throw WriteError(m_file.fileName());
}

void RptExportFile::Commit() {
    if (!m_file.commit())
        throw WriteError(m_file.fileName());
}
