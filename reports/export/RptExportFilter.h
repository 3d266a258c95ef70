#pragma once

#include <QString>
#include <functional>

class RptPreparedReport;

// An export filter: writes the whole look of the prepared pages to a file of its format. The file
// name comes from its own save dialog (through KvnModal) unless one is given with the dialog off;
// an existing file is overwritten without asking. Progress is told page by page. With no file
// name yet the dialog starts in the user's documents folder with the document's name.
class RptExportFilter {
public:
    virtual ~RptExportFilter() = default;

    QString FileName;
    // The name of what is exported (the report's), offered as the file's name.
    QString DocumentName;
    bool ShowDialog = true;
    std::function<void(int done, int total)> OnProgress;

    // False when the dialog was cancelled or there are no pages; errors raise EKvnError.
    bool Export(const RptPreparedReport& pages);

    // The save dialog's filter ("Plik PDF (*.pdf)") and the extension given to a bare name.
    virtual QString NameFilter() const = 0;
    virtual QString DefaultExtension() const = 0;

    // The path the save dialog offers while no file name is set: the document's name, made fit
    // for a file name, with the extension, in the documents folder (the home folder without one).
    QString SuggestedFileName() const;

protected:
    virtual void Write(const RptPreparedReport& pages, const QString& fileName) = 0;
    void Progress(int done, int total) const;
    // Called after a successful write.
    virtual void Finished(const QString& /*fileName*/) {}

private:
    QString AskFileName() const;
};
