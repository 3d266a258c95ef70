#include "reports/fAcrobat.h"

#include "platform/core/KvnError.h"

#include <QApplication>
#include <QFile>
#include <QPdfDocument>
#include <QPdfView>
#include <QVBoxLayout>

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

TfrmAcrobat::TfrmAcrobat(QWidget* parent) : TkvnForm(parent) {
    setWindowTitle(QStringLiteral("Dokument PDF"));
    resize(892, 731);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_document = new QPdfDocument(this);
    m_view = new QPdfView(this);
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
    m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    m_view->setDocument(m_document);
    layout->addWidget(m_view);
}

TfrmAcrobat::~TfrmAcrobat() {
    m_view->setDocument(nullptr);
    m_document->close();
}

QString TfrmAcrobat::Load() {
    m_document->close();
    const QPdfDocument::Error error = m_document->load(m_fileName);
    return error == QPdfDocument::Error::None ? QString() : ErrorText(error);
}

void TfrmAcrobat::Install() {
    TkvnForm::Install();
    m_fileName = ArgsCount() > 0 ? ArgsAsString(0) : QString();
    m_keepFile = ArgsCount() > 1 && !ArgsAsBoolean(1);
    setWindowTitle(m_fileName);
    QString error = Load();
    if (!error.isEmpty()) {
        // A file just written by another program may not be readable at the first try.
        QApplication::processEvents();
        error = Load();
        if (!error.isEmpty())
            throw EKvnError(QStringLiteral("Błąd odczytu pliku PDF : ") + error);
    }
    QApplication::processEvents();
}

void TfrmAcrobat::FormCleanup() {
    TkvnForm::FormCleanup();
    m_view->setDocument(nullptr);
    m_document->close();
    m_view->setDocument(m_document);
    if (!m_keepFile && !m_fileName.isEmpty() && QFile::exists(m_fileName))
        QFile::remove(m_fileName);
}
