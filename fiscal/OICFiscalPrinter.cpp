#include "fiscal/OICFiscalPrinter.h"

#include "fiscal/OICAdapter.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnPackageLibrary.h"

#include <map>

namespace {

// The adapter's entries, bound once per library for the rest of the run.
struct Entries {
#define KVN_OIC_ENTRY(name) decltype(&::name) name = nullptr;
    KVN_OIC_ENTRY(oic_Create)
    KVN_OIC_ENTRY(oic_Destroy)
    KVN_OIC_ENTRY(oic_GetActive)
    KVN_OIC_ENTRY(oic_SetActive)
    KVN_OIC_ENTRY(oic_SetPrinterDriver)
    KVN_OIC_ENTRY(oic_SetUseExternalDisplay)
    KVN_OIC_ENTRY(oic_SetPortName)
    KVN_OIC_ENTRY(oic_SetPortConfigString)
    KVN_OIC_ENTRY(oic_LastError)
    KVN_OIC_ENTRY(oic_LastErrorMessage)
    KVN_OIC_ENTRY(oic_LastNativeError)
    KVN_OIC_ENTRY(oic_LastNativeErrorMessage)
    KVN_OIC_ENTRY(oic_ReceiptIsOpen)
    KVN_OIC_ENTRY(oic_ReceiptCount)
    KVN_OIC_ENTRY(oic_IRPrnTaxRatesUsed)
    KVN_OIC_ENTRY(oic_IRPrnTaxRates)
    KVN_OIC_ENTRY(oic_RefreshPrinterInfo)
    KVN_OIC_ENTRY(oic_OpenReceipt)
    KVN_OIC_ENTRY(oic_PrintCustomerIdentifier)
    KVN_OIC_ENTRY(oic_ReceiptItem)
    KVN_OIC_ENTRY(oic_CreateReceiptSummary)
    KVN_OIC_ENTRY(oic_DestroyReceiptSummary)
    KVN_OIC_ENTRY(oic_SummaryAddPayment)
    KVN_OIC_ENTRY(oic_SummarySetDescription)
    KVN_OIC_ENTRY(oic_SummarySetNumber)
    KVN_OIC_ENTRY(oic_CloseReceiptEx2)
    KVN_OIC_ENTRY(oic_FooterTextItem)
    KVN_OIC_ENTRY(oic_FinalizeReceipt)
    KVN_OIC_ENTRY(oic_AbortReceipt)
#undef KVN_OIC_ENTRY
    KvnPackageLibrary library;
};

template <typename F> void Bind(const Entries& entries, F& target, const char* name, const QString& file) {
    target = reinterpret_cast<F>(entries.library.Resolve(name));
    if (!target)
        throw EKvnError(QStringLiteral("Brak funkcji %1 w bibliotece %2").arg(QLatin1String(name), file));
}

const Entries& Adapter() {
    static std::map<QString, std::unique_ptr<Entries>> bound;
    const TKvnProgram* program = TKvnProgram::Current();
    const QString file =
        program ? program->IniFile.ReadAsString(QStringLiteral("FISKAL"), QStringLiteral("BibliotekaNovitus"))
                      .trimmed()
                : QString();
    if (const auto found = bound.find(file); found != bound.end())
        return *found->second;
    auto entries = std::make_unique<Entries>();
    if (file.isEmpty() || !entries->library.Load(file))
        throw EKvnError(QStringLiteral("Brak biblioteki drukarki QUARTO/Novitus"));
#define KVN_OIC_BIND(name) Bind(*entries, entries->name, #name, file);
    KVN_OIC_BIND(oic_Create)
    KVN_OIC_BIND(oic_Destroy)
    KVN_OIC_BIND(oic_GetActive)
    KVN_OIC_BIND(oic_SetActive)
    KVN_OIC_BIND(oic_SetPrinterDriver)
    KVN_OIC_BIND(oic_SetUseExternalDisplay)
    KVN_OIC_BIND(oic_SetPortName)
    KVN_OIC_BIND(oic_SetPortConfigString)
    KVN_OIC_BIND(oic_LastError)
    KVN_OIC_BIND(oic_LastErrorMessage)
    KVN_OIC_BIND(oic_LastNativeError)
    KVN_OIC_BIND(oic_LastNativeErrorMessage)
    KVN_OIC_BIND(oic_ReceiptIsOpen)
    KVN_OIC_BIND(oic_ReceiptCount)
    KVN_OIC_BIND(oic_IRPrnTaxRatesUsed)
    KVN_OIC_BIND(oic_IRPrnTaxRates)
    KVN_OIC_BIND(oic_RefreshPrinterInfo)
    KVN_OIC_BIND(oic_OpenReceipt)
    KVN_OIC_BIND(oic_PrintCustomerIdentifier)
    KVN_OIC_BIND(oic_ReceiptItem)
    KVN_OIC_BIND(oic_CreateReceiptSummary)
    KVN_OIC_BIND(oic_DestroyReceiptSummary)
    KVN_OIC_BIND(oic_SummaryAddPayment)
    KVN_OIC_BIND(oic_SummarySetDescription)
    KVN_OIC_BIND(oic_SummarySetNumber)
    KVN_OIC_BIND(oic_CloseReceiptEx2)
    KVN_OIC_BIND(oic_FooterTextItem)
    KVN_OIC_BIND(oic_FinalizeReceipt)
    KVN_OIC_BIND(oic_AbortReceipt)
#undef KVN_OIC_BIND
    return *(bound[file] = std::move(entries));
}

QByteArray Utf8(const QString& text) {
    return text.toUtf8();
}

QString Text(const char* text) {
    return text ? QString::fromUtf8(text) : QString();
}

class TOICPaymentList : public IOICPaymentList {
public:
    TOICPaymentList(const Entries& entries, void* summary) : m_entries(entries), m_summary(summary) {}
    void Add(int kind, int reserved, qint64 amount, const QString& label) override {
        m_entries.oic_SummaryAddPayment(m_summary, kind, reserved, amount, Utf8(label).constData());
    }

private:
    const Entries& m_entries;
    void* m_summary;
};

class TOICReceiptSummary : public IOICReceiptSummary {
public:
    TOICReceiptSummary(const Entries& entries, void* summary)
        : m_entries(entries), m_summary(summary), m_payments(entries, summary) {}
    ~TOICReceiptSummary() override { m_entries.oic_DestroyReceiptSummary(m_summary); }
    IOICPaymentList& Payments() override { return m_payments; }
    void SetDescription(const QString& text) override {
        m_entries.oic_SummarySetDescription(m_summary, Utf8(text).constData());
    }
    void SetNumber(int number) override { m_entries.oic_SummarySetNumber(m_summary, number); }
    void* Handle() const { return m_summary; }

private:
    const Entries& m_entries;
    void* m_summary;
    TOICPaymentList m_payments;
};

class TOICFiscalPrinter : public IOICFiscalPrinter {
public:
    explicit TOICFiscalPrinter(const Entries& entries) : m_e(entries), m_printer(entries.oic_Create()) {
        if (!m_printer)
            throw EKvnError(QStringLiteral("Nie można utworzyć obiektu drukarki QUARTO/Novitus"));
    }
    ~TOICFiscalPrinter() override { m_e.oic_Destroy(m_printer); }

    bool Active() const override { return m_e.oic_GetActive(m_printer) != 0; }
    void SetActive(bool value) override { m_e.oic_SetActive(m_printer, value ? 1 : 0); }
    void SetPrinterDriver(const QString& value) override {
        m_e.oic_SetPrinterDriver(m_printer, Utf8(value).constData());
    }
    void SetUseExternalDisplay(bool value) override {
        m_e.oic_SetUseExternalDisplay(m_printer, value ? 1 : 0);
    }
    void SetPortName(const QString& value) override {
        m_e.oic_SetPortName(m_printer, Utf8(value).constData());
    }
    void SetPortConfigString(const QString& value) override {
        m_e.oic_SetPortConfigString(m_printer, Utf8(value).constData());
    }
    int LastError() const override { return m_e.oic_LastError(m_printer); }
    QString LastErrorMessage() const override { return Text(m_e.oic_LastErrorMessage(m_printer)); }
    int LastNativeError() const override { return m_e.oic_LastNativeError(m_printer); }
    QString LastNativeErrorMessage() const override {
        return Text(m_e.oic_LastNativeErrorMessage(m_printer));
    }
    bool ReceiptIsOpen() const override { return m_e.oic_ReceiptIsOpen(m_printer) != 0; }
    int ReceiptCount() const override { return m_e.oic_ReceiptCount(m_printer); }
    int IRPrnTaxRatesUsed() const override { return m_e.oic_IRPrnTaxRatesUsed(m_printer); }
    double IRPrnTaxRates(int index) const override { return m_e.oic_IRPrnTaxRates(m_printer, index); }

    bool RefreshPrinterInfo() override { return m_e.oic_RefreshPrinterInfo(m_printer) != 0; }
    bool OpenReceipt() override { return m_e.oic_OpenReceipt(m_printer) != 0; }
    bool PrintCustomerIdentifier(int kind, const QString& identifier) override {
        return m_e.oic_PrintCustomerIdentifier(m_printer, kind, Utf8(identifier).constData()) != 0;
    }
    bool ReceiptItem(const QString& name, const QString& taxRate, qint64 price, double qtty,
                     const QString& qttyUnit, qint64 itemValue) override {
        return m_e.oic_ReceiptItem(m_printer, Utf8(name).constData(), Utf8(taxRate).constData(), price, qtty,
                                   Utf8(qttyUnit).constData(), itemValue) != 0;
    }
    std::unique_ptr<IOICReceiptSummary> CreateReceiptSummary() override {
        void* summary = m_e.oic_CreateReceiptSummary(m_printer);
        if (!summary)
            throw EKvnError(QStringLiteral("Nie można utworzyć podsumowania paragonu"));
        return std::make_unique<TOICReceiptSummary>(m_e, summary);
    }
    bool CloseReceiptEx2(IOICReceiptSummary& summary) override {
        return m_e.oic_CloseReceiptEx2(m_printer, static_cast<TOICReceiptSummary&>(summary).Handle()) != 0;
    }
    bool FooterTextItem(int kind, const QString& text) override {
        return m_e.oic_FooterTextItem(m_printer, kind, Utf8(text).constData()) != 0;
    }
    bool FinalizeReceipt(int mode) override { return m_e.oic_FinalizeReceipt(m_printer, mode) != 0; }
    bool AbortReceipt() override { return m_e.oic_AbortReceipt(m_printer) != 0; }

private:
    const Entries& m_e;
    void* m_printer;
};

} // namespace

std::unique_ptr<IOICFiscalPrinter> CreateOICFiscalPrinter() {
    return std::make_unique<TOICFiscalPrinter>(Adapter());
}
