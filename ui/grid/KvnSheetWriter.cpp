#include "ui/grid/KvnSheetWriter.h"

#include "platform/core/KvnError.h"
#include "platform/office/KvnXlsx.h"

TKvnSheetWriter::TKvnSheetWriter(const QString& fileName) : m_fileName(fileName) {
    const KvnXlsx& xlsx = KvnXlsx::Api();
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const QByteArray path = fileName.toLocal8Bit();
    m_workbook = xlsx.workbook_new_opt(path.constData(), &options);
    if (m_workbook)
        m_sheet = xlsx.workbook_add_worksheet(m_workbook, nullptr);
    if (!m_sheet)
        throw EKvnError(QStringLiteral("Nie można utworzyć arkusza %1").arg(fileName));
}

TKvnSheetWriter::~TKvnSheetWriter() {
    // Made only once the library was opened.
    if (m_workbook)
        KvnXlsx::Api().workbook_close(m_workbook);
}

void TKvnSheetWriter::WriteText(int row, int column, const QString& text) {
    const KvnXlsx& xlsx = KvnXlsx::Api();
    const QByteArray utf8 = text.toUtf8();
    Check(xlsx.worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column), utf8.constData(), nullptr));
}

void TKvnSheetWriter::WriteNumber(int row, int column, double value) {
    const KvnXlsx& xlsx = KvnXlsx::Api();
    Check(xlsx.worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(column), value, nullptr));
}

void TKvnSheetWriter::Close() {
    const KvnXlsx& xlsx = KvnXlsx::Api();
    lxw_workbook* workbook = m_workbook;
    m_workbook = nullptr;
    m_sheet = nullptr;
    Check(xlsx.workbook_close(workbook));
}

void TKvnSheetWriter::Check(int error) const {
    const KvnXlsx& xlsx = KvnXlsx::Api();
    if (error != LXW_NO_ERROR)
        throw EKvnError(QStringLiteral("Błąd zapisu arkusza %1: %2")
                            .arg(m_fileName, QString::fromUtf8(xlsx.lxw_strerror(lxw_error(error)))));
}
