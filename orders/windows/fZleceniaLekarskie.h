#pragma once

#include "platform/xml/XmlDocument.h"
#include "ui/forms/tmpKvnEditForm.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <map>
#include <memory>
#include <utility>

class KvnDataSource;
class QCheckBox;
class QLabel;
class QTabWidget;
class QTableWidget;
class QToolButton;
class TKvnAction;
class TKvnDBAction;
class TKvnRegisterActions;
class TKvnDBEdit;
class TKvnDBMemo;
class TdmZlecenia;
class TobjSzpitala;
class TskOsoby;
class TskProdukty;
enum class KvnDataSetState;

// One cell of the drug table: a position of an order, at the column of its order and the row of
// its product (both from 0; row and column 0 are the headers).
struct TKomorkaTabeli {
    int zlecenie = 0;
    int pozycja = 0;
    int material = 0;
    int produkt = 0;
    QString nazwa;
    double ilosc = 0;
    QString jm;
    QString jm_zuzycia;
    QString droga_podania;
    QString pora_podania;
    QString godz_podania;
    QString dawkowanie;
    QString dawka;
    QString poraGodz;
    int wiersz = 0;
    int kolumna = 0;
};

// "Zlecenia lekarskie": the physician's drug orders of the stay the hospital-stay object has
// open. Orders follow one another in time (a new one closes the one before); their positions
// are shown as two lists kept in step and as a table of one row per drug and one column per
// order, where positions are copied from older orders into the open one. The nurse station shows
// it read-only.
class TfrmZleceniaLekarskie : public TkvnEditForm {
    Q_OBJECT

public:
    explicit TfrmZleceniaLekarskie(QWidget* parent = nullptr);
    ~TfrmZleceniaLekarskie() override;

    void Install() override;
    void KvnTestForm() override;
    void FormCleanup() override;

    TdmZlecenia* dmZlecenia() const { return FdmZlecenia.get(); }

    // The texts of a cell: the dose of a whole day and the times of administration.
    static QString OpisDawki(const TKomorkaTabeli& AKomorka);
    static QString OpisPodania(const TKomorkaTabeli& AKomorka);
    // The first line of a product's name in the table, the rest going to the second.
    static std::pair<QString, QString> PodzialNazwy(const QString& ANazwa);

    // Loads the orders and rebuilds the table.
    void OtworzZlecenia();
    void BudujTabele();
    void SelectCell(int ACol, int ARow);
    void TabelaDblClick(int ACol, int ARow);
    void TabelaMouseDown(int ACol, int ARow);
    // The product look-up's pick put into the current position.
    void ProduktWybrany(const KvnDataSet& AProdukt);
    void LekarzWybrany(int AOsoba);
    void actProduktExecute();
    void actLekarzExecute();

    // The table's contents, for the window's own painting and for those who read it.
    int Kolumny() const;
    int Wiersze() const;
    QString TekstKomorki(int ACol, int ARow, int ALinia) const;
    const TKomorkaTabeli* Komorka(int ACol, int ARow) const;
    int ZlecenieOtwarte() const { return FZlecenieOtwarte; }
    // The column of the open order, 0 when no order is open.
    int KolumnaOtwartego() const { return FZlecenieOtwarte > 0 ? KolumnaZlecenia(FZlecenieOtwarte) : 0; }
    int ZlecenieOstatnie() const { return FZlecenieOstatnie; }
    bool PominietoPozycje() const { return FPominietoPozycje; }

    TKvnAction* actNoweZlecenie = nullptr;
    TKvnDBAction* actNaglowekZapisz = nullptr;
    TKvnAction* actNaglowekAnuluj = nullptr;
    TKvnDBAction* actNaglowekUsun = nullptr;
    TKvnAction* actPodpis = nullptr;
    TKvnAction* actZamknijZlecenie = nullptr;
    TKvnAction* actOtworzZlecenie = nullptr;
    TKvnAction* actNowaPozycja = nullptr;
    TKvnDBAction* actZapiszPozycje = nullptr;
    TKvnAction* actAnulujPozycje = nullptr;
    TKvnDBAction* actUsunPozycje = nullptr;
    TKvnDBAction* actUsunWszystko = nullptr;
    TKvnDBAction* actPrzepiszPozycje = nullptr;
    TKvnDBAction* actPrzepiszZlecenie = nullptr;
    TKvnAction* actPharmindex = nullptr;
    TKvnAction* actGridEnabled = nullptr;
    TKvnAction* actNaglowekDoEdycji = nullptr;
    TKvnAction* actDietaDoEdycji = nullptr;
    TKvnAction* actPozycjaDoEdycji = nullptr;

    QCheckBox* cbBiezacyOddzial = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget* tsWykaz = nullptr;
    QWidget* tsTabela = nullptr;
    QTableWidget* Tabela = nullptr;
    QLabel* lPacjent = nullptr;
    QToolButton* btnLekarz = nullptr;
    QToolButton* btnProdukt = nullptr;
    QMenu* mnPopup = nullptr;

private:
    void BudujOkno();
    void BudujAkcje();
    void Podpis();
    void NoweZlecenie();
    void ZapiszZlecenieWTransakcji();
    void PoZapisieZlecenia();
    void UsunPozycjeWTransakcji();
    void UsunWszystkieWTransakcji();
    void PrzepiszPozycjeWTransakcji();
    void PrzepiszZlecenieWTransakcji();
    void PoZmianiePozycji();
    bool JestWOtwartym(const TKomorkaTabeli& AKomorka) const;
    void DodajZKomorki(const TKomorkaTabeli& AKomorka);
    TKomorkaTabeli KomorkaBiezacejPozycji() const;
    void UstawWymiary();
    void OdswiezTabele();
    void ZaznaczOstatnia();
    int KolumnaZlecenia(int AZlecenie) const;
    void OdswiezZlecenie();
    bool Lekarz() const;

    TobjSzpitala* FobjSzpitala = nullptr;
    std::unique_ptr<TdmZlecenia> FdmZlecenia;
    std::unique_ptr<TKvnRegisterActions> FKomendyZlecenia;
    std::unique_ptr<TKvnRegisterActions> FKomendyPozycji;
    KvnDataSource* srcZlecenia = nullptr;
    KvnDataSource* srcPozycje = nullptr;
    KvnDataSource* srcPacjenci = nullptr;
    QLabel* StatusLine = nullptr;

    // One entry per column (order key, date text), per row (product key or name, name), one
    // cell per position keyed by (column, row).
    QList<std::pair<int, QString>> FWykazZlecen;
    QList<std::pair<QString, QString>> FWykazProduktow;
    std::map<std::pair<int, int>, TKomorkaTabeli> FWykazKomorek;
    int FZlecenieOtwarte = 0;
    bool FOtwartePodpisane = false;
    // The signed order's document while the signing dialog shows it.
    XmlDocument FXMLDokument;
    int FZlecenieOstatnie = 0;
    bool FStart = true;
    bool FPominietoPozycje = false;
    bool FPrzepisanoPozycje = false;
    int MCol = -1;
    int MRow = -1;
    int FKliknieteZlecenie = 0;
    bool FWCzasiePracy = false;
    bool FWypelnianie = false;
    // The order the last save wrote, made current again once the orders are read back.
    int m_zapisane = 0;
    QList<QWidget*> m_naglowek;
    QList<QWidget*> m_dieta;
    QList<QWidget*> m_pozycja;
    QPointer<TskOsoby> FskOsoby;
    QPointer<TskProdukty> FskProdukty;
};
