#pragma once

#include "framework/program/KvnInteraction.h"
#include "reports/export/RptPdfExport.h"
#include "reports/tmpKvnReportForm.h"
#include "testsupport/PdfText.h"
#include "testsupport/ReportPdf.h"
#include "testsupport/db/SessionTestBed.h"
#include "testsupport/db/TestLaboratory.h"

#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

// What the tests of a printout window do with the open window: the codes of its reports in the
// tree, choosing one as the user does, its run step as the template runs it before a preview, and
// its export to a PDF file of the test's folder read back as text (the export asks and says
// nothing).
template <class F> class TOknoWydrukuTestu {
protected:
    QStringList Kody() {
        QStringList kody;
        for (int i = 0; i < okno->ReportsTree->topLevelItemCount(); ++i)
            kody << okno->ReportOf(okno->ReportsTree->topLevelItem(i))->ReportType();
        return kody;
    }

    void Wybierz(const QString& kod) {
        ASSERT_TRUE(okno->FindReport(kod)) << kod.toStdString();
        okno->ChangeReport();
    }

    void Uruchom(const QString& kod) {
        Wybierz(kod);
        okno->LoadReport(okno->KvnReport());
        okno->RunReport(0);
    }

    // AUkladem: the text as laid out on the page.
    QString PdfRaportu(const QString& kod, bool AUkladem) {
        Wybierz(kod);
        return WydrukDoPdf(*okno, katalog.filePath(kod + QStringLiteral(".pdf")), AUkladem);
    }

    QPointer<F> okno;
    QTemporaryDir katalog;
};
