#pragma once

#include "orders/laboratory/ListaPracowni.h"
#include "orders/printouts/KontekstDrukuPobytu.h"
#include "reports/tmpKvnPrintoutForm.h"

#include <functional>
#include <map>
#include <memory>

class KvnDataSource;
class QComboBox;
class QDateEdit;
class QLabel;
class QWidget;
class TKvnButtonedEdit;
class TKvnCheckListBox;
class TKvnClientDataSet;
class TKvnComboBox;
class TKvnMemoRecordDataSet;
class TKvnOpenDataObject;
class TdmHistoria;
class TdmZlecenia;
class TobjSzpitala;

// "Wykazy zleceń oraz obserwacje i działania pielęgniarki": the ward's printouts of orders — to
// examinations and procedures (WZL), to the laboratory (WLB), the physician drug orders (ZLK) and
// their day's totals against the ward's stock (SLK), diets (DTY) and their totals by day (SDT),
// and the nurses' observations (OPL), opened on TKontekstDrukuPobytu (the ward). A click on a
// patient in a preview hands the stay to the ward program.
class TprnZleceniaSzpitalne : public TkvnPrintoutForm {
    Q_OBJECT

public:
    explicit TprnZleceniaSzpitalne(QWidget* parent = nullptr);
    ~TprnZleceniaSzpitalne() override;

    void Install() override;
    void KvnTestForm() override;
    void SetUserRights(const QString& AZakladka, const QString& APrawo, const QString& ARodzaj,
                       const QString& ATypDotyczy, int ADotyczy, const QString& APrefix,
                       const QString& ADomyslne) override;
    bool SqlAllowed(int) override { return true; }
    void ReportUserFunction(const QString& name, const QVariantList& args, QVariant& result) override;
    void AddReportFunctions(TKvnReport* report) override;

    TKvnOpenDataObject& Warunki() const { return *m_warunki; }
    TKvnOpenDataObject& WarunkiObserwacji() const { return *m_warunkiObserwacji; }
    TdmZlecenia* dmZlecenia() const { return FdmZlecenia.get(); }
    TdmHistoria* dmHistoria() const { return FdmHistoria.get(); }
    KvnDataSet& SumyLekow() { return m_sumyLekow; }
    KvnDataSet& SumyDiet() { return m_sumyDiet; }
    KvnDataSet& SumyDietRazem() { return m_sumyDietRazem; }
    TKvnClientDataSet* SkladnikiZleceniaDruk() const { return m_skladnikiDruk; }
    TKvnMemoRecordDataSet* PielegnacjaMemo() const { return m_pielegnacja.dane; }

    // The drug totals of the day's orders; the basis text goes to WarunekInny.
    void SumujLeki();
    // The diet totals of each day of the period, per patient and altogether.
    void SumujDiety();
    // The report chosen: the laboratory list takes its kind and day.
    void WybranoRaport(const QString& ATyp);
    // The condition texts of the report for its variables.
    void TekstyWarunkow(const QString& ATyp);
    // The bed of the stay's open ward row, as a bed's text.
    static QString OpisLozka(int APobyt);
    // The laboratory components of the current order, of the workshops ticked.
    void SkladnikiLaboratorium();

    // The stay a click in a preview chose: patient, stay and ward visit.
    std::function<void(int APacjent, int APobyt, int AWizyta)> OnPobytWybrany;
    // A click on a report object whose tag is "patient;stay;visit".
    void KlikniecieWRaporcie(const QString& tag);

    // The choices of the look-ups, as the look-ups would make them (key and text; 0 clears).
    void UstawPacjenta(int AKlucz, const QString& ATekst);
    void UstawLekarza(int AKlucz, const QString& ATekst);
    void UstawProdukt(int AKlucz, const QString& ATekst);
    void UstawGdzie(int AKlucz, const QString& ATekst);

    // "Warunki ogólne"
    QComboBox* cbRodzaj = nullptr;
    QComboBox* cbZlecenia = nullptr;
    QLabel* lOd = nullptr;
    QLabel* lDo = nullptr;
    QDateEdit* eOd = nullptr;
    QDateEdit* eDo = nullptr;
    QComboBox* cbWaznosc = nullptr;
    QComboBox* cbStan = nullptr;
    QLabel* lGdzie = nullptr;
    TKvnButtonedEdit* eGdzie = nullptr;
    QLabel* lPracownie = nullptr;
    TListaPracowni* lbPracownie = nullptr;
    // "Warunki"
    QLabel* lNaKiedy = nullptr;
    QDateEdit* eNaKiedy = nullptr;
    QLabel* lDoDnia = nullptr;
    QDateEdit* eDoDnia = nullptr;
    QLabel* lPacjent = nullptr;
    TKvnButtonedEdit* ePacjent = nullptr;
    QLabel* lLekarz = nullptr;
    TKvnButtonedEdit* eLekarz = nullptr;
    QLabel* lGrupa = nullptr;
    TKvnComboBox* cbGrupaLekow = nullptr;
    QLabel* lProdukt = nullptr;
    TKvnButtonedEdit* eProdukt = nullptr;
    QLabel* lPora = nullptr;
    TKvnCheckListBox* clPora = nullptr;
    QLabel* lGodziny = nullptr;
    TKvnCheckListBox* clGodziny = nullptr;

private:
    TKvnReport* Dodaj(const QString& ATyp, const QString& AGlowne, QWidget* AWarunki);
    void BudujWarunki();
    void Poczatek(TKvnReport* AReport);
    void UstawWarunek(const char* APole, const QVariant& AWartosc);
    void ZmianaZlecenia();
    void WybierzPacjenta();
    void WybierzLekarza();
    void WybierzProdukt();
    void WybierzGdzie();
    bool Opl() const;
    int Oddzial() const;
    QString NazwaOddzialu() const;

    TobjSzpitala* FobjSzpitala = nullptr;
    std::unique_ptr<TdmZlecenia> FdmZlecenia;
    std::unique_ptr<TdmHistoria> FdmHistoria;
    std::unique_ptr<TKvnOpenDataObject> m_warunki;
    std::unique_ptr<TKvnOpenDataObject> m_warunkiObserwacji;
    KvnDataSet m_sumyLekow;
    KvnDataSet m_sumyDiet;
    KvnDataSet m_sumyDietRazem;
    TKvnClientDataSet* m_skladnikiDruk = nullptr;
    // The nursing pages of the observation the report stands on.
    TMemoWydruku m_pielegnacja;
    KvnDataSource* m_srcZlecenia = nullptr;
    int m_ostatnieZlecenie = -1;
    QWidget* tsOgolne = nullptr;
    QWidget* tsStandardowe = nullptr;
    bool m_ustawianie = false;
    // The person chosen is a nurse (the observations) rather than a physician.
    bool m_pielegniarka = false;
};
