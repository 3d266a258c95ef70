#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

// What the patient was given of a chemotherapy product from one stock record in the period.
struct TWydanieChemii {
    int Produkt = 0;
    QString NazwaHandlowa;
    int WMagazynie = 0;
    QString Seria;
    double Ilosc = 0;
    double Dawka = 0;
    double Zuzycie = 0;
};

// One receipt line of a stock record.
struct TPrzychodChemii {
    int Firma = 0;
    QString Faktura;
    QString TypDokum;
    int Klucz = 0;
    QVariant Pozycja;
    int DokumentMM = 0;
    QDateTime DataWyst;
    double Ilosc = 0;
    double IloscJMiary = 0;
    int Produkt = 0;
    QString Seria;
};

struct TSprzedawcaChemii {
    // The firm's name parts that are not empty, one space apart.
    QString Nazwa;
    QString NIP;
};

// The reads of a chemotherapy service's settlement: the chemotherapy products given to the patient
// in a stay, the receipt lines of their stock records (following transfers to their source), how
// much of each line the patient's services have settled already, and the drug's NFZ tariffs.
class TdmPobierzFakturyChemioterapii {
public:
    // Issues of chemotherapy products to the patient in the stay, from AOd to ADo (days; an
    // invalid date leaves that end open), by product, stock record and series.
    static std::vector<TWydanieChemii> Wydania(int APacjent, int APobyt, const QDate& AOd, const QDate& ADo);
    // What the patient's services of the stay and unit settled of the product.
    static double Rozliczono(int APacjent, int APobyt, int AZaklad, int AProdukt);
    // The product's measure units (0 when there is no such product).
    static double JednostekMiary(int AProdukt);
    // The stock record's receipt lines not excluded from NFZ, newest document first.
    static std::vector<TPrzychodChemii> Przychody(int AWMagazynie);
    // The stock records a transfer took the product's line from.
    static QList<int> ZrodlaPrzesuniecia(int ADokumentMM, int AProdukt, const QVariant& APozycja);
    // What other services than ASwiadczenie settled of the receipt line.
    static double UzyteNaInnych(int ALinia, int ASwiadczenie);
    static std::optional<TSprzedawcaChemii> Sprzedawca(int AFirma);
    // The product's NFZ base tariffs of catalogue "1N" valid on ADzien (an invalid day matches none),
    // by its key or its bar code (empty: by key only).
    static QList<double> TaryfyNFZ(int AProdukt, const QString& AKodKreskowy, const QDate& ADzien);
};
