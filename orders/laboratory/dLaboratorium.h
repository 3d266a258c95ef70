#pragma once

#include "framework/program/KvnParamList.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <memory>

class KvnDataSource;
class TKvnClientDataSet;
class TKvnDataSetProvider;
class TKvnMemoEditObject;
class TKvnMemoRecordDataSet;
class TKvnOpenDataObject;

// The data side of laboratory work: the current laboratory unit with the procedures it performs
// and the measured concepts of each, the tests chosen in a laboratory order, the import schemes,
// the results kept in the medical record turned into a flat table, a pivot by day and a
// cross-table, and the datasets of the laboratory's own work (admissions, order items, samples,
// measurements) with the external order numbers and the closing of an order. Each user makes
// its own module; nothing is read before the laboratory is asked for.
class TdmLaboratorium : public QObject {
    Q_OBJECT

public:
    explicit TdmLaboratorium(QObject* owner = nullptr);
    ~TdmLaboratorium() override;

    // 0 is read as the installation's laboratory; a new value rebuilds the component list.
    int GetLaboratorium();
    void SetLaboratorium(int Value);
    int Laboratorium() { return GetLaboratorium(); }
    // The first active laboratory unit (group 'L') served by the program; 0 when there is none.
    static int LaboratoriumInstalacji();
    const TKvnParamList& SchematyImportu();
    bool PodlaczanieSkladnikowProc() const { return m_podlaczanieSkladnikowProc; }
    void SetPodlaczanieSkladnikowProc(bool value);

    TKvnClientDataSet* WykazProcedurLab() const { return m_wykazProcedurLab; }
    TKvnClientDataSet* WykazPojec() const { return m_wykazPojec; }
    TKvnClientDataSet* SkladnikiZlecenia() const { return m_skladniki; }
    TKvnClientDataSet* WykazBadanLaboratorium() const { return m_wykazBadan; }
    TKvnMemoRecordDataSet* WykazBadanMemo() const { return m_wykazBadanMemo; }
    TKvnMemoEditObject* MemoEditWykazuBadan() const { return m_memoEdit.get(); }
    TKvnClientDataSet* WykazBadanWTabeli() const { return m_wykazBadanWTabeli; }
    TKvnClientDataSet* BadaniaWgRodzaju() const { return m_badaniaWgRodzaju; }
    TKvnClientDataSet* BadaniaDoCrossTab() const { return m_badaniaDoCrossTab; }
    TKvnClientDataSet* RuchLaboratorium() const { return m_ruchLaboratorium; }
    TKvnClientDataSet* ZleceniaPracLab() const { return m_zleceniaPracLab; }
    TKvnClientDataSet* ProbkiLabor() const { return m_probkiLabor; }
    TKvnClientDataSet* PomiaryLabor() const { return m_pomiaryLabor; }
    TKvnClientDataSet* WykazZlecenPracLab() const { return m_wykazZlecenPracLab; }
    TKvnClientDataSet* WykonaneBadaniaLab() const { return m_wykonaneBadaniaLab; }
    TKvnClientDataSet* BuforZlecen() const { return m_buforZlecen; }

    // Lines key=name of the laboratory's active workshops, by name.
    QString SlownikPracowni();
    // Lines identifier=name of the import schemes.
    QString SlownikSchematowImportu();

    void WykazProcedurLabOtworz(int ALab, const QString& ASchemat = {});
    void WykazPojecOtworz(const QString& AZest);
    // The name a test or a concept of a component is kept under in an order's chosen-tests text.
    static QString IdentyfikatorWyboru(const QString& AIdent);
    // Marks the components chosen in the order's chosen-tests text.
    void OdczytZleceniaLab(int ALab, const QString& ADane);
    // The names of the procedures chosen in a stored choice, each once in a row, as the current
    // laboratory (the installation's when none is) offers them, joined with ", "; empty without
    // a laboratory. AZPojeciami also names a procedure of which only some concepts were chosen.
    QString NazwyWybranychProcedur(const QString& AWybor, bool AZPojeciami);
    // The fields of the components list a printout shows (SkladnikiZleceniaDruk).
    static void UtworzSkladnikiDruku(TKvnClientDataSet& ADruk);
    // The components list of a printout rebuilt from the order read last: one row, the first
    // component, for each chosen procedure of a workshop among AZaznaczone, or of any workshop
    // of AWszystkie (any at all when that is empty) when none is ticked.
    void SkladnikiDoDruku(TKvnClientDataSet& ADruk, const QList<int>& AZaznaczone,
                          const QList<int>& AWszystkie);

    void PodlaczMemoWykazuBadan(int ALab);
    void OdlaczMemoWykazuBadan();
    void UtworzTabeleBadan(int ALab);
    void WykazBadanOtworz(TKvnOpenDataObject& AOpenDataObject);
    void WykazBadanOtworz(int AZlecenie);
    void WykazDoTabeli();
    void TabelaDoUkladuRodzajowego();
    void TabelaDoCrossTab();

    void ZleceniaDoWysylki(const QString& ASchemat, int AOpoznienieMin);
    void ZleceniaDoWysylki(int APacjent, int APobyt, int AZlecenie, int AZlecZew, const QString& ASymbolProc);
    void ZleceniaDoWysylki(int APacjent, int APobyt, int AZlecenie, int AZlecZew, const QString& ASymbolProc,
                           const QString& ASchemat);
    void WykazZlecenOtworz(TKvnOpenDataObject& AOpenDataObject);
    void WykonaneBadaniaLabOtworz(TKvnOpenDataObject& AOpenDataObject);

    // Closes the order once none of its items is waiting or being done.
    void ZakonczenieZlecenia(int AZlecenie, const QDateTime& AWyk_data);
    void WyczyscBufor();
    void ZlecenieDoBufora();

    void RuchLaboratoriumAppend();
    void RuchLaboratoriumZapisz();
    void RuchLaboratoriumAnuluj();
    void RuchLaboratoriumUsun();
    void RuchLaboratoriumWyczysc();
    void ZleceniaPracLabAppend();
    void ZleceniaPracLabZapisz();
    void ZleceniaPracLabAnuluj();
    void ZleceniaPracLabUsun();
    void ZleceniaPracLabWyczysc();
    void ProbkiLaborAppend();
    void ProbkiLaborZapisz();
    void ProbkiLaborAnuluj();
    void ProbkiLaborUsun();
    void ProbkiLaborWyczysc();
    void PomiaryAppend();
    void PomiaryZapisz();
    void PomiaryAnuluj();
    void PomiaryUsun();
    void PomiaryWyczysc();

private:
    void BudujSkladniki();
    void FiltrujSkladniki();
    void OtworzWykazZlecen(TKvnClientDataSet& d, const QString& warunki, const QVariantList& params,
                           const QString& porzadek, const QString& sql = {});
    void PrzedZapisemPozycji();
    void NumerZewnetrzny();
    void PoZapisieRuchu(bool nowy);
    void PrzedUsunieciemRuchu();

    int m_laboratorium = 0;
    bool m_podlaczanieSkladnikowProc = false;
    bool m_schematyWczytane = false;
    bool m_memoPodlaczone = false;
    bool m_tabelaUtworzona = false;
    int m_zakladPrzedEdycja = 0;
    TKvnParamList m_schematy;

    TKvnClientDataSet* m_wykazProcedurLab = nullptr;
    TKvnClientDataSet* m_wykazPojec = nullptr;
    TKvnClientDataSet* m_skladniki = nullptr;
    TKvnClientDataSet* m_wykazBadan = nullptr;
    KvnDataSource* m_srcWykazBadan = nullptr;
    TKvnMemoRecordDataSet* m_wykazBadanMemo = nullptr;
    std::unique_ptr<TKvnMemoEditObject> m_memoEdit;
    TKvnClientDataSet* m_wykazBadanWTabeli = nullptr;
    TKvnClientDataSet* m_badaniaWgRodzaju = nullptr;
    TKvnClientDataSet* m_badaniaDoCrossTab = nullptr;
    TKvnClientDataSet* m_ruchLaboratorium = nullptr;
    TKvnClientDataSet* m_zleceniaPracLab = nullptr;
    TKvnClientDataSet* m_probkiLabor = nullptr;
    TKvnClientDataSet* m_pomiaryLabor = nullptr;
    TKvnClientDataSet* m_wykazZlecenPracLab = nullptr;
    TKvnClientDataSet* m_wykonaneBadaniaLab = nullptr;
    TKvnClientDataSet* m_buforZlecen = nullptr;
};
