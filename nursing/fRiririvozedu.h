#pragma once

#include "hospital/ward/tmpNaOddziale.h"

class KvnDataSource;
class QToolButton;

// "Na oddziale" of the nurse station: the ward stay the main window has open in its hospital-stay
// object, read-only but for the ward data a nurse keeps: the bed, the attending physician, the
// passes, the care category, the allergies and the nursing card, with the examination and patient
// form pages of the ward's sets. It owns no data: every row is the stay object's.
class TfrmRiririvozedu : public TfrmNaOddzialeTemplate {
    Q_OBJECT

public:
    explicit TfrmRiririvozedu(QWidget* parent = nullptr);
    ~TfrmRiririvozedu() override;

    void KvnTestForm() override;
    void FormCleanup() override;

    // The ward's settings: the archive right and the page sets of the ward.
    void UstawieniaOddzialu() override;
    // The result of the person look-up of "Lek.prowadzący".
    void PoWyborzeLekarza(int AOsoba);
    void WybierzLekarza();

    QWidget* NPrzyjecieIWypis = nullptr;
    QWidget* NKartaPielegnacji = nullptr;
    QToolButton* btnLekarz = nullptr;
    QToolButton* btnLozko = nullptr;

private:
    void BudujStrony();
    void BudujAkcje();
    void Powiaz() override;
    QWidget* Pole(QWidget* APage, class QFormLayout* ALayout, const QString& ACaption, KvnDataSource* ASource,
                  const QString& AField, const QString& ADictionary = {}, bool AEdycja = false);
    QWidget* Notatka(QWidget* APage, class QVBoxLayout* ALayout, const QString& ACaption,
                     KvnDataSource* ASource, const QString& AField);

    KvnDataSource* srcBadanieMemo = nullptr;
    KvnDataSource* srcPacjenciMemo = nullptr;
    KvnDataSource* srcBadanieStron = nullptr;
};
