#pragma once

#include "ui/dialogs/KvnDialogs.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <memory>

class KvnDataSource;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QSpinBox;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QToolButton;
class TKvnCalendar;
class TKvnDBAction;
class TKvnDBComboBox;
class TKvnDBDateTimePicker;
class TKvnOpenDataObject;
class TdmPobyty;
class TdmZlecenia;
class TobjSzpitala;

// "Wpisanie na listę oczekujących": puts the admission room's patient on the waiting list of a
// ward, of an operating block or of both. The entry is the stay's waiting order (TYP 'C', STAN
// 'D') in the stay object's current-order module: a new one is appended on opening, an existing
// one is edited. Two calendars show the planned admissions and the forecast bed occupancy of the
// ward, the day lists show who waits for the chosen day, and the block's week schedule counts the
// planned operations per room against its limit. Opened on the context below.
struct TKontekstWpisuOczekujacego {
    static constexpr const char* Opis = "pobyt szpitalny, podtyp i wymagalność przyjęcia";
    TobjSzpitala* Szpital = nullptr;
    int Podtyp = 0;
    // -1 block only, 1 an admission is required.
    int WymagalnoscPrzyjecia = 0;
    // Arguments: 0 the initial subtype, 1 the admission rule; the parameter object the stay
    // object (raises without one).
    static TKontekstWpisuOczekujacego ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

class TdlgDoOczekujacych : public TdlgDialogs {
    Q_OBJECT

public:
    struct TSalaBloku {
        QString ID;
        QString Nazwa;
        int Limit = 0;
    };

    explicit TdlgDoOczekujacych(QWidget* parent = nullptr);
    ~TdlgDoOczekujacych() override;

    void Install() override;

    // The radio group's click (and the opening): the ward and block defaults of the subtype.
    void UstawPodtyp(int APodtyp);
    void WyborOddzialu(int AZaklad, bool AOdswiez = true);
    void WyborBloku(int ABlok);
    void UstawNaKiedy(const QDate& ADzien);
    void UstawBlokNaKiedy(const QDate& ADzien);
    void UstawSale(const QString& AID);
    void UstawOsobe(const char* APole, int AOsoba);
    // Both calendars on the month (the year and month selectors follow).
    void UstawMiesiac(int ARok, int AMiesiac);
    void OdswiezPrzyjecia();
    void OdswiezPrognoze();
    void BudujGrafik(const QDate& AData);
    void KlikGrafiku(int AWiersz, int AKolumna);
    void TydzienWstecz();
    void TydzienNaprzod();
    void Sprawdz();
    // The "X" beside a choice: empties the field (diagnosis, procedure, either doctor).
    void WyczyscPole(const char* APole);
    void Zapisz();

    int Podtyp() const;
    bool NoweZlecenie() const { return FNoweZlecenie; }
    bool JestBlok() const { return FJestBlok; }
    int IloscLozek() const { return FIloscLozek; }
    int WolneLozka() const { return FWolneLozka; }
    int AktualniePacjentow() const { return FAktualniePacjentow; }
    int DlugoscPobytu() const { return FDlugoscPobytu; }
    bool ObslugaLozek() const { return FObslLozek; }
    QDateTime StartTygodnia() const { return m_startTygodnia; }
    QDateTime KoniecTygodnia() const { return m_koniecTygodnia; }
    const QList<TSalaBloku>& SaleBloku() const { return m_sale; }
    TdmZlecenia* dmZlecenia() const { return FdmZlecenia; }
    TdmZlecenia* dmZleceniaOddzialu() const { return FdmZleceniaOddzialu.get(); }
    TdmZlecenia* dmZleceniaBloku() const { return FdmZleceniaBloku.get(); }

    TKvnCalendar* Kalendarz = nullptr;
    TKvnCalendar* LKalendarz = nullptr;
    QSpinBox *Rok = nullptr, *Miesiac = nullptr, *LRok = nullptr, *LMiesiac = nullptr;
    QCheckBox* cbUwzglednijLekarza = nullptr;
    QButtonGroup* rgPodtyp = nullptr;
    QGroupBox* gbPodtyp = nullptr;
    QGroupBox* gbBlok = nullptr;
    QMenu* mnOddzialy = nullptr;
    QMenu* mnBloki = nullptr;
    QToolButton* btnOddzial = nullptr;
    QToolButton* btnBlok = nullptr;
    QToolButton *btnWpisuje = nullptr, *btnDoKogo = nullptr, *btnBlokDoKogo = nullptr;
    QToolButton *btnICD10 = nullptr, *btnProcedura = nullptr;
    QToolButton *btnCzyscICD10 = nullptr, *btnCzyscProcedura = nullptr;
    QToolButton *btnCzyscDoKogo = nullptr, *btnCzyscBlokDoKogo = nullptr;
    TKvnDBDateTimePicker *dNaKiedy = nullptr, *dBlokNaKiedy = nullptr;
    TKvnDBComboBox *cbKolejka = nullptr, *cbPrzypadek = nullptr;
    TKvnDBComboBox* cbSala = nullptr;
    QLineEdit *eAktualniePacjentow = nullptr, *eWolneLozka = nullptr, *eIloscLozek = nullptr;
    QLabel *lblWolneLozka = nullptr, *lblIloscLozek = nullptr, *lblTydzien = nullptr;
    QTabWidget* pcStrony = nullptr;
    QTableView* WykazGrafiku = nullptr;
    QStandardItemModel* GrafikBloku = nullptr;
    TKvnDBAction* acnZapisz = nullptr;

private:
    void BudujOkno();
    void Anuluj();
    void DomyslneOddzialu();
    void CzyscOddzial();
    void DomyslneBloku();
    void CzyscBlok();
    void OdswiezListeOddzialu();
    void OdswiezListeBloku();
    void TestFormy();
    int LiczbaMenu(QMenu* AMenu) const;
    int JedynyZMenu(QMenu* AMenu) const;
    int DlugoscTypu(const QString& ATyp) const;
    bool Edytowany() const;

    TobjSzpitala* FobjSzpitala = nullptr;
    TdmPobyty* FdmPobyty = nullptr;
    TdmZlecenia* FdmZlecenia = nullptr;
    std::unique_ptr<TdmZlecenia> FdmZleceniaOddzialu;
    std::unique_ptr<TKvnOpenDataObject> FOpenDataOZlecen;
    std::unique_ptr<TdmZlecenia> FdmZleceniaBloku;
    std::unique_ptr<TKvnOpenDataObject> FOpenDataBZlecen;
    int FPacjent = 0;
    int FPobyt = 0;
    bool FJestBlok = false;
    int FKluczBloku = 0;
    int WymagalnoscPrzyjecia = 0;
    QDate PoczatkowaData;
    QDateTime m_startTygodnia, m_koniecTygodnia;
    int DzienTygodnia = 0;
    int FRok = 0, FMiesiac = 0;
    bool FZmianyMiesiaca = false;
    bool FObslugaBloku = false;
    bool FNoweZlecenie = false;
    int FIloscLozek = 0, FWolneLozka = 0, FAktualniePacjentow = 0;
    bool FObslLozek = false;
    int FDlugoscPobytu = 31;
    bool FPokazany = false;
    bool FZmianaPola = false;
    QList<TSalaBloku> m_sale;

    KvnDataSource* srcPacjenci = nullptr;
    KvnDataSource* srcZlecenie = nullptr;
    KvnDataSource* srcOddzialu = nullptr;
    KvnDataSource* srcBloku = nullptr;
};
