#pragma once

#include "ui/print/KvnPrinter.h"

#include <QPrinter>

// The printer over Qt PrintSupport.
class KvnQtPrinter : public KvnPrinter {
public:
    explicit KvnQtPrinter(bool highResolution);

    QPagedPaintDevice& Device() override;
    int Resolution() const override;
    void SetFullPage(bool fullPage) override;
    std::unique_ptr<QDialog> PrintDialog(QWidget* parent, int pageCount) override;
    std::unique_ptr<QDialog> PageSetupDialog(QWidget* parent) override;
    std::pair<int, int> PageRange() const override;

private:
    QPrinter m_printer;
};
