#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

class TKvnClientDataSet;
class TKvnOpenDataObject;
class TobjTestyNFZiPodpisu;

// Document folders and their documents. A folder belongs to one subject (a patient, 'C') and
// holds documents; a document is a text kept in its own row or a stored file whose bytes live in
// the documents database as numbered parts sharing one key (the pages of a scan are parts 1..n).
//
// Datasets: Teczki_dokumentow (folders), Dokumenty_teczki (documents of the open folder),
// Dane_dokumentu (stored parts, on the documents connection) and WykazDokumentowTeczek
// (documents with their folder's subject, opened by its user with its own query).
//
// Deleting a document deletes its stored parts only after the main database has kept the
// deletion: DokumentyUsun does it itself when it ran its own transaction; a caller that deletes
// inside its own transaction calls UsunCzesciUsunietychDokumentow after its commit. A failure
// there leaves parts no document points to (harmless) and is written to the program's log.
class TdmDokumenty : public QObject {
    Q_OBJECT

public:
    // How long a file another program still holds is tried again before giving up.
    static constexpr int kCzasProbCzytaniaMs = 5000;

    explicit TdmDokumenty(QObject* owner = nullptr);
    // Deletes the scan pages still waiting to be stored.
    ~TdmDokumenty() override;

    TKvnClientDataSet* Teczki_dokumentow() const { return m_teczki; }
    TKvnClientDataSet* Dokumenty_teczki() const { return m_dokumenty; }
    TKvnClientDataSet* Dane_dokumentu() const { return m_dane; }
    TKvnClientDataSet* WykazDokumentowTeczek() const { return m_wykaz; }

    // Folder type used by the openings and the calculated fields: 'M' medical documents, 'S'
    // membership documents.
    QString TypTeczek;
    // The foreign key (stay or visit) that new documents receive.
    int Klucz_obcy = 0;
    // The guard of signed or reported data; nullptr: none. Not owned.
    TobjTestyNFZiPodpisu* objDaneWizyty = nullptr;
    // Pages of a scan waiting to be stored: name=path entries, in page order.
    QStringList WykazPlikow;
    // Content kind of scanned pages.
    QString ScanFormat = QStringLiteral("B");

    const QString& TypDotyczy() const { return m_typDotyczy; }
    int Dotyczy() const { return m_dotyczy; }
    int Zaklad() const { return m_zaklad; }

    // --- Opening -------------------------------------------------------------------------------
    // The folder and documents of the patient named by the object ("pacjent", "zaklad",
    // "Klucz_obcyDokumentowPacjenta", "WarunkiDokumentowPacjenta", "TylkoDokumentyBiezacegoZakladu",
    // "OtwarciePustegoDokumentu", "DataOdDokumentowPacjenta", "DataDoDokumentowPacjenta").
    void TeczkiOtworz(TKvnOpenDataObject& AOpenDataObject);
    // The folders of that type and subject; the documents stay closed.
    void TeczkiOtworz(const QString& ATypTeczki, const QString& ATypDotyczy, int ADotyczy);
    void DokumentyOtworz(int ATeczka);
    // All parts of the stored data, by LP; with TestDokumentu none raises "Brak dokumentu w bazie
    // danych".
    void OtworzDaneDokumentu(int klucz, bool TestDokumentu);
    // Writes the bytes of the part into the file, segment by segment from the database (the part
    // is not loaded into Dane_dokumentu); a missing part raises "Brak dokumentu w bazie danych".
    void PobierzDaneDokumentu(int klucz, int lp, const QString& plik);

    // --- Saving, cancelling, deleting, closing -------------------------------------------------
    void TeczkiZapisz();
    void TeczkiAnuluj();
    void TeczkiUsun();
    void TeczkiWyczysc();
    void TeczkiAppend();
    void DokumentyZapisz();
    void DokumentyAnuluj();
    void DokumentyUsun();
    void DokumentyWyczysc();
    void DokumentyAppend();
    void DaneZapisz();
    void DaneAnuluj();
    void DaneUsun();
    void DaneWyczysc();
    // Appends a part: the key AKlucz (a new one from the documents database when 0), the owner
    // AOryginal and the part number ALp (when 0: 1 for a new key, else the next of the key).
    int DaneAppend(int AKlucz, int AOryginal, int ALp);

    // Deletes in the documents database the parts of the documents DokumentyUsun deleted inside
    // the caller's open transaction; the caller calls it after that transaction's commit.
    void UsunCzesciUsunietychDokumentow();

    // --- Creating documents ----------------------------------------------------------------------
    void UtworzDokumentMedyczny(const QString& AOpis, bool APodRodzaj);
    void UtworzDokumentCzynszowy(bool APodRodzaj);
    void NowaPozycjaDokumentu(const QString& APodRodzaj);

    // --- Storing files -----------------------------------------------------------------------------
    // Stores the file as a new part; the data key, 0 when the file does not exist. A file another
    // program holds is tried again for about five seconds, then "Plik jest używany przez inny
    // program : " and the name; the pending part is cancelled.
    int UtworzDaneDokumentu(int AKlucz, int AOryginal, const QString& zawartosc, const QString& APlik,
                            bool AOtwieracDane, bool APlikDoOpisu, bool ABezAdresu);
    void ZapiszDaneDokumentu(int klucz, int lp, const QString& plik, bool PrzerywacPrzyBraku);
    // Stores the scan pages as the parts 1..n of the current document and deletes the page files;
    // the data key, 0 with no pages.
    int ZapiszWykazPlikow();
    void UsunWykazPlikow();

    // A new working-file name for the content kind, in the program's private temporary folder.
    static QString NowyPlikRoboczy(const QString& zawartosc);
    // The content kind of a file name ('B' for an extension of no kind).
    static QString ZawartoscPliku(const QString& plik);
    // The description of a content kind (empty for the kinds without one).
    static QString OpisZawartosci(const QString& zawartosc);

private:
    void UtworzZbiory();
    void OtworzDokumenty(const QStringList& sql, const QVariantList& params);
    void OtworzDane(const QStringList& sql, const QVariantList& params);
    void WczytajPlik(const QString& plik);
    void PrzedZmianaDokumentu();
    void PrzedUsunieciemDokumentu();
    void PoZapisieDokumentu();
    QString PodRodzaj(const QString& sekcja, bool APodRodzaj) const;
    void ZapiszZbior(TKvnClientDataSet& d, bool glowny);
    void UsunZbior(TKvnClientDataSet& d, bool glowny);

    TKvnClientDataSet* m_teczki = nullptr;
    TKvnClientDataSet* m_dokumenty = nullptr;
    TKvnClientDataSet* m_dane = nullptr;
    TKvnClientDataSet* m_wykaz = nullptr;

    QString m_typDotyczy;
    int m_dotyczy = 0;
    int m_zaklad = 0;
    // Documents deleted whose parts wait for the main commit.
    std::vector<int> m_usuniete;
};
