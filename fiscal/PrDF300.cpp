#include "fiscal/PrDF300.h"

#include "framework/text/KvnLocale.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr char ESC = 0x1B;
constexpr char ENQ = 0x05;
constexpr char CAN = 0x18;
constexpr char BEL = 0x07;
constexpr char CR = 0x0D;
constexpr char FF = 0x0C;

constexpr int kStageSend = 11;
constexpr int kStageWaiting = 1;
constexpr int kStageBytes = 2;
constexpr int kStageTag = 21;
constexpr int kStageFields = 22;
// A field of the answer outside what the printer can mean (a negative receipt number, cash that
// is no number, a unique number of a megabyte), or an answer longer than any the printer gives.
constexpr int kStageValue = 23;

// The longest answer taken: the status report with six rates and totals is under 300 bytes.
constexpr qsizetype kLongestAnswer = 1024;
// The printer's unique number is three letters and eight digits; room is left for other models.
constexpr qsizetype kLongestUniqueNo = 32;
// Totals and cash of one printer, in zloty.
constexpr double kLargestAmount = 1e10;

bool Bit0Clear(int status) {
    return (status & 1) == 0;
}
bool Bit2Set(int status) {
    return (status & 4) != 0;
}
bool Bit2Clear(int status) {
    return (status & 4) == 0;
}
bool Bits0And2Set(int status) {
    return (status & 5) == 5;
}

QByteArray Number(int value) {
    return QByteArray::number(value);
}

// Amounts and quantities go out with two decimals and a point.
QByteArray Amount(double value) {
    QByteArray text = QByteArray::number(value, 'f', 2);
    DotDecimalSeparator(text);
    return text;
}

QByteArray Letter(TTypePTU ptu) {
    static const char letters[] = {'A', 'B', 'C', 'D', 'E', 'Z'};
    return ptu < PTU_EMPTY ? QByteArray(1, letters[ptu]) : QByteArray(1, '\0');
}

bool Outside(double value, double low, double high) {
    return value < low || value > high;
}

// The printer's answers are read by the operations' results, never by an exception: a field
// that is no number, or one outside its range, is nothing.
std::optional<int> ToInteger(const QByteArray& field, int low, int high) {
    bool ok = false;
    const int value = field.trimmed().toInt(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

std::optional<double> ToFloat(const QByteArray& field, double low, double high) {
    const std::optional<double> value = KvnLocale::ParseFloat(QString::fromLatin1(field.trimmed()));
    if (!value || !std::isfinite(*value) || *value < low || *value > high)
        return std::nullopt;
    return value;
}

bool PrintableText(const QByteArray& text, qsizetype longest) {
    return text.size() <= longest && std::all_of(text.begin(), text.end(), [](char c) {
               return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F;
           });
}

QDate TwoDigitYearDate(int year, int month, int day) {
    return QDate(year < 50 ? year + 2000 : year + 1900, month, day);
}

} // namespace

QByteArray TFiscalDF300::CheckByte(const QByteArray& body) {
    unsigned char check = 0xFF;
    for (const char byte : body)
        check ^= static_cast<unsigned char>(byte);
    return QByteArray::number(check, 16).toUpper().rightJustified(2, '0');
}

QByteArray TFiscalDF300::Frame(const QByteArray& body, bool check) {
    QByteArray frame;
    frame.append(ESC).append('P').append(body);
    if (check)
        frame.append(CheckByte(body));
    frame.append(ESC).append('\\');
    return frame;
}

bool TFiscalDF300::SendOrder(const QByteArray& body, bool check) {
    QCoreApplication::processEvents();
    FPrinterErrno = kStageSend;
    FOrderBuffer = Frame(body, check);
    return WriteText(FOrderBuffer);
}

bool TFiscalDF300::Fail(TPrinterError error) {
    FPrinterError = error;
    return false;
}

TPrinterError TFiscalDF300::StatusStageError() const {
    switch (FPrinterErrno) {
    case kStageSend:
        return FP_ERR_WRITE;
    case kStageWaiting:
        return FP_ERR_READ;
    case kStageBytes:
        return FP_ERR_UNKNOWN_READ;
    case kStageValue:
        return FP_ERR_ANSWER_ITEM;
    case 0:
        return FP_ERR_UNKNOWN_CMD;
    default:
        return FP_ERR_UNKNOWN_ERR;
    }
}

TPrinterError TFiscalDF300::AnswerStageError() const {
    switch (FPrinterErrno) {
    case kStageTag:
        return FP_ERR_UNKNOWN_ANSWER;
    case kStageFields:
        return FP_ERR_ANSWER_ITEM;
    default:
        return StatusStageError();
    }
}

bool TFiscalDF300::ClearBuffer() {
    // Only what is waiting is dropped: an empty input is no port error.
    while (InQueue() > 0) {
        char byte = 0;
        if (!ReadByte(byte))
            break;
    }
    return true;
}

bool TFiscalDF300::WaitStatus(int count) {
    QCoreApplication::processEvents();
    ClearBuffer();
    FPrinterErrno = kStageSend;
    if (!WriteByte(ENQ))
        return false;
    FPrinterErrno = kStageWaiting;
    for (int poll = 0; poll < count * 50; ++poll) {
        char byte = 0;
        if (InQueue() > 0 && ReadByte(byte)) {
            FPrinterErrno = kStageBytes;
            const auto value = static_cast<unsigned char>(byte);
            if (value >= 0x60 && value <= 0x6F) {
                FPrinterStatus = value;
                return true;
            }
        }
        Pause(PollInterval());
    }
    return false;
}

bool TFiscalDF300::ReadAnswer() {
    FAnswerBuffer.clear();
    FPrinterErrno = kStageWaiting;
    Pause(2 * LongDelay());
    char byte = 0;
    qsizetype skipped = 0;
    do {
        if (!ReadByte(byte))
            return false;
        FPrinterErrno = kStageBytes;
        // A device that keeps sending is no printer answering: what arrives is not read for ever.
        if (++skipped > kLongestAnswer) {
            FPrinterErrno = kStageValue;
            return false;
        }
    } while (byte != ESC);
    if (!ReadByte(byte))
        return false;
    if (byte != 'P')
        return true;
    while (true) {
        if (!ReadByte(byte))
            return false;
        if (byte == ESC)
            break;
        if (FAnswerBuffer.size() >= kLongestAnswer) {
            FAnswerBuffer.clear();
            FPrinterErrno = kStageValue;
            return false;
        }
        FAnswerBuffer.append(byte);
    }
    ReadByte(byte); // the closing backslash
    return true;
}

bool TFiscalDF300::AnswerTag(const char* tag) {
    FPrinterErrno = kStageTag;
    if (!FAnswerBuffer.startsWith(tag))
        return false;
    FAnswerBuffer.remove(0, qstrlen(tag));
    FPrinterErrno = kStageFields;
    return true;
}

bool TFiscalDF300::AnswerField(char separator, QByteArray& field) {
    FPrinterErrno = kStageFields;
    const qsizetype at = FAnswerBuffer.indexOf(separator);
    if (at < 0)
        return false;
    field = FAnswerBuffer.left(at);
    FAnswerBuffer.remove(0, at + 1);
    return true;
}

bool TFiscalDF300::ReadPrinterErrno() {
    if (!SendOrder("#n", false) || !ReadAnswer() || !AnswerTag("1#E"))
        return false;
    const std::optional<int> number = ToInteger(FAnswerBuffer, 0, 999);
    if (!number) {
        FPrinterErrno = kStageValue;
        return false;
    }
    FPrinterErrno = *number;
    return true;
}

bool TFiscalDF300::Refused(ErrorMap errors) {
    if (!ReadPrinterErrno())
        return Fail(AnswerStageError());
    for (const auto& [number, error] : errors) {
        if (number == FPrinterErrno)
            return Fail(error);
    }
    return Fail(FP_ERR_UNKNOWN_ERR);
}

bool TFiscalDF300::OrderStep(const QByteArray& body, bool check, int wait, bool (*success)(int),
                             ErrorMap errors) {
    if (!SendOrder(body, check))
        return Fail(FP_ERR_WRITE);
    if (!WaitStatus(wait))
        return Fail(StatusStageError());
    if (success(FPrinterStatus)) {
        FPrinterError = FP_ERR_NO_ERROR;
        return true;
    }
    return Refused(errors);
}

bool TFiscalDF300::SetErr2App() {
    return OrderStep("1#e", true, 10, Bit2Set, {{0, FP_ERR_UNKNOWN_CMD}});
}

bool TFiscalDF300::Cancel() {
    if (!WriteByte(CAN) || !SendOrder("0$e", true))
        return Fail(FP_ERR_WRITE);
    FPrinterError = FP_ERR_NO_ERROR;
    return true;
}

bool TFiscalDF300::GetTime(QDateTime& DateTime) {
    static constexpr ErrorMap errors = {
        {0, FP_ERR_UNKNOWN_CMD}, {1, FP_ERR_NOT_INIT_RTC}, {5, FP_ERR_READ_RTC}};
    if (!SendOrder("0#c", false))
        return Fail(FP_ERR_WRITE);
    QByteArray fields[5];
    if (!ReadAnswer() || !AnswerTag("1#C"))
        return Fail(AnswerStageError());
    for (QByteArray& field : fields) {
        if (!AnswerField(';', field))
            return Fail(AnswerStageError());
    }
    if (!WaitStatus(10))
        return Fail(StatusStageError());
    if (!Bit2Set(FPrinterStatus))
        return Refused(errors);
    const std::optional<int> year = ToInteger(fields[0], 0, 99), month = ToInteger(fields[1], 1, 12),
                             day = ToInteger(fields[2], 1, 31), hour = ToInteger(fields[3], 0, 23),
                             minute = ToInteger(fields[4], 0, 59);
    const QDate date = year && month && day ? TwoDigitYearDate(*year, *month, *day) : QDate();
    if (!date.isValid() || !hour || !minute) {
        FPrinterErrno = kStageValue;
        return Fail(FP_ERR_ANSWER_ITEM);
    }
    DateTime = QDateTime(date, QTime(*hour, *minute));
    return true;
}

bool TFiscalDF300::SetTime(const QDateTime& DateTime) {
    const QDate date = DateTime.date();
    const QTime time = DateTime.time();
    const QByteArray body = Number(date.year() % 100) + ';' + Number(date.month()) + ';' +
                            Number(date.day()) + ';' + Number(time.hour()) + ';' + Number(time.minute()) +
                            ";0$c";
    const TPrinterError before = FPrinterError;
    const bool done = OrderStep(body, true, 10, Bit2Set,
                                {{0, FP_ERR_UNKNOWN_CMD},
                                 {2, FP_ERR_ERR_CHECK_BYTE},
                                 {3, FP_ERR_PARAM_COUNT},
                                 {5, FP_ERR_WRITE_RTC},
                                 {6, FP_ERR_READ_TOT},
                                 {7, FP_ERR_ERR_DATE},
                                 {8, FP_ERR_NO_ZERO_TOT},
                                 {10, FP_ERR_RANGE_RTC}});
    if (done)
        FPrinterError = before;
    return done;
}

bool TFiscalDF300::ReadInfo(TPrinterInfo& info) {
    info = {};
    if (!SendOrder("#s", false) || !ReadAnswer())
        return false;
    info.PTUCount = SubstrCount("/", FAnswerBuffer) / 2 - 2;
    if (!AnswerTag("1#X"))
        return false;
    QByteArray field;
    // A field out of its range fails the report at stage 23 with nothing of it kept.
    const auto outOfRange = [&] {
        info = {};
        FPrinterErrno = kStageValue;
        return false;
    };
    const auto integer = [&](char separator, int32_t& target, int low, int high) {
        if (!AnswerField(separator, field))
            return false;
        const std::optional<int> value = ToInteger(field, low, high);
        if (!value)
            return outOfRange();
        target = *value;
        return true;
    };
    const auto decimal = [&](double& target, double low, double high) {
        if (!AnswerField('/', field) || !FixDecimalSeparator(field))
            return false;
        const std::optional<double> value = ToFloat(field, low, high);
        if (!value)
            return outOfRange();
        target = *value;
        return true;
    };
    // The mode and counter fields are small numbers the printer counts up from 0.
    for (int32_t* target :
         {&info.ErrorNumber, &info.WorkMode, &info.TransMode, &info.TRF, &info.Denom, &info.ResetRAMCount}) {
        if (!integer(';', *target, 0, 99999))
            return false;
    }
    if (!integer(';', info.Year, 0, 99) || !integer(';', info.Month, 1, 12) || !integer('/', info.Day, 1, 31))
        return false;
    if (!TwoDigitYearDate(info.Year, info.Month, info.Day).isValid())
        return outOfRange();
    // Up to six rates, each with its total: any other count of fields is no report of this printer.
    if (info.PTUCount < 0 || info.PTUCount > 6)
        return outOfRange();
    const int count = info.PTUCount;
    int32_t* rates[] = {&info.PTU_A, &info.PTU_B, &info.PTU_C, &info.PTU_D, &info.PTU_E, &info.PTU_F};
    for (int i = 0; i < count; ++i) {
        // Percent; 100 marks the exempt rate and 101 an unused one.
        double rate = 0;
        if (!decimal(rate, 0, 101))
            return false;
        *rates[i] = static_cast<int32_t>(std::lround(rate));
    }
    if (!integer('/', info.ParagonNumber, 0, 99999999))
        return false;
    double* totals[] = {&info.TOT_A, &info.TOT_B, &info.TOT_C, &info.TOT_D, &info.TOT_E, &info.TOT_F};
    for (int i = 0; i < count; ++i) {
        if (!decimal(*totals[i], 0, kLargestAmount))
            return false;
    }
    if (!decimal(info.TOT_Z, 0, kLargestAmount) || !decimal(info.Cash, -kLargestAmount, kLargestAmount))
        return false;
    if (!PrintableText(FAnswerBuffer, kLongestUniqueNo))
        return outOfRange();
    info.UniqueNo = FAnswerBuffer;
    return true;
}

bool TFiscalDF300::GetPtu(int& A, int& B, int& C, int& D) {
    TPrinterInfo info;
    if (!ReadInfo(info))
        return Fail(AnswerStageError());
    A = info.PTU_A;
    B = info.PTU_B;
    C = info.PTU_C;
    D = info.PTU_D;
    return true;
}

bool TFiscalDF300::SetPtu(int A, int B, int C, int D) {
    if (A < 0 || B < 0 || C < 0 || D < 0)
        return Fail(FP_ERR_PTU);
    const QByteArray body = "4$p" + Number(A) + '/' + Number(B) + '/' + Number(C) + '/' + Number(D) + '/';
    return OrderStep(body, true, 10, Bit2Set,
                     {{0, FP_ERR_UNKNOWN_CMD},
                      {1, FP_ERR_NOT_INIT_RTC},
                      {2, FP_ERR_CHECK_BYTE},
                      {5, FP_ERR_OPER_RTC},
                      {8, FP_ERR_NO_ZERO_TOT},
                      {11, FP_ERR_PTU}});
}

bool TFiscalDF300::GetPtuTotalizers(int& Count, int& A, int& B, int& C, int& D, int& E, int& F, double& TotA,
                                    double& TotB, double& TotC, double& TotD, double& TotE, double& TotF,
                                    double& TotZ) {
    TPrinterInfo info;
    if (!ReadInfo(info))
        return Fail(FPrinterErrno == kStageValue ? FP_ERR_ANSWER_ITEM : FP_ERR_WRITE);
    Count = info.PTUCount;
    A = info.PTU_A;
    B = info.PTU_B;
    C = info.PTU_C;
    D = info.PTU_D;
    E = info.PTU_E;
    F = info.PTU_F;
    TotA = info.TOT_A;
    TotB = info.TOT_B;
    TotC = info.TOT_C;
    TotD = info.TOT_D;
    TotE = info.TOT_E;
    TotF = info.TOT_F;
    TotZ = info.TOT_Z;
    FPrinterError = FP_ERR_NO_ERROR;
    return true;
}

bool TFiscalDF300::TranBegin(int Items, int Lines, const QByteArray& Line1, const QByteArray& Line2,
                             const QByteArray& Line3) {
    if (Items < 0)
        return Fail(FP_ERR_ITEM_COUNT);
    if (Items > 48)
        Items = 0;
    if (Lines < 0 || Lines > 3)
        return Fail(FP_ERR_LINE_COUNT);
    if (!WaitStatus(10))
        return Fail(StatusStageError());
    if ((FPrinterStatus & 2) != 0)
        return Fail(FP_ERR_TRAN_MODE);
    QByteArray body = Number(Items);
    if (Lines > 0) {
        body += ';' + Number(Lines) + "$h";
        const QByteArray* lines[] = {&Line1, &Line2, &Line3};
        for (int i = 0; i < Lines; ++i)
            body += *lines[i] + CR;
    } else {
        body += "$h";
    }
    return OrderStep(body, true, 10, Bit0Clear,
                     {{0, FP_ERR_UNKNOWN_CMD},
                      {1, FP_ERR_NOT_INIT_RTC},
                      {2, FP_ERR_CHECK_BYTE},
                      {4, FP_ERR_PARAM},
                      {5, FP_ERR_READ_RTC},
                      {15, FP_ERR_NAME},
                      {40, FP_ERR_NO_HEADER}});
}

bool TFiscalDF300::TranItem(bool, int ItemNo, const QByteArray& ItemName, double Count, const QByteArray&,
                            TTypePTU PTU, double OneBrutto, double Brutto, double Rebate) {
    if (ItemNo < 0)
        return Fail(FP_ERR_ITEM_NUMBER);
    if (Outside(Count, 0, 1000000))
        return Fail(FP_ERR_ITEM_COUNT);
    if (Outside(OneBrutto, 0, 1000000))
        return Fail(FP_ERR_ONE_BRUTTO);
    if (Outside(Brutto, 0, 1000000))
        return Fail(FP_ERR_BRUTTO);
    if (Outside(Rebate, 0, 1000000))
        return Fail(FP_ERR_REBATE);
    if (!WaitStatus(10))
        return Fail(StatusStageError());
    if ((FPrinterStatus & 2) == 0)
        return Fail(FP_ERR_NO_TRAN_MODE);
    QByteArray body = Number(ItemNo) + ';' + (Rebate > 0 ? "1" : "0") + "$l" + ItemName + CR + Amount(Count) +
                      CR + Letter(PTU) + '/' + Amount(OneBrutto) + '/' + Amount(Brutto) + '/';
    if (Rebate > 0)
        body += Amount(Rebate) + '/';
    return OrderStep(body, true, 10, Bit2Set,
                     {{0, FP_ERR_UNKNOWN_CMD},
                      {1, FP_ERR_NOT_INIT_RTC},
                      {2, FP_ERR_CHECK_BYTE},
                      {4, FP_ERR_ITEM_NUMBER},
                      {16, FP_ERR_NAME},
                      {17, FP_ERR_COUNT},
                      {18, FP_ERR_PTU},
                      {19, FP_ERR_ONE_BRUTTO},
                      {20, FP_ERR_BRUTTO},
                      {21, FP_ERR_NO_TRAN_MODE},
                      {22, FP_ERR_STORNO}});
}

bool TFiscalDF300::TranEnd(int Rebate, int Lines, const QByteArray& Code, const QByteArray& Line1,
                           const QByteArray& Line2, const QByteArray& Line3, double Payment, double Total) {
    if (Payment < 0 || Payment >= 1000000)
        return Fail(FP_ERR_PAYMENT);
    if (Outside(Total, 0, 1000000))
        return Fail(FP_ERR_TOTAL);
    if (Code.size() > 3)
        return Fail(FP_ERR_CODE_TOO_LONG);
    if (Rebate < 0 || Rebate > 100)
        return Fail(FP_ERR_REBATE);
    if (Lines < 0 || Lines > 3)
        return Fail(FP_ERR_LINE_COUNT);
    if (!WaitStatus(10))
        return Fail(StatusStageError());
    if ((FPrinterStatus & 2) == 0)
        return Fail(FP_ERR_NO_TRAN_MODE);
    const QByteArray code = Code.isEmpty() ? QByteArray("   ") : Code;
    QByteArray body = "1;" + Number(Rebate);
    if (Lines > 0) {
        body += ';' + Number(Lines) + "$e" + code + CR;
        const QByteArray* lines[] = {&Line1, &Line2, &Line3};
        for (int i = 0; i < Lines; ++i)
            body += *lines[i] + CR;
    } else {
        body += "$e" + code + CR;
    }
    body += Amount(Payment) + '/' + Amount(Total) + '/';
    return OrderStep(body, true, 30, Bits0And2Set,
                     {{0, FP_ERR_UNKNOWN_CMD},
                      {1, FP_ERR_NOT_INIT_RTC},
                      {2, FP_ERR_CHECK_BYTE},
                      {4, FP_ERR_PARAM},
                      {5, FP_ERR_OPER_RTC},
                      {6, FP_ERR_FISCAL_MODUL},
                      {23, FP_ERR_ITEM_COUNT},
                      {24, FP_ERR_BUF_OVERFLOW},
                      {25, FP_ERR_CODE},
                      {26, FP_ERR_PAYMENT},
                      {27, FP_ERR_TOTAL},
                      {28, FP_ERR_TOT_OVERFLOW},
                      {29, FP_ERR_NO_TRAN_MODE}});
}

bool TFiscalDF300::TranCancel() {
    if (!SendOrder("0$e", true))
        return Fail(FP_ERR_WRITE);
    return true;
}

bool TFiscalDF300::PrintDayReport() {
    return OrderStep("#r", true, 10, Bit2Set,
                     {{0, FP_ERR_UNKNOWN_CMD},
                      {1, FP_ERR_NOT_INIT_RTC},
                      {2, FP_ERR_CHECK_BYTE},
                      {3, FP_ERR_PARAM_COUNT},
                      {6, FP_ERR_FISCAL_MODUL},
                      {7, FP_ERR_DATE},
                      {35, FP_ERR_ZERO_TOT},
                      {36, FP_ERR_EXIST},
                      {37, FP_ERR_KEY_BREAK}});
}

bool TFiscalDF300::PrintPeriodReport(const QDate& DateBegin, const QDate& DateEnd) {
    if (DateBegin > DateEnd)
        return Fail(FP_ERR_DATE);
    const auto date = [](const QDate& d) {
        return Number(d.year() % 100) + ';' + Number(d.month()) + ';' + Number(d.day()) + ';';
    };
    return OrderStep(date(DateBegin) + date(DateEnd) + "#o", true, 30, Bit2Set,
                     {{0, FP_ERR_UNKNOWN_CMD},
                      {1, FP_ERR_NOT_INIT_RTC},
                      {2, FP_ERR_CHECK_BYTE},
                      {3, FP_ERR_PARAM_COUNT},
                      {4, FP_ERR_PARAM},
                      {6, FP_ERR_FISCAL_MODUL}});
}

bool TFiscalDF300::PrintCashStat() {
    return OrderStep("0#t", true, 30, Bit2Set,
                     {{0, FP_ERR_UNKNOWN_CMD}, {1, FP_ERR_NOT_INIT_RTC}, {2, FP_ERR_CHECK_BYTE}});
}

bool TFiscalDF300::SetDisplayText(const QByteArray& Text) {
    return OrderStep("2$d" + QByteArray(1, FF) + Text, false, 10, Bit2Set,
                     {{0, FP_ERR_UNKNOWN_CMD}, {4, FP_ERR_PARAM}, {9, FP_ERR_OPER_IO}});
}

bool TFiscalDF300::OpenSafe() {
    return OrderStep("1$d" + QByteArray(1, FF), false, 10, Bit2Set,
                     {{0, FP_ERR_UNKNOWN_CMD}, {4, FP_ERR_PARAM}, {9, FP_ERR_OPER_IO}});
}

bool TFiscalDF300::SetVoiceMessage(bool Enable) {
    return OrderStep(Enable ? "1#x" : "0#x", true, 10, Bit2Set, {{0, FP_ERR_UNKNOWN_CMD}});
}

bool TFiscalDF300::Beep() {
    if (!WriteByte(BEL))
        return Fail(FP_ERR_WRITE);
    FPrinterError = FP_ERR_NO_ERROR;
    return true;
}

bool TFiscalDF300::DBCheckBegin() {
    return OrderStep("0#b", true, 10, Bit2Set,
                     {{0, FP_ERR_UNKNOWN_CMD},
                      {1, FP_ERR_NOT_INIT_RTC},
                      {2, FP_ERR_CHECK_BYTE},
                      {4, FP_ERR_DBCHECK_MODE}});
}

bool TFiscalDF300::DBCheckItem(const QByteArray& ItemName, TTypePTU PTU) {
    return OrderStep("1#b" + ItemName + CR + Letter(PTU) + '/', true, 10, Bit2Set,
                     {{0, FP_ERR_UNKNOWN_CMD},
                      {1, FP_ERR_NOT_INIT_RTC},
                      {2, FP_ERR_CHECK_BYTE},
                      {4, FP_ERR_NO_DBCHECK_MODE},
                      {38, FP_ERR_NAME},
                      {39, FP_ERR_PTU}});
}

bool TFiscalDF300::DBCheckEnd() {
    return OrderStep("2#b", true, 10, Bit2Clear,
                     {{0, FP_ERR_UNKNOWN_CMD},
                      {1, FP_ERR_NOT_INIT_RTC},
                      {2, FP_ERR_CHECK_BYTE},
                      {4, FP_ERR_NO_DBCHECK_MODE}});
}

bool TFiscalDF300::GetRAMLastEntry(QDate& Date) {
    TPrinterInfo info;
    if (!ReadInfo(info))
        return Fail(StatusStageError());
    Date = TwoDigitYearDate(info.Year, info.Month, info.Day);
    return true;
}

bool TFiscalDF300::GetPrinterInfo(QByteArray& UniqeNo, int& Parags, QDate& Date, double& Cash) {
    TPrinterInfo info;
    // A report that cannot be read is a write error, as ever; one whose fields make no sense is the
    // wrong answer it is, and none of it is passed on.
    if (!ReadInfo(info))
        return Fail(FPrinterErrno == kStageValue ? FP_ERR_ANSWER_ITEM : FP_ERR_WRITE);
    UniqeNo = info.UniqueNo;
    Parags = info.ParagonNumber;
    Date = TwoDigitYearDate(info.Year, info.Month, info.Day);
    Cash = info.Cash;
    FPrinterError = FP_ERR_NO_ERROR;
    return true;
}
