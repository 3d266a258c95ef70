#pragma once

#include "framework/program/KvnParamList.h"

#include <QObject>
#include <QStringList>

class KvnDataSource;
class TKvnClientDataSet;
class TKvnMemoRecordDataSet;
class TKvnOpenDataObject;
enum class KvnDataSetState;

// The register of organisational units: one unit of ZAKLADY (or a list after a search) in
// Zaklady, its per-unit settings kept in the memo ZAKLADY.DANE through ZakladyMemo, and the
// guard of deletes.
class TdmZaklady : public QObject {
    Q_OBJECT

public:
    // The fields of the settings memo: field; type; size; section; key.
    static const QStringList kStrukturaUstawien;
    // The unit's name as stored; empty for a key of no unit.
    static QString NazwaZakladu(int AKlucz);
    // A text column of the unit's row without padding (the column a constant of the caller's
    // code, never typed text); empty for a key of no unit.
    static QString PoleZakladu(int AKlucz, const QString& APole);
    // Reads the row of the key into a dataset of another module (a look-up's caller).
    static void OtworzWZbiorze(TKvnClientDataSet& AZbior, int AKlucz);
    // The unit's settings memo (DANE); empty for no unit.
    static TKvnParamList UstawieniaZakladu(int AKlucz);

    // Needs the global session module.
    explicit TdmZaklady(QObject* owner = nullptr);
    ~TdmZaklady() override;

    TKvnClientDataSet* Zaklady() const { return m_zaklady; }
    KvnDataSource* srcZaklady() const { return m_srcZaklady; }
    TKvnMemoRecordDataSet* ZakladyMemo() const { return m_zakladyMemo; }

    int KluczZakladu() const { return m_klucz; }
    void SetKluczZakladu(int key);
    // The financial entity given to new units; 0: none.
    int Podmiot = 0;

    void ZakladyOtworz(int AKlucz) { SetKluczZakladu(AKlucz); }
    // Only the state SZUKANIE opens anything.
    void ZakladyOtworz(TKvnOpenDataObject& AOpenDataObject);
    void ZakladyZapisz();
    void ZakladyAnuluj();
    void ZakladyUsun();
    void ZakladyWyczysc();

    KvnDataSetState StanPrzedZapisem() const;

private:
    void PrzedUsunieciem();
    void OpisProcedury();

    TKvnClientDataSet* m_zaklady = nullptr;
    KvnDataSource* m_srcZaklady = nullptr;
    TKvnMemoRecordDataSet* m_zakladyMemo = nullptr;
    int m_klucz = 0;
    int m_stanPrzedZapisem = 0;
};
