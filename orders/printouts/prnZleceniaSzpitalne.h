#pragma once

#include "reports/tmpKvnReportForm.h"

#include <memory>

class QComboBox;
class QDateEdit;
class QWidget;
class TKvnOpenDataObject;
class TdmHistoria;
class TdmZlecenia;

// "Wykazy zleceń oraz obserwacje i działania pielęgniarki": the ward's printouts of orders — to
// examinations and procedures (WZL), to the laboratory (WLB), the physician drug orders (ZLK) and
// their day's totals against the ward's stock (SLK), diets (DTY) and their totals by day (SDT),
// and the nurses' observations (OPL). Arguments: 0 a text, 1 the ward, 2 its name.
class TprnZleceniaSzpitalne : public TkvnReportForm {
    Q_OBJECT

public:
    explicit TprnZleceniaSzpitalne(QWidget* parent = nullptr);
    ~TprnZleceniaSzpitalne() override;

    void Install() override;
    void ReportUserFunction(const QString& name, const QVariantList& args, QVariant& result) override;
    void AddReportFunctions(TKvnReport* report) override;

    TKvnOpenDataObject& Warunki() const { return *m_warunki; }
    TdmZlecenia* dmZlecenia() const { return FdmZlecenia.get(); }
    KvnDataSet& SumyLekow() { return m_sumyLekow; }
    KvnDataSet& SumyDiet() { return m_sumyDiet; }
    KvnDataSet& SumyDietRazem() { return m_sumyDietRazem; }

    // The drug totals of the day's orders; the basis text goes to WarunekInny.
    void SumujLeki();
    // The diet totals of each day of the period, per patient and altogether.
    void SumujDiety();
    // The report chosen: the laboratory list takes its kind and day.
    void WybranoRaport(const QString& ATyp);
    // The bed of the stay's open ward row, as a bed's text.
    static QString OpisLozka(int APobyt);

    QComboBox* cbRodzaj = nullptr;
    QComboBox* cbZlecenia = nullptr;
    QDateEdit* eOd = nullptr;
    QDateEdit* eDo = nullptr;
    QDateEdit* eNaKiedy = nullptr;
    QDateEdit* eDoDnia = nullptr;

private:
    TKvnReport* Dodaj(const QString& ATyp, const QString& ATytul, const QString& AZrodlo,
                      RptDataSource* AGlowne, QWidget* AWarunki);
    void BudujWarunki();
    void Poczatek(TKvnReport* AReport);
    void UstawWarunek(const char* APole, const QVariant& AWartosc);

    std::unique_ptr<TdmZlecenia> FdmZlecenia;
    std::unique_ptr<TdmHistoria> FdmHistoria;
    std::unique_ptr<TKvnOpenDataObject> m_warunki;
    std::unique_ptr<TKvnOpenDataObject> m_warunkiObserwacji;
    KvnDataSet m_sumyLekow;
    KvnDataSet m_sumyDiet;
    KvnDataSet m_sumyDietRazem;
    std::vector<std::unique_ptr<RptDataSource>> m_zrodla;
    QWidget* tsOgolne = nullptr;
    QWidget* tsStandardowe = nullptr;
    bool m_ustawianie = false;
};
