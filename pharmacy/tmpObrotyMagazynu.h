#pragma once

#include "orders/record/tmpDokumentyMagazynowe.h"

#include <QColor>
#include <QDate>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class KvnDataSet;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;
class QToolButton;
class TKvnDBAction;
struct TLiniaObrotu;
class TKvnDBButtonedEdit;
class TKvnDBDate;
class TKvnDBEdit;
class TKvnDBGrid;
class TrmkPolecenieKsiegowania;
class TskDokumentyMagazynowe;

// The stock-document window of one store: a register (type and subtype), a year and a month,
// the documents of that register with their lines, and the posting order of the accounting
// document linked to each. Receipts, issues and revaluations are its descendants; each fixes the
// direction and the register list.
class TfrmObrotyMagazynuTemplate : public TfrmDokumentyMagazynoweTemplate {
    Q_OBJECT

public:
    explicit TfrmObrotyMagazynuTemplate(QWidget* parent = nullptr);
    ~TfrmObrotyMagazynuTemplate() override;

    void PierwszaInstalacja() override;
    void OdswiezRezerwacje() override;
    void DokumentWybrany(KvnDataSet* ADataSet) override;
    void WyczyscDane() override;
    void KvnTestForm() override;

    // --- New operations, in the order descendants override them ---
    // Type and subtype from the register combo.
    virtual void UstawRodzajDokumentu();
    virtual void SetBiezacyDokumentObrotu(int value);
    // The layout for the document type; AWymus lays it out even when nothing changed.
    virtual void UstawWidokDokumentu(bool AWymus);
    // Shows the stock record of the current line; the windows open their stock window.
    virtual void PokazStanPozycji() {}
    // Makes a product and publishes it as the chosen one; none here.
    virtual bool NowyProdukt(int ATryb);
    // After a line was saved or deleted, inside its transaction.
    virtual void PoZmianiePozycji() {}

    int BiezacyDokumentObrotu() const { return FBiezacyDokumentObrotu; }
    void OtworzDokumentMagazynowy(const QString& ATyp, const QString& APodtyp, int AKlucz, int AMiesiac,
                                  int ARok);

    // The registers offered ("type;subtype=name" lines); the first becomes current.
    void UstawRejestry(const QString& ASlownik);
    const QString& SlownikObrotow() const { return FSlownikObrotow; }
    // The current register: type and subtype joined by ";".
    QString WartoscRejestru() const;
    // Changing the register, year or month clears the window first.
    void WybierzRejestr(const QString& AWartosc);
    void WybierzRok(int ARok);
    void WybierzMiesiac(int AMiesiac);

    // The rights read at installation: posting, acceptance and stock documents.
    const QString& PrawoPK() const { return FPrawoPK; }
    const QString& PrawoAkceptacji() const { return FPrawoAkceptacji; }
    const QString& PrawoObrotow() const { return FPrawoObrotow; }
    // The store's three rights of the user: every one for the database administrator, else the
    // stored values under the tab and unit of the store's group.
    static void PrawaMagazynu(int AMagazyn, QString& APrawoPK, QString& APrawoAkceptacji,
                              QString& APrawoObrotow);
    bool WidokKsiegowy() const { return FWidokKsiegowy; }

    // --- Header ---
    void NowyDokument(bool AKorekta);
    // The checks before the save's transaction: raise, or a "no" aborts.
    virtual void TestyZapisuDokumentu();
    // The save's work inside its transaction.
    void ZapiszDokument();
    // The save's transaction with its steps after commit and after rollback.
    void ZapiszDokumentWTransakcji();
    // "Anuluj zmiany dokumentu": a new document goes without a trace, an edited one is read again.
    void AnulujDokument();
    void TestyUsunieciaDokumentu();
    void UsunDokument();
    // The chosen original of a correction: checked, then its parties copied into the header.
    void WybranoOryginal(const KvnDataSet& AWiersz);
    void WyborOryginalu();
    void WyborKontrahenta();
    void NowyKontrahent();
    void EdycjaKontrahenta();
    void WyborOsoby(const QString& APole);
    void WyborZakladu();
    void WyborPacjenta();
    void SzukajDokumentu();
    // The linked accounting document, created when the register has a definition and none is.
    void UtworzDokumentKsiegowy();

    // --- Lines ---
    // A stock record chosen in the stock seek (klucz, material, pacjent, pobyt, ilosc, cena,
    // odchylenie) fills a new line (ANowa) or the one being inserted.
    void WybranoStan(const KvnDataSet& AWiersz, bool ANowa);
    void SzukajStanu(bool ANowa);
    // A product chosen for a receipt line.
    void WybranoProdukt(int AProdukt, int AMaterial, const QString& AOpis);
    // "Istniejący produkt", or of a group chosen first.
    void WyborProduktu(bool AGrupa);
    // A batch of the batch menu.
    void WybierzSerie(int AWMagazynie);
    // Before the line's transaction; then its work inside it.
    void TestyZapisuPozycji();
    void ZapiszPozycje();
    void UsunPozycje();
    // The transfer import: the chosen MM- of the sending store copied into this receipt
    // transfer; false when it had no lines.
    bool ImportMM(int AZrodlo);
    // The store's stock expired by the document's date written off onto this issue document.
    void ZdjeciePrzeterminowanych();

    // One batch of the chosen product in the store.
    struct TSeriaIKod {
        int WMagazynie = 0;
        QString Seria;
        QString Kod_kreskowy;
        QDate Data_waznosci;
    };
    const std::vector<TSeriaIKod>& SerieIKody() const { return FSerieIKody; }
    int WybranyProduktPozycji() const { return FProdukt; }
    int WybranyMaterialPozycji() const { return FMaterial; }

    // The window of the pharmacy's firms, when another module gives one: the new firm (AFirma 0)
    // or the firm's data; returns the firm's key, 0 when cancelled. Without it the registers'
    // firm window opens.
    std::function<int(TfrmObrotyMagazynuTemplate& AOkno, int AFirma)> OknoFirmy;
    // The import of a document from a file, given by the import module.
    std::function<void(TfrmObrotyMagazynuTemplate& AOkno)> ImportZPliku;

    // Runs the steps around one transaction of the session, as a database action does.
    void WTransakcji(const std::function<void()>& AWewnatrz,
                     const std::function<void()>& APoZatwierdzeniu = {},
                     const std::function<void()>& APoWycofaniu = {});

    // --- Actions the base does not have ---
    TKvnAction* actOMKorekta = nullptr;
    TKvnAction* actOMPobierzDaneKorekty = nullptr;
    TKvnAction* actWyborKontrahenta = nullptr;
    TKvnAction* actNowyKontrahent = nullptr;
    TKvnAction* actEdycjaKontrahenta = nullptr;
    TKvnAction* actImportDokumentow = nullptr;
    TKvnAction* actImportMM = nullptr;
    TKvnAction* actZdjeciePrzeterminowanych = nullptr;
    TKvnAction* actDekretacjaDokumentu = nullptr;
    TKvnCustomAction* actSeriaKodWaznoscCanEdit = nullptr;

    // --- Controls ---
    QComboBox* cbRejestr = nullptr;
    QComboBox* cbLata = nullptr;
    QComboBox* cbMiesiace = nullptr;
    QTabWidget* pcDokument = nullptr;
    QWidget* tsOgolne = nullptr;
    QWidget* tsSpecyfikacja = nullptr;
    QWidget* tsDodatkowe = nullptr;
    QWidget* tsZlecenie = nullptr;
    QWidget* tsDekretacja = nullptr;
    QWidget* pnPozycjePK = nullptr;
    TKvnDBEdit* edWinien = nullptr;
    TKvnDBEdit* edMa = nullptr;
    TrmkPolecenieKsiegowania* rmkPolecenieKsiegowania = nullptr;
    TKvnDBEdit* edNrDokum = nullptr;
    TKvnDBDate* edDataWyst = nullptr;
    QCheckBox* cbKorekta = nullptr;
    TKvnDBButtonedEdit* edOryginal = nullptr;
    QLabel* lbFirmaZaklad = nullptr;
    TKvnDBButtonedEdit* edFirmaZaklad = nullptr;
    QLabel* lbOdbierajacy = nullptr;
    TKvnDBButtonedEdit* edOdbierajacy = nullptr;
    QLabel* lbPobral = nullptr;
    TKvnDBButtonedEdit* edPobral = nullptr;
    TKvnDBButtonedEdit* edPacjent = nullptr;
    TKvnDBEdit* edFaktura = nullptr;
    TKvnDBEdit* edUmowa = nullptr;
    TKvnDBDate* edDataPlat = nullptr;
    TKvnDBEdit* edZamowienie = nullptr;
    TKvnDBEdit* edZlecenie = nullptr;
    TKvnDBEdit* edOpis = nullptr;
    TKvnDBEdit* edDane = nullptr;
    TKvnDBEdit* edKwota = nullptr;
    TKvnDBGrid* grPozycje = nullptr;
    TKvnDBButtonedEdit* edProdukt = nullptr;
    TKvnDBEdit* edIloscOpak = nullptr;
    TKvnDBEdit* edIlosc = nullptr;
    TKvnDBEdit* edCenaOpak = nullptr;
    TKvnDBEdit* edCena = nullptr;
    TKvnDBEdit* edWartosc = nullptr;
    TKvnDBEdit* edOpisFaktury = nullptr;
    TKvnDBEdit* edDoZSMOPL = nullptr;
    QLineEdit* edKodKreskowy = nullptr;
    QLineEdit* edSeria = nullptr;
    QToolButton* btnSeria = nullptr;
    QDateEdit* edWaznosc = nullptr;
    QMenu* pmProdukt = nullptr;
    QMenu* pmSerie = nullptr;
    QMenu* pmSprzedawca = nullptr;
    QMenu* pmNaglowek = nullptr;

protected:
    // The register's seek window while it shows.
    QPointer<TskDokumentyMagazynowe> skDokumentyMagazynowe;
    // The hospital pharmacy: the only active unit of group 'T' kept by this module; 0 otherwise.
    static int ApteczkaSzpitalna();
    // The header and line fields by name.
    KvnField& Naglowek(const char* APole) const;
    KvnField& Pozycja(const char* APole) const;
    // Puts the header into edit when it is browsed.
    void EdycjaNaglowka();
    // Every change of the lines data (another current line among them); the windows close their
    // stock window here.
    virtual void PoZmianieDanychPozycji() {}
    // A double click on the grid or the product: the line's stock record, unless something is
    // being edited.
    void DwuklikPozycji();
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BudujAkcje();
    void BudujKontrolki();
    void ZmianaRoku(int ARok);
    void OtworzPozycjeProduktu();
    void PrzebudujMenuSerii();
    // The incremental posting of the current line: minus the record before, plus the new one.
    void DekretujPozycje(bool AUsuwanie);
    void CzyscDatyWaznosci();
    void ZapiszLinieZbioru(std::vector<TLiniaObrotu>& ALinie);

    int FBiezacyDokumentObrotu = 0;
    QString FSlownikObrotow;
    QString FWidokTyp;
    QString FWidokPodtyp;
    int FWidokRok = -1;
    QString FWidokKorekta = QStringLiteral("?");
    QColor FKolorSumy;
    QString FPrawoPK;
    QString FPrawoAkceptacji;
    QString FPrawoObrotow;
    bool FWidokKsiegowy = false;
    int FProdukt = 0;
    int FMaterial = 0;
    bool FNowaPozycja = false;
    bool FZnalezionoImport = false;
    std::vector<TSeriaIKod> FSerieIKody;
    int FSeria = -1;
    bool FUstawianie = false;
};

// Whether a stored stock-document right reaches the level "SEEK", "EDIT" or "NEW": the right must
// be one whole element of the level's list, so that "E" or an empty right reach none.
bool PrawoMagazynuSiega(const QString& APrawo, const QString& APoziom);
