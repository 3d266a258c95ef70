#pragma once

#include "orders/record/tmpDokumentyMagazynowe.h"

#include <QPointer>
#include <QString>
#include <memory>

class KvnDataSet;
class KvnDataSource;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QTabWidget;
class TKvnAction;
class TKvnComboBox;
class TKvnDBEdit;
class TKvnDBGrid;
class TdmZamowienia;
class TskZamowienia;

// The template of the order windows of a store: the order module's header, remarks and lines
// over the inherited store context. Two years are kept apart: the order year (DRok, the series
// the orders are numbered and listed in) and the execution year with its month (ORok, OMiesiac:
// the stock-document period of the inherited template, which decides whether the register's
// period is open and what the window holds reserved). An order named by a stock document is
// executed and only browsed; "Realizacja" hands that document to the opener's not-modal-OK event.
class TfrmZamowieniaMagazynuTemplate : public TfrmDokumentyMagazynoweTemplate {
    Q_OBJECT

public:
    explicit TfrmZamowieniaMagazynuTemplate(QWidget* parent = nullptr);
    ~TfrmZamowieniaMagazynuTemplate() override;

    void PierwszaInstalacja() override;
    bool EdycjaZewnetrzna() override;
    void OdswiezRezerwacje() override;
    void KvnTestForm() override;
    // Closes the order; descendants also close what shows it.
    virtual void ZamknijZamowienie();

    TdmZamowienia* dmZamowienia() const { return FdmZamowienia.get(); }
    int RokZamowienia() const { return FRokZamowienia; }
    void SetRokZamowienia(int value);
    // The stock-document year: the registers of that year, the register of the store's kind.
    int RokRealizacji() const { return Rok(); }
    void SetRokRealizacji(int value);
    // Whether the execution period is open, as the last status refresh found it.
    bool OtwartyMiesiac() const { return FotwartyMiesiac; }

    void OtworzZamowienie(int AKlucz);
    // The row chosen in the order look-up: the order year and the execution period follow it.
    void ZamowienieWybrane(const KvnDataSet& AWiersz);
    // Open month, reservation and the status line.
    void OdswiezStatus();

    // What the opener's not-modal-OK event is to open: direction, key, year and month.
    const QString& TypDoOtwarcia() const { return FTypDoOtwarcia; }
    int DokDoOtwarcia() const { return FDokDoOtwarcia; }
    int RokDoOtwarcia() const { return FRokDoOtwarcia; }
    int MiesiacDoOtwarcia() const { return FMiesiacDoOtwarcia; }

    TKvnComboBox* DRok = nullptr;
    TKvnComboBox* ORok = nullptr;
    TKvnComboBox* OMiesiac = nullptr;
    TKvnAction* actSzukanie = nullptr;
    TKvnAction* actOtworzDokument = nullptr;
    TKvnAction* actRokZamowieniaEnabled = nullptr;
    TKvnDBGrid* Pozycje = nullptr;

protected:
    // The form state text of an action: form states separated by blanks, then the user's right.
    static QString StanyAkcji(const char* forma, const char* uzytkownik = nullptr);
    // The look-up's arguments: year, orderer, executor and whether the execution is hidden.
    int FTrybZamowienia = 0;
    bool FBrakRealizacji = false;

    KvnDataSource* srcZamowienia = nullptr;
    KvnDataSource* srcMemo = nullptr;
    KvnDataSource* srcPozycje = nullptr;
    QTabWidget* pcDane = nullptr;
    QFormLayout* DaneOgolne = nullptr;
    QWidget* Okres = nullptr;
    QHBoxLayout* PanelPozycji = nullptr;
    QLabel* lbStanWyk = nullptr;
    // The picker's button of the ordering person; its action is the descendant's.
    QWidget* FWystawil = nullptr;
    QPointer<TskZamowienia> FskZamowienia;

    // A read-only or editable field of the data source, named after its field.
    TKvnDBEdit* Pole(QWidget* AParent, KvnDataSource* ASource, const char* AField, bool AReadOnly);
    // A read-only description with a picker's button beside it.
    QWidget* PoleZWyborem(QWidget* AParent, const char* AField, QWidget*& APrzycisk);

private:
    void BudujOkno();
    void BudujAkcje();
    void ZmianaRokuRealizacji();
    void ZmianaMiesiaca();
    void PokazRok(TKvnComboBox* ACombo, int ARok);
    void OtworzDokumentRealizacji();

    std::unique_ptr<TdmZamowienia> FdmZamowienia;
    int FRokZamowienia = 0;
    bool FPodczasZmianyRoku = false;
    bool FotwartyMiesiac = false;
    QString FTypDoOtwarcia;
    int FDokDoOtwarcia = 0;
    int FRokDoOtwarcia = 0;
    int FMiesiacDoOtwarcia = 0;
};
