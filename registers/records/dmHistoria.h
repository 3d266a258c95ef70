#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

class KvnDataSource;
class TKvnClientDataSet;
class TKvnMemoRecordDataSet;
class TKvnOpenDataObject;
class TobjTestyNFZiPodpisu;

// The medical record (HISTORIA): the entries being worked on in Historia with the typed view of
// their memo DANE in HistoriaMemo, a read-only list in WykazHistorii and the enteral-feeding
// positions recorded against an entry. Before an entry changes it asks the guard of data sent,
// settled or signed; saving, deleting and the side updates run in the caller's transaction.
class TdmHistoria : public QObject {
    Q_OBJECT

public:
    // The fields of the memo DANE: field; type; size; section; key.
    static const QStringList kStrukturaDanych;

    explicit TdmHistoria(QObject* owner = nullptr);
    ~TdmHistoria() override;

    TKvnClientDataSet* Historia() const { return m_historia; }
    TKvnClientDataSet* WykazHistorii() const { return m_wykaz; }
    TKvnClientDataSet* PozLeczDojelit() const { return m_pozycje; }
    TKvnMemoRecordDataSet* HistoriaMemo() const { return m_historiaMemo; }
    KvnDataSource* srcHistoria() const { return m_srcHistoria; }

    int KluczHistorii() const { return m_klucz; }
    // Opens the entry; 0 appends a row with a fresh key and nothing else set.
    void SetKluczHistorii(int value);
    void HistoriaOtworz(int AKlucz) { SetKluczHistorii(AKlucz); }
    // The form set of a catalogue procedure, or of a medical-record entry when AProcedura is 0.
    static QString ZestawProcedury(int AProcedura, int AHistoria);
    static QString NazwaProcedury(int AProcedura);
    // Whether the entry goes onto the discharge card (Historia_do_wypisu), and setting it.
    static bool DoWypisu(int AHistoria);
    static void UstawDoWypisu(int AHistoria, bool ADoWypisu);
    // An operation of the stay that another entry may hang under.
    struct TOperacja {
        int klucz = 0;
        QDateTime data;
        QString mkpm;
        QString nazwa;
    };
    // The stay's operations with no parent of their own, but the entry AHistoria, by date.
    static std::vector<TOperacja> OperacjeNadrzedne(int APacjent, int APobyt, int AHistoria);
    // Whether an entry of the stay's record, but a bare examination, was done after AData; an
    // operation also by its end.
    static bool WykonanePo(int APobyt, const QDateTime& AData);
    // The memo DANE and the remarks of the entry; false, both left as they are, when there is
    // no such entry.
    static bool DaneIUwagi(int AHistoria, QString& ADane, QString& AUwagi);
    // The bare examination (no procedure) recorded for the visit at the unit; 0 when none.
    static int BadanieWizyty(int APacjent, int APobyt, int AWizyta, int AZaklad);
    void HistoriaOtworz(TKvnOpenDataObject& AOpenDataObject);
    void ObserwacjeOtworz(TKvnOpenDataObject& AOpenDataObject);
    void PielegniarkeOtworz(TKvnOpenDataObject& AOpenDataObject);
    void WykazHistoriiOtworz(TKvnOpenDataObject& AOpenDataObject);
    void WykazHistoriiOtworz(int APobyt, int AZaklad, int AWizyta);
    void WykazHistoriiOtworz(int AZlecenie);
    void WykazHistoriiOtworzDlaKlucza(int AKlucz);

    void HistoriaTestNFZiPodpisuBeforeInsert(int APacjent, int APobyt, int AWizyta);
    void HistoriaAppend();
    void HistoriaZapisz();
    void HistoriaAnuluj();
    void HistoriaUsun();
    void HistoriaWyczysc();
    void PodlaczMemo();

    void PozLeczDojelitOpenHist(int AHist);
    void PozLeczDojelitAppend(int AZlec, int AHist);
    void PozLeczDojelitZapisz();
    void PozLeczDojelitAnuluj();
    void PozLeczDojelitUsun();
    void PozLeczDojelitWyczysc();

    // The guard asked before changes; nullptr: none. Not owned.
    TobjTestyNFZiPodpisu* objDaneWizyty = nullptr;
    bool ObslugaPACS = false;
    bool ObslugaApteczki = false;
    bool ImportZZewnatrz = false;
    bool WCzasiePodpisu = false;

private:
    void UtworzHistorie();
    void UtworzWykaz();
    void UtworzPozycje();
    void PrzedEdycja();
    void PrzedZapisem();
    void PoZapisie();
    void PrzedUsunieciem();
    void ZasadyPol();
    void OtworzHistorie(const QStringList& warunki, const QVariantList& params);
    void OtworzWykaz(const QStringList& warunki, const QVariantList& params, const QString& porzadek);

    TKvnClientDataSet* m_historia = nullptr;
    TKvnClientDataSet* m_wykaz = nullptr;
    TKvnClientDataSet* m_pozycje = nullptr;
    KvnDataSource* m_srcHistoria = nullptr;
    TKvnMemoRecordDataSet* m_historiaMemo = nullptr;
    int m_klucz = 0;
};
