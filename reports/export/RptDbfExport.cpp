#include "reports/export/RptDbfExport.h"

#include "framework/text/KvnFuncPolish.h"
#include "reports/engine/RptPreparedReport.h"
#include "reports/export/RptExportFile.h"
#include "reports/export/RptTextGrid.h"

#include <QDate>
#include <QtEndian>

namespace {

// A character field of dBase III holds at most this many bytes.
constexpr int MaxFieldLength = 254;

void PutLE16(QByteArray& bytes, int at, quint16 value) {
    qToLittleEndian(value, bytes.data() + at);
}

void PutLE32(QByteArray& bytes, int at, quint32 value) {
    qToLittleEndian(value, bytes.data() + at);
}

QByteArray Field(const QString& text) {
    return ToAnsi(QString(text).replace(u'\n', u' ').remove(u'\r'));
}

} // namespace

QByteArray RptDbfExport::Table(const std::vector<QStringList>& records, int fieldCount) {
    std::vector<int> lengths(size_t(fieldCount), 1);
    for (const QStringList& record : records)
        for (int field = 0; field < fieldCount && field < record.size(); ++field)
            lengths[size_t(field)] =
                qBound(lengths[size_t(field)], int(Field(record[field]).size()), MaxFieldLength);
    int recordLength = 1;
    for (int length : lengths)
        recordLength += length;
    const int headerLength = 32 + 32 * fieldCount + 1;

    QByteArray table(headerLength, '\0');
    const QDate today = QDate::currentDate();
    table[0] = 0x03;
    table[1] = char(today.year() - 1900);
    table[2] = char(today.month());
    table[3] = char(today.day());
    PutLE32(table, 4, quint32(records.size()));
    PutLE16(table, 8, quint16(headerLength));
    PutLE16(table, 10, quint16(recordLength));
    table[29] = CodePageByte;
    for (int field = 0; field < fieldCount; ++field) {
        const int at = 32 + 32 * field;
        const QByteArray name = QStringLiteral("KOL%1").arg(field + 1).toLatin1().left(10);
        std::copy(name.begin(), name.end(), table.begin() + at);
        table[at + 11] = 'C';
        table[at + 16] = char(lengths[size_t(field)]);
    }
    table[headerLength - 1] = 0x0D;
    for (const QStringList& record : records) {
        QByteArray row(1, ' ');
        for (int field = 0; field < fieldCount; ++field) {
            const int length = lengths[size_t(field)];
            row += Field(record.value(field)).left(length).leftJustified(length, ' ');
        }
        table += row;
    }
    table += char(0x1A);
    return table;
}

void RptDbfExport::Write(const RptPreparedReport& pages, const QString& fileName) {
    const RptTextGrid grid(pages);
    std::vector<QStringList> records;
    for (int row = 0; row < grid.RowCount(); ++row) {
        if (grid.RowEmpty(row))
            continue;
        QStringList record;
        for (int column = 0; column < grid.ColumnCount(); ++column)
            record << grid.Text(row, column);
        records.push_back(record);
    }
    Progress(grid.PageCount() / 2, grid.PageCount());
    RptExportFile file(fileName);
    file.Write(Table(records, grid.ColumnCount()));
    file.Commit();
    Progress(grid.PageCount(), grid.PageCount());
}
