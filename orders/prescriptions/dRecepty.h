#pragma once

#include <QObject>
#include <QString>
#include <memory>

class KvnDataSet;
class TKvnClientDataSet;
class TKvnOpenDataObject;
class TobjDaneWizyty;
struct ZapytaniaPul;

// Prescriptions: their headers (NAGLOWEKRECEPTY), at most five positions each (RECEPTY), the pools
// of prescription numbers NFZ gives each doctor (NUMERYRECEPT), a flat list of positions with their
// header's data and the blank pre-numbered prescriptions. Numbers are drawn from and returned to
// the pools here; the P1 columns are written by the e-prescription exchange and only kept here.
class TdmRecepty : public QObject {
    Q_OBJECT

public:
    explicit TdmRecepty(QObject* owner = nullptr);
    ~TdmRecepty() override;

    // Set by the user of the module.
    TobjDaneWizyty* FobjDaneWizyty = nullptr;
    KvnDataSet* FPacjenci = nullptr;
    KvnDataSet* FUbezpieczenie = nullptr;
    int FLekarz = 0;
    // The prefix digits and the NFZ branch of the pool the last number came from.
    QString FCyfryPoczatkoweRecepty;
    QString FKasaRecepty;

    TKvnClientDataSet* NumeryRecept() const { return m_numery; }
    TKvnClientDataSet* NaglowekRecepty() const { return m_naglowek; }
    TKvnClientDataSet* Recepty() const { return m_recepty; }
    TKvnClientDataSet* NaglowekZRecepta() const { return m_naglowekZRecepta; }
    TKvnClientDataSet* PusteRecepty() const { return m_puste; }
    // The blank forms opened with no row, for new forms to be added to.
    void PusteReceptyBezWierszy();
    // The doctor's blank forms of the type issued from the first day through the last, by day of
    // issue and number.
    void PusteReceptyOtworz(int ALekarz, const QString& ATyp, const QDate& AOd, const QDate& ADo);

    // The patient's prescriptions by the named values "Pacjent", "Pobyt", "WarunkiReceptPacjenta"
    // (0 the stay, or the day of "DataPrzyjecia" without one; 1 all; 2 "DataOdReceptPacjenta" to
    // "DataDoReceptPacjenta"; 3 "KluczRecepty"; any other all), "Zaklad", "Wizyta" and
    // "TylkoReceptyBiezacegoZakladu".
    void ReceptyPacjentaOtworz(TKvnOpenDataObject& AOpenDataObject, bool ANaKoniec, const QString& ASynchro,
                               bool AZNaglowkiem, bool ATylkoNiedrukowane, bool ABezAnulowanych);
    // The positions of the patient in the unit, of the visit and of the stay when above 0.
    void ReceptyPacjentaOtworz(int APacjent, int APobyt, int AZaklad, int AWizyta);
    // One prescription with its positions.
    void ReceptyPacjentaOtworz(int ARecepta);
    void ReceptyPacjentaWyczysc();
    void NaglowekZReceptaOtworz(TKvnOpenDataObject& AOpenDataObject);

    // 'N': the headers move the positions; 'P': the positions move the headers; else neither.
    void Synchronizuj(const QString& AKod);

    void NaglowekAppend(TKvnOpenDataObject& AOpenDataObject, KvnDataSet* APacjenci,
                        KvnDataSet* AUbezpieczenie, const QString& ATyp);
    void ReceptyAppend();
    void NaglowekZapisz();
    void ReceptyZapisz();
    void NumeryReceptZapisz();
    void NaglowekAnuluj();
    void ReceptyAnuluj();
    void NumeryReceptAnuluj();
    void NaglowekUsun();
    void ReceptyUsun();
    void NumeryReceptUsun();

    // The next free number of the doctor's pools of the type ('9' psychotropic, else ordinary),
    // 0 when there is none; the unit's pools before those of every unit.
    double NumerRecepty(int lek, const QString& kasa, const QString& ATyp);
    void PobierzNumerRecepty(QObject* sender = nullptr);
    void UsunNumerRecepty(QObject* sender = nullptr);

    // 1 pools with free numbers, 2 used up, else all; of the doctor when above 0.
    void NumeryReceptOtworz(int ATryb, int ALekarz);
    // The pools as the register of pools shows them: with their calculated columns, sorted.
    void NumeryReceptDoEdycji();
    void NumeryReceptWyczysc();
    // Whether the register's calculated columns are computed as rows change: work storing many
    // pools at once turns them off and opens the register again after it.
    void NumeryReceptLiczKolumny(bool ALicz);
    // Reserves AIle consecutive LPs of the pools' numbering series in the caller's open transaction
    // (or one of its own) and gives the first. The series stays locked until that transaction
    // ends, so a caller that checks the pools' ranges after this is never racing another
    // workstation doing the same.
    int NumeryReceptZarezerwujLp(int AIle);
    // Locks the pools' numbering series in the caller's open transaction without giving a number,
    // as reserving one does: an existing pool whose range is stored after this is checked against
    // every pool another workstation stores, never beside it.
    void NumeryReceptZablokujSerie();
    // The pool being inserted takes ALp, reserved in the open transaction; its post keeps it.
    void NumeryReceptUstawLp(int ALp);
    // Both for the one pool being inserted.
    int NumeryReceptNadajLp();

    void PHI_Psychotropy(KvnDataSet& rec);
    static void WyczyscPsychotropy(KvnDataSet& rec);
    // A prescription's printed number: the pool's two leading digits (else "01"), the NFZ branch
    // code, the number in 16 digits (the last 16 of a longer one), the type ("8" when none) and
    // the check digit of all before it.
    static QString NumerReceptyTekst(const QString& APoczatek, const QString& AKCh, double ANumer,
                                     const QString& ATyp);

    void ReceptyTestNFZiPodpisuBeforeInsert(int APacjent, int APobyt, int AWizyta);

private:
    void UtworzNaglowek();
    void UtworzRecepty();
    void UtworzNumery();
    void PrzedZmianaNaglowka(bool usuwanie);
    void PrzedZmianaPozycji(bool usuwanie);
    void PoZapisie();
    void PrzedZapisemNaglowka();
    void PrzedZapisemPozycji();
    void ZwrocNumer();
    void SynchronizujTeraz();
    QString KasaDomyslna() const;

    TKvnClientDataSet* m_numery = nullptr;
    std::unique_ptr<ZapytaniaPul> m_zapytaniaPul;
    TKvnClientDataSet* m_naglowek = nullptr;
    TKvnClientDataSet* m_recepty = nullptr;
    TKvnClientDataSet* m_naglowekZRecepta = nullptr;
    TKvnClientDataSet* m_puste = nullptr;
    QString m_synchro;
    bool m_synchroZajeta = false;
    bool m_wstrzymanaSynchro = false;
    bool m_numeryDoEdycji = false;
    // The LP NumeryReceptUstawLp gave the row being inserted, kept by its post.
    int m_nadanyLp = 0;
};
