#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <map>
#include <memory>

class KvnDataSet;
class KvnDataSource;
class EKvnError;
struct TDanePozycjiLekow;
struct TStanyWykazuLekow;
class TKvnSqlQuery;
class TKvnClientDataSet;
class TKvnMemoRecordDataSet;
class TKvnOpenDataObject;
class TdmLaboratorium;
class TobjTestyNFZiPodpisu;
enum class KvnDataSetState;

// The orders module: every order, referral, booking and instruction about a patient is a row of
// ZLECENIA. Zlecenia holds one order (or the orders of a context) with the referral data of its
// memo DANE in ZleceniaMemo; WykazZlecen the order registers; the other datasets the satellites of
// an order (procedures, drug positions, enteral-nutrition plan, vaccination schedule, patient-card
// definitions, P1 history). Each user makes its own module; the caller opens an order by key (0
// for a new one) or a context, sets its fields and saves it with ZleceniaZapisz inside its own
// transaction. The rules before edit, post and delete run on the dataset's events.
class TdmZlecenia : public QObject {
    Q_OBJECT

public:
    // The fields of the memo DANE: field; type; size; section; key.
    static const QStringList kStrukturaDanych;

    explicit TdmZlecenia(QObject* owner = nullptr);
    ~TdmZlecenia() override;

    TKvnClientDataSet* Zlecenia() const { return m_zlecenia; }
    TKvnMemoRecordDataSet* ZleceniaMemo() const { return m_zleceniaMemo; }
    KvnDataSource* srcZlecenia() const { return m_srcZlecenia; }
    TKvnClientDataSet* WykazZlecen() const { return m_wykaz; }
    TKvnClientDataSet* Procedury_zlecenia() const { return m_procedury; }
    TKvnClientDataSet* Poz_zlec_lekow() const { return m_pozLekow; }
    TKvnClientDataSet* WykazPoz_zlec_lekow() const { return m_wykazPozLekow; }
    TKvnClientDataSet* WykazZlecLekow() const { return m_wykazZlecLekow; }
    TKvnClientDataSet* HarmonogramSzczepien() const { return m_harmonogram; }
    TKvnClientDataSet* DefinicjeKartPacjenta() const { return m_definicje; }
    TKvnClientDataSet* SklDefinicjiKartPacjenta() const { return m_sklDefinicji; }
    TKvnClientDataSet* Skierowania_P1() const { return m_skierowaniaP1; }
    TKvnClientDataSet* PozLeczDojelit() const { return m_pozLeczDojelit; }

    int KluczZlecenia() const { return m_klucz; }
    // Opens the order of the key; 0 or below appends a row with a fresh key from DAJ_ZLECENIE
    // and nothing else set.
    void SetKluczZlecenia(int value);

    // The workflow object of the current visit; when set, edits of physician's drug orders run
    // the NFZ and signature guard and queued orders of a registration unit meet the NFZ report
    // lock. Not owned.
    TobjTestyNFZiPodpisu* objDaneWizyty = nullptr;
    // Describes laboratory card items. Not owned.
    TdmLaboratorium* dmLaboratorium = nullptr;
    // Set while procedures are made in bulk: guards and procedure descriptions wait.
    bool TworzenieWykazuProcedur = false;
    // No queue numbering at post.
    bool BlokadaTestuKolejki = false;
    // No NFZ report lock.
    bool BlokadaTestuKolejkiZZapisem = false;
    bool WCzasieSynchronizacji = false;
    bool SynchronizacjaNaglowka = false;
    bool SynchronizacjaPozycji = false;
    // Set while the order is being signed: the guard before edit is skipped.
    bool WCzasiePodpisu = false;
    // Rows written back by the NFZ central waiting-list exchange: no edit, post or data-test rules.
    bool DoKolceDilo = false;
    int PL_wybrano = 0;
    // DATA of the order when its edit began; 0 (invalid) for a new row.
    QDateTime PoprzedniaDataZlecenia;
    // The order falls in a month whose waiting-list report was sent to NFZ.
    bool ZmianaKolejkiNiedopuszczalna() const { return m_zmianaKolejkiNiedopuszczalna; }

    void ZleceniaOtworz(int AKlucz) { SetKluczZlecenia(AKlucz); }
    // Every order of the stay.
    void ZleceniaPobytuOtworz(int APobyt);
    // The stay's waiting-list entry (TYP 'C', STAN 'D'), when it has one.
    void ZleceniaOczekujacePobytuOtworz(int APobyt);
    // The orders a batch selects by its own conditions (values bound by position).
    void ZleceniaWgWarunkowOtworz(const QStringList& ASql, const QVariantList& AParams) {
        OtworzZlecenia(ASql, AParams);
    }
    // Every order of a patient of the kinds an office lists, in the order of the office's list: a
    // printout of many visits reads them once and sorts them out to its visits.
    void ZleceniaGabinetowPacjentaOtworz(int APacjent);
    // The orders of a patient or ward for the context named by the object's state; a state or a
    // condition value the module does not know opens nothing.
    void ZleceniaOtworz(TKvnOpenDataObject& AOpenDataObject, bool AUwzgledniajNaDzisiaj,
                        const QString& ASkrRoot, const QString& ASkrExtension);
    // A new order row with a fresh key.
    void ZleceniaAppend();
    // The active units of the group that the module serves, by name: key and name.
    static QList<std::pair<int, QString>> JednostkiObslugiwane(const QString& AGrupa);
    // Posts and writes the order being edited or inserted, in the caller's transaction or one of
    // its own: a new row by its non-empty columns, an edited one by all. Without ABezRefresh the
    // orders are read again and the saved one made current.
    void ZleceniaZapisz(bool ABezRefresh = false);
    void ZleceniaAnuluj();
    // Deletes the current order after the rules before delete, with its procedures and
    // equipment bookings.
    void ZleceniaUsun();
    void ZleceniaWyczysc();
    // The guard before a new order is written for the patient, stay and visit.
    void ZleceniaTestNFZiPodpisuBeforeInsert(int APacjent, int APobyt, int AWizyta);
    // The state Zlecenia was in at the last save or cancel.
    KvnDataSetState ZleceniaState() const;

    // The order register of the context named by the object's state.
    void WykazZlecenOtworz(TKvnOpenDataObject& AOpenDataObject);

    // Numbers the dataset's current order in its unit's yearly waiting queue.
    void NrKolejki(KvnDataSet& DataSet);
    // The patient may be put in a waiting queue: a PESEL or an identity document's type and
    // number, or, for a child under one year, the insured person's.
    static bool ZidentyfikowanyDoKolejki(int APacjent);
    // Whether changes of an order of that date touch a sent waiting-list report; unless
    // ABeforeEdit, refuses or (for the administrator) asks.
    void TestWysylkiKolejek(const QDateTime& AData, bool ABeforeEdit);

    // --- Drug orders and their positions ---------------------------------------------------
    // The stay's drug orders (the unit's only with AZaklad and ABiezacy) and all their positions;
    // with ANaKoniec the last order is made current; ASynchro names the side that drives.
    void ZleceniaLekarskieOtworz(int APacjent, int APobyt, int AZaklad, bool ABiezacy, bool ANaKoniec,
                                 const QString& ASynchro);
    // The unit's drug orders of the stay in force on the day of ANaKiedy, and the positions of
    // the latest of them.
    void ZleceniaLekarskieOtworz(int APacjent, int APobyt, int AZaklad, const QDateTime& ANaKiedy);
    // One drug order and its positions.
    void ZleceniaLekarskieOtworz(int AKlucz);
    // "N": moving among the orders finds their first position; "P": moving among the positions
    // finds their order; anything else: neither.
    void Synchronizuj(const QString& AKod);
    // A new position of the current order, numbered after the order's highest.
    void Poz_zlec_lekowAppend();
    // Posts and writes the position; when the database refuses it the row is back in edit as
    // it was typed and the error passes on.
    void Poz_zlec_lekowZapisz();
    void Poz_zlec_lekowAnuluj();
    void Poz_zlec_lekowUsun();
    void Poz_zlec_lekowWyczysc();
    // The drug positions across the ward's patients with stock, price and daily quantities.
    void WykazZlecLekowOtworz(TKvnOpenDataObject& AOpenDataObject);
    // The stay's drug order before this one (the greatest key below it); false when none.
    struct TPoprzednieZlecenie {
        int klucz = 0;
        QDateTime data;
        QDateTime wykData;
        QString stan;
    };
    bool PoprzednieZlecenieLekarskie(int AKlucz, int APobyt, TPoprzednieZlecenie& APoprzednie) const;
    // Closes a drug order on the day (WYK_DATA, STAN 'Z'), in the caller's transaction.
    void ZamknijZlecenieLekarskie(int AKlucz, const QDate& ADzien);
    // Moves every position of the order to the day, in the caller's transaction.
    void DataPozycjiZlecenia(int AKlucz, const QDate& ADzien);
    // The diet of the patient's newest drug order of the stay, ward and visit; false when none.
    bool DietaOstatniegoZlecenia(int APacjent, int APobyt, int AZaklad, int AWizyta, QString& ADieta,
                                 QString& AOpisDiety) const;

    // --- The nurse's drug list --------------------------------------------------------------
    // Builds the list from the loaded positions, from the current one to the end; with a
    // patient and a ward store each row shows the patient's stock of its drug.
    void Poz_zlec_lekow_DoWykazu(int APacjent, int AZaklad, const QDateTime& AData,
                                 const QString& ATypWizyty);
    // Sets (AFiltr) or clears the filter by drug group, times of day and hours (';'-lists) and
    // counts the ticked rows left visible.
    void FiltrujWykazPoz_zlec_lekow(bool AFiltr, const QString& AGrupaLekow, const QString& APoraPodania,
                                    const QString& AGodz_podania);

    // --- Procedures of an order --------------------------------------------------------------
    // The procedures of the current order, by position, with those of its booked equipment
    // added and saved when missing.
    void OtwarcieProcedurZlecenia();
    void NowaProceduraZlecenia(int AProc);
    void Procedury_zleceniaZapisz();
    void Procedury_zleceniaAnuluj();
    // A deletion the database refuses is taken back and the error passed on.
    void Procedury_zleceniaUsun();
    void Procedury_zleceniaWyczysc();
    // Writes the procedures of a new order from the list's rows (procedura, uwagi), numbered
    // 1, 2, ... in list order; an empty list writes nothing.
    void UtworzProcedury(int AZlec, KvnDataSet& ADataSet);
    // Appends the order's procedures to the list (procedura, OpisProcedury, MKPM, Symbol, Uwagi).
    void PrzepiszProcedury(int AZlec, KvnDataSet& ADataSet);

    // --- The enteral-nutrition plan ---------------------------------------------------------
    // The order's plan rows, with AHist its administrations too; ABezBlokad leaves out blocked
    // rows.
    void PozLeczDojelitOpenZlec(int AZlec, bool AHist, bool ABezBlokad);
    // A new plan row of the order for the day after the plan's last.
    void PozLeczDojelitAppend(int AZlec);
    void PozLeczDojelitZapisz();
    void PozLeczDojelitAnuluj();
    void PozLeczDojelitUsun();
    void PozLeczDojelitWyczysc();

    // --- Vaccination schedule, patient-card definitions, P1 history of a referral -----------
    // The model vaccination schedule, its active rows only with AAktualne.
    void HarmonogramSzczepienOtworz(bool AAktualne);
    void HarmonogramSzczepienAppend();
    void HarmonogramSzczepienZapisz();
    void HarmonogramSzczepienAnuluj();
    void HarmonogramSzczepienUsun();
    void DefinicjeKartPacjentaOtworz(const QString& ATyp);
    void DefinicjeKartPacjentaAppend(const QString& ATyp);
    void DefinicjeKartPacjentaZapisz();
    void DefinicjeKartPacjentaAnuluj();
    void DefinicjeKartPacjentaUsun();
    void SklDefinicjiKartPacjentaOtworz(int ADefinicja, bool ATylkoAktywne);
    void SklDefinicjiKartPacjentaAppend();
    void SklDefinicjiKartPacjentaZapisz();
    void SklDefinicjiKartPacjentaAnuluj();
    void SklDefinicjiKartPacjentaUsun();
    // All components of the current definition.
    void SynchronizujDefKartyPac();
    // The current order's P1 history, unless it is open for that order already.
    void Skierowania_P1Otwarcie();
    void Skierowania_P1Append();
    void Skierowania_P1Zapisz();
    void Skierowania_P1Wyczysc();
    void Skierowania_P1Usun();
    // The unit's stock of each product still valid on the day (4 places) and its minimum, read
    // for all the products at once; a product with neither is missing from the answer.
    struct TStanProduktu {
        double stan = 0;
        double minimum = 0;
    };
    static std::map<int, TStanProduktu> StanyProduktow(int AZaklad, const QList<int>& AProdukty,
                                                       const QDate& ADzien);
    // The stylesheet of P1 documents the system keeps; empty when none.
    static QString TransformataP1();

private:
    void UtworzZlecenia();
    void UtworzWykaz();
    void UtworzSatelity();
    void UstawPozycjeLekow();
    void UstawWykazPozycjiLekow();
    void UstawProcedury();
    void UstawPlanDojelitowy();
    void UstawRejestry();
    void OtworzZlecenia(const QStringList& sql, const QVariantList& params);

    void PrzedEdycja();
    void PrzedZapisem();
    void PoZapisie();
    void PrzedUsunieciem();
    void UsunZPortalu();
    void ZmianaKolejki();
    int WizytaZlecenia() const;
    bool RejestracjaKolejki() const;

    // Satellites of an order: posting and writing a row kept in edit when the database refuses
    // it, the message of a position number taken meanwhile, and the order's key and visit.
    void ZapiszPozycje(TKvnClientDataSet& d, const char* pozycja, const std::function<int()>& nastepny);
    void BladPozycji(TKvnClientDataSet& d, const EKvnError& error, const char* pozycja);
    int KluczBiezacegoZlecenia() const;
    void StrazPozycjiLekow(bool ADelete);
    void PoZapisiePozycjiLekow();
    void DawkaZlecenia(KvnDataSet& d, bool AZIlosci);
    void PoPrzewinieciuZlecen();
    void PoPrzewinieciuPozycji();
    void OtworzPozycjeLekow(const QStringList& sql, const QVariantList& params);
    QString NastepnaDoba(int AZlec) const;

    TKvnClientDataSet* m_zlecenia = nullptr;
    TKvnMemoRecordDataSet* m_zleceniaMemo = nullptr;
    KvnDataSource* m_srcZlecenia = nullptr;
    TKvnClientDataSet* m_wykaz = nullptr;
    TKvnClientDataSet* m_procedury = nullptr;
    TKvnClientDataSet* m_pozLekow = nullptr;
    TKvnClientDataSet* m_wykazPozLekow = nullptr;
    TKvnClientDataSet* m_wykazZlecLekow = nullptr;
    TKvnClientDataSet* m_harmonogram = nullptr;
    TKvnClientDataSet* m_definicje = nullptr;
    TKvnClientDataSet* m_sklDefinicji = nullptr;
    TKvnClientDataSet* m_skierowaniaP1 = nullptr;
    TKvnClientDataSet* m_pozLeczDojelit = nullptr;

    int m_klucz = 0;
    int m_stanZlecen = 0;
    bool m_wPortalu = false;
    bool m_zmianaKolejkiNiedopuszczalna = false;
    QString m_zleceniaW_kolejce;
    QString m_zleceniaPrzypadek;

    // Drug positions and the nurse's list (the F fields of the module's state).
    bool m_wyliczanieDawki = false;
    bool m_pozLekowDoWykazu = false;
    bool m_filtrPozLekow = false;
    QString m_filtrGrupaLekow;
    QString m_filtrPoraPodania;
    QString m_filtrGodzPodania;
    // While the nurse's list is built: what its positions read of the stores, read once for all.
    std::shared_ptr<TDanePozycjiLekow> m_danePozycji;
    std::shared_ptr<TStanyWykazuLekow> m_stanyWykazu;
    // The statement that reads them, prepared once for all the builds of the list.
    std::shared_ptr<TKvnSqlQuery> m_zapytanieWykazu;
    // The ticked state of the list row being edited, so that only a real change counts.
    bool m_wybraneWEdycji = false;
    // The position of the enteral-plan row being inserted (0: none), which has no administrations.
    int m_wstawianaPozycjaPlanu = 0;
};
