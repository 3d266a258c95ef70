#include "reports/export/RptExportFilter.h"

#include "reports/engine/RptPreparedReport.h"
#include "ui/forms/KvnModal.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString DocumentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

// A report's name may hold signs no file name can ("Zlecenia 01/2026: oddział").
QString FitForFileName(const QString& name) {
    QString result;
    for (const QChar c : name.trimmed())
        result += c.isPrint() && !QStringLiteral("/\\:*?\"<>|").contains(c) ? c : u'_';
    return result;
}

} // namespace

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
    dialog.selectFile(FileName.isEmpty() ? SuggestedFileName() : FileName);
    const bool ok = KvnModal::Run(
        dialog, [](QWidget& window) { return static_cast<QDialog&>(window).exec() == QDialog::Accepted; });
    return ok && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().constFirst() : QString();
}

QString RptExportFilter::SuggestedFileName() const {
    QString name = FitForFileName(DocumentName);
    if (name.isEmpty())
        name = QStringLiteral("wydruk");
    return QDir(DocumentsFolder()).filePath(name + u'.' + DefaultExtension());
}

void RptExportFilter::Progress(int done, int total) const {
    if (OnProgress)
        OnProgress(done, total);
}
