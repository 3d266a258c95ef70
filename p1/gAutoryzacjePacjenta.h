#pragma once

#include "ui/dialogs/KvnDialogs.h"

#include <memory>

class KvnDataSource;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TKvnAction;
class TKvnDBGrid;
class TdmE_autoryzacja;
class TdmPacjenci;

// "Autoryzacje pacjenta": files a request for rights to the patient's data in P1 and sends the
// code the patient (or the guardian) received for it. Run through ExecuteDialog with the
// patient's register module as the parameter object. Stages: 0 no open request, 1 a request
// waits for its code, 2 the code was sent. Errors are shown and the dialog stays open.
class TdlgAutoryzacjePacjenta : public TdlgDialogs {
    Q_OBJECT

public:
    // A request filed this long ago (in seconds) still takes its code when the dialog opens again.
    static constexpr int kWaznoscWniosku = 3300;

    explicit TdlgAutoryzacjePacjenta(QWidget* parent = nullptr);
    ~TdlgAutoryzacjePacjenta() override;

    void Install() override;
    void KvnTestForm() override;

    TdmE_autoryzacja* dmE_autoryzacja() const { return m_dm.get(); }
    int Etap() const { return FEtap; }

    QLabel* lblPacjent = nullptr;
    QLabel* lblOpiekun = nullptr;
    QCheckBox* chkPacIKP = nullptr;
    QCheckBox* chkPacMail = nullptr;
    QCheckBox* chkPacSMS = nullptr;
    QCheckBox* chkOpiIKP = nullptr;
    QCheckBox* chkOpiMail = nullptr;
    QCheckBox* chkOpiSMS = nullptr;
    QWidget* rgAutoryzuje = nullptr;
    QRadioButton* rbPacjent = nullptr;
    QRadioButton* rbOpiekun = nullptr;
    QLineEdit* edIdWniosku = nullptr;
    QLineEdit* edPIN = nullptr;
    TKvnDBGrid* WykazAutoryzacji = nullptr;
    TKvnAction* actZlozWniosek = nullptr;
    TKvnAction* actAkceptujWniosek = nullptr;

private:
    int KtoAutoryzuje() const;
    void Stany();
    void ZlozWniosek();
    void AkceptujWniosek();

    std::unique_ptr<TdmE_autoryzacja> m_dm;
    std::unique_ptr<TdmPacjenci> m_opiekun;
    KvnDataSource* srcAutoryzacje = nullptr;
    int FEtap = 0;
};
