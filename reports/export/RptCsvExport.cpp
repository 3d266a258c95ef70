#include "reports/export/RptCsvExport.h"

#include "framework/text/KvnFuncPolish.h"
#include "reports/engine/RptPreparedReport.h"
#include "reports/export/RptExportFile.h"
#include "reports/export/RptTextGrid.h"

QString RptCsvExport::Quoted(const QString& value) {
    static const QString special = QStringLiteral(";\"\r\n");
    const bool needs = std::any_of(value.begin(), value.end(), [](QChar c) { return special.contains(c); });
    if (!needs)
        return value;
    QString quoted = value;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

void RptCsvExport::Write(const RptPreparedReport& pages, const QString& fileName) {
    const RptTextGrid grid(pages);
    RptExportFile file(fileName);
    for (int page = 0; page < grid.PageCount(); ++page) {
        for (int row = grid.PageStart(page); row < grid.PageEnd(page); ++row) {
            QStringList values;
            for (int column = 0; column < grid.ColumnCount(); ++column)
                values << Quoted(grid.Text(row, column));
            file.Write(ToAnsi(values.join(u';') + QStringLiteral("\r\n")));
        }
        Progress(page + 1, grid.PageCount());
    }
    file.Commit();
}
