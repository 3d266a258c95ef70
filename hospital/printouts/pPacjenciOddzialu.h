#pragma once

#include "framework/dataset/KvnOpenDataObject.h"
#include "reports/tmpKvnReportForm.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>

class KvnDataSource;
class QComboBox;
class QDateEdit;
class QTimeEdit;
class TKvnClientDataSet;
class TKvnDataSumDataSet;
class TKvnRadioGroup;
class TdmPobyty;
class TdmRuchSzpitalny;
class TobjSzpitala;

// The ward's register: the lists of the ward's patients and its stay book, the sums of the
// movement of patients by chosen levels, the daily movement journal and the daily statement.
// A click on a patient in the list's preview hands the stay to the ward program.
class TprnPacjenciOddzialu : public TkvnReportForm {
    Q_OBJECT

public:
    explicit TprnPacjenciOddzialu(QWidget* parent = nullptr);
    ~TprnPacjenciOddzialu() override;

    void Install() override;
    void SetUserRights(const QString& AZakladka, const QString& APrawo, const QString& ARodzaj,
                       const QString& ATypDotyczy, int ADotyczy, const QString& APrefix,
                       const QString& ADomyslne) override;
    bool SqlAllowed(int) override { return true; }
    void KvnTestForm() override;
    void AddReportFunctions(TKvnReport* report) override;
    void ReportUserFunction(const QString& name, const QVariantList& args, QVariant& result) override;

    // The stay a click in the preview chose: patient, stay and ward visit.
    std::function<void(int APacjent, int APobyt, int AWizyta)> OnPobytWybrany;
    // A click on an object of the register's preview whose tag is "patient;stay;visit".
    void KlikniecieWRaporcie(const QString& tag);

    // The level checks of the patients' summary: the message of a wrong choice, empty when the
    // levels may be summed.
    static QString BladPoziomow(const QString& poziom1, const QString& poziom2, const QString& poziom3);
    // The text of a summary level for the current row of the source (empty key: empty).
    static QString TekstPoziomu(const QString& klucz, const KvnDataSet& zrodlo);

    TKvnReport* Raport(const QString& kod) const;
    RptDataSource* Zrodlo(const QString& nazwa) const;
    TKvnOpenDataObject& Warunki() { return FWarunki; }
    KvnDataSet* Dziennik() const;
    KvnDataSet* RuchDzienny() const;
    TKvnDataSumDataSet* SumyPacjentow() const { return m_sumyPacjentow; }

    QWidget* tsWarunki = nullptr;
    QComboBox* Roduroz = nullptr;
    QDateEdit* PobytOd = nullptr;
    QDateEdit* PobytDo = nullptr;
    QTimeEdit* DobaSzpitalna = nullptr;
    TKvnRadioGroup* ZakresPobytow = nullptr;
    QComboBox* TypPobytu = nullptr;
    TKvnRadioGroup* Anulowanie = nullptr;
    QWidget* tsPodsumowanie = nullptr;
    QComboBox* Poziom1 = nullptr;
    QComboBox* Poziom2 = nullptr;
    QComboBox* Poziom3 = nullptr;

private:
    void BudujStrony();
    TKvnReport* DodajRaport(const QString& kod, const QString& glowny, QWidget* strona);
    int Oddzial() const;
    QDateTime Poczatek() const;
    QDateTime Koniec() const;
    void WarunkiTekstu();
    void WypelnijWarunki();
    void Rejestr(const QString& porzadek);
    void WPO();
    void KPO();
    void Dziennik_();
    void SPO();

    TobjSzpitala* FobjSzpitala = nullptr;
    int FOddzial = 0;
    QString FNazwaOddzialu;
    TKvnOpenDataObject FWarunki;
    std::unique_ptr<TdmPobyty> m_pobyty;
    std::unique_ptr<TdmRuchSzpitalny> m_ruch;
    TKvnClientDataSet* m_dziennik = nullptr;
    TKvnClientDataSet* m_ruchDzienny = nullptr;
    TKvnDataSumDataSet* m_sumyPacjentow = nullptr;
    KvnDataSource* m_srcDziennik = nullptr;
    bool m_liczenieDziennika = false;
    std::map<QString, std::unique_ptr<RptDataSource>> m_zrodla;
    std::map<QString, TKvnReport*> m_raporty;
};
