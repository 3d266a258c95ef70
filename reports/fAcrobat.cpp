#include "reports/fAcrobat.h"

#include "platform/core/KvnError.h"
#include "ui/viewers/KvnPdfView.h"

#include <QApplication>
#include <QFile>
#include <QVBoxLayout>

TfrmAcrobat::TfrmAcrobat(QWidget* parent) : TkvnForm(parent) {
    setWindowTitle(QStringLiteral("Dokument PDF"));
    resize(892, 731);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_document = KvnPdfView::Create(this);
    m_document->MultiPage();
    m_document->FitToWidth();
    layout->addWidget(m_document->Widget());
}

TfrmAcrobat::~TfrmAcrobat() = default;

QString TfrmAcrobat::Load() {
    return m_document->LoadFile(m_fileName);
}

TKontekstPlikuPdf TKontekstPlikuPdf::ZArgumentow(const TKvnArgs& AArgs, QObject*) {
    return {AArgs.ArgsAsString(0), AArgs.ArgsCount() > 1 && !AArgs.ArgsAsBoolean(1)};
}

void TfrmAcrobat::Install() {
    TkvnForm::Install();
    const auto& k = Kontekst<TKontekstPlikuPdf>();
    m_fileName = k.Plik;
    m_keepFile = k.Zachowaj;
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
    m_document->Close();
    if (!m_keepFile && !m_fileName.isEmpty() && QFile::exists(m_fileName))
        QFile::remove(m_fileName);
}
