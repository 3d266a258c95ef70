#pragma once

#include <memory>
#include <utility>

class QDialog;
class QPagedPaintDevice;
class QWidget;

// A printer of the system. Qt's printing (its printer and its print and page set-up dialogs) sits
// in the print part (libkvn_print.so), opened at the first print, so that no program loads it at
// its start: the code that prints paints on Device() and runs the dialogs through KvnModal.
class KvnPrinter {
public:
    virtual ~KvnPrinter() = default;

    // The paper to paint on.
    virtual QPagedPaintDevice& Device() = 0;
    // Dots per inch of Device().
    virtual int Resolution() const = 0;
    // Whether painting starts at the paper's corner rather than at its printable area.
    virtual void SetFullPage(bool fullPage) = 0;
    // The print dialog over this printer; with pageCount > 0 a range of pages 1..pageCount may be
    // chosen in it.
    virtual std::unique_ptr<QDialog> PrintDialog(QWidget* parent, int pageCount = 0) = 0;
    virtual std::unique_ptr<QDialog> PageSetupDialog(QWidget* parent) = 0;
    // The first and last page the print dialog chose; 0, 0 for all of them.
    virtual std::pair<int, int> PageRange() const = 0;

    // The system's default printer, at the screen's resolution or a high one. EKvnError with a
    // Polish message when the print part cannot be opened.
    static std::unique_ptr<KvnPrinter> Create(bool highResolution = false);
};
