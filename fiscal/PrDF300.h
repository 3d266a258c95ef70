#pragma once

#include "fiscal/CustomFiscal.h"

#include <initializer_list>
#include <utility>

// The DF300 and Thermal 5V printers: ESC-framed orders with a hexadecimal check byte; after each
// order the status byte is polled with ENQ and a refusal is explained by the printer's error number.
class TFiscalDF300 : public TCustomFiscal {
public:
    using ErrorMap = std::initializer_list<std::pair<int, TPrinterError>>;

    // 0xFF with every byte of the body XOR-ed in, as two upper-case hexadecimal digits.
    static QByteArray CheckByte(const QByteArray& body);
    // The whole order as it goes out: ESC P, the body, the check byte when asked, ESC \.
    static QByteArray Frame(const QByteArray& body, bool check);

    bool ClearBuffer() override;
    bool SetErr2App() override;
    bool Cancel() override;
    bool GetTime(QDateTime& DateTime) override;
    bool SetTime(const QDateTime& DateTime) override;
    bool GetPtu(int& A, int& B, int& C, int& D) override;
    bool SetPtu(int A, int B, int C, int D) override;
    bool GetPtuTotalizers(int& Count, int& A, int& B, int& C, int& D, int& E, int& F, double& TotA,
                          double& TotB, double& TotC, double& TotD, double& TotE, double& TotF,
                          double& TotZ) override;
    bool TranBegin(int Items, int Lines, const QByteArray& Line1, const QByteArray& Line2,
                   const QByteArray& Line3) override;
    bool TranItem(bool Context, int ItemNo, const QByteArray& ItemName, double Count, const QByteArray& Descr,
                  TTypePTU PTU, double OneBrutto, double Brutto, double Rebate) override;
    bool TranEnd(int Rebate, int Lines, const QByteArray& Code, const QByteArray& Line1,
                 const QByteArray& Line2, const QByteArray& Line3, double Payment, double Total) override;
    bool TranCancel() override;
    bool PrintDayReport() override;
    bool PrintPeriodReport(const QDate& DateBegin, const QDate& DateEnd) override;
    bool PrintCashStat() override;
    bool SetDisplayText(const QByteArray& Text) override;
    bool SetVoiceMessage(bool Enable) override;
    bool Beep() override;
    bool DBCheckBegin() override;
    bool DBCheckItem(const QByteArray& ItemName, TTypePTU PTU) override;
    bool DBCheckEnd() override;
    bool GetRAMLastEntry(QDate& Date) override;
    bool GetPrinterInfo(QByteArray& UniqeNo, int& Parags, QDate& Date, double& Cash) override;
    bool OpenSafe() override;

    // The status report; false with the stage reached in PrinterErrno.
    bool ReadInfo(TPrinterInfo& info);
    bool WaitStatus(int count);

private:
    bool SendOrder(const QByteArray& body, bool check);
    bool ReadAnswer();
    bool AnswerTag(const char* tag);
    bool AnswerField(char separator, QByteArray& field);
    bool ReadPrinterErrno();
    TPrinterError StatusStageError() const;
    TPrinterError AnswerStageError() const;
    // Reads the printer's error number after a refusal and maps it by the operation's table.
    bool Refused(ErrorMap errors);
    bool Fail(TPrinterError error);
    // Sends, waits and tests the status; success sets FP_ERR_NO_ERROR.
    bool OrderStep(const QByteArray& body, bool check, int wait, bool (*success)(int), ErrorMap errors);
};
