#pragma once

#include "ui/dialogs/KvnDialogs.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <memory>

class KvnDataSource;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QTimeEdit;
class TKvnDBAction;
class TKvnDBComboBox;
class TdmRuchSzpitalny;
class TdmZlecenia;
class TobjSzpitala;

// "Wypis ze szpitala": discharges the patient of the hospital-stay object from the ward he lies
// on. It fills the statistical data of the stay with the ward's defaults, checks the discharge
// time against the admission and the clinical record, and in one transaction closes the ward row
// and the hospital movement, stores an executed discharge order, copies the diagnoses and
// procedures into the hospital statistics and saves the movement; on request it then builds the
// stay's entitlement list, whose failure never stops the discharge. The stay record window runs
// it with the object as parameter object.
class TdlgWypisZeSzpitala : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgWypisZeSzpitala(QWidget* parent = nullptr);
    ~TdlgWypisZeSzpitala() override;

    void Install() override;

    // Runs the dialog for the stay the object has open and frees it; true after a discharge.
    static bool Wypisz(TobjSzpitala& AobjSzpitala, QWidget* AMasterForm = nullptr);

    TdmZlecenia* dmZlecenia() const { return FdmZlecenia.get(); }
    // The discharge time: the date and hours:minutes typed, into the order's DATA.
    QDateTime DataWypisu() const;
    void SetDataWypisu(const QDateTime& AData);
    // The discharging person chosen (the order's ZLC_OSOBA).
    void SetOsoba(int AOsoba);
    bool UprawnieniaWidoczne() const { return FUprawnieniaWidoczne; }
    // The local entries "Kod św. MZ" offers.
    QStringList ListaKodowMZ() const;

    TKvnDBAction* acnZapisz = nullptr;
    QDateEdit* dtData = nullptr;
    QTimeEdit* tmCzas = nullptr;
    QLineEdit* eOsoba = nullptr;
    TKvnDBComboBox* cbSwiadczenie = nullptr;
    TKvnDBComboBox* cbKodMZ = nullptr;
    QCheckBox* chkUprawnienia = nullptr;

public slots:
    void reject() override;

private:
    void Wypelnij();
    void Domyslne();
    void Sprawdz();
    void Zapisz();
    void Uprawnienia();
    void WybierzOsobe();
    void Anuluj();

    TobjSzpitala* FobjSzpitala = nullptr;
    TdmRuchSzpitalny* FdmRuchSzpitalny = nullptr;
    std::unique_ptr<TdmZlecenia> FdmZlecenia;
    int FPacjent = 0;
    int FPobyt = 0;
    bool FUprawnieniaWidoczne = false;
    bool FZapisano = false;
    // The error of the entitlement list, shown once the discharge is committed.
    QString FBladUprawnien;

    KvnDataSource* srcPacjenci = nullptr;
    KvnDataSource* srcPobyty = nullptr;
    KvnDataSource* srcNumery = nullptr;
    KvnDataSource* srcDaneRuchu = nullptr;
    KvnDataSource* srcDaneRuchuMemo = nullptr;
    KvnDataSource* srcOddzial = nullptr;
};
