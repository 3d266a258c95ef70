#pragma once

#include <QObject>

class TKvnClientDataSet;

// The clinic visits module, as far as the registers use it: the referral list Skierowania, the
// referrals offered for a visit (filled by the visit-data object from earlier visits or orders),
// held in memory. The clinic object registers the module in the visit-data object under the name
// "dmRuchPrzychodni".
class TdmRuchPrzychodni : public QObject {
    Q_OBJECT

public:
    explicit TdmRuchPrzychodni(QObject* owner = nullptr);
    ~TdmRuchPrzychodni() override;

    // KLUCZ, the diagnoses, the referral and insurance-document columns of a visit or order, and
    // the unit the referral was used at (Dla_zaklad, Dla_nazwa).
    TKvnClientDataSet* Skierowania() const { return m_skierowania; }

private:
    TKvnClientDataSet* m_skierowania = nullptr;
};
