#pragma once

#include "ui/dialogs/KvnDialogs.h"

#include <QPointer>
#include <memory>

class KvnDataSource;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
class TKvnAction;
class TKvnDBGrid;
class TdmE_zgody;
class TdmPacjenci;
class TskPacjenci;

// "Zgody pacjenta na udostępnienie danych medycznych placówki": asks P1 whether the patient
// consented to information on his health or to his medical records for a chosen person, and
// shows the patient's history of such answers. Run through ExecuteDialog with the patient's
// register module as the parameter object; a consent is asked only for a patient with an IKP
// account. Errors are shown and the dialog stays open.
class TdlgZgodyPacNaDostepDoDanych : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgZgodyPacNaDostepDoDanych(QWidget* parent = nullptr);
    ~TdlgZgodyPacNaDostepDoDanych() override;

    void Install() override;
    void KvnTestForm() override;

    TdmE_zgody* dmE_zgody() const { return m_dm.get(); }
    // The person the consent concerns (key 0: none chosen).
    TdmPacjenci* dmOsoba() const { return m_osoba.get(); }

    QLabel* lblPacjent = nullptr;
    QLabel* lblKontoIKP = nullptr;
    QLineEdit* edOsoba = nullptr;
    QToolButton* btnOsoba = nullptr;
    QRadioButton* rbInformacje = nullptr;
    QRadioButton* rbDokumentacja = nullptr;
    TKvnDBGrid* HistoriaZgod = nullptr;
    TKvnAction* actWyborOsoby = nullptr;
    TKvnAction* actNowaOsoba = nullptr;
    TKvnAction* actDaneOsoby = nullptr;
    TKvnAction* actPobierzZgode = nullptr;
    TKvnAction* actPokazDokument = nullptr;

private:
    void UstawOsobe(int AKlucz);
    void WyborOsoby();
    void PobierzZgode();
    void PokazDokument();

    std::unique_ptr<TdmE_zgody> m_dm;
    std::unique_ptr<TdmPacjenci> m_osoba;
    KvnDataSource* srcZgody = nullptr;
    QPointer<TskPacjenci> FskPacjenci;
    int FKontoIKP = -1;
};
