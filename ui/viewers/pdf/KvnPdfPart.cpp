#include "ui/viewers/pdf/KvnQtPdfView.h"

// The entry point of the PDF part (libkvn_pdf.so), which KvnPdfView::Create opens at the first
// document shown.
extern "C" Q_DECL_EXPORT KvnPdfView* KvnCreatePdfView(QWidget* parent) {
    return new KvnQtPdfView(parent);
}
