#pragma once

#include "framework/dataset/KvnOpenDataObject.h"
#include "ui/dialogs/KvnDialogs.h"

class KvnDataSource;
class QCheckBox;
class QPlainTextEdit;
class QTabWidget;
class TKvnAction;
class TKvnDBGrid;
class TKvnRadioGroup;
class TdmLaboratorium;
class TobjDaneWizyty;

// "Pobranie wyników badań laboratoryjnych do karty informacyjnej": the patient's laboratory
// results as tests and measurements by day, from which clicks compose a text for the information
// card. Its context (TKontekstWizyty) is the visit-data object (the hospital-stay object in the
// ward), whose patient, stay and laboratory modules it borrows. On OK the text stays readable through Wynik()
// after the dialog is gone.
class TdlgWynikiLabDoKarty : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgWynikiLabDoKarty(QWidget* parent = nullptr);
    ~TdlgWynikiLabDoKarty() override;

    void Install() override;

    // The text of the last dialog closed with OK.
    static const QString& Wynik();

    // --- Composing the text --------------------------------------------------------------------

    // One entry after the text: on a line of its own or in the next column of the last line.
    void DodajWpis(const QString& AWpis);
    // A double click on a field of the pivot's current row: a day's value, the row's latest value
    // (the measurement's name) or the whole test (the test's name).
    void PodwojneKlikniecie(const QString& AField);
    // A click on a day column's title: that day's values of every test.
    void KliknieciePrzyTytule(const QString& AField);

    TKvnDBGrid* grdBadania = nullptr;
    QTabWidget* PageControl = nullptr;
    QPlainTextEdit* WynikiLab = nullptr;
    QCheckBox* cbxWynikiWKolumnach = nullptr;
    TKvnRadioGroup* rgIloscKolumn = nullptr;
    TKvnAction* acnWyczysc = nullptr;

protected:
    void OkExecute() override;

private:
    void BudujOkno();
    void DodajWartosc(const QString& AField);
    void DodajOstatniaWartosc();
    void DodajBadanie();
    void DodajLinie(const QString& ALinia);
    QString Tekst(const char* AField) const;

    TobjDaneWizyty* FobjDaneWizyty = nullptr;
    TdmLaboratorium* FdmLaboratorium = nullptr;
    TKvnOpenDataObject FDane;
    bool FNowaLinia = false;
    KvnDataSource* srcPacjenci = nullptr;
    KvnDataSource* srcBadania = nullptr;
};
