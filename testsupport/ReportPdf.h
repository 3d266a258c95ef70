#pragma once

#include "framework/program/KvnInteraction.h"
#include "reports/export/RptPdfExport.h"
#include "reports/tmpKvnReportForm.h"
#include "testsupport/PdfText.h"

#include <gtest/gtest.h>

// Exports the report chosen in a printout window to the PDF file APlik with no dialog, expects no
// message on the way and gives the text read back (AUkladem: as laid out on the page).
inline QString WydrukDoPdf(TkvnReportForm& AOkno, const QString& APlik, bool AUkladem) {
    RptPdfExport pdf;
    pdf.FileName = APlik;
    pdf.ShowDialog = false;
    pdf.OpenAfterExport = false;
    KvnInteractionScope interaction;
    AOkno.ExportTo(pdf);
    EXPECT_TRUE(interaction.Script().Messages().isEmpty())
        << interaction.Script().Messages().join(u'|').toStdString();
    return KvnPdfText::Read(APlik, AUkladem);
}
