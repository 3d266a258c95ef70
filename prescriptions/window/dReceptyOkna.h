#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The payment levels the Ministry's list gives a code now: each level once, in the list's order,
// and the name of the list's last row for the code.
struct TPoziomyRefundacjiMZ {
    QStringList Poziomy;
    QString Nazwa;
};

// The reads and writes of the prescriptions window beyond the prescriptions module: what a
// position takes from the product registers and the medicine lists, and the cancelled mark of a
// prescription.
class TdmReceptyOkna {
public:
    static TPoziomyRefundacjiMZ PoziomyRefundacjiMZ(const QString& AKod);
    // The product's index entry (0 when it has none); nothing for a key of no product.
    static std::optional<int> MaterialProduktu(int AProdukt);
    // The product's medicine-database code; empty for none.
    static QString KodPhiProduktu(int AProdukt);
    // The bar code of the medicine database's pack; empty for none.
    static QString KodKreskowyPhi(const QString& AKodPhi);
    // Marks the prescription cancelled ('A') by its key, whatever else its header holds, in a
    // transaction of its own.
    static void OznaczAnulowana(int ANaglowek);
};
