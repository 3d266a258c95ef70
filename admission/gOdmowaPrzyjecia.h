#pragma once

#include "ui/dialogs/KvnDialogs.h"

class KvnDataSource;
class QToolButton;
class TKvnDBAction;
class TKvnDBComboBox;
class TobjSzpitala;

// "Odmowa przyjecia": the admission room's decision "Odmowa / porada". The stay of the
// hospital-stay object (the parameter object) gets kind 'D', a reason, the Ministry of Health
// service codes and, at a committed save, the next number of the book of refusals of its year and
// unit. The dialog works on the object's stays module; cancel drops every change.
class TdlgOdmowaPrzyjecia : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgOdmowaPrzyjecia(QWidget* parent = nullptr);
    ~TdlgOdmowaPrzyjecia() override;

    void Install() override;

    // The person who decides ("Decyduje").
    void UstawDecydujacego(int AOsoba);
    void WyborDecydujacego();
    // The check before the transaction and the writes inside it.
    void Sprawdz();
    void Zapisz();

    TKvnDBAction* acnZapisz = nullptr;
    TKvnDBComboBox* cbKodMZ = nullptr;
    QToolButton* btnDecyduje = nullptr;

private:
    void BudujOkno();

    TobjSzpitala* FobjSzpitala = nullptr;
    KvnDataSource* srcPobyty = nullptr;
    KvnDataSource* srcPobytyMemo = nullptr;
};
