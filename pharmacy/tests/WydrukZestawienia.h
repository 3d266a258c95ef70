#pragma once

#include "reports/tmpKvnReportForm.h"
#include "testsupport/ReportPdf.h"

#include <QDir>
#include <gtest/gtest.h>

// Chooses a report of a summaries window, exports it to a PDF in ADir with no dialog, expects no
// message on the way and gives the text read back from the file.
inline QString WydrukZestawienia(TkvnReportForm& AOkno, const char* AKod, const QDir& ADir) {
    EXPECT_TRUE(AOkno.FindReport(QLatin1String(AKod))) << AKod;
    AOkno.ChangeReport();
    return WydrukDoPdf(AOkno, ADir.filePath(QLatin1String(AKod) + QStringLiteral(".pdf")), true);
}
