#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class KvnDataSource;
class TKvnClientDataSet;
class TKvnMemoFileDataSet;
class TKvnMemoRecordDataSet;
class TKvnOpenDataObject;
class TKvnSqlQuery;
class TobjDaneWizyty;
enum class KvnDataSetState;

// The clinic visits module: the current visit of RUCHPRZYCHODNI in RuchPrzychodni with its
// free-text record (the memo DANE) in RuchPrzychodniMemo and its physiotherapy procedures kept in
// the same memo in ProceduryFizjoterapii, the visit list WykazRuchuPrzychodni, and the referral
// list Skierowania, the referrals offered for a visit (filled by the visit-data object from
// earlier visits or orders), held in memory. The clinic object and the hospital-stay object each
// own one and register it under the name "dmRuchPrzychodni"; with an owner set, a visit asks the
// owner's NFZ and signature guard before it changes and records its change afterwards.
class TdmRuchPrzychodni : public QObject {
    Q_OBJECT

public:
    // The fields of the memo DANE: field; type; size; section; key.
    static const QStringList kStrukturaDanych;
    // Lets a record over kStrukturaDanych read the values that older records keep elsewhere.
    static void DawneMiejscaDanych(TKvnMemoRecordDataSet& memo);

    // Needs the global session module for everything but the referral list.
    explicit TdmRuchPrzychodni(QObject* owner = nullptr);
    ~TdmRuchPrzychodni() override;

    // The module registered in a visit object; nullptr when none is.
    static TdmRuchPrzychodni* ZarejestrowanyW(const TKvnOpenDataObject& AObiekt);

    TKvnClientDataSet* RuchPrzychodni() const { return m_ruch; }
    KvnDataSource* srcRuchPrzychodni() const { return m_srcRuch; }
    TKvnMemoRecordDataSet* RuchPrzychodniMemo() const { return m_ruchMemo; }
    TKvnMemoFileDataSet* ProceduryFizjoterapii() const { return m_fizjoterapia; }
    TKvnClientDataSet* WykazRuchuPrzychodni() const { return m_wykaz; }
    // The statement of visits with their procedures, and with their services.
    TKvnClientDataSet* RuchPrzychodniIProcedury() const { return m_procedury; }
    TKvnClientDataSet* RuchPrzychodniISwiadczenia() const { return m_swiadczenia; }
    // KLUCZ, the diagnoses, the referral and insurance-document columns of a visit or order, and
    // the unit the referral was used at (Dla_zaklad, Dla_nazwa).
    TKvnClientDataSet* Skierowania() const { return m_skierowania; }

    // The visit-data object whose guard the visit asks; none for lists and histories.
    TobjDaneWizyty* objDaneWizyty = nullptr;
    // The owner's patient dataset.
    TKvnClientDataSet* Pacjenci = nullptr;
    // Set while NFZ codes are stored: the guard and the before-post steps are skipped.
    bool ObslugaBledowDlaNFZ = false;
    bool ImportZZewnatrz = false;
    // The previous-visit summary only from visits of the same receiving person.
    bool PoprzRuchPrzychMemoOsobaBiezaca = false;
    // The eWUS check of the office, run before a visit of the clinic object is saved; a failure
    // is shown and the save goes on. Set by the clinic object.
    std::function<void()> EwusWGabinecie;

    // The summary of the patient's previous visit in the unit: one row, filled after a new visit
    // is saved and by the office; closed with the visit.
    TKvnClientDataSet* PoprzRuchPrzychMemo() const { return m_poprzednia; }

    // The visit of a stay, unit and visit number.
    void RuchPrzychodniOtworz(int APobyt, int AZaklad, int AWizyta, bool BezAnulowanych);
    // The visit with that NFZ identifier.
    void RuchPrzychodniOtworz(int AID_NFZ);
    // The visits by "pacjent" and "zaklad" (each when above 0) with their date from the day of
    // "HistoriaOd" to the end of the day of "HistoriaDo", by date.
    void RuchPrzychodniOtworz(TKvnOpenDataObject& AOpenDataObject, bool BezAnulowanych);
    void RuchPrzychodniZapisz();
    void RuchPrzychodniAnuluj();
    // Deletes the visit with everything its delete undoes (its entitlements, the order it executed
    // and the card components it did) in one transaction; a refused or failed delete leaves them
    // and the visit as they were.
    void RuchPrzychodniUsun();
    void RuchPrzychodniWyczysc();
    // The state the visit was in at the last save or cancel.
    KvnDataSetState RuchPrzychodniState() const;

    // The insurance document of the patient's latest visit of the last 365 days that has one
    // other than an eWUS answer; raises "Brak danych o ubezpieczeniu" without one.
    void PobierzPoprzednieUbezpieczenie();
    void PobierzDanePoprzedniejWizyty();
    void ZamknijDanePoprzedniejWizyty();
    // The owner's eWUS answer into the visit.
    void DaneZEwusDoGabinetu();

    // The visit list by the caller's own condition and, when given, order.
    void WykazRuchuPrzychodniOtworz(const QString& AWar, const QString& AOrder);
    // The visit list of a request: the request's State word chooses the conditions, its named
    // values give them. Every value is bound; a list of NFZ identifiers must hold whole numbers and
    // NFZ test codes digits only, else the request is refused with EKvnError. A request that asks
    // for nothing leaves the list closed. The caller's own "Sql" condition (with "SqlParams") is
    // read in a read-only transaction when none is open.
    void WykazRuchuPrzychodniOtworz(TKvnOpenDataObject& AOpenDataObject);
    void WykazRuchuPrzychodniWyczysc();
    // The statement of visits with their procedures of a request, as the list; AOrder, when given,
    // replaces "Order". With "DolaczajProceduryZlecone" also the procedures done for the visit
    // elsewhere: assigned to it, done in another unit for its orders, or for their continuations.
    void RuchPrzychodniIProceduryOtworz(TKvnOpenDataObject& AOpenDataObject, const QString& AOrder = {});
    // The statement of visits with their services of a request, as the list.
    void RuchPrzychodniISwiadczeniaOtworz(TKvnOpenDataObject& AOpenDataObject, const QString& AOrder = {});

private:
    void UtworzRuch();
    void UtworzWykaz();
    void PrzedEdycja();
    void PrzedZapisem();
    void PoZapisie();
    void PrzedUsunieciem();
    void NumerNFZ();
    void Ewus();
    void NumerZgloszenia();

    TKvnClientDataSet* m_ruch = nullptr;
    KvnDataSource* m_srcRuch = nullptr;
    TKvnMemoRecordDataSet* m_ruchMemo = nullptr;
    TKvnMemoFileDataSet* m_fizjoterapia = nullptr;
    TKvnClientDataSet* m_wykaz = nullptr;
    std::unique_ptr<TKvnSqlQuery> m_zapytanieWykazu;
    std::unique_ptr<TKvnSqlQuery> m_zapytanieProcedur;
    std::unique_ptr<TKvnSqlQuery> m_zapytanieSwiadczen;
    TKvnClientDataSet* m_procedury = nullptr;
    TKvnClientDataSet* m_swiadczenia = nullptr;
    TKvnClientDataSet* m_skierowania = nullptr;
    TKvnClientDataSet* m_poprzednia = nullptr;
    int m_stanRuchu = 0;
    // The visit being posted is a new one: its previous-visit summary is read after the post.
    bool m_wstawiany = false;
    // The insurance title when the edit began: a change of it concerns the settlement.
    QString m_ostatniTytulUbezp;
};
