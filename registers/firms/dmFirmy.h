#pragma once

#include <QDate>
#include <QObject>
#include <QStringList>
#include <memory>

class KvnDataSource;
class QStatusBar;
class TKvnClientDataSet;
class TKvnMemoFileDataSet;
class TKvnMemoRecordDataSet;
class TKvnOpenDataObject;
class TKvnParamList;
enum class KvnDataSetState;

// The firm register: one firm of FIRMY (or a list after a search) in Firmy, its settings memo
// FIRMY.DANE through FirmyMemo, its bank accounts, its head-office and branch links in Oddzialy
// and a copy of the firm as it was on a day in FirmaNaDzien; the firm's P1 credentials in
// PoswiadczeniaP1.
class TdmFirmy : public QObject {
    Q_OBJECT

public:
    // The fields of the settings memo: field; type; size; section; key.
    static const QStringList kStrukturaUstawien;
    // The series of automatic firm numbers (IDENT).
    static const QString kSeriaNumerowFirm;

    // Needs the global session module.
    explicit TdmFirmy(QObject* owner = nullptr);
    ~TdmFirmy() override;

    // Reads the row of the key into a dataset of another module (a look-up's caller).
    static void OtworzWZbiorze(TKvnClientDataSet& AZbior, int AKlucz);
    // The firm's history of checks: of its bank accounts, or of its VAT status, by time.
    static void TestyKontOtworz(TKvnClientDataSet& AZbior, int AFirma);
    static void TestyVatOtworz(TKvnClientDataSet& AZbior, int AFirma);
    // The firm of the provider code; 0 when there is none.
    static int FirmaSwiadczeniodawcy(const QString& AKod);
    // Whether the database is of the kind "VORN" (its firms are fetched by NIP and REGON).
    static bool BazaVORN();
    // The provider code of the firm, without padding; false when there is no such firm.
    static bool KodSwiadczeniodawcy(int AFirma, QString& AKod);

    TKvnClientDataSet* Firmy() const { return m_firmy; }
    KvnDataSource* srcFirmy() const { return m_srcFirmy; }
    TKvnMemoRecordDataSet* FirmyMemo() const { return m_firmyMemo; }
    TKvnMemoFileDataSet* KontaBankowe() const { return m_kontaBankowe; }
    TKvnClientDataSet* Oddzialy() const { return m_oddzialy; }
    TKvnClientDataSet* FirmaNaDzien() const { return m_firmaNaDzien; }
    // The P1 WS-Security and TLS certificates of a firm and their passwords (sealed, shown masked):
    // a table no role reads, so they come and go through the administrator's procedures
    // (POSWIADCZENIA_FIRMY, ZAPIS_POSWIADCZEN_FIRMY), never with Firmy, which every user reads.
    TKvnClientDataSet* PoswiadczeniaP1() const { return m_poswiadczenia; }
    // The credentials row of the firm (an administrator's only).
    void PoswiadczeniaP1Otworz(int AFirma);
    // Writes the row as edited through the administrator's procedure and reads it again; typed
    // passwords are sealed, the mask keeps the stored one. Nothing when the row is not being edited.
    void PoswiadczeniaP1Zapisz();

    int KluczFirmy() const { return m_klucz; }
    // 0 starts a new firm under a new key.
    void SetKluczFirmy(int key);

    // Keep Oddzialy in step with the current firm.
    bool PodlaczanieOddzialow = false;
    // On saving a new firm, offer an existing firm with the same NIP or REGON.
    bool PobranieDlaNipRegon = false;

    void FirmyOtworz(int AKlucz);
    // ATyp "N": by NIP (typed with or without dashes); anything else: by IDENT.
    void FirmyOtworz(const QString& ANipNumer, const QString& ATyp);
    // By the object's State: SZUKANIE, DRUKOWANIE or SMSMAIL; any other opens nothing.
    void FirmyOtworz(TKvnOpenDataObject& AOpenDataObject);
    void PodlaczKonta();
    void PodlaczOddzialy();
    void PodlaczCentrale(int ACentrala);
    void UsunCentrale();

    void FirmyZapisz();
    void FirmyAnuluj();
    void FirmyUsun();
    void FirmyWyczysc();
    KvnDataSetState StanPrzedZapisem() const;

    // The key of the firm with these identifiers, made when missing and a name is given; 0 when
    // there is nothing to find it by.
    int DajFirme(const QString& NIP, const QString& REGON, const QString& Ident, const QString& Nazwa,
                 const QString& Grupa, const QString& Nazwa1, const QString& Nazwa2, const QString& Nazwa3,
                 const QString& KodPoczt, const QString& Miejsc, const QString& ulica, const QString& lokal,
                 const QString& dom);
    // The current firm as it was at the end of that day, from the change history of the documents
    // database.
    void FirmaNaDzienOtworz(const QDate& AData);
    // A first snapshot of every firm in the change history; progress in the status bar (may be
    // null).
    void FirmyDoHistorii(QStatusBar* vStatusBar);

    // --- VAT status and White List ---
    // The VAT status today / on the day; errors come back as "Błąd wywołania : " + the reason.
    // A good answer is recorded in TESTY_VAT with the current firm.
    QString SprawdzenieNIPNaDzis(const QString& ANip);
    QString SprawdzenieNIPNaDzien(const QString& ANip, const QDate& AData);
    // The history of the current firm's VAT status checks, in a modal window.
    void HistoriaSprawdzaniaNIP();
    // The history of the current firm's White List requests, in a modal window over this module.
    void HistoriaSprawdzaniaKont();
    // One GET of the White List interface.
    bool RP_Get(const QString& AUrl);
    // The taxpayer's data and accounts on the day; the answer, recorded. Errors raise.
    QString RP_NIP(int AKlucz, const QString& ANIP, const QDate& AData);
    // Whether the account is assigned to the NIP on the day; the answer, recorded. Errors raise.
    QString RP_NIPKonto(int AKlucz, const QString& ANIP, const QString& AKonto, const QDate& AData);
    // Parses an answer into RP_Dane and RP_ID; an error answer raises "code : message".
    bool RP_UtworzDane(const QString& AData);

    QString RP_ResponseText;
    int RP_ResponseCode = 0;
    QString RP_Error;
    QString RP_ID;
    TKvnParamList& RP_Dane() const { return *m_rpDane; }
    // How long one call of the services may take.
    int LimitCzasuMs = 30000;

private:
    QString WynikVat(const QString& ANip, const QDate& AData, bool naDzien);
    void ZapiszTestVat(const QDate& AStanNa, const QString& AOdpowiedz);
    void ZapiszTestKonta(int AKlucz, const QDate& AStanNa, const QString& AOdpowiedz, const QString& ATyp,
                         const QString& AId, const QString& ADane);
    void UtworzFirmy();
    void PrzedZapisem();
    void PrzedUsunieciem();
    bool PobierzIstniejaca();
    void NumerujFirme();
    void OpisOddzialu();
    void OtworzListe(const QStringList& warunki, const QVariantList& params, const QString& order);

    TKvnClientDataSet* m_firmy = nullptr;
    KvnDataSource* m_srcFirmy = nullptr;
    TKvnMemoRecordDataSet* m_firmyMemo = nullptr;
    TKvnMemoFileDataSet* m_kontaBankowe = nullptr;
    TKvnClientDataSet* m_oddzialy = nullptr;
    TKvnClientDataSet* m_firmaNaDzien = nullptr;
    TKvnClientDataSet* m_poswiadczenia = nullptr;
    int m_firmaPoswiadczen = 0;
    int m_klucz = 0;
    int m_stanPrzedZapisem = 0;
    bool m_zmianaCentrali = false;
    std::unique_ptr<TKvnParamList> m_rpDane;
};
