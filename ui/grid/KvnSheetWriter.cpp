#include "ui/grid/KvnSheetWriter.h"

#include "platform/core/KvnError.h"

#include <xlsxwriter.h>

TKvnSheetWriter::TKvnSheetWriter(const QString& fileName) : m_fileName(fileName) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const QByteArray path = fileName.toLocal8Bit();
    m_workbook = workbook_new_opt(path.constData(), &options);
    if (m_workbook)
        m_sheet = workbook_add_worksheet(m_workbook, nullptr);
    if (!m_sheet)
        throw EKvnError(QStringLiteral("Nie można utworzyć arkusza %1").arg(fileName));
}

TKvnSheetWriter::~TKvnSheetWriter() {
    if (m_workbook)
        workbook_close(m_workbook);
}

void TKvnSheetWriter::WriteText(int row, int column, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    Check(worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column), utf8.constData(), nullptr));
}

void TKvnSheetWriter::WriteNumber(int row, int column, double value) {
    Check(worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(column), value, nullptr));
}

void TKvnSheetWriter::Close() {
    lxw_workbook* workbook = m_workbook;
    m_workbook = nullptr;
    m_sheet = nullptr;
    Check(workbook_close(workbook));
}

void TKvnSheetWriter::Check(int error) const {
    if (error != LXW_NO_ERROR)
        throw EKvnError(QStringLiteral("Błąd zapisu arkusza %1: %2")
                            .arg(m_fileName, QString::fromUtf8(lxw_strerror(lxw_error(error)))));
}
