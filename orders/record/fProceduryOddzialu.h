#pragma once

#include "orders/record/tmpProcedury.h"

#include <QList>

class QComboBox;
class TKvnCheckBox;

// "Wykonane procedury": the ward's list of the procedures done for the patient of the
// hospital-stay object, by period, kind and unit. The ward adds a procedure by look-up or by its
// ICD-9 code, edits the short data of the current one, changes its code and deletes it. The list
// is the object's entry module; the ward program docks the window with the object as parameter
// object.
class TfrmProceduryOddzialu : public TfrmProceduryTemplate {
    Q_OBJECT

public:
    explicit TfrmProceduryOddzialu(QWidget* parent = nullptr);
    ~TfrmProceduryOddzialu() override;

    void Install() override;

    // The device definitions of the ward (or of the file the settings name); "DICOM" shows only
    // with the documents database connected.
    void UstawieniaDICOM();
    // The PACS definitions of the workstation, else of the ward; "Zdjęcie" shows when there are any.
    void UstawieniaPACS();
    void OpisProcedury() override;

    TKvnAction* actZmianaProc = nullptr;
    TKvnCustomAction* actDoStatystyki = nullptr;

    TKvnCheckBox* cbTylkoOddzial = nullptr;
    QComboBox* cbRodzaj = nullptr;

protected:
    int RodzajProcedur() const override;
    void UstawRodzaj(int ARodzaj) override;
    void UtworzProcedure(int AProcedura) override;
    void ZapiszProcedure() override;
    bool StanyWpisu(const TStanWpisu& AWpis) override;

private:
    void Buduj();

    QList<QWidget*> m_statystyka;
};
