#pragma once

#include <QString>

struct lxw_workbook;
struct lxw_worksheet;

// An .xlsx file written row by row in constant memory: every row must come after the one before,
// so a dataset of any size costs only one row of memory.
class TKvnSheetWriter {
public:
    // Raises when the file cannot be made.
    explicit TKvnSheetWriter(const QString& fileName);
    ~TKvnSheetWriter();
    TKvnSheetWriter(const TKvnSheetWriter&) = delete;
    TKvnSheetWriter& operator=(const TKvnSheetWriter&) = delete;

    // Rows and columns count from 0.
    void WriteText(int row, int column, const QString& text);
    void WriteNumber(int row, int column, double value);
    // Finishes the file; raises when it could not be written.
    void Close();

private:
    void Check(int error) const;

    QString m_fileName;
    lxw_workbook* m_workbook = nullptr;
    lxw_worksheet* m_sheet = nullptr;
};
