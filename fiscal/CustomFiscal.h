#pragma once

#include "fiscal/PrConsts.h"
#include "fiscal/Serial.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>

// The fiscal printer as the facade drives it: every operation returns true when done and leaves
// its outcome in GetPrinterError. Texts are 8-bit, in the code page the printer expects.
class TCustomFiscal : public TSerialPort {
public:
    virtual bool ClearBuffer() = 0;
    virtual bool SetErr2App() = 0;
    virtual bool Cancel() = 0;
    virtual bool GetTime(QDateTime& DateTime) = 0;
    virtual bool SetTime(const QDateTime& DateTime) = 0;
    virtual bool GetPtu(int& A, int& B, int& C, int& D) = 0;
    virtual bool SetPtu(int A, int B, int C, int D) = 0;
    virtual bool GetPtuTotalizers(int& Count, int& A, int& B, int& C, int& D, int& E, int& F, double& TotA,
                                  double& TotB, double& TotC, double& TotD, double& TotE, double& TotF,
                                  double& TotZ) = 0;
    virtual bool TranBegin(int Items, int Lines, const QByteArray& Line1, const QByteArray& Line2,
                           const QByteArray& Line3) = 0;
    virtual bool TranItem(bool Context, int ItemNo, const QByteArray& ItemName, double Count,
                          const QByteArray& Descr, TTypePTU PTU, double OneBrutto, double Brutto,
                          double Rebate) = 0;
    virtual bool TranEnd(int Rebate, int Lines, const QByteArray& Code, const QByteArray& Line1,
                         const QByteArray& Line2, const QByteArray& Line3, double Payment, double Total) = 0;
    virtual bool TranCancel() = 0;
    virtual bool PrintDayReport() = 0;
    virtual bool PrintPeriodReport(const QDate& DateBegin, const QDate& DateEnd) = 0;
    virtual bool PrintCashStat() = 0;
    virtual bool SetDisplayText(const QByteArray& Text) = 0;
    virtual bool SetVoiceMessage(bool Enable) = 0;
    virtual bool Beep() = 0;
    virtual bool DBCheckBegin() = 0;
    virtual bool DBCheckItem(const QByteArray& ItemName, TTypePTU PTU) = 0;
    virtual bool DBCheckEnd() = 0;
    virtual bool GetRAMLastEntry(QDate& Date) = 0;
    virtual bool GetPrinterInfo(QByteArray& UniqeNo, int& Parags, QDate& Date, double& Cash) = 0;
    virtual bool OpenSafe() = 0;

    // Opens the port, cancels what the printer holds and has it report errors to the program.
    bool InitPrinter();
    void FinitPrinter();
    TPrinterError GetPrinterError() const { return FPrinterError; }
    QString GetPrinterErrorString() const { return PrinterErrorText(FPrinterError); }
    int PrinterStatus() const { return FPrinterStatus; }
    // The stage an exchange reached, or the printer's own error number once it was read.
    int PrinterErrno() const { return FPrinterErrno; }
    QByteArray OrderBuffer() const { return FOrderBuffer; }

protected:
    QByteArray FOrderBuffer;
    QByteArray FAnswerBuffer;
    TPrinterError FPrinterError = FP_ERR_NO_ERROR;
    int FPrinterStatus = 0;
    int FPrinterErrno = 0;
};
