#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>

// The payment list of a receipt summary.
class IOICPaymentList {
public:
    virtual ~IOICPaymentList() = default;
    // Amount in currency units of 1/10000.
    virtual void Add(int kind, int reserved, qint64 amount, const QString& label) = 0;
};

// The summary handed to CloseReceiptEx2.
class IOICReceiptSummary {
public:
    virtual ~IOICReceiptSummary() = default;
    virtual IOICPaymentList& Payments() = 0;
    virtual void SetDescription(const QString& text) = 0;
    virtual void SetNumber(int number) = 0;
};

// The vendor's fiscal-printer object of the QUARTO and Novitus printers, with the members the
// receipt uses. Operations return true on success; the Last* members tell why not.
class IOICFiscalPrinter {
public:
    virtual ~IOICFiscalPrinter() = default;

    virtual bool Active() const = 0;
    virtual void SetActive(bool value) = 0;
    virtual void SetPrinterDriver(const QString& value) = 0;
    virtual void SetUseExternalDisplay(bool value) = 0;
    virtual void SetPortName(const QString& value) = 0;
    virtual void SetPortConfigString(const QString& value) = 0;
    virtual int LastError() const = 0;
    virtual QString LastErrorMessage() const = 0;
    virtual int LastNativeError() const = 0;
    virtual QString LastNativeErrorMessage() const = 0;
    virtual bool ReceiptIsOpen() const = 0;
    virtual int ReceiptCount() const = 0;
    virtual int IRPrnTaxRatesUsed() const = 0;
    // A programmed rate in percent; -2 stands for exempt.
    virtual double IRPrnTaxRates(int index) const = 0;

    virtual bool RefreshPrinterInfo() = 0;
    virtual bool OpenReceipt() = 0;
    virtual bool PrintCustomerIdentifier(int kind, const QString& identifier) = 0;
    // Price and value in currency units of 1/10000.
    virtual bool ReceiptItem(const QString& name, const QString& taxRate, qint64 price, double qtty,
                             const QString& qttyUnit, qint64 itemValue) = 0;
    virtual std::unique_ptr<IOICReceiptSummary> CreateReceiptSummary() = 0;
    virtual bool CloseReceiptEx2(IOICReceiptSummary& summary) = 0;
    virtual bool FooterTextItem(int kind, const QString& text) = 0;
    virtual bool FinalizeReceipt(int mode) = 0;
    virtual bool AbortReceipt() = 0;
};

// The printer object of the adapter library named by [FISKAL] BibliotekaNovitus; raises
// "Brak biblioteki drukarki QUARTO/Novitus" when there is none.
std::unique_ptr<IOICFiscalPrinter> CreateOICFiscalPrinter();
