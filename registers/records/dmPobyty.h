#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

class KvnDataSource;
class TdmNumeryKsiag;
class TKvnClientDataSet;
class TKvnMemoRecordDataSet;
class TKvnOpenDataObject;
class TobjTestyNFZiPodpisu;
enum class KvnDataSetState;

// The stays of patients (POBYTY): the stay being worked on in Pobyty with its further texts in
// PobytyMemo, and a list of stays in WykazPobytow. Before a stay changes it asks the owning
// workflow object (the NFZ and signature guard, and the visit data that reserve the stay); book
// and NFZ numbers are given by the numbering service inside the saving transaction.
class TdmPobyty : public QObject {
    Q_OBJECT

public:
    // The fields of the memo DANE: field; type; size; section; key.
    static const QStringList kStrukturaDanych;

    // Needs the global session module.
    explicit TdmPobyty(QObject* owner = nullptr);
    ~TdmPobyty() override;

    TKvnClientDataSet* Pobyty() const { return m_pobyty; }
    TKvnClientDataSet* WykazPobytow() const { return m_wykaz; }
    KvnDataSource* srcPobyty() const { return m_srcPobyty; }
    TKvnMemoRecordDataSet* PobytyMemo() const { return m_pobytyMemo; }

    int KluczPobytu() const { return m_klucz; }
    // Opens the stay; 0 or less appends a new one with a fresh key.
    void SetKluczPobytu(int value);
    void PobytyOtworz(int AKlucz) { SetKluczPobytu(AKlucz); }
    void PobytyOtworz(TKvnOpenDataObject& AOpenDataObject);
    void WykazPobytowOtworz(TKvnOpenDataObject& AOpenDataObject, bool AWszystkieTypyPobytow);
    void PobytyZapisz();
    void PobytyAnuluj();
    void PobytyUsun();
    void PobytyWyczysc();
    void WykazPobytowWyczysc();
    void DaneZEwusDoPobytu();
    KvnDataSetState PobytyState() const;

    // The workflow object asked before edit and delete; not owned.
    TobjTestyNFZiPodpisu* objDaneWizyty = nullptr;
    QString TypWizyty;
    int Zaklad = 0;
    int Wizyta = 0;
    bool ImportZZewnatrz = false;
    bool ObslugaBledowDlaNFZ = false;

private:
    void UtworzPobyty();
    void UtworzWykaz();
    void PrzedEdycja();
    void PrzedZapisem();
    void PrzedZapisemKroki();
    void PrzedUsunieciem();
    void PoZapisie();
    void NumerKsiegi();
    void NumerNFZ();
    void NumerZgloszenia();
    TdmNumeryKsiag& NumeryKsiag();
    bool GrupaRejestracji() const;
    void BladZapisu(const QString& message) const;

    TKvnClientDataSet* m_pobyty = nullptr;
    TKvnClientDataSet* m_wykaz = nullptr;
    KvnDataSource* m_srcPobyty = nullptr;
    TKvnMemoRecordDataSet* m_pobytyMemo = nullptr;
    TdmNumeryKsiag* m_numeryKsiag = nullptr;
    int m_klucz = 0;
    int m_pobytyState = 0;
    QString m_ostatniTytulUbezp;
};
