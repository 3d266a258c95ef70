#include "ui/viewers/pdf/KvnQtPdfView.h"

#include <QBuffer>
#include <QPdfDocument>
#include <QPdfView>

namespace {

QString ErrorText(QPdfDocument::Error error) {
    switch (error) {
    case QPdfDocument::Error::None:
        return {};
    case QPdfDocument::Error::FileNotFound:
        return QStringLiteral("nie znaleziono pliku");
    case QPdfDocument::Error::InvalidFileFormat:
        return QStringLiteral("plik nie jest poprawnym dokumentem PDF");
    case QPdfDocument::Error::IncorrectPassword:
        return QStringLiteral("dokument jest chroniony hasłem");
    case QPdfDocument::Error::UnsupportedSecurityScheme:
        return QStringLiteral("nieobsługiwane zabezpieczenie dokumentu");
    case QPdfDocument::Error::DataNotYetAvailable:
        return QStringLiteral("dane pliku nie są jeszcze dostępne");
    case QPdfDocument::Error::Unknown:
        break;
    }
    return QStringLiteral("nieznany błąd");
}

} // namespace

KvnQtPdfView::KvnQtPdfView(QWidget* parent) : m_view(new QPdfView(parent)) {
    m_document = new QPdfDocument(m_view);
    m_view->setDocument(m_document);
}

KvnQtPdfView::~KvnQtPdfView() {
    if (m_view)
        m_view->setDocument(nullptr);
    if (m_document)
        m_document->close();
}

QWidget* KvnQtPdfView::Widget() {
    return m_view;
}

void KvnQtPdfView::MultiPage() {
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
}

void KvnQtPdfView::FitToWidth() {
    m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
}

QString KvnQtPdfView::LoadFile(const QString& fileName) {
    m_document->close();
    return ErrorText(m_document->load(fileName));
}

QString KvnQtPdfView::LoadData(const QByteArray& data) {
    // The document reads the buffer for as long as it is open; the buffer goes with the document.
    auto* buffer = new QBuffer(m_document);
    buffer->setData(data);
    buffer->open(QIODevice::ReadOnly);
    m_document->load(buffer);
    return m_document->status() == QPdfDocument::Status::Error ? ErrorText(m_document->error()) : QString();
}

int KvnQtPdfView::PageCount() const {
    return m_document->pageCount();
}

void KvnQtPdfView::Close() {
    // The view lets go of the document's pages before the document closes its file.
    m_view->setDocument(nullptr);
    m_document->close();
    m_view->setDocument(m_document);
}
