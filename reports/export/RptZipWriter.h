#pragma once

#include <QByteArray>
#include <QString>
#include <deque>

struct zip;

// A ZIP package written beside its file and moved over it when complete (office documents).
class RptZipWriter {
public:
    // Raises EKvnError when the file cannot be made.
    explicit RptZipWriter(const QString& fileName);
    ~RptZipWriter();
    RptZipWriter(const RptZipWriter&) = delete;
    RptZipWriter& operator=(const RptZipWriter&) = delete;

    // stored: kept uncompressed (the "mimetype" member of an office document).
    void Add(const QString& name, const QByteArray& data, bool stored = false);
    // Raises EKvnError when the package could not be written.
    void Commit();

private:
    QString m_fileName;
    QString m_partial;
    zip* m_archive = nullptr;
    // libzip reads the members' bytes only when the package is closed.
    std::deque<QByteArray> m_data;
};
