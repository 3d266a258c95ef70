#pragma once

#include "ui/forms/tmpKvnEditForm.h"

#include <QDate>
#include <QPointer>
#include <QString>
#include <memory>

class IWyrazenia;
class KvnDataSet;
class KvnDataSource;
class KvnField;
class QLabel;
class TKvnAction;
class TKvnClientDataSet;
class TKvnCustomAction;
class TKvnDBAction;
class TOpisDefDokksiegowego;
class TPlanKont;
class TRoczneDaneFinansowe;
class TdmDokumentyKsiegowe;
class TobjFinanse;
class TprnPK;
class TskDokumentyKsiegowe;

// What an accounting document window is opened on: the settlement date as a day number (today
// below 1), the patient and the firm it works for, the default register, whether the patient and
// firm stay when the data are cleared, and the caller's finance context (none: the window keeps
// its own).
struct TKontekstDokumentuKsiegowego {
    static constexpr const char* Opis = "dzień rozliczenia, pacjent, firma i kontekst finansowy";
    int DzienRozliczenia = 0;
    int Pacjent = 0;
    int Firma = 0;
    int DomyslnyRejestr = 0;
    bool BezCzyszczeniaPacjentaFirmy = false;
    TobjFinanse* Finanse = nullptr;
    // The invoice registers: the register, year, month and document opened at once (all four
    // above 0).
    int DefinicjaDokumentu = 0;
    int RokDokumentu = 0;
    int MiesiacDokumentu = 0;
    int Dokument = 0;
    // Arguments 0 to 4 and 5 to 8 in the order of the members; the parameter object the finance
    // context.
    static TKontekstDokumentuKsiegowego ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// The template of the register windows of accounting and stock documents. It owns one accounting
// module and shows its current document, memo and posting lines; it keeps the list of registers
// of one type and year with the user's rights on each, the current year, month, register and
// document, the patient and firm the window works for, and the reservation of the named resources
// (chart of accounts, financial data, register) that decides whether the current document may be
// written. The standard document and posting actions live here; descendants put them on their
// buttons and add the documents' controls.
class TfrmDokumentyKsiegoweTemplate : public TkvnEditForm {
    Q_OBJECT

public:
    explicit TfrmDokumentyKsiegoweTemplate(QWidget* parent = nullptr);
    ~TfrmDokumentyKsiegoweTemplate() override;

    // Reads the context above.
    void Install() override;
    // Refuses while anything is being edited, then clears the document (whose checks may refuse).
    void CloseTest() override;
    void FormCleanup() override;
    void KvnTestForm() override;

    // --- New operations, in the order descendants override them ---
    // Run once at the first install, after the finance context is bound.
    virtual void PierwszaInstalacja() {}
    // Whether a descendant's own data are being edited.
    virtual bool EdycjaZewnetrzna() { return false; }
    // Descendants reserve (RezerwacjaZasobow) or release the resources of the current period,
    // register and document here.
    virtual void OdswiezRezerwacje() {}
    // The row chosen in the document look-up.
    virtual void DokumentWybrany(KvnDataSet* ADataSet);
    // After the module opened or created the document of BiezacyDokument.
    virtual void PoZmianieDokumentu() {}
    // After the document data were cleared, deleted or cancelled.
    virtual void PoWyczyszczeniuDanych();
    // Leaves the current document (the module's checks may refuse outside the look-up).
    virtual void WyczyscDane();
    virtual void UtworzNowyDokument();

    TobjFinanse* objFinanse() const { return FobjFinanse; }
    TdmDokumentyKsiegowe* dmDokumentyKsiegowe() const { return FdmDokumentyKsiegowe; }
    TRoczneDaneFinansowe* RoczneDaneFinansowe() const { return FRoczneDaneFinansowe; }
    TPlanKont* PlanKont() const;
    IWyrazenia* dmWyrazenia() const;

    // The list of registers of the current type and year with the user's rights on each.
    TKvnClientDataSet* WykazDefinicji() const { return FWykazDefinicji; }
    // Loads the registers of the type and year; the same year and type keep the list. With
    // ARejestrySrodkow the rights are those of the fixed assets' posting and acceptance.
    void PobierzWykazDefinicji(int ARok, const QString& ATyp, bool ARejestrySrodkow);
    // "key=name" lines of the registers the user may see, in list order.
    QString SlownikRejestrow() const;
    void DefinicjaKsiegowaWgRodzaju(int AZaklad, const QString& ARodzaj, const QString& APodRodzaj);
    void DokumentWgOryginalu(int ARok, int AMiesiac, int AOryginal);

    // True when the document may be written; the register is blocked when the reservation fails.
    bool RezerwacjaZasobow(int ARok, int AMiesiac, const QString& ARodzaj, const QString& APodRodzaj,
                           int AZaklad, int ADokument);
    void ZwolnienieZasobow();
    // A run over many documents of the register month the window holds reserves them in one
    // step, each exclusively beside the register month: answers those now held (the others are
    // another's), which stay held until ZwolnienieDokumentow. A register held exclusively holds
    // its documents with it; without the register held, none is.
    QList<int> RezerwacjaDokumentow(const QList<int>& ADokumenty);
    void ZwolnienieDokumentow();
    // The three names the window holds, empty when it holds none.
    QStringList ZarezerwowaneZasoby() const;

    // The status bar's text: read-only or writable, and what was done with the document.
    void OpisStatusu();
    // A new module bound to the window's yearly data and month; the caller frees it.
    TdmDokumentyKsiegowe* KopiadmDokumentyKsiegowe() const;
    // Refreshes the list of the window's document look-up while it shows.
    void OdswiezSzukanie();

    int Rok() const { return FRok; }
    // Takes the yearly data of the entity for the year from the finance context and clears the
    // register.
    virtual void SetRok(int value);
    // Months 0 and 13 are the opening and closing periods of the year.
    int Miesiac() const { return FMiesiac; }
    virtual void SetMiesiac(int value);
    int Podmiot() const { return FPodmiot; }
    int Pacjent() const { return FPacjent; }
    virtual void SetPacjent(int value);
    int Firma() const { return FFirma; }
    virtual void SetFirma(int value);
    const QDate& DataRozliczenia() const { return FDataRozliczenia; }
    void SetDataRozliczenia(const QDate& value) { FDataRozliczenia = value; }
    int DomyslnyRejestr() const { return FDomyslnyRejestr; }
    bool BezCzyszczeniaPacjentaFirmy() const { return FBezCzyszczeniaPacjentaFirmy; }
    const QString& PodTypZewnetrzny() const { return FPodTypZewnetrzny; }
    void SetPodTypZewnetrzny(const QString& value);

    int DefinicjaDokKsiegowego() const { return FDefinicjaDokKsiegowego; }
    // Chooses the register and sets the user states from its rights.
    void SetDefinicjaDokKsiegowego(int value);
    TOpisDefDokksiegowego* OpisDefDokksiegowego = nullptr;
    int BiezacyDokument() const { return FBiezacyDokument; }
    // 0 creates a new document of the register; ignored without a register.
    void SetBiezacyDokument(int value);
    // The registration date of the current document, 0 without one; a new day moves every date
    // of the document and saves a document that was not being edited.
    QDateTime DatyBiezacegoDokumentu() const;
    void SetDatyBiezacegoDokumentu(const QDateTime& value);

    bool Wielodostep() const { return FWielodostep; }
    bool TylkoDoOdczytu() const { return FTylkoDoOdczytu; }
    bool BlokadaRejestru() const { return FBlokadaRejestru; }
    int Zaklad() const { return FZaklad; }
    bool PrawaDoBoBz() const { return FPrawaDoBoBz; }
    // The current posting line is a settlement account with an object and keys.
    bool KontoRozrachunkowe() const;

    // Resource kind (the reservation's action text) and the base name of the register resource,
    // written by descendants.
    QString TypZasobu;
    QString NazwaZasobu;
    // Later documents exist; written by descendants.
    bool BlokadaPoprzedniego = false;
    QString PrawaDoRejestru;
    QString PrawaDoAkceptacji;
    QString PrawaDodatkowe;
    // Register type letter, kind and subkind of the current register.
    QString Typ;
    QString Rodzaj;
    QString PodRodzaj;
    bool WidokDekretacji = true;
    bool ZatwierdzaniePustych = false;
    bool BlokadaOpisuStatusu = false;
    bool Przetwarzanie = false;

    // The status bar's first panel, where OpisStatusu writes; descendants write their own status
    // texts there too.
    QLabel* StatusPanel = nullptr;
    KvnDataSource* dsDokumenty = nullptr;
    KvnDataSource* dsDokumentyMemo = nullptr;
    KvnDataSource* dsPozycje = nullptr;

    TKvnAction* actDokWybor = nullptr;
    TKvnAction* actDokModalWybor = nullptr;
    TKvnAction* actDokNowy = nullptr;
    TKvnAction* actDokKorekta = nullptr;
    TKvnDBAction* actDokZapisz = nullptr;
    TKvnAction* actDokAnuluj = nullptr;
    TKvnDBAction* actDokUsun = nullptr;
    TKvnDBAction* actPKUsun = nullptr;
    TKvnDBAction* actPKUsunAutomat = nullptr;
    TKvnDBAction* actUsunBezAutomatu = nullptr;
    TKvnAction* actPozDokNowa = nullptr;
    TKvnDBAction* actPozDokZapisz = nullptr;
    TKvnAction* actPozDokAnuluj = nullptr;
    TKvnDBAction* actPozDokUsun = nullptr;
    TKvnAction* actWyczysc = nullptr;
    TKvnAction* actDrukuj = nullptr;
    TKvnAction* actDrukujPK = nullptr;
    TKvnDBAction* actUtworzKorekte = nullptr;
    TKvnCustomAction* actSterowanieDostepne = nullptr;
    TKvnCustomAction* actWykazyDostepne = nullptr;
    TKvnCustomAction* actEdycjaDokumentuDostepna = nullptr;
    TKvnCustomAction* actEdycjaNowegoDokumentuDostepna = nullptr;
    TKvnCustomAction* actEdycjaPozycjiDostepna = nullptr;
    TKvnCustomAction* actEdycjaPozycjiAutomatuDostepna = nullptr;
    TKvnCustomAction* actEdycjaNowejPozycjiDostepna = nullptr;
    TKvnDBAction* actPrzenumerowaniePozycji = nullptr;
    TKvnDBAction* actUzgodnienieObrotow = nullptr;
    TKvnDBAction* actOdblokowanie = nullptr;
    TKvnCustomAction* actEdycjaDanychKorekty = nullptr;
    TKvnDBAction* actAkceptacja = nullptr;
    TKvnAction* actDefinicjaDekretacji = nullptr;
    TKvnAction* actWykazKorekt = nullptr;
    TKvnDBAction* act4_5 = nullptr;

    // The document look-up and the journal-voucher printout of this window, while they exist.
    QPointer<TskDokumentyKsiegowe> skDokumentyKsiegowe;
    TprnPK* prnPK() const;

    // The text of the corrections of the current document, empty when it has none.
    QString WykazKorekt() const;

private:
    // The register's (document 0) or a document's name with its mode, of the window's type.
    QString NazwaRejestru(int ARok, int AMiesiac, const QString& ARodzaj, const QString& APodRodzaj,
                          int AZaklad, int ADokument) const;
    void BudujAkcje();
    void WybierzDokument(bool AModal);
    void Akceptuj();
    // Why the current document cannot be accepted (its sides differ, or it has no posting lines
    // while empty documents are not accepted); empty when it can.
    QString BladAkceptacji() const;
    void UsunAkceptacje();
    void WyborDefinicjiDekretacji();
    void PokazKorekty();
    void OstrzezenieOSymbolu(KvnField* AField);
    void UstawStanyUzytkownika();

    TobjFinanse* FobjFinanse = nullptr;
    std::unique_ptr<TobjFinanse> FWlasnyObjFinanse;
    TdmDokumentyKsiegowe* FdmDokumentyKsiegowe = nullptr;
    TRoczneDaneFinansowe* FRoczneDaneFinansowe = nullptr;
    TKvnClientDataSet* FWykazDefinicji = nullptr;
    QPointer<TprnPK> FprnPK;
    QDate FDataRozliczenia;
    int FRok = 0;
    int FMiesiac = 0;
    int FPodmiot = 0;
    int FPacjent = 0;
    int FFirma = 0;
    int FDomyslnyRejestr = 0;
    bool FBezCzyszczeniaPacjentaFirmy = false;
    QString FPodTypZewnetrzny;
    int FDefinicjaDokKsiegowego = 0;
    int FBiezacyDokument = 0;
    int FZaklad = 0;
    bool FWielodostep = false;
    bool FTylkoDoOdczytu = true;
    bool FBlokadaRejestru = true;
    bool FPrawaDoBoBz = true;
    bool FZarejestrowana = false;

    // The reservation held: its period, register, document and the three names.
    int FZasobuRok = 0;
    int FZasobuMiesiac = 0;
    QString FZasobuRodzaj;
    QString FZasobuPodrodzaj;
    int FZasobuZaklad = 0;
    int FZasobuDokument = 0;
    QString FZasobPlanKont;
    QString FZasobFinanse;
    QString FZasobRejestru;
    // The documents held by RezerwacjaDokumentow.
    QStringList FZasobyDokumentow;
};

// The name of a period's resource, built alike for the register windows, the posting runs, the
// definitions windows and the month closing, so that by the reservations' prefix rule a name of
// a year or a month covers every register name under it: ABaza, ".", the financial entity in 7
// digits and "." when there is one, the unit and "." when above 0, the year, and with a month
// (0..13; below 0 none) "." and the month's text of "MiesiaceBoBz" (its calendar name when the
// dictionary has none).
QString NazwaZasobuOkresu(const QString& ABaza, int APodmiot, int AZaklad, int ARok, int AMiesiac = -1);

// Whether a stored register right reaches the level: the right must be one whole element of the
// level's list ("SEEK;EDIT;NEW", "EDIT;NEW" or "NEW"), so that "E" or "EK" grant nothing.
bool PrawoRejestruConajmniej(const QString& APrawo, const QString& APoziom);
