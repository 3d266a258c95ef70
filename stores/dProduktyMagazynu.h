#pragma once

#include <QObject>
#include <QString>

class TKvnClientDataSet;

// The products of the stores as the look-ups show them: name and description, units, the dose of
// a unit, the index group and, for a unit, its stock and minimum.
class TdmProduktyMagazynu : public QObject {
    Q_OBJECT

public:
    explicit TdmProduktyMagazynu(QObject* owner = nullptr);
    ~TdmProduktyMagazynu() override;

    TKvnClientDataSet* WykazProduktow() const { return m_wykaz; }

    // Products whose trade name or description holds the text (all with an empty text), of the
    // index when AIndeks is above 0 and ATylkoIndeks; with a unit and AStany each row carries the
    // unit's stock (STAN) and minimum (MINIMUM).
    void WykazProduktowOtworz(const QString& ATekst, int AZaklad, bool AStany, int AIndeks,
                              bool ATylkoIndeks);

private:
    TKvnClientDataSet* m_wykaz = nullptr;
};
