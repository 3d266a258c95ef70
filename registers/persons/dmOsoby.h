#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <optional>

class KvnDataSet;
class KvnDataSource;
class KvnField;
class TKvnClientDataSet;
class TKvnDataSetProvider;
class TKvnMemoRecordDataSet;
class TKvnOpenDataObject;
enum class KvnDataSetState;

// The certificate bytes of person AOsoba (empty when none) and its password read back from HCERT
// (empty when none), through the server's procedure, which serves the caller's own person only (an
// administrator any person). A damaged HCERT, or one written for another person, raises EKvnError.
void CertyfikatOsoby(int AOsoba, QByteArray& ACert, QString& AHaslo);

// The persons module: one row of Osoby in its dataset Osoby (or a list after a search), the
// user's rights memo, the staff of one unit, personal-data change documents, the person as of a
// day, the disability history and the PPK declarations. Setting KluczOsoby opens that person's
// row; the key 0 draws a new key and appends a new row.
class TdmOsoby : public QObject {
    Q_OBJECT

public:
    // Needs the global session module.
    explicit TdmOsoby(QObject* owner = nullptr);
    ~TdmOsoby() override;

    // "Surname First name" of the person, without padding; empty for a key of no person.
    static QString NazwiskoImie(int AOsoba);
    // Reads the row of the key into a dataset of another module (a look-up's caller).
    static void OtworzWZbiorze(TKvnClientDataSet& AZbior, int AKlucz);
    // Stores a sealed service password in the person's rights text through the server's
    // procedure, which writes only the caller's own row; AWpis names the key of the section
    // written (PSW, the password's, unless told).
    static void ZapiszHasloUslugi(int AOsoba, const QString& ASekcja, const QString& AZapisane,
                                  const QString& AWpis = QStringLiteral("PSW"));
    // Stores the documents window's template kind (1 Word, 2 OpenOffice) in the person's rights
    // text through the server's procedure, which writes only that line of the caller's own row.
    static void ZapiszTypSzablonu(int AOsoba, int ATyp);

    TKvnClientDataSet* Osoby() const { return m_osoby; }
    KvnDataSource* srcOsoby() const { return m_srcOsoby; }
    TKvnMemoRecordDataSet* OsobyPrawaMemo() const { return m_prawaMemo; }
    TKvnClientDataSet* Pracownicy() const { return m_pracownicy; }
    TKvnClientDataSet* PracownicyZmiany() const { return m_zmiany; }
    TKvnMemoRecordDataSet* ZmianyMemo() const { return m_zmianyMemo; }
    TKvnClientDataSet* OsobaNaDzien() const { return m_naDzien; }
    TKvnClientDataSet* Osoby_niesprawnosc() const { return m_niesprawnosc; }
    TKvnClientDataSet* Deklaracje_PPK() const { return m_ppk; }

    int KluczOsoby() const { return m_kluczOsoby; }
    void SetKluczOsoby(int key);

    KvnField& OsobyIMIE() const;
    KvnField& OsobyNAZWISKO() const;
    KvnField& OsobyDRUGIEIMIE() const;
    // The password record: only ever a salted hash (KvnPasswordHash), never the password; its
    // display text is always "***".
    KvnField& OsobyHASLO() const;
    KvnField& OsobyOSTATNIAZMHASLA() const;

    // On while a password change is saved: no checks before the save.
    bool ZmianaHasla = false;
    // Saving a new person whose PESEL or licence number belongs to someone offers that person.
    bool PobraniePeselSymbol = false;
    // The disability history follows the current person.
    bool ObslugaNiesprawnosci = false;

    void OsobyOtworz(int AKlucz) { SetKluczOsoby(AKlucz); }
    // The person search of the state SZUKANIE.
    void OsobyOtworz(TKvnOpenDataObject& AOpenDataObject);
    void OsobyDlaGrupyProwizyjnej(int AGrupa);
    // Posts the row when it is being edited or inserted and applies every pending change of
    // the dataset to the database; with nothing to save it does nothing. Database errors pass
    // to the caller.
    void OsobyZapisz();
    void OsobyAnuluj();
    void OsobyUsun();
    void OsobyWyczysc();
    KvnDataSetState StanPrzedZapisem() const;

    // The certificate file and the certificate password (into HCERT, see THCert) of the current
    // person; an empty value clears it. The row must be edited or inserted; OsobyZapisz stores
    // them with it, through the server's procedure, which writes the caller's own person only (an
    // administrator's any person). A password the stored form cannot hold, or one that does not
    // read back the same, is refused and HCERT is left.
    void ZapiszCert(const QByteArray& ACert);
    void ZapiszHCert(const QString& AHaslo);

    // Staff of a unit.
    void PracownicyOtworz(int AZaklad);
    void PracownicyDolacz(int AOsoba);
    void PracownicyOdlacz(int AOsoba);
    // Personal-data change documents.
    void PracownicyZmianyOtworz(int AOsoba);
    void PracownicyZmianyAppend();
    void PracownicyZmianyZapisz();
    void PracownicyZmianyUsun();
    // The current person as the data stood on the day.
    void OsobaNaDzienOtworz(const QDate& AData);
    void OsobaNaDzienOtworz(int AOsoba, const QDate& AData);
    void OsobaNaDzienOtworz(KvnDataSet& AAngaz, bool AKoniec);
    // Disability history.
    void Osoby_niesprawnoscOtworz(int AOsoba);
    void Osoby_niesprawnoscDopisz();
    void Osoby_niesprawnoscUsun();
    void Osoby_niesprawnoscWyczysc();
    // PPK declarations.
    void DeklaracjePPKOtworz(int AOsoba);
    void DeklaracjePPKAppend(int AOsoba);
    void DeklaracjePPKZapisz();
    void DeklaracjePPKAnuluj();
    void DeklaracjePPKUsun();
    void DeklaracjePPKWyczysc();

private:
    TKvnClientDataSet* NowyZbior(const QString& name, TKvnDataSetProvider*& provider);
    void UtworzOsoby();
    void UtworzKadry();
    void PrzedZapisem();
    bool PobierzIstniejaca();
    void PrzedUsunieciem();
    void Zapisz(TKvnClientDataSet& dataSet);
    void ZapiszCertyfikat();
    void DeklaracjaPrzedZapisem();
    void DeklaracjaPoZapisie();
    void DeklaracjaPrzedUsunieciem();

    TKvnClientDataSet* m_osoby = nullptr;
    KvnDataSource* m_srcOsoby = nullptr;
    TKvnMemoRecordDataSet* m_prawaMemo = nullptr;
    TKvnClientDataSet* m_pracownicy = nullptr;
    TKvnClientDataSet* m_zmiany = nullptr;
    KvnDataSource* m_srcZmiany = nullptr;
    TKvnMemoRecordDataSet* m_zmianyMemo = nullptr;
    TKvnClientDataSet* m_naDzien = nullptr;
    TKvnClientDataSet* m_niesprawnosc = nullptr;
    TKvnClientDataSet* m_ppk = nullptr;
    int m_kluczOsoby = 0;
    int m_stanPrzedZapisem = 0;
    // The certificate and its stored password set for the current person and not saved yet; the
    // columns live apart from the person's row, where no role reads them.
    std::optional<QByteArray> m_cert;
    std::optional<QString> m_hcert;
    int m_zakladPracownikow = 0;
    QString m_kolumnyPracownikow;
    // The previous declaration whose end a posted declaration sets when it is applied.
    int m_poprzedniaWersja = 0;
    struct KoniecPoprzedniej {
        int osoba = 0;
        int wersja = 0;
        QDateTime koniec;
    };
    KoniecPoprzedniej m_ppkKoniecPoprzedniej;
};
