#pragma once

#include <cstdint>

// The C entries of the QUARTO/Novitus adapter library: one per member of IOICFiscalPrinter and of
// its receipt summary. Texts are UTF-8; a returned text belongs to the library and stays valid
// until the next call on the same object. Booleans are ints (0 false).
extern "C" {
void* oic_Create();
void oic_Destroy(void* printer);
int oic_GetActive(void* printer);
void oic_SetActive(void* printer, int value);
void oic_SetPrinterDriver(void* printer, const char* value);
void oic_SetUseExternalDisplay(void* printer, int value);
void oic_SetPortName(void* printer, const char* value);
void oic_SetPortConfigString(void* printer, const char* value);
int oic_LastError(void* printer);
const char* oic_LastErrorMessage(void* printer);
int oic_LastNativeError(void* printer);
const char* oic_LastNativeErrorMessage(void* printer);
int oic_ReceiptIsOpen(void* printer);
int oic_ReceiptCount(void* printer);
int oic_IRPrnTaxRatesUsed(void* printer);
double oic_IRPrnTaxRates(void* printer, int index);
int oic_RefreshPrinterInfo(void* printer);
int oic_OpenReceipt(void* printer);
int oic_PrintCustomerIdentifier(void* printer, int kind, const char* identifier);
int oic_ReceiptItem(void* printer, const char* name, const char* taxRate, int64_t price, double qtty,
                    const char* qttyUnit, int64_t itemValue);
void* oic_CreateReceiptSummary(void* printer);
void oic_DestroyReceiptSummary(void* summary);
void oic_SummaryAddPayment(void* summary, int kind, int reserved, int64_t amount, const char* label);
void oic_SummarySetDescription(void* summary, const char* text);
void oic_SummarySetNumber(void* summary, int number);
int oic_CloseReceiptEx2(void* printer, void* summary);
int oic_FooterTextItem(void* printer, int kind, const char* text);
int oic_FinalizeReceipt(void* printer, int mode);
int oic_AbortReceipt(void* printer);
}
