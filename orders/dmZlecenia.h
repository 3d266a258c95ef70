#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

class KvnDataSource;
class TKvnClientDataSet;
class TKvnMemoRecordDataSet;
class TKvnOpenDataObject;
class TobjTestyNFZiPodpisu;
enum class KvnDataSetState;

// The orders module: one order (or the orders of a context) of ZLECENIA in Zlecenia with the
// referral data of its memo DANE in ZleceniaMemo, the procedures of the current order and the
// model vaccination schedule. The caller opens an order by key (0 for a new one), sets its fields
// and saves it with ZleceniaZapisz inside its own transaction.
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
    TKvnClientDataSet* Procedury_zlecenia() const { return m_procedury; }
    TKvnClientDataSet* HarmonogramSzczepien() const { return m_harmonogram; }

    int KluczZlecenia() const { return m_klucz; }
    // Opens the order of the key; 0 or below appends a row with a fresh key from DAJ_ZLECENIE
    // and nothing else set.
    void SetKluczZlecenia(int value);

    // The visit-data object the module works for; nullptr: none. Not owned.
    TobjTestyNFZiPodpisu* objDaneWizyty = nullptr;

    void ZleceniaOtworz(int AKlucz) { SetKluczZlecenia(AKlucz); }
    // The orders of a context, by the object's state (GABINETLEKARSKI: the doctor's office);
    // any other state opens nothing.
    void ZleceniaOtworz(TKvnOpenDataObject& AOpenDataObject, bool AUwzgledniajNaDzisiaj,
                        const QString& ASkrRoot, const QString& ASkrExtension);
    // Posts and writes the order being edited or inserted, in the caller's transaction or one of
    // its own; without ABezRefresh the orders are read again and the saved one made current.
    void ZleceniaZapisz(bool ABezRefresh = false);
    void ZleceniaAnuluj();
    // Deletes the current order, with its procedures and equipment bookings.
    void ZleceniaUsun();
    void ZleceniaWyczysc();
    // The state Zlecenia was in at the last save or cancel.
    KvnDataSetState ZleceniaState() const;

    // The procedures of the current order, by position.
    void OtwarcieProcedurZlecenia();
    // The model vaccination schedule, its active rows only with AAktualne.
    void HarmonogramSzczepienOtworz(bool AAktualne);

private:
    void UtworzZlecenia();
    void UtworzProcedury();
    void UtworzHarmonogram();
    void OtworzZlecenia(const QStringList& sql, const QVariantList& params);
    void PrzedUsunieciem();

    TKvnClientDataSet* m_zlecenia = nullptr;
    TKvnMemoRecordDataSet* m_zleceniaMemo = nullptr;
    KvnDataSource* m_srcZlecenia = nullptr;
    TKvnClientDataSet* m_procedury = nullptr;
    TKvnClientDataSet* m_harmonogram = nullptr;

    int m_klucz = 0;
    int m_stanZlecen = 0;
};
