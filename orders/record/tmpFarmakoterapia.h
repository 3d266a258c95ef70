#pragma once

#include "framework/dataset/KvnOpenDataObject.h"
#include "orders/record/tmpDokumentyMagazynowe.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QToolButton;
class TKvnAction;
class TKvnCheckBox;
class TKvnDBDateTimePicker;
class TKvnDBEdit;
class TKvnDBGrid;
class TKvnDBMemo;
class TKvnDate;
class TdmHistoria;
class TobjDaneWizyty;
struct TWybranyStan;

// The template of the windows that record the drugs given to a patient: an administration is a
// medical-record entry of kind 'L', and each drug given in it a line of the store's issue
// document ("RW"/"PLP") of that day, linked by the line's HISTORIA. The window shows the
// patient's administrations and their lines side by side and keeps the two lists in step; the
// administration's KOSZT sums the values of its lines. A closed month of the store or a posted
// day refuses new lines.
class TfrmFarmakoterapiaTemplate : public TfrmDokumentyMagazynoweTemplate {
    Q_OBJECT

public:
    explicit TfrmFarmakoterapiaTemplate(QWidget* parent = nullptr);
    ~TfrmFarmakoterapiaTemplate() override;

    void Install() override;
    bool EdycjaZewnetrzna() override;
    void KvnTestForm() override;

    // Whether the stay is being edited elsewhere; false here.
    virtual bool EdycjaPobytu() { return false; }
    // Chooses the administrations' entry module; here the window's own.
    virtual void PodlaczHistorie();
    // Opens the administrations and lines of the current patient.
    virtual void OtwarcieFarmakoterapii();
    void ZamkniecieFarmakoterapii();

    void SetMagazyn(int value) override;
    const QDateTime& DataPodania() const { return FDataPodania; }
    void SetDataPodania(const QDateTime& value);
    bool OtwartyMiesiac() const { return FOtwartyMiesiac; }
    bool JestDekretacja() const { return FJestDekretacja; }
    bool OtwartyMiesiacDlaDaty(const QDateTime& AData);
    bool JestDekretacjaDlaDaty(const QDateTime& AData);

    // 'H' the lines follow the administration, 'P' the administration follows the line, empty
    // keeps the kind set last.
    void Synchronizacja(const QString& ATyp = {});
    // Creates and saves an administration at the time.
    void NowePodanie(const QDateTime& AData);
    // Makes the store's issue document of the day current, creating it when missing.
    void DokumentFarmakoterapii(int AMagazyn, const QDateTime& AData);
    // Adds the amount to the administration's KOSZT, rounded half away from zero.
    void DodajKosztPodania(bool AZapisz, double AKwota);
    // The conditions back from "Za okres" to "Bieżąca", with the current unit only.
    void DomyslneWarunki();
    // The date check before an administration is saved (ward installation only).
    void TestDatyPodania();
    // The pack code typed or scanned: a 13- or 14-digit product code, or a medicine-pack code
    // with kind, product code, batch, expiry and serial ("Nie rozpoznano kodu" otherwise).
    // Returns the product code (batch in FSeriaProd); the descendant then makes the line.
    void RozbierzKod(const QString& AKod);

    // The stock look-up of the store the drugs come from, for a new line or the current one; the
    // chosen rows go to PrzyjmijStanMagazynu.
    void WybierzStanMagazynu(bool ANowaPozycja);
    virtual void PrzyjmijStanMagazynu(const QList<TWybranyStan>& AStany) = 0;

    // The administration belongs to the visit-data object's patient, stay, unit and visit.
    bool JestBiezacePodanieLekow() const;
    bool JestBiezacaPozycjaPodaniaLekow() const;

    TdmHistoria* dmHistoriaFarmakoterapii() const { return FdmHistoriaFarmakoterapii; }
    TobjDaneWizyty* objDaneWizyty() const { return FobjDaneWizyty; }
    TKvnOpenDataObject& ObjFarmakoterapii() { return FObjFarmakoterapii; }
    const QString& EANProd() const { return FEANProd; }
    const QString& SeriaProd() const { return FSeriaProd; }
    int Podajacy() const { return FPodajacy; }

    KvnDataSource* dsHistoria = nullptr;
    // The list conditions, and the column of the administrations with their grid and panel.
    QWidget* pWarunki = nullptr;
    QWidget* pLewa = nullptr;
    QButtonGroup* rgWarunki = nullptr;
    TKvnDate* dOd = nullptr;
    TKvnDate* dDo = nullptr;
    TKvnCheckBox* cbTylkoBiezacy = nullptr;
    TKvnDBGrid* gPodania = nullptr;
    TKvnDBGrid* gPozycje = nullptr;
    QWidget* pPodanie = nullptr;
    QWidget* pPozycja = nullptr;
    TKvnDBEdit* eJednostka = nullptr;
    TKvnDBDateTimePicker* dtData = nullptr;
    TKvnDBDateTimePicker* dtCzas = nullptr;
    QLineEdit* ePodal = nullptr;
    QToolButton* btnPodal = nullptr;
    TKvnDBMemo* mUwagi = nullptr;
    TKvnDBEdit* eKoszt = nullptr;
    TKvnDBEdit* eLekarstwo = nullptr;
    QToolButton* btnLekarstwo = nullptr;
    TKvnDBEdit* eIloscDawek = nullptr;
    TKvnDBEdit* eDawka = nullptr;
    TKvnDBEdit* eWartosc = nullptr;
    TKvnDBEdit* ePostac = nullptr;
    TKvnDBEdit* eIlosc = nullptr;
    TKvnDBEdit* eZuzycie = nullptr;
    QLineEdit* eKod = nullptr;
    QLabel* lStatus = nullptr;
    TKvnAction* actPharmindex = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The descendant's step after a product code was read from the code field.
    virtual void PoOdczycieKodu() {}
    // Whether the code field may start a line: the descendant's new-line action is available.
    virtual bool KodDostepny() const;

    void UstawHistorie(TdmHistoria* AdmHistoria);
    // Saves the current stock line, its cost change handed to ADodajKoszt inside the save; when
    // the save fails the administration's unsaved change goes with the line's.
    void ZapiszPozycjeZKosztem(const std::function<void(double)>& ADodajKoszt);
    // The store the look-up lists and whether several of its rows may be chosen.
    virtual int MagazynWyboru() = 0;
    virtual bool WieleStanow() const { return false; }

    bool FNowaPozycja = false;

    bool FRiririvozedu = false;
    bool FZmianyWarunkow = false;
    QString FEANProd;
    QString FSeriaProd;

private:
    void Buduj();
    void ZmianaWarunkow();
    void WybierzPodajacego();
    void PokazPodajacego();

    std::unique_ptr<TdmHistoria> FWlasnaHistoria;
    TdmHistoria* FdmHistoriaFarmakoterapii = nullptr;
    TKvnOpenDataObject FObjFarmakoterapii;
    TobjDaneWizyty* FobjDaneWizyty = nullptr;
    int FPodajacy = 0;
    QDateTime FDataPodania;
    bool FOtwartyMiesiac = false;
    bool FJestDekretacja = false;
    bool FWCzasieSynchronizacji = false;
    QString FTypSynchronizacji;
};
