#pragma once

#include <QHash>
#include <QObject>

class KvnDataSet;
class TKvnClientDataSet;
class TKvnOpenDataObject;

// The procedures catalogue (PROCEDURY: ICD-9 procedures with their symbols, NFZ codes, prices and
// versions) and the procedures of organisational units (PROCEDURYZAKLADU), as the catalogue's
// windows, the laboratory and the look-ups keep and list them.
class TdmProcedury : public QObject {
    Q_OBJECT

public:
    explicit TdmProcedury(QObject* owner = nullptr);
    ~TdmProcedury() override;

    TKvnClientDataSet* Procedury() const { return m_procedury; }
    TKvnClientDataSet* WykazProcedur() const { return m_wykaz; }
    TKvnClientDataSet* ProceduryZakladu() const { return m_proceduryZakladu; }

    // While true the checks before saving a procedure are skipped (bulk import).
    bool WczasieImportu() const { return m_wczasieImportu; }
    void SetWczasieImportu(bool value) { m_wczasieImportu = value; }

    // Opens the one procedure of the key.
    void ProceduryOtworz(int AKlucz);
    // Closes the procedure: a data object selects nothing.
    void ProceduryOtworz(TKvnOpenDataObject& AOpenDataObject);

    // The procedures whose ICD-9 code, symbol or NFZ code begins with the named values "MKPM",
    // "Symbol", "KodBadaniaNFZ", whose name contains "Nazwa", of the type "Typ", active ("Aktywna"
    // T) or inactive (N), of the unit "zaklad" ("DlaZakladu"), of the newest catalogue version
    // and settled with the NFZ ("DlaNFZ"); in the order of "Order", by default by ICD-9 code,
    // symbol or name, whichever was asked for first.
    void WykazProcedurOtworz(TKvnOpenDataObject& AOpenDataObject);

    // A new procedure with a key of its own, opened alone when nothing is open.
    void ProceduryAppend();
    // Posts the procedure after its checks and writes it.
    void ProceduryZapisz();
    // Cancels the edit; a cancelled new procedure closes the dataset.
    void ProceduryAnuluj();
    // Deletes the procedure with its units' rows, unless the medical record or a price list
    // uses it.
    void ProceduryUsun();
    void ProceduryWyczysc();

    // Ties the procedure to the unit (opened on that pair when nothing is open); written at once
    // unless ABezZapisu.
    void PodlaczProcedureZakladu(int AZaklad, int AProcedura, bool ABezZapisu);
    void OdlaczProcedureZakladu();
    void ProceduryZakladuZapisz();
    void ProceduryZakladuAnuluj();
    // Opens the caller's dataset on the procedure of the key, with all its columns.
    static void ProceduraDoZbioru(TKvnClientDataSet& AZbior, int AKlucz);
    // The name, ICD-9 code and symbol of the procedure of the key (NAZWA, MKPM, SYMBOL, trimmed);
    // empty texts when there is none.
    static QHash<QString, QString> OpisProcedury(int AKlucz);
    // The first active procedure of the ICD-9 code, by key; 0 when there is none.
    static int ProceduraICD9(const QString& AKod);
    // Whether the unit has any procedure of its own.
    bool MaProceduryZakladu(int AZaklad);

    // Appends every ICD-10 row, by chapter, group, subgroup and code, to the tree look-up's rows:
    // the chapter (Rozdzial), the group (Key1), the code (Key2, and Result with the fourth
    // character after a dot), the description (Name2 and Opis). The ICD-10 dictionary is
    // read only here.
    static void ICD10DoDrzewa(KvnDataSet& ADane);

private:
    void PrzedZapisemProcedury();
    void PrzedUsunieciemProcedury();
    void OpisProceduryZakladu();

    TKvnClientDataSet* m_procedury = nullptr;
    TKvnClientDataSet* m_wykaz = nullptr;
    TKvnClientDataSet* m_proceduryZakladu = nullptr;
    bool m_wczasieImportu = false;
};
