#pragma once

#include "hospital/ward/tmpNaOddziale.h"

#include <QHash>
#include <QList>
#include <QPointer>

class KvnDataSource;
class QLabel;
class QMenu;
class QTabWidget;
class QToolButton;
class TKvnAction;
class TKvnDBAction;
class TKvnControl;
class TdmZlecenia;
class TtrSeekICD10;
class TfrmUprawnieniaDodatkowe;

// "Na oddziale": the record of the ward stay the hospital-stay object has open: the admission and
// discharge with the book numbers, attending doctor, bed, admission basis and the discharge
// modes, the ward card after a transfer, the information card, the statistical card, the other
// clinical data and the waiting-list entry. It edits the rows the object holds and saves them
// through it. The ward program docks it with the object as its context and the ward as unit.
class TfrmOddzial : public TfrmNaOddzialeTemplate {
    Q_OBJECT

public:
    explicit TfrmOddzial(QWidget* parent = nullptr);
    ~TfrmOddzial() override;

    void KvnTestForm() override;
    void FormCleanup() override;

    // The ward's settings: the lists and pages its type and settings call for, the archive right
    // and the ICF menu.
    void UstawieniaOddzialu() override;
    bool TylkoPodstawoweDane() const { return FTylkoPodstawoweDane; }
    void SetTylkoPodstawoweDane(bool value);
    TobjSzpitala* objSzpitala() const;

    // --- The actions' work ---------------------------------------------------------------------

    // Inside the transaction of "Wycofanie wypisu": both movements reopened and saved, the
    // stay's discharge orders removed.
    void WycofanieWypisu();
    void PoprzedniaStatystyka();
    void PoprzedniaKartaInf();
    void BledyPortaluNFZ();
    // An ICF menu item: its code as a new line of the stay's ICF_ZAK.
    void DodajKodICF(const QString& ACaption);
    // The laboratory results composed in their dialog, as a new line of the information card's
    // test results.
    void WynikiLabDoKarty();

    TKvnCustomAction* actWypisCanEdit = nullptr;
    TKvnDBAction* actWycofanieDecyzji = nullptr;
    TKvnDBAction* kvnDoStatystyki = nullptr;
    TKvnAction* actBledyPortalu = nullptr;
    TKvnAction* actPoprzedniaStatystyka = nullptr;
    TKvnAction* actPoprzedniaKartaInf = nullptr;
    TKvnAction* actWypis = nullptr;
    TKvnAction* kvnWynikiLabDoKarty = nullptr;
    TKvnAction* actZalaczniki = nullptr;
    TKvnAction* actNaOddzial = nullptr;
    // The stay's entitlements and NFZ messages.
    TKvnAction* actUprawnienia = nullptr;
    TKvnAction* actHistoriaNFZ = nullptr;
    QPointer<TfrmUprawnieniaDodatkowe> FfrmUprawnienia;

    QWidget* NPrzyjeciowe = nullptr;
    QWidget* NKartaOddzialu = nullptr;
    QWidget* NKartaInformacyjna = nullptr;
    QWidget* NKartaStatystyczna = nullptr;
    QWidget* NUwagi = nullptr;
    QWidget* NKolejki = nullptr;
    QToolButton* btnKlasyfikacjaICF = nullptr;
    QMenu* mnICF = nullptr;
    QLabel* lblPacjent = nullptr;
    QLabel* lblPesel = nullptr;

    // The page is one of the control's pages now.
    bool StronaWidoczna(QWidget* APage) const;

    // --- The type pages, the choices and the memo-form pages ----------------------------------------

    TKvnAction* actInitBadanie = nullptr;
    TKvnAction* actInitPacjent = nullptr;
    TKvnAction* actPoprzednieBadanie = nullptr;
    TKvnAction* kvnReceptaDoKarty = nullptr;
    TKvnAction* kvnLekiDoKarty = nullptr;
    QWidget* NPoloznictwo = nullptr;
    QWidget* NNoworodek = nullptr;
    QWidget* NRehabilitacja = nullptr;
    // The captions of the eleven disorders of the rehabilitation page, rows A to K.
    QList<QLabel*> lblDysfunkcje;

    // The choice (left) and clearing (right) buttons of a field, by the field's name.
    QToolButton* PrzyciskWyboru(const QString& AField) const;
    QToolButton* PrzyciskCzyszczenia(const QString& AField) const;
    void Wybierz(const QString& AField);
    void Wyczysc(const QString& AField);
    void PoprzednieBadanie();
    void ReceptaDoKarty();
    // The drugs given on this ward, summed by drug under their groups, appended to the
    // information card's treatment.
    void LekiDoKarty();
    // The disorder captions for an adult or a child.
    static QStringList OpisyDysfunkcji(bool ADziecko);

private:
    void BudujAkcjePrzeniesienia();
    void BudujStrony();
    void BudujAkcje();
    void BudujAkcjeNFZ();
    void Powiaz() override;
    void UstawStrone(QWidget* APage, const QString& ACaption, bool AVisible);
    void UlozStrony();
    void UstawEdycje(bool ACanEdit, bool AWypis);
    void Naglowek();

    // The form layout of a page, inside the page's own scroll area.
    static class QFormLayout* UkladStrony(QWidget* APage);
    QWidget* Edycja(QWidget* APage, class QFormLayout* ALayout, const QString& ACaption,
                    KvnDataSource* ASource, const QString& AField, const QString& ADictionary = {},
                    bool AReadOnly = false);
    QWidget* Notatka(QWidget* APage, class QFormLayout* ALayout, const QString& ACaption,
                     KvnDataSource* ASource, const QString& AField);

    TdmZlecenia* FdmZlecenia = nullptr;
    bool FNoworodki = false;
    bool FPoloznictwo = false;
    bool FRehabilitacja = false;
    bool FTylkoPodstawoweDane = false;
    bool m_bledyZaplanowane = false;

    // The bound controls read-only whatever the rights (m_edycje are editable with actCanEdit),
    // and the discharge mode, editable with actWypisCanEdit.
    QList<TKvnControl*> m_tylkoDoOdczytu;
    TKvnControl* m_trybWypisu = nullptr;
    QHash<QWidget*, QString> m_tytulyStron;

    // --- The type pages, the choices and the memo-form pages ----------------------------------------
    struct TWybor {
        QString pole;
        KvnDataSource* zrodlo = nullptr;
        // 'I' an ICD-10 code, 'P' a procedure's ICD-9 code, 'L' the attending doctor, 'Z' the
        // waiting list's unit, 'K' the waiting list's procedure.
        char rodzaj = 'I';
        QToolButton* wybierz = nullptr;
        QToolButton* wyczysc = nullptr;
    };
    QList<TWybor> m_wybory;
    // The ICD-10 tree reads its dictionary once and stays between uses.
    QPointer<TtrSeekICD10> FtrSeekICD10;
    KvnDataSource* srcBadanieStandard = nullptr;
    KvnDataSource* srcPacjenciMemo = nullptr;
    KvnDataSource* srcBadanieMemo = nullptr;
    QWidget* m_kwalifProcedura = nullptr;
    QWidget* m_kwalifPrzyczyna = nullptr;
    QList<QWidget*> m_dysfunkcjaK;
    void BudujStronyTypu();
    void BudujWybory();
    void DodajWybor(const QString& AWidget, KvnDataSource* ASource, const QString& AField, char AKind,
                    const QString& ADescription = {});
    void BudujAkcjeKarty();
    void PowiazEdytory();
    void UstawZestawyStron();
    void UstawStronyTypu();
    void StanyWyborow(bool ACanEdit);
    KvnDataSet& ZbiorWyboru(const TWybor& AWybor) const;
};
