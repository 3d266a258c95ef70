#pragma once

#include "framework/dataset/KvnFields.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

class KvnDataSet;
class KvnDataSource;
class KvnField;
class TKvnClientDataSet;
class TKvnDataSetProvider;
class TKvnMemoRecordDataSet;
class TKvnOpenDataObject;
class TdmLaboratorium;
class TobjTestyNFZiPodpisu;
enum class KvnDataSetState;
class EKvnError;

// The patient register: one current patient of PACJENCI (or a list after a search) in
// Pacjenci, its memo record, a one-row snapshot, and the patient's phones, insurance answers,
// clinic registrations, additional entitlements, central-queue log, measurements, e-payments
// and documentation release. Callers make a patient current by KluczPacjenta (0 for a new
// one), edit the fields, and save with PacjenciZapisz inside their transaction.
class TdmPacjenci : public QObject {
    Q_OBJECT

public:
    using NotifyEvent = std::function<void(KvnDataSet& sender)>;

    // The series of automatic patient numbers; a clinic's registration numbers are the series
    // "PACJENCIPORADNI.NUMER." followed by the clinic's key.
    static const QString kSeriaNumerowPacjentow;

    // Needs the global session module.
    explicit TdmPacjenci(QObject* owner = nullptr);
    ~TdmPacjenci() override;

    // Reads the row of the key into a dataset of another module (a look-up's caller).
    static void OtworzWZbiorze(TKvnClientDataSet& AZbior, int AKlucz);
    // Whether the clinic has a patient registered today or later.
    static bool PoradniaMaPacjentow(int AZaklad);

    TKvnClientDataSet* Pacjenci() const { return m_pacjenci; }
    TKvnMemoRecordDataSet* PacjenciMemo() const { return m_pacjenciMemo; }
    KvnDataSource* srcPacjenci() const { return m_srcPacjenci; }
    TKvnClientDataSet* KopiaPacjentow() const { return m_kopiaPacjentow; }
    TKvnClientDataSet* TelefonyPacjenta() const { return m_telefony; }
    TKvnClientDataSet* Odpowiedzi_EWUS() const { return m_odpowiedzi; }
    TKvnClientDataSet* PacjenciPoradni() const { return m_poradnie; }
    TKvnClientDataSet* Ap_kolce() const { return m_apKolce; }
    TKvnClientDataSet* UprawnieniaDodPacjenta() const { return m_uprawnienia; }
    TKvnClientDataSet* PomiaryPacjentow() const { return m_pomiary; }
    TKvnClientDataSet* ERozliczenia() const { return m_eRozliczenia; }
    TKvnClientDataSet* WydanieDok() const { return m_wydanieDok; }

    int KluczPacjenta() const { return m_klucz; }
    void SetKluczPacjenta(int key);

    bool SynchronizacjaTelefonow = false;
    int Zaklad = 0;
    bool ImportZZewnatrz = false;
    bool BlokadaTestow = false;
    TobjTestyNFZiPodpisu* objDaneWizyty = nullptr;
    NotifyEvent OZ_PoUtworzeniuPacjenta;
    NotifyEvent OZ_PrzedZapisemPacjenta;
    NotifyEvent PoOtwarciuPacjenta;
    bool ObslugaKartyPac = false;
    // Names the tests of the laboratory components of cards; not owned.
    TdmLaboratorium* dmLaboratorium = nullptr;
    bool PobranieDlaPesel = true;

    void PacjenciOtworz(int AKlucz) { SetKluczPacjenta(AKlucz); }
    void PacjenciOtworz(const QString& APeselNumer, const QString& ATyp);
    // Search and list queries by the object's state: SZUKANIE, DRUKWYKAZUPACJENTOW, SMSMAIL.
    void PacjenciOtworz(TKvnOpenDataObject& AOpenDataObject);
    void PacjenciZapisz();
    void PacjenciAnuluj();
    void PacjenciUsun();
    void PacjenciWyczysc();
    void KopiujDanePacjenta();

    // Phones and the other per-patient satellites of the current patient.
    void PodlaczTelefonyPacjenta();
    QString TelefonSMS();

    void PomiaryOtworz(TKvnOpenDataObject& AOpenDataObject);
    void WydanieDokOtworz();
    void WydanieDokAppend();
    void WydanieDokZapisz();
    void WydanieDokAnuluj();
    void WydanieDokUsun();
    void WydanieDokWyczysc();
    // Posts and applies the clinic registration being edited, in the caller's transaction or
    // one of its own: its number is given out under the clinic's series lock.
    void PacjenciPoradniZapisz();

    // Insurance answers and statements of the current patient. The check needs objDaneWizyty to
    // hold the visit-data object; its failures are shown, never stored. A statement takes the
    // values of the statement dialog, shown by the caller.
    void WeryfikacjaEWUS(const QString& ALogin, const QString& APassword, const QString& AIdntLek,
                         bool AKomunikaty);
    void OswiadczeniePacjenta(const QString& ATyp);
    void UsunOswiadczenie();
    // Keeps only the confirmations and statements of the stay's days; no valid period lifts it.
    void FiltrowanieEwus(const QDateTime& APrz_data, const QDateTime& AWyp_data);
    // The warnings shown above the patient, joined with ", ".
    QString KompletUwagPacjenta();

    // The state the last save or cancel found Pacjenci in.
    KvnDataSetState StanPrzedZapisem() const;

    // Cards of a patient, their components and the vaccinations of the vaccination card.
    TKvnClientDataSet* KartaPacjenta() const { return m_karta; }
    TKvnClientDataSet* SkladnikiKartyPac() const { return m_skladniki; }
    TKvnClientDataSet* Szczepienia() const { return m_szczepienia; }
    void KartaPacjentaOtworz(int APacjent, const QString& ATyp);
    void KartaPacjentaAppend(int APacjent, const QString& ATyp);
    void KartaPacjentaZapisz();
    void KartaPacjentaAnuluj();
    void KartaPacjentaUsun();
    void SkladnikiKartyPacOtwarcie(int AKarta);
    void SkladnikiKartyPacUtworz(int AKarta, int ADefinicja);
    void SkladnikiKartyPacAppend();
    void SkladnikiKartyPacZapisz();
    void SkladnikiKartyPacAnuluj();
    void SkladnikiKartyPacUsun();
    void SkladnikiKartyPacWyliczDate();
    void SkladnikiKartyPacPrzeliczDaty();
    void UtworzSkladnikKartyPac(int AKarta, const QString& ATyp, int ADotyczy);
    void UsunSkladnikKartyPac(int AKarta, const QString& ATyp, int ADotyczy);
    void SzczepieniaOtwarcie(int AKartaPac, const QString& ATyp);

private:
    TKvnClientDataSet* NowyZbior(const QString& name, TKvnDataSetProvider*& provider);
    void UtworzPacjentow();
    void UtworzSatelity();
    void UtworzKarty();
    void KartaPrzedZapisem();
    void KartaPoZapisie();
    void UstawPolaZlecen(bool dane, bool szczepienia);
    void OtworzPacjentow(const QStringList& sql, const QVariantList& params);

    // Events of Pacjenci.
    void PoWstawieniu();
    void PoEdycji();
    void PrzedZapisem();
    void SprawdzDanePacjenta();
    bool PobierzIstniejacego();
    void SprawdzIdentyfikacje();
    void SprawdzKodyTerytorialne();
    void SprawdzZmianePesel();
    void NumerujPacjenta();
    void ZamknijDeklaracjeZmarlego();
    void PrzedUsunieciem();
    void PoZamknieciu();
    void TestDanych(TKvnFields& fields, TKvnDataSetTestMode mode, QString& error,
                    TKvnDataSetTestResult& result);
    [[noreturn]] void BladZapisu(const EKvnError& error);

    // Satellites.
    void TelefonPrzedZapisem();
    void UzgodnijTelefonPacjenta();
    void PoradniaPrzedZapisem();
    void UprawnieniePrzedZapisem();
    void ZapiszSatelite(TKvnClientDataSet& dataSet);

    // Search.
    // join: a table the search is driven from, joined before the conditions.
    QString WarunekSzukania(TKvnOpenDataObject& o, QVariantList& params, QString& join);
    QString WarunekRodzaju(const QString& rodzaj, const QString& wartosc, QVariantList& params,
                           QString& join);
    QString WarunekWykazu(TKvnOpenDataObject& o, QVariantList& params);
    void OtworzSmsMail(TKvnOpenDataObject& o);
    // The text columns (true) and other columns (false) of PACJENCI, read from the database.
    const QHash<QString, bool>& KolumnyPacjentow();

    TKvnClientDataSet* m_pacjenci = nullptr;
    TKvnMemoRecordDataSet* m_pacjenciMemo = nullptr;
    KvnDataSource* m_srcPacjenci = nullptr;
    TKvnClientDataSet* m_kopiaPacjentow = nullptr;
    TKvnClientDataSet* m_telefony = nullptr;
    TKvnClientDataSet* m_odpowiedzi = nullptr;
    TKvnClientDataSet* m_poradnie = nullptr;
    TKvnClientDataSet* m_apKolce = nullptr;
    TKvnClientDataSet* m_uprawnienia = nullptr;
    TKvnClientDataSet* m_pomiary = nullptr;
    TKvnClientDataSet* m_eRozliczenia = nullptr;
    TKvnClientDataSet* m_wydanieDok = nullptr;

    int m_klucz = 0;
    QDateTime m_ewusOd;
    QDateTime m_ewusDo;
    int m_stanPrzedZapisem = 0;
    bool m_zgonPrzyEdycji = false;
    QString m_peselPrzyEdycji;
    QString m_programId;
    QHash<QString, bool> m_kolumny;

    TKvnClientDataSet* m_karta = nullptr;
    TKvnClientDataSet* m_skladniki = nullptr;
    TKvnClientDataSet* m_szczepienia = nullptr;
    int m_stanKartyPrzedZapisem = 0;
    QDateTime m_dataOdKarty;
};
