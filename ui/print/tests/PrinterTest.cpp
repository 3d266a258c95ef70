#include "platform/core/KvnError.h"
#include "platform/os/KvnPartLibrary.h"
#include "ui/print/KvnPrinter.h"

#include <QDialog>
#include <QPagedPaintDevice>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A print without the print part tells why in Polish instead of printing.
TEST(PrinterTest, APrintWithoutThePrintPartTellsWhy) {
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    KvnPartLibrary::SetSearchFolders({empty.path()});
    QString message;
    try {
        KvnPrinter::Create();
    } catch (const EKvnError& e) {
        message = e.Message();
    }
    KvnPartLibrary::SetSearchFolders({});
    EXPECT_TRUE(message.startsWith(QStringLiteral("Nie można uruchomić modułu drukowania programu: ")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("libkvn_print.so"))) << message.toStdString();
}

// The part's printer paints at the resolution it tells, and its dialogs are Qt's own, under the
// window that asked.
TEST(PrinterTest, ThePartGivesQtsPrinterAndItsDialogs) {
    QWidget window;
    for (const bool high : {false, true}) {
        SCOPED_TRACE(high);
        const std::unique_ptr<KvnPrinter> printer = KvnPrinter::Create(high);
        EXPECT_EQ(printer->Device().logicalDpiX(), printer->Resolution());
        EXPECT_EQ(printer->PageRange(), std::pair(0, 0));
        const std::unique_ptr<QDialog> print = printer->PrintDialog(&window, 5);
        EXPECT_STREQ(print->metaObject()->className(), "QPrintDialog");
        EXPECT_EQ(print->parentWidget(), &window);
        const std::unique_ptr<QDialog> setup = printer->PageSetupDialog(&window);
        EXPECT_STREQ(setup->metaObject()->className(), "QPageSetupDialog");
    }
    EXPECT_GT(KvnPrinter::Create(true)->Resolution(), KvnPrinter::Create(false)->Resolution());
}

} // namespace
