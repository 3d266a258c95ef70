#pragma once

#include "framework/memodata/KvnMemoFileDataSet.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"

#include <QObject>
#include <QString>
#include <QStringList>

class KvnDataSet;
class KvnDataSource;
class TKvnClientDataSet;
class TKvnDataSetProvider;
class TKvnParamList;
class TPlanKont;
class TRoczneDaneFinansowe;
class TdmCennikiSprzedazy;
class TdmDokumentyKsiegowe;

// The register definitions of one financial entity and one year: the definitions themselves
// (DefinicjeDokKsiegowych with their parameter memo), their posting lines (each with its
// "Dekretacja" memo), the posting automata and, for general registers, the register fields kept
// in the definition's memo. The checks, dictionaries and descriptions follow the register type
// letter Typ; the pharmacy's windows edit type "E".
class TdmDefinicjeDokKsiegowych : public QObject {
    Q_OBJECT

public:
    explicit TdmDefinicjeDokKsiegowych(QObject* parent = nullptr);
    ~TdmDefinicjeDokKsiegowych() override;

    // Must be set before anything opens: the year, entity and chart of every query.
    TRoczneDaneFinansowe* RoczneDaneFinansowe() const { return m_dane; }
    void SetRoczneDaneFinansowe(TRoczneDaneFinansowe* value);
    TPlanKont* PlanKont() const;
    int Rok() const { return m_rok; }
    int Podmiot() const { return m_podmiot; }
    // Expands account templates for the account check; set by the window.
    TdmDokumentyKsiegowe* dmDokumentyKsiegowe = nullptr;

    // The register being edited.
    QString Typ;
    QString Rodzaj;
    QString PodRodzaj;
    // While set, the tests, calculated fields and line synchronisation do nothing.
    bool KopiowanieDefinicji = false;
    bool SaDokumentyDefinicji = false;
    // "Klucz=Ident : Nazwa" and "Klucz=Vat" of the register fields.
    QStringList WykazPolRejestru;
    QStringList VatPolRejestru;
    // Lines name + "=" + description of the year's expressions (automata); data of the caller.
    QString SlownikBiezacychWyrazen;
    QString KwotyPlacowe;
    // The texts of a payroll line's tax month and card time ("key=text" lines); data of the
    // caller, as the settlement register kind of type "C".
    QStringList DictMiesPod;
    QStringList DictPodzialCzasu;
    QString TypRejestruRozrachunkow;
    // The sales price lists whose amounts a type "F" or "Z" definition lists (open by the caller).
    TdmCennikiSprzedazy* dmCennikiSprzedazy = nullptr;

    TKvnClientDataSet* AutomatyPK() const { return m_automaty; }
    TKvnClientDataSet* DefinicjeDokKsiegowych() const { return m_definicje; }
    TKvnClientDataSet* PozDefinicjiDokKsiegowych() const { return m_pozycje; }
    TKvnMemoRecordDataSet DefinicjeDokKsiegowychMemo;
    TKvnMemoRecordDataSet PozDefinicjiDokKsiegowychMemo;
    TKvnMemoFileDataSet PolaRejestru;
    TKvnMemoFileDataSet RodzajeFaktur;
    KvnDataSource* srcAutomatyPK() const { return m_srcAutomaty; }
    KvnDataSource* srcDefinicje() const { return m_srcDefinicje; }
    KvnDataSource* srcPozycje() const { return m_srcPozycje; }

    // --- Automata ---
    void AutomatyPKOtworz(int AKlucz);
    void AutomatyPKOtworzZaRok(int ARok);
    void AutomatyPKAppend();
    void AutomatyPKZapisz();
    void AutomatyPKAnuluj();
    void AutomatyPKUsun();
    void AutomatyPKWyczysc();

    // --- Definitions ---
    void DefinicjeDokKsiegowychOtworz(int AKlucz);
    // ARodzaj, APodrodzaj empty: any; AZaklad 0: any unit.
    void DefinicjeDokKsiegowychOtworz(const QString& ARodzaj, const QString& APodrodzaj, int AZaklad);
    void DefinicjeDokKsiegowychOtworzZaRok(int ARok);
    void DefinicjeDokKsiegowychAppend();
    void DefinicjeDokKsiegowychZapisz();
    void DefinicjeDokKsiegowychAnuluj();
    void DefinicjeDokKsiegowychUsun();
    void DefinicjeDokKsiegowychWyczysc();
    void SynchronizujPozDefinicjiDokKsiegowych();

    // --- Lines ---
    void PozDefinicjiDokKsiegowychOtworz(int ADefinicja);
    void PozDefinicjiDokKsiegowychOtworzZaRok(int ARok);
    void PozDefinicjiDokKsiegowychAppend();
    void PozDefinicjiDokKsiegowychZapisz();
    void PozDefinicjiDokKsiegowychAnuluj();
    void PozDefinicjiDokKsiegowychUsun();
    void PozDefinicjiDokKsiegowychWyczysc();

    // --- Register fields (type "R") ---
    void PolaRejestruAppend();
    void PolaRejestruZapisz();
    void PolaRejestruAnuluj();
    void PolaRejestruUsun();
    void PodlaczPolaRejestru();
    void OdczytWykazuPolRejestru();

    // --- Dictionaries ---
    QString SlownikKwoty();
    QString SlownikOperacji();
    // Built once per register and side; the same pair gives the remembered text.
    QString SlownikDokumentowRozrachunkowych(const QString& ARej, const QString& AOper);
    QString SlownikRodzajowFaktur();
    // How many times the settlement dictionary was read from the database.
    int OdczytySlownikaRozrachunkow() const { return m_odczytyRozrachunkow; }

    bool RSaDokumentyDefinicji();
    bool SaDokumentyDoPozycji();

    // The description of a line's amount from its "Dekretacja" memo text, as the grid shows it.
    QString OpisKwoty(const QString& ADane);

private:
    void UtworzZbiory();
    TKvnClientDataSet* Zbior(const char* nazwa, TKvnDataSetProvider*& provider);
    void Zapisz(TKvnClientDataSet& d);
    void DefinicjaPrzedZapisem(KvnDataSet& d);
    void DefinicjaPrzedUsunieciem(KvnDataSet& d);
    void PozycjaPrzedZapisem(KvnDataSet& d);
    void PozycjaPrzedUsunieciem(KvnDataSet& d);
    void AutomatPrzedZapisem(KvnDataSet& d);
    void AutomatPrzedUsunieciem(KvnDataSet& d);
    void PolePrzedZapisem(KvnDataSet& d);
    // The account's symbol, name, balance mark and completeness, the account or template and the
    // side's description of a definition or a line.
    void OpiszKonto(KvnDataSet& d);
    void DefinicjaOblicz(KvnDataSet& d);
    void PozycjaOblicz(KvnDataSet& d);
    void PoleOblicz(KvnDataSet& d);
    void PowiazaniaPolRejestru(KvnDataSet& d);
    // The account of the keys, looked up with the row's subject in the chart (when the year has one),
    // must take entries: an account with sub-accounts is refused.
    void SprawdzKontoEwidencyjne(const QString& AKlucze, const KvnDataSet& d) const;
    void SprawdzKonto(const QString& AKlucze, const QString& ASzablon, const QString& ATypDotyczy,
                      int ADotyczy);
    void DomyslnePozycji(KvnDataSet& d);
    QString WarunekPodmiotu(const QString& alias) const;
    // The amounts of an invoice register (types "F", "Z") after its VAT lines.
    void KwotyFaktur(QStringList& s, const QStringList& stawki) const;
    // A VAT register of the entity's definitions of the year and the year before.
    QString OpisRejestruVat(int ARejestr) const;
    // The asset's name and inventory number.
    QString OpisSrodka(int ASrodek) const;
    QString NazwaPozycjiCennika(int APozycja) const;
    QString NazwaKlasyfikacji(const QString& AGrupa, const QString& AKst) const;
    const TKvnParamList& Parametry() const;

    TRoczneDaneFinansowe* m_dane = nullptr;
    int m_rok = 0;
    int m_podmiot = 0;
    TKvnClientDataSet* m_automaty = nullptr;
    TKvnClientDataSet* m_definicje = nullptr;
    TKvnClientDataSet* m_pozycje = nullptr;
    TKvnDataSetProvider* m_prvAutomaty = nullptr;
    TKvnDataSetProvider* m_prvDefinicje = nullptr;
    TKvnDataSetProvider* m_prvPozycje = nullptr;
    KvnDataSource* m_srcAutomaty = nullptr;
    KvnDataSource* m_srcDefinicje = nullptr;
    KvnDataSource* m_srcPozycje = nullptr;
    bool m_usunietePola = false;
    QString m_rozrachunkiRej;
    QString m_rozrachunkiOper;
    QString m_rozrachunki;
    bool m_saRozrachunki = false;
    int m_odczytyRozrachunkow = 0;
};
