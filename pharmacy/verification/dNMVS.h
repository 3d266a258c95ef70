#pragma once

#include "pharmacy/verification/VornNMVS.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class KvnPackageLibrary;
class TKvnClientDataSet;
class TKvnDataSetProvider;

// The ward pharmacy's link to the national medicines verification system through the outside
// library VornNMVS, and the log of every operation on a medicine pack (ODCZYTY_NMVS) with the
// groups in which failed operations are sent again (GRUPY_NMVS). The verification dialog owns
// one instance.
//
// An operation on a pack never loses what the national system holds: its log row is committed
// first with the error mark "B" and no result, the library is called outside any transaction,
// and the outcome is written into that row in a transaction of its own. A row left marked by a
// failed call, an interruption or a failed outcome write is what the bulk resend picks up.
class TdmNMVS : public QObject {
    Q_OBJECT

public:
    // The seven operations on one pack, numbered as the dialog's "Działanie" list.
    enum Operacja {
        opWeryfikacja = 0,
        opPobranie,
        opProbka,
        opZniszczenie,
        opKradziez,
        opWycofaniePobrania,
        opWycofanieProbki,
    };
    static constexpr int kOperacji = 7;

    // Loads the library from the absolute path of [PROGRAM] BibliotekaNMVS (by default
    // libVornNMVS.so in the program's own folder) and binds its 14 exports; raises "Brak
    // biblioteki VornNMVS" or "Brak funkcji <name> w bibliotece VornNMVS" and leaves no module.
    explicit TdmNMVS(QObject* owner = nullptr);
    ~TdmNMVS() override;

    // The absolute path the library is loaded from.
    static QString SciezkaBiblioteki();

    // "KV" and the key plus 100000, its rightmost six digits.
    static QString ClientTransactionId(int AKlucz);
    // The procedure name logged for an operation, and the operation of a logged name (-1: none).
    static QString Procedura(int AOperacja);
    static int OperacjaProcedury(const QString& AProcedura);
    // The bulk transaction code of a logged procedure name; empty for an unknown one.
    static QString KodTransakcji(const QString& AProcedura);
    // The pack status after an operation: the call's success, whether the system registered the
    // operation, the status it answered and the status the caller knew.
    static QString StatusPoOperacji(int AOperacja, bool AWykonano, bool AZarejestrowano,
                                    const QString& AStatusNMVS, const QString& AStatus);
    // The same for a bulk result line: success is its result "SUKCES".
    static QString StatusWynikuGrupy(const QString& AProcedura, bool ASukces, const QString& AStatusNMVS,
                                     const QString& AStatus);

    TKvnClientDataSet& Odczyty() const { return *m_odczyty; }
    TKvnClientDataSet& Grupy() const { return *m_grupy; }

    bool FJestLib = false;
    // When set, moving to a group opens its log rows.
    bool SynchronizacjaGrupy = false;

    // --- Library calls ----------------------------------------------------------------------------

    bool NVMSInstalacja(const QString& ANumerCert, const QString& AWersjaProg, const QString& AClientLogin,
                        const QString& AUserLogin, const QString& APas, QString& AError);
    bool NVMSPingSupport_pack(QString& AError);
    bool NVMSPingSingle_pack(QString& AError);
    bool NVMSPingMixed_bulk(QString& AError);
    bool NVMSZmianaHasla(const QString& AStary, const QString& ANowy, QString& AError, QString& AKomentarz);

    // One operation on a pack (AOperacja of Operacja): logged, called and its outcome logged;
    // AStatus comes in as the status the caller knows and leaves as the status after it. A
    // database error while logging the outcome is raised after the call (the row stays marked).
    bool NVMSOperacja(int AOperacja, const QString& AKodProduktu, const QString& ATypKodu,
                      const QString& ASeria, const QString& AWaznosc, const QString& ANrOpak, QString& AError,
                      QString& AStatus, QString& APrzyczyna, QString& AKomentarz);
#define KVN_NMVS_OPERACJA(nazwa, numer)                                                                      \
    bool nazwa(const QString& AKodProduktu, const QString& ATypKodu, const QString& ASeria,                  \
               const QString& AWaznosc, const QString& ANrOpak, QString& AError, QString& AStatus,           \
               QString& APrzyczyna, QString& AKomentarz) {                                                   \
        return NVMSOperacja(numer, AKodProduktu, ATypKodu, ASeria, AWaznosc, ANrOpak, AError, AStatus,       \
                            APrzyczyna, AKomentarz);                                                         \
    }
    KVN_NMVS_OPERACJA(NVMSWeryfikacja, opWeryfikacja)
    KVN_NMVS_OPERACJA(NVMSRejestracjaPobrania, opPobranie)
    KVN_NMVS_OPERACJA(NVMSRejestracjaProbki, opProbka)
    KVN_NMVS_OPERACJA(NVMSRejestracjaZniszczenia, opZniszczenie)
    KVN_NMVS_OPERACJA(NVMSRejestracjaKradziezy, opKradziez)
    KVN_NMVS_OPERACJA(NVMSWyrejestrowaniePobrania, opWycofaniePobrania)
    KVN_NMVS_OPERACJA(NVMSWyrejestrowanieProbki, opWycofanieProbki)
#undef KVN_NMVS_OPERACJA

    bool NVMSWyslanieGrupowe(const QString& ATransakcja, const QString& AData, bool& AZarejestrowano,
                             QString& ANVMSTransaction, QString& AError, QString& AKomentarz);
    bool NVMSPobranieGrupowe(const QString& ATransakcja, bool& AZarejestrowano, QString& AData,
                             QString& ANVMSTransaction, QString& AError, QString& AKomentarz);

    // --- The log ----------------------------------------------------------------------------------

    // Writes one log row under the key and saves it at once (in the caller's transaction, or one of
    // its own). ABlad marks a call that failed or has not been answered yet.
    void DoHistorii(int AKlucz, bool ABlad, const QString& AProcedura, const QString& AKodProduktu,
                    const QString& ATypKodu, const QString& ASeria, const QString& AWaznosc,
                    const QString& ANrOpak, bool AZarejestrowano, const QString& ANVMSTrans,
                    const QDateTime& ANVMSData, const QString& AError, const QString& ANVMSStatus,
                    const QString& AStatus, const QString& APrzyczyna, const QString& AKomentarz);
    // The product whose bar code is the pack's product code; 0 when none.
    static int ProduktKodu(const QString& AKodProduktu);
    // The product of the bar code (the first by key) with its trade name; none when none has it.
    struct TProduktKodu {
        int Klucz = 0;
        QString Nazwa;
    };
    static std::optional<TProduktKodu> ProduktKoduZNazwa(const QString& AKodProduktu);
    // The person's stored parameters (Osoby.PRAWA); empty without a row.
    static QString ParametryOsoby(int AOsoba);

    void OdczytyAppend(int AKlucz);
    void OdczytyZapisz();
    void OdczytyAnuluj();
    void OdczytyUsun();
    void OdczytyWyczysc();
    // The log rows of one pack (serial number, product code and batch), by key.
    void OdczytyOpakowaniaOtworz(const QString& ANrOpak, const QString& AKodProduktu, const QString& ASeria);
    // The rows of a group, by key.
    void OdczytyGrupyOtworz(int AGrupa);
    // The rows a new resend group takes: in no group, marked "B", made on or after the cut-off,
    // and the newest row of their pack; by key.
    void OdczytyDoGrupyOtworz(const QDateTime& AOdKiedy);

    void GrupyAppend(int AKlucz);
    void GrupyZapisz();
    void GrupyAnuluj();
    void GrupyUsun();
    void GrupyWyczysc();
    // The groups made on or after the cut-off, by key.
    void GrupyOtworz(const QDateTime& AOdKiedy);

    // The bulk request lines of the open log rows, in their order; empty without rows.
    QString LinieWyslaniaGrupowego() const;
    // Takes the bulk result lines against the open log rows of the current group, in key order,
    // and marks the group fetched with the comment; raises "Niezgodność pobranych danych z danymi
    // systemu" when a line does not match its row or one list ends first. The caller's
    // transaction keeps or drops it all.
    void PrzyjmijWynikiGrupy(const QString& AData, const QString& AKomentarz);

private:
    struct Funkcje;
    void OtworzOdczyty(const QString& AWarunek, const QVariantList& AParametry);
    void ZapiszWynik(int AKlucz, bool AWykonano, bool AZarejestrowano, const QString& ANVMSTrans,
                     const QDateTime& ANVMSData, const QString& AError, const QString& ANVMSStatus,
                     const QString& AStatus, const QString& APrzyczyna, const QString& AKomentarz);

    std::unique_ptr<KvnPackageLibrary> m_library;
    std::unique_ptr<Funkcje> m_funkcje;
    TKvnClientDataSet* m_odczyty = nullptr;
    TKvnClientDataSet* m_grupy = nullptr;
    TKvnDataSetProvider* m_odczytyProvider = nullptr;
    TKvnDataSetProvider* m_grupyProvider = nullptr;
};
