#pragma once

#include <QDate>
#include <QString>

// What the ward stock holds of a product for a patient.
struct TStanLeku {
    // Null sum: 0.
    double Stan = 0;
    bool JestStan = false;
    // The product's dose per line.
    double DawkaProduktu = 0;
};

// The reads of the nurse's drug windows over the ward stock and the product index.
class TdmLekiOddzialu {
public:
    // The index entry's international name, trimmed; empty when it has none.
    static QString NazwaMnar(int AMaterial);
    // The product's quantity in the ward's stock for the patient or for anyone, not expired on
    // ADzien; of stock records of one stay type when ATypWizyty is given.
    static TStanLeku StanLeku(int AMagazyn, int AProdukt, int APacjent, const QDate& ADzien,
                              const QString& ATypWizyty = {});
};
