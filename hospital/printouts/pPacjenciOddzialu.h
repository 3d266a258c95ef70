#pragma once

#include "framework/dataset/KvnOpenDataObject.h"
#include "hospital/stay/ObiektSzpitala.h"
#include "reports/tmpKvnPrintoutForm.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>

class KvnDataSource;
class QCheckBox;
class QFormLayout;
class QHBoxLayout;
class QComboBox;
class QLineEdit;
class QToolButton;
class QDateEdit;
class QTimeEdit;
class TKvnCheckListBox;
class TKvnClientDataSet;
class TKvnComboBox;
class TKvnDataSumDataSet;
class TKvnRadioGroup;
class TdmPobyty;
class TdmRuchSzpitalny;
class TobjSzpitala;

// The ward's register: the lists of the ward's patients and its stay book, the sums of the
// movement of patients by chosen levels, the daily movement journal and the daily statement.
// A click on a patient in the list's preview hands the stay to the ward program.
class TprnPacjenciOddzialu : public TkvnPrintoutForm {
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
    // The same for the summary of the report code (SPO, SPR, SSW, SLK), which may also need one of
    // the levels to be its own key.
    static QString BladPoziomow(const QString& kod, const QString& poziom1, const QString& poziom2,
                                const QString& poziom3);
    // The text of a summary level for the current row of the source (empty key: empty).
    static QString TekstPoziomu(const QString& klucz, const KvnDataSet& zrodlo);

    TKvnOpenDataObject& Warunki() { return FWarunki; }
    KvnDataSet* Dziennik() const;
    KvnDataSet* RuchDzienny() const;
    TKvnDataSumDataSet* SumyPacjentow() const { return m_sumyPacjentow; }
    TKvnDataSumDataSet* SumyProcedur() const { return m_sumyProcedur; }
    TKvnDataSumDataSet* SumySwiadczen() const { return m_sumySwiadczen; }
    TKvnDataSumDataSet* SumyLekow() const { return m_sumyLekow; }

    // A key chosen through a look-up window, shown by its description, with a clear button.
    struct TWybor {
        QHBoxLayout* wiersz = nullptr;
        QLineEdit* opis = nullptr;
        QToolButton* wybierz = nullptr;
        QToolButton* wyczysc = nullptr;
        int klucz = 0;
    };
    void UstawWybor(TWybor& AWybor, int AKlucz, const QString& AOpis);
    void WybierzProcedure();
    void WybierzOsobe(TWybor& AWybor);
    void RokNFZChange();
    void PlusClick();
    void MinusClick();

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
    QComboBox* PPoziom1 = nullptr;
    QComboBox* PPoziom2 = nullptr;
    QComboBox* PPoziom3 = nullptr;
    QComboBox* SPoziom1 = nullptr;
    QComboBox* SPoziom2 = nullptr;
    QComboBox* SPoziom3 = nullptr;
    QComboBox* LPoziom1 = nullptr;
    QComboBox* LPoziom2 = nullptr;
    QComboBox* LPoziom3 = nullptr;
    TKvnRadioGroup* ZakresPobytow1 = nullptr;
    QCheckBox* UwzgledniacNFZ = nullptr;
    TKvnComboBox* RokNFZ = nullptr;
    TKvnComboBox* UmowyNFZ = nullptr;
    TKvnRadioGroup* StatusyWizyt = nullptr;
    QLineEdit* ID_NFZ = nullptr;
    TKvnRadioGroup* RodzajZestawow = nullptr;
    QWidget* tsBledyNFZ = nullptr;
    TKvnCheckListBox* ListaBledowNFZ = nullptr;
    QToolButton* btnPlus = nullptr;
    QToolButton* btnMinus = nullptr;
    TKvnComboBox* GrupaProcedur = nullptr;
    TWybor Procedura;
    TWybor Wykonawca;
    TWybor AsystaOper;
    TKvnRadioGroup* PorzadekProcedur = nullptr;

private:
    void BudujStrony();
    void BudujWarunkiNFZ(QFormLayout* f);
    void BudujWarunkiProcedur(QFormLayout* f);
    void AfterChangeReport() override;
    TWybor BudujWybor(QWidget* AParent, const QString& ANazwa);
    bool Rozszerzony() const;
    // Shows or hides a condition with its label.
    void Pokaz(QWidget* AKontrolka, bool AWidoczna);
    QFormLayout* m_formularz = nullptr;
    bool NfzWidoczne() const;
    TKvnReport* Dodaj(const QString& kod, const QString& glowny, QWidget* strona);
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
    void WPR();
    // The summary of the report code over its source list, by the levels of its boxes.
    void Suma(const QString& kod);

    TobjSzpitala* FobjSzpitala = nullptr;
    int FOddzial = 0;
    QString FNazwaOddzialu;
    TKvnOpenDataObject FWarunki;
    std::unique_ptr<TdmPobyty> m_pobyty;
    std::unique_ptr<TdmRuchSzpitalny> m_ruch;
    TKvnClientDataSet* m_dziennik = nullptr;
    TKvnClientDataSet* m_ruchDzienny = nullptr;
    TKvnDataSumDataSet* m_sumyPacjentow = nullptr;
    TKvnDataSumDataSet* m_sumyProcedur = nullptr;
    TKvnDataSumDataSet* m_sumySwiadczen = nullptr;
    TKvnDataSumDataSet* m_sumyLekow = nullptr;
    KvnDataSource* m_srcDziennik = nullptr;
    bool m_liczenieDziennika = false;
};
