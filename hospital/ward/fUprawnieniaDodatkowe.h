#pragma once

#include "hospital/stay/ObiektSzpitala.h"
#include "ui/forms/tmpKvnEditForm.h"

#include <QDate>
#include <memory>

class KvnDataSource;
class QLabel;
class QPlainTextEdit;
class TKvnAction;
class TKvnDBAction;
class TKvnDBGrid;
class TKvnRegisterActions;
class TdmSwiadczeniaPacjenta;
class TdmRuchPrzychodni;
class TobjDaneWizyty;
class TrmkPodstawaPrzyjecia;

// "Wykaz uprawnień pacjenta": the insurance entitlements of a hospital stay or an outpatient visit
// for a period, typed by hand or generated from the eWUS answers and the patient's statements.
// Parameter object: the visit-data object. Arguments: 0 edit allowed, 1 and 2 the first and last
// day of the period (day numbers). For a hospital stay the stay's NFZ errors and status are shown
// below. The window keeps a services module of its own.
class TfrmUprawnieniaDodatkowe : public TkvnEditForm {
    Q_OBJECT

public:
    explicit TfrmUprawnieniaDodatkowe(QWidget* parent = nullptr);
    ~TfrmUprawnieniaDodatkowe() override;

    void Install() override;
    void KvnTestForm() override;

    TdmSwiadczeniaPacjenta* dmSwiadczeniaPacjenta() const { return m_dm.get(); }
    TrmkPodstawaPrzyjecia* rmkPodstawaPrzyjecia() const { return m_podstawa; }
    TKvnDBGrid* Siatka() const { return m_siatka; }
    QWidget* PanelNFZ() const { return m_panelNFZ; }
    QPlainTextEdit* BledyNFZ() const { return m_bledy; }
    const QDate& Poczatek() const { return FPoczatek; }
    const QDate& Koniec() const { return FKoniec; }
    const QString& BledyGenerowania() const { return FBledy; }

    TKvnAction* actNowe = nullptr;
    TKvnDBAction* actZapisz = nullptr;
    TKvnAction* actAnuluj = nullptr;
    TKvnDBAction* actUsun = nullptr;
    TKvnDBAction* actEWUS = nullptr;

private:
    void BudujOkno();
    void BudujAkcje();
    void PoZmianie();
    void PokazNFZ();
    void Generuj();

    std::unique_ptr<TdmSwiadczeniaPacjenta> m_dm;
    std::unique_ptr<TKvnRegisterActions> m_komendy;
    TobjDaneWizyty* FobjDaneWizyty = nullptr;
    QDate FPoczatek;
    QDate FKoniec;
    QString FBledy;
    KvnDataSource* m_src = nullptr;
    TKvnDBGrid* m_siatka = nullptr;
    TrmkPodstawaPrzyjecia* m_podstawa = nullptr;
    QLabel* m_pacjent = nullptr;
    QWidget* m_panelNFZ = nullptr;
    QPlainTextEdit* m_bledy = nullptr;
    QLabel* m_status = nullptr;
    QPlainTextEdit* m_problem = nullptr;
};
