#pragma once

#include "ui/dialogs/KvnDialogs.h"

#include <QPointer>
#include <memory>

class KvnDataSet;
class KvnDataSource;
class QLineEdit;
class TKvnDBAction;
class TKvnDBComboBox;
class TdmPacjenci;
class TobjSzpitala;
class TskPobytyOddzialu;

// "Rejestracja urodzin noworodka": the user picks the mother among the women lying in hospital,
// the hospital-stay object (the parameter object) prepares the newborn's patient, stay, hospital
// movement and ward row from her data under her main-book number with the newborn's own ordinal,
// and saving writes them with the newborn's first ward examination. The dialog owns the patients
// module of the mother.
class TdlgNoworodek : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgNoworodek(QWidget* parent = nullptr);
    ~TdlgNoworodek() override;

    void Install() override;

    // The mother look-up, the first time only; a look-up ended without a choice closes the
    // dialog with Cancel.
    void Aktywacja();
    // The row of the ward stays look-up chosen as the mother.
    void WyborMatki(const KvnDataSet& ARuch);
    // The newborn's sex: a daughter or a son by default.
    void UstawPlec(const QString& APlec);
    void PlecZmieniona();

    int Matka() const { return FMatka; }
    bool WyborMatkiOczekuje() const { return FWyborMatki; }
    TdmPacjenci* dmMatka() const { return FdmMatka.get(); }

    TKvnDBAction* acnZapisz = nullptr;
    TKvnDBComboBox* cbPlec = nullptr;
    QLineEdit* eKsiegaSzpitala = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BudujOkno();
    void TestujStan();
    void Sprawdz();
    void Zapisz();

    TobjSzpitala* FobjSzpitala = nullptr;
    std::unique_ptr<TdmPacjenci> FdmMatka;
    QPointer<TskPobytyOddzialu> FskPobytyOddzialu;
    bool FWyborMatki = true;
    bool FAktywowany = false;
    int FMatka = 0;
    int FPobytMatki = 0;
    int FRokSzpitala = 0;
    int FZakladSzpitala = 0;
    int FNumerSzpitala = 0;
    QString FKsiegaSzpitala;

    KvnDataSource* srcMatka = nullptr;
    KvnDataSource* srcPacjent = nullptr;
    KvnDataSource* srcNumery = nullptr;
    KvnDataSource* srcDaneRuchu = nullptr;
};
