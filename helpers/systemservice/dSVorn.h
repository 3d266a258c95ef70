#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QVariantList>

class KvnDataSet;
class KvnDataSource;
class KvnField;
class TKvnClientDataSet;
class TKvnDataSetProvider;
class TKvnMemoRecordDataSet;
class TKvnParamList;
struct TKvnAdresatKomunikatow;

// Which messages the received list shows by who has read them; the values are the positions of
// the window's choice.
enum TZakresOdebranych {
    zWszystkie,
    zOdczytaneBiezacy,
    zOdczytaneKtokolwiek,
    zNieodczytaneBiezacy,
    zNieodczytaneNikt
};

// The received list's filter: the days of creation (both included), the task (none at 0 or less),
// the reading range and the user's own condition on K with its values (empty: none).
struct TFiltrOdebranych {
    QDate Od;
    QDate Do;
    int Zadanie = 0;
    int Zakres = zWszystkie;
    QString Warunek;
    QVariantList WarunekParams;
};

// The data of the background system service: task definitions with their settings, the
// schedule, the processes run and the messages with their read marks, with the rules every
// editor of those tables follows. Needs the global session module.
class TdmSVorn : public QObject {
    Q_OBJECT

public:
    explicit TdmSVorn(QObject* owner = nullptr);
    ~TdmSVorn() override;

    TKvnClientDataSet* DefinicjeZadan() const { return m_definicjeZadan; }
    TKvnMemoRecordDataSet* DefinicjeZadanMemo() const { return m_definicjeZadanMemo; }
    TKvnClientDataSet* Harmonogram() const { return m_harmonogram; }
    TKvnClientDataSet* Procesy() const { return m_procesy; }
    TKvnClientDataSet* WykazProcesow() const { return m_wykazProcesow; }
    TKvnClientDataSet* Komunikaty() const { return m_komunikaty; }
    TKvnClientDataSet* OdebraneKomunikaty() const { return m_odebraneKomunikaty; }

    // Load the read marks whenever the current message changes.
    bool SynchronizujOdebrane() const { return m_synchronizujOdebrane; }
    void SetSynchronizujOdebrane(bool on) { m_synchronizujOdebrane = on; }

    void DefinicjeZadanOtworz(const QString& ATyp);
    void DefinicjeZadanAppend();
    void DefinicjeZadanZapisz();
    void DefinicjeZadanAnuluj();
    void DefinicjeZadanUsun();
    void DefinicjeZadanWyczysc();

    void HarmonogramOtworz(bool ATylkoAktualne);
    void HarmonogramAppend();
    void HarmonogramZapisz();
    void HarmonogramAnuluj();
    void HarmonogramUsun();
    void HarmonogramWyczysc();

    // key=name (kind name) lines of the definitions of the kind (all for an empty kind).
    QString SlownikZadan(const QString& ATyp);
    // The section DefinicjePacs of the unit's settings, as a memo text.
    QString DefinicjePacs(int AGabinet);
    // Scheme=name lines of the unit's PACS import schemes.
    QString SchematyPacs(int AGabinet);

    // Opens the messages with the lines and positional values given.
    void KomunikatyOtworz(const QStringList& sql, const QVariantList& params);
    // Opens the messages sent to the addressee that pass the filter, by creation time. The
    // caller has checked that the condition is one SQL condition.
    void OdebraneOtworz(const TKvnAdresatKomunikatow& AAdresat, const TFiltrOdebranych& AFiltr);
    // Records that the logged-in user has read the current message, as of now.
    void ZaznaczOdczytany();

private:
    TKvnClientDataSet* NewDataSet(const QString& name, TKvnDataSetProvider*& provider);
    void CreateMemoRecord();
    void AddCalcFields();

    void DefinicjeZadanBeforePost();
    void DefinicjeZadanBeforeDelete();
    void HarmonogramBeforePost();
    void HarmonogramBeforeDelete();
    void MemoFieldChange(KvnField& field);

    static void DefinicjeZadanMemoCalcFields(KvnDataSet& dataSet);
    void DefinicjeZadanCalcFields(KvnDataSet& dataSet);
    void HarmonogramCalcFields(KvnDataSet& dataSet);
    void ProcesyCalcFields(KvnDataSet& dataSet);
    void KomunikatyCalcFields(KvnDataSet& dataSet);
    void OdebraneCalcFields(KvnDataSet& dataSet);
    void WykazProcesowAfterScroll();
    void KomunikatyAfterScroll();

    QString OpisZadania(int zadanie, int poziom, QString* typ) const;
    static void ApplyUpdates(TKvnClientDataSet& dataSet);
    static bool Editing(const KvnDataSet& dataSet);

    TKvnDataSetProvider* m_prvDefinicjeZadan = nullptr;
    TKvnDataSetProvider* m_prvHarmonogram = nullptr;
    TKvnDataSetProvider* m_prvProcesy = nullptr;
    TKvnDataSetProvider* m_prvWykazProcesow = nullptr;
    TKvnDataSetProvider* m_prvKomunikaty = nullptr;
    TKvnDataSetProvider* m_prvOdebraneKomunikaty = nullptr;

    TKvnClientDataSet* m_definicjeZadan = nullptr;
    TKvnMemoRecordDataSet* m_definicjeZadanMemo = nullptr;
    KvnDataSource* m_srcDefinicjeZadan = nullptr;
    TKvnClientDataSet* m_harmonogram = nullptr;
    TKvnClientDataSet* m_procesy = nullptr;
    TKvnClientDataSet* m_wykazProcesow = nullptr;
    TKvnClientDataSet* m_komunikaty = nullptr;
    TKvnClientDataSet* m_odebraneKomunikaty = nullptr;

    bool m_synchronizujOdebrane = false;
    bool m_zmianyPolMemo = false;
};
