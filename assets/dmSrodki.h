#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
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
    TKvnClientDataSet* Indeks() const { return m_indeks; }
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
