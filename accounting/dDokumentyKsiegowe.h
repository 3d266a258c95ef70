#pragma once

#include "framework/dataset/KvnClientDataSet.h"
#include "platform/core/KvnCurrency.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <memory>

class TKvnDataSetProvider;
class TOpisDefDokksiegowego;
class TPlanKont;
class TRoczneDaneFinansowe;

// The accounting-documents module: one per register window or batch run, bound to the yearly
// financial data of its entity and year. It owns the scratch table of the accounts a posting or
// a template names (KontaDekretu), which the posting runs read.
class TdmDokumentyKsiegowe : public QObject {
    Q_OBJECT

public:
    explicit TdmDokumentyKsiegowe(QObject* parent = nullptr);
    ~TdmDokumentyKsiegowe() override;

    TRoczneDaneFinansowe* RoczneDaneFinansowe() const { return FRoczneDaneFinansowe; }
    // nullptr is ignored; the year, entity and default dates follow the yearly data.
    void SetRoczneDaneFinansowe(TRoczneDaneFinansowe* value);
    // The chart of the module's year; nullptr while no yearly data are bound.
    TPlanKont* PlanKont() const;
    int Rok() const { return FRok; }
    int Podmiot() const { return FPodmiot; }
    int Miesiac() const { return FMiesiac; }
    void SetMiesiac(int value);

    int DefinicjaDokKsiegowego() const { return FDefinicjaDokKsiegowego; }
    // Builds the description of the definition for the module's year; 0 or less: none.
    void SetDefinicjaDokKsiegowego(int value);
    TOpisDefDokksiegowego* OpisDefDokksiegowego() const { return FOpisDefDokksiegowego.get(); }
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

    // The header of the current document (one row) and its posting lines by line number.
    TKvnClientDataSet* DokumentyKsiegowe() const { return FDokumentyKsiegowe; }
    TKvnClientDataSet* PozDokumentowKsiegowych() const { return FPozDokumentowKsiegowych; }
    void PozDokumentowOtworz(int ADokument, bool ALast);

    // Posts the header when edited and applies it, in the caller's transaction or one of its own.
    void DokumentyZapisz();
    // Leaves the document: key 0, header closed, posting lines dropped.
    void DokumentyWyczysc();

    // Deletes the document's posting lines in the database: all, or those the condition of the
    // calling code names (the lines' alias is "PK."; its values go in AParams, never in the text).
    void PKUsun(bool BezOtwierania, const QString& AWar = {}, const QVariantList& AParams = {});
    // A posting run saves automatically: the checks of hand entry are skipped.
    bool ZapisAutomatyczny = false;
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

    // Klucze, Konto, TypDotyczy, Dotyczy, Winien, Ma, Wlt_kraj, Wlt_winien, Wlt_ma, Wskaznik,
    // Wspolczynnik, Opis, Symbol, SumaKlasyfikacji, Data, SrodekTrwaly.
    TKvnClientDataSet KontaDekretu;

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

private:
    void UtworzKontaDekretu();
    void UstawZdarzeniaPozycji();
    void PozycjaPrzedZapisem();
    void WalutaSymbolu(const QString& symbol);
    QString BilansKonta(const QString& klucze) const;
    void UstawDomyslneDaty();
    void NowyNaglowek();

    TRoczneDaneFinansowe* FRoczneDaneFinansowe = nullptr;
    int FRok = 0;
    int FPodmiot = 0;
    int FMiesiac = 0;
    int FDefinicjaDokKsiegowego = 0;
    std::unique_ptr<TOpisDefDokksiegowego> FOpisDefDokksiegowego;
    int FKluczDokumentu = 0;
    QDateTime FData_rej;
    QDateTime FData_wyst;
    QDateTime FData_sprzed;
    QDateTime FData_otrz;
    QDateTime FData_plat;
    QDateTime FData_wystKB;
    QString FZbiorczo;
    bool FWCzasieZapisuPozycji = false;
    int FLpPozycji = 0;
    // The line as it was when its edit began.
    KvnCurrency FWinien;
    KvnCurrency FMa;
    QString FKlucze;
    QString FBilans;
    TKvnDataSetProvider* FprvDokumentyKsiegowe = nullptr;
    TKvnClientDataSet* FDokumentyKsiegowe = nullptr;
    TKvnDataSetProvider* FprvPozDokumentowKsiegowych = nullptr;
    TKvnClientDataSet* FPozDokumentowKsiegowych = nullptr;
};
