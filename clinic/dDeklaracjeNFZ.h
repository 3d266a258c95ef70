#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <memory>

class TKvnClientDataSet;
class TKvnOpenDataObject;
class TZapytaniaRuchu;

// Patients' primary-care declarations (DeklaracjeNFZ): the choice of a primary-care doctor, nurse
// or midwife, school medicine or a special list. A declaration has a number shared by its versions;
// the newest version is open-ended and a new version closes the one before on the day before it
// starts. A declaration is checked before it is saved (required data, no overlap with another of
// the same list) and run through the NFZ declaration tests on the patient dataset set in Pacjenci.
class TdmDeklaracjeNFZ : public QObject {
    Q_OBJECT

public:
    explicit TdmDeklaracjeNFZ(QObject* owner = nullptr);
    ~TdmDeklaracjeNFZ() override;

    TKvnClientDataSet* DeklaracjeNFZ() const { return m_deklaracje; }
    TKvnClientDataSet* WykazDeklaracjiNFZ() const { return m_wykaz; }
    TKvnClientDataSet* DeklaracjaZbiorcza() const { return m_zbiorcza; }
    TKvnClientDataSet* RozliczoneDeklaracje() const { return m_rozliczone; }

    // The patient dataset the NFZ tests read (not owned); without it they are skipped.
    TKvnClientDataSet* Pacjenci() const { return m_pacjenci; }
    void SetPacjenci(TKvnClientDataSet* APacjenci) { m_pacjenci = APacjenci; }
    int PacjentDeklaracji() const { return m_pacjentDeklaracji; }

    // By the object's Pacjent, Opiekun, Placowka, TypListyDeklaracji (1-6), the list flags,
    // AktualnoscDeklaracji (1 valid on StanNaDeklaracji, 2 open-ended) and OstatnieWersje; every
    // value is bound, never pasted into the text.
    void DeklaracjeNFZOtworz(TKvnOpenDataObject& AOpenDataObject, const QString& kolejnosc);
    void DeklaracjeNFZOtworz(int ANumer);
    // The list for reports, by the conditions above (AktualnoscDeklaracji 2 is not one here) and
    // the school data (list 4), the NFZ confirmation or verification of a month, the failed NFZ
    // tests, the NFZ installation, and a typed "Sql" with its "SqlParams" (one a line), read in a
    // read-only transaction; ordered by "Order". The reference date of the age groups goes into
    // the list's STAN/StanNaDzien.
    void WykazDeklaracjiNFZOtworz(TKvnOpenDataObject& AOpenDataObject);
    void WykazDeklaracjiNFZZamknij();
    // The list by the conditions, then one row of the patient's declarations side by side: doctor,
    // nurse and midwife (school medicine stays out), a later one of a kind over an earlier.
    void DeklaracjaZbiorczaUtworz(TKvnOpenDataObject& AOpenDataObject);
    // The settled declarations by the caller's condition (required) and order.
    void RozliczoneDeklaracjeOtworz(const QString& AWar, const QString& AOrder);
    void DeklaracjeNFZOtworz(int APacjent, const QString& ALista, const QDate& AData);

    bool ZmianyAdresyDoDeklaracji(TKvnClientDataSet& APacjenci) const;
    void AdresyDoDeklaracji(TKvnClientDataSet& APacjenci);
    void PacjenciDoDeklaracji(TKvnClientDataSet& APacjenci);
    // ATypListy 0 or 1 doctor, 2 nurse, 3 midwife, 4 school medicine; others leave the list empty.
    void DeklaracjeNFZNowa(TKvnClientDataSet& APacjenci, int ATypListy);
    void DeklaracjeNFZWersjaPlus(TKvnClientDataSet& APacjenci);

    void DeklaracjeNFZZapisz();
    void DeklaracjeNFZAnuluj();
    // Deletes the current version; when it is the newest and not the first, the version before is
    // reopened in the same transaction, so a refused delete leaves it closed.
    void DeklaracjeNFZUsun();
    void DeklaracjeNFZWyczysc();

private:
    TKvnClientDataSet* m_deklaracje = nullptr;
    TKvnClientDataSet* m_pacjenci = nullptr;
    TKvnClientDataSet* m_wykaz = nullptr;
    TKvnClientDataSet* m_zbiorcza = nullptr;
    TKvnClientDataSet* m_rozliczone = nullptr;
    std::unique_ptr<TZapytaniaRuchu> m_zapytaniaWykazu;
    std::unique_ptr<TZapytaniaRuchu> m_zapytaniaDeklaracji;
    int m_pacjentDeklaracji = 0;
};

// The data test of a declaration before it is posted: the first failing check's message, empty
// when it passes.
QString DeklaracjaTestDanych(TKvnClientDataSet& ADeklaracja);
