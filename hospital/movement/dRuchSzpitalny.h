#pragma once

#include "hospital/movement/dRuchSzpitalnyUnit.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

class KvnDataSet;
class KvnDataSource;
class TKvnClientDataSet;
class TKvnMemoRecordDataSet;
class TKvnOpenDataObject;
class TobjDaneWizyty;

// A list statement with its parameter values, in the order of their marks.
struct TZapytanieListy {
    QStringList sql;
    QVariantList params;
    // The list computes the NFZ message errors of its rows.
    bool bledyZNFZ = false;
    // The condition holds a user's own text: it is read in a read-only transaction.
    bool warunekUzytkownika = false;
};

// The hospital movement of one stay: the hospital-movement record, its main-book numbers, the
// stays on single wards and the passes of a ward stay, with the typed views of the two DANE
// memos. Before a record changes it asks the visit-data object's guards and the data tests; a
// posted ward row moves its patient between beds. Saving runs in the caller's transaction.
class TdmRuchSzpitalny : public QObject {
    Q_OBJECT

public:
    // The fields of the two memos: field; type; size; section; key.
    static const QStringList kStrukturaDanychRuchu;
    static const QStringList kStrukturaRuchuOddzialowego;

    // Needs the global session module.
    explicit TdmRuchSzpitalny(QObject* owner = nullptr);
    ~TdmRuchSzpitalny() override;

    TKvnClientDataSet* DaneRuchuSzpitalnego() const { return m_dane; }
    TKvnClientDataSet* NumeryRuchuSzpitalnego() const { return m_numery; }
    TKvnClientDataSet* RuchOddzialowy() const { return m_ruch; }
    TKvnClientDataSet* PrzepustkiOddzialu() const { return m_przepustki; }
    TKvnMemoRecordDataSet* DaneRuchuSzpitalnegoMemo() const { return m_daneMemo; }
    TKvnMemoRecordDataSet* RuchOddzialowyMemo() const { return m_ruchMemo; }
    KvnDataSource* srcRuchuSzpitalnego() const { return m_srcDane; }
    KvnDataSource* srcRuchuOddzialowego() const { return m_srcRuch; }
    // The read-only list of ward stays (patients of a ward, look-up, history, NFZ archive).
    TKvnClientDataSet* WykazRuchuOddzialowego() const { return m_wykaz; }

    // The visit-data object whose guards, reservation and stays the handlers use; not owned.
    TobjDaneWizyty* FobjDaneWizyty = nullptr;
    // The patient row of the stay: the NFZ tests read it, the date of death is set in it.
    TKvnClientDataSet* FPacjenci = nullptr;
    // While true (the stay object writes its NFZ test results back) the handlers skip the guards,
    // the tests and the beds.
    bool FObslugaBledowDlaNFZ = false;
    int FLozkoPacjenta = 0;
    int FNrSzpitalny = 0;
    int FNrOddzialowy = 0;
    // The hospital discharge mode when the record's edit began; empty for a new record.
    QString FTrybWypisu;

    // Post and apply when edited or inserted; on failure the row is back in edit as it was typed.
    void DaneRuchuSzpitalnegoZapisz();
    void NumeryRuchuSzpitalnegoZapisz();
    void RuchOddzialowyZapisz();
    // Cancel an edit; a cancelled insert also closes the dataset when AZamkniecie is set.
    void DaneRuchuSzpitalnegoAnuluj(bool AZamkniecie);
    void NumeryRuchuSzpitalnegoAnuluj(bool AZamkniecie);
    void RuchOddzialowyAnuluj(bool AZamkniecie);
    void DaneRuchuSzpitalnegoUsun();
    void NumeryRuchuSzpitalnegoUsun();
    void RuchOddzialowyUsun();
    void DaneRuchuSzpitalnegoWyczysc();
    void NumeryRuchuSzpitalnegoWyczysc();
    void RuchOddzialowyWyczysc();

    void PrzepustkiOddzialuOtwarcie(int APobyt, int AZaklad, int AWizyta, bool ALast);
    void PrzepustkiOddzialuAppend();
    void PrzepustkiOddzialuZapisz();
    void PrzepustkiOddzialuAnuluj();
    void PrzepustkiOddzialuUsun();
    void PrzepustkiOddzialuWyczysc();

    // --- Transfer to another ward -------------------------------------------------------------

    // The ward manages its beds (the unit's LOZKA is 'T').
    static bool OddzialZLozkami(int AZaklad);
    // The ward's free beds a patient of that sex may take ('K' or 'M'; any other counts every
    // bed), less the open admission and transfer orders of other patients for the ward; it may
    // be negative. A bed without a unit counts for the ward whose room it stands in.
    static int WolneLozka(int AZaklad, int APacjent, const QString& APlec);
    // The free beds as a dialog shows them: 0 and no bed line for a ward without bed management.
    static int WolneLozkaOddzialu(int AZaklad, int APacjent, const QString& APlec, bool& AObslugaLozek);
    // The stay's rows on the ward, the set a new ward-book number of the ward skips.
    void RuchOddzialowyOtworz(int APobyt, int AZaklad);

    // --- Lists ---------------------------------------------------------------------------------

    // The ward list over a ready condition (joined after the list's own joins) with the values
    // of its parameter marks, in their order.
    void WykazRuchuOddzialowegoOtworz(const QString& AWar, const QString& AOrder,
                                      const QVariantList& AParams = {});
    // The ward list from the filter keys of the named values.
    void WykazRuchuOddzialowegoOtworz(TKvnOpenDataObject& AOpenDataObject);
    void WykazRuchuOddzialowegoWyczysc();

    // The ward printouts' lists of procedures, services and drugs of the ward's stays, the
    // admission room's procedures and the latest hospital movement of each stay, each opened from
    // the filter keys of the named values; a typed "Sql" condition is read in a read-only
    // transaction.
    TKvnClientDataSet* ProceduryOddzialu() const { return m_proceduryOddzialu; }
    TKvnClientDataSet* SwiadczeniaOddzialu() const { return m_swiadczeniaOddzialu; }
    TKvnClientDataSet* LekiOddzialu() const { return m_lekiOddzialu; }
    TKvnClientDataSet* ProceduryIzby() const { return m_proceduryIzby; }
    TKvnClientDataSet* WykazRuchuSzpitalnego() const { return m_wykazSzpitalny; }
    void ProceduryOddzialuOtworz(TKvnOpenDataObject& AOpenDataObject);
    void SwiadczeniaOddzialuOtworz(TKvnOpenDataObject& AOpenDataObject);
    void LekiOddzialuOtworz(TKvnOpenDataObject& AOpenDataObject);
    void ProceduryIzbyOtworz(TKvnOpenDataObject& AOpenDataObject);
    // Over a ready condition (joined after the list's own) with the values of its marks.
    void WykazRuchuSzpitalnegoOtworz(const QString& AWar, const QString& AOrder,
                                     const QVariantList& AParams = {});
    void WykazRuchuSzpitalnegoOtworz(TKvnOpenDataObject& AOpenDataObject);
    // The statements of the lists, as they are opened.
    static TZapytanieListy ZapytanieListyOddzialu(TKvnOpenDataObject& AOpenDataObject, char ARodzaj);
    static TZapytanieListy ZapytanieProceduryIzby(TKvnOpenDataObject& AOpenDataObject);
    static TZapytanieListy ZapytanieWykazuRuchuSzpitalnego(TKvnOpenDataObject& AOpenDataObject,
                                                           const QDate& ADzis);
    // The two book texts become values held in the list, so that a look-up can search and sort
    // by them.
    void SzukanieOddzialowe();
    // The statement the filter keys give on that day; with AKsiegi each row also carries the
    // stay's latest-year book row (columns KKSIEGA, KNUMER, KROK, KZAKLAD, KNOWORODEK, KPRZ, KWYP).
    // Raises on an NFZ set identifier list that is not a list of positive numbers.
    static TZapytanieListy ZapytanieWykazuRuchuOddzialowego(TKvnOpenDataObject& AOpenDataObject,
                                                            const QDate& ADzis, bool AKsiegi = false);
    // Whether the list's state reads the book texts of its rows (the look-up, the patient's
    // history, the ward's patients printout): its statement then brings them along.
    bool KsiegiWykazu() const;

    // --- Look-ups of the ward stay record ---------------------------------------------------

    // The diagnosis codes (CHOROBAZAS1..3, CHOROBAWSP1..3, ORPHANET) of the patient's latest
    // finished ward stay of an earlier hospital stay on the ward; empty when there is none.
    static QVariantMap RozpoznaniaPoprzedniegoPobytu(int APacjent, int APobyt, int AZaklad);
    // The memo text of the patient's latest earlier hospital stay; false when there is none.
    static bool KartaPoprzedniegoPobytu(int APacjent, int APobyt, QString& ADane);
    // The memo text of the patient's latest ward examination on the ward of another stay, dated
    // before the day; false when there is none.
    static bool BadaniePoprzedniegoPobytu(int APacjent, int APobyt, int AZaklad, const QDate& APrzed,
                                          QString& ADane);
    // The latest ward visit of the stay on the ward, 0 when it has none there.
    static int OstatniaWizytaNaOddziale(int APobyt, int AZaklad);
    // The bed of the stay's open ward row (STAN 'O'); 0 without one.
    static int LozkoOtwartegoRuchu(int APobyt);
    // The patient's open row on the ward (state 'O'): its stay, ward and visit; false when he has
    // none there.
    static bool OtwartyRuchNaOddziale(int APacjent, int AZaklad, int& APobyt, int& AZakladRuchu,
                                      int& AWizyta);
    // The key of the admission room's examination of the stay, 0 when it recorded none.
    static int BadanieIzbyPrzyjec(int APacjent, int APobyt, int AZakladIzby);
    // The stay's discharge orders go (inside the caller's transaction).
    static void UsunZleceniaWypisu(int APobyt);
    // The descriptions of the stay's errors from the NFZ portal.
    static QStringList BledyPortalu(int APobyt);

    // --- Ward movement journal -----------------------------------------------------------------

    // The in-memory journal of days and the list of the patients who moved on a day.
    static void UtworzDziennik(KvnDataSet& ADziennik);
    static void UtworzRuchDziennyNazwiska(KvnDataSet& ANazwiska);
    // Fills the journal with one row per day moment from AOd to ADo (each the day plus the
    // hospital-day boundary): the patients present at the start, the day's admissions, takeovers,
    // transfers, discharges and deaths of men, women and children, what remains and the beds.
    // Without a ward (0) every ward counts. The counting is done by the database.
    static void DziennikOddzialu(KvnDataSet& ADziennik, int AZaklad, const QDateTime& AOd,
                                 const QDateTime& ADo);
    // The patients admitted or leaving in the day window [ADzien, ADzien + 1 day), with their
    // book numbers and marks, ordered by name.
    static void RuchDziennyNazwiskaOtworz(KvnDataSet& ANazwiska, int AZaklad, const QDateTime& ADzien);

    // The bed of the stay's open ward row, "<building>, sala <room>, łóżko <number>"; empty
    // when the stay lies in no bed.
    static QString OpisLozkaPobytu(int APobyt);
    // Lines key=name of the wards the ward program handles, by name.
    static QStringList OddzialyProgramu();

    // The hospital-day boundary as a fraction of a day (settings, 0 when unset).
    static double DobaSzpitalna();
    // The book year of an admission: the year of the admission moved back by the boundary.
    static int RokKsiegi(const QDateTime& APrzyjecie);

private:
    void UtworzDane();
    void UtworzNumery();
    void UtworzRuch();
    void UtworzPrzepustki();
    void UtworzWykaz();
    void WykazOblicz(KvnDataSet& d);
    void WykazOpisy(KvnDataSet& d);
    void UtworzListyOddzialu();
    void OtworzListe(TKvnClientDataSet& ALista, const TZapytanieListy& z);
    void ListaOddzialuOblicz(KvnDataSet& d, char ARodzaj);
    // The diagnosis-related group of the ward visit's services, into JGP and JGP_opis.
    void GrupaJGP(KvnDataSet& d, TZapytaniaRuchu& q);
    TKvnMemoRecordDataSet* Memo(const QString& name, const QStringList& struktura, KvnDataSource* source);

    void Zapisz(TKvnClientDataSet& d);
    void Anuluj(TKvnClientDataSet& d, bool AZamkniecie);
    void Usun(TKvnClientDataSet& d);

    void DanePrzedEdycja();
    void DanePrzedZapisem();
    void DanePoZapisie();
    void DanePrzedUsunieciem();
    void DataWypisuSzpitala();
    void RuchPrzedEdycja();
    void RuchPrzedZapisem();
    void RuchPoZapisie();
    void RuchPrzedUsunieciem();
    void DataPrzyjeciaNaOddzial();
    void Lozka(int AStare, int ANowe, int APacjent);
    void PrzepustkaPrzedEdycja();
    void PrzepustkaPrzedZapisem();
    void PrzepustkaOblicz();
    void Straz(KvnDataSet& d, int AWizyta);
    void TestyNFZ(KvnDataSet& d);
    void BladZapisu(const QString& message) const;

    TKvnClientDataSet* m_dane = nullptr;
    TKvnClientDataSet* m_numery = nullptr;
    TKvnClientDataSet* m_ruch = nullptr;
    TKvnClientDataSet* m_przepustki = nullptr;
    TKvnClientDataSet* m_wykaz = nullptr;
    TKvnClientDataSet* m_proceduryOddzialu = nullptr;
    TKvnClientDataSet* m_swiadczeniaOddzialu = nullptr;
    TKvnClientDataSet* m_lekiOddzialu = nullptr;
    TKvnClientDataSet* m_proceduryIzby = nullptr;
    TKvnClientDataSet* m_wykazSzpitalny = nullptr;
    TZapytaniaRuchu m_zListy;
    TKvnMemoRecordDataSet* m_daneMemo = nullptr;
    TKvnMemoRecordDataSet* m_ruchMemo = nullptr;
    KvnDataSource* m_srcDane = nullptr;
    KvnDataSource* m_srcRuch = nullptr;
    TZapytaniaRuchu m_zDane;
    TZapytaniaRuchu m_zNumery;
    TZapytaniaRuchu m_zRuch;
    TZapytaniaRuchu m_zPrzepustki;
    TZapytaniaRuchu m_zWykaz;
    // The book row of a list's row and the doctors of a list being opened, read once for all its rows.
    struct TKsiegaWykazu {
        int numer = 0;
        int rok = 0;
        int zaklad = 0;
        int noworodek = 0;
        QVariant przyjecie;
        QVariant wypis;
    };
    struct TLekarzWykazu {
        QString nazwisko;
        QString imie;
        QString pesel;
        QString symbol;
    };
    // The open list's rows carry their book rows in the K… columns.
    bool m_ksiegiWczytane = false;
    QHash<int, TLekarzWykazu> m_lekarze;
};
