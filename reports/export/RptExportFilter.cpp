#include "reports/export/RptExportFilter.h"

#include "reports/engine/RptPreparedReport.h"
#include "ui/forms/KvnModal.h"

#include <QFileDialog>
#include <QFileInfo>

bool RptExportFilter::Export(const RptPreparedReport& pages) {
    if (pages.Count() == 0)
        return false;
    QString fileName = FileName;
    if (ShowDialog || fileName.isEmpty())
        fileName = AskFileName();
    if (fileName.isEmpty())
        return false;
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += u'.' + DefaultExtension();
    FileName = fileName;
    Write(pages, fileName);
    Finished(fileName);
    return true;
}

QString RptExportFilter::AskFileName() const {
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({NameFilter(), QStringLiteral("Wszystkie pliki (*)")});
    dialog.setDefaultSuffix(DefaultExtension());
    if (!FileName.isEmpty())
        dialog.selectFile(FileName);
    const bool ok = KvnModal::Run(
        dialog, [](QWidget& window) { return static_cast<QDialog&>(window).exec() == QDialog::Accepted; });
    return ok && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().constFirst() : QString();
}

void RptExportFilter::Progress(int done, int total) const {
    if (OnProgress)
        OnProgress(done, total);
}
