#include "fiscal/KvnDrukarkaFiskalna.h"

#include "fiscal/OICFiscalPrinter.h"
#include "fiscal/Posnet.h"
#include "fiscal/PrDF300.h"
#include "framework/text/KvnFuncNumbers.h"
#include "framework/text/KvnFuncPolish.h"
#include "framework/text/KvnFuncText.h"
#include "framework/text/KvnLocale.h"
#include "platform/core/KvnError.h"

#include <cmath>

namespace {

constexpr int kNameLength = 35;
constexpr int kWindows1250 = 1;
constexpr int kMazovia = 4;

QString MessageOf(const std::exception& error) {
    if (const auto* kvn = dynamic_cast<const EKvnError*>(&error))
        return kvn->Message();
    return QString::fromUtf8(error.what());
}

// Every failure of a step is kept in OstatniBlad as well as raised.
template <typename F> void Step(QString& lastError, F&& body) {
    try {
        body();
    } catch (const std::exception& error) {
        lastError = MessageOf(error);
        throw;
    }
}

TTypePTU SerialLetter(const QString& stawka) {
    switch (stawka.isEmpty() ? char16_t(0) : stawka.at(0).unicode()) {
    case 'A':
        return PTU_A;
    case 'B':
        return PTU_B;
    case 'C':
        return PTU_C;
    case 'D':
        return PTU_D;
    case 'E':
        return PTU_E;
    case 'Z':
        return PTU_Z;
    default:
        return PTU_EMPTY;
    }
}

qint64 Currency(double amount) {
    return std::llround(amount * 10000);
}

qint64 Grosze(double amount) {
    return std::llround(amount * 100);
}

// "#0.###" with the workstation's decimal separator.
QString QuantityText(double quantity) {
    QString text = QString::number(quantity, 'f', 3);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text.replace(QLatin1Char('.'), KvnLocale::Workstation().decimalPoint());
}

struct PaymentKind {
    int type;
    const char* name;
};

PaymentKind PosnetPayment(const QString& platnosc) {
    switch (platnosc.isEmpty() ? char16_t(0) : platnosc.at(0).unicode()) {
    case '/':
        return {6, "Przelew/gotówka"};
    case 'A':
        return {6, "Akredytywa"};
    case 'C':
        return {3, nullptr};
    case 'E':
        return {8, nullptr};
    case 'I':
        return {6, "Inkaso"};
    case 'K':
        return {6, "Kompensata"};
    case 'L':
        return {6, "Zapłacono elektronicznie"};
    case 'N':
        return {6, "Inne"};
    case 'P':
        return {8, nullptr};
    case 'R':
        return {6, "Przedpłata"};
    case 'T':
        return {2, nullptr};
    case 'U':
        return {4, nullptr};
    case 'W':
        return {6, "Wg umowy"};
    case 'Y':
        return {6, "Za zaliczeniem pocztowym"};
    default:
        return {0, nullptr}; // G, O, Z and anything else: cash
    }
}

PaymentKind NovitusPayment(const QString& platnosc) {
    switch (platnosc.at(0).unicode()) {
    case 'C':
        return {2, "Zapłata czekiem"};
    case 'G':
    case 'Z':
        return {0, "Zapłata gotówką"};
    case 'P':
        return {4, "Przelew"};
    case 'T':
        return {1, "Zapłata kartą"};
    case 'U':
        return {3, "Kupon/bon"};
    default:
        return {14, "Zapłata inna"};
    }
}

} // namespace

KvnFiskal::KvnFiskal(QObject* parent) : QObject(parent) {}

KvnFiskal::~KvnFiskal() = default;

bool KvnFiskal::Szeregowa() const {
    return FTypFiskal == QLatin1String("DF300") || FTypFiskal == QLatin1String("PT5V");
}

bool KvnFiskal::Biblioteczna() const {
    return FTypFiskal == QLatin1String("QUARTO") || FTypFiskal == QLatin1String("NOVITUS");
}

QByteArray KvnFiskal::Tekst(const QString& text) const {
    const QByteArray ansi = ToAnsi(text);
    return FTypFiskal == QLatin1String("PT5V") ? ConvertPolishCodePage(ansi, kWindows1250, kMazovia) : ansi;
}

QString KvnFiskal::BladSzeregowy() const {
    // A refusal leaves no port error behind: then the printer's own code tells what happened.
    const QByteArray port = FFiskal->GetErrorString();
    return port.isEmpty() ? FFiskal->GetPrinterErrorString() : QString::fromLatin1(port);
}

QString KvnFiskal::BladBiblioteki() const {
    QString text;
    if (FQuarto->LastError() != 0)
        text = FQuarto->LastErrorMessage();
    if (FQuarto->LastNativeError() != 0)
        AddText(text, QStringLiteral(", "), FQuarto->LastNativeErrorMessage());
    return text.isEmpty() ? QStringLiteral("Błąd drukarki fiskalnej") : text;
}

void KvnFiskal::Zglos(const QString& message) {
    throw EKvnError(message);
}

bool KvnFiskal::Otwarcie(const QString& ATyp, const QString& APort, const QByteArray& APosnetParam) {
    try {
        Zamkniecie();
        FOstatniBlad.clear();
        FTypFiskal = ATyp;
        FPortFiskal = APort;
        FPosnetParam = APosnetParam;
        const int portNumber = APort.toInt();
        if (Szeregowa()) {
            if (!FFiskal) {
                if (APort.size() > 2)
                    Zglos(QStringLiteral("Błędy opis portu drukarki"));
                auto fiscal = std::make_unique<TFiscalDF300>();
                fiscal->SetPortNr(static_cast<TPortNr>(portNumber));
                FFiskal = std::move(fiscal);
            }
        } else if (ATyp == QLatin1String("QUARTO")) {
            if (!FQuarto) {
                if (APort.size() > 2)
                    Zglos(QStringLiteral("Błędy opis portu drukarki"));
                auto printer = CreateOICFiscalPrinter();
                printer->SetUseExternalDisplay(true);
                printer->SetPrinterDriver(QStringLiteral("QUARTO PL 1.0"));
                printer->SetPortName(QStringLiteral("COM%1").arg(portNumber + 1));
                FQuarto = std::move(printer);
            }
        } else if (ATyp == QLatin1String("NOVITUS")) {
            if (!FQuarto) {
                auto printer = CreateOICFiscalPrinter();
                printer->SetUseExternalDisplay(true);
                printer->SetPrinterDriver(QStringLiteral("HD ONLINE PL 1.0"));
                if (APort.size() > 2) {
                    if (APort != QLatin1String("ETH"))
                        Zglos(QStringLiteral("Błędny opis portu dla drukarki Novitus"));
                    QString rest = QString::fromLatin1(APosnetParam).trimmed();
                    const QString host = CutToken(rest, QLatin1Char(':'));
                    const QString port = CutToken(rest, QLatin1Char(':'));
                    if (host.isEmpty() || port.isEmpty())
                        Zglos(QStringLiteral("Brak adresu/portu dla drukarki Novitus (TCP/IP)"));
                    printer->SetPortConfigString(QStringLiteral("PortName=TCP/IP;Host=") + host +
                                                 QStringLiteral(";") + QStringLiteral("Port=") + port +
                                                 QStringLiteral(";") + QStringLiteral("Timeout=20000"));
                } else {
                    printer->SetPortName(QStringLiteral("COM%1").arg(portNumber + 1));
                }
                FQuarto = std::move(printer);
            }
        } else if (ATyp == QLatin1String("POSNET")) {
            if (!FPosnet)
                FPosnet = std::make_unique<TKvnPosnet>();
        } else {
            Zglos(QStringLiteral("Nierozpoznany typ drukarki"));
        }
    } catch (const std::exception& error) {
        FOstatniBlad = MessageOf(error);
        return false;
    }
    FOtwarta = true;
    return true;
}

void KvnFiskal::Zamkniecie() {
    if (!FOtwarta)
        return;
    if (Szeregowa()) {
        FFiskal.reset();
    } else if (Biblioteczna()) {
        FQuarto.reset();
    } else if (FTypFiskal == QLatin1String("POSNET")) {
        if (FPosnet->Opened())
            FPosnet->Close(false);
    } else {
        Zglos(QStringLiteral("Nierozpoznany typ drukarki"));
    }
    FOtwarta = false;
}

void KvnFiskal::DrukujNaglowek(int AIlPozycji, const QString& ANaglowek, const QByteArray& ANIP) {
    if (!FOtwarta)
        return;
    FSumaParagonu = 0;
    FNumerParagonu = 0;
    FWierszParagonu = 0;
    FStopkaPrzyjeta = false;
    Step(FOstatniBlad, [&] {
        if (Szeregowa())
            NaglowekSzeregowy(AIlPozycji, ANaglowek);
        else if (Biblioteczna())
            NaglowekBiblioteczny(ANIP);
        else if (FTypFiskal == QLatin1String("POSNET"))
            NaglowekPosnet(ANIP);
    });
}

void KvnFiskal::NaglowekSzeregowy(int AIlPozycji, const QString& ANaglowek) {
    FFiskal->ClearError();
    if (!FFiskal->Opened() && !FFiskal->InitPrinter())
        Zglos(BladSzeregowy());
    if (!FFiskal->TranBegin(AIlPozycji, 1, Tekst(ANaglowek), {}, {}))
        Zglos(BladSzeregowy());
}

void KvnFiskal::NaglowekBiblioteczny(const QByteArray& ANIP) {
    if (!FQuarto->Active())
        FQuarto->SetActive(true);
    if (!FQuarto->Active())
        Zglos(BladBiblioteki());
    FQuarto->RefreshPrinterInfo();
    if (!FQuarto->OpenReceipt())
        Zglos(BladBiblioteki());
    if (FTypFiskal == QLatin1String("NOVITUS") && !ANIP.isEmpty() &&
        !FQuarto->PrintCustomerIdentifier(0, FromAnsi(ANIP)))
        Zglos(BladBiblioteki());
}

void KvnFiskal::NaglowekPosnet(const QByteArray& ANIP) {
    try {
        if (!FPosnet->Opened()) {
            const QByteArray port = FPortFiskal.size() > 2
                                        ? FPortFiskal.toLatin1()
                                        : "COM" + QByteArray::number(FPortFiskal.toInt() + 1);
            FPosnet->Open(port, FPosnetParam, {});
        }
        FPosnet->SendTrInit();
        if (!ANIP.isEmpty())
            FPosnet->SendNIP(ANIP);
    } catch (...) {
        AnulujPosnet();
        throw;
    }
}

void KvnFiskal::AnulujPosnet() {
    if (!FPosnet->Opened())
        return;
    try {
        FPosnet->SendTrCancel();
    } catch (const std::exception&) {
        // The error that led here is the one the user needs to see.
    }
}

void KvnFiskal::DopasujIlosc(double brutto, bool twoDecimals, const QString& opis, double& ilosc,
                             double& cena, int& mnoznik) {
    if (ilosc == 0)
        ilosc = 1;
    mnoznik = 1;
    const auto fits = [&] {
        const double sent = twoDecimals ? RoundValue(ilosc, 2) : ilosc;
        if (sent == 0)
            return false;
        cena = RoundValue(brutto / sent, 2);
        if (std::fabs(cena * sent - brutto) > 0.004)
            return false;
        ilosc = sent;
        return true;
    };
    while (!fits()) {
        ilosc /= 10;
        mnoznik *= 10;
        if (mnoznik > 1000)
            throw EKvnError(QStringLiteral("Błąd zaokrągleń dla : ") + opis);
    }
}

void KvnFiskal::DrukujWiersz(const QString& AStawka, const QString& AOpisStawki, const QString& AOpis,
                             const QString& AJm, double AIlosc, double ABrutto) {
    if (!FOtwarta)
        return;
    Step(FOstatniBlad, [&] {
        try {
            Wiersz(AStawka, AOpisStawki, AOpis, AJm, AIlosc, ABrutto);
        } catch (...) {
            // A POSNET receipt is cancelled by its own steps; the caller's error handling does not.
            if (FTypFiskal == QLatin1String("POSNET"))
                AnulujPosnet();
            throw;
        }
    });
}

void KvnFiskal::Wiersz(const QString& AStawka, const QString& AOpisStawki, const QString& AOpis,
                       const QString& AJm, double AIlosc, double ABrutto) {
    ++FWierszParagonu;
    QString jm = AJm.isEmpty() ? QStringLiteral("jdn") : AJm;
    if (AOpis.trimmed().isEmpty())
        Zglos(QStringLiteral("Brak opisu pozycji faktury - do paragonu musi wystąpić"));
    double ilosc = AIlosc;
    double cena = 0;
    int mnoznik = 1;
    DopasujIlosc(ABrutto, Szeregowa(), AOpis, ilosc, cena, mnoznik);
    if (mnoznik > 1)
        jm += QStringLiteral("*%1").arg(mnoznik);
    if (Szeregowa()) {
        if (!FFiskal->TranItem(true, FWierszParagonu, Tekst(AOpis.left(kNameLength)), ilosc, Tekst(jm),
                               SerialLetter(AStawka), cena, ABrutto, 0))
            Zglos(BladSzeregowy());
    } else if (Biblioteczna()) {
        WierszBiblioteczny(AOpisStawki, AStawka, AOpis, jm, ilosc, cena, ABrutto);
    } else if (FTypFiskal == QLatin1String("POSNET")) {
        WierszPosnet(AStawka, AOpis, jm, ilosc, cena);
    }
    FSumaParagonu += ABrutto;
}

void KvnFiskal::WierszBiblioteczny(const QString& AOpisStawki, const QString& AStawka, const QString& AOpis,
                                   const QString& jm, double ilosc, double cena, double ABrutto) {
    const QString rateText = AOpisStawki.toUpper();
    const double rate =
        rateText == QLatin1String("ZW") || rateText == QLatin1String("NP") ? -2 : rateText.toDouble();
    QString letter;
    const int used = FQuarto->IRPrnTaxRatesUsed();
    for (int i = 0; i < used && i < 7; ++i) {
        if (std::fabs(FQuarto->IRPrnTaxRates(i) - rate) < 0.0001) {
            letter = QChar(QLatin1Char('A').unicode() + i);
            break;
        }
    }
    if (letter.isEmpty())
        Zglos(QStringLiteral("nierozpoznana stawka VAT : ") + AStawka + QStringLiteral("=") + rateText);
    if (!FQuarto->ReceiptItem(AOpis.left(kNameLength), letter, Currency(cena), ilosc, jm, Currency(ABrutto)))
        Zglos(BladBiblioteki());
}

void KvnFiskal::WierszPosnet(const QString& AStawka, const QString& AOpis, const QString& jm, double ilosc,
                             double cena) {
    const QString name = AOpis.left(49);
    const QString unit = jm.left(4);
    const QString letter = AStawka.toUpper().replace(QLatin1Char('Z'), QLatin1Char('E'));
    const qsizetype position = letter.size() == 1 ? QStringLiteral("ABCDEFG").indexOf(letter) : -1;
    if (position < 0)
        Zglos(QStringLiteral("Stawka VAT poza dopuszczalnym zakresem - ABCDEFG"));
    FPosnet->NewRequest("trline");
    FPosnet->RequestParam("na", ToAnsi(name));
    FPosnet->RequestParam("vt", QByteArray::number(position));
    FPosnet->RequestParam("pr", QByteArray::number(Grosze(cena)));
    FPosnet->RequestParam("il", ToAnsi(QuantityText(ilosc)));
    FPosnet->RequestParam("jm", ToAnsi(unit));
    FPosnet->SendRequest();
}

void KvnFiskal::DrukujStopke(const QString& AOpisFaktury, const QString& AOpisDodatkowy,
                             const QString& APlatnosc) {
    if (!FOtwarta)
        return;
    Step(FOstatniBlad, [&] {
        if (Szeregowa()) {
            if (!FFiskal->TranEnd(0, 0, {}, {}, {}, {}, 0, RoundValue(FSumaParagonu, 2)))
                Zglos(BladSzeregowy());
            FStopkaPrzyjeta = true;
            if (FTypFiskal == QLatin1String("PT5V"))
                TSerialPort::Pause(1000);
            QByteArray unique;
            QDate date;
            double cash = 0;
            FFiskal->ClearError();
            if (!FFiskal->GetPrinterInfo(unique, FNumerParagonu, date, cash))
                Zglos(BladSzeregowy());
        } else if (Biblioteczna()) {
            StopkaBiblioteczna(AOpisFaktury, AOpisDodatkowy, APlatnosc);
        } else if (FTypFiskal == QLatin1String("POSNET")) {
            StopkaPosnet(APlatnosc);
        }
    });
}

void KvnFiskal::StopkaBiblioteczna(const QString& AOpisFaktury, const QString& AOpisDodatkowy,
                                   const QString& APlatnosc) {
    std::unique_ptr<IOICReceiptSummary> summary = FQuarto->CreateReceiptSummary();
    summary->Payments().Add(7, 0, Currency(FSumaParagonu), QStringLiteral("Wartość paragonu"));
    if (FTypFiskal == QLatin1String("NOVITUS") && !APlatnosc.isEmpty()) {
        const PaymentKind kind = NovitusPayment(APlatnosc);
        summary->Payments().Add(kind.type, 0, Currency(FSumaParagonu), QString::fromUtf8(kind.name));
    }
    summary->SetDescription(AOpisFaktury);
    summary->SetNumber(3);
    if (!FQuarto->CloseReceiptEx2(*summary))
        Zglos(BladBiblioteki());
    if (!AOpisDodatkowy.isEmpty() && !FQuarto->FooterTextItem(4, AOpisDodatkowy))
        Zglos(BladBiblioteki());
    if (!FQuarto->FinalizeReceipt(0))
        Zglos(BladBiblioteki());
    FStopkaPrzyjeta = true;
    FNumerParagonu = FQuarto->ReceiptCount();
    FQuarto->SetActive(false);
}

void KvnFiskal::StopkaPosnet(const QString& APlatnosc) {
    try {
        const PaymentKind kind = PosnetPayment(APlatnosc);
        const QByteArray amount = QByteArray::number(Grosze(FSumaParagonu));
        FPosnet->NewRequest("trpayment");
        FPosnet->RequestParam("ty", QByteArray::number(kind.type));
        FPosnet->RequestParam("re", "0");
        FPosnet->RequestParam("wa", amount);
        if (kind.name)
            FPosnet->RequestParam("na", ToAnsi(QString::fromUtf8(kind.name)));
        FPosnet->SendRequest();
        FPosnet->NewRequest("trend");
        FPosnet->RequestParam("to", amount);
        FPosnet->RequestParam("fp", amount);
        FPosnet->SendRequest();
        FStopkaPrzyjeta = true;
        FNumerParagonu = FPosnet->GetParagonNr();
    } catch (...) {
        if (!FStopkaPrzyjeta)
            AnulujPosnet();
        if (FPosnet->Opened())
            FPosnet->Close(false);
        throw;
    }
    if (FPosnet->Opened())
        FPosnet->Close(false);
}

void KvnFiskal::ObslugaBledu() {
    if (!FOtwarta)
        return;
    if (Szeregowa() && FFiskal) {
        FFiskal->TranCancel();
    } else if (Biblioteczna() && FQuarto && FQuarto->Active()) {
        if (FQuarto->ReceiptIsOpen())
            FQuarto->AbortReceipt();
        FQuarto->SetActive(false);
    }
}
