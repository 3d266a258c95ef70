#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

// The file an export writes: replaced whole only when the writing succeeded, so a failed export
// leaves an existing file as it was.
class RptExportFile {
public:
    // Raises EKvnError when the file cannot be made.
    explicit RptExportFile(const QString& fileName);
    void Write(const QByteArray& bytes);
    // Raises EKvnError when the file could not be written.
    void Commit();

private:
    QSaveFile m_file;
};
