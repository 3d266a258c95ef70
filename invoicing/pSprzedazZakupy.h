#pragma once

#include "framework/dataset/KvnOpenDataObject.h"
#include "reports/tmpKvnPrintoutForm.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QToolButton;
class TKvnDataSumDataSet;
class TdmRozliczaniePacjenta;
class TdmSprzedazZakupy;
class TobjFinanse;
class TskFirmy;
class TskPacjenci;
class TskZaklady;
struct TOpenFormParams;

// What the sales and purchase listings are opened on: the accounting object, a register the
// listing keeps to (0 for none; its listing is only looked at) and whether the kind is locked.
struct TKontekstZestawienSprzedazy {
    static constexpr const char* Opis = "obiekt finansowy i rejestr zestawienia";
    TobjFinanse* Finanse = nullptr;
    int Rejestr = 0;
    bool StalyRodzaj = false;
    // Arguments: 3 the register, 4 the kind locked; the parameter object the accounting object.
    static TKontekstZestawienSprzedazy ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// "Zestawienia sprzedaży i zakupów": the sales, purchase or general-register documents of a
// period with their lines (WDK) and their sums on up to three chosen levels (SDK), and the same
// for the medical products performed for patients (PRM, SPM), opened on the context below with
// the report arguments. A click on a document of the WDK listing hands the document to the
// caller's OK handler.
class TprnSprzedazZakupy : public TkvnPrintoutForm {
    Q_OBJECT

public:
    explicit TprnSprzedazZakupy(QWidget* parent = nullptr);
    ~TprnSprzedazZakupy() override;

    // What the invoicing window's "Zestawienia sprzedaży" passes: its accounting object, its
    // register (0: any) and whether the kind is locked; AWybrany hears a document clicked in the
    // listing (the form's FDane... values are then set).
    static TOpenFormParams Parametry(TobjFinanse& AFinanse, int ARejestr, bool ABlokadaRodzaju,
                                     const TKvnNotifyEvent& AWybrany = {});

    void Install() override;
    bool SqlAllowed(int) override { return true; }
    void SetUserRights(const QString& AZakladka, const QString& APrawo, const QString& ARodzaj,
                       const QString& ATypDotyczy, int ADotyczy, const QString& APrefix,
                       const QString& ADomyslne) override;
    void KvnTestForm() override;
    void AfterChangeReport() override;

    // The register list: rebuilt only when a date's year or the kind changed since the last fill.
    void WypelnijRejestry();
    // Key=name lines of the register list as it stands.
    QStringList Rejestry() const;
    void UstawFirme(int AKlucz, const QString& AOpis);
    void UstawPacjenta(int AKlucz, const QString& AOpis);
    void UstawJednostke(int AKlucz, const QString& AOpis);
    // The level's key chosen for the document summary (1..3) and for the product summary.
    void UstawPoziom(int ANumer, const QString& AKlucz);
    void UstawPoziomProduktow(int ANumer, const QString& AKlucz);
    // The description of one level key for the current row of the document listing.
    QString OpisPoziomu(const QString& AKlucz) const;
    // What a click in the listing does with the clicked object's tag.
    void KlikniecieWRaporcie(const QString& ATag);

    TdmSprzedazZakupy* dmSprzedazZakupy() const { return FdmSprzedazZakupy.get(); }
    TdmRozliczaniePacjenta* dmRozliczaniePacjenta() const { return FdmRozliczaniePacjenta.get(); }
    TKvnDataSumDataSet* SumyDokumentow() const { return FSumyDokumentow; }
    TKvnDataSumDataSet* SumyProcMed() const { return FSumyProcMed; }
    TKvnOpenDataObject& Warunki() { return FOpenDataObject; }
    TKvnOpenDataObject& WarunkiProduktow() { return FPMOpenDataObject; }

    // The document picked in the listing.
    int FDaneDokument = 0;
    int FDaneDefinicja = 0;
    QString FDaneTyp;
    int FDaneRok = 0;
    int FDaneMiesiac = 0;

    QWidget* tsStandard = nullptr;
    QWidget* tsPodsumowanie = nullptr;
    QWidget* tsOgolne = nullptr;
    QWidget* tsPodsumowanieProduktow = nullptr;
    QDateEdit* Data_pocz = nullptr;
    QDateEdit* Data_kon = nullptr;
    QComboBox* Rodzaj = nullptr;
    QListWidget* lstRejestry = nullptr;
    QComboBox* Paragony = nullptr;
    QLineEdit* Firma = nullptr;
    QLineEdit* Pacjent = nullptr;
    QLineEdit* Jednostka = nullptr;
    QToolButton* btnFirma = nullptr;
    QToolButton* btnBezFirmy = nullptr;
    QToolButton* btnPacjent = nullptr;
    QToolButton* btnBezPacjenta = nullptr;
    QToolButton* btnJednostka = nullptr;
    QToolButton* btnBezJednostki = nullptr;
    QComboBox* Cenniki = nullptr;
    QComboBox* PozycjaCennika = nullptr;
    QComboBox* TypPlatnosci = nullptr;
    QComboBox* Poziom1 = nullptr;
    QComboBox* Poziom2 = nullptr;
    QComboBox* Poziom3 = nullptr;
    QDateEdit* PMData_pocz = nullptr;
    QDateEdit* PMData_kon = nullptr;
    QLineEdit* PMFirma = nullptr;
    QLineEdit* PMJednostka = nullptr;
    QComboBox* PMCenniki = nullptr;
    QComboBox* PMPozycjaCennika = nullptr;
    QComboBox* PMKorekty = nullptr;
    QComboBox* SPPoziom1 = nullptr;
    QComboBox* SPPoziom2 = nullptr;
    QComboBox* SPPoziom3 = nullptr;

private:
    void BudujWarunki();
    void UstawWarunkiDokumentow();
    void UstawWarunkiProduktow();
    void UstawWarunkiZestawienia();
    void kvnWykazDokumentowBegin();
    void kvnSumyDokumentowBegin();
    void kvnProcMedBegin();
    void kvnSumySumyProcMedBegin();
    // Checks the three levels and sums the source into the summary by their non-empty keys.
    void Sumuj(TKvnDataSumDataSet& ASumy, QComboBox* const APoziomy[3], KvnDataSet& AZrodlo,
               const QString& ASumy_, const QString& ALicznik);
    void WypelnijCeny(QComboBox* ACennik, QComboBox* ACeny);
    void Postep(TKvnDataSumDataSet& ASumy);
    void Wybierz(int ARodzaj);

    TobjFinanse* FobjFinanse = nullptr;
    TKvnOpenDataObject FOpenDataObject;
    TKvnOpenDataObject FPMOpenDataObject;
    std::unique_ptr<TdmSprzedazZakupy> FdmSprzedazZakupy;
    std::unique_ptr<TdmRozliczaniePacjenta> FdmRozliczaniePacjenta;
    TKvnDataSumDataSet* FSumyDokumentow = nullptr;
    TKvnDataSumDataSet* FSumyProcMed = nullptr;
    QPointer<TskFirmy> FskFirmy;
    QPointer<TskPacjenci> FskPacjenci;
    QPointer<TskZaklady> FskZaklady;

    bool FPierwszaInstalacja = true;
    int LRokPocz = 0;
    int LRokKon = 0;
    int LRodzaj = -1;
    int FRejestrDrukowania = 0;
    int FFirma = 0;
    int FPacjent = 0;
    int FJednostka = 0;
    int FPMFirma = 0;
    int FPMJednostka = 0;
    QString FPoziom1;
    QString FPoziom2;
    QString FPoziom3;
    QString FDaneTypRaportu;
    // The firm or unit look-up serves the product conditions instead.
    bool FWyborProduktow = false;
};
