// Stands in for the QUARTO/Novitus adapter library: logs every member called and answers as the
// test scripts it through StandIn_Set (keys "rates" as "23,8,-2", "count", "fail.<member>" with
// the error text a failing member leaves, "native.<member>" with its native error text).
#include "fiscal/OICAdapter.h"
#include "fiscal/tests/stand-ins/StandInScript.h"

#include <sstream>
#include <string>
#include <vector>

namespace {

struct Printer {
    bool active = false;
    bool receiptOpen = false;
    int lastError = 0;
    std::string lastMessage;
    int nativeError = 0;
    std::string nativeMessage;
};

struct Summary {};

// A member's result: false with the scripted error texts when the script says it fails.
int Result(Printer* printer, const std::string& member) {
    const std::string failure = Value("fail." + member);
    const std::string native = Value("native." + member);
    printer->lastError = failure.empty() ? 0 : 1;
    printer->lastMessage = failure;
    printer->nativeError = native.empty() ? 0 : 2;
    printer->nativeMessage = native;
    return failure.empty() && native.empty() ? 1 : 0;
}

std::vector<double> Rates() {
    std::vector<double> rates;
    std::stringstream stream(Value("rates", "23,8,5,0,-2"));
    for (std::string item; std::getline(stream, item, ',');)
        rates.push_back(std::stod(item));
    return rates;
}

} // namespace

extern "C" {

void* oic_Create() {
    Note("Create");
    return new Printer;
}
void oic_Destroy(void* printer) {
    Note("Destroy");
    delete static_cast<Printer*>(printer);
}
int oic_GetActive(void* printer) {
    return static_cast<Printer*>(printer)->active ? 1 : 0;
}
void oic_SetActive(void* printer, int value) {
    Note("Active=" + std::to_string(value));
    static_cast<Printer*>(printer)->active = value != 0 && Value("active") != "stuck";
}
void oic_SetPrinterDriver(void*, const char* value) {
    Note(std::string("PrinterDriver=") + value);
}
void oic_SetUseExternalDisplay(void*, int value) {
    Note("UseExternalDisplay=" + std::to_string(value));
}
void oic_SetPortName(void*, const char* value) {
    Note(std::string("PortName=") + value);
}
void oic_SetPortConfigString(void*, const char* value) {
    Note(std::string("PortConfigString=") + value);
}
int oic_LastError(void* printer) {
    return static_cast<Printer*>(printer)->lastError;
}
const char* oic_LastErrorMessage(void* printer) {
    return static_cast<Printer*>(printer)->lastMessage.c_str();
}
int oic_LastNativeError(void* printer) {
    return static_cast<Printer*>(printer)->nativeError;
}
const char* oic_LastNativeErrorMessage(void* printer) {
    return static_cast<Printer*>(printer)->nativeMessage.c_str();
}
int oic_ReceiptIsOpen(void* printer) {
    return static_cast<Printer*>(printer)->receiptOpen ? 1 : 0;
}
int oic_ReceiptCount(void*) {
    return std::stoi(Value("count", "0"));
}
int oic_IRPrnTaxRatesUsed(void*) {
    return static_cast<int>(Rates().size());
}
double oic_IRPrnTaxRates(void*, int index) {
    return Rates().at(static_cast<size_t>(index));
}
int oic_RefreshPrinterInfo(void* printer) {
    Note("RefreshPrinterInfo");
    return Result(static_cast<Printer*>(printer), "RefreshPrinterInfo");
}
int oic_OpenReceipt(void* printer) {
    Note("OpenReceipt");
    auto* p = static_cast<Printer*>(printer);
    const int result = Result(p, "OpenReceipt");
    p->receiptOpen = result != 0;
    return result;
}
int oic_PrintCustomerIdentifier(void* printer, int kind, const char* identifier) {
    Note("PrintCustomerIdentifier " + std::to_string(kind) + " " + identifier);
    return Result(static_cast<Printer*>(printer), "PrintCustomerIdentifier");
}
int oic_ReceiptItem(void* printer, const char* name, const char* taxRate, int64_t price, double qtty,
                    const char* qttyUnit, int64_t itemValue) {
    std::ostringstream line;
    line << "ReceiptItem " << name << "|" << taxRate << "|" << price << "|" << qtty << "|" << qttyUnit << "|"
         << itemValue;
    Note(line.str());
    return Result(static_cast<Printer*>(printer), "ReceiptItem");
}
void* oic_CreateReceiptSummary(void*) {
    Note("CreateReceiptSummary");
    return new Summary;
}
void oic_DestroyReceiptSummary(void* summary) {
    delete static_cast<Summary*>(summary);
}
void oic_SummaryAddPayment(void*, int kind, int reserved, int64_t amount, const char* label) {
    Note("AddPayment " + std::to_string(kind) + " " + std::to_string(reserved) + " " +
         std::to_string(amount) + " " + label);
}
void oic_SummarySetDescription(void*, const char* text) {
    Note(std::string("Description ") + text);
}
void oic_SummarySetNumber(void*, int number) {
    Note("Number " + std::to_string(number));
}
int oic_CloseReceiptEx2(void* printer, void*) {
    Note("CloseReceiptEx2");
    return Result(static_cast<Printer*>(printer), "CloseReceiptEx2");
}
int oic_FooterTextItem(void* printer, int kind, const char* text) {
    Note("FooterTextItem " + std::to_string(kind) + " " + text);
    return Result(static_cast<Printer*>(printer), "FooterTextItem");
}
int oic_FinalizeReceipt(void* printer, int mode) {
    Note("FinalizeReceipt " + std::to_string(mode));
    auto* p = static_cast<Printer*>(printer);
    const int result = Result(p, "FinalizeReceipt");
    if (result)
        p->receiptOpen = false;
    return result;
}
int oic_AbortReceipt(void* printer) {
    Note("AbortReceipt");
    static_cast<Printer*>(printer)->receiptOpen = false;
    return 1;
}
}
