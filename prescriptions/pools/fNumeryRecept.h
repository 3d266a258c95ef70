#pragma once

#include "prescriptions/pools/PlikNumerowRecept.h"
#include "ui/forms/tmpKvnEditForm.h"

#include <QPointer>
#include <QString>
#include <memory>

class KvnDataSet;
class KvnDataSource;
class QLabel;
class TKvnAction;
class TKvnCustomAction;
class TKvnDBAction;
class TKvnDBButtonedEdit;
class TKvnDBGrid;
class TKvnRadioGroup;
class TdmRecepty;

// Whose pools the window shows: the doctor's key, 0 for every doctor, and his name for the caption.
struct TKontekstNumerowRecept {
    static constexpr const char* Opis = "lekarz puli numerów recept";
    int Lekarz = 0;
    QString NazwiskoImie;
    // Arguments 0 the doctor's key, 1 his name.
    static TKontekstNumerowRecept ZArgumentow(const TKvnArgs& AArgs, QObject*) {
        return {AArgs.ArgsAsInteger(0), AArgs.ArgsAsString(1)};
    }
};

// "Numery recept": a doctor's pools of the prescription numbers NFZ gave him (see the context
// above), with how many numbers are used
// and free: a range is entered by hand, deleted while unused, closed for good, and blank
// prescriptions are printed from it. The window keeps its own prescription module.
class TfrmNumeryRecept : public TkvnEditForm {
    Q_OBJECT

public:
    explicit TfrmNumeryRecept(QWidget* parent = nullptr);
    ~TfrmNumeryRecept() override;

    void Install() override;
    void SetUserRights(const QString& AZakladka, const QString& APrawo, const QString& ARodzaj,
                       const QString& ATypDotyczy, int ADotyczy, const QString& APrefix,
                       const QString& ADomyslne) override;
    void KvnTestForm() override;

    // The checks of a pool row before it is stored, in order: the branch, the range, the overlap
    // with another pool of the same branch.
    static void SprawdzPule(const KvnDataSet& APula);

    TdmRecepty* dmRecepty() const { return FdmRecepty.get(); }
    // Whether the user may keep pools for other doctors.
    bool PulaDowolnegoLekarza() const { return FDowolnyLekarz; }
    void OtworzNumery();
    // The file as the import reads it: "Brak podanego pliku", a one-file ZIP read through.
    static QByteArray CzytajPlik(const QString& APlik);
    // An NFZ number file stored as pools, inside the caller's transaction; the ranges too short
    // to be a pool are kept for OpisNiezapisanych.
    void ImportujTekst(const QByteArray& ATekst);
    QString OpisNiezapisanych() const;

    TKvnRadioGroup* ZakresNumerow = nullptr;
    TKvnDBGrid* WykazNumerow = nullptr;
    TKvnDBButtonedEdit* Lekarz = nullptr;
    TKvnDBButtonedEdit* Gabinet = nullptr;
    QLabel* lLekarz = nullptr;

    TKvnAction* actNowy = nullptr;
    TKvnDBAction* actZPliku = nullptr;
    TKvnDBAction* actZapisz = nullptr;
    TKvnAction* actAnuluj = nullptr;
    TKvnDBAction* actUsun = nullptr;
    TKvnDBAction* actZamknieciePuli = nullptr;
    TKvnAction* actPusteRecepty = nullptr;
    TKvnCustomAction* actCanEdit = nullptr;
    TKvnCustomAction* actGridEnabled = nullptr;

private:
    void BudujOkno();
    void BudujAkcje();
    void Nowy();
    void WybierzLekarza();
    void WybierzGabinet();
    TKvnSetResultEvent KluczDoPola(const char* APole);
    void PusteRecepty();
    void ZamknijDruk();
    void PoImporcie();

    std::unique_ptr<TdmRecepty> FdmRecepty;
    KvnDataSource* srcNumery = nullptr;
    int FDlaLekarza = 0;
    QString FNazwImie;
    bool FDowolnyLekarz = true;
    int FWiersz = -1;
    QByteArray FTekstPliku;
    std::vector<PulaNumerowRecept> FNiezapisane;
};
