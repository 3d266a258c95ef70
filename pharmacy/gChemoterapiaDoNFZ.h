#pragma once

#include "nfz/bindings/fzx_1_06_xbind.h"
#include "ui/dialogs/KvnDialogs.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class TKvnAction;
class TdmKomunikacjaNFZ;
class TobjMagazynu;

// What the chemotherapy export is opened on: the document's key, or (0) the current document of
// the store object; the store object's own copy of the document then shows the marks.
struct TKontekstChemoterapiiDoNFZ {
    static constexpr const char* Opis = "dokument magazynowy chemioterapii";
    int Dokument = 0;
    TobjMagazynu* Magazyn = nullptr;
    // Argument 0 the document's key; the parameter object the store object.
    static TKontekstChemoterapiiDoNFZ ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// "Eksport danych o produktach do chemioterapii do NFZ": the FZX report (1.06 or 1.07) of a
// receipt PZ of chemotherapy drugs, built from the document, shown, saved to a file that is sent
// to NFZ outside the system, recorded in the NFZ message register and marked on the document. A
// document reported and not withdrawn is withdrawn by the next message. The document is the
// context's.
class TdlgChemoterapiaDoNFZ : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgChemoterapiaDoNFZ(QWidget* parent = nullptr);
    ~TdlgChemoterapiaDoNFZ() override;

    void Install() override;
    void KvnTestForm() override;

    // "FZX_nr_" the invoice number with every character unsafe in a file name replaced by "_",
    // "_", the message number and ".xml".
    static QString NazwaPliku(const QString& AFaktura, qint64 ANumer);
    // The text of the file: the declaration, no empty or "nfz" namespace texts, lines ended by CR LF.
    static QString TekstPliku(const QString& AXml);

    // Document data: the invoice (for a correction, the first document of its chain), its date,
    // the version the next message reports, the seller and the corrections in the order found.
    void DaneDokumentu();
    // Builds the message; raises every error found, joined, and leaves it unbuilt.
    void Utworz();
    // Writes the file, then in one transaction takes the message number, records the register row
    // and marks the document. ADomyslnaNazwa: APlik carries the default name offered, which then
    // takes the number reserved.
    void Zapisz(const QString& APlik, bool ADomyslnaNazwa);
    // The XML of the message built.
    QString XML() const;

    // The file chosen for the save, empty for a cancel: the save dialog, replaceable for tests.
    std::function<QString(const QString& ADomyslny)> WybierzPlik;

    int FDokument = 0;
    qint64 FNumer = 0;
    int FWersja = 0;
    int FSprzedawca = 0;
    QString FFaktura;
    QString FData;
    QList<QPair<QString, QString>> FKorekty;
    bool FJestXML = false;

    QLineEdit* OpisDokumentu = nullptr;
    QLineEdit* AdresPliku = nullptr;
    QRadioButton* rbWersja106 = nullptr;
    QRadioButton* rbWersja107 = nullptr;
    QCheckBox* chkWycofaj = nullptr;
    TKvnAction* acnUtworz = nullptr;
    TKvnAction* acnPokazXML = nullptr;
    TKvnAction* acnWyslij = nullptr;

    bool Wycofanie() const;
    QString Wersja() const;

private:
    qint64 NumerPodgladu() const;
    QString DomyslnaSciezka(qint64 ANumer) const;
    void Pokaz();

    std::unique_ptr<TdmKomunikacjaNFZ> m_komunikacja;
    std::optional<fzx_1_06::TXMLKomunikatFaktury> m_root;
};

// Opens the report of the store object's current document (the receipts window's "Wyślij do NFZ
// dane chemioterapii").
void PokazChemoterapieDoNFZ(QWidget* parent, TobjMagazynu* AMagazyn);
// Opens the report of the document by its key.
void PokazChemoterapieDoNFZ(QWidget* parent, int ADokument);
