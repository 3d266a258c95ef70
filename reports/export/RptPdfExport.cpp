#include "reports/export/RptPdfExport.h"

#include "framework/text/KvnDbFunc.h"
#include "platform/os/KvnShell.h"
#include "reports/engine/RptPagePainter.h"

#include <QDir>
#include <QFileInfo>

void RptPdfExport::Reset() {
    FileName.clear();
    ShowDialog = true;
    OpenAfterExport = true;
}

void RptPdfExport::Write(const RptPreparedReport& pages, const QString& fileName) {
    Progress(0, pages.Count());
    RptPagePainter(pages).ExportPdf(fileName);
    Progress(pages.Count(), pages.Count());
}

void RptPdfExport::Finished(const QString& fileName) {
    if (!OpenAfterExport || KvnShell::Open(fileName, QFileInfo(fileName).absolutePath()))
        return;
    ShowMsg(QStringLiteral("Zapisano plik PDF : ") + QDir::toNativeSeparators(fileName));
}
