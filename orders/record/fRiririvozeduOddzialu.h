#pragma once

#include "orders/record/fObserwacjeOddzialu.h"

class KvnDataSource;
class TKvnDBEdit;

// "Obserwacje i działania pielęgniarki": the nurses' running record of the ward stay, the
// observations window over the nursing module, with the fever-chart values of each entry and the
// copy of an entry's stored description into a new one. The ward program opens it docked from
// "Pielęgniarka".
class TfrmRiririvozeduOddzialu : public TfrmObserwacjeOddzialu {
    Q_OBJECT

public:
    explicit TfrmRiririvozeduOddzialu(QWidget* parent = nullptr);
    ~TfrmRiririvozeduOddzialu() override;

    void Install() override;

    // A new entry with the description and remarks of the current one as the database holds
    // them, whatever is being typed in it.
    void KopiujBiezace();

    TKvnAction* actKopiuj = nullptr;
    QWidget* pnlPrzyciski = nullptr;

protected:
    TdmHistoria* ModulWpisow(TobjSzpitala& AobjSzpitala) const override;
    void OtworzWpisy() override;
    void UtworzWpis() override;
    void ZapiszWpis() override;

private:
    KvnDataSource* srcKarta = nullptr;
};
