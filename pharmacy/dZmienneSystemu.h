#pragma once

#include <QObject>
#include <QString>

class KvnDataSet;
class KvnDataSource;
class TKvnClientDataSet;
class TKvnDataSetProvider;
class TKvnMemoRecordDataSet;

// The system-wide settings records: the yearly system row (System), the year-independent one
// (Systemu_dane) with its settings texts, dictionaries, formats and logo, the system's service
// credentials, the pictures and the financial entities. The settings texts are shown as typed
// records; the service passwords are kept sealed and shown masked. Needs the global session module.
class TdmZmienneSystemu : public QObject {
    Q_OBJECT

public:
    explicit TdmZmienneSystemu(QObject* owner = nullptr);
    ~TdmZmienneSystemu() override;

    TKvnClientDataSet* System() const { return m_system; }
    TKvnClientDataSet* Systemu_dane() const { return m_systemuDane; }
    TKvnClientDataSet* Rysunki() const { return m_rysunki; }
    TKvnClientDataSet* Podmioty_finansowe() const { return m_podmioty; }
    // The system's P1 certificate and password, the trusted profile's certificates and password and
    // the tax file's certificate: a table no role reads, so they come and go through the
    // administrator's procedures (POSWIADCZENIA_SYSTEMU, ZAPIS_POSWIADCZEN_SYSTEMU), never with
    // Systemu_dane, which every user reads.
    TKvnClientDataSet* Poswiadczenia() const { return m_poswiadczenia; }
    TKvnMemoRecordDataSet* Systemu_daneZmienne() const { return m_systemuDaneZmienne; }
    TKvnMemoRecordDataSet* Systemu_daneFormaty() const { return m_systemuDaneFormaty; }
    TKvnMemoRecordDataSet* Systemu_daneParametry() const { return m_systemuDaneParametry; }
    TKvnMemoRecordDataSet* SystemZmienne() const { return m_systemZmienne; }
    TKvnMemoRecordDataSet* SystemParametry() const { return m_systemParametry; }
    KvnDataSource* srcSystemu_dane() const { return m_srcSystemuDane; }
    // The firm whose financial entity is open; 0 for the list of all.
    int FirmaPodmiotu() const { return FFirmaPodmiotu; }

    // The system row(s) of the year; 0 closes.
    void SystemOtworz(int ARok);
    // The single year-independent row.
    void Systemu_daneOtworz();
    // The pictures through the caller's statement.
    void RysunkiOtworz(const QStringList& ASql, const QVariantList& AParams = {});
    void Podmioty_finansoweOtworz(int AFirma);
    // Every entity, in the order of the firms' names, on the first.
    void Podmioty_finansoweOtworz();
    // The one row of the system's credentials (an administrator's only).
    void PoswiadczeniaOtworz();

    // Post and apply when editing or inserting; otherwise, and for an untouched record, nothing.
    void SystemZapisz();
    void Systemu_daneZapisz();
    void RysunkiZapisz();
    void Podmioty_finansoweZapisz();
    // Writes the credentials row as edited through the administrator's procedure and reads it again.
    void PoswiadczeniaZapisz();
    void PoswiadczeniaAnuluj();
    void SystemAnuluj();
    void Systemu_daneAnuluj();
    void RysunkiAnuluj();
    // Writes only the listed dictionary sections of Systemu_dane.WYKAZYDANYCH, through the
    // procedure that may replace them (the row itself is the administrator's), and reads the row
    // again; nothing when the row is not being edited.
    void Systemu_daneZapiszWykazy(const QStringList& ASekcje);
    void Podmioty_finansoweAnuluj();
    void RysunkiAppend();
    void Podmioty_finansoweAppend();
    // Delete the current row and apply at once (an entity only when nothing hangs on it).
    void RysunkiUsun();
    void Podmioty_finansoweUsun();

    // A new working-file name for the content kind: the program's temporary file name, "_dokument"
    // and the kind's extension (none for an unknown kind).
    static QString NowyPlikRoboczy(const QString& AZawartosc);
    // The content kind of a file by its extension ("B" for one not listed).
    static QString ZawartoscPliku(const QString& APlik);

    // The settings keys of Systemu_dane.ZMIENNE and the credentials' columns that hold passwords.
    static const QStringList& KluczeHasel();
    static const QStringList& KolumnyHasel();

private:
    TKvnClientDataSet* NowyZbior(const QString& ANazwa, TKvnDataSetProvider*& AProvider);
    TKvnMemoRecordDataSet* NowyRekordMemo(const QString& ANazwa, KvnDataSource* AZrodlo, const QString& APole,
                                          const QStringList& AStruktura);
    void Zapisz(TKvnClientDataSet& AZbior);
    static void Zastosuj(TKvnClientDataSet& AZbior);
    void PodmiotPrzedUsunieciem();
    void PodmiotOblicz(KvnDataSet& d);
    void Systemu_danePrzedZapisem();
    void PoswiadczeniaPrzedZapisem();

    TKvnDataSetProvider* m_prvSystem = nullptr;
    TKvnDataSetProvider* m_prvSystemuDane = nullptr;
    TKvnDataSetProvider* m_prvRysunki = nullptr;
    TKvnDataSetProvider* m_prvPodmioty = nullptr;
    TKvnDataSetProvider* m_prvPoswiadczenia = nullptr;
    TKvnClientDataSet* m_system = nullptr;
    TKvnClientDataSet* m_systemuDane = nullptr;
    TKvnClientDataSet* m_rysunki = nullptr;
    TKvnClientDataSet* m_podmioty = nullptr;
    TKvnClientDataSet* m_poswiadczenia = nullptr;
    KvnDataSource* m_srcSystem = nullptr;
    KvnDataSource* m_srcSystemuDane = nullptr;
    TKvnMemoRecordDataSet* m_systemuDaneZmienne = nullptr;
    TKvnMemoRecordDataSet* m_systemuDaneFormaty = nullptr;
    TKvnMemoRecordDataSet* m_systemuDaneParametry = nullptr;
    TKvnMemoRecordDataSet* m_systemZmienne = nullptr;
    TKvnMemoRecordDataSet* m_systemParametry = nullptr;
    int FFirmaPodmiotu = 0;
};
