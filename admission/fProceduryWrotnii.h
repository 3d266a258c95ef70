#pragma once

#include "orders/record/tmpProcedury.h"

class QButtonGroup;
class QLabel;
class TKvnCheckBox;

// "Badania, procedury, zabiegi": the examinations, procedures and operations done for the patient
// in the admission room, as entries of the stay's medical record. A procedure comes by its ICD-9
// code or from the catalogue; the current entry's short data are edited in the panel below, its
// attachments, DICOM images and PACS picture are reached from the list. The main window docks it
// with the hospital-stay object as its context and passes its edit and lock flags.
class TfrmProceduryWrotnii : public TfrmProceduryTemplate {
    Q_OBJECT

public:
    explicit TfrmProceduryWrotnii(QWidget* parent = nullptr);
    ~TfrmProceduryWrotnii() override;

    void Install() override;

    // The unit's DICOM description (the file of PROGRAM/DICOM, else the unit's memo) and the
    // PACS definitions; run at every unit choice.
    void UstawieniaDICOM();
    void UstawieniaPACS();
    void OpisProcedury() override;

    QButtonGroup* rgRodzaj = nullptr;
    TKvnCheckBox* cbTylkoIzba = nullptr;
    QLabel* lblPacs = nullptr;

protected:
    int RodzajProcedur() const override;
    void UstawRodzaj(int ARodzaj) override;
    void OpisyWarunkow(TobjSzpitala& AObiekt) override;
    void UtworzProcedure(int AProcedura) override;
    void ZapiszProcedure() override;
    void SprawdzUsuniecie() override;
    bool StanyWpisu(const TStanWpisu& AWpis) override;

private:
    void Buduj();
};
