#pragma once

#include "platform/office/KvnOffice.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

class TfrmAcrobat;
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
//
// A stored document is edited or viewed as a working copy: its first part written to a file in
// the program's private folder, opened in the office program (LibreOffice Writer for the Word,
// RTF and OpenOffice kinds, Calc for the Excel kind, each in a process of ours) or in the PDF
// viewer, and written back into the documents database when the user may change it, then
// deleted. A document still open in the office program (our process runs or the program's lock
// file lies beside it) is neither written back nor deleted: the write-back ends in a silent
// abort, so the current document row cannot be left and an opening fails, until the program is
// closed. The office program is never stopped: the end of its process writes the copy back. A
// stored document the user may not change opens read-only.
class TdmDokumenty : public QObject {
    Q_OBJECT

public:
    // How long a file another program still holds is tried again before giving up.
    static constexpr int kCzasProbCzytaniaMs = 5000;

    explicit TdmDokumenty(QObject* owner = nullptr);
    // Deletes the scan pages still waiting to be stored; a working copy the office program still
    // holds is written back as the user saved it so far (the file stays with the program).
    ~TdmDokumenty() override;

    // The documents module a window registered in a visit object; nullptr when none is.
    static TdmDokumenty* ZarejestrowanyW(const TKvnOpenDataObject& AObiekt);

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

    // --- The working copy --------------------------------------------------------------------------
    // The working file, or several paths separated by '|' (a picture set).
    QString AdresBiezacegoDokumentu;
    // Above 0 the data key of a stored document, -1 a new document not stored yet, the negated
    // data key of a PDF in the viewer, 0 none.
    int KluczBiezacegoDokumentu = 0;
    bool PrawoZapisuBiezacegoDokumentu = false;
    // The working file is a new document whose data the first write-back creates, owned by the
    // document row TworzenieOryginal, of content kind TworzenieZawartosc.
    bool TworzenieDokumentu = false;
    int TworzenieOryginal = 0;
    QString TworzenieZawartosc;
    // Set by a caller around its own steps of opening or creating a document: the write-back
    // does nothing meanwhile.
    bool OtwieranieDokumentu = false;
    // The office program has the Word, Excel or OpenOffice working copy open.
    bool WordActive = false;
    bool ExcelActive = false;
    bool OOActive = false;
    // A caller that handles picture sets itself: the write-back never deletes them.
    bool ObslugaGrafiki = false;
    // The office program: key "ProgramBiurowy" of section "Domyslne" of the program's variables,
    // "soffice" when absent.
    QString ProgramBiurowy;
    // The PDF viewer window, which the documents window may own: shows a file, closes the window.
    // Left unset, the module shows the file in a viewer window of its own.
    std::function<void(const QString& plik)> PokazPdf;
    std::function<void()> ZamknijPdf;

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

    // --- Working copies ------------------------------------------------------------------------------
    // Writes the working file back when allowed and deletes it; a refusal or failure is a silent
    // abort (EKvnAbort) that leaves the file and the state for a later try.
    void ZapiszIUsunRoboczyDokument();
    void PrzygotujDaneDokumentu(int AOryginal, const QString& zawartosc);
    // True when no OpenOffice window of ours holds a document (OOActive is then cleared).
    bool CanCloseOpenOffice();

    // A new empty document in the format the name asks, as the new working copy; shown in the
    // office program unless AQuit.
    void NowyDokumentWorda(const QString& doc, bool AQuit);
    void OtworzWorda(const QString& doc, bool nowy, int klucz, bool PrawoDoZapisu);
    void ZamknijWorda();
    void NowyDokumentOO(const QString& doc);
    void OtworzOO(const QString& doc, bool nowy, int klucz, bool PrawoDoZapisu);
    void ZamknijOO();
    void OtworzExcela(const QString& doc, bool nowy, int klucz, bool PrawoDoZapisu);
    void ZamknijExcela();
    void OtworzAcrobat(const QString& doc, int klucz);
    void ZamknijAcrobat();

    // Fills the template items of the file (the working file when empty) with the data the
    // object registers; called before the file is opened.
    void DaneDlaWorda(TKvnOpenDataObject& AOpenDataObject, const QString& plik = {});
    void DaneDlaOO(TKvnOpenDataObject& AOpenDataObject, const QString& plik = {});
    // The text of a template item: "<letter>..._<field>" a field of the dataset registered as
    // "PlikDoWorda_<letter>" (exact name, else the first beginning so; a memo's lines joined by
    // blanks), "DATA..." today, "CZAS..." the time; empty when there is none.
    static QString WartoscPozycji(TKvnOpenDataObject& AOpenDataObject, const QString& nazwa);
    static QUrl AdresOpenOffice(const QString& plik) { return KvnOffice::Address(plik); }

    // --- The documents window's sequences ---------------------------------------------------------
    // A new empty Word ('W') or OpenOffice ('O') document in a new row of the open folder; its
    // data are made by the first write-back.
    void NowyDokumentBiurowy(const QString& zawartosc);
    // The template file stored as a new document, filled with the object's data and opened.
    void DokumentZSzablonu(const QString& szablon, TKvnOpenDataObject& AOpenDataObject);
    // Opens the current document's first part by its kind; false for the kinds the window shows
    // itself (pictures).
    bool OtworzBiezacyDokument(bool PrawoDoZapisu);
    // The window closes.
    void ZamknijDokumentyBiurowe();
    // The office program still has the working copy open.
    bool EdytorOtwarty() const;
    // Keeps the module of a window that goes while the office program still has the working
    // copy open: it watches on, writes the copy back when the program ends, then goes itself.
    // A program ending first writes back what the office program saved so far.
    static void Pozostaw(std::unique_ptr<TdmDokumenty> dm);

private:
    QPointer<TfrmAcrobat> m_frmAcrobat;

    void UtworzZbiory();
    QString KatalogProfilu(const char* rodzaj) const;
    KvnOfficeProcess& Proces(std::unique_ptr<KvnOfficeProcess>& proces, const char* rodzaj);
    void UstawRoboczy(const QString& doc, int klucz, bool prawo);
    void ZapomnijRoboczy();
    bool Trzymany(const QString& plik) const;
    void UsunPlikRoboczy();
    void ZapiszNowyDokument();
    void PoZakonczeniuWorda();
    void PoZakonczeniuPozostawionego();
    void ZapiszTrzymanyRoboczy();
    void OtworzWProgramie(std::unique_ptr<KvnOfficeProcess>& proces, const char* rodzaj, const QString& doc,
                          bool nowy, bool PrawoDoZapisu);
    void NowyWiersz(const QString& zawartosc, const QString& opis);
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

    std::unique_ptr<KvnOfficeProcess> m_word;
    std::unique_ptr<KvnOfficeProcess> m_excel;
    std::unique_ptr<KvnOfficeProcess> m_oo;
    // Kept by Pozostaw after its window went.
    bool m_pozostawiony = false;
};
