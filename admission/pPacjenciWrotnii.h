#pragma once

#include "framework/dataset/KvnOpenDataObject.h"
#include "orders/printouts/KontekstDrukuPobytu.h"
#include "reports/tmpKvnPrintoutForm.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>

class KvnDataSource;
class QComboBox;
class QDateEdit;
class QToolButton;
class TKvnClientDataSet;
class TKvnMemoRecordDataSet;
class TKvnRadioGroup;
class TdmPacjenciWrotnii;
class TdmPobyty;
class TdmRuchSzpitalny;

// "Pacjenci izby przyjęć": the books of the admission room over the stays of a period: the list
// of its patients, the book of refusals and advice, the book of hospital stays and the list of
// procedures done, opened on TKontekstDrukuPobytu (the room, or none for any). A click on a
// patient in the preview hands the stay to the admission room.
class TprnPacjenciWrotnii : public TkvnPrintoutForm {
    Q_OBJECT

public:
    explicit TprnPacjenciWrotnii(QWidget* parent = nullptr);
    ~TprnPacjenciWrotnii() override;

    void Install() override;
    void SetUserRights(const QString& AZakladka, const QString& APrawo, const QString& ARodzaj,
                       const QString& ATypDotyczy, int ADotyczy, const QString& APrefix,
                       const QString& ADomyslne) override;
    bool SqlAllowed(int) override { return true; }
    void KvnTestForm() override;

    // The stay a click in the preview chose: patient and stay.
    std::function<void(int APacjent, int APobyt)> OnPobytWybrany;
    int FPacjent = 0;
    int FPobyt = 0;
    // A click on an object of the preview whose tag is "patient;stay".
    void KlikniecieWRaporcie(const QString& tag);
    // The stay's movement data, its main-book number of the latest year and its ward rows, for
    // the book of hospital stays.
    void DaneRuchuPobytu(int APobyt);
    // The ICD-10 description of a discharge diagnosis; the code itself when the dictionary has none.
    QString OpisRozpoznania(const QString& AKod);

    TKvnOpenDataObject& Warunki() { return FWarunki; }
    TdmPobyty* dmPobyty() const { return m_pobyty.get(); }
    TKvnClientDataSet* DaneRuchu() const { return m_daneRuchu; }
    TKvnClientDataSet* OddzialyPobytu() const;

    QComboBox* Izba = nullptr;
    QToolButton* btnWyczyscIzbe = nullptr;
    QDateEdit* DataOd = nullptr;
    QDateEdit* DataDo = nullptr;
    TKvnRadioGroup* Zakres = nullptr;

private:
    void AfterChangeReport() override;
    TKvnReport* Dodaj(const QString& kod, const QString& glowny);
    void WarunkiTekstu(const QString& kod);
    void Pobyty();
    void Procedury();

    int FIzba = 0;
    QString FNazwaIzby;
    TKvnOpenDataObject FWarunki;
    std::unique_ptr<TdmPobyty> m_pobyty;
    std::unique_ptr<TdmRuchSzpitalny> m_ruch;
    TKvnClientDataSet* m_daneRuchu = nullptr;
    KvnDataSource* m_srcWykaz = nullptr;
    TKvnMemoRecordDataSet* m_wykazMemo = nullptr;
    // The per-stay reads of the book, prepared once for the whole run.
    std::unique_ptr<TdmPacjenciWrotnii> m_dmKsiegi;
    // The descriptions of the discharge diagnoses read in this run, by code.
    QHash<QString, QString> m_opisyRozpoznan;
    QWidget* tsWarunki = nullptr;
};
