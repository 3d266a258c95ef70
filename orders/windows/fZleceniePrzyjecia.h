#pragma once

#include "orders/windows/tmpZlecenia.h"

#include <memory>

class QLabel;
class QToolButton;
class TKvnDBGrid;
class TKvnDBMemo;
class TrKartaOnkologiczna;
class TrZakladGrafiku;
class TrmkPodstawaPrzyjecia;
class TdmAparaturaMedyczna;
class TobjDaneWizyty;
class TskZleceniaGabinetu;

// "Zlecenie przyjęcia": an order for the patient's admission to a clinic (B), a diagnostic
// examination (G) or a procedure (A), with the diagnosis, waiting-list data and the procedures
// to perform; it switches the referral-delivered and ready-for-the-visit markers of a saved
// order. At a registration desk a new order of a patient without a stay makes the outpatient
// stay first. Arguments: 0 locked, 1 show "Drukuj".
class TfrmZleceniePrzyjecia : public TfrmZleceniaTemplate {
    Q_OBJECT

public:
    explicit TfrmZleceniePrzyjecia(QWidget* parent = nullptr);
    TdmAparaturaMedyczna* dmAparaturaMedyczna() const { return FdmAparaturaMedyczna.get(); }
    ~TfrmZleceniePrzyjecia() override;

    void Install() override;
    void KvnTestForm() override;

    // The procedure picked for the list; a procedure already listed is refused.
    void DodajProcedure(int AProcedura);
    void actRozpoznanieExecute();
    void actProceduraExecute();
    // The executing unit chosen for a booking the duty's unit lets go elsewhere; its referrals
    // are the ones the basis offers.
    void WybierzZaklad(int AZaklad);

    TKvnAction* actNowaProcedura = nullptr;
    TKvnDBAction* actZapiszProcedure = nullptr;
    TKvnAction* actAnulujProcedure = nullptr;
    TKvnDBAction* actUsunProcedure = nullptr;
    TKvnDBAction* actSkrDostarczone = nullptr;
    TKvnDBAction* actGotowy = nullptr;
    TKvnAction* actZleceniaJednostki = nullptr;
    TKvnAction* actAP_KOLCE = nullptr;

    QWidget* tsProcedury = nullptr;
    TKvnDBGrid* gProcedury = nullptr;
    TKvnDBMemo* UwagiProcedury = nullptr;
    // "Aparatura medyczna": the order's equipment reservations, shown only when it has any.
    QWidget* tsAparatura = nullptr;
    TKvnDBGrid* gAparatura = nullptr;
    QToolButton* btnChoroba = nullptr;
    QToolButton* btnChorobaCzysc = nullptr;
    QToolButton* btnProcedura = nullptr;
    QToolButton* btnProceduraCzysc = nullptr;
    QLabel* lGodzina = nullptr;
    TrKartaOnkologiczna* rKartaOnkologiczna = nullptr;
    TrZakladGrafiku* btnZaklad = nullptr;
    QWidget* tsPodstawa = nullptr;
    TrmkPodstawaPrzyjecia* rmkPodstawaPrzyjecia = nullptr;

    // The executing unit's group letter remembered at the first installation.
    const QString& GrupaWykonujacego() const { return FGrupa; }

private:
    void BudujStrony();
    void BudujAkcjePrzyjecia();
    bool PrawaWizyty(const TobjDaneWizyty& AWizyta, QString& AZakladka, QString& ATypDotyczy) const override;
    void ZapiszZPobytem();
    void Wskaznik(const char* APole);
    bool ZProcedurami() const { return FGrupa == u"D" || FGrupa == u"Z"; }

    void OtworzAparature();

    KvnDataSource* srcProcedury = nullptr;
    KvnDataSource* srcAparatura = nullptr;
    std::unique_ptr<TdmAparaturaMedyczna> FdmAparaturaMedyczna;
    QString FGrupa;
    bool FBlokada = false;
    QPointer<TskZleceniaGabinetu> FskZleceniaGabinetu;
};
