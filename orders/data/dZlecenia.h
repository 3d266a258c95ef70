#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

class KvnDataSet;
class KvnDataSource;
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
    // The orders of a patient or ward for the context named by the object's state; a state or a
    // condition value the module does not know opens nothing.
    void ZleceniaOtworz(TKvnOpenDataObject& AOpenDataObject, bool AUwzgledniajNaDzisiaj,
                        const QString& ASkrRoot, const QString& ASkrExtension);
    // A new order row with a fresh key.
    void ZleceniaAppend();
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
    // Whether changes of an order of that date touch a sent waiting-list report; unless
    // ABeforeEdit, refuses or (for the administrator) asks.
    void TestWysylkiKolejek(const QDateTime& AData, bool ABeforeEdit);

    // The procedures of the current order, by position.
    void OtwarcieProcedurZlecenia();
    // The model vaccination schedule, its active rows only with AAktualne.
    void HarmonogramSzczepienOtworz(bool AAktualne);
    void PozLeczDojelitWyczysc();

private:
    void UtworzZlecenia();
    void UtworzWykaz();
    void UtworzSatelity();
    void OtworzZlecenia(const QStringList& sql, const QVariantList& params);

    void PrzedEdycja();
    void PrzedZapisem();
    void PoZapisie();
    void PrzedUsunieciem();
    void UsunZPortalu();
    void ZmianaKolejki();
    int WizytaZlecenia() const;
    bool RejestracjaKolejki() const;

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
};
