#pragma once

#include "framework/program/KvnInteraction.h"
#include "reports/export/RptPdfExport.h"
#include "reports/tmpKvnReportForm.h"
#include "testsupport/PdfText.h"

#include <QDir>
#include <gtest/gtest.h>

// Chooses a report of a summaries window, exports it to a PDF in ADir with no dialog, expects no
// message on the way and gives the text read back from the file.
inline QString WydrukZestawienia(TkvnReportForm& AOkno, const char* AKod, const QDir& ADir) {
    EXPECT_TRUE(AOkno.FindReport(QLatin1String(AKod))) << AKod;
    AOkno.ChangeReport();
    const QString plik = ADir.filePath(QLatin1String(AKod) + QStringLiteral(".pdf"));
    RptPdfExport pdf;
    pdf.FileName = plik;
    pdf.ShowDialog = false;
    pdf.OpenAfterExport = false;
    KvnInteractionScope interaction;
    AOkno.ExportTo(pdf);
    EXPECT_TRUE(interaction.Script().Messages().isEmpty())
        << interaction.Script().Messages().join(u'|').toStdString();
    return KvnPdfText::Read(plik, true);
}
