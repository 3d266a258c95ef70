#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// The VAT letter of a receipt line.
enum TTypePTU : uint8_t { PTU_A, PTU_B, PTU_C, PTU_D, PTU_E, PTU_Z, PTU_EMPTY };

// The outcome of a fiscal printer's operation; each value has a fixed text (PrinterErrorText).
enum TPrinterError : uint8_t {
    FP_ERR_PTU,
    FP_ERR_NAME,
    FP_ERR_READ,
    FP_ERR_CODE,
    FP_ERR_DATE,
    FP_ERR_EXIST,
    FP_ERR_COUNT,
    FP_ERR_TOTAL,
    FP_ERR_WRITE,
    FP_ERR_PARAM,
    FP_ERR_STORNO,
    FP_ERR_BRUTTO,
    FP_ERR_REBATE,
    FP_ERR_PAYMENT,
    FP_ERR_OPER_IO,
    FP_ERR_NO_ERROR,
    FP_ERR_ERR_DATE,
    FP_ERR_READ_TOT,
    FP_ERR_READ_RTC,
    FP_ERR_OPER_RTC,
    FP_ERR_ZERO_TOT,
    FP_ERR_UNDEFINED,
    FP_ERR_NO_HEADER,
    FP_FP_ERR_BRUTTO,
    FP_ERR_WRITE_RTC,
    FP_ERR_RANGE_RTC,
    FP_ERR_TRAN_MODE,
    FP_ERR_KEY_BREAK,
    FP_ERR_ONE_BRUTTO,
    FP_ERR_LINE_COUNT,
    FP_ERR_CHECK_BYTE,
    FP_ERR_ITEM_COUNT,
    FP_ERR_ITEM_NUMBER,
    FP_ERR_ANSWER_ITEM,
    FP_ERR_PARAM_COUNT,
    FP_ERR_NO_ZERO_TOT,
    FP_ERR_UNKNOWN_CMD,
    FP_ERR_UNKNOWN_ERR,
    FP_ERR_UNKNOWN_READ,
    FP_ERR_FISCAL_MODUL,
    FP_ERR_BUF_OVERFLOW,
    FP_ERR_TOT_OVERFLOW,
    FP_ERR_NOT_INIT_RTC,
    FP_ERR_NO_TRAN_MODE,
    FP_ERR_DBCHECK_MODE,
    FP_ERR_CODE_TOO_LONG,
    FP_ERR_ERR_CHECK_BYTE,
    FP_ERR_UNKNOWN_ANSWER,
    FP_ERR_NO_DBCHECK_MODE,
};

// The printer's status report as the serial driver parses it.
struct TPrinterInfo {
    int32_t ErrorNumber = 0;
    int32_t WorkMode = 0;
    int32_t TransMode = 0;
    int32_t TRF = 0;
    int32_t Denom = 0;
    int32_t ResetRAMCount = 0;
    int32_t Year = 0; // two digits, as sent
    int32_t Month = 0;
    int32_t Day = 0;
    int32_t PTUCount = 0;
    int32_t PTU_A = 0;
    int32_t PTU_B = 0;
    int32_t PTU_C = 0;
    int32_t PTU_D = 0;
    int32_t PTU_E = 0;
    int32_t PTU_F = 0;
    int32_t ParagonNumber = 0;
    double TOT_A = 0;
    double TOT_B = 0;
    double TOT_C = 0;
    double TOT_D = 0;
    double TOT_E = 0;
    double TOT_F = 0;
    double TOT_Z = 0;
    double Cash = 0;
    QByteArray UniqueNo;
};

// The fixed text of an error code; a value outside the enumeration has a text of its own.
QString PrinterErrorText(int error);

// Non-overlapping occurrences of sub in text.
int SubstrCount(const QByteArray& sub, const QByteArray& text);
// Both fail when the text holds a comma and a point, or more than one of either; the one separator
// present becomes the workstation's decimal separator, or a point, respectively.
bool FixDecimalSeparator(QByteArray& text);
bool DotDecimalSeparator(QByteArray& text);
