#pragma once

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/memodata/KvnMemoFileDataSet.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "helpers/finfunc/NumeryDokumentow.h"
#include "platform/core/KvnCurrency.h"
#include "platform/data/KvnDataSource.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

class TDaneDoKsiegowania;
class TKvnDataSetProvider;
class TKvnOpenDataObject;
class TKvnSqlQuery;
class TOpisAutomatu;
class TdmRejestryVAT;
class TOpisDefDokksiegowego;
class TPlanKont;
class TRoczneDaneFinansowe;
class TobjFinanse;

// The accounting-documents module: one per register window or batch run, bound to the yearly
// financial data of its entity and year. It owns the scratch table of the accounts a posting or
// a template names (KontaDekretu), which the posting runs read.
// The parts of an amount spread by coefficients (4 places): each part in whole grosze, all of
// them adding up to the amount exactly, the rest going to the first strictly largest coefficient.
// A coefficient of 0 or below takes nothing. Udzialy are the coefficients' shares (4 places),
// adding up to 1 likewise.
struct TRozklad {
    std::vector<KvnCurrency> Czesci;
    std::vector<KvnCurrency> Udzialy;
};
TRozklad RozlozKwote(KvnCurrency AKwota, const std::vector<KvnCurrency>& AWspolczynniki);

// A record of an accumulator that found no single account and so was not posted.
struct TPominietaPozycja {
    int Definicja = 0;
    int LpDefinicji = 0;
    QString TypDotyczy;
    int Dotyczy = 0;
    QString Klucze;
    KvnCurrency Kwota;
};

// The class-4 account text of a class-5 symbol by the template: "?" takes the symbol's character,
// "-" and "." are kept once the text has begun, anything else adds nothing; the shorter of the
// two ends it.
QString Konto4Z5(const QString& ASymbol, const QString& ASzablon);

class TdmDokumentyKsiegowe : public QObject {
    Q_OBJECT

public:
    explicit TdmDokumentyKsiegowe(QObject* parent = nullptr);
    ~TdmDokumentyKsiegowe() override;

    TRoczneDaneFinansowe* RoczneDaneFinansowe() const { return FRoczneDaneFinansowe; }
    // nullptr is ignored; the year, entity and default dates follow the yearly data.
    void SetRoczneDaneFinansowe(TRoczneDaneFinansowe* value);
    // Binds the caller's yearly data and definition description, which stay the caller's; the
    // definition key becomes the description's.
    void UstawObiektyModulu(TOpisDefDokksiegowego* AOpisDefDokksiegowego,
                            TRoczneDaneFinansowe* ARoczneDaneFinansowe);
    // Binds the caller's yearly data and builds the description of the definition of the key.
    void UstawObiektyModulu(int ADefDokksiegowego, TRoczneDaneFinansowe* ARoczneDaneFinansowe);
    // The chart of the module's year; nullptr while no yearly data are bound.
    TPlanKont* PlanKont() const;
    int Rok() const { return FRok; }
    int Podmiot() const { return FPodmiot; }
    int Miesiac() const { return FMiesiac; }
    void SetMiesiac(int value);

    int DefinicjaDokKsiegowego() const { return FDefinicjaDokKsiegowego; }
    // Builds the description of the definition for the module's year; 0 or less: none.
    void SetDefinicjaDokKsiegowego(int value);
    TOpisDefDokksiegowego* OpisDefDokksiegowego() const { return FOpisDefDokksiegowego; }
    TdmRejestryVAT* dmRejestryVAT() const { return FdmRejestryVAT; }
    QString PodTypZewnetrzny;

    int KluczDokumentu() const { return FKluczDokumentu; }
    // Opens the document of the key; 0 takes a new key and presets a new header from the
    // definition, which must be set first.
    void SetKluczDokumentu(int value);

    // The defaults of the next new document: today within the register's month (months 0 and 13
    // read as January and December), the last day of a past month, the first of a future one.
    QDateTime Data_rej() const { return FData_rej; }
    QDateTime Data_wyst() const { return FData_wyst; }
    QDateTime Data_sprzed() const { return FData_sprzed; }
    QDateTime Data_otrz() const { return FData_otrz; }
    QDateTime Data_plat() const { return FData_plat; }
    // Presets the sale date alone: today within the module's accounting period, where month 13
    // is the closing day of the year.
    void UstawDateSprzed();

    // The header of the current document (one row) and its posting lines by line number.
    TKvnClientDataSet* DokumentyKsiegowe() const { return FDokumentyKsiegowe; }
    TKvnClientDataSet* PozDokumentowKsiegowych() const { return FPozDokumentowKsiegowych; }
    // The lists and the bodies of cash reports and transfers; their rows come from the operations
    // that fill them.
    TKvnClientDataSet* WykazDokumentow() const { return FWykazDokumentow; }
    TKvnClientDataSet* WykazKsiegowan() const { return FWykazKsiegowan; }
    TKvnClientDataSet* WykazSald() const { return FWykazSald; }
    TKvnClientDataSet* WykazPozycjiSald() const { return FWykazPozycjiSald; }
    TKvnClientDataSet* WykazObrotow() const { return FWykazObrotow; }
    TKvnClientDataSet* DokumentyKasyBanku() const { return FDokumentyKasyBanku; }
    TKvnClientDataSet* Przelewy() const { return FPrzelewy; }
    TKvnClientDataSet* PozycjePrzelewow() const { return FPozycjePrzelewow; }
    // The remarks, payment and VAT classification entries of the header's DANE as fields.
    TKvnMemoRecordDataSet DokumentyKsiegoweMemo;
    // One field of a register definition: its number, the VAT mark and where a change is carried.
    struct TPoleRejestru {
        int Klucz = 0;
        QString Ident;
        QString Blokada;
        QString Nazwa;
        QString Vat;
        int DoPola1 = 0;
        KvnCurrency WspPola1;
        int DoPola2 = 0;
        KvnCurrency WspPola2;
        QString Waluta;
        bool MaVat() const { return !Vat.isEmpty() && Vat != u"-"; }
    };
    // The register fields of a definition of type "R", in the order of their identifiers.
    std::vector<TPoleRejestru> PolaRejestru;
    // The register field values of the document: Rk in DaneRejestru, Sk in StawkiVat, Vk in
    // WartosciVat of the header's DANE; unbound without register fields.
    TKvnMemoRecordDataSet DaneRejestru;
    // The change rules of Rk, Sk and Vk: each carries the change into the header's totals and the
    // per-rate settlement.
    void ZmianaKwotyRejestru(KvnField& Sender);
    void ZmianaStawkiRejestru(KvnField& Sender);
    void ZmianaVatRejestru(KvnField& Sender);
    // The header's net amount per VAT rate (section Netto of DANE), with the rate's text and
    // percent, its VAT (section Vat) and the gross amount.
    TKvnMemoFileDataSet DKNettoVatBrutto;

    // The lines of the document: all of them, or with OtwarcieDlaKasyBanku those of the cash entry
    // KasaBank; with ALast the last one is current.
    void PozDokumentowOtworz(int ADokument, bool ALast);
    void PozDokumentowOtworz(int ADokument, int AKasaBank, bool ALast);
    // Ordered by the column list AOrder (by line number when empty); with ABilansowe 1 only lines
    // of balance-sheet accounts pass, 2 only off-balance ones, and with ASzablon only lines whose
    // account matches one of the ';'-patterns.
    void PozDokumentowOtworz(int ADokument, int ABilansowe, const QString& ASzablon, const QString& AOrder);
    // Every line of the entity and year of one analytic, account and document symbol.
    void PozDokumentowOtworz(int ADotyczy, const QString& ATypDotyczy, const QString& AKlucze,
                             const QString& ASymbol);
    // Every line of the entity and year of one analytic and account that settles the balance.
    void PozDokumentowOtworz(int ADotyczy, const QString& ATypDotyczy, const QString& AKlucze, int ASaldo);
    // Posts the line being edited and applies the lines, then the header.
    void PozDokumentowZapisz();
    void PozDokumentowAnuluj();
    // Deletes the current line and applies the deletion with the header's change.
    void PozDokumentowUsun();
    void PozDokumentowWyczysc();
    // Gives the lines (with AAutomaty also those a definition made) the header's issue, receipt
    // and payment dates, and applies what changed.
    void UzgodnienieDatDekretacji(bool AAutomaty);

    // Lines of one cash or bank entry only: changing either reopens the lines of a stored document.
    bool OtwarcieDlaKasyBanku() const { return FOtwarcieDlaKasyBanku; }
    void SetOtwarcieDlaKasyBanku(bool value) { UstawWpisKasyBanku(value, FKasaBank); }
    int KasaBank() const { return FKasaBank; }
    void SetKasaBank(int value) { UstawWpisKasyBanku(FOtwarcieDlaKasyBanku, value); }

    // Posts the header when edited and applies it, in the caller's transaction or one of its own.
    void DokumentyZapisz();
    // A batch that rewrites the VAT of the documents of the module's definition and month, each
    // opened with SetKluczDokumentu, changed and saved with DokumentyZapisz: their headers and VAT
    // registers are read at once, the documents open without their posting lines, the header's memo views and
    // controls rest, the stock documents (whose fields the batch leaves as they are) are not
    // updated and the register lines are not read back after a save. Ends with
    // ZakonczPrzeliczenieVAT, which leaves no document current.
    void RozpocznijPrzeliczenieVAT();
    void ZakonczPrzeliczenieVAT();
    bool PrzeliczenieVAT() const { return FPrzeliczenieVAT; }
    // The header, then its posting lines, as one write.
    void ZapiszDokumentIPozycje();
    // Takes back the header's edit; a new document is left altogether.
    void DokumentyAnuluj();
    // The document with its posting lines, as one write; then no document is current.
    void DokumentyUsun();
    // Leaves the document: key 0, header closed, posting lines dropped.
    void DokumentyWyczysc();
    // Posts the cash entry being edited and applies the entries.
    void KasaBankZapisz();
    // The entries of a cash report or bank statement, by entry number.
    void KasaBankOtwarcie(int ADokument);
    // A new entry of the current document, numbered after its last one in the database, dated
    // as the last entry saved.
    void KasaBankAppend();
    void KasaBankAnuluj();
    // Deletes the current entry with its lines and the header's totals, as one write.
    void KasaBankUsun();
    void KasaBankWyczysc();
    // The next receipt or payment voucher number of the current entry's type in its report,
    // continuing after the previous report of the register within the year when the register
    // numbers so; given out through the report's counter for that type.
    int NrKpKw();
    // Posts the change of the current entry (sign 1 saved, -1 deleted): the header's receipts
    // and payments and the entry's automatic lines on the cash or bank, advance and VAT accounts.
    void DekretujKB(int AZnak, const QString& ATyp, KvnCurrency AZmianaVat, KvnCurrency AZmianaKwoty);
    // The current entry is a payment settling an advance on exactly one account of the register's
    // advance template (left as the current row of KontaDekretu).
    bool ZaliczkaKB();
    // An entry whose settlements an interest note charged may not change.
    void TestNotyOdsetkowejKB();
    // Carries a change of a transfer item into the current transfer (sign 1 or -1).
    void DoKwotyPrzelewu(int AZnak, KvnCurrency AVat, KvnCurrency AKwota);

    // Transfers. The list of the data object's fields PrzelewowDataPocz, PrzelewowDataKon,
    // PrzelewowStatus, PrzelewowZaplata and PrzelewowFirma, transfers to firms only, with the
    // entity's and the firm's names; nothing is opened when no condition results.
    void PrzelewyOtwarcie(TKvnOpenDataObject& AOpenDataObject);
    // The entity's transfers of the days APocz to AKon; ATryb 1 not issued, 2 issued, 3 ready.
    void PrzelewyOtwarcie(int APodmiot, const QDateTime& APocz, const QDateTime& AKon, int ATryb);
    // The module entity's transfers of one analytic whose key path is like the pattern.
    void PrzelewyOtwarcie(const QString& ATypDotyczy, int ADotyczy, const QString& AKlucze);
    void PrzelewyAppend();
    void PrzelewyAppend(int Apodmiot);
    // Stores the transfer being edited: the analytic variant posts and applies it, the list (whose
    // rows carry joined names) writes it by a statement and leaves the dataset's change.
    void PrzelewyZapisz(bool ARefresh);
    void PrzelewyAnuluj();
    // The transfer with its items.
    void PrzelewyUsun();
    void PrzelewyWyczysc();
    void PozycjePrzelewowOtwarcie(int ADokument);
    // The module entity's items of one analytic and symbol; AWar is a condition of the calling
    // code, never typed text.
    void PozycjePrzelewowOtwarcie(const QString& ATypDotyczy, int ADotyczy, const QString& ASymbol,
                                  const QString& AKlucze, const QString& AWar);
    // A new item of the current transfer, numbered after the transfer's last one in the database.
    void PozycjePrzelewowAppend();
    // Stores the item with its change of the transfer's amount, as one write.
    void PozycjePrzelewowZapisz();
    void PozycjePrzelewowAnuluj();
    void PozycjePrzelewowUsun();
    void PozycjePrzelewowWyczysc();

    // Open balances of one account pattern ("%" when empty) and object of the module's year and
    // entity; AWar is a condition on the balance's sums written by the calling code. With
    // ADoRozliczenia the rows are copied into SaldaDoRozliczenia.
    void WykazSaldOtworz(const QString& AKlucze, const QString& ATypDotyczy, int ADotyczy,
                         const QString& AWar, bool ADoRozliczenia);
    // Open firm balances of the year, of one firm when AFirma > 0, of the entity or (grouped) of
    // the user's entities.
    void WykazSaldOtworz(bool AGrupowoPodmioty, int ARok, int APodmiot, int AFirma, const QString& AWar,
                         bool ADoRozliczenia);
    // Balances of one account pattern and object, the settled ones too unless ANierozliczone.
    void WykazSaldOtworz(const QString& AKlucze, const QString& ATypDotyczy, int ADotyczy,
                         bool ANierozliczone);

    // The items of the balances as at a date (the data object's WykazPozycjiSald... fields and
    // OrderPozycjiSald), with the running and net sides of their balance, its due date and the
    // days overdue. Sql is a condition of the calling code; OrderPozycjiSald may name columns only.
    void WykazPozycjiSaldOtworz(TKvnOpenDataObject& AOpenDataObject);

    // The documents the data object's fields describe (the general document condition, the key,
    // year and month, the party's e-mail, the cost circle, the calling code's Sql with its
    // SqlParams), with their party, period, number and settlement; with KASABANK in the custom
    // state's CALCULATE section also the closing balance and its agreement with the previous
    // report. Nothing is opened without a condition.
    void WykazDokumentowOtworz(TKvnOpenDataObject& AOpenDataObject);
    // The condition of the postings list over DK and PK: ATryb 0 the period, 1 the opening
    // balance, 2 the turnover before the period; the values of its parameters come in AParams.
    QString WarunekWykazKsiegowan(TKvnOpenDataObject& AOpenDataObject, int ATryb, QVariantList& AParams);
    // The postings of the condition, ADodWar (a condition of the calling code) and the fixed
    // asset SrodekTrwaly; nothing is opened without a condition.
    void WykazKsiegowanOtworz(TKvnOpenDataObject& AOpenDataObject, const QString& ADodWar);
    // Account patterns (';'-separated) the postings list and its sums keep to; the list closes.
    void WykazuKsiegowanSzablon(const QString& ASzablon);
    // The opening balance, the turnover before the period, the period and their total into the
    // one row of SumyWykazuKsiegowan, each on both sides and as a net balance.
    void SumyWykazuKsiegowanOtworz(TKvnOpenDataObject& AOpenDataObject);
    // The turnover statement: sums of the postings per account, object, month, register, unit
    // and party.
    void WykazObrotowOtworz(TKvnOpenDataObject& AOpenDataObject);

    // Fills SaldaDoRozliczenia with a copy of every row of the balances list and sets the six
    // totals to 0; the entry rules stay off while it runs.
    void SaldaDoRozliczeniaWypelnij(KvnDataSet& AWykazSald);
    // What was entered against the balances since the filling, each rounded to the grosz.
    KvnCurrency WplatyDoRozliczenia() const { return FWplatyDoRozliczenia; }
    KvnCurrency WyplatyDoRozliczenia() const { return FWyplatyDoRozliczenia; }
    KvnCurrency VatyDoRozliczenia() const { return FVatyDoRozliczenia; }
    KvnCurrency SWinienDoRozliczenia() const { return FSWinienDoRozliczenia; }
    KvnCurrency SMaDoRozliczenia() const { return FSMaDoRozliczenia; }
    KvnCurrency SWinienMaDoRozliczenia() const { return FSWinienMaDoRozliczenia; }

    // Deletes the document's posting lines in the database: all, or those the condition of the
    // calling code names (the lines' alias is "PK."; its values go in AParams, never in the text).
    void PKUsun(bool BezOtwierania, const QString& AWar = {}, const QVariantList& AParams = {});
    // Posts every accumulator of the definition into the current document and saves it, in the
    // caller's transaction or one of its own: a failed run leaves nothing of it. Czyszczenie:
    // 0 merges into the definition's lines, 1 first deletes every line a definition made, 2 every
    // line, 3 those of a definition line above 0. CzastkoweZapisy saves after each accumulator.
    // The progress callback hears each accumulator and each record left without an account.
    void Dekretuj(TOpisDefDokksiegowego& AOpisDefDokksiegowego, int Czyszczenie, bool CzastkoweZapisy,
                  const std::function<void(const QString&)>& CalcDesc = {});
    // Runs every definition of the automaton, in order, into the current document: each takes
    // its measure off the source accounts and spreads the same amount onto the target accounts,
    // saving the document after each definition. The run is one write: a failed or interrupted
    // run leaves the document as it was. A counter side that finds no account for an amount is
    // reported as the posting reports it (Pominiete, the progress callback).
    void WykonajAutomat(TOpisAutomatu& AOpisAutomatu,
                        const std::function<void(const QString&)>& CalcDesc = {});
    void Dekretuj_Ksg(TDaneDoKsiegowania& ADane, int Czyszczenie);
    void Dekretuj_Wsp(TDaneDoKsiegowania& ADane, const QString& AStrona, int Czyszczenie);
    void Dekretuj_BezWsp(TDaneDoKsiegowania& ADane, const QString& AStrona, int Czyszczenie);
    // Finds the account of one record and leaves it, with its amounts, as the current row of
    // KontaDekretu; false when no single account was found.
    bool UtworzPozKsiegowania(TDaneDoKsiegowania& ADane, QString AKlucze, const QString& ATypDotyczy,
                              int ADotyczy, int AKlas1, int AKlas2, int AKlas3, QString AStrona,
                              KvnCurrency AKwota, KvnCurrency AWltKwota, const QString& AWltKraj,
                              QString ASymbol, QString AOpis, QDateTime AData, bool ABezKwot,
                              bool BezNadrzednego);
    // Writes the rows of KontaDekretu as posting lines of the document.
    void ZapiszKontaDekretu(TDaneDoKsiegowania& ADane, int Czyszczenie);
    // The header's correction series as a condition: empty unless corrections number apart.
    QString WarunekKorektyNumeracji() const;
    // The header's number series: entity, year, month (none when numbered per year), correction
    // series, type and kind.
    QString SeriaNumeracji() const;
    // The scope within which the header's number must be unique; empty for type "T" or no number.
    QString SeriaNumeruDokumentu() const;
    // Sets the header's NR_DOKUM to the next number of its series, right-aligned to 15, through
    // the series' counter locked until the caller's transaction ends (or one of its own).
    void PobierzNumerDokumentu();
    // A number typed into NR_DOKUM raises the series' counter when it is a positive number.
    void ZarejestrujNumerDokumentu();

    // The year of the VAT rates of the header: ROKVAT, else VATROK, else the module's year.
    int RokStawkiVatDokumentu() const;
    // The percent of the VAT that counts as cost: the header's own when above 0, else the yearly
    // data's of the entity for the year.
    KvnCurrency ProcentKosztowVat(int ARok);
    // Adds to the header's net, VAT, gross and currency totals, each rounded to the grosz.
    void DoNaglowkaVAT(KvnCurrency pNetto, KvnCurrency pVat, KvnCurrency pBrutto, KvnCurrency pWlt,
                       KvnCurrency pWltPLN);
    // Adds one rate's amounts to the per-rate sections of DANE (exact decimal text) and to the
    // VAT register; no tax-office column: "FP" for a sales register, "ZP" otherwise.
    void DoRozliczeniaVAT(int ARokStawki, const QString& AStawka, const QString& ARozliczenie,
                          QString ADlaUrzedu, const QString& AWierszVat7, KvnCurrency pNetto,
                          KvnCurrency pVat, KvnCurrency pBrutto, KvnCurrency AVatKoszty);
    // Empties the per-rate sections of DANE, keeping its VAT classification.
    void WyczyscDaneVAT();
    // The finance context that gives the yearly data of other years; none: read when asked.
    TobjFinanse* objFinanse = nullptr;

    // The symbol a feeding module puts on the postings of the current document: for a correction
    // the symbol of the first document of its chain, otherwise by the register's kind.
    QString SymbolDekretacji();

    // The records the last posting run left without an account.
    const std::vector<TPominietaPozycja>& Pominiete() const { return FPominiete; }

    // A posting run saves automatically: the checks of hand entry are skipped.
    bool ZapisAutomatyczny = false;
    // The posting engine writes the header once with its lines at the end of a document: the sums
    // stay in the edited header meanwhile instead of a write of it at every line.
    bool FSumyNaglowkaNaKoniec = false;
    // The header and lines are read back after a posting run has written them (the lines' keys,
    // the database's own values). A caller that only reads the sides it wrote and then lets the
    // document go turns this off: the edited header holds them already.
    bool OdczytPoDekretacji = true;
    // Set while balances are settled: lines are neither added nor deleted then.
    bool RozliczanieSald = false;
    bool TestyPoprawnosci = true;
    bool TestyBrakuDekretacji = true;
    bool SynchronizacjaPrzelewow = true;
    bool WCzasieWydruku = false;
    bool GenerowanieFaktur = false;
    bool FakturaNFZ = false;
    bool UsuwanieFaktury = false;
    bool BlokadaOnChangeDanychRejestru = false;
    int Pacjent = 0;
    int Firma = 0;
    // Group handling of several financial entities: those of WykazWspolnot, and the main one
    // when GlownyPodmiot (the user's right, held by SYSDBA always).
    bool GrupowaObslugaPodmiotow = false;
    int BiezacyPodmiotGrupy = 0;
    QStringList WykazWspolnot;
    bool GlownyPodmiot = true;
    int LpPozycji() const { return FLpPozycji; }
    // The next line number of the document in the database; also the module's LpPozycji.
    int BiezaceLpPozycji(int dok);
    // Appends a line of the header's document (line number lp, the next one below 1); with
    // DopelnianieStrony it takes the amount that balances the header's sides.
    void NowaPozDok(bool DopelnianieStrony, int lp = 0);

    // Deletes in the dataset the lines of the definition (Automat) or those made by hand, of the
    // fixed asset ASrodek only when it is not 0, then saves the document.
    void PKUsunPozycje(bool Automat, int ASrodek);
    // Carries a change of the current posting line into the header's WINIEN and MA (off-balance
    // accounts, Bilans "Z", count into no total). ATryb: 1 new line, 0 edited, -1 deleted.
    void DoSumNaglowka(int ATryb, KvnCurrency AStaryWinien, KvnCurrency AStaryMa, KvnCurrency ANowyWinien,
                       KvnCurrency ANowyMa, const QString& ABilans);

    // Posting lines may not go while an interest note charged the settlements of the document;
    // an opening-balance document takes its items not yet on a note with it.
    void PrzedUsunieciemPK(bool ADodatkoweOstrzezenie);
    // A hand change of the current line of a firm, patient or person may not touch a document
    // an interest note charged.
    void TestNotyOdsetkowejPozycji();

    // The questions before a window leaves the document: sides that differ, a cost circle that
    // does not agree, no posting at all; No abandons silently. An approved document is not asked.
    void TestPoprawnosciDanych();
    // The question for an incomplete sales document of a register that blocks posting errors.
    void TestPoprawnosciDlaSprzedazy(bool AZawszeGdyWDefinicji);
    // Numbers the lines 1, 2, 3 ... in their order and saves them.
    void PrzenumerujPK();
    // The header's sides become the sums of the lines of balance-sheet accounts.
    void UzgodnijObroty();
    // Appends copies of the lines of document AKlucz as lines typed by hand, numbered from the
    // document's next free line, and saves them.
    void KopiowaniePK(int AKlucz);
    // Posts the class-4 counterparts of the class-5 lines, by the year's template of their
    // symbols (section "<year>:ZgodnoscKosztow", key "5ki" of the program's variables).
    void Ksieguj_5_do_4();
    // Adds the communities the user has a right to (none for the administrator).
    void UtworzWykazWspolnot();
    bool TestWspolnoty(int AWspolnota) const;

    // Klucze, Konto, TypDotyczy, Dotyczy, Winien, Ma, Wlt_kraj, Wlt_winien, Wlt_ma, Wskaznik,
    // Wspolczynnik, Opis, Symbol, SumaKlasyfikacji, Data, SrodekTrwaly.
    TKvnClientDataSet KontaDekretu;
    // Klucze, TypDotyczy, Dotyczy, Winien, Ma, Konto, Kwota: what a posting run posts off.
    TKvnClientDataSet Wyksiegowania;
    // TypDotyczy, Dotyczy, Kwota: a posting run's amounts per object.
    TKvnClientDataSet KwotyDotyczy;
    // The open balances copied for settling in one go, and what is entered against each.
    TKvnClientDataSet SaldaDoRozliczenia;
    // One row of the postings list's sums: opening balance, before the period, the period, total.
    TKvnClientDataSet SumyWykazuKsiegowan;
    // Konto, Winien, Ma: class-5 sums re-posted to class 4.
    TKvnClientDataSet K5_do_4;

    // Expands one account template into KontaDekretu (not emptied first) and gives the number of
    // accounts found. Segments are separated by '-', '?' stands for any one character; with
    // ewidencja only complete accounts count. A dictionary choice (slownikN, elementN) picks one
    // element of a dictionary level given as '?' only.
    int RozpakujSzablon(const QString& szablon, const QString& TypDotyczy, int dotyczy, bool ewidencja,
                        int slownik1 = 0, int element1 = 0, int slownik2 = 0, int element2 = 0,
                        int slownik3 = 0, int element3 = 0);
    // A ';'-list of templates, each trimmed, up to the first empty one; the sum of their accounts.
    int RozpakujSzablony(const QString& szablon, const QString& TypDotyczy, int dotyczy, bool ewidencja,
                         int slownik1 = 0, int element1 = 0, int slownik2 = 0, int element2 = 0,
                         int slownik3 = 0, int element3 = 0);
    // A typed account symbol naming exactly one complete account: its key path and object.
    bool RozpakujSymbolKonta(const QString& AKonto, QString& AKlucze, QString& ATypDotyczy, int& ADotyczy);

    // --- What the register windows read (dDokumentyKsiegoweOdczyty.cpp) ---
    // The user's rights on the register tabs, by "TAB|RIGHT" (both upper case), read in one query.
    static QHash<QString, QString> PrawaRejestrow(int AOsoba);
    // A register (definition of accounting documents) of the list: the texts as stored.
    struct TDefinicjaRejestru {
        int Klucz = 0;
        QString Rodzaj;
        QString PodRodzaj;
        int Zaklad = 0;
        QString Nazwa;
    };
    // The registers of the financial entity, type and year, by name.
    static std::vector<TDefinicjaRejestru> DefinicjeRejestrow(int APodmiot, const QString& ATyp, int ARok);
    // The registers of the entity, type and year a user sees, as lines key=name by name; with
    // AZaliczki only the advance-payment ones. Without AWszystkie only those the user AOsoba has a
    // right on, on the tab REJESTRY ("REJESTR_<key>") or FAKTURY ("FAKTURY_<key>").
    static QStringList RejestryUzytkownika(int APodmiot, const QString& ATyp, int ARok, bool AZaliczki,
                                           int AOsoba, bool AWszystkie);
    // A document of the register, year and month made from the source AOryginal; none when none is.
    static std::optional<int> DokumentWgOryginalu(int ADefinicja, int ARok, int AMiesiac, int AOryginal);
    // Whether another document of the entity's year for the firm (of the party type) has the symbol,
    // compared trimmed and in upper case.
    static bool SymbolFirmyUzyty(int APodmiot, int ARok, int AKlucz, const QString& ATypDotyczy, int AFirma,
                                 const QString& ASymbol);
    // The corrections of the document as the register lists them: the chain of its ordinary
    // corrections (ATypV false), and the VAT corrections of the document it stands for (a VAT
    // correction, ATypV, stands for the one of its source AOryginal); empty when there are none.
    static QString WykazKorekt(int ADokument, bool ATypV, int AOryginal);

private:
    // Runs a write of the document in the caller's transaction, or in one of its own that is
    // tried again a few times while another workstation writes a balance it settles; then a
    // Polish error, nothing of it stored.
    void ZapisDokumentu(const std::function<void()>& work);
    void UtworzKontaDekretu();
    void UtworzZbiory();
    void UstawZdarzeniaPrzelewow();
    void UstawZdarzeniaSaldDoRozliczenia();
    void PrzelewObliczenia(KvnDataSet& d);
    // The names of the list are the query's columns; the other variants calculate them empty.
    void UstawNazwyPrzelewow(bool AObliczane);
    void OtworzPrzelewy(const QStringList& sql, const QVariantList& params, bool ALista);
    // The entity condition of the lists on the alias: the entity alone, or in group handling the
    // user's entities (none for the administrator).
    QString WarunekPodmiotowGrupy(bool AGrupowo, int APodmiot, const QString& AAlias) const;
    void UtworzPolaWykazuSald();
    void UtworzPolaWykazow();
    // The reading a list row cannot take from what its opening read: in one read-only
    // transaction (the caller's when one is open) instead of a transaction each; a row whose
    // values are all known starts none.
    static void WOdczycie(const std::function<void()>& work);
    // What the rows of the lists look up of other tables, for the opening in progress: the
    // documents' numbers, the objects' descriptions with their addresses (by kind and key, kind
    // "F" for an entity's own firm).
    TNumeryDokumentow FNumeryWykazu{&TdmDokumentyKsiegowe::WOdczycie};
    std::map<std::pair<QString, int>, QString> FOpisyObiektowWykazu;
    QString OpisObiektuWykazu(const QString& typ, int dotyczy);
    // The settlement of every document of the document list (DANE_SALDA_DOKUMENTU), read by one
    // statement at the opening and again at each refresh.
    struct TSaldoDokumentu {
        KvnCurrency Winien, Ma;
        QString Rozliczone;
        int IloscSald = 0;
    };
    std::map<int, TSaldoDokumentu> FSaldaDokumentow;
    QStringList FSaldaDokumentowSql;
    QVariantList FSaldaDokumentowParams;
    void CzytajSaldaDokumentow();
    void WykazDokumentowObliczenia(KvnDataSet& d);
    void WykazKsiegowanObliczenia(KvnDataSet& d);
    void WykazObrotowObliczenia(KvnDataSet& d);
    void OpisSrodkaWiersza(KvnDataSet& d, int ASrodek);
    // The short symbol of an account, empty when the chart cannot describe it.
    QString SymbolWiersza(const QString& klucze, const QString& typ, int dotyczy) const;
    // The account fields of a list row, the account described once per run of equal accounts.
    void OpisKontaWiersza(KvnDataSet& d, const QString& klucze, const QString& typ, int dotyczy);
    struct TOpisKontaWykazu {
        bool Wazny = false;
        QString Klucze;
        QString TypDotyczy;
        int Dotyczy = 0;
        QString Symbol, Nazwa, SNazwa, ANazwa, DNazwa, Bilans, NazwaBezDotyczy, ANazwaBezDotyczy;
    };
    TOpisKontaWykazu FOpisKontaWykazu;
    // What the cash-report list read of previous reports (by register and day) and of the
    // registers' VAT flag, for the opening in progress.
    struct TPoprzedniRaport {
        bool Odczytany = false;
        KvnCurrency Bz, BzVat;
    };
    std::map<std::pair<int, QDate>, TPoprzedniRaport> FPoprzednieRaporty;
    std::map<std::pair<int, int>, bool> FOdejmowanieVat;
    QString FWykazuKsiegowanSzablon;
    void UtworzPolaPozycjiSald();
    void PozycjaSaldaObliczenia(KvnDataSet& d);
    // What the items list computes once per balance.
    struct TStanSalda {
        int Saldo = -1;
        QDate StanNa;
        KvnCurrency Przelew;
        QString NalZob;
        QDateTime DataPlat;
        KvnCurrency OWn, OMa, OWWn, OWMa, SWn, SMa, SWWn, SWMa;
        QString Klucze = QStringLiteral("???");
        QString TypDotyczy;
        int Dotyczy = 0;
        QString SymbolKonta;
    };
    TStanSalda FStanSalda;
    void ObliczSaldoPozycji(const KvnDataSet& d);
    // The items of the balances the items list selects (its FROM and WHERE given) and the
    // transfers of the entity, read once per opening.
    void CzytajPozycjeSald(const QString& salda, const QVariantList& params);
    struct TPozycjaSalda {
        KvnCurrency Winien, Ma, WltWinien, WltMa;
        int Dokument = 0;
        int Miesiac = 0;
        QString TypPozycji, TypDokumentu;
        QDateTime DataRej, DataPlat;
    };
    std::map<int, std::vector<TPozycjaSalda>> FPozycjeSald;
    // Whether FPozycjeSald holds every balance of the list (read by the list's own condition),
    // or those its limits on balances select.
    bool FPozycjeSaldWszystkie = true;
    // The items of the balances `salda` (a SELECT of column Saldo) selects, in the order of issue.
    void CzytajPozycjeSalda(TKvnSqlQuery& q, const QString& salda, const QVariantList& params);
    // The text and values of the statement CzytajPozycjeSald was given, for a refresh.
    QString FPozycjeSaldSql;
    QVariantList FPozycjeSaldParams;
    // The opening-balance documents the items name (Bz_dokument): found, DANE and full number.
    struct TDokumentBz {
        bool Jest = false;
        QString Dane, Opis;
    };
    std::map<int, TDokumentBz> FDokumentyBz;
    std::map<std::tuple<QString, int, QString, QString>, KvnCurrency> FPrzelewyPozycji;
    void WykazSaldObliczenia(KvnDataSet& d);
    struct TPozycjaWykazuSald {
        int Miesiac = 0;
        int BzDokument = 0;
        int Dokument = 0;
        QDateTime Daty[3];
    };
    // Entity, object type, object, key path and symbol of a transfer item.
    using TKluczPrzelewu = std::tuple<int, QString, int, QString, QString>;
    struct TDaneWykazuSald {
        std::map<int, std::vector<TPozycjaWykazuSald>> Pozycje;
        std::map<TKluczPrzelewu, std::pair<KvnCurrency, KvnCurrency>> Przelewy;
        std::map<int, KvnCurrency> ZaplaconyVat;
        // Pozycje holds the items of the balances that need them once this is set.
        bool PozycjeWczytane = false;
    };
    TDaneWykazuSald FDaneWykazuSald;
    // The list's rows are of a group of entities (its custom state says so too, read once here).
    bool FWykazSaldGrupowo = false;
    void CzytajDaneWykazuSald(const QString& warunek, const QVariantList& params);
    void PrzeczytajPozycjeWykazuSald();
    QString FDaneWykazuSaldWarunek;
    QVariantList FDaneWykazuSaldParams;
    void OtworzWykazSald(const QStringList& warunki, const QVariantList& params, const QString& AWar,
                         bool AGrupowo, bool ADoRozliczenia);
    void UstawZdarzeniaNaglowka();
    // The checks of a header before it is posted, in their order; a refusal is an error with
    // its text, a question answered No abandons the posting silently.
    void NaglowekPrzedZapisem(KvnDataSet& d);
    // A date more than a month away from the registration month is asked about; false for No.
    bool SprawdzDate(const KvnDataSet& d, const QString& AEtykieta, const QDateTime& AData);
    // The stock documents issued into the invoice take its symbol, description, contract, date
    // and firm.
    void DoObrotowMagazynu(const KvnDataSet& d);
    // The rules that keep dates, payment term, VAT period, party and correction link consistent
    // while the header is typed.
    void UstawZmianyNaglowka(KvnDataSet& d);
    void PoZmianieTerminu(KvnDataSet& d, const std::function<void()>& regula);
    void OkresVatZDatyOtrzymania(KvnDataSet& d);
    void KlasyfikacjaJpkFirmy(KvnDataSet& d);
    void UstawWpisKasyBanku(bool AOtwarcie, int AKasaBank);
    void UstawZdarzeniaKasyBanku();
    void KasaBankPrzedZapisem(KvnDataSet& d);
    void KasaBankObliczenia(KvnDataSet& d);
    // The number of a typed or empty NUMER through the counter of the report (and type).
    void NumerWpisuKasyBanku(KvnDataSet& d, bool AKasa);
    // Changes one automatic line of the current entry by the amount on its side; a line whose
    // side would round to 0 goes, a missing one is made.
    void ZmienLinieKB(int AKod, bool AWinien, KvnCurrency AZmiana, bool AKontoVat, bool AWaluta);
    // Gives a line the account of its code: the VAT account, or the cash/bank or advance one.
    void KontoLiniiKB(KvnDataSet& p, bool AKontoVat);
    // The header and the lines again as stored, after a write of an entry went back.
    void CzytajDokumentKB();
    // The lines dataset holds the lines of the entry ALp only.
    void LinieWpisuKB(int ALp);
    KvnCurrency KwotaKB;
    KvnCurrency VatKB;
    KvnCurrency WKwotaKB;
    int FZaliczkobiorca = 0;
    QString FSymbolZaliczki;
    bool FZZaliczki = false;
    bool FObslugaWalutyKB = false;
    // Set once an entry's posting began writing lines or totals.
    bool FDekretacjaKB = false;
    QString FKontoZaliczki;
    std::map<std::pair<int, int>, QString> FNazwyDefinicjiKB;
    void DoSumWpisuKasyBanku(KvnCurrency AWinien, KvnCurrency AMa);
    void UtworzMemo();
    void UtworzPolaObliczaneNaglowka();
    void NaglowekObliczenia(KvnDataSet& d);
    void NettoVatBruttoObliczenia(KvnDataSet& d);
    void UstawZdarzeniaPozycjiObliczane();
    void PozycjaObliczenia(KvnDataSet& d);
    bool PozycjaPrzezFiltr(KvnDataSet& d);
    void ZastosujPozycje();
    struct OpisKonta {
        QString Symbol;
        QString Nazwa;
        QString Bilans;
        bool Ewidencja = false;
        QString TypPozycji;
    };
    // The account of the line as the chart describes it.
    OpisKonta OpisKontaPozycji(const KvnDataSet& d) const;
    QString OpisDotyczyPozycji(const KvnDataSet& d) const;
    QString PolskieZnakiSymbolu(const KvnDataSet& p, const QString& symbol);
    void DatyWpisuKasyBanku(KvnDataSet& p);
    void OtworzPozycje(const QStringList& sql, const QVariantList& params);
    void UstawZdarzeniaPozycji();
    void PozycjaPrzedZapisem();
    void WalutaSymbolu(const QString& symbol);
    QString BilansKonta(const QString& klucze) const;
    void UstawDomyslneDaty();
    void NowyNaglowek();

    // Finds the account of record i of the accumulator for a spread, as a scratch row with the
    // coefficient and the record's index; a record without one is reported.
    bool KontoRekordu(TDaneDoKsiegowania& ADane, size_t i, KvnCurrency AWspolczynnik);
    void Pomin(const TDaneDoKsiegowania& ADane, const QString& ATypDotyczy, int ADotyczy,
               const QString& AKlucze, KvnCurrency AKwota);
    // The steps of an automaton run.
    KvnCurrency WspolczynnikAutomatu(const TOpisDefDokksiegowego& F, int AKlucz, int AStart,
                                     const QString& ATypDotyczy, int ADotyczy, bool AProcent);
    void WyksiegowaniaZSzablonu(TDaneDoKsiegowania& A, int AStart, int AZnak);
    void PrzeciwstronaAutomatu(TOpisAutomatu& AOpisAutomatu, TOpisDefDokksiegowego& F, TDaneDoKsiegowania& A,
                               const QString& AKonto, KvnCurrency AKwota);
    void KontaLiniiAutomatu(TDaneDoKsiegowania& B);
    std::function<void(const QString&)> FCalcDesc;
    std::vector<TPominietaPozycja> FPominiete;
    TRoczneDaneFinansowe* FRoczneDaneFinansowe = nullptr;
    int FRok = 0;
    int FPodmiot = 0;
    int FMiesiac = 0;
    int FDefinicjaDokKsiegowego = 0;
    void PrzygotujPolaRejestru();
    const TPoleRejestru* PoleRejestru(int AKlucz) const;
    KvnCurrency PoprzedniaKwotaRejestru(const KvnField& APole) const;
    KvnCurrency ProcentStawkiRejestru(const QString& AStawka) const;
    void DoSumRejestru(const QString& AStawka, KvnCurrency pNetto, KvnCurrency pVat);
    TOpisDefDokksiegowego* FOpisDefDokksiegowego = nullptr;
    std::unique_ptr<TOpisDefDokksiegowego> FWlasnyOpisDef;
    bool FZewnetrzneUstawienia = false;
    bool FSysdba = false;
    // Set while one payment-term rule runs, so that the fields it sets start none of the others.
    bool FLiczenieTerminuPlatnosci = false;
    // The cost share of VAT when the header's edit began.
    KvnCurrency FVatKosztowy;
    TdmRejestryVAT* FdmRejestryVAT = nullptr;
    bool FOtwarcieDlaKasyBanku = false;
    int FKasaBank = 0;
    bool FUsuwanieKB = false;
    bool FObslugaWinienMaDlaKB = false;
    bool FRealizacjaPrzelewu = false;
    bool FNazwyPrzelewowObliczane = false;
    // An item's amount and VAT when its edit began.
    KvnCurrency FKwotaPP;
    KvnCurrency FVatPP;
    bool FOdczytDoRozliczenia = false;
    KvnCurrency FWplataDoRozliczenia;
    KvnCurrency FWyplataDoRozliczenia;
    KvnCurrency FVatDoRozliczenia;
    KvnCurrency FWinienDoRozliczenia;
    KvnCurrency FMaDoRozliczenia;
    KvnCurrency FWplatyDoRozliczenia;
    KvnCurrency FWyplatyDoRozliczenia;
    KvnCurrency FVatyDoRozliczenia;
    KvnCurrency FSWinienDoRozliczenia;
    KvnCurrency FSMaDoRozliczenia;
    KvnCurrency FSWinienMaDoRozliczenia;
    bool FFiltrowaniePK = false;
    int FFiltrBilansowe = 0;
    QString FFiltrSzablon;
    int FKluczDokumentu = 0;
    QDateTime FData_rej;
    QDateTime FData_wyst;
    QDateTime FData_sprzed;
    QDateTime FData_otrz;
    QDateTime FData_plat;
    QDateTime FData_wystKB;
    QString FZbiorczo;
    bool FWCzasieZapisuPozycji = false;
    bool FPrzeliczenieVAT = false;
    // Makes the batch's header of the key current; false when the batch did not read it.
    bool NaglowekPartii(int AKlucz);
    // Set while a line's amounts are rounded: a side set then does not clear the other.
    bool FZaokraglanieKwot = false;
    int FLpPozycji = 0;
    // The line as it was when its edit began.
    KvnCurrency FWinien;
    KvnCurrency FMa;
    QString FKlucze;
    QString FSymbol;
    QString FTypDotyczy;
    int FDotyczy = 0;
    QString FBilans;
    TKvnDataSetProvider* FprvDokumentyKsiegowe = nullptr;
    TKvnClientDataSet* FDokumentyKsiegowe = nullptr;
    TKvnDataSetProvider* FprvPozDokumentowKsiegowych = nullptr;
    TKvnClientDataSet* FPozDokumentowKsiegowych = nullptr;
    KvnDataSource* FsrcDokumentyKsiegowe = nullptr;
    TKvnDataSetProvider* FprvWykazDokumentow = nullptr;
    TKvnClientDataSet* FWykazDokumentow = nullptr;
    TKvnDataSetProvider* FprvWykazKsiegowan = nullptr;
    TKvnClientDataSet* FWykazKsiegowan = nullptr;
    TKvnDataSetProvider* FprvWykazSald = nullptr;
    TKvnClientDataSet* FWykazSald = nullptr;
    TKvnDataSetProvider* FprvWykazPozycjiSald = nullptr;
    TKvnClientDataSet* FWykazPozycjiSald = nullptr;
    TKvnDataSetProvider* FprvWykazObrotow = nullptr;
    TKvnClientDataSet* FWykazObrotow = nullptr;
    TKvnDataSetProvider* FprvDokumentyKasyBanku = nullptr;
    TKvnClientDataSet* FDokumentyKasyBanku = nullptr;
    TKvnDataSetProvider* FprvPrzelewy = nullptr;
    TKvnClientDataSet* FPrzelewy = nullptr;
    TKvnDataSetProvider* FprvPozycjePrzelewow = nullptr;
    TKvnClientDataSet* FPozycjePrzelewow = nullptr;
};
