#pragma once

#include "orders/record/fFarmakoterapiaOddzialu.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <memory>

class QTimeEdit;
class TKvnAction;
class TKvnCheckListBox;
class TKvnComboBox;
class TKvnDate;
class TdlgZlecenieLeku;
class TdmZlecenia;

// "Farmakoterapia" of the nurse station: the ward's drug administration, with the drugs also
// taken straight from the physician's order of the day. The window keeps an orders module of its
// own, so that the picking list never moves the order the physician's window shows.
class TfrmFarmakoterapiaPielegniarki : public TfrmFarmakoterapiaOddzialu {
    Q_OBJECT

public:
    explicit TfrmFarmakoterapiaPielegniarki(QWidget* parent = nullptr);
    ~TfrmFarmakoterapiaPielegniarki() override;

    void Install() override;
    // The stay object's ward is the store the drugs come from.
    void UstawieniaOddzialu();

    // Books the ticked positions of the picking list from the ward stock into the current
    // administration, soonest expiry first. Each position is its own transaction with the
    // administration's cost and order link, so that whatever went out of the stock is in the
    // entry even when a later position fails. Positions short of stock are skipped and named in
    // the entry's remarks and a message. ATypWizyty, when not empty, takes only stock of that
    // visit type.
    void ZapisZlecenia(const QString& ATypWizyty);

    TdmZlecenia* dmZleceniaLekow() const { return FdmZleceniaLekow.get(); }

    // The conditions bar: the default moment of a new administration and the conditions the
    // picking dialog starts from.
    QWidget* pWarunkiPodania = nullptr;
    TKvnDate* dDomyslnaDataPodania = nullptr;
    QTimeEdit* tDomyslnyCzasPodania = nullptr;
    TKvnComboBox* cbGrupaLekow = nullptr;
    TKvnCheckListBox* clPoraPodania = nullptr;
    TKvnCheckListBox* clGodzPodania = nullptr;

    // "&Wg zlecenia": the picking dialog of the physician's order, which books what it hands on.
    TKvnAction* actZeZlecenia1 = nullptr;

protected:
    // The default date and time of the conditions bar, or the ward discharge once it has passed.
    QDateTime CzasPodania() const override;

private:
    void BudujWarunki();
    // One ticked position of the list, inside its transaction.
    void PodajPozycjeZlecenia();
    void DopiszBrakiDoUwag();

    std::unique_ptr<TdmZlecenia> FdmZleceniaLekow;
    QPointer<TdlgZlecenieLeku> dlgZlecenieLeku;
    QString wgz_bledy;
    int wgz_Zaklad = 0;
    int wgz_Pacjent = 0;
    QDateTime wgz_Data;
    bool wgz_UtworzonoDokument = false;
    // The entry and the last line booked by the run, for the one refresh after it.
    int wgz_HistoriaLinii = 0;
    int wgz_OstatniaLinia = 0;
    bool FDomyslnyCzas = false;
    QString wgz_TypWizyty;
};
