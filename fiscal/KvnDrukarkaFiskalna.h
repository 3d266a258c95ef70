#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

class TCustomFiscal;
class IOICFiscalPrinter;
class TKvnPosnet;

// The receipt on a fiscal printer of any of the five types (DF300, PT5V, POSNET, QUARTO,
// NOVITUS): Otwarcie, DrukujNaglowek, DrukujWiersz per line, DrukujStopke, then NumerParagonu.
// A failed step raises; its message is also kept in OstatniBlad, and the caller's ObslugaBledu
// cancels what the printer holds. Steps on a closed facade do nothing.
class KvnFiskal : public QObject {
    Q_OBJECT

public:
    explicit KvnFiskal(QObject* parent = nullptr);
    ~KvnFiskal() override;

    bool Otwarcie(const QString& ATyp, const QString& APort, const QByteArray& APosnetParam);
    void DrukujNaglowek(int AIlPozycji, const QString& ANaglowek, const QByteArray& ANIP);
    void DrukujWiersz(const QString& AStawka, const QString& AOpisStawki, const QString& AOpis,
                      const QString& AJm, double AIlosc, double ABrutto);
    void DrukujStopke(const QString& AOpisFaktury, const QString& AOpisDodatkowy, const QString& APlatnosc);
    void ObslugaBledu();
    void Zamkniecie();

    QString TypFiskal() const { return FTypFiskal; }
    QString PortFiskal() const { return FPortFiskal; }
    QByteArray PosnetParam() const { return FPosnetParam; }
    bool Otwarta() const { return FOtwarta; }
    QString OstatniBlad() const { return FOstatniBlad; }
    double SumaParagonu() const { return FSumaParagonu; }
    int NumerParagonu() const { return FNumerParagonu; }
    // The printer accepted the receipt's footer: a receipt that failed after this point is closed
    // on the printer, only its number is unknown.
    bool StopkaPrzyjeta() const { return FStopkaPrzyjeta; }
    // The serial driver of types DF300 and PT5V while one exists (its delays may be adjusted).
    TCustomFiscal* Fiskal() const { return FFiskal.get(); }

    // Quantity and unit price that multiply back to the gross amount within 0.004, dividing the
    // quantity by 10 up to three times; multiplier is how often it was divided (1, 10, 100, 1000).
    // With twoDecimals the quantity is tested as it is sent (two decimals). Raises
    // "Błąd zaokrągleń dla : " with the name when nothing fits.
    static void DopasujIlosc(double brutto, bool twoDecimals, const QString& opis, double& ilosc,
                             double& cena, int& mnoznik);

private:
    bool Szeregowa() const;
    bool Biblioteczna() const;
    QByteArray Tekst(const QString& text) const;
    QString BladSzeregowy() const;
    QString BladBiblioteki() const;
    [[noreturn]] void Zglos(const QString& message);
    void NaglowekSzeregowy(int AIlPozycji, const QString& ANaglowek);
    void NaglowekBiblioteczny(const QByteArray& ANIP);
    void NaglowekPosnet(const QByteArray& ANIP);
    void Wiersz(const QString& AStawka, const QString& AOpisStawki, const QString& AOpis, const QString& AJm,
                double AIlosc, double ABrutto);
    void WierszBiblioteczny(const QString& AOpisStawki, const QString& AStawka, const QString& AOpis,
                            const QString& jm, double ilosc, double cena, double ABrutto);
    void WierszPosnet(const QString& AStawka, const QString& AOpis, const QString& jm, double ilosc,
                      double cena);
    void StopkaBiblioteczna(const QString& AOpisFaktury, const QString& AOpisDodatkowy,
                            const QString& APlatnosc);
    void StopkaPosnet(const QString& APlatnosc);
    // Cancels the POSNET receipt without hiding the error that led here.
    void AnulujPosnet();

    std::unique_ptr<TCustomFiscal> FFiskal;
    std::unique_ptr<IOICFiscalPrinter> FQuarto;
    std::unique_ptr<TKvnPosnet> FPosnet;
    QString FTypFiskal;
    QString FPortFiskal;
    QByteArray FPosnetParam;
    bool FOtwarta = false;
    QString FOstatniBlad;
    double FSumaParagonu = 0;
    int FNumerParagonu = 0;
    int FWierszParagonu = 0;
    bool FStopkaPrzyjeta = false;
};
