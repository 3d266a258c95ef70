#pragma once

#include "assets/dmSrodkiLinie.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <array>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class KvnDataSet;
class KvnRecordFields;
class KvnDataSource;
class KvnField;
class TKvnClientDataSet;
class TKvnDataSetProvider;
class TKvnMemoRecordDataSet;
class TKvnSqlQuery;
class TdmDokumentyKsiegowe;
class TobjFinanse;
class TRoczneDaneFinansowe;
class IWyrazenia;
namespace srodki {
struct TLiniaSrodka;
struct TSrodekDokumentu;
struct TSrodkiDokumentu;
} // namespace srodki
class TKvnOpenDataObject;
class TKvnParamList;

// The sums of one asset at the working period, worked out from the document lines that concern it.
// Names are those of the asset record's calculated fields; the balance plan's end in "1".
struct TSumySrodka {
    std::map<QString, double> Wartosci;
    QDateTime DataDostawy;
    QDateTime DataLikwidacji;
    // The lines read: their count, the highest document key, and whether any depreciates (in the
    // working year).
    int IloscLinii = 0;
    int OstatniDokument = 0;
    bool SaAmo = false;
    bool SaAmoWRoku = false;
    double operator[](const QString& name) const {
        const auto it = Wartosci.find(name);
        return it == Wartosci.end() ? 0.0 : it->second;
    }
};

// The one-row depreciation table of an asset: the list row's sums, the month fields U1..U12 and
// U1_1..U1_12, and the totals at the period's close, by field name.
struct TTabelaSrodka {
    std::map<QString, double> Pola;
    double Pole(const QString& name) const {
        const auto it = Pola.find(name);
        return it == Pola.end() ? 0.0 : it->second;
    }
};

// The renovation and modernisation values of one asset in the working year.
struct TRemontySrodka {
    double RemontyOgolem = 0;
    double RemontyBRok = 0;
    double ModernizacjeOgolem = 0;
    double ModernizacjeBRok = 0;
};

// The movements one document line causes for one asset in one plan.
struct TWartosciPozycji {
    int iprzych = 0;
    int irozch = 0;
    double wprzych = 0;
    double wrozch = 0;
    double aprzych = 0;
    double arozch = 0;
    double wkor = 0;
    double akor = 0;
};

// The changes of a document line passed to its asset, one plan at a time.
struct TZmianaSrodka {
    double wp = 0, wr = 0, ap = 0, ar = 0, vt = 0, br = 0, wbo = 0, abo = 0, wkr = 0, akr = 0;
    double kup = 0, nkup = 0, nkup8 = 0, akup = 0, ankup = 0, ankup8 = 0;
    int ilosc = 0;
    bool kasowanie = false;
};

// The fixed-asset register: the assets with their index entries, their documents and lines, the
// depreciation of both plans (the tax plan's fields without a suffix, the balance plan's ending in
// "1") and the datasets of the lists, classification, accounts and inventories.
class TdmSrodki : public QObject {
    Q_OBJECT

public:
    explicit TdmSrodki(QObject* parent = nullptr);
    ~TdmSrodki() override;

    // --- Context ------------------------------------------------------------------------------------
    TobjFinanse* objFinanse() const { return m_objFinanse; }
    void SetobjFinanse(TobjFinanse* value);
    // The yearly data of the working year: the finance context's, or one given directly (a caller
    // without a finance context).
    TRoczneDaneFinansowe* RoczneDaneFinansowe() const { return m_roczne; }
    void SetRoczneDaneFinansowe(TRoczneDaneFinansowe* value) { m_roczne = value; }
    IWyrazenia* dmWyrazenia() const;
    TdmDokumentyKsiegowe* dmDokumentyKsiegowe() const { return m_dk; }
    void SetdmDokumentyKsiegowe(TdmDokumentyKsiegowe* value) { m_dk = value; }
    TdmSrodki* ModulZestawu() const { return m_modulZestawu; }
    void SetModulZestawu(TdmSrodki* value);
    TdmSrodki* Przeniesienie() const { return m_przeniesienie; }
    void SetPrzeniesienie(TdmSrodki* value);
    const QString& WyrazenieNaprawRemontow() const { return m_wyrazenieNapraw; }
    const QString& WyrazenieModernizacji() const { return m_wyrazenieModernizacji; }
    bool CzyWyposazenie = false;
    int RokSrodkowOryg() const { return m_rokOryg; }
    int MiesiacSrodkowOryg() const { return m_miesiacOryg; }
    int RokSrodkow() const { return m_rok; }
    void SetRokSrodkow(int value);
    int MiesiacSrodkow() const { return m_miesiac; }
    void SetMiesiacSrodkow(int value);
    QString Typ_naliczenia;
    QString Typ_dokum;
    bool DekretacjaNaSrodki() const { return true; }
    bool WCzasieImportu = false;
    bool SynchronizacjaDokumentow = false;
    int PoprzedniaIloscPozycji() const { return FIlosc; }
    bool SrodekPrzeniesionyDoUsuniecia() const { return FSrodekPrzeniesionyDoUsuniecia; }
    bool LiczenieTabeli = false;

    // --- Datasets -----------------------------------------------------------------------------------
    // The asset's index entry, opened at its first use after SrodkiOtworz.
    TKvnClientDataSet* Indeks() const {
        OtworzIndeks();
        return m_indeks;
    }
    TKvnClientDataSet* SrodkiTrwale() const { return m_srodki; }
    TKvnMemoRecordDataSet* SrodkiTrwaleMemo() const { return m_srodkiMemo; }
    TKvnClientDataSet* WykazSrodkow() const { return m_wykazSrodkow; }
    TKvnClientDataSet* SrodekPrzeniesiony() const { return m_srodekPrzeniesiony; }
    TKvnClientDataSet* Klasyfikacja() const { return m_klasyfikacja; }
    TKvnClientDataSet* KontaSrodkow() const { return m_kontaSrodkow; }
    TKvnClientDataSet* DokumentySrodkow() const { return m_dokumenty; }
    TKvnMemoRecordDataSet* DokumentySrodkowMemo() const { return m_dokumentyMemo; }
    TKvnClientDataSet* PozycjeDokSrodkow() const { return m_pozycje; }
    TKvnMemoRecordDataSet* PozDokSrodkowMemo() const { return m_pozycjeMemo; }
    TKvnClientDataSet* WykazDokSrodkow() const { return m_wykazDok; }
    TKvnClientDataSet* WykazPozDokSrodkow() const { return m_wykazPozDok; }
    TKvnClientDataSet* Inwentaryzacja() const { return m_inwentaryzacja; }
    TKvnClientDataSet* PozycjeInwent() const { return m_pozycjeInwent; }
    TKvnClientDataSet* RozliczenieInwent() const { return m_rozliczenieInwent; }
    KvnDataSource* srcDokSrodkow() const { return m_srcDok; }
    KvnDataSource* srcPozDokSrodkow() const { return m_srcPoz; }
    TTabelaSrodka& Tabela() { return m_tabela; }
    const TRemontySrodka& Remonty() const { return m_remonty; }

    // --- Assets -------------------------------------------------------------------------------------
    void SrodkiOtworz(int AKlucz);
    // A new asset with a new index entry; with a document its unit, supplier and date, with a set
    // key a member of that set taking the set's description.
    void SrodkiAppend(bool AWyposazenie, KvnDataSet* ADokument, int AZestaw);
    // Raises the first failing test's message.
    void SrodkiTestuj();
    void SrodkiZapisz();
    void SrodkiAnuluj();
    // Deletes the asset; its index entry too when no other asset refers to it.
    void SrodkiUsun();
    void SrodkiWyczysc();
    // The asset's sums are worked out by the record's calculation only on request.
    void SetLiczenieSum(bool value);
    // Copies the asset document's number onto the accounting document made from it.
    void UzgodnijNumerKsiegowy();

    // --- Depreciation -------------------------------------------------------------------------------
    double AmortyzacjaSrodka(int s, int rok, int miesiac, double biezaca, const QString& ABilans,
                             bool nastRok = false, double pWart_og = 0, double pWart_p_roku = 0);
    void AmortyzacjaPozycji();
    // The sums of the asset whose stored fields the dataset's current row carries; with a table
    // the month amounts of the working year too.
    TSumySrodka SumySrodka(const KvnDataSet& DataSet, TTabelaSrodka* dsAmo = nullptr);
    void DoSrodka(const TZmianaSrodka& z, const QString& ABilans);
    TWartosciPozycji WartosciPozycji(const KvnRecordFields& DataSet, int sr, const QString& ABilans) const;
    void TabelaDlaSrodkaOtwarcie();
    void TabelaDlaSrodkaBiezace(const TSumySrodka& ds);
    void TabelaDlaSrodkaSymulacja(int ASrodek, double& APrzychod, double& APrzychod1, int AOstMiesiac,
                                  int AOstMiesiac1);
    void TabelaDlaSrodkaZapis(double APrzychod, double APrzychod1);
    void WyliczRemontyModernizacje(int ASrodek);

    // --- Documents ----------------------------------------------------------------------------------
    void DokumentySrodkowOtwarcie(int ADok);
    void DokumentySrodkowAppend(int AZaklad, bool AKorekta);
    void DokumentySrodkowTestuj();
    void DokumentySrodkowZapisz();
    void DokumentySrodkowAnuluj();
    void DokumentySrodkowUsun();
    void DokumentySrodkowWyczysc();
    // The next free number of the header's series: the highest stored plain number plus 1.
    void PobierzNumerDokumentu();
    void SynchronizujDokument();
    void SynchronizujPozycje();

    void PozycjeDokSrodkowOtwarcie(int ADok, bool AZestaw = false, int APozycja = 0);
    void PozycjeDokSrodkowAppend(int ADok, bool AKorekta, int APozycja = 0);
    void PozycjeDokSrodkowTestujIPrzelicz(TKvnClientDataSet& ADokument);
    void PozycjeDokSrodkowPrzeliczVat(TKvnClientDataSet& ADokument);
    void PozycjeDokSrodkowPrzeliczUsuniecie(TKvnClientDataSet& ADokument, bool ABezDokumentu,
                                            bool AZawszeDoSrodka);
    void PozycjeDokSrodkowUsunVat(TKvnClientDataSet& ADokument);
    void PozycjeDokSrodkowZapisz();
    void PozycjeDokSrodkowAnuluj();
    void PozycjeDokSrodkowUsun();
    void PozycjeDokSrodkowWyczysc();
    void DoDokumentu(KvnDataSet& ADokument, double wp, double wr, double ap, double ar,
                     const QString& ABilans);

    double ZmianaWPrzychodu() const;
    double ZmianaWRozchodu() const;
    double ZmianaAPrzychodu() const;
    double ZmianaARozchodu() const;
    double ZmianaWPrzychodu1() const;
    double ZmianaWRozchodu1() const;
    double ZmianaAPrzychodu1() const;
    double ZmianaARozchodu1() const;
    double ZmianaVat() const;
    double ZmianaBrutto() const;

    // --- Lists, classification, asset accounts, inventories and posting -----------------------------
    // The classification of a group (all groups when empty), ordered by group and code.
    void KlasyfikacjaOtwarcie(const QString& AGrupa);
    void KlasyfikacjaAppend(const QString& AGrupa);
    void KlasyfikacjaZapisz();
    void KlasyfikacjaAnuluj();
    void KlasyfikacjaUsun();
    // The whole classification as parameter text: a section per group, a line code=name per row.
    QString SlownikKlasyfikacji();
    void KontaSrodkowOtwarcie(int ASrodek, int ARok);
    // A new account row of the asset and year proposing the percent still unassigned.
    void KontaSrodkowAppend(int ASrodek, int ARok);
    void KontaSrodkowZapisz();
    void KontaSrodkowAnuluj();
    void KontaSrodkowUsun();
    void KontaSrodkowWyczysc();
    // The conditions on assets (aliases S and I) of the named values, joined with " AND "; every
    // value is bound, appended to AParams in the order of its marker.
    QString WarunkiSrodkow(const TKvnOpenDataObject& AOpenDataObject, QVariantList& AParams) const;

    void WykazSrodkowOtworz(const TKvnOpenDataObject& AOpenDataObject);
    void WykazSrodkowZestawu(int AZestaw);
    void WykazSrodkowSrodekTrwaly(int AKlucz);
    // Closes the list; its record filter is on while a state is set or the caller asks for it.
    void WykazSrodkowWgStanu(const QString& AStan, bool AFiltrujZawsze);

    // One inventory with its lines, or the inventories of a period and kind.
    void InwentaryzacjaOtwarcie(int AKlucz);
    void InwentaryzacjaOtwarcie(int ARok, int AMiesiac, bool ACzyWyposazenie);
    void InwentaryzacjaAppend(int AZaklad);
    // The number proposed for the current inventory: the highest plain number of its series + 1.
    void PobierzNumerInwentaryzacji();
    void InwentaryzacjaZapisz();
    void InwentaryzacjaAnuluj();
    void InwentaryzacjaUsun();
    void InwentaryzacjaWyczysc();
    void PozycjeInwentAppend();
    void PozycjeInwentZapisz();
    void PozycjeInwentAnuluj();
    void PozycjeInwentUsun();
    // Closes the inventory and its lines; the line filter is on for a range above 0.
    void RozniceInwentaryzacyjne(int AZakresRoznicInwent);
    void RozliczenieInwentOtwarcie(const TKvnOpenDataObject& AOpenDataObject);
    void RozlInwentWgStanu(const QString& AStan, bool AFiltrujZawsze);

    // The conditions on documents (alias D, the definition DK) joined with " AND ", every value bound.
    QString WarunkiDokSrodkow(const TKvnOpenDataObject& AOpenDataObject, bool ATestSrodkowWyposazenia,
                              QVariantList& AParams) const;
    void WykazDokSrodkowOtworz(const TKvnOpenDataObject& AOpenDataObject);
    void WykazPozDokSrodkowOtworz(const TKvnOpenDataObject& AOpenDataObject);

    // Posts the current asset document (or only its current line) into the current accounting
    // document of dmDokumentyKsiegowe, each line by itself.
    void DekretujDokument(const std::function<void(const QString&)>& ACalculateDescription,
                          bool ATylkoBiezacaPozycja);
    // --- end of lists, classification, asset accounts, inventories and posting ----------------------

private:
    void UstawZdarzeniaSrodkow();
    void UstawZdarzeniaDokumentow();
    void UstawZdarzeniaPozycji();
    void PrzekazKontekst(TdmSrodki* modul) const;
    void SrodkiTrwaleOblicz(KvnDataSet& d);
    void SrodkiTrwalePrzedZapisem(KvnDataSet& d);
    void SrodkiTrwalePrzedUsunieciem(KvnDataSet& d);
    void SrodkiTrwaleZmianaKsiegowosci();
    void TestPlanu(const QString& ABilans, const QString& opis);
    QString UstawienieDefinicji(const QString& section, const QString& key) const;
    void PozycjeDoPamieci(bool zero);
    void PozycjaPoUsunieciu();
    void PozycjeDokSrodkowOblicz(KvnDataSet& d);
    void DokumentySrodkowOblicz(KvnDataSet& d);
    void ZmianaIlosci();
    void ZmianaVatu(const char* pole);
    double StawkaVat() const;
    double ZmianaPola(const char* pole) const;
    bool DotyczyVat() const;
    void OtworzPrzeniesiony(int AKlucz);
    bool SrodekPrzeniesionyUzywany(int AKlucz, int APomijanyDokument) const;
    TKvnSqlQuery& Zapytanie(std::unique_ptr<TKvnSqlQuery>& q) const;
    // A query of one statement, kept under its name so that the statement stays prepared while a
    // document walks its assets.
    TKvnSqlQuery& Zapytanie(const char* nazwa) const;
    // The current depreciation document's entry of an asset of its unit (AZaklad: the asset's
    // unit, 0 to take only what was read already); null when there is none.
    const srodki::TSrodekDokumentu* SrodekDokumentu(int AKlucz, int AZaklad);
    // The module wrote lines or records of these assets (0s are passed over): their entries go.
    void ZapomnijSrodki(std::initializer_list<int> AKlucze);
    void ZapomnijSrodkiDokumentu();
    // The lines that concern one asset, read by a query of its own.
    std::vector<srodki::TLiniaSrodka> LinieSrodka(int AKlucz) const;

    // --- Lists, classification, asset accounts, inventories and posting (private) --------------------
    void UstawZdarzeniaWykazow();
    void UstawZdarzeniaKlasyfikacji();
    void UstawZdarzeniaInwentaryzacji();
    TKvnParamList& ParametryPodmiotu() const;
    void WykazSrodkowOblicz(KvnDataSet& d);
    bool WykazSrodkowFiltr(KvnDataSet& d);
    void RozliczenieInwentOblicz(KvnDataSet& d);
    bool RozliczenieInwentFiltr(KvnDataSet& d);
    void WykazDokSrodkowOblicz(KvnDataSet& d);
    void WykazPozDokSrodkowOblicz(KvnDataSet& d);
    // The lines of every asset a list's statement selects, read once per opening, and the dates of
    // their first acceptance, the transfer that made them and their liquidation; while the list
    // calculates a row, SumySrodka takes the asset's lines from here instead of a query of its own.
    struct TOdczytWykazu {
        std::unordered_map<int, std::vector<srodki::TLiniaSrodka>> linie;
        std::map<int, std::array<QDateTime, 3>> daty;
    };
    std::unique_ptr<TOdczytWykazu> CzytajLinieWykazu(const QString& AZrodlo, const QVariantList& AParams,
                                                     bool AUzytkownika);
    const std::vector<srodki::TLiniaSrodka>* LinieWykazu(int ASrodek) const;
    bool StanPrzyjety(const KvnDataSet& d, const QString& AFiltr, const TOdczytWykazu* AOdczyt) const;
    // The dictionaries a list reads once per opening are read again at the next.
    void ZapomnijOpisyWykazu();
    QString OpisRodzajuIKlasyfikacji(const KvnDataSet& d, QString& AOpisKlasyfikacji);
    // The asset list of the tables and conditions (aliases I, S, Z, F, O), its lines read with it.
    void OtworzWykazSrodkow(const QStringList& zrodlo, const QVariantList& par, const QString& porzadek,
                            bool uzytkownika);
    void OtworzWykaz(TKvnClientDataSet& d, const QStringList& sql, const QVariantList& params,
                     bool uzytkownika);
    void PozycjeInwentOblicz(KvnDataSet& d);
    // The posting data of the current document line into the definition's accumulators.
    void DekretujPozycje(const QDate& A, const QDate& V);

    std::unique_ptr<TOdczytWykazu> m_odczytWykazu;
    // While a list simulates its depreciation tables, the asset records of all its rows are open
    // in SrodkiTrwale at once, found by key: the simulation needs no statement to open each.
    std::map<int, int> m_pozycjeSrodkow;
    std::unique_ptr<TOdczytWykazu> m_odczytRozliczenia;
    const TOdczytWykazu* m_biezacyOdczyt = nullptr;
    std::map<std::pair<QString, QString>, QString> m_klasyfikacje;
    bool m_klasyfikacjeWczytane = false;
    std::map<int, QString> m_koniecRoku;
    bool m_koniecRokuWczytany = false;
    int FZakresRoznicInwent = 0;
    int FZakresRoznicRozliczInwent = 0;
    int FZgodnoscZakladowRozliczInwent = 0;
    QString FStanRozlInwent;
    // --- end of lists, classification, asset accounts, inventories and posting (private) -------------

    TobjFinanse* m_objFinanse = nullptr;
    TRoczneDaneFinansowe* m_roczne = nullptr;
    TdmDokumentyKsiegowe* m_dk = nullptr;
    QPointer<TdmSrodki> m_modulZestawu;
    QPointer<TdmSrodki> m_przeniesienie;
    QString m_wyrazenieNapraw;
    QString m_wyrazenieModernizacji;
    int m_rokOryg = 0;
    int m_miesiacOryg = 0;
    int m_rok = 0;
    int m_miesiac = 0;

    TKvnClientDataSet* m_indeks = nullptr;
    // The key of the index entry SrodkiOtworz left to be read at its first use.
    mutable std::optional<int> m_indeksDoOtwarcia;
    void OtworzIndeks() const;
    TKvnClientDataSet* m_srodki = nullptr;
    TKvnMemoRecordDataSet* m_srodkiMemo = nullptr;
    KvnDataSource* m_srcSrodki = nullptr;
    TKvnClientDataSet* m_wykazSrodkow = nullptr;
    TKvnClientDataSet* m_srodekPrzeniesiony = nullptr;
    TKvnClientDataSet* m_klasyfikacja = nullptr;
    TKvnClientDataSet* m_kontaSrodkow = nullptr;
    TKvnClientDataSet* m_dokumenty = nullptr;
    TKvnMemoRecordDataSet* m_dokumentyMemo = nullptr;
    TKvnClientDataSet* m_pozycje = nullptr;
    TKvnMemoRecordDataSet* m_pozycjeMemo = nullptr;
    TKvnClientDataSet* m_wykazDok = nullptr;
    TKvnClientDataSet* m_wykazPozDok = nullptr;
    TKvnClientDataSet* m_inwentaryzacja = nullptr;
    TKvnClientDataSet* m_pozycjeInwent = nullptr;
    TKvnClientDataSet* m_rozliczenieInwent = nullptr;
    KvnDataSource* m_srcDok = nullptr;
    KvnDataSource* m_srcPoz = nullptr;
    TTabelaSrodka m_tabela;
    TRemontySrodka m_remonty;
    QString m_filtrStanu;
    QString m_filtrStanuInwentaryzacji;

    // The current line's amounts when it was put into edit, by field name; none for a new line.
    std::map<QString, double> m_pamiec;
    int FIlosc = 0;
    QString FTypVat;
    bool FZmianyVat = false;
    bool FZmianyIlosci = false;
    bool FSrodekPrzeniesionyDoUsuniecia = false;

    std::map<std::pair<QString, int>, QString> m_opisy;
    mutable std::unique_ptr<TKvnSqlQuery> m_qDokumenty;
    mutable std::unique_ptr<TKvnSqlQuery> m_qPozycje;
    mutable std::unique_ptr<TKvnSqlQuery> m_qPomocnicze;
    mutable std::map<std::string, std::unique_ptr<TKvnSqlQuery>> m_zapytania;
    std::unique_ptr<srodki::TSrodkiDokumentu> m_srodkiDokumentu;
};
