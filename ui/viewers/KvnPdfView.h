#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class QWidget;

// A PDF document shown read-only inside a window, a page at a time. The Qt PDF view sits in
// the PDF part (libkvn_pdf.so), opened at the first document shown.
class KvnPdfView {
public:
    virtual ~KvnPdfView() = default;

    // The control to lay out in the window.
    virtual QWidget* Widget() = 0;
    // The pages one under another.
    virtual void MultiPage() = 0;
    // The pages fill the width of the view.
    virtual void FitToWidth() = 0;
    // Empty when the document was loaded, else why not.
    virtual QString LoadFile(const QString& fileName) = 0;
    virtual QString LoadData(const QByteArray& data) = 0;
    virtual int PageCount() const = 0;
    // Lets go of the document (and of its file).
    virtual void Close() = 0;

    // The view of the PDF part; where the part cannot be opened, a view telling why in place of
    // the pages (a document "loads" there, so the window opens and shows the reason).
    static std::unique_ptr<KvnPdfView> Create(QWidget* parent);
};
