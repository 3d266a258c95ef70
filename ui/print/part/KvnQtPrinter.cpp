#include "ui/print/part/KvnQtPrinter.h"

#include <QPageSetupDialog>
#include <QPrintDialog>

KvnQtPrinter::KvnQtPrinter(bool highResolution)
    : m_printer(highResolution ? QPrinter::HighResolution : QPrinter::ScreenResolution) {}

QPagedPaintDevice& KvnQtPrinter::Device() {
    return m_printer;
}

int KvnQtPrinter::Resolution() const {
    return m_printer.resolution();
}

void KvnQtPrinter::SetFullPage(bool fullPage) {
    m_printer.setFullPage(fullPage);
}

std::unique_ptr<QDialog> KvnQtPrinter::PrintDialog(QWidget* parent, int pageCount) {
    auto dialog = std::make_unique<QPrintDialog>(&m_printer, parent);
    if (pageCount > 0)
        dialog->setMinMax(1, pageCount);
    return dialog;
}

std::unique_ptr<QDialog> KvnQtPrinter::PageSetupDialog(QWidget* parent) {
    return std::make_unique<QPageSetupDialog>(&m_printer, parent);
}

std::pair<int, int> KvnQtPrinter::PageRange() const {
    if (m_printer.printRange() != QPrinter::PageRange)
        return {0, 0};
    return {m_printer.fromPage(), m_printer.toPage()};
}
